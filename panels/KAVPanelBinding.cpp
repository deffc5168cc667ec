// TKAVPanel: the set and get handlers of every settings group, over the key tables of the
// addressable-panel document. A handler finds its element (item n - 1 of its list) and lets the
// table store or read the key. What the look-up raises (a list shorter than the number, a value
// attribute that is missing) goes to the group's hook, which swallows it: the property keeps its
// value and nothing is written.
//
// Every setter re-synchronises the document and keeps its result as the dirty mark, unknown names
// included.
#include "panels/KAVPanel.h"

#include "file_formats/KAVConversions.h"
#include "foundation/ComPortMap.h"
#include "panels/ConvPanelShared.h"

#include <QDebug>

using namespace IKAVPanel;

namespace {

// The static local is built once, at the first store or read that needs it, and the same cipher
// then serves both StoreKey and ReadKey, so a value written through one is read back with the
// cipher of the other.
const TKAVKeyCipher &InstallKeyCipher()
{
    static const TKAVKeyCipher cipher = KAVInstallKeyCipher();
    return cipher;
}

// These texts are compared with the property names exactly, case included. A spelling that differs
// from the property's name does not raise anything; the handler just misses its special case and
// falls through to the key table.
const QString kIPAccount = QStringLiteral("IP_Account");
const QString kComPortNumber = QStringLiteral("Com_Port_Number");
const QString kComment = QStringLiteral("Comment");
const QString kZone = QStringLiteral("Zone");
const QString kZoneName = QStringLiteral("ZoneName");
const QString kCorrelationName = QStringLiteral("Correlation_Name");
const QString kBytePool = QStringLiteral("Byte_Pool");
const QString kNACClass = QStringLiteral("NAC_Class");

// The cast is unchecked: the sender must be a TPropNotification, which holds for the groups bound
// to the row handlers below. Without a sender the number is 0.
int ParentNum(TPropBase *aSender)
{
    return aSender ? static_cast<TPropNotification *>(aSender)->ParentNum : 0;
}
int RowNum(TPropBase *aSender)
{
    return aSender ? static_cast<TPropNotification *>(aSender)->NotificationNum : 0;
}

} // namespace

// ---- Helpers ----

bool TKAVPanel::Stored(bool aResult)
{
    // The document may be absent, for example before a panel is opened. The result is still
    // recorded and returned in that case.
    if (fXMLKAVPanel)
        fXMLKAVPanel->Resync();
    fPanelDirty = aResult;
    return aResult;
}

// A null element short-circuits to False without touching the key table, and that False still
// passes through Stored. If KAVStoreByKey raises, Stored is not reached, so neither the resync nor
// the dirty mark happens for that call.
bool TKAVPanel::StoreKey(TKAVKeyTable aTable, TXMLNode *aElement, const QString &aKey, const QString &aValue)
{
    return Stored(aElement && KAVStoreByKey(aTable, KAVAccess(*aElement), aKey, aValue, InstallKeyCipher()));
}

QString TKAVPanel::ReadKey(TKAVKeyTable aTable, TXMLNode *aElement, const QString &aKey)
{
    // The text stays empty when there is no element or the table does not fill it in, which is the
    // "not stored here" answer the get handlers promise. Unlike StoreKey, a read leaves the dirty
    // mark alone.
    QString value;
    if (aElement)
        KAVReadByKey(aTable, KAVAccess(*aElement), aKey, value, InstallKeyCipher());
    return value;
}

// Reads a notification row through the event keys, except for the account mask, which is checked
// here before it is turned into text. A null row takes the ReadKey path as well and so gives an
// empty text, not "None".
QString TKAVPanel::ReadRow(TXMLEventType *aRow, const QString &aKey)
{
    if (!aRow || aKey != kIPAccount)
        return ReadKey(KAVEventKeys(), aRow, aKey);
    // A mask the document spoils is shown as no account, not raised at the inspector.
    const QString stored = aRow->GetTextByName("IPAccount");
    bool ok = false;
    // Surrounding blanks are tolerated, but an empty, negative or non-numeric text leaves ok
    // False. The range needs its own test because 256 parses well yet does not fit the one-byte
    // mask: " 5 " gives 5, "255" is accepted, "256" and "" are logged and read as None.
    const uint mask = stored.trimmed().toUInt(&ok);
    if (!ok || mask > 255) {
        qWarning().noquote()
            << QStringLiteral("Notification row: IPAccount \"%1\" is no account mask; read as None").arg(stored);
        return KAVConversions::IPAccountByteToStr(0);
    }
    // The narrowing loses nothing, since values above 255 have already returned.
    return KAVConversions::IPAccountByteToStr(quint8(mask));
}

