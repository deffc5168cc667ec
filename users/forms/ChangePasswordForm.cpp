/*
 * Puts a password page and a user verification page in front of the shared security page and shows
 * the state of TChangePasswordModel on all three. Typing and clicks are passed to the model, which
 * decides the page on show, the visible tabs, the enabled controls and the messages; Refresh
 * copies those decisions into the widgets. The dialog closes through Finish, mostly with an end
 * the model has chosen. The model is also told when the window is shown or activated and when the
 * confirmation field gets the focus.
 */
#include "users/forms/ChangePasswordForm.h"

#include "users/ChangePasswordModel.h"
#include "users/LogonMessages.h"
#include "users/forms/LogonControls.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

// The order of the AddPage calls fixes the tab numbers the model uses: password 0, verification 1,
// security 2. Refresh comes last because it touches widgets of every page. This class keeps its
// own fModel, since the one in the base is private and typed for the shared part alone.
TFormChangePassword::TFormChangePassword(TChangePasswordModel &aModel, QWidget *aParent)
    : TFormBaseSecurityDetails(aModel, aParent), fModel(aModel)
{
    setObjectName(QStringLiteral("FormChangePassword"));
    AddPage(BuildPasswordPage(), LogonMsg::Text(LogonMsg::ResetPasswordPage));
    AddPage(BuildVerificationPage(), LogonMsg::Text(LogonMsg::UserDetailsPage));
    Refresh();
}

// The page is returned without a parent; AddPage hands it to the tab widget, which then owns it.
QWidget *TFormChangePassword::BuildPasswordPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsChangePassword"));
    edtNewPassword = new QLineEdit;
    edtNewPassword->setObjectName(QStringLiteral("edtNewPassword"));
    MakePasswordField(*edtNewPassword, TChangePasswordModel::PasswordMaxLength);
    edtConfirmPassword = new QLineEdit;
    edtConfirmPassword->setObjectName(QStringLiteral("edtConfirmPassword"));
    MakePasswordField(*edtConfirmPassword, TChangePasswordModel::PasswordMaxLength);
    // Lets eventFilter see the focus arrive. It works beside the clipboard guard that
    // MakePasswordField has already installed.
    edtConfirmPassword->installEventFilter(this);
    imgNewPassword = NewMark(QStringLiteral("imgNewPassword"), page);
    imgConfirmPassword = NewMark(QStringLiteral("imgConfirmPassword"), page);

    auto *grid = new QGridLayout;
    const auto addRow = [&](int aRow, QLatin1StringView aCaption, QLineEdit *aEdit, QLabel *aMark) {
        auto *label = new QLabel(LogonMsg::Text(aCaption));
        label->setBuddy(aEdit);
        grid->addWidget(label, aRow, 0);
        grid->addWidget(aEdit, aRow, 1);
        grid->addWidget(aMark, aRow, 2);
    };
    addRow(0, LogonMsg::NewPassword, edtNewPassword, imgNewPassword);
    addRow(1, LogonMsg::ConfirmPassword, edtConfirmPassword, imgConfirmPassword);
    // 18 is the fixed width of a label from NewMark.
    grid->setColumnMinimumWidth(2, 18);

    memPolicy = new QPlainTextEdit;
    memPolicy->setObjectName(QStringLiteral("memPolicy"));
    memPolicy->setReadOnly(true);
    // Keeps the policy text out of the Tab order, so Tab moves past it.
    memPolicy->setFocusPolicy(Qt::NoFocus);

    btnUpdateSecurityDetails =
        NewButton(QStringLiteral("btnUpdateSecurityDetails"), LogonMsg::UpdateSecurityDetails);
    BitBtnOK_PR = NewButton(QStringLiteral("BitBtnOK_PR"), LogonMsg::OkButton);
    BitBtnCancel_RP = NewButton(QStringLiteral("BitBtnCancel_RP"), LogonMsg::CancelButton);
    sbValidationError = NewStatusBar(QStringLiteral("sbValidationError"), page);

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(grid);
    layout->addWidget(memPolicy, 1);
    layout->addLayout(NewButtonRow({BitBtnOK_PR, BitBtnCancel_RP}, btnUpdateSecurityDetails));
    layout->addWidget(sbValidationError);

    connect(edtNewPassword, &QLineEdit::textEdited, this,
            [this](const QString &t) { fModel.NewPasswordChanged(t); });
    connect(edtConfirmPassword, &QLineEdit::textEdited, this,
            [this](const QString &t) { fModel.ConfirmPasswordChanged(t); });
    connect(btnUpdateSecurityDetails, &QPushButton::clicked, this,
            [this] { fModel.UpdateSecurityDetailsClick(); });
    // The model's answer decides whether the dialog closes; an end that is neither deOk nor
    // deCancel keeps it open.
    connect(BitBtnOK_PR, &QPushButton::clicked, this, [this] { Finish(fModel.PasswordOkClick()); });
    // Cancel closes at once without asking the model, because Finish goes straight to
    // QDialog::reject and passes by the override below. Escape and closing the window do go
    // through that override.
    connect(BitBtnCancel_RP, &QPushButton::clicked, this, [this] { Finish(TDialogEnd::deCancel); });
    return page;
}

