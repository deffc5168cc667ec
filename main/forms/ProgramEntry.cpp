#include "main/forms/ProgramEntry.h"

#include "devices/DefaultDevicesComponent.h"
#include "editors/ObjectInspectorModel.h"
#include "editors/forms/ObjectInspectorForm.h"
#include "foundation/HelpAddress.h"
#include "foundation/QELTGlobal.h"
#include "foundation/KAVFiles.h"
#include "foundation/QELTGlobalFiles.h"
#include "foundation/ProgramTitle.h"
#include "foundation/QeltError.h"
#include "foundation/RegIniComponent.h"
#include "foundation/StringResource.h"
#include "foundation/UserPrompt.h"
#include "property_model/PropertyComPort.h"
#include "foundation/forms/DialogRunner.h"
#include "main/AboutModel.h"
#include "main/MainWindowModel.h"
#include "main/SingleInstance.h"
#include "main/forms/AboutBox.h"
#include "main/forms/ProjectMenuDialogs.h"
#include "main/forms/ProgramWindows.h"
#include "panels/PanelBase.h"
#include "main/forms/QELTForm.h"
#include "panels/KAVTemplate.h"
#include "property_model/PropertyProject.h"
#include "property_model/StatusComponent.h"
#include "reports/ReportForms.h"
#include "reports/forms/ReportWindows.h"
#include "users/LogonContext.h"
#include "users/UserComponent.h"
#include "users/forms/LogonDialogsForm.h"
#include "QeltVersion.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QLayout>
#include <QMessageBox>

#include <exception>
#include <memory>

namespace {

constexpr char kProductTitle[] = "QELT Configuration Utility";
constexpr char kUnexpectedEndText[] = "The program has to end after an unexpected error.";

// The reason the program ends, in the system's error box (the prompt of model code may be gone).
void ShowEndingError(const TProgramEnvironment &aEnv, const QString &aText)
{
    qCritical().noquote() << aText;
    if (aEnv.ShowSystemError)
        aEnv.ShowSystemError(QString::fromLatin1(kProductTitle), aText.isEmpty() ? QString::fromLatin1(kUnexpectedEndText) : aText);
}

// The main window's start-up, loop and shut-down over the global objects.
void RunMainWindow(const TProgramEnvironment &aEnv, const TStartupEnvironment &aStartupEnv, bool aCorruptUser)
{
    const THelpAddress help(*KAVFiles, THelpAddress::ProgramHelpRoot());
    TFormLogonDialogs dialogs(help);
    TMainWindowEnvironment env{.Channel = CurrentChannel,
                               .Files = *KAVFiles,
                               .Settings = *RegIniObj,
                               .Project = *PropProject,
                               .Users = *Users,
                               .Dialogs = dialogs,
                               .Prompt = UserPrompt(),
                               .CorruptUser = aCorruptUser,
                               .Devices = DefaultDevices,
                               .ComPort = PropComPort,
                               .SettingsFile = aStartupEnv.SettingsFile,
                               .DataFolder = AppFolder,
                               .AccountName = SystemAccountName(),
                               .PictureFolder = QDir::currentPath()};
    TMainWindowModel model(env);
    TFormQELT window(model);
    if (aEnv.SetPromptOwner)
        aEnv.SetPromptOwner(&window);
    model.OnShowAbout = [&window, &aStartupEnv] {
        TAboutModel about(QStringLiteral(QELT_FILE_VERSION), aStartupEnv.ProgramFile);
        TAboutBox box(about, &window);
        DialogRunner().Run(box);
    };
    TProjectMenuDialogs projectDialogs(help);
    TProjectMenu projectMenu({.Window = model,
                              .Files = *KAVFiles,
                              .Project = *PropProject,
                              .Users = *Users,
                              .Prompt = UserPrompt(),
                              .Dialogs = projectDialogs,
                              .CurrentProjectName = CurrentProjectName,
                              .ExportAllSystemEvents = ExportAllSystemEvents});
    model.OnTreePopup = [&projectMenu](TProjectNode *aNode) { projectMenu.PopupMenu(aNode); };
    // The other application forms are made here, in ApplicationForms() order, as each lands.
    auto *inspector = new TFormObjectInspector(help, UserPrompt(), MakeInspectorServices(*RegIniObj, Users),
                                               window.InspectorDock());
    window.InspectorDock()->layout()->addWidget(inspector);
    inspector->OnDock = [&window](QWidget &aControl, bool &aDocked) { window.DockInspector(aControl, aDocked); };
    inspector->hide();
    window.InspectorDock()->show();
    TReportWindowsUi reportWindows;
    TReportRegistry reports(reportWindows,
                            TReportContext{.Files = *KAVFiles, .Edition = [edition = CurrentChannel] { return edition; }});
    RegisterReportForms(reports);
    const TPanelDeps panelDeps{.Files = *KAVFiles,
                               .Prompt = UserPrompt(),
                               .Status = *Status,
                               .Reports = reports,
                               .ProjectName = [] { return PropProject->GetProject_Name(); },
                               .Catalogue = DefaultDevices,
                               .Channel = CurrentChannel,
                               .UseHLBSensors = &UseHLBSensors,
                               .ProgramProjectName = [] { return CurrentProjectName; }};
    TProgramWindows windows(window, *inspector, projectMenu, help, reports, reportWindows, *KAVFiles,
                            TProgramServices{.Settings = *RegIniObj,
                                             .Project = *PropProject,
                                             .Users = *Users,
                                             .Prompt = UserPrompt(),
                                             .Templates = KAVTemplateCache(),
                                             .ExportAllSystemEvents = ExportAllSystemEvents,
                                             .Devices = DefaultDevices,
                                             .ComPort = PropComPort,
                                             .Status = Status,
                                             .Notice = DisplayMsg,
                                             .DataFolder = AppFolder,
                                             .ProjectName = [] { return CurrentProjectName; },
                                             .SetProjectName = [](const QString &aName) { CurrentProjectName = aName; }});
    // What was made over the session goes before it.
    model.OnSessionEnding = [&windows] { windows.Free(); };
    if (model.Start()) {
        windows.Make(panelDeps, aStartupEnv.SettingsFile);
        window.show();
        QApplication::exec();
    }
    if (aEnv.SetPromptOwner)
        aEnv.SetPromptOwner(nullptr);
    model.Shutdown();
    windows.Free();
}

} // namespace