// The element of a numbered item, null without a document.
#define QELT_KAV_ITEM(Expr) (fXMLKAVPanel ? (Expr) : decltype(Expr)())

// ---- PANEL, contact, banner ----

bool TKAVPanel::SetPanel(TPropBase *, const QString &PropName, const QString &PropValue)
{
    // The panel settings sit on the root element itself, so the document is passed directly. With
    // no document, get() gives null and StoreKey answers False; QELT_KAV_ITEM is needed only where
    // the document must be dereferenced to reach a child.
    return StoreKey(KAVPanelKeys(), fXMLKAVPanel.get(), PropName, PropValue);
}
QString TKAVPanel::GetPanel(TPropBase *, const QString &PropName)
{
    return ReadKey(KAVPanelKeys(), fXMLKAVPanel.get(), PropName);
}

bool TKAVPanel::SetPanelContact(TPropBase *, const QString &PropName, const QString &PropValue)
{
    // The comment is shown in the contact group but has an element and a key table of its own.
    // GetPanelContact must make the same split, or a stored comment would be read from the wrong
    // place.
    if (PropName == kComment)
        return StoreKey(KAVCommentKeys(), QELT_KAV_ITEM(fXMLKAVPanel->Get_Comment()).get(), PropName, PropValue);
    return StoreKey(KAVContactKeys(), QELT_KAV_ITEM(fXMLKAVPanel->Get_Contact()).get(), PropName, PropValue);
}
QString TKAVPanel::GetPanelContact(TPropBase *, const QString &PropName)
{
    if (PropName == kComment)
        return ReadKey(KAVCommentKeys(), QELT_KAV_ITEM(fXMLKAVPanel->Get_Comment()).get(), PropName);
    return ReadKey(KAVContactKeys(), QELT_KAV_ITEM(fXMLKAVPanel->Get_Contact()).get(), PropName);
}

// The property name is ignored: the line number alone picks the key, through BannerKey, and GetLCD
// uses the same mapping.
bool TKAVPanel::SetLCD(int LCDNum, const QString &, const QString &PropValue)
{
    // Another line number has no key: refused like an unknown name.
    return StoreKey(KAVBannerKeys(), fXMLKAVPanel.get(), ConvPanelShared::BannerKey(LCDNum), PropValue);
}
QString TKAVPanel::GetLCD(int LCDNum, const QString &)
{
    return ReadKey(KAVBannerKeys(), fXMLKAVPanel.get(), ConvPanelShared::BannerKey(LCDNum));
}

// ---- Dialers and accounts ----

bool TKAVPanel::SetDialer(TPropBase *, const QString &PropName, const QString &PropValue)
{
    // Get_Dialer's result is a temporary that lives until the whole expression ends, so the raw
    // pointer taken from it is good for the duration of the StoreKey call. The one-line handlers
    // here all rely on this.
    return StoreKey(KAVDialerKeys(), QELT_KAV_ITEM(fXMLKAVPanel->Get_Dialer()).get(), PropName, PropValue);
}
QString TKAVPanel::GetDialer(TPropBase *, const QString &PropName)
{
    return ReadKey(KAVDialerKeys(), QELT_KAV_ITEM(fXMLKAVPanel->Get_Dialer()).get(), PropName);
}

QString TKAVPanel::GetDialerConfig(TPropBase *, const QString &)
{
    return {}; // the family keeps no advanced dialer settings
}

bool TKAVPanel::SetAccount(int AccountNum, const QString &PropName, const QString &PropValue)
{
    return StoreKey(KAVAccountKeys(), QELT_KAV_ITEM(KAVAccount(*fXMLKAVPanel, AccountNum)).get(), PropName,
                    PropValue);
}
QString TKAVPanel::GetAccount(int AccountNum, const QString &PropName)
{
    return ReadKey(KAVAccountKeys(), QELT_KAV_ITEM(KAVAccount(*fXMLKAVPanel, AccountNum)).get(), PropName);
}

