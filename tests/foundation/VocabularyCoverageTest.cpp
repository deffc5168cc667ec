// Every text that a built-in document shows to the user must be an entry of the English string
// table, or no language module can translate it.
#include "file_formats/HistoryRecord.h"
#include "foundation/DisplayText.h"
#include "foundation/XMLTemplates.h"
#include "foundation/XMLTemplatesKAV.h"

#include <QDateTime>
#include <QSet>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstring>

namespace {

QSet<QString> Table()
{
    const QStringList &t = DisplayTextTable();
    return QSet<QString>(t.begin(), t.end());
}

// The values of one attribute of every element with the given tag, wherever it stands.
QStringList ShownTexts(const QString &xml, const char *tag, const char *attribute)
{
    pugi::xml_document doc;
    const QByteArray bytes = xml.toUtf8();
    EXPECT_TRUE(doc.load_buffer(bytes.constData(), size_t(bytes.size()), pugi::parse_default,
                                pugi::encoding_utf8));
    QStringList out;
    struct Walker : pugi::xml_tree_walker {
        const char *tag = nullptr, *attribute = nullptr;
        QStringList *out = nullptr;
        bool for_each(pugi::xml_node &node) override
        {
            if (std::strcmp(node.name(), tag) == 0)
                if (const char *v = node.attribute(attribute).value(); *v)
                    out->append(QString::fromUtf8(v));
            return true;
        }
    } walker;
    walker.tag = tag;
    walker.attribute = attribute;
    walker.out = &out;
    doc.traverse(walker);
    return out;
}

QStringList Missing(const QStringList &texts)
{
    static const QSet<QString> table = Table();
    QStringList missing;
    for (const QString &t : texts)
        if (!table.contains(t) && !missing.contains(t))
            missing << t;
    return missing;
}

TEST(VocabularyCoverageTest, AddressableSystemEventNamesAndRowsAreInTheTable)
{
    QStringList texts;
    for (const TKAVSystemEventDef &e : KAVBuiltInSystemEvents()) {
        texts << e.Name;
        for (const TKAVEventRowDef &row : e.Rows)
            texts << row.Name;
    }
    ASSERT_EQ(KAVBuiltInSystemEvents().size(), 141u);
    const QStringList missing = Missing(texts);
    EXPECT_TRUE(missing.isEmpty()) << "missing from the string table: " << missing.join(" | ").toStdString();
}

TEST(VocabularyCoverageTest, SystemEventNamesOfTheConventionalDocumentsAreInTheTable)
{
    const QDateTime now(QDate(2026, 1, 2), QTime(3, 4, 5));
    const struct { const char *what; QString xml; } docs[] = {
        {"KROA", BuildNewKROPanelXML(TKROModel::KROA, now, "x")},
        {"KROC", BuildNewKROPanelXML(TKROModel::KROC, now, "x")},
        {"PLM 10 zones", BuildNewPLMPanelXML(10, "PLMC", now, "x")},
    };
    for (const auto &d : docs) {
        const QStringList shown = ShownTexts(d.xml, "SystemEvent", "Name");
        EXPECT_GT(shown.size(), 10) << d.what;
        const QStringList missing = Missing(shown);
        EXPECT_TRUE(missing.isEmpty()) << d.what << ": missing from the string table: "
                                       << missing.join(" | ").toStdString();
    }
}

TEST(VocabularyCoverageTest, EventHistoryTextsAreInTheTable)
{
    QStringList texts{QStringLiteral("Activation"), QStringLiteral("Restoration"),
                      QStringLiteral("E-Mail Address")};
    for (int event = 1; event <= 30; ++event)
        for (THistoryCodeColumn column : {THistoryCodeColumn::KRO, THistoryCodeColumn::PLM})
            texts << HistoryEventName(event, column);
    for (int nibble = 0; nibble <= 3; ++nibble)
        texts << HistoryAccountsText(nibble);
    const QStringList missing = Missing(texts);
    EXPECT_TRUE(missing.isEmpty()) << "missing from the string table: " << missing.join(" | ").toStdString();
}

} // namespace
