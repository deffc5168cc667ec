// What the owner of the conventional link sees of a session (the main window asks it before the
// panel is left or saved): an operation is under way from the dial until its end, the line being set
// up for it included; a modem call left up after it keeps the session under way until it is hung up.
// The pause after the ports of a link just made are set up, and a serial line that waits for
// nothing, are neither. A hang-up while the line is being set up for a read stops the read there,
// told in its closing line, and the panel hears nothing of it.
#include "ConvLinkFixture.h"

#include <QRegularExpression>

namespace {

class ConvLinkUnderWayTest : public ConvLinkFixture
{
protected:
    // Operation and session under way, as "operation/session".
    QString UnderWay() const
    {
        return QStringLiteral("%1/%2").arg(fLink->OperationUnderWay()).arg(fLink->SessionUnderWay());
    }
};

TEST_F(ConvLinkUnderWayTest, ASerialReadFromItsDialToItsEnd)
{
    TCommunication &link = SerialLink();
    EXPECT_EQ(UnderWay(), "0/0") << "a link just made";
    link.SetCommand(3);
    link.Dial();
    EXPECT_EQ(UnderWay(), "1/1") << "the read's first request waits for its reply";
    ASSERT_TRUE(WaitEnd());
    EXPECT_TRUE(fRec.contains("update"));
    EXPECT_EQ(UnderWay(), "0/0") << "a serial line that waits for nothing";
}

TEST_F(ConvLinkUnderWayTest, AModemCallLeftUpAfterAWriteIsASessionUntilItIsHungUp)
{
    TCommunication &link = ModemLink();
    EXPECT_EQ(UnderWay(), "0/0");
    link.SetCommand(2);
    link.Dial();
    EXPECT_EQ(UnderWay(), "1/1") << "the line being set up for the dial";
    ASSERT_TRUE(WaitEnd());
    EXPECT_TRUE(fRec.contains("download"));
    EXPECT_EQ(UnderWay(), "0/1") << "the call stays up";
    link.HangUp();
    EXPECT_EQ(UnderWay(), "0/0");
}

TEST_F(ConvLinkUnderWayTest, AHangUpWhileTheLineIsSetUpStopsTheRead)
{
    TCommunication &link = SerialLink();
    link.ClosePort(); // the next dial sets the line up first
    const int requests = fSim->RequestCount();
    link.SetCommand(3);
    link.Dial();
    EXPECT_EQ(UnderWay(), "1/1") << "the read waits for its line";
    link.HangUp();
    EXPECT_EQ(UnderWay(), "0/0");
    EXPECT_EQ(fRec.filter(QRegularExpression("^info:Read from panel")),
              QStringList{"info:Read from panel stopped."});
    EXPECT_EQ(fRec.filter(QRegularExpression("^short:")), QStringList{"short:read"});
    ASSERT_TRUE(fClock.Settle());
    EXPECT_EQ(fSim->RequestCount(), requests) << "the stopped read still reached the panel";
}

} // namespace
