// The built-in addressable-panel document: content, order, dates, enciphered codes.
#include "foundation/XMLTemplatesKAV.h"
#include "support/ScopedValue.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStringList>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A stand-in cipher for tests that look at the layout: visibly not the plain text.
QString FakeCipher(const QString &plain)
{
    // Keeps the plain text readable inside the wrapper. An expected value such as ENC(8695) thus
    // shows both that the cipher was applied and which code it was given.
    return QStringLiteral("ENC(") + plain + QStringLiteral(")");
}

// The order is Password, Level1Password, AnnunciatorPassword. The three values differ, so a code
// that lands in the wrong attribute is noticed.
const TKAVDefaultCodes KCodes{"8695", "7581", "5986"};

// Keeps a document together with its root. Root is only a handle into the memory of Doc, so it
// must not be used after Doc is gone or loaded again.
struct ParsedDoc
{
    pugi::xml_document Doc;
    pugi::xml_node Root;
};

// Fills p instead of returning it, because the fatal assertions inside need a void function. Such
// an assertion ends only this function, so the tests call it within ASSERT_NO_FATAL_FAILURE to
// stop as well.
void Parse(ParsedDoc &p, const QString &text)
{
    const QByteArray bytes = text.toLatin1();
    // The text is turned into Latin-1 bytes and read as such. pugixml copies the buffer, so bytes
    // may go at the end of this function while the tree stays in p.
    const pugi::xml_parse_result r =
        p.Doc.load_buffer(bytes.constData(), size_t(bytes.size()), pugi::parse_default, pugi::encoding_latin1);
    ASSERT_TRUE(r) << r.description();
    // Steps over the declaration to the one root element.
    p.Root = p.Doc.document_element();
    ASSERT_STREQ(p.Root.name(), "KAVPanel");
}

// A missing attribute reads as empty text, the same as an empty one. Checks that an attribute is
// absent must therefore ask the attribute itself.
std::string A(pugi::xml_node n, const char *name)
{
    return n.attribute(name).as_string();
}

// ---- The system events as the format prints them: names and rows "Kind (LCD, Printer, IPAccount,
// Account, CID)". Families are expanded below exactly as the format describes them.
struct PrintedEvent
{
    // In KLoopPart this is an offset to add to a loop's base; in the other tables of this type it
    // is the full ID.
    int ID;
    const char *Name;
    const char *Description; // null: the same as Name
    const char *Rows;
};

// The ten events that each loop has, without the "Loop n" in front. ExpectedSystemEvents adds
// prefix and base: entry 2 becomes 1002 "Loop 1 Fault" for the first loop and 12002 "Loop 3 Fault"
// for the third.
const PrintedEvent KLoopPart[] = {
    {1, "Initializing", "Initializing", "Active (Yes, Yes, 0, None, 000)"},
    {2, "Fault", "Fault", "Disable (Yes, Yes, 0, None, 500); Trouble (Yes, Yes, 255, Account_1, 331)"},
    {3, "Map Fault", "Map Fault", "Trouble (Yes, Yes, 255, Account_1, 331)"},
    {4, "Interface Card Fault", "Card Fault",
     "Disable (Yes, Yes, 0, None, 500); Trouble (Yes, Yes, 255, Account_1, 333)"},
    {5, "Unconfigured Alarm", "Uncfgrd Alarm",
     "Active (Yes, Yes, 255, Account_1, 110); Disable (Yes, Yes, 0, None, 500)"},
    {6, "Unconfigured Trouble", "Uncfgrd Trbl",
     "Disable (Yes, Yes, 0, None, 500); Trouble (No, No, 0, None, 331)"},
    {7, "Map Mismatch", "Map Mismatch", "Trouble (Yes, Yes, 0, None, 331)"},
    {8, "Device Limit Exceeded", "Over Limits", "Trouble (Yes, Yes, 0, None, 331)"},
    {9, "Address Zero", "Device 000", "Trouble (Yes, Yes, 0, None, 331)"},
    {10, "Map In Progress", "Mapping", "Active (Yes, Yes, 0, None, 000)"},
};

