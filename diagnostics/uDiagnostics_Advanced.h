#pragma once
// The message-counter and analog-status keepers of the diagnostics.
//
// TMessageCounter keeps the message-counters document (".DMC"): per loop and per kind of loop
// message, how often the panel sent it and how many of those failed. The diagnostics window empties
// it at the start of every diagnostics read and saves it when the read completes.
//
// Message-counters record (payload of the reply to the message-counters request), 55 bytes, numbers
// high byte first:
//   offset 0          loop number
//   offset 1..6       not interpreted
//   offset 7 + 8k     message ID of counter k (k = 0..3), 16 bits: the lookup's Value
//   offset 9 + 8k     how often it was sent, 32 bits
//   offset 13 + 8k    how many of them failed, 16 bits
//   offset 39..54     not interpreted
//
// TAnalogStatus keeps the analog-status document (".DAS"): one item per reading of the power supply,
// newest first, at most 14,401 (above 14,400 the oldest goes when a new one comes).
//
// Analog-status record (payload of the reply to the analog-status request), 10 bytes, high byte
// first: AC voltage (16 bits) at 0, battery voltage (16) at 2, charge current (16) at 4, GI (32) at 6.
//
// Both are single objects reached through Instance. Decoding changes only the document in memory;
// Save writes it through the safe-write helper. Everything runs on the user-interface thread.
#include "diagnostics/DiagnosticsDocument.h"
#include "diagnostics/DiagnosticsEnvironment.h"
#include "diagnostics/IAnalogStatus.h"
#include "diagnostics/IMessageCounters.h"
#include "file_formats/ClientDataSet.h"

#include <QByteArray>
#include <QPointer>

// What the two keepers share: the single instance's lifetime, the document bound to its file, and
// saving and clearing it.
template <class TSelf, class TRoot>
class TAdvancedKeeper
{
public:
    static bool Exists() { return bool(TSingleInstance<TSelf>::Slot()); }
    // Program end (and tests): the instance goes. The document is not saved here.
    static void FreeInstance() { TSingleInstance<TSelf>::Slot().reset(); }

    void SetEnvironment(TDiagnosticsEnvironment aEnvironment) { fEnvironment = std::move(aEnvironment); }

    const QString &Filename() const { return fDocument.FileName(); }
    // Binds to the keeper's file: a missing one is written from the empty document ("N/A", no
    // items); the file is loaded when none is loaded or the name is new (the same name keeps what
    // is held, unsaved items included). Raises EQeltError naming the file when it cannot be
    // written, read or parsed; the document and name held before stay in force.
    void SetFilename(const QString &aValue) { fDocument.SetFileName(aValue); }
    // Writes the document; false with the reason (naming the file) when it could not be written,
    // the file and the document in memory then being as they were.
    bool Save(QString &aError) { return fDocument.TrySave(fName, aError); }
    // Removes every item (LastUpdate stays) in memory only; nothing without a bound document.
    void ClearInMemory()
    {
        if (fDocument.IsLoaded())
            fDocument.Root(fName).Clear();
    }
    // Drops what is held and reads the bound file again; raises EQeltError as SetFilename does.
    void Reload() { fDocument.Reload(); }
    // Removes every item (LastUpdate stays) and saves; false as Save.
    bool ClearXML(QString &aError)
    {
        if (fDocument.IsLoaded())
            fDocument.Root(fName).Clear();
        return Save(aError);
    }

protected:
    TAdvancedKeeper(const char *aName, QString (*aEmptyText)(), TXMLRef<TRoot> (*aLoader)(const QString &))
        : fName(aName), fDocument(aEmptyText, aLoader)
    {}
    // The bound document; raises EQeltError naming the keeper when none is bound.
    TRoot &Root() const { return fDocument.Root(fName); }
    const TXMLRef<TRoot> &Ref() const { return fDocument.Ref(); }

    TDiagnosticsEnvironment fEnvironment;

private:
    const char *fName;
    TDiagnosticsDocument<TRoot> fDocument;
};

class TMessageCounter : public TAdvancedKeeper<TMessageCounter, IMessageCounters::TXMLMessageCountersType>
{
public:
    // Makes sure the single instance exists; the first call (or one after the table went with its
    // owner) loads the lookup "MessageCounters_Lookup", indexed on Value, read only, owned by aOwner.
    // The second form also gives the instance its environment. Raises EQeltError when the lookup
    // cannot be read; the instance then exists without it.
    static TMessageCounter &Create(QObject *aOwner);
    static TMessageCounter &Create(QObject *aOwner, TDiagnosticsEnvironment aEnvironment);
    // The single instance; raises "Call Create() to instantiate TMessageCounter" before Create.
    static TMessageCounter &Instance();

    ~TMessageCounter();

    IXMLMessageCountersType XMLMessageCounters() const { return Ref(); }
    // The lookup (cdsMessageCounters_lookup); null before Create loaded it.
    TClientDataSet *MessageCountersLookup() const { return fLookup.data(); }

    // Appends the four counters of one reply (ID, Loop, Count, Error, in that order) and sets
    // LastUpdate, in memory only. Raises EQeltError, changing nothing, for a reply under 55 bytes or
    // no bound document.
    void FromStream(const QByteArray &aStream);

private:
    friend struct TSingleInstance<TMessageCounter>;
    TMessageCounter();
    void LoadLookup(QObject *aOwner);

    QPointer<TClientDataSet> fLookup;
};

class TAnalogStatus : public TAdvancedKeeper<TAnalogStatus, IAnalogStatus::TXMLAnalogStatusType>
{
public:
    // The most items the document holds.
    static constexpr int MaxItems = 14401;

    // The single instance, made on first use with the program's environment.
    static TAnalogStatus &Instance();

    IXMLAnalogStatusType XMLAnalogStatus() const { return Ref(); }

    // Inserts the reading of one reply as the newest item (DateTime, AC, BV, CC, GI) after dropping
    // the oldest when more than 14,400 are held, and sets LastUpdate to its DateTime; in memory only.
    // Raises EQeltError, changing nothing, for a reply under 10 bytes or no bound document.
    void FromStream(const QByteArray &aStream);

private:
    friend struct TSingleInstance<TAnalogStatus>;
    TAnalogStatus();
};
