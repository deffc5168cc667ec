/*
 * Checks the tables that translate between enumeration values, their ordinals and their
 * identifiers. A hand-written list of expected types drives the broad test, which finds each table
 * by type name at run time and walks it in both directions. The remaining tests reach the tables
 * through the typed templates, where the enumeration is known at compile time, and pin down case
 * handling, ordinals that other code may rely on, and the behaviour for unknown names and
 * out-of-range ordinals. Changing an enumeration therefore means changing its row in the expected
 * list too.
 */
#include "property_model/PropertyType.h"

#include "foundation/QeltError.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// Every enumeration with its count and the identifiers at some ordinals (all of them for short lists).
struct TExpectedEnum
{
    const char *TypeName;
    int Count;
    std::vector<std::pair<int, const char *>> Names;
};

// Numbers the names from 0 in the order given, so {"No", "Yes"} becomes {0, "No"} and {1, "Yes"}.
// Position is meaning here: a name inserted in the middle shifts the expected ordinal of each one
// after it. The pointers are stored as they are, so the names must outlive the result, as string
// literals do.
std::vector<std::pair<int, const char *>> InOrder(std::initializer_list<const char *> names)
{
    std::vector<std::pair<int, const char *>> result;
    int ordinal = 0;
    for (const char *name : names)
        result.emplace_back(ordinal++, name);
    return result;
}

