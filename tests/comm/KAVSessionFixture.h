/*
 * Runs a real TKAVSessionManager against a simulated panel and records what it asks of its
 * surroundings. SetUp builds the settings and a session; StartServer then starts the panel and
 * writes its address into fHost.Expected or the settings file, and Connect begins the connection.
 * Messages the session posts go to the fake host, which notes them in Calls and queues them back
 * to the session through the event loop. Display texts collect in Lines and in the status log, and
 * tests wait on these records or on the session's state.
 */
#pragma once
// A session manager under test: the simulated panel at the far end of a real port, a main window
// that records every call and hands its posted messages back from the event loop, fake panel
// objects, the communication-status log, and a record of every information line in order.
#include "LinkFixture.h"

#include "comm/HayesModem.h"
#include "comm/KAVCommStatusLog.h"
#include "comm/PleaseWait.h"
#include "comm/uKAVSessionManager.h"

#include <QMetaObject>

// A panel object as the session manager sees it.
class TFakeSessionPanel final : public TKAVSessionPanel
{
public:
    TConnectionType Connection_Type() const override { return ConnectionType; }
    QString Password() const override { return Code; }
    TPanelType PanelType() const override { return Model; }
    int Com_Port_Number() const override { return ComPort; }
    TBaudRate Baud() const override { return br115200; }
    int IP1() const override { return 127; }
    int IP2() const override { return 0; }
    int IP3() const override { return 0; }
    int IP4() const override { return 1; }
    int TCP_IP_Port() const override { return Port; }
    QString Phone_Number() const override { return QStringLiteral("5551234"); }
    QString Panel_Name() const override { return Name; }
    QString Database_Version() const override { return DBVersion; }
    void SetDatabase_Version(const QString &Value) override { DBVersion = Value; }
    void SetFirmware_Version(const QString &Value) override { Firmware = Value; }
    // The enum value indexes the array unchecked, so the order of RefreshRates must follow
    // TConnectionType.
    int Refresh_Rate(TConnectionType Connection) const override { return RefreshRates[size_t(Connection)]; }

    TConnectionType ConnectionType = ctTcpIp;
    QString Code = QStringLiteral("8695");
    TPanelType Model = QYXF;
    int ComPort = 7;
    // Stays 0 until StartServer stores the port the TCP server listens on.
    int Port = 0;
    QString Name = QStringLiteral("Lobby");
    QString DBVersion;
    QString Firmware;
    std::array<int, 3> RefreshRates{4, 5, 6}; // modem, COM port, TCP/IP
};

// The main window, recording: "post:1036", "host:ConnectToPanelFailed", "host:EnableCommunicationGUI:1", …
class TFakeSessionHost final : public TKAVSessionHost
{
public:
    void PostKAVMessage(int Msg) override
    {
        // Noted before the hold is decided, so Calls shows a held message at the time it was
        // posted, not when it was delivered.
        Calls << QStringLiteral("post:%1").arg(Msg);
        if (Hold || (HoldIf && HoldIf(Msg))) {
            Held << Msg;
            return;
        }
        Dispatch(Msg);
    }
    // Hands the held messages on, in order.
    void Release()
    {
        // Both holds are lifted first, so a message posted from now on is queued behind the
        // released ones instead of being held again.
        Hold = false;
        HoldIf = nullptr;
        const QList<int> held = std::exchange(Held, {});
        for (const int msg : held)
            Dispatch(msg);
    }
    void Dispatch(int Msg)
    {
        // The queued call keeps the handler from running inside the code that posted the message.
        // Session is read at delivery: with none set the message is dropped, and after MakeSession
        // it reaches the new session.
        QMetaObject::invokeMethod(
            &fContext,
            [this, Msg] {
                if (Session)
                    Session->DispatchKAVMessage(Msg);
            },
            Qt::QueuedConnection);
    }
    void ConnectToPanelFailed() override { Calls << QStringLiteral("host:ConnectToPanelFailed"); }
    void PanelMigration(bool) override { Calls << QStringLiteral("host:PanelMigration"); }
    bool MayChangePanelType() override { return true; } // a role that may save
    void Connect_Disconnect() override
    {
        // Handles the disconnect half alone. When connected, Calls also gets
        // "host:DisconnectFromPanel"; in other states this entry is the whole effect.
        Calls << QStringLiteral("host:Connect_Disconnect");
        if (Session && Session->SMConnectionStatus() == ctConnected)
            DisconnectFromPanel([] {});
    }
    void UpdatingGUIsOnTryingToConnect() override { Calls << QStringLiteral("host:Trying"); }
    void EnableConnectionMethod() override { Calls << QStringLiteral("host:EnableConnectionMethod"); }
    void SetCommStatusOnTop(bool) override {}
    void ConnectToPanel(TNotifyEvent aEvent) override
    {
        Calls << QStringLiteral("host:ConnectToPanel");
        // In any state but ctDisconnected the request is recorded and aEvent is dropped without
        // being run.
        if (Session && Session->SMConnectionStatus() == ctDisconnected)
            Session->ConnectToPanel(&Mapping, &Actual, &Diagnostic, &Expected, DisplayInfo, std::move(aEvent));
    }
    void DisconnectFromPanel(TNotifyEvent aEvent) override
    {
        Calls << QStringLiteral("host:DisconnectFromPanel");
        if (!Session)
            return;
        const TConnectionStatusType s = Session->SMConnectionStatus();
        // A connection attempt still under way is passed on too. If the session is already
        // disconnected or disconnecting, aEvent never runs.
        if (s != ctDisconnected && s != ctTryingToDisconnect)
            Session->DisconnectFromPanel(std::move(aEvent));
    }
    void EnableDisableItems(bool Enable) override
    {
        // The flag is written as a digit: true gives "host:EnableDisableItems:1".
        Calls << QStringLiteral("host:EnableDisableItems:%1").arg(Enable);
    }
    void EnableCommunicationGUI(bool Enable) override
    {
        Calls << QStringLiteral("host:EnableCommunicationGUI:%1").arg(Enable);
    }
    void DisableConnectionMethod() override { Calls << QStringLiteral("host:DisableConnectionMethod"); }
    TConnectionType DisplayedConnectionType() const override { return Expected.ConnectionType; }
    qint64 SecondsSinceLastInput() const override { return IdleSeconds; }

