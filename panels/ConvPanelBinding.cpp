// TConvPanel: the set and get handlers of every group, over the KRO document's key stores. The key
// stores throw for a list item the document lacks; the group's hook swallows it, so the property
// keeps its value and nothing is written.
#include "file_formats/ConvPanelKeys.h"
#include "panels/ConvPanelShared.h"
#include "panels/ConvPanel.h"


using ConvPanelShared::BannerKey;

namespace {

// Carries property reads and writes between the groups of a KRO panel and its open document. A set
// handler chooses the document group, the item number (0 for single groups) and how the store
// ends, then calls Store; a get handler makes the same choice of group and number and calls Read.
// Both work on fXMLConvPanel: without a document a store returns false and a read gives "". The
// group chosen for a property has to agree in both directions, or a written value would not be
// read back.
const QString kComment = QStringLiteral("Comment");

} // namespace

bool TConvPanel::Store(TKROGroup aGroup, int aIndex, const QString &aKey, const QString &aValue, TEnd aEnd)
{
    // The document is tested first, so it is never dereferenced when null. If the key store
    // throws, the function is left here, with no resynchronisation and the dirty mark as it was.
    const bool stored =
        fXMLConvPanel && KROStoreByKey(*fXMLConvPanel, aGroup, aIndex, aKey, aValue, BuiltInPhraseKeyCipher());
    // This does not look at stored, so a refused value is followed by a resynchronisation too.
    if (fXMLConvPanel && aEnd != TEnd::MarkedNoResync)
        fXMLConvPanel->Resync();
    // Marked resynchronises and sets the mark, ResyncOnly leaves the mark alone, and
    // MarkedNoResync only sets the mark.
    if (aEnd != TEnd::ResyncOnly)
        fPanelDirty = stored;
    return stored;
}

QString TConvPanel::Read(TKROGroup aGroup, int aIndex, const QString &aKey)
{
    // Starts empty, which is what the caller gets when no document is open.
    QString value;
    if (fXMLConvPanel)
        KROReadByKey(*fXMLConvPanel, aGroup, aIndex, aKey, value, BuiltInPhraseKeyCipher());
    return value;
}

// ---- Single groups ----

bool TConvPanel::SetPanel(TPropBase *, const QString &PropName, const QString &PropValue)
{
    return Store(TKROGroup::Panel, 0, PropName, PropValue, TEnd::Marked);
}

QString TConvPanel::GetPanel(TPropBase *, const QString &PropName)
{
    return Read(TKROGroup::Panel, 0, PropName);
}

bool TConvPanel::SetPanelContact(TPropBase *, const QString &PropName, const QString &PropValue)
{
    // "Comment" goes to a document group of its own and any other name to Contact. The comparison
    // is case-sensitive, so "comment" would go to Contact.
    const TKROGroup group = PropName == kComment ? TKROGroup::Comment : TKROGroup::Contact;
    return Store(group, 0, PropName, PropValue, TEnd::Marked);
}

QString TConvPanel::GetPanelContact(TPropBase *, const QString &PropName)
{
    // Must split the names exactly as SetPanelContact does.
    return Read(PropName == kComment ? TKROGroup::Comment : TKROGroup::Contact, 0, PropName);
}

bool TConvPanel::SetDialerConfig(TPropBase *, const QString &PropName, const QString &PropValue)
{
    return Store(TKROGroup::DialerConfig, 0, PropName, PropValue, TEnd::Marked);
}

QString TConvPanel::GetDialerConfig(TPropBase *, const QString &PropName)
{
    return Read(TKROGroup::DialerConfig, 0, PropName);
}

bool TConvPanel::SetConvPLMDialerConfig(TPropBase *, const QString &PropName, const QString &PropValue)
{
    // The one handler that skips the resynchronisation; its result still goes into the dirty mark.
    return Store(TKROGroup::PLMDialerConfig, 0, PropName, PropValue, TEnd::MarkedNoResync);
}

QString TConvPanel::GetConvPLMDialerConfig(TPropBase *, const QString &PropName)
{
    return Read(TKROGroup::PLMDialerConfig, 0, PropName);
}

bool TConvPanel::SetDialer(TPropBase *, const QString &PropName, const QString &PropValue)
{
    return Store(TKROGroup::Dialer, 0, PropName, PropValue, TEnd::Marked);
}

QString TConvPanel::GetDialer(TPropBase *, const QString &PropName)
{
    return Read(TKROGroup::Dialer, 0, PropName);
}

bool TConvPanel::SetConvPLMDialer(TPropBase *, const QString &PropName, const QString &PropValue)
{
    return Store(TKROGroup::PLMDialer, 0, PropName, PropValue, TEnd::Marked);
}

