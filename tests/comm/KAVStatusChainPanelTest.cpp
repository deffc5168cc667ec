// The mapping and diagnostics reads into real panel objects: the panel block the simulated panel
// serves (encoded from a configured panel of two loops) replaces the receiving panel's settings
// and devices, the device walk follows the loops of that block, and each installed device lands in
// the receiving panel (marked not reconciled by the mapping read).
#include "KAVStatusChainFixture.h"

#include "devices/CatalogFixture.h"
#include "devices/DefaultDevicesComponent.h"
#include "devices/PropDevice.h"
#include "diagnostics/DiagnosticsPresenter.h"
#include "diagnostics/MappingEnvironment.h"
#include "diagnostics/uDiagnostics_Advanced.h"
#include "diagnostics/uDiagnostics_MappingErrors.h"
#include "file_formats/IKAVPanel.h"
#include "foundation/Crypto.h"
#include "foundation/XMLTemplatesKAV.h"
#include "panels/KAVPanel.h"
#include "panels/KAVPanelModels.h"
#include "panels/PanelReports.h"
#include "property_model/EnumInfo.h"
#include "property_model/StatusComponent.h"
#include "sim/SimSessionPanel.h"
#include "support/SuiteCrypto.h"
#include "support/TestFiles.h"
#include "support/TestProjectFolder.h"

#include <QBuffer>
#include <QFileInfo>

namespace {

using TNoReports = sim::TNoReports;

using TPanelEnd = sim::TLinkedSessionPanel;

// An installed-device reply: device aAddress of model aModel, model address 1.
QByteArray Installed(int aAddress, TDeviceModel aModel)
{
    QByteArray reply(126, '\0');
    reply[8] = char(aAddress);
    reply[15] = char(int(aModel));
    reply[46] = 1;
    return reply;
}

class KAVStatusChainPanelTest : public StatusChainFixture
{
protected:
    static void SetUpTestSuite() { qelttest::TSuiteCrypto::Start(); }
    static void TearDownTestSuite() { qelttest::TSuiteCrypto::Stop(); }
    void SetUp() override
    {
        StatusChainFixture::SetUp();
        ASSERT_TRUE(Project.IsValid());
        ASSERT_TRUE(Folder.Written);
        Builder.SetChannel(KAV_NRV);
        Builder.Initialize(false);
        Catalogue = &Builder;
        MakeChains(0); // the loops of the panel objects
    }
    // A new panel aName of model WXLC with aLoops loops.
    std::unique_ptr<TKAVPanel> NewPanel(const QString &aName, int aLoops)
    {
        const QString file = Project.Files().GetPanelFileName(aName);
        const QString text =
            BuildNewKAVPanelXML(aName, EnumName(WXLC), QDateTime::currentDateTime(), {"8695", "7581", "5986"},
                                [](const QString &p) { return EncryptWithInstallKey(p); });
        qelttest::WriteWholeFile(file, text.toLatin1());
        const IKAVPanel::IXMLKAVPanel root = LoadKAVPanel(file);
        root->SetByName("NumberOfLoop", QString::number(aLoops));
        QString error;
        EXPECT_TRUE(root->OwnerDocument().Save(error)) << error.toStdString();
        std::unique_ptr<TKAVPanel> panel = MakeKAVPanel(WXLC, Deps);
        EXPECT_TRUE(panel->OpenPanel(file)) << panel->GetLastError().toStdString();
        panel->Initialize();
        return panel;
    }

    // Connects with Receiving as the mapping and the diagnostic panel; the simulated panel serves
    // the panel block of a configured panel of two loops.
    void ConnectWithPanels(TKAVPanel &Receiving)
    {
        std::unique_ptr<TKAVPanel> source = NewPanel(QStringLiteral("Source"), 2);
        source->SetDatabase_Version(QStringLiteral("22"));
        QBuffer block;
        block.open(QIODevice::WriteOnly);
        QString error;
        ASSERT_TRUE(source->SaveToStream(block, fCopies, error)) << error.toStdString();
        StartScripted();
        Sim().SetBlock(0, 0, 0, block.data());
        QByteArray list(84, '\0');
        list[1] = char(0x80);  // configured index 0
        list[44] = char(0x40); // installed index 9
        Sim().SetReply(156, list);
        Script(151, {Installed(1, KOVA_VQ11), Installed(10, KOVA_VQ12), Installed(1, KOVA_VQ11),
                     Installed(10, KOVA_VQ12)});
        Sim().SetReply(154, QByteArray(12, '\x22'));
        Sim().SetReply(155, QByteArray(20, '\x33'));
        fEnd = std::make_unique<TPanelEnd>(fHost.Expected, Receiving);
        fSession->ConnectToPanel(fEnd.get(), &fHost.Actual, fEnd.get(), &fHost.Expected, fHost.DisplayInfo, [] {});
        ASSERT_TRUE(WaitState(ctConnected));
        fSession->PanelStatusTimer().Stop();
        fFirstRequest = Sim().RequestCount();
        Lines.clear();
    }

