// Key stores of the conventional-panel documents: each group's table and element, then the store or
// read of IKAVPanelKeys.h over them.
#include "file_formats/ConvPanelKeys.h"

#include "file_formats/IKAVPanel.h"
#include "foundation/Crypto.h"

#include <functional>

// Resolves a property group to a key table and an element, then hands both to the shared store or
// read by key. The public calls at the end build a target with KROTarget or PLMTarget. Store and
// Read look the key up in that target's table first and call its Element function only when the
// key's form needs an attribute, because reaching an element can add it to the document. The
// cipher pair is built here, but the caller chooses it and passes it in. No state is kept between
// calls.
TKAVKeyCipher BuiltInPhraseKeyCipher()
{
    return {[](const QString &t) { return EncryptWithBuiltInPhrase(t); },
            [](const QString &t) { return DecryptWithBuiltInPhrase(t); }};
}

namespace {

using TElementFn = std::function<TXMLRef<TXMLNode>()>;

// A group's table, and how to reach its element. The element is reached only for a key the table
// stores, so a refused key adds nothing to the document.
struct TTarget
{
    TKAVKeyTable Table;
    // Refers to the caller's root, so a target must not outlive the document it was built from.
    TElementFn Element;
};

// Fixed and not-stored forms have no attribute behind them, so both Store and Read can settle them
// without an element.
bool ReachesElement(TKAVKeyForm aForm)
{
    return aForm != TKAVKeyForm::kfFixed && aForm != TKAVKeyForm::kfNotStored;
}

bool Store(const TTarget &aTarget, const QString &aKey, const QString &aValue, const TKAVKeyCipher &aCipher)
{
    const TKAVKeyDef *d = FindKeyDef(aTarget.Table, aKey);
    // Read-only is tested apart from ReachesElement because reading such a key does need the
    // element; only the store is refused.
    if (!d || !ReachesElement(d->Form) || d->Form == TKAVKeyForm::kfReadOnly)
        return false;
    const TXMLRef<TXMLNode> element = aTarget.Element();
    return KAVStoreByKey(aTarget.Table, KAVAccess(*element), aKey, aValue, aCipher);
}

// A read looks without creating: an attribute the element lacks reads as empty text and stays
// absent, so reading a panel's settings never changes its document.
TKAVAttributeAccess LookingAccess(TXMLNode &aElement)
{
    // The functions stand in the order plain read, write, text read. Both reads need the guard,
    // since reading a missing attribute would leave it present and empty.
    return {[&aElement](const char *a) { return aElement.HasAttribute(a) ? aElement.GetByName(a) : QString(); },
            [&aElement](const char *a, const QString &t) { aElement.SetByName(a, t); },
            [&aElement](const char *a) {
                return aElement.HasAttribute(a) ? aElement.GetTextByName(a) : QString();
            }};
}

// Answers false with empty text for an unknown key; otherwise the result is that of KAVReadByKey.
bool Read(const TTarget &aTarget, const QString &aKey, QString &aValue, const TKAVKeyCipher &aCipher)
{
    // Cleared before the lookup so that a refused key cannot leave the caller's earlier text
    // behind. aKey and aValue must therefore be different strings, or the key would be wiped
    // before it is looked up.
    aValue.clear();
    const TKAVKeyDef *d = FindKeyDef(aTarget.Table, aKey);
    if (!d)
        return false;
    // These forms need no attribute, so an empty access is passed and Element is not called.
    if (!ReachesElement(d->Form))
        return KAVReadByKey(aTarget.Table, TKAVAttributeAccess{}, aKey, aValue, aCipher);
    // Held in a local because the functions of LookingAccess capture the node by reference and run
    // inside the call below.
    const TXMLRef<TXMLNode> element = aTarget.Element();
    return KAVReadByKey(aTarget.Table, LookingAccess(*element), aKey, aValue, aCipher);
}

// The root as an element reference; the caller holds the document.
TXMLRef<TXMLNode> RootRef(TXMLNode &aRoot)
{
    return TXMLRef<TXMLNode>(TXMLRef<TXMLNode>(), &aRoot);
}

// A template because the KRO and PLM roots are different classes. The root is captured by
// reference and must outlive the returned function.
template <class TRoot>
TElementFn Root(TRoot &aRoot)
{
    return [&aRoot] { return RootRef(aRoot); };
}

// Chooses the table at once but only describes the way to the element; the getter chains run when
// Store or Read calls Element.
TTarget KROTarget(IConvPanel::TXMLPanelType &aRoot, TKROGroup aGroup, int aIndex)
{
    using namespace IConvPanel;
    // The pointer is copied into the lambdas, which run after this function has returned.
    TXMLPanelType *r = &aRoot;
    // Joins a list getter and an item accessor into one deferred function. Group numbers count
    // from 1 and list positions from 0, so aIndex 3 reads item 2. A position outside the list
    // raises only when Element runs, so an unknown key with a bad index is simply refused.
    const auto item = [aIndex](auto aList, auto aRead) {
        return TElementFn([=] { return aRead(*aList(), aIndex - 1); });
    };
    // Deferred as well: the Events element is reached only from inside an Element function.
    const auto events = [r] { return r->Get_Events(); };
    // The basic dialer groups follow the document's Dialer_Model at each call.
    const bool plm =
        (aGroup == TKROGroup::Dialer || aGroup == TKROGroup::DialerConfig || aGroup == TKROGroup::Account)
        && KROUsesPLMDialer(aRoot);
    switch (aGroup) {
    case TKROGroup::Panel: return {KROPanelKeys(), Root(aRoot)};
    // Shares the root with Panel; only the table, and so the set of accepted keys, differs.
    case TKROGroup::Banner: return {KROBannerKeys(), Root(aRoot)};
    case TKROGroup::Contact: return {KROContactKeys(), [r] { return r->Get_Contact(); }};
    case TKROGroup::Comment: return {KROCommentKeys(), [r] { return r->Get_Comment(); }};
    case TKROGroup::Dialer:
        // With Dialer_Model "PLMDACT" the basic group falls through to the PLM case, which changes
        // both the element and the keys accepted. The PLM case can also be asked for directly,
        // whatever the model.
        if (!plm)
            return {KRODialerKeys(), [r] { return r->Get_Dialer(); }};
        [[fallthrough]];
    case TKROGroup::PLMDialer: return {KROPLMDialerKeys(), [r] { return r->Get_PLMDialer(); }};
    case TKROGroup::DialerConfig:
        if (!plm)
            return {KROAdvancedConfigurationKeys(), [r] { return r->Get_Dialer()->Get_AdvancedConfiguration(); }};
        [[fallthrough]];
    case TKROGroup::PLMDialerConfig:
        return {KROPLMAdvancedConfigurationKeys(),
                [r] { return r->Get_PLMDialer()->Get_PLMAdvancedConfiguration(); }};
    case TKROGroup::Account:
        // The fallthrough keeps the same number: account 2 is item 1 of either list.
        if (!plm)
            return {KROAccountKeys(), item([r] { return r->Get_Dialer()->Get_Accounts(); },
                                           [](TXMLAccountsType &l, int i) { return l.Account(i); })};
        [[fallthrough]];
    case TKROGroup::PLMAccount:
        return {KROPLMAccountKeys(), item([r] { return r->Get_PLMDialer()->Get_PLMAccounts(); },
                                          [](TXMLPLMAccountsType &l, int i) { return l.PLMAccount(i); })};
    case TKROGroup::IDCZone:
        return {KROIDCZoneKeys(),
                item([r] { return r->Get_IDCZones(); }, [](TXMLIDCZonesType &l, int i) { return l.IDCZone(i); })};
    case TKROGroup::NACZone:
        return {KRONACZoneKeys(),
                item([r] { return r->Get_NACZones(); }, [](TXMLNACZonesType &l, int i) { return l.NACZone(i); })};
    case TKROGroup::SystemEvent:
        return {KROSystemEventKeys(), item([=] { return events()->Get_System(); },
                                           [](TXMLSystemType &l, int i) { return l.SystemEvent(i); })};
    case TKROGroup::IDCEvent:
        return {KROIDCEventKeys(),
                item([=] { return events()->Get_IDC(); }, [](TXMLIDCType &l, int i) { return l.IDCEvent(i); })};
    case TKROGroup::NACEvent: // one NACEvent, whatever the row number
        return {KRONACEventKeys(), [=] { return events()->Get_NAC()->Get_NACEvent(); }};
    case TKROGroup::RestoreEvent: return {KRORestoreKeys(), [=] { return events()->Get_Restore(); }};
    case TKROGroup::PLMSystemEvent:
        return {KROPLMSystemEventKeys(), item([=] { return events()->Get_PLMSystem(); },
                                              [](TXMLPLMSystemType &l, int i) { return l.PLMSystemEvent(i); })};
    case TKROGroup::PLMIDCEvent:
        return {KROPLMIDCEventKeys(), item([=] { return events()->Get_PLMIDC(); },
                                           [](TXMLPLMIDCType &l, int i) { return l.PLMIDCEvent(i); })};
    case TKROGroup::PLMNACEvent:
        return {KROPLMNACEventKeys(), item([=] { return events()->Get_PLMNAC(); },
                                           [](TXMLPLMNACType &l, int i) { return l.PLMNACEvent(i); })};
    case TKROGroup::RemoteModule: return {KROPeripheralsKeys(), [r] { return r->Get_Peripherals(); }};
    }
    // Every enumerator returns above, so only a value outside the enumeration gets here. Leaving
    // out a default label lets compilers warn when a new enumerator has no case.
    return {};
}

// Works like KROTarget, but the dialer groups have a single form here, so the document is not
// consulted while the target is chosen.
TTarget PLMTarget(IPLMPanel::TXMLPanelType &aRoot, TPLMGroup aGroup, int aIndex)
{
    using namespace IPLMPanel;
    TXMLPanelType *r = &aRoot;
    const auto item = [aIndex](auto aList, auto aRead) {
        return TElementFn([=] { return aRead(*aList(), aIndex - 1); });
    };
    const auto events = [r] { return r->Get_Events(); };
    switch (aGroup) {
    case TPLMGroup::Panel: return {PLMPanelKeys(), Root(aRoot)};
    case TPLMGroup::Banner: return {PLMBannerKeys(), Root(aRoot)};
    case TPLMGroup::Contact: return {PLMContactKeys(), [r] { return r->Get_Contact(); }};
    case TPLMGroup::Comment: return {PLMCommentKeys(), [r] { return r->Get_Comment(); }};
    case TPLMGroup::Dialer: return {PLMDialerKeys(), [r] { return r->Get_Dialer(); }};
    case TPLMGroup::DialerConfig:
        return {PLMAdvancedConfigurationKeys(), [r] { return r->Get_Dialer()->Get_AdvancedConfiguration(); }};
    case TPLMGroup::Account:
        return {PLMAccountKeys(), item([r] { return r->Get_Dialer()->Get_Accounts(); },
                                       [](TXMLAccountsType &l, int i) { return l.Account(i); })};
    case TPLMGroup::IDCZone:
        return {PLMIDCZoneKeys(),
                item([r] { return r->Get_IDCZones(); }, [](TXMLIDCZonesType &l, int i) { return l.IDCZone(i); })};
    case TPLMGroup::NACZone:
        return {PLMNACZoneKeys(),
                item([r] { return r->Get_NACZones(); }, [](TXMLNACZonesType &l, int i) { return l.NACZone(i); })};
    case TPLMGroup::SystemEvent:
        return {PLMSystemEventKeys(), item([=] { return events()->Get_System(); },
                                           [](TXMLSystemType &l, int i) { return l.SystemEvent(i); })};
    case TPLMGroup::IDCEvent:
        return {PLMIDCEventKeys(),
                item([=] { return events()->Get_IDC(); }, [](TXMLIDCType &l, int i) { return l.IDCEvent(i); })};
    // A list here, unlike the single NACEvent of the KRO document, so aIndex counts.
    case TPLMGroup::NACEvent:
        return {PLMNACEventKeys(),
                item([=] { return events()->Get_NAC(); }, [](TXMLNACType &l, int i) { return l.NACEvent(i); })};
    case TPLMGroup::RemoteModule: return {PLMPeripheralsKeys(), [r] { return r->Get_Peripherals(); }};
    }
    return {};
}

} // namespace

