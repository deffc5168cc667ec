#pragma once
// TPropBase: the base of every property object, a typed window on one configuration record whose
// owner (a panel object, the project object, the users manager …) keeps the real data.
//
// A property class declares each published property once, on a line of its own in the class
// body. That line makes the field (where there is one), the typed accessors GetX/SetX and the
// property's entry in the class's table (PropertyDecl.h); the class's .cpp lists nothing but
// holds the one line that builds the table, QELT_PROP_DEFINE(Class). Table order is
// declaration order, ancestors' properties first; a name declared again in a descendant keeps
// the ancestor's place. The key is the name the accessors hand to the hooks: the property name
// unless declared (some owners match their own spelling, letter case counting).
//
//   class TPropPanelContact : public TPropBase
//   {
//       QELT_PROP_CLASS(TPropPanelContact)      // first in the body; registers the class
//   public:
//       explicit TPropPanelContact(QObject *aOwner = nullptr);   // registers its metadata
//
//       // Field-backed, uniform accessors (field fContact_Name, optional initial value):
//       QELT_PUBLISHED(QString, Contact_Name);
//       QELT_PUBLISHED(TCountry, Country, US);
//       QELT_PUBLISHED_KEY(TCountry, Marketplace, "MarketPlace", US);   // hooks get "MarketPlace"
//
//       // Hand-written accessors: the class writes ReadX() and WriteX(v), which only load and
//       // store (WriteX may be virtual); GetX runs BeforeGetProperty, then ReadX; SetX runs WriteX,
//       // then AfterSetProperty. A writer that must act after the owner was told takes the hook:
//       //   void WriteDNIS(TNoYes v, TPropSetHook &aHook) { fDNIS = v; aHook.Run(); Show(...); }
//       QELT_PUBLISHED_RW(TClassType, IDC_Class);
//       QELT_PUBLISHED_RW(TNoYes, DNIS);
//       QELT_PUBLISHED_RW_KEY(QString, Project_Name, "ItemName");   // another property's key
//
//       // Read-only: ReadX() only, and no hook (nothing could store the owner's answer).
//       QELT_PUBLISHED_READONLY(TNoYes, DST);
//       // Accessors that by their class's rules fire nothing: ReadX() and WriteX(v), no hook.
//       QELT_PUBLISHED_UNHOOKED(QString, ComPort);
//       // A hooked getter and a setter that tells its owner itself: WriteX(v) alone, no setter hook.
//       QELT_PUBLISHED_GET_HOOKED(QString, Security_Answer);
//   };
//
//   // In PropertyConvPanel.cpp: the table, built once here, and the class's entry in the list of
//   // every property class (a class without it does not link).
//   QELT_PROP_DEFINE(TPropPanelContact);
//
// An indexed-event class (a zone, an account …) holds its index in a member its owner sets and
// overrides DoSetProperty/DoGetProperty to fire its own pair with that index; its properties are
// declared like any other. The owner's key tables are declared the same way (QELT_KAV_KEY_TABLE).
// One test walks every class and every key table (each name and key resolves, no key under two
// spellings, each key a class hands over has a row in the tables of the documents that keep it);
// a new class needs only its line in that walk's pairing of classes with key tables.
//
// The hook protocol runs around every hooked getter and setter:
//   setter: store; AfterSetProperty: OnSetProperty(value as text), then OnUpdate, then the
//           document's rules, then the document's listeners (DocNotifier.h);
//   getter: BeforeGetProperty: OnGetProperty, and a non-empty answer (any answer, for a class
//           whose TakesEmptyAnswer holds) is written through the setter; then return the value.
// Two guards keep the hooks from re-entering: fSetting (a setter hook is running, so reading the
// value back fires nothing) and fGetting (the getter hook is writing the owner's text, so the
// setter's hook fires nothing; WriteX itself runs). Exceptions raised in either hook never reach
// the caller.
//
// Each object also keeps a metadata registry that the object inspector, the editors and the
// reports read: captions, value texts, editor kinds, limits, error texts, hints, hidden and
// disabled state, hidden enumeration values, sorted lists, display order and help topic.
//
// One way to fail. Every model class (property objects, panels, devices, links, the project and
// the users) fails the same way:
// - An operation that can fail returns false (or null) and keeps the reason as text: in its
//   object's LastError()/GetLastError(); a free function, or a step a larger operation runs (one
//   block, record or stream of a transfer), in its error parameter, which that operation keeps.
//   What it changed before it failed is undone, or it checks first and changes nothing.
// - A window (or whoever called the operation on behalf of one) shows that text. A model object
//   never shows its own error, except where its contract says the object shows it (a panel's
//   rename refusals through ShowError, the warnings of opening a file through the prompt); the
//   header of such an operation says so.
// - EQeltError (foundation/QeltError.h) is the one exception class. Boundaries raise it: a
//   document, decoder or look-up that cannot answer, a position outside a list, a name that would
//   change a path. The operation that began the work catches it (FalseOnError(fLastError, ...))
//   and returns false with its text; a library's own exception becomes EQeltError, or false and
//   text, where the library is called.
// - A catch (...) that swallows stays only where the contract turns any failure into the
//   operation's own result (a hook that fails never reaches the setter's caller, a value that
//   cannot be copied ends a Clone), with a comment saying so.
#include "property_model/PropertyDecl.h"
#include "property_model/PropertyInfo.h"
#include "property_model/PropertyType.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>

