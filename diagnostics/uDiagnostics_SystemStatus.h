#pragma once
// The panel-status and loop-progress keepers of the diagnostics.
//
// TPanelStatus keeps what the status record of an addressable panel says beyond its identity: the
// history of its loop-status bytes in the loop-status document (".DLS", newest item first, at most
// 2001 items), whether a loop is mapping, which loops are present, and the LED word of the facia.
//
// Status record (payload of the reply to the status request), by panel database version:
//
//   offset (18 and above) | offset (below 18) | bytes | content
//   0                     | 0                 | 1     | panel type code (read by the session)
//   1                     | 1                 | 3     | firmware version
//   4                     | 4                 | 4     | panel database version
//   29                    | 29                | 1     | brand code
//   32                    | 32                | 21/8  | loop-status bytes B1..B21 (B1..B8 below 18)
//   60                    | 47                | 2     | LED word, high byte first
//   (65 bytes in all)     | (49 bytes)        |       |
//
// Loop-status bit k of byte Bn is condition ID 8 x (n - 1) + 8 - k (bit 7 of B1 is ID 1); the
// loop-status lookup table names each ID. The "Mapping Enabled" bits arrive inverted and are stored
// turned over, so that a set bit always means the condition holds.
//
// TLoopProgress keeps the loop-progress document (".DLP", one item per loop): how far each loop's
// devices have come in communicating, reporting their serial numbers, mapping and end-of-line checks.
//
// Both are single objects reached through Instance. Everything runs on the user-interface thread.
#include "comm/KAVDiagnosticsView.h"
#include "diagnostics/DiagnosticsDocument.h"
#include "diagnostics/DiagnosticsEnvironment.h"
#include "diagnostics/ListViewModel.h"
#include "file_formats/ClientDataSet.h"
#include "file_formats/ILoopProgress.h"
#include "file_formats/ILoopStatus.h"

#include <QByteArray>
#include <QPointer>

#include <array>
#include <memory>


// The loop-status bytes B1..B21 of one status record.
using TLoopStatusRecord = std::array<quint8, ILoopStatus::LoopStatusBytes>;

class TPanelStatus final : public TKAVPanelStatusView
{
public:
    // Makes sure the single instance exists, then loads the loop-status lookup into it, owned by
    // aOwner: "LoopStatus_Lookup" below database version 18, "LoopStatus_4Loop_Lookup" from 18 on
    // (every call loads it again, so it follows the shown panel). The second form also gives the
    // instance its environment; the first keeps the one it has (the program's own when new). Raises
    // EQeltError when the lookup cannot be read; the instance then exists without a lookup.
    static TPanelStatus &Create(QObject *aOwner);
    static TPanelStatus &Create(QObject *aOwner, TDiagnosticsEnvironment aEnvironment);
    // The single instance; raises "Call TPanelStatus.Create() to instantiate object" before Create.
    static TPanelStatus &Instance();
    static bool Exists();
    // Program end (and tests): the instance goes, with its lookup.
    static void FreeInstance();

    ~TPanelStatus() override;

    // ---- Properties (the last decoded reply; not stored in the document) ----
    quint16 LedStatus() const { return fLedStatus; }
    void SetLedStatus(quint16 aValue) { fLedStatus = aValue; }
    bool MappingInProgress() const override { return fMappingInProgress; }
    void SetMappingInProgress(bool aValue) { fMappingInProgress = aValue; }
    bool Loop2Available() const { return fLoop2Available; }
    void SetLoop2Available(bool aValue) { fLoop2Available = aValue; }
    bool Loop3Available() const { return fLoop3Available; }
    void SetLoop3Available(bool aValue) { fLoop3Available = aValue; }
    bool Loop4Available() const { return fLoop4Available; }
    void SetLoop4Available(bool aValue) { fLoop4Available = aValue; }

    // ---- The loop-status document ----
    const QString &FileName() const { return fDocument.FileName(); }
    // Binds to a ".DLS" file: a missing one is written from the default document (one all-zero item);
    // the file is loaded when none is loaded or the name is new. Raises EQeltError on a file that
    // cannot be written or parsed; the document in memory and the name stay as they were.
    void SetFileName(const QString &aValue);
    // The loaded document (XMLLoopStatus); null before SetFileName.
    IXMLLoopStatusType XMLLoopStatus() const { return fDocument.Ref(); }
    // The loop-status lookup (cdsLoopStatus_Lookup), indexed on ID; null before Create loaded it.
    TClientDataSet *LoopStatusLookup() const { return fLookup.data(); }

