// The element of a new loop device, written into a real panel file and compared byte for byte with
// text written by hand; failed adds; the devices an opened panel's loops give; stored day numbers.
#include "devices/KAVDeviceStorage.h"

#include "editors/EventNotification.h"
#include "file_formats/IKAVPanelDeviceStore.h"
#include "foundation/QeltError.h"
#include "foundation/XMLTemplatesKAV.h"

#include "support/ScopedValue.h"
#include "support/TestFiles.h"

#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace IKAVPanel;

namespace {

// A smoke detector at address 7 of loop 1, as a catalogue default and AddDevice leave it.
TKAVDeviceValues SmokeDetector()
{
    TKAVDeviceValues v;
    v.DevTypeListID = 4;
    v.NumberAddresses = 1;
    v.PanelModelID = 1;
    v.ModelID = 1;
    v.IsInput = true;
    v.Family_Type = 16;
    v.Hardware_Type = 2;
    v.Personality = 3;
    v.Card_Address = 1;
    v.Production_Date = 45000.5;
    v.Internal_Trouble_Bits = 4294967295u;
    v.Start_Address = 7;
    v.Device_Address = 7;
    v.Model = KOVA_VQ11;
    v.Device_Type = dtSmoke;
    v.Operation = dtSmoke;
    v.Zone = "4";
    v.Message_Line_1 = "Loop 1 Device 007";
    v.Sensitivity = sgNormal;
    v.Pre_Alarm = pa50;
    v.User_Key_Type = "Devices";
    return v;
}

// A monitor module at address 3 of loop 2.
TKAVDeviceValues MonitorModule()
{
    TKAVDeviceValues v;
    v.DevTypeListID = 9;
    v.NumberAddresses = 1;
    v.PanelModelID = 29;
    v.ModelID = 29;
    v.IsInput = true;
    v.Family_Type = 20;
    v.Hardware_Type = 5;
    v.Personality = 1;
    v.Input_Type = 2;
    v.Operation = dtMonitor;
    v.Mapped = Yes;
    v.Card_Address = 2;
    v.Maintenance_Date = 44197.25;
    v.Dirty = 1;
    v.Start_Address = 3;
    v.Device_Address = 3;
    v.Model = KOVA_VM29;
    v.Device_Type = dtMonitor;
    v.Serial_Number = "2000000004";
    v.Correlation_OUT = "1";
    v.Zone = "1";
    v.Message_Line_1 = "Loop 2 Device 003";
    v.Message_Line_2 = "Lobby";
    v.Alt_Verification = Yes;
    v.User_Key_Type = "Devices";
    return v;
}

const QByteArray KPool(96, '0');

// Written by hand from the element's add order and its rows.
const QByteArray KSmokeDetectorElement =
    R"(<Detector DevTypeListID="4" DependentAddress="0" NumberAddresses="1" PanelModelID="1" ModelID="1" )"
    R"(IsInput="True" FamilyType="16" HardwareType="2" Personality="3" InputType="0" TroubleType="0" )"
    R"(Input2Type="0" Input3Type="0" ModTimers="0" Mapped="No" Verified="No" NodeType="0" Balanced="No" )"
    R"(EOLAnchor="No" NextAddr="0" level="0" MLinkId="0" CardAddr="1" ProductionDate="45000.5" )"
    R"(MaintenanceDate="0" Dirty="0" CoLifeTime="0" Communicating="No" Programmed="No" )"
    R"(InternalTroubleBits="4294967295" StateBits="0" MappingMessageCounter="0" ResponseCurrent="0" )"
    R"(DailyRetries="0" HourlyRetries="0" ParentAddress="0" ChildAddress="0" StartAddress="7" )"
    R"(ShortAddress="0" Address="7" Model="KOVA_VQ11" DeviceType="Smoke" SerialNumber="0000000000" )"
    R"(CorrelationIN1="0" CorrelationIN2="0" CorrelationOUT="0" TroubleCorrelation="0" )"
    R"(PreAlarmCorrelation="0" Zone="4" SecZone="0" MessageLine1="Loop 1 Device 007" MessageLine2="" )"
    R"(Sensitivity="Normal" AltSensitivity="Most" PreAlarm="50" AltPreAlarm="None" Verification="No" )"
    R"(AltVerification="No" BaseType="Standard" Operation="Smoke" AltOperation="No" AltInputType="0" )"
    R"(AltInput3Type="0" AltPersonality="0" Latched="No" FollowOption="Follow_Head" UserKey="0" )"
    R"(UserKeyType="Devices" UserKeyFunction="0" Coder1="0" Coder2="0" Coder3="0" Coder4="0" BytePool=")"
    + KPool
    + R"(">)"
      R"(<Events>)"
      R"(<Event Name="Active" LCD="Yes" Printer="Yes" Account="Account_1" IPAccount="255" CID="111"/>)"
      R"(<Event Name="Alarm Verify" LCD="Yes" Printer="Yes" Account="None" IPAccount="0" CID="118"/>)"
      R"(<Event Name="Disable" LCD="Yes" Printer="Yes" Account="Account_1" IPAccount="255" CID="570"/>)"
      R"(<Event Name="Maintenance Alert" LCD="Yes" Printer="Yes" Account="Account_1" IPAccount="255" CID="393"/>)"
      R"(<Event Name="Pre Alarm" LCD="Yes" Printer="Yes" Account="None" IPAccount="0" CID="118"/>)"
      R"(<Event Name="Test" LCD="Yes" Printer="Yes" Account="Account_1" IPAccount="255" CID="614"/>)"
      R"(<Event Name="Trouble" LCD="Yes" Printer="Yes" Account="Account_1" IPAccount="255" CID="373"/>)"
      R"(<Event Name="Active3" LCD="Yes" Printer="No" Account="None" IPAccount="0" CID="000"/>)"
      R"(</Events></Detector>)";

