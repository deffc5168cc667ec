#pragma once
// The main window's user and archive commands: "mnuUsers" ("&User..." under "&Management") opens the
// user manager with its own object inspector, "mnuImport" and "mnuExport" the archive dialogs. Each
// is registered with TMainWindowModel::SetCommand by InstallUserCommands; the windows are made for one
// modal use and run through the dialog runner.
#include "users/UserManagerModel.h"

#include <QDateTime>
#include <QPointer>
#include <QString>

#include <functional>

#include <memory>

class QWidget;
class TFormObjectInspector;
class TFormUserMgr;
class THelpAddress;
class TKAVFiles;
class TMainWindowModel;
class TPropProject;
class TRegIniObj;
class TUserPrompt;
class TUsers;

struct TUserCommandsEnvironment
{
    TKAVFiles &Files;
    TUsers &Users;
    TPropProject &Project;
    TRegIniObj &Settings;
    TUserPrompt &Prompt;
    const THelpAddress &Help;
    // The folder the export file path starts at (the program's folder).
    QString ProgramFolder = {};
    QWidget *Parent = nullptr;
    // The clock the user manager stamps a temporary password with (empty: the system's).
    std::function<QDateTime()> Now = {};
};

// The user manager with its embedded inspector, ready to show (the gallery and the tests build it
// too). The window owns the inspector; the model and the store outlive the window.
class TUserManagerWindow
{
public:
    TUserManagerWindow(const TUserCommandsEnvironment &aEnv, TProjectStore &aStore);
    ~TUserManagerWindow();
    TUserManagerModel &Model() { return *fModel; }
    TFormUserMgr &Form() { return *fForm; }
    TFormObjectInspector &Inspector();
    // The form handed over (the gallery keeps the window itself).
    std::unique_ptr<TFormUserMgr> TakeForm();

private:
    class TInspector;
    QPointer<TFormObjectInspector> fInspector;
    std::unique_ptr<TInspector> fAdapter;
    std::unique_ptr<TUserManagerModel> fModel;
    std::unique_ptr<TFormUserMgr> fForm;
};

// Registers "mnuUsers", "mnuImport" and "mnuExport" (aEnv must outlive aWindow's use of them). The
// export saves the open panels first (TMainWindowModel::SaveOpenPanels, not freeing them).
void InstallUserCommands(TMainWindowModel &aWindow, const TUserCommandsEnvironment &aEnv);