QString TConvPanel::GetConvPLMDialer(TPropBase *, const QString &PropName)
{
    return Read(TKROGroup::PLMDialer, 0, PropName);
}

bool TConvPanel::SetLCD(int LCDNum, const QString &, const QString &PropValue)
{
    // Another line number has no key: refused like an unknown key.
    return Store(TKROGroup::Banner, 0, BannerKey(LCDNum), PropValue, TEnd::Marked);
}

QString TConvPanel::GetLCD(int LCDNum, const QString &)
{
    // The property name is ignored, as the line number alone picks the key. A number without a key
    // returns "" before the document is touched, whereas SetLCD hands the empty key to Store, so
    // the steps after a refused store still run.
    const QString key = BannerKey(LCDNum);
    return key.isEmpty() ? QString() : Read(TKROGroup::Banner, 0, key);
}

bool TConvPanel::SetRemoteModule(TPropBase *, const QString &PropName, const QString &PropValue)
{
    return Store(TKROGroup::RemoteModule, 0, PropName, PropValue, TEnd::Marked);
}

QString TConvPanel::GetRemoteModule(TPropBase *, const QString &PropName)
{
    return Read(TKROGroup::RemoteModule, 0, PropName);
}

// ---- Numbered groups ----

bool TConvPanel::SetAccount(int AccountNum, const QString &PropName, const QString &PropValue)
{
    return Store(TKROGroup::Account, AccountNum, PropName, PropValue, TEnd::Marked);
}

QString TConvPanel::GetAccount(int AccountNum, const QString &PropName)
{
    return Read(TKROGroup::Account, AccountNum, PropName);
}

bool TConvPanel::SetConvPLMDialerAccount(int AccountNum, const QString &PropName, const QString &PropValue)
{
    return Store(TKROGroup::PLMAccount, AccountNum, PropName, PropValue, TEnd::Marked);
}

QString TConvPanel::GetConvPLMDialerAccount(int AccountNum, const QString &PropName)
{
    return Read(TKROGroup::PLMAccount, AccountNum, PropName);
}

bool TConvPanel::SetNACZone(int ZoneNum, const QString &PropName, const QString &PropValue)
{
    // The result goes back to the caller only; the dirty mark is not changed by a NAC write.
    return Store(TKROGroup::NACZone, ZoneNum, PropName, PropValue, TEnd::ResyncOnly);
}

QString TConvPanel::GetNACZone(int ZoneNum, const QString &PropName)
{
    return Read(TKROGroup::NACZone, ZoneNum, PropName);
}

bool TConvPanel::SetIDCZone(int ZoneNum, const QString &PropName, const QString &PropValue)
{
    return Store(TKROGroup::IDCZone, ZoneNum, PropName, PropValue, TEnd::ResyncOnly);
}

QString TConvPanel::GetIDCZone(int ZoneNum, const QString &PropName)
{
    return Read(TKROGroup::IDCZone, ZoneNum, PropName);
}

bool TPanelKROC::SetIDCZone(int ZoneNum, const QString &PropName, const QString &PropValue)
{
    // The qualified call is needed, because a plain SetIDCZone would call this override again
    // without end. The base ends with ResyncOnly, so the mark is set here, and it stays unchanged
    // if the base call throws.
    fPanelDirty = TConvPanel::SetIDCZone(ZoneNum, PropName, PropValue);
    return fPanelDirty;
}

// ---- Event rows ----

#define QELT_KRO_EVENT_HANDLERS(Name, Group) \
    bool TConvPanel::Set##Name(int EventID, const QString &PropName, const QString &PropValue) \
    { \
        return Store(TKROGroup::Group, EventID, PropName, PropValue, TEnd::Marked); \
    } \
    QString TConvPanel::Get##Name(int EventID, const QString &PropName) \
    { \
        return Read(TKROGroup::Group, EventID, PropName); \
    }
// Each use defines one setter and getter pair: the first argument completes the method names, the
// second names the TKROGroup value. SetSystemEvent(3, ...) thus stores into item 3 of
// TKROGroup::SystemEvent. A new kind also needs its declarations in ConvPanel.h.
QELT_KRO_EVENT_HANDLERS(SystemEvent, SystemEvent)
QELT_KRO_EVENT_HANDLERS(PLMSystemEvent, PLMSystemEvent)
QELT_KRO_EVENT_HANDLERS(IDCEvent, IDCEvent)
QELT_KRO_EVENT_HANDLERS(PLMIDCEvent, PLMIDCEvent)
QELT_KRO_EVENT_HANDLERS(NACEvent, NACEvent)
QELT_KRO_EVENT_HANDLERS(PLMNACEvent, PLMNACEvent)
QELT_KRO_EVENT_HANDLERS(RestoreEvent, RestoreEvent)
#undef QELT_KRO_EVENT_HANDLERS
