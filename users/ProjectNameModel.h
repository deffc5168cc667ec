#pragma once
// The presenter of the project-name dialog (TFormProjectName, users/forms/ProjectNameForm.h): caption
// "Project Name", the label "Project Name :" and the edit EditProjectName (32 characters, the name
// rule of ProjectNameRule.h as typed and pasted). The project manager uses it for a new project and
// for a rename; the archive import uses it for the name of an imported project.
//
// OK: the text is trimmed and must pass the whole-name rule ("Invalid file name" otherwise); empty
// gives "Please enter project name"; a name equal to the old one keeps the dialog open; a project of
// that name (ignoring case; a case-only change of the old project is allowed) gives "Duplicated
// Project: <name>" and closes with Cancel. Otherwise the dialog closes with OK and Name() is the name.
#include "users/LogonDialogs.h"

#include <QString>

#include <functional>

class TProjectStore;
class TUserPrompt;

class TProjectNameModel
{
public:
    TProjectNameModel(const TProjectStore &aStore, TUserPrompt &aPrompt, const QString &aOldName = {});

    static QString Caption();
    static QString Label();
    static constexpr int MaxLength = 32;

    const QString &OldName() const { return fOldName; }
    // The edit's text, and the accepted name after OK.
    const QString &Text() const { return fText; }
    const QString &Name() const { return fName; }

    // Key by key, as the rule takes them.
    void Type(const QString &aTyped);
    // The whole text replaced (a paste over everything, or the form's text after an edit it could
    // not filter): taken only when the rule takes it whole; false (text unchanged) otherwise.
    bool Paste(const QString &aText);
    void Backspace();
    void Clear();

    TDialogEnd OkClick();
    // Where the focus goes after OK kept the dialog open: the edit.
    bool FocusEdit() const { return fFocusEdit; }

    std::function<void()> OnChange;

private:
    void Changed();

    const TProjectStore &fStore;
    TUserPrompt &fPrompt;
    QString fOldName;
    QString fText;
    QString fName;
    bool fFocusEdit = false;
};