class TDocNotifier;
class TDocQuiet;
class TPropBase;

// A document that knows the edition it was made for (a panel): its property objects show their
// value texts as that edition names them (TPropBase::Edition).
class TEditionOwner
{
public:
    virtual ~TEditionOwner() = default;
    virtual TChannel Edition() = 0;
};

// Editor kind of a property; the object inspector chooses its in-place editor by it.
QELT_ENUMERATION(TBaseType, btNormal, btMemo, btPhone, btModemPhone, btHex, btDate, btTime, btCoder, btIP,
                 btSubnetMask, btCorrelationZone, btZone, btCID, btCenter, btDaylightSaving, btCheckBox, btName,
                 btSerialNumber, btIPAddress, btpassword, btIPConfig, btDecimal);
// Kind of an error text: length outside its limits, below the minimum, above the maximum,
// duplicate value, not valid.
QELT_ENUMERATION(TErrorType, Len, MinVal, MaxVal, Dup, NoValid);

// Events. Sender is the property object; the Boolean results of TSetProperty are not used.
using TSetProperty = std::function<bool(TPropBase *Sender, const QString &PropName, const QString &PropValue)>;
using TGetProperty = std::function<QString(TPropBase *Sender, const QString &PropName)>;
using TOnUpdateProperty = std::function<bool(TPropBase *Sender, const QString &aPropName)>;
using TOnUpdateLCD = std::function<void(int aLCDNum, const QString &aMessage)>;
using TPropNotifyEvent = std::function<void(TPropBase *Sender)>;

// Indexed events of the objects that stand for one element of a numbered set (an account, a zone,
// an event …): the index first, then the property name and value. Such a class overrides
// DoSetProperty/DoGetProperty to fire its pair instead of OnSetProperty/OnGetProperty.
#define QELT_INDEXED_EVENTS(X) \
    using TSet##X##Property = std::function<bool(int, const QString &PropName, const QString &PropValue)>; \
    using TGet##X##Property = std::function<QString(int, const QString &PropName)>;
QELT_INDEXED_EVENTS(Account)      // AccountNum
QELT_INDEXED_EVENTS(IDCZone)      // ZoneNum
QELT_INDEXED_EVENTS(NACZone)      // ZoneNum
QELT_INDEXED_EVENTS(IDCEvent)     // EventID
QELT_INDEXED_EVENTS(SystemEvent)  // EventID
QELT_INDEXED_EVENTS(NACEvent)     // EventID
QELT_INDEXED_EVENTS(RestoreEvent) // EventID
QELT_INDEXED_EVENTS(LCD)          // LCDNum
QELT_INDEXED_EVENTS(User)         // UserNum
QELT_INDEXED_EVENTS(Annunciator)  // AnnunciatorNum
#undef QELT_INDEXED_EVENTS
// Two indices: (UserNum, ProjNum), (UserNum, SecurityQuestionNum), (UserNum, PasswordNum).
#define QELT_INDEXED2_EVENTS(X) \
    using TSet##X##Property = std::function<bool(int, int, const QString &PropName, const QString &PropValue)>; \
    using TGet##X##Property = std::function<QString(int, int, const QString &PropName)>;
