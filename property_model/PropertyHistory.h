#pragma once
// TPropHistory: the window through which the panel links store the event history a conventional
// panel reports. It binds one panel's ".HST" document (written from the built-in empty document when
// the file is missing), inserts records, writes their fields through its published properties, keeps
// the document at about 2000 records and saves it. It is never shown in the object inspector.
//
// One history reply, as the links store it:
//   TPropHistory history(files);
//   history.SetPanelName(panelName);              // binds the document; a load failure raises
//   for each record k (1, 2, ... across the replies of one read):
//       history.StoreHistoryRecord(k, DecodeHistoryRecord(bytes, column));
//   history.SaveHistory();
// Record k of a read goes to position k - 1, so a read stands at the top in the order received,
// above every earlier read.
#include "file_formats/HistoryRecord.h"
#include "file_formats/IHistory.h"
#include "property_model/PropertyComponent.h"

class TKAVFiles;

class TPropHistory : public TPropBase
{
    QELT_PROP_CLASS(TPropHistory)
public:
    // aFiles names the history file of a panel (GetPanelHistoryFileName); it must outlive this object.
    explicit TPropHistory(const TKAVFiles &aFiles, QObject *aOwner = nullptr);

    // Setting it binds that panel's history (CreateHistory); no hook runs.
    QELT_PUBLISHED_UNHOOKED(QString, PanelName);
    // The fields of record HistoryID. Each setter writes its field into the record at once; each getter
    // reads it from there first.
    QELT_PUBLISHED(QString, Date);
    QELT_PUBLISHED(QString, Time);
    QELT_PUBLISHED(QString, Code);
    QELT_PUBLISHED(QString, State);
    QELT_PUBLISHED(QString, ID); // decimal text of the integer "ID"; a text that is no number is not stored
    QELT_PUBLISHED(QString, Delivery);
    QELT_PUBLISHED(QString, Success);

    // The 1-based number of the record the published properties read and write. While it is 0 (or
    // names no record) a property write raises the list-index error inside the hook and stores nothing
    // in the document.
    int HistoryID = 0;

    // The most records a document keeps before AddHistory trims it, and the code of the record a
    // download leaves, which marks how far a trim may go.
    static constexpr int kMaxHistoryRecords = 2000;
    static constexpr QLatin1StringView kDownloadedCode{"Downloaded"};

    // Binds the panel's history document: the file is written from the built-in empty document when it
    // does not exist, then loaded. True once bound. Raises EQeltError for a panel name the file-name
    // builder refuses and for a file that cannot be loaded; the earlier binding then stays and nothing
    // on disk changes.
    bool CreateHistory(const QString &aPanelName);
    bool IsBound() const { return bool(fHistory); }

    // Trims the document when it holds more than kMaxHistoryRecords records, then inserts an empty
    // record at position aHistoryID - 1 (aHistoryID 0 appends it). True. Trim: when a record's "Code"
    // is "Downloaded", the records from the end back to and including the last such one go; without
    // one, only the oldest records (from the end) go, until kMaxHistoryRecords remain. Raises EQeltError
    // when no document is bound or aHistoryID - 1 lies outside 0 ... count.
    bool AddHistory(int aHistoryID);
    // The number of records; raises EQeltError when no document is bound.
    int NumHistory();
    // Saves the document to the file it was loaded from, whole or not at all. False (with LastError)
    // when none is bound or the write fails; the old file then stays as it was.
    bool SaveHistory();
    const QString &LastError() const { return fLastError; }

    // One decoded record as the links store it: AddHistory(aHistoryID), HistoryID := aHistoryID, then
    // Date, Time, State, Code (only when named), ID, Success and Delivery through their setters.
    bool StoreHistoryRecord(int aHistoryID, const THistoryRecord &aRecord);

    // Field PropName of record aHistoryID (1-based). PropName is one of "Date", "Time", "Code", "State",
    // "ID", "Delivery", "Success", compared exactly; any other name reads "" and writes nothing. "ID"
    // travels as decimal text. Raise EQeltError when no document is bound, for a record that does not
    // exist, for an "ID" that is missing or no number (read) and for a Value that is no number (write).
    QString GetHistoryInfo(int aHistoryID, const QString &PropName);
    bool SetHistoryInfo(int aHistoryID, const QString &PropName, const QString &Value);

    // --- Hooks: the fields live in record HistoryID ---
    void DoSetProperty(const QString &PropName) override;
    bool DoGetProperty(const QString &PropName, QString &Text) override;

private:
    QString ReadPanelName() const { return fPanelName; }
    void WritePanelName(const QString &aValue);
    IHistory::TXMLEventHistoriesType &Document();
    void Trim(IHistory::TXMLEventHistoriesType &aDoc);

    const TKAVFiles &fFiles;
    QString fPanelName;
    IXMLEventHistories fHistory;
    QString fHistoryName;
    QString fLastError;
};