// Panel, self-test and dialer events, 38 in all, taken over as they stand and in this order, with
// nothing to expand.
const PrintedEvent KPanelEvents[] = {
    {3001, "System Startup", "System Startup", "Active (Yes, Yes, 0, None, 000)"},
    {3002, "Program Mode", "Program Mode", "Trouble (Yes, Yes, 255, Account_1, 627)"},
    {3003, "Reset", "Reset", "Active (No, Yes, 255, Account_1, 305)"},
    {3004, "Reset Signal Silence Inhibit", "Reset/Sil Inhibit", "Active (Yes, Yes, 0, None, 000)"},
    {3005, "Panel Silence", "Panel Silence", "Trouble (No, No, 0, None, 315)"},
    {3006, "Signal Silence", "Signal Silence", "Trouble (No, Yes, 0, None, 328)"},
    {3007, "Drill", "Drill", "Active (Yes, Yes, 0, None, 601)"},
    {3008, "Walk Test", "Walk Test", "Trouble (Yes, Yes, 255, Account_1, 607)"},
    {3009, "Test Fire", "Test Fire", "Trouble (No, No, 0, None, 604)"},
    {3010, "Clear History", "Clear History", "Trouble (No, No, 255, Account_1, 621)"},
    {3011, "User Set Time", "Time", "Trouble (No, No, 255, Account_1, 625)"},
    {3012, "User Set Date", "Date", "Trouble (No, No, 255, Account_1, 625)"},
    {3013, "Common Disable", "Common Disable", "Trouble (No, No, 255, Account_1, 500)"},
    {3014, "Common Trouble", "Common Trouble", "Trouble (No, No, 0, None, 373)"},
    {3015, "Ground Fault", "System Ground Fault",
     "Disable (Yes, Yes, 0, None, 500); Trouble (Yes, Yes, 255, Account_1, 310)"},
    {3016, "Battery Charger", "Battery Charger",
     "Disable (Yes, Yes, 0, None, 500); Trouble (Yes, Yes, 255, Account_1, 309)"},
    {3017, "Battery Low", "Battery Low",
     "Disable (Yes, Yes, 0, None, 500); Trouble (Yes, Yes, 255, Account_1, 302)"},
    {3018, "Battery Placement", "Battery Missing",
     "Disable (Yes, Yes, 0, None, 500); Trouble (Yes, Yes, 255, Account_1, 311)"},
    {3019, "AC Power", "Local AC Power", "Disable (Yes, Yes, 0, None, 500); Trouble (Yes, Yes, 0, None, 301)"},
    {3020, "Auxiliary Power 1", "Aux. Power 1",
     "Disable (Yes, Yes, 0, None, 500); Trouble (Yes, Yes, 255, Account_1, 312)"},
    {3021, "Auxiliary Power 2", "Aux. Power 2",
     "Disable (Yes, Yes, 0, None, 500); Trouble (Yes, Yes, 255, Account_1, 312)"},
    {3022, "System AC Power", "System Wide AC Power",
     "Disable (Yes, Yes, 0, None, 500); Trouble (No, No, 255, Account_1, 301)"},
    {3023, "Common Alarm", "Common Alarm", "Active (No, No, 255, Account_1, 110)"},
    {3024, "Common Supervisory", "Common Supervisory", "Active (No, No, 255, Account_1, 200)"},
    {3025, "Common Monitor", "Common Monitor", "Active (No, No, 0, None, 140)"},
    {3026, "Common Trouble for Telco", "Common Trouble", "Trouble (No, No, 0, Account_1, 373)"},
    {3027, "Common Trouble for Network", "Common Trouble", "Trouble (No, No, 255, None, 373)"},
    {3028, "Outputs Are Latched", "Outputs Are Latched", "Active (Yes, Yes, 0, None, 140)"},
    {3029, "Alarm ON", "Alarm ON", "Active (Yes, Yes, 255, Account_1, 115)"},
    {4001, "Internal Self Test Fault", "Self Test Fault", "Trouble (Yes, Yes, 0, None, 307)"},
    {4002, "Internal panel Fault", "Internal Fault", "Trouble (Yes, Yes, 255, Account_1, 307)"},
    {5001, "Dialer Disable Remote Disconnect", "Dialer Dsbl/Rem Disc", "Trouble (Yes, Yes, 255, Account_1, 551)"},
    {5002, "Dialer Telephone Line 1 Fault", "Dialer Line 1 Fault",
     "Disable (Yes, Yes, 0, None, 500); Trouble (Yes, Yes, 255, Account_1, 351)"},
    {5003, "Dialer Telephone Line 2 Fault", "Dialer Line 2 Fault",
     "Disable (Yes, Yes, 0, None, 500); Trouble (Yes, Yes, 255, Account_1, 352)"},
    {5004, "Dialer Delivery Failure", "Dialer Deliver Fail.", "Trouble (Yes, Yes, 255, Account_1, 354)"},
    {5005, "Dialer Normal Test", "Dialer Normal Test", "Trouble (No, No, 255, Account_1, 602)"},
    {5006, "Dialer Abnormal Test", "Dialer Abnormal Test", "Trouble (No, No, 255, Account_1, 608)"},
    {5007, "Dialer Configuration Trouble", "Dialer Configuration", "Trouble (Yes, Yes, 255, None, 354)"},
};