bool TKAVPanel::SetTOLCDialer(TPropBase *, const QString &PropName, const QString &PropValue)
{
    return StoreKey(KAVModemKeys(), QELT_KAV_ITEM(fXMLKAVPanel->Get_Modem()).get(), PropName, PropValue);
}
QString TKAVPanel::GetTOLCDialer(TPropBase *, const QString &PropName)
{
    return ReadKey(KAVModemKeys(), QELT_KAV_ITEM(fXMLKAVPanel->Get_Modem()).get(), PropName);
}

bool TKAVPanel::SetIPDialer(int IPDialerIndex, TPropBase *, const QString &PropName, const QString &PropValue)
{
    // Every name is taken; the byte pool is read only here.
    if (PropName != kBytePool)
        StoreKey(KAVIPDialerKeys(), QELT_KAV_ITEM(KAVIPDialer(*fXMLKAVPanel, IPDialerIndex)).get(), PropName,
                 PropValue);
    // This replaces the result StoreKey has just recorded, so a name the dialer table refuses
    // still answers True and sets the dirty mark. When the element look-up or the store raises,
    // this line is not reached.
    return Stored(true);
}
QString TKAVPanel::GetIPDialer(int IPDialerIndex, TPropBase *, const QString &PropName)
{
    return ReadKey(KAVIPDialerKeys(), QELT_KAV_ITEM(KAVIPDialer(*fXMLKAVPanel, IPDialerIndex)).get(), PropName);
}

bool TKAVPanel::SetIPAccount(int IPAccountIndex, TPropBase *, const QString &PropName, const QString &PropValue)
{
    return StoreKey(KAVIPAccountKeys(), QELT_KAV_ITEM(KAVIPAccount(*fXMLKAVPanel, IPAccountIndex)).get(), PropName,
                    PropValue);
}
QString TKAVPanel::GetIPAccount(int IPAccountIndex, TPropBase *, const QString &PropName)
{
    return ReadKey(KAVIPAccountKeys(), QELT_KAV_ITEM(KAVIPAccount(*fXMLKAVPanel, IPAccountIndex)).get(), PropName);
}

bool TKAVPanel::SetOffPremiseDefaults(TPropBase *, const QString &PropName, const QString &PropValue)
{
    // The relation properties have fixed answers: accepted, never stored.
    const TKAVKeyDef *key = FindKeyDef(KAVOffPremisesKeys(), PropName);
    // An unknown name gives a null key and goes on to StoreKey, which refuses it. A fixed one
    // returns here, and although no value is written, Stored(true) still sets the dirty mark.
    if (key && key->Form == TKAVKeyForm::kfFixed)
        return Stored(true);
    return StoreKey(KAVOffPremisesKeys(), QELT_KAV_ITEM(fXMLKAVPanel->Get_OffPremisesDefault()).get(), PropName,
                    PropValue);
}
QString TKAVPanel::GetOffPremiseDefaults(TPropBase *, const QString &PropName)
{
    return ReadKey(KAVOffPremisesKeys(), QELT_KAV_ITEM(fXMLKAVPanel->Get_OffPremisesDefault()).get(), PropName);
}

// ---- Links and peripherals ----

bool TKAVPanel::SetTCPIP(TPropBase *, const QString &PropName, const QString &PropValue)
{
    return StoreKey(KAVTCPIPKeys(), QELT_KAV_ITEM(fXMLKAVPanel->Get_TCPIP()).get(), PropName, PropValue);
}
QString TKAVPanel::GetTCPIP(TPropBase *, const QString &PropName)
{
    return ReadKey(KAVTCPIPKeys(), QELT_KAV_ITEM(fXMLKAVPanel->Get_TCPIP()).get(), PropName);
}

