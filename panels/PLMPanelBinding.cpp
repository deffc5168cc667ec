// TPLMPanel: the set and get handlers of every group, over the PLM document's key stores. The key
// stores throw for a list item the document lacks; the group's hook swallows it, so the property
// keeps its value and nothing is written.
#include "file_formats/ConvPanelKeys.h"
#include "panels/ConvPanelShared.h"
#include "panels/PLMPanel.h"


using ConvPanelShared::BannerKey;

namespace {

// Carries each property edit and read of a PLM panel to the key stores over its XML document. The
// handlers merely choose a group, a number and a key; Store and Read do the work. Store records
// the outcome in fPanelDirty and resynchronises the document, while Read leaves both alone. Groups
// that exist once pass number 0, numbered ones pass their own number on unchanged.
const QString kComment = QStringLiteral("Comment");

} // namespace

bool TPLMPanel::Store(TPLMGroup aGroup, int aIndex, const QString &aKey, const QString &aValue)
{
    // With no document open nothing can be stored, so the edit is refused and the mark is cleared.
    if (!fXMLPLMPanel) {
        fPanelDirty = false;
        return false;
    }
    // When the key store throws, neither the assignment nor the resync takes place: the mark keeps
    // its earlier value and the exception goes on to the caller.
    fPanelDirty = PLMStoreByKey(*fXMLPLMPanel, aGroup, aIndex, aKey, aValue, BuiltInPhraseKeyCipher());
    // Runs after a refused store as well as after an accepted one.
    fXMLPLMPanel->Resync();
    return fPanelDirty;
}

QString TPLMPanel::Read(TPLMGroup aGroup, int aIndex, const QString &aKey)
{
    QString value;
    // An empty result can mean either no document or an empty value. The cipher is the one Store
    // passes, so a value enciphered on the way in can be read back.
    if (fXMLPLMPanel)
        PLMReadByKey(*fXMLPLMPanel, aGroup, aIndex, aKey, value, BuiltInPhraseKeyCipher());
    return value;
}

bool TPLMPanel::SetPanel(TPropBase *, const QString &PropName, const QString &PropValue)
{
    // The sender is ignored because the panel has one such group; the property name alone selects
    // the key. The other single groups do the same.
    return Store(TPLMGroup::Panel, 0, PropName, PropValue);
}

QString TPLMPanel::GetPanel(TPropBase *, const QString &PropName)
{
    return Read(TPLMGroup::Panel, 0, PropName);
}

bool TPLMPanel::SetPanelContact(TPropBase *, const QString &PropName, const QString &PropValue)
{
    // The comment lies in a group of its own although it is edited together with the contact
    // fields. GetPanelContact must make the same choice, or a stored comment would be looked for
    // among the contact keys.
    return Store(PropName == kComment ? TPLMGroup::Comment : TPLMGroup::Contact, 0, PropName, PropValue);
}

QString TPLMPanel::GetPanelContact(TPropBase *, const QString &PropName)
{
    return Read(PropName == kComment ? TPLMGroup::Comment : TPLMGroup::Contact, 0, PropName);
}

bool TPLMPanel::SetDialerConfig(TPropBase *, const QString &PropName, const QString &PropValue)
{
    return Store(TPLMGroup::DialerConfig, 0, PropName, PropValue);
}

QString TPLMPanel::GetDialerConfig(TPropBase *, const QString &PropName)
{
    return Read(TPLMGroup::DialerConfig, 0, PropName);
}

bool TPLMPanel::SetDialer(TPropBase *, const QString &PropName, const QString &PropValue)
{
    return Store(TPLMGroup::Dialer, 0, PropName, PropValue);
}

QString TPLMPanel::GetDialer(TPropBase *, const QString &PropName)
{
    return Read(TPLMGroup::Dialer, 0, PropName);
}

bool TPLMPanel::SetLCD(int LCDNum, const QString &, const QString &PropValue)
{
    // Another line number has no key: refused like an unknown key.
    return Store(TPLMGroup::Banner, 0, BannerKey(LCDNum), PropValue);
}

QString TPLMPanel::GetLCD(int LCDNum, const QString &)
{
    const QString key = BannerKey(LCDNum);
    // The getter stops at an empty key itself, while SetLCD leaves the refusal to Store. The
    // property name plays no part in either: the line number alone gives the key.
    return key.isEmpty() ? QString() : Read(TPLMGroup::Banner, 0, key);
}

bool TPLMPanel::SetRemoteModule(TPropBase *, const QString &PropName, const QString &PropValue)
{
    return Store(TPLMGroup::RemoteModule, 0, PropName, PropValue);
}

QString TPLMPanel::GetRemoteModule(TPropBase *, const QString &PropName)
{
    return Read(TPLMGroup::RemoteModule, 0, PropName);
}

// ---- Numbered groups ----

#define QELT_PLM_INDEXED_HANDLERS(Name, Index, Group) \
    bool TPLMPanel::Set##Name(int Index, const QString &PropName, const QString &PropValue) \
    { \
        return Store(TPLMGroup::Group, Index, PropName, PropValue); \
    } \
    QString TPLMPanel::Get##Name(int Index, const QString &PropName) \
    { \
        return Read(TPLMGroup::Group, Index, PropName); \
    }
// Each line defines a setter and its getter together, so the two cannot end up on different
// groups. This one yields SetAccount and GetAccount over TPLMGroup::Account, with AccountNum as
// the parameter name. A new numbered group needs one more line here, its declarations in the class
// and an enumerator of TPLMGroup.
QELT_PLM_INDEXED_HANDLERS(Account, AccountNum, Account)
QELT_PLM_INDEXED_HANDLERS(NACZone, ZoneNum, NACZone)
QELT_PLM_INDEXED_HANDLERS(IDCZone, ZoneNum, IDCZone)
QELT_PLM_INDEXED_HANDLERS(SystemEvent, EventID, SystemEvent)
QELT_PLM_INDEXED_HANDLERS(IDCEvent, EventID, IDCEvent)
QELT_PLM_INDEXED_HANDLERS(NACEvent, EventID, NACEvent)
#undef QELT_PLM_INDEXED_HANDLERS
