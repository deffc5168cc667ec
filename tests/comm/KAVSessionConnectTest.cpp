// The session manager's connect and disconnect chains against the simulated panel over a loopback
// socket, a pseudo-terminal and a modem: the steps in order, the status check, the timers as set.
#include "KAVSessionFixture.h"

#include "comm/KAVSessionTexts.h"
#include "comm/flog.h"
#include "comm/uKAVSerialComm.h"
#include "foundation/QeltError.h"
#include "support/KAVQueuedHost.h"

#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QStringDecoder>

#include <optional>

namespace {

using KAVSessionConnectTest = SessionFixture;

// The edition has no default: a session or a link made without one is refused where it is made.
TEST_F(KAVSessionConnectTest, TheSessionAndItsLinksNeedTheEdition)
{
    TKAVSessionEnvironment session;
    session.Host = &fHost;
    session.StatusLog = &fLog;
    session.ComPorts = fComPorts.get();
    session.Prompt = &fPrompt;
    EXPECT_THROW(TKAVSessionManager{session}, EQeltError);

    TKAVQueuedHost host;
    TKAVLinkEnvironment link;
    link.Host = &host;
    link.Prompt = &fPrompt;
    TKAVPort port(*fComPorts);
    EXPECT_THROW(TKAVSerialCommunication(&port, link), EQeltError);
    link.Channel = [] { return KAV_QYX; };
    EXPECT_NO_THROW(TKAVSerialCommunication(&port, link));
}

struct TTransportCase
{
    sim::TTransport Transport;
    uint8_t Initiate;
    int RefreshRate;        // of the expected panel's group for that connection
    bool SlowFirst = false; // the first reply comes after the time-out: the initiate goes out again
};

// A whole session on each transport: connect, the status check, the timers, and the disconnect with
// its terminate reply; the same when the initiate had to be sent again (as on a slow machine).
TEST_F(KAVSessionConnectTest, ConnectsAndDisconnectsOnEveryTransport)
{
    const TTransportCase cases[] = {
        {sim::TTransport::Tcp, 135, 6},
        {sim::TTransport::Pty, 135, 5},
        {sim::TTransport::Modem, 134, 4},
        {sim::TTransport::Tcp, 135, 6, true},
    };
    for (const TTransportCase &c : cases) {
        SCOPED_TRACE(int(c.Transport) * 10 + int(c.SlowFirst));
        MakeSession();
        Lines.clear();
        fHost.Calls.clear();
        fDiagnostics.Records.clear();
        Ready = 0;
        sim::TPanelConfig config;
        config.Firmware = {4, 30, 1};
        StartServer(c.Transport, config);
        if (c.SlowFirst)
            fServer->Panel().AddFault({sim::TFaultKind::Delay, TestTimings().ReplyTimeOut + 400});
        Connect();
        ASSERT_TRUE(WaitState(ctConnected));
        EXPECT_EQ(Ready, 1);
        // The lines of the chain, in order.
        const QStringList steps = {QStringLiteral("Trying to connect. Please Wait..."),
                                   QStringLiteral("Trying To Initialize a Session to Lobby Please Wait..."),
                                   QStringLiteral("Session Initialized"), QStringLiteral("Connected to Lobby")};
        qsizetype at = -1;
        for (const QString &step : steps) {
            const qsizetype next = Lines.indexOf(step);
            EXPECT_GT(next, at) << step.toStdString();
            at = next;
        }
        if (c.SlowFirst) {
            EXPECT_EQ(Commands(), (QList<int>{c.Initiate, c.Initiate, 129}));
        } else {
            EXPECT_EQ(Commands(), (QList<int>{c.Initiate, 129}));
        }
        EXPECT_EQ(fHost.Actual.Firmware, QStringLiteral("04.30.01"));
        EXPECT_EQ(fHost.Expected.Firmware, QStringLiteral("04.30.01"));
        for (const TFakeSessionPanel *p : {&fHost.Actual, &fHost.Expected, &fHost.Mapping})
            EXPECT_EQ(p->DBVersion, QStringLiteral("22"));
        EXPECT_EQ(fSession->PanelDatabaseVersionNumber(), 22);
        ASSERT_EQ(fDiagnostics.Records.size(), 1);
        EXPECT_EQ(fDiagnostics.Records[0].first, 1);
        EXPECT_EQ(fDiagnostics.Records[0].second.size(), 65);
        EXPECT_TRUE(fHost.Calls.contains(QStringLiteral("host:DisableConnectionMethod")));
        EXPECT_TRUE(fSession->PanelStatusTimer().IsActive());
        EXPECT_EQ(fSession->PanelStatusTimer().Interval(), c.RefreshRate * 1000);
        EXPECT_TRUE(fSession->IdleTimer().IsActive());
        EXPECT_EQ(fSession->IdleTimer().Interval(), 300000);
        EXPECT_FALSE(CurrentKAVLink->OnDataReady);

        int disconnected = 0;
        fSession->DisconnectFromPanel([&] { ++disconnected; });
        // The state is ctDisconnected at once, before the panel answers.
        EXPECT_EQ(fSession->SMConnectionStatus(), ctDisconnected);
        EXPECT_FALSE(fSession->PanelStatusTimer().IsActive());
        EXPECT_FALSE(fSession->IdleTimer().IsActive());
        EXPECT_TRUE(fHost.Calls.contains(QStringLiteral("host:EnableConnectionMethod")));
        EXPECT_TRUE(fHost.Calls.contains(QStringLiteral("host:EnableCommunicationGUI:1")));
        ASSERT_TRUE(WaitFor([&] { return disconnected == 1; }));
        EXPECT_EQ(Commands().last(), 133);
        EXPECT_TRUE(Lines.contains(QStringLiteral("Disconnected...")));
        EXPECT_FALSE(CurrentKAVLink->Connected());
        // A second disconnect does nothing.
        fSession->DisconnectFromPanel([&] { ++disconnected; });
        DrainEvents();
        EXPECT_EQ(disconnected, 1);
        if (CurrentKAVLink)
            CurrentKAVLink->ClosePort();
        fSession.reset();
        fServer.reset();
    }
}

struct TDBCase
{
    std::array<uint8_t, 4> Bytes;
    int Version;
    enum { Accepted, RefusedDB, RefusedFirmware, RefusedBoth } Outcome;
};

// The database version from the status reply's bytes 4-7, and what each outcome does. Below 18 the
// panel sends the 49-byte record of the old layout.
TEST_F(KAVSessionConnectTest, StatusReplyDatabaseVersions)
{
    const TDBCase cases[] = {
        {{0, 0, 2, 2}, 22, TDBCase::Accepted},
        {{0, 0, 0, 23}, 23, TDBCase::Accepted},
        {{0, 0, 0, 18}, 18, TDBCase::Accepted},
        {{0, 0, 0, 13}, 13, TDBCase::RefusedFirmware},
        {{0, 0, 1, 7}, 17, TDBCase::RefusedFirmware},
        {{0, 0, 1, 2}, 12, TDBCase::RefusedBoth},
        {{0, 0, 0, 24}, 24, TDBCase::RefusedDB},
        {{0, 0, 1, 0}, 10, TDBCase::RefusedBoth},
        {{1, 0, 0, 22}, 10022 & 0xFF, TDBCase::RefusedDB}, // "10022": low 8 bits, 38
        {{255, 255, 255, 255}, 1, TDBCase::RefusedBoth},   // no 32-bit number: 1
    };
    for (const TDBCase &c : cases) {
        SCOPED_TRACE(c.Version);
        MakeSession();
        Lines.clear();
        fHost.Calls.clear();
        fDiagnostics.Records.clear();
        fPrompt.Errors.clear();
        Ready = 0;
        fLog.SetMultiButtonCaption({});
        sim::TPanelConfig config;
        config.DBVersion = c.Bytes;
        StartServer(sim::TTransport::Tcp, config);
        Connect();
        switch (c.Outcome) {
        case TDBCase::Accepted:
            ASSERT_TRUE(WaitState(ctConnected));
            EXPECT_EQ(Ready, 1);
            EXPECT_TRUE(fPrompt.Errors.isEmpty());
            break;
        case TDBCase::RefusedFirmware:
            ASSERT_TRUE(WaitLine(QStringLiteral("Incompatible Panel FW Version ")));
            // The posted disconnect ends the session that is still open.
            ASSERT_TRUE(WaitState(ctDisconnected));
            EXPECT_EQ(fPrompt.Errors.size(), 1);
            EXPECT_TRUE(fPrompt.Errors.value(0).contains(QStringLiteral("04.30.00")));
            EXPECT_TRUE(fHost.Calls.contains(QStringLiteral("post:1036")));
            EXPECT_TRUE(fSession->SessionError());
            break;
        case TDBCase::RefusedDB:
        case TDBCase::RefusedBoth:
            ASSERT_TRUE(WaitFor([&] { return !fPrompt.Errors.isEmpty(); }));
            // The database box, below 13 the firmware box after it; no status record, never connected.
            EXPECT_EQ(fPrompt.Errors.value(0), QStringLiteral("Incompatible Database versions"));
            EXPECT_EQ(fPrompt.Errors.size(), c.Outcome == TDBCase::RefusedBoth ? 2 : 1);
            EXPECT_EQ(Lines.contains(QStringLiteral("Incompatible Panel FW Version ")),
                      c.Outcome == TDBCase::RefusedBoth);
            EXPECT_EQ(fSession->SMConnectionStatus(), ctDisconnected);
            EXPECT_TRUE(fHost.Calls.contains(QStringLiteral("host:ConnectToPanelFailed")));
            EXPECT_TRUE(fHost.Calls.contains(QStringLiteral("post:1036")));
            EXPECT_EQ(fLog.MultiButtonCaption(), QStringLiteral("Close"));
            EXPECT_FALSE(fLog.Visible());
            EXPECT_FALSE(CurrentKAVLink->Connected());
            break;
        }
        EXPECT_EQ(fSession->PanelDatabaseVersionNumber(), c.Version);
        EXPECT_EQ(fHost.Actual.DBVersion, QString::number(c.Version));
        if (c.Outcome != TDBCase::Accepted) {
            DrainEvents();
            EXPECT_EQ(Ready, 0);
            EXPECT_TRUE(fDiagnostics.Records.isEmpty());
            EXPECT_FALSE(fHost.Calls.contains(QStringLiteral("host:DisableConnectionMethod")));
            EXPECT_FALSE(fSession->PanelStatusTimer().IsActive());
            EXPECT_FALSE(fSession->IdleTimer().IsActive());
            EXPECT_EQ(fSession->SMConnectionStatus(), ctDisconnected);
        }
        if (CurrentKAVLink)
            CurrentKAVLink->ClosePort();
        fSession.reset();
        fServer.reset();
    }
}

// A reply too short to hold the brand code (byte 29), and a panel of another brand: the attempt
// fails with its error, is never connected and the posted disconnect leaves the state disconnected.
TEST_F(KAVSessionConnectTest, BadStatusRepliesFailTheConnection)
{
    struct TCase
    {
        int StatusReplyLength;
        uint8_t Brand;
        QString Line;
    };
    const TCase cases[] = {
        {29, 3, QStringLiteral("Status reply too short: 29 of 30 bytes")},
        {0, 3, QStringLiteral("!Communication Error")},
        {65, 9, QStringLiteral("!Communication Error Wrong Panel Brand")},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Line.toStdString());
        MakeSession();
        Lines.clear();
        Ready = 0;
        fHost.Calls.clear();
        sim::TPanelConfig config;
        config.StatusReplyLength = c.StatusReplyLength;
        config.Brand = c.Brand;
        StartServer(sim::TTransport::Tcp, config);
        Connect();
        ASSERT_TRUE(WaitLine(c.Line));
        EXPECT_TRUE(fSession->SessionError());
        EXPECT_TRUE(fHost.Calls.contains(QStringLiteral("post:1036")));
        ASSERT_TRUE(WaitFor([&] { return fHost.Calls.contains(QStringLiteral("host:DisconnectFromPanel")); }));
        EXPECT_EQ(fSession->SMConnectionStatus(), ctDisconnected);
        EXPECT_EQ(Ready, 0);
        EXPECT_TRUE(fDiagnostics.Records.isEmpty());
        if (CurrentKAVLink)
            CurrentKAVLink->ClosePort();
        fSession.reset();
        fServer.reset();
    }
}

