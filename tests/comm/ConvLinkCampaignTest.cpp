// The fault campaign of the conventional link: random operations against the simulated panel over
// a serial line and over the modem, with random faults of the panel (late replies among them) and
// random hang-ups. Every session must end (no hang), the panel must hold exactly the bytes the link
// meant to write at every address it wrote, nothing may succeed after a failure, and a hang-up ends
// the conversation. A success must carry the right data: a completed read brings back what the
// panel holds (block, dialer, status, history), a completed write leaves every record it wrote in
// the panel; the campaign counts the successes with wrong data, which must be none.
//
// Seeds: `make test` runs the fixed list below, 50 sessions each; QELT_CONV_CAMPAIGN_SEED=<seed>
// repeats one seed's run, and QELT_CONV_CAMPAIGN_SEED=random (`make soak`) takes one from the clock.
// Sessions of each seed: QELT_CONV_CAMPAIGN_SESSIONS (default 50; `make soak` runs 1000). Each
// seed is printed with what repeats its run.
#include "ConvLinkFixture.h"

#include "comm/ConvRequests.h"

#include <QDateTime>
#include <QRandomGenerator>

#include <map>

namespace {

using G = TConvGroup;
using F = sim::TConvFaultKind;
using L = TConvDialerLayout;

constexpr int kCampaignTimeOut = 150;   // ms, the reply time-out of the campaign
constexpr int kSessionDeadline = 60000; // ms, a guard: a session's time-outs run on the link's clock
// The seeds `make test` runs: the same sessions at every run.
constexpr quint32 kFixedSeeds[] = {20261215u, 1733u, 904170395u, 3141592653u};
constexpr int kSessionsPerSeed = 50;

int EnvInt(const char *name, int fallback)
{
    bool ok = false;
    const int v = qEnvironmentVariable(name).toInt(&ok);
    return ok ? v : fallback;
}

// A value of one property, picked at random from the values it may take.
struct TVariable
{
    G Group;
    int First, Last; // index range
    const char *Name;
    QStringList Values;
};

const QList<TVariable> &KROVariables()
{
    static const QList<TVariable> v{
        {G::Panel, 0, 0, "Auto_Signal_Silence", {"asOff", "as20Minutes"}},
        {G::Panel, 0, 0, "Reset_Inhibit", {"ssOff", "ss1Minute"}},
        {G::Panel, 0, 0, "Marketplace", {"US", "Canada"}},
        {G::IDCZone,
         1,
         10,
         "Zone_Type",
         {"Alarm_verified", "WaterFlow_Retard", "Supervisory_Latching", "Monitor_nonLatching"}},
        {G::IDCZone, 1, 10, "IDC_Class", {"A", "B"}},
        {G::IDCZone, 1, 10, "NAC_Zone_4", {"Yes", "No"}},
        {G::IDCZone, 1, 10, "Act_Reporting", {"None", "Account_1", "Account_2", "Both"}},
        {G::NACZone, 1, 4, "Output_Type", {"Continuous", "Temporal", "Lumora_with_Horn_Silence"}},
        {G::NACZone, 1, 4, "Trbl_Reporting", {"None", "Both"}},
        {G::IDCEvent, 1, 5, "_42_Event_Digit_2", {"Z", "3", "A"}},
        {G::IDCEvent, 1, 5, "CID", {"1A3", "7E7", "D7D"}},
        {G::SystemEvent, 1, 21, "Account", {"Account_2", "Both"}},
        {G::RestoreEvent, 1, 1, "NAC_42_Restore_First_Digit", {"7", "E"}},
    };
    return v;
}

const QList<TVariable> &PLMVariables()
{
    static const QList<TVariable> v{
        {G::Panel, 0, 0, "AC_Fail_Delay", {"0", "7", "14"}},
        {G::Panel, 0, 0, "Panel_Operating_Mode", {"FACP", "FACom", "Sprinkler_Supervisory"}},
        {G::Panel, 0, 0, "Enable_Passcode", {"Yes", "No"}},
        {G::IDCZone, 1, 10, "Zone_Type", {"ppMonitor", "ppCross_Zone_Alarm"}},
        {G::IDCZone, 1, 10, "Matrix_DZW_Relay", {"0", "5", "7"}},
        {G::IDCZone, 1, 10, "Description", {"", "Lobby", "A very long zone text"}},
        {G::NACZone, 1, 4, "NAC_Class", {"ppA", "ppParallel"}},
        {G::PLMIDCEvent, 1, 6, "Act_42_Digit_2", {"Z", "1"}},
        {G::PLMSystemEvent, 1, 22, "CID", {"321", "7D7"}},
    };
    return v;
}

const QList<TVariable> &DialerVariables()
{
    static const QList<TVariable> v{
        {G::Account, 1, 2, "Account_ID", {"1234", "E7D7", "12"}}, // at most four characters read back
        {G::Account, 1, 2, "Primary_Phone", {"5551234", "*70,555-0199#", ""}},
        {G::Account, 1, 2, "Event_Format", {"rfCID", "rf42"}},
        {G::Dialer, 0, 0, "Transmission_Test_Time", {"12:00", "23:59", "bad"}},
        {G::Dialer, 0, 0, "Rings_To_Answer", {"1", "9", "15"}},
        {G::Banner, 0, 0, "Line_1", {"", "Site A", "A banner longer than sixteen"}},
    };
    return v;
}

struct TSession
{
    bool Serial = true;
    TPanelType Model = KROC;
    TDialerModel Dialer = KRODACT;
    uint8_t Command = 2;
    bool CallBack = false;
    bool OldPasscodeRefused = false; // the project's old passcode is not the panel's
    QList<sim::TConvFault> Faults;
    int HangUpAfterMs = -1; // -1: no hang-up
};

class ConvLinkCampaignTest : public ConvLinkFixture
{
protected:
    void SetUp() override
    {
        ConvLinkFixture::SetUp();
        fClock.RunAheadAtOnce(); // every wait of a session is on the link's clock
    }

