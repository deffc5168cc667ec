// The read from a panel against the simulated panel over TCP/IP: the requests in order, what lands
// in the actual and mapping panels and in "InternatlPoints.XML", the receiver and user-key runs by
// database version, the end of the operation, and the reads that must stop or only skip a device.
#include "KAVReadChainTestFixture.h"

#include "devices/IInternalPoints.h"
#include "devices/PropDevice.h"
#include "panels/KAVPanel.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

using namespace readtest;

namespace {

// The legacy user-key association byte of a device record.
constexpr int kUserKeyAssociationOffset = 150;

class ReadChain : public ReadChainFixture
{
protected:
    // The first detector model of the edition's catalogue.
    TDeviceModel DetectorModel()
    {
        QList<TDefaultDeviceEntry> detectors;
        Builder.GetAllDetectors(detectors);
        EXPECT_FALSE(detectors.isEmpty());
        return detectors.isEmpty() ? ILLEGAL : detectors.first().Device->GetModel();
    }
    // A detector of the expected panel at (aLoop, aAddress), its record put into the panel.
    TPropDevice *PutDetector(int aLoop, int aAddress)
    {
        TPropDevice *device = Expected->AddDevice(aLoop, aAddress, DetectorModel(), true, 1);
        EXPECT_NE(device, nullptr);
        if (device)
            PutDeviceRecord(aLoop, *device);
        return device;
    }
    // An internal-point record (all zero) of the panel's version at every address of [aFrom, aTo].
    void PutPoints(int aVersion, int aFrom, int aTo)
    {
        TConfiguredDevice record(aVersion);
        for (int a = aFrom; a <= aTo; ++a)
            fServer->Panel().SetBlock(2, 0, uint16_t(a), record.Data());
    }
    // The requests after the last range request (or after the dialer block when there is none).
    QStringList Tail(int aCount) const { return Requests().mid(Requests().size() - aCount); }
};

// A full read of a two-loop panel of database version 22: every request in order; the devices, the
// internal points and their file; the Ready event once, the session left open.
TEST_F(ReadChain, ATwoLoopReadAsksForEveryBlockInOrderAndFillsThePanels)
{
    ASSERT_NO_FATAL_FAILURE(MakeSession(22, 2));
    PutDetector(1, 1);
    PutDetector(1, 10);
    fServer->Panel().SetRange(0, 10, 12);
    fServer->Panel().SetRange(3, 0xFFFF, 0xFFFF);
    fServer->Panel().SetRange(4, 20, 19); // end below start: empty, no request
    fServer->Panel().SetRange(5, 40, 40);
    PutPoints(22, 10, 12);
    PutPoints(22, 40, 40);
    // Loop 1: configured 0 and 9 (first bytes 0x80 0x40), installed 0; loop 2: only installed 3,
    // which is not read without configured devices.
    fServer->Panel().SetValidListReply(1, ValidList({0, 9}, {0}));
    fServer->Panel().SetValidListReply(2, ValidList({}, {3}));
    fServer->Panel().SetInstalledRecord(1, 0, InstalledReply(1, int(DetectorModel())));

    Read();
    ASSERT_TRUE(WaitReady());
    ASSERT_FALSE(fSession->SessionError()) << Lines.join('\n').toStdString();

    QStringList expected{"132:0,0,0", "132:1,0,0"};
    for (int c = 0; c < 15; ++c)
        expected << QStringLiteral("159:%1").arg(c);
    expected << "132:2,0,10"
             << "132:2,0,11"
             << "132:2,0,12"
             << "132:2,0,40";
    expected << "156:1"
             << "132:2,1,0"
             << "132:2,1,9"
             << "151:1,0"
             << "156:2"
             << "132:3,0,0";
    for (int n = 0; n < 8; ++n)
        expected << "132:4,0,0";
    expected << "132:5,0,0"
             << "132:5,0,0";
    EXPECT_EQ(Requests(), expected);

    EXPECT_EQ(Ready, 1);
    EXPECT_EQ(fSession->SMConnectionStatus(), ctConnected);
    EXPECT_EQ(CurrentKAVLink->OnDataReady, nullptr);
    EXPECT_EQ(Lines.count("Configuration Upload Complete"), 1);
    for (const char *line : {"Retrieving Device Configuration Loop 1 Device Index 1",
                             "Retrieving Device Configuration Loop 1 Device Index 10",
                             "Getting Actual Device Loop 1 Device Index 1 of 1", "no more loops left",
                             "OH Receiver Acknowledged for IP Account 8.", "User Key Configuration 2 received"})
        EXPECT_TRUE(Lines.contains(QString::fromLatin1(line))) << line;
    EXPECT_NE(Actual->GetDeviceByAddr(1, 1), nullptr);
    EXPECT_NE(Actual->GetDeviceByAddr(1, 10), nullptr);
    EXPECT_EQ(Actual->GetNumDevices(2), 0);
    EXPECT_NE(Mapping->GetDeviceByAddr(1, 1), nullptr);
    EXPECT_EQ(ProgressSteps, 1);
    // The k-th receiver and user-key reply landed under account (key) k.
    for (int account = 1; account <= 8; ++account)
        EXPECT_EQ(Actual->GetPropKAVIPAccounts(account)->GetTCP_IP_Port(), 5000 + account) << account;
    EXPECT_EQ(Actual->GetUserKey(0)->GetUser_Key_Function(), ufActivate);
    EXPECT_EQ(Actual->GetUserKey(1)->GetUser_Key_Function(), ufDisable);

    // Category 0 (10-12) and category 5 (40): TOLC_ID by category position and count.
    const IXMLInternalPoints points = LoadInternalPoints(Project.Files().InternalPointsFile());
    QStringList items;
    for (int i = 0; i < points->Count(); ++i)
        items << QStringLiteral("%1=%2")
                     .arg(points->InternalPoint(i)->Get_TOLC_ID())
                     .arg(points->InternalPoint(i)->Get_PANEL_ID());
    EXPECT_EQ(items, QStringList({"1001=10", "1002=11", "1003=12", "6001=40"}));
}

// Within a loop the next device's request does not wait for the reply before it to be worked
// through: while the program is still inside the first record's (the first installed device's)
// reply, blocked here, the panel receives the request for the second one.
TEST_F(ReadChain, TheNextDeviceRequestIsOnTheWireWhileAReplyIsWorkedThrough)
{
    ASSERT_NO_FATAL_FAILURE(MakeSession(22, 1));
    PutDetector(1, 1);
    PutDetector(1, 2);
    fServer->Panel().SetValidListReply(1, ValidList({0, 1}, {0, 1}));
    fServer->Panel().SetInstalledRecord(1, 0, InstalledReply(1, int(DetectorModel())));
    fServer->Panel().SetInstalledRecord(1, 1, InstalledReply(2, int(DetectorModel())));
    // Blocks (the event loop not running) until the panel has received aRequest; False after 10 s.
    const auto arrives = [this](const QString &aRequest) {
        const QDeadlineTimer deadline(kGuardMs);
        while (!Requests().contains(aRequest) && !deadline.hasExpired())
            QThread::yieldCurrentThread();
        return Requests().contains(aRequest);
    };
    bool installedRun = false;
    QStringList early;
    OnLine = [&](const QString &aText) {
        if (aText == QLatin1String("Loop 1, Index 0 Received") && arrives(QStringLiteral("132:2,1,1")))
            early << QStringLiteral("record");
        if (aText.startsWith(QLatin1String("Getting Actual Device Loop 1 Device Index 1 ")))
            installedRun = true;
        else if (installedRun && aText == QLatin1String("Device Address 1 received")) {
            installedRun = false;
            if (arrives(QStringLiteral("151:1,1")))
                early << QStringLiteral("installed");
        }
    };
    Read();
    ASSERT_TRUE(WaitReady());
    OnLine = nullptr;
    ASSERT_FALSE(fSession->SessionError()) << Lines.join('\n').toStdString();
    EXPECT_EQ(early, QStringList({"record", "installed"}));
    // Every device still lands, and each request went out once.
    EXPECT_NE(Actual->GetDeviceByAddr(1, 2), nullptr);
    EXPECT_NE(Mapping->GetDeviceByAddr(1, 2), nullptr);
    EXPECT_EQ(Requests().count("132:2,1,1"), 1);
    EXPECT_EQ(Requests().count("151:1,1"), 1);
}

// The receiver and user-key runs by the actual panel's database version; at version 13 the user keys
// are rebuilt from the device records before the Ready event.
struct TRunCase
{
    int Version;
    int Receivers;
    int Keys;
};

// A row in words in a failure message.
void PrintTo(const TRunCase &aCase, std::ostream *aOut)
{
    *aOut << "database version " << aCase.Version << " (" << aCase.Receivers << " receivers, " << aCase.Keys
          << " user keys)";
}

class ReadChainRuns : public ReadChain, public ::testing::WithParamInterface<TRunCase>
{};

TEST_P(ReadChainRuns, ReceiverAndUserKeyRequestsFollowTheVersion)
{
    const TRunCase run = GetParam();
    ASSERT_NO_FATAL_FAILURE(MakeSession(run.Version, 1));
    TPropDevice *device = Expected->AddDevice(1, 1, DetectorModel(), true, 1);
    ASSERT_NE(device, nullptr);
    // The device record of the version; at 13 it names user key 1, activating (0x80 | 0x20).
    TDeviceRecordContext context(*Expected, *Records, Copies);
    context.OnLog = [](const QString &) {};
    QByteArray record;
    device->SaveExpectedToStream(record, context);
    if (run.Version == 13)
        record[kUserKeyAssociationOffset] = char(0xA0);
    fServer->Panel().SetConfiguredRecord(1, 0, record);
    fServer->Panel().SetValidListReply(1, ValidList({0}, {}, run.Version));
    Actual->GetUserKey(0)->SetUser_Key_Function(ufDisable);

    // The session runs at version 22; the chain follows the actual panel's version.
    fSession->ConnectToPanel(Mapping.get(), Actual.get(), Diagnostic.get(), Expected.get(), fHost.DisplayInfo,
                             [] {});
    ASSERT_TRUE(WaitFor([&] { return fSession->SMConnectionStatus() == ctConnected; }, kGuardMs));
    Actual->SetDatabase_Version(QString::number(run.Version));
    Mapping->SetDatabase_Version(QString::number(run.Version));
    // What the keys are when the Ready event fires: read from their blocks, or at version 13
    // rebuilt from the device records (key 1 from the detector, key 2 without members).
    TUserKeyFunction key1AtReady = ufNone;
    TUserKeyFunction key2AtReady = ufNone;
    fSession->Configuration_Upload([&] {
        ++Ready;
        key1AtReady = Actual->GetUserKey(0)->GetUser_Key_Function();
        key2AtReady = Actual->GetUserKey(1)->GetUser_Key_Function();
    });
    ASSERT_TRUE(WaitReady());
    ASSERT_FALSE(fSession->SessionError()) << Lines.join('\n').toStdString();

    QStringList tail{"132:3,0,0"};
    for (int n = 0; n < run.Receivers; ++n)
        tail << "132:4,0,0";
    for (int n = 0; n < run.Keys; ++n)
        tail << "132:5,0,0";
    EXPECT_EQ(Tail(tail.size()), tail);
    EXPECT_EQ(Requests().count("132:4,0,0"), run.Receivers);
    EXPECT_EQ(Requests().count("132:5,0,0"), run.Keys);
    for (int account = 1; account <= run.Receivers; ++account)
        EXPECT_EQ(Actual->GetPropKAVIPAccounts(account)->GetTCP_IP_Port(), 5000 + account) << account;
    EXPECT_EQ(key1AtReady, ufActivate);
    EXPECT_EQ(key2AtReady, run.Version == 13 ? ufNone : ufDisable);
    if (run.Version == 13) {
        EXPECT_EQ(Actual->GetPropPanel()->GetUser_Key_1_Enabled(), Yes);
        // Correlation 33 (bit 32) for the detector, an input, and for the key.
        TPropDevice *read = Actual->GetDeviceByAddr(1, 1);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->GetCorrelation_IN1(), "100000000");
        EXPECT_EQ(Actual->GetUserKey(0)->GetCorrelation_Devices(), "100000000");
    }
}

