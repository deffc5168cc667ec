#pragma once
// The printed rows of a report whose rows are worked out in code: one text table, a "Kind" column
// naming the band a row prints in, then the row's own columns. The report's detail bands each print
// the rows of their kind (KindBand).
#include "file_formats/ClientDataSet.h"
#include "reports/ReportDefinition.h"

#include <QStringList>

#include <initializer_list>
#include <memory>

class TReportRowTable
{
public:
    // The columns after "Kind".
    explicit TReportRowTable(const QStringList &aColumns);

    // A row of that kind; the values fill the columns in order, the rest stay empty.
    void Add(const QString &aKind, std::initializer_list<QString> aValues = {});
    std::shared_ptr<TDataTable> Table() const { return fTable; }
    int Count() const { return int(fTable->Rows.size()); }

private:
    std::shared_ptr<TDataTable> fTable;
};

// A detail band over aDataSet that prints only the rows of aKind.
TReportBand &KindBand(TReportDefinition &aDefinition, const QString &aDataSet, const QString &aKind,
                      double aHeight);