bool KROUsesPLMDialer(IConvPanel::TXMLPanelType &root)
{
    // HasAttribute must come first: it stops the getter from creating the attribute, and a missing
    // one means the basic dialer. The whole text has to match, so "plmdact" does and "PLMDACT2"
    // does not.
    return root.HasAttribute("Dialer_Model")
           && root.Get_Dialer_Model().compare(QLatin1String("PLMDACT"), Qt::CaseInsensitive) == 0;
}

// The target is built anew at each call, so a changed Dialer_Model redirects the dialer groups
// from the next call on. Errors raised on the way, such as a bad position, pass through to the
// caller.
bool KROStoreByKey(IConvPanel::TXMLPanelType &root, TKROGroup group, int index, const QString &key,
                   const QString &value, const TKAVKeyCipher &cipher)
{
    return Store(KROTarget(root, group, index), key, value, cipher);
}

bool KROReadByKey(IConvPanel::TXMLPanelType &root, TKROGroup group, int index, const QString &key, QString &value,
                  const TKAVKeyCipher &cipher)
{
    return Read(KROTarget(root, group, index), key, value, cipher);
}

bool PLMStoreByKey(IPLMPanel::TXMLPanelType &root, TPLMGroup group, int index, const QString &key,
                   const QString &value, const TKAVKeyCipher &cipher)
{
    return Store(PLMTarget(root, group, index), key, value, cipher);
}

// Shares Read with the KRO side, so absent attributes stay absent here too.
bool PLMReadByKey(IPLMPanel::TXMLPanelType &root, TPLMGroup group, int index, const QString &key, QString &value,
                  const TKAVKeyCipher &cipher)
{
    return Read(PLMTarget(root, group, index), key, value, cipher);
}