    uint8_t TypeCodeOf(TPanelType m)
    {
        switch (m) {
        case KROA: return 3;
        case KROB: return 5;
        case KROC: return 10;
        case PLMA: return 4;
        case PLMB: return 6;
        default: return 11;
        }
    }

    void Randomise(sim::TFakeConvPanel &p)
    {
        const bool kro = p.Family() == TConvFamily::KRO;
        QList<TVariable> vars = kro ? KROVariables() : PLMVariables();
        vars += DialerVariables();
        const bool second = ConvDialerLayoutOf(p) == L::PLMDACTOnKRO;
        for (int k = 0; k < 6; ++k) {
            TVariable v = vars[fRandom.bounded(int(vars.size()))];
            if (second && v.Group == G::Account)
                v.Group = G::ConvPLMDialerAccount;
            if (second && v.Group == G::Dialer)
                v.Group = G::ConvPLMDialer;
            const int index = v.First + fRandom.bounded(v.Last - v.First + 1);
            p.Put(v.Group, index, QString::fromLatin1(v.Name), v.Values[fRandom.bounded(int(v.Values.size()))]);
        }
    }

    TSession Pick()
    {
        TSession s;
        s.Serial = fRandom.bounded(2) == 0;
        static const TPanelType models[] = {KROA, KROB, KROC, PLMA, PLMB, PLMC};
        s.Model = models[fRandom.bounded(6)];
        s.Dialer =
            (s.Model == KROA || s.Model == KROB || s.Model == KROC) && fRandom.bounded(3) == 0 ? PLMDACT : KRODACT;
        static const uint8_t commands[] = {2, 2, 3, 3, 131, 132, 5, 65, 129, 130, 4};
        s.Command = commands[fRandom.bounded(int(std::size(commands)))];
        s.CallBack = !s.Serial && fRandom.bounded(7) == 0;
        s.OldPasscodeRefused = fRandom.bounded(4) == 0;
        const int faults = fRandom.bounded(4);
        for (int i = 0; i < faults; ++i) {
            const F kind = F(fRandom.bounded(int(F::Late) + 1));
            int param = 0;
            if (kind == F::Delay)
                param = 5 + fRandom.bounded(kCampaignTimeOut * 2 / 5);
            if (kind == F::Nak)
                param = 1 + fRandom.bounded(3);
            if (kind == F::Late)
                param = 1 + fRandom.bounded(4); // after the resend, or in place of a later reply
            // A late reply mostly early in the session, where every operation passes.
            s.Faults.append({kind, param, 1 + fRandom.bounded(kind == F::Late ? 8 : 26)});
        }
        if (fRandom.bounded(6) == 0)
            s.HangUpAfterMs = fRandom.bounded(150);
        return s;
    }

