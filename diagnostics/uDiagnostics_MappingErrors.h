#pragma once
// The mapping-errors keeper: the errors the loop controller met while mapping each loop, appended to
// the mapping-errors document (".DME") during a diagnostics read, with the lookup table that names
// each error code and explains it.
//
// Mapping-errors record (payload of the reply to the mapping-errors request, one per loop), 30 bytes:
//   offset 0          loop number
//   offset 1..5       not interpreted
//   offset 6 + 3k     error code of entry k (k = 0..7), the lookup's Value
//   offset 7 + 3k     first datum of entry k
//   offset 8 + 3k     second datum of entry k
#include "diagnostics/DiagnosticsDocument.h"
#include "diagnostics/DiagnosticsEnvironment.h"
#include "diagnostics/ListViewModel.h"
#include "file_formats/ClientDataSet.h"
#include "file_formats/IMappingErrors.h"

#include <QByteArray>
#include <QPointer>


class TMappingError
{
public:
    // Makes sure the single instance exists; the first call (or one after the table went with its
    // owner) loads the lookup "MappingErrors_Lookup", indexed on Value, owned by aOwner. The second
    // form also gives the instance its environment. Raises EQeltError when the lookup cannot be read.
    static TMappingError &Create(QObject *aOwner);
    static TMappingError &Create(QObject *aOwner, TDiagnosticsEnvironment aEnvironment);
    // The single instance; raises "Call Create() to instantiate TMappingError" before Create.
    static TMappingError &Instance();
    static bool Exists();
    static void FreeInstance();

    ~TMappingError();

    const QString &Filename() const { return fDocument.FileName(); }
    // Binds to a ".DME" file as TPanelStatus::SetFileName does (the default document has no items).
    void SetFilename(const QString &aValue);
    IXMLMappingErrorsType XMLMappingErrors() const { return fDocument.Ref(); }
    // The lookup (cdsMappingErrors_Lookup); null before Create loaded it.
    TClientDataSet *MappingErrorsLookup() const { return fLookup.data(); }

    // Appends the eight entries of one reply (DateTime, Loop, Error, Data1, Data2; code 0 included)
    // and sets LastUpdate, in memory only. Raises EQeltError, changing nothing, for a reply under 30
    // bytes or no bound document.
    void FromStream(const QByteArray &aStream);
    // Removes every item (LastUpdate stays) and saves.
    void ClearXML();
    // Removes every item in memory only (nothing without a bound document).
    void ClearInMemory();
    // Drops what is held and reads the bound file again; raises EQeltError as SetFilename does.
    void Reload() { fDocument.Reload(); }
    // Saves the document; raises EQeltError naming the file when it cannot be written.
    void Save();

    // The Description of the lookup row whose Value is the Error of the MappingError item the list
    // item shows (its Data holds an IXMLMappingErrorType); "" when it holds none or the code is not
    // in the table.
    QString GetMappingErrorDescription(const TListItemModel &aItem) const;

private:
    friend struct TSingleInstance<TMappingError>;
    TMappingError();
    void LoadLookup(QObject *aOwner);

    TDiagnosticsEnvironment fEnvironment;
    TDiagnosticsDocument<IMappingErrors::TXMLMappingErrorsType> fDocument;
    QPointer<TClientDataSet> fLookup;
};