QWidget *TFormChangePassword::BuildVerificationPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsUserDetailsVerification"));
    auto *grid = new QGridLayout;
    edtUsername = new QLineEdit;
    edtUsername->setObjectName(QStringLiteral("edtUsername"));
    edtUsername->setMaxLength(TChangePasswordModel::UserNameMaxLength);
    btnGo = NewButton(QStringLiteral("btnGo"), LogonMsg::Go);
    auto *userLabel = new QLabel(LogonMsg::Text(LogonMsg::UserNameColon));
    userLabel->setBuddy(edtUsername);
    grid->addWidget(userLabel, 0, 0);
    grid->addWidget(edtUsername, 0, 1);
    grid->addWidget(btnGo, 0, 2);
    for (int i = 0; i < kRows; ++i) {
        const int row = i + 1;
        fQuestions[i] = new QLineEdit;
        fQuestions[i]->setObjectName(QStringLiteral("edtSecurityQuestion%1_UD").arg(row));
        fQuestions[i]->setReadOnly(true);
        // The questions take no focus, so Tab goes from one answer to the next.
        fQuestions[i]->setFocusPolicy(Qt::NoFocus);
        fAnswers[i] = new QLineEdit;
        fAnswers[i]->setObjectName(QStringLiteral("edtSecurityAnswer%1_UD").arg(row));
        fAnswers[i]->setMaxLength(TChangePasswordModel::VerificationAnswerMaxLength);
        auto *answerLabel = new QLabel(LogonMsg::Text(LogonMsg::AnswerLabel));
        answerLabel->setBuddy(fAnswers[i]);
        grid->addWidget(new QLabel(TChangePasswordModel::RowLabel(row)), 1 + 2 * i, 0);
        grid->addWidget(fQuestions[i], 1 + 2 * i, 1, 1, 2);
        grid->addWidget(answerLabel, 2 + 2 * i, 0);
        grid->addWidget(fAnswers[i], 2 + 2 * i, 1, 1, 2);
        // row is captured by value, so each handler keeps the number of its own row after the loop
        // has moved on.
        connect(fAnswers[i], &QLineEdit::textEdited, this,
                [this, row](const QString &t) { fModel.SetVerificationAnswer(row, t); });
    }
    grid->setColumnStretch(1, 1);

    btnVerify_UD = NewButton(QStringLiteral("btnVerify_UD"), LogonMsg::Verify);
    BitBtnCancel_UD = NewButton(QStringLiteral("BitBtnCancel_UD"), LogonMsg::CancelButton);
    sbValidationError_UD = NewStatusBar(QStringLiteral("sbValidationError_UD"), page);

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(NewButtonRow({btnVerify_UD, BitBtnCancel_UD}));
    layout->addWidget(sbValidationError_UD);

    connect(edtUsername, &QLineEdit::textEdited, this, [this](const QString &t) { fModel.SetUserName(t); });
    connect(btnGo, &QPushButton::clicked, this, [this] { fModel.GoClick(); });
    connect(btnVerify_UD, &QPushButton::clicked, this, [this] { fModel.VerifyClick(); });
    connect(BitBtnCancel_UD, &QPushButton::clicked, this, [this] { Finish(TDialogEnd::deCancel); });
    return page;
}

