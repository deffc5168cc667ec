// The program's global objects, made in one list and released in its reverse.
#include "main/QELTStartup.h"

#include "devices/DefaultDevicesComponent.h"
#include "diagnostics/DiagnosticsKeepers.h"
#include "foundation/Crypto.h"
#include "foundation/KAVFiles.h"
#include "foundation/ProjectWriteGate.h"
#include "foundation/QELTGlobal.h"
#include "foundation/QELTGlobalFiles.h"
#include "foundation/QeltError.h"
#include "foundation/RegIniComponent.h"
#include "foundation/SafeWrite.h"
#include "foundation/SettingsStore.h"
#include "foundation/UserPrompt.h"
#include "foundation/XMLTemplates.h"
#include "property_model/PropertyComPort.h"
#include "property_model/PropertyProject.h"
#include "property_model/StatusComponent.h"
#include "reports/ReportDataObjects.h"
#include "users/UserComponent.h"
#include "users/StoreTemp.h"
#include "users/UsersFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QtDebug>

#include <condition_variable>
#include <future>
#include <mutex>
#include <memory>
#include <utility>

namespace {

constexpr char kStartedTwice[] = "The program's global objects have already been made";
constexpr char kProjectObjectName[] = "Project";
constexpr char kBackgroundFailed[] = "The program's reference files could not be prepared";

// What the steps put back at shut-down: the prompt and the edition in force before start-up.
TUserPrompt *gPromptBefore = nullptr;
TChannel gChannelBefore = ZMB;
// The users file exists but could not be opened.
bool gCorruptUser = false;

void MakePrompt(const TStartupEnvironment &env)
{
    gPromptBefore = SetUserPrompt(env.Prompt);
}
void FreePrompt()
{
    SetUserPrompt(std::exchange(gPromptBefore, nullptr));
}

void MakeChannel(const TStartupEnvironment &env)
{
    gChannelBefore = CurrentChannel;
    CurrentChannel = GetChannelFromExeName(env.ProgramFile);
}
void FreeChannel()
{
    CurrentChannel = gChannelBefore;
}

// A mode that cannot be set (a file system without permissions, a folder of another user) does not
// stop the program: it is told on the debug output.
void WarnUnlessPrivate(bool made, const QString &reason)
{
    if (!made)
        qWarning().noquote() << reason;
}

void MakeSettings(const TStartupEnvironment &env)
{
    // Looked at before anything opens it: a named pipe there would hold the start-up for ever.
    CheckSettingsFileKind(env.SettingsFile);
    // A damaged store file (it does not parse, it is too large, or a value read as text is not text)
    // is kept aside, said once, and the defaults take its place. One that cannot be kept aside, or
    // cannot be judged, is said once too and left as it is: the program neither reads nor writes it.
    const TSettingsCheck check = KeepDamagedSettingsAside(env.SettingsFile, TRegIniObj::TextKeys());
    if (check.State != TSettingsCheck::scSound)
        UserPrompt().Warn(check.Warning());
    QString reason;
    WarnUnlessPrivate(MakeSettingsStorePrivate(env.SettingsFile, reason), reason);
    RegIniObj = new TRegIniObj(CurrentChannel, env.SettingsFile);
    // A value that turns into another type while the program runs is told where it is read, once, by
    // the prompt in force then (a refresh or a reply may read it: the notice does not wait).
    RegIniObj->OnBadValue = [](const QString &aText) { UserPrompt().NotifyLater(TPromptNotice::pnWarn, aText); };
    if (!check.Usable())
        RegIniObj->RefuseStore(CannotWriteText(check.File, check.Reason));
}
void FreeSettings()
{
    delete std::exchange(RegIniObj, nullptr);
}

void MakeComPort(const TStartupEnvironment &env)
{
    PropComPort = new TPropComPort(env.QELTIniFile);
}
void FreeComPort()
{
    delete std::exchange(PropComPort, nullptr);
}

void MakeAppFolder(const TStartupEnvironment &env)
{
    InitAppFolder(env.DataFolder);
    // The projects' folder is left as it is: nothing of the projects changes before a role is known
    // (a role that may change them sets their modes at its logon).
    QString reason;
    WarnUnlessPrivate(MakeDataFolderPrivate(AppFolder, QString::fromLatin1(kInstallIdFileName), reason,
                                            TKAVFiles::ProjectsDirOf(AppFolder)),
                      reason);
}
void FreeAppFolder()
{
    AppFolder.clear();
    CurrentProjectName.clear();
    HelpSubFolder.clear();
}

void MakeFiles(const TStartupEnvironment &env)
{
    KAVFiles = new TKAVFiles(AppFolder, env.Language);
}
void FreeFiles()
{
    delete std::exchange(KAVFiles, nullptr); // releases ResStrings with it
}

void MakeInstallKey(const TStartupEnvironment &)
{
    InitCrypto(AppFolder, true);
}
void FreeInstallKey()
{
    FreeCrypto();
}

void MakeCaches(const TStartupEnvironment &)
{
    BasePropertyList = new TBasePropertyList;
    DisplayMsg = new TDisplayMsg;
}
void FreeCaches()
{
    delete std::exchange(DisplayMsg, nullptr);
    delete std::exchange(BasePropertyList, nullptr);
}

// The conventional panels' status read-out: one object, bound at the first status read.
void MakeStatus(const TStartupEnvironment &)
{
    Status = new TStatus;
}
void FreeStatus()
{
    delete std::exchange(Status, nullptr);
}

// What start-up does beside the logon, on a thread of its own: the report transformations written
// where missing or older than the program file (every edition), then in the addressable editions the
// reference tables written the same way and the device catalogue loaded from them. Nothing on the
// window's side reads these files or the catalogue before Complete() has waited for it.
std::future<void> gBackground;
// The background waits until it is let go (Proceed(), Complete() or the shut-down), so that it does not
// compete with the first window for the processor.
std::mutex gGateLock;
std::condition_variable gGate;
bool gGateOpen = false;

void OpenGate()
{
    {
        const std::lock_guard<std::mutex> lock(gGateLock);
        gGateOpen = true;
    }
    gGate.notify_all();
}

void WaitAtGate()
{
    std::unique_lock<std::mutex> lock(gGateLock);
    gGate.wait(lock, [] { return gGateOpen; });
}

// The background's failure, kept for every later Complete().
bool gBackgroundFailed = false;
QString gBackgroundError;

// The background's end: its failure kept (thrown again by Complete()).
void JoinBackground()
{
    if (!gBackground.valid())
        return;
    OpenGate();
    try {
        gBackground.get();
        return;
    } catch (const EQeltError &e) {
        gBackgroundError = e.Message();
    } catch (const std::exception &e) {
        gBackgroundError = QString::fromLocal8Bit(e.what());
    } catch (...) {
        gBackgroundError.clear();
    }
    gBackgroundFailed = true;
}

// The projects and templates folders (a folder that cannot be made is not reported here), and what
// interrupted changes of the store left completed, put back or removed (by the program's own temporary
// names only); then the background starts (the temporary files of its writes are its own from here
// on). DefaultDevices is there from this step on, but filled only once the background is done.
void MakeDataFiles(const TStartupEnvironment &env)
{
    QString ignored;                                         // a folder that cannot be made is not reported here
    MakePrivateFolderPath(KAVFiles->ProjectsDir(), ignored); // made where missing, an existing one left as it is
    MakePrivateFolderPath(KAVFiles->TemplateDir(), ignored);
    // Nothing of the projects changes until a role is known: the logon opens the gate for a role
    // that may change them, and cleans up what interrupted changes of the projects left. The one
    // change made before: an import into an existing project that was cut short is put back, through
    // the gate's put-back permit, so that no role is shown the project half old and half new.
    CloseProjectWriteGate(KAVFiles->ProjectsDir());
    for (const QString &failed : CleanUpDataFolder(*KAVFiles).Failed)
        qWarning().noquote() << "Cannot remove what an interrupted change left:" << failed;
    std::unique_ptr<TDefaultDevices> devices;
    if (CurrentChannel >= KAV_QYX) {
        devices = std::make_unique<TDefaultDevices>(*KAVFiles);
        devices->SetChannel(CurrentChannel);
        devices->SetMarketPlace(US);
    }
    const TKAVFiles &files = *KAVFiles;
    const TDosDateTime programDate = ProgramFileDate(env.ExecutableFile);
    TDefaultDevices *catalogue = devices.get();
    const bool hlbSensors = UseHLBSensors;
    gBackgroundFailed = false;
    gBackgroundError.clear();
    {
        const std::lock_guard<std::mutex> lock(gGateLock);
        gGateOpen = false;
    }
    gBackground = std::async(std::launch::async, [&files, programDate, catalogue, hlbSensors] {
        WaitAtGate();
        QString error;
        if (!WriteTransformFiles(files, programDate, error))
            throw EQeltError(error);
        if (!catalogue)
            return;
        if (!WriteReferenceTables(files, programDate, error))
            throw EQeltError(error);
        catalogue->Initialize(hlbSensors);
    });
    DefaultDevices = devices.release();
}
void FreeDataFiles()
{
    ClearProjectWriteGate();
    JoinBackground();
    gBackgroundFailed = false;
    gBackgroundError.clear();
    delete std::exchange(DefaultDevices, nullptr);
}

void MakeProject(const TStartupEnvironment &)
{
    PropProject = new TPropProject(*KAVFiles, *RegIniObj, UserPrompt());
    PropProject->SetName(QString::fromLatin1(kProjectObjectName));
    PropProject->UseForPanelFileNames();
}
void FreeProject()
{
    delete std::exchange(PropProject, nullptr);
}

// The user store: the older layout of the users file and the activity log converted first, the log
// opened, the empty users document written enciphered only where no file is, then the file opened.
// A file that cannot be opened has shown the store's message; the program then ends without a logon.
void MakeUsers(const TStartupEnvironment &env)
{
    auto users =
        std::make_unique<TUsers>(*KAVFiles, UserPrompt(),
                                 TUsersOptions{.Now = env.Now, .PasswordIterations = env.PasswordIterations});
    UpgradeUserFiles(*users, KAVFiles->ActivityFileName(), UserPrompt());
    if (!PropProject->OpenActivity(KAVFiles->ActivityFileName()))
        qWarning().noquote() << PropProject->LastError();
    QString error;
    if (!WriteEmptyUsersFileIfMissing(KAVFiles->UserFileName(), error))
        throw EQeltError(error);
    gCorruptUser = !users->OpenUser(KAVFiles->UserFileName());
    if (!gCorruptUser)
        users->LoadUsers();
    Users = users.release();
}
void FreeUsers()
{
    delete std::exchange(Users, nullptr);
    gCorruptUser = false;
}

// The diagnostics keepers and the report data objects are made on first use; at shut-down the loop
// progress and the analog status, kept in memory between the diagnostics window's saves, are saved
// before they go.
void MakeDiagnostics(const TStartupEnvironment &) {}
void FreeDiagnostics()
{
    if (const QString error = ReleaseDiagnosticsKeepers(); !error.isEmpty())
        qWarning("%s", qPrintable(error));
    ReleaseReportData();
}

struct TStep
{
    void (*Make)(const TStartupEnvironment &);
    void (*Free)();
};

// Each step only uses what the steps above it made.
constexpr TStep kSteps[] = {
    {MakePrompt, FreePrompt},           {MakeChannel, FreeChannel},     {MakeSettings, FreeSettings},
    {MakeComPort, FreeComPort},         {MakeAppFolder, FreeAppFolder}, {MakeFiles, FreeFiles},
    {MakeInstallKey, FreeInstallKey},   {MakeCaches, FreeCaches},       {MakeStatus, FreeStatus},
    {MakeDataFiles, FreeDataFiles},     {MakeProject, FreeProject},     {MakeUsers, FreeUsers},
    {MakeDiagnostics, FreeDiagnostics},
};

} // namespace