QELT_INDEXED2_EVENTS(UserProj)
QELT_INDEXED2_EVENTS(UserSecurityDetail)
QELT_INDEXED2_EVENTS(UserPassword)
#undef QELT_INDEXED2_EVENTS
// The sender after the index: (IPDialerIndex, Sender, …), (IPAccountIndex, Sender, …).
#define QELT_INDEXED_SENDER_EVENTS(X) \
    using TSet##X##Property = \
        std::function<bool(int, TPropBase *Sender, const QString &PropName, const QString &PropValue)>; \
    using TGet##X##Property = std::function<QString(int, TPropBase *Sender, const QString &PropName)>;
QELT_INDEXED_SENDER_EVENTS(IPDialer)
QELT_INDEXED_SENDER_EVENTS(IPAccount)
#undef QELT_INDEXED_SENDER_EVENTS

// Value wrappers of the registry, for code that carries one value in an item (list items of the
// drop-down editors hold a TIntObj).
struct TStrObj
{
    QString Str;
    explicit TStrObj(const QString &aStr) : Str(aStr) {}
};
struct TBaseTypeObj
{
    TBaseType BaseType;
    explicit TBaseTypeObj(TBaseType aBaseType) : BaseType(aBaseType) {}
};
struct TIntObj
{
    int Int;
    explicit TIntObj(int aInt) : Int(aInt) {}
};
struct TErrorObj
{
    TErrorType ErrorType;
    QString ErrorStr;
    TErrorObj(TErrorType aErrorType, const QString &aErrorStr) : ErrorType(aErrorType), ErrorStr(aErrorStr) {}
};

// An ordered list of (key, value) with at most one entry per key; keys compare without regard to
// letter case. Registration order is kept because Value() and Clone() walk it in that order.
// A long list (a device's value texts run to some hundreds) also keeps an index of its keys (views
// of the entries' own key texts, which no entry changes), built on first use and dropped whenever
// the entries are handed out for change. A copy shares the index with its source until either
// adds a key: the devices cloned from one default device look their texts up in one index.
template <class T>
class TPropKeyList
{
public:
    struct Entry
    {
        QString Key;
        T Value;
    };

    int IndexOf(QStringView aKey) const
    {
        if (fEntries.size() < kIndexedFrom) {
            for (qsizetype i = 0; i < fEntries.size(); ++i)
                if (fEntries[i].Key.compare(aKey, Qt::CaseInsensitive) == 0)
                    return int(i);
            return -1;
        }
        EnsureIndex();
        const auto it = fIndex->find(aKey);
        return it == fIndex->end() ? -1 : it->second;
    }
    const T *Find(QStringView aKey) const
    {
        const int i = IndexOf(aKey);
        return i < 0 ? nullptr : &fEntries[i].Value;
    }
    // Registers aValue under aKey, replacing the value of an existing entry in place (an equal value
    // leaves the entries, which a copy may share, as they are).
    void Put(const QString &aKey, const T &aValue)
    {
        const int i = IndexOf(aKey);
        if (i >= 0) {
            if (!(std::as_const(fEntries)[i].Value == aValue))
                fEntries[i].Value = aValue;
            return;
        }
        fEntries.append({aKey, aValue});
        if (fIndex) {
            if (fIndex.use_count() > 1)
                fIndex = std::make_shared<TIndex>(*fIndex);
            fIndex->emplace(QStringView(fEntries.back().Key), int(fEntries.size() - 1));
        }
    }
    // Becomes a copy of aFrom, its entries and (for a long list) its index shared until one side
    // changes.
    void Assign(const TPropKeyList &aFrom)
    {
        if (aFrom.fEntries.size() >= kIndexedFrom)
            aFrom.EnsureIndex();
        fEntries = aFrom.fEntries;
        fIndex = aFrom.fIndex;
    }
    int Count() const { return int(fEntries.size()); }
    const Entry &At(int aIdx) const { return fEntries[aIdx]; }
    const QList<Entry> &Entries() const { return fEntries; }
    // The entries for change: the index is rebuilt at the next look-up.
    QList<Entry> &Entries()
    {
        fIndex.reset();
        return fEntries;
    }

private:
    static constexpr qsizetype kIndexedFrom = 24;
    using TIndex = std::unordered_map<QStringView, int, TPropNameHash, TPropNameEqual>;