    // The bytes the link means to write at each address: the block, the dialer records, the code.
    std::map<std::pair<int, int>, QByteArray> ExpectedWrites(sim::TFakeConvPanel &p)
    {
        std::map<std::pair<int, int>, QByteArray> out;
        out[{0, 0}] = ExpectedBlock(p);
        const L layout = ConvDialerLayoutOf(p);
        for (const TConvDialerStep &s : ConvDialerWriteSteps(layout, p.IDCZoneCount(), p.NACCount()))
            out[{1, s.Address}] = EncodeConvDialerStep(s, {layout, p.IDCZoneCount()}, ReaderOf(p));
        out[{1, ConvPasscodeAddress(layout)}] = ConvPackPasscode(p.Value(G::Panel, 0, "Passcode"));
        return out;
    }

    // Every record a full write sends.
    QList<QByteArray> Image(sim::TFakeConvPanel &p)
    {
        QList<QByteArray> image{ExpectedBlock(p)};
        const L layout = ConvDialerLayoutOf(p);
        for (const TConvDialerStep &s : ConvDialerWriteSteps(layout, p.IDCZoneCount(), p.NACCount()))
            image << EncodeConvDialerStep(s, {layout, p.IDCZoneCount()}, ReaderOf(p));
        return image;
    }

    // Runs one session; false with the reason in Why when a rule is broken.
    bool RunSession(int n, const TSession &s, QString &why)
    {
        TearDown();
        fRec.clear();
        fIn.clear();
        fOut.clear();
        fHistory.clear();
        fStatus.Values.clear();
        fWrongData.clear();
        fPanel = sim::TFakeConvPanel(s.Model, s.Dialer);
        Randomise(fPanel);
        fPanel.Put(G::Panel, 0, "Passcode", "1234");
        fPanel.Put(G::Panel, 0, "Old_Passcode", s.OldPasscodeRefused ? "9999" : "1234");
        sim::TConvPanelConfig config;
        config.TypeCode = TypeCodeOf(s.Model);
        config.DialerVersion = {uint8_t(ConvDialerLayoutOf(fPanel) == L::KRODACT ? 1 : 2), 0, 0};
        config.CallBack = s.CallBack;
        config.Unattended = true;
        for (int i = 0; i < 9; ++i) // every record its own, so that one read twice shows
            config.History << QByteArray::fromHex("0C 1F 17 09 05 96 04 31").replace(6, 1, QByteArray(1, char(i)));
        StartServer(s.Serial ? sim::TTransport::Pty : sim::TTransport::Modem, config);
        // The panel holds what another project wrote: reads bring it back.
        sim::TFakeConvPanel source(s.Model, s.Dialer);
        Randomise(source);
        const QList<QByteArray> sourceImage = Image(source);
        fSim->SetMemory(0, 0, sourceImage[0]);
        const L layout = ConvDialerLayoutOf(source);
        const auto steps = ConvDialerWriteSteps(layout, source.IDCZoneCount(), source.NACCount());
        for (size_t i = 0; i < steps.size(); ++i)
            fSim->SetMemory(1, steps[i].Address, sourceImage[qsizetype(i) + 1]);
        for (const sim::TConvFault &f : s.Faults)
            fSim->AddFault(f);
        const auto expected = ExpectedWrites(fPanel);

        TConvLinkTimings t = ConvTestTimings();
        t.ReplyTimeOut = kCampaignTimeOut;
        t.CallbackWindow = 2000;
        TCommunication &link = MakeLink(s.Serial, t);
        link.SetCommand(s.Command);
        link.Dial();
        // The hang-up comes at its time on the link's clock: once nothing is on its way, so that a
        // seed repeats its sessions whatever the machine.
        int hangUpAt = -1; // the panel's request count when the hang-up came
        bool hangUpDue = false;
        const std::unique_ptr<TIntervalTimer> hangUp =
            MakeTimer(fClock.Timers(), TTimerKind::tkSingleShot, [&hangUpDue] { hangUpDue = true; });
        if (s.HangUpAfterMs >= 0)
            hangUp->Start(s.HangUpAfterMs);
        const bool ended = WaitFor(
            [&] {
                if (hangUpAt < 0 && hangUpDue) {
                    link.HangUp();
                    hangUpAt = fSim->RequestCount();
                    if (link.AwaitingReply())
                        return true; // Hang Up must end the conversation: checked below
                }
                // Ended, or nothing more comes by itself (the polls of a call aside).
                return Ended() || (!link.AwaitingReply() && !hangUp->IsActive() && fClock.Still());
            },
            kSessionDeadline);
        if (!ended) {
            why = QStringLiteral("no end within %1 ms").arg(kSessionDeadline);
            return false;
        }
        if (link.AwaitingReply()) {
            why = hangUpAt >= 0 ? QStringLiteral("a reply is still awaited after the hang-up")
                                : QStringLiteral("still waiting");
            return false;
        }
        if (hangUpAt >= 0) {
            // Nothing more goes out after a hang-up: once nothing more comes by itself, the panel
            // has had at most the request that was already on its way.
            if (!WaitFor([&] { return fClock.Still(); }, kSessionDeadline)) {
                why = QStringLiteral("still busy %1 ms after the hang-up").arg(kSessionDeadline);
                return false;
            }
            if (fSim->RequestCount() > hangUpAt + 1) {
                why = QStringLiteral("%1 requests after the hang-up").arg(fSim->RequestCount() - hangUpAt);
                return false;
            }
        }
        // The bytes written.
        for (const sim::TConvWrite &w : fSim->Writes()) {
            const auto it = expected.find({w.Bank, w.Address});
            if (it == expected.end() || it->second != w.Data) {
                why = QStringLiteral("wrong bytes at bank %1 address %2").arg(w.Bank).arg(w.Address);
                return false;
            }
            if (fSim->Memory(w.Bank).mid(w.Address, w.Data.size()) != it->second) {
                why = QStringLiteral("bank %1 image differs at %2").arg(w.Bank).arg(w.Address);
                return false;
            }
        }
        // No success after a failure (a bad frame that a retransmission mended is no failure).
        bool failed = false;
        for (const QString &e : fRec) {
            const bool error = e.startsWith("error:") && !e.startsWith("error:3:") && !e.startsWith("error:4:");
            const bool success = e == "download" || e == "update" || e == "upload" || e.endsWith("Successful")
                                 || e == "info:Access Code Changed";
            if (failed && success) {
                why = QStringLiteral("success after a failure: ") + fRec.join(QLatin1Char('|'));
                return false;
            }
            failed = failed || error;
        }
        fWrongData = WrongData(s, sourceImage, config);
        if (!fWrongData.isEmpty()) {
            why = QStringLiteral("a success with wrong data: ") + fWrongData;
            return false;
        }
        Q_UNUSED(n);
        return true;
    }

