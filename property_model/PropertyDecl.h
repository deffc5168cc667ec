#pragma once
// The declaration of published properties: one line per property in the class body makes the
// property's accessors and declares its entry in the class's table, so the two cannot disagree.
// One line in the class's .cpp builds the table and enters the class in the list of every
// property class:
//   QELT_PROP_DEFINE(TPropPanelContact);
// so the table's code is compiled once, there, and never in the files that include the class. A
// class without a .cpp of its own has its QELT_PROP_DEFINE in the .cpp of its unit. The forms and
// an example class are at the top of PropertyComponent.h; this file is the machinery.
//
// How a class finds its own declarations: each declaration declares, and never defines, an overload
//   static TDecl<n, Class, Type, &Class::GetX, &Class::SetX, "X", "Key"> QeltPropAt(TRank<n>);
// whose return type carries all the table needs of the property. n is its line counted from the
// class's QELT_PROP_CLASS line, and TRank<n> derives from TRank<n - 1>. Called with TRank<m>,
// overload resolution prefers the nearest base, that is the declaration with the largest n <= m;
// QELT_PROP_DEFINE collects the table by walking down from the largest n, once, when the table is
// first built. Line numbers are the same in every file that includes a class, so the class reads
// the same everywhere. Hence: one declaration per line, at most kMaxLines lines below
// QELT_PROP_CLASS (both checked while compiling). A declaration is a type only: a file that merely
// includes the class makes no code for it.
//
// How a class finds its parent's table: QELT_PROP_CLASS declares a friend
//   Class *QeltPropAncestor(const Class *, TNotSelf<Class>);
// A call with (const C *, TAncestorQuery<C>) finds, by argument-dependent lookup, the friends of
// C and of all its bases; C's own is not viable (TNotSelf<C> refuses TAncestorQuery<C>), and of
// the others the nearest base wins. So the parent is never written twice. (The call is only ever
// named in decltype: the friends have no bodies.)
//
// A forgotten QELT_PROP_DEFINE does not build. QELT_PROP_CLASS declares the class's
// StaticPropClass() and its PropClass() override, and only QELT_PROP_DEFINE defines them; the
// class's vtable refers to PropClass(), and PropClass() being the class's first virtual function
// the vtable is made only beside it. Making an object of the class, or defining a descendant,
// therefore fails to link ("undefined reference to `vtable for TPropX'", or to
// "TPropX::StaticPropClass()"); QELT_PROP_DEFINE of a class without a QELT_PROP_CLASS line of its
// own fails to compile.
#include "property_model/PropertyInfo.h"
#include "property_model/PropertyValue.h"

#include <QString>

#include <cstddef>
#include <memory>
#include <type_traits>

class TPropBase;

