// The write to an addressable panel against the simulated panel over a loopback socket: a real
// panel object with its devices, its blocks encoded by the panel's own encoders, every request in
// order, the deletes, the receiver and user-key blocks by database version, and the end of the
// operation (never success after a failure).
#include "KAVSessionFixture.h"

#include "comm/KAVWriteChain.h"
#include "devices/PropDevice.h"
#include "devices/BlockCopy.h"
#include "devices/CatalogFixture.h"
#include "devices/DefaultDevicesComponent.h"
#include "devices/DeviceRecordCatalog.h"
#include "file_formats/IKAVPanel.h"
#include "file_formats/StatusComponent.h"
#include "foundation/Crypto.h"
#include "foundation/XMLTemplatesKAV.h"
#include "panels/KAVInternalPoint.h"
#include "panels/KAVPanel.h"
#include "panels/KAVPanelModels.h"
#include "panels/PanelReports.h"
#include "property_model/EnumInfo.h"

#include "support/ScopedValue.h"
#include "support/TestFiles.h"
#include "support/TestProjectFolder.h"

#include <QDir>
#include <QFile>

namespace {

using namespace IKAVPanel;

class TNoReports final : public TReportHost
{
public:
    void ShowReport(const TReportRequest &) override {}
};

// The configured panel as the session sees it: the link's settings of the fixture's fake (the
// simulated panel's address), everything else from the real panel object.
class TWritePanel final : public TKAVSessionPanel
{
public:
    TWritePanel(TKAVSessionPanel &aLink, TKAVPanel &aPanel) : fLink(aLink), fPanel(aPanel) {}
    TKAVPanel *KAVPanel() override { return &fPanel; }
    TConnectionType Connection_Type() const override { return fLink.Connection_Type(); }
    QString Password() const override { return fLink.Password(); }
    TPanelType PanelType() const override { return fPanel.PanelType(); }
    int Com_Port_Number() const override { return fLink.Com_Port_Number(); }
    TBaudRate Baud() const override { return fLink.Baud(); }
    int IP1() const override { return fLink.IP1(); }
    int IP2() const override { return fLink.IP2(); }
    int IP3() const override { return fLink.IP3(); }
    int IP4() const override { return fLink.IP4(); }
    int TCP_IP_Port() const override { return fLink.TCP_IP_Port(); }
    QString Phone_Number() const override { return fLink.Phone_Number(); }
    QString Panel_Name() const override { return fPanel.Panel_Name(); }
    QString Database_Version() const override { return fPanel.Database_Version(); }
    void SetDatabase_Version(const QString &Value) override { fPanel.SetDatabase_Version(Value); }
    void SetFirmware_Version(const QString &Value) override { fPanel.SetFirmware_Version(Value); }
    int Refresh_Rate(TConnectionType Connection) const override { return fLink.Refresh_Rate(Connection); }

private:
    TKAVSessionPanel &fLink;
    TKAVPanel &fPanel;
};

// One device of the configured panel.
struct TDeviceSpec
{
    int Loop;
    int Address;
    TDeviceModel Model;
};

// A request as the panel received it: the command, and for a write its kind, loop and device id.
struct TRequest
{
    int Command;
    int Kind = -1;
    int Loop = -1;
    int Id = -1;
    bool operator==(const TRequest &) const = default;
};
std::ostream &operator<<(std::ostream &os, const TRequest &r)
{
    return os << '{' << r.Command << ' ' << r.Kind << ' ' << r.Loop << ' ' << r.Id << '}';
}
TRequest Write(int kind, int loop, int id)
{
    return {131, kind, loop, id};
}
TRequest Range(int category)
{
    return {159, category, -1, -1};
}
TRequest ValidList(int loop)
{
    return {156, loop, -1, -1};
}

class KAVWriteChainTest : public SessionFixture
{
protected:
    static void SetUpTestSuite()
    {
        sKeyDir = new QTemporaryDir;
        InitCrypto(sKeyDir->path());
    }
    static void TearDownTestSuite()
    {
        FreeCrypto();
        delete sKeyDir;
        sKeyDir = nullptr;
    }

