// A read of an addressable panel as a technician does it: the panel added from the tree, Connect and
// then Read clicked on its Communication page, against the simulated panel over loopback.
#include "ProgramFixture.h"

#include "comm/uKAVSessionManager.h"
#include "devices/DefaultDevicesComponent.h"
#include "main/MainSession.h"
#include "main/MainWindowModel.h"
#include "main/forms/QELTForm.h"
#include "panels/KAVPanel.h"
#include "sim/SimFullPanel.h"

#include <QPushButton>

namespace qeltprogram {
namespace {

// The device catalogue's default devices are built with the catalogue, at start-up and aside, not
// when a read's first device record asks for one: that build took 30 ms and more of the window
// thread in the middle of the read's replies. The read brings its devices and builds none.
TEST_F(ProgramTest, AReadFindsTheDefaultDevicesBuiltAtStartUp)
{
    sim::TKAVWorld world(KAV_NRV);
    sim::TFullPanel full;
    QString error;
    ASSERT_TRUE(world.Valid(error) && sim::BuildFullPanel(world, full, error, 1, 3, 3)) << error.toStdString();
    sim::TPanelConfig config;
    config.Channel = uint8_t(KAV_NRV);
    config.TypeCode = 103; // WXLC
    config.Brand = 2;
    auto server = StartPanel(sim::TTransport::Tcp, config);
    server->Panel().SetContent(full.Content);
    server->Panel().SetDatabaseVersion(22);

    Edition(QStringLiteral("WXL-TOLC"));
    ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
    ASSERT_NE(DefaultDevices, nullptr);
    const int built = DefaultDevices->DefaultsBuilds();
    EXPECT_EQ(built, 1) << "built once, with the catalogue";
    const QString name = AddPanel({"Alpha"}, QStringLiteral("WXLC"));
    auto *panel = dynamic_cast<TKAVPanel *>(Model().Panel());
    ASSERT_NE(panel, nullptr);
    ConnectOverLoopback(*panel, server->TcpPort());
    panel->GetPropPanel()->SetPassword(QStringLiteral("8695"));
    panel->GetPropPanel()->SetDatabase_Version(QStringLiteral("22"));

    ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", name, "Communication"}));
    auto *sheet = Window().findChild<QWidget *>(QStringLiteral("tsKAVCommunication"));
    ASSERT_NE(sheet, nullptr);
    qelttest::TFormDriver page(*sheet);
    TMainSession &session = *Model().Session();
    page.Click("btnConnect");
    ASSERT_TRUE(WaitUntil([&] { return session.Manager().SMConnectionStatus() == ctConnected; }, 30000));
    ASSERT_TRUE(WaitUntil([&] { return page.Find<QPushButton>("btnReadFromPanel").isEnabled(); }));
    Answer(QMessageBox::No); // "Overwrite TOLC data with panel data?": the read stays in the actual panel
    page.Click("btnReadFromPanel");
    ASSERT_TRUE(WaitUntil([&] { return session.StatusLog().Contains(QStringLiteral("Read from panel complete")); },
                          60000));
    ASSERT_TRUE(WaitUntil([this] { return Answers().AnswersLeft() == 0; }));
    auto *actual = dynamic_cast<TKAVPanel *>(Model().ActualPanel());
    ASSERT_NE(actual, nullptr);
    EXPECT_EQ(actual->GetNumDevices(1), 6);
    EXPECT_EQ(DefaultDevices->DefaultsBuilds(), built) << "the read built the default devices";
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace
} // namespace qeltprogram
