#pragma once
// A link under test, the simulated panel at the far end of a real port, and a record of every
// event the link fires, in order.
#include "comm/uKAVCommunication.h"
#include "foundation/ComPortMap.h"
#include "foundation/RegIniComponent.h"
#include "sim/SimPanelServer.h"
#include "support/KAVQueuedHost.h"
#include "support/ScriptedPrompt.h"
#include "support/SettledClock.h"
#include "support/WaitFor.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <iostream>
#include <memory>

// The configured panel, as the link reads it.
class TFakePanel final : public TKAVLinkPanel
{
public:
    TConnectionType Connection_Type() const override { return ConnectionType; }
    QString Password() const override { return Code; }
    TPanelType PanelType() const override { return Model; }
    int Com_Port_Number() const override { return ComPort; }
    TBaudRate Baud() const override { return BaudRate; }
    int IP1() const override { return IP[0]; }
    int IP2() const override { return IP[1]; }
    int IP3() const override { return IP[2]; }
    int IP4() const override { return IP[3]; }
    int TCP_IP_Port() const override { return Port; }
    QString Phone_Number() const override { return Phone; }

    TConnectionType ConnectionType = ctComPort;
    QString Code = QStringLiteral("8695");
    TPanelType Model = QYXF;
    int ComPort = 7;
    TBaudRate BaudRate = br115200;
    std::array<int, 4> IP{127, 0, 0, 1};
    int Port = 0;
    QString Phone = QStringLiteral("5551234");
};

// Short intervals for tests; the system's values are asserted elsewhere as the defaults.
inline TKAVLinkTimings TestTimings()
{
    TKAVLinkTimings t;
    t.ReplyTimeOut = 800;
    t.SerialReplyTimeOut = {800, 800, 800};
    t.TcpConnectTimeOut = 400;
    t.ModemRetryWait = 50;
    t.ModemDialTimeOut = 2000;
    t.ModemCarrierPoll = 20;
    t.ModemConnectPause = 10;
    t.ModemClosePause = 10;
    t.CallbackBeforePause = 10;
    t.CallbackAfterPause = 10;
    t.CallbackWindow = 3000;
    return t;
}

// Every event of the link as one text line: "info:…", "error:5004:…", "com:etTimeOut",
// "data:<hex>", "connected", "session", "disconnected", "display:…", "post:1041" and the host calls.
struct TLinkRecord
{
    QStringList Events;
    QList<QByteArray> Replies;
    int Count(const QString &event) const { return int(Events.count(event)); }
    int CountPrefix(const QString &prefix) const
    {
        return int(
            std::count_if(Events.begin(), Events.end(), [&](const QString &e) { return e.startsWith(prefix); }));
    }
};

class LinkFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        fSettingsFile = fDir.filePath(QStringLiteral("settings.ini"));
        fComPorts = std::make_unique<TComPortMap>(fSettingsFile, [] { return QStringList(); });
        fSettings = std::make_unique<TRegIniObj>(KAV_QYX, fSettingsFile, [] { return QStringList(); });
        fPort = std::make_unique<TKAVPort>(*fComPorts);
        fEnv.Host = &fHost;
        fEnv.Prompt = &fPrompt;
        fEnv.Settings = fSettings.get();
        fEnv.Channel = [] { return KAV_QYX; };
        fEnv.Timings = TestTimings();
        fEnv.Timers = fClock.Timers();
        SessionEncrypted = false;
    }

    void TearDown() override
    {
        if (HasFailure())
            PrintRecord();
        if (fLink)
            fLink->ClosePort();
        fLink.reset();
        // A test that stopped half-way leaves the port open: it is closed (dropping DTR on the far
        // end's line) while the far end that owns the line and the pseudo-terminal still exists.
        if (fPort) {
            fPort->Close();
            fPort->SetLine(nullptr);
        }
        fServer.reset();
        SessionEncrypted = false;
    }

    // What the link reported and what crossed the far end, to tell a fault from a race.
    void PrintRecord() const
    {
        std::cerr << "Events: " << fRec.Events.join(QLatin1Char('|')).toStdString() << '\n';
        if (!fServer)
            return;
        std::cerr << "Modem commands: " << fServer->ModemCommands().join(QLatin1Char('|')).toStdString() << '\n';
        for (const sim::TTranscriptEntry &e : fServer->Panel().Transcript())
            std::cerr << e.TimeMs << (e.ToPanel ? " > " : " < ") << e.Bytes.toHex(' ').toStdString() << ' '
                      << e.Fault.toStdString() << '\n';
    }

    // Starts the simulated panel and maps its pseudo-terminal to "COM<number>".
    void StartServer(sim::TTransport transport, sim::TPanelConfig config = {}, sim::TModemScript script = {},
                     int comNumber = 7)
    {
        fServer = std::make_unique<sim::TPanelServer>(transport, config, script);
        QString error;
        ASSERT_TRUE(fServer->Start(error)) << error.toStdString();
        if (transport != sim::TTransport::Tcp) {
            QSettings s(fSettingsFile, QSettings::IniFormat);
            s.setValue(QStringLiteral("ComPorts/COM%1").arg(comNumber), fServer->DevicePath());
        } else {
            fPanel.Port = fServer->TcpPort();
        }
    }

    // Attaches the link's events to the record and the host's messages to the link.
    void Attach(TKAVBaseCommunication &link)
    {
        link.SetKAVPanel(&fPanel);
        CurrentKAVLink = &link;
        link.OnInfo = [this](const QString &i) { fRec.Events << "info:" + i; };
        link.OnError = [this](int n, const QString &m, bool) {
            fRec.Events << QStringLiteral("error:%1:%2").arg(n).arg(m);
        };
        link.OnComError = [this](TComErrorType e) { fRec.Events << "com:" + EnumName(e); };
        link.OnConnected = [this] { fRec.Events << "connected"; };
        link.OnSessionInitialized = [this] { fRec.Events << "session"; };
        link.OnDisconnected = [this] { fRec.Events << "disconnected"; };
        link.OnDisplayInfo = [this](const QString &t, bool) { fRec.Events << "display:" + t; };
        fHost.SetHandler(WM_KAV_PACKET_RECEIVED, [this] {
            fRec.Events << "post:1040";
            if (CurrentKAVLink)
                CurrentKAVLink->ProcessPacket();
        });
        fHost.SetHandler(WM_KAV_HANG_UP, [this, &link] {
            fRec.Events << "post:1041";
            link.HangUp();
        });
        fHost.SetHandler(WM_KAV_AUTO_ANSWER, [this, &link] {
            fRec.Events << "post:1034";
            link.AutoAnswer();
        });
        fHost.OnConnectToPanelFailed = [this] { fRec.Events << "host:ConnectToPanelFailed"; };
        fHost.OnPanelMigration = [this](bool m) {
            fRec.Events << QStringLiteral("host:PanelMigration:%1").arg(m);
        };
        fHost.OnConnect_Disconnect = [this] { fRec.Events << "host:Connect_Disconnect"; };
        fHost.OnUpdatingGUIsOnTryingToConnect = [this] { fRec.Events << "host:Trying"; };
        fHost.OnEnableConnectionMethod = [this] { fRec.Events << "host:EnableConnectionMethod"; };
    }

    // Sets the continuation that records the reply.
    void Expect(TKAVBaseCommunication &link)
    {
        link.OnDataReady = [this](const QByteArray &reply) {
            fRec.Events << "data:" + QString::fromLatin1(reply.toHex());
            fRec.Replies << reply;
        };
    }

    [[nodiscard]] bool WaitEvent(const QString &event, int timeoutMs = kGuardMs)
    {
        return WaitFor([&] { return fRec.Events.contains(event); }, timeoutMs);
    }
    [[nodiscard]] bool WaitReplies(int n, int timeoutMs = kGuardMs)
    {
        return WaitFor([&] { return fRec.Replies.size() >= n; }, timeoutMs);
    }

    // The link's timers and the panel's delays (made first, gone last: the timers it made go before it).
    qelttest::TSettledClock fClock;
    QTemporaryDir fDir;
    QString fSettingsFile;
    std::unique_ptr<TComPortMap> fComPorts;
    std::unique_ptr<TRegIniObj> fSettings;
    std::unique_ptr<TKAVPort> fPort;
    std::unique_ptr<sim::TPanelServer> fServer;
    std::unique_ptr<TKAVBaseCommunication> fLink;
    TKAVQueuedHost fHost;
    TKAVLinkEnvironment fEnv;
    TFakePanel fPanel;
    TLinkRecord fRec;
    TScriptedPrompt fPrompt;
};
