// The write to an addressable panel against the simulated panel over a loopback socket: a real
// panel object with its devices, its blocks encoded by the panel's own encoders, every request in
// order, the deletes, the receiver and user-key blocks by database version, and the end of the
// operation (never success after a failure).
#include "KAVSessionFixture.h"

#include "comm/KAVPanelCodes.h"
#include "comm/KAVWriteChain.h"
#include "comm/KAVWriteValidation.h"
#include "devices/BlockCopy.h"
#include "devices/CatalogFixture.h"
#include "devices/DefaultDevicesComponent.h"
#include "devices/DeviceRecordCatalog.h"
#include "devices/PropDevice.h"
#include "file_formats/IKAVPanel.h"
#include "foundation/Crypto.h"
#include "foundation/XMLTemplatesKAV.h"
#include "panels/KAVInternalPoint.h"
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
#include <QDir>
#include <QFile>

namespace {

using namespace IKAVPanel;

using TNoReports = sim::TNoReports;

using TWritePanel = sim::TLinkedSessionPanel;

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
    static void SetUpTestSuite() { qelttest::TSuiteCrypto::Start(); }
    static void TearDownTestSuite() { qelttest::TSuiteCrypto::Stop(); }

    void SetUp() override
    {
        SessionFixture::SetUp();
        ASSERT_TRUE(Project.IsValid());
        ASSERT_TRUE(Folder.Written);
        Builder.SetChannel(KAV_NRV);
        Builder.Initialize(false);
        Records = std::make_unique<TDeviceRecordCatalog>(Builder.Catalog(), Folder.Files);
        // The fixture's display handler, then the test's own hook.
        fHost.DisplayInfo = [this, shown = fHost.DisplayInfo](const QString &Text, bool PopUp) {
            shown(Text, PopUp);
            if (OnLine)
                OnLine(Text);
        };
    }

    void TearDown() override
    {
        if (HasFailure())
            std::cerr << "Lines: " << Lines.join(QLatin1Char('|')).toStdString() << '\n';
        Check.reset();
        Chain.reset();
        SessionFixture::TearDown();
        WritePanel.reset();
        Panel.reset();
    }

