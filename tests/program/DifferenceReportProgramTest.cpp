// The addressable difference report as a technician gets it: the panel written to the simulated
// panel, the project's copy changed, then Reports > Panel > Difference Report with a read from the
// panel; the report read from the preview the program opens.
#include "ProgramFixture.h"

#include "comm/KAVPanelCodes.h"
#include "devices/DefaultDevicesComponent.h"
#include "devices/PropDevice.h"
#include "foundation/QELTGlobal.h"

#include "comm/KAVCommStatusLog.h"
#include "main/MainSession.h"
#include "main/MainWindowModel.h"
#include "panels/KAVPanel.h"
#include "reports/ReportPages.h"
#include "reports/ReportPreviewModel.h"
#include "reports/forms/ReportPreviewForm.h"

namespace qeltprogram {
namespace {

// The first model of the catalogue's entries (of one address only, for a module).
TDeviceModel FirstModel(const QList<TDefaultDeviceEntry> &aEntries, bool aSingleAddress)
{
    for (const TDefaultDeviceEntry &e : aEntries)
        if (e.Device && (!aSingleAddress || DefaultDevices->GetModelNumAddress(qint32(e.Device->GetModel())) <= 1))
            return e.Device->GetModel();
    return ILLEGAL;
}

// A device that differs only in its serial number and short address (no row of this brand family
// prints either) is left out with its header; a module the project no longer has, and one the panel
// does not have yet, are listed.
TEST_F(ProgramTest, TheDifferenceReportListsOneSidedDevicesAndNoEmptyHeaders)
{
    ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
    AddPanel({"Alpha"}, "QYXF");
    auto *panel = dynamic_cast<TKAVPanel *>(Model().Panel());
    ASSERT_NE(panel, nullptr);
    QList<TDefaultDeviceEntry> detectors, modules;
    DefaultDevices->GetAllDetectors(detectors);
    DefaultDevices->GetAllModules(modules);
    const TDeviceModel detector = FirstModel(detectors, false), module = FirstModel(modules, true);
    ASSERT_NE(detector, ILLEGAL);
    ASSERT_NE(module, ILLEGAL);
    for (int address : {1, 2})
        ASSERT_NE(panel->AddDevice(1, address, detector, true, 1), nullptr) << address;
    for (int address : {201, 202})
        ASSERT_NE(panel->AddDevice(1, address, module, true, 1), nullptr) << address;

    sim::TPanelConfig config;
    config.TypeCode = ExpectedPanelTypeCode(QYXF);
    auto server = StartPanel(sim::TTransport::Tcp, config);
    server->Panel().SetDatabaseVersion(22);
    panel->GetPropPanel()->SetDatabase_Version(QStringLiteral("22"));
    panel->GetPropPanel()->SetPassword(QStringLiteral("8695"));
    ConnectOverLoopback(*panel, server->TcpPort());
    Menu({"Project", "Save"});

    // The write validates the project first: the report of the modules' correlations, and the
    // question whether to go on.
    On("FormReportPreview", [](QDialog &d) { d.close(); });
    Answer(QMessageBox::Yes);
    Answer(QMessageBox::Yes); // connect
    Answer(QMessageBox::No);  // the communication settings' address kept
    Menu({"Communication", "Write To Panel"});
    ASSERT_TRUE(WaitUntil([&] { return !server->Panel().Writes().isEmpty(); }, kGuardMs))
        << Answers().Boxes.join('|').toStdString();
    const auto log = [this] { return Model().Session()->StatusLog().Texts().join('\n'); };
    ASSERT_TRUE(WaitUntil([&] { return log().contains("Disconnected..."); }, kGuardMs)) << log().toStdString();
    Answers().TakeBoxes();

    // The project's copy: detector 1 with another serial number and short address, module 202 gone,
    // module 203 new.
    TPropDevice *changed = panel->GetDeviceByAddr(1, 1);
    ASSERT_NE(changed, nullptr);
    changed->SetSerial_Number(QStringLiteral("1234567890"));
    changed->SetShort_Address(changed->GetShort_Address() + 7);
    panel->DeleteDevice(1, 202, true);
    ASSERT_EQ(panel->GetDeviceByAddr(1, 202), nullptr);
    ASSERT_NE(panel->AddDevice(1, 203, module, true, 1), nullptr);
    Menu({"Project", "Save"});

    QString report;
    On("FormReportPreview", [&report](QDialog &d) {
        report = static_cast<TFormReportPreview &>(d).Model().Pages().Dump();
        d.close();
    });
    Answer(QMessageBox::Yes); // read from the panel
    Answer(QMessageBox::Yes); // connect
    Menu({"Reports", "Panel", "Difference Report"});
    ASSERT_TRUE(WaitUntil([&] { return !report.isEmpty(); }, kGuardMs)) << log().toStdString() << "\n"
                                                                        << Answers().Boxes.join('|').toStdString();
    // The loop's devices as printed: each address entry with the rows under it (page breaks, and the
    // headings repeated after them, left out).
    QStringList lines;
    for (const QString &line : report.split('\n'))
        if (!line.startsWith("QRBandPageFooter") && !line.startsWith("--- page")
            && !line.section(':', 0, 0).endsWith("Continued"))
            lines << line;
    const qsizetype loop = lines.indexOf("QRBandSection: Loop");
    ASSERT_GE(loop, 0) << report.toStdString();
    std::map<QString, QStringList> devices;
    QString address;
    for (qsizetype i = loop + 1; i < lines.size() && !lines[i].startsWith("QRBandSection"); ++i) {
        if (lines[i].startsWith("QRBandEntry: Address | "))
            address = lines[i].section(" | ", 1);
        else if (lines[i].startsWith("QRBandDifference: ") && !address.isEmpty())
            devices[address] << lines[i].mid(18);
        else if (lines[i].startsWith("QRBandRule"))
            address.clear();
    }
    EXPECT_FALSE(devices.contains("001")) << "serial number and short address only: " << report.toStdString();
    for (const char *same : {"002", "201"})
        EXPECT_FALSE(devices.contains(same)) << same;
    // A module on one side only: its model on that side, nothing on the other.
    ASSERT_TRUE(devices.contains("202")) << "on the panel only: " << report.toStdString();
    EXPECT_TRUE(devices["202"].first().startsWith("Model | ") && devices["202"].first().endsWith(" | "))
        << devices["202"].join('\n').toStdString();
    ASSERT_TRUE(devices.contains("203")) << "in the project only: " << report.toStdString();
    EXPECT_TRUE(devices["203"].first().startsWith("Model |  | ")) << devices["203"].join('\n').toStdString();
    EXPECT_EQ(report.count("QRBandEntry: Address"), 2) << "no address printed without rows";
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace
} // namespace qeltprogram
