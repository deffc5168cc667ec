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

std::unique_ptr<TMappingError> &Single()
{
    static std::unique_ptr<TMappingError> instance;
    return instance;
}

} // namespace

TMappingError::TMappingError() : fDocument(GetEmptyMappingErrorsXML, LoadMappingErrors) {}

TMappingError::~TMappingError()
{
    delete fLookup.data();
}

TMappingError &TMappingError::Create(QObject *aOwner)
{
    if (!Single())
        Single().reset(new TMappingError);
    Single()->LoadLookup(aOwner);
    return *Single();
}

TMappingError &TMappingError::Create(QObject *aOwner, TDiagnosticsEnvironment aEnvironment)
{
    if (!Single())
        Single().reset(new TMappingError);
    Single()->fEnvironment = std::move(aEnvironment);
    Single()->LoadLookup(aOwner);
    return *Single();
}

TMappingError &TMappingError::Instance()
{
    if (!Single())
        throw EQeltError(QString::fromLatin1(kNotCreated));
    return *Single();
}

bool TMappingError::Exists()
{
    return bool(Single());
}

void TMappingError::FreeInstance()
{
    Single().reset();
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
    if (aStream.size() < kRecordBytes)
        throw EQeltError(QStringLiteral("The mapping-errors reply has %1 bytes; %2 are needed")
                             .arg(aStream.size())
                             .arg(kRecordBytes));
    const auto byte = [&](int offset) { return QString::number(quint8(aStream[offset])); };
    const QString now = fEnvironment.NowText();
    for (int k = 0; k < kEntries; ++k) {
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

QString TMappingError::GetMappingErrorDescription(const TListItemModel &aItem) const
{
    const auto *item = std::any_cast<IXMLMappingErrorType>(&aItem.Data);
    if (!item || !*item || !fLookup)
        return {};
    bool ok = false;
    const qint32 code = (*item)->AttributeText("Error").toInt(&ok);
    if (!ok || !fLookup->FindKey(code))
        return {};
    return fLookup->AsString(QStringLiteral("Description"));
}
