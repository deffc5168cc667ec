/*
 * Filters the project name while it is edited and judges it as a whole on OK. Each edit changes
 * fText and then fires OnChange. OkClick tests for empty, refused, unchanged and taken names in
 * that order, and sets fName only when all pass, so Name() counts only after deOk.
 */
#include "users/ProjectNameModel.h"

#include "foundation/UserPrompt.h"
#include "users/ProjectMessages.h"
#include "users/ProjectNameRule.h"
#include "users/ProjectStore.h"

TProjectNameModel::TProjectNameModel(const TProjectStore &aStore, TUserPrompt &aPrompt, const QString &aOldName)
    : fStore(aStore), fPrompt(aPrompt), fOldName(aOldName), fText(aOldName)
{}

QString TProjectNameModel::Caption()
{
    return ProjectMsg::ProjectText(ProjectMsg::ProjectName);
}

QString TProjectNameModel::Label()
{
    return ProjectMsg::ProjectText(ProjectMsg::ProjectName) + QStringLiteral(" :");
}

void TProjectNameModel::Changed()
{
    if (OnChange)
        OnChange();
}

void TProjectNameModel::Type(const QString &aTyped)
{
    fText = TypeIntoProjectName(fText, aTyped);
    Changed();
}

bool TProjectNameModel::Paste(const QString &aText)
{
    const std::optional<QString> taken = PasteProjectName(aText);
    if (taken)
        fText = *taken;
    // Fires after a refused paste too, so an edit already showing the pasted text can be reset
    // from Text().
    Changed();
    return bool(taken);
}

void TProjectNameModel::Backspace()
{
    fText.chop(1);
    Changed();
}

void TProjectNameModel::Clear()
{
    fText.clear();
    Changed();
}

TDialogEnd TProjectNameModel::OkClick()
{
    fFocusEdit = false;
    const QString typed = fText.trimmed();
    if (typed.isEmpty()) {
        fPrompt.Error(ProjectMsg::ProjectText(ProjectMsg::EnterProjectName));
        fFocusEdit = true;
        return TDialogEnd::deStay;
    }
    const std::optional<QString> name = AcceptProjectName(typed);
    if (!name) {
        fPrompt.Error(ProjectMsg::ProjectText(ProjectMsg::InvalidFileName));
        fFocusEdit = true;
        return TDialogEnd::deStay;
    }
    // Can't match for a new project, where fOldName is empty and the accepted name isn't.
    if (*name == fOldName) {
        fFocusEdit = true;
        return TDialogEnd::deStay;
    }
    const QString existing = fStore.FindProject(*name);
    // Renaming "plant" to "Plant" finds the old project itself, which is no duplicate.
    if (!existing.isEmpty() && existing.compare(fOldName, Qt::CaseSensitive) != 0) {
        fPrompt.Error(ProjectMsg::ProjectFormat(ProjectMsg::DuplicatedProject, *name));
        return TDialogEnd::deCancel;
    }
    fName = *name;
    return TDialogEnd::deOk;
}
