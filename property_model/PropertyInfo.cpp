// Descriptor tables of the published properties, the list of property classes and the value-text
// conversions.
#include "property_model/PropertyComponent.h"

#include "foundation/QeltError.h"
#include "property_model/PropBaseMessages.h"

#include <cmath>

// Names that differ only in ASCII letter case must hash alike because TPropNameEqual calls them
// equal; Phone and PHONE both hash as phone.
size_t TPropNameHash::operator()(QStringView aName) const noexcept
{
    // FNV-1a over the case-folded UTF-16 units; property names are ASCII, so the fast path folds
    // A–Z by hand.
    size_t h = 14695981039346656037ull;
    for (QChar c : aName) {
        char16_t u = c.unicode();
        if (u < 128) {
            if (u >= 'A' && u <= 'Z')
                u = char16_t(u + ('a' - 'A'));
        } else {
            u = QChar::toCaseFolded(u);
        }
        h = (h ^ u) * 1099511628211ull;
    }
    return h;
}

bool TPropNameEqual::operator()(QStringView a, QStringView b) const noexcept
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode();
        char16_t y = b[i].unicode();
        if (x == y)
            continue;
        // Units before i have already matched, so comparing the tails decides the whole;
        // ASCII-only names never enter this branch.
        if (x >= 128 || y >= 128) {
            // The rest by Qt's rule, from the start of a surrogate pair when one is cut.
            const qsizetype from = (i > 0 && a[i - 1].isHighSurrogate()) ? i - 1 : i;
            return a.mid(from).compare(b.mid(from), Qt::CaseInsensitive) == 0;
        }
        if (x >= 'A' && x <= 'Z')
            x = char16_t(x + ('a' - 'A'));
        if (y >= 'A' && y <= 'Z')
            y = char16_t(y + ('a' - 'A'));
        if (x != y)
            return false;
    }
    return true;
}

TPropInfo::TPropInfo(const QString &aName, const QString &aKey, TPropKind aKind, const TEnumInfo *aEnum,
                     TReadFn aRead, TWriteFn aWrite)
    : fName(aName), fKey(aKey.isEmpty() ? aName : aKey), fKind(aKind), fEnum(aEnum), fRead(aRead), fWrite(aWrite)
{}

void TPropInfo::Write(TPropBase &aObj, const QString &aText) const
{
    // A null fWrite marks a read-only property; TDecl::Info leaves it null when the declaration
    // has no setter.
    if (!fWrite)
        throw EQeltError(QString(PropBaseMsg::PropReadOnly).arg(fName));
    fWrite(aObj, aText);
}

TPropClassInfo::TPropClassInfo(const QString &aClassName, const TPropClassInfo *aParent,
                               const QList<TPropInfo> &aOwn, const std::type_info &aType)
    : fClassName(aClassName), fParent(aParent), fType(&aType)
{
    // Two own names that differ only in case would claim one lookup entry, so they are refused;
    // repeating an ancestor's name is allowed and handled below.
    for (qsizetype i = 0; i < aOwn.size(); ++i)
        for (qsizetype j = 0; j < i; ++j)
            if (aOwn[j].Name().compare(aOwn[i].Name(), Qt::CaseInsensitive) == 0)
                throw EQeltError(
                    QString(PropBaseMsg::PropDeclaredTwice).arg(aClassName, aOwn[j].Name(), aOwn[i].Name()));
    // The parent's table is already merged with its own ancestors, so one copy brings in the whole
    // chain.
    if (aParent)
        fProps = aParent->fProps;
    // Inherited A, B, C with own B, D gives A, the new B, C, D.
    for (const TPropInfo &own : aOwn) {
        qsizetype i = 0;
        while (i < fProps.size() && fProps[i].Name().compare(own.Name(), Qt::CaseInsensitive) != 0)
            ++i;
        if (i < fProps.size())
            fProps[i] = own; // declared again: keeps the ancestor's position
        else
            fProps.append(own);
    }
    fNames.reserve(fProps.size());
    fIndex.reserve(size_t(fProps.size()));
    // Indexed only after the merge, when the positions stored in fIndex are final.
    for (qsizetype i = 0; i < fProps.size(); ++i) {
        fNames.append(fProps[i].Name());
        fIndex.emplace(QStringView(fProps[i].Name()), int(i));
    }
}

