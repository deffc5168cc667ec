// A new addressable panel has no COM port chosen: it offers the first port the machine has, which the
// inspector shows as the panel's port and a write goes through (it used to fail with "Active ComPort
// not available" until a port was picked). The offered port reaches the panel's file only when the
// technician saves: opening the panel, Exit without an edit and the write leave the file as it was,
// and a new panel's first Exit (which writes the panel's completed document) stores no port. (With no
// port present nothing is offered: the panels' own tests, as the machine's own ports cannot be taken
// away here.)
//
// The port is a simulated panel on a pseudo-terminal, known to the program as COM1 by a link named in
// the settings' ComPorts group, as a USB adapter's device is (a port of the machine itself takes the
// next number).
#include "PortBench.h"

#include "support/TestFiles.h"

#include <QFileInfo>

namespace qeltprogram {
namespace {

class OfferedPortTest : public PortBench
{
protected:
    void SetUp() override
    {
        PortBench::SetUp();
        fServer = Serve();
        ASSERT_TRUE(fServer);
        NameAdapters({1});
        ASSERT_TRUE(QFile::link(fServer->DevicePath(), Link()));
    }
    QString Link() const { return PortBench::Link(1); }

    std::unique_ptr<sim::TPanelServer> fServer;
};

TEST_F(OfferedPortTest, ANewPanelOffersThePortPresentAndStoresItWhenTheTechnicianSaves)
{
    ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
    ASSERT_EQ(AddPanel({"Alpha"}, QStringLiteral("QYXF")), "PANEL1");
    ASSERT_NE(Panel(), nullptr);
    ASSERT_EQ(Panel()->Connection_Type(), ctComPort) << "a new panel is reached over a serial line";
    ShowComPortNode();
    EXPECT_EQ(ShownPort().toStdString(), "COM1");
    EXPECT_EQ(Panel()->Com_Port_Number(), 1);
    ASSERT_NO_FATAL_FAILURE(Exit());
    const QString file = Data("Projects/Alpha/01_00_00/PANEL1.XML");
    const QByteArray bytes = qelttest::ReadWholeFile(file);
    ASSERT_TRUE(bytes.contains("ComPortNumber=\"No_Active_ComPort\"")) << "stored without the technician's save";

    // A time of its own, so that a file written again shows even with the same bytes.
    const QDateTime stamped(QDate(2020, 1, 2), QTime(3, 4, 5), Qt::UTC);
    {
        QFile saved(file);
        ASSERT_TRUE(saved.open(QIODevice::ReadWrite)
                    && saved.setFileTime(stamped, QFileDevice::FileModificationTime));
    }
    const auto unchanged = [&](const char *aAfter) {
        EXPECT_TRUE(qelttest::ReadWholeFile(file) == bytes) << "the panel's file written by " << aAfter;
        EXPECT_EQ(QFileInfo(file).lastModified().toUTC(), stamped) << "the panel's file written by " << aAfter;
    };
    // Offered again when opened; Exit without an edit writes nothing.
    ASSERT_NO_FATAL_FAILURE(StartAs());
    ASSERT_NO_FATAL_FAILURE(OpenProject("Alpha"));
    ShowComPortNode();
    EXPECT_EQ(ShownPort().toStdString(), "COM1");
    ASSERT_NO_FATAL_FAILURE(Exit());
    unchanged("opening the panel and Exit");

    // The technician's edits (the panel's database version and code) and a write through the port
    // offered: the file stays as it was until the technician saves, and the save stores the port.
    ASSERT_NO_FATAL_FAILURE(StartAs());
    ASSERT_NO_FATAL_FAILURE(OpenProject("Alpha"));
    ShowComPortNode();
    Panel()->GetPropPanel()->SetDatabase_Version(QStringLiteral("22")); // read before
    Panel()->GetPropPanel()->SetPassword(QStringLiteral("8695"));
    ASSERT_NO_FATAL_FAILURE(Write());
    EXPECT_TRUE(LogText().contains("Write to panel complete")) << LogText().toStdString();
    EXPECT_FALSE(fServer->Panel().Writes().empty()) << "nothing reached the panel on COM1";
    unchanged("the write");
    ShowComPortNode();
    EXPECT_EQ(ShownPort().toStdString(), "COM1");
    Menu({"Project", "Save"});
    EXPECT_TRUE(qelttest::ReadWholeFile(file).contains("ComPortNumber=\"COM1\"")) << "the save did not store it";
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace
} // namespace qeltprogram
