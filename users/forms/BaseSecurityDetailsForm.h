#pragma once
// The security-questions page the account dialogs share, over TBaseSecurityDetailsModel: the page
// control pcUserDetails holds the page tsSecurityDetails ("Security Details") with five rows
//   "Security Question N:" cbSecurityQuestionN_SD (the 16 items) imgSecurityQuestionN_SD
//   "Answer:"              edtSecurityAnswerN_SD (an answer field) imgSecurityAnswerN_SD
// the buttons BitBtnOK_SD ("&OK") and BitBtnCancel_SD ("&Cancel") and the status bar
// sbValidationError_SD. The dialogs built on it add their pages in front (AddPage) and say what the
// page's buttons do (SecurityOk, SecurityCancel).
#include <QDialog>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;
class TBaseSecurityDetailsModel;
enum class TDialogEnd;

class TFormBaseSecurityDetails : public QDialog
{
public:
    // Renders the presenter: the rows here, the rest in the dialogs built on it.
    virtual void Refresh();

protected:
    static constexpr int kRows = 5;

    TFormBaseSecurityDetails(TBaseSecurityDetailsModel &aModel, QWidget *aParent);
    ~TFormBaseSecurityDetails() override;

    // Inserts a page before the security page; its index.
    int AddPage(QWidget *aPage, const QString &aCaption);
    int SecurityPageIndex() const;
    // Closes the dialog as the presenter decided.
    void Finish(TDialogEnd aEnd);
    virtual TDialogEnd SecurityOk() = 0;
    virtual TDialogEnd SecurityCancel() = 0;
    bool eventFilter(QObject *aWatched, QEvent *aEvent) override;

    QTabWidget *pcUserDetails;
    QWidget *tsSecurityDetails;
    QPushButton *BitBtnOK_SD;
    QPushButton *BitBtnCancel_SD;
    QStatusBar *sbValidationError_SD;

private:
    void BuildSecurityPage();
    // Return presses the OK of the page on show (its button named "BitBtnOK…"), where it is enabled.
    void DefaultToPageOk();

    TBaseSecurityDetailsModel &fModel;
    // A key on a closed question box steps through the questions: the focus stays on the box (the
    // user goes on stepping, or Tabs to the answer), where a choice from the list moves it on.
    bool fSteppingByKey = false;
    std::array<QComboBox *, kRows> fcbSecurityQuestions{};
    std::array<QLineEdit *, kRows> fedtSecurityAnswers{};
    std::array<QLabel *, kRows> fImgSecurityQuestions{};
    std::array<QLabel *, kRows> fImgSecurityAnswers{};
};