    // What is wrong with the data of a success; empty when right (or when nothing succeeded).
    QString WrongData(const TSession &s, const QList<QByteArray> &sourceImage, const sim::TConvPanelConfig &config)
    {
        const L layout = ConvDialerLayoutOf(fPanel);
        // A completed read brings back what the panel holds.
        if (fRec.contains("update") && (s.Command == 3 || s.Command == 65 || s.Command == 132)) {
            QList<QByteArray> read = Image(fPanel);
            QList<QByteArray> held = sourceImage;
            if (layout == L::PLMDACTOnPLM && s.Command == 65) {
                // A PLM panel writes its panel group's AC-fail hours into the settings and reads
                // them into the dialer's own setting: only a read of the block brings them back.
                read[3][11] = char(read[3][11] & 0x0F);
                held[3][11] = char(held[3][11] & 0x0F);
            }
            const qsizetype last = s.Command == 132 ? 1 : read.size();
            for (qsizetype i = s.Command == 65 ? 1 : 0; i < last; ++i)
                if (read[i] != held[i])
                    return QStringLiteral("record %1 read back wrong").arg(i);
        }
        if (fRec.contains("upload") && s.Command == 129) {
            QStringList expected;
            for (const TConvStatusValue &v : DecodeConvStatus(fSim->StatusPayload(), fPanel.IDCZoneCount()))
                expected << QStringLiteral("%1/%2/%3=%4").arg(int(v.Part)).arg(v.Index).arg(v.Name, v.Value);
            if (fStatus.Values.mid(fStatus.Values.size() - expected.size()) != expected)
                return QStringLiteral("status read back wrong");
        }
        if (fRec.contains("upload") && s.Command == 130) {
            QStringList expected;
            for (qsizetype i = 0; i < config.History.size(); ++i)
                expected << QStringLiteral("%1:%2").arg(i + 1).arg(QString::fromLatin1(config.History[i].toHex()));
            QStringList stored = fHistory;
            stored.removeIf([](const QString &e) { return e.startsWith("open:") || e == "save"; });
            if (stored != expected)
                return QStringLiteral("history read back wrong: ") + stored.join(QLatin1Char(' '));
        }
        // A completed write leaves every record it wrote in the panel.
        const bool wrote = fRec.contains("download") || fRec.contains("info:Access Code Changed");
        if (wrote) {
            std::map<std::pair<int, int>, QByteArray> records;
            const auto expected = ExpectedWrites(fPanel);
            for (const auto &[at, data] : expected) {
                const bool block = at.first == 0;
                const bool passcode = at.first == 1 && at.second == ConvPasscodeAddress(layout);
                const bool dialer = !block && !passcode;
                if ((block && (s.Command == 2 || s.Command == 131))
                    || (dialer && (s.Command == 2 || s.Command == 5)) || (passcode && s.Command == 4))
                    records[at] = data;
            }
            for (const auto &[at, data] : records)
                if (fSim->Memory(uint8_t(at.first)).mid(at.second, data.size()) != data)
                    return QStringLiteral("bank %1 address %2 not written").arg(at.first).arg(at.second);
        }
        return {};
    }