const TPropInfo *TPropClassInfo::Find(QStringView aName) const
{
    const auto it = fIndex.find(aName);
    return it == fIndex.end() ? nullptr : &fProps[it->second];
}

// Compares addresses, which works because StaticPropClass keeps one table per class; a class
// counts as inheriting from itself.
bool TPropClassInfo::InheritsFrom(const TPropClassInfo &aOther) const
{
    for (const TPropClassInfo *c = this; c; c = c->fParent)
        if (c == &aOther)
            return true;
    return false;
}

namespace {

QList<TPropClassEntry> &PropClassList()
{
    // Function-local because registrars run during static initialisation, in no fixed order across
    // source files; the first call creates the list.
    static QList<TPropClassEntry> list;
    return list;
}

} // namespace

const QList<TPropClassEntry> &RegisteredPropClasses()
{
    return PropClassList();
}

void RegisterPropClass(const TPropClassEntry &aEntry)
{
    PropClassList().append(aEntry);
}

namespace PropValue {

qint64 TextToInt(const QString &aText, qint64 aMin, qint64 aMax)
{
    bool ok = false;
    // Base 10 is fixed, so 0x1F is refused; a number beyond 64 bits also fails here and is
    // reported as not an integer.
    const qint64 v = aText.toLongLong(&ok, 10);
    if (!ok)
        throw EQeltError(QString(PropBaseMsg::NotInteger).arg(aText));
    // A value that does not fit the property is refused, never cut to the field's width.
    if (v < aMin || v > aMax)
        throw EQeltError(QString(PropBaseMsg::OutOfRange).arg(aText).arg(aMin).arg(aMax));
    return v;
}

bool TextToBool(const QString &aText)
{
    // Only True and False, in any letter case, pass; 1 or yes raises the error from TextToEnum.
    const int v = TextToEnum(aText, *TPropTraits<bool>::Enum());
    return v == 1;
}

double TextToFloat(const QString &aText)
{
    QString t = aText;
    // 2,5 reads as 2.5, while 1,234.5 becomes 1.234.5 and is refused.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        throw EQeltError(QString(PropBaseMsg::NotFloat).arg(aText));
    return v;
}

int TextToEnum(const QString &aText, const TEnumInfo &aEnum)
{
    // Most enumerations are short: a scan that folds letter case in place beats building a
    // lower-case copy for the hash.
    int v = -1;
    if (aEnum.Count() <= 32) {
        const QStringList &names = aEnum.Names();
        for (int i = 0; i < aEnum.Count() && v < 0; ++i)
            if (names[i].compare(aText, Qt::CaseInsensitive) == 0)
                v = i;
    } else {
        v = aEnum.FindOrdinal(aText);
    }
    if (v < 0)
        throw EQeltError(QString(PropBaseMsg::NotEnumValue).arg(aText, aEnum.TypeName()));
    return v;
}

QString FloatToText(double aValue)
{
    // Fifteen significant digits keep 0.1 as 0.1 instead of exposing its binary rounding; the last
    // bits of a computed value may be lost.
    return QString::number(aValue, 'g', 15);
}

QString EnumToText(int aOrdinal, const TEnumInfo &aEnum)
{
    // An ordinal without a name reads as its number, such as 7 among five names, instead of
    // indexing past the list.
    if (aOrdinal < 0 || aOrdinal >= aEnum.Count())
        return QString::number(aOrdinal);
    return aEnum.Names()[aOrdinal];
}

} // namespace PropValue

const TEnumInfo *TPropTraits<bool>::Enum()
{
    // The order matters: TextToBool takes ordinal 1 as true.
    static const TEnumInfo info(QStringLiteral("Boolean"), {QStringLiteral("False"), QStringLiteral("True")});
    return &info;
}
