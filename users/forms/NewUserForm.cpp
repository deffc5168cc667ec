/*
 * Adds a user details page and a help pane to the security form it derives from, and shows one
 * page at a time. The constructor builds the page, moves the base's tab widget into a splitter
 * beside the help pane, lets the presenter load the help and renders once. After that typing and
 * clicks go to the presenter, and Refresh takes the field texts, the page on show, the window's
 * size and its displacement back from it.
 */
#include "users/forms/NewUserForm.h"

#include "foundation/forms/WebHelpForm.h"
#include "users/LogonMessages.h"
#include "users/NewUserModel.h"
#include "users/forms/LogonControls.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The fields of page 0 in their order, with their captions.
constexpr struct
{
    // Also the index into fFields, which has six places; at() throws on a value outside them.
    TNewUserModel::TField Field;
    QLatin1StringView Caption;
    // Only draws the red star; the form itself checks nothing and leaves that to the presenter's
    // answer to OK.
    bool Mandatory;
} kFields[] = {
    {TNewUserModel::nfUserName, LogonMsg::UserName, true},
    {TNewUserModel::nfFirstName, LogonMsg::FirstName, false},
    {TNewUserModel::nfLastName, LogonMsg::LastName, false},
    {TNewUserModel::nfPassword, LogonMsg::Password, true},
    {TNewUserModel::nfPhone, LogonMsg::Phone, false},
    {TNewUserModel::nfEMail, LogonMsg::EMail, false},
};

constexpr int kAdvisorMinWidth = 145;
constexpr int kAdvisorMaxWidth = 190;

} // namespace

TFormNewUser::TFormNewUser(TNewUserModel &aModel, const THelpAddress &aHelp, QWidget *aParent)
    : TFormBaseSecurityDetails(aModel, aParent), fModel(aModel)
{
    setObjectName(QStringLiteral("FormNewUser"));
    setWindowTitle(TNewUserModel::Caption());
    AddPage(BuildUserDetailsPage(), LogonMsg::Text(LogonMsg::UserDetailsPage));

    // The help pane on the left of the pages.
    auto *advisor = new QWidget;
    advisor->setObjectName(QStringLiteral("pnlAdvisor"));
    advisor->setMinimumWidth(kAdvisorMinWidth);
    advisor->setMaximumWidth(kAdvisorMaxWidth);
    auto *heading = new QLabel(LogonMsg::Text(LogonMsg::Advisor));
    heading->setObjectName(QStringLiteral("lblAdvisor"));
    heading->setAutoFillBackground(true);
    QPalette palette = heading->palette();
    palette.setColor(QPalette::Window, QColor(0, 51, 102));
    palette.setColor(QPalette::WindowText, Qt::white);
    heading->setPalette(palette);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    heading->setMinimumHeight(22);
    wbAdvisor = new TFormWebHelp(aHelp, advisor);
    wbAdvisor->setObjectName(QStringLiteral("wbAdvisor"));
    auto *advisorLayout = new QVBoxLayout(advisor);
    advisorLayout->setContentsMargins(0, 0, 0, 0);
    advisorLayout->setSpacing(0);
    advisorLayout->addWidget(heading);
    advisorLayout->addWidget(wbAdvisor, 1);

    auto *splitter = new QSplitter(Qt::Horizontal);
    splitter->setObjectName(QStringLiteral("splAdvisor"));
    // Keeps either side from being dragged down to nothing with the splitter handle.
    splitter->setChildrenCollapsible(false);
    // The base has put the pages into its own layout; they are taken out before the splitter
    // adopts them, and the splitter then takes their place in that layout.
    layout()->removeWidget(pcUserDetails);
    splitter->addWidget(advisor);
    splitter->addWidget(pcUserDetails);
    splitter->setStretchFactor(1, 1);
    // No sizes set: the advisor starts at its size hint, its widest, where its topic reads without
    // scrolling; the pages take the rest.
    layout()->addWidget(splitter);

    fModel.LoadHelp(wbAdvisor->Viewer());
    Refresh();
}