    // Runs a campaign of that many sessions from that seed.
    void RunCampaign(quint32 seed, int sessions);

    QRandomGenerator fRandom;
    QString fWrongData; // of the last session
};

// The seeds of this run: the fixed list, the one QELT_CONV_CAMPAIGN_SEED names, or one from the clock.
QList<quint32> CampaignSeeds()
{
    const QString asked = qEnvironmentVariable("QELT_CONV_CAMPAIGN_SEED");
    if (asked == QLatin1String("random"))
        return {quint32(QDateTime::currentMSecsSinceEpoch() & 0x7FFFFFFF)};
    bool ok = false;
    const quint32 seed = asked.toUInt(&ok);
    if (ok)
        return {seed};
    return QList<quint32>(std::begin(kFixedSeeds), std::end(kFixedSeeds));
}

TEST_F(ConvLinkCampaignTest, RandomSessionsOverSerialAndModem)
{
    const int sessions = EnvInt("QELT_CONV_CAMPAIGN_SESSIONS", kSessionsPerSeed);
    for (const quint32 seed : CampaignSeeds()) {
        SCOPED_TRACE(seed);
        RunCampaign(seed, sessions);
        if (HasFatalFailure())
            return;
    }
}

void ConvLinkCampaignTest::RunCampaign(quint32 seed, int sessions)
{
    std::printf("conventional link campaign: seed %u, %d sessions (QELT_CONV_CAMPAIGN_SEED=%u "
                "QELT_CONV_CAMPAIGN_SESSIONS=%d to repeat)\n",
                seed, sessions, seed, sessions);
    fRandom.seed(seed);
    std::map<QString, int> outcomes;
    int faults = 0;
    int lateReplies = 0;
    int wrongData = 0;
    for (int n = 1; n <= sessions; ++n) {
        const TSession s = Pick();
        faults += int(s.Faults.size());
        lateReplies += int(std::count_if(s.Faults.begin(), s.Faults.end(),
                                         [](const sim::TConvFault &f) { return f.Kind == F::Late; }));
        QString why;
        const bool ok = RunSession(n, s, why);
        QStringList names;
        for (const sim::TConvFault &f : s.Faults)
            names << sim::ConvFaultName(f) + QStringLiteral("@%1").arg(f.AtRequest);
        const std::string session =
            QStringLiteral("session %1 (seed %2): %3 %4 %5 command %6%7 faults [%8] hang-up %9: ")
                .arg(n)
                .arg(seed)
                .arg(s.Serial ? "serial" : "modem", EnumName(s.Model), EnumName(s.Dialer))
                .arg(s.Command)
                .arg(s.CallBack ? " call back" : "", names.join(", "))
                .arg(s.HangUpAfterMs)
                .toStdString();
        if (!fWrongData.isEmpty()) {
            // Counted; the campaign goes on, so that the count is the whole run's.
            ++wrongData;
            ADD_FAILURE() << session << why.toStdString();
            continue;
        }
        ASSERT_TRUE(ok) << session << why.toStdString() << "\n" << fRec.join(QLatin1Char('|')).toStdString();
        const QStringList errors = Errors();
        const QString outcome = fRec.contains("download") || fRec.contains("update") || fRec.contains("upload")
                                    ? QStringLiteral("completed")
                                : !errors.isEmpty() ? errors.last().section(QLatin1Char(':'), 0, 1)
                                                    : QStringLiteral("ended without an event");
        ++outcomes[outcome];
    }
    std::printf("%d sessions, %d faults (%d late replies), %d successes with wrong data; outcomes:", sessions,
                faults, lateReplies, wrongData);
    for (const auto &[outcome, count] : outcomes)
        std::printf(" %s %d;", outcome.toStdString().c_str(), count);
    std::printf("\n");
    EXPECT_EQ(wrongData, 0);
}

} // namespace

