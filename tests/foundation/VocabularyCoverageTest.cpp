// Every text that a built-in document shows to the user must be an entry of the English string
// table, or no language module can translate it.
#include "file_formats/HistoryRecord.h"
#include "foundation/DisplayText.h"
#include "foundation/XMLTemplates.h"
#include "foundation/XMLTemplatesKAV.h"
#include "property_model/PropertyComponent.h"
#include "property_model/PropertyKAVNotification.h"
#include "support/PrefixedLanguageRun.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstring>

namespace {

// Turns the table into a set for lookups by exact text, so letter case, spaces and punctuation all
// count and repeated entries collapse into one.
QSet<QString> Table()
{
    // Both iterators below must come from one list, so the list is bound to a name first instead
    // of being asked for twice.
    const QStringList &t = DisplayTextTable();
    return QSet<QString>(t.begin(), t.end());
}

// The values of one attribute of every element with the given tag, wherever it stands.
QStringList ShownTexts(const QString &xml, const char *tag, const char *attribute)
{
    // The values come back in document order and with repeats; Missing() drops the repeats later.
    pugi::xml_document doc;
    const QByteArray bytes = xml.toUtf8();
    // The check is not fatal, because a gtest ASSERT cannot leave a function that returns a value.
    // After a failed parse the walk still runs over whatever was read, so callers also check how
    // many texts they got.
    EXPECT_TRUE(
        doc.load_buffer(bytes.constData(), size_t(bytes.size()), pugi::parse_default, pugi::encoding_utf8));
    QStringList out;
    // A local struct cannot reach the variables of the function around it, so the tag, the
    // attribute and the result list are handed over as pointers before the walk. They only have to
    // live until traverse() returns.
    struct Walker : pugi::xml_tree_walker
    {
        const char *tag = nullptr, *attribute = nullptr;
        QStringList *out = nullptr;
        bool for_each(pugi::xml_node &node) override
        {
            // pugixml gives an empty string, not null, for a nameless node and for an absent
            // attribute. The strcmp and the read of *v therefore need no null check, and absent
            // and empty attributes are both left out.
            if (std::strcmp(node.name(), tag) == 0)
                if (const char *v = node.attribute(attribute).value(); *v)
                    out->append(QString::fromUtf8(v));
            // Returning false would end the whole walk at this node, not just skip its children.
            return true;
        }
    } walker;
    walker.tag = tag;
    walker.attribute = attribute;
    walker.out = &out;
    doc.traverse(walker);
    return out;
}

// Returns the texts without a table entry, each once and in the order first met, so that a failure
// message stays short. An empty result means full coverage.
QStringList Missing(const QStringList &texts)
{
    // Built on the first call and shared by the tests that follow, so it holds the table as it was
    // at that moment.
    static const QSet<QString> table = Table();
    QStringList missing;
    for (const QString &t : texts)
        if (!table.contains(t) && !missing.contains(t))
            missing << t;
    return missing;
}

TEST(VocabularyCoverageTest, AddressableSystemEventNamesAndRowsAreInTheTable)
{
    // Event names and the names of their rows go into one list, since both are looked up in the
    // same way.
    QStringList texts;
    for (const TKAVSystemEventDef &e : KAVBuiltInSystemEvents()) {
        texts << e.Name;
        for (const TKAVEventRowDef &row : e.Rows)
            texts << row.Name;
    }
    // Pins the size of the built-in list. Without it an empty or shortened list would pass, as
    // there would be nothing to miss. An event added or removed on purpose needs this number
    // changed too.
    ASSERT_EQ(KAVBuiltInSystemEvents().size(), 141u);
    const QStringList missing = Missing(texts);
    EXPECT_TRUE(missing.isEmpty()) << "missing from the string table: " << missing.join(" | ").toStdString();
}

TEST(VocabularyCoverageTest, SystemEventNamesOfTheConventionalDocumentsAreInTheTable)
{
    // A fixed moment keeps the built documents the same from run to run.
    const QDateTime now(QDate(2026, 1, 2), QTime(3, 4, 5));
    const struct
    {
        // Names the document in a failure message, as the three share one loop.
        const char *what;
        QString xml;
    } docs[] = {
        {"KROA", BuildNewKROPanelXML(TKROModel::KROA, now, "x")},
        {"KROC", BuildNewKROPanelXML(TKROModel::KROC, now, "x")},
        {"PLM 10 zones", BuildNewPLMPanelXML(10, "PLMC", now, "x")},
    };
    for (const auto &d : docs) {
        const QStringList shown = ShownTexts(d.xml, "SystemEvent", "Name");
        // Guards against an empty pass: if the tag or attribute were renamed in the documents,
        // nothing would be collected and nothing could be missing. At least 11 names must be
        // found.
        EXPECT_GT(shown.size(), 10) << d.what;
        const QStringList missing = Missing(shown);
        EXPECT_TRUE(missing.isEmpty()) << d.what
                                       << ": missing from the string table: " << missing.join(" | ").toStdString();
    }
}

// Every caption, value text, error text and default event name the addressable property classes
// register goes through translation and is in the table: under a module that marks every entry,
// each comes out marked. The few fixed texts (digits, "None" of two choices, the 4/2 and CID
// formats) must come out as they are.
TEST(VocabularyCoverageTest, AddressablePropertyTextsTranslateThroughTheTable)
{
    // Stands before the loop so that every property object is created and questioned while the
    // marking module is in force.
    TPrefixedLanguageRun french;
    // Matches the key of a value text, not the text itself. The pattern is anchored at both ends:
    // "Number_of_Loops-nl" followed by digits alone is fixed, while the same key with a word after
    // it must be translated.
    static const QRegularExpression fixedValue(
        QStringLiteral("^((Number_of_Loops-nl|Baud-br|Expanders-ne|DTML_Level-ml|DTMT_Level-mt)\\d+|"
                       "Dialer_Mode-sdNone|Telco_Account-atNone|Event_Format-rf42|Event_Format-rfCID)$"));
    // The two lists catch opposite mistakes: a text that should have been marked and was not, and
    // a fixed text that was.
    QStringList untranslated, translatedFixed;
    int classes = 0;
    for (const TPropClassEntry &entry : RegisteredPropClasses()) {
        // A registered class may have no factory, and an empty one cannot be called.
        if (!entry.Create)
            continue;
        const std::unique_ptr<TPropBase> obj = entry.Create();
        // The help folder tells the addressable classes from the others. It is read from an
        // object, so each class with a factory has to be created before it can be passed over.
        if (!obj || obj->HelpFolder() != QLatin1String("KAV/"))
            continue;
        ++classes;
        // Starts each reported line with the class name, because the same key may occur in several
        // classes.
        const QString cls = obj->ClassName() + QLatin1Char(' ');
        for (const auto &caption : obj->DescDisplayList().Entries())
            if (!TPrefixedLanguageRun::IsTranslated(caption.Value))
                untranslated << cls + caption.Key + QLatin1String(": ") + caption.Value;
        for (const auto &text : obj->ValueDisplayList().Entries()) {
            // A fixed text fails when it is marked, any other text when it is not; the two
            // remaining combinations are right and leave no trace.
            const bool fixed = fixedValue.match(text.Key).hasMatch();
            if (fixed && TPrefixedLanguageRun::IsTranslated(text.Value))
                translatedFixed << cls + text.Key + QLatin1String(": ") + text.Value;
            else if (!fixed && !TPrefixedLanguageRun::IsTranslated(text.Value))
                untranslated << cls + text.Key + QLatin1String(": ") + text.Value;
        }
        // Asks for every kind of error on every property. An empty answer means there is no
        // message for that pair, so it is skipped and not counted as untranslated.
        for (const QString &name : obj->AllPropNames())
            for (TErrorType kind : {Len, MinVal, MaxVal, Dup, NoValid})
                if (const QString error = obj->ErrorStr(name, kind);
                    !error.isEmpty() && !TPrefixedLanguageRun::IsTranslated(error))
                    untranslated << cls + name + QLatin1String(" error: ") + error;
        // Only the notification class holds rows with default event names; for other classes the
        // cast gives null and the block is skipped. The pointer is borrowed, obj remains the
        // owner.
        if (auto *rows = dynamic_cast<TPropKAVNotifications *>(obj.get()))
            for (const auto &row : rows->Event_Notifications())
                if (!TPrefixedLanguageRun::IsTranslated(row->GetEvent()))
                    untranslated << cls + QLatin1String("row: ") + row->GetEvent();
    }
    // Keeps the test from passing with nothing examined, for example if the help folder's name
    // changed. It is a lower bound, so new classes need no change here.
    EXPECT_GE(classes, 17);
    EXPECT_TRUE(untranslated.isEmpty()) << "not translated (missing from the table?):\n"
                                        << untranslated.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(translatedFixed.isEmpty()) << "fixed texts translated:\n"
                                           << translatedFixed.join(QLatin1Char('\n')).toStdString();
}

// A registered text whose numbers were filled in from "%d": in the table as it stands, or with some
// of its numbers turned back into "%d" ("Line 2 ... 0 and 200", "Adjustment value must be from 0 to
// 255" from "... from 0 to %d").
bool InTableWithNumbers(const QSet<QString> &table, const QString &text)
{
    // Finds each run of digits, so "255" is one number and is replaced as a whole.
    static const QRegularExpression number(QStringLiteral("\\d+"));
    QList<QRegularExpressionMatch> numbers;
    for (auto it = number.globalMatch(text); it.hasNext();)
        numbers << it.next();
    // Each bit of mask stands for one number of the text. "from 0 to 255" has two, so four formats
    // are tried: mask 0 is the text as it stands, 1 gives "from %d to 255", 2 gives "from 0 to %d"
    // and 3 replaces both. Every further number doubles the tries; a text without digits gets just
    // one.
    for (int mask = 0; mask < (1 << numbers.size()); ++mask) {
        QString format = text;
        // Goes from the last number to the first, because "%d" may be shorter or longer than the
        // digits it replaces. Working forwards would shift the captured positions of the numbers
        // still to come.
        for (qsizetype i = numbers.size() - 1; i >= 0; --i)
            if (mask & (1 << i))
                format.replace(numbers[i].capturedStart(), numbers[i].capturedLength(), QStringLiteral("%d"));
        if (table.contains(format))
            return true;
    }
    return false;
}

// The captions, value texts and error texts the conventional panels' property groups register.
TEST(VocabularyCoverageTest, ConventionalPropertyGroupTextsAreInTheTable)
{
    // The names must equal the registered class names exactly. A new conventional property class
    // is not covered until it is added here.
    const QStringList classes = {"TPropPanel",
                                 "TPropPanelContact",
                                 "TPropDialerConfig",
                                 "TPropDialer",
                                 "TPropAccount",
                                 "TPropPLMAccount",
                                 "TPropIDCZone",
                                 "TPropNACZone",
                                 "TPropNAC3Zone",
                                 "TPropIDCEvent",
                                 "TPropSystemEvent",
                                 "TPropNACEvent",
                                 "TPropRestoreEvent",
                                 "TPropBanner",
                                 "TPropPLMBanner",
                                 "TPropRemoteModule",
                                 "TPropPLMPanel",
                                 "TPropPLMIDCZone",
                                 "TPropPLMNACZone",
                                 "TPropPLMDialer",
                                 "TPropPLMDialerConfig",
                                 "TPropPLMIDCEvent",
                                 "TPropPLMSystemEvent",
                                 "TPropPLMNACEvent",
                                 "TPropConvPLMDialer",
                                 "TPropConvPLMDialerAccount",
                                 "TPropConvPLMDialerConfig"};
    static const QSet<QString> table = Table();
    QStringList seen, missing;
    for (const TPropClassEntry &entry : RegisteredPropClasses()) {
        // The name comes from the class entry, so classes outside the list are passed over without
        // creating an object.
        if (!classes.contains(entry.Info().ClassName()))
            continue;
        seen << entry.Info().ClassName();
        const std::unique_ptr<TPropBase> obj = entry.Create();
        ASSERT_TRUE(obj);
        QStringList texts;
        for (const auto &e : obj->DescDisplayList().Entries())
            texts << e.Value;
        for (const auto &e : obj->ValueDisplayList().Entries())
            texts << e.Value;
        // Duplicate and not-valid errors are not asked for here, unlike in the test of the
        // addressable classes.
        for (const QString &name : obj->AllPropNames())
            for (TErrorType kind : {Len, MinVal, MaxVal})
                if (const QString text = obj->ErrorStr(name, kind); !text.isEmpty())
                    texts << text;
        for (const QString &t : texts)
            if (!InTableWithNumbers(table, t))
                missing << obj->ClassName() + ": " + t;
    }
    // A listed class that is no longer registered, or is misspelt above, would otherwise drop out
    // of the test unnoticed.
    EXPECT_EQ(seen.size(), classes.size());
    // Texts registered as fixed (no module replaces them) need no entry.
    missing.removeIf([](const QString &m) { return m.endsWith(": 4/2") || m.endsWith(": CID"); });
    EXPECT_TRUE(missing.isEmpty()) << "missing from the string table: " << missing.join(" | ").toStdString();
}

TEST(VocabularyCoverageTest, EventHistoryTextsAreInTheTable)
{
    QStringList texts{QStringLiteral("Activation"), QStringLiteral("Restoration"),
                      QStringLiteral("E-Mail Address")};
    // Asks for event numbers 1 to 30 in both code columns, 60 names in all. Names shared by the
    // columns do no harm, as Missing() reports a text once.
    for (int event = 1; event <= 30; ++event)
        for (THistoryCodeColumn column : {THistoryCodeColumn::KRO, THistoryCodeColumn::PLM})
            texts << HistoryEventName(event, column);
    // Covers the four values that two bits can hold, 0 to 3.
    for (int nibble = 0; nibble <= 3; ++nibble)
        texts << HistoryAccountsText(nibble);
    const QStringList missing = Missing(texts);
    EXPECT_TRUE(missing.isEmpty()) << "missing from the string table: " << missing.join(" | ").toStdString();
}

} // namespace
