/*
 * Turns documents into read-only data sets kept by name. OpenFile and OpenXML both end in Open,
 * where root sets are stored, so their rows pass through BlankNeverPrintedFields first. Nest adds
 * a set that belongs to its master, which is why Close removes the nested sets together with the
 * master.
 */
#include "reports/ReportDataSets.h"

#include "file_formats/XMLBinding.h"
#include "file_formats/XmlTransform.h"
#include "foundation/QeltError.h"

const QStringList &NeverPrintedFields()
{
    static const QStringList fields{
        QStringLiteral("Password"),       QStringLiteral("ResetPassword"), QStringLiteral("Level1Password"),
        QStringLiteral("Level2Password"), QStringLiteral("OldPassword"),   QStringLiteral("AnnunciatorPassword"),
        QStringLiteral("AccessCode"),     QStringLiteral("OldAccessCode"),
    };
    return fields;
}

void BlankNeverPrintedFields(TDataTable &table)
{
    if (!table.Defs)
        return;
    const TFieldDefList &defs = *table.Defs;
    for (std::size_t f = 0; f < defs.size(); ++f) {
        const bool secret = NeverPrintedFields().contains(defs[f].Name, Qt::CaseInsensitive);
        for (TDataRow &row : table.Rows) {
            // A row may hold fewer values than the table has fields; the missing ones need no
            // blanking.
            if (f >= row.size())
                continue;
            // Tested before the name, so a nested table is searched by its own field definitions
            // and not emptied as a whole.
            if (auto *nested = std::get_if<std::shared_ptr<TDataTable>>(&row[f])) {
                if (*nested)
                    BlankNeverPrintedFields(**nested);
            } else if (secret) {
                row[f] = std::monostate{};
            }
        }
    }
}

TReportData::TReportData() = default;
TReportData::~TReportData() = default;

TClientDataSet &TReportData::OpenFile(const QString &name, const QString &transformFile, const QString &dataFile)
{
    // Closed before reading, so after a failure the name holds no set instead of outdated rows.
    Close(name);
    const TXmlTransformation transform = TXmlTransformation::LoadFromFile(transformFile);
    return Open(name, transform.TransformFile(dataFile));
}

TClientDataSet &TReportData::OpenXML(const QString &name, const QString &transformFile, const QByteArray &document,
                                     const QString &documentName)
{
    Close(name);
    const TXmlTransformation transform = TXmlTransformation::LoadFromFile(transformFile);
    const std::shared_ptr<TXMLDocument> doc = TXMLDocument::LoadFromXML(document, documentName);
    return Open(name, transform.Transform(*doc));
}

TClientDataSet &TReportData::Open(const QString &name, std::shared_ptr<TDataTable> rows)
{
    Close(name);
    // Works on the caller's table itself, not on a copy.
    if (rows)
        BlankNeverPrintedFields(*rows);
    TEntry entry;
    entry.Owned = std::make_unique<TClientDataSet>(std::move(rows));
    entry.Owned->SetReadOnly(true);
    // Points to the heap object, so it stays valid when the entry is moved into the map.
    entry.Set = entry.Owned.get();
    return *fSets.insert_or_assign(name, std::move(entry)).first->second.Set;
}

TClientDataSet &TReportData::Nest(const QString &name, const QString &master, const QString &field)
{
    // Fetched first, so an unknown master raises before an existing set of this name is dropped.
    TClientDataSet &parent = Get(master);
    Close(name);
    TEntry entry;
    entry.Set = parent.NestedDataSet(field);
    entry.Master = master;
    return *fSets.insert_or_assign(name, std::move(entry)).first->second.Set;
}

void TReportData::Close(const QString &name)
{
    const auto it = fSets.find(name);
    if (it == fSets.end())
        return;
    QStringList nested;
    // The names are collected first because Close erases from the map being walked. Each call
    // repeats this for its own nested sets, so deeper levels go too.
    for (const auto &[other, entry] : fSets)
        if (entry.Master == name)
            nested << other;
    for (const QString &n : nested)
        Close(n);
    fSets.erase(name);
}

TClientDataSet *TReportData::Find(const QString &name) const
{
    const auto it = fSets.find(name);
    return it == fSets.end() ? nullptr : it->second.Set;
}

TClientDataSet &TReportData::Get(const QString &name) const
{
    if (TClientDataSet *set = Find(name))
        return *set;
    throw EQeltError(QStringLiteral("The report holds no data set %1").arg(name));
}