namespace {

// A reply that comes after its request was sent again (the panel answered the first transmission
// late) arrives twice; the second copy is not the answer to a request that follows, and a read that
// took it for one would bring back wrong settings and report them as read.
TEST_F(ConvLinkCampaignTest, ALateCopyOfARepeatedRequestsReplyIsNotTheNextReply)
{
    // The panel answers request 4 (a dialer record) late, after the link has sent it again (request
    // 5, answered at once); it is slow on a later request too, so that the late copy comes while the
    // link waits for that reply. Without a slow request the copy comes while nothing waits.
    using F = sim::TConvFaultKind;
    for (const int slow : {0, 6, 7, 8}) {
        SCOPED_TRACE(slow);
        TSession s;
        s.Command = 65;
        s.Faults = {{F::Delay, kCampaignTimeOut * 4 / 3, 4}};
        if (slow)
            s.Faults.append({F::Delay, kCampaignTimeOut * 2 / 3, slow});
        QString why;
        EXPECT_TRUE(RunSession(slow, s, why)) << why.toStdString();
        EXPECT_TRUE(fRec.contains("update")) << fRec.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Count("info:Retransmitting . . ."), 1);
    }
}

// The late replies seen against an independent panel. The panel answers a request only after the
// link's time-out and resend, and that late reply comes in place of the reply to a later request,
// which is lost. The late reply is never taken for that request's answer: it is dropped, and the
// request is sent again at its time-out.
TEST_F(ConvLinkCampaignTest, ALateReplyNeverAnswersAnotherRequest)
{
    struct Case
    {
        const char *What;
        uint8_t Command;
        TPanelType Model;
        int LateRequest; // the request answered late (1 the initiate, 2 the panel check)
        int Later;       // the requests after it until the late reply comes
        const char *End;
        int Retransmissions = 2; // the late request's and the one whose reply was lost
    };
    const Case cases[] = {
        // initiate, its resend, the panel check, then the read gets the initiate's reply
        {"late initiate reply as the panel read's reply (KROC)", 132, KROC, 1, 3, "update"},
        {"late initiate reply as the panel read's reply (PLMC)", 132, PLMC, 1, 3, "update"},
        // initiate, the panel check, its resend, then the 35-byte read gets the status reply
        {"late status reply as a 35-byte read", 132, KROC, 2, 2, "update"},
        // initiate, its resend, then the panel check gets the initiate's reply; the check's own
        // reply may still come late, so the status read's reply, equal to it, is held back and
        // the status read sent again too
        {"late initiate reply as the status reply", 129, KROC, 1, 2, "upload", 3},
        // initiate, the panel check, its resend, then the status read gets the check's reply: it
        // fits, so it is held back until the time-out, then dropped
        {"late status reply as the status read's reply", 129, KROC, 2, 2, "upload"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        TSession s;
        s.Model = c.Model;
        s.Command = c.Command;
        s.Faults = {{F::Late, c.Later, c.LateRequest}};
        QString why;
        EXPECT_TRUE(RunSession(0, s, why)) << why.toStdString() << "\n"
                                           << fRec.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(fRec.contains(QString::fromLatin1(c.End))) << fRec.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Errors(), QStringList());
        EXPECT_EQ(Count("info:Retransmitting . . ."), c.Retransmissions)
            << fRec.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(fSim->RequestCount(), 3 + c.Retransmissions);
    }
}

