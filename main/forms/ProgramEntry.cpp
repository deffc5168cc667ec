#include "main/forms/ProgramEntry.h"

#include "devices/DefaultDevicesComponent.h"
#include "editors/ObjectInspectorModel.h"
#include "editors/forms/ObjectInspectorForm.h"
#include "foundation/HelpAddress.h"
#include "foundation/QELTGlobal.h"
#include "foundation/KAVFiles.h"
#include "foundation/QELTGlobalFiles.h"
#include "foundation/ProgramFiles.h"
#include "foundation/ProgramTitle.h"
#include "foundation/QeltError.h"
#include "foundation/RegIniComponent.h"
#include "foundation/StringResource.h"
#include "foundation/UserPrompt.h"
#include "property_model/PropertyComPort.h"
#include "foundation/forms/DialogRunner.h"
#include "foundation/forms/GuardedApplication.h"
#include "foundation/forms/MessageBoxText.h"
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
#include "users/LogonLogo.h"
#include "QeltVersion.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QLayout>
#include <QMessageBox>
#include <QTimer>

#include <exception>
#include <memory>

namespace {

constexpr char kProductTitle[] = "QELT Configuration Utility";
constexpr char kUnexpectedEndText[] = "The program has to end after an unexpected error.";

// The folder of the edition's logon picture: the current directory, where the picture was always
// looked for, else the program's own files (an installed program started from any folder).
QString LogonPicturesIn(TChannel aChannel, const QString &aProgramFolder)
{
    return LogonPictureFolder(aChannel, QStringList{QDir::currentPath()} + ProgramFileFolders(aProgramFolder));
}

// The reason the program ends, in the system's error box (the prompt of model code may be gone).
void ShowEndingError(const TProgramEnvironment &aEnv, const QString &aText)
{
    qCritical().noquote() << aText;
    if (aEnv.ShowSystemError)
        aEnv.ShowSystemError(QString::fromLatin1(kProductTitle),
                             aText.isEmpty() ? QString::fromLatin1(kUnexpectedEndText) : aText);
}

} // namespace

const QStringList &ApplicationForms()
{
    static const QStringList forms{
        QStringLiteral("TFormQELT"),
        QStringLiteral("TFormCommunication"),
        QStringLiteral("TFormEventNotification"),
        QStringLiteral("TFormHistoryFilter"),
        QStringLiteral("TFormWalkTestFilter"),
        QStringLiteral("TFormSensitivityFilter"),
        QStringLiteral("TFormDeviceStatusFilter"),
        QStringLiteral("TFormEvNotificationMultiSelect"),
        QStringLiteral("TFormCSVExport"),
        QStringLiteral("TFormCorrelation"),
    };
    return forms;
}

TProgramEnvironment TProgramEnvironment::System(std::function<TStartupEnvironment()> aStartup,
                                                const QString &aSystemTempFolder)
{
    TProgramEnvironment env;
    env.LockFolder = SingleInstanceFolder(qEnvironmentVariable("TMPDIR"), aSystemTempFolder);
    env.ProgramFolder = QCoreApplication::applicationDirPath();
    env.FileVersion = GetExeFileVersion();
    env.Startup = std::move(aStartup);
    env.ShowSystemError = [](const QString &aCaption, const QString &aText) {
        QMessageBox box(QMessageBox::Critical, aCaption, QString(), QMessageBox::Ok);
        SetMessageBoxText(box, aText);
        box.setObjectName(QStringLiteral("SingleInstanceError"));
        // Over every window, the running copy's included (its status window is kept on top).
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
        DialogRunner().Run(box);
    };
    return env;
}

// What the running main window is made of, in the order it is made; it goes in the reverse order.
// The logon needs only its presenter: the window and the forms around it are made once a user has
// logged on, so the logon shows without waiting for them (nor for the start-up's background, which
// the presenter waits for after the logon).
struct TProgramRun::TWindowParts
{
    struct TMainWindow;

    TWindowParts(const TProgramEnvironment &aEnv, const TStartupEnvironment &aStartupEnv, TQELTStartup &aGlobals)
        : Help(*KAVFiles, THelpAddress::ProgramHelpRoot(aEnv.ProgramFolder)),
          Dialogs(Help),
          Model(TMainWindowEnvironment{.Channel = CurrentChannel,
                                       .Files = *KAVFiles,
                                       .Settings = *RegIniObj,
                                       .Project = *PropProject,
                                       .Users = *Users,
                                       .Dialogs = Dialogs,
                                       .Prompt = UserPrompt(),
                                       .CorruptUser = aGlobals.CorruptUser(),
                                       .Devices = DefaultDevices,
                                       .ComPort = PropComPort,
                                       .SettingsFile = aStartupEnv.SettingsFile,
                                       .DataFolder = AppFolder,
                                       .Now = aEnv.Now,
                                       .AccountName = SystemAccountName(),
                                       .PictureFolder = LogonPicturesIn(CurrentChannel, aEnv.ProgramFolder),
                                       .LinkTimings = aEnv.LinkTimings,
                                       .ConvLinkTimings = aEnv.ConvLinkTimings,
                                       .LinkTimers = aEnv.LinkTimers,
                                       .AwaitStartup = [&aGlobals] { aGlobals.Complete(); }})
    {}
    ~TWindowParts();

