/*
 * Turns status kinds into names and pictures through one constant table, loads lookup tables as
 * indexed data sets, and writes a stream out as hexadecimal text. The diagnostics keepers load
 * their lookups here and later find rows by the index made during loading. The functions share no
 * changing state.
 */
#include "diagnostics/uDiagnostics_Globals.h"

#include "file_formats/XmlTransform.h"

#include <array>

namespace {

struct TStatusTypeInfo
{
    const char *Name;
    int ImageIndex;
};

// By ordinal of TStatusType.
constexpr std::array<TStatusTypeInfo, 5> kStatusTypes{{
    {"Normal", 5},
    {"Trouble", 3},
    {"Fault", 4},
    {"Active", 2},
    {"Undef", -1},
}};

} // namespace

QString StatusTypeName(TStatusType aType)
{
    // The ordinal indexes the table without a range check, so a new kind needs its row at the same
    // position.
    return QString::fromLatin1(kStatusTypes[std::size_t(aType)].Name);
}

std::optional<TStatusType> StatusTypeFromName(const QString &aName)
{
    for (std::size_t i = 0; i < kStatusTypes.size(); ++i)
        if (aName.compare(QLatin1String(kStatusTypes[i].Name), Qt::CaseInsensitive) == 0)
            return TStatusType(i);
    return std::nullopt;
}

int StatusTypeImageIndex(TStatusType aType)
{
    return kStatusTypes[std::size_t(aType)].ImageIndex;
}

TClientDataSet *LoadLookupDataSet(QObject *aOwner, const QString &aDataFolder, const QString &aName,
                                  const QString &aIndexField, bool aReadOnly)
{
    // The table's base name only: no folder part may steer the files elsewhere.
    const QString base = aName.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
    QString folder = aDataFolder;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    // Held by a unique_ptr until the end, so that an exception while indexing frees the data set.
    std::unique_ptr<TClientDataSet> data =
        LoadDataSetThroughTransform(folder + base + QStringLiteral(".XML"),
                                    folder + base + QStringLiteral("_FromXML.XTR"));
    data->setObjectName(base);
    if (!aIndexField.isEmpty())
        AddFieldIndex(*data, aIndexField);
    data->SetReadOnly(aReadOnly);
    // Comes after the index is made current, so the cursor starts on the first row in index order.
    data->First();
    data->setParent(aOwner);
    return data.release();
}

void AddFieldIndex(TClientDataSet &aDataSet, const QString &aFieldName)
{
    if (aDataSet.FieldIndex(aFieldName) < 0)
        return;
    aDataSet.AddIndex(aFieldName, {aFieldName}, TClientDataSet::ixPrimary);
}

void StreamToHexText(QIODevice &aStream, QString &aText)
{
    aStream.seek(0);
    const QByteArray bytes = aStream.readAll();
    aText.reserve(aText.size() + bytes.size() * 4);
    // The uchar cast keeps bytes from 80 up from turning negative where char is signed; 10 becomes
    // "[0A]".
    for (const char c : bytes)
        aText += QStringLiteral("[%1]").arg(uchar(c), 2, 16, QLatin1Char('0')).toUpper();
    aStream.seek(0);
}
