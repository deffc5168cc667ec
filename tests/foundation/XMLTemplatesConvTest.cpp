// The built-in conventional-panel and status documents, byte for byte against the expected files in
// tests/fixtures/builtin/ (CR LF line breaks; the creation time there is 1 January 2026, 06:00, day
// number 46023.25, and the enciphered access code stands as "@CODE@").
#include "foundation/XMLTemplates.h"

#include "foundation/Crypto.h"
#include "foundation/SettingsStore.h"
#include "support/TestFiles.h"

#include <QFile>
#include <functional>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace {

// Checks the built-in conventional-panel documents in two ways. The builders that take time and
// code as arguments get fixed values, so their output can be compared byte for byte with the
// fixtures. The routines that callers use take the current time and a fresh cipher text, so the
// tests read both back from the document, check them, and put them into the fixture before
// comparing. Parse and Count serve the checks of structure, where the number of items matters more
// than the text.
const QDateTime kNewYearSix(QDate(2026, 1, 1), QTime(6, 0), Qt::LocalTime);
// The builders take the access code as finished cipher text and write it as given, so a fixed
// marker can stand in the fixtures and be replaced there later.
const QString kCode = QStringLiteral("@CODE@");

QByteArray Fixture(const char *name)
{
    return qelttest::Fixture(QStringLiteral("builtin/") + QString::fromLatin1(name));
}

using qelttest::WhereTextsPart;

TEST(ConvPanelTemplatesTest, NewDocumentsMatchExpectedFiles)
{
    const struct
    {
        const char *fixture;
        // Each lambda binds its own arguments, so that one loop can run the KRO, PLM and status
        // builders alike.
        std::function<QString()> build;
    } cases[] = {
        {"KROA.XML", [] { return BuildNewKROPanelXML(TKROModel::KROA, kNewYearSix, kCode); }},
        {"KROB.XML", [] { return BuildNewKROPanelXML(TKROModel::KROB, kNewYearSix, kCode); }},
        {"KROC.XML", [] { return BuildNewKROPanelXML(TKROModel::KROC, kNewYearSix, kCode); }},
        {"PLM_3Zone.XML", [] { return BuildNewPLMPanelXML(3, "PLMA", kNewYearSix, kCode); }},
        {"PLM_5Zone.XML", [] { return BuildNewPLMPanelXML(5, "PLMB", kNewYearSix, kCode); }},
        {"PLM_10Zone.XML", [] { return BuildNewPLMPanelXML(10, "PLMC", kNewYearSix, kCode); }},
        {"DefaultStatus.XML", [] { return GetDefaultStatusXML(); }},
    };
    for (const auto &c : cases) {
        const QByteArray expected = Fixture(c.fixture);
        // An empty fixture is reported by name here, before it could show up as a mere difference
        // in the text.
        ASSERT_FALSE(expected.isEmpty()) << c.fixture;
        // The comparison is made on Latin-1 bytes, so line breaks, blanks and attribute order must
        // agree too.
        const QByteArray actual = c.build().toLatin1();
        EXPECT_TRUE(actual == expected) << c.fixture << " " << WhereTextsPart(actual, expected);
    }
}

// Reads the text as Latin-1 whatever its declaration says. load_buffer works on its own copy, so
// the document outlives the local bytes. The check is an EXPECT because a fatal ASSERT cannot be
// used in a function that returns a value.
pugi::xml_document Parse(const QString &text)
{
    const QByteArray bytes = text.toLatin1();
    pugi::xml_document doc;
    const pugi::xml_parse_result result =
        doc.load_buffer(bytes.constData(), bytes.size(), pugi::parse_default, pugi::encoding_latin1);
    EXPECT_TRUE(result) << result.description();
    return doc;
}

// Counts direct children of that name only. A missing list is a null node and gives 0, so it shows
// up as a wrong count and not as a crash.
size_t Count(pugi::xml_node list, const char *item)
{
    size_t n = 0;
    for (pugi::xml_node child = list.child(item); child; child = child.next_sibling(item))
        ++n;
    return n;
}

