// The difference report's comparison rules on rows built here: which pairs the pruning removes and
// which it must keep, the special rules of the comparison, and the value texts of the print rules.
#include "foundation/Crypto.h"
#include "reports/DifferenceComparison.h"
#include "reports/DifferencePrint.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace diffreport;

namespace {

// A table of text fields (and the nested fields named in aNested, filled per row from aChildren).
std::shared_ptr<TDataTable> Table(const QStringList &aFields, const QList<QStringList> &aRows)
{
    auto t = std::make_shared<TDataTable>();
    auto defs = std::make_shared<TFieldDefList>();
    // Every field is a plain string of size 20 without nested definitions; nested fields are added
    // afterwards by Nest.
    for (const QString &f : aFields)
        defs->push_back({f, TFieldType::ftString, 20, nullptr});
    t->Defs = defs;
    for (const QStringList &r : aRows) {
        TDataRow row;
        for (const QString &v : r)
            row.push_back(v);
        t->Rows.push_back(row);
    }
    return t;
}

// Adds nested field aField to every row of aTable, row i getting aChildren[i].
void Nest(TDataTable &aTable, const QString &aField, const QList<std::shared_ptr<TDataTable>> &aChildren)
{
    // Defs is shared, since a parent field takes its child's definitions by pointer. Appending to
    // a copy keeps any other holder of the old list unchanged.
    auto defs = std::make_shared<TFieldDefList>(*aTable.Defs);
    // The nested definitions come from the first child alone, so all children of one call need the
    // same fields in the same order. With no children the definitions stay null.
    defs->push_back({aField, TFieldType::ftDataSet, 0, aChildren.isEmpty() ? nullptr : aChildren.front()->Defs});
    aTable.Defs = defs;
    // Each row gets a cell even when aChildren is shorter, a default TFieldValue then, so that
    // every row keeps as many cells as Defs has fields.
    for (int i = 0; i < int(aTable.Rows.size()); ++i)
        aTable.Rows[i].push_back(i < aChildren.size() ? TFieldValue(aChildren[i]) : TFieldValue());
}

// The texts of one field in row order. The tests name the rows that pruning left by their key with
// it, so an empty list means that nothing is left.
QStringList Column(const TDataTable &aTable, const QString &aField)
{
    QStringList values;
    for (const TDataRow &r : aTable.Rows)
        values << FieldText(&aTable, &r, aField);
    return values;
}

// A panel row with list aList nested.
TTablePair PanelWith(const char *aList, std::shared_ptr<TDataTable> aActual, std::shared_ptr<TDataTable> aExpected)
{
    // Both sides get one parent row with an equal Model, so a difference can come only from the
    // nested list. The tests reach that list again through Rows[0].
    TTablePair p{Table({"Model"}, {{"X"}}), Table({"Model"}, {{"X"}})};
    Nest(*p.Actual, QString::fromLatin1(aList), {aActual});
    Nest(*p.Expected, QString::fromLatin1(aList), {aExpected});
    return p;
}

TEST(DifferenceRules, ValuesCompareTrimmedAndUpperCasedAToZOnly)
{
    const struct
    {
        const char *Actual, *Expected;
        bool Differ;
    } cases[] = {
        {"abc ", "ABC", false}, {"\t Lobby\r\n", "LOBBY", false},
        {"", "  ", false},      {"\xc3\xa9", "\xc3\x89", true}, // é and É: no folding beyond a to z
        {"a b", "ab", true},    {"1", "01", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ValuesDiffer(QString::fromUtf8(c.Actual), QString::fromUtf8(c.Expected)), c.Differ)
            << c.Actual << " / " << c.Expected;
}

// Identical pairs go, nested rows first; a row left over on either side and a field only one side
// has are differences and stay.
TEST(DifferenceRules, PruningKeepsEveryDifference)
{
    // Actual is the panel's side and Expected the project's. ActualLeft and ExpectedLeft are
    // checked separately because a row can be left on one side only.
    struct TCase
    {
        const char *Name;
        std::shared_ptr<TDataTable> Actual, Expected;
        QStringList ActualLeft, ExpectedLeft; // "Number" of the rows left
    };
    std::vector<TCase> cases;
    // "a" against "A " counts as equal here, so the pruning must use the trimmed, upper-cased
    // comparison and not the stored text.
    cases.push_back({"identical",
                     Table({"Number", "Name"}, {{"1", "a"}, {"2", "b"}}),
                     Table({"Number", "Name"}, {{"1", "A "}, {"2", "b"}}),
                     {},
                     {}});
    cases.push_back({"one differs",
                     Table({"Number", "Name"}, {{"1", "a"}, {"2", "b"}}),
                     Table({"Number", "Name"}, {{"1", "a"}, {"2", "c"}}),
                     {"2"},
                     {"2"}});
    cases.push_back({"only in the project",
                     Table({"Number", "Name"}, {{"1", "a"}}),
                     Table({"Number", "Name"}, {{"1", "a"}, {"2", "b"}}),
                     {},
                     {"2"}});
    cases.push_back({"only in the panel",
                     Table({"Number", "Name"}, {{"1", "a"}, {"2", "b"}}),
                     Table({"Number", "Name"}, {{"1", "a"}}),
                     {"2"},
                     {}});
    // Number is equal on both sides, yet the row must stay in both tables: AutoSignalSilence
    // exists only in the project, and dropping the pair would hide it.
    cases.push_back({"field only in the project",
                     Table({"Number"}, {{"1"}}),
                     Table({"Number", "AutoSignalSilence"}, {{"1", "ss5"}}),
                     {"1"},
                     {"1"}});
    for (TCase &c : cases) {
        // Pruning changes both tables in place, so what is checked below is what is left of the
        // input itself.
        PruneIdenticalRows(*c.Actual, *c.Expected, QString::fromLatin1(c.Name));
        EXPECT_EQ(Column(*c.Actual, "Number"), c.ActualLeft) << c.Name;
        EXPECT_EQ(Column(*c.Expected, "Number"), c.ExpectedLeft) << c.Name;
    }
}

TEST(DifferenceRules, NestedRowsArePrunedFirstAndKeepTheirParent)
{
    // Builds two zones with their Event rows nested. aPrinter sets the Printer of zone 1's only
    // event; aSecondEvent gives zone 2 a "Trouble" row besides its "Alarm" row.
    auto zones = [](const char *aPrinter, bool aSecondEvent) {
        auto z = Table({"Number"}, {{"1"}, {"2"}});
        QList<QStringList> events{{"Alarm", "1"}};
        if (aSecondEvent)
            events << QStringList{"Trouble", "1"};
        Nest(*z, "Event", {Table({"Name", "Printer"}, {{"Alarm", aPrinter}}), Table({"Name", "Printer"}, events)});
        return z;
    };
    auto actual = zones("1", false);
    auto expected = zones("0", true); // zone 1: a notification differs; zone 2: one only in the project
    PruneIdenticalRows(*actual, *expected, "Zones");
    // An assertion that ends the test, because the lines below index Rows[0] and Rows[1].
    ASSERT_EQ(Column(*actual, "Number"), QStringList({"1", "2"}));
    EXPECT_EQ(NestedRows(actual.get(), &actual->Rows[0], "Event")->Rows.size(), 1u);
    // Zone 2's "Alarm" is equal on both sides and goes, which leaves the panel's list empty. The
    // zone row itself stays in the panel's table, because the project's side still holds "Trouble"
    // beneath it.
    EXPECT_EQ(NestedRows(actual.get(), &actual->Rows[1], "Event")->Rows.size(), 0u);
    EXPECT_EQ(Column(*NestedRows(expected.get(), &expected->Rows[1], "Event"), "Name"), QStringList({"Trouble"}));
}

// From version 14 the devices' own user-key attributes take no part; before, they do.
TEST(DifferenceRules, DeviceUserKeysComparedBeforeVersion14Only)
{
    // The two sides differ only in UserKey and UserKeyFunction, "1" against "2". At 13 that keeps
    // the device and so its loop; at 14 the device pair is equal, goes, and takes the then equal
    // loop with it.
    for (const int version : {13, 14}) {
        auto loops = [](const char *aKey) {
            auto l = Table({"Num"}, {{"1"}});
            Nest(*l, "Device",
                 {Table({"Address", "Kind", "UserKey", "UserKeyFunction"}, {{"1", "Module", aKey, aKey}})});
            return l;
        };
        TTablePair pair{loops("1"), loops("2")};
        // The version rule is applied to the rows before pruning, which is itself told no version.
        PrepareDeviceRows(pair, version);
        PruneIdenticalRows(*pair.Actual, *pair.Expected, "Loops");
        EXPECT_EQ(pair.Actual->Rows.size(), version < 14 ? 1u : 0u) << version;
    }
}

// Below version 14 only the notifications of 3028 and 6009 drop out; other differences still show.
TEST(DifferenceRules, SystemEventsBeforeVersion14KeepTheirDifferences)
{
    // The Printer of the events under 3028 and 6009 follows aPrinter, while 3001 has a fixed event
    // and differs only through CorrelationIN1. The ignored and the kept difference thus sit in
    // separate rows.
    auto events = [](const char *aPrinter, const char *aIN1) {
        auto e = Table({"ID", "CorrelationIN1"}, {{"3028", "0"}, {"6009", "0"}, {"3001", aIN1}});
        Nest(*e, "Event",
             {Table({"Name", "Printer"}, {{"A", aPrinter}}), Table({"Name", "Printer"}, {{"B", aPrinter}}),
              Table({"Name", "Printer"}, {{"C", "1"}})});
        return e;
    };
    TTablePair panel = PanelWith("SystemEvent", events("1", "1"), events("0", "3"));
    PrepareSystemEvents(panel, 13);
    TDataTable &actual = *NestedRows(panel.Actual.get(), &panel.Actual->Rows[0], "SystemEvent");
    TDataTable &expected = *NestedRows(panel.Expected.get(), &panel.Expected->Rows[0], "SystemEvent");
    PruneIdenticalRows(actual, expected, "SystemEvents");
    // 3028 and 6009 differed only in their events' Printer, "1" against "0", and are gone. 3001
    // stays for its CorrelationIN1, "1" against "3".
    EXPECT_EQ(Column(actual, "ID"), QStringList({"3001"}));
}

TEST(DifferenceRules, ActivationCountAboveTheInputsComparesAsTheInputCount)
{
    const struct
    {
        const char *Actual, *Expected;
        int Inputs;
        bool Kept;
    } cases[] = {
        {"2", "5", 2, false}, // 5 configured, 2 inputs: the panel's 2 is right
        {"3", "5", 2, true},
        {"2", "5", 0, true}, // no inputs: compared as stored
        {"5", "5", 9, false},
    };
    // In the second case the configured 5 counts as 2 for 2 inputs, and the panel's 3 still
    // differs from that. In the last case 5 is not above 9, so no limit applies.
    for (const auto &c : cases) {
        TTablePair panel = PanelWith("Correlation", Table({"Number", "ActivationCount"}, {{"1", c.Actual}}),
                                     Table({"Number", "ActivationCount"}, {{"1", c.Expected}}));
        // The input count comes from a callback by correlation number; any number but 1 would get
        // 0, the value for no inputs.
        LimitActivationCounts(panel, [&](int aNumber) { return aNumber == 1 ? c.Inputs : 0; });
        TDataTable &a = *NestedRows(panel.Actual.get(), &panel.Actual->Rows[0], "Correlation");
        TDataTable &e = *NestedRows(panel.Expected.get(), &panel.Expected->Rows[0], "Correlation");
        PruneIdenticalRows(a, e, "Correlations");
        EXPECT_EQ(!a.Rows.empty(), c.Kept) << c.Actual << "/" << c.Expected << " inputs " << c.Inputs;
    }
}

TEST(DifferenceRules, IPSettingsAreNumberedOnBothSidesBeforePruning)
{
    TTablePair panel = PanelWith("IPSetting", Table({"IP"}, {{"1.1.1.1"}, {"2.2.2.2"}, {"3.3.3.3"}}),
                                 Table({"IP"}, {{"1.1.1.1"}, {"9.9.9.9"}, {"3.3.3.3"}}));
    // Numbering has to come before pruning. Afterwards the only row left would be the first of its
    // list and would get 1 instead of 2.
    NumberIPSettings(panel);
    TDataTable &a = *NestedRows(panel.Actual.get(), &panel.Actual->Rows[0], "IPSetting");
    TDataTable &e = *NestedRows(panel.Expected.get(), &panel.Expected->Rows[0], "IPSetting");
    EXPECT_EQ(Column(e, "ID"), QStringList({"1", "2", "3"}));
    PruneIdenticalRows(a, e, "IPSettings");
    EXPECT_EQ(Column(a, "ID"), QStringList({"2"})); // the dialer keeps its own number
}

// Codes are enciphered with a fresh IV each time: equal codes compare equal, and none is left.
TEST(DifferenceRules, CodesCompareDecipheredAndAreEmptied)
{
    QTemporaryDir dir;
    InitCrypto(dir.path());
    const QString a = EncryptWithInstallKey(QStringLiteral("4711"));
    const QString b = EncryptWithInstallKey(QStringLiteral("4711"));
    const QString c = EncryptWithInstallKey(QStringLiteral("0815"));
    // An empty result means that there is no key to encipher with, so the comparison cannot be
    // tried.
    if (a.isEmpty())
        GTEST_SKIP() << "no installation key in this run";
    // Without this the test would prove little: were the two enciphered texts equal, comparing
    // them as stored would give the same result as comparing the codes.
    ASSERT_NE(a, b);
    for (const auto &[expected, differ] : {std::pair{b, false}, std::pair{c, true}}) {
        TTablePair panel{Table({"Model", "Password"}, {{"X", a}}),
                         Table({"Model", "Password"}, {{"X", expected}})};
        // Must run before pruning: the stored texts of a and b differ, so the pair would otherwise
        // be kept as a difference although the code is the same.
        CompareSecrets(panel);
        for (TDataTable *t : {panel.Actual.get(), panel.Expected.get()})
            EXPECT_FALSE(FieldText(t, &t->Rows[0], "Password").contains(QLatin1String("4711")));
        PruneIdenticalRows(*panel.Actual, *panel.Expected, "Panel");
        EXPECT_EQ(!panel.Actual->Rows.empty(), differ);
    }
}

TEST(DifferenceRules, ValueTexts)
{
    EXPECT_EQ(FormatCorrelationList("17"), "1-3,5"); // bits 0, 1, 2 and 4
    EXPECT_EQ(FormatCorrelationList("0"), "");
    EXPECT_EQ(FormatCorrelationList("zz"), "");                 // not hex: the empty set
    // Each hex digit 5 sets two of four bits, so twelve digits give 24 numbers in 66 characters.
    // The first 30 end just after "23", and the continuation starts with the comma before 25.
    const QString list = FormatCorrelationList("555555555555"); // 1,3,5,...,47
    ASSERT_GT(list.size(), 30);
    EXPECT_EQ(FirstLine(list), list.left(30));
    EXPECT_EQ(FirstLine(list) + Continuation(list), list); // cut after the 30th character, inside a number too
    EXPECT_EQ(Continuation("1-3"), "");

    // The value is read as decimal. The flag picks the half: false gives the low 16 bits, 0x0003,
    // as zones 1 and 2; true gives the high 16 bits, 0x0001, whose first zone is 17.
    EXPECT_EQ(FormatZoneList("65539", false), "1,2"); // 0x00010003
    EXPECT_EQ(FormatZoneList("65539", true), "17");
    EXPECT_EQ(FormatZoneList("Zone", false), "");

    // Accounts count from the top bit of a byte: 128 is account 1, and 160 is 128 + 32, accounts 1
    // and 3. 300 does not fit a byte and "1,2" is no number, so both are printed as stored.
    EXPECT_EQ(IPAccountText("128"), "1");
    EXPECT_EQ(IPAccountText("160"), "1,3");
    EXPECT_EQ(IPAccountText("0"), "None");
    EXPECT_EQ(IPAccountText("300"), "300");
    EXPECT_EQ(IPAccountText("1,2"), "1,2");

    // The option is a sum of two flags, 1 for members and 2 for the group, so 3 names both.
    EXPECT_EQ(UserKeyOptionText("1"), "Members");
    EXPECT_EQ(UserKeyOptionText("2"), "Group");
    EXPECT_EQ(UserKeyOptionText("3"), "Members + Group");
}

} // namespace
