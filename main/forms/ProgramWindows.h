#pragma once
// The parts of the running main window made once a user is logged on, over the window's model and
// its session: the panel view (opening, tree selection, migration), the addressable session's
// commands and windows, the diagnostics window, the report commands, the conventional link's menus and windows, the user
// manager and archives, the loop-device and loop-map windows, and the project menu's hooks. Free()
// releases them in the order they reach each other, before the session objects go.
//
// Everything they need from the running program comes in through TProgramServices, which the
// start-up fills once; nothing here reaches a program-wide variable.
#include "training/TrainingMode.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class THelpAddress;
class TKAVFiles;
class TConvCommunicationUi;
class TDiagnosticsCommand;
class TFormEventNotification;
class TDialerExportCommands;
class TMainWindowHelp;
class TFormObjectInspector;
class TFormQELT;
class TPanelView;
class TProjectMenu;
class TReportCommands;
class TReportFilterDialogsUi;
class TReportLaunchers;
class TReportRegistry;
class TReportWindows;
class TSessionCommands;
class TTrainingUi;
struct TUserCommandsEnvironment;
struct TPanelDeps;
class TDefaultDevices;
class TDisplayMsg;
class TKAVTemplateCache;
class TPropComPort;
class TPropProject;
class TRegIniObj;
class TStatus;
class TUserPrompt;
class TUsers;

// The program's own objects the windows work on, made by the start-up before the main window and
// released after it.
struct TProgramServices
{
    TRegIniObj &Settings;
    TPropProject &Project;
    TUsers &Users;
    TUserPrompt &Prompt;
    TKAVTemplateCache &Templates;       // the addressable panels' system-event template
    bool &ExportAllSystemEvents;        // set by the dialer-event exports while they run
    TDefaultDevices *Devices = nullptr; // the device catalogue; none: no loop-device or map windows
    TPropComPort *ComPort = nullptr;    // the conventional port settings; none: no conventional link
    TStatus *Status = nullptr;          // the conventional status read-out
    TDisplayMsg *Notice = nullptr;      // the one-time smoke-verified notice; none: not shown
    QString DataFolder = {};            // the program's data folder, with its trailing "/"
    QString ProgramFolder = {};         // the program file's folder (its own files are found from it)
    // The program's project name (the training folder while a macro plays), read and replaced.
    std::function<QString()> ProjectName = {};
    std::function<void(const QString &)> SetProjectName = {};
    // Training mode's voice (null: the program's) and how long a narration no voice speaks is held.
    ISpeech *Speech = nullptr;
    TReadingTime ReadingTime = {};
};

class TProgramWindows
{
public:
    // aFiles and aServices: the program's file-naming object and its other objects, made by the
    // start-up and living longer than this; the edition is the window model's.
    TProgramWindows(TFormQELT &aWindow, TFormObjectInspector &aInspector, TProjectMenu &aProjectMenu,
                    const THelpAddress &aHelp, TReportRegistry &aReports, TReportWindows &aReportWindows,
                    TKAVFiles &aFiles, TProgramServices aServices);
    ~TProgramWindows();
    TProgramWindows(const TProgramWindows &) = delete;
    TProgramWindows &operator=(const TProgramWindows &) = delete;

    // After the model's Start(): everything made and bound, then the window's wiring filled (Wire).
    // Raises EQeltError naming each entry of the wiring and each hook of the panel view left empty.
    void Make(const TPanelDeps &aPanelDeps, const QString &aSettingsFile);
    void Free();

    TPanelView *View() const { return fView.get(); }
    TSessionCommands *Session() const { return fSession.get(); }

private:
    // Who serves the main window (main/forms/ProgramWindows.cpp): every entry of the window model's
    // TMainWindowWiring filled from the objects made here; Unwire empties the table first thing in
    // Free().
    void Wire();
    void Unwire();
    void BindEditors();
    void MakeReportCommands();
    void BindHelpKeys();
    void UnbindHelpKeys();

    TFormQELT &fWindow;
    TFormObjectInspector &fInspector;
    TProjectMenu &fProjectMenu;
    const THelpAddress &fHelp;
    TReportRegistry &fReports;
    TReportWindows &fReportWindows;
    TKAVFiles &fFiles;
    TProgramServices fServices;
    std::unique_ptr<TPanelView> fView;
    QPointer<TFormEventNotification> fEventNotification; // docked in the client area
    std::unique_ptr<TSessionCommands> fSession;
    std::unique_ptr<TDiagnosticsCommand> fDiagnostics;
    std::unique_ptr<TConvCommunicationUi> fConv;
    std::unique_ptr<TUserCommandsEnvironment> fUserEnv;
    std::unique_ptr<TReportFilterDialogsUi> fFilterDialogs;
    std::unique_ptr<TReportLaunchers> fLaunchers;
    std::unique_ptr<TReportCommands> fReportCommands;
    std::unique_ptr<TTrainingUi> fTraining;
    std::unique_ptr<TDialerExportCommands> fDialerExport;
    std::unique_ptr<TMainWindowHelp> fHelpKeys;
};
