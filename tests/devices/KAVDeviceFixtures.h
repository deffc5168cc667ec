/*
 * Gives tests two sets of device values, the exact XML bytes each should become, and a panel file
 * on disk to put them in. The values and the element of a device describe the same thing twice, so
 * a change to one needs the same change in the other. The test class builds a panel, loads it and
 * saves it once as a baseline. A test can then change the loaded panel, save again and compare the
 * bytes with the baseline holding the expected element at one empty tag. When they differ, a
 * helper shows the first place where they part. The contents sit in an unnamed namespace, so each
 * source file that includes them gets its own copy.
 */
#pragma once
// The element fixtures of new loop devices: the values of a smoke detector and a monitor module as a
// catalogue default and the panel's add leave them, their elements written by hand from the add
// orders and rows, and a new panel file on disk to add them to.
#include "devices/KAVDeviceStorage.h"
#include "file_formats/IKAVPanel.h"
#include "foundation/XMLTemplatesKAV.h"

#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

namespace {

using namespace IKAVPanel;

// A smoke detector at address 7 of loop 1, as a catalogue default and AddDevice leave it.
inline TKAVDeviceValues SmokeDetector()
{
    // Fields not assigned below keep the defaults of TKAVDeviceValues, and the element spells
    // those out too, such as SerialNumber="0000000000" and AltSensitivity="Most". A changed
    // default therefore breaks the byte comparison even though nothing here mentions the field.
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
    // The fraction .5 is exact in binary, so the expected text can be 45000.5 with no rounding
    // digits.
    v.Production_Date = 45000.5;
    // This is the largest unsigned 32-bit value. It must be written as 4294967295; passing through
    // a signed 32-bit type would turn it into -1.
    v.Internal_Trouble_Bits = 4294967295u;
    v.Start_Address = 7;
    v.Device_Address = 7;
    v.Model = KOVA_VQ11;
    // Enum values appear in the element as text: dtSmoke becomes Smoke, sgNormal becomes Normal
    // and pa50 becomes 50.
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
inline TKAVDeviceValues MonitorModule()
{
    // This set fills fields that the smoke detector leaves at their defaults, among them Mapped,
    // Dirty, Serial_Number, Correlation_OUT and the second message line, so their written form is
    // covered as well.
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
    // Only the alternative flag is Yes. The element expects Verification="No" beside
    // AltVerification="Yes", so swapping the two would show.
    v.Alt_Verification = Yes;
    v.User_Key_Type = "Devices";
    return v;
}

// These are 96 characters '0', not zero bytes. Both elements below splice the pool in between the
// opening quote of BytePool and its closing quote.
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

// The module is not the detector with another tag. It adds IsOutput, places Operation and the
// AltInput attributes earlier, and has no Sensitivity, BaseType, Latched or FollowOption. Of its
// eight events only Active differs: CID 140 with no accounts, against 111 with Account_1 and 255.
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
        // A fatal failure in SetUp keeps the test body from running, so no test works on a panel
        // that was never written.
        ASSERT_TRUE(fDir.isValid());
        fFile = fDir.filePath("Lobby.XML");
        // The date and time are fixed so that the text does not depend on when the test runs.
        const QString text = BuildNewKAVPanelXML("Lobby", "QYXE", QDateTime(QDate(2026, 1, 5), QTime(9, 0)),
                                                 {"8695", "7581", "5986"}, [](const QString &p) {
                                                     return QStringLiteral("ENC(") + p + ")";
                                                 });
        // An ASSERT inside a helper only leaves the helper. This wrapper makes SetUp stop as well.
        ASSERT_NO_FATAL_FAILURE(qelttest::WriteWholeFile(fFile, text.toLatin1()));
        fRoot = LoadKAVPanel(fFile);
        // The baseline is the file after a save, not the text built above. Both sides of a later
        // comparison then come from the same writer, and differences in layout between builder and
        // writer do not count.
        fOriginal = Saved();
    }
    QByteArray Saved()
    {
        QString error;
        // EXPECT is used because ASSERT cannot appear in a function that returns a value. After a
        // failed save the function still goes on to read the file.
        EXPECT_TRUE(fRoot->OwnerDocument().Save(error)) << error.toStdString();
        return qelttest::ReadWholeFile(fFile);
    }
    // The original file with the n-th (from 0) "<tag/>" holding element.
    QByteArray OriginalWith(const QByteArray &tag, int n, const QByteArray &element) const
    {
        const QByteArray empty = "<" + tag + "/>";
        qsizetype at = -1;
        // Starting from -1 makes the first search begin at 0, and each later one begins just past
        // the previous hit. With n = 1 and hits at 100 and 250, the second search starts at 101
        // and ends at 250.
        for (int i = 0; i <= n; ++i)
            at = fOriginal.indexOf(empty, at + 1);
        QByteArray expected = fOriginal;
        // If the file has no such empty tag, the baseline comes back unchanged. Otherwise only the
        // one hit is opened up, and fOriginal itself stays as it was for further calls.
        if (at >= 0)
            expected.replace(at, empty.size(), "<" + tag + ">" + element + "</" + tag + ">");
        return expected;
    }
    // Members are destroyed in reverse order, so the folder declared first is removed last, after
    // fRoot has let go of the panel.
    QTemporaryDir fDir;
    QString fFile;
    IXMLKAVPanel fRoot;
    QByteArray fOriginal;
};

// The first position at which two byte strings differ, for a readable failure.
inline std::string FirstDifference(const QByteArray &a, const QByteArray &b)
{
    // The scan stops at the first mismatch or at the end of the shorter string. For "abc" and
    // "abX" it stops at 2.
    qsizetype i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    // Both ends must be reached for the strings to be equal. With "ab" and "abc" only the first
    // has ended, so the result is a difference at 2 with an empty left side.
    if (i == a.size() && i == b.size())
        return "";
    return "at " + std::to_string(i) + ": \"" + a.mid(i, 60).toStdString() + "\" / \"" + b.mid(i, 60).toStdString()
           + "\"";
}

} // namespace