const QStringList &ApplicationForms()
{
    static const QStringList forms{
        QStringLiteral("TFormQELT"),           QStringLiteral("TFormCommunication"),
        QStringLiteral("TFormEventNotification"), QStringLiteral("TFormHistoryFilter"),
        QStringLiteral("TFormWalkTestFilter"),  QStringLiteral("TFormSensitivityFilter"),
        QStringLiteral("TFormDeviceStatusFilter"), QStringLiteral("TFormEvNotificationMultiSelect"),
        QStringLiteral("TFormCSVExport"),       QStringLiteral("TFormCorrelation"),
    };
    return forms;
}

TProgramEnvironment TProgramEnvironment::System(std::function<TStartupEnvironment()> aStartup)
{
    TProgramEnvironment env;
    env.LockFolder = QDir::tempPath();
    env.FileVersion = GetExeFileVersion();
    env.Startup = std::move(aStartup);
    env.ShowSystemError = [](const QString &aCaption, const QString &aText) {
        QMessageBox box(QMessageBox::Critical, aCaption, aText, QMessageBox::Ok);
        box.setObjectName(QStringLiteral("SingleInstanceError"));
        DialogRunner().Run(box);
    };
    return env;
}

int RunProgram(const TProgramEnvironment &aEnv)
{
    const std::unique_ptr<QLockFile> lock = CreateSingleInstanceMutex(aEnv.LockFolder, aEnv.FileVersion);
    if (!lock) {
        if (aEnv.ShowSystemError)
            aEnv.ShowSystemError(QString(SingleInstanceMsg::Caption), QString(SingleInstanceMsg::AlreadyRunning));
        return 0;
    }
    SetProgramTitle(QString::fromLatin1(kProductTitle));
    try {
        const TStartupEnvironment startupEnv = aEnv.Startup();
        std::unique_ptr<TQELTStartup> globals;
        try {
            globals = std::make_unique<TQELTStartup>(startupEnv);
        } catch (const EQeltError &e) {
            // The bare message, then the end: nothing of the start-up is left.
            if (startupEnv.Prompt)
                startupEnv.Prompt->Error(e.Message());
            return 0;
        }
        SetProgramTitle(TranslateText(QString::fromLatin1(kProductTitle)));
        RunMainWindow(aEnv, startupEnv, globals->CorruptUser());
    } catch (const EQeltError &e) {
        // Whatever escapes start-up, the forms or the loop ends the program, and says why.
        ShowEndingError(aEnv, e.Message());
        return 1;
    } catch (const std::exception &e) {
        ShowEndingError(aEnv, QString::fromLocal8Bit(e.what()));
        return 1;
    } catch (...) {
        ShowEndingError(aEnv, QString::fromLatin1(kUnexpectedEndText));
        return 1;
    }
    return 0;
}
