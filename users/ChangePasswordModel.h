#pragma once
// The presenter of "Update Account Security" (users/forms/ChangePasswordForm.h): renews a user's
// password and/or security questions after a logon, and carries the forgotten-password road.
//
// Three pages; only the page on show has its tab (all three when the dialog has no start page):
//   0 "Reset Password"  455 × 365: new password and its confirmation, the policy text;
//   1 "User Details"    615 × 545: verification of a user by three of its five security answers;
//   2 the security questions (TBaseSecurityDetailsModel) 615 × 515.
// Start page by mode: both → 2, password → 0, security details → 2, forgotten password → 1.
//
// Moves between pages:
//   | mode                    | security OK          | security Cancel | verified | OK closes from |
//   | both                    | stored, page 0       | Cancel          | —        | page 0         |
//   | password                | stored if changed, 0 | page 0          | —        | page 0         |
//   | security details        | stored, closes OK    | Cancel          | —        | page 2         |
//   | forgotten password      | —                    | —               | page 0   | page 0         |
// A store that refuses the security details leaves the page as it was.
//
// The dialog itself stores only the security details; the caller stores the new password
// (NewPassword(); UserName() and VerifiedUserNum() on the forgotten-password road).
#include "property_model/PropertyType.h"
#include "users/BaseSecurityDetailsModel.h"
#include "users/LogonDialogs.h"

#include <QSize>

#include <array>

struct TLogonContext;

class TChangePasswordModel final : public TBaseSecurityDetailsModel
{
public:
    static constexpr int PagePassword = 0;
    static constexpr int PageVerification = 1;
    static constexpr int PageSecurity = 2;
    static constexpr int PasswordMaxLength = 16;
    static constexpr int UserNameMaxLength = 32;
    static constexpr int VerificationAnswerMaxLength = 60;

    TChangePasswordModel(TLogonContext &aContext, TUpdateType aUpdateType, bool aForgotPassword,
                         bool aIsPasswordExpired);

    TUpdateType UpdateType() const { return fUpdateType; }
    bool ForgotPassword() const { return fForgotPassword; }
    bool IsPasswordExpired() const { return fIsPasswordExpired; }

    // ---- The window ----
    const QString &Caption() const { return fCaption; }
    int Page() const { return fPage; }
    QSize Size() const;
    bool TabVisible(int aPage) const;
    // The status text of page 0 and of page 1: each page shows only its own. Page 0's goes once
    // neither of its fields is marked wrong.
    const QString &PasswordValidationMsg() const { return fPasswordMsg; }
    const QString &VerificationValidationMsg() const { return fVerificationMsg; }
    const QString &PolicyText() const { return fPolicyText; }
    bool UpdateSecurityDetailsVisible() const { return fUpdateType == utPassword; }

    // The dialog is shown the first time: rows prepared, policy text, start page, caption and focus by
    // mode. Later showings change nothing.
    void Shown();
    // The dialog became active: the notice of its mode, the first time only.
    void Activated();
    // Closing by other means than a button (Escape, the window's close): on the security page in
    // password mode as that page's Cancel, else Cancel.
    TDialogEnd CloseRequest();

    // ---- Page 0 ----
    const QString &NewPassword() const { return fNewPassword; }
    const QString &ConfirmPassword() const { return fConfirmPassword; }
    TMark NewPasswordMark() const { return fNewPasswordMark; }
    TMark ConfirmPasswordMark() const { return fConfirmPasswordMark; }
    bool PasswordOkEnabled() const { return fPasswordOk; }
    void NewPasswordChanged(const QString &aText);
    void ConfirmPasswordChanged(const QString &aText);
    void EnterConfirmPassword();
    TDialogEnd PasswordOkClick() const { return fPasswordOk ? TDialogEnd::deOk : TDialogEnd::deStay; }
    void UpdateSecurityDetailsClick();

    // ---- Page 1 ----
    const QString &UserName() const { return fUserName; }
    void SetUserName(const QString &aText);
    bool UserNameEnabled() const { return !fQuestionsShown; }
    bool VerificationEnabled() const { return fQuestionsShown; }
    // The question shown in row aRow (1 to 5) and the answer typed there.
    const QString &ShownQuestion(int aRow) const { return fShownQuestions.at(size_t(aRow - 1)); }
    const QString &VerificationAnswer(int aRow) const { return fAnswers.at(size_t(aRow - 1)); }
    void SetVerificationAnswer(int aRow, const QString &aText);
    void GoClick();
    void VerifyClick();
    // The user who answered its questions; -1 until one has.
    int VerifiedUserNum() const { return fVerifiedUserNum; }

    // ---- Page 2 ----
    TDialogEnd SecurityOkClick();
    TDialogEnd SecurityCancelClick();

    // IsSecurityQuestionComboBox False: the rows of page 1, each question's number found by its text.
    void SaveSecurityDetailsToList(QStringList &aList, bool IsSecurityQuestionComboBox) override;

private:
    void ShowPage(int aPage);
    void TestConfirmation();
    void ClearPasswordMsgUnlessWrong();
    bool StoreSecurityDetails();

    TLogonContext &fContext;
    TUpdateType fUpdateType;
    bool fForgotPassword;
    bool fIsPasswordExpired;
    bool fAllTabs = false;
    bool fDetailsLoaded = false; // "Update Security Details" found the user's five details
    bool fShown = false;
    bool fNoticeShown = false;
    QString fFocus; // the field the page starts on, again after the notice

    QString fCaption;
    int fPage = PageVerification;
    QString fPasswordMsg;
    QString fVerificationMsg;
    QString fPolicyText;

    QString fNewPassword;
    QString fConfirmPassword;
    bool fNewPasswordValid = false;
    TMark fNewPasswordMark = TMark::mkHidden;
    TMark fConfirmPasswordMark = TMark::mkHidden;
    bool fPasswordOk = false;

    QString fUserName;
    bool fQuestionsShown = false;
    std::array<QString, RowCount> fShownQuestions;
    std::array<QString, RowCount> fAnswers;
    int fVerifiedUserNum = -1;
};
