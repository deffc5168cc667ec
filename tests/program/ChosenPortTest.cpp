// The COM port a technician chose for an addressable panel stays chosen while its adapter is
// unplugged: at the panel's opening, at the selection of its nodes (also with TCP/IP chosen), after a
// write that needs it and fails, after the diagnostics window, and at Exit. The inspector marks it
// "(not present)" meanwhile, and once the adapter is back the next write opens it.
//
// The bench has two adapters: COM1 reaches another panel, COM3 (the one chosen) this one. Each is a
// simulated panel on a pseudo-terminal, known to the program by a link named in the settings'
// ComPorts group, as a USB adapter's device is; unplugging removes the link, plugging puts it back.
#include "PortBench.h"

#include "foundation/KAVFiles.h"

#include <QDateTime>
#include <QFileInfo>

namespace qeltprogram {
namespace {

constexpr char kAbsentComPort[] = "COM3: No such file or directory";

class ChosenPortTest : public PortBench
{
protected:
    void SetUp() override
    {
        PortBench::SetUp();
        fOther = Serve();
        fThis = Serve();
        ASSERT_TRUE(fOther && fThis);
        NameAdapters({1, 3});
        ASSERT_TRUE(QFile::link(fOther->DevicePath(), Link(1)));
        Plug(true);
    }
    // COM3's adapter plugged in or pulled out.
    void Plug(bool aIn)
    {
        QFile::remove(Link(3));
        if (aIn) {
            ASSERT_TRUE(QFile::link(fThis->DevicePath(), Link(3)));
        }
    }

    // A first start with project "Alpha" holding the QYXF panel "PANEL1", to be reached on COM3 (as
    // a technician chose it, with its adapter plugged in), saved. The panel file's name.
    QString PanelOnCom3()
    {
        FirstStart("Alpha");
        const QString name = AddPanel({"Alpha"}, QStringLiteral("QYXF"));
        TKAVPanel *panel = Panel();
        EXPECT_TRUE(panel && name == QLatin1String("PANEL1"));
        if (!panel)
            return {};
        panel->GetPropPanel()->SetDatabase_Version(QStringLiteral("22")); // read before
        panel->GetPropPanel()->SetPassword(QStringLiteral("8695"));
        panel->GetPropPanel()->SetConnection_Type(ctComPort);
        panel->GetPropComPort()->SetCom_Port_Number(TComPort(3));
        Menu({"Project", "Save"});
        return KAVFiles->GetPanelFileName(name);
    }

    TComPort Port() const { return Panel() ? Panel()->GetPropComPort()->GetCom_Port_Number() : No_Active_ComPort; }

    // Once the adapter is back, a write opens COM3: this panel takes the blocks, the other none.
    void WriteReachesCom3()
    {
        Plug(true);
        const size_t before = fThis->Panel().Writes().size();
        ASSERT_NO_FATAL_FAILURE(Write());
        EXPECT_TRUE(LogText().contains("Write to panel complete")) << LogText().toStdString();
        EXPECT_GT(fThis->Panel().Writes().size(), before);
        EXPECT_TRUE(fOther->Panel().Requests().empty()) << "a write reached the panel on COM1";
        EXPECT_EQ(Port(), TComPort(3));
    }