    void SetUp() override
    {
        SessionFixture::SetUp();
        ASSERT_TRUE(Project.IsValid());
        ASSERT_TRUE(Folder.Written);
        Builder.SetChannel(KAV_NRV);
        Builder.Initialize(false);
        Records = std::make_unique<TDeviceRecordCatalog>(Builder.Catalog(), Folder.Files);
    }

    void TearDown() override
    {
        if (HasFailure())
            std::cerr << "Lines: " << Lines.join(QLatin1Char('|')).toStdString() << '\n';
        Chain.reset();
        SessionFixture::TearDown();
        WritePanel.reset();
        Panel.reset();
    }

    // A new panel of aModel with aLoops loops and these devices, opened as the main window does.
    void MakePanel(TPanelType aModel, int aLoops, std::initializer_list<TDeviceSpec> aDevices)
    {
        const QString file = Project.Files().GetPanelFileName(QStringLiteral("P1"));
        const QString text = BuildNewKAVPanelXML(QStringLiteral("P1"), EnumName(aModel),
                                                 QDateTime::currentDateTime(), {"8695", "7581", "5986"},
                                                 [](const QString &p) { return EncryptWithInstallKey(p); });
        qelttest::WriteWholeFile(file, text.toLatin1());
        const IXMLKAVPanel root = LoadKAVPanel(file);
        root->SetByName("NumberOfLoop", QString::number(aLoops));
        QString error;
        ASSERT_TRUE(root->OwnerDocument().Save(error)) << error.toStdString();
        Panel = MakeKAVPanel(aModel, Deps);
        ASSERT_TRUE(Panel->OpenPanel(file)) << Panel->GetLastError().toStdString();
        Panel->Initialize();
        // Each device carries its loop as its card address, as one read from a panel does (the
        // record and its copy are named by it).
        for (const TDeviceSpec &d : aDevices) {
            TPropDevice *device = Panel->AddDevice(d.Loop, d.Address, d.Model, true, 1);
            ASSERT_TRUE(device) << d.Address;
            device->SetCard_Address(d.Loop);
        }
        WritePanel = std::make_unique<TWritePanel>(fHost.Expected, *Panel);
        TKAVWriteChainEnvironment env;
        env.Copies = &Copies;
        env.Records = Records.get();
        env.Files = &Folder.Files;
        Chain = std::make_unique<TKAVWriteChain>(*fSession, env);
        // The configuration check's start step, passed.
        fSession->SetStartStep(TKAVOperation::opConfigurationDownload, [this] { Chain->Start(); });
    }

    // Connects to the simulated panel with the real panel as the configured one, then takes the
    // panel to database version aVersion (the check of the firmware passes at 22 only).
    void ConnectAt(int aVersion, sim::TPanelConfig config = {})
    {
        StartServer(sim::TTransport::Tcp, config);
        fSession->ConnectToPanel(&fHost.Mapping, &fHost.Actual, &fHost.Diagnostic, WritePanel.get(),
                                 fHost.DisplayInfo, [] {});
        ASSERT_TRUE(WaitState(ctConnected));
        fHost.Actual.DBVersion = QString::number(aVersion);
        Panel->SetDatabase_Version(QString::number(aVersion));
        Lines.clear();
        fHost.Calls.clear();
        RequestsBefore = fServer->Panel().RequestCount();
    }

    // Every range reply says: no internal points.
    void NoInternalPoints() { fServer->Panel().SetReply(159, QByteArray::fromHex("00ffff0000")); }
    // The valid device list of every loop: these device indices configured.
    void PanelLists(std::initializer_list<int> aConfigured)
    {
        QByteArray list(84, '\0');
        for (const int n : aConfigured)
            list[1 + n / 8] = char(uint8_t(list[1 + n / 8]) | (0x80 >> (n % 8)));
        fServer->Panel().SetReply(156, list);
    }

