#pragma once
// Value-text conversions of published properties and the Published(...) factories that build the
// entries of a class's descriptor table. Included by PropertyComponent.h after TPropBase.
//
//   Published(u"Panel_Name", &TPropX::fPanel_Name)                  field; key = name
//   Published(u"Marketplace", &TPropX::fMarketplace, u"MarketPlace")  field; hooks get another key
//   Published(u"IDC_Class", &TPropX::GetIDC_Class, &TPropX::SetIDC_Class)  getter/setter pair
//   Published(u"InputCount", &TPropX::GetInputCount)                 read-only
//
// A field entry reads as "getter hook, then the field" and writes as "store the field, then the
// setter hook", exactly what the QELT_PUBLISHED accessors do. A class whose setter does more
// (an indexed event, a virtual setter, a side effect) names its accessor pair instead; those
// accessors run the hooks themselves.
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
template<class T>
struct TPropTraits;

template<>
struct TPropTraits<QString>
{
    static constexpr TPropKind Kind = TPropKind::Text;
    static const TEnumInfo *Enum() { return nullptr; }
    static QString ToText(const QString &v) { return v; }
    static QString FromText(const QString &t) { return t; }
};

template<class T, TPropKind K>
struct TPropIntTraits
{
    static constexpr TPropKind Kind = K;
    static const TEnumInfo *Enum() { return nullptr; }
    static QString ToText(T v) { return QString::number(v); }
    static T FromText(const QString &t)
    {
        return T(PropValue::TextToInt(t, qint64(std::numeric_limits<T>::min()),
                                      qint64(std::numeric_limits<T>::max())));
    }
};

template<> struct TPropTraits<qint32> : TPropIntTraits<qint32, TPropKind::Integer> {};
template<> struct TPropTraits<qint64> : TPropIntTraits<qint64, TPropKind::Int64> {};
template<> struct TPropTraits<quint32> : TPropIntTraits<quint32, TPropKind::Cardinal> {};
template<> struct TPropTraits<quint16> : TPropIntTraits<quint16, TPropKind::Word> {};
template<> struct TPropTraits<quint8> : TPropIntTraits<quint8, TPropKind::Byte> {};

template<>
struct TPropTraits<bool>
{
    static constexpr TPropKind Kind = TPropKind::Boolean;
    static const TEnumInfo *Enum();
    static QString ToText(bool v) { return v ? QStringLiteral("True") : QStringLiteral("False"); }
    static bool FromText(const QString &t) { return PropValue::TextToBool(t); }
};

template<>
struct TPropTraits<double>
{
    static constexpr TPropKind Kind = TPropKind::Float;
    static const TEnumInfo *Enum() { return nullptr; }
    static QString ToText(double v) { return PropValue::FloatToText(v); }
    static double FromText(const QString &t) { return PropValue::TextToFloat(t); }
};

template<NamedEnumeration E>
struct TPropTraits<E>
{
    static constexpr TPropKind Kind = TPropKind::Enum;
    static const TEnumInfo *Enum() { return &EnumInfo<E>(); }
    static QString ToText(E v) { return PropValue::EnumToText(int(v), EnumInfo<E>()); }
    static E FromText(const QString &t) { return E(PropValue::TextToEnum(t, EnumInfo<E>())); }
};

namespace PropDetail {

template<class T>
QString FieldRead(TPropBase &aObj, const TPropInfo &aInfo)
{
    const auto field = aInfo.Access<T TPropBase::*>();
    aObj.BeforeGetProperty(aInfo.Key());
    return TPropTraits<T>::ToText(aObj.*field);
}

template<class T>
void FieldWrite(TPropBase &aObj, const TPropInfo &aInfo, const QString &aText)
{
    const auto field = aInfo.Access<T TPropBase::*>();
    aObj.*field = TPropTraits<T>::FromText(aText);
    aObj.AfterSetProperty(aInfo.Key());
}

template<class G>
QString GetterRead(TPropBase &aObj, const TPropInfo &aInfo)
{
    using T = std::decay_t<G>;
    const auto get = aInfo.Access<G (TPropBase::*)()>(0);
    return TPropTraits<T>::ToText((aObj.*get)());
}

template<class S>
void SetterWrite(TPropBase &aObj, const TPropInfo &aInfo, const QString &aText)
{
    using T = std::decay_t<S>;
    const auto set = aInfo.Access<void (TPropBase::*)(S)>(1);
    (aObj.*set)(TPropTraits<T>::FromText(aText));
}

} // namespace PropDetail

// A published property backed by the field aField of class C.
template<class C, class T>
TPropInfo Published(QStringView aName, T C::*aField, QStringView aKey = {})
{
    static_assert(std::is_base_of_v<TPropBase, C>, "a published field belongs to a property class");
    using Tr = TPropTraits<T>;
    TPropInfo info(aName, aKey, Tr::Kind, Tr::Enum(), &PropDetail::FieldRead<T>,
                   &PropDetail::FieldWrite<T>);
    info.SetAccess(0, static_cast<T TPropBase::*>(aField));
    return info;
}

// A published property read by aGet and written by aSet; both run the hooks themselves.
template<class C, class G, class S>
TPropInfo Published(QStringView aName, G (C::*aGet)(), void (C::*aSet)(S), QStringView aKey = {})
{
    static_assert(std::is_base_of_v<TPropBase, C>, "a published accessor belongs to a property class");
    static_assert(std::is_same_v<std::decay_t<G>, std::decay_t<S>>, "getter and setter types differ");
    using Tr = TPropTraits<std::decay_t<G>>;
    TPropInfo info(aName, aKey, Tr::Kind, Tr::Enum(), &PropDetail::GetterRead<G>,
                   &PropDetail::SetterWrite<S>);
    info.SetAccess(0, static_cast<G (TPropBase::*)()>(aGet));
    info.SetAccess(1, static_cast<void (TPropBase::*)(S)>(aSet));
    return info;
}

// A read-only published property.
template<class C, class G>
TPropInfo Published(QStringView aName, G (C::*aGet)(), QStringView aKey = {})
{
    static_assert(std::is_base_of_v<TPropBase, C>, "a published accessor belongs to a property class");
    using Tr = TPropTraits<std::decay_t<G>>;
    TPropInfo info(aName, aKey, Tr::Kind, Tr::Enum(), &PropDetail::GetterRead<G>, nullptr);
    info.SetAccess(0, static_cast<G (TPropBase::*)()>(aGet));
    return info;
}
