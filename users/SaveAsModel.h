#pragma once
// The presenter of "Save As" (TFormSaveAs, users/forms/SaveAsForm.h): saves the open project as a new
// version, under its own or another project name, with a description of the changes.
//
// The project edit edProject (32 characters, the name rule) and three version numbers 0-99 shown with
// two digits. The minimums are the newest existing version of the project named in the edit, number
// by number, recomputed whenever the edit changes (1, 0, 0 when the project has no version). Raising
// the major number above its minimum resets minor and build to 0 (minimum 0); setting it back
// restores their minimums; the minor number does the same for the build number.
//
// OK: a name the rule refuses gives "Invalid file name"; an existing version "Version already exists,
// please choose another version number" (the dialog stays open). Another existing project than the
// open one asks first whether to save as a version of it. Then the new version (or project) is built
// under a hidden temporary name beside its place (StoreTemp.h): the open version's files are copied
// into it (leftovers of interrupted saves never) and the project document, with folder, name, version
// and changes set, is written there; one rename, which never replaces anything, then moves it in
// whole. A failure is reported, removes what the save made, and puts the project's fields back; a
// save cut short leaves nothing under the new name.
//
// Before anything is made, every panel of the project must be carried over: its ".XML" file there,
// a file of its own and readable, and every other file the copy takes readable. Otherwise the save
// stops with the panel (or, for a file of no panel, the project), each such file and the system's
// reason ("Cannot copy <file>: Is a directory"), through NotSaved (below), and nothing of the new
// version exists.
#include "users/LogonDialogs.h"

#include <QString>
#include <QStringList>

#include <functional>

class TProjectStore;
class TPropProject;
class TUserPrompt;

class TSaveAsModel
{
public:
    static constexpr int MemoMaxLength = 650;
    static constexpr int MaxVersion = 99;
    enum TPart { vpMajor, vpMinor, vpBuild };

    TSaveAsModel(TProjectStore &aStore, TPropProject &aProject, TUserPrompt &aPrompt);

    static QString Caption();
    static QString SpinName(TPart aPart);

    // The project edit (as typed; the name rule applied) and what it means for the minimums.
    const QString &ProjectName() const { return fProjectName; }
    void SetProject_Name(const QString &aName);
    void TypeProjectName(const QString &aTyped);
    void BackspaceProjectName();
    // The whole edit replaced (a paste); false (unchanged) when the rule refuses the text.
    bool PasteProject_Name(const QString &aText);

    int Value(TPart aPart) const { return fValue[aPart]; }
    int Minimum(TPart aPart) const { return fMin[aPart]; }
    // A spin edit changed to aValue (kept within its minimum and 99).
    void SetValue(TPart aPart, int aValue);
    // The version as the spin edits show it: "NN_NN_NN".
    QString Version() const;

    // The memo with real line breaks.
    const QString &Changes() const { return fChanges; }
    void SetChanges(const QString &aText);

    // The dialog is shown: the memo receives the project's changes.
    void Shown();
    TDialogEnd OkClick();

    // The project name the save used (the existing folder's spelling when it saved into one).
    const QString &SavedName() const { return fSavedName; }

    std::function<void()> OnChange;
    // How a version that cannot be carried over whole is told: aProject or aPanel named (the other
    // empty), then each file with its reason. The program gives the one wording of a failed save,
    // ending "The new version is not made."; unset, "Cannot save the project as a new version: " and
    // the reasons.
    std::function<QString(const QString &aProject, const QString &aPanel, const QStringList &aErrors)> NotSaved;

private:
    void Changed();
    void ReadMinimums();
    bool Save(const QString &aName);
    // Every panel entry's name, in the project's order.
    QStringList PanelNames();
    // Why the version in aSource cannot be carried over whole (a panel's file missing, a folder in
    // its place, a file the copy could not read), told through NotSaved naming the first panel
    // (or the project, for a file of no panel) that cannot; empty when it can.
    QString CarryOverProblem(const QString &aSource);

    TProjectStore &fStore;
    TPropProject &fProject;
    TUserPrompt &fPrompt;
    QString fProjectName;
    int fValue[3] = {1, 0, 0};
    int fMin[3] = {1, 0, 0};
    int fNewest[3] = {1, 0, 0};
    QString fChanges;
    QString fSavedName;
};
