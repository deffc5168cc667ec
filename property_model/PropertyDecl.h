#pragma once
// The declaration of published properties: one line per property in the class body makes the
// property's accessors and its entry in the class's table, so the two cannot disagree. The forms
// and an example class are at the top of PropertyComponent.h; this file is the machinery.
//
// How a class finds its own declarations: each declaration declares an overload
//   static TSlot<n> QeltPropAt(TRank<n>);
// where n is its line counted from the class's QELT_PROP_CLASS line, and TRank<n> derives from
// TRank<n - 1>. Called with TRank<m>, overload resolution prefers the nearest base, that is the
// declaration with the largest n <= m; the table is collected by walking down from the largest
// n, once, when the class's table is first built. Line numbers are the same in every file that
// includes a class, so the class reads the same everywhere. Hence: one declaration per line, at
// most kMaxLines lines below QELT_PROP_CLASS (both checked while compiling).
//
// How a class finds its parent's table: QELT_PROP_CLASS declares a friend
//   Class *QeltPropAncestor(const Class *, TNotSelf<Class>);
// A call with (const C *, TAncestorQuery<C>) finds, by argument-dependent lookup, the friends of
// C and of all its bases; C's own is not viable (TNotSelf<C> refuses TAncestorQuery<C>), and of
// the others the nearest base wins. So the parent is never written twice.
#include "property_model/PropertyInfo.h"
#include "property_model/PropertyValue.h"

#include <QString>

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

template <class C, int M>
void CollectUpTo(QList<TPropInfo> &aOwn)
{
    constexpr int slot = decltype(C::QeltPropAt(TRank<M>{}))::value;
    if constexpr (slot > 0) {
        CollectUpTo<C, slot - 1>(aOwn);
        aOwn.append(C::QeltPropInfo(TSlot<slot>{}));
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

template <class T>
TPropInfo MakeInfo(const QString &aName, const QString &aKey, TPropInfo::TReadFn aRead, TPropInfo::TWriteFn aWrite)
{
    return TPropInfo(aName, aKey, TPropTraits<T>::Kind, TPropTraits<T>::Enum(), aRead, aWrite);
}

// A fresh object of C without owner, for checks over every class.
template <class C>
std::unique_ptr<TPropBase> Create()
{
    return std::make_unique<C>();
}

using TCreateFn = std::unique_ptr<TPropBase> (*)();

// The factory of C, or null when C cannot be made without arguments (abstract, or given its
// dependencies through its constructor). Asked at start-up, when C is complete.
template <class C>
TCreateFn Creator()
{
    if constexpr (!std::is_abstract_v<C> && std::is_default_constructible_v<C>)
        return &Create<C>;
    else
        return nullptr;
}

struct TRegistrar
{
    TRegistrar(const TPropClassInfo &(*aInfo)(), TCreateFn (*aCreator)())
    {
        RegisterPropClass(TPropClassEntry{aInfo, aCreator()});
    }
};

} // namespace PropDecl

// --- The class line ---

#define QELT_PROP_CLASS(Class) \
public: \
    static const TPropClassInfo &StaticPropClass() \
    { \
        static const TPropClassInfo info(QStringLiteral(#Class), &PropDecl::TParentOf<Class>::StaticPropClass(), \
                                         PropDecl::Collect<Class>(), typeid(Class)); \
        return info; \
    } \
    const TPropClassInfo &PropClass() const override \
    { \
        static_assert(std::is_same_v<std::remove_cvref_t<decltype(*this)>, Class>, \
                      "QELT_PROP_CLASS names the class it stands in"); \
        (void)&QeltPropRegistration; \
        return StaticPropClass(); \
    } \
    using QeltSelf = Class; \
    static constexpr int QeltPropLine = __LINE__; \
    static PropDecl::TSlot<0> QeltPropAt(PropDecl::TRank<0>); \
    [[maybe_unused]] friend Class *QeltPropAncestor(const Class *, PropDecl::TNotSelf<Class>) \
    { \
        return nullptr; \
    } \
    inline static const PropDecl::TRegistrar QeltPropRegistration{&Class::StaticPropClass, \
                                                                  &PropDecl::Creator<Class>}; \
\
private:

// --- Building blocks of the declaration forms ---

#define QELT_PROP_CHECK_CLASS_() \
    static_assert(std::is_same_v<std::remove_cvref_t<decltype(*this)>, QeltSelf>, \
                  "a class that publishes properties starts with QELT_PROP_CLASS(itself)")

#define QELT_PROP_SLOT_(Line, Type, Name, Key, WriteFn) \
    static PropDecl::TSlot<PropDecl::Slot<Line - QeltPropLine>()> QeltPropAt( \
        PropDecl::TRank<PropDecl::Slot<Line - QeltPropLine>()>); \
    static TPropInfo QeltPropInfo(PropDecl::TSlot<PropDecl::Slot<Line - QeltPropLine>()>) \
    { \
        return PropDecl::MakeInfo<Type>( \
            QStringLiteral(#Name), QStringLiteral(Key), \
            [](TPropBase &aObj) { return TPropTraits<Type>::ToText(static_cast<QeltSelf &>(aObj).Get##Name()); }, \
            WriteFn); \
    }

#define QELT_PROP_WRITE_FN_(Type, Name) \
    [](TPropBase &aObj, const QString &aText) { \
        static_cast<QeltSelf &>(aObj).Set##Name(TPropTraits<Type>::FromText(aText)); \
    }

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
    QELT_PROP_SLOT_(Line, Type, Name, Key, QELT_PROP_WRITE_FN_(Type, Name))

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
    QELT_PROP_SLOT_(Line, Type, Name, Key, QELT_PROP_WRITE_FN_(Type, Name))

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
    QELT_PROP_SLOT_(__LINE__, Type, Name, #Name, QELT_PROP_WRITE_FN_(Type, Name))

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
    QELT_PROP_SLOT_(__LINE__, Type, Name, #Name, QELT_PROP_WRITE_FN_(Type, Name))