INSTANTIATE_TEST_SUITE_P(Versions, ReadChainRuns,
                         ::testing::Values(TRunCase{13, 1, 0}, TRunCase{14, 1, 2}, TRunCase{18, 8, 2},
                                           TRunCase{21, 8, 2}),
                         [](const auto &info) { return "DB" + std::to_string(info.param.Version); });

// A category of more than 1000 points fails the read before any internal point is asked for.
TEST_F(ReadChain, ARangeOfMoreThanAThousandPointsStopsTheReadBeforeAnyPoint)
{
    ASSERT_NO_FATAL_FAILURE(MakeSession(22, 1));
    fServer->Panel().SetRange(2, 100, 1100); // 1001 points
    Read();
    ASSERT_TRUE(WaitFor([&] { return fSession->SessionError(); }, kGuardMs));
    ASSERT_TRUE(WaitFor([&] { return fSession->SMConnectionStatus() == ctDisconnected; }, kGuardMs));
    for (const QString &r : Requests())
        EXPECT_FALSE(r.startsWith("132:2,") || r.startsWith("156:")) << r.toStdString();
    EXPECT_EQ(Requests().count(QStringLiteral("159:14")), 1); // every range was asked for first
    EXPECT_TRUE(Lines.contains("!Communication Error"));
    EXPECT_EQ(Ready, 0);
}