// Network: "n" families and three single items, then sorted by ID as the format orders them.
struct PrintedFamily
{
    // One less than the family's first ID, as n counts from 1: base 6000 gives 6001 to 6008.
    int Base;
    const char *Name;        // with %1 where n stands
    const char *Description; // null: the same as Name
    const char *Rows;
};
// With eight members each, the families take 6001 to 6016 and 6020 to 6043. The gap from 6017 to
// 6019 is filled by KNetSingles, so no ID occurs twice.
const PrintedFamily KNetFamilies[] = {
    {6000, "Net Receiver %1 Primary Communication Trouble", "Net Recvr %1 Pry Comm Fault",
     "Trouble (Yes, Yes, 0, Account_1, 354)"},
    {6008, "Net Receiver %1 Configuration Trouble", "Net Recvr %1 Conf Fault",
     "Disable (Yes, Yes, 0, None, 500); Trouble (Yes, Yes, 0, Account_1, 354)"},
    {6019, "Net Receiver %1 Secondary Communication Trouble", "Net Recvr %1 Sec Comm Fault",
     "Trouble (Yes, Yes, 0, Account_1, 354)"},
    {6027, "IP Dialer Account %1 Normal Test", nullptr, "Trouble (No, No, 0, Account_1, 602)"},
    {6035, "IP Dialer Account %1 Abnormal Test", nullptr, "Trouble (No, No, 0, Account_1, 608)"},
};
// These fall between the second and the third family, which is why the network part is sorted
// after it has been put together.
const PrintedEvent KNetSingles[] = {
    {6017, "IP Gateway Trouble", "IP Gateway Trouble", "Trouble (Yes, Yes, 0, Account_1, 354)"},
    {6018, "DHCP Communication Fault", "DHCP Comm Fault", "Trouble (Yes, Yes, 0, Account_1, 354)"},
    {6019, "DNS Communication Fault", "DNS Comm Fault", "Trouble (Yes, Yes, 0, Account_1, 354)"},
};

// The first entry is used apart from the others: the printer stands between the NACs and the
// annunciators, and the rest close the list. Those later entries have a null description, so their
// name is written twice.
const PrintedEvent KTail[] = {
    {8001, "Printer Fault", "Printer", "Trouble (Yes, Yes, 255, Account_1, 336)"},
    {14001, "Firmware Download Progress", nullptr, "Active (Yes, Yes, 0, None, 000)"},
    {14002, "Firmware Download Aborted", nullptr, "Trouble (Yes, Yes, 0, None, 000)"},
    {14003, "Firmware Download Failed", nullptr, "Trouble (Yes, Yes, 0, None, 000)"},
    {14004, "Firmware Download Completed", nullptr, "Trouble (Yes, Yes, 0, None, 000)"},
    {15001, "Cloud Provision Fault", nullptr, "Trouble (Yes, Yes, 0, None, 354)"},
    {15002, "Cloud Communication Fault", nullptr, "Trouble (Yes, Yes, 0, None, 354)"},
    {15003, "Panel Certificate Fault", nullptr, "Trouble (Yes, Yes, 0, None, 354)"},
};

// One system event after expansion. It holds its own strings, because names with a number filled
// in have no literal to point to.
struct Expected
{
    int ID;
    QString Name, Description, Rows;
};