    // A new panel of aModel with aLoops loops and these devices, opened as the main window does.
    // aWithCheck: the write starts after the configuration check, as in the program; otherwise at
    // once (a check that has passed).
    void MakePanel(TPanelType aModel, int aLoops, std::initializer_list<TDeviceSpec> aDevices,
                   bool aWithCheck = false)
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
        env.Channel = [] { return KAV_NRV; };
        Chain = std::make_unique<TKAVWriteChain>(*fSession, env);
        if (aWithCheck) {
            // The configuration check's start step, which starts the write once every rule passed.
            TKAVWriteValidationEnvironment check;
            check.Host = &fHost;
            check.StatusLog = &fLog;
            check.StartWrite = [this] { Chain->Start(); };
            check.Channel = [] { return KAV_NRV; };
            Check = std::make_unique<TKAVWriteValidation>(*fSession, check);
        } else {
            // A check that has passed.
            fSession->SetStartStep(TKAVOperation::opConfigurationDownload, [this] { Chain->Start(); });
        }
    }

    // Connects to the simulated panel with the real panel as the configured one, then takes the
    // panel to database version aVersion (the check of the firmware passes at 22 only).
    void ConnectAt(int aVersion, sim::TPanelConfig config = {})
    {
        config.TypeCode = ExpectedPanelTypeCode(Panel->PanelType());
        StartServer(sim::TTransport::Tcp, config);
        fSession->ConnectToPanel(&fHost.Mapping, &fHost.Actual, &fHost.Diagnostic, WritePanel.get(),
                                 fHost.DisplayInfo, [] {});
        ASSERT_TRUE(WaitState(ctConnected));
        fHost.Actual.DBVersion = QString::number(aVersion);
        fHost.Actual.Model = Panel->PanelType();
        Panel->SetDatabase_Version(QString::number(aVersion));
        fServer->Panel().SetDatabaseVersion(aVersion);
        Lines.clear();
        fHost.Calls.clear();
        RequestsBefore = fServer->Panel().RequestCount();
    }

    // An 84-byte valid device list with these device indices configured and none installed.
    static QByteArray ValidListReply(const QList<int> &aConfigured)
    {
        QByteArray list(84, '\0');
        for (const int n : aConfigured)
            list[1 + n / 8] = char(uint8_t(list[1 + n / 8]) | (0x80 >> (n % 8)));
        return list;
    }

    // The panel holds configured records of these device indices on aLoop (its valid list names them).
    void Holds(int aLoop, std::initializer_list<int> aIds)
    {
        for (const int id : aIds)
            fServer->Panel().SetConfiguredRecord(uint8_t(aLoop), uint16_t(id), QByteArray(247, '\x01'));
    }

    // Every block the panel stored is the encoder's: the panel block as the panel object encodes it
    // now (its copy leaves the access codes out), every other one its "Downloaded" copy. aPoints:
    // the category and index of each internal point by address.
    void ExpectStoredBlocksAreTheEncoders(const QMap<int, std::pair<int, int>> &aPoints)
    {
        QBuffer encoded;
        encoded.open(QIODevice::ReadWrite);
        QString error;
        ASSERT_TRUE(Panel->SaveToStream(encoded, Copies, error)) << error.toStdString();
        for (const auto &[key, block] : fServer->Panel().Blocks()) {
            const auto [kind, index, id] = key;
            QString name;
            switch (kind) {
            case 0: EXPECT_EQ(block, encoded.data()); continue;
            case 1: name = QStringLiteral("DACT.bin"); break;
            case 3: name = QStringLiteral("OP.bin"); break;
            case 4: name = QStringLiteral("OH%1.bin").arg(index); break;
            case 5: name = QStringLiteral("UserKey_%1.bin").arg(index); break;
            case 2:
                if (index == 0) {
                    ASSERT_TRUE(aPoints.contains(id)) << "a point at " << id;
                    name = InternalPointFileName(aPoints[id].first, id, aPoints[id].second);
                } else {
                    name = TBlockCopies::DeviceFileName(index, id + 1);
                }
                break;
            default: ADD_FAILURE() << "kind " << int(kind); continue;
            }
            EXPECT_FALSE(block.isEmpty()) << name.toStdString();
            EXPECT_EQ(block, Copy(name)) << name.toStdString();
        }
    }

    // Runs the write; true when it ended (Ready or a failure handled).
    [[nodiscard]] bool RunWrite()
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

    TTestProjectFolder Project;
    TBuiltInFolder Folder;
    TDefaultDevices Builder{Folder.Files};
    std::unique_ptr<TDeviceRecordCatalog> Records;
    TStatus StatusObject;
    TNoReports Reports;
    TPanelDeps Deps{Project.Files(), fPrompt, StatusObject, Reports, {}, {}, &Builder, KAV_NRV};
    QTemporaryDir Data;
    TBlockCopies Copies{Data.path()};
    std::unique_ptr<TKAVPanel> Panel;
    std::unique_ptr<TWritePanel> WritePanel;
    std::unique_ptr<TKAVWriteChain> Chain;
    std::unique_ptr<TKAVWriteValidation> Check;
    qsizetype RequestsBefore = 0;
    int WriteReady = 0;
    std::function<void(const QString &)> OnLine;
    QObject Context; // queued calls of the test
};