// A receiver request sent again inside the run cannot be matched to its account: the read stops.
TEST_F(ReadChain, ARetransmissionInsideTheReceiverRunStopsTheRead)
{
    ASSERT_NO_FATAL_FAILURE(MakeSession(22, 1));
    OnLine = [this](const QString &aLine) {
        if (aLine == "Retrieving OH Receiver for IP Account 3.")
            fServer->Panel().AddFault({sim::TFaultKind::Silence});
    };
    Read();
    // The time-out itself marks the session; the read stops when the late reply comes.
    ASSERT_TRUE(WaitFor([&] { return Lines.contains("!Communication Error"); }, kGuardMs));
    ASSERT_TRUE(WaitFor([&] { return fSession->SMConnectionStatus() == ctDisconnected; }, kGuardMs));
    // Accounts 1 and 2 answered once; the third request went twice; no user key was asked for.
    EXPECT_EQ(Requests().count("132:4,0,0"), 4);
    EXPECT_EQ(Requests().count("132:5,0,0"), 0);
    EXPECT_FALSE(Lines.contains("OH Receiver Acknowledged for IP Account 3."));
    EXPECT_EQ(Ready, 0);
}

// Started while disconnected: the read connects, and its end disconnects before the Ready event,
// which fires once.
TEST_F(ReadChain, AReadThatOpenedTheSessionClosesItBeforeItsReadyEvent)
{
    ASSERT_NO_FATAL_FAILURE(MakeSession(22, 1));
    Read(false);
    ASSERT_TRUE(WaitReady());
    ASSERT_TRUE(fClock.Settle());
    EXPECT_EQ(Ready, 1);
    EXPECT_FALSE(fSession->SessionError());
    EXPECT_TRUE(fHost.Posted.contains(WM_KAV_DISCONNECT_AFTER_READ));
    EXPECT_EQ(fSession->SMConnectionStatus(), ctDisconnected);
    EXPECT_EQ(Lines.count("Configuration Upload Complete"), 1);
    EXPECT_GT(Lines.indexOf("Disconnected..."), Lines.indexOf("Op Notifier received"));
    EXPECT_FALSE(fSession->OnConfiguration_UploadReady());
}

