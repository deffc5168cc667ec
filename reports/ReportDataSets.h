#pragma once
// The data sets of one report, by name: the rows its bands print. A report reads each XML data file
// through its transform into one data set (Open); the rows of a nested field become a further data
// set that follows its master's current row (Nest). The rows are a snapshot of the file taken when it
// was read; a later change of the file is not seen.
//
// Passwords and access codes never reach a report: every field named in NeverPrintedFields(), at
// any level of nesting, is emptied as the rows are loaded, so no band, page, printout or export can
// carry one.
#include "file_formats/ClientDataSet.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>

// Password, ResetPassword, Level1Password, Level2Password, OldPassword, AnnunciatorPassword,
// AccessCode, OldAccessCode.
const QStringList &NeverPrintedFields();
// Empties (null) every never-printed field of the table and of every table nested in it.
void BlankNeverPrintedFields(TDataTable &table);

class TReportData
{
public:
    TReportData();
    ~TReportData();
    TReportData(const TReportData &) = delete;
    TReportData &operator=(const TReportData &) = delete;

    // The rows of dataFile read through transformFile become data set Name (replacing one of that
    // name and the sets nested in it). Raises EQeltError naming the file that could not be read.
    TClientDataSet &OpenFile(const QString &name, const QString &transformFile, const QString &dataFile);
    // The same from a document already in memory; documentName names it in errors.
    TClientDataSet &OpenXML(const QString &name, const QString &transformFile, const QByteArray &document,
                            const QString &documentName);
    // Rows built by the caller (blanked all the same).
    TClientDataSet &Open(const QString &name, std::shared_ptr<TDataTable> rows);
    // Data set Name shows, at each row of Master, the rows of Master's nested field Field.
    TClientDataSet &Nest(const QString &name, const QString &master, const QString &field);
    // Drops data set Name and those nested in it; nothing when there is none.
    void Close(const QString &name);

    // The data set of that name, or nullptr.
    TClientDataSet *Find(const QString &name) const;
    // The same; raises EQeltError "The report holds no data set %1" for an unknown name.
    TClientDataSet &Get(const QString &name) const;

private:
    struct TEntry
    {
        std::unique_ptr<TClientDataSet> Owned; // a root set; null for a nested one
        TClientDataSet *Set = nullptr;
        QString Master;
    };
    std::map<QString, TEntry> fSets;
};