const QByteArray KMonitorModuleElement =
    R"(<Module DevTypeListID="9" DependentAddress="0" NumberAddresses="1" PanelModelID="29" ModelID="29" )"
    R"(IsInput="True" IsOutput="False" FamilyType="20" HardwareType="5" Personality="1" InputType="2" )"
    R"(TroubleType="0" Input2Type="0" Input3Type="0" ModTimers="0" AltInputType="0" AltInput3Type="0" )"
    R"(AltPersonality="0" Operation="Monitor" AltOperation="No" Mapped="Yes" Verified="No" NodeType="0" )"
    R"(Balanced="No" EOLAnchor="No" NextAddr="0" level="0" MLinkId="0" CardAddr="2" ProductionDate="0" )"
    R"(MaintenanceDate="44197.25" Dirty="1" CoLifeTime="0" Communicating="No" Programmed="No" )"
    R"(InternalTroubleBits="0" StateBits="0" MappingMessageCounter="0" ResponseCurrent="0" DailyRetries="0" )"
    R"(HourlyRetries="0" ParentAddress="0" ChildAddress="0" StartAddress="3" ShortAddress="0" Address="3" )"
    R"(Model="KOVA_VM29" DeviceType="Monitor" SerialNumber="2000000004" CorrelationIN1="0" CorrelationIN2="0" )"
    R"(CorrelationOUT="1" TroubleCorrelation="0" PreAlarmCorrelation="0" Zone="1" SecZone="0" )"
    R"(MessageLine1="Loop 2 Device 003" MessageLine2="Lobby" Verification="No" AltVerification="Yes" )"
    R"(UserKey="0" UserKeyType="Devices" UserKeyFunction="0" Coder1="0" Coder2="0" Coder3="0" Coder4="0" )"
    R"(BytePool=")"
    + KPool
    + R"(">)"
      R"(<Events>)"
      R"(<Event Name="Active" LCD="Yes" Printer="Yes" Account="None" IPAccount="0" CID="140"/>)"
      R"(<Event Name="Alarm Verify" LCD="Yes" Printer="Yes" Account="None" IPAccount="0" CID="118"/>)"
      R"(<Event Name="Disable" LCD="Yes" Printer="Yes" Account="Account_1" IPAccount="255" CID="570"/>)"
      R"(<Event Name="Maintenance Alert" LCD="Yes" Printer="Yes" Account="Account_1" IPAccount="255" CID="393"/>)"
      R"(<Event Name="Pre Alarm" LCD="Yes" Printer="Yes" Account="None" IPAccount="0" CID="118"/>)"
      R"(<Event Name="Test" LCD="Yes" Printer="Yes" Account="Account_1" IPAccount="255" CID="614"/>)"
      R"(<Event Name="Trouble" LCD="Yes" Printer="Yes" Account="Account_1" IPAccount="255" CID="373"/>)"
      R"(<Event Name="Active3" LCD="Yes" Printer="No" Account="None" IPAccount="0" CID="000"/>)"
      R"(</Events></Module>)";