// The panel lists devices 0 and 5 on loop 1 while the configuration has only the device at address
// 1: its record goes as DeviceID 0, then one delete record for address 6 (DeviceID 5); loop 2 holds
// the same and has one configured device at 6, so only index 0 (address 1) is deleted there; loop 3
// has devices on neither side and goes straight on to the off-premises block.
TEST_F(KAVWriteChainTest, DeletesWhatThePanelHoldsAndTheConfigurationLacks)
{
    MakePanel(WXLC, 3, {{1, 1, KOVA_VQ11}, {2, 6, KOVA_VM29}});
    ConnectAt(22);
    Holds(1, {0, 5});
    Holds(2, {0, 5});
    ASSERT_TRUE(RunWrite());
    EXPECT_FALSE(fSession->SessionError());
    EXPECT_EQ(WriteReady, 1);
    QList<TRequest> loops;
    for (const TRequest &r : WriteRequests())
        if (r.Command == 156 || (r.Command == 131 && (r.Kind == 2 || r.Kind == 3)))
            loops << r;
    EXPECT_EQ(loops, (QList<TRequest>{ValidList(1), Write(2, 1, 0), Write(2, 1, 5), ValidList(2), Write(2, 2, 5),
                                      Write(2, 2, 0), ValidList(3), Write(3, 0, 0)}));
    EXPECT_EQ(fServer->Panel().Deletes(), (QList<std::pair<uint8_t, uint16_t>>{{1, 5}, {2, 0}}));
    EXPECT_EQ(fServer->Panel().ValidList(1), ValidListReply({0}));
    EXPECT_EQ(fServer->Panel().ValidList(2), ValidListReply({5}));
    ExpectStoredBlocksAreTheEncoders({});
    EXPECT_EQ(Copy(TBlockCopies::DeviceFileName(2, 1)).size(), 247) << "the delete record's copy";
    EXPECT_TRUE(Lines.contains(QStringLiteral("Deleting Device Configuration Loop 1 Device Index 6")));
}

// A two-loop panel of version 22, request by request: the panel block, the 15 ranges, the internal
// points of the categories that hold any (category 2's end lies below its start: none), per loop
// the valid list, the configured devices in the panel's order and the delete of what the panel
// alone lists, then the off-premises block, eight receivers, the dialer block and both user keys.
// Every block the panel stored is the encoder's (its "Downloaded" copy), only the point at address
// 0 is sent as the first point, and the write (started by the configuration check) ends with its
// Ready event, the session still open.
TEST_F(KAVWriteChainTest, TwoLoopWriteSendsEveryBlockInOrder)
{
    MakePanel(WXLC, 2, {{1, 1, KOVA_VQ11}, {2, 4, KOVA_VM29}, {2, 3, KOVA_VQ11}}, true);
    ConnectAt(22);
    fServer->Panel().SetRange(0, 0, 1);
    fServer->Panel().SetRange(2, 5, 4);
    fServer->Panel().SetRange(3, 7, 7);
    Holds(1, {0, 5});
    Holds(2, {2});
    ASSERT_TRUE(RunWrite());
    EXPECT_FALSE(fSession->SessionError());
    EXPECT_EQ(WriteReady, 1);
    EXPECT_EQ(fSession->SMConnectionStatus(), ctConnected);
    EXPECT_EQ(CurrentKAVLink->OnDataReady, nullptr);

    QList<TRequest> expected{Write(0, 0, 0)};
    for (int c = 0; c < 15; ++c)
        expected << Range(c);
    expected << Write(2, 0, 0) << Write(2, 0, 1) << Write(2, 0, 7);
    // Loop 2 in the panel's order of its devices.
    QList<TRequest> loop2;
    for (int i = 0; i < Panel->GetNumDevices(2); ++i)
        loop2 << Write(2, 2, Panel->GetDevice(2, i)->GetDevice_Address() - 1);
    ASSERT_EQ(loop2.size(), 2);
    expected << ValidList(1) << Write(2, 1, 0) << Write(2, 1, 5) << ValidList(2) << loop2 << Write(3, 0, 0);
    for (int n = 1; n <= 8; ++n)
        expected << Write(4, n, 0);
    expected << Write(1, 0, 0) << Write(5, 0, 0) << Write(5, 0, 0);
    EXPECT_EQ(WriteRequests(), expected);

    sim::TPanel &panel = fServer->Panel();
    ExpectStoredBlocksAreTheEncoders({{0, {0, 0}}, {1, {0, 1}}, {7, {3, 0}}});
    // Panel block, 3 points, 3 devices, the delete record, off-premises, 8 receivers, dialer, 2 keys.
    EXPECT_EQ(panel.Blocks().size(), 1u + 3 + 3 + 1 + 1 + 8 + 1 + 2) << "no block under a stray key";
    EXPECT_EQ(panel.Deletes(), (QList<std::pair<uint8_t, uint16_t>>{{1, 5}}));
    EXPECT_EQ(panel.KeyedBlock(4, 8).size(), 154);
    EXPECT_EQ(uint8_t(panel.Block(2, 0, 0)[150]), 12) << "the first point";
    EXPECT_NE(uint8_t(panel.Block(2, 0, 1)[150]), 12);
    EXPECT_NE(uint8_t(panel.Block(2, 0, 7)[150]), 12);

    for (const char *line :
         {"Sending Panel Configuration", "Downloading Loop 0, Device 0",
          "Send Device Configuration for Loop 0, Address 1", "Sending Device Configuration for Loop 0, Address 7",
          "Retrieving Device Configuration Loop 1 Device Index 1",
          "Deleting Device Configuration Loop 1 Device Index 6", "No more loops",
          "OH Receiver Acknowledged for IP Account 7.", "OH Receiver Acknowledged",
          "User Key 2 Configuration Acknowledged", "Disconnected..."})
        EXPECT_TRUE(Lines.contains(QString::fromLatin1(line))) << line;
}