// Builds the whole expected list in document order: 40 loop events, 38 of the panel, 43 of the
// network, 4 NACs, the printer, 8 annunciators and the 7 remaining ones, together 141. The test
// compares by position, so the order in which the parts are added matters as much as their
// content.
std::vector<Expected> ExpectedSystemEvents()
{
    std::vector<Expected> all;
    // The bases are not evenly spaced, so they are listed. The loops still come first as a block:
    // 12001 stands at index 20, before 3001, and the full list is therefore not in order of ID.
    const int loopBase[4] = {1000, 2000, 12000, 13000};
    for (int L = 1; L <= 4; ++L)
        for (const PrintedEvent &e : KLoopPart)
            all.push_back({loopBase[L - 1] + e.ID, QStringLiteral("Loop %1 %2").arg(L).arg(e.Name),
                           QStringLiteral("Loop %1 %2").arg(L).arg(e.Description), e.Rows});
    for (const PrintedEvent &e : KPanelEvents)
        all.push_back({e.ID, e.Name, e.Description, e.Rows});
    // The network events get a list of their own, so that the sort below leaves the other parts
    // where they are.
    std::vector<Expected> net;
    for (const PrintedFamily &f : KNetFamilies)
        for (int n = 1; n <= 8; ++n) {
            // For n = 3 the first family gives ID 6003, "Net Receiver 3 Primary Communication
            // Trouble".
            const QString name = QString::fromLatin1(f.Name).arg(n);
            // A family without a description of its own repeats the finished name, number
            // included.
            net.push_back(
                {f.Base + n, name, f.Description ? QString::fromLatin1(f.Description).arg(n) : name, f.Rows});
        }
    for (const PrintedEvent &e : KNetSingles)
        net.push_back({e.ID, e.Name, e.Description, e.Rows});
    // std::sort does not keep equal items in order, but the IDs here all differ, so the result is
    // fixed.
    std::sort(net.begin(), net.end(), [](const Expected &a, const Expected &b) { return a.ID < b.ID; });
    all.insert(all.end(), net.begin(), net.end());
    // CID of the Disable row and of the Trouble row for NAC 1 to 4. They jump from 522 to 526 and
    // from 322 to 326, so they are listed and not calculated from n.
    const char *c1[] = {"521", "522", "526", "527"};
    const char *c2[] = {"321", "322", "326", "327"};
    for (int n = 1; n <= 4; ++n)
        all.push_back(
            {7000 + n, QStringLiteral("NAC %1 Fault").arg(n), QStringLiteral("NAC %1").arg(n),
             QStringLiteral("Disable (Yes, Yes, 255, Account_1, %1); Test (Yes, Yes, 255, Account_1, 600); "
                            "Trouble (Yes, Yes, 255, Account_1, %2)")
                 .arg(c1[n - 1], c2[n - 1])});
    // The printer alone is taken from the tail here, to keep its place before the annunciators.
    all.push_back({KTail[0].ID, KTail[0].Name, KTail[0].Description, KTail[0].Rows});
    for (int n = 1; n <= 8; ++n)
        all.push_back({9000 + n, QStringLiteral("Annunciator %1 Fault").arg(n),
                       QStringLiteral("Annunciator %1").arg(n),
                       QStringLiteral("Trouble (Yes, Yes, 255, Account_1, 334)")});
    // Starts at 1 because entry 0, the printer, is already in the list.
    for (size_t i = 1; i < std::size(KTail); ++i)
        all.push_back({KTail[i].ID, KTail[i].Name, KTail[i].Name, KTail[i].Rows});
    return all;
}

// The rows of a parsed SystemEvent in the printed form.
QString PrintedRows(pugi::xml_node systemEvent)
{
    QStringList rows;
    // Rows are taken in document order, so a changed order of events shows as a difference in the
    // text. Without an Events element the result is empty.
    for (pugi::xml_node e : systemEvent.child("Events").children("Event"))
        rows << QStringLiteral("%1 (%2, %3, %4, %5, %6)")
                    .arg(e.attribute("Name").as_string(), e.attribute("LCD").as_string(),
                         e.attribute("Printer").as_string(), e.attribute("IPAccount").as_string(),
                         e.attribute("Account").as_string(), e.attribute("CID").as_string());
    // The separator stands between rows only, as in the expected literals, so a single row has
    // none.
    return rows.join(QStringLiteral("; "));
}

} // namespace

