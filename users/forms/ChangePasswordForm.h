#pragma once
// "Update Account Security" (TFormChangePassword) over TChangePasswordModel. Pages of pcUserDetails:
//   0 tsChangePassword "Reset Password": edtNewPassword "New Password:", edtConfirmPassword "Confirm
//     Password:" (password fields, 16 characters, each with its mark), the read-only policy text
//     memPolicy, btnUpdateSecurityDetails, BitBtnOK_PR, BitBtnCancel_RP, the status bar sbValidationError;
//   1 tsUserDetailsVerification "User Details": edtUsername "User Name:" with btnGo "GO", five rows of a
//     read-only question edtSecurityQuestionN_UD and an answer edtSecurityAnswerN_UD (60 characters),
//     btnVerify_UD, BitBtnCancel_UD, the status bar sbValidationError_UD;
//   2 the security page (TFormBaseSecurityDetails).
// Size, caption, the page on show and which tabs show are the presenter's. Closing the window or
// Escape asks the presenter (on the security page in password mode it goes back to page 0).
#include "users/forms/BaseSecurityDetailsForm.h"

class QPlainTextEdit;
class TChangePasswordModel;

class TFormChangePassword final : public TFormBaseSecurityDetails
{
public:
    explicit TFormChangePassword(TChangePasswordModel &aModel, QWidget *aParent = nullptr);
    void Refresh() override;
    void reject() override;

protected:
    TDialogEnd SecurityOk() override;
    TDialogEnd SecurityCancel() override;
    bool event(QEvent *aEvent) override;
    void showEvent(QShowEvent *aEvent) override;
    bool eventFilter(QObject *aWatched, QEvent *aEvent) override;

private:
    QWidget *BuildPasswordPage();
    QWidget *BuildVerificationPage();

    TChangePasswordModel &fModel;
    QLineEdit *edtNewPassword;
    QLineEdit *edtConfirmPassword;
    QLabel *imgNewPassword;
    QLabel *imgConfirmPassword;
    QPlainTextEdit *memPolicy;
    QPushButton *btnUpdateSecurityDetails;
    QPushButton *BitBtnOK_PR;
    QPushButton *BitBtnCancel_RP;
    QStatusBar *sbValidationError;
    QLineEdit *edtUsername;
    QPushButton *btnGo;
    std::array<QLineEdit *, kRows> fQuestions{};
    std::array<QLineEdit *, kRows> fAnswers{};
    QPushButton *btnVerify_UD;
    QPushButton *BitBtnCancel_UD;
    QStatusBar *sbValidationError_UD;
};