// By the connected panel's database version: one receiver block before version 15, eight from it
// on (92 bytes up to 20, 154 above); user keys from 14 on; the device record of the version; the
// categories of ranges asked for by model and version.
struct TVersionRow
{
    int Version;
    int Categories;
    int Receivers;
    int ReceiverSize;
    int UserKeys;
    int RecordSize;
    const char *FirstReceiverLine;
};

// A row in words in a failure message.
void PrintTo(const TVersionRow &aRow, std::ostream *aOut)
{
    *aOut << "database version " << aRow.Version << " (" << aRow.Receivers << " receivers of " << aRow.ReceiverSize
          << " bytes, " << aRow.UserKeys << " user keys, device records of " << aRow.RecordSize << " bytes)";
}

class KAVWriteChainVersionTest : public KAVWriteChainTest, public ::testing::WithParamInterface<TVersionRow>
{};

TEST_P(KAVWriteChainVersionTest, WritesByDatabaseVersion)
{
    const TVersionRow &row = GetParam();
    MakePanel(WXLB, 1, {{1, 2, KOVA_VM29}});
    ConnectAt(row.Version);
    Holds(1, {1});
    ASSERT_TRUE(RunWrite());
    EXPECT_FALSE(fSession->SessionError());
    EXPECT_EQ(WriteReady, 1);

    QList<TRequest> expected{Write(0, 0, 0)};
    for (int c = 0; c < row.Categories; ++c)
        expected << Range(c);
    expected << ValidList(1) << Write(2, 1, 1) << Write(3, 0, 0);
    for (int n = 1; n <= row.Receivers; ++n)
        expected << Write(4, n, 0);
    expected << Write(1, 0, 0);
    for (int k = 0; k < row.UserKeys; ++k)
        expected << Write(5, 0, 0);
    EXPECT_EQ(WriteRequests(), expected);
    EXPECT_EQ(fServer->Panel().KeyedBlock(4, 1).size(), row.ReceiverSize);
    EXPECT_EQ(fServer->Panel().Block(2, 1, 1).size(), row.RecordSize);
    EXPECT_EQ(fServer->Panel().KeyedBlock(5, 2).isEmpty(), row.UserKeys == 0);
    ExpectStoredBlocksAreTheEncoders({});
    EXPECT_TRUE(Lines.contains(QString::fromLatin1(row.FirstReceiverLine)));
}

INSTANTIATE_TEST_SUITE_P(
    Versions, KAVWriteChainVersionTest,
    ::testing::Values(TVersionRow{13, 10, 1, 92, 0, 199, "Sending OH Notification."},
                      TVersionRow{14, 11, 1, 92, 2, 237, "Sending OH Notification."},
                      TVersionRow{15, 11, 8, 92, 2, 237, "Sending OH Notification for IP Account 1."},
                      TVersionRow{20, 11, 8, 92, 2, 247, "Sending OH Notification for IP Account 1."},
                      TVersionRow{21, 11, 8, 154, 2, 247, "Sending OH Notification for IP Account 1."}),
    [](const auto &info) { return "DB" + std::to_string(info.param.Version); });