// The counts that the panel model relies on: items are reached by position, never added later.
TEST(ConvPanelTemplatesTest, ListsHoldTheModelsCounts)
{
    const struct
    {
        const char *what;
        QString text;
        // Expected numbers of NACZone and IDCZone elements, and of Peripherals attributes with the
        // value "Unknown".
        size_t nacs, idcs, peripherals;
    } cases[] = {
        {"KROA", BuildNewKROPanelXML(TKROModel::KROA, kNewYearSix, kCode), 2, 3, 12},
        {"KROB", BuildNewKROPanelXML(TKROModel::KROB, kNewYearSix, kCode), 2, 5, 12},
        {"KROC", BuildNewKROPanelXML(TKROModel::KROC, kNewYearSix, kCode), 4, 10, 12},
        {"PLM 3", BuildNewPLMPanelXML(3, "QYXA", kNewYearSix, kCode), 2, 3, 14},
        {"PLM 5", BuildNewPLMPanelXML(5, "QNTB", kNewYearSix, kCode), 2, 5, 14},
        {"PLM 10", BuildNewPLMPanelXML(10, "PLMC", kNewYearSix, kCode), 4, 10, 14},
    };
    for (const auto &c : cases) {
        const pugi::xml_document doc = Parse(c.text);
        const pugi::xml_node panel = doc.child("Panel");
        EXPECT_EQ(Count(panel.child("NACZones"), "NACZone"), c.nacs) << c.what;
        EXPECT_EQ(Count(panel.child("IDCZones"), "IDCZone"), c.idcs) << c.what;
        const pugi::xml_node last = panel.child("IDCZones").last_child();
        // The number of the last zone must equal the count, so a list of ten ends at 10. stoul
        // compares by value, so a leading zero would make no difference.
        EXPECT_EQ(std::stoul(last.attribute("Number").value()), c.idcs) << c.what;
        size_t peripherals = 0;
        // The peripherals are attributes of one element and not child elements, so those that hold
        // "Unknown" are counted and others are passed over.
        for (pugi::xml_attribute a = panel.child("Peripherals").first_attribute(); a; a = a.next_attribute())
            peripherals += std::string(a.value()) == "Unknown";
        EXPECT_EQ(peripherals, c.peripherals) << c.what;
        const pugi::xml_node events = panel.child("Events");
        // The two families differ in their event lists: a KRO panel has one event fewer than a PLM
        // panel in each of the three lists below.
        const bool kro = std::string(c.what).starts_with("KRO");
        EXPECT_EQ(Count(events.child("System"), "SystemEvent"), kro ? 21u : 22u) << c.what;
        EXPECT_EQ(Count(events.child("IDC"), "IDCEvent"), kro ? 5u : 6u) << c.what;
        EXPECT_EQ(Count(events.child("NAC"), "NACEvent"), kro ? 1u : 2u) << c.what;
        // A KRO document also carries a second set of event lists for PLM, with the same counts,
        // 22, 6 and 2, as a PLM document has in its own lists.
        if (kro) {
            EXPECT_EQ(Count(events.child("PLMSystem"), "PLMSystemEvent"), 22u) << c.what;
            EXPECT_EQ(Count(events.child("PLMIDC"), "PLMIDCEvent"), 6u) << c.what;
            EXPECT_EQ(Count(events.child("PLMNAC"), "PLMNACEvent"), 2u) << c.what;
        }
    }
}

TEST(ConvPanelTemplatesTest, GivenModelNameAndCodeAreFilledIn)
{
    // The code given here holds plus, slash and equals signs, which must reach both access-code
    // attributes unchanged.
    const pugi::xml_document doc = Parse(BuildNewPLMPanelXML(5, "QYXB", kNewYearSix, "c2VjcmV0+/=="));
    const pugi::xml_node panel = doc.child("Panel");
    EXPECT_STREQ(panel.attribute("Model").value(), "QYXB");
    EXPECT_STREQ(panel.attribute("AccessCode").value(), "c2VjcmV0+/==");
    EXPECT_STREQ(panel.attribute("OldAccessCode").value(), "c2VjcmV0+/==");
    // 06:00 is a quarter of a day, hence the .25.
    EXPECT_STREQ(panel.attribute("StartDate").value(), "46023.25");
    EXPECT_STREQ(panel.attribute("LastModified").value(), "46023.25");
    // A null attribute converts to false, so this asks that Phone is absent and not merely empty.
    EXPECT_FALSE(panel.attribute("Phone"));
    // The 5-zone dialer carries a value name the AC-failure delay reader accepts.
    EXPECT_STREQ(panel.child("Dialer").attribute("AC_Fail_Delay").value(), "6_hours");
}

TEST(ConvPanelTemplatesTest, OnlyThreeFiveAndTenZonesHaveAPLMDocument)
{
    // Neighbours of the valid numbers, zero and a negative one all give an empty text; there is no
    // rounding to the nearest panel.
    for (int zones : {0, 2, 4, 11, -3})
        EXPECT_TRUE(BuildNewPLMPanelXML(zones, "PLMA", kNewYearSix, kCode).isEmpty()) << zones;
}

