/*
 * Runs the first step of adding an administrator: it keeps the typed details, checks them and
 * moves the dialog on to the security questions. The view calls Shown() when the dialog appears,
 * SetField() as texts change and UserDetailsOkClick() for OK; the model answers through Changed()
 * and Focus(), naming controls by their text names. The page number is the shared state that
 * selects the window size and decides whether OK is accepted.
 */
#include "users/NewUserModel.h"

#include "foundation/HelpTopics.h"
#include "foundation/HelpViewer.h"
#include "foundation/KAVFiles.h"
#include "foundation/RegIniComponent.h"
#include "foundation/UserPrompt.h"
#include "users/LogonContext.h"
#include "users/LogonMessages.h"
#include "users/UserComponent.h"

namespace {

// Indexed by TField, so the order must follow that enumeration; the assertion below catches a
// wrong count but not a wrong order.
constexpr const char *kFieldNames[] = {"edUserName", "edFirstName", "edLastName",
                                       "edPassword", "edPhone",     "edEMail"};
static_assert(std::size(kFieldNames) == TNewUserModel::nfFieldCount);

// Indexed by the page: user details first, then security questions.
constexpr QSize kPageSizes[] = {{680, 370}, {800, 520}};

} // namespace

TNewUserModel::TNewUserModel(TLogonContext &aContext) : fContext(aContext)
{
    fFields[nfUserName] = aContext.AccountName.left(FieldMaxLength);
}

QString TNewUserModel::Caption()
{
    return LogonMsg::Text(LogonMsg::NewUserCaption);
}

QString TNewUserModel::HelpTopic() const
{
    return QStringLiteral("its:") + fContext.Files.EmbbedTopic() + QLatin1String(HelpTopic::NewUser)
           + QStringLiteral(".HTM");
}

void TNewUserModel::LoadHelp(IHelpViewer &aViewer) const
{
    aViewer.ShowHelp(HelpTopic());
}

QString TNewUserModel::PasswordHint()
{
    return PolicyLines(false);
}

QString TNewUserModel::FieldName(TField aField)
{
    return QString::fromLatin1(kFieldNames[aField]);
}

void TNewUserModel::SetField(TField aField, const QString &aText)
{
    // Longer text is cut without a message, and Changed() follows even when the text is the same.
    fFields.at(size_t(aField)) = aText.left(MaxLength(aField));
    Changed();
}

QSize TNewUserModel::Size() const
{
    return kPageSizes[fPage];
}

void TNewUserModel::Shown()
{
    // A later showing must not forget the settings again or throw the user back to the first page.
    if (fShown)
        return;
    fShown = true;
    // Forgotten, and written only where something is stored (a first start has nothing to forget).
    fContext.Settings.WriteOrTell(
        [this] {
            if (fContext.Settings.RememberUserName())
                fContext.Settings.SetRememberUserName(false);
            if (!fContext.Settings.LastUser().isEmpty())
                fContext.Settings.SetLastUser({});
        },
        [this](const QString &aText) { fContext.Prompt.Warn(aText); });
    PrepareSecurityRows();
    fPage = 0;
    Changed();
    Focus(FieldName(nfUserName));
}

TDialogEnd TNewUserModel::UserDetailsOkClick()
{
    if (fPage != 0)
        return TDialogEnd::deStay;
    if (Field(nfUserName).isEmpty()) {
        fContext.Prompt.Error(LogonMsg::Text(LogonMsg::EnterUserName));
        Focus(FieldName(nfUserName));
        return TDialogEnd::deStay;
    }
    if (!fContext.Users.PasswordValidation({}, Field(nfPassword), Field(nfUserName), Field(nfFirstName),
                                           Field(nfLastName), Field(nfEMail), false)) {
        fContext.Prompt.Error(LogonMsg::Text(LogonMsg::PolicyRefused) + QStringLiteral("\r\n\r\n")
                              + PolicyLines(true));
        // The refused password has to be typed anew; the other fields keep their texts.
        fFields[nfPassword].clear();
        Changed();
        Focus(FieldName(nfPassword));
        return TDialogEnd::deStay;
    }
    // The second page belongs to the same dialog, so success also returns deStay; only the page
    // and the focus change.
    fPage = 1;
    Changed();
    Focus(QuestionBoxName(1));
    return TDialogEnd::deStay;
}