    // Not owned. It is null while the fixture replaces or destroys the session, hence the checks
    // before each use.
    TKAVSessionManager *Session = nullptr;
    TFakeSessionPanel Expected, Actual, Mapping, Diagnostic;
    TKAVBaseCommunication::TDisplayInfoEvent DisplayInfo;
    QStringList Calls;
    qint64 IdleSeconds = 0;
    // While set, posted messages wait in Held until Release; HoldIf holds those it answers true for.
    bool Hold = false;
    std::function<bool(int Msg)> HoldIf;
    QList<int> Held;

private:
    // Context of the queued calls: Qt discards those still waiting when it is destroyed.
    QObject fContext;
};

class TRecordingDiagnostics final : public TKAVDiagnosticsSink
{
public:
    void DispatchDiagnosticsRecord(int Kind, const QByteArray &Stream) override { Records.append({Kind, Stream}); }
    QList<std::pair<int, QByteArray>> Records;
};

class SessionFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failure here skips the test body, but TearDown still runs, so it has to cope with a
        // session and server that were never made.
        ASSERT_TRUE(fDir.isValid());
        fSettingsFile = fDir.filePath(QStringLiteral("settings.ini"));
        fComPorts = std::make_unique<TComPortMap>(fSettingsFile, [] { return QStringList(); });
        fSettings = std::make_unique<TRegIniObj>(KAV_QYX, fSettingsFile, [] { return QStringList(); });
        // Not a fixture member, so its value would carry over into the next test; it is reset here
        // and in TearDown.
        SessionEncrypted = false;
        // The main window's display handler: the status log, and pop-ups marked "!".
        fHost.DisplayInfo = [this](const QString &Text, bool PopUp) {
            // A pop-up "Communication Error" is stored as "!Communication Error", while the log
            // below gets the text unmarked.
            Lines << (PopUp ? QStringLiteral("!") : QString()) + Text;
            fLog.AddCommStatusLog(Text);
        };
        MakeSession();
    }

    void TearDown() override
    {
        // Clearing the pointer first makes messages still queued fall away. The session goes
        // before the server because StartServer may have given it the address of the server's
        // line.
        fHost.Session = nullptr;
        if (CurrentKAVLink)
            CurrentKAVLink->ClosePort();
        fSession.reset();
        fServer.reset();
        SessionEncrypted = false;
    }

    // The session's timers on aTimers (none: the settled clock's).
    void MakeSession(const TKAVLinkTimings &linkTimings = TestTimings(), const TTimerFactory &aTimers = {})
    {
        fHost.Session = nullptr;
        // Destroyed explicitly, since the assignment below would otherwise construct the new
        // session while the old one still lived.
        fSession.reset();
        TKAVSessionEnvironment env;
        env.Host = &fHost;
        env.StatusLog = &fLog;
        env.ComPorts = fComPorts.get();
        env.Prompt = &fPrompt;
        env.Diagnostics = &fDiagnostics;
        env.Settings = fSettings.get();
        env.TraceFolder = fDir.path();
        // Asked through a callback, so a test can change Channel after the session is made.
        env.Channel = [this] { return Channel; };
        env.LinkTimings = linkTimings;
        // Shorter than the default 1000, so the please-wait box looks again sooner.
        env.Timings.BusyInterval = 50;
        env.Timers = aTimers ? aTimers : fClock.Timers();
        fSession = std::make_unique<TKAVSessionManager>(env);
        fHost.Session = fSession.get();
    }

    // Starts the simulated panel for the expected panel's connection kind.
    void StartServer(sim::TTransport transport, sim::TPanelConfig config = {})
    {
        fServer = std::make_unique<sim::TPanelServer>(transport, config);
        QString error;
        // A failed assertion leaves only this function; the calling test carries on unless it
        // checks for it.
        ASSERT_TRUE(fServer->Start(error)) << error.toStdString();
        switch (transport) {
        case sim::TTransport::Tcp:
            fHost.Expected.ConnectionType = ctTcpIp;
            fHost.Expected.Port = fServer->TcpPort();
            break;
        case sim::TTransport::Pty:
            fHost.Expected.ConnectionType = ctComPort;
            MapCom(fHost.Expected.ComPort);
            break;
        case sim::TTransport::Modem:
            fHost.Expected.ConnectionType = ctModem;
            MapCom(2);
            // Set on the current session only, so a test that calls MakeSession again must do so
            // before StartServer.
            fSession->ComPortDACT().SetLine(&fServer->Line());
            break;
        }
    }

    void MapCom(int number)
    {
        // The local QSettings writes its changes to the file when it is destroyed on return.
        // Number 7 is stored under "ComPorts/COM7".
        QSettings s(fSettingsFile, QSettings::IniFormat);
        s.setValue(QStringLiteral("ComPorts/COM%1").arg(number), fServer->DevicePath());
    }

    // Connects as the main window does; Ready counts the connect's Ready event.
    void Connect()
    {
        // Returns while the attempt is still running, so tests follow it with WaitState. It
        // bypasses the host's ConnectToPanel, which therefore records nothing here.
        fSession->ConnectToPanel(&fHost.Mapping, &fHost.Actual, &fHost.Diagnostic, &fHost.Expected,
                                 fHost.DisplayInfo, [this] { ++Ready; });
    }

    [[nodiscard]] bool WaitState(TConnectionStatusType state, int timeoutMs = kGuardMs)
    {
        return WaitFor([&] { return fSession->SMConnectionStatus() == state; }, timeoutMs);
    }
    [[nodiscard]] bool WaitLine(const QString &line, int timeoutMs = kGuardMs)
    {
        // Matches a whole line, with the "!" for a pop-up. Lines from earlier steps count too, so
        // clear Lines before waiting for a repeat.
        return WaitFor([&] { return Lines.contains(line); }, timeoutMs);
    }
    // The commands the panel received, in order.
    QList<int> Commands() const
    {
        QList<int> commands;
        // The command is the fourth byte. Without the cast, 133 would come out as -123 where char
        // is signed.
        for (const QByteArray &r : fServer->Panel().Requests())
            commands << uint8_t(r[3]);
        return commands;
    }

    // The session's timers and the panel's delays (made first, gone last).
    qelttest::TSettledClock fClock;
    QTemporaryDir fDir;
    QString fSettingsFile;
    std::unique_ptr<TComPortMap> fComPorts;
    std::unique_ptr<TRegIniObj> fSettings;
    std::unique_ptr<sim::TPanelServer> fServer;
    TScriptedPrompt fPrompt;
    // Built from fPrompt, which must stay declared above it.
    TKAVCommStatusLog fLog{fPrompt};
    TFakeSessionHost fHost;
    TRecordingDiagnostics fDiagnostics;
    std::unique_ptr<TKAVSessionManager> fSession;
    QStringList Lines;
    // MakeSession resets neither this nor Lines, so both run on across sessions within one test.
    int Ready = 0;
    // The running edition (the session's and its links').
    TChannel Channel = KAV_QYX;
};
