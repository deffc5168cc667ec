// A modem that comes back: the KROC written over the modem, the modem then unplugged (its
// pseudo-terminal removed, as a USB modem pulled out) and plugged back under the same name. The
// next write dials it and completes; it used to end within a second with "Transmission Failed",
// nothing reaching the modem and no reason named.
#include "ConvProgramBench.h"

#include "support/PluggedModemLine.h"

namespace qeltprogram {
namespace {

class LineComesBackTest : public ConvPanelsProgramTest
{
protected:
    // The modem's control lines, which a pseudo-terminal does not carry, reach the modem plugged in
    // now (the last one served).
    TPluggedModemLine PluggedModem{[this] { return Servers.empty() ? nullptr : Servers.back().get(); }};
};

TEST_F(LineComesBackTest, AModemPluggedBackAfterAWriteIsDialledByTheNextWrite)
{
    auto &modem = Serve(KROC, sim::TTransport::Modem, 1);
    ASSERT_NO_FATAL_FAILURE(NameAdapter(modem, 1));
    ASSERT_NO_FATAL_FAILURE(OlderProject());
    ASSERT_NE(Model().Communication(), nullptr);
    Model().Communication()->MainPort().SetLine(&PluggedModem);
    Model().Communication()->AnswerPort().SetLine(&PluggedModem);
    ASSERT_NO_FATAL_FAILURE(KROPhoneNumber());
    ASSERT_NO_FATAL_FAILURE(ChoosePort(1, false));
    Menu({"Communication", "Write to Panel"});
    ASSERT_NO_FATAL_FAILURE(WaitForTheWrite(kKRO));
    ASSERT_TRUE(modem.Carrier()) << "the call is still up, as the technician left it";

    Unplug(modem, 1);
    DrainEvents(); // whatever the program notices of it by itself
    ASSERT_NO_FATAL_FAILURE(PlugBack(KROC, 1, sim::TTransport::Modem));
    sim::TPanelServer &back = *Servers.back();
    const int requests = Sims[KROC]->RequestCount();
    Menu({"Communication", "Write to Panel"});
    const auto &tree = Driver().Find<QTreeWidget>(QStringLiteral("fcTVProject"));
    ASSERT_TRUE(WaitUntil(
        [&] {
            // The log starts anew with the dial.
            return CommLog().contains("Transmission Failed")
                   || (CommLog().contains("DIALER Download Successful") && tree.currentItem()
                       && tree.currentItem()->text(0) == QLatin1String(kKRO));
        },
        kGuardMs))
        << CommLog().toStdString();
    const QString log = CommLog();
    EXPECT_FALSE(log.contains("Transmission Failed")) << log.toStdString();
    EXPECT_TRUE(log.contains("Dialing 5551234")) << log.toStdString();
    EXPECT_TRUE(log.contains("DIALER Download Successful")) << log.toStdString();
    EXPECT_EQ(back.ModemCommands().filter(QStringLiteral("ATDT")), QStringList{"ATDT5551234"})
        << "the modem plugged back was not dialled: " << back.ModemCommands().join('|').toStdString();
    EXPECT_GT(Sims[KROC]->RequestCount(), requests) << "the panel was not reached again";
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace
} // namespace qeltprogram