// A write that stops half-way never looks done: a Ready event, where the failure's ending fires one
// (the disconnect after a general error does; a connection given up does not), comes with
// SessionError set; a cancel drops it; nothing is sent after the failure, no reply is awaited, the
// session has ended. The panel falls silent on the loop's
// device record (three transmissions, then the retries are given up); the configured panel's
// version turns unreadable once the panel block is acknowledged (the device record cannot be
// built: it is never sent); the user cancels while the ranges are being read.
enum class TFailure { PanelSilent, BlockNotBuilt, UserCancels };

// A failure in words in a failure message.
void PrintTo(TFailure aFailure, std::ostream *aOut)
{
    switch (aFailure) {
    case TFailure::PanelSilent: *aOut << "the panel falls silent"; break;
    case TFailure::BlockNotBuilt: *aOut << "a block cannot be built"; break;
    case TFailure::UserCancels: *aOut << "the user cancels"; break;
    }
}

class KAVWriteChainFailureTest : public KAVWriteChainTest, public ::testing::WithParamInterface<TFailure>
{};

TEST_P(KAVWriteChainFailureTest, FailureMidSequenceNeverEndsAsSuccess)
{
    MakePanel(WXLB, 1, {{1, 2, KOVA_VM29}});
    ConnectAt(22);
    // The panel block, 11 ranges, the valid list, then the device record: request 14 of the write.
    const int deviceRecord = int(RequestsBefore) + 14;
    switch (GetParam()) {
    case TFailure::PanelSilent:
        for (int n = 0; n < 3; ++n)
            fServer->Panel().AddFault({sim::TFaultKind::Silence, 0, deviceRecord + n});
        break;
    case TFailure::BlockNotBuilt:
        OnLine = [this](const QString &Line) {
            if (Line == QStringLiteral("Panel Configuration Acknowledged"))
                Panel->SetDatabase_Version(QStringLiteral("v22"));
        };
        break;
    case TFailure::UserCancels:
        OnLine = [this](const QString &Line) {
            if (Line == QStringLiteral("Retrieving Internal Point Range 3"))
                // As the window's button does: from the event loop, while the next reply is pending.
                QMetaObject::invokeMethod(
                    &Context, [this] { fSession->CancelSession(); }, Qt::QueuedConnection);
        };
        break;
    }
    fSession->Configuration_Download([this] { ++WriteReady; });
    // Ended: disconnected and no reply awaited (the terminate reply, where one was asked for, in).
    ASSERT_TRUE(WaitFor(
        [&] { return fSession->SMConnectionStatus() == ctDisconnected && CurrentKAVLink->OnDataReady == nullptr; },
        kGuardMs));
    DrainEvents();

    if (GetParam() == TFailure::UserCancels)
        EXPECT_EQ(WriteReady, 0) << "a cancelled write reported";
    else
        EXPECT_TRUE(WriteReady <= 1 && fSession->SessionError()) << "a write that never finished looked done";
    const QList<TRequest> requests = WriteRequests();
    EXPECT_FALSE(requests.contains(Write(3, 0, 0))) << "the write went on";
    switch (GetParam()) {
    case TFailure::PanelSilent:
        EXPECT_TRUE(fSession->SessionError());
        EXPECT_EQ(requests.mid(13), (QList<TRequest>{Write(2, 1, 1), Write(2, 1, 1), Write(2, 1, 1)}));
        break;
    case TFailure::BlockNotBuilt:
        EXPECT_TRUE(fSession->SessionError());
        EXPECT_EQ(requests.size(), 13) << "the record that could not be built is not sent";
        EXPECT_TRUE(Lines.contains(QStringLiteral("!Communication Error")));
        EXPECT_TRUE(std::any_of(Lines.begin(), Lines.end(), [](const QString &l) {
            return l.startsWith(QStringLiteral("Write stopped: block 2"));
        }));
        break;
    case TFailure::UserCancels: EXPECT_LE(requests.size(), 5); break;
    }
}