// The routines callers use: the expected file with this call's time and cipher text filled in, the
// time being now and the cipher text reading back as the model's default access code.
TEST(ConvPanelTemplatesTest, PublicRoutinesFillInNowAndTheEncipheredDefaultCode)
{
    const struct
    {
        const char *fixture;
        // KROB's routine also takes a settings path, as do the zone routines after a model name,
        // so they are wrapped in lambdas to fit a call without arguments.
        std::function<QString()> build;
        const char *code;
    } cases[] = {
        {"KROA.XML", GetNewKROAPanelXML, "4960327"},
        {"KROB.XML", [] { return GetNewKROBPanelXML(); }, "4960327"},
        {"KROC.XML", GetNewKROCPanelXML, "4960327"},
        {"PLM_3Zone.XML", [] { return GetNew3ZonePanelXML("PLMA"); }, "7581"},
        {"PLM_5Zone.XML", [] { return GetNew5ZonePanelXML("PLMB"); }, "7581"},
        {"PLM_10Zone.XML", [] { return GetNew10ZonePanelXML("PLMC"); }, "7581"},
    };
    for (const auto &c : cases) {
        // The clock is read before and after the build, so the document's time must lie between
        // the two however long the build takes.
        const double before = DayNumberText(QDateTime::currentDateTime()).toDouble();
        const QString text = c.build();
        const double after = DayNumberText(QDateTime::currentDateTime()).toDouble();

        const pugi::xml_document doc = Parse(text);
        const pugi::xml_node panel = doc.child("Panel");
        const QString startDate = QString::fromLatin1(panel.attribute("StartDate").value());
        const QString code = QString::fromLatin1(panel.attribute("AccessCode").value());
        // The margin of 1e-9 day, less than a tenth of a millisecond, absorbs rounding in the
        // conversion between text and number.
        EXPECT_GE(startDate.toDouble(), before - 1e-9) << c.fixture;
        EXPECT_LE(startDate.toDouble(), after + 1e-9) << c.fixture;
        // The cipher text is judged by what it deciphers to, not by its own characters.
        EXPECT_EQ(DecryptWithBuiltInPhrase(code).toStdString(), c.code) << c.fixture;

        QByteArray expected = Fixture(c.fixture);
        // Each occurrence of the markers is replaced, so one time and one cipher text must serve
        // wherever the fixture has them. All other bytes are compared as they stand.
        expected.replace("46023.25", startDate.toLatin1()).replace("@CODE@", code.toLatin1());
        const QByteArray actual = text.toLatin1();
        EXPECT_TRUE(actual == expected) << c.fixture << " " << WhereTextsPart(actual, expected);
    }
}

// The default access codes are passwords: a value in the settings replaces the built-in one.
TEST(ConvPanelTemplatesTest, DefaultAccessCodesComeFromTheSettings)
{
    QTemporaryDir dir;
    const QString settings = dir.filePath("settings.ini");
    // Takes a document through parsing and deciphering to the plain access code.
    const auto code = [](const QString &xml) {
        return DecryptWithBuiltInPhrase(
            QString::fromLatin1(Parse(xml).child("Panel").attribute("AccessCode").value()));
    };
    // The settings file does not exist yet, so both families must fall back to their built-in
    // codes.
    EXPECT_EQ(code(GetNewKROBPanelXML(settings)), KRODefaultAccessCode);
    EXPECT_EQ(code(GetNew5ZonePanelXML("PLMB", settings)), PLMDefaultAccessCode);
    {
        // The store lives in its own block: QSettings writes pending values when it is destroyed,
        // which puts them in the file before the next documents are built.
        const std::unique_ptr<QSettings> store = OpenSettingsStore(settings);
        store->setValue(QStringLiteral("Settings/%1").arg(QLatin1String(KRODefaultAccessCodeValue)), "1234567");
        store->setValue(QStringLiteral("Settings/%1").arg(QLatin1String(PLMDefaultAccessCodeValue)), "2468");
    }
    // The same calls with the same path now give the new codes, so the settings are read at each
    // call and not kept from the first.
    EXPECT_EQ(code(GetNewKROBPanelXML(settings)), "1234567");
    EXPECT_EQ(code(GetNew5ZonePanelXML("PLMB", settings)), "2468");
}

} // namespace