    TBuiltInFolder Folder;
    TDefaultDevices Builder{Folder.Files};
    TTestProjectFolder Project;
    TStatus StatusObject;
    TNoReports NoReports;
    TPanelDeps Deps{Project.Files(), fPrompt, StatusObject, NoReports, {}, {}, &Builder, KAV_NRV};
    std::unique_ptr<TPanelEnd> fEnd;
};


TEST_F(KAVStatusChainPanelTest, MappingReadFillsTheMappingPanelFromThePanelsBlock)
{
    std::unique_ptr<TKAVPanel> mapping = NewPanel(QStringLiteral("P1"), 1);
    ASSERT_TRUE(mapping->AddDevice(1, 50, KOVA_VQ11, true, 1)); // a device the panel does not have
    ConnectWithPanels(*mapping);
    fSession->Mapping_Upload([this] { ++Ready; });
    ASSERT_TRUE(WaitFor([&] { return Ready > 0; }));

    EXPECT_EQ(mapping->NumOfLoop(), 2);
    EXPECT_EQ(RequestText(), "129: 132:00000000 156:01 151:010000 151:010009 156:02 151:020000 151:020009");
    EXPECT_FALSE(mapping->FindDevice(1, 50));
    for (int loop : {1, 2})
        for (int address : {1, 10}) {
            TPropDevice *device = nullptr;
            ASSERT_TRUE(mapping->FindDevice(loop, address, device)) << loop << " " << address;
            EXPECT_FALSE(device->GetReconciled());
        }
    EXPECT_FALSE(fSession->SessionError());
}

TEST_F(KAVStatusChainPanelTest, DiagnosticsReadFollowsTheLoopsOfThePanelsBlock)
{
    std::unique_ptr<TKAVPanel> diagnostic = NewPanel(QStringLiteral("P1"), 1);
    ConnectWithPanels(*diagnostic);
    fSession->PanelDiagnostic_Upload([this] { ++Ready; });
    ASSERT_TRUE(WaitFor([&] { return Ready > 0; }));
    EXPECT_EQ(diagnostic->NumOfLoop(), 2);
    EXPECT_EQ(RequestsOf(154), 2);
    EXPECT_EQ(RequestsOf(155), 32);
    EXPECT_EQ(RequestsOf(151), 4);
    EXPECT_EQ(diagnostic->Database_Version().toStdString(), "22");
    TPropDevice *device = nullptr;
    ASSERT_TRUE(diagnostic->FindDevice(2, 10, device));
}

// The loop map's Retrieve Data over the simulated panel: the log line comes before the save, and the
// map is rebuilt from the posted message with the devices the read brought.
TEST_F(KAVStatusChainPanelTest, LoopMapRetrieveDataLogsSavesAndRebuilds)
{
    std::unique_ptr<TKAVPanel> mapping = NewPanel(QStringLiteral("P1"), 1);
    std::unique_ptr<TKAVPanel> expected = NewPanel(QStringLiteral("P2"), 2);
    ConnectWithPanels(*mapping);
    std::vector<QString> order;
    TMapEnvironment env = KAVMapEnvironment(*expected, *mapping, KAV_NRV, false);
    const auto save = env.SaveActualPanel;
    env.SaveActualPanel = [&](QString &aError) {
        order.push_back(QStringLiteral("save"));
        return save(aError);
    };
    env.StatusLog = [&](const QString &aLine) { order.push_back(aLine); };
    env.StartMappingRead = [this](std::function<void()> aReady, std::function<void(bool)>) {
        return fSession->Mapping_Upload(std::move(aReady));
    };
    TMapPresenter map(env, fPrompt);
    int rebuilt = 0;
    map.OnMapRebuilt = [&] { ++rebuilt; };
    map.Show(7 + 77 * 3, 60);
    EXPECT_EQ(map.Map()->MapObjCount(), 0);
    map.RetrieveData();
    EXPECT_EQ(rebuilt, 1) << "the map kept the devices the read replaces"; // its start lets go of them
    rebuilt = 0;
    ASSERT_TRUE(WaitFor([&] { return rebuilt > 0; }));
    EXPECT_EQ(order, (std::vector<QString>{"Mapping upload successful", "save"}));
    EXPECT_EQ(map.Map()->MapObjCount(), 2);
    EXPECT_TRUE(map.Cell(3, 1).Text.startsWith(QLatin1String("10\r\n")));
    EXPECT_EQ(map.Cell(1, 1).Background, QColor(128, 128, 128)); // the replies report no communication
}

// The diagnostics window's read over the simulated panel: the page control disabled while it runs and
// enabled at its Ready; then the diagnostic panel, ".DME" and ".DMC" saved (the errors stored before
// the read are gone from the file) and the devices the read brought listed and recorded. A read
// that never reaches its Ready (the connect declined) keeps the stored errors on disk and on show.
TEST_F(KAVStatusChainPanelTest, DiagnosticsWindowReadSavesItsDocumentsOnReady)
{
    std::unique_ptr<TKAVPanel> diagnostic = NewPanel(QStringLiteral("P1"), 1);
    const TKAVFiles &files = Project.Files();
    bool upload = true;
    TDiagnosticsHost host;
    host.CurrentPanelName = [] { return QStringLiteral("P1"); };
    host.DiagnosticsUpload = [&](std::function<void()> aReady) {
        return !upload || fSession->PanelDiagnostic_Upload(std::move(aReady));
    };
    host.DiagnosticPanel = [&]() -> TKAVPanelDevices * { return diagnostic.get(); };
    host.SaveDiagnosticPanel = [&](QString &aError) {
        aError = diagnostic->GetLastError();
        return diagnostic->SavePanel();
    };
    TDiagnosticsEnvironment env;
    env.DataFolder = Folder.Dir.path();
    env.DatabaseVersion = [] { return 22; };
    env.Channel = [] { return KAV_NRV; };
    struct TKeepers
    {
        ~TKeepers()
        {
            TPanelStatus::FreeInstance();
            TLoopProgress::FreeInstance();
            TMappingError::FreeInstance();
            TMessageCounter::FreeInstance();
            TAnalogStatus::FreeInstance();
            DeviceStatusHistory.reset();
        }
    } keepers;
    TDiagnosticsPresenter presenter(host, env, files, fPrompt);
    ASSERT_TRUE(presenter.SetDiagnosticsPanel(QStringLiteral("P1"))) << presenter.Error().toStdString();
    ASSERT_TRUE(presenter.InitializeDiagnostics()) << presenter.Error().toStdString();
    const QString dme = files.GetDiagMappingErrorsFileName(QStringLiteral("P1"));
    QByteArray reply(30, '\x07');
    reply[0] = 1; // loop 1
    TMappingError::Instance().FromStream(reply);
    TMappingError::Instance().Save();
    const QByteArray stored = qelttest::ReadWholeFile(dme);

    upload = false; // the connect declined: no read, no Ready
    presenter.ReadDiagnosticsFromPanel();
    EXPECT_FALSE(presenter.PageControlEnabled());
    presenter.DiagnosticsReadEnded();
    EXPECT_TRUE(presenter.PageControlEnabled());
    EXPECT_EQ(qelttest::ReadWholeFile(dme), stored);
    EXPECT_FALSE(presenter.MappingErrorLists()[0].Items.empty());

    ConnectWithPanels(*diagnostic);
    upload = true;
    presenter.ReadDiagnosticsFromPanel();
    EXPECT_FALSE(presenter.PageControlEnabled()) << "disabled while the read runs";
    ASSERT_TRUE(WaitFor([&] { return !presenter.Reading(); }, kGuardMs));
    EXPECT_TRUE(presenter.PageControlEnabled());
    EXPECT_EQ(presenter.Error(), QString());
    EXPECT_NE(qelttest::ReadWholeFile(dme), stored);
    EXPECT_TRUE(QFileInfo::exists(files.GetDiagMessageCountersFileName(QStringLiteral("P1"))));
    // Every loop the read reached is listed and recorded, though only loop 1 was ticked at show: two
    // devices on each of two loops (the simulated replies give all one serial number: one entry).
    EXPECT_EQ(presenter.DeviceStatusList().Items.size(), 4u);
    EXPECT_EQ(presenter.DeviceCountersText(), QStringLiteral("4/0/0"));
    const IXMLDeviceStatusHistoryType history =
        LoadDeviceStatusHistory(files.GetDiagDeviceStatusHistory(QStringLiteral("P1")));
    ASSERT_EQ(history->Count(), 1);
    EXPECT_EQ(history->DeviceStatus(0)->Count(), 4);
    EXPECT_EQ(presenter.DeviceList().Items.size(), 1u);
}

} // namespace