// Records that cannot be taken cost only their device, each with a line that says why: a record
// too short for the panel's version, a device address beyond the lists, a short installed reply.
TEST_F(ReadChain, BadRecordsCostOnlyTheirDevice)
{
    ASSERT_NO_FATAL_FAILURE(MakeSession(22, 2));
    PutDetector(1, 2);
    TPropDevice *far = PutDetector(1, 3);
    ASSERT_NE(far, nullptr);
    QByteArray farRecord = fServer->Panel().Blocks().at({2, 1, 2});
    farRecord[4] = char(400 >> 8); // DeviceAddr, high byte first
    farRecord[5] = char(400 & 0xFF);
    fServer->Panel().SetConfiguredRecord(1, 2, farRecord);
    Expected->DeleteDevice(1, 3, true);
    fServer->Panel().SetConfiguredRecord(1, 0, QByteArray(10, '\x01')); // too short for version 22
    fServer->Panel().SetValidListReply(1, ValidList({0, 1, 2}, {0, 1}));
    fServer->Panel().SetValidListReply(2, ValidList({}, {}));
    fServer->Panel().SetInstalledRecord(1, 0, InstalledReply(1, int(DetectorModel())).left(50));
    fServer->Panel().SetInstalledRecord(1, 1, InstalledReply(0, int(DetectorModel())));
    Read();
    ASSERT_TRUE(WaitReady());
    ASSERT_FALSE(fSession->SessionError()) << Lines.join('\n').toStdString();
    EXPECT_EQ(Actual->GetNumDevices(1), 1);
    EXPECT_NE(Actual->GetDeviceByAddr(1, 2), nullptr);
    EXPECT_TRUE(std::any_of(Lines.begin(), Lines.end(),
                            [](const QString &l) { return l.startsWith("Loop 1, Device 1 not read: "); }));
    EXPECT_TRUE(Lines.contains("Device address 400 reported by the panel is out of range (1 to 328)"));
    EXPECT_TRUE(Lines.contains("Installed device reply too short: 50 of 126 bytes"));
    EXPECT_TRUE(Lines.contains("Device address 0 reported by the panel is out of range (1 to 328)"));
    EXPECT_EQ(Mapping->GetNumDevices(1), 0);
    EXPECT_EQ(Ready, 1);
}

