#pragma once
// TdmExport: the dialer-event export of an addressable panel, a CSV file the monitoring station
// imports, one line per event row of the panel document, keyed by the Contact ID code the panel sends.
//
// The panel document is read through "KAVPanel.xtr"; the internal-point numbers come from the
// lookup table ("InternalPoints_Lookup.XML"), the first entry of an id counting. Lines, in order:
// every detector and module event of the loops the panel has, then the system events, the zones and
// the correlations. Nine columns:
//
//   code    "1" + CID + group (2) + zone (3)     device: loop, address; system event: "00", its
//   label                                         internal point number or "000"; zone and
//   " "                                           correlation: "00", their number
//   state   "Alarm", "Monitor", "Supervisory" or "Trouble" (from the event name and its code)
//   group   "Group"   zone   " "   "en-US"
//
// Labels are quoted as CSV fields are (doubled quotes, enclosed when they hold a quote or the
// separator). The separator is "," under the English user interface, ";" under the others. The file
// is Latin-1 (a character outside it becomes "?"), CR LF, no byte-order mark, written whole through
// the safe-write helper, so a failed export leaves no half file.
//
// In the IP-dialer mode only rows routed to one of the chosen IP accounts are written; in the
// all-system-events mode (ExportAllSystemEvents) every row. System events of loops, firmware and
// models the panel does not have are left out.
#include "foundation/StringResource.h"

#include <QByteArray>
#include <QString>

#include <functional>

class TKAVFiles;
class TKAVPanel;
class TReportData;

class TdmExport
{
public:
    explicit TdmExport(TKAVFiles &aFiles);

    void SetKAVPanel(TKAVPanel *aPanel) { FKAVPanel = aPanel; }
    TKAVPanel *KAVPanel() const { return FKAVPanel; }
    // The full path of the panel document, set by the caller.
    QString FPanelName;
    // The panel document as it is in memory: when set, it is read instead of the file FPanelName
    // (which then only names it in errors). Empty: the file is read.
    void SetPanelDocument(const QByteArray &aXML) { fPanelDocument = aXML; }

    // Reads the panel document and writes FileName with the rows routed to one of IPAccounts ("1,3";
    // every row in the all-system-events mode). False on any failure, with the reason in LastError;
    // nothing is raised.
    bool ExportToCSV(const QString &FileName, const QString &IPAccounts, bool AllSystemEvents);
    // True when the last failure was the target being held by another program.
    bool FailedInUse() const { return fInUse; }
    const QString &LastError() const { return fError; }

    // The user-interface language, asked at each export (it chooses the separator).
    std::function<TLanguage()> Language = GetCurrentLanguage;
    // "," for English, ";" for the other languages.
    static QString ColumnSeparator(TLanguage aLanguage);
    // True when FileName exists and another process holds a lock on it.
    static bool IsFileInUse(const QString &FileName);
    // One CSV field: quotes doubled, enclosed when it holds a quote or the separator.
    static QString QuoteField(const QString &Text, const QString &Separator);

private:
    struct TRun;
    QByteArray BuildFile(TReportData &aData, TRun &aRun);
    void ExportDevices(TReportData &aData, TRun &aRun, const QString &aLoop, bool aDetectors);
    void ExportPanelEvents(TReportData &aData, TRun &aRun, int aKind);
    QString DeviceActiveState(TRun &aRun, int aLoop, int aAddress, bool aActive3);
    bool PassesAccounts(TRun &aRun, const QString &aIPAccount, const QString &aWhere) const;
    bool SystemEventWritten(const TRun &aRun, int aID) const;
    void WriteLine(TRun &aRun, const QStringList &aColumns);

    TKAVFiles &fFiles;
    TKAVPanel *FKAVPanel = nullptr;
    QByteArray fPanelDocument;
    QString fError;
    bool fInUse = false;
};