    // Decodes one status reply (at most its first 65 bytes count; a shorter one reads as zeros where
    // it ends) and saves the document. Writes the record as received to "Uploaded/Status.bin" in the
    // program's folder first. Returns true when the loop status differs from the newest stored item
    // and a new item was stored first (the oldest dropped past 2001), false when it was the same;
    // the document's LastUpdate, the flags and LedStatus are set either way. Raises EQeltError when
    // the copy or the document cannot be written or no document is bound.
    bool FromStream(const QByteArray &aStream);

    // Writes B1..B8, and from database version 18 also B9..B21, into item.
    void LoopStatusRecordToXML(const TLoopStatusRecord &aLSR, ILoopStatus::TXMLLoopStatusItemType &item) const;
    // Reads an item into a record: all 21 bytes 0, then B1..B8; from version 18 B9..B21 as well, but
    // only from an item of at least 22 attributes (an older item leaves them 0). A missing attribute
    // reads 0; a value that is no byte (0..255) raises EQeltError naming the file and attribute.
    void XMLToLoopStatusRecordTo(ILoopStatus::TXMLLoopStatusItemType &aXML, TLoopStatusRecord &record) const;

    // Lists the changes between consecutive stored items, newest pair first, each pair byte by byte
    // from bit 0 up: caption the translated StatusType, then "Loop<n>" (or "Card" for loop 0), the
    // translated Description, the newer item's time, "Active" or "Restore", with the kind's picture.
    // An ID the lookup lacks is listed as "Lookup item not found" alone. The editions KAV_QYX and
    // KAV_WRT leave out the "Mapping Enabled" conditions (IDs 10, 11 below version 18; 33 to 36 from
    // 18). Below version 18 B1..B8 are compared, from 18 all 21 bytes. The column captions are
    // translated, the items replaced.
    void ShowHistory(TListViewModel &alistView);

    // Deletes every item but the newest and the oldest (nothing below three items) and saves.
    void ClearXML();
    // Saves the document to FileName; raises EQeltError naming the file when it cannot be written.
    void Save();

    // TKAVPanelStatusView: the attribute of the first item as stored; empty without one.
    QString FirstLoopStatusAttribute(const QString &Name) const override;

private:
    friend struct TSingleInstance<TPanelStatus>;
    TPanelStatus();
    void LoadLookup(QObject *aOwner);
    bool IsSameLoopStatus(ILoopStatus::TXMLLoopStatusItemType &item, const TLoopStatusRecord &record) const;
    int LoopStatusByteCount() const;

    TDiagnosticsEnvironment fEnvironment;
    TDiagnosticsDocument<ILoopStatus::TXMLLoopStatusType> fDocument;
    QPointer<TClientDataSet> fLookup;
    quint16 fLedStatus = 0;
    bool fMappingInProgress = false;
    bool fLoop2Available = false;
    bool fLoop3Available = false;
    bool fLoop4Available = false;
};

class TLoopProgress
{
public:
    // The single instance, made on first use with the program's environment.
    static TLoopProgress &Instance();
    static bool Exists();
    // Program end (and tests): the instance goes. The document is not saved here.
    static void FreeInstance();

    void SetEnvironment(TDiagnosticsEnvironment aEnvironment) { fEnvironment = std::move(aEnvironment); }

    const QString &Filename() const { return fDocument.FileName(); }
    // Binds to a ".DLP" file as TPanelStatus::SetFileName does (the default document: four loops).
    void SetFilename(const QString &aValue);
    IXMLLoopProgressType XMLLoopProgress() const { return fDocument.Ref(); }

    // Decodes one loop-progress reply (28 bytes: loop number at 0, the seven counts at 5..11) into
    // the n-th item of the document (by position), in memory only: DateTime and the counts, and the
    // root's LastUpdate. Raises EQeltError, changing nothing, for a reply under 28 bytes, a loop
    // number 0 or above the number of items, or no bound document.
    void FromStream(const QByteArray &aStream);
    // Saves the document; raises EQeltError naming the file when it cannot be written.
    void Save();

private:
    friend struct TSingleInstance<TLoopProgress>;
    TLoopProgress();

    TDiagnosticsEnvironment fEnvironment;
    TDiagnosticsDocument<ILoopProgress::TXMLLoopProgressType> fDocument;
};