// A reply of another length than the panel's version gives it, block or list, stops the read where
// it came: a line names it with both lengths, the block is not taken (no copy), the session fails
// and the Ready event does not fire. Never is the rest zero-filled or the excess dropped.
TEST_F(ReadChain, AReplyOfTheWrongLengthStopsTheRead)
{
    const struct
    {
        const char *Line;
        const char *Copy; // the copy a taken block would leave; empty: none
        const char *LastRequest;
        std::function<void(sim::TPanel &)> Put;
    } cases[] = {
        {"The panel configuration received cannot be read: panel block: 3 bytes received, 120 expected",
         "Panel.bin", "132:0,0,0", [](sim::TPanel &p) { p.SetBlock(0, 0, 0, QByteArray(3, '\xFF')); }},
        {"The panel configuration received cannot be read: panel block: 121 bytes received, 120 expected",
         "Panel.bin", "132:0,0,0", [](sim::TPanel &p) { p.SetBlock(0, 0, 0, p.Block(0, 0, 0) + '\x01'); }},
        {"The DACT configuration received cannot be read: dialer block: 134 bytes received, at least 135 expected",
         "DACT.bin", "132:1,0,0", [](sim::TPanel &p) { p.SetBlock(1, 0, 0, p.Block(1, 0, 0).left(134)); }},
        {"Internal point range of category 2: 4 bytes received, 5 expected", "", "159:2",
         [](sim::TPanel &p) { p.SetRangeReply(2, RangeReply(2, 10, 12).left(4)); }},
        {"The internal point record of address 10 received cannot be read: internal point record: 248 bytes "
         "received, 247 expected",
         "Device_0_10_0.bin", "132:2,0,10",
         [](sim::TPanel &p) {
             p.SetRange(0, 10, 10);
             p.SetBlock(2, 0, 10, TConfiguredDevice(22).Data() + '\0');
         }},
        {"Valid device list of loop 1: 83 bytes received, 84 expected", "", "156:1",
         [](sim::TPanel &p) { p.SetValidListReply(1, ValidList({}, {}).left(83)); }},
        {"The OP notifier configuration received cannot be read: off-premises block: 109 bytes received, 108 "
         "expected",
         "Op.bin", "132:3,0,0", [](sim::TPanel &p) { p.SetBlock(3, 0, 0, p.Block(3, 0, 0) + '\0'); }},
        {"The OH receiver configuration received cannot be read: receiver block: 153 bytes received, 154 expected",
         "OH3.bin", "132:4,0,0", [](sim::TPanel &p) { p.SetKeyedBlock(4, 3, p.KeyedBlock(4, 3).left(153)); }},
        {"The user key configuration received cannot be read: user key block: 93 bytes received, 92 expected",
         "UserKey_2.bin", "132:5,0,0", [](sim::TPanel &p) { p.SetKeyedBlock(5, 2, p.KeyedBlock(5, 2) + '\0'); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Line);
        ASSERT_NO_FATAL_FAILURE(MakeSession(22, 1));
        QDir(Copies.FilePath(TBlockCopyFolder::Uploaded, QString())).removeRecursively();
        Lines.clear();
        Ready = 0;
        fServer->Panel().SetValidListReply(1, ValidList({}, {}));
        c.Put(fServer->Panel());
        Read();
        ASSERT_TRUE(WaitFor([&] { return fSession->SMConnectionStatus() == ctDisconnected; }, kGuardMs));
        DrainEvents();
        EXPECT_TRUE(fSession->SessionError());
        EXPECT_TRUE(Lines.contains(QString::fromLatin1(c.Line))) << Lines.join('\n').toStdString();
        EXPECT_EQ(Requests().last(), QString::fromLatin1(c.LastRequest));
        if (*c.Copy) {
            EXPECT_FALSE(QFile::exists(Copies.FilePath(TBlockCopyFolder::Uploaded, QString::fromLatin1(c.Copy))));
        }
        EXPECT_EQ(Ready, 0);
        TearDown();
    }
}

// Mapping in progress on the panel: the configured devices are read, the installed ones are not,
// and the edition's text says so.
TEST_F(ReadChain, MappingInProgressReadsNoInstalledDevice)
{
    ASSERT_NO_FATAL_FAILURE(MakeSession(22, 1));
    PutDetector(1, 1);
    fServer->Panel().SetValidListReply(1, ValidList({0}, {0}));
    MappingInProgress = true;
    Read();
    ASSERT_TRUE(WaitReady());
    EXPECT_FALSE(Requests().contains("151:1,0"));
    EXPECT_TRUE(Lines.contains("New Device Discovery In Progress. Actual data not retrieved."));
    EXPECT_EQ(Ready, 1);
}

// A block the panel model cannot take fails the read at once (the error named, the session failed
// and ended) instead of leaving it waiting for a reply that never comes.
TEST_F(ReadChain, ABlockThePanelCannotTakeFailsTheRead)
{
    ASSERT_NO_FATAL_FAILURE(MakeSession(22, 1));
    fSession->ConnectToPanel(Mapping.get(), Actual.get(), Diagnostic.get(), Expected.get(), fHost.DisplayInfo,
                             [] {});
    ASSERT_TRUE(WaitFor([&] { return fSession->SMConnectionStatus() == ctConnected; }, kGuardMs));
    Actual->SetDatabase_Version(QStringLiteral("x")); // no version: no block can be decoded
    fSession->Configuration_Upload([this] { ++Ready; });
    ASSERT_TRUE(WaitFor([&] { return fSession->SMConnectionStatus() == ctDisconnected; }, kGuardMs));
    EXPECT_TRUE(fSession->SessionError());
    EXPECT_TRUE(std::any_of(Lines.begin(), Lines.end(), [](const QString &l) {
        return l.startsWith("The panel configuration received cannot be read: ");
    }));
    EXPECT_TRUE(Lines.contains("!Communication Error"));
    EXPECT_EQ(Requests(), QStringList({"132:0,0,0"}));
    EXPECT_EQ(Ready, 0);
}

} // namespace
