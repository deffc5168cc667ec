// Key-store conversions of the addressable-panel document, and the key tables over a stand-in element.
#include "file_formats/IKAVPanelKeys.h"

#include "foundation/QeltError.h"

#include <QMap>
#include <gtest/gtest.h>

namespace {

// An element stand-in: attributes in a map; a missing attribute reads "" like a text read.
struct FakeElement
{
    QMap<QString, QString> Attrs;
    // Both functions hold a pointer to this element, so the element has to outlive the returned
    // access object.
    TKAVAttributeAccess Access()
    {
        // value() inserts nothing for a missing name, so a read leaves the map as it was, while
        // the write's operator[] adds the attribute or overwrites it.
        return {[this](const char *a) { return Attrs.value(QString::fromLatin1(a)); },
                [this](const char *a, const QString &t) { Attrs[QString::fromLatin1(a)] = t; }};
    }
};

// A reversible cipher whose output shows what was enciphered. "1234" becomes "ENC(1234)", nine
// characters; the way back drops the first four and keeps 9 - 5 = 4 characters, "1234".
const TKAVKeyCipher KFakeCipher{[](const QString &p) { return QStringLiteral("ENC(") + p + ")"; },
                                [](const QString &c) { return c.mid(4, c.size() - 5); }};

} // namespace

TEST(IKAVPanelKeys, IPAccountMaskAndListBothWays)
{
    struct Case
    {
        const char *Mask;
        const char *List;
    };
    // Account 1 is the highest bit and account 8 the lowest, so account n has the value 2^(8-n).
    // "1,3" is 128 + 32 = 160, and a mask with no bit set reads as the word "None".
    const Case cases[] = {{"160", "1,3"}, {"0", "None"}, {"255", "1,2,3,4,5,6,7,8"}, {"1", "8"}, {"128", "1"}};
    for (const Case &c : cases) {
        EXPECT_EQ(IPAccountByteToStr(c.Mask), c.List) << c.Mask;
        EXPECT_EQ(StrToIPAccountByte(c.List), c.Mask) << c.List;
    }
    EXPECT_EQ(IPAccountByteToStr("416"), "1,3"); // only the low eight bits count
    EXPECT_EQ(StrToIPAccountByte("3,1"), "160");
    // An empty list counts as no accounts, whereas an empty mask in the loop below is an error.
    EXPECT_EQ(StrToIPAccountByte(""), "0");
    for (const char *bad : {"", "abc", "1.5"})
        EXPECT_THROW(IPAccountByteToStr(bad), EQeltError) << bad;
    try {
        IPAccountByteToStr("x");
        FAIL();
    } catch (const EQeltError &e) {
        EXPECT_TRUE(e.Message().startsWith("Could not convert variant of type")) << e.Message().toStdString();
    }
    // Accounts run from 1 to 8, and one bad entry rejects the whole list: "1,x" throws instead of
    // giving the mask for account 1.
    for (const char *bad : {"9", "0", "1,x", "-1"})
        EXPECT_THROW(StrToIPAccountByte(bad), EQeltError) << bad;
}

TEST(IKAVPanelKeys, OctetsOfADottedAddress)
{
    // Octets are numbered from 1 at the left, so 3 names the "1" in this address, and the other
    // three must come through unchanged.
    EXPECT_EQ(ReplaceIPOctet("192.168.1.3", 3, "20"), "192.168.20.3");
    EXPECT_EQ(ReplaceIPOctet("192.168.1.254", 2, "10"), "192.10.1.254");
    EXPECT_EQ(ReplaceIPOctet("192.168.1.3", 1, "7"), "7.168.1.3");
    EXPECT_EQ(ReplaceIPOctet("192.168.1.3", 4, "255"), "192.168.1.255");
    EXPECT_EQ(IPOctet("192.168.1.3", 1), "192");
    EXPECT_EQ(IPOctet("192.168.1.3", 4), "3");
    // Malformed or empty addresses: no crash, missing parts read empty and are filled on write.
    EXPECT_EQ(IPOctet("", 2), "");
    EXPECT_EQ(IPOctet("10.1", 4), "");
    EXPECT_EQ(IPOctet("10.1.2.3", 5), "");
    // The empty address is filled out to four zeros before octet 2 is set; below, "10.1" gains a
    // zero third octet in the same way.
    EXPECT_EQ(ReplaceIPOctet("", 2, "5"), "0.5.0.0");
    EXPECT_EQ(ReplaceIPOctet("10.1", 4, "9"), "10.1.0.9");
    EXPECT_EQ(ReplaceIPOctet("10.1.2.3", 0, "9"), "10.1.2.3");
}

