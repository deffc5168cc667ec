/*
 * Gives connection, read and write tests one object that starts a simulated panel server, saves a
 * panel file pointing at it, and builds the session, the control and the commands on top. The
 * constructor works in that order and stops at the first failure with a text in Error, so a test
 * must check Ready() before it uses the session. Control and Commands depend on each other and are
 * joined by callbacks that look up members when called. A test then calls Connect(), runs
 * commands, and reads the outcome from PanelFile(), Tools, MarkedRead or Trace().
 */
#pragma once
// The main window's session side against the simulated panel over loopback TCP: the real session
// objects (TMainSession: session manager, chains), the connection control and the read and write
// commands over them, a configured panel "P" with its actual, actual-map and diagnostic companions
// opened from real files, and the tool windows as plain flags.
#include "comm/KAVCommStatusLog.h"
#include "comm/KAVSessionChains.h"
#include "comm/uKAVSessionManager.h"
#include "devices/DefaultDevicesComponent.h"
#include "diagnostics/uDiagnostics_SystemStatus.h"
#include "foundation/DeferredDispatcher.h"
#include "foundation/QELTGlobal.h"
#include "foundation/RegIniComponent.h"
#include "foundation/WindowMessages.h"
#include "main/ConnectionControl.h"
#include "main/InputIdleClock.h"
#include "main/MainSession.h"
#include "main/ReadWriteCommands.h"
#include "panels/KAVPanelModels.h"
#include "sim/SimFullPanel.h"
#include "sim/SimPanelServer.h"
#include "support/ScriptedPrompt.h"
#include "support/SettledClock.h"
#include "support/WaitFor.h"

#include <QFile>

#include <gtest/gtest.h>