const std::vector<TExpectedEnum> &ExpectedEnums()
{
    // Built once, on the first call. Rows with explicit ordinals sample a numbered family at its
    // start and end, where an offset mistake would show. The number in the name need not equal the
    // ordinal: wd145 is ordinal 29 (5 times 29), si30 is ordinal 26 (26 plus 4), and pa90 is
    // ordinal 9 (45 plus 5 times 9). TComPort counts 257 because No_Active_ComPort takes ordinal 0
    // ahead of COM1 to COM256.
    static const std::vector<TExpectedEnum> expected{
        {"TChannel", 7, InOrder({"ZMB", "NRV", "QYX", "KAV_QYX", "KAV_NRV", "KAV_DRL", "KAV_WRT"})},
        {"TPanelType", 23,
         InOrder({"KROA", "KROB", "KROC", "QYXA", "QYXB", "QYXC", "PLMA", "PLMB", "PLMC", "QNTA", "QNTB", "QNTC",
                  "QYXD", "QYXE", "QYXF", "WXLA", "WXLB", "WXLC", "PVNA", "PVNB", "PVNC", "ZFRA", "ZFRB"})},
        {"TConnectionType", 3, InOrder({"ctModem", "ctComPort", "ctTcpIp"})},
        {"TNoYes", 2, InOrder({"No", "Yes"})},
        {"TAuthority", 5, InOrder({"Administrator", "Owner", "Editor", "auOperator", "Visitor"})},
        {"TLanguage", 4, InOrder({"EN_US", "FR_CA", "ES_CO", "PT_BR"})},
        {"TCountry", 3, InOrder({"US", "Canada", "International"})},
        {"TComPort", 257, {{0, "No_Active_ComPort"}, {1, "COM1"}, {2, "COM2"}, {99, "COM99"}, {256, "COM256"}}},
        {"TBaudRate", 3, InOrder({"br9600", "br19200", "br115200"})},
        {"TParity", 3, InOrder({"prNone", "prOdd", "prEven"})},
        {"TMonth", 12,
         InOrder({"January", "February", "March", "April", "May", "June", "July", "August", "September", "October",
                  "November", "December"})},
        {"TWeekDay", 7, InOrder({"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"})},
        {"TDSTWeek", 5, InOrder({"First", "Second", "Third", "Fourth", "Last"})},
        {"TUpdateType", 4,
         InOrder({"utNone", "utBothPasswordAndSecurityDetails", "utPassword", "utSecurityDetails"})},
        {"TResetInhibit", 2, InOrder({"ssOff", "ss1Minute"})},
        {"TAutoSignalSilence", 2, InOrder({"asOff", "as20Minutes"})},
        {"TDialerModel", 2, InOrder({"KRODACT", "PLMDACT"})},
        {"TZoneType", 8,
         InOrder({"Alarm_unverified", "Alarm_verified", "Monitor_nonLatching", "Supervisory_Latching",
                  "WaterFlow_No_Retard", "WaterFlow_Retard", "WaterFlow_Retard_Supervisory",
                  "WaterFlow_Supervisory"})},
        {"TClassType", 2, InOrder({"B", "A"})},
        {"TOutputType", 3, InOrder({"Continuous", "Lumora_with_Horn_Silence", "Temporal"})},
        {"TAccountType", 4, InOrder({"None", "Account_1", "Account_2", "Both"})},
        {"TEventFormat", 2, InOrder({"rfCID", "rf42"})},
        {"TDialerMode", 4, InOrder({"Single_Line_Dialer", "Dual_Line_Dialer", "Modem_Only", "LCD_Only"})},
        {"TACFailDelay", 2, InOrder({"ac6_hours", "ac15_hours"})},
        {"TAddrACFailDelay", 16,
         InOrder({"fdOff", "fd1_hour", "fd2_hours", "fd3_hours", "fd4_hours", "fd5_hours", "fd6_hours",
                  "fd7_hours", "fd8_hours", "fd9_hours", "fd10_hours", "fd11_hours", "fd12_hours", "fd13_hours",
                  "fd14_hours", "fd15_hours"})},
        {"TDialType", 2, InOrder({"Pulse", "Tone"})},
        {"TRingType", 2, InOrder({"Any", "Normal"})},
        {"TTransmissionTestFrequency", 3, InOrder({"tfNone", "tfDaily", "tfMonthly"})},
        {"TRemoteModule", 3, InOrder({"Unknown", "Not_Present", "Present"})},
        {"TPLMZoneType", 11,
         InOrder({"ppAlarm_unverified", "ppAlarm_verified", "ppWaterFlow_Retard", "ppWaterFlow_No_Retard",
                  "ppWaterFlow_Retard_with_Supervisory", "ppWaterFlow_with_Supervisory", "ppSupervisory",
                  "ppMonitor", "ppRemote_Silence_Drill", "ppRemote_AC_Fail", "ppCross_Zone_Alarm"})},
        {"TPLMClassType", 3, InOrder({"ppB", "ppA", "ppParallel"})},
        {"TPLMOutputType", 6,
         InOrder({"ppContinuous", "ppTemporal", "ppLumora", "ppLumora_AV_Silence", "ppCoder", "ppCity_Tie"})},
        {"TPanelOperatingMode", 3, InOrder({"FACP", "FACom", "Sprinkler_Supervisory"})},
        {"TDZWCommonMode", 2, InOrder({"Common_Alarm", "Matrix"})},
        {"TDisableLockOut", 4, InOrder({"loNone", "loIDC_NAC", "loRemote_Disconnect", "loAll"})},
        {"TppWaterFlowDelay", 31, {{0, "wd0"}, {1, "wd5"}, {2, "wd10"}, {29, "wd145"}, {30, "wd150"}}},
        {"TKAVNACType", 13,
         InOrder({"ntContinuous_Non_Silenceable", "ntContinuous_Silenceable", "ntLumora_Non_Silenceable",
                  "ntLumora_Audible_Visible_Silence", "ntLumora_Audible_Silence", "ntTemporal_Non_Silenceable",
                  "ntTemporal_Silenceable", "ntCoder_Basic", "ntCoder_Continuous", "ntCoder_120_SPM",
                  "ntCoder_Temporal", "ntCity_Tie", "ntContinuous_Non_Silenceable_Latched"})},
        {"TKAVZoneType", 4, InOrder({"szAlarm", "szMonitor", "szSupervisory", "szWaterFlow"})},
        {"TKAVAccountType", 4, InOrder({"atNone", "atAccount_1", "atAccount_2", "atAccount_1_2"})},
        {"TNotificationProp", 5, InOrder({"noEventType", "noPrinter", "noTelcoAccount", "noIPAccount", "noCID"})},
        {"TEventNotification", 3, InOrder({"enZone", "enZoneDevice", "enDevice"})},
        {"TAccountNotification", 3, InOrder({"Device", "Zone", "Event"})},
        {"TKAVDialerMode", 4, InOrder({"sdSingle_Line", "sdDual_Line", "sdModem", "sdNone"})},
        {"TDTMLLevel", 11, {{0, "ml0"}, {1, "ml1"}, {10, "ml10"}}},
        {"TDTMTLevel", 11, {{0, "mt0"}, {5, "mt5"}, {10, "mt10"}}},
        {"TKAVACFailDelay", 16, {{0, "saOff"}, {1, "sa1_hour"}, {2, "sa2_hours"}, {15, "sa15_hours"}}},
        {"TKAVAutoSignalSilence", 27, {{0, "siOff"}, {1, "si5"}, {2, "si6"}, {26, "si30"}}},
        {"TKAVInSuiteAutoSignalSilenceTimer", 11, {{0, "isssOff"}, {1, "isss1"}, {10, "isss10"}}},
        {"TKAVVoltage", 6, InOrder({"vo120", "vo110", "vo115", "vo220", "vo230", "vo240"})},
        {"TKAVResetInhibit", 2, InOrder({"riOff", "ri1_Minute"})},
        {"TMode", 2, InOrder({"mStatic", "mDynamic"})},
        {"TNumLoop", 4, InOrder({"nl1", "nl2", "nl3", "nl4"})},
        {"TLoopFastGroupRange", 5, InOrder({"grNone", "gr1To25", "gr101To125", "gr126To150", "gr151To175"})},
        {"TLCRAType", 5, InOrder({"Off", "LCD_C", "LCD", "LED", "Graphic_Driver"})},
        {"TNumExpanders", 3, InOrder({"ne0", "ne1", "ne2"})},
        {"TDeviceType", 4,
         InOrder({"ptPrinterSupervised", "ptPrinterUnsupervised", "ptVQBUnsupervised", "ptNone"})},
        {"TUserKeyType", 3, InOrder({"NACs", "Devices", "Zones"})},
        {"TUserKeyFunction", 6,
         InOrder({"ufNone", "ufActivate", "ufDisable", "ufUnlatch", "ufRestore", "ufAlarmOn"})},
        {"TReceiverType", 2, InOrder({"Active", "Inactive"})},
        {"TIPReceiverType", 2, InOrder({"rtSurGard", "rtVorndal"})},
        {"TProtocolType", 1, InOrder({"ptCID"})},
        {"TCMSPathType", 5,
         InOrder(
             {"cpTelcoOnly", "cpIPPrimary_TelcoBackup", "cpTelcoPrimary_IPBackup", "cpIPOnly", "cpTelcoandIP"})},
        {"TKovaSensitivity", 5, InOrder({"sgMost", "sgMore", "sgNormal", "sgLess", "sgLeast"})},
        {"TKovaBaseType", 4, InOrder({"Standard", "Relay", "Isolator", "Sounder"})},
        {"TKovaBaseFollowOption", 6,
         InOrder({"foFollow_Head", "foFollow_Alarm", "foFollow_Alarm_Verify", "foFollow_Alarm_PreAlarm",
                  "foFollow_Riser", "foFollow_None"})},
        {"TKovaPreAlarm", 10, {{0, "paNone"}, {1, "pa50"}, {2, "pa55"}, {9, "pa90"}}},
    };
    return expected;
}
} // namespace

