#pragma once
// The parts of the running main window made once a user is logged on, over the window's model and
// its session: the panel view (opening, tree selection, migration), the addressable session's
// commands and windows, the diagnostics window, the report commands, the conventional link's menus and windows, the user
// manager and archives, the loop-device and loop-map windows, and the project menu's hooks. Free()
// releases them in the order they reach each other, before the session objects go.
#include <QPointer>
#include <QString>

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

class TProgramWindows
{
public:
    // aFiles: the program's file-naming object, made by the start-up; the edition is the window
    // model's.
    TProgramWindows(TFormQELT &aWindow, TFormObjectInspector &aInspector, TProjectMenu &aProjectMenu,
                    const THelpAddress &aHelp, TReportRegistry &aReports, TReportWindows &aReportWindows,
                    TKAVFiles &aFiles);
    ~TProgramWindows();
    TProgramWindows(const TProgramWindows &) = delete;
    TProgramWindows &operator=(const TProgramWindows &) = delete;

    // After the model's Start(): everything made and bound.
    void Make(const TPanelDeps &aPanelDeps, const QString &aSettingsFile);
    void Free();

    TPanelView *View() const { return fView.get(); }
    TSessionCommands *Session() const { return fSession.get(); }

private:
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