TEST(IKAVPanelKeys, PrefixesLineBreaks)
{
    // Stripping takes the number of prefix letters, restoring takes the letters themselves, so the
    // two must agree for a value to survive the round trip.
    EXPECT_EQ(StripEnumPrefix("sa12_hours", 2), "12_hours");
    EXPECT_EQ(StripEnumPrefix("isss10", 4), "10");
    EXPECT_EQ(StripEnumPrefix("mDynamic", 1), "Dynamic");
    EXPECT_EQ(RestoreEnumPrefix("12_hours", "sa"), "sa12_hours");
    // A lone LF gains a CR, but an existing CR LF is not doubled.
    EXPECT_EQ(LineBreaksToCRLF("a\nb\r\nc\n"), "a\r\nb\r\nc\r\n");
}

TEST(IKAVPanelKeys, StoresAndReadsThroughTheTables)
{
    struct Case
    {
        TKAVKeyTable Table;
        // Value is the text a caller passes and gets back; Stored is what must stand in Attribute
        // in between.
        const char *Key, *Value, *Attribute, *Stored;
    };
    // The table picks the attribute as well as the conversion: "Baud" goes to BaudRate for the
    // panel and to Baud for a COM port. Enumerated values lose their prefix letters ("sa12_hours"
    // is stored as "12_hours"), IP_Account turns into its mask, and plain text passes unchanged.
    const Case cases[] = {
        {KAVPanelKeys(), "AC_Fail_Delay", "sa12_hours", "ACFailDelay", "12_hours"},
        {KAVPanelKeys(), "In_Suite_Auto_Signal_Silence_Timer", "isss4", "InSuiteAutoSignalSilenceTimer", "4"},
        {KAVPanelKeys(), "IPMode", "mStatic", "IPMode", "Static"},
        {KAVPanelKeys(), "MarketPlace", "Canada", "MarketPlace", "Canada"},
        {KAVPanelKeys(), "Reset_inhibit", "ri1_Minute", "ResetInhibit", "1_Minute"},
        {KAVPanelKeys(), "PANEL_LOCK_REMOTE_READ", "Yes", "PanelLockRemoteRead", "Yes"},
        {KAVPanelKeys(), "Baud", "br19200", "BaudRate", "19200"},
        {KAVBannerKeys(), "Line_1", "Welcome", "BannerLine1", "Welcome"},
        {KAVContactKeys(), "E_Mail_Address", "a@b.c", "Email", "a@b.c"},
        {KAVZoneKeys(), "Zone_Type", "szWaterFlow", "ZoneType", "WaterFlow"},
        {KAVNACZoneKeys(), "Description", "Hall", "NACName", "Hall"},
        {KAVNACZoneKeys(), "NAC_Type", "ntCity_Tie", "NACType", "City_Tie"},
        {KAVEventKeys(), "Telco_Account", "atAccount_1_2", "Account", "Account_1_2"},
        {KAVEventKeys(), "IP_Account", "1,3", "IPAccount", "160"},
        {KAVDialerKeys(), "Dialer_Mode", "sdSingle_Line", "Mode", "Single_Line"},
        {KAVDialerKeys(), "GROUND_FAULT", "No", "GroundFault", "No"},
        {KAVIPDialerKeys(), "IP_Receiver", "rtVorndal", "IPReceiver", "Vorndal"},
        {KAVComPortKeys(), "Com_Port_Number", "COM7", "ComPortNumber", "COM7"},
        {KAVComPortKeys(), "Baud", "br19200", "Baud", "19200"},
        {KAVPrinterKeys(), "DeviceType", "ptVQBUnsupervised", "Device_Type", "VQBUnsupervised"},
        {KAVSystemEventKeys(), "Pre_Alarm_Correlation", "5", "PreAlarmCorrelation", "5"},
        {KAVAnnunciatorKeys(), "Expanders", "ne2", "Expanders", "2"},
        {KAVLoopKeys(), "Fast_Group_Range", "gr126To150", "FastGroupRange", "126To150"},
        {KAVUserKeyKeys(), "User_Key_Function", "ufAlarmOn", "UserKeyFunction", "AlarmOn"},
        {KAVCMSSettingKeys(), "CMS_Path", "cpIPOnly", "CMSPath", "IPOnly"},
    };
    for (const Case &c : cases) {
        // A new element for each row, so the one attribute found afterwards must come from this
        // store.
        FakeElement e;
        EXPECT_TRUE(KAVStoreByKey(c.Table, e.Access(), c.Key, c.Value, KFakeCipher)) << c.Key;
        EXPECT_EQ(e.Attrs.value(c.Attribute), c.Stored) << c.Key;
        EXPECT_EQ(e.Attrs.size(), 1) << c.Key;
        QString back;
        EXPECT_TRUE(KAVReadByKey(c.Table, e.Access(), c.Key, back, KFakeCipher)) << c.Key;
        // Reading has to put back what storing took off, for instance the "sa" in front of
        // "12_hours" or the account list behind 160.
        EXPECT_EQ(back, c.Value) << c.Key;
    }
}