// A panel the edition or the configuration does not fit is refused with one box, the session
// error's own, naming the real reason: a panel of another brand is of the wrong brand (the WXL
// edition against a QYX panel used to show a type-mismatch box naming one model twice, then the
// brand's box); a panel of the right brand but another type is of the wrong type, also after its
// migration was declined. What was expected and found stands in the log.
TEST_F(KAVSessionConnectTest, ARefusedPanelGivesOneBoxThatNamesTheReason)
{
    struct TCase
    {
        const char *Name;
        TChannel Edition;
        TPanelType Model;
        uint8_t TypeCode, Brand;
        std::optional<TPromptAnswer> Migrate; // the migration question, when offered
        QString Box;
        QString Logged; // the log says what was found (another brand); or the warning box names both models
    };
    const QString brand = QStringLiteral("Communication Error Wrong Panel Brand");
    const QString type = QStringLiteral("Communication Error Wrong Panel Type");
    const TCase cases[] = {
        {"a QYX panel in the WXL edition",
         KAV_NRV,
         QYXF,
         103,
         3,
         {},
         brand,
         "Panel Brand Mismatch: connected to \"QYXF\" panel, a brand this program does not work with."},
        {"a WXL panel in the QYX edition",
         KAV_QYX,
         QYXF,
         103,
         2,
         {},
         brand,
         "Panel Brand Mismatch: connected to \"WXLC\" panel, a brand this program does not work with."},
        {"codes no model has",
         KAV_QYX,
         QYXF,
         0x55,
         9,
         {},
         brand,
         "Panel Brand Mismatch: connected to \"Invalid Panel Type\" panel, a brand this program does not work "
         "with."},
        {"another type",
         KAV_QYX,
         QYXD,
         103,
         3,
         {},
         type,
         "Panel Type Mismatch: Expecting \"QYXD\" panel but connected to \"QYXF\" panel."},
        {"another type, its migration declined", KAV_QYX, QYXE, 103, 3, TPromptAnswer::paNo, type,
         "Panel Type Mismatch: Expecting \"QYXE\" panel but connected to \"QYXF\" panel."},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        Channel = c.Edition;
        MakeSession();
        Lines.clear();
        Ready = 0;
        fPrompt.Warned.clear();
        fPrompt.Errors.clear();
        fPrompt.Informed.clear();
        fPrompt.Asked.clear();
        fHost.Expected.Model = c.Model;
        if (c.Migrate)
            fPrompt.Answers.push_back(*c.Migrate);
        sim::TPanelConfig config;
        config.Channel = uint8_t(c.Edition);
        config.TypeCode = c.TypeCode;
        config.Brand = c.Brand;
        StartServer(sim::TTransport::Tcp, config);
        Connect();
        ASSERT_TRUE(WaitFor([&] { return fHost.Calls.contains(QStringLiteral("host:DisconnectFromPanel")); }))
            << Lines.join('\n').toStdString();
        ASSERT_TRUE(fClock.Settle());
        EXPECT_EQ(fPrompt.Asked.size(), c.Migrate ? 1 : 0);
        // Every box: the pop-ups of the session, the notices of the link.
        QStringList boxes = Lines.filter(QRegularExpression(QStringLiteral("^!")));
        for (QString &box : boxes)
            box.remove(0, 1);
        boxes << fPrompt.Errors << fPrompt.Informed;
        EXPECT_EQ(boxes, QStringList{c.Box});
        if (c.Box == brand) {
            EXPECT_TRUE(fLog.Texts().contains(QStringLiteral("(INFO) ") + c.Logged))
                << fLog.Texts().join('\n').toStdString();
            EXPECT_EQ(fPrompt.Warned, QStringList());
        } else {
            EXPECT_EQ(fPrompt.Warned, QStringList{c.Logged}) << "the mismatch box names both models";
        }
        EXPECT_EQ(Ready, 0);
        EXPECT_EQ(fSession->SMConnectionStatus(), ctDisconnected);
        if (CurrentKAVLink)
            CurrentKAVLink->ClosePort();
        fSession.reset();
        fServer.reset();
    }
}

