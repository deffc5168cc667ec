// The addressable-panel document bindings over real files: the new document, read forms, errors,
// key stores on the loaded document, and save.
#include "file_formats/IKAVPanel.h"

#include "foundation/QeltError.h"
#include "foundation/XMLTemplatesKAV.h"
#include "support/ErrorOf.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace IKAVPanel;

namespace {

const TKAVKeyCipher KFakeCipher{[](const QString &p) { return QStringLiteral("ENC(") + p + ")"; },
                                [](const QString &c) { return c.mid(4, c.size() - 5); }};

// The date and the codes are fixed, so the tests can patch and compare known text; the codes are
// already enciphered in the result.
QString NewPanelText(const QString &model = "QYXD")
{
    return BuildNewKAVPanelXML("Lobby", model, QDateTime(QDate(2026, 12, 12), QTime(18, 0)),
                               {"8695", "7581", "5986"}, KFakeCipher.Encipher);
}

using qelttest::ReadWholeFile;
using qelttest::WriteWholeFile;

using qelttest::ErrorText;

// An empty attribute gives the same "Null" message as a missing one. The string lives at namespace
// scope because the case table stores its c_str().
const std::string KConversion = "Could not convert variant of type (Null) into type (String)";

class IKAVPanelTest : public ::testing::Test
{
protected:
    // Each test gets its own directory and a fresh document, so a test may overwrite the file
    // freely.
    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        fFile = fDir.filePath("Lobby.XML");
        ASSERT_NO_FATAL_FAILURE(WriteWholeFile(fFile, NewPanelText().toLatin1()));
    }
    // The new document with one textual replacement.
    void WritePatched(const QString &from, const QString &to)
    {
        // Starts from the new document, not from the file, so patches do not pile up from one case
        // to the next.
        QString text = NewPanelText();
        // Without this a mistyped pattern would leave the document unchanged and the case would
        // test nothing.
        ASSERT_TRUE(text.contains(from)) << from.toStdString();
        // Replaces just the first match, so a pattern that occurs in several elements hits the
        // earliest one in the document; widen it with a neighbouring attribute to reach another.
        text.replace(text.indexOf(from), from.size(), to);
        WriteWholeFile(fFile, text.toLatin1());
    }
    QTemporaryDir fDir;
    QString fFile;
};

} // namespace

TEST_F(IKAVPanelTest, NewDocumentBindsEveryRootAttributeAndSystemEvent)
{
    const IXMLKAVPanel root = LoadKAVPanel(fFile);
    // Get(i) takes the position in Members, so the loop also covers attributes added to that table
    // later; the message names the one that failed to read.
    for (int i = 0; i < int(std::size(TXMLKAVPanelType::Members)); ++i)
        EXPECT_NO_THROW(root->Get(i)) << TXMLKAVPanelType::Members[i].Name;
    EXPECT_EQ(std::size(TXMLKAVPanelType::Members), 65u);
    EXPECT_EQ(root->GetByName("TOLCDBVersion"), "10");
    EXPECT_EQ(root->GetByName("Password"), "ENC(8695)");
    EXPECT_EQ(root->GetByName("StartDate"), root->GetByName("Date"));

    const IXMLSystemEvents events = root->Get_SystemEvents();
    // Stops the test here if the count is wrong, because the loop below indexes the built-in table
    // with the same k.
    ASSERT_EQ(events->Count(), 141);
    for (int k = 0; k < events->Count(); ++k) {
        const IXMLSystemEvent e = events->SystemEvent(k);
        for (int i = 0; i < int(std::size(TXMLSystemEventType::Members)); ++i)
            EXPECT_NO_THROW(e->Get(i)) << k;
        // The order must match as well: item k of the document carries the ID of entry k in the
        // built-in table.
        EXPECT_EQ(e->GetByName("ID").toInt(), KAVBuiltInSystemEvents()[size_t(k)].ID);
        EXPECT_GE(e->Get_Events()->Count(), 1);
    }
    EXPECT_EQ(root->Get_IPSettings()->Count(), 8);
    EXPECT_EQ(root->Get_Annunciators()->Count(), 8);
    EXPECT_EQ(root->Get_UserKeys()->Count(), 2);
    EXPECT_EQ(root->Get_Devices()->Get_Loops()->Count(), 4);
    EXPECT_EQ(root->Get_NACZones()->Count(), 4);
    // Zone "0" correlation sets read with whole bytes; the NAC's as stored.
    EXPECT_EQ(root->Get_NACZones()->NACZone(0)->GetByName("CorrelationIN1"), "0");
}