namespace rwtest {

struct TToolFlags
{
    bool Inspector = true, Events = false, CommStatus = false;
};

class TSessionRig
{
public:
    // Loops, detectors and modules of the simulated panel (and of the configured one when aFill).
    // aPrompt: the prompt every part asks through (none: the scripted Prompt).
    explicit TSessionRig(bool aFill = false, int aDetectors = 3, int aModules = 3, TUserPrompt *aPrompt = nullptr)
    {
        // Trace() lists only what the scripted Prompt recorded, so messages sent to a prompt
        // passed in do not appear there.
        TUserPrompt *const prompt = aPrompt ? aPrompt : &Prompt;
        QString error;
        if (!World.Valid(error) || !sim::BuildFullPanel(World, Full, error, 1, aDetectors, aModules)) {
            Error = error;
            return;
        }
        sim::TPanelConfig config;
        config.Channel = uint8_t(KAV_NRV);
        config.Brand = 2;
        config.TypeCode = 103;
        Server = std::make_unique<sim::TPanelServer>(sim::TTransport::Tcp, config);
        if (!Server->Start(error)) {
            Error = error;
            return;
        }
        Server->Panel().SetDatabaseVersion(22);
        // The simulated panel gets the full content whatever aFill is. The configured panel is
        // given devices only when aFill is set, so by default the two sides differ.
        Server->Panel().SetContent(Full.Content);

        Configured = World.NewPanel(WXLC, 22, 1, QStringLiteral("P"), error);
        if (!Configured || (aFill && !World.AddDevices(*Configured, 1, aDetectors, aModules, error))) {
            Error = error;
            return;
        }
        TPropTCPIP &tcp = *Configured->GetPropTCPIP();
        Configured->GetPropPanel()->SetConnection_Type(ctTcpIp);
        Configured->GetPropPanel()->SetPassword(QStringLiteral("8695"));
        tcp.SetIP1(127);
        tcp.SetIP2(0);
        tcp.SetIP3(0);
        tcp.SetIP4(1);
        // The port is taken from the running server, so Start has to succeed before this line.
        tcp.SetTCP_IP_Port(Server->TcpPort());
        // Saved before the companions are made, because each is a copy of this file; saving later
        // would leave them without the connection settings.
        Configured->SavePanel();
        Actual = Companion(World.Files().GetActualPanelFileName(QStringLiteral("P")));
        Map = Companion(World.Files().GetPanelFileName(QStringLiteral("P")) + QStringLiteral(".AMPX"));
        Diagnostic = Companion(World.Files().GetPanelFileName(QStringLiteral("P")) + QStringLiteral(".DIAX"));
        if (!Actual || !Map || !Diagnostic)
            return;

        SettingsFile = World.DataPath() + QStringLiteral("/settings.ini");
        Settings = std::make_unique<TRegIniObj>(KAV_NRV, SettingsFile, [] { return QStringList(); });
        TMainSessionEnvironment env;
        env.Channel = KAV_NRV;
        env.Files = &World.Files();
        env.Settings = Settings.get();
        env.SettingsFile = SettingsFile;
        env.DataFolder = World.DataPath();
        env.Devices = &World.Catalogue();
        env.Prompt = prompt;
        env.DatabaseVersion = [] { return 22; };
        env.LinkTimings.ReplyTimeOut = 1500;
        env.LinkTimings.TcpConnectTimeOut = 1000;
        env.LinkTimers = Clock.Timers();
        Session = std::make_unique<TMainSession>(env, Messages, &Owner);
        // What opening the panel does: the status read's document.
        TPanelStatus::Instance().SetFileName(World.Files().GetDiagLoopStatusFileName(QStringLiteral("P")));

        TConnectionControlEnv c;
        c.Manager = &Session->Manager();
        c.StatusLog = &Session->StatusLog();
        c.Prompt = prompt;
        c.Panel = [this] { return Configured.get(); };
        c.ActualPanel = [this] { return Actual.get(); };
        c.ActualMapPanel = [this] { return Map.get(); };
        c.DiagnosticPanel = [this] { return Diagnostic.get(); };
        c.Role = [this] { return Role; };
        c.HideCommStatus = [this] { Tools.CommStatus = false; };
        c.SecondsSinceLastInput = [this] { return Idle.SecondsSinceLastInput(); };
        // Commands does not exist yet at this point. The callback looks it up when called, which
        // lets Control be built first, but Control must not call it before the end of this
        // constructor has made Commands.
        c.RestoreToolWindows = [this] { Commands->RestoreToolWindows(); };
        c.Firmware = [this] { return Settings->Firmware(); };
        c.ShowInfoDeferred = [this](const QString &t) { Commands->ShowInfoDeferred(t); };
        Control = std::make_unique<TConnectionControl>(c, Session->Host());

        TReadWriteEnv r;
        r.Manager = &Session->Manager();
        r.Control = Control.get();
        r.StatusLog = &Session->StatusLog();
        r.Prompt = prompt;
        r.Files = &World.Files();
        r.Channel = KAV_NRV;
        r.Messages = &Messages;
        r.ReadChain = &Session->Chains()->Read();
        r.Panel = [this] { return Configured.get(); };
        r.ActualPanel = [this] { return Actual.get(); };
        r.ActualMapPanel = [this] { return Map.get(); };
        r.MaySave = [] { return true; }; // a role that may save
        r.Tools.InspectorVisible = [this] { return Tools.Inspector; };
        r.Tools.EventsVisible = [this] { return Tools.Events; };
        r.Tools.CommStatusVisible = [this] { return Tools.CommStatus; };
        r.Tools.SetInspectorVisible = [this](bool v) { Tools.Inspector = v; };
        r.Tools.SetEventsVisible = [this](bool v) { Tools.Events = v; };
        r.Tools.SetCommStatusVisible = [this](bool v) { Tools.CommStatus = v; };
        r.MarkPanelRead = [this] { ++MarkedRead; };
        r.Devices = &World.Catalogue();
        Commands = std::make_unique<TReadWriteCommands>(r);
        // The window's deferred boxes (the panel opening sets them in the program).
        Messages.SetTextHandler(FormQELTMessages::WM_SHOW_ERROR_TEXT,
                                [prompt](const QString &t) { prompt->Inform(t); });
        // The prompt pointer is captured by value because it is a local of this constructor, and
        // the handlers run after the constructor has returned.
        Messages.SetTextHandler(FormQELTMessages::WM_SHOW_INFO_TEXT,
                                [prompt](const QString &t) { prompt->Inform(t); });
    }