TEST(XMLTemplatesKAV, SystemEventsMatchThePrintedTableInOrder)
{
    ParsedDoc p;
    // The creation time does not matter here, because only the system events are looked at.
    ASSERT_NO_FATAL_FAILURE(
        Parse(p, BuildNewKAVPanelXML("P", "QYXD", QDateTime::currentDateTime(), KCodes, FakeCipher)));
    const std::vector<Expected> expected = ExpectedSystemEvents();
    // Checks this file's own table first, so that a slip in it is not taken for an error in the
    // document.
    ASSERT_EQ(expected.size(), 141u);

    std::vector<pugi::xml_node> items;
    // Takes children of any name, so a foreign element is noticed in the count and in the name
    // check below.
    for (pugi::xml_node n : p.Root.child("SystemEvents").children())
        items.push_back(n);
    // Must stop on a difference, because the loop reaches into the expected list with the same
    // index.
    ASSERT_EQ(items.size(), 141u);
    // All twelve attributes of a SystemEvent in write order. Both order and number are checked
    // against this list.
    const char *attrOrder[] = {"ID",
                               "Name",
                               "Description",
                               "CorrelationIN1",
                               "CorrelationIN2",
                               "CorrelationOUT",
                               "TroubleCorrelation",
                               "PreAlarmCorrelation",
                               "Zone",
                               "UserKey",
                               "UserKeyFunction",
                               "BytePool"};
    for (size_t i = 0; i < items.size(); ++i) {
        const pugi::xml_node n = items[i];
        const Expected &e = expected[i];
        // Adds position and expected ID to each failure; without them a shifted list would give
        // many messages hard to place.
        SCOPED_TRACE(testing::Message() << "item " << i << " ID " << e.ID);
        EXPECT_STREQ(n.name(), "SystemEvent");
        EXPECT_EQ(A(n, "ID"), std::to_string(e.ID));
        EXPECT_EQ(QString::fromLatin1(n.attribute("Name").value()), e.Name);
        EXPECT_EQ(QString::fromLatin1(n.attribute("Description").value()), e.Description);
        EXPECT_EQ(PrintedRows(n), e.Rows);
        // Attributes in write order, with their defaults.
        size_t k = 0;
        for (pugi::xml_attribute a : n.attributes()) {
            // k goes on counting past the end of the list while the comparison stops there. A
            // surplus attribute thus reads nothing out of range and is still caught by the count
            // after the loop.
            if (k < std::size(attrOrder)) {
                EXPECT_STREQ(a.name(), attrOrder[k]);
            }
            ++k;
        }
        EXPECT_EQ(k, std::size(attrOrder));
        for (const char *zero : {"CorrelationIN1", "CorrelationIN2", "CorrelationOUT", "TroubleCorrelation",
                                 "PreAlarmCorrelation", "Zone", "UserKey"})
            EXPECT_EQ(A(n, zero), "0") << zero;
        EXPECT_EQ(A(n, "UserKeyFunction"), "17");
        EXPECT_EQ(A(n, "BytePool"), std::string(96, '0'));
        // Event rows carry Name, LCD, Printer, IPAccount, Account, CID in that order.
        for (pugi::xml_node row : n.child("Events").children("Event")) {
            std::string names;
            // Joining the names into one text lets a single comparison catch a wrong order, a
            // missing name and an extra one. The blank at the end of the expected text comes from
            // this loop.
            for (pugi::xml_attribute a : row.attributes())
                names += std::string(a.name()) + " ";
            EXPECT_EQ(names, "Name LCD Printer IPAccount Account CID ");
        }
    }
    // The shared table is what the document was built from, so the upgrade check sees the same list.
    ASSERT_EQ(KAVBuiltInSystemEvents().size(), 141u);
    // Position by position, the shared table must have the same IDs as the list spelled out above;
    // names and rows have been checked through the document.
    for (size_t i = 0; i < 141; ++i)
        EXPECT_EQ(KAVBuiltInSystemEvents()[i].ID, expected[i].ID);
}