// A new panel on disk, loaded; Saved() writes it and returns the file's bytes.
class NewPanelFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        fFile = fDir.filePath("Lobby.XML");
        const QString text = BuildNewKAVPanelXML("Lobby", "QYXE", QDateTime(QDate(2026, 1, 5), QTime(9, 0)),
                                                 {"8695", "7581", "5986"}, [](const QString &p) {
                                                     return QStringLiteral("ENC(") + p + ")";
                                                 });
        ASSERT_NO_FATAL_FAILURE(qelttest::WriteWholeFile(fFile, text.toLatin1()));
        fRoot = LoadKAVPanel(fFile);
        fOriginal = Saved();
    }
    QByteArray Saved()
    {
        QString error;
        EXPECT_TRUE(fRoot->OwnerDocument().Save(error)) << error.toStdString();
        return qelttest::ReadWholeFile(fFile);
    }
    // The original file with the n-th (from 0) "<tag/>" holding element.
    QByteArray OriginalWith(const QByteArray &tag, int n, const QByteArray &element) const
    {
        const QByteArray empty = "<" + tag + "/>";
        qsizetype at = -1;
        for (int i = 0; i <= n; ++i)
            at = fOriginal.indexOf(empty, at + 1);
        QByteArray expected = fOriginal;
        if (at >= 0)
            expected.replace(at, empty.size(), "<" + tag + ">" + element + "</" + tag + ">");
        return expected;
    }
    QTemporaryDir fDir;
    QString fFile;
    IXMLKAVPanel fRoot;
    QByteArray fOriginal;
};

// The first position at which two byte strings differ, for a readable failure.
std::string FirstDifference(const QByteArray &a, const QByteArray &b)
{
    qsizetype i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    if (i == a.size() && i == b.size())
        return "";
    return "at " + std::to_string(i) + ": \"" + a.mid(i, 60).toStdString() + "\" / \"" + b.mid(i, 60).toStdString()
           + "\"";
}

} // namespace

TEST_F(NewPanelFile, NewDetectorAndModuleElementsMatchTheTextByteForByte)
{
    IXMLDetector detector;
    QString error;
    ASSERT_TRUE(KAVAddDetectorElement(*fRoot, 1, SmokeDetector(), KAVEventNotificationRouting(), detector, error))
        << error.toStdString();
    ASSERT_TRUE(detector);
    EXPECT_EQ(FirstDifference(Saved(), OriginalWith("Detectors", 0, KSmokeDetectorElement)), "");

    SetUp(); // a fresh panel for the module
    IXMLModule module;
    ASSERT_TRUE(KAVAddModuleElement(*fRoot, 2, MonitorModule(), KAVEventNotificationRouting(), module, error))
        << error.toStdString();
    EXPECT_EQ(FirstDifference(Saved(), OriginalWith("Modules", 1, KMonitorModuleElement)), "");
    // The element handed back is the one written, and reads through the storage names.
    EXPECT_EQ(GetXMLModule(*module, "Device_Type"), "dtMonitor");
    EXPECT_EQ(GetXMLModule(*module, "Is_output"), "False");
}

TEST_F(NewPanelFile, ANewElementIsTheLastOfItsListWhateverItsAddress)
{
    QString error;
    IXMLDetector first, second;
    TKAVDeviceValues v = SmokeDetector();
    ASSERT_TRUE(KAVAddDetectorElement(*fRoot, 1, v, KAVEventNotificationRouting(), first, error));
    v.Device_Address = 2;
    ASSERT_TRUE(KAVAddDetectorElement(*fRoot, 1, v, KAVEventNotificationRouting(), second, error));
    const IXMLDetectors detectors = KAVLoop(*fRoot, 1)->Get_Detectors();
    ASSERT_EQ(detectors->Count(), 2);
    EXPECT_EQ(detectors->Detector(1)->GetByName("Address"), "2");
    EXPECT_EQ(KAVFindDetector(*detectors, 2), 1);
}