TEST(IKAVPanelKeys, OctetsCodesAndKeysOnlyAsCipherText)
{
    FakeElement e;
    e.Attrs["IP"] = "192.168.1.254";
    // The four octets share the one IP attribute, so storing IP2 has to start from the present
    // address, change its second part and write the whole text back.
    ASSERT_TRUE(KAVStoreByKey(KAVIPAccountKeys(), e.Access(), "IP2", "10", KFakeCipher));
    EXPECT_EQ(e.Attrs["IP"], "192.10.1.254");
    QString v;
    ASSERT_TRUE(KAVReadByKey(KAVIPAccountKeys(), e.Access(), "IP4", v, KFakeCipher));
    EXPECT_EQ(v, "254");

    ASSERT_TRUE(KAVStoreByKey(KAVIPAccountKeys(), e.Access(), "Sec_Encryption_Key",
                              "00112233445566778899AABBCCDDEEFF", KFakeCipher));
    EXPECT_EQ(e.Attrs["SecEncryptionKey"], "ENC(00112233445566778899AABBCCDDEEFF)");
    ASSERT_TRUE(KAVReadByKey(KAVIPAccountKeys(), e.Access(), "Sec_Encryption_Key", v, KFakeCipher));
    EXPECT_EQ(v, "00112233445566778899AABBCCDDEEFF");

    for (const char *key :
         {"Password", "Old_Password", "Level_1_Password", "Level_2_Password", "Annunciator_Password"}) {
        FakeElement p;
        ASSERT_TRUE(KAVStoreByKey(KAVPanelKeys(), p.Access(), key, "1234", KFakeCipher));
        // The loop does not name the attribute, so it takes the sole one; the size check comes
        // first because first() must not be called on an empty map.
        ASSERT_EQ(p.Attrs.size(), 1);
        EXPECT_EQ(p.Attrs.first(), "ENC(1234)") << key;
    }

    // A cipher that fails (empty) or passes the text through stores nothing and says so.
    const TKAVKeyCipher failing{[](const QString &) { return QString(); },
                                [](const QString &) { return QString(); }};
    // This cipher returns its input. Storing that would put the password into the document as
    // plain text, so equal output counts as a failure.
    const TKAVKeyCipher clear{[](const QString &p) { return p; }, [](const QString &c) { return c; }};
    FakeElement f;
    // A value is already present, so the last check shows that the cipher result is judged before
    // the attribute is touched.
    f.Attrs["Password"] = "ENC(8695)";
    EXPECT_THROW(KAVStoreByKey(KAVPanelKeys(), f.Access(), "Password", "1234", failing), EQeltError);
    EXPECT_THROW(KAVStoreByKey(KAVPanelKeys(), f.Access(), "Password", "1234", clear), EQeltError);
    EXPECT_EQ(f.Attrs["Password"], "ENC(8695)");
}