// Every enumeration: its count, its identifiers at the listed ordinals, and every identifier found again
// by name in its own, upper and lower case.
TEST(PropertyTypeTest, EveryEnumerationHasItsNamesAndRoundTrips)
{
    // The loop below visits expected rows only, so this comparison is what catches an enumeration
    // that was added to the program without a row here.
    ASSERT_EQ(AllEnumInfos().size(), qsizetype(ExpectedEnums().size()));
    for (const TExpectedEnum &expected : ExpectedEnums()) {
        // Adds the type name to each failure message inside the loop, since the checks themselves
        // share the same lines for all types.
        SCOPED_TRACE(expected.TypeName);
        const TEnumInfo *info = FindEnumInfo(QString::fromLatin1(expected.TypeName));
        // An ASSERT, because the lines below dereference the pointer. It ends the whole test, so
        // rows after a missing type are not checked in that run.
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->TypeName(), QString::fromLatin1(expected.TypeName));
        EXPECT_EQ(info->Count(), expected.Count);
        for (const auto &[ordinal, name] : expected.Names)
            EXPECT_EQ(info->Name(ordinal), QString::fromLatin1(name)) << "ordinal " << ordinal;
        // Covers the ordinals that a sampled row leaves out. It also requires identifiers to be
        // unique within their type when case is ignored: if two differed only by case, the lookup
        // could return just one ordinal for both and one of these checks would fail.
        for (int ordinal = 0; ordinal < info->Count(); ++ordinal) {
            const QString name = info->Name(ordinal);
            EXPECT_EQ(info->Ordinal(name), ordinal) << name.toStdString();
            EXPECT_EQ(info->Ordinal(name.toUpper()), ordinal) << name.toStdString();
            EXPECT_EQ(info->Ordinal(name.toLower()), ordinal) << name.toStdString();
        }
    }
}

