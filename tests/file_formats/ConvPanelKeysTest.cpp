// Key stores of the conventional-panel documents over real files: the landed new-file texts read
// back, stored forms, the dialer section chosen by Dialer_Model, items by position, refused keys,
// access codes only as cipher text, and every key of a table naming a property of its group.
#include "ConvPanelOwner.h"

#include "foundation/Crypto.h"
#include "foundation/QeltError.h"
#include "foundation/XMLTemplates.h"
#include "support/ErrorOf.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Writes the text as Latin-1, so a character outside that set would not survive. The tests reuse
// the names "K.XML" and "P.XML", and each call is followed by a load of the new text.
QString WriteFile(const QTemporaryDir &aDir, const QString &aName, const QString &aText)
{
    const QString path = aDir.filePath(aName);
    qelttest::WriteWholeFile(path, aText.toLatin1());
    return path;
}

using qelttest::ErrorText;

// Reads one key and fails the test when the store refuses it, naming the key. It carries on after
// a failure, so the caller's own comparison is reported as well. A test that expects a refusal
// calls KROReadByKey itself.
QString KRORead(IConvPanel::TXMLPanelType &aRoot, TKROGroup aGroup, int aIndex, const char *aKey)
{
    QString value;
    EXPECT_TRUE(KROReadByKey(aRoot, aGroup, aIndex, aKey, value, BuiltInPhraseKeyCipher())) << aKey;
    return value;
}

// The same for a PLM document: a refusal fails the test, so an empty answer from here means an
// accepted key with an empty value.
QString PLMRead(IPLMPanel::TXMLPanelType &aRoot, TPLMGroup aGroup, int aIndex, const char *aKey)
{
    QString value;
    EXPECT_TRUE(PLMReadByKey(aRoot, aGroup, aIndex, aKey, value, BuiltInPhraseKeyCipher())) << aKey;
    return value;
}

// Gives each test its own temporary directory, which is removed with the fixture, so the fixed
// file names cannot clash between tests. The documents are built and loaded inside the tests,
// which keeps the changes of one test out of the next.
class ConvKeys : public ::testing::Test
{
protected:
    // Goes through a real file and the loader instead of building the document in memory. The
    // passcode is handed over already enciphered, because the builder puts the text it is given
    // into the file.
    IConvPanel::IXMLConvPanel NewKRO(TKROModel aModel = TKROModel::KROC)
    {
        return LoadConvPanel(
            WriteFile(fDir, "K.XML", BuildNewKROPanelXML(aModel, fNow, EncryptWithBuiltInPhrase("4960327"))));
    }
    // Has 10 zones unless told otherwise, enough for the zone and event rows the tests address.
    IPLMPanel::IXMLPLMPanel NewPLM(int aZones = 10)
    {
        return LoadPLMPanel(
            WriteFile(fDir, "P.XML", BuildNewPLMPanelXML(aZones, "PLMC", fNow, EncryptWithBuiltInPhrase("7581"))));
    }

    QTemporaryDir fDir;
    // A fixed moment keeps the built files independent of the clock.
    const QDateTime fNow{QDate(2026, 12, 12), QTime(18, 0)};
    const TKAVKeyCipher fCipher = BuiltInPhraseKeyCipher();
};

} // namespace

