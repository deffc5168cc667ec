#pragma once
// The main window's side of the addressable session, made at start-up: the communication-status
// log, the serial ports' names, the diagnostics dispatcher (every record of a session reaches the
// diagnostics through it), the session manager, and in the addressable editions the panel-status
// object the status chain reads and the request chains. The window's part of the session host is a
// set of hooks that the connection-control commands fill; until then each does nothing (the posted
// messages go to the session manager through the window's dispatcher).
#include "comm/KAVCommStatusLog.h"
#include "comm/KAVSessionHost.h"
#include "comm/uKAVCommunication.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class TBlockCopies;
class TComPortMap;
class TDeferredDispatcher;
class TDefaultDevices;
class TDeviceRecordCatalog;
class TDiagnosticsDispatcher;
class TKAVFiles;
class TKAVSessionChains;
class TKAVSessionManager;
class TRegIniObj;

// The window operations the session asks for; each empty hook does nothing (a panel-type change: it
// may not). The one session host: tests that run a link without the window take it too
// (tests/support/KAVQueuedHost.h).
class TMainSessionHost : public TKAVSessionHost
{
public:
    explicit TMainSessionHost(TDeferredDispatcher &aMessages) : fMessages(aMessages) {}

    void PostKAVMessage(int Msg) override;
    void ConnectToPanelFailed() override { Call(OnConnectToPanelFailed); }
    void PanelMigration(bool Msg) override
    {
        if (OnPanelMigration)
            OnPanelMigration(Msg);
    }
    void Connect_Disconnect() override { Call(OnConnect_Disconnect); }
    bool MayChangePanelType() override { return OnMayChangePanelType && OnMayChangePanelType(); }
    void UpdatingGUIsOnTryingToConnect() override { Call(OnUpdatingGUIsOnTryingToConnect); }
    void EnableConnectionMethod() override { Call(OnEnableConnectionMethod); }
    void SetCommStatusOnTop(bool OnTop) override
    {
        if (OnSetCommStatusOnTop)
            OnSetCommStatusOnTop(OnTop);
    }
    void ConnectToPanel(TNotifyEvent aEvent) override
    {
        if (OnConnectToPanel)
            OnConnectToPanel(std::move(aEvent));
    }
    void DisconnectFromPanel(TNotifyEvent aEvent) override
    {
        if (OnDisconnectFromPanel)
            OnDisconnectFromPanel(std::move(aEvent));
    }
    void EnableDisableItems(bool Enable) override
    {
        if (OnEnableDisableItems)
            OnEnableDisableItems(Enable);
    }
    void EnableCommunicationGUI(bool Enable) override
    {
        if (OnEnableCommunicationGUI)
            OnEnableCommunicationGUI(Enable);
    }
    void DisableConnectionMethod() override { Call(OnDisableConnectionMethod); }
    TConnectionType DisplayedConnectionType() const override
    {
        return OnDisplayedConnectionType ? OnDisplayedConnectionType() : ctComPort;
    }
    qint64 SecondsSinceLastInput() const override
    {
        return OnSecondsSinceLastInput ? OnSecondsSinceLastInput() : 0;
    }

    std::function<void()> OnConnectToPanelFailed;
    std::function<void(bool)> OnPanelMigration;
    std::function<bool()> OnMayChangePanelType; // empty: it may not
    std::function<void()> OnConnect_Disconnect;
    std::function<void()> OnUpdatingGUIsOnTryingToConnect;
    std::function<void()> OnEnableConnectionMethod;
    std::function<void(bool)> OnSetCommStatusOnTop;
    std::function<void(TNotifyEvent)> OnConnectToPanel;
    std::function<void(TNotifyEvent)> OnDisconnectFromPanel;
    std::function<void(bool)> OnEnableDisableItems;
    std::function<void(bool)> OnEnableCommunicationGUI;
    std::function<void()> OnDisableConnectionMethod;
    std::function<TConnectionType()> OnDisplayedConnectionType;
    std::function<qint64()> OnSecondsSinceLastInput;

private:
    static void Call(const std::function<void()> &f)
    {
        if (f) {
            const std::function<void()> copy = f; // the call may replace the hook
            copy();
        }
    }
    TDeferredDispatcher &fMessages;
};

struct TMainSessionEnvironment
{
    TChannel Channel = ZMB;
    TKAVFiles *Files = nullptr;           // required
    const TRegIniObj *Settings = nullptr; // required
    QString SettingsFile;                 // the ports' names (empty: the user's store)
    QString DataFolder;                   // "Uploaded", "Downloaded" and the session trace
    TDefaultDevices *Devices = nullptr;   // the device catalogue (addressable editions)
    TUserPrompt *Prompt = nullptr;        // required: the questions the session and its status log ask
    // The database version of the panel the window shows (the diagnostics keepers' layout).
    std::function<int()> DatabaseVersion;
    // The links' time-outs (tests shorten them).
    TKAVLinkTimings LinkTimings = {};
    // Makes the session's and its links' timers (none: real ones).
    TTimerFactory LinkTimers = {};
};

class TMainSession
{
public:
    // Makes every object; the addressable editions' chains and panel status only with a catalogue.
    // Throws EQeltError when a part cannot be made (a lookup table that cannot be read); what was
    // made is then released.
    TMainSession(TMainSessionEnvironment aEnv, TDeferredDispatcher &aMessages, QObject *aOwner);
    ~TMainSession();
    TMainSession(const TMainSession &) = delete;
    TMainSession &operator=(const TMainSession &) = delete;

    TMainSessionHost &Host() { return fHost; }
    TKAVCommStatusLog &StatusLog() { return fStatusLog; }
    TComPortMap &ComPorts() { return *fComPorts; }
    TDiagnosticsDispatcher &Diagnostics() { return *fDiagnostics; }
    TKAVSessionManager &Manager() { return *fManager; }
    // Null in the conventional editions.
    TKAVSessionChains *Chains() { return fChains.get(); }
    // The device-record catalogue and the block copies the chains convert devices with; null in
    // the conventional editions.
    TDeviceRecordCatalog *Records() { return fRecords.get(); }
    TBlockCopies *Copies() { return fCopies.get(); }

private:
    TMainSessionHost fHost;
    TKAVCommStatusLog fStatusLog;
    std::unique_ptr<TComPortMap> fComPorts;
    std::unique_ptr<TDiagnosticsDispatcher> fDiagnostics;
    std::unique_ptr<TKAVSessionManager> fManager;
    std::unique_ptr<TBlockCopies> fCopies;
    std::unique_ptr<TDeviceRecordCatalog> fRecords;
    std::unique_ptr<TKAVSessionChains> fChains;
    bool fMadePanelStatus = false;
};