bool TKAVPanel::SetComPort(TPropBase *, const QString &PropName, const QString &PropValue)
{
    return StoreKey(KAVComPortKeys(), QELT_KAV_ITEM(fXMLKAVPanel->Get_ComPort()).get(), PropName, PropValue);
}
QString TKAVPanel::GetComPort(TPropBase *, const QString &PropName)
{
    const QString value = ReadKey(KAVComPortKeys(), QELT_KAV_ITEM(fXMLKAVPanel->Get_ComPort()).get(), PropName);
    // The substitution applies to the port number alone; the other port settings are returned as
    // stored. Nothing is written to the document, so a mere look at the property does not make the
    // panel dirty.
    return PropName == kComPortNumber ? OfferedComPort(value) : value;
}

bool TKAVPanel::StoreOfferedComPort()
{
    TXMLNode *port = QELT_KAV_ITEM(fXMLKAVPanel->Get_ComPort()).get();
    const QString stored = ReadKey(KAVComPortKeys(), port, kComPortNumber);
    const QString offered = OfferedComPort(stored);
    // OfferedComPort returns its argument unchanged when a port is chosen or none can be offered,
    // so equal texts mean there is nothing to store. The && then skips StoreKey, leaving both the
    // document and the dirty mark as they were.
    return offered != stored && StoreKey(KAVComPortKeys(), port, kComPortNumber, offered);
}

// A ComPortNumber of 0 stands for "names no port". If the stored text gives 0, the machine's list
// is walked in its own order and entries that also give 0 are skipped: with numbers 0, 4 and 7 the
// second entry is offered.
QString TKAVPanel::OfferedComPort(const QString &aStored) const
{
    // ComPorts is an optional callback; calling it while unset would raise, so the stored text is
    // returned instead.
    if (ComPortNumber(aStored) != 0 || !fDeps.ComPorts)
        return aStored;
    for (const QString &port : fDeps.ComPorts())
        if (ComPortNumber(port) != 0)
            return port;
    return aStored;
}

bool TKAVPanel::SetPrinter(TPropBase *, const QString &PropName, const QString &PropValue)
{
    return StoreKey(KAVPrinterKeys(), QELT_KAV_ITEM(fXMLKAVPanel->Get_Printer()).get(), PropName, PropValue);
}
QString TKAVPanel::GetPrinter(TPropBase *, const QString &PropName)
{
    return ReadKey(KAVPrinterKeys(), QELT_KAV_ITEM(fXMLKAVPanel->Get_Printer()).get(), PropName);
}

bool TKAVPanel::SetCMSPath(TPropBase *, const QString &PropName, const QString &PropValue)
{
    return StoreKey(KAVCMSSettingKeys(), QELT_KAV_ITEM(fXMLKAVPanel->Get_CMSSetting()).get(), PropName, PropValue);
}
QString TKAVPanel::GetCMSPath(TPropBase *, const QString &PropName)
{
    return ReadKey(KAVCMSSettingKeys(), QELT_KAV_ITEM(fXMLKAVPanel->Get_CMSSetting()).get(), PropName);
}

bool TKAVPanel::SetAnnunciator(int AnnunciatorNum, const QString &PropName, const QString &PropValue)
{
    return StoreKey(KAVAnnunciatorKeys(), QELT_KAV_ITEM(KAVAnnunciator(*fXMLKAVPanel, AnnunciatorNum)).get(),
                    PropName, PropValue);
}
QString TKAVPanel::GetAnnunciator(int AnnunciatorNum, const QString &PropName)
{
    return ReadKey(KAVAnnunciatorKeys(), QELT_KAV_ITEM(KAVAnnunciator(*fXMLKAVPanel, AnnunciatorNum)).get(),
                   PropName);
}

bool TKAVPanel::SetLoop(TPropBase *Sender, const QString &PropName, const QString &PropValue)
{
    // The cast trusts the binding: the sender must be a TPropKAVLoop. Loops are numbered from 1,
    // so the 0 used without a sender names no loop.
    const int loop = Sender ? static_cast<TPropKAVLoop *>(Sender)->LoopNum : 0;
    return StoreKey(KAVLoopKeys(), QELT_KAV_ITEM(KAVLoop(*fXMLKAVPanel, loop)).get(), PropName, PropValue);
}
QString TKAVPanel::GetLoop(TPropBase *Sender, const QString &PropName)
{
    const int loop = Sender ? static_cast<TPropKAVLoop *>(Sender)->LoopNum : 0;
    return ReadKey(KAVLoopKeys(), QELT_KAV_ITEM(KAVLoop(*fXMLKAVPanel, loop)).get(), PropName);
}