    void EnsureIndex() const
    {
        if (fIndex)
            return;
        auto index = std::make_shared<TIndex>();
        index->reserve(std::size_t(fEntries.size()));
        for (qsizetype i = 0; i < fEntries.size(); ++i)
            index->emplace(QStringView(fEntries[i].Key), int(i)); // the first of equal keys counts, as in the walk
        fIndex = std::move(index);
    }

    QList<Entry> fEntries;
    // Null until built; shared by copies (never changed while shared).
    mutable std::shared_ptr<TIndex> fIndex;
};

class TPropBase : public QObject
{
public:
    explicit TPropBase(QObject *aOwner = nullptr);
    ~TPropBase() override;
    TPropBase(const TPropBase &) = delete;
    TPropBase &operator=(const TPropBase &) = delete;

    // --- The class and its published properties ---
    // The root of the declaration machinery (QELT_PROP_CLASS declares the same in each class).
    using QeltSelf = TPropBase;
    static constexpr int QeltPropLine = 0;
    friend TPropBase *QeltPropAncestor(const TPropBase *, PropDecl::TNotSelf<TPropBase>);
    static const TPropClassInfo &StaticPropClass();
    virtual const TPropClassInfo &PropClass() const;
    QString ClassName() const { return PropClass().ClassName(); }
    QString Name() const { return objectName(); }
    void SetName(const QString &aName) { setObjectName(aName); }

    // The published property of that name (letter case ignored), or nullptr.
    const TPropInfo *FindProp(QStringView aPropName) const { return PropClass().Find(aPropName); }
    // Reads a published property by name as text, through its getter (so the getter hook runs).
    // Raises EQeltError when the object has no such property.
    QString GetPropValue(QStringView aPropName);
    // Writes a published property by name from text, through its setter (so the setter hook runs).
    // Raises EQeltError for an unknown or read-only property or a text that is no value of its
    // type; the property then keeps its value.
    void SetPropValue(QStringView aPropName, const QString &aValue);

    // --- Listing ---
    // Every published property name of the class, in declaration order, ancestors first.
    void GetAllPropNames(QStringList &aPropNames) const;
    const QStringList &AllPropNames() const { return PropClass().Names(); }
    // Rebuilds the visible names: the display order when one is registered, else all names; less
    // the hidden ones.
    void InitializePropNames();
    void PropOrder(const QString &aPropName);
    const QStringList &PropNames();
    int PropCount();
    // Raises EQeltError for an index outside 0 … PropCount − 1.
    QString PropName(int aIdx);
    void GetPropNamesList(QStringList &aPropNamesList);
    int HiddenPropCount() const { return int(fHiddenList.size()); }
    QString HiddenPropName(int aIdx) const;

    // --- Registering metadata (a second registration of a key replaces the first) ---
    void AddDescDisplayStr(const QString &aPropName, const QString &aDisplayStr);
    void AddValueDisplayStr(const QString &aPropName, const QString &aPropValue, const QString &aDisplayStr);
    void AddBaseType(const QString &aPropName, TBaseType aBaseType);
    void AddMaxLength(const QString &aPropName, int aLen);
    void AddMinLength(const QString &aPropName, int aLen);
    void AddMinValue(const QString &aPropName, int aValue);
    void AddMaxValue(const QString &aPropName, int aValue);
    void AddErrors(const QString &aPropName, TErrorType aErrorType, const QString &aErrorStr);
    void AddHint(const QString &aPropName, const QString &aHint);

    // --- Reading metadata ---
    // The caption; without one, the name with "_" as blanks (then registered as the caption).
    QString DisplayDesc(const QString &aPropName);
    // The text shown for a value, as Edition() names it (see the .cpp for the edition rule).
    QString DisplayValue(const QString &aPropName, const QString &aPropValue);
    // Inverse of DisplayValue: the value whose registered text is aPropValue, else aPropValue.
    QString Value(const QString &aPropName, const QString &aPropValue) const;
    TBaseType BaseType(const QString &aPropName) const;
    int MaxLength(const QString &aPropName, int aDefaultLength) const;
    int MinLength(const QString &aPropName) const; // −2147483647 when none
    int MinValue(const QString &aPropName) const;  // 0 when none
    int MaxValue(const QString &aPropName) const;  // 0 when none
    bool CheckLength(const QString &aPropName) const;
    bool CheckMinMax(const QString &aPropName) const;
    virtual QString ErrorStr(const QString &aPropName, TErrorType aErrorType) const;
    QString Hint(const QString &aPropName) const;
    // Help folder + help prefix + the name with "_" for blanks + ".HTM": the page's name below the
    // embedded help, which the help pane's HelpTopicBase() is put in front of.
    virtual QString HelpFileName(const QString &aPropName) const;
    bool ShowHint() const { return fShowHint; }
    void SetShowHint(bool aShowIt) { fShowHint = aShowIt; }

