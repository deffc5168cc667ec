// TPropBase: construction, by-name access, the hook protocol and Clone. The metadata registry and
// the visibility state are in PropBaseRegistry.cpp.
#include "property_model/PropertyComponent.h"

#include "foundation/QeltError.h"
#include "foundation/SafeWrite.h"
#include "property_model/DocNotifier.h"
#include "property_model/PropBaseMessages.h"

TPropBase::TPropBase(QObject *aOwner) : QObject(aOwner)
{
    // The visible names are built on first use, once the final class's table is known
    // (EnsurePropNames): a base constructor cannot see its descendant's properties.
}

TPropBase::~TPropBase() = default;

const TPropClassInfo &TPropBase::StaticPropClass()
{
    static const TPropClassInfo info(QStringLiteral("TPropBase"), nullptr, {}, typeid(TPropBase));
    return info;
}

const TPropClassInfo &TPropBase::PropClass() const
{
    return StaticPropClass();
}

QString TPropBase::GetPropValue(QStringView aPropName)
{
    const TPropInfo *info = FindProp(aPropName);
    if (!info)
        throw EQeltError(QString(PropBaseMsg::PropNotFound).arg(aPropName));
    return info->Read(*this);
}

void TPropBase::SetPropValue(QStringView aPropName, const QString &aValue)
{
    const TPropInfo *info = FindProp(aPropName);
    if (!info)
        throw EQeltError(QString(PropBaseMsg::PropNotFound).arg(aPropName));
    info->Write(*this, aValue);
}

// --- Hook protocol ---

void TPropBase::DoSetProperty(const QString &PropName)
{
    if (!OnSetProperty)
        return;
    // Reading back runs the getter, whose hook does nothing while fSetting is set.
    const QString value = GetPropValue(PropName);
    OnSetProperty(this, PropName, value);
}

bool TPropBase::DoGetProperty(const QString &PropName, QString &Text)
{
    if (!OnGetProperty)
        return false;
    Text = OnGetProperty(this, PropName);
    return true;
}

void TPropBase::AfterSetProperty(const QString &PropName)
{
    CurPropName = PropName;
    if (fGetting) // the object is taking its owner's text: report nothing back
        return;
    fSetting = true;
    bool stored = false;
    try {
        DoSetProperty(PropName);
        stored = true;
        if (fEnableUpdate)
            DoUpdate(PropName);
    } catch (...) {
        // The hooks' failures never reach the setter's caller: the value stays stored; when the
        // set event raised, neither OnUpdate nor the document's listeners are told.
    }
    fSetting = false;
    if (stored && fEnableUpdate)
        if (TDocNotifier *notifier = Notifier())
            notifier->ValueChanged(this, PropName);
}

void TPropBase::BeforeGetProperty(const QString &PropName)
{
    if (fSetting) // DoSetProperty is reading the value back
        return;
    // A setter that reads another property refreshes that one inside this refresh: the flag is
    // put back as it was, so the rest of the outer refresh still reports nothing back.
    const bool wasGetting = fGetting;
    try {
        QString text;
        if (DoGetProperty(PropName, text) && (!text.isEmpty() || TakesEmptyAnswer(PropName))) {
            fGetting = true;
            SetPropValue(PropName, text); // the setter runs; its hook stops at fGetting
        }
    } catch (...) {
        // An owner that fails, or a text that is no value of the property, leaves the field as it was.
    }
    fGetting = wasGetting;
}

bool TPropBase::DoUpdate(const QString &PropName)
{
    if (fGetting || fQuietUpdate > 0)
        return true;
    TDocNotifier *notifier = Notifier();
    const bool rules = notifier && notifier->HasRules();
    if (!OnUpdate && !rules)
        return true;
    // The handler and the document's rules are quiet while they run, so whatever they set on this
    // object fires no OnUpdate again, and the document tells its listeners those values once when
    // they return. The guard ends even when one raises: one failing refresh must not stop the
    // object from reporting its changes for good. The exception itself goes on to the setter hook,
    // which swallows it. The handler runs from a copy: it may replace OnUpdate while it runs (a
    // refresh that takes the zones' handlers off and puts them back).
    const TDocQuiet quiet(*this, TDocQuiet::AnnounceOnce, DocValue);
    bool result = true;
    if (OnUpdate) {
        const TOnUpdateProperty handler = OnUpdate;
        result = handler(this, PropName);
    }
    if (rules)
        notifier->ApplyRules(this, PropName);
    return result;
}

