/*
 * Tags each computed row with its kind in column 0, so that several detail bands can share one
 * data set and each skip the rows that are not theirs.
 */
#include "reports/ReportRowTable.h"

TReportRowTable::TReportRowTable(const QStringList &aColumns) : fTable(std::make_shared<TDataTable>())
{
    auto defs = std::make_shared<TFieldDefList>();
    defs->push_back({QStringLiteral("Kind"), TFieldType::ftString, 20, nullptr});
    for (const QString &c : aColumns)
        defs->push_back({c, TFieldType::ftString, 255, nullptr});
    fTable->Defs = defs;
}

void TReportRowTable::Add(const QString &aKind, std::initializer_list<QString> aValues)
{
    // Cells start empty, and values past the last column are dropped: with two own columns
    // row.size() is 3, so a third value finds i at 3 and is left out.
    TDataRow row(fTable->Defs->size(), QString());
    row[0] = aKind;
    size_t i = 1;
    for (const QString &v : aValues)
        if (i < row.size())
            row[i++] = v;
    fTable->Rows.push_back(std::move(row));
}

TReportBand &KindBand(TReportDefinition &aDefinition, const QString &aDataSet, const QString &aKind,
                      double aHeight)
{
    TReportBand &band = aDefinition.AddBand(TBandKind::bkDetail, aKind, aHeight);
    // Both names are captured by copy because the test runs at print time, after this call has
    // returned.
    band.BeforePrint = [aDataSet, aKind](TReportPrintContext &c) {
        return c.DataSet(aDataSet).AsString(QStringLiteral("Kind")) == aKind;
    };
    return band;
}
