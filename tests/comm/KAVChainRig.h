#pragma once
// The request chains of a session (TKAVSessionChains) against the simulated panel over a loopback
// socket, a pseudo-terminal or a modem: a configured WXLC of two loops at database version 22 with a
// few devices, the panel holding its blocks over a few internal points and, on loop 1, a device the
// configuration lacks; the actual, mapping and diagnostic panels as the session fills them; a prompt
// that says Yes; the report documents; every information line in order.
#include "LinkFixture.h"

#include "comm/KAVCommStatusLog.h"
#include "comm/KAVSessionChains.h"
#include "comm/uKAVDialerComm.h"
#include "comm/uKAVSessionManager.h"
#include "devices/BlockCopy.h"
#include "sim/SimFullPanel.h"
#include "sim/SimSessionHost.h"
#include "sim/SimSessionPanel.h"
#include "support/PluggedModemLine.h"

#include <QMetaObject>

#include <map>
#include <utility>

namespace kavchain {

inline constexpr int kDatabaseVersion = 22;

// Says Yes to every question: connect, disconnect on a cancel (unless a case asks for another answer
// to the next question asked without waiting: NextAnswer). A question asked without waiting is
// answered from the event loop; until then the session is not at rest.
class TYesPrompt final : public TUserPrompt
{
public:
    // aTimers: the session's clock, which a question held open waits on.
    explicit TYesPrompt(const TTimerFactory &aTimers) : fHolds(aTimers) { fPrevious = SetUserPrompt(this); }
    ~TYesPrompt() override { SetUserPrompt(fPrevious); }
    void Inform(const QString &) override {}
    void Warn(const QString &) override {}
    void Error(const QString &) override {}
    TPromptAnswer Ask(const QString &, bool) override { return TPromptAnswer::paYes; }
    void AskLater(const TPromptQuestion &, TPromptContinuation aThen) override
    {
        ++Open;
        // The answer comes as a click would, queued behind what the session had already posted when
        // the user clicked (a Ready posted before the click is delivered before the answer).
        auto click = [this, before = std::move(BeforeAnswer), aThen = std::move(aThen),
                      answer = std::exchange(NextAnswer, TPromptAnswer::paYes)] {
            QMetaObject::invokeMethod(
                &fContext,
                [this, before, aThen, answer] {
                    --Open;
                    if (before)
                        before();
                    aThen(answer);
                },
                Qt::QueuedConnection);
        };
        // A question held open stays so for its time on the session's clock (the replies, the
        // time-outs and the polls on the way go on meanwhile), whatever the machine's speed.
        if (HoldFor > 0)
            fHolds.After(HoldFor, std::move(click));
        else
            QTimer::singleShot(0, &fContext, std::move(click));
        HoldFor = 0;
        BeforeAnswer = nullptr;
    }