// Takes the finished texts a new file starts with, for three KRO and three PLM models, and reads
// them through the stores. This ties the texts to the key tables: an attribute renamed on one side
// alone would show up here.
TEST_F(ConvKeys, TheLandedNewFilesReadThroughTheKeyStores)
{
    using TKRONew = QString (*)();
    for (TKRONew builder :
         {TKRONew(GetNewKROAPanelXML), TKRONew(GetNewKROBPanelXML), TKRONew(GetNewKROCPanelXML)}) {
        const auto root = LoadConvPanel(WriteFile(fDir, "K.XML", builder()));
        EXPECT_EQ(KRORead(*root, TKROGroup::Panel, 0, "Dialer_Model"), "KRODact");
        // The two dialer sections sit side by side in a new file, each with its own delay:
        // "ac6_hours" comes from the panel's own dialer and the "3" below from the PLM one.
        EXPECT_EQ(KRORead(*root, TKROGroup::Dialer, 0, "AC_Fail_Delay"), "ac6_hours");
        EXPECT_EQ(KRORead(*root, TKROGroup::PLMDialer, 0, "Conv_PLM_AC_Fail_Delay"), "3");
        // Both codes are enciphered in the file and come back as plain digits; the old code starts
        // out equal to the current one.
        EXPECT_EQ(KRORead(*root, TKROGroup::Panel, 0, "Passcode"), "4960327");
        EXPECT_EQ(KRORead(*root, TKROGroup::Panel, 0, "Old_Passcode"), "4960327");
    }
    using TPLMNew = QString (*)(const QString &);
    for (TPLMNew builder :
         {TPLMNew(GetNew3ZonePanelXML), TPLMNew(GetNew5ZonePanelXML), TPLMNew(GetNew10ZonePanelXML)}) {
        const auto root = LoadPLMPanel(WriteFile(fDir, "P.XML", builder("PLMA")));
        EXPECT_EQ(PLMRead(*root, TPLMGroup::Panel, 0, "Passcode"), "7581");
        EXPECT_EQ(PLMRead(*root, TPLMGroup::Panel, 0, "WaterFlow_Delay"), "wd15");
        EXPECT_EQ(PLMRead(*root, TPLMGroup::Panel, 0, "Disable_Lockout"), "loNone");
    }
    QString v;
    const auto kroa = LoadConvPanel(WriteFile(fDir, "K.XML", GetNewKROAPanelXML()));
    // Indexes count from 1 and list positions from 0. A KROA has 3 zones at positions 0 to 2, so
    // index 4 asks for position 3, which is the number in the message.
    EXPECT_EQ(ErrorText([&] { KROReadByKey(*kroa, TKROGroup::IDCZone, 4, "Zone_Type", v, fCipher); }),
              "List index out of bounds (3)");
    const auto plma = LoadPLMPanel(WriteFile(fDir, "P.XML", GetNew3ZonePanelXML("PLMA")));
    // A store beyond the list raises just as a read does. A key the table does not take answers
    // false instead, so callers have to handle both outcomes.
    EXPECT_EQ(ErrorText([&] { PLMStoreByKey(*plma, TPLMGroup::IDCZone, 4, "Zone_Type", "ppMonitor", fCipher); }),
              "List index out of bounds (3)");
}