    // --- Visibility and editing state ---
    void Disable(const QString &aPropName);
    void Enable(const QString &aPropName);
    void DisableAll();
    void EnableAll();
    void PermanentDisable(const QString &aPropName);
    bool IsDisable(const QString &aPropName) const;
    bool IsPermanentDisable(const QString &aPropName) const;
    void Hidden(const QString &aPropName);
    void Show(const QString &aPropName, bool ShowIt);
    void HideAll();
    void ShowAll();
    bool IsHidden(const QString &aPropName) const;
    // Returns the key aPropName + "|" + aEnum when it was added, empty text when already hidden.
    QString HideEnum(const QString &aPropName, const QString &aEnum);
    void ShowEnum(const QString &aPropName, const QString &aEnum);
    void HideAllEnum(const QString &aPropName);
    void ShowAllEnum(const QString &aPropName);
    bool IsEnumHidden(const QString &aPropName, const QString &aEnum) const;
    void Sort(const QString &aPropName, bool Sorted);
    bool IsSorted(const QString &aPropName) const;

    // --- Hook protocol (descendants override DoSetProperty, DoGetProperty, IsDuplicate,
    //     HelpFileName and Clone) ---
    virtual void DoSetProperty(const QString &PropName);
    virtual bool DoGetProperty(const QString &PropName, QString &Text);
    virtual void AfterSetProperty(const QString &PropName);
    virtual void BeforeGetProperty(const QString &PropName);
    virtual bool DoUpdate(const QString &PropName);
    // Whether an empty answer of the getter hook for aPropName is the property's value too (an
    // object that is a view on its owner's document, shown for one item and then another); by
    // default the field keeps its previous value.
    virtual bool TakesEmptyAnswer(const QString &aPropName) const
    {
        Q_UNUSED(aPropName);
        return false;
    }
    // Copies every published value, then captions, value texts and the name lists of aProp.
    virtual void Clone(TPropBase *aProp);
    virtual bool CheckDuplicate(const QString &aPropName);
    virtual bool IsDuplicate(const QString &aPropName, const QString &Value);

    // --- State ---
    bool EnableUpdate() const { return fEnableUpdate; }
    void SetEnableUpdate(bool aEnable) { fEnableUpdate = aEnable; }
    const QString &HelpFolder() const { return fHelpFolder; }
    void SetHelpFolder(const QString &aFolder) { fHelpFolder = aFolder; }
    const QString &HelpPrefix() const { return fHelpPrefix; }
    void SetHelpPrefix(const QString &aPrefix) { fHelpPrefix = aPrefix; }
    const TPropKeyList<QString> &DescDisplayList() const { return fDescDisplayList; }
    const TPropKeyList<QString> &ValueDisplayList() const { return fValueDisplayList; }
    const QStringList &DisableList() const { return fDisableList; }
    const QStringList &HiddenList() const { return fHiddenList; }
    const QStringList &EnumHiddenList() const { return fEnumHiddenList; }
    const QStringList &PermanentDisables() const { return fPermanentDisables; }
    const QStringList &SortList() const { return fSortList; }

    // Name of the property most recently set (the inspector's drop-down editor reads it).
    QString CurPropName;

    // --- Events ---
    // One handler each, assigned between model objects (a panel binds its groups). Windows never
    // take them: they subscribe to the document's notifier (DocNotifier.h).
    TSetProperty OnSetProperty;
    TGetProperty OnGetProperty;
    TOnUpdateProperty OnUpdate;
    TPropNotifyEvent OnVisibleUpdate;

    // --- The document's notifier ---
    // The notifier this object announces its changes to: the one set here, else the one of the
    // nearest document among its QObject owners (found once), else null. Every published setter
    // announces "value changed" after its owner stored the value (not while updates are switched
    // off, nor while the object takes its owner's text); Hidden, Show and the like announce
    // "visibility changed".
    TDocNotifier *Notifier();
    // For an object outside its document's QObject tree.
    void SetNotifier(TDocNotifier *aNotifier) { fNotifier = aNotifier; }

