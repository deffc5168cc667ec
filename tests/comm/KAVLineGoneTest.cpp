// A session whose line goes while an operation waits for a reply (the serial adapter or the modem
// pulled out, the panel's program ended on TCP/IP), at every request of a read, a write, a history
// read and a mapping read: the operation ends failed, once. Its closing line is the window's last (a
// write's followed only by what the panel may hold), nothing says that it completed, its Ready never
// fires, nothing of the panel is read after the line went (the status poll ticks at every turn while
// the session is connected), and the history read saves no report. One box says "Communication
// Error! Please check connection.". A modem whose device goes and a connection the panel closes end
// the operation at once: no reply time-out falls due between the line going and the closing line, on
// the session's clock (measured here for the modem). A serial adapter is looked for again by its name
// at the retransmission, so an adapter plugged back takes it: that line ends after a time-out. A session that waits for nothing
// when its line goes is ended by its next poll, which asks the panel nothing.
#include "KAVChainRig.h"

#include <QRegularExpression>

#include <optional>
#include <ostream>

namespace {

using namespace kavchain;

constexpr int kReplyTimeOut = 1500;

enum class TGone { Serial, Modem, Tcp };

struct TLineGoneRow
{
    TOp Op;
    TGone Line;
    const char *Failed; // the operation's closing line
};

const QString kCableErrorBox = QStringLiteral("Communication Error! Please check connection.");

// The line's end is told without waiting for a reply time-out, whatever the machine's load: a modem's
// port hangs up as its device goes. (A connection the panel closes ends at once too, but its reset
// comes through the system's network stack, which a loaded machine may hold back longer than this
// clock waits when it runs ahead: the program's cases measure it, on a clock that keeps real time.)
bool EndsAtOnce(TGone aLine)
{
    return aLine == TGone::Modem;
}

void PrintTo(TGone aLine, std::ostream *aOut)
{
    static const char *const lines[] = {"a serial adapter", "a modem", "TCP/IP"};
    *aOut << lines[int(aLine)];
}

void PrintTo(const TLineGoneRow &aRow, std::ostream *aOut)
{
    *aOut << kOpNames[size_t(aRow.Op)] << " over ";
    PrintTo(aRow.Line, aOut);
}

class LineGoneRig : public KAVChainRig
{
protected:
    virtual TGone Line() const = 0;
    sim::TTransport Transport() const
    {
        switch (Line()) {
        case TGone::Serial: return sim::TTransport::Pty;
        case TGone::Modem: return sim::TTransport::Modem;
        case TGone::Tcp: break;
        }
        return sim::TTransport::Tcp;
    }
    // A new session, connected, with the panel leaving the operation's request aSilentAt (counted
    // from its first; 0: none) and its retransmissions unanswered. The panel's requests before the
    // operation.
    int Connected(int aSilentAt)
    {
        MakeSession(kReplyTimeOut);
        Lines.clear();
        Boxes.clear();
        fHost.DisplayInfo = [this](const QString &aText, bool aPopUp) {
            Lines << aText;
            if (aPopUp)
                Boxes << aText;
        };
        fHistory = {};
        StartServer(Transport());
        fHost.Connect([] {});
        EXPECT_TRUE(WaitFor([&] { return fSession->SMConnectionStatus() != ctTryingToConnect; }));
        EXPECT_EQ(fSession->SMConnectionStatus(), ctConnected) << Lines.join('|').toStdString();
        const int base = fServer->Panel().RequestCount();
        // The request's retransmissions too: a time-out that a loaded machine lets fall due before
        // the line goes must not get the operation its reply.
        for (int transmission = 0; aSilentAt > 0 && transmission < 3; ++transmission)
            fServer->Panel().AddFault({sim::TFaultKind::Silence, 0, base + aSilentAt + transmission});
        return base;
    }
    // The line's device goes.
    void LineGoes()
    {
        if (Line() == TGone::Tcp) {
            fServer->CloseLink();
            return;
        }
        fServer.reset();
        QSettings(fSettingsFile, QSettings::IniFormat).remove(QStringLiteral("ComPorts"));
    }
    // The status poll, as often as the event loop turns while its timer runs, until the session
    // has come to rest.
    bool PolledUntilQuiet(const std::function<bool()> &aAlso)
    {
        return WaitFor([&] {
            if (fSession->PanelStatusTimer().IsActive())
                fSession->PanelStatusTimerTimer();
            return Quiet() && aAlso();
        });
    }
    QStringList Boxes; // the lines shown in a message box, in order
};

class KAVLineGoneTest : public LineGoneRig, public ::testing::WithParamInterface<TLineGoneRow>
{
protected:
    TGone Line() const override { return GetParam().Line; }
    // The requests a whole run of the operation sends.
    int WholeRun()
    {
        const int base = Connected(0);
        int ready = 0;
        StartOperation(GetParam().Op, [&] { ++ready; });
        EXPECT_TRUE(WaitFor([&] { return ready > 0; })) << Lines.join('|').toStdString();
        const int requests = fServer->Panel().RequestCount() - base;
        fSession->DisconnectFromPanel([] {});
        EXPECT_TRUE(WaitFor([&] { return Quiet(); }));
        return requests;
    }
};

TEST_P(KAVLineGoneTest, EndsFailedOnceAtEveryRequest)
{
    const TLineGoneRow &row = GetParam();
    const int requests = WholeRun();
    ASSERT_GT(requests, 0);
    static const QRegularExpression completion(QStringLiteral("Complete$|complete$"));
    static const QRegularExpression progress(QStringLiteral("^Last block acknowledged: |the panel may hold it\\.$|"
                                                            "^No block was written\\.$"));
    for (int at = 1; at <= requests; ++at) {
        SCOPED_TRACE("the line goes at request " + std::to_string(at) + " of " + std::to_string(requests));
        const int base = Connected(at);
        int ready = 0;
        StartOperation(row.Op, [&] { ++ready; });
        ASSERT_TRUE(WaitFor([&] { return fServer->Panel().RequestCount() >= base + at; }))
            << Lines.join('|').toStdString();
        const qsizetype gone = Lines.size();
        const qsizetype logGone = fLog.Texts().size();
        // When the closing line came, on the session's clock.
        const qint64 goneAt = fClock.Now();
        std::optional<qint64> endedAt;
        fLog.OnOperationEnded = [&] {
            if (!endedAt)
                endedAt = fClock.Now();
        };
        LineGoes();
        ASSERT_TRUE(PolledUntilQuiet([&] { return fLog.MultiButton() == TMultiButton::mbClose; }))
            << Lines.join('|').toStdString();
        DrainEvents();
        fLog.OnOperationEnded = nullptr;
        const QStringList log = fLog.Texts();
        const std::string told = log.join('|').toStdString();
        EXPECT_EQ(ready, 0) << "the operation's Ready fired after its line went: " << told;
        EXPECT_TRUE(fSession->SessionError());
        ASSERT_EQ(log.count(QString::fromLatin1(row.Failed)), 1) << told;
        const QStringList after = log.mid(log.indexOf(QString::fromLatin1(row.Failed)) + 1);
        EXPECT_EQ(after.size(), after.filter(progress).size()) << "lines after the closing line: " << told;
        EXPECT_TRUE(row.Op == TOp::Write || after.isEmpty()) << told;
        EXPECT_TRUE(log.filter(completion).isEmpty()) << told;
        EXPECT_TRUE(Lines.mid(gone).filter(QStringLiteral("Reading Panel Status")).isEmpty())
            << "the panel was read after its line went: " << Lines.mid(gone).join('|').toStdString();
        EXPECT_EQ(fHistory.Saved, 0);
        EXPECT_EQ(Boxes, QStringList{kCableErrorBox});
        if (EndsAtOnce(row.Line)) {
            ASSERT_TRUE(endedAt.has_value());
            EXPECT_LT(*endedAt - goneAt, kReplyTimeOut)
                << "ended " << *endedAt - goneAt << " ms after the line went";
            EXPECT_TRUE(log.mid(logGone).filter(QStringLiteral("Communication Time Out")).isEmpty())
                << "a reply time-out fell due after the line went: " << told;
        }
        if (HasFailure())
            return;
    }
}

std::string RowName(const ::testing::TestParamInfo<TLineGoneRow> &aInfo)
{
    static const char *const lines[] = {"Serial", "Modem", "Tcp"};
    std::string op = kOpNames[size_t(aInfo.param.Op)];
    op[0] = char(std::toupper(op[0]));
    return op + lines[int(aInfo.param.Line)];
}

INSTANTIATE_TEST_SUITE_P(Operations, KAVLineGoneTest,
                         ::testing::Values(TLineGoneRow{TOp::Read, TGone::Serial, "Read from panel failed."},
                                           TLineGoneRow{TOp::Read, TGone::Modem, "Read from panel failed."},
                                           TLineGoneRow{TOp::Read, TGone::Tcp, "Read from panel failed."},
                                           TLineGoneRow{TOp::Write, TGone::Serial, "Write to panel failed."},
                                           TLineGoneRow{TOp::Write, TGone::Modem, "Write to panel failed."},
                                           TLineGoneRow{TOp::Write, TGone::Tcp, "Write to panel failed."},
                                           TLineGoneRow{TOp::History, TGone::Serial,
                                                        "History report read failed."},
                                           TLineGoneRow{TOp::History, TGone::Modem, "History report read failed."},
                                           TLineGoneRow{TOp::History, TGone::Tcp, "History report read failed."},
                                           TLineGoneRow{TOp::Mapping, TGone::Serial, "Mapping read failed."},
                                           TLineGoneRow{TOp::Mapping, TGone::Modem, "Mapping read failed."},
                                           TLineGoneRow{TOp::Mapping, TGone::Tcp, "Mapping read failed."}),
                         RowName);

class KAVIdleLineGoneTest : public LineGoneRig, public ::testing::WithParamInterface<TGone>
{
protected:
    TGone Line() const override { return GetParam(); }
};

TEST_P(KAVIdleLineGoneTest, TheNextPollEndsTheSessionAskingNothing)
{
    const int requests = Connected(0);
    const qsizetype gone = Lines.size();
    LineGoes();
    // A connection the panel closes tells it by itself (a poll before the close comes in cannot know).
    if (GetParam() == TGone::Tcp) {
        ASSERT_TRUE(WaitFor([&] { return fSession->SMConnectionStatus() != ctConnected; }))
            << Lines.join('|').toStdString();
    }
    ASSERT_TRUE(PolledUntilQuiet([] { return true; })) << Lines.join('|').toStdString();
    DrainEvents();
    EXPECT_EQ(fServer ? fServer->Panel().RequestCount() : requests, requests);
    EXPECT_TRUE(Lines.mid(gone).filter(QStringLiteral("Reading Panel Status")).isEmpty())
        << "the panel was read after its line went: " << Lines.mid(gone).join('|').toStdString();
    EXPECT_TRUE(fSession->SessionError()) << Lines.mid(gone).join('|').toStdString();
    EXPECT_FALSE(fSession->PanelStatusTimer().IsActive());
}

INSTANTIATE_TEST_SUITE_P(Lines, KAVIdleLineGoneTest, ::testing::Values(TGone::Serial, TGone::Modem, TGone::Tcp),
                         [](const ::testing::TestParamInfo<TGone> &aInfo) {
                             return std::string(aInfo.param == TGone::Serial  ? "Serial"
                                                : aInfo.param == TGone::Modem ? "Modem"
                                                                              : "Tcp");
                         });

} // namespace