TEST(XMLTemplatesKAV, RootAttributesChildrenAndCountsOfANewDocument)
{
    // 18:00 gives a fraction of exactly .75, so the day number can be compared as text.
    const QDateTime created(QDate(2026, 12, 12), QTime(18, 0));
    // The ampersand and angle brackets in the name need escaping in the file. The parsed name is
    // later compared with the plain one, which shows that nothing is lost on the way.
    const QString text = BuildNewKAVPanelXML("Lobby & <East>", "QYXE", created, KCodes, FakeCipher);
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"));
    // Lines end in CR LF, the last one without a line end.
    EXPECT_EQ(text.count(QStringLiteral("\r\n")), text.count(QLatin1Char('\n')));
    EXPECT_TRUE(text.endsWith("</KAVPanel>"));
    // The whole document, byte for byte, is the golden one: root attributes in write order with their
    // defaults, every piece and every system event. On a difference the document as built is left in
    // the temporary folder to compare.
    const QByteArray golden = qelttest::Fixture(QStringLiteral("xml/NewKAVPanel.xml"));
    if (text.toLatin1() != golden) {
        // Opening for writing empties the file, so each failing run replaces what an earlier one
        // left.
        QFile built(QDir::temp().filePath(QStringLiteral("NewKAVPanel.built.xml")));
        if (built.open(QIODevice::WriteOnly))
            built.write(text.toLatin1());
        // Not fatal, so the checks below still run and can narrow down where the document differs.
        ADD_FAILURE() << "the new document differs from tests/fixtures/xml/NewKAVPanel.xml; as built: "
                      << built.fileName().toStdString();
    }
    ParsedDoc p;
    ASSERT_NO_FATAL_FAILURE(Parse(p, text));

    ASSERT_EQ(std::distance(p.Root.attributes_begin(), p.Root.attributes_end()), 65);
    // Compared after parsing, so the escapes have been turned back into the characters given.
    EXPECT_EQ(QString::fromLatin1(p.Root.attribute("PanelName").value()), "Lobby & <East>");
    EXPECT_EQ(A(p.Root, "Model"), "QYXE");
    // 12 Dec 2026 18:00 is day 46368 and three quarters.
    EXPECT_EQ(A(p.Root, "StartDate"), "46368.75");
    EXPECT_EQ(A(p.Root, "LastModified"), "46368.75");
    EXPECT_EQ(A(p.Root, "Date"), "46368.75");
    // The first code serves three attributes: Password, OldPassword and Level2Password. Level 1
    // and the annunciator have codes of their own.
    EXPECT_EQ(A(p.Root, "Password"), "ENC(8695)");
    EXPECT_EQ(A(p.Root, "OldPassword"), "ENC(8695)");
    EXPECT_EQ(A(p.Root, "Level2Password"), "ENC(8695)");
    EXPECT_EQ(A(p.Root, "Level1Password"), "ENC(7581)");
    EXPECT_EQ(A(p.Root, "AnnunciatorPassword"), "ENC(5986)");

    std::vector<std::string> children;
    // Direct children only, in document order. The whole vector is compared at once, so a missing,
    // extra or moved piece fails.
    for (pugi::xml_node c : p.Root.children())
        children.push_back(c.name());
    const std::vector<std::string> order = {
        "Contact",      "Comment",      "Zones",    "NACZones", "Dialer",  "IPSettings", "OffPremisesDefault",
        "Modem",        "TCPIP",        "ComPort",  "Receiver", "Printer", "CMSSetting", "SystemEvents",
        "Annunciators", "Correlations", "UserKeys", "Devices"};
    EXPECT_EQ(children, order);

    // A missing parent would also count as 0. The order check above looks for the lists
    // themselves, so the zeros for Zones and Correlations stand for empty lists.
    const auto count = [](pugi::xml_node n, const char *item) {
        return std::distance(n.children(item).begin(), n.children(item).end());
    };
    EXPECT_EQ(count(p.Root.child("Zones"), "Zone"), 0);
    EXPECT_EQ(count(p.Root.child("NACZones"), "NACZone"), 4);
    EXPECT_EQ(count(p.Root.child("Dialer").child("Accounts"), "Account"), 2);
    EXPECT_EQ(count(p.Root.child("IPSettings"), "IPSetting"), 8);
    EXPECT_EQ(count(p.Root.child("OffPremisesDefault").child("Events"), "Event"), 9);
    EXPECT_EQ(count(p.Root.child("Annunciators"), "Annunciator"), 8);
    EXPECT_EQ(count(p.Root.child("Correlations"), "Correlation"), 0);
    EXPECT_EQ(count(p.Root.child("UserKeys"), "UserKey"), 2);
    EXPECT_EQ(count(p.Root.child("Devices").child("Loops"), "Loop"), 4);

    // Spot checks of the pieces: position-bound items and their defaults.
    const pugi::xml_node nac3 = *std::next(p.Root.child("NACZones").children("NACZone").begin(), 2);
    // Two steps from the first item lead to NAC 3. The Number attribute is padded to two digits,
    // the visible label is not.
    EXPECT_EQ(A(nac3, "Number"), "03");
    EXPECT_EQ(A(nac3, "MessageLine1"), "NAC 3");
    EXPECT_EQ(A(nac3, "NACType"), "Lumora_Audible_Visible_Silence");
    // The same rows as the system event 7003, "NAC 3 Fault", including its codes 526 and 326.
    EXPECT_EQ(PrintedRows(nac3), "Disable (Yes, Yes, 255, Account_1, 526); Test (Yes, Yes, 255, Account_1, 600); "
                                 "Trouble (Yes, Yes, 255, Account_1, 326)");
    const pugi::xml_node ipSetting = p.Root.child("IPSettings").first_child();
    // First and last child fix both ends of the order within an IPSetting.
    EXPECT_STREQ(ipSetting.first_child().name(), "IPDialer");
    EXPECT_STREQ(ipSetting.last_child().name(), "IPAccount");
    // An account without a key does not get an empty attribute: the no-key text itself goes
    // through the cipher, for both keys.
    EXPECT_EQ(A(ipSetting.child("IPAccount"), "EncryptionKey"), "ENC(00000000000000000000000000000000)");
    EXPECT_EQ(A(ipSetting.child("IPAccount"), "SecEncryptionKey"), "ENC(00000000000000000000000000000000)");
    // Asks the attribute itself whether it exists; A would give the same empty text for a missing
    // and for an empty one.
    EXPECT_TRUE(ipSetting.child("IPAccount").attribute("Enabled").empty());
    const pugi::xml_node ann8 = p.Root.child("Annunciators").last_child();
    EXPECT_EQ(A(ann8, "Number"), "08");
    EXPECT_EQ(A(ann8, "LabelLine1"), "Annunciator 8");
    const pugi::xml_node loops = p.Root.child("Devices").child("Loops");
    std::vector<std::string> ranges;
    for (pugi::xml_node l : loops.children("Loop")) {
        // Joins number and range, so one comparison covers the order of the loops and their
        // defaults: loop 1 has None, the other three 1To25.
        ranges.push_back(A(l, "Num") + ":" + A(l, "FastGroupRange"));
        EXPECT_STREQ(l.first_child().name(), "Detectors");
        EXPECT_STREQ(l.last_child().name(), "Modules");
    }
    EXPECT_EQ(ranges, (std::vector<std::string>{"1:None", "2:1To25", "3:1To25", "4:1To25"}));
    EXPECT_EQ(A(p.Root.child("CMSSetting"), "CMSPath"), "TelcoOnly");
    EXPECT_EQ(A(p.Root.child("UserKeys").last_child(), "Id"), "2");
}

