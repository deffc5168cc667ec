/*
 * Builds the frameless logon windows, paints the presenter's picture on them and cuts them to its
 * shape. User edits and clicks go to the presenter, which calls back through OnChange to have its
 * state rendered and through OnFocus to move the focus; its TDialogEnd answers decide in Finish
 * whether the window closes. The base creates the common controls; a derived constructor adds its
 * own, if it has some, then calls PlaceControls and Refresh in that order. The presenter is held
 * by reference and must outlive the form.
 */
#include "users/forms/LogonForm.h"

#include "users/LogonLogo.h"
#include "users/LogonMessages.h"
#include "users/LogonModel.h"
#include "users/forms/LogonControls.h"

#include <QBitmap>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

namespace {

constexpr int kLabelLeft = 36;
constexpr int kFieldLeft = 140;
constexpr int kFieldWidth = 240;
constexpr int kFirstRowTop = 106;
constexpr int kRowStep = 34;

} // namespace

// ---- TLogonFormBase -----------------------------------------------------------------------------

TLogonFormBase::TLogonFormBase(TLogonModelBase &aModel, QWidget *aParent)
    : QDialog(aParent, Qt::Window | Qt::FramelessWindowHint), fModel(aModel)
{
    setWindowTitle(TLogonModelBase::Caption());

    lblUserID = new QLabel(LogonMsg::Text(LogonMsg::UserNameLabel), this);
    lblUserID->setObjectName(QStringLiteral("lblUserID"));
    meUserID = new QLineEdit(this);
    meUserID->setObjectName(QStringLiteral("meUserID"));
    lblUserID->setBuddy(meUserID);
    lblPassword = new QLabel(LogonMsg::Text(LogonMsg::PasswordLabel), this);
    lblPassword->setObjectName(QStringLiteral("lblPassword"));
    mePassword = new QLineEdit(this);
    mePassword->setObjectName(QStringLiteral("mePassword"));
    MakePasswordField(*mePassword, 32767);
    lblPassword->setBuddy(mePassword);
    BitBtnOk = NewButton(QStringLiteral("BitBtnOk"), LogonMsg::OkButton, this);
    BitBtnOk->setDefault(true);
    BitBtnCancel = NewButton(QStringLiteral("BitBtnCancel"), LogonMsg::CancelButton, this);

    // textEdited fires for the user's edits but not for setText, so text rendered from the
    // presenter is not sent back to it.
    connect(meUserID, &QLineEdit::textEdited, this, [this](const QString &text) { fModel.SetUserID(text); });
    connect(mePassword, &QLineEdit::textEdited, this, [this](const QString &text) { fModel.SetPassword(text); });
    connect(BitBtnOk, &QPushButton::clicked, this, [this] { Finish(fModel.OkClick()); });
    connect(BitBtnCancel, &QPushButton::clicked, this, [this] { reject(); });

    fModel.OnChange = [this] { Refresh(); };
    fModel.OnFocus = [this](const QString &name) { FocusChild(*this, name); };
}

TLogonFormBase::~TLogonFormBase()
{
    // Both callbacks capture this form, so a presenter that lives on must not keep them.
    fModel.OnChange = nullptr;
    fModel.OnFocus = nullptr;
}