// ---- NAC zones and system events ----

bool TKAVPanel::SetNACZone(int ZoneNum, const QString &PropName, const QString &PropValue)
{
    return StoreKey(KAVNACZoneKeys(), QELT_KAV_ITEM(KAVNACZone(*fXMLKAVPanel, ZoneNum)).get(), PropName,
                    PropValue);
}
// Reading has a side effect here: whichever property is asked for, the class is hidden on the
// group of zone 3 or 4. GroupOrNull is used because the group may not exist, as on a model trimmed
// to two NAC zones, and that must not stop the read.
QString TKAVPanel::GetNACZone(int ZoneNum, const QString &PropName)
{
    // NAC zones 3 and 4 have no class of their own to choose.
    if (ZoneNum == 3 || ZoneNum == 4)
        if (TPropBase *zone = GroupOrNull(fPropNACZones, ZoneNum))
            zone->Hidden(kNACClass);
    return ReadKey(KAVNACZoneKeys(), QELT_KAV_ITEM(KAVNACZone(*fXMLKAVPanel, ZoneNum)).get(), PropName);
}

bool TKAVPanel::SetEvent(int EventID, const QString &PropName, const QString &PropValue)
{
    return StoreKey(KAVSystemEventKeys(), QELT_KAV_ITEM(KAVSystemEvent(*fXMLKAVPanel, EventID)).get(), PropName,
                    PropValue);
}
QString TKAVPanel::GetEvent(int EventID, const QString &PropName)
{
    return ReadKey(KAVSystemEventKeys(), QELT_KAV_ITEM(KAVSystemEvent(*fXMLKAVPanel, EventID)).get(), PropName);
}

// ---- Notification rows ----

#define QELT_KAV_ROW_HANDLERS(Name, RowExpr) \
    bool TKAVPanel::Set##Name(TPropBase *Sender, const QString &PropName, const QString &PropValue) \
    { \
        return StoreKey(KAVEventKeys(), QELT_KAV_ITEM(RowExpr).get(), PropName, PropValue); \
    } \
    QString TKAVPanel::Get##Name(TPropBase *Sender, const QString &PropName) \
    { \
        return ReadRow(QELT_KAV_ITEM(RowExpr).get(), PropName); \
    }
// Each use defines a Set and Get pair sharing one row expression, so both reach the same element.
// The sender supplies both numbers: ParentNum 2 with NotificationNum 3 means row 3 in the events
// of NAC zone 2. The expression uses the macro's parameter name Sender, so the two must be renamed
// together. It is evaluated only when a document exists. The off-premise defaults have a single
// owner and need just the row number.
QELT_KAV_ROW_HANDLERS(NACNotification,
                      KAVEventRow(*KAVNACZone(*fXMLKAVPanel, ParentNum(Sender))->Get_Events(), RowNum(Sender)))
QELT_KAV_ROW_HANDLERS(ZoneNotification,
                      KAVEventRow(*KAVZone(*fXMLKAVPanel, ParentNum(Sender))->Get_Events(), RowNum(Sender)))
QELT_KAV_ROW_HANDLERS(CorrelationNotification,
                      KAVEventRow(*KAVCorrelation(*fXMLKAVPanel, ParentNum(Sender))->Get_Events(), RowNum(Sender)))
QELT_KAV_ROW_HANDLERS(SystemEventNotification,
                      KAVEventRow(*KAVSystemEvent(*fXMLKAVPanel, ParentNum(Sender))->Get_Events(), RowNum(Sender)))
QELT_KAV_ROW_HANDLERS(OffPremiseDefaultsNotification,
                      KAVEventRow(*fXMLKAVPanel->Get_OffPremisesDefault()->Get_Events(), RowNum(Sender)))
#undef QELT_KAV_ROW_HANDLERS

// ---- Zones, correlations, user keys ----

