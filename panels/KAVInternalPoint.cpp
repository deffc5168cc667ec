// Internal point records of loop 0: category dispatch, type codes, notification rows, labels.
#include "panels/KAVInternalPoint.h"

#include "devices/BlockCopy.h"
#include "devices/ConfiguredDevice.h"
#include "devices/DeviceRecordConversions.h"
#include "file_formats/KAVConversions.h"
#include "foundation/QELTGlobalConvert.h"
#include "foundation/QeltError.h"
#include "panels/KAVBlockLayout.h"
#include "panels/KAVBlockTexts.h"
#include "property_model/PropertyKAVParts.h"

#include <QIODevice>

namespace {

// Builds and reads the device record of one internal point, choosing by category which panel
// object it stands for: a system event, NAC, printer, annunciator, zone or correlation. Encoding
// prepares a record, lets PointExists confirm the object and then has Build fill in the fields.
// Decoding checks the length, stores the bytes as a copy and passes the same PointExists test
// before Decode sets the object. TPointRun carries the context, panel, record, category and index
// through both directions. The decoders set properties at once instead of queueing them, so a
// record that is to be refused as a whole must be refused before Decode runs.
enum : int {
    kCatNAC = 6,
    kCatPrinter = 7,
    kCatAnnunciator = 8,
    kCatZone = 9,
    kCatCorrelation = 10,
    kLastCategory = 14,
};

// Put into a new record before building. It stays there when the point has no object, or when a
// system event category finds no event.
constexpr quint32 kNoDeviceType = 0xFFFFFFFF;
constexpr int kFirstPointUserKeys = 12;
constexpr int kLabelChars = 40;
// The latched type has a code of its own. Other NAC types are stored as 48 plus their ordinal, so
// the order of TKAVNACType is part of the record format.
constexpr int kLatchedNACCode = 81;
constexpr int kNACCodeBase = 48;
// A monitor zone also has type code 3, so the code alone does not tell the two apart; the category
// does.
constexpr int kCorrelationType = 3;
constexpr quint32 kInSuiteBit = 0x80;
const QLatin1StringView kRecordName("internal point record");
const QLatin1StringView kNoIPAccount("None");
// Stands in for an account list below database version 15, where DecodeRow has just one bit to
// show that IP reporting is on.
const QLatin1StringView kLegacyIPAccount("1,");

// The row names of the eight reporting blocks, in block order.
const char *const kActivationNames[kActivationTypeCount] = {"Active",    "Trouble",      "Disable",
                                                            "Pre Alarm", "Alarm Verify", "Maintenance Alert",
                                                            "Test",      "Active3"};

// A NAC's rows go, in order, to these blocks: Disable, Test, Trouble.
constexpr int kNACRowBlocks[3] = {daDisable, daTest, daTrouble};
// Zone rows are encoded by position into blocks 0 to 6, so the eighth block, "Active3", gets no
// row from a zone.
constexpr int kZoneRows = 7;

// Printer and annunciator codes.
struct TPrinterCode
{
    TDeviceType Type;
    int Code;
};
constexpr TPrinterCode kPrinterCodes[] = {{ptPrinterSupervised, 60},
                                          {ptPrinterUnsupervised, 61},
                                          {ptNone, 62},
                                          {ptVQBUnsupervised, 90}};
constexpr int kAnnunciatorOff = 63;
// Each type other than Off owns three consecutive codes, one per expander count from 0 to 2. Type
// ordinal 2 with one expander is 67 + 1 = 68, and the last code is 73 + 2 = 75.
constexpr int kAnnunciatorBase[] = {kAnnunciatorOff, 64, 67, 70, 73}; // by TLCRAType ordinal
constexpr int kAnnunciatorLast = 75;

// Software-zone codes are not the enumeration's ordinals.
constexpr int ZoneTypeCode(TKAVZoneType aType)
{
    // DecodeZone holds the reverse mapping as an array indexed by these codes, so both must be
    // changed together. Types not listed are stored as 0, which reads back as szAlarm.
    switch (aType) {
    case szWaterFlow: return 1;
    case szSupervisory: return 2;
    case szMonitor: return 3;
    default: return 0;
    }
}

bool IsSystemEventCategory(int aCategory)
{
    return (aCategory >= 0 && aCategory <= 5) || (aCategory >= 11 && aCategory <= kLastCategory);
}

// Picks a system event's type code from its place in the category. In categories 0, 1, 11 and 12,
// index 4 gives 77 and indexes 0 and 9 give 78; in category 2, indexes 0 and 2 give 78. The rest
// get 76.
int SystemEventTypeCode(int aCategory, int aIndex)
{
    switch (aCategory) {
    case 0:
    case 1:
    case 11:
    case 12: return aIndex == 0 || aIndex == 9 ? 78 : aIndex == 4 ? 77 : 76;
    case 2: return aIndex == 0 || aIndex == 2 ? 78 : 76;
    default: return 76;
    }
}

// ---- Labels ----

QByteArray TextLabel(const QString &aText)
{
    // Yields a fixed 40-byte label: shorter text is filled with spaces and longer text is cut. A
    // 9-character description gets 31 spaces.
    return PadRight(aText, kLabelChars, QLatin1Char(' ')).toLatin1().left(kLabelChars);
}

// Reverses TextLabel. The label ends at the first zero byte, if there is one, and trailing spaces
// are dropped, so spaces typed at the end of a description do not survive a round trip.
QString LabelText(const TConfiguredDevice &aRecord)
{
    const QByteArray label = aRecord.GetDeviceLabel().left(kLabelChars);
    const qsizetype end = label.indexOf('\0');
    return TrimTrailing(QStringLiteral(" "), QString::fromLatin1(end < 0 ? label : label.left(end)));
}

// ---- Notification rows ----

void EncodeRow(TConfiguredDevice &aRecord, int aBlock, TPropNotification &aRow)
{
    TReportingConfig block = aRecord.ReportingConfigs(aBlock);
    // Starts from the bits already in the block and only adds to them, so bits not named here are
    // kept. Two rows sent to the same block combine their bits, while the later row's CID replaces
    // the earlier one.
    quint32 bits = block.GetDeviceReportOptionBits();
    switch (aRow.GetTelco_Account()) {
    case atAccount_1: bits |= 0x80; break;
    case atAccount_2: bits |= 0x40; break;
    case atAccount_1_2: bits |= 0xC0; break;
    default: break;
    }
    const QString ip = aRow.GetIP_Account();
    // The IP account byte is written only when an account is chosen. As an example of the bits,
    // atAccount_1 with IP "None", printer Yes and LCD No gives 0x80 + 0x08 = 0x88.
    if (ip != kNoIPAccount) {
        bits |= 0x20;
        aRecord.SetReportingIPAccounts(aBlock, KAVConversions::StrToIPAccountByte(ip));
    }
    if (aRow.GetPrinter() == Yes)
        bits |= 0x08;
    if (aRow.GetLCD() == Yes)
        bits |= 0x04;
    block.SetDeviceReportOptionBits(bits);
    bool number = false;
    const qint64 cid = aRow.GetCID().toLongLong(&number, 10);
    // CID text that is not a decimal number is stored as 0 rather than refused.
    block.SetDeviceCID(number ? cid : 0);
}

void DecodeRow(const TConfiguredDevice &aRecord, int aBlock, TPropNotification &aRow)
{
    const TReportingConfig block = aRecord.ReportingConfigs(aBlock);
    const quint32 bits = block.GetDeviceReportOptionBits();
    static constexpr TKAVAccountType kAccounts[4] = {atNone, atAccount_2, atAccount_1, atAccount_1_2};
    // The top two bits index the array: 0x40 gives 1 (atAccount_2), 0x80 gives 2 (atAccount_1) and
    // 0xC0 gives 3 (both). The order of the array mirrors the switch in EncodeRow.
    aRow.SetTelco_Account(kAccounts[(bits >> 6) & 3]);
    // From version 15 on the account list comes from its own byte and bit 0x20 is not consulted.
    // Older records carry just the bit.
    if (aRecord.PanelDatabaseVersion() >= 15)
        aRow.SetIP_Account(KAVConversions::IPAccountByteToStr(quint8(aRecord.GetReportingIPAccounts(aBlock))));
    else
        aRow.SetIP_Account(bits & 0x20 ? QString(kLegacyIPAccount) : QString(kNoIPAccount));
    aRow.SetPrinter(bits & 0x08 ? Yes : No);
    aRow.SetLCD(bits & 0x04 ? Yes : No);
    // Pads to three digits, so a stored 5 reads back as "005".
    aRow.SetCID(QStringLiteral("%1").arg(block.GetDeviceCID(), 3, 10, QLatin1Char('0')));
}

// Each row into the block its name selects.
void EncodeRowsByName(TConfiguredDevice &aRecord, TPropKAVNotifications &aObject)
{
    for (const auto &row : aObject.Event_Notifications())
        EncodeRow(aRecord, ActivationIndexOf(row->GetEvent()), *row);
}

void DecodeRowsByName(const TConfiguredDevice &aRecord, TPropKAVNotifications &aObject)
{
    for (const auto &row : aObject.Event_Notifications())
        DecodeRow(aRecord, ActivationIndexOf(row->GetEvent()), *row);
}

// ---- Building ----

struct TPointRun
{
    // The members up to the record are references, so a run must not outlive the call that made
    // it. Index counts from 0, whereas the NAC, zone and annunciator groups count from 1; that is
    // why lookups add 1 for those and not for correlations.
    TKAVBlockContext &Context;
    IKAVBlockPanel &Panel;
    TConfiguredDevice &Record;
    int Category;
    int Index;
};

// What can fail in SaveCorrelationData runs on a scratch record first, so a bad set is refused
// before the user-key transfer writes the relation's outputs.
void CheckCorrelationData(int aVersion, TPropRelation &aRelation)
{
    TConfiguredDevice scratch(aVersion);
    scratch.SaveCorrelationData(aRelation);
}

// Offers each user key of the panel to the record, passing over empty slots. It can change
// aRelation, so callers do whatever might fail before calling it.
void TransferUserKeys(TPointRun &r, TPropRelation &aRelation)
{
    for (int i = 0; i < r.Panel.NumUserKey(); ++i)
        if (TPropUserKey *key = r.Panel.UserKey(i))
            r.Record.TransferToUserKeyAssociation(*key, aRelation, r.Panel.NumCorrelation());
}

// Null objects and objects without a Byte_Pool property are passed over, so callers need not know
// which types have one.
void CheckBytePools(std::initializer_list<TPropBase *> aObjects)
{
    for (TPropBase *o : aObjects)
        if (o && o->FindProp(u"Byte_Pool"))
            CheckBytePool(o->GetPropValue(u"Byte_Pool"));
}

// The system event part of categories 0–5, 7, 8 and 11–14.
void BuildEvent(TPointRun &r, TPropKAVEvent &aEvent)
{
    CheckBytePools({&aEvent});
    CheckCorrelationData(r.Record.PanelDatabaseVersion(), aEvent);
    // The printer and annunciator branches of Build replace this code afterwards with their own,
    // so they must call BuildEvent first.
    r.Record.SetDeviceType(SystemEventTypeCode(r.Category, r.Index));
    r.Record.SetDeviceZoneID(ZoneNumberOfSet(aEvent.GetZone()));
    r.Record.SetDeviceLabel(TextLabel(aEvent.GetDescription()));
    EncodeRowsByName(r.Record, aEvent);
    // The correlation data is saved after the transfer because the transfer writes the relation's
    // outputs, which the save should include.
    TransferUserKeys(r, aEvent);
    r.Record.SaveCorrelationData(aEvent);
}

void BuildNAC(TPointRun &r, TPropKAVNACZone &aNAC)
{
    CheckBytePools({&aNAC});
    TPropKAVEvent *event = r.Panel.EventByID(InternalPointEventID(r.Category, r.Index, false, 0));
    const TKAVNACType type = aNAC.GetNAC_Type();
    r.Record.SetDeviceType(type == ntContinuous_Non_Silenceable_Latched ? kLatchedNACCode
                                                                        : kNACCodeBase + int(type));
    r.Record.SetDeviceLabel(MessageLinesToLabel(aNAC.GetMessage_Line_1(), aNAC.GetMessage_Line_2()));
    if (event) {
        const auto &rows = event->Event_Notifications();
        // Rows are matched by position, not by name: the first goes to Disable, the second to Test
        // and the third to Trouble. Further rows are not sent.
        for (std::size_t i = 0; i < rows.size() && i < std::size(kNACRowBlocks); ++i)
            EncodeRow(r.Record, kNACRowBlocks[i], *rows[i]);
    }
    // Saving comes before the user-key transfer here, so a set that fails stops the build before
    // the transfer changes the outputs. That is why this function needs no scratch check.
    r.Record.SaveCorrelationData(aNAC);
    r.Record.SetDeviceZoneID(ZoneNumberOfSet(aNAC.GetZone()));
    TransferUserKeys(r, aNAC);
}

void BuildZone(TPointRun &r, TPropKAVZone &aZone)
{
    CheckBytePools({&aZone});
    CheckCorrelationData(r.Record.PanelDatabaseVersion(), aZone);
    r.Record.SetDeviceType(ZoneTypeCode(aZone.GetZone_Type()));
    TReportingConfig first = r.Record.ReportingConfigs(daActive);
    // The zone's four coders are stored in the Active block. This assumes that EncodeRow, which
    // later writes to the same block, leaves them alone.
    first.SetDeviceCoder1(0, aZone.GetCoder1());
    first.SetDeviceCoder1(1, aZone.GetCoder2());
    first.SetDeviceCoder1(2, aZone.GetCoder3());
    first.SetDeviceCoder1(3, aZone.GetCoder4());
    r.Record.SetDeviceLabel(MessageLinesToLabel(aZone.GetMessage_Line_1(), aZone.GetMessage_Line_2()));
    const auto &rows = aZone.Event_Notifications();
    for (std::size_t i = 0; i < rows.size() && int(i) < kZoneRows; ++i)
        EncodeRow(r.Record, int(i), *rows[i]);
    TransferUserKeys(r, aZone);
    r.Record.SaveCorrelationData(aZone);
}

// Fills a correlation's record, for which EncodeInternalPoint has already switched on the
// correlation data. There is no label or zone here, and at most one notification row is stored, in
// the Disable block; GetEventNotification counts from 1.
void BuildCorrelation(TPointRun &r, TPropKAVCorrelation &aCorrelation)
{
    r.Record.SetActivationCount(aCorrelation.GetActivation_Count());
    r.Record.SetDelay(aCorrelation.GetDelay());
    r.Record.SetCorrelationOptions(aCorrelation.GetInSuite_Signal_Silence() ? kInSuiteBit : 0);
    r.Record.SetInputCount(aCorrelation.InputCount);
    r.Record.SetDeviceType(kCorrelationType);
    if (aCorrelation.Event_Notification_Count() > 0)
        EncodeRow(r.Record, daDisable, *aCorrelation.GetEventNotification(1));
}

int PrinterCode(TDeviceType aType)
{
    for (const TPrinterCode &c : kPrinterCodes)
        if (c.Type == aType)
            return c.Code;
    // A type absent from the table is stored as 0, which DecodePrinter reads as unsupervised.
    return 0;
}

// Whether the point's object exists; a point beyond the panel's objects is noted.
bool PointExists(TPointRun &r, int aAddress)
{
    // An index beyond the panel's count and a null group both count as not existing. Build and
    // Decode dereference the groups without another test, so this check has to come before either
    // of them.
    bool exists = false;
    switch (r.Category) {
    case kCatNAC: exists = r.Index < r.Panel.NumNACZones() && r.Panel.NACZoneGroup(r.Index + 1); break;
    case kCatPrinter: exists = r.Index == 0; break;
    case kCatAnnunciator:
        exists = r.Index < r.Panel.NumAnnunciators() && r.Panel.AnnunciatorGroup(r.Index + 1);
        break;
    case kCatZone: exists = r.Index < r.Panel.NumZones() && r.Panel.ZoneGroup(r.Index + 1); break;
    case kCatCorrelation: exists = r.Index < r.Panel.NumCorrelation() && r.Panel.CorrelationGroup(r.Index); break;
    default: exists = IsSystemEventCategory(r.Category); break;
    }
    // A negative index passes the upper-bound comparisons above, so it is ruled out here.
    exists = exists && r.Index >= 0;
    if (!exists)
        r.Context.Note(QString(KAVBlockMsg::InternalPointIgnored).arg(r.Category).arg(aAddress).arg(r.Index));
    return exists;
}

void Build(TPointRun &r)
{
    IKAVBlockPanel &p = r.Panel;
    const int id = InternalPointEventID(r.Category, r.Index, false, 0);
    switch (r.Category) {
    case kCatNAC: return BuildNAC(r, *p.NACZoneGroup(r.Index + 1));
    case kCatZone: return BuildZone(r, *p.ZoneGroup(r.Index + 1));
    case kCatCorrelation: return BuildCorrelation(r, *p.CorrelationGroup(r.Index));
    case kCatPrinter: {
        TPropKAVPrinter &printer = p.PrinterGroup();
        CheckBytePools({&printer});
        if (TPropKAVEvent *event = p.EventByID(id))
            BuildEvent(r, *event);
        // Set last, and also when the panel has no event for the printer, so the printer's own
        // type decides the code.
        r.Record.SetDeviceType(PrinterCode(printer.GetDeviceType()));
        return;
    }
    case kCatAnnunciator: {
        TPropKAVAnnunciator &annunciator = *p.AnnunciatorGroup(r.Index + 1);
        CheckBytePools({&annunciator});
        if (TPropKAVEvent *event = p.EventByID(id))
            BuildEvent(r, *event);
        // Replaces the event description that BuildEvent put into the label. The two message lines
        // are what the annunciator's record carries.
        r.Record.SetDeviceLabel(
            MessageLinesToLabel(annunciator.GetMessage_Line_1(), annunciator.GetMessage_Line_2()));
        const TLCRAType type = annunciator.GetAnnunciator_Type();
        r.Record.SetDeviceType(type == Off ? kAnnunciatorOff
                                           : kAnnunciatorBase[int(type)] + int(annunciator.GetExpanders()));
        return;
    }
    default:
        if (TPropKAVEvent *event = p.EventByID(id))
            BuildEvent(r, *event);
    }
}

// ---- Decoding ----

void DecodeEventPart(TPointRun &r, TPropKAVEvent &aEvent, bool aFull)
{
    // The full form serves the system event categories. NACs, printers and annunciators pass
    // false, because there the event supplies only the description and the notification rows.
    if (aFull) {
        r.Record.LoadCorrelationData(aEvent);
        const quint32 zone = r.Record.GetDeviceZoneID();
        // Zone n becomes bit n − 1, so zone 5 gives 16 and zone 64 the top bit. The shift is
        // unsigned for that last case. Zone 0, or one above 64, leaves the set empty, and only the
        // latter is noted.
        aEvent.SetZone(zone >= 1 && zone <= 64 ? qint64(quint64(1) << (zone - 1)) : 0);
        if (zone > 64)
            r.Context.Note(QString(KAVBlockMsg::ValueRefused).arg(zone).arg(QStringLiteral("Zone")));
    }
    aEvent.SetDescription(LabelText(r.Record));
    aEvent.SetByte_Pool(QString());
    if (aFull)
        r.Record.ReadLegacyUserKeyAssociation(aEvent, r.Panel.UserKeyLists());
    DecodeRowsByName(r.Record, aEvent);
    if (!aFull)
        return;
    for (const auto &row : aEvent.Event_Notifications()) {
        // The key is the event's ID text followed by the block number counted from 1. An ID of
        // "6002" with a "Trouble" row gives "60022".
        const QString key = aEvent.GetID() + QString::number(ActivationIndexOf(row->GetEvent()) + 1);
        QString lcd;
        // A template's LCD setting wins over the received bit, so this has to follow
        // DecodeRowsByName. Template text that names no valid value leaves the received one in
        // place.
        if (r.Panel.TemplateEventLCD(key, lcd) && lcd.compare(EnumName(row->GetLCD()), Qt::CaseInsensitive) != 0) {
            TNoYes value;
            if (TryEnumValue(lcd, value))
                row->SetLCD(value);
        }
    }
}

void SetMessageLines(TPropBase &aObject, const TConfiguredDevice &aRecord)
{
    QString line1;
    QString line2;
    LabelToMessageLines(aRecord.GetDeviceLabel(), line1, line2);
    aObject.SetPropValue(u"Message_Line_1", line1);
    aObject.SetPropValue(u"Message_Line_2", line2);
}

void DecodeNAC(TPointRun &r, TPropKAVNACZone &aNAC)
{
    const quint32 code = r.Record.GetDeviceType();
    if (code == kLatchedNACCode)
        aNAC.SetNAC_Type(ntContinuous_Non_Silenceable_Latched);
    else if (code >= kNACCodeBase && code - kNACCodeBase < quint32(EnumCount<TKAVNACType>()))
        aNAC.SetNAC_Type(TKAVNACType(code - kNACCodeBase));
    else
        r.Context.Note(QString(KAVBlockMsg::ValueRefused).arg(code).arg(QStringLiteral("NAC_Type")));
    r.Record.LoadCorrelationData(aNAC);
    SetMessageLines(aNAC, r.Record);
    r.Record.ReadLegacyUserKeyAssociation(aNAC, r.Panel.UserKeyLists());
    aNAC.SetByte_Pool(QString());
}

void DecodePrinter(TPointRun &r, TPropKAVPrinter &aPrinter)
{
    const quint32 code = r.Record.GetDeviceType();
    TDeviceType type = ptPrinterUnsupervised;
    if (code == 60)
        type = ptPrinterSupervised;
    else if (code == 62)
        type = ptNone;
    else if (code == 90 && r.Record.PanelDatabaseVersion() >= 21)
        type = ptVQBUnsupervised;
    aPrinter.SetDeviceType(type);
    aPrinter.SetByte_Pool(QString());
}

void DecodeAnnunciator(TPointRun &r, TPropKAVAnnunciator &aAnnunciator)
{
    const quint32 code = r.Record.GetDeviceType();
    TLCRAType type = Off;
    TNumExpanders expanders = ne0;
    if (code > quint32(kAnnunciatorOff) && code <= quint32(kAnnunciatorLast)) {
        // Undoes the table of bases: 68 − 64 = 4, so the type is 1 + 4 / 3 = 2 and the expander
        // count 4 % 3 = 1. Codes outside 64 to 75 give Off without expanders.
        const int step = int(code) - kAnnunciatorBase[1];
        type = TLCRAType(1 + step / 3);
        expanders = TNumExpanders(step % 3);
    }
    aAnnunciator.SetAnnunciator_Type(type);
    aAnnunciator.SetExpanders(expanders);
    SetMessageLines(aAnnunciator, r.Record);
    aAnnunciator.SetByte_Pool(QString());
}

void DecodeZone(TPointRun &r, TPropKAVZone &aZone)
{
    static constexpr TKAVZoneType kTypes[4] = {szAlarm, szWaterFlow, szSupervisory, szMonitor};
    const quint32 code = r.Record.GetDeviceType();
    // Codes past the array read as szAlarm, without a note.
    aZone.SetZone_Type(code < 4 ? kTypes[code] : szAlarm);
    r.Record.LoadCorrelationData(aZone);
    const TReportingConfig first = r.Record.ReportingConfigs(daActive);
    aZone.SetCoder1(qint32(first.GetDeviceCoder1(0)));
    aZone.SetCoder2(qint32(first.GetDeviceCoder1(1)));
    aZone.SetCoder3(qint32(first.GetDeviceCoder1(2)));
    aZone.SetCoder4(qint32(first.GetDeviceCoder1(3)));
    SetMessageLines(aZone, r.Record);
    DecodeRowsByName(r.Record, aZone);
    r.Record.ReadLegacyUserKeyAssociation(aZone, r.Panel.UserKeyLists());
    aZone.SetByte_Pool(QString());
}

void DecodeCorrelation(TPointRun &r, TPropKAVCorrelation &aCorrelation)
{
    aCorrelation.SetActivation_Count(qint32(r.Record.GetActivationCount()));
    aCorrelation.SetDelay(quint16(r.Record.GetDelay()));
    aCorrelation.SetInSuite_Signal_Silence((r.Record.GetCorrelationOptions() & kInSuiteBit) != 0);
    QString name;
    // The name is not part of the record. It changes only when the panel can supply one for this
    // index.
    if (r.Panel.ExtensionCorrelationName(r.Index, name))
        aCorrelation.SetCorrelation_Name(name);
    if (aCorrelation.Event_Notification_Count() > 0) {
        TPropNotification &row = *aCorrelation.GetEventNotification(1);
        DecodeRow(r.Record, ActivationIndexOf(row.GetEvent()), row);
    }
}

void Decode(TPointRun &r, int aVersion)
{
    IKAVBlockPanel &p = r.Panel;
    // The event is looked up with the decoding rules, so a record from version 14 or below can
    // lead to a different event than the one it would be built from. Zones and correlations do not
    // use it.
    TPropKAVEvent *event = p.EventByID(InternalPointEventID(r.Category, r.Index, true, aVersion));
    switch (r.Category) {
    case kCatNAC:
        if (event)
            DecodeEventPart(r, *event, false);
        return DecodeNAC(r, *p.NACZoneGroup(r.Index + 1));
    case kCatPrinter:
        if (event)
            DecodeEventPart(r, *event, false);
        return DecodePrinter(r, p.PrinterGroup());
    case kCatAnnunciator:
        if (event)
            DecodeEventPart(r, *event, false);
        return DecodeAnnunciator(r, *p.AnnunciatorGroup(r.Index + 1));
    case kCatZone: return DecodeZone(r, *p.ZoneGroup(r.Index + 1));
    case kCatCorrelation: return DecodeCorrelation(r, *p.CorrelationGroup(r.Index));
    default:
        if (event)
            DecodeEventPart(r, *event, true);
    }
}

} // namespace

