#pragma once
// Published-property descriptors of the property objects, and the list of every property class.
//
// A property class declares each published property once, in its class body (PropertyDecl.h);
// the declaration makes the typed accessors and the descriptor here (built in the class's .cpp by
// QELT_PROP_DEFINE): name, key handed to the hooks, value type, and the by-name read and write
// through the typed accessors. The table of a class holds its ancestors' properties first, then
// its own in declaration order, and is built once per class on first use (a function-local
// static), never per object. By-name access to any
// property as text (`TPropBase::GetPropValue`/`SetPropValue`) runs through these descriptors and
// therefore through the same accessors and hooks as typed access.
//
// Value texts: an enumerated value is its identifier (Booleans "False"/"True"), integers are
// decimal, floating-point numbers use "." as decimal separator, text is itself.
#include "property_model/EnumInfo.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <typeinfo>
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
    // As QStringView::compare with Qt::CaseInsensitive, with A–Z folded by hand while both texts are
    // ASCII (case folding keeps a text's length).
    bool operator()(QStringView a, QStringView b) const noexcept;
};

// One published property of a class.
class TPropInfo
{
public:
    // Through the typed getter, so the getter hook runs; the value as text.
    using TReadFn = QString (*)(TPropBase &aObj);
    // Through the typed setter, so the setter hook runs; raises EQeltError when aText is no value
    // of the property's type.
    using TWriteFn = void (*)(TPropBase &aObj, const QString &aText);

    // Made by the declarations (PropertyDecl.h); aWrite is null for a read-only property.
    TPropInfo(const QString &aName, const QString &aKey, TPropKind aKind, const TEnumInfo *aEnum, TReadFn aRead,
              TWriteFn aWrite);

    const QString &Name() const { return fName; }
    // The name the property's accessors hand to the hooks: the property name unless declared.
    const QString &Key() const { return fKey; }
    TPropKind Kind() const { return fKind; }
    const TEnumInfo *Enum() const { return fEnum; }
    bool IsReadOnly() const { return fWrite == nullptr; }

    QString Read(TPropBase &aObj) const { return fRead(aObj); }
    // Converts aText to the property's type (raises EQeltError when it does not convert or the
    // property is read-only) and stores it through the property's setter.
    void Write(TPropBase &aObj, const QString &aText) const;

private:
    QString fName;
    QString fKey;
    TPropKind fKind;
    const TEnumInfo *fEnum;
    TReadFn fRead;
    TWriteFn fWrite;
};

// The published properties of one class, ancestors' first. A property declared again in a
// descendant keeps the ancestor's position and takes the descendant's descriptor.
class TPropClassInfo
{
public:
    // aOwn: the class's own declarations, in order. Two of them whose names differ only in letter
    // case are a programming error (EQeltError): by-name access could reach only one of them.
    // aType: the C++ class the table stands for.
    TPropClassInfo(const QString &aClassName, const TPropClassInfo *aParent, const QList<TPropInfo> &aOwn,
                   const std::type_info &aType);
    TPropClassInfo(const TPropClassInfo &) = delete;
    TPropClassInfo &operator=(const TPropClassInfo &) = delete;

    const QString &ClassName() const { return fClassName; }
    const TPropClassInfo *Parent() const { return fParent; }
    const std::type_info &Type() const { return *fType; }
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
    const std::type_info *fType;
    QList<TPropInfo> fProps;
    QStringList fNames;
    std::unordered_map<QStringView, int, TPropNameHash, TPropNameEqual> fIndex;
};

// --- The list of every property class ---

// One property class: its table, and a factory of a fresh object without owner (null for a class
// that cannot be made so: abstract, or without a default constructor).
struct TPropClassEntry
{
    const TPropClassInfo &(*Info)();
    std::unique_ptr<TPropBase> (*Create)();
};

// Every property class whose code the program holds, in no particular order. Each class enters
// it by its QELT_PROP_DEFINE line, during start-up, so checks over all classes need no list of
// their own. (A class whose code the linker left out of a program is not there; the tests link
// the whole core library.)
const QList<TPropClassEntry> &RegisteredPropClasses();
// Adds a class; called by QELT_PROP_DEFINE only.
void RegisterPropClass(const TPropClassEntry &aEntry);
