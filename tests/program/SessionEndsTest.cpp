// Every end of a session with a panel that stops answering is told: a write or a read against a panel
// that freezes (then Cancel and Yes), whose program ends (the connection closes), that accepts the
// connection and never answers, or whose replies are lost on the way back. Each ends with its closing
// lines, which name what the panel may now hold; Close then closes the window, the status bar says
// "Disconnected...", and no message box comes twice. A write or a read whose every block went through
// stays complete, in its colour, whatever the end of the session met, which is told on its own line.
#include "FullPanelServer.h"
#include "ProgramFixture.h"

#include "comm/KAVCommStatusLog.h"
#include "comm/uKAVSessionManager.h"
#include "editors/forms/ObjectInspectorForm.h"
#include "foundation/KAVFiles.h"
#include "main/MainSession.h"
#include "main/MainWindowModel.h"
#include "main/forms/QELTForm.h"
#include "panels/KAVPanel.h"
#include "sim/SimFullPanel.h"

#include <QApplication>
#include <QFile>
#include <QNetworkInterface>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTcpServer>
#include <QTextBlock>

#include <utility>
#include <vector>
#include <QTest>

namespace qeltprogram {
namespace {

// RepliesLate: every reply leaves twice the time-out late; ShiftedTags: every reply carries another
// tag; TerminateReply: every block goes through, and the end of the session is answered otherwise
// than 0, or not at all.
enum class TEnd { Frozen, PeerCloses, SilentPort, RepliesLost, RepliesLate, ShiftedTags, TerminateReply };

constexpr int kEndsReplyTimeOut = 1500; // ms, the tests' reply time-out
// The time a session may wait on its clock (Clock()) for an end: a request is given up after its
// three transmissions, the end of the session after its own time-out.
constexpr int kEndsBound = 3 * kEndsReplyTimeOut + kEndsReplyTimeOut + 500;
// From the terminate's arrival, its time-out.
constexpr int kTerminateBound = kEndsReplyTimeOut + 500;

struct TEndCase
{
    const char *Name;
    bool Write;
    TEnd End;
    // TerminateReply: the reply to the end of the session (hex; "never": none), and the line that
    // tells it.
    const char *Terminate = nullptr;
    const char *Said = nullptr;
};

// A failing row is named in words.
void PrintTo(const TEndCase &aCase, std::ostream *aOut)
{
    *aOut << aCase.Name;
}

std::string CaseName(const ::testing::TestParamInfo<TEndCase> &aInfo)
{
    return aInfo.param.Name;
}

class SessionFixture : public ProgramTest
{
protected:
    // The WXL edition with project "Alpha" and a WXLC reached over TCP/IP at the simulated panel (one
    // loop of three detectors and three modules, every reply aReplyDelayMs late), on aListen.
    void PanelAndServer(int aReplyDelayMs, const QHostAddress &aListen = QHostAddress(QHostAddress::LocalHost))
    {
        // Short time-outs: a panel that stops answering is given up within seconds.
        LinkTimings().ReplyTimeOut = kEndsReplyTimeOut;
        LinkTimings().TcpConnectTimeOut = 5000;
        QString error;
        ASSERT_TRUE(StartFullPanel(fWorld, fServer, error, aReplyDelayMs, aListen)) << error.toStdString();

        Edition(QStringLiteral("WXL-TOLC"));
        ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
        fName = AddPanel({"Alpha"}, QStringLiteral("WXLC"));
        TKAVPanel *panel = Panel();
        ASSERT_NE(panel, nullptr);
        ConnectOverLoopback(*panel, fServer->TcpPort());
        if (aListen != QHostAddress(QHostAddress::LocalHost)) {
            const quint32 ip = aListen.toIPv4Address();
            panel->GetPropTCPIP()->SetIP1(int(ip >> 24));
            panel->GetPropTCPIP()->SetIP2(int(ip >> 16 & 0xFF));
            panel->GetPropTCPIP()->SetIP3(int(ip >> 8 & 0xFF));
            panel->GetPropTCPIP()->SetIP4(int(ip & 0xFF));
        }
        panel->GetPropPanel()->SetPassword(QStringLiteral("8695"));
        panel->GetPropPanel()->SetDatabase_Version(QStringLiteral("22"));
        Menu({"Project", "Save"});
    }
    // Write To Panel: the validation report closed, written all the same, connected, and (once
    // connected) the connection address left as the panel has it.
    void Write(bool aConnects)
    {
        On("FormReportPreview", [](QDialog &d) { d.close(); });
        Answer(QMessageBox::Yes); // written all the same
        Answer(QMessageBox::Yes); // connect
        if (aConnects)
            Answer(QMessageBox::No); // the connection address
        Menu({"Communication", "Write To Panel"});
    }
    void Read()
    {
        Answer(QMessageBox::Yes); // connect
        Menu({"Communication", "Read From Panel"});
    }
    TKAVPanel *Panel() const { return dynamic_cast<TKAVPanel *>(Model().Panel()); }
    TKAVSessionManager &Manager() const { return Model().Session()->Manager(); }
    TKAVCommStatusLog &Log() const { return Model().Session()->StatusLog(); }
    QStringList Lines() const { return Log().Texts(); }
    QString LogText() const { return Lines().join('\n'); }
    QString StatusBar() const { return Window().statusBar()->currentMessage(); }
    bool Ended() const { return Log().MultiButton() == TMultiButton::mbClose; }
    static QWidget *StatusWindow()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("CommStatusForm"))
                return w;
        return nullptr;
    }
    static void PressMulti() { qelttest::TFormDriver(*StatusWindow()).Click("btnMulti"); }
    QByteArray PanelFile() const
    {
        QFile f(KAVFiles->GetPanelFileName(fName));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    std::unique_ptr<sim::TKAVWorld> fWorld;
    std::unique_ptr<sim::TPanelServer> fServer;
    QString fName;
};

class SessionEndsTest : public SessionFixture, public ::testing::WithParamInterface<TEndCase>
{
protected:
    // Every block goes through, and the panel answers the end of the session otherwise than 0 (a
    // refusal, a status the session does not know, nothing) or not at all: the write is complete, the
    // read is offered to the project (answered No: the panel file stays); both end by themselves, in
    // the time the end of a session may take. The end of the session is told on a line of its own,
    // and the completion keeps its colour.
    void EndsAfterTheEndOfTheSession(const TEndCase &aCase, const QByteArray &aFileBefore)
    {
        const bool aWrite = aCase.Write;
        if (QByteArray(aCase.Terminate) == "never")
            fServer->Panel().SetTerminateSilent();
        else
            fServer->Panel().SetTerminateReply(QByteArray::fromHex(aCase.Terminate));
        if (aWrite) {
            Write(true);
        } else {
            Answer(QMessageBox::Yes); // connect
            Answer(QMessageBox::No);  // "Overwrite TOLC data with panel data?"
            Menu({"Communication", "Read From Panel"});
        }
        // The last request is the terminate: from its arrival the end must come within its bound.
        ASSERT_TRUE(WaitUntil(
            [&] {
                const QList<QByteArray> r = fServer->Panel().Requests();
                return !r.isEmpty() && uint8_t(r.constLast()[3]) == 133;
            },
            kGuardMs))
            << LogText().toStdString();
        const qint64 terminateAt = Clock().Now();
        ASSERT_TRUE(WaitUntil([&] { return Ended(); }, kGuardMs)) << LogText().toStdString();
        EXPECT_LE(Clock().Now() - terminateAt, kTerminateBound);
        ASSERT_TRUE(WaitUntil([&] { return Manager().SMConnectionStatus() == ctDisconnected; }));
        ASSERT_TRUE(Settle());
        const QStringList lines = Lines();
        const QString complete =
            aWrite ? QStringLiteral("Write to panel complete") : QStringLiteral("Read from panel complete");
        const qsizetype said = lines.indexOf(QString::fromLatin1(aCase.Said));
        ASSERT_GE(said, 0) << LogText().toStdString();
        EXPECT_GT(lines.indexOf(complete), said) << LogText().toStdString();
        // The completion in its own colour (blue), whatever the end of the session met.
        ASSERT_NE(StatusWindow(), nullptr);
        auto &view = qelttest::TFormDriver(*StatusWindow()).Find<QPlainTextEdit>("EventLog");
        bool shown = false;
        for (QTextBlock b = view.document()->firstBlock(); b.isValid(); b = b.next())
            if (b.text() == complete) {
                shown = true;
                EXPECT_EQ(b.begin().fragment().charFormat().foreground().color(), QColor(0, 0, 255));
            }
        EXPECT_TRUE(shown) << "no line " << complete.toStdString();
        EXPECT_TRUE(Log().SaveEnabled());
        // The session's last line: a read that went through says so after "Disconnected...".
        EXPECT_EQ(StatusBar(), aWrite ? "Disconnected..." : "Configuration Upload Complete");
        EXPECT_TRUE(Inspector().isVisible() && !Inspected().isEmpty())
            << "the inspector is empty after the end of the session";
        if (aWrite) {
            EXPECT_FALSE(LogText().contains(QStringLiteral("Write to panel failed."))) << LogText().toStdString();
        } else {
            EXPECT_TRUE(WaitUntil([&] {
                return Answers().Asked.contains("Overwrite TOLC data with panel data?");
            })) << "the read was lost: "
                << LogText().toStdString();
            EXPECT_EQ(PanelFile(), aFileBefore) << "the panel file was replaced though the overwrite was refused";
        }
        for (const char *item : {"Connect", "Read From Panel", "Write To Panel"})
            EXPECT_TRUE(MenuAvailable({"Communication", item})) << item;
        ASSERT_TRUE(StatusWindow() && StatusWindow()->isVisible());
        PressMulti(); // Close
        EXPECT_FALSE(StatusWindow()->isVisible());
        ASSERT_NO_FATAL_FAILURE(Exit());
    }
};

TEST_P(SessionEndsTest, IsToldWithWhatThePanelMayHold)
{
    const TEndCase c = GetParam();
    ASSERT_NO_FATAL_FAILURE(PanelAndServer(c.End == TEnd::SilentPort ? 0 : 20));
    const QByteArray fileBefore = PanelFile();
    ASSERT_FALSE(fileBefore.isEmpty());
    if (c.End == TEnd::SilentPort)
        fServer->Freeze(true); // the connection is taken, and nothing ever answers
    const int boxesBefore = int(Answers().Boxes.size());
    if (c.End == TEnd::TerminateReply) {
        ASSERT_NO_FATAL_FAILURE(EndsAfterTheEndOfTheSession(c, fileBefore));
        return;
    }
    if (c.Write)
        Write(c.End != TEnd::SilentPort);
    else
        Read();

    // The session is under way, then the panel stops answering.
    qint64 faultAt = -1; // on the session's clock
    if (c.End != TEnd::SilentPort) {
        ASSERT_TRUE(WaitUntil(
            [&] {
                return c.Write ? fServer->Panel().Writes().size() >= 5 : fServer->Panel().RequestCount() >= 12;
            },
            kGuardMs))
            << LogText().toStdString();
        switch (c.End) {
        case TEnd::Frozen:
            fServer->Freeze(true);
            Answer(QMessageBox::Yes); // "Are you sure that you want to disconnect?"
            PressMulti();             // Cancel
            break;
        case TEnd::PeerCloses: fServer->CloseLink(); break;
        case TEnd::RepliesLost: fServer->Panel().SetDropReplies(true); break;
        case TEnd::RepliesLate: fServer->Panel().SetLateFrom(0, 2 * kEndsReplyTimeOut); break;
        case TEnd::ShiftedTags: fServer->Panel().SetTagShift(1); break;
        case TEnd::SilentPort:
        case TEnd::TerminateReply: break;
        }
        faultAt = Clock().Now();
    }
    ASSERT_TRUE(WaitUntil([&] { return Ended(); }, kGuardMs)) << LogText().toStdString();
    // A panel that answers, but never in time or never under the request's tag, is given up as a
    // silent one is: after the request's transmissions.
    if (c.End == TEnd::RepliesLate || c.End == TEnd::ShiftedTags) {
        EXPECT_LE(Clock().Now() - faultAt, kEndsBound) << LogText().toStdString();
        EXPECT_LE(Log().RetryCount(), 2) << LogText().toStdString();
    }
    ASSERT_TRUE(WaitUntil([&] { return Manager().SMConnectionStatus() == ctDisconnected; }));
    // Whatever the program still had to do comes now: nothing more may be added after the end.
    ASSERT_TRUE(Settle());
    const QStringList lines = Lines();
    EXPECT_TRUE(Log().SaveEnabled());
    // The inspector shows the selected node again, as after a completed write.
    EXPECT_TRUE(Inspector().isVisible() && !Inspected().isEmpty())
        << "the inspector is empty after the end of the session";
    // The technician can go on: connect, read and write again.
    for (const char *item : {"Connect", "Read From Panel", "Write To Panel"})
        EXPECT_TRUE(MenuAvailable({"Communication", item})) << item;
    const QString verb = c.Write ? QStringLiteral("Write to panel") : QStringLiteral("Read from panel");
    const QString outcome = c.End == TEnd::Frozen ? QStringLiteral(" stopped.") : QStringLiteral(" failed.");
    const qsizetype at = lines.lastIndexOf(verb + outcome);
    ASSERT_GE(at, 0) << LogText().toStdString();
    const QStringList closing = lines.mid(at + 1);
    EXPECT_EQ(StatusBar(), "Disconnected...");
    // The closing lines show whole at the window's width.
    auto &view = qelttest::TFormDriver(*StatusWindow()).Find<QPlainTextEdit>("EventLog");
    const qreal room = view.viewport()->width() - 2 * view.document()->documentMargin();
    for (QTextBlock b = view.document()->lastBlock(); b.isValid(); b = b.previous()) {
        const QFont font = b.begin().fragment().charFormat().font().resolve(view.font());
        EXPECT_LE(QFontMetricsF(font).horizontalAdvance(b.text()), room) << b.text().toStdString();
        if (b.text() == verb + outcome)
            break;
    }

    if (c.Write) {
        // A frozen panel wakes and handles what waited for it: it then holds what it may hold.
        if (c.End == TEnd::Frozen)
            fServer->Freeze(false);
        ASSERT_TRUE(Settle());
        const QStringList stored = StoredBlocks(fServer->Panel());
        if (stored.isEmpty()) {
            EXPECT_EQ(closing, QStringList{"No block was written."}) << LogText().toStdString();
        } else {
            // The last block acknowledged, and the one sent whose reply never came: the last the
            // panel holds.
            ASSERT_FALSE(closing.isEmpty()) << LogText().toStdString();
            const QString sentLine = stored.constLast() + QStringLiteral(" was sent; the panel may hold it.");
            const QString ackedLine = QStringLiteral("Last block acknowledged: %1.");
            // A panel that closes its end may do so with the next block already on its way to it, unread:
            // that block was sent, and the panel may not hold it. Which of the two it is depends on how far
            // the machine had got when the panel closed.
            QString unread;
            const QString mayHold = QStringLiteral(" was sent; the panel may hold it.");
            if (c.End == TEnd::PeerCloses && closing.size() == 2 && closing.constLast().endsWith(mayHold)
                && !stored.contains(closing.constLast().chopped(mayHold.size()))) {
                unread = closing.constLast().chopped(mayHold.size());
                EXPECT_EQ(closing.constFirst(), ackedLine.arg(stored.constLast())) << LogText().toStdString();
            } else if (closing.constLast() == sentLine) {
                if (stored.size() > 1) {
                    EXPECT_EQ(closing, (QStringList{ackedLine.arg(stored.at(stored.size() - 2)), sentLine}));
                } else {
                    EXPECT_EQ(closing, QStringList{sentLine});
                }
            } else {
                EXPECT_EQ(closing, QStringList{ackedLine.arg(stored.constLast())}) << LogText().toStdString();
            }
            // The log names no block as sent that the panel never received.
            for (const QString &line : lines) {
                if (line.startsWith(QStringLiteral("Send")) && line.contains(QStringLiteral(" for Loop "))) {
                    const QString block = line.mid(line.indexOf(QStringLiteral("Loop ")));
                    EXPECT_TRUE(stored.contains(block) || block == unread)
                        << line.toStdString() << " was logged but never reached the panel";
                }
            }
        }
        if (c.End == TEnd::SilentPort) {
            EXPECT_TRUE(stored.isEmpty());
        }
    } else {
        EXPECT_TRUE(closing.isEmpty()) << LogText().toStdString();
        EXPECT_FALSE(Answers().Asked.contains("Overwrite TOLC data with panel data?"));
        EXPECT_EQ(PanelFile(), fileBefore) << "the configuration was replaced by a read that did not end";
    }
    // One box an error, none twice.
    const QStringList boxes = Answers().Boxes.mid(boxesBefore);
    QStringList notices;
    for (const QString &box : boxes)
        if (!Answers().Asked.contains(box))
            notices << box;
    EXPECT_LE(notices.size(), 1) << notices.join(" | ").toStdString();
    EXPECT_EQ(notices.size(), c.End == TEnd::PeerCloses ? 1 : 0) << notices.join(" | ").toStdString();

    // Close closes the window.
    ASSERT_TRUE(StatusWindow()->isVisible());
    PressMulti();
    EXPECT_FALSE(StatusWindow()->isVisible());
    ASSERT_NO_FATAL_FAILURE(Exit());
}

INSTANTIATE_TEST_SUITE_P(Ends, SessionEndsTest,
                         ::testing::Values(TEndCase{"WriteFrozen", true, TEnd::Frozen},
                                           TEndCase{"WritePeerCloses", true, TEnd::PeerCloses},
                                           TEndCase{"WriteSilentPort", true, TEnd::SilentPort},
                                           TEndCase{"WriteRepliesLost", true, TEnd::RepliesLost},
                                           TEndCase{"ReadFrozen", false, TEnd::Frozen},
                                           TEndCase{"ReadPeerCloses", false, TEnd::PeerCloses},
                                           TEndCase{"ReadSilentPort", false, TEnd::SilentPort},
                                           TEndCase{"ReadRepliesLost", false, TEnd::RepliesLost},
                                           TEndCase{"WriteRepliesLate", true, TEnd::RepliesLate},
                                           TEndCase{"ReadRepliesLate", false, TEnd::RepliesLate},
                                           TEndCase{"WriteShiftedTags", true, TEnd::ShiftedTags},
                                           TEndCase{"ReadShiftedTags", false, TEnd::ShiftedTags},
                                           TEndCase{"WriteTerminateUnexpected", true, TEnd::TerminateReply, "01",
                                                    "(INFO) Unexpected reply to Terminate Communications: 01"},
                                           TEndCase{"ReadTerminateUnexpected", false, TEnd::TerminateReply, "01",
                                                    "(INFO) Unexpected reply to Terminate Communications: 01"},
                                           TEndCase{"WriteTerminateRefused", true, TEnd::TerminateReply, "ff03",
                                                    "(INFO) The panel refused to end the session (code 3)."},
                                           TEndCase{"ReadTerminateRefused", false, TEnd::TerminateReply, "ff03",
                                                    "(INFO) The panel refused to end the session (code 3)."},
                                           TEndCase{"WriteTerminateEmpty", true, TEnd::TerminateReply, "",
                                                    "(INFO) Empty reply to Terminate Communications"},
                                           TEndCase{"WriteTerminateNeverAnswered", true, TEnd::TerminateReply,
                                                    "never",
                                                    "(INFO) The panel did not confirm the end of the session."}),
                         CaseName);

// The machine is too busy to run the panel's side for three reply time-outs in the middle of a write
// (as a loaded machine, or one under a sanitizer, may be): the replies come when it goes on, and the
// write completes without a retry, each block sent once. It takes real time: the panel's thread really
// stops for the three time-outs, which no test clock can pass over.
using StalledMachineTest = SessionFixture;

TEST_F(StalledMachineTest, AWriteCompletesWithoutRetries)
{
    ASSERT_NO_FATAL_FAILURE(PanelAndServer(20));
    Write(true);
    ASSERT_TRUE(WaitUntil([&] { return fServer->Panel().Writes().size() >= 3; }, kGuardMs))
        << LogText().toStdString();
    fServer->Stall(3 * kEndsReplyTimeOut);
    ASSERT_TRUE(WaitUntil([&] { return Ended(); }, kGuardMs)) << LogText().toStdString();
    const QStringList lines = Lines();
    EXPECT_TRUE(lines.contains(QStringLiteral("Write to panel complete"))) << LogText().toStdString();
    EXPECT_EQ(Log().RetryCount(), 0) << LogText().toStdString();
    EXPECT_FALSE(LogText().contains(QStringLiteral("Retransmitting"))) << LogText().toStdString();
    const QList<QByteArray> requests = fServer->Panel().Requests();
    for (qsizetype i = 1; i < requests.size(); ++i) { // the status polls aside, which ask the same each time
        if (quint8(requests[i][3]) != 129) {
            EXPECT_NE(requests[i].mid(3), requests[i - 1].mid(3)) << "request " << i << " was sent twice";
        }
    }
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// A panel is reached directly, whatever proxy the environment names (as it often does on a company
// laptop): the simulated panel at an address of this machine's network (loopback is never proxied, so
// it cannot show this), with every proxy variable pointing at a port where nothing listens.
class DirectLinkTest : public SessionFixture
{
protected:
    void TearDown() override
    {
        for (const auto &[name, value] : fSaved)
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        SessionFixture::TearDown();
    }
    void SetEnv(const char *aName, const QByteArray &aValue)
    {
        fSaved.emplace_back(aName, qgetenv(aName));
        if (aValue.isNull())
            qunsetenv(aName);
        else
            qputenv(aName, aValue);
    }
    std::vector<std::pair<const char *, QByteArray>> fSaved;
};

TEST_F(DirectLinkTest, ReachesAPanelOnTheNetworkPastAProxyOfTheEnvironment)
{
    QHostAddress address;
    for (const QHostAddress &a : QNetworkInterface::allAddresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback() && !a.isLinkLocal()) {
            address = a;
            break;
        }
    if (address.isNull())
        GTEST_SKIP()
            << "this machine has no network address but loopback (KAVPortTest checks the socket asks for no proxy)";
    QTcpServer closed; // a port where nothing listens once it is closed
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const QByteArray proxy = "http://127.0.0.1:" + QByteArray::number(closed.serverPort());
    closed.close();
    for (const char *name : {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"})
        SetEnv(name, proxy);
    for (const char *name : {"no_proxy", "NO_PROXY"})
        SetEnv(name, QByteArray());

    ASSERT_NO_FATAL_FAILURE(PanelAndServer(0, address));
    Menu({"Communication", "Connect"});
    ASSERT_TRUE(WaitUntil([&] { return Manager().SMConnectionStatus() == ctConnected; }, kGuardMs))
        << LogText().toStdString();
    EXPECT_GT(fServer->Connections(), 0);
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace
} // namespace qeltprogram
