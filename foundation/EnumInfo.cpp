/*
 * Maps the names of an enumeration to ordinals and back. The constructor indexes the lower-cased
 * names once, so lookups ignore letter case, while Name returns the spelling given. Name and
 * Ordinal raise EQeltError on bad input; FindOrdinal answers -1 instead. SplitNameList and
 * FamilyNames build name lists from compact descriptions.
 */
#include "foundation/EnumInfo.h"

#include "foundation/QeltError.h"

namespace {
// The system's texts for misuse of an enumeration name or ordinal.
const char *const SUnknownEnumName = "\"%1\" is not a value of %2";
const char *const SEnumOrdinalOutOfRange = "%1 is not an ordinal of %2 (0 to %3)";

QString FromView(std::string_view text)
{
    // The size is passed because a string_view need not end in a null character.
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}
} // namespace

TEnumInfo::TEnumInfo(QString typeName, QStringList names)
    : fTypeName(std::move(typeName)), fNames(std::move(names))
{
    fByLowerName.reserve(fNames.size());
    for (int i = 0; i < fNames.size(); ++i)
        fByLowerName.insert(fNames[i].toLower(), i);
}

void TEnumInfo::CheckOrdinal(int ordinal) const
{
    if (!IsValidOrdinal(ordinal))
        throw EQeltError(QString::fromLatin1(SEnumOrdinalOutOfRange).arg(ordinal).arg(fTypeName).arg(Count() - 1));
}

QString TEnumInfo::Name(int ordinal) const
{
    CheckOrdinal(ordinal);
    return fNames[ordinal];
}

int TEnumInfo::FindOrdinal(const QString &name) const
{
    return fByLowerName.value(name.toLower(), -1);
}

int TEnumInfo::Ordinal(const QString &name) const
{
    const int ordinal = FindOrdinal(name);
    // The two-argument arg fills both places at once, so a "%2" inside the name stays as typed.
    if (ordinal < 0)
        throw EQeltError(QString::fromLatin1(SUnknownEnumName).arg(name, fTypeName));
    return ordinal;
}

QStringList TEnumInfo::SplitNameList(std::string_view list)
{
    QStringList names;
    for (const QString &part : FromView(list).split(QLatin1Char(','), Qt::SkipEmptyParts))
        names.append(part.trimmed());
    return names;
}

QStringList TEnumInfo::FamilyNames(const TEnumFamily &family)
{
    QStringList names = SplitNameList(family.HeadNames);
    const QString prefix = FromView(family.Prefix);
    const QString suffix = FromView(family.Suffix);
    // Numbering starts after the head names: with one head name, Count 3, Step 10 and Offset 5, n
    // runs 1 to 2 and gives 15 and 25.
    for (int n = int(names.size()); n < family.Count; ++n)
        names.append(prefix + QString::number(family.Step * n + family.Offset) + suffix);
    return names;
}