TEST_F(IKAVPanelTest, ReadFormsOnMissingEmptyAndOddValues)
{
    struct Case
    {
        const char *Name;
        const char *From, *To; // textual change of the new document
        std::function<QString(TXMLKAVPanelType &)> Read;
        const char *Expected; // text read, or the error message
    };
    // Makes a reader for one root attribute. The inner lambda keeps just the pointer, which stays
    // valid because the names are string literals.
    const auto root = [](const char *a) { return [a](TXMLKAVPanelType &r) { return r.GetByName(a); }; };
    const auto sysEvent = [](const char *a) {
        return [a](TXMLKAVPanelType &r) { return r.Get_SystemEvents()->SystemEvent(0)->GetByName(a); };
    };
    // A missing or empty attribute reads in one of three ways, depending on the attribute: an
    // error (Voltage), a default (TOLCDBVersion gives "1", the system event's UserKeyFunction
    // "17"), or empty text (BytePool, CMSPath). Replacing the name BytePool with X takes the
    // attribute away while its value stays behind under another name, so the XML remains well
    // formed.
    const Case cases[] = {
        {"Voltage empty", "Voltage=\"120\"", "Voltage=\"\"", root("Voltage"), KConversion.c_str()},
        {"Password missing", "Password=\"ENC(8695)\" Old", "Old", root("Password"), KConversion.c_str()},
        {"TOLCDBVersion missing", "TOLCDBVersion=\"10\"", "", root("TOLCDBVersion"), "1"},
        {"TOLCDBVersion empty", "TOLCDBVersion=\"10\"", "TOLCDBVersion=\"\"", root("TOLCDBVersion"), "1"},
        {"root BytePool missing", "Voltage=\"120\" BytePool", "Voltage=\"120\" X", root("BytePool"), ""},
        {"AuxPowerReset missing", "AuxPowerReset=\"On\"", "", root("AuxPowerReset"), ""},
        {"KAVExtended missing", "KAVExtended=\"0\"", "", root("KAVExtended"), ""},
        {"system event UserKeyFunction missing", "UserKeyFunction=\"17\"", "", sysEvent("UserKeyFunction"), "17"},
        {"system event UserKey empty", "Zone=\"0\" UserKey=\"0\"", "Zone=\"0\" UserKey=\"\"", sysEvent("UserKey"),
         "0"},
        {"system event Zone missing", "Zone=\"0\" UserKey", "UserKey", sysEvent("Zone"), KConversion.c_str()},
        {"system event BytePool missing", "UserKeyFunction=\"17\" BytePool", "UserKeyFunction=\"17\" X",
         sysEvent("BytePool"), ""},
        {"event CID empty", "CID=\"000\"", "CID=\"\"",
         [](TXMLKAVPanelType &r) {
             return r.Get_SystemEvents()->SystemEvent(0)->Get_Events()->Event(0)->GetByName("CID");
         },
         KConversion.c_str()},
        {"dialer AnswerOnRingNumber missing", "AnswerOnRingNumber=\"5\"", "",
         [](TXMLKAVPanelType &r) { return r.Get_Dialer()->GetByName("AnswerOnRingNumber"); }, KConversion.c_str()},
        {"dialer BytePool missing", "RefreshRate=\"5\" BytePool", "RefreshRate=\"5\" X",
         [](TXMLKAVPanelType &r) { return r.Get_Dialer()->GetByName("BytePool"); }, ""},
        {"TCPIP port empty", "TCPIPPort=\"2505\"", "TCPIPPort=\"\"",
         [](TXMLKAVPanelType &r) { return r.Get_TCPIP()->GetByName("TCPIPPort"); }, KConversion.c_str()},
        {"loop Num missing", "Num=\"1\"", "",
         [](TXMLKAVPanelType &r) { return r.Get_Devices()->Get_Loops()->Loop(0)->GetByName("Num"); },
         KConversion.c_str()},
        {"user key Id missing", "Id=\"1\"", "",
         [](TXMLKAVPanelType &r) { return r.Get_UserKeys()->UserKey(0)->GetByName("Id"); }, KConversion.c_str()},
        {"CMSPath missing", "CMSPath=\"TelcoOnly\"", "",
         [](TXMLKAVPanelType &r) { return r.Get_CMSSetting()->GetByName("CMSPath"); }, ""},
        {"NAC correlation odd length", "CorrelationIN1=\"0\"", "CorrelationIN1=\"1F3\"",
         [](TXMLKAVPanelType &r) { return r.Get_NACZones()->NACZone(0)->GetByName("CorrelationIN1"); }, "1F3"},
        {"user key beyond the list", "<UserKey Id=\"2\"", "<Other Id=\"2\"",
         [](TXMLKAVPanelType &r) { return r.Get_UserKeys()->UserKey(1)->GetByName("Id"); },
         "List index out of bounds (1)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_NO_FATAL_FAILURE(WritePatched(c.From, c.To));
        const QByteArray before = ReadWholeFile(fFile);
        const IXMLKAVPanel r = LoadKAVPanel(fFile);
        // Holds the text read or the error message, so one Expected column covers both. An
        // unexpected EQeltError then shows up as a differing text instead of ending the test.
        std::string got;
        try {
            got = c.Read(*r).toStdString();
        } catch (const EQeltError &e) {
            got = e.Message().toStdString();
        }
        EXPECT_EQ(got, c.Expected);
        // Reads may add defaults to the document in memory, but the file must keep its bytes until
        // a save.
        EXPECT_EQ(ReadWholeFile(fFile), before) << "reading changed the file";
    }
}

TEST_F(IKAVPanelTest, ReadsAddMissingAttributesThatASaveWrites)
{
    ASSERT_NO_FATAL_FAILURE(WritePatched("TOLCDBVersion=\"10\" ", ""));
    const IXMLKAVPanel r = LoadKAVPanel(fFile);
    EXPECT_EQ(r->GetByName("TOLCDBVersion"), "1");
    // The read above has created the attribute with its default, so reading has a side effect:
    // load, read and save can change a file.
    EXPECT_TRUE(r->HasAttribute("TOLCDBVersion"));
    const IXMLSystemEvent e = r->Get_SystemEvents()->SystemEvent(3);
    e->SetByName("UserKey", "");
    // Looks at the attribute itself, because GetByName would give "0" for an empty UserKey too and
    // so hide what was stored.
    EXPECT_EQ(e->DOMNode().attribute("UserKey").as_string(), std::string("0"));
    e->SetByName("UserKeyFunction", "");
    EXPECT_EQ(e->DOMNode().attribute("UserKeyFunction").as_string(), std::string("17"));
    QString error;
    ASSERT_TRUE(r->OwnerDocument().Save(error)) << error.toStdString();
    const IXMLKAVPanel again = LoadKAVPanel(fFile);
    // Asked before the value is read, since GetByName would add the missing attribute and make
    // this check pass.
    EXPECT_TRUE(again->HasAttribute("TOLCDBVersion"));
    EXPECT_EQ(again->GetByName("TOLCDBVersion"), "1");
}

TEST_F(IKAVPanelTest, WrongRootOrBrokenFileFailsAndLeavesTheFileAlone)
{
    // Well-formed XML with another root element, so the refusal comes from the root and not from
    // the parser.
    const QByteArray conventional = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<Panel Model=\"KROA\"/>";
    WriteWholeFile(fFile, conventional);
    EXPECT_EQ(ErrorText([&] { LoadKAVPanel(fFile); }), "Interface not supported");
    EXPECT_EQ(ReadWholeFile(fFile), conventional);

    const QByteArray cut = NewPanelText().toLatin1().left(5000);
    WriteWholeFile(fFile, cut);
    EXPECT_NE(ErrorText([&] { LoadKAVPanel(fFile); }), "<no error>");
    EXPECT_EQ(ReadWholeFile(fFile), cut);
    EXPECT_NE(ErrorText([&] { LoadKAVPanel(fDir.filePath("missing.XML")); }), "<no error>");
}

TEST_F(IKAVPanelTest, KeyStoresOnTheLoadedDocumentAndSave)
{
    const IXMLKAVPanel r = LoadKAVPanel(fFile);
    // KAVAccess adapts a loaded element to the read and write pair the key functions work on, so
    // the same tables serve the real document.
    ASSERT_TRUE(KAVStoreByKey(KAVPanelKeys(), KAVAccess(*r), "IP3", "20", KFakeCipher));
    EXPECT_EQ(r->GetByName("IP"), "192.168.20.3");
    ASSERT_TRUE(KAVStoreByKey(KAVPanelKeys(), KAVAccess(*r), "AC_Fail_Delay", "sa12_hours", KFakeCipher));
    QString v;
    ASSERT_TRUE(KAVReadByKey(KAVPanelKeys(), KAVAccess(*r), "AC_Fail_Delay", v, KFakeCipher));
    EXPECT_EQ(v, "sa12_hours");
    ASSERT_TRUE(KAVReadByKey(KAVPanelKeys(), KAVAccess(*r), "Level_1_Password", v, KFakeCipher));
    EXPECT_EQ(v, "7581");

    // List accessors count from 0, so index 2 is the third account. Its neighbour is checked below
    // to show that the change stays within one item.
    const IXMLIPAccount account3 = r->Get_IPSettings()->IPSetting(2)->Get_IPAccount();
    ASSERT_TRUE(KAVStoreByKey(KAVIPAccountKeys(), KAVAccess(*account3), "IP2", "10", KFakeCipher));
    EXPECT_EQ(account3->GetByName("IP"), "192.10.1.254");
    EXPECT_EQ(r->Get_IPSettings()->IPSetting(1)->Get_IPAccount()->GetByName("IP"), "192.168.1.254");

    const IXMLUserKey key2 = r->Get_UserKeys()->UserKey(1);
    ASSERT_TRUE(KAVStoreByKey(KAVUserKeyKeys(), KAVAccess(*key2), "User_Key_Function", "ufAlarmOn", KFakeCipher));
    EXPECT_EQ(key2->GetByName("UserKeyFunction"), "AlarmOn");

    const IXMLEvent row = r->Get_NACZones()->NACZone(0)->Get_Events()->Event(1);
    ASSERT_TRUE(KAVStoreByKey(KAVEventKeys(), KAVAccess(*row), "IP_Account", "1,3", KFakeCipher));
    EXPECT_EQ(row->GetByName("IPAccount"), "160");

    // A malformed mask in the file gives the conversion error, not a wrong list.
    row->SetByName("IPAccount", "x1");
    EXPECT_THROW(KAVReadByKey(KAVEventKeys(), KAVAccess(*row), "IP_Account", v, KFakeCipher), EQeltError);

    QString error;
    ASSERT_TRUE(r->OwnerDocument().Save(error)) << error.toStdString();
    // The malformed mask is saved along with the rest and the file still loads, so a bad mask
    // comes to light when its key is read, not on loading.
    const IXMLKAVPanel again = LoadKAVPanel(fFile);
    EXPECT_EQ(again->GetByName("IP"), "192.168.20.3");
    EXPECT_EQ(again->GetByName("ACFailDelay"), "12_hours");
    EXPECT_EQ(again->Get_UserKeys()->UserKey(1)->GetByName("UserKeyFunction"), "AlarmOn");
}

TEST_F(IKAVPanelTest, ZonesAndCorrelationsAreAppendedByPosition)
{
    const IXMLKAVPanel r = LoadKAVPanel(fFile);
    EXPECT_EQ(KAVNumZones("QYXD"), 16);
    EXPECT_EQ(KAVNumZones("QYXE"), 32);
    // The result is the number of items added, not the total: a new document has no zones, so 16
    // are missing the first time and none the second.
    EXPECT_EQ(AddMissingKAVZones(*r->Get_Zones(), 16, "Zone"), 16);
    EXPECT_EQ(AddMissingKAVZones(*r->Get_Zones(), 16, "Zone"), 0);
    const IXMLZone z12 = r->Get_Zones()->Zone(11);
    EXPECT_EQ(z12->GetByName("Number"), "12");
    EXPECT_EQ(z12->GetByName("ZoneName"), "Zone 12");
    EXPECT_EQ(z12->GetByName("CorrelationIN1"), "00"); // padded read of "0"
    EXPECT_EQ(z12->Get_Events()->Count(), 7);
    EXPECT_EQ(z12->Get_Events()->Event(3)->GetByName("Name"), "Pre Alarm");
    std::string order;
    for (pugi::xml_attribute a : z12->DOMNode().attributes())
        order += std::string(a.name()) + " ";
    EXPECT_EQ(order, "Number ZoneName ZoneType CorrelationIN1 CorrelationIN2 CorrelationOUT TroubleCorrelation "
                     "PreAlarmCorrelation UserKey UserKeyType UserKeyFunction Coder1 Coder2 Coder3 Coder4 "
                     "MessageLine1 MessageLine2 BytePool ");

    const IXMLCorrelations corr = r->Get_Correlations();
    ASSERT_EQ(AddMissingKAVCorrelations(*corr, 10, "Correlation"), 10);
    // Marks an existing item before the list is extended, to show below that items already there
    // are not rewritten.
    corr->Correlation(4)->SetByName("Description", "kept");
    // The second argument is the wanted total, so 200 - 10 = 190 items are added.
    EXPECT_EQ(AddMissingKAVCorrelations(*corr, KAVCorrelationItems, "Correlation"), 190);
    EXPECT_EQ(corr->Count(), 200);
    EXPECT_EQ(corr->Correlation(4)->GetByName("Description"), "kept");
    EXPECT_EQ(corr->Correlation(199)->GetByName("Number"), "200");
    EXPECT_EQ(corr->Correlation(11)->GetByName("Description"), "Correlation 12");
    EXPECT_EQ(corr->Correlation(11)->Get_Events()->Event(0)->GetByName("CID"), "570");

    // Zone 1 odd-length correlation reads with a leading zero.
    r->Get_Zones()->Zone(0)->SetByName("CorrelationIN2", "1F3");
    // Zone correlations are padded to whole bytes of two hex digits: "1F3" has three digits, so it
    // reads "01F3". A NAC zone gives the same text back unpadded.
    EXPECT_EQ(r->Get_Zones()->Zone(0)->GetByName("CorrelationIN2"), "01F3");
}

TEST_F(IKAVPanelTest, NewPanelFileOfSomeModelsGetsContinuousNACs)
{
    struct Case
    {
        const char *Model;
        const char *Type;
    };
    const Case cases[] = {{"QYXD", "Continuous_Silenceable"},
                          {"ZFRB", "Continuous_Silenceable"},
                          {"WXLA", "Lumora_Audible_Visible_Silence"},
                          {"PVNC", "Lumora_Audible_Visible_Silence"}};
    for (const Case &c : cases) {
        const QString builtIn = NewPanelText(c.Model);
        const QByteArray file = KAVNewPanelFileXML(builtIn, c.Model);
        // A model without a NAC type of its own must get the built-in bytes untouched. The type
        // check below still applies, so the expected type is then the built-in one.
        if (KAVNewPanelNACType(c.Model).isEmpty()) {
            EXPECT_EQ(file, builtIn.toLatin1()) << c.Model << ": the built-in document as it is";
        }
        WriteWholeFile(fFile, file);
        const IXMLKAVPanel r = LoadKAVPanel(fFile);
        ASSERT_EQ(r->Get_NACZones()->Count(), 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(r->Get_NACZones()->NACZone(i)->GetByName("NACType"), c.Type) << c.Model << " NAC " << i + 1;
    }
}

TEST_F(IKAVPanelTest, ItemsAreFoundByPositionNotByTheirLabels)
{
    // Loops in the order 2, 1, 3, 4 and user keys 2, 1: loop 1 and user key 1 are the first items.
    QString text = NewPanelText();
    // A swap needs the placeholder X: replace() changes every match, so turning "1" into "2"
    // directly would leave two loops alike and the next step would change both.
    text.replace("<Loop Num=\"1\"", "<Loop Num=\"X\"").replace("<Loop Num=\"2\"", "<Loop Num=\"1\"");
    text.replace("<Loop Num=\"X\"", "<Loop Num=\"2\"");
    text.replace("<UserKey Id=\"1\"", "<UserKey Id=\"X\"").replace("<UserKey Id=\"2\"", "<UserKey Id=\"1\"");
    text.replace("<UserKey Id=\"X\"", "<UserKey Id=\"2\"");
    WriteWholeFile(fFile, text.toLatin1());
    const IXMLKAVPanel r = LoadKAVPanel(fFile);
    // The helper's 1 means the first loop in the file, which now carries the label "2"; the Num
    // attribute plays no part in the search.
    EXPECT_EQ(KAVLoop(*r, 1)->GetByName("Num"), "2");
    EXPECT_EQ(KAVUserKey(*r, 1)->GetByName("Id"), "2");
    EXPECT_EQ(KAVIPAccount(*r, 8)->GetByName("IP"), "192.168.1.254");
    EXPECT_EQ(KAVSystemEvent(*r, 141)->GetByName("ID"), "15003");
    EXPECT_EQ(KAVEventRow(*KAVNACZone(*r, 2)->Get_Events(), 3)->GetByName("CID"), "322");
    // The helpers count from 1 and the message shows the index counted from 0, so loop 5 is
    // reported as 4 and annunciator 0 as -1.
    EXPECT_EQ(ErrorText([&] { KAVLoop(*r, 5); }), "List index out of bounds (4)");
    EXPECT_EQ(ErrorText([&] { KAVZone(*r, 1); }), "List index out of bounds (0)");
    EXPECT_EQ(ErrorText([&] { KAVAnnunciator(*r, 0); }), "List index out of bounds (-1)");

    // Deleting zone 1 moves every later zone one place down.
    AddMissingKAVZones(*r->Get_Zones(), 3, "Zone");
    r->Get_Zones()->Delete(0);
    // Delete does not renumber: the former zone 2 is now first and keeps its Number "2".
    EXPECT_EQ(KAVZone(*r, 1)->GetByName("Number"), "2");
}

TEST_F(IKAVPanelTest, SystemEventsCheckedAgainstAReferenceAndReplaced)
{
    const IXMLKAVPanel r = LoadKAVPanel(fFile);
    const IXMLSystemEvents builtIn = KAVBuiltInSystemEventsElement();
    ASSERT_EQ(builtIn->Count(), 141);
    EXPECT_TRUE(KAVSystemEventsMatch(*r->Get_SystemEvents(), *builtIn));
    KAVSystemEvent(*r, 5)->SetByName("ID", "9999");
    KAVSystemEvent(*r, 6)->Get_Events()->Clear();
    EXPECT_FALSE(KAVSystemEventsMatch(*r->Get_SystemEvents(), *builtIn));
    ReplaceKAVSystemEvents(*r, *builtIn);
    EXPECT_TRUE(KAVSystemEventsMatch(*r->Get_SystemEvents(), *builtIn));
    // The replacement goes in as the last child of the root.
    EXPECT_STREQ(r->DOMNode().last_child().name(), "SystemEvents");
    EXPECT_EQ(KAVSystemEvent(*r, 7)->Get_Events()->Count(), 1);
    EXPECT_EQ(KAVSystemEvent(*r, 5)->GetByName("ID"), "1005");
    // The copy is the file's own: changing it leaves the reference alone.
    KAVSystemEvent(*r, 1)->SetByName("ID", "1");
    EXPECT_EQ(builtIn->SystemEvent(0)->AttributeText("ID"), "1001");
    // Puts the right ID back, so that the mismatch below comes from the deleted item alone.
    KAVSystemEvent(*r, 1)->SetByName("ID", "1001");

    r->Get_SystemEvents()->Delete(140);
    EXPECT_FALSE(KAVSystemEventsMatch(*r->Get_SystemEvents(), *builtIn));
    QString error;
    ASSERT_TRUE(r->OwnerDocument().Save(error));
    EXPECT_EQ(LoadKAVPanel(fFile)->Get_SystemEvents()->Count(), 140);
    // An item without an ID differs, and the check creates no attribute.
    KAVSystemEvent(*r, 1)->RemoveAttribute("ID");
    // Brings the count back to 141, so the missing ID is the sole difference left.
    r->Get_SystemEvents()->AppendCopyOf(*builtIn->SystemEvent(140));
    EXPECT_FALSE(KAVSystemEventsMatch(*r->Get_SystemEvents(), *builtIn));
    // GetByName can add a default where an attribute is missing, so the comparison has to look
    // without creating; otherwise a mere check could alter the next save.
    EXPECT_FALSE(KAVSystemEvent(*r, 1)->HasAttribute("ID"));
}
