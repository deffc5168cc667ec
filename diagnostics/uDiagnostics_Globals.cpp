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

TClientDataSet *LoadLookupDataSet(QObject *Owner, const QString &aDataFolder, const QString &Name,
                                  const QString &IndexField, bool ReadOnly)
{
    // The table's base name only: no folder part may steer the files elsewhere.
    const QString base = Name.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
    QString folder = aDataFolder;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    std::unique_ptr<TClientDataSet> data =
        LoadDataSetThroughTransform(folder + base + QStringLiteral(".XML"),
                                    folder + base + QStringLiteral("_FromXML.XTR"));
    data->setObjectName(base);
    if (!IndexField.isEmpty())
        AddFieldIndex(*data, IndexField);
    data->SetReadOnly(ReadOnly);
    data->First();
    data->setParent(Owner);
    return data.release();
}

void AddFieldIndex(TClientDataSet &DataSet, const QString &FieldName)
{
    if (DataSet.FieldIndex(FieldName) < 0)
        return;
    DataSet.AddIndex(FieldName, {FieldName}, TClientDataSet::ixPrimary);
}

void StreamToHexText(QIODevice &Stream, QString &Text)
{
    Stream.seek(0);
    const QByteArray bytes = Stream.readAll();
    Text.reserve(Text.size() + bytes.size() * 4);
    for (const char c : bytes)
        Text += QStringLiteral("[%1]").arg(uchar(c), 2, 16, QLatin1Char('0')).toUpper();
    Stream.seek(0);
}