    std::unique_ptr<sim::TPanelServer> fOther, fThis;
};

// The project opened with COM3's adapter pulled out: the panel opens with COM3, the inspector marks
// it, and a plain Exit leaves the panel's file as it was.
TEST_F(ChosenPortTest, OpenedWithTheAdapterOutThePortStaysAndExitLeavesTheFile)
{
    const QString file = PanelOnCom3();
    ASSERT_FALSE(file.isEmpty());
    ASSERT_NO_FATAL_FAILURE(Exit());
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    saved.close();
    ASSERT_TRUE(bytes.contains("ComPortNumber=\"COM3\""));
    // A time of its own, so that a file written again shows even with the same bytes (the suite's
    // clock stands still, and so would the panel's LastModified).
    const QDateTime stamped(QDate(2020, 1, 2), QTime(3, 4, 5), Qt::UTC);
    ASSERT_TRUE(saved.open(QIODevice::ReadWrite));
    ASSERT_TRUE(saved.setFileTime(stamped, QFileDevice::FileModificationTime));
    saved.close();

    Plug(false);
    ASSERT_NO_FATAL_FAILURE(StartAs());
    ASSERT_NO_FATAL_FAILURE(OpenProject("Alpha"));
    ClickNode({"Alpha", "PANEL1"});
    ASSERT_NE(Panel(), nullptr);
    EXPECT_EQ(Port(), TComPort(3));
    ShowComPortNode();
    EXPECT_EQ(ShownPort(), "COM3 (not present)");
    EXPECT_EQ(Port(), TComPort(3));
    ASSERT_NO_FATAL_FAILURE(Exit());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray after = saved.readAll();
    qsizetype at = 0;
    while (at < after.size() && at < bytes.size() && after[at] == bytes[at])
        ++at;
    EXPECT_EQ(after, bytes) << "Exit wrote a panel nobody saved; from byte " << at << ": "
                            << after.mid(std::max<qsizetype>(0, at - 40), 120).toStdString();
    EXPECT_EQ(QFileInfo(file).lastModified().toUTC(), stamped) << "Exit wrote the unchanged panel again";
}

// Unplugged while the program runs: the Communication node shown again (with TCP/IP chosen, and with
// the serial method) keeps COM3; a write fails with COM3's own message and reaches no other panel;
// once the adapter is back the next write goes to COM3.
TEST_F(ChosenPortTest, SelectionAndAFailedWriteKeepThePort)
{
    ASSERT_FALSE(PanelOnCom3().isEmpty());
    Plug(false);
    ClickNode({"Alpha", "PANEL1", "Communication", "TCP/IP"});
    ASSERT_EQ(Panel()->Connection_Type(), ctTcpIp);
    ClickNode({"Alpha", "PANEL1", "Contact"});
    ClickNode({"Alpha", "PANEL1", "Communication"});
    EXPECT_EQ(Port(), TComPort(3)) << "with TCP/IP chosen";
    ShowComPortNode();
    ASSERT_EQ(Panel()->Connection_Type(), ctComPort);
    EXPECT_EQ(Port(), TComPort(3));
    EXPECT_EQ(ShownPort(), "COM3 (not present)");

    ASSERT_NO_FATAL_FAILURE(Write());
    EXPECT_TRUE(LogText().contains(kAbsentComPort)) << LogText().toStdString();
    EXPECT_FALSE(LogText().contains("Write to panel complete"));
    EXPECT_TRUE(fOther->Panel().Requests().empty()) << "the write went to COM1";
    EXPECT_EQ(Port(), TComPort(3));
    EXPECT_EQ(ShownPort(), "COM3 (not present)");

    ASSERT_NO_FATAL_FAILURE(WriteReachesCom3());
    ShowComPortNode();
    EXPECT_EQ(ShownPort(), "COM3");
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// The adapter pulled out while the COM port is on show, then the diagnostics window opened and its
// Connect tried: afterwards the panel and the inspector still name COM3, and the write once it is
// back goes there.
TEST_F(ChosenPortTest, AfterTheDiagnosticsWindowThePortIsStillTheOneShown)
{
    ASSERT_FALSE(PanelOnCom3().isEmpty());
    ShowComPortNode();
    EXPECT_EQ(ShownPort(), "COM3");
    Plug(false);
    bool shown = false;
    On("FormDiagnostics", [&](QDialog &d) {
        shown = true;
        qelttest::TFormDriver(d).Click("btnConnect");
        EXPECT_TRUE(WaitUntil([&] { return LogText().contains(kAbsentComPort); }, kGuardMs))
            << LogText().toStdString();
        EXPECT_TRUE(
            WaitUntil([&] { return Model().Session()->Manager().SMConnectionStatus() == ctDisconnected; }));
        d.close();
    });
    Menu({"Tools", "Status / Diagnostics"});
    ASSERT_TRUE(WaitUntil([&] { return shown && !ShownWindows().contains("FormDiagnostics"); }, kGuardMs));
    ASSERT_TRUE(WaitUntil([&] { return Inspector().isVisible(); }));
    EXPECT_EQ(Port(), TComPort(3));
    EXPECT_EQ(ShownPort(), "COM3 (not present)");
    EXPECT_TRUE(fOther->Panel().Requests().empty());

    ASSERT_NO_FATAL_FAILURE(WriteReachesCom3());
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace
} // namespace qeltprogram