QString InternalPointFileName(int aCategory, int aAddress, int aIndex)
{
    return QStringLiteral("Device_%1_%2_%3.bin").arg(aCategory).arg(aAddress).arg(aIndex);
}

int InternalPointEventID(int aCategory, int aIndex, bool aDecoding, int aVersion)
{
    // Index 1 of category 5 maps to event 6009 when read from version 14 or below, and to 6002
    // otherwise. Encoding uses 6002 regardless of version.
    if (aDecoding && aCategory == 5 && aIndex == 1 && aVersion <= 14)
        return 6009;
    // Category 0, index 0 gives 1001, and category 6, index 0 gives 7001.
    return aCategory * 1000 + aIndex + 1001;
}

int ActivationIndexOf(const QString &aEventName)
{
    for (int i = 0; i < kActivationTypeCount; ++i)
        if (aEventName == QLatin1String(kActivationNames[i]))
            return i;
    // Names must match exactly, including case. An unknown name falls back to block 0, "Active",
    // so a misspelt row would be merged with the Active row.
    return 0;
}

QByteArray EncodeInternalPoint(TKAVBlockContext &aContext, int aCategory, int aAddress, int aIndex,
                               bool aIsFirstDevice)
{
    const int version = StrictBlockVersion(aContext.Panel);
    TConfiguredDevice record(version);
    record.Reset();
    record.SetUseCorrelationConfigData(aCategory == kCatCorrelation);
    record.SetDeviceAddr(aAddress);
    record.SetCardAddr(0);
    record.SetDeviceType(kNoDeviceType);
    if (aIsFirstDevice)
        record.SetUserKeyAssociation(kFirstPointUserKeys);
    TPointRun r{aContext, aContext.Panel, record, aCategory, aIndex};
    // A point without an object still yields a whole record, holding its address and
    // kNoDeviceType, so the caller always has bytes to send.
    if (PointExists(r, aAddress))
        Build(r);
    return record.Data();
}

