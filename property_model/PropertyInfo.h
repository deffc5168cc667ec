#pragma once
// Published-property descriptors of the property objects.
//
// Every property class declares its published properties once, in a table: name, value type,
// and either the backing field or the getter/setter pair, plus the enumeration for enumerated
// properties. The table of a class holds its ancestors' properties first, in declaration order,
// and is built once per class on first use (a function-local static), never per object.
// By-name access to any property as text (`TPropBase::GetPropValue`/`SetPropValue`) runs through
// these descriptors and through the same hooks as the typed accessors.
//
// Value texts: an enumerated value is its identifier (Booleans "False"/"True"), integers are
// decimal, floating-point numbers use "." as decimal separator, text is itself.
#include "property_model/EnumInfo.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstring>
#include <initializer_list>
#include <type_traits>
#include <unordered_map>

class TPropBase;

// The value type of a published property.
enum class TPropKind : unsigned char { Text, Integer, Int64, Cardinal, Word, Byte, Boolean, Enum, Float };

// Case-insensitive hashing and equality of property names, for the per-class name index.
struct TPropNameHash
{
    size_t operator()(QStringView aName) const noexcept;
};
struct TPropNameEqual
{
    bool operator()(QStringView a, QStringView b) const noexcept
    {
        return a.compare(b, Qt::CaseInsensitive) == 0;
    }
};

// One published property of a class.
class TPropInfo
{
public:
    using TReadFn = QString (*)(TPropBase &aObj, const TPropInfo &aInfo);
    using TWriteFn = void (*)(TPropBase &aObj, const TPropInfo &aInfo, const QString &aText);

    const QString &Name() const { return fName; }
    // The name the property's accessors hand to the hooks; the property name unless declared.
    const QString &Key() const { return fKey; }
    TPropKind Kind() const { return fKind; }
    const TEnumInfo *Enum() const { return fEnum; }
    bool IsReadOnly() const { return fWrite == nullptr; }

    // Through the property's getter (so the getter hook runs); the value as text.
    QString Read(TPropBase &aObj) const { return fRead(aObj, *this); }
    // Converts aText to the property's type (raises EQeltError when it does not convert or the
    // property is read-only) and stores it through the property's setter (so the setter hook runs).
    void Write(TPropBase &aObj, const QString &aText) const;

    // Storage of the type-erased member pointer(s); read back by the typed read/write functions.
    template<class P>
    P Access(int aSlot = 0) const
    {
        static_assert(sizeof(P) <= kSlotSize && std::is_trivially_copyable_v<P>);
        P p;
        std::memcpy(&p, fAccess + aSlot * kSlotSize, sizeof(P));
        return p;
    }

    static constexpr size_t kSlotSize = 16;

    // Used by the Published() factories below.
    TPropInfo(QStringView aName, QStringView aKey, TPropKind aKind, const TEnumInfo *aEnum,
              TReadFn aRead, TWriteFn aWrite);
    template<class P>
    void SetAccess(int aSlot, P aPtr)
    {
        static_assert(sizeof(P) <= kSlotSize && std::is_trivially_copyable_v<P>);
        std::memcpy(fAccess + aSlot * kSlotSize, &aPtr, sizeof(P));
    }

private:
    QString fName;
    QString fKey;
    TPropKind fKind;
    const TEnumInfo *fEnum;
    TReadFn fRead;
    TWriteFn fWrite;
    alignas(8) unsigned char fAccess[2 * kSlotSize] = {};
};

// The published properties of one class, ancestors' first. A property declared again in a
// descendant keeps the ancestor's position and takes the descendant's descriptor.
class TPropClassInfo
{
public:
    TPropClassInfo(const QString &aClassName, const TPropClassInfo *aParent,
                   std::initializer_list<TPropInfo> aOwn);
    TPropClassInfo(const TPropClassInfo &) = delete;
    TPropClassInfo &operator=(const TPropClassInfo &) = delete;

    const QString &ClassName() const { return fClassName; }
    const TPropClassInfo *Parent() const { return fParent; }
    int Count() const { return int(fProps.size()); }
    const TPropInfo &At(int aIdx) const { return fProps[aIdx]; }
    // The property of that name (letter case ignored), or nullptr.
    const TPropInfo *Find(QStringView aName) const;
    // Every property name in declaration order, ancestors first.
    const QStringList &Names() const { return fNames; }
    // Whether this class is aOther or descends from it.
    bool InheritsFrom(const TPropClassInfo &aOther) const;

private:
    QString fClassName;
    const TPropClassInfo *fParent;
    QList<TPropInfo> fProps;
    QStringList fNames;
    std::unordered_map<QStringView, int, TPropNameHash, TPropNameEqual> fIndex;
};

// Declares the descriptor table of a property class. Put it first in the class body (the access
// after it is private); define `const TPropClassInfo &Class::StaticPropClass()` in the .cpp with
// the QELT_PROP_TABLE macro (or by hand: a function-local static TPropClassInfo). Every class,
// even one that adds no property, declares its table, so that its objects report its class name.
#define QELT_PROP_CLASS(Class)                                                                   \
public:                                                                                          \
    static const TPropClassInfo &StaticPropClass();                                              \
    const TPropClassInfo &PropClass() const override { return Class::StaticPropClass(); }         \
                                                                                                 \
private:

#define QELT_PROP_TABLE(Class, Parent, ...)                                                      \
    const TPropClassInfo &Class::StaticPropClass()                                               \
    {                                                                                            \
        static const TPropClassInfo info(QStringLiteral(#Class), &Parent::StaticPropClass(),    \
                                         {__VA_ARGS__});                                          \
        return info;                                                                             \
    }

// Declares a published property backed by a field `fX` (initialised from the optional last
// arguments): `GetX()` runs the getter hook and returns the field, `SetX(v)` stores the field and
// runs the setter hook. The field is protected; the access after the macro is public.
//   QELT_PUBLISHED(TNoYes, Printer, No);
//   QELT_PUBLISHED_KEY(TCountry, Marketplace, "MarketPlace", US);   // hooks get another key
#define QELT_PUBLISHED_KEY(Type, Name, Key, ...)                                                 \
protected:                                                                                       \
    Type f##Name{__VA_ARGS__};                                                                   \
                                                                                                 \
public:                                                                                          \
    Type Get##Name() { return GetField(f##Name, QStringLiteral(Key)); }                          \
    void Set##Name(const Type &aValue) { SetField(f##Name, aValue, QStringLiteral(Key)); }

#define QELT_PUBLISHED(Type, Name, ...) QELT_PUBLISHED_KEY(Type, Name, #Name, __VA_ARGS__)

// The Published(...) factories that build the table entries are in PropertyValue.h, which
// PropertyComponent.h includes after TPropBase.