// An initiate reply that steers nothing (here cut short by a length one byte too small) leaves the request under its time-out: it is sent again and the attempt ends, never waits.
TEST_F(KAVSessionConnectTest, InitiateReplyThatSteersNothingIsRetried)
{
    struct TCase
    {
        sim::TTransport Transport;
        sim::TFault Fault;
    };
    const TCase cases[] = {
        {sim::TTransport::Tcp, {sim::TFaultKind::WrongLength, 0, 1}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(int(c.Transport));
        MakeSession();
        Ready = 0;
        StartServer(c.Transport);
        fServer->Panel().AddFault(c.Fault);
        Connect();
        ASSERT_TRUE(WaitFor([&] { return fSession->SMConnectionStatus() != ctTryingToConnect; }));
        // The initiate went out again.
        EXPECT_GE(Commands().count(135), 2);
        EXPECT_EQ(Ready, fSession->SMConnectionStatus() == ctConnected ? 1 : 0);
        if (CurrentKAVLink)
            CurrentKAVLink->ClosePort();
        fSession.reset();
        fServer.reset();
    }
}

// A serial panel without a COM port: the error without a port being opened; a panel missing; a
// connect while a session is open.
TEST_F(KAVSessionConnectTest, ConnectRefusals)
{
    fHost.Expected.ConnectionType = ctComPort;
    fHost.Expected.ComPort = 0;
    Connect();
    EXPECT_TRUE(Lines.contains(QStringLiteral("Communication Error! Active ComPort not available.")));
    EXPECT_EQ(fSession->SMConnectionStatus(), ctDisconnected);
    EXPECT_TRUE(fHost.Calls.contains(QStringLiteral("host:ConnectToPanelFailed")));
    EXPECT_FALSE(fSession->ComPort().IsOpen());
    DrainEvents(); // the posted disconnect finds the session disconnected
    EXPECT_TRUE(fHost.Calls.contains(QStringLiteral("host:DisconnectFromPanel")));
    EXPECT_FALSE(Lines.contains(QStringLiteral("Trying to disconnect. Please Wait...")));

    Lines.clear();
    fSession->ConnectToPanel(&fHost.Mapping, &fHost.Actual, nullptr, &fHost.Expected, fHost.DisplayInfo,
                             [this] { ++Ready; });
    EXPECT_EQ(Lines, QStringList{QStringLiteral("No KAV Panel Selected")});
    EXPECT_EQ(fSession->SMConnectionStatus(), ctDisconnected);

    fHost.Expected.ComPort = 7;
    StartServer(sim::TTransport::Tcp);
    Connect();
    ASSERT_TRUE(WaitState(ctConnected));
    Connect();
    EXPECT_EQ(fPrompt.Informed, QStringList{QStringLiteral("Cannot delete panel while connected")});
    EXPECT_EQ(Ready, 1);
}

// A wrong access code: the log-in error with the date reason of the enciphered initiate.
TEST_F(KAVSessionConnectTest, WrongPasswordOnTheEncipheredInitiate)
{
    StartServer(sim::TTransport::Pty);
    fHost.Expected.Code = QStringLiteral("1111");
    Connect();
    ASSERT_TRUE(WaitLine(QStringLiteral("Login Error!\r\nPossible Reason(s):1. Not able to login to panel.\r\n"
                                        "2. Panel date is not matching with System date.")));
    ASSERT_TRUE(WaitFor([&] { return fHost.Calls.contains(QStringLiteral("host:DisconnectFromPanel")); }));
    EXPECT_EQ(fSession->SMConnectionStatus(), ctDisconnected);
    EXPECT_EQ(Ready, 0);
}

// A terminate reply still waiting for its packet message when the user connects again is not
// handed to the new session: it would end the new connection.
TEST_F(KAVSessionConnectTest, LateTerminateReplyDoesNotReachTheNextSession)
{
    for (const sim::TTransport transport : {sim::TTransport::Pty, sim::TTransport::Tcp, sim::TTransport::Modem}) {
        SCOPED_TRACE(int(transport));
        MakeSession();
        Ready = 0;
        fHost.Calls.clear();
        StartServer(transport);
        Connect();
        ASSERT_TRUE(WaitState(ctConnected));
        int disconnected = 0;
        fHost.Hold = true;
        fSession->DisconnectFromPanel([&] { ++disconnected; });
        ASSERT_TRUE(WaitFor([&] { return fHost.Held.contains(WM_KAV_PACKET_RECEIVED); }));
        Connect();
        fHost.Release();
        ASSERT_TRUE(WaitState(ctConnected)) << EnumName(fSession->SMConnectionStatus()).toStdString() << " | "
                                            << Lines.join(QLatin1Char('/')).toStdString() << " | "
                                            << fHost.Calls.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(Ready, 2);
        DrainEvents();
        EXPECT_EQ(fSession->SMConnectionStatus(), ctConnected);
        EXPECT_TRUE(CurrentKAVLink->Connected());
        // The session before is over: its disconnect was told once, as the new one began, and its
        // late terminate reply reached nothing of the new one.
        EXPECT_EQ(disconnected, 1);
        if (CurrentKAVLink)
            CurrentKAVLink->ClosePort();
        fSession.reset();
        fServer.reset();
    }
}

// The trace restarts at each connect while "Debug" is on.
TEST_F(KAVSessionConnectTest, TraceWhileDebugIsOn)
{
    fSettings->SetDebug(true);
    StartServer(sim::TTransport::Tcp);
    Connect();
    ASSERT_TRUE(WaitState(ctConnected));
    QFile trace(QDir(fDir.path()).filePath(QStringLiteral("KAVComTrace.txt")));
    ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
    const QString text = QStringDecoder(QStringDecoder::Utf16LE)(trace.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("ConnectToPanel")));
    EXPECT_TRUE(text.contains(QStringLiteral("Connect via TCPIP")));
    ResetTrace();
}

} // namespace
