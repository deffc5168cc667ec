/*
 * Appends the mapping errors found in controller replies to a document and explains their codes
 * through a lookup table. Create must come before Instance, and a file must be bound before
 * FromStream, which decodes a reply into eight items in memory. Save then writes them out. A list
 * item holding such an item leads back to its description through the error code.
 */
#include "diagnostics/uDiagnostics_MappingErrors.h"

#include "diagnostics/uDiagnostics_Globals.h"

namespace {

constexpr char kKeeper[] = "TMappingError";
constexpr char kNotCreated[] = "Call Create() to instantiate TMappingError";

constexpr int kRecordBytes = 30;
constexpr int kLoopOffset = 0;
constexpr int kFirstEntryOffset = 6;
constexpr int kEntryBytes = 3;
constexpr int kEntries = 8;

using TSingle = TSingleInstance<TMappingError>;

} // namespace

TMappingError::TMappingError() : fDocument(GetEmptyMappingErrorsXML, LoadMappingErrors) {}

TMappingError::~TMappingError()
{
    // The QPointer is null once the owner has destroyed the table, so it is not deleted twice.
    delete fLookup.data();
}

TMappingError &TMappingError::Create(QObject *aOwner)
{
    TMappingError &errors = TSingle::Ensure();
    errors.LoadLookup(aOwner);
    return errors;
}

TMappingError &TMappingError::Create(QObject *aOwner, TDiagnosticsEnvironment aEnvironment)
{
    // Set before the lookup is loaded, which takes its folder from the environment. A table
    // already loaded is kept, even if the folder differs.
    TSingle::Ensure().fEnvironment = std::move(aEnvironment);
    return Create(aOwner);
}

TMappingError &TMappingError::Instance()
{
    return TSingle::Existing(kNotCreated);
}

bool TMappingError::Exists()
{
    return bool(TSingle::Slot());
}

void TMappingError::FreeInstance()
{
    TSingle::Slot().reset();
}

void TMappingError::LoadLookup(QObject *aOwner)
{
    // Loaded once; again only when its owner released it.
    if (!fLookup)
        fLookup = LoadLookupDataSet(aOwner, fEnvironment.Folder(), QStringLiteral("MappingErrors_Lookup"),
                                    QStringLiteral("Value"), true);
}

void TMappingError::SetFilename(const QString &aValue)
{
    fDocument.SetFileName(aValue);
}

void TMappingError::Save()
{
    fDocument.Save(kKeeper);
}

void TMappingError::FromStream(const QByteArray &aStream)
{
    IMappingErrors::TXMLMappingErrorsType &root = fDocument.Root(kKeeper);
    // Checked before the first Add, so a short reply leaves no partial entries.
    RequireReplyBytes(aStream, kRecordBytes, "mapping-errors");
    const auto byte = [&](int offset) { return QString::number(quint8(aStream[offset])); };
    const QString now = fEnvironment.NowText();
    for (int k = 0; k < kEntries; ++k) {
        // Entry 7 starts at 6 + 3 * 7 = 27 and ends at 29, the last byte of the record.
        const int entry = kFirstEntryOffset + kEntryBytes * k;
        const IXMLMappingErrorType item = root.Add();
        item->Set_DateTime(now);
        item->Set_Loop(byte(kLoopOffset));
        item->Set_Error(byte(entry));
        item->Set_Data1(byte(entry + 1));
        item->Set_Data2(byte(entry + 2));
    }
    root.Set_LastUpdate(now);
}

void TMappingError::ClearXML()
{
    fDocument.Root(kKeeper).Clear();
    Save();
}

void TMappingError::ClearInMemory()
{
    // Root raises an error when no document is bound, hence the test.
    if (fDocument.IsLoaded())
        fDocument.Root(kKeeper).Clear();
}

QString TMappingError::GetMappingErrorDescription(const TListItemModel &aItem) const
{
    // The pointer form of any_cast gives null for empty or other data instead of throwing.
    const auto *item = std::any_cast<IXMLMappingErrorType>(&aItem.Data);
    if (!item || !*item || !fLookup)
        return {};
    bool ok = false;
    const qint32 code = (*item)->AttributeText("Error").toInt(&ok);
    // Moves the lookup's current row, although the method is const.
    if (!ok || !fLookup->FindKey(code))
        return {};
    return fLookup->AsString(QStringLiteral("Description"));
}