// A late copy of an operation's last reply may come while the next operation on the same line
// waits: it is recognised there too, and a status that changed meanwhile is read as it is now.
TEST_F(ConvLinkCampaignTest, ALateCopyIsRecognisedByTheNextOperation)
{
    TSession s;
    s.Command = 129;
    // The status read (request 3) is answered only after its resend (4); that late reply comes in
    // place of the reply to the next operation's status read (request 7).
    s.Faults = {{F::Late, 4, 3}};
    QString why;
    ASSERT_TRUE(RunSession(0, s, why)) << why.toStdString();
    ASSERT_TRUE(fRec.contains("upload"));
    sim::TConvPanelConfig config = fSim->Config();
    config.StatusBytes[0] = 0x01; // zone 1 in alarm now
    fSim->SetConfig(config);
    fRec.clear();
    fLink->SetCommand(129);
    fLink->Dial();
    ASSERT_TRUE(WaitEnd());
    EXPECT_TRUE(fRec.contains("upload")) << fRec.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Errors(), QStringList());
    EXPECT_EQ(WrongData(s, {}, config), QString());
    EXPECT_EQ(Count("info:Retransmitting . . ."), 1);
    EXPECT_EQ(fSim->RequestCount(), 8);
}

TEST_F(ConvLinkCampaignTest, TwoLateRepliesInOneHistoryReadAreBothRecognised)
{
    // The first history request (3) and its first resend (4) are both answered late: the first in
    // place of the next block's request (6), the second in place of the one after (8). Each late
    // copy is the first block again; neither may be stored as a later block.
    TSession s;
    s.Serial = false;
    s.Command = 130;
    s.Faults = {{F::Late, 3, 3}, {F::Late, 4, 4}};
    QString why;
    ASSERT_TRUE(RunSession(0, s, why)) << why.toStdString();
    EXPECT_TRUE(fRec.contains("upload")) << fRec.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(WrongData(s, {}, fSim->Config()), QString());
}

} // namespace

namespace {

// One reply lost in the middle of a write: the record is sent again and acknowledged, and the next
// record's acknowledgement, equal to it, is held back once in case it is the lost reply's late copy.
// From then on the records go once each: a write that held every later acknowledgement until its
// time-out and sent every record twice would take many minutes on the panel's own time-out.
TEST_F(ConvLinkCampaignTest, OneLostReplyInAWriteCostsOneRecordSentTwice)
{
    struct Case
    {
        const char *What;
        uint8_t Command;
        int Silenced; // the request whose reply is lost
    };
    const Case cases[] = {
        {"a dialer write, the second dialer record's reply lost", 5, 4},
        {"a block and dialer write, a dialer record's reply lost", 2, 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        TSession clean;
        clean.Command = c.Command;
        QString why;
        ASSERT_TRUE(RunSession(0, clean, why)) << why.toStdString();
        ASSERT_TRUE(fRec.contains("download")) << fRec.join(QLatin1Char('|')).toStdString();
        const int requests = fSim->RequestCount();
        ASSERT_GT(requests, c.Silenced + 3); // records follow the lost reply

        TSession s;
        s.Command = c.Command;
        s.Faults = {{F::Silence, 0, c.Silenced}};
        ASSERT_TRUE(RunSession(0, s, why)) << why.toStdString();
        EXPECT_TRUE(fRec.contains("download")) << fRec.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Errors(), QStringList());
        // The lost reply's record, and the one whose acknowledgement may have been the late copy.
        EXPECT_EQ(Count("info:Retransmitting . . ."), 2) << fRec.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(fSim->RequestCount(), requests + 2);
    }
}

} // namespace