TEST(XMLTemplatesKAV, OneCreationTimeWithADotInEveryLocale)
{
    // 13:17:23.456 is 47843.456 of 86400 seconds, or about 0.55374 of a day, which leads to the
    // prefix expected below.
    const QDateTime created(QDate(2026, 12, 12), QTime(13, 17, 23, 456));
    ParsedDoc p;
    {
        // German writes a decimal comma, which must not get into the file. The block keeps that
        // locale to the build; p stands outside it because the checks need it afterwards.
        const qelttest::TScopedDefaultLocale german(QLocale(QLocale::German, QLocale::Germany));
        ASSERT_NO_FATAL_FAILURE(Parse(p, BuildNewKAVPanelXML("P", "QYXD", created, KCodes, FakeCipher)));
    }
    const std::string start = A(p.Root, "StartDate");
    // rfind from position 0 asks whether the text starts so. The digits after the fourth decimal
    // are left open.
    EXPECT_EQ(start.rfind("46368.5537", 0), 0u) << start;
    EXPECT_EQ(start.find(','), std::string::npos);
    // Compared as text, so the three attributes must agree to the last digit.
    EXPECT_EQ(A(p.Root, "LastModified"), start);
    EXPECT_EQ(A(p.Root, "Date"), start);
}

#include "foundation/Crypto.h"
#include "foundation/QeltError.h"

#include <QSettings>
#include <QTemporaryDir>