TEST_F(NewPanelFile, CarbonMonoxideDetectorsGetFollowCOAndTheirActivationRows)
{
    struct Case
    {
        qint32 ModelID;
        TDeviceTypes Type;
        bool FollowCO;
        TKAVEventRow Active, Active3;
    };
    const Case cases[] = {
        {81,
         dtCO_Supv_Latching,
         false,
         {"Active", "Yes", "Yes", "Account_1", "255", "200"},
         {"Active3", "Yes", "Yes", "Account_1", "255", "200"}},
        {82,
         dtSmokeHeat_CO_Alarm,
         true,
         {"Active", "Yes", "Yes", "Account_1", "255", "111"},
         {"Active3", "Yes", "Yes", "Account_1", "255", "200"}},
        {80,
         dtHeat_Supv_Smoke_Latching,
         true,
         {"Active", "Yes", "Yes", "Account_1", "255", "114"},
         {"Active3", "Yes", "Yes", "Account_1", "255", "200"}},
        {88,
         dtCO_Monitor_Latching,
         true, // a monitor: no account for Active; Active3 switched off
         {"Active", "Yes", "Yes", "None", "0", "140"},
         {"Active3", "Yes", "No", "None", "0", "000"}},
        {81,
         dtRemote_Reset,
         false,
         {"Active", "No", "No", "None", "0", "305"},
         {"Active3", "Yes", "No", "None", "0", "000"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ModelID);
        TKAVDeviceValues v = SmokeDetector();
        v.ModelID = c.ModelID;
        v.Device_Type = c.Type;
        v.Follow_CO = Yes;
        IXMLDetector d;
        QString error;
        ASSERT_TRUE(KAVAddDetectorElement(*fRoot, 3, v, KAVEventNotificationRouting(), d, error));
        EXPECT_EQ(d->HasAttribute("Follow_CO"), c.FollowCO);
        EXPECT_FALSE(d->HasAttribute("IsOutput"));
        EXPECT_FALSE(d->HasAttribute("Group"));
        const QStringList order = KAVDeviceAddOrder(true);
        EXPECT_EQ(order.size(), 75);
        const int attributes = int(std::distance(d->DOMNode().attributes_begin(), d->DOMNode().attributes_end()));
        EXPECT_EQ(attributes, c.FollowCO ? 75 : 74);
        const IXMLEvents events = d->Get_Events();
        ASSERT_EQ(events->Count(), 8);
        for (const auto &[row, expected] : {std::pair{0, c.Active}, std::pair{7, c.Active3}}) {
            const IXMLEvent e = events->Event(row);
            EXPECT_EQ(e->GetByName("Name"), expected.Name);
            EXPECT_EQ(e->GetByName("LCD"), expected.LCD) << row;
            EXPECT_EQ(e->GetByName("Printer"), expected.Printer) << row;
            EXPECT_EQ(e->GetByName("Account"), expected.Account) << row;
            EXPECT_EQ(e->GetByName("IPAccount"), expected.IPAccount) << row;
            EXPECT_EQ(e->GetByName("CID"), expected.CID) << row;
        }
    }
    // A module of a combined type still has its Active3 switched off.
    const auto rows = KAVNewDeviceEventRows(false, dtSmokeHeat_CO_Alarm, KAVEventNotificationRouting());
    EXPECT_EQ(rows[7].Account, "None");
    EXPECT_EQ(rows[7].CID, "000");
    EXPECT_EQ(rows[0].CID, "111");
    EXPECT_EQ(KAVDeviceAddOrder(false).size(), 68);
}

TEST_F(NewPanelFile, AFailedAddLeavesTheDocumentAsItWas)
{
    struct Case
    {
        const char *What;
        int Loop;
        TKAVDeviceValues Values;
        bool Module;
        const char *Error;
    };
    TKAVDeviceValues badModel = SmokeDetector();
    badModel.Model = TDeviceModel(200); // fails half-way, at the 41st value
    TKAVDeviceValues badOperation = MonitorModule();
    badOperation.Operation = TDeviceTypes(250); // fails at the 19th
    const Case cases[] = {
        {"loop beyond the list", 5, SmokeDetector(), false, "List index out of bounds (4)"},
        {"loop 0", 0, MonitorModule(), true, "List index out of bounds (-1)"},
        {"model that is no model", 1, badModel, false, "200 is not an ordinal of TDeviceModel (0 to 92)"},
        {"operation that is no type", 4, badOperation, true, "250 is not an ordinal of TDeviceTypes (0 to 146)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        QString error;
        bool added = true;
        if (c.Module) {
            IXMLModule m;
            added = KAVAddModuleElement(*fRoot, c.Loop, c.Values, KAVEventNotificationRouting(), m, error);
            EXPECT_FALSE(m);
        } else {
            IXMLDetector d;
            added = KAVAddDetectorElement(*fRoot, c.Loop, c.Values, KAVEventNotificationRouting(), d, error);
            EXPECT_FALSE(d);
        }
        EXPECT_FALSE(added);
        EXPECT_EQ(error.toStdString(), c.Error);
        EXPECT_EQ(FirstDifference(Saved(), fOriginal), "");
    }
    // A loop without its "Detectors" list: the list the add made goes again.
    KAVLoop(*fRoot, 4)->RemoveChildElement("Detectors");
    const QByteArray withoutList = Saved();
    QString error;
    IXMLDetector d;
    EXPECT_FALSE(KAVAddDetectorElement(*fRoot, 4, badModel, KAVEventNotificationRouting(), d, error));
    EXPECT_EQ(FirstDifference(Saved(), withoutList), "");
    // A routing that fails: nothing written either.
    TKAVDefaultRouting failing = KAVEventNotificationRouting();
    failing.OfKind = [](quint8) -> TKAVEventRouting { throw EQeltError("no routing"); };
    EXPECT_FALSE(KAVAddDetectorElement(*fRoot, 1, SmokeDetector(), failing, d, error));
    EXPECT_EQ(error, "no routing");
    EXPECT_EQ(FirstDifference(Saved(), withoutList), "");
}

namespace {

// Two used loops and a third that NumberOfLoop leaves out.
const char *const KOpenFixture =
    R"(<KAVPanel NumberOfLoop="2" TOLCDBVersion="10"><Devices><Loops>)"
    R"(<Loop Num="1"><Detectors>)"
    R"(<Detector Address="1" Model="KOVA_VQ11"/><Detector Address="2" Model="kova_vq12"/>)"
    R"(<Detector Address="3" Model="KOVA_VQ13"/></Detectors>)"
    R"(<Modules><Module Address="11" Model="KOVA_VM43" NumberAddresses="6" StartAddress="10" )"
    R"(ParentAddress="0" ChildAddress="0"/></Modules></Loop>)"
    R"(<Loop Num="2"><Detectors><Detector Address="5" Model="QYX_VQ23" SerialNumber="5100000007"/>)"
    R"(<Detector Address="6" Model="QYX_VQ23"/></Detectors>)"
    R"(<Modules><Module Address="5" Model="QYX_VM33" NumberAddresses="2" StartAddress="5" ParentAddress="5" )"
    R"(ChildAddress="6"/></Modules></Loop>)"
    R"(<Loop Num="3"><Detectors><Detector Address="5" Model="NoSuchModel"/></Detectors></Loop>)"
    R"(</Loops></Devices></KAVPanel>)";

IXMLKAVPanel OpenFixture(const QByteArray &text = KOpenFixture)
{
    return TXMLDocument::LoadFromXML(text)->GetDocBinding<TXMLKAVPanelType>();
}

} // namespace

TEST(KAVLoadDevices, LoopsAreBuiltAlternatingAndALaterAddressDisplacesTheEarlier)
{
    const IXMLKAVPanel root = OpenFixture();
    const std::vector<TKAVLoopDevices> loops = KAVLoadDevices(*root);
    ASSERT_EQ(loops.size(), 2u);

    // Loop 1: detector 0, module 0, detector 1, detector 2.
    const auto &one = loops[0].Devices;
    ASSERT_EQ(one.size(), 4u);
    const qint32 addresses[] = {1, 11, 2, 3};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(one[i].Address, addresses[i]) << i;
    EXPECT_TRUE(one[0].Detector && !one[0].Module);
    EXPECT_TRUE(one[1].Module && !one[1].Detector);
    EXPECT_EQ(one[2].Model, KOVA_VQ12);      // model names in any letter case
    EXPECT_EQ(one[1].ModelAddressNumber, 2); // 11 - 10 + 1
    EXPECT_TRUE(loops[0].Dropped.empty());

    // Loop 2: the module at 5 comes after the detector at 5 and displaces it.
    const auto &two = loops[1];
    ASSERT_EQ(two.Devices.size(), 2u);
    EXPECT_TRUE(two.Devices[0].Module);
    EXPECT_EQ(two.Devices[0].Address, 5);
    EXPECT_EQ(two.Devices[0].ModelAddressNumber, 2); // two addresses, starting at its parent
    EXPECT_EQ(two.Devices[1].Address, 6);
    ASSERT_EQ(two.Dropped.size(), 1u);
    EXPECT_EQ(KAVDroppedDeviceText(two.Dropped[0]),
              "Loop 2: two devices have address 5. The earlier one (model QYX_VQ23, serial number 5100000007) "
              "was removed.");
    const IXMLLoop loop2 = KAVLoop(*root, 2);
    ASSERT_EQ(loop2->Get_Detectors()->Count(), 1);
    EXPECT_EQ(loop2->Get_Detectors()->Detector(0)->GetByName("Address"), "6");
    // Loop 3 is beyond NumberOfLoop: untouched, its bad model never read.
    EXPECT_EQ(KAVLoop(*root, 3)->Get_Detectors()->Count(), 1);
}

TEST(KAVLoadDevices, BadElementsFailTheOpeningWithTheDocumentUnchanged)
{
    struct Case
    {
        const char *From, *To, *Error;
        const char *From2 = nullptr, *To2 = nullptr;
    };
    const Case cases[] = {
        {R"(Model="kova_vq12")", R"(Model="KOVA_VQ99")", R"("KOVA_VQ99" is not a value of TDeviceModel)"},
        {R"(Address="3")", R"(Address="three")", "'three' is not a valid integer value"},
        {R"(Address="6")", R"(Address="")", "Could not convert variant of type (Null) into type (String)"},
        {R"(StartAddress="10")", R"(StartAddress="")",
         "Could not convert variant of type (Null) into type (String)"},
        // Counted loops are read: loop 3's model now fails.
        {R"(NumberOfLoop="2")", R"(NumberOfLoop="3")", R"("NoSuchModel" is not a value of TDeviceModel)"},
        {R"(NumberOfLoop="2")", R"(NumberOfLoop="4")", "List index out of bounds (3)", R"("NoSuchModel")",
         R"("QYX_VQ23")"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.To);
        QByteArray text(KOpenFixture);
        ASSERT_TRUE(text.contains(c.From));
        text.replace(c.From, c.To);
        if (c.From2)
            text.replace(c.From2, c.To2);
        const IXMLKAVPanel root = OpenFixture(text);
        const QByteArray before = root->OwnerDocument().SaveToXML();
        try {
            KAVLoadDevices(*root);
            ADD_FAILURE() << "no error";
        } catch (const EQeltError &e) {
            EXPECT_EQ(e.Message().toStdString(), c.Error);
        }
        // Nothing removed (the displaced detector of loop 2 is still there), nothing added.
        EXPECT_EQ(root->OwnerDocument().SaveToXML(), before);
    }
    // At another data version a module's placement is not read at all.
    QByteArray text(KOpenFixture);
    text.replace(R"(TOLCDBVersion="10")", R"(TOLCDBVersion="9")")
        .replace(R"(StartAddress="10")", R"(StartAddress="")");
    const auto loops = KAVLoadDevices(*OpenFixture(text));
    EXPECT_EQ(loops[0].Devices[1].ModelAddressNumber, 1);
}

TEST(KAVReadDayNumber, DotAndCommaInEveryLocale)
{
    for (const char *locale : {"en_US", "de_DE", "fr_FR"}) {
        const qelttest::TScopedDefaultLocale scoped{QLocale(QString::fromLatin1(locale))};
        struct Case
        {
            const char *Text;
            bool Ok;
            double Value;
        };
        const Case cases[] = {
            {"45000.5", true, 45000.5}, {"45000,5", true, 45000.5}, {"0", true, 0}, {"-1.25", true, -1.25},
            {"1,234.5", false, 0},      {"1.234,5", false, 0},      {"", false, 0}, {"abc", false, 0},
            {"inf", false, 0}};
        for (const Case &c : cases) {
            double v = -99;
            EXPECT_EQ(KAVReadDayNumber(c.Text, v), c.Ok) << locale << " " << c.Text;
            if (c.Ok) {
                EXPECT_DOUBLE_EQ(v, c.Value) << locale << " " << c.Text;
            }
        }
    }
}