void DecodeInternalPoint(TKAVBlockContext &aContext, int aCategory, int aAddress, int aIndex,
                         QByteArrayView aBytes)
{
    const int version = StrictBlockVersion(aContext.Panel);
    TConfiguredDevice record(version);
    record.SetUseCorrelationConfigData(aCategory == kCatCorrelation);
    if (record.Size() > 0) // a version without records is refused by the record itself
        CheckReceivedLength(kRecordName, aBytes.size(), record.Size());
    QString error;
    if (!record.ReadStream(aBytes, error))
        throw EQeltError(error);
    // The copy is stored before PointExists is asked, so even a point that is then ignored leaves
    // its received bytes on file. Only the record's own length is kept.
    WriteBlockCopy(aContext, TBlockCopyFolder::Uploaded, InternalPointFileName(aCategory, aAddress, aIndex),
                   aBytes.first(record.Size()).toByteArray());
    TPointRun r{aContext, aContext.Panel, record, aCategory, aIndex};
    if (PointExists(r, aAddress))
        Decode(r, version);
}

void SaveLoop0DeviceToStream(TKAVBlockContext &aContext, int aCategory, int aAddress, int aIndex,
                             QIODevice &aStream, bool aIsFirstDevice)
{
    const QByteArray bytes = EncodeInternalPoint(aContext, aCategory, aAddress, aIndex, aIsFirstDevice);
    WriteBlockCopy(aContext, TBlockCopyFolder::Downloaded, InternalPointFileName(aCategory, aAddress, aIndex),
                   bytes);
    // The record goes to the start of the stream wherever it stood before. The loader below does
    // not rewind, so its caller must position the stream at the record.
    if (!aStream.seek(0))
        throw EQeltError(QStringLiteral("The device record stream cannot be written from its start"));
    WriteToStream(aStream, bytes);
}

void LoadLoop0DeviceFromStream(TKAVBlockContext &aContext, int aCategory, int aAddress, int aIndex,
                               QIODevice &aStream)
{
    DecodeInternalPoint(aContext, aCategory, aAddress, aIndex, aStream.readAll());
}