// Runs each case in three steps: store the property text, look at the attribute itself, then read
// the key back. The stored form often lacks the prefix of the property text, and the read has to
// restore it.
TEST_F(ConvKeys, WritesStoreTheStoredFormsAndReadBack)
{
    const auto kro = NewKRO();
    const auto plm = NewPLM();
    // The functions hide which kind of document a case works on, so KRO and PLM cases can share
    // one table and one loop. Stored goes round the key store and asks the document directly.
    struct Case
    {
        std::function<bool(const QString &)> Store;
        std::function<QString()> Read;
        std::function<QString()> Stored;
        const char *Value, *Expected;
    };
    // Group, index and key are captured by value because the returned functions run after this
    // call has ended. They also keep "this" for the cipher of the fixture.
    const auto kroCase = [&](TKROGroup g, int i, const char *key, std::function<QString()> stored,
                             const char *value, const char *expected) {
        return Case{[=, this](const QString &v) { return KROStoreByKey(*kro, g, i, key, v, fCipher); },
                    [=] { return KRORead(*kro, g, i, key); }, stored, value, expected};
    };
    // The PLM twin of kroCase, with the same lifetimes: the functions must not outlive the
    // fixture.
    const auto plmCase = [&](TPLMGroup g, int i, const char *key, std::function<QString()> stored,
                             const char *value, const char *expected) {
        return Case{[=, this](const QString &v) { return PLMStoreByKey(*plm, g, i, key, v, fCipher); },
                    [=] { return PLMRead(*plm, g, i, key); }, stored, value, expected};
    };
    // Each case names the key, where the value must land, the text sent and the text stored.
    // "ss1Minute" goes into ResetInhibit as "1Minute", while "WaterFlow_Retard" has no prefix to
    // lose and is stored whole. Rows count from 1 and document lists from 0, so system event 21 is
    // checked at SystemEvent(20). Attribute names may differ from the key, as Event_Format and
    // Format do.
    const Case cases[] = {
        kroCase(
            TKROGroup::Panel, 0, "Reset_Inhibit", [&] { return kro->GetByName("ResetInhibit"); }, "ss1Minute",
            "1Minute"),
        kroCase(
            TKROGroup::Panel, 0, "Auto_Signal_Silence", [&] { return kro->GetByName("autoSignalSilenceTimer"); },
            "as20Minutes", "20Minutes"),
        kroCase(
            TKROGroup::Account, 1, "Event_Format",
            [&] { return kro->Get_Dialer()->Get_Accounts()->Account(0)->GetByName("Format"); }, "rf42", "42"),
        kroCase(
            TKROGroup::Dialer, 0, "Transmission_Test_Frequency",
            [&] { return kro->Get_Dialer()->GetByName("SelfCheckDelay"); }, "tfMonthly", "Monthly"),
        kroCase(
            TKROGroup::IDCZone, 2, "Zone_Type",
            [&] { return kro->Get_IDCZones()->IDCZone(1)->GetByName("ReportType"); }, "WaterFlow_Retard",
            "WaterFlow_Retard"),
        kroCase(
            TKROGroup::PLMDialer, 0, "GROUND_FAULT",
            [&] { return kro->Get_PLMDialer()->GetByName("GroundFault"); }, "No", "No"),
        kroCase(
            TKROGroup::PLMDialer, 0, "Addr_AC_Fail_Delay",
            [&] { return kro->Get_PLMDialer()->GetByName("AC_Fail_Delay"); }, "fd2_hours", "2_hours"),
        kroCase(
            TKROGroup::Banner, 2, "Line_2", [&] { return kro->GetByName("LCDMessage2"); }, "Second line",
            "Second line"),
        kroCase(
            TKROGroup::SystemEvent, 21, "Event",
            [&] { return kro->Get_Events()->Get_System()->SystemEvent(20)->GetByName("Name"); }, "XFMR_2_Trouble",
            "XFMR_2_Trouble"),
        plmCase(
            TPLMGroup::Panel, 0, "WaterFlow_Delay", [&] { return plm->GetByName("WaterFlowDelay"); }, "wd150",
            "150"),
        plmCase(
            TPLMGroup::Panel, 0, "Disable_Lockout", [&] { return plm->GetByName("DisableLockOut"); }, "loIDC_NAC",
            "IDC_NAC"),
        plmCase(
            TPLMGroup::NACZone, 2, "Output_Type",
            [&] { return plm->Get_NACZones()->NACZone(1)->GetByName("NACType"); }, "ppLumora_AV_Silence",
            "Lumora_AV_Silence"),
        plmCase(
            TPLMGroup::IDCZone, 1, "IDC_Class",
            [&] { return plm->Get_IDCZones()->IDCZone(0)->GetByName("IDCClass"); }, "A", "A"),
        plmCase(
            TPLMGroup::SystemEvent, 19, "Account",
            [&] { return plm->Get_Events()->Get_System()->SystemEvent(18)->GetByName("Dialer"); }, "Both", "Both"),
        plmCase(
            TPLMGroup::NACEvent, 2, "Res_42_Digit_1",
            [&] { return plm->Get_Events()->Get_NAC()->NACEvent(1)->GetByName("Res_42_Digit_1"); }, "C", "C"),
        plmCase(
            TPLMGroup::Dialer, 0, "Addr_Transmission_Test_Frequency",
            [&] { return plm->Get_Dialer()->GetByName("SelfCheckDelay"); }, "30", "30"),
    };
    for (const Case &c : cases) {
        EXPECT_TRUE(c.Store(c.Value)) << c.Value;
        // Checked apart from the read below: a store and a read that were wrong in the same way
        // would still agree with each other.
        EXPECT_EQ(c.Stored(), c.Expected) << c.Value;
        EXPECT_EQ(c.Read(), c.Value) << c.Value;
    }
}