TDocNotifier *TPropBase::Notifier()
{
    if (!fNotifier)
        fNotifier = FindNotifier();
    return fNotifier;
}

TDocNotifier *TPropBase::FindNotifier()
{
    return FindDocNotifier(parent());
}

void TPropBase::BeginQuiet(unsigned aKinds)
{
    fQuietUpdate += (aKinds & DocValue) ? 1 : 0;
    fQuietVisible += (aKinds & DocVisibility) ? 1 : 0;
}

void TPropBase::EndQuiet(unsigned aKinds)
{
    fQuietUpdate -= (aKinds & DocValue) ? 1 : 0;
    fQuietVisible -= (aKinds & DocVisibility) ? 1 : 0;
}

bool TPropBase::CheckDuplicate(const QString &)
{
    return false;
}

bool TPropBase::IsDuplicate(const QString &, const QString &)
{
    return false;
}

// --- Clone ---

void TPropBase::Clone(TPropBase *aProp)
{
    if (!aProp)
        return;
    try {
        CloneValues(*aProp);
        CloneRegistry(*aProp);
    } catch (...) {
        // A value that cannot be read from aProp ends the copy; nothing reaches the caller.
    }
}

void TPropBase::CloneValues(TPropBase &aProp)
{
    // Every value goes through this object's setter, so its owner receives each one.
    const QStringList names = AllPropNames();
    for (const QString &name : names) {
        const QString value = aProp.GetPropValue(name);
        try {
            SetPropValue(name, value);
        } catch (...) {
            // A property that does not take the value keeps its own; the next one follows.
        }
    }
}

namespace {

// Entry i takes aFrom's entry i; entries beyond aFrom's count stay unless their key is now
// registered at an earlier position (so a key never appears twice).
void CopyByPosition(TPropKeyList<QString> &aTo, const TPropKeyList<QString> &aFrom)
{
    if (aTo.Count() <= aFrom.Count()) {
        aTo.Assign(aFrom); // every entry taken: the list is shared until one side changes, not copied
        return;
    }
    auto &to = aTo.Entries();
    const auto &from = aFrom.Entries();
    for (qsizetype i = 0; i < from.size(); ++i) {
        if (i < to.size())
            to[i] = from[i];
        else
            to.append(from[i]);
    }
    for (qsizetype i = to.size() - 1; i >= from.size(); --i) {
        for (qsizetype j = 0; j < i; ++j) {
            if (to[j].Key.compare(to[i].Key, Qt::CaseInsensitive) == 0) {
                to.removeAt(i);
                break;
            }
        }
    }
}

} // namespace

void TPropBase::CloneRegistry(TPropBase &aProp)
{
    CopyByPosition(fValueDisplayList, aProp.fValueDisplayList);
    CopyByPosition(fDescDisplayList, aProp.fDescDisplayList);
    aProp.EnsurePropNames();
    fPropNames = aProp.fPropNames;
    fPropNamesClass = &PropClass();
    fPropNamesStale = aProp.fPropNamesStale;
    fDisableList = aProp.fDisableList;
    fHiddenList = aProp.fHiddenList;
    fEnumHiddenList = aProp.fEnumHiddenList;
    fPermanentDisables = aProp.fPermanentDisables;
    fSortList = aProp.fSortList;
}

// --- Unit helpers ---

void AuthorityToStr(TAuthority aAuthority, bool aShort, QString &Text)
{
    Text = EnumName(aAuthority);
    if (aShort && aAuthority == auOperator)
        Text.remove(0, 2);
}

TPanelType StrToPanelType(const QString &aName)
{
    return EnumValue<TPanelType>(aName);
}

bool WriteTextFile(const QString &aFileName, const QString &aText)
{
    QString error;
    return SafeWriteFile(aFileName, aText.toLatin1(), error);
}