void TLogonFormBase::PlaceControls(int aButtonsTop)
{
    lblUserID->setGeometry(kLabelLeft, kFirstRowTop + 2, kFieldLeft - kLabelLeft - 8, 22);
    meUserID->setGeometry(kFieldLeft, kFirstRowTop, kFieldWidth, 24);
    lblPassword->setGeometry(kLabelLeft, kFirstRowTop + kRowStep + 2, kFieldLeft - kLabelLeft - 8, 22);
    mePassword->setGeometry(kFieldLeft, kFirstRowTop + kRowStep, kFieldWidth, 24);
    BitBtnOk->setGeometry(kFieldLeft + kFieldWidth - 188, aButtonsTop, 90, 28);
    BitBtnCancel->setGeometry(kFieldLeft + kFieldWidth - 90, aButtonsTop, 90, 28);
    // The window is as large as the picture, but never too small for the controls: at least 140 +
    // 240 + 24 = 404 wide and, with the buttons at 186, 186 + 44 = 230 high.
    setFixedSize(fModel.Picture().size().expandedTo(QSize(kFieldLeft + kFieldWidth + 24, aButtonsTop + 44)));
    // Comes after setFixedSize, because rect() has to give the final size to centre by. Without a
    // primary screen the window is not moved.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TLogonFormBase::Refresh()
{
    ShowText(*meUserID, fModel.UserID());
    ShowText(*mePassword, fModel.Password());
}

void TLogonFormBase::Finish(TDialogEnd aEnd)
{
    switch (aEnd) {
    // deStay leaves the dialog open; deForgotPassword travels as the dialog's result code, for Run
    // in LogonDialogsForm.cpp to read.
    case TDialogEnd::deStay: break;
    case TDialogEnd::deOk: accept(); break;
    case TDialogEnd::deCancel: reject(); break;
    case TDialogEnd::deForgotPassword: done(int(TDialogEnd::deForgotPassword)); break;
    }
}

void TLogonFormBase::showEvent(QShowEvent *aEvent)
{
    QDialog::showEvent(aEvent);
    fModel.Shown();
}

void TLogonFormBase::paintEvent(QPaintEvent *)
{
    QPainter(this).drawImage(0, 0, fModel.Picture());
}

void TLogonFormBase::resizeEvent(QResizeEvent *aEvent)
{
    // A widget resized while hidden gets its resize event when it is shown, so the mask is cut
    // after the derived constructor has placed its controls.
    QDialog::resizeEvent(aEvent);
    ApplyShape();
}

void TLogonFormBase::ApplyShape()
{
    // The picture's shape, and every control whatever the picture holds there, so a picture of another
    // size or colour never hides them.
    QRegion shape(QBitmap::fromImage(fModel.Shape()));
    // Direct children only, since their geometry is in this window's coordinates, which the mask
    // uses too; a grandchild's would be relative to its own parent.
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        shape += child->geometry();
    setMask(shape & rect());
}

// ---- TFormKAVLogon ------------------------------------------------------------------------------

TFormKAVLogon::TFormKAVLogon(TKAVLogonModel &aModel, QWidget *aParent)
    : TLogonFormBase(aModel, aParent), fModel(aModel)
{
    setObjectName(QStringLiteral("FormKAVLogon"));
    // The third row: 106 + 2 * 34 = 174, which puts the box at 176, the link at 202 and the
    // buttons at 236.
    const int optionsTop = kFirstRowTop + 2 * kRowStep;
    cbRememberUserName = new QCheckBox(this);
    cbRememberUserName->setObjectName(QStringLiteral("cbRememberUserName"));
    cbRememberUserName->setGeometry(kFieldLeft, optionsTop + 2, 20, 20);
    lblRememberUserName = new TClickLabel(LogonMsg::Text(LogonMsg::RememberUserName), this);
    lblRememberUserName->setObjectName(QStringLiteral("lblRememberUserName"));
    lblRememberUserName->setGeometry(kFieldLeft + 22, optionsTop + 2, kFieldWidth - 22, 20);
    lblForgotPassword = new TClickLabel(LogonMsg::Text(LogonMsg::ForgotPassword), this);
    lblForgotPassword->setObjectName(QStringLiteral("lblForgotPassword"));
    QFont link = lblForgotPassword->font();
    link.setBold(true);
    link.setUnderline(true);
    lblForgotPassword->setFont(link);
    QPalette red = lblForgotPassword->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    lblForgotPassword->setPalette(red);
    lblForgotPassword->setCursor(Qt::PointingHandCursor);
    lblForgotPassword->setGeometry(kFieldLeft, optionsTop + 28, kFieldWidth, 20);
    PlaceControls(optionsTop + 62);
    // Tab goes through the fields and the box below them before the buttons.
    setTabOrder(meUserID, mePassword);
    setTabOrder(mePassword, cbRememberUserName);
    setTabOrder(cbRememberUserName, BitBtnOk);
    setTabOrder(BitBtnOk, BitBtnCancel);

    // clicked, unlike toggled, stays silent when Refresh calls setChecked, so rendering is not
    // taken for a user's choice.
    connect(cbRememberUserName, &QCheckBox::clicked, this,
            [this](bool checked) { fModel.SetRememberUserName(checked); });
    lblRememberUserName->OnClick = [this] { fModel.ToggleRememberUserName(); };
    lblForgotPassword->OnClick = [this] { Finish(fModel.ForgotPasswordClick()); };
    // Called here and not in the base constructor, where the virtual call would reach only the
    // base version and the box would not exist yet.
    Refresh();
}

void TFormKAVLogon::Refresh()
{
    TLogonFormBase::Refresh();
    cbRememberUserName->setChecked(fModel.RememberUserName());
}

// ---- TFormLogon ---------------------------------------------------------------------------------

TFormLogon::TFormLogon(TLogonModel &aModel, QWidget *aParent) : TLogonFormBase(aModel, aParent)
{
    setObjectName(QStringLiteral("FormLogon"));
    // The buttons sit at 106 + 68 + 12 = 186, as there is no options row.
    PlaceControls(kFirstRowTop + 2 * kRowStep + 12);
    Refresh();
}