// The Dialer group has one set of keys but two sections behind it. This test gives the same key a
// different value in each, to show which section a call reached and that the other was left alone.
TEST_F(ConvKeys, TheKRODialerSectionFollowsDialerModel)
{
    const auto kro = NewKRO();
    const auto phone = [&](auto section) { return section->GetByName("PhoneNumber"); };
    // The new file starts with the panel's own dialer chosen, so "111" lands in that section.
    ASSERT_TRUE(KROStoreByKey(*kro, TKROGroup::Dialer, 0, "Phone_Number", "111", fCipher));
    // The model is an ordinary key of the Panel group; storing it is what redirects the Dialer
    // calls that follow.
    ASSERT_TRUE(KROStoreByKey(*kro, TKROGroup::Panel, 0, "Dialer_Model", "PLMDACT", fCipher));
    EXPECT_TRUE(KROUsesPLMDialer(*kro));
    ASSERT_TRUE(KROStoreByKey(*kro, TKROGroup::Dialer, 0, "Phone_Number", "222", fCipher));
    EXPECT_EQ(phone(kro->Get_PLMDialer()), "222");
    EXPECT_EQ(phone(kro->Get_Dialer()), "111");
    // The whole document is kept as text, so a stray write anywhere would be noticed and not just
    // one in the expected attribute.
    const QByteArray before = kro->OwnerDocument().SaveToXML();
    // AC_Fail_Delay belongs to the own dialer. With the PLM dialer chosen the key is refused; it
    // does not fall back to the section that has it.
    EXPECT_FALSE(KROStoreByKey(*kro, TKROGroup::Dialer, 0, "AC_Fail_Delay", "ac15_hours", fCipher));
    EXPECT_EQ(kro->OwnerDocument().SaveToXML(), before);
    // The account and advanced groups follow too.
    ASSERT_TRUE(KROStoreByKey(*kro, TKROGroup::Account, 2, "Account_ID", "1234", fCipher));
    EXPECT_EQ(kro->Get_PLMDialer()->Get_PLMAccounts()->PLMAccount(1)->GetByName("AccountCode"), "1234");
    ASSERT_TRUE(KROStoreByKey(*kro, TKROGroup::DialerConfig, 0, "Line_1_Cut_Duration", "150", fCipher));
    EXPECT_EQ(kro->Get_PLMDialer()->Get_PLMAdvancedConfiguration()->GetByName("LineCut1Duration"), "150");
    // The own section still has its 180, so the 150 above reached the PLM section alone.
    EXPECT_EQ(kro->Get_Dialer()->Get_AdvancedConfiguration()->GetByName("LineCut1Duration"), "180");
    // Read at every call, letter case ignored; changing the model moves no values.
    kro->Set_Dialer_Model("kRoDaCt");
    EXPECT_EQ(KRORead(*kro, TKROGroup::Dialer, 0, "Phone_Number"), "111");
    // Going back finds "222" again, because both sections keep their values whichever one is
    // chosen.
    kro->Set_Dialer_Model("plmdact");
    EXPECT_EQ(KRORead(*kro, TKROGroup::Dialer, 0, "Phone_Number"), "222");
}

TEST_F(ConvKeys, ItemsByPositionNeverByNumber)
{
    const auto kro = NewKRO();
    // The second account now carries the number "01". A lookup by that attribute would go astray,
    // while index 2 must still mean the second item.
    kro->Get_Dialer()->Get_Accounts()->Account(1)->SetByName("Number", "01");
    ASSERT_TRUE(KROStoreByKey(*kro, TKROGroup::Account, 2, "Primary_Phone", "5550002", fCipher));
    EXPECT_EQ(kro->Get_Dialer()->Get_Accounts()->Account(1)->GetByName("PrimaryPhone"), "5550002");
    EXPECT_EQ(kro->Get_Dialer()->Get_Accounts()->Account(0)->GetByName("PrimaryPhone"), "");
    // The own dialer's NAC event is the single NACEvent, whatever the row number.
    ASSERT_TRUE(KROStoreByKey(*kro, TKROGroup::NACEvent, 7, "CID", "321", fCipher));
    EXPECT_EQ(kro->Get_Events()->Get_NAC()->Get_NACEvent()->GetByName("CID"), "321");
    // The value written with row 7 is read with row 1, so the index plays no part for this group.
    EXPECT_EQ(KRORead(*kro, TKROGroup::NACEvent, 1, "CID"), "321");
}