QWidget *TFormNewUser::BuildUserDetailsPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsUserDetails"));
    auto *form = new QFormLayout;
    for (const auto &entry : kFields) {
        auto *edit = new QLineEdit;
        edit->setObjectName(TNewUserModel::FieldName(entry.Field));
        if (entry.Field == TNewUserModel::nfPassword) {
            MakePasswordField(*edit, TNewUserModel::PasswordMaxLength);
            edit->setToolTip(TNewUserModel::PasswordHint());
            edit->setToolTipDuration(TNewUserModel::HintDisplayTime);
        } else {
            edit->setMaxLength(TNewUserModel::MaxLength(entry.Field));
        }
        // A star makes the label rich text, so a starred caption is escaped to keep its characters
        // from being read as markup.
        QString caption = LogonMsg::Text(entry.Caption);
        auto *label = new QLabel;
        // Mandatory fields carry a red star after their caption.
        label->setText(entry.Mandatory ? caption.toHtmlEscaped() + QStringLiteral(" <font color=\"red\">*</font>")
                                       : caption);
        label->setBuddy(edit);
        form->addRow(label, edit);
        fFields.at(size_t(entry.Field)) = edit;
        // The lambda keeps its own copy of the field's id, so each edit reports under its own
        // field after the loop has ended.
        const TNewUserModel::TField field = entry.Field;
        connect(edit, &QLineEdit::textEdited, this,
                [this, field](const QString &t) { fModel.SetField(field, t); });
    }
    BitBtnOk_UD = NewButton(QStringLiteral("BitBtnOk_UD"), LogonMsg::OkButton);
    BitBtnOk_UD->setDefault(true);
    BitBtnCancel_UD = NewButton(QStringLiteral("BitBtnCancel_UD"), LogonMsg::CancelButton);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addStretch();
    layout->addLayout(NewButtonRow({BitBtnOk_UD, BitBtnCancel_UD}));

    connect(BitBtnOk_UD, &QPushButton::clicked, this, [this] { Finish(fModel.UserDetailsOkClick()); });
    // Cancel ends the dialog without asking the presenter.
    connect(BitBtnCancel_UD, &QPushButton::clicked, this, [this] { Finish(TDialogEnd::deCancel); });
    return page;
}

void TFormNewUser::Refresh()
{
    TFormBaseSecurityDetails::Refresh();
    for (const auto &entry : kFields)
        ShowText(*fFields.at(size_t(entry.Field)), fModel.Field(entry.Field));
    // The first field's parent is the details page, since adding the form layout to the page's
    // layout made the page the parent of its widgets. Asking the tab widget for the index avoids
    // relying on the order in which pages were added.
    const int shown =
        fModel.Page() == 0 ? pcUserDetails->indexOf(fFields[0]->parentWidget()) : SecurityPageIndex();
    for (int page = 0; page < pcUserDetails->count(); ++page)
        pcUserDetails->setTabVisible(page, page == shown);
    pcUserDetails->setCurrentIndex(shown);
    setFixedSize(fModel.Size());
    // Shift is the total displacement, not a step, so only the difference from the part already
    // applied is moved. Going from (0, 0) to (-40, 0) moves the window 40 left; a second Refresh
    // moves nothing, and a position the user dragged it to is kept.
    if (fModel.Shift() != fShift) {
        move(pos() + fModel.Shift() - fShift);
        fShift = fModel.Shift();
    }
}

TDialogEnd TFormNewUser::SecurityOk()
{
    return fModel.SecurityOkClick();
}

TDialogEnd TFormNewUser::SecurityCancel()
{
    return TDialogEnd::deCancel;
}

void TFormNewUser::showEvent(QShowEvent *aEvent)
{
    TFormBaseSecurityDetails::showEvent(aEvent);
    fModel.Shown();
}
