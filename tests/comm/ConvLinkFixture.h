#pragma once
// The conventional link under test with the simulated conventional panel at the far end of a real
// port (a pseudo-terminal, or the simulated Hayes modem on one), a fake panel object behind the
// link's panel interface, and a record of every event the link fires, in order.
#include "ConvTestSupport.h"

#include "comm/Comm.h"
#include "comm/CommTexts.h"
#include "comm/ConvBlock.h"
#include "comm/ConvDialer.h"
#include "foundation/ComPortMap.h"
#include "sim/SimConvPanel.h"
#include "sim/SimPanelServer.h"
#include "support/SettledClock.h"
#include "support/WaitFor.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

// The status object, as the link fills it: "part/index/name=value" lines.
class TRecordedStatus final : public TConvLinkStatus
{
public:
    bool SetStatusValue(const TConvStatusValue &v) override
    {
        Values << QStringLiteral("%1/%2/%3=%4").arg(int(v.Part)).arg(v.Index).arg(v.Name, v.Value);
        return true;
    }
    QStringList Values;
};

// The event history, as the link stores it: "id:<hex>" per record, "open:<panel>", "save".
class TRecordedHistory final : public TConvHistoryStore
{
public:
    explicit TRecordedHistory(QStringList &log) : fLog(log) {}
    void Open(const QString &PanelName) override { fLog << "open:" + PanelName; }
    void Store(int HistoryID, QByteArrayView Record, TConvFamily) override
    {
        fLog << QStringLiteral("%1:%2").arg(HistoryID).arg(QString::fromLatin1(Record.toByteArray().toHex()));
    }
    void Save() override { fLog << QStringLiteral("save"); }

private:
    QStringList &fLog;
};

// Short intervals for tests; the system's values are asserted as the defaults.
inline TConvLinkTimings ConvTestTimings()
{
    TConvLinkTimings t;
    t.SetupPause = 10;
    t.CallbackBeforePause = 10;
    t.CallbackAfterPause = 10;
    t.ReplyTimeOut = 300;
    t.CallbackWindow = 3000;
    t.ModemRetryWait = 50;
    t.ModemDialTimeOut = 2000;
    t.ModemCarrierPoll = 20;
    return t;
}