TEST_F(ConvKeys, RefusedKeysWriteNothingAndAnswerFalse)
{
    const auto kro = NewKRO();
    const auto plm = NewPLM();
    // Both documents are kept as text before any refused store and compared after the last one, so
    // a single changed attribute fails the test.
    const QByteArray kroBefore = kro->OwnerDocument().SaveToXML();
    const QByteArray plmBefore = plm->OwnerDocument().SaveToXML();
    struct KROCase
    {
        TKROGroup Group;
        int Index;
        const char *Key;
    };
    // The indexes are valid, so each refusal is due to the key. "ground_fault" and "zone_type"
    // differ from accepted keys in letter case alone, "Foo" exists nowhere, and
    // Conv_PLM_AC_Fail_Delay belongs to the PLM section while the own dialer is chosen.
    for (const KROCase &c :
         {KROCase{TKROGroup::RestoreEvent, 1, "Event"}, KROCase{TKROGroup::PLMDialer, 0, "ground_fault"},
          KROCase{TKROGroup::PLMSystemEvent, 1, "_42_Event_Digit_1"},
          KROCase{TKROGroup::PLMIDCEvent, 1, "_42_Event_Digit_2"},
          KROCase{TKROGroup::Dialer, 0, "Conv_PLM_AC_Fail_Delay"}, KROCase{TKROGroup::Panel, 0, "Foo"},
          KROCase{TKROGroup::IDCZone, 1, "zone_type"}})
        EXPECT_FALSE(KROStoreByKey(*kro, c.Group, c.Index, c.Key, "x", fCipher)) << c.Key;
    struct PLMCase
    {
        TPLMGroup Group;
        int Index;
        const char *Key;
    };
    // Here too the spelling has to match exactly, and a key another group or panel kind would take
    // is not passed on to it: Dialer_Model is stored for a KRO panel but refused for a PLM one.
    for (const PLMCase &c :
         {PLMCase{TPLMGroup::Dialer, 0, "AC_Fail_Delay"}, PLMCase{TPLMGroup::Panel, 0, "Dialer_Model"},
          PLMCase{TPLMGroup::SystemEvent, 1, "_42_Event_Digit_1"},
          PLMCase{TPLMGroup::Dialer, 0, "Daylight_Saving_Time"}, PLMCase{TPLMGroup::Dialer, 0, "Ground_Fault"}})
        EXPECT_FALSE(PLMStoreByKey(*plm, c.Group, c.Index, c.Key, "x", fCipher)) << c.Key;
    EXPECT_EQ(kro->OwnerDocument().SaveToXML(), kroBefore);
    EXPECT_EQ(plm->OwnerDocument().SaveToXML(), plmBefore);

    // Starts with a text in place to show that a refused read clears the result; the caller must
    // look at the answer to tell this from an empty value.
    QString v = "old";
    EXPECT_FALSE(PLMReadByKey(*plm, TPLMGroup::SystemEvent, 1, "_42_Event_Digit_1", v, fCipher));
    EXPECT_EQ(v, "");
    // The event name of the restore row can be read, although storing it was refused above. Its
    // answer is the fixed text "Restore".
    EXPECT_EQ(KRORead(*kro, TKROGroup::RestoreEvent, 1, "Event"), "Restore");
}

TEST_F(ConvKeys, AccessCodesOnlyAsCipherText)
{
    const auto plm = NewPLM();
    ASSERT_TRUE(PLMStoreByKey(*plm, TPLMGroup::Panel, 0, "Passcode", "2468", fCipher));
    const QString stored = plm->GetByName("AccessCode");
    // Two checks are needed: the attribute must not contain the code, and deciphering it must give
    // the code back. Any garbage would pass the first alone.
    EXPECT_FALSE(stored.contains("2468"));
    EXPECT_EQ(DecryptWithBuiltInPhrase(stored), "2468");
    EXPECT_EQ(PLMRead(*plm, TPLMGroup::Panel, 0, "Passcode"), "2468");

    // Text that is no cipher text reads empty, so the setting keeps its value.
    plm->SetByName("OldAccessCode", "not cipher text");
    // PLMRead also expects the key to be accepted, so undecipherable text is an empty answer and
    // not a refusal.
    EXPECT_EQ(PLMRead(*plm, TPLMGroup::Panel, 0, "Old_Passcode"), "");
    TPropPLMPanel panel;
    auto owner = PLMOwner(*plm);
    owner.Bind(panel, TPLMGroup::Panel);
    // Sets the code through the hooks, so the object and the document agree before the attribute
    // is spoilt again. The getter below asks the document, gets an empty text and keeps "1357".
    panel.SetOld_Passcode("1357");
    plm->SetByName("OldAccessCode", "not cipher text");
    EXPECT_EQ(panel.GetOld_Passcode(), "1357");

    // A code that cannot be enciphered raises, names no code, and the attribute keeps its text.
    const TKAVKeyCipher broken{[](const QString &) { return QString(); },
                               [](const QString &) { return QString(); }};
    // The broken cipher answers an empty text for everything. Storing that would wipe the code, so
    // the store has to raise before it touches the attribute.
    const std::string error =
        ErrorText([&] { PLMStoreByKey(*plm, TPLMGroup::Panel, 0, "Passcode", "9999", broken); });
    EXPECT_NE(error, "<no error>");
    // Error messages may end up on screen or in a log, so the code must not be part of the text.
    EXPECT_EQ(error.find("9999"), std::string::npos);
    EXPECT_EQ(plm->GetByName("AccessCode"), stored);
}