TEST(IKAVPanelKeys, KeysNotStoredAndLetterCase)
{
    FakeElement e;
    // Starts non-empty so that a refused read has to clear it; a caller then cannot mistake an
    // earlier value for an answer.
    QString v = "stale";
    // Exact letter case only; unknown keys and keys with no attribute are not handled.
    for (const char *key : {"Marketplace", "cms_path", "DST", "IPSettings", "date", "Nothing"}) {
        EXPECT_FALSE(KAVStoreByKey(KAVPanelKeys(), e.Access(), key, "x", KFakeCipher)) << key;
        EXPECT_FALSE(KAVReadByKey(KAVPanelKeys(), e.Access(), key, v, KFakeCipher)) << key;
        EXPECT_TRUE(v.isEmpty());
    }
    EXPECT_FALSE(KAVStoreByKey(KAVCMSSettingKeys(), e.Access(), "Cms_Path", "cpIPOnly", KFakeCipher));
    EXPECT_FALSE(KAVStoreByKey(KAVUserKeyKeys(), e.Access(), "user_key_function", "ufNone", KFakeCipher));
    // The user key's Id is read only.
    EXPECT_FALSE(KAVStoreByKey(KAVUserKeyKeys(), e.Access(), "Id", "5", KFakeCipher));
    EXPECT_TRUE(e.Attrs.isEmpty());
    e.Attrs["Id"] = "1";
    EXPECT_TRUE(KAVReadByKey(KAVUserKeyKeys(), e.Access(), "Id", v, KFakeCipher));
    EXPECT_EQ(v, "1");
    // Notification keys addressed to a system event are not stored there.
    for (const char *key : {"LCD", "Printer", "Telco_Account", "IP_Account", "CID"})
        EXPECT_FALSE(KAVStoreByKey(KAVSystemEventKeys(), e.Access(), key, "x", KFakeCipher)) << key;
    // Off-premises relation properties: nothing stored, fixed answers.
    EXPECT_FALSE(KAVStoreByKey(KAVOffPremisesKeys(), e.Access(), "User_Key", "3", KFakeCipher));
    EXPECT_TRUE(KAVReadByKey(KAVOffPremisesKeys(), e.Access(), "User_Key_Type", v, KFakeCipher));
    EXPECT_EQ(v, "NACs");
    EXPECT_TRUE(KAVReadByKey(KAVOffPremisesKeys(), e.Access(), "Correlation_IN1", v, KFakeCipher));
    EXPECT_EQ(v, "0");
    // An absent CMSPath gives the prefix alone.
    EXPECT_TRUE(KAVReadByKey(KAVCMSSettingKeys(), e.Access(), "CMS_Path", v, KFakeCipher));
    // Reading puts "cp" in front of whatever is stored, here empty text, so an absent path does
    // not read as an empty value.
    EXPECT_EQ(v, "cp");
    // The correlation name goes into the document but is not read back from it.
    EXPECT_TRUE(KAVStoreByKey(KAVCorrelationKeys(), e.Access(), "Correlation_Name", "Lobby", KFakeCipher));
    // The name is stored under Description, yet the read below succeeds with empty text, so true
    // from a read does not mean that a value was found.
    EXPECT_EQ(e.Attrs["Description"], "Lobby");
    EXPECT_TRUE(KAVReadByKey(KAVCorrelationKeys(), e.Access(), "Correlation_Name", v, KFakeCipher));
    EXPECT_TRUE(v.isEmpty());
    // The comment reads with CR LF line breaks.
    e.Attrs["Comment"] = "line 1\nline 2";
    EXPECT_TRUE(KAVReadByKey(KAVCommentKeys(), e.Access(), "Comment", v, KFakeCipher));
    EXPECT_EQ(v, "line 1\r\nline 2");
    EXPECT_EQ(KAVPanelKeys().size(), 74u);
    // "Date" is one of the 74 names (no property sends it, so the creation date stays as written).
    FakeElement root;
    EXPECT_TRUE(KAVStoreByKey(KAVPanelKeys(), root.Access(), "Date", "46368.75", KFakeCipher));
    EXPECT_EQ(root.Attrs.value("Date"), "46368.75");
    EXPECT_TRUE(KAVReadByKey(KAVPanelKeys(), root.Access(), "Date", v, KFakeCipher));
    EXPECT_EQ(v, "46368.75");
}