class ConvLinkFixture : public ::testing::Test
{
protected:
    static constexpr int kComPort = 3; // the COM-port window's choice 2: "COM3"

    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        fSettingsFile = fDir.filePath(QStringLiteral("settings.ini"));
        fComPorts = std::make_unique<TComPortMap>(fSettingsFile, [] { return QStringList(); });
        fLinkSettings.ComPort = kComPort - 1;
    }

    void TearDown() override
    {
        if (fLink) {
            fLink->OnInfo = nullptr;
            fLink->ClosePort();
        }
        fLink.reset();
        fServer.reset();
    }

    // Starts the simulated panel behind a pty (serial) or the simulated modem, as "COM3".
    void StartServer(sim::TTransport transport, sim::TConvPanelConfig config = {}, sim::TModemScript script = {})
    {
        fSim = std::make_shared<sim::TConvPanelSim>(config);
        fServer = std::make_unique<sim::TPanelServer>(fSim, transport, script);
        QString error;
        ASSERT_TRUE(fServer->Start(error)) << error.toStdString();
        QSettings s(fSettingsFile, QSettings::IniFormat);
        s.setValue(QStringLiteral("ComPorts/COM%1").arg(kComPort), fServer->DevicePath());
    }

    // The link over a serial line (UseComPort) or the modem, with the events recorded.
    TCommunication &MakeLink(bool serial, TConvLinkTimings timings = ConvTestTimings())
    {
        fLinkSettings.UseComPort = serial;
        TConvLinkEnvironment env;
        env.PostMessage = [this](int msg) {
            QTimer::singleShot(0, &fContext, [this, msg] {
                fRec << QStringLiteral("post:%1").arg(msg);
                if (!fLink || !fAnswerMessages)
                    return;
                if (msg == WM_CONV_AUTO_ANSWER)
                    fLink->AutoAnswer();
                else if (msg == WM_CONV_HANG_UP)
                    fLink->HangUp();
            });
        };
        env.Settings = [this] { return fLinkSettings; };
        env.ComPorts = fComPorts.get();
        env.StatusFileName = fUseStatusFileName ? fUseStatusFileName : [](const QString &name) {
            return name + QStringLiteral(".STA");
        };
        env.Status = fUseStatus ? fUseStatus : &fStatus;
        env.NewHistory = fUseHistory ? fUseHistory : [this]() -> std::unique_ptr<TConvHistoryStore> {
            return std::make_unique<TRecordedHistory>(fHistory);
        };
        env.Line = serial ? nullptr : &fServer->Line();
        env.Timings = timings;
        env.Timers = fUseTimers ? fUseTimers : fClock.Timers();
        fLink = std::make_unique<TCommunication>(env);
        TCommunication &link = *fLink;
        link.Panel = &fPanel;
        link.OnInfo = [this](const QString &i) { fRec << "info:" + i; };
        link.OnError = [this](int n, const QString &m, bool p) {
            fRec << QStringLiteral("error:%1:%2%3").arg(n).arg(m, p ? QStringLiteral(":popup") : QString());
        };
        link.OnPacket = [this](const QByteArray &b, bool in) { (in ? fIn : fOut) << b; };
        link.OnUpdate = [this] { fRec << QStringLiteral("update"); };
        link.OnUpLoad = [this] { fRec << QStringLiteral("upload"); };
        link.OnDownLoad = [this] { fRec << QStringLiteral("download"); };
        link.OnEndedShort = [this](bool read) {
            fRec << (read ? QStringLiteral("short:read") : QStringLiteral("short:write"));
        };
        link.OnUpdateStatus = [this](TConvLinkStatus *) { fRec << QStringLiteral("status"); };
        return link;
    }

    // The simulated panel on a pty (or behind the modem) and the link to it; the project panel's
    // passcodes are the simulated panel's.
    TCommunication &SerialLink(sim::TConvPanelConfig config = {})
    {
        StartServer(sim::TTransport::Pty, config);
        TCommunication &link = MakeLink(true);
        SamePasscodes();
        return link;
    }
    TCommunication &ModemLink(sim::TConvPanelConfig config = {}, sim::TModemScript script = {},
                              TConvLinkTimings timings = ConvTestTimings())
    {
        StartServer(sim::TTransport::Modem, config, script);
        TCommunication &link = MakeLink(false, timings);
        SamePasscodes();
        return link;
    }
    void SamePasscodes()
    {
        fPanel.Put(TConvGroup::Panel, 0, QStringLiteral("Passcode"), QStringLiteral("1234"));
        fPanel.Put(TConvGroup::Panel, 0, QStringLiteral("Old_Passcode"), QStringLiteral("1234"));
    }

    // Runs operation Command and waits until it has ended (a completion event or an error, then no
    // reply pending).
    [[nodiscard]] bool Run(uint8_t command, int timeoutMs = kGuardMs)
    {
        fLink->SetCommand(command);
        fLink->Dial();
        return WaitEnd(timeoutMs);
    }
    [[nodiscard]] bool WaitEnd(int timeoutMs = kGuardMs)
    {
        return WaitFor([&] { return Ended(); }, timeoutMs);
    }
    bool Ended() const
    {
        if (fLink->AwaitingReply())
            return false;
        for (const QString &e : fRec)
            if (e == "update" || e == "upload" || e == "download" || e.startsWith("error:"))
                return true;
        return false;
    }
    [[nodiscard]] bool WaitEvent(const QString &event, int timeoutMs = kGuardMs)
    {
        return WaitFor([&] { return fRec.contains(event); }, timeoutMs);
    }
    int Count(const QString &prefix) const
    {
        return int(
            std::count_if(fRec.begin(), fRec.end(), [&](const QString &e) { return e.startsWith(prefix); }));
    }
    QStringList Errors() const
    {
        QStringList out;
        for (const QString &e : fRec)
            if (e.startsWith("error:"))
                out << e;
        return out;
    }

    // The panel values as the link encodes them, for comparing with what the panel took.
    QByteArray ExpectedBlock(sim::TFakeConvPanel &p)
    {
        return EncodeConvBlock(p.Family(), p.IDCZoneCount(), p.NACCount(), ReaderOf(p));
    }

    // The link's timers (unless a case gives its own) and the panel's delays; made first, gone last.
    qelttest::TSettledClock fClock;
    QTemporaryDir fDir;
    QString fSettingsFile;
    std::unique_ptr<TComPortMap> fComPorts;
    TConvLinkSettings fLinkSettings;
    std::shared_ptr<sim::TConvPanelSim> fSim;
    std::unique_ptr<sim::TPanelServer> fServer;
    std::unique_ptr<TCommunication> fLink;
    sim::TFakeConvPanel fPanel{KROC};
    TRecordedStatus fStatus;
    QStringList fHistory;
    TConvLinkStatus *fUseStatus = nullptr;                           // else fStatus
    std::function<QString(const QString &)> fUseStatusFileName;      // else the panel name + ".STA"
    std::function<std::unique_ptr<TConvHistoryStore>()> fUseHistory; // else fHistory
    TTimerFactory fUseTimers;                                        // else fClock's
    QStringList fRec;
    QList<QByteArray> fIn;
    QList<QByteArray> fOut;
    bool fAnswerMessages = true; // the main window's handlers of the posted messages
    QObject fContext;
};
