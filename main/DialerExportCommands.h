#pragma once
// The dialer-event exports of the open addressable panel: "Export IP Dialer Events(Vorndal) ..."
// (mnuExportSysEvents) and "Export All System Events(VQB) ..." (the project menu's entry, which calls
// Run(true)). Each sets the program's all-events flag, saves the panel when the user's role may save
// (a role that may not save writes nothing: the panel's file stays as it is), hands the export engine
// the panel and its document as it is in memory, offers the project name + "_" + the panel name
// (path separators made "_") and runs the export dialog. The IP mode flags the IP accounts that may be
// chosen: a Vorndal receiver, active, with an account ID other than "FFFF".
#include <QString>

#include <functional>
#include <memory>

class TCSVExportModel;
class TdmExport;
class TKAVFiles;
class TMainWindowModel;
class TPanelBase;
class TUserPrompt;

struct TDialerExportEnv
{
    TKAVFiles &Files;
    TUserPrompt &Prompt;
    bool &ExportAllSystemEvents;
    std::function<TPanelBase *()> Panel;  // fPanel, or nullptr
    std::function<QString()> ProjectName; // the open project's Project_Name
    // Shows the dialog over the model modally and returns when it has closed.
    std::function<void(TCSVExportModel &)> RunDialog;
    // The save dialog of the export dialog (empty: the path cannot be chosen there).
    std::function<QString(const QString &aCurrent)> ChooseFile = {};
    // The save of the panel before its export (TMainWindowModel::SavePanelOnRoad: a session that
    // may not change the project writes nothing and exports what the panel holds; a failure is told,
    // and false ends the export). Empty: nothing is saved. InstallDialerExportCommands gives the
    // window's when none is given.
    std::function<bool(TPanelBase &)> SavePanel = {};
    // The program file's folder: the export's folder starts there (ExportFolder.h).
    QString ProgramFolder = {};
};

class TDialerExportCommands
{
public:
    explicit TDialerExportCommands(TDialerExportEnv aEnv);
    ~TDialerExportCommands();

    // mnuExportSysEventsClick (false) and mnuExportAllSysEventsClick (true).
    void Run(bool aAllSystemEvents);
    TdmExport &Exporter();

private:
    TDialerExportEnv fEnv;
    std::unique_ptr<TdmExport> fExporter; // made on first use, kept for the run
};

// Registers mnuExportSysEvents with the window; the returned object serves both commands and must
// live as long as the window's commands.
std::unique_ptr<TDialerExportCommands> InstallDialerExportCommands(TMainWindowModel &aWindow,
                                                                   TDialerExportEnv aEnv);