namespace PropDecl {

inline constexpr int kMaxLines = 640;

template <int N>
struct TRank : TRank<N - 1>
{};
template <>
struct TRank<0>
{};
template <int N>
using TSlot = std::integral_constant<int, N>;

// The slot of a declaration on line aOffset below its class's QELT_PROP_CLASS line.
template <int aOffset>
consteval int Slot()
{
    static_assert(aOffset > 0 && aOffset < kMaxLines,
                  "a published property is declared on a line of its own below QELT_PROP_CLASS of its "
                  "class, at most kMaxLines lines below it");
    return aOffset > 0 && aOffset < kMaxLines ? aOffset : 1;
}

// A property's name or key, as a template argument.
template <std::size_t N>
struct TLit
{
    char Text[N];
    consteval TLit(const char (&aText)[N])
    {
        for (std::size_t i = 0; i < N; ++i)
            Text[i] = aText[i];
    }
    QString ToString() const { return QString::fromLatin1(Text, qsizetype(N - 1)); }
};

// One declaration of class C: slot aSlot, value type T, the typed getter aGet and setter aSet (null
// for a read-only property), name and key. Only QELT_PROP_DEFINE makes its descriptor.
template <int aSlot, class C, class T, auto aGet, auto aSet, TLit aName, TLit aKey>
struct TDecl : TSlot<aSlot>
{
    // Through the typed accessors, so the hooks run as in typed access.
    static QString Read(TPropBase &aObj) { return TPropTraits<T>::ToText((static_cast<C &>(aObj).*aGet)()); }
    static void Write(TPropBase &aObj, const QString &aText)
    {
        (static_cast<C &>(aObj).*aSet)(TPropTraits<T>::FromText(aText));
    }
    static TPropInfo Info()
    {
        TPropInfo::TWriteFn write = nullptr;
        if constexpr (!std::is_null_pointer_v<decltype(aSet)>)
            write = &Write;
        return TPropInfo(aName.ToString(), aKey.ToString(), TPropTraits<T>::Kind, TPropTraits<T>::Enum(), &Read,
                         write);
    }
};

template <class C, int M>
void CollectUpTo(QList<TPropInfo> &aOwn)
{
    using TFound = decltype(C::QeltPropAt(TRank<M>{}));
    if constexpr (TFound::value > 0) {
        CollectUpTo<C, TFound::value - 1>(aOwn);
        aOwn.append(TFound::Info());
    }
}

// Class C's own descriptors, in declaration order.
template <class C>
QList<TPropInfo> Collect()
{
    QList<TPropInfo> own;
    CollectUpTo<C, kMaxLines - 1>(own);
    return own;
}

template <class T>
struct TAncestorQuery
{};
template <class K>
struct TNotSelf
{
    template <class T>
    requires(!std::is_same_v<T, K>) TNotSelf(TAncestorQuery<T>) {}
};
// The nearest base of C that declared QELT_PROP_CLASS (TPropBase at the root).
template <class C>
using TParentOf =
    std::remove_pointer_t<decltype(QeltPropAncestor(static_cast<const C *>(nullptr), TAncestorQuery<C>{}))>;

// A fresh object of C without owner, for checks over every class.
template <class C>
std::unique_ptr<TPropBase> Create()
{
    return std::make_unique<C>();
}

using TCreateFn = std::unique_ptr<TPropBase> (*)();

// The factory of C, or null when C cannot be made without arguments (abstract, or given its
// dependencies through its constructor).
template <class C>
constexpr TCreateFn Creator()
{
    if constexpr (!std::is_abstract_v<C> && std::is_default_constructible_v<C>)
        return &Create<C>;
    else
        return nullptr;
}

struct TRegistrar
{
    TRegistrar(const TPropClassInfo &(*aInfo)(), TCreateFn aCreate)
    {
        RegisterPropClass(TPropClassEntry{aInfo, aCreate});
    }
};

} // namespace PropDecl

// --- The class line (first in the class body) ---

#define QELT_PROP_CLASS(Class) \
public: \
    static const TPropClassInfo &StaticPropClass(); \
    const TPropClassInfo &PropClass() const override; \
    using QeltSelf = Class; \
    static constexpr int QeltPropLine = __LINE__; \
    static PropDecl::TSlot<0> QeltPropAt(PropDecl::TRank<0>); \
    friend Class *QeltPropAncestor(const Class *, PropDecl::TNotSelf<Class>); \
    void QeltPropCheckClassLine() const \
    { \
        static_assert(std::is_same_v<std::remove_cvref_t<decltype(*this)>, Class>, \
                      "QELT_PROP_CLASS names the class it stands in"); \
    } \
\
private:

// --- The define line (in the class's .cpp, or the .cpp of its unit) ---

#define QELT_PROP_JOIN2_(a, b) a##b
#define QELT_PROP_JOIN_(a, b) QELT_PROP_JOIN2_(a, b)