// Runs in full on each change of the model, also in the middle of the user's typing, so the fields
// are written through ShowText, which leaves equal text alone.
void TFormChangePassword::Refresh()
{
    TFormBaseSecurityDetails::Refresh();
    setWindowTitle(fModel.Caption());
    setFixedSize(fModel.Size());
    // Tabs are shown or hidden before the current page is set. Hiding the current tab makes Qt
    // select another one, and the setCurrentIndex that follows puts the model's choice back in
    // force.
    for (int page = 0; page < pcUserDetails->count(); ++page)
        pcUserDetails->setTabVisible(page, fModel.TabVisible(page));
    pcUserDetails->setCurrentIndex(fModel.Page());

    ShowText(*edtNewPassword, fModel.NewPassword());
    ShowText(*edtConfirmPassword, fModel.ConfirmPassword());
    ShowMark(*imgNewPassword, fModel.NewPasswordMark());
    ShowMark(*imgConfirmPassword, fModel.ConfirmPasswordMark());
    // Setting the text again would reset the scroll position, so an unchanged policy is left as it
    // is.
    if (memPolicy->toPlainText() != fModel.PolicyText())
        memPolicy->setPlainText(fModel.PolicyText());
    btnUpdateSecurityDetails->setVisible(fModel.UpdateSecurityDetailsVisible());
    BitBtnOK_PR->setEnabled(fModel.PasswordOkEnabled());
    SetStatusText(*sbValidationError, fModel.PasswordValidationMsg());

    ShowText(*edtUsername, fModel.UserName());
    edtUsername->setEnabled(fModel.UserNameEnabled());
    btnGo->setEnabled(fModel.UserNameEnabled());
    for (int i = 0; i < kRows; ++i) {
        ShowText(*fQuestions[i], fModel.ShownQuestion(i + 1));
        ShowText(*fAnswers[i], fModel.VerificationAnswer(i + 1));
        fQuestions[i]->setEnabled(fModel.VerificationEnabled());
        fAnswers[i]->setEnabled(fModel.VerificationEnabled());
    }
    btnVerify_UD->setEnabled(fModel.VerificationEnabled());
    SetStatusText(*sbValidationError_UD, fModel.VerificationValidationMsg());
}

// QDialog sends both Escape and the closing of the window here. The model can answer with an end
// that keeps the dialog open, for instance to change the page instead; with deCancel, Finish calls
// QDialog::reject, so this method is not entered again.
void TFormChangePassword::reject()
{
    Finish(fModel.CloseRequest());
}

// The base class passes this result to Finish, as it does with that of SecurityCancel, so neither
// method closes the dialog itself.
TDialogEnd TFormChangePassword::SecurityOk()
{
    return fModel.SecurityOkClick();
}

TDialogEnd TFormChangePassword::SecurityCancel()
{
    return fModel.SecurityCancelClick();
}

// WindowActivate comes each time the window becomes the active one, so the model can be told more
// than once while the dialog is open.
bool TFormChangePassword::event(QEvent *aEvent)
{
    if (aEvent->type() == QEvent::WindowActivate)
        fModel.Activated();
    return TFormBaseSecurityDetails::event(aEvent);
}

// The base handles the event first, then the model is told. A window that is hidden and shown
// again gets another show event, so Shown can run more than once.
void TFormChangePassword::showEvent(QShowEvent *aEvent)
{
    TFormBaseSecurityDetails::showEvent(aEvent);
    fModel.Shown();
}

// The focus event is reported and passed on. The call to the base has to stay: the question boxes
// and answer fields of the security page use this same filter for key stepping and for their enter
// and leave reports.
bool TFormChangePassword::eventFilter(QObject *aWatched, QEvent *aEvent)
{
    if (aWatched == edtConfirmPassword && aEvent->type() == QEvent::FocusIn)
        fModel.EnterConfirmPassword();
    return TFormBaseSecurityDetails::eventFilter(aWatched, aEvent);
}