    // --- The edition ---
    // The edition whose names DisplayValue shows: the one set here, else the one of the nearest
    // TEditionOwner among the QObject owners (asked each time), else ZMB, which renames nothing.
    TChannel Edition() const;
    // For an object outside any document (the catalogue's default devices).
    void SetEdition(TChannel aEdition) { fEdition = aEdition; }

protected:
    // Where Notifier() looks when none is set: the nearest document among the QObject owners. A
    // class whose objects belong to a document by other means answers that document's notifier.
    virtual TDocNotifier *FindNotifier();

    // The accessors of a field-backed published property (QELT_PUBLISHED).
    template <class T>
    T GetField(const T &aField, const QString &aKey)
    {
        BeforeGetProperty(aKey);
        return aField;
    }
    template <class T>
    void SetField(T &aField, const T &aValue, const QString &aKey)
    {
        aField = aValue;
        AfterSetProperty(aKey);
    }

private:
    friend class TDocQuiet;
    void BeginQuiet(unsigned aKinds);
    void EndQuiet(unsigned aKinds);
    void EnsurePropNames();
    void RebuildVisible();
    void FireVisibleUpdate();
    void CloneValues(TPropBase &aProp);
    void CloneRegistry(TPropBase &aProp);

    QStringList fPropNames;
    // The class whose table fPropNames was built from: a descendant's constructor runs after the
    // base's, so the visible names are (re)built on first use by the final class.
    const TPropClassInfo *fPropNamesClass = nullptr;
    // fPropNames no longer follows the hidden list and the order (after ShowAll or PropOrder): the
    // next rebuild brings it back.
    bool fPropNamesStale = false;
    TPropKeyList<QString> fDescDisplayList;
    TPropKeyList<QString> fValueDisplayList;
    TPropKeyList<TBaseType> fBaseTypes;
    QStringList fDisableList;
    QStringList fHiddenList;
    QStringList fEnumHiddenList; // kept sorted (letter case ignored), no duplicates
    QStringList fPermanentDisables;
    TPropKeyList<int> fMaxLenList;
    TPropKeyList<int> fMinLenList;
    TPropKeyList<int> fMinValues;
    TPropKeyList<int> fMaxValues;
    QStringList fPropOrder;
    struct TErrorEntry
    {
        QString Name;
        TErrorType ErrorType;
        QString ErrorStr;
    };
    QList<TErrorEntry> fErrors; // one entry per property name and kind
    QStringList fSortList;
    TPropKeyList<QString> fHints;
    bool fShowHint = true;
    bool fEnableUpdate = true;
    bool fSetting = false;
    bool fGetting = false;
    // Open quiet guards on this object: while above 0, OnUpdate (OnVisibleUpdate) does not fire.
    int fQuietUpdate = 0;
    int fQuietVisible = 0;
    TDocNotifier *fNotifier = nullptr;
    std::optional<TChannel> fEdition;
    QString fHelpFolder;
    QString fHelpPrefix;
};

// The setter hook of one hand-written setter (QELT_PUBLISHED_RW): Run() runs AfterSetProperty
// with the property's key once; further calls do nothing. The machinery runs it after the writer
// returns, so a writer runs it itself only to act after the owner was told.
class TPropSetHook
{
public:
    TPropSetHook(TPropBase &aObj, const QString &aKey) : fObj(aObj), fKey(aKey) {}
    TPropSetHook(const TPropSetHook &) = delete;
    TPropSetHook &operator=(const TPropSetHook &) = delete;
    void Run()
    {
        if (fDone)
            return;
        fDone = true;
        fObj.AfterSetProperty(fKey);
    }

private:
    TPropBase &fObj;
    QString fKey;
    bool fDone = false;
};

// --- Unit helpers ---
// Text := the identifier of aAuthority; with aShort, auOperator loses its prefix ("Operator").
// The users manager stores the long form; the project dialogs show the short one.
void AuthorityToStr(TAuthority aAuthority, bool aShort, QString &Text);
// The panel type whose identifier is aName (letter case ignored); raises EQeltError for any other
// name.
TPanelType StrToPanelType(const QString &aName);
// The file's whole content becomes aText as 8-bit (Latin-1) text, written safely (temporary file,
// then rename). False when anything fails.
bool WriteTextFile(const QString &aFileName, const QString &aText);