#define QELT_PROP_DEFINE(Class) \
    static_assert(std::is_same_v<Class::QeltSelf, Class>, \
                  "QELT_PROP_DEFINE names a class with a QELT_PROP_CLASS line of its own"); \
    const TPropClassInfo &Class::StaticPropClass() \
    { \
        static const TPropClassInfo info(QStringLiteral(#Class), &PropDecl::TParentOf<Class>::StaticPropClass(), \
                                         PropDecl::Collect<Class>(), typeid(Class)); \
        return info; \
    } \
    const TPropClassInfo &Class::PropClass() const \
    { \
        return StaticPropClass(); \
    } \
    static const PropDecl::TRegistrar QELT_PROP_JOIN_(qeltPropRegistrar_, __LINE__)(&Class::StaticPropClass, \
                                                                                    PropDecl::Creator<Class>())

// --- Building blocks of the declaration forms ---

#define QELT_PROP_CHECK_CLASS_() \
    static_assert(std::is_same_v<std::remove_cvref_t<decltype(*this)>, QeltSelf>, \
                  "a class that publishes properties starts with QELT_PROP_CLASS(itself)")

// aSetter: &QeltSelf::SetX, or nullptr for a read-only property.
#define QELT_PROP_SLOT_(Line, Type, Name, Key, Setter) \
    static PropDecl::TDecl<PropDecl::Slot<Line - QeltPropLine>(), QeltSelf, Type, &QeltSelf::Get##Name, Setter, \
                           #Name, Key> \
        QeltPropAt(PropDecl::TRank<PropDecl::Slot<Line - QeltPropLine>()>);

#define QELT_PUBLISHED_FIELD_(Line, Type, Name, Key, ...) \
protected: \
    Type f##Name{__VA_ARGS__}; \
\
public: \
    Type Get##Name() \
    { \
        QELT_PROP_CHECK_CLASS_(); \
        return GetField(f##Name, QStringLiteral(Key)); \
    } \
    void Set##Name(const Type &aValue) \
    { \
        SetField(f##Name, aValue, QStringLiteral(Key)); \
    } \
    QELT_PROP_SLOT_(Line, Type, Name, Key, &QeltSelf::Set##Name)

#define QELT_PUBLISHED_RW_(Line, Type, Name, Key) \
public: \
    Type Get##Name() \
    { \
        QELT_PROP_CHECK_CLASS_(); \
        BeforeGetProperty(QStringLiteral(Key)); \
        return Read##Name(); \
    } \
    void Set##Name(const Type &aValue) \
    { \
        TPropSetHook hook(*this, QStringLiteral(Key)); \
        [&](auto &aSelf) { \
            if constexpr (requires { aSelf.Write##Name(aValue, hook); }) \
                aSelf.Write##Name(aValue, hook); \
            else \
                aSelf.Write##Name(aValue); \
        }(*this); \
        hook.Run(); \
    } \
    QELT_PROP_SLOT_(Line, Type, Name, Key, &QeltSelf::Set##Name)

// --- The declaration forms (see PropertyComponent.h) ---

#define QELT_PUBLISHED(Type, Name, ...) QELT_PUBLISHED_FIELD_(__LINE__, Type, Name, #Name, __VA_ARGS__)
#define QELT_PUBLISHED_KEY(Type, Name, Key, ...) QELT_PUBLISHED_FIELD_(__LINE__, Type, Name, Key, __VA_ARGS__)
#define QELT_PUBLISHED_RW(Type, Name) QELT_PUBLISHED_RW_(__LINE__, Type, Name, #Name)
#define QELT_PUBLISHED_RW_KEY(Type, Name, Key) QELT_PUBLISHED_RW_(__LINE__, Type, Name, Key)

#define QELT_PROP_READ_GETTER_(Type, Name) \
public: \
    Type Get##Name() \
    { \
        QELT_PROP_CHECK_CLASS_(); \
        return Read##Name(); \
    }

#define QELT_PUBLISHED_READONLY(Type, Name) \
    QELT_PROP_READ_GETTER_(Type, Name) \
    QELT_PROP_SLOT_(__LINE__, Type, Name, #Name, nullptr)

#define QELT_PUBLISHED_UNHOOKED(Type, Name) \
    QELT_PROP_READ_GETTER_(Type, Name) \
    void Set##Name(const Type &aValue) \
    { \
        Write##Name(aValue); \
    } \
    QELT_PROP_SLOT_(__LINE__, Type, Name, #Name, &QeltSelf::Set##Name)

// Hooked getter; the hand-written WriteX(v) is the whole setter and runs no setter hook: for a setter
// that tells its owner itself.
#define QELT_PUBLISHED_GET_HOOKED(Type, Name) \
public: \
    Type Get##Name() \
    { \
        QELT_PROP_CHECK_CLASS_(); \
        BeforeGetProperty(QStringLiteral(#Name)); \
        return Read##Name(); \
    } \
    void Set##Name(const Type &aValue) \
    { \
        Write##Name(aValue); \
    } \
    QELT_PROP_SLOT_(__LINE__, Type, Name, #Name, &QeltSelf::Set##Name)
