#pragma once
// A small two-level report for the layer's tests: "Group" rows, each holding "Item" rows, printed as a
// master band per group, a caption band above each group's items (also when it has none), shaded item
// lines with the kind translated, and a page header and footer with the page number. Each table
// carries a never-printed field with a sentinel value.
#include "reports/ReportDataSets.h"
#include "reports/ReportLayout.h"

#include <memory>
#include <vector>

namespace reporttest {

using TItems = std::vector<std::pair<QString, QString>>; // name, kind
using TGroups = std::vector<std::pair<QString, TItems>>;

inline std::shared_ptr<const TFieldDefList> Defs(TFieldDefList defs)
{
    return std::make_shared<const TFieldDefList>(std::move(defs));
}

// "Group" rows (Name, Password, nested Item) holding "Item" rows (Name, Kind, AccessCode).
inline std::shared_ptr<TDataTable> Groups(const TGroups &groups)
{
    const auto itemDefs = Defs({{"Name", TFieldType::ftString, 20, {}},
                                {"Kind", TFieldType::ftString, 20, {}},
                                {"AccessCode", TFieldType::ftString, 20, {}}});
    auto table = std::make_shared<TDataTable>();
    table->Defs = Defs({{"Name", TFieldType::ftString, 20, {}},
                        {"Password", TFieldType::ftString, 20, {}},
                        {"Item", TFieldType::ftDataSet, 0, itemDefs}});
    for (const auto &[name, items] : groups) {
        auto nested = std::make_shared<TDataTable>();
        nested->Defs = itemDefs;
        for (const auto &[item, kind] : items)
            nested->Rows.push_back({item, kind, QStringLiteral("secret-code")});
        table->Rows.push_back({name, QStringLiteral("secret-password"), nested});
    }
    return table;
}

// The report under test: page header and footer, a master band per group, a caption band above each
// group's items (printed also when there are none), shaded item lines, the kind translated.
struct TTwoLevel
{
    TReportDefinition Def;
    TReportData Data;

    explicit TTwoLevel(const TGroups &groups)
    {
        Def.Title = QStringLiteral("Two Levels");
        TReportBand &head = Def.AddBand(TBandKind::bkPageHeader, QStringLiteral("Head"), 30);
        head.Label(0, 4, QStringLiteral("Items"));
        head.System(600, 4, TSystemData::sdPageNumber);
        TReportBand &master = Def.AddBand(TBandKind::bkSubDetail, QStringLiteral("Master"), 20);
        master.DataSet = QStringLiteral("Group");
        master.Field(0, 2, QStringLiteral("Name")).Bold();
        TReportBand &captions = Def.AddBand(TBandKind::bkHeader, QStringLiteral("Captions"), 18);
        captions.Master = QStringLiteral("Rows");
        captions.Label(20, 1, QStringLiteral("Name"));
        captions.Label(200, 1, QStringLiteral("Kind"));
        TReportBand &rows = Def.AddBand(TBandKind::bkSubDetail, QStringLiteral("Rows"), 18);
        rows.Master = QStringLiteral("Master");
        rows.DataSet = QStringLiteral("Item");
        rows.Shaded = true;
        rows.Field(20, 1, QStringLiteral("Name"));
        rows.Field(200, 1, QStringLiteral("Kind")).Translated();
        TReportBand &foot = Def.AddBand(TBandKind::bkPageFooter, QStringLiteral("Foot"), 24);
        foot.Label(500, 4, QStringLiteral("Page:"));
        foot.System(560, 4, TSystemData::sdPageNumber);

        Data.Open(QStringLiteral("Group"), Groups(groups));
        Data.Nest(QStringLiteral("Item"), QStringLiteral("Group"), QStringLiteral("Item"));
    }

    TReportPages Layout(std::function<void()> onStart = {})
    {
        TReportLayoutOptions options;
        options.Now = QDateTime(QDate(2024, 3, 1), QTime(9, 30));
        options.OnStartReport = std::move(onStart);
        options.ShadeColor = QColor(0xEF, 0xEF, 0xEF);
        return LayoutReport(Def, Data, options);
    }
};

inline const TGroups kZeroOneThree = {
    {"A", {}},
    {"B", {{"b1", "Fire"}}},
    {"C", {{"c1", "Pre_Alarm"}, {"c2", "Smoke_Head"}, {"c3", "Trouble"}}},
};

// Many items, enough for three pages.
inline TGroups ManyItems(int count)
{
    TItems items;
    for (int i = 1; i <= count; ++i)
        items.push_back({QStringLiteral("item %1").arg(i), QStringLiteral("Fire")});
    return {{"Only", items}};
}


} // namespace reporttest
