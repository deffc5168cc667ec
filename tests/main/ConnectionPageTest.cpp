// The Communication page over the connection control, against the simulated panel: the method
// clicks, the hints, and what the status window shows of the link's packets.
#include "SessionCommandsRig.h"

#include "main/forms/KAVCommunicationPage.h"
#include "support/FormDriver.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>

using qelttest::TFormDriver;
using rwtest::TSessionRig;

namespace {

TEST(ConnectionPage, AnotherMethodWhileConnectedDisconnectsFirstTheSameOneNever)
{
    TSessionRig rig;
    ASSERT_TRUE(rig.Ready()) << rig.Error.toStdString();
    TConnectionControl &control = *rig.Control;
    rig.Configured->GetPropComPort()->SetCom_Port_Number(TComPort(3)); // chosen while its adapter was there
    TKAVCommunicationPage page(control, *rig.Commands);
    TFormDriver drive(page);
    page.show();
    EXPECT_EQ(control.Controls().MethodIndex, int(ctTcpIp));
    EXPECT_FALSE(drive.Visible("lblKAVCommRS232Enable"));
    ASSERT_TRUE(rig.Connect());
    DrainEvents();
    EXPECT_EQ(drive.Text("btnConnect"), QStringLiteral("Disconnect"));

    // The method already stored: nothing happens.
    drive.Click("rbMethod2");
    DrainEvents();
    EXPECT_EQ(rig.State(), ctConnected);

    rig.Manager().OnConfiguration_UploadReady() = [] {};
    drive.Click("rbMethod1");
    EXPECT_NE(rig.State(), ctConnected);
    EXPECT_FALSE(rig.Manager().OnConfiguration_UploadReady());
    EXPECT_EQ(rig.Configured->Connection_Type(), ctComPort);
    EXPECT_TRUE(drive.Visible("lblKAVCommRS232Enable"));
    EXPECT_TRUE(drive.Text("lblKAVCommRS232Enable").startsWith(QStringLiteral("Set \"Printer/VQB\" type")));
    ASSERT_TRUE(WaitFor([&] { return rig.State() == ctDisconnected; }, kGuardMs));
    DrainEvents();
    EXPECT_EQ(drive.Text("btnConnect"), QStringLiteral("Connect"));
    EXPECT_TRUE(drive.Enabled("btnReadFromPanel"));
    // No serial port on the machine now: the port chosen stays.
    EXPECT_EQ(rig.Configured->GetPropComPort()->GetCom_Port_Number(), TComPort(3));

    // The pointer over the write button shows the password hint; over the page it goes.
    QWidget &write = *page.findChild<QWidget *>(QStringLiteral("btnWriteToPanel"));
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), write.mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(&write, &enter);
    EXPECT_TRUE(drive.Visible("lblKAVCommPassword"));
    QMouseEvent move(QEvent::MouseMove, QPointF(400, 300), page.mapToGlobal(QPointF(400, 300)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&page, &move);
    EXPECT_FALSE(drive.Visible("lblKAVCommPassword"));
}

// With the packets shown in the status window, the access code never appears there.
TEST(ConnectionPage, PacketDumpInTheStatusWindowHidesTheCode)
{
    TSessionRig rig;
    ASSERT_TRUE(rig.Ready()) << rig.Error.toStdString();
    rig.Settings->SetDisplayPacket(true);
    ASSERT_TRUE(rig.Connect());
    DrainEvents();
    const QString shown = rig.Session->StatusLog().Texts().join(u'\n') + rig.Control->Controls().StatusText;
    EXPECT_FALSE(shown.contains(QStringLiteral("8695")));
    EXPECT_FALSE(shown.contains(QStringLiteral("38363935"))); // nor as hex
    EXPECT_TRUE(shown.contains(QStringLiteral("[**]"))) << shown.toStdString();
}

} // namespace

namespace {

// The toggle while a connect is under way only says so; a failed connect returns the controls to
// ready; the firmware separator follows the setting each time the menu opens.
TEST(ConnectionPage, ToggleWhileConnectingFailedConnectAndFirmwareSeparator)
{
    TSessionRig rig;
    ASSERT_TRUE(rig.Ready()) << rig.Error.toStdString();
    TConnectionControl &control = *rig.Control;
    rig.Server.reset(); // nobody answers: the connect fails
    control.Connect_Disconnect();
    EXPECT_EQ(rig.State(), ctTryingToConnect);
    EXPECT_EQ(control.Controls().ConnectCaption, QStringLiteral("Disconnect"));
    EXPECT_FALSE(control.Controls().KAVConnectEnabled);
    EXPECT_FALSE(control.Controls().ReadEnabled);
    control.Connect_Disconnect();
    EXPECT_EQ(rig.Prompt.Informed.value(0), QStringLiteral("Trying to connect. Please Wait..."));
    ASSERT_TRUE(WaitFor([&] { return rig.State() == ctDisconnected; }, kGuardMs));
    DrainEvents();
    EXPECT_EQ(control.Controls().ConnectCaption, QStringLiteral("Connect"));
    EXPECT_TRUE(control.Controls().KAVConnectEnabled);
    EXPECT_FALSE(control.Controls().KAVDisconnectEnabled);
    EXPECT_TRUE(control.Controls().ReadEnabled);

    for (const bool firmware : {true, false}) {
        rig.Settings->SetFirmware(firmware);
        control.mnuKAVCommunicationClick();
        EXPECT_EQ(control.Controls().FirmwareSeparatorVisible, firmware);
    }
}

} // namespace