TEST_F(ConvKeys, CommentReadsWithCarriageReturns)
{
    const auto kro = NewKRO();
    ASSERT_TRUE(KROStoreByKey(*kro, TKROGroup::Comment, 0, "Comment", "line 1\nline 2", fCipher));
    EXPECT_EQ(kro->Get_Comment()->GetByName("Comment"), "line 1\nline 2");
    EXPECT_EQ(KRORead(*kro, TKROGroup::Comment, 0, "Comment"), "line 1\r\nline 2");
}

// Each key a table stores is the key a property of its group hands to the hooks, spelled as sent;
// and each property a group sends is stored, or is one of the few the document does not hold.
TEST(ConvKeyTables, EveryKeyIsAPropertyOfItsGroup)
{
    // Pairs a key table with the property group that feeds it. NotStored lists the keys the group
    // sends but this document has no place for, so that a gap has to be stated here to pass.
    struct Case
    {
        TKAVKeyTable Table;
        std::function<std::unique_ptr<TPropBase>()> Make;
        QStringList NotStored;
    };
    // The argument is a null pointer used for its type alone and is not dereferenced. It lets one
    // lambda make a factory for any group class.
    const auto make = [](auto *aType) {
        using T = std::remove_pointer_t<decltype(aType)>;
        return std::function<std::unique_ptr<TPropBase>()>([] { return std::make_unique<T>(); });
    };
    // The contact object also carries the comment, which is stored under the Comment group, so the
    // contact table lacks that key.
    const QStringList contactOnly = {"Comment"};
    // The two KRO dialer tables are the ones with mirrored gaps: the own dialer has no place for
    // the Addr_ keys, and the PLM section has none for AC_Fail_Delay and Daylight_Saving_Time. A
    // new table or property group needs its row here to be covered.
    const Case cases[] = {
        {KROPanelKeys(), make((TPropPanel *)nullptr), {}},
        {KROBannerKeys(), make((TPropBanner *)nullptr), {}},
        {KROContactKeys(), make((TPropPanelContact *)nullptr), contactOnly},
        {KRODialerKeys(), make((TPropDialer *)nullptr), {"Addr_AC_Fail_Delay", "Addr_Transmission_Test_Frequency"}},
        {KROPLMDialerKeys(), make((TPropConvPLMDialer *)nullptr), {"AC_Fail_Delay", "Daylight_Saving_Time"}},
        {KROAdvancedConfigurationKeys(), make((TPropDialerConfig *)nullptr), {}},
        {KROPLMAdvancedConfigurationKeys(), make((TPropConvPLMDialerConfig *)nullptr), {}},
        {KROAccountKeys(), make((TPropAccount *)nullptr), {}},
        {KROPLMAccountKeys(), make((TPropConvPLMDialerAccount *)nullptr), {}},
        {KROIDCZoneKeys(), make((TPropIDCZone *)nullptr), {}},
        {KRONACZoneKeys(), make((TPropNAC3Zone *)nullptr), {}},
        {KROSystemEventKeys(), make((TPropSystemEvent *)nullptr), {}},
        {KROIDCEventKeys(), make((TPropIDCEvent *)nullptr), {}},
        {KRONACEventKeys(), make((TPropNACEvent *)nullptr), {}},
        {KRORestoreKeys(), make((TPropRestoreEvent *)nullptr), {}},
        {KROPLMSystemEventKeys(), make((TPropPLMSystemEvent *)nullptr), {}},
        {KROPLMIDCEventKeys(), make((TPropPLMIDCEvent *)nullptr), {}},
        {KROPLMNACEventKeys(), make((TPropPLMNACEvent *)nullptr), {}},
        {KROPeripheralsKeys(), make((TPropRemoteModule *)nullptr), {}},
        {PLMPanelKeys(), make((TPropPLMPanel *)nullptr), {"Dialer_Model"}},
        {PLMBannerKeys(), make((TPropPLMBanner *)nullptr), {}},
        {PLMContactKeys(), make((TPropPanelContact *)nullptr), contactOnly},
        {PLMDialerKeys(), make((TPropPLMDialer *)nullptr), {"AC_Fail_Delay", "Daylight_Saving_Time"}},
        {PLMAdvancedConfigurationKeys(), make((TPropPLMDialerConfig *)nullptr), {}},
        {PLMAccountKeys(), make((TPropPLMAccount *)nullptr), {}},
        {PLMIDCZoneKeys(), make((TPropPLMIDCZone *)nullptr), {}},
        {PLMNACZoneKeys(), make((TPropPLMNACZone *)nullptr), {}},
        {PLMSystemEventKeys(), make((TPropPLMSystemEvent *)nullptr), {}},
        {PLMIDCEventKeys(), make((TPropPLMIDCEvent *)nullptr), {}},
        {PLMNACEventKeys(), make((TPropPLMNACEvent *)nullptr), {}},
        {PLMPeripheralsKeys(), make((TPropRemoteModule *)nullptr), {}},
    };
    for (const Case &c : cases) {
        const auto obj = c.Make();
        // Puts the class name into each failure of this round, since the loop is otherwise the
        // same for every row.
        SCOPED_TRACE(obj->ClassName().toStdString());
        QStringList sent;
        for (int i = 0; i < obj->PropClass().Count(); ++i)
            sent << obj->PropClass().At(i).Key();
        QStringList inTable;
        // First direction: a table entry that no property sends could not be reached through the
        // hooks, so a misspelt key is caught here.
        for (const TKAVKeyDef &d : c.Table) {
            inTable << QString::fromLatin1(d.Key);
            EXPECT_TRUE(sent.contains(QString::fromLatin1(d.Key))) << d.Key << " is sent by no property";
        }
        for (const QString &key : sent) {
            // Second direction: the key must be in the table and not be marked kfNotStored. The
            // contains test comes first, so the result of FindKeyDef is used only for a key that
            // is there.
            const bool stored =
                inTable.contains(key) && FindKeyDef(c.Table, key)->Form != TKAVKeyForm::kfNotStored;
            EXPECT_TRUE(stored || c.NotStored.contains(key)) << key.toStdString() << " is not stored";
        }
    }
}