    // Runs the write; true when it ended (Ready or a failure handled).
    bool RunWrite()
    {
        fSession->Configuration_Download([this] { ++WriteReady; });
        return WaitFor([&] {
            return WriteReady > 0
                   || (fSession->SessionError() && fSession->SMConnectionStatus() == ctDisconnected);
        });
    }

    // The requests of the write, in order (the connect's are left out; status polls are none while
    // a reply is pending).
    QList<TRequest> WriteRequests() const
    {
        QList<TRequest> out;
        const QList<QByteArray> all = fServer->Panel().Requests();
        for (qsizetype i = RequestsBefore; i < all.size(); ++i) {
            const QByteArray &r = all[i];
            const int cmd = uint8_t(r[3]);
            if (cmd == 131)
                out << Write(uint8_t(r[4]), uint8_t(r[5]), uint8_t(r[6]) << 8 | uint8_t(r[7]));
            else if (cmd == 159 || cmd == 156)
                out << TRequest{cmd, uint8_t(r[4]), -1, -1};
            else if (cmd != 129 && cmd != 133)
                out << TRequest{cmd};
        }
        return out;
    }

    QByteArray Copy(const QString &aName) const
    {
        QFile f(Copies.FilePath(TBlockCopyFolder::Downloaded, aName));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static QTemporaryDir *sKeyDir;
    TTestProjectFolder Project;
    TBuiltInFolder Folder;
    TDefaultDevices Builder{Folder.Files};
    qelttest::TScopedValue<TDefaultDevices *> ScopedCatalogue{DefaultDevices, &Builder};
    qelttest::TScopedValue<TChannel> ScopedChannel{CurrentChannel, KAV_NRV};
    std::unique_ptr<TDeviceRecordCatalog> Records;
    TStatus StatusObject;
    TNoReports Reports;
    TPanelDeps Deps{Project.Files(), fPrompt, StatusObject, Reports};
    QTemporaryDir Data;
    TBlockCopies Copies{Data.path()};
    std::unique_ptr<TKAVPanel> Panel;
    std::unique_ptr<TWritePanel> WritePanel;
    std::unique_ptr<TKAVWriteChain> Chain;
    qsizetype RequestsBefore = 0;
    int WriteReady = 0;
};

QTemporaryDir *KAVWriteChainTest::sKeyDir = nullptr;

// The panel lists devices 0 and 5 on loop 1 while the configuration has only the device at address
// 1: its record goes as DeviceID 0, then one delete record for address 6 (DeviceID 5); loop 2 has
// the same list and one configured device at 6, so only index 0 (address 1) is deleted there.
TEST_F(KAVWriteChainTest, DeletesWhatThePanelHoldsAndTheConfigurationLacks)
{
    MakePanel(WXLC, 2, {{1, 1, KOVA_VQ11}, {2, 6, KOVA_VM29}});
    ConnectAt(22);
    NoInternalPoints();
    PanelLists({0, 5});
    ASSERT_TRUE(RunWrite());
    EXPECT_FALSE(fSession->SessionError());
    EXPECT_EQ(WriteReady, 1);
    const QList<TRequest> requests = WriteRequests();
    ASSERT_GE(requests.size(), 8);
    QList<TRequest> loops;
    for (const TRequest &r : requests)
        if (r.Command == 156 || (r.Command == 131 && r.Kind == 2))
            loops << r;
    EXPECT_EQ(loops, (QList<TRequest>{ValidList(1), Write(2, 1, 0), Write(2, 1, 5), ValidList(2), Write(2, 2, 5),
                                      Write(2, 2, 0)}));
    EXPECT_EQ(fServer->Panel().Block(2, 1, 0), Copy(TBlockCopies::DeviceFileName(1, 1)));
    EXPECT_EQ(fServer->Panel().Block(2, 2, 0), Copy(TBlockCopies::DeviceFileName(2, 1)));
    EXPECT_TRUE(Lines.contains(QStringLiteral("Deleting Device Configuration Loop 1 Device Index 6")));
}

} // namespace