    // Takes the parts down users first: Commands holds pointers to Control and to the session's
    // manager, and Control holds one to that manager. Doing it here, before the members are
    // destroyed, also keeps Tools, Role and Idle alive meanwhile; they are declared after these
    // three and would otherwise go first, while callbacks still refer to them.
    ~TSessionRig()
    {
        Commands.reset();
        Control.reset();
        Session.reset();
    }

    bool Ready() const { return Error.isEmpty(); }
    TKAVSessionManager &Manager() { return Session->Manager(); }
    TConnectionStatusType State() { return Manager().SMConnectionStatus(); }
    // Reads the file afresh on each call. A file that cannot be opened gives an empty array, the
    // same as an empty file.
    QByteArray PanelFile()
    {
        QFile f(World.Files().GetPanelFileName(QStringLiteral("P")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Starts the connection and waits, within kGuardMs, for the state to become ctConnected. A
    // time-out adds a non-fatal failure with the trace, so the test runs on and the caller has to
    // act on the result.
    [[nodiscard]] bool Connect()
    {
        Control->Connect_Disconnect();
        const bool ok = WaitFor([&] { return State() == ctConnected; }, kGuardMs);
        if (!ok)
            ADD_FAILURE() << Trace().toStdString();
        return ok;
    }
    // The status log and the messages shown, for a failure's report.
    QString Trace()
    {
        return Session->StatusLog().Texts().join(u'\n') + QStringLiteral("\n--\n")
               + (Prompt.Informed + Prompt.Warned + Prompt.Errors + Prompt.Asked).join(u'\n');
    }

    // The session's timers and the panel's delays (made first, gone last).
    qelttest::TSettledClock Clock;
    sim::TKAVWorld World{KAV_NRV};
    sim::TFullPanel Full;
    std::unique_ptr<sim::TPanelServer> Server;
    std::unique_ptr<TKAVPanel> Configured, Actual, Map, Diagnostic;
    QString SettingsFile;
    std::unique_ptr<TRegIniObj> Settings;
    TScriptedPrompt Prompt;
    TDeferredDispatcher Messages;
    QObject Owner;
    std::unique_ptr<TMainSession> Session;
    std::unique_ptr<TConnectionControl> Control;
    std::unique_ptr<TReadWriteCommands> Commands;
    TToolFlags Tools;
    TAuthority Role = Administrator;
    // Idle reads this through its callback, so it is declared first. It stands at 0 until a test
    // changes it, which makes idle time independent of the real clock.
    qint64 NowMs = 0;
    TInputIdleClock Idle{[this] { return NowMs; }};
    int MarkedRead = 0;
    QString Error;

private:
    // A companion panel object opened from a copy of P's file.
    std::unique_ptr<TKAVPanel> Companion(const QString &aFile)
    {
        // QFile::copy does not overwrite, so a file left at the target would make the copy fail.
        QFile::remove(aFile);
        if (!QFile::copy(World.Files().GetPanelFileName(QStringLiteral("P")), aFile)) {
            Error = QStringLiteral("cannot copy to ") + aFile;
            return nullptr;
        }
        std::unique_ptr<TKAVPanel> p = MakeKAVPanel(WXLC, World.Deps());
        if (!p->OpenPanel(aFile)) {
            Error = p->GetLastError();
            return nullptr;
        }
        p->Initialize();
        return p;
    }
};

} // namespace rwtest