// What the hooks swallow: a stored text that is no value of the type, and a position beyond a list.
TEST_F(ConvKeys, BadStoredTextsAndShortListsLeaveTheSettingAsItWas)
{
    // A KROA is chosen for its short list of 3 zones, which puts row 4 out of range further down.
    const auto kro = NewKRO(TKROModel::KROA);
    auto owner = KROOwner(*kro);
    TPropIDCZone zone;
    owner.Bind(zone, TKROGroup::IDCZone, 1);
    // Set while the attribute is still good, so the object holds a known value to fall back on
    // once "Bogus" is in the document.
    zone.SetZone_Type(Monitor_nonLatching);
    kro->Get_IDCZones()->IDCZone(0)->SetByName("ReportType", "Bogus");
    EXPECT_EQ(zone.GetZone_Type(), Monitor_nonLatching);
    EXPECT_EQ(kro->Get_IDCZones()->IDCZone(0)->GetByName("ReportType"), "Bogus"); // the file's text stays

    TPropIDCZone fourth;
    owner.Bind(fourth, TKROGroup::IDCZone, 4);
    // Taken after the bad text was written, so the comparison at the end covers the fourth zone
    // alone.
    const QByteArray before = kro->OwnerDocument().SaveToXML();
    // Storing by key beyond the list raises, as the first test shows. Through the hooks the setter
    // must not raise: the object keeps "Loading dock" and the document stays as it was.
    EXPECT_NO_THROW(fourth.SetDescription("Loading dock"));
    EXPECT_EQ(fourth.GetDescription(), "Loading dock");
    EXPECT_EQ(kro->OwnerDocument().SaveToXML(), before);
}