    // The main window and the other application forms, after the logon.
    void MakeWindow(const TProgramEnvironment &aEnv, const TStartupEnvironment &aStartupEnv);

    const THelpAddress Help;
    TFormLogonDialogs Dialogs;
    TMainWindowModel Model;
    std::unique_ptr<TMainWindow> Main;
};

struct TProgramRun::TWindowParts::TMainWindow
{
    TMainWindow(TWindowParts &aParts, const TProgramEnvironment &aEnv, const TStartupEnvironment &aStartupEnv)
        : Window(aParts.Model),
          ProjectDialogs(aParts.Help),
          ProjectMenu({.Window = aParts.Model,
                       .Files = *KAVFiles,
                       .Project = *PropProject,
                       .Users = *Users,
                       .Prompt = UserPrompt(),
                       .Dialogs = ProjectDialogs,
                       .CurrentProjectName = CurrentProjectName,
                       .ExportAllSystemEvents = ExportAllSystemEvents}),
          Reports(ReportWindows,
                  TReportContext{.Files = *KAVFiles, .Edition = [edition = CurrentChannel] { return edition; }}),
          PanelDeps{.Files = *KAVFiles,
                    .Prompt = UserPrompt(),
                    .Status = *Status,
                    .Reports = Reports,
                    .ProjectName = [] { return PropProject->GetProject_Name(); },
                    .Now = aEnv.Now,
                    .Catalogue = DefaultDevices,
                    .Channel = CurrentChannel,
                    .UseHLBSensors = &UseHLBSensors,
                    .ProgramProjectName = [] { return CurrentProjectName; },
                    .ComPorts =
                        [] {
                            QStringList ports; // as the inspector lists them
                            RegIniObj->ActiveCOMPortList(&ports);
                            return ports;
                        }}
    {
        if (aEnv.SetPromptOwner)
            aEnv.SetPromptOwner(&Window);
        TMainWindowModel &model = aParts.Model;
        model.OnShowAbout = [this, &aStartupEnv] {
            TAboutModel about(QStringLiteral(QELT_FILE_VERSION), aStartupEnv.ProgramFile);
            TAboutBox box(about, &Window);
            DialogRunner().Run(box);
        };
        model.OnTreePopup = [this](TProjectNode *aNode) { ProjectMenu.PopupMenu(aNode); };
        // The other application forms are made here, in ApplicationForms() order, as each lands.
        auto *inspector =
            new TFormObjectInspector(aParts.Help, UserPrompt(), MakeInspectorServices(*RegIniObj, Users),
                                     Window.InspectorDock());
        Window.InspectorDock()->layout()->addWidget(inspector);
        inspector->OnDock = [this](QWidget &aControl, bool &aDocked) { Window.DockInspector(aControl, aDocked); };
        inspector->hide();
        Window.InspectorDock()->show();
        RegisterReportForms(Reports);
        Windows = std::make_unique<TProgramWindows>(
            Window, *inspector, ProjectMenu, aParts.Help, Reports, ReportWindows, *KAVFiles,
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
                             .ProgramFolder = aEnv.ProgramFolder,
                             .ProjectName = [] { return CurrentProjectName; },
                             .SetProjectName = [](const QString &aName) { CurrentProjectName = aName; },
                             .Speech = aEnv.Speech,
                             .ReadingTime = aEnv.ReadingTime});
        // What was made over the session goes before it.
        model.OnSessionEnding = [this] { Windows->Free(); };
    }
    TMainWindow(const TMainWindow &) = delete;
    TMainWindow &operator=(const TMainWindow &) = delete;

    TFormQELT Window;
    TProjectMenuDialogs ProjectDialogs;
    TProjectMenu ProjectMenu;
    TReportWindowsUi ReportWindows;
    TReportRegistry Reports;
    const TPanelDeps PanelDeps;
    std::unique_ptr<TProgramWindows> Windows;
};

TProgramRun::TWindowParts::~TWindowParts()
{
    // The presenter's hooks into the window go with it.
    if (Main) {
        Model.OnShowAbout = nullptr;
        Model.OnTreePopup = nullptr;
        Model.OnSessionEnding = nullptr;
    }
}

void TProgramRun::TWindowParts::MakeWindow(const TProgramEnvironment &aEnv, const TStartupEnvironment &aStartupEnv)
{
    Main = std::make_unique<TMainWindow>(*this, aEnv, aStartupEnv);
}

TProgramRun::TProgramRun(const TProgramEnvironment &aEnvironment) : fEnv(aEnvironment) {}

TProgramRun::~TProgramRun()
{
    Finish();
}

TFormQELT *TProgramRun::Window() const
{
    return fParts && fParts->Main ? &fParts->Main->Window : nullptr;
}

TMainWindowModel *TProgramRun::Model() const
{
    return fParts ? &fParts->Model : nullptr;
}