// A configured panel that is only a session's end (no panel object behind it) has nothing to write:
// not one block goes out, and the write ends as failed.
TEST_F(KAVWriteChainTest, NoPanelObjectWritesNothing)
{
    MakePanel(WXLB, 1, {});
    StartServer(sim::TTransport::Tcp);
    fHost.Expected.Model = QYXF;
    fSession->ConnectToPanel(&fHost.Mapping, &fHost.Actual, &fHost.Diagnostic, &fHost.Expected, fHost.DisplayInfo,
                             [] {});
    ASSERT_TRUE(WaitState(ctConnected));
    RequestsBefore = fServer->Panel().RequestCount();
    int failed = 0;
    fSession->Turns().OnOperationUnfinished = [&](TKAVOperation aOp, TOperationEnd aEnd) {
        failed += aOp == TKAVOperation::opConfigurationDownload && aEnd == TOperationEnd::oeFailed;
    };
    fSession->Configuration_Download([this] { ++WriteReady; });
    ASSERT_TRUE(WaitFor([&] {
        return fSession->SMConnectionStatus() == ctDisconnected && CurrentKAVLink->OnDataReady == nullptr;
    }));
    EXPECT_TRUE(fSession->SessionError());
    EXPECT_EQ(WriteReady, 0) << "a failed write fires no completion";
    EXPECT_EQ(failed, 1) << "the failed write's end is told once";
    EXPECT_TRUE(WriteRequests().isEmpty());
    EXPECT_TRUE(Lines.contains(QStringLiteral("Write stopped: no configured panel to write")));
}

// The write asks about the connection address before its first block goes out, and only when an
// octet differs. While the question is open nothing goes to the panel (a status tick finds the
// session busy) and nobody waits for it; Yes copies the panel's own address into the connection's,
// the connection's code becomes the level 2 code, and the write goes on from its panel block.
TEST_F(KAVWriteChainTest, ConnectionAddressQuestionComesBeforeTheFirstBlock)
{
    MakePanel(WXLC, 1, {{1, 1, KOVA_VQ11}});
    ConnectAt(22);
    TPropKAVPanel &group = *Panel->GetPropPanel();
    TPropTCPIP &connection = *Panel->GetPropTCPIP();
    group.SetIP4(connection.GetIP4() == 9 ? 8 : 9);
    group.SetLevel_2_Password(QStringLiteral("1234"));
    fPrompt.HoldQuestions = true;
    fSession->Configuration_Download([this] { ++WriteReady; });
    ASSERT_TRUE(WaitFor([&] { return fPrompt.OpenQuestions() == 1; }));
    EXPECT_EQ(fPrompt.Asked.last(),
              QStringLiteral("Do you wish to overwrite the TOLC Communication IP with the Panel properties IP "
                             "address?\r\nThis is typically only done for setup."));
    fSession->PanelStatusTimerTimer();
    DrainEvents();
    EXPECT_EQ(fServer->Panel().RequestCount(), RequestsBefore);
    EXPECT_NE(group.GetPassword(), QStringLiteral("1234")) << "nothing changes before the answer";

    fPrompt.Answers = {TPromptAnswer::paYes};
    ASSERT_TRUE(fPrompt.AnswerOpen());
    ASSERT_TRUE(WaitFor([&] { return WriteReady > 0 || fSession->SessionError(); }));
    EXPECT_FALSE(fSession->SessionError());
    EXPECT_EQ(connection.GetIP4(), group.GetIP4());
    EXPECT_EQ(group.GetPassword(), QStringLiteral("1234"));
    ASSERT_FALSE(WriteRequests().isEmpty());
    EXPECT_EQ(WriteRequests().first(), Write(0, 0, 0));
    EXPECT_EQ(fPrompt.Asked.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Failures, KAVWriteChainFailureTest,
                         ::testing::Values(TFailure::PanelSilent, TFailure::BlockNotBuilt, TFailure::UserCancels),
                         [](const auto &info) {
                             switch (info.param) {
                             case TFailure::PanelSilent: return std::string("PanelSilent");
                             case TFailure::BlockNotBuilt: return std::string("BlockNotBuilt");
                             case TFailure::UserCancels: return std::string("UserCancels");
                             }
                             return std::string();
                         });

} // namespace