bool TKAVPanel::SetZone(TPropBase *Sender, const QString &PropName, const QString &PropValue)
{
    const int n = Sender ? static_cast<TPropKAVZone *>(Sender)->ZoneNum : 0;
    // The zone number is the item's identity, not a setting: it is refused here, and GetZone
    // answers it with a fixed "0".
    if (PropName == kZone)
        return Stored(false);
    if (PropName == kZoneName && fXMLKAVPanelExt) {
        // Zone names live in the extension document when there is one. Its list counts from 0
        // while ZoneNum counts from 1, so zone 5 is item 4. KAVZone below takes the number as it
        // is.
        fXMLKAVPanelExt->Get_Zones()->Zone(n - 1)->Set_ZoneName(PropValue);
        fXMLKAVPanelExt->Resync();
        // The extension has been resynchronised on its own; this call does the panel document and
        // sets the dirty mark, which is shared by both documents.
        return Stored(true);
    }
    // Without an extension document the zone name also arrives here and is left to the zone table.
    return StoreKey(KAVZoneKeys(), QELT_KAV_ITEM(KAVZone(*fXMLKAVPanel, n)).get(), PropName, PropValue);
}
QString TKAVPanel::GetZone(TPropBase *Sender, const QString &PropName)
{
    const int n = Sender ? static_cast<TPropKAVZone *>(Sender)->ZoneNum : 0;
    if (PropName == kZone)
        return QStringLiteral("0");
    // The condition must match the one in SetZone, so that a name is read from the document it was
    // written to.
    if (PropName == kZoneName && fXMLKAVPanelExt)
        return fXMLKAVPanelExt->Get_Zones()->Zone(n - 1)->Get_ZoneName();
    return ReadKey(KAVZoneKeys(), QELT_KAV_ITEM(KAVZone(*fXMLKAVPanel, n)).get(), PropName);
}

bool TKAVPanel::SetCorrelationData(TPropBase *Sender, const QString &PropName, const QString &PropValue)
{
    const int n = Sender ? static_cast<TPropKAVCorrelation *>(Sender)->Correlation_Num : 0;
    // The panel document decides: the name is copied to the extension only once the table has
    // accepted it. The result is kept in a variable because the copy follows, and the dirty mark
    // is already set by then.
    const bool stored =
        StoreKey(KAVCorrelationKeys(), QELT_KAV_ITEM(KAVCorrelation(*fXMLKAVPanel, n)).get(), PropName, PropValue);
    if (stored && PropName == kCorrelationName && fXMLKAVPanelExt) {
        // The name goes into the extension's Description, which is where GetCorrelationData reads
        // it. The index is again one less than the number: correlation 200 is item 199.
        fXMLKAVPanelExt->Get_Correlations()->Correlation(n - 1)->Set_Description(PropValue);
        fXMLKAVPanelExt->Resync();
    }
    return stored;
}
QString TKAVPanel::GetCorrelationData(TPropBase *Sender, const QString &PropName)
{
    const int n = Sender ? static_cast<TPropKAVCorrelation *>(Sender)->Correlation_Num : 0;
    // The name is read from the extension document only.
    if (PropName == kCorrelationName)
        return fXMLKAVPanelExt ? fXMLKAVPanelExt->Get_Correlations()->Correlation(n - 1)->Get_Description()
                               : QString();
    return ReadKey(KAVCorrelationKeys(), QELT_KAV_ITEM(KAVCorrelation(*fXMLKAVPanel, n)).get(), PropName);
}

bool TKAVPanel::SetUserKeyData(TPropBase *Sender, const QString &PropName, const QString &PropValue)
{
    // Unlike the extension look-ups above, the number is handed on unchanged, and the getter does
    // the same, so both reach the same key's element.
    const int n = Sender ? static_cast<TPropUserKey *>(Sender)->UserKeyNumber : 0;
    return StoreKey(KAVUserKeyKeys(), QELT_KAV_ITEM(KAVUserKey(*fXMLKAVPanel, n)).get(), PropName, PropValue);
}
QString TKAVPanel::GetUserKeyData(TPropBase *Sender, const QString &PropName)
{
    const int n = Sender ? static_cast<TPropUserKey *>(Sender)->UserKeyNumber : 0;
    return ReadKey(KAVUserKeyKeys(), QELT_KAV_ITEM(KAVUserKey(*fXMLKAVPanel, n)).get(), PropName);
}

#undef QELT_KAV_ITEM
