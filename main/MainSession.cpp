/*
 * Builds the session's objects in dependency order and takes them down in reverse. The session
 * manager gets pointers to the host, status log, ports and diagnostics, which this object owns, so
 * they must outlive it. Messages posted through the host go to the dispatcher and come back to the
 * manager by the handlers set here. The addressable editions add the panel status and the request
 * chains on top.
 */
#include "main/MainSession.h"

#include "comm/KAVSessionChains.h"
#include "comm/uKAVSessionManager.h"
#include "devices/BlockCopy.h"
#include "devices/DefaultDevicesComponent.h"
#include "devices/DeviceRecordCatalog.h"
#include "reports/DiagnosticsDispatch.h"
#include "diagnostics/DiagnosticsEnvironment.h"
#include "diagnostics/uDiagnostics_SystemStatus.h"
#include "foundation/ComPortMap.h"
#include "foundation/DeferredDispatcher.h"
#include "foundation/QeltError.h"

void TMainSessionHost::PostKAVMessage(int Msg)
{
    fMessages.Post(Msg);
}

namespace {
TUserPrompt &RequiredPrompt(TUserPrompt *aPrompt)
{
    // Checked in a function because the status log takes a reference in the initializer list,
    // before the constructor's body could test the pointer.
    if (!aPrompt)
        throw EQeltError(QStringLiteral("The session needs the prompt"));
    return *aPrompt;
}
} // namespace

TMainSession::TMainSession(TMainSessionEnvironment aEnv, TDeferredDispatcher &aMessages, QObject *aOwner)
    : fHost(aMessages), fStatusLog(RequiredPrompt(aEnv.Prompt))
{
    if (!aEnv.Files || !aEnv.Settings)
        throw EQeltError(QStringLiteral("The session needs the file names and the settings"));
    fComPorts = std::make_unique<TComPortMap>(aEnv.SettingsFile);
    fDiagnostics = std::make_unique<TDiagnosticsDispatcher>();
    TKAVSessionEnvironment env;
    env.Host = &fHost;
    env.StatusLog = &fStatusLog;
    env.ComPorts = fComPorts.get();
    env.Prompt = aEnv.Prompt;
    env.Diagnostics = fDiagnostics.get();
    env.Settings = aEnv.Settings;
    env.TraceFolder = aEnv.DataFolder;
    env.LinkTimings = aEnv.LinkTimings;
    env.Timers = aEnv.LinkTimers;
    const TChannel channel = aEnv.Channel;
    // Captures a copy of the edition, so the function stays valid after the constructor's argument
    // is gone.
    env.Channel = [channel] { return channel; };
    fManager = std::make_unique<TKAVSessionManager>(env);
    // The link's posted messages reach the session manager's handlers.
    for (int msg : {WM_KAV_AUTO_ANSWER, WM_KAV_DISCONNECT_AFTER_READ, WM_KAV_DISCONNECT, WM_KAV_PACKET_RECEIVED,
                    WM_KAV_HANG_UP})
        aMessages.SetHandler(msg, [this, msg] { fManager->DispatchKAVMessage(msg); });
    // Without these editions or a catalogue the chains, records and copies stay null.
    if (channel < KAV_QYX || !aEnv.Devices)
        return;

    TDiagnosticsEnvironment diagnostics;
    diagnostics.DataFolder = aEnv.DataFolder;
    diagnostics.DatabaseVersion = aEnv.DatabaseVersion;
    diagnostics.Channel = env.Channel;
    try {
        TPanelStatus &status = TPanelStatus::Create(aOwner, diagnostics);
        // Set only after Create returned, so that a failure inside it does not free an instance
        // this session never made.
        fMadePanelStatus = true;
        fCopies = std::make_unique<TBlockCopies>(aEnv.DataFolder);
        fRecords = std::make_unique<TDeviceRecordCatalog>(aEnv.Devices->Catalog(), *aEnv.Files);
        TKAVSessionChainsEnvironment chains;
        chains.Host = &fHost;
        chains.StatusLog = &fStatusLog;
        chains.Diagnostics = fDiagnostics.get();
        chains.PanelStatus = &status;
        chains.Files = aEnv.Files;
        chains.Copies = fCopies.get();
        chains.Records = fRecords.get();
        chains.Builder = aEnv.Devices;
        chains.Channel = env.Channel;
        fChains = std::make_unique<TKAVSessionChains>(*fManager, chains);
    } catch (...) {
        // A constructor that throws gets no destructor call, so the panel status is freed here;
        // the smart pointers release themselves.
        if (fMadePanelStatus)
            TPanelStatus::FreeInstance();
        throw;
    }
}

TMainSession::~TMainSession()
{
    // The chains use both the manager and the panel status, so they go first. Left to the members'
    // own destruction, they would outlive the panel status freed below.
    fChains.reset();
    fManager.reset();
    if (fMadePanelStatus)
        TPanelStatus::FreeInstance();
}