TStartupEnvironment TStartupEnvironment::System(const QString &programFile, TUserPrompt &prompt)
{
    TStartupEnvironment env;
    env.ProgramFile = programFile;
    env.DataFolder = TKAVFiles::DefaultAppPath();
    env.QELTIniFile = DefaultQELTIniFileName();
    env.ExecutableFile = QCoreApplication::applicationFilePath();
    env.Language = TResStringsEnvironment::System();
    env.Prompt = &prompt;
    return env;
}

TQELTStartup::TQELTStartup(const TStartupEnvironment &environment)
{
    if (KAVFiles || PropProject || RegIniObj || PropComPort || DefaultDevices || Users || Status)
        throw EQeltError(QString::fromLatin1(kStartedTwice));
    try {
        for (const TStep &step : kSteps) {
            step.Make(environment);
            ++fMade;
        }
    } catch (...) {
        Release();
        throw;
    }
}

bool TQELTStartup::CorruptUser() const
{
    return gCorruptUser;
}

void TQELTStartup::Proceed()
{
    OpenGate();
}

void TQELTStartup::Complete()
{
    JoinBackground();
    if (gBackgroundFailed)
        throw EQeltError(gBackgroundError.isEmpty() ? QString::fromLatin1(kBackgroundFailed) : gBackgroundError);
}

TQELTStartup::~TQELTStartup()
{
    Release();
}

void TQELTStartup::Release()
{
    while (fMade > 0)
        kSteps[--fMade].Free();
}