TEST(PropertyTypeTest, TypedAccessIgnoresCaseAndKeepsOrdinals)
{
    EXPECT_EQ(EnumName(KAV_DRL), "KAV_DRL");
    EXPECT_EQ(EnumValue<TChannel>("kav_drl"), KAV_DRL);
    EXPECT_EQ(EnumValue<TZoneType>("MONITOR_NONLATCHING"), Monitor_nonLatching);
    EXPECT_EQ(EnumName(cpTelcoandIP), "cpTelcoandIP");
    EXPECT_EQ(EnumCount<TPanelType>(), 23);
    // Evaluated by the compiler, so a wrong count stops the build, and EnumCount has to remain
    // usable in constant expressions.
    static_assert(EnumCount<TComPort>() == 257);

    // A zero-initialised circuit is class B; ordinals carry meaning.
    EXPECT_EQ(TClassType{}, B);
    // The digits in a name are not its ordinal: nl1 is 0, while COM1 is 1 because
    // No_Active_ComPort comes first. Likewise vo120 stands before vo110. Sorting or renumbering
    // these lists would change what a stored ordinal means.
    EXPECT_EQ(int(nl1), 0);
    EXPECT_EQ(int(vo120), 0);
    EXPECT_EQ(int(vo110), 1);
    EXPECT_EQ(int(COM1), 1);
    EXPECT_EQ(int(No_Active_ComPort), 0);

    // Runs over ordinals 0 to 22, the bounds that make the cast valid, and sends each value to its
    // name and back through the typed functions.
    for (int ordinal = 0; ordinal < EnumCount<TPanelType>(); ++ordinal) {
        const auto type = static_cast<TPanelType>(ordinal);
        EXPECT_EQ(EnumValue<TPanelType>(EnumName(type)), type);
    }
}

// The named members of the generated families spell what the rule generates.
TEST(PropertyTypeTest, NamedFamilyMembersMatchTheirRule)
{
    // The left side goes from the enumerator's numeric value to a generated name, the right side
    // is the spelling wanted. An enumerator with a shifted value shows up here: if COM256 had the
    // value 255, the left side would read "COM255".
    const std::vector<std::pair<QString, QString>> pairs{
        {EnumName(COM1), "COM1"},
        {EnumName(COM256), "COM256"},
        {EnumName(fdOff), "fdOff"},
        {EnumName(fd1_hour), "fd1_hour"},
        {EnumName(fd2_hours), "fd2_hours"},
        {EnumName(fd15_hours), "fd15_hours"},
        {EnumName(wd150), "wd150"},
        {EnumName(ml10), "ml10"},
        {EnumName(mt10), "mt10"},
        {EnumName(sa1_hour), "sa1_hour"},
        {EnumName(sa15_hours), "sa15_hours"},
        {EnumName(si5), "si5"},
        {EnumName(si30), "si30"},
        {EnumName(isss10), "isss10"},
        {EnumName(pa50), "pa50"},
        {EnumName(pa90), "pa90"},
    };
    for (const auto &[actual, wanted] : pairs)
        EXPECT_EQ(actual, wanted);
    // The value is given by ordinal: COM1 is 1, so COM17 is 17.
    EXPECT_EQ(EnumValue<TComPort>("com17"), TComPort(17));
}

TEST(PropertyTypeTest, UnknownNameOrOrdinalIsAnError)
{
    // Apart from case the match is exact. Surrounding blanks are not trimmed, an ordinal written
    // as text is not accepted although 5 is a valid TChannel ordinal, and an empty string does not
    // mean the first value.
    for (const QString &name : {QString("KAV_XYZ"), QString(""), QString(" KAV_DRL"), QString("KAV_DRL "),
                                QString("5"), QString("Channel")}) {
        SCOPED_TRACE(name.toStdString());
        // Starts from NRV, ordinal 1, and not from the zero value, so that a failed lookup which
        // reset its output to 0 would be noticed.
        TChannel channel = NRV;
        EXPECT_FALSE(TryEnumValue(name, channel));
        EXPECT_EQ(channel, NRV);
        EXPECT_THROW(EnumValue<TChannel>(name), EQeltError);
    }
    // Caught by hand because the wording of the message is checked too. COM257 is the nearest
    // miss: the count is 257, but the last name is COM256.
    try {
        EnumValue<TComPort>("COM257");
        FAIL() << "no error";
    } catch (const EQeltError &e) {
        EXPECT_EQ(e.Message(), "\"COM257\" is not a value of TComPort");
    }
    // TChannel has ordinals 0 to 6, so 7 is the first one past the end. The two calls below test
    // TNoYes on both sides of its range, 0 to 1.
    EXPECT_THROW(EnumName(static_cast<TChannel>(7)), EQeltError);
    EXPECT_THROW(EnumFromOrdinal<TNoYes>(-1), EQeltError);
    EXPECT_THROW(EnumFromOrdinal<TNoYes>(2), EQeltError);
    EXPECT_EQ(EnumFromOrdinal<TNoYes>(1), Yes);
    // Looking up a type by name reports a miss with a null pointer and not with an exception, so
    // callers have to test the result.
    EXPECT_EQ(FindEnumInfo("NoSuchType"), nullptr);
    // Comparing addresses shows that the run-time lookup and the typed template share one table
    // object, and that type names ignore case as well.
    EXPECT_EQ(FindEnumInfo("tchannel"), &EnumInfo<TChannel>());
}
