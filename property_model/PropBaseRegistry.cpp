// TPropBase: the metadata registry (captions, value texts, editor kinds, limits, error texts,
// hints, help topics) and the visibility and editing state of the properties.
#include "property_model/PropertyComponent.h"

#include "foundation/KAVFiles.h"
#include "foundation/QELTGlobal.h"
#include "foundation/QeltError.h"
#include "property_model/DocNotifier.h"
#include "property_model/PropBaseMessages.h"

#include <QHash>

#include <algorithm>
#include <climits>
#include <iterator>
#include <mutex>

namespace {

constexpr int kNoMinLength = -2147483647;

qsizetype IndexOfName(const QStringList &aList, const QString &aName)
{
    for (qsizetype i = 0; i < aList.size(); ++i)
        if (aList[i].compare(aName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool ContainsName(const QStringList &aList, const QString &aName)
{
    return aList.contains(aName, Qt::CaseInsensitive);
}

void AddName(QStringList &aList, const QString &aName)
{
    if (!ContainsName(aList, aName))
        aList.append(aName);
}

void RemoveName(QStringList &aList, const QString &aName)
{
    aList.removeIf([&](const QString &s) { return s.compare(aName, Qt::CaseInsensitive) == 0; });
}

bool LessNoCase(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) < 0;
}

QString EnumKey(const QString &aPropName, const QString &aEnum)
{
    return aPropName + QLatin1Char('|') + aEnum;
}

} // namespace

// --- Listing ---

void TPropBase::GetAllPropNames(QStringList &aPropNames) const
{
    // The class's table lists every published property once, ancestors first; it never holds
    // Name, Tag or events.
    aPropNames = AllPropNames();
}

void TPropBase::InitializePropNames()
{
    fPropNames.clear();
    const QStringList &source = fPropOrder.isEmpty() ? AllPropNames() : fPropOrder;
    for (const QString &name : source)
        if (!IsHidden(name))
            fPropNames.append(name);
    fPropNamesClass = &PropClass();
    fPropNamesStale = false;
}

void TPropBase::EnsurePropNames()
{
    if (fPropNamesClass != &PropClass()) {
        // A class without its QELT_PROP_CLASS line would report its parent's name and table.
        Q_ASSERT_X(PropClass().Type() == typeid(*this), "TPropBase", "a property class lacks QELT_PROP_CLASS");
        InitializePropNames();
    }
}

void TPropBase::PropOrder(const QString &aPropName)
{
    fPropOrder.append(aPropName);
    fPropNamesStale = true;
}

const QStringList &TPropBase::PropNames()
{
    EnsurePropNames();
    return fPropNames;
}

int TPropBase::PropCount()
{
    return int(PropNames().size());
}

QString TPropBase::PropName(int aIdx)
{
    const QStringList &names = PropNames();
    if (aIdx < 0 || aIdx >= names.size())
        throw EQeltError(QString(PropBaseMsg::ListIndex).arg(aIdx));
    return names[aIdx];
}

void TPropBase::GetPropNamesList(QStringList &aPropNamesList)
{
    aPropNamesList.clear();
    for (const QString &name : PropNames())
        if (!IsHidden(name))
            aPropNamesList.append(name);
}

QString TPropBase::HiddenPropName(int aIdx) const
{
    if (aIdx < 0 || aIdx >= fHiddenList.size())
        throw EQeltError(QString(PropBaseMsg::ListIndex).arg(aIdx));
    return fHiddenList[aIdx];
}

// --- Registering metadata ---

void TPropBase::AddDescDisplayStr(const QString &aPropName, const QString &aDisplayStr)
{
    fDescDisplayList.Put(aPropName, aDisplayStr);
}

void TPropBase::AddValueDisplayStr(const QString &aPropName, const QString &aPropValue, const QString &aDisplayStr)
{
    fValueDisplayList.Put(aPropName + QLatin1Char('-') + aPropValue, aDisplayStr);
}

void TPropBase::AddBaseType(const QString &aPropName, TBaseType aBaseType)
{
    fBaseTypes.Put(aPropName, aBaseType);
}

void TPropBase::AddMaxLength(const QString &aPropName, int aLen)
{
    fMaxLenList.Put(aPropName, aLen);
}

void TPropBase::AddMinLength(const QString &aPropName, int aLen)
{
    fMinLenList.Put(aPropName, aLen);
}

void TPropBase::AddMinValue(const QString &aPropName, int aValue)
{
    fMinValues.Put(aPropName, aValue);
}

void TPropBase::AddMaxValue(const QString &aPropName, int aValue)
{
    fMaxValues.Put(aPropName, aValue);
}

void TPropBase::AddErrors(const QString &aPropName, TErrorType aErrorType, const QString &aErrorStr)
{
    for (TErrorEntry &e : fErrors) {
        if (e.ErrorType == aErrorType && e.Name == aPropName) {
            e.ErrorStr = aErrorStr;
            return;
        }
    }
    fErrors.append({aPropName, aErrorType, aErrorStr});
}

void TPropBase::AddHint(const QString &aPropName, const QString &aHint)
{
    fHints.Put(aPropName, aHint);
}

// --- Reading metadata ---

QString TPropBase::DisplayDesc(const QString &aPropName)
{
    if (const QString *caption = fDescDisplayList.Find(aPropName))
        return *caption;
    QString text = aPropName;
    text.replace(QLatin1Char('_'), QLatin1Char(' '));
    if (text != aPropName)
        AddDescDisplayStr(aPropName, text);
    return text;
}

QString TPropBase::DisplayValue(const QString &aPropName, const QString &aPropValue)
{
    const QString *registered = fValueDisplayList.Find(aPropName + QLatin1Char('-') + aPropValue);
    QString text = registered ? *registered : aPropValue;
    // The KAV_DRL edition shows the module model VM35 under its own name.
    const TChannel edition = Edition();
    if (edition == KAV_DRL && text == QLatin1String("VM35"))
        text = QStringLiteral("VM36");
    text = ChannelDeviceTypeName(edition, text);
    QString shown = text;
    shown.replace(QLatin1Char('_'), QLatin1Char(' '));
    if (shown != text) // registered so that Value() maps the shown text back
        AddValueDisplayStr(aPropName, text, shown);
    return shown;
}

TChannel TPropBase::Edition() const
{
    if (fEdition)
        return *fEdition;
    for (QObject *o = parent(); o; o = o->parent())
        if (auto *owner = dynamic_cast<TEditionOwner *>(o))
            return owner->Edition();
    return ZMB;
}

QString TPropBase::Value(const QString &aPropName, const QString &aPropValue) const
{
    for (const auto &e : fValueDisplayList.Entries()) {
        const qsizetype dash = e.Key.indexOf(QLatin1Char('-'));
        if (dash < 0)
            continue;
        if (QStringView(e.Key).left(dash) == aPropName && e.Value == aPropValue)
            return e.Key.mid(dash + 1);
    }
    return aPropValue;
}

TBaseType TPropBase::BaseType(const QString &aPropName) const
{
    const TBaseType *t = fBaseTypes.Find(aPropName);
    return t ? *t : btNormal;
}

int TPropBase::MaxLength(const QString &aPropName, int aDefaultLength) const
{
    const int *v = fMaxLenList.Find(aPropName);
    return v ? *v : aDefaultLength;
}

int TPropBase::MinLength(const QString &aPropName) const
{
    const int *v = fMinLenList.Find(aPropName);
    return v ? *v : kNoMinLength;
}

int TPropBase::MinValue(const QString &aPropName) const
{
    const int *v = fMinValues.Find(aPropName);
    return v ? *v : 0;
}

int TPropBase::MaxValue(const QString &aPropName) const
{
    const int *v = fMaxValues.Find(aPropName);
    return v ? *v : 0;
}

bool TPropBase::CheckLength(const QString &aPropName) const
{
    return fMinLenList.Find(aPropName) || fMaxLenList.Find(aPropName);
}

bool TPropBase::CheckMinMax(const QString &aPropName) const
{
    return fMinValues.Find(aPropName) || fMaxValues.Find(aPropName);
}

QString TPropBase::ErrorStr(const QString &aPropName, TErrorType aErrorType) const
{
    for (const TErrorEntry &e : fErrors)
        if (e.ErrorType == aErrorType && e.Name.compare(aPropName, Qt::CaseInsensitive) == 0)
            return e.ErrorStr;
    return QString();
}

QString TPropBase::Hint(const QString &aPropName) const
{
    const QString *h = fHints.Find(aPropName);
    return h ? *h : QString();
}

QString TPropBase::HelpFileName(const QString &aPropName) const
{
    QString topic = aPropName;
    topic.replace(QLatin1Char(' '), QLatin1Char('_'));
    return fHelpFolder + fHelpPrefix + topic + QLatin1String(".HTM");
}

// --- Editing state ---

void TPropBase::Disable(const QString &aPropName)
{
    AddName(fDisableList, aPropName);
}

void TPropBase::Enable(const QString &aPropName)
{
    RemoveName(fDisableList, aPropName);
}

void TPropBase::DisableAll()
{
    for (const QString &name : PropNames())
        Disable(name);
}

void TPropBase::EnableAll()
{
    for (const QString &name : PropNames())
        Enable(name);
}

void TPropBase::PermanentDisable(const QString &aPropName)
{
    AddName(fPermanentDisables, aPropName);
}

bool TPropBase::IsDisable(const QString &aPropName) const
{
    return IsPermanentDisable(aPropName) || ContainsName(fDisableList, aPropName);
}

bool TPropBase::IsPermanentDisable(const QString &aPropName) const
{
    return ContainsName(fPermanentDisables, aPropName);
}

// --- Visibility ---

void TPropBase::FireVisibleUpdate()
{
    if (OnVisibleUpdate && fQuietVisible == 0)
        OnVisibleUpdate(this);
    if (TDocNotifier *notifier = Notifier())
        notifier->VisibilityChanged(this);
}

void TPropBase::Hidden(const QString &aPropName)
{
    // Hiding a name already hidden changes nothing while the visible names are current; setters
    // that hide on every value change rely on this being cheap.
    const bool wasHidden = IsHidden(aPropName);
    AddName(fHiddenList, aPropName);
    EnsurePropNames();
    const qsizetype k = IndexOfName(fPropNames, aPropName);
    if (k >= 0)
        fPropNames.removeAt(k);
    else if (!wasHidden || fPropNamesStale)
        InitializePropNames();
    FireVisibleUpdate();
}

void TPropBase::Show(const QString &aPropName, bool ShowIt)
{
    if (!ShowIt) {
        Hidden(aPropName);
        return;
    }
    if (!IsHidden(aPropName))
        return;
    RemoveName(fHiddenList, aPropName);
    InitializePropNames();
    FireVisibleUpdate();
}

void TPropBase::HideAll()
{
    for (const QString &name : PropNames())
        AddName(fHiddenList, name);
    InitializePropNames();
}

void TPropBase::ShowAll()
{
    // The visible names follow at the next InitializePropNames.
    fHiddenList.clear();
    fPropNamesStale = true;
}

bool TPropBase::IsHidden(const QString &aPropName) const
{
    return ContainsName(fHiddenList, aPropName);
}

// --- Hidden enumeration values ---

namespace {

// Inserts aKey into the sorted list unless it is there (letter case ignored); whether it was added.
bool InsertSorted(QStringList &aList, const QString &aKey)
{
    const auto it = std::lower_bound(aList.begin(), aList.end(), aKey, LessNoCase);
    if (it != aList.end() && it->compare(aKey, Qt::CaseInsensitive) == 0)
        return false;
    aList.insert(it, aKey);
    return true;
}

// The keys of every value of an enumeration property, sorted, each once (letter case ignored).
QStringList SortedEnumKeys(const QString &aPropName, const QStringList &aValues)
{
    QStringList keys;
    for (const QString &value : aValues)
        keys.append(EnumKey(aPropName, value));
    std::sort(keys.begin(), keys.end(), LessNoCase);
    keys.erase(std::unique(keys.begin(), keys.end(),
                           [](const QString &a, const QString &b) {
                               return a.compare(b, Qt::CaseInsensitive) == 0;
                           }),
               keys.end());
    return keys;
}

} // namespace

QString TPropBase::HideEnum(const QString &aPropName, const QString &aEnum)
{
    const QString key = EnumKey(aPropName, aEnum);
    return InsertSorted(fEnumHiddenList, key) ? key : QString();
}

void TPropBase::ShowEnum(const QString &aPropName, const QString &aEnum)
{
    const QString key = EnumKey(aPropName, aEnum);
    const auto it = std::lower_bound(fEnumHiddenList.begin(), fEnumHiddenList.end(), key, LessNoCase);
    if (it != fEnumHiddenList.end() && it->compare(key, Qt::CaseInsensitive) == 0)
        fEnumHiddenList.erase(it);
}

bool TPropBase::IsEnumHidden(const QString &aPropName, const QString &aEnum) const
{
    const QString key = EnumKey(aPropName, aEnum);
    const auto it = std::lower_bound(fEnumHiddenList.cbegin(), fEnumHiddenList.cend(), key, LessNoCase);
    return it != fEnumHiddenList.cend() && it->compare(key, Qt::CaseInsensitive) == 0;
}

void TPropBase::HideAllEnum(const QString &aPropName)
{
    const TPropInfo *info = FindProp(aPropName);
    if (!info || !info->Enum())
        return;
    // The sorted keys of every value, built once per class and property for the run: panels hide
    // whole enumerations on hundreds of objects of the same class. Every value is hidden on every
    // object, whatever some object had hidden before. The start-up thread fills the cache while it
    // builds the default devices, the window thread uses and fills it too: it is reached under its
    // lock only, however the two overlap, and the list taken out of it is shared, never changed in it.
    static std::mutex cacheLock;
    static QHash<QString, QStringList> cache;
    const QString cacheKey = ClassName() + QLatin1Char('-') + aPropName;
    QStringList all;
    {
        const std::lock_guard<std::mutex> lock(cacheLock);
        auto it = cache.constFind(cacheKey);
        if (it == cache.cend())
            it = cache.insert(cacheKey, SortedEnumKeys(aPropName, info->Enum()->Names()));
        all = *it;
    }
    if (fEnumHiddenList.isEmpty()) {
        fEnumHiddenList = all; // shared, no copy
        return;
    }
    // A few values go in one by one; many in one merge of the two sorted lists.
    if (all.size() * 8 < fEnumHiddenList.size()) {
        // The list (which clones may share) is copied and grown once, and only when a value is new.
        qsizetype missing = 0;
        for (const QString &key : all) {
            const auto at = std::lower_bound(fEnumHiddenList.cbegin(), fEnumHiddenList.cend(), key, LessNoCase);
            if (at == fEnumHiddenList.cend() || at->compare(key, Qt::CaseInsensitive) != 0)
                ++missing;
        }
        if (missing == 0)
            return;
        fEnumHiddenList.reserve(fEnumHiddenList.size() + missing);
        for (const QString &key : all)
            InsertSorted(fEnumHiddenList, key);
        return;
    }
    QStringList merged;
    merged.reserve(fEnumHiddenList.size() + all.size());
    std::set_union(fEnumHiddenList.cbegin(), fEnumHiddenList.cend(), all.cbegin(), all.cend(),
                   std::back_inserter(merged), LessNoCase);
    fEnumHiddenList = std::move(merged);
}

void TPropBase::ShowAllEnum(const QString &aPropName)
{
    // Only these device types come back; every other hidden value stays hidden.
    static const QStringList shown = {QStringLiteral("dtHeat_Supv_Smoke_Non_Latching"),
                                      QStringLiteral("dtHeat_Supv_Smoke_Latching"), QStringLiteral("dtSmoke_Heat"),
                                      QStringLiteral("dtHeat_Smoke_Alarm")};
    const TPropInfo *info = FindProp(aPropName);
    if (!info || !info->Enum())
        return;
    for (const QString &value : info->Enum()->Names())
        if (shown.contains(value))
            ShowEnum(aPropName, value);
}

// --- Sorted drop-down lists ---

void TPropBase::Sort(const QString &aPropName, bool Sorted)
{
    if (Sorted)
        AddName(fSortList, aPropName);
    else
        RemoveName(fSortList, aPropName);
}

bool TPropBase::IsSorted(const QString &aPropName) const
{
    return ContainsName(fSortList, aPropName);
}