    int Open = 0; // questions asked and not answered yet
    // The next question stays open this many milliseconds while the event loop runs (replies,
    // time-outs and the session's timers go on meanwhile); BeforeAnswer runs as it is answered.
    int HoldFor = 0;
    std::function<void()> BeforeAnswer;
    // The answer to the next question asked without waiting (then Yes again).
    TPromptAnswer NextAnswer = TPromptAnswer::paYes;

private:
    TUserPrompt *fPrevious = nullptr;
    QObject fContext;
    TDeferredRuns fHolds;
};

class TCountingDiagnostics final : public TKAVDiagnosticsSink
{
public:
    void DispatchDiagnosticsRecord(int Kind, const QByteArray &) override { ++Records[Kind]; }
    std::map<int, int> Records;
};

class TReportDoc final : public TKAVReportData
{
public:
    void Clear() override { ++Cleared; }
    bool Save(QString &) override
    {
        ++Saved;
        return true;
    }
    int Cleared = 0, Saved = 0;
};

enum class TOp { Read, Write, Status, Diagnostics, Mapping, History, WalkTest, DeviceStatus, Sensitivity, Count };
inline const char *const kOpNames[] = {"read",    "write",    "status",       "diagnostics", "mapping",
                                       "history", "walktest", "devicestatus", "sensitivity"};

class KAVChainRig : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fClock.RunAheadAtOnce(); // every wait of a session is on the session's clock
        QString error;
        ASSERT_TRUE(fWorld.Valid(error)) << error.toStdString();
        ASSERT_TRUE(fDir.isValid());
        fSettingsFile = fDir.filePath(QStringLiteral("settings.ini"));
        fComPorts = std::make_unique<TComPortMap>(fSettingsFile, [] { return QStringList(); });
        fSettings = std::make_unique<TRegIniObj>(KAV_NRV, fSettingsFile, [] { return QStringList(); });
        // The configured panel: two loops, a few devices; the panel's other three as the session fills them.
        fExpected = fWorld.NewPanel(WXLC, kDatabaseVersion, 2, QStringLiteral("Expected"), error);
        ASSERT_TRUE(fExpected) << error.toStdString();
        ASSERT_TRUE(fWorld.AddDevices(*fExpected, 2, 3, 2, error)) << error.toStdString();
        for (auto *panel : {&fActual, &fMapping, &fDiagnostic}) {
            *panel = fWorld.NewPanel(WXLC, kDatabaseVersion, 2, QStringLiteral("P%1").arg(quintptr(panel) % 9973),
                                     error);
            ASSERT_TRUE(*panel) << error.toStdString();
        }
        // What the simulated panel holds: the configured panel's blocks over a few internal points,
        // and on loop 1 a device the configuration lacks (a write deletes it).
        fRanges = {{0, {0, 2}}, {sim::kZoneCategory, {3, 4}}, {sim::kCorrelationCategory, {5, 6}}};
        ASSERT_TRUE(sim::BuildContent(fWorld, *fExpected, fRanges, fContent, error)) << error.toStdString();
        fContent.Blocks[{2, 1, 9}] = fContent.Blocks.at({2, 1, 0});
        fContent.Installed[{1, 9}] = fContent.Installed.at({1, 0});
        fExpectedSession = std::make_unique<sim::TSessionPanel>(*fExpected, fLink);
        fActualSession = std::make_unique<sim::TSessionPanel>(*fActual, fLink);
        fMappingSession = std::make_unique<sim::TSessionPanel>(*fMapping, fLink);
        fDiagnosticSession = std::make_unique<sim::TSessionPanel>(*fDiagnostic, fLink);
        fHost.Expected = fExpectedSession.get();
        fHost.Actual = fActualSession.get();
        fHost.Mapping = fMappingSession.get();
        fHost.Diagnostic = fDiagnosticSession.get();
        fHost.DisplayInfo = [this](const QString &text, bool) { Lines << text; };
    }

    void TearDown() override
    {
        fHost.Session = nullptr;
        if (CurrentKAVLink)
            CurrentKAVLink->ClosePort();
        fChains.reset();
        fSession.reset();
        fServer.reset();
        SessionEncrypted = false;
    }

    // A new session manager with its chains, whose replies time out after aReplyTimeOut ms (every
    // line's).
    void MakeSession(int aReplyTimeOut)
    {
        fHost.Session = nullptr;
        fChains.reset();
        fSession.reset();
        TKAVSessionEnvironment env;
        env.Host = &fHost;
        env.StatusLog = &fLog;
        env.ComPorts = fComPorts.get();
        env.Prompt = &fPrompt;
        env.Diagnostics = &fDiagnostics;
        env.Settings = fSettings.get();
        env.TraceFolder = fDir.path();
        env.Channel = [] { return KAV_NRV; };
        env.LinkTimings = TestTimings();
        env.LinkTimings.ReplyTimeOut = aReplyTimeOut;
        env.LinkTimings.SerialReplyTimeOut = {aReplyTimeOut, aReplyTimeOut, aReplyTimeOut};
        env.Timings.BusyInterval = 20;
        env.Timers = fClock.Timers();
        fSession = std::make_unique<TKAVSessionManager>(env);
        fHost.Session = fSession.get();
        TKAVSessionChainsEnvironment chains;
        chains.Host = &fHost;
        chains.StatusLog = &fLog;
        chains.Diagnostics = &fDiagnostics;
        chains.Files = &fWorld.Files();
        chains.Copies = &fCopies;
        chains.Records = &fWorld.RecordCatalogue();
        chains.Builder = &fWorld.Catalogue();
        chains.Channel = [] { return KAV_NRV; };
        chains.OnLog = [](const QString &) {};
        chains.History = &fHistory;
        chains.WalkTest = &fWalkTest;
        chains.DeviceStatus = &fDeviceStatus;
        chains.Sensitivity = &fSensitivity;
        fChains = std::make_unique<TKAVSessionChains>(*fSession, chains);
    }

    // The simulated panel behind a loopback socket, a pseudo-terminal ("COM7") or a modem ("COM2",
    // whose control lines reach the modem plugged in now: fServer).
    void StartServer(sim::TTransport transport)
    {
        sim::TPanelConfig config;
        config.Channel = uint8_t(KAV_NRV);
        config.TypeCode = 103; // WXLC
        config.Brand = 2;
        fServer = std::make_unique<sim::TPanelServer>(transport, config);
        QString error;
        ASSERT_TRUE(fServer->Start(error)) << error.toStdString();
        fServer->Panel().SetContent(fContent);
        fServer->Panel().SetDatabaseVersion(kDatabaseVersion);
        QSettings s(fSettingsFile, QSettings::IniFormat);
        switch (transport) {
        case sim::TTransport::Tcp:
            fLink.ConnectionType = ctTcpIp;
            fLink.TcpPort = fServer->TcpPort();
            break;
        case sim::TTransport::Pty:
            fLink.ConnectionType = ctComPort;
            s.setValue(QStringLiteral("ComPorts/COM%1").arg(fLink.ComPort), fServer->DevicePath());
            break;
        case sim::TTransport::Modem:
            fLink.ConnectionType = ctModem;
            s.setValue(QStringLiteral("ComPorts/COM%1").arg(kModemComNumber), fServer->DevicePath());
            fSession->ComPortDACT().SetLine(&fPlugged);
            break;
        }
    }

    // The session has come to rest: disconnected, no reply awaited, no question open.
    bool Quiet() const
    {
        const bool linkQuiet = !CurrentKAVLink || !CurrentKAVLink->KAVTOLCTimeOutTimer().IsActive();
        return fSession->SMConnectionStatus() == ctDisconnected && linkQuiet && fPrompt.Open == 0;
    }

    void StartOperation(TOp op, const TKAVSessionManager::TNotifyEvent &ready)
    {
        switch (op) {
        case TOp::Read: fSession->Configuration_Upload(ready); break;
        case TOp::Write: fSession->Configuration_Download(ready); break;
        case TOp::Status: fSession->PanelStatus_Upload(ready); break;
        case TOp::Diagnostics: fSession->PanelDiagnostic_Upload(ready); break;
        case TOp::Mapping: fSession->Mapping_Upload(ready); break;
        case TOp::History: fSession->History_Report_Request(ready); break;
        case TOp::WalkTest: fSession->WalkTest_Report_Request(ready); break;
        case TOp::DeviceStatus: fSession->DeviceStatus_Report_Request(ready, 0); break;
        case TOp::Sensitivity: fSession->DeviceSensitivity_Report_Request(ready, 0); break;
        case TOp::Count: break;
        }
    }

    // The session's timers and the panel's delays (made first, gone last).
    qelttest::TSettledClock fClock;
    sim::TKAVWorld fWorld;
    QTemporaryDir fDir;
    TBlockCopies fCopies{fDir.filePath(QStringLiteral("program"))};
    QString fSettingsFile;
    std::unique_ptr<TComPortMap> fComPorts;
    std::unique_ptr<TRegIniObj> fSettings;
    TYesPrompt fPrompt{fClock.Timers()};
    TKAVCommStatusLog fLog{fPrompt};
    sim::TSessionHost fHost;
    TCountingDiagnostics fDiagnostics;
    TReportDoc fHistory, fWalkTest, fDeviceStatus, fSensitivity;
    std::unique_ptr<TKAVPanel> fExpected, fActual, fMapping, fDiagnostic;
    sim::TLinkSettings fLink;
    std::unique_ptr<sim::TSessionPanel> fExpectedSession, fActualSession, fMappingSession, fDiagnosticSession;
    sim::TRanges fRanges;
    sim::TContent fContent;
    std::unique_ptr<TKAVSessionManager> fSession;
    std::unique_ptr<TKAVSessionChains> fChains;
    std::unique_ptr<sim::TPanelServer> fServer;
    TPluggedModemLine fPlugged{fServer};
    QStringList Lines; // the information lines, in order
};

} // namespace kavchain