// Runs aStep; whatever escapes it ends the run, and the reason is shown once everything is released.
template <class F>
bool TProgramRun::Guarded(F &&aStep)
{
    if (fFailed)
        return false;
    try {
        aStep();
        return true;
    } catch (const EQeltError &e) {
        fEndingError = e.Message();
    } catch (const std::exception &e) {
        fEndingError = QString::fromLocal8Bit(e.what());
    } catch (...) {
        fEndingError = QString::fromLatin1(kUnexpectedEndText);
    }
    fFailed = true;
    fExitCode = kExitRefused;
    return false;
}

bool TProgramRun::Start()
{
    bool lockInUse = false;
    QString lockError;
    fLock = CreateSingleInstanceMutex(fEnv.LockFolder, fEnv.FileVersion, lockInUse, lockError);
    if (!fLock) {
        // Only a lock another copy holds is "already running"; one that cannot be made says why.
        if (fEnv.ShowSystemError)
            fEnv.ShowSystemError(QString(SingleInstanceMsg::Caption),
                                 lockInUse ? QString(SingleInstanceMsg::AlreadyRunning) : lockError);
        fFinished = true;
        fExitCode = kExitRefused;
        return false;
    }
    SetProgramTitle(QString::fromLatin1(kProductTitle));
    bool running = false;
    Guarded([this, &running] {
        fStartupEnv = std::make_unique<TStartupEnvironment>(fEnv.Startup());
        if (!fStartupEnv->Now)
            fStartupEnv->Now = fEnv.Now;
        // An error that escapes a window's handler (a refused write) is told as a warning; the
        // window and the program go on.
        if (TUserPrompt *prompt = fStartupEnv->Prompt)
            fRefusalSink =
                std::make_unique<TRefusalSinkScope>([prompt](const QString &aText, std::function<void()> aClosed) {
                    prompt->NotifyThen(TPromptNotice::pnWarn, aText, std::move(aClosed));
                });
        // One copy per data folder, of any version, before anything of the start-up touches it: its
        // clean-up would take what another copy is building for leftovers.
        bool inUse = false;
        QString lockError;
        fDataLock = LockDataFolder(fStartupEnv->DataFolder, inUse, lockError);
        if (!fDataLock) {
            fExitCode = kExitRefused;
            if (inUse) {
                if (fEnv.ShowSystemError)
                    fEnv.ShowSystemError(QString(SingleInstanceMsg::Caption),
                                         QString(SingleInstanceMsg::AlreadyRunning));
            } else if (fStartupEnv->Prompt) {
                fStartupEnv->Prompt->Error(lockError);
            }
            return;
        }
        // The logon's picture is read while the global objects are made (the folder is the window
        // parts' picture folder).
        const TChannel channel = GetChannelFromExeName(fStartupEnv->ProgramFile);
        fLogonPicture =
            std::make_unique<TLogonPicturePreload>(channel, LogonPicturesIn(channel, fEnv.ProgramFolder));
        try {
            fGlobals = std::make_unique<TQELTStartup>(*fStartupEnv);
        } catch (const EQeltError &e) {
            // The bare message, then the end: nothing of the start-up is left.
            if (fStartupEnv->Prompt)
                fStartupEnv->Prompt->Error(e.Message());
            fExitCode = kExitRefused;
            return;
        }
        SetProgramTitle(TranslateText(QString::fromLatin1(kProductTitle)));
        fParts = std::make_unique<TWindowParts>(fEnv, *fStartupEnv, *fGlobals);
        // The start-up's background begins once the first dialog is up (its event loop runs).
        QTimer::singleShot(0, [] { TQELTStartup::Proceed(); });
        if (fParts->Model.Start()) {
            fParts->MakeWindow(fEnv, *fStartupEnv);
            TWindowParts::TMainWindow &main = *fParts->Main;
            main.Windows->Make(main.PanelDeps, fStartupEnv->SettingsFile);
            main.Window.show();
            running = true;
        } else if (fParts->Model.StartRefused()) {
            fExitCode = kExitRefused;
        }
    });
    return running;
}

void TProgramRun::Exec()
{
    Guarded([] { QApplication::exec(); });
}

int TProgramRun::Finish()
{
    if (fFinished)
        return fExitCode;
    fFinished = true;
    if (fParts && !fFailed) {
        Guarded([this] {
            if (fEnv.SetPromptOwner)
                fEnv.SetPromptOwner(nullptr);
            fParts->Model.Shutdown();
            if (fParts->Main)
                fParts->Main->Windows->Free();
        });
    }
    // After a failure the parts go without the shut-down, as an unwound stack would.
    try {
        fParts.reset();
        fGlobals.reset();
    } catch (...) {
        if (!fFailed) {
            fFailed = true;
            fExitCode = kExitRefused;
            fEndingError = QString::fromLatin1(kUnexpectedEndText);
        }
    }
    if (fFailed)
        ShowEndingError(fEnv, fEndingError);
    fLogonPicture.reset();
    fRefusalSink.reset();
    fStartupEnv.reset();
    fDataLock.reset();
    fLock.reset();
    return fExitCode;
}

int RunProgram(const TProgramEnvironment &aEnv)
{
    TProgramRun run(aEnv);
    if (run.Start())
        run.Exec();
    return run.Finish();
}