TEST(XMLTemplatesKAV, CodesAndKeysNeverInClearAndDefaultsComeFromTheSettings)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Must come before a panel is made through GetNewKAVPanelXML, which throws without the
    // installation key, as the end of this test shows.
    InitCrypto(dir.path());
    // The file does not exist yet, so the first reading has nothing but the built-in defaults.
    const QString settings = dir.filePath("settings.ini");

    // Without settings values: the built-in defaults.
    TKAVDefaultCodes codes = ReadKAVDefaultCodes(settings);
    EXPECT_EQ(codes.Password, "8695");
    EXPECT_EQ(codes.Level1Password, "7581");
    EXPECT_EQ(codes.AnnunciatorPassword, "5986");

    // The route that callers use: codes from the settings and the real cipher, where the tests
    // above pass in fixed codes and FakeCipher.
    const QString text = GetNewKAVPanelXML("Lobby", "QYXF", settings);
    ParsedDoc p;
    ASSERT_NO_FATAL_FAILURE(Parse(p, text));
    // No attribute anywhere holds a code or the no-key text in clear (a byte pool of 16 zero bytes
    // looks like the no-key text and is no key).
    struct Walker : pugi::xml_tree_walker
    {
        // Number of attributes found with a clear value. It goes on counting after the first, so
        // the result shows how many there are.
        int Clear = 0;
        bool for_each(pugi::xml_node &n) override
        {
            // Compares whole values, so a number that merely contains the digits of a code is not
            // counted.
            for (pugi::xml_attribute a : n.attributes())
                for (const char *clear : {"8695", "7581", "5986", KAVNoIPAccountKey})
                    if (std::string(a.value()) == clear && std::string(a.name()) != "BytePool")
                        ++Clear;
            // Returning false would end the walk at this node and leave the rest of the tree
            // unchecked.
            return true;
        }
    } walker;
    // Starts at the document, so the nodes at all depths below it are visited.
    p.Doc.traverse(walker);
    EXPECT_EQ(walker.Clear, 0);
    // Reads a root attribute and deciphers it with the installation key, which shows that the
    // value can be used again and is not merely hidden.
    const auto plain = [&](const char *a) {
        return DecryptWithInstallKey(QString::fromLatin1(p.Root.attribute(a).value()));
    };
    EXPECT_EQ(plain("Password"), "8695");
    EXPECT_EQ(plain("OldPassword"), "8695");
    EXPECT_EQ(plain("Level2Password"), "8695");
    EXPECT_EQ(plain("Level1Password"), "7581");
    EXPECT_EQ(plain("AnnunciatorPassword"), "5986");
    // Every code and key is enciphered on its own: no two cipher texts alike.
    QStringList ciphers;
    // Five codes of the root, then two keys for each of the eight IP settings: 5 + 16 = 21.
    for (const char *a : {"Password", "OldPassword", "Level1Password", "Level2Password", "AnnunciatorPassword"})
        ciphers << p.Root.attribute(a).value();
    for (pugi::xml_node s : p.Root.child("IPSettings").children("IPSetting"))
        for (const char *a : {"EncryptionKey", "SecEncryptionKey"}) {
            const QString c = QString::fromLatin1(s.child("IPAccount").attribute(a).value());
            // The key attributes must decipher to the no-key text, so a setting without a key can
            // be recognised once it is read back.
            EXPECT_EQ(DecryptWithInstallKey(c), KAVNoIPAccountKey);
            ciphers << c;
        }
    // Checked before the duplicates go, so that the second count means something.
    ASSERT_EQ(ciphers.size(), 21);
    ciphers.removeDuplicates();
    // Three of the codes are the same plain text, and so are all sixteen keys. The count stays at
    // 21 only if equal plain texts get different cipher texts.
    EXPECT_EQ(ciphers.size(), 21);

    // Values in the settings replace the defaults when a new panel is made.
    {
        // The inner block ends the life of this object, and QSettings writes its values to the
        // file then, before they are read again below.
        QSettings s(settings, QSettings::IniFormat);
        s.setValue(QStringLiteral("Settings/%1").arg(KAVDefaultPasswordValue), "1357");
        // A blank value counts as not set: the annunciator code stays at its built-in default,
        // while the password above is replaced.
        s.setValue(QStringLiteral("Settings/%1").arg(KAVDefaultAnnunciatorPasswordValue), "");
    }
    // The codes are plain values read once, so a change in the settings shows only after reading
    // them again.
    codes = ReadKAVDefaultCodes(settings);
    EXPECT_EQ(codes.Password, "1357");
    EXPECT_EQ(codes.AnnunciatorPassword, "5986");
    ParsedDoc q;
    ASSERT_NO_FATAL_FAILURE(Parse(q, GetNewKAVPanelXML("Lobby", "QYXF", settings)));
    // Follows the changed setting the whole way, from the file through the cipher into a new
    // document.
    EXPECT_EQ(DecryptWithInstallKey(QString::fromLatin1(q.Root.attribute("Password").value())), "1357");

    // Without the installation key no new panel is made at all.
    FreeCrypto();
    // The call must fail as a whole, and not return a document with empty or readable codes.
    EXPECT_THROW(GetNewKAVPanelXML("Lobby", "QYXF", settings), EQeltError);
}
