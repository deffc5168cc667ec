#pragma once
// Value-text conversions of published properties: for each value type, its kind and enumeration in
// the descriptor and its conversion to and from text (see PropertyInfo.h for the texts).
#include "property_model/PropertyInfo.h"

#include <QtGlobal>

#include <limits>
#include <type_traits>

namespace PropValue {

// Each raises EQeltError with a readable text when aText is no value of the type.
qint64 TextToInt(const QString &aText, qint64 aMin, qint64 aMax);
bool TextToBool(const QString &aText);
double TextToFloat(const QString &aText);
int TextToEnum(const QString &aText, const TEnumInfo &aEnum);

QString FloatToText(double aValue);
QString EnumToText(int aOrdinal, const TEnumInfo &aEnum);

} // namespace PropValue

// Conversion of one value type to and from text; Kind and Enum describe it in the descriptor.
template <class T>
struct TPropTraits;

template <>
struct TPropTraits<QString>
{
    static constexpr TPropKind Kind = TPropKind::Text;
    static const TEnumInfo *Enum() { return nullptr; }
    static QString ToText(const QString &v) { return v; }
    static QString FromText(const QString &t) { return t; }
};

template <class T, TPropKind K>
struct TPropIntTraits
{
    static constexpr TPropKind Kind = K;
    static const TEnumInfo *Enum() { return nullptr; }
    static QString ToText(T v) { return QString::number(v); }
    static T FromText(const QString &t)
    {
        return T(
            PropValue::TextToInt(t, qint64(std::numeric_limits<T>::min()), qint64(std::numeric_limits<T>::max())));
    }
};

template <>
struct TPropTraits<qint32> : TPropIntTraits<qint32, TPropKind::Integer>
{};
template <>
struct TPropTraits<qint64> : TPropIntTraits<qint64, TPropKind::Int64>
{};
template <>
struct TPropTraits<quint32> : TPropIntTraits<quint32, TPropKind::Cardinal>
{};
template <>
struct TPropTraits<quint16> : TPropIntTraits<quint16, TPropKind::Word>
{};
template <>
struct TPropTraits<quint8> : TPropIntTraits<quint8, TPropKind::Byte>
{};

template <>
struct TPropTraits<bool>
{
    static constexpr TPropKind Kind = TPropKind::Boolean;
    static const TEnumInfo *Enum();
    static QString ToText(bool v) { return v ? QStringLiteral("True") : QStringLiteral("False"); }
    static bool FromText(const QString &t) { return PropValue::TextToBool(t); }
};

template <>
struct TPropTraits<double>
{
    static constexpr TPropKind Kind = TPropKind::Float;
    static const TEnumInfo *Enum() { return nullptr; }
    static QString ToText(double v) { return PropValue::FloatToText(v); }
    static double FromText(const QString &t) { return PropValue::TextToFloat(t); }
};

template <NamedEnumeration E>
struct TPropTraits<E>
{
    static constexpr TPropKind Kind = TPropKind::Enum;
    static const TEnumInfo *Enum() { return &EnumInfo<E>(); }
    static QString ToText(E v) { return PropValue::EnumToText(int(v), EnumInfo<E>()); }
    static E FromText(const QString &t) { return E(PropValue::TextToEnum(t, EnumInfo<E>())); }
};
