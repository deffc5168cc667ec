// The device part of the record conversions, the helpers they share, and the reply readers. The
// detector's and the module's own bytes are in DetectorRecordConversions.cpp.
#include "devices/DeviceRecordConversions.h"

#include "devices/ActualDeviceRecord.h"
#include "devices/BlockCopy.h"
#include "devices/DevicePanel.h"
#include "devices/DeviceRecordCatalog.h"
#include "devices/DeviceRecordMessages.h"
#include "devices/MappingFunctions.h"
#include "devices/PropDevice.h"
#include "file_formats/IKAVPanelKeys.h"
#include "foundation/QELTGlobal.h"
#include "foundation/QeltError.h"
#include "property_model/PropBaseMessages.h"

#include <QDebug>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdlib>

namespace {

const QLatin1StringView kNoSerialNumber("0000000000");
const QLatin1StringView kNoIPAccount("None");
// The IP-account text of a block with IP reporting on, before the panels kept a mask per block.
const QLatin1StringView kLegacyIPAccount("1,");
// Compared with the whole 32-bit field before the type is cut to its low byte; after the cut it
// would look like type 255.
constexpr quint32 kNoDeviceType = 0xFFFFFFFF;

// The rows of the activation types daActive … daActive3, in the element's row order.
constexpr int kNotificationRows[kActivationTypeCount] = {1, 7, 3, 5, 2, 4, 6, 8};

bool IsEditionNumberedByAddress(TChannel aChannel)
{
    return aChannel == KAV_QYX || aChannel == KAV_WRT;
}

QString DeviceText(int aLoop, int aAddress, quint32 aValue, QLatin1StringView aMessage)
{
    return QString(aMessage).arg(aValue).arg(aLoop).arg(aAddress);
}

// The zone set of a zone number: bit (aZoneID − 1) alone, or none for 0 or a number past the set
// (which is logged).
qint64 ZoneOf(quint32 aZoneID, int aLoop, int aAddress, const TDeviceRecordContext &aContext)
{
    if (aZoneID == 0)
        return 0;
    if (aZoneID > 64) {
        aContext.Log(DeviceText(aLoop, aAddress, aZoneID, DeviceRecordMsg::ZoneOutOfRange));
        return 0;
    }
    // The shift is done unsigned because zone 64 lands on bit 63, the sign bit of the result; zone
    // 1 gives 1 and zone 3 gives 4.
    return qint64(quint64(1) << (aZoneID - 1));
}

// 1 + the lowest zone of the set, or 0 for none.
int ZoneIDOf(qint64 aZones)
{
    // The empty set needs its own case: countr_zero(0) is 64, which would come out as zone 65. A
    // set with zones 3 and 7 (0x44) gives 3, so the higher zone is not carried.
    return aZones == 0 ? 0 : std::countr_zero(quint64(aZones)) + 1;
}

double DayNumberOf(quint32 aPackedDate)
{
    // Only the low 16 bits of the field hold the packed date; the day number is taken at midnight,
    // so it has no time of day in it.
    return DateTimeToDayNumber(QDateTime(PackedDateToDate(quint16(aPackedDate)), QTime(0, 0)));
}

TNoYes NoYesOf(bool aValue)
{
    return aValue ? Yes : No;
}

} // namespace

int ZoneNumberOfSet(qint64 aZones)
{
    return ZoneIDOf(aZones);
}

// ---- Shared helpers ----

void TDeviceRecordContext::Log(const QString &aText) const
{
    if (OnLog)
        OnLog(aText);
    else
        qWarning().noquote() << aText;
}

bool IsSupervisoryDeviceType(int t)
{
    return t == 15 || t == 16 || (t >= 132 && t <= 141);
}

bool IsVerifiedSmokeDeviceType(int t)
{
    return t == 6 || (t >= 142 && t <= 146);
}

bool IsVerifiedSmokeUnsupported(int V, int Model, int t)
{
    // Version 19 with model 51 and type 142 is unsupported, version 20 is not. A version text that
    // LenientDatabaseVersion could not read arrives as 0 and so counts as an old panel.
    return V < 20 && (Model == 2 || Model == 51 || Model == 82 || Model == 90) && IsVerifiedSmokeDeviceType(t);
}

// For these models the loads take the model number from the received record; a device of another
// model keeps the model it has.
bool IsDZQModel(int Model)
{
    switch (Model) {
    case 73:
    case 74:
    case 76:
    case 77:
    case 78:
    case 79:
    case 85:
    case 86: return true;
    default: return false;
    }
}

// aType is used directly as the array index, so it must be one of daActive to daActive3.
int NotificationRowOf(TDeviceActivationType aType)
{
    return kNotificationRows[aType];
}

// For configuration records, whose layout is built from the version: a wrong guess would misplace
// fields, so unreadable text raises instead of falling back.
int StrictDatabaseVersion(const QString &aText)
{
    bool ok = false;
    const int version = aText.toInt(&ok, 10);
    if (!ok)
        throw EQeltError(QString(PropBaseMsg::NotInteger).arg(aText));
    return version;
}

// For actual records, where the version only switches single steps: unreadable text gives 0, which
// leaves out the steps for versions above 15.
int LenientDatabaseVersion(const QString &aText)
{
    bool ok = false;
    const int version = aText.toInt(&ok, 10);
    return ok ? version : 0;
}

// Two upper-case digits per byte, so the bytes 0A FF become "0AFF"; WriteBytePoolToStream turns
// that text back into the same bytes.
QString ReadBytePoolFromStream(QByteArrayView aRest)
{
    return QString::fromLatin1(aRest.toByteArray().toHex().toUpper());
}

void WriteBytePoolToStream(QByteArray &S, const QString &aBytePool)
{
    // toUInt alone would accept a pair such as "+5" or " 5", so each character is tested first.
    // The limit of 128 keeps the argument within the range std::isxdigit is defined for.
    const auto isHexDigit = [](QChar c) { return c.unicode() < 128 && std::isxdigit(c.unicode()); };
    // The bytes are gathered here and appended at the end, so a bad pair raises with S unchanged.
    // "ABC" gives the two bytes AB and 0C.
    QByteArray bytes;
    bytes.reserve((aBytePool.size() + 1) / 2);
    for (qsizetype i = 0; i < aBytePool.size(); i += 2) {
        // A pair is one byte; an odd last digit is a byte of its own value.
        const QString pair = aBytePool.mid(i, 2);
        bool ok = std::all_of(pair.begin(), pair.end(), isHexDigit);
        const uint value = ok ? pair.toUInt(&ok, 16) : 0;
        if (!ok)
            throw EQeltError(QString(PropBaseMsg::NotInteger).arg(QLatin1Char('$') + pair));
        bytes.append(char(value));
    }
    S.append(bytes);
}

// The configuration record has no byte pool of its own, so loading from a record alone empties the
// device's pool; only the reply readers have trailing bytes to put there.
QString ReadBytePoolFromRec(const TConfiguredDevice &)
{
    return QString();
}

void WriteBytePoolToRec(TConfiguredDevice &, const QString &) {}

void LabelToMessageLines(const QByteArray &aLabel, QString &aLine1, QString &aLine2)
{
    // A zero byte ends the text.
    const qsizetype end = aLabel.indexOf('\0');
    // The text is cut at fixed columns, characters 0 to 19 for the first line and 20 to 39 for the
    // second; a shorter text leaves the second line empty.
    const QString text = QString::fromLatin1(end < 0 ? aLabel : aLabel.left(end));
    const QString blank(QLatin1Char(' '));
    aLine1 = TrimTrailing(blank, text.left(20));
    aLine2 = TrimTrailing(blank, text.mid(20, 20));
}

QByteArray MessageLinesToLabel(const QString &aLine1, const QString &aLine2)
{
    // The first line is padded to 20 so that the second starts at column 20, where
    // LabelToMessageLines cuts. "Lobby" is followed by 15 blanks, which reading trims off again.
    const QString text = PadRight(PadRight(aLine1, 20, QLatin1Char(' ')) + aLine2, 40, QLatin1Char(' '));
    return text.toLatin1().left(kDeviceLabelSize);
}

// ---- Reply readers ----

void LoadExpectedFromReply(TPropDevice &aDevice, QByteArrayView aReply, TDeviceRecordContext &aContext)
{
    TConfiguredDevice record(StrictDatabaseVersion(aContext.Panel.GetDatabase_Version()));
    QString error;
    if (!record.ReadStream(aReply, error))
        throw EQeltError(error);
    aDevice.LoadExpectedFromRecord(record, aContext);
    // Must come after LoadExpectedFromRecord, which empties the byte pool; in the other order the
    // bytes behind the record would be lost.
    aDevice.SetByte_Pool(ReadBytePoolFromStream(aReply.sliced(record.Size())));
}

void LoadActualFromReply(TPropDevice &aDevice, QByteArrayView aReply, TDeviceRecordContext &aContext)
{
    TActualDeviceRecord record;
    QByteArray pool;
    QString error;
    if (!record.ReadReply(aReply, pool, error))
        throw EQeltError(error);
    aDevice.LoadActualFromRecord(record, aContext);
    // Set last for the same reason as in LoadExpectedFromReply: the device part of the load ends
    // by clearing the pool.
    aDevice.SetByte_Pool(ReadBytePoolFromStream(pool));
}

// ---- The operations ----

void TPropDevice::LoadExpectedFromRecord(const TConfiguredDevice &Data, TDeviceRecordContext &aContext)
{
    const int V = StrictDatabaseVersion(aContext.Panel.GetDatabase_Version());
    // Checked before any setting is touched, so a record laid out for another version leaves the
    // device as it was. The class part runs after the device part and finds the common settings
    // already loaded.
    if (Data.PanelDatabaseVersion() != V)
        throw EQeltError(QString(DeviceRecordMsg::RecordOfOtherVersion).arg(Data.PanelDatabaseVersion()).arg(V));
    LoadExpectedDevicePart(Data, V, aContext);
    LoadExpectedClassPart(Data, V, aContext);
}

// Builds the whole record first, device part and then class part, and replaces aStream only at the
// end. If a value does not fit or the copy cannot be written, the exception leaves the caller's
// bytes as they were.
void TPropDevice::SaveExpectedToStream(QByteArray &aStream, TDeviceRecordContext &aContext)
{
    const int V = StrictDatabaseVersion(aContext.Panel.GetDatabase_Version());
    TConfiguredDevice record(V);
    SaveExpectedDevicePart(record, V, aContext);
    SaveExpectedClassPart(record, V, aContext);
    const QByteArray bytes = record.Data();
    if (WritesRecordCopy() && !bytes.isEmpty())
        aContext.Copies.WriteOrRaise(TBlockCopyFolder::Downloaded,
                                     TBlockCopies::DeviceFileName(GetCard_Address(), GetDevice_Address()), bytes);
    aStream = bytes;
}

void TPropDevice::LoadActualFromRecord(const TActualDeviceRecord &Data, TDeviceRecordContext &aContext)
{
    const int V = LenientDatabaseVersion(aContext.Panel.GetDatabase_Version());
    LoadActualDevicePart(Data, V, aContext);
    LoadActualClassPart(Data, V, aContext);
}

void TPropDevice::AcceptActual(TPropDevice *Expected, TDeviceRecordContext &aContext)
{
    // With no configured device to accept onto, the call does nothing and raises nothing.
    if (!Expected)
        return;
    const int V = LenientDatabaseVersion(aContext.Panel.GetDatabase_Version());
    AcceptActualDevicePart(*Expected, V, aContext);
    AcceptActualClassPart(*Expected, V, aContext);
}

// The :: is needed: this method hides the free function of the same name, which does the
// conversion and appends to S.
void TPropDevice::WriteBytePoolToStream(QByteArray &S)
{
    ::WriteBytePoolToStream(S, GetByte_Pool());
}

// ---- Device part: the configuration record ----

void TPropDevice::LoadExpectedDevicePart(const TConfiguredDevice &Data, int V, TDeviceRecordContext &aContext)
{
    const int loop = int(Data.GetCardAddr());
    const int address = int(Data.GetDeviceAddr());
    // The raw block is written out before any setting changes, so a failed write raises with the
    // device untouched.
    aContext.Copies.WriteOrRaise(TBlockCopyFolder::Uploaded, TBlockCopies::DeviceFileName(loop, address),
                                 QByteArrayView(Data.Buffer().first(std::size_t(Data.Size()))));

    SetShort_Address(qint32(Data.GetShortAddr()));
    // Only the low six bits are the family: 0x45 gives 5.
    SetFamily_Type(qint32(Data.GetFamilyType() & 0x3F));
    SetHardware_Type(qint32(Data.GetHardType()));
    SetPersonality(qint32(Data.GetPersonality()));
    // Tests the model the device has now, which the next call may replace. It also sets the panel
    // model number that TakeInputOutput looks up further down.
    if (IsDZQModel(GetModel()))
        TakeModelFromPanel(Data.GetModelType(), loop, address, aContext);

    Group = qint32(Data.GetGroup());
    SetLevel(qint32(Data.GetLevel()));
    SetM_Link_Id(qint32(Data.GetMlinkId()));
    SetCard_Address(loop);
    LoopNum = GetCard_Address();
    SetDevice_Address(address);
    SetNext_Address(qint32(Data.GetNextAddress()));
    SetMod_Timers(qint32(Data.GetTimers()));
    // This step loads the device as unpaired, so its start is its own address; Device_Address has
    // to be set before it is read here.
    SetChild_Address(0);
    SetParent_Address(0);
    SetStart_Address(GetDevice_Address());
    SetSerial_Number(SerialNumberToText(Data.GetSerialNum()));
    // Only the low byte is the type, so 0x0106 gives type 6. A value past the last device type is
    // logged and the device keeps its previous type.
    TakeDeviceTypeFromPanel(Data.GetDeviceType() & 0xFF, loop, address, aContext);

    if (V > 15) {
        SetInput_3_Type(qint32(Data.GetIpt3Type()));
        SetAlt_Input_Type(qint32(Data.GetAltIptType()));
        SetAlt_Input_3_Type(qint32(Data.GetAltIpt3Type()));
        SetAlt_Personality(qint32(Data.GetAltPersonality()));
        // Read back from the device rather than the record, so after an unknown type the operation
        // follows the type the device kept.
        const TDeviceTypes type = GetDevice_Type();
        SetOperation(type);
        const qint32 altPersonality = GetAlt_Personality();
        // Alternate operation is derived, not stored as a flag: for the two heat types any
        // alternate personality except 50 and 51 means Yes, and for other types the answer is No.
        const bool alternate = altPersonality != 50 && altPersonality != 51
                               && (type == dtHeat_Supv_Smoke_Latching || type == dtHeat_Supv_Smoke_Non_Latching);
        SetAltOperation(NoYesOf(alternate));
    }

    TakeMappingInfo(Data.GetMappingInfo());
    TakeLabel(Data.GetDeviceLabel());

    SetZone(ZoneOf(Data.GetDeviceZoneID(), loop, address, aContext));
    // The four coders are taken from the active block only; those of the other blocks are not read
    // here.
    const TReportingConfig active = Data.ReportingConfigs(daActive);
    SetCoder1(qint32(active.GetDeviceCoder1(0)));
    SetCoder2(qint32(active.GetDeviceCoder1(1)));
    SetCoder3(qint32(active.GetDeviceCoder1(2)));
    SetCoder4(qint32(active.GetDeviceCoder1(3)));
    if (V > 15)
        SetSecZone(ZoneOf(Data.GetDeviceSecZoneID(), loop, address, aContext));

    for (int k = daActive; k <= daActive3; ++k) {
        if (k == daActive3 && V < 15)
            continue; // the record of these versions holds only part of the block
        TPropNotification *row = GetEventNotification(NotificationRowOf(TDeviceActivationType(k)));
        const TReportingConfig block = Data.ReportingConfigs(k);
        const quint32 bits = block.GetDeviceReportOptionBits();
        // Bits 7 and 6 form the index, and bit 7 stands for account 1: 0x80 gives index 2,
        // atAccount_1, while 0x40 gives index 1, atAccount_2. The order of this array matches the
        // bits SaveExpectedDevicePart sets.
        static constexpr TKAVAccountType kAccounts[4] = {atNone, atAccount_2, atAccount_1, atAccount_1_2};
        row->SetTelco_Account(kAccounts[(bits >> 6) & 3]);
        // From version 15 each block has its own mask of IP accounts. Before that there is only
        // the on/off bit 0x20, which is turned into one of two fixed texts.
        if (V >= 15)
            row->SetIP_Account(IPAccountByteToStr(QString::number(Data.GetReportingIPAccounts(k))));
        else
            row->SetIP_Account(bits & 0x20 ? QString(kLegacyIPAccount) : QString(kNoIPAccount));
        row->SetPrinter(NoYesOf(bits & 0x08));
        row->SetLCD(NoYesOf(bits & 0x04));
        // Padded with zeros to at least three digits, so 7 is shown as "007".
        row->SetCID(QStringLiteral("%1").arg(block.GetDeviceCID(), 3, 10, QLatin1Char('0')));
    }

    // Up to version 13 the record itself says which user keys act on the device; the links are
    // collected in the panel's lists, not in the device.
    if (V <= 13)
        Data.ReadLegacyUserKeyAssociation(*this, aContext.Panel.UserKeyObjectLists());
    // Looks up the pair of panel model number and device type, so it must follow the steps that
    // take both from the record.
    TakeInputOutput(aContext);
    Data.LoadCorrelationData(*this);
    SetByte_Pool(ReadBytePoolFromRec(Data));
}

void TPropDevice::SaveExpectedDevicePart(TConfiguredDevice &aRecord, int V, TDeviceRecordContext &aContext)
{
    aRecord.SetUseCorrelationConfigData(false);
    aRecord.Reset();

    // The catalogue's key of the model: a model number of its own for some models and editions.
    const qint32 model = qint32(GetModel());
    const TDeviceTypes type = GetDevice_Type();
    // The low seven bits of the model are the key unless the catalogue lookup below finds another
    // number; a failed lookup leaves this value in place.
    qint32 key = model & 0x7F;
    qint32 hardware = GetHardware_Type();
    qint32 family = GetFamily_Type();
    if (IsEditionNumberedByAddress(aContext.Channel) || model == 78 || model == 79 || model == 85 || model == 86) {
        // A device with a parent uses the list of the dependent address, 1000 higher: ModelID 5
        // looks in list 1005, while a device without a parent looks in list 5.
        const qint32 list = GetModelID() + (GetParent_Address() != 0 ? 1000 : 0);
        aContext.Catalogue.GetRecordModelNumber(list, type, key);
    }
    TRecordModelRow modelRow;
    // When the models table has no row for the key, the hardware and family type already held by
    // the device go into the record.
    if (aContext.Catalogue.GetModel(key, aContext.UseHLBSensors, modelRow)) {
        hardware = modelRow.HardwareType;
        family = modelRow.FamilyType;
    }

    aRecord.SetRecordType(2);
    aRecord.SetCardAddr(GetCard_Address());
    const qint32 address = GetDevice_Address();
    aRecord.SetDeviceAddr(address);
    const QString serial = GetSerial_Number();
    if (IsEditionNumberedByAddress(aContext.Channel) && serial == kNoSerialNumber) {
        // Without a serial number these editions number the device by family and address.
        CheckFieldValue("FamilyType", 1, family);
        CheckFieldValue("DeviceAddr", 2, address);
        aRecord.SetSerialNum(SwapLongWord((quint32(family) << 24) | quint32(address)));
    } else {
        aRecord.SetSerialNum(PackSerialNumber(serial));
    }
    aRecord.SetShortAddr(GetShort_Address());
    aRecord.SetModelType(key);
    aRecord.SetHardType(hardware);
    aRecord.SetFamilyType(family);

    TRecordModelProperties properties;
    // These bytes come from the catalogue, not from the device's own settings, so values the
    // device took from an earlier record do not travel back. Without a row for the key and type,
    // the fields set in this block are skipped.
    if (aContext.Catalogue.GetModelProperties(key, type, properties)) {
        qint32 altPersonality = properties.AltPersonality;
        qint32 altInput3 = properties.AltActive3Type;
        qint32 altInput = properties.AltActiveType;
        // The exception to the catalogue's values: for these two models and types the three
        // alternate values are the device's own, so a choice of alternate operation survives the
        // save.
        if ((model == 2 || model == 51)
            && (type == dtHeat_Supv_Smoke_Latching || type == dtHeat_Supv_Smoke_Non_Latching)) {
            altPersonality = GetAlt_Personality();
            altInput3 = GetAlt_Input_3_Type();
            altInput = GetAlt_Input_Type();
        }
        aRecord.SetPersonality(properties.Personality);
        aRecord.SetIptType(properties.ActiveType);
        aRecord.SetTrblType(properties.TroubleType);
        aRecord.SetIpt2Type(properties.Active2Type);
        aRecord.SetIpt3Type(properties.Active3Type);
        aRecord.SetAltIptType(altInput);
        aRecord.SetAltIpt3Type(altInput3);
        aRecord.SetAltPersonality(altPersonality);
        aRecord.SetTimers(properties.ModTimer);
    }

    // Bit 0x02 is set in every version; the other two depend on the type and need version 18 or
    // later. At version 18, type 6 gives 3 and type 38 gives 6; at version 17 both give 2. No type
    // is in both lists.
    quint32 commCorrs = 2;
    if (V > 17) {
        const int t = type;
        if ((t >= 4 && t <= 9) || t == 12 || t == 13 || (t >= 22 && t <= 31) || (t >= 102 && t <= 104)
            || (t >= 110 && t <= 131) || (t >= 142 && t <= 146))
            commCorrs |= 0x01;
        if (t == 38 || t == 39 || (t >= 46 && t <= 52))
            commCorrs |= 0x04;
    }
    aRecord.SetCommCorrs(commCorrs);
    aRecord.SetDeviceType(type);
    aRecord.SetGroup(0);

    const qint32 nodeType = GetNode_Type();
    // A larger number would spill into the neighbouring flags: 4 shifted left by 4 is 0x40, the
    // bit for Verified.
    if (nodeType < 0 || nodeType > 3) // two bits of the mapping byte
        throw EQeltError(
            QString(DeviceRecordMsg::SettingDoesNotFit).arg(QStringLiteral("Node_Type")).arg(nodeType));
    quint32 mapping = quint32(nodeType) << 4;
    if (GetMapped() == Yes)
        mapping |= 0x80;
    if (GetVerified() == Yes)
        mapping |= 0x40;
    if (GetBalanced() == Yes)
        mapping |= 0x08;
    if (RevWire == Yes)
        mapping |= 0x02;
    if (NotStable == Yes)
        mapping |= 0x01;
    // Mapped with node type 3 gives 0xB0. Eol_Anchor has no bit of its own; TakeMappingInfo
    // derives it again from node type 3.
    aRecord.SetMappingInfo(mapping);

    aRecord.SetNextAddress(GetNext_Address());
    aRecord.SetLevel(GetLevel());
    aRecord.SetMlinkId(GetM_Link_Id());
    aRecord.SetDeviceOutputGroupSecondary(0);
    // The record has room for one zone number, so only the lowest zone of the set is sent; an
    // empty set sends 0.
    aRecord.SetDeviceZoneID(ZoneIDOf(GetZone()));
    aRecord.SetDeviceSecZoneID(ZoneIDOf(GetSecZone()));
    aRecord.SetDeviceLabel(MessageLinesToLabel(GetMessage_Line_1(), GetMessage_Line_2()));

    TReportingConfig active = aRecord.ReportingConfigs(daActive);
    active.SetDeviceCoder1(0, GetCoder1());
    active.SetDeviceCoder1(1, GetCoder2());
    active.SetDeviceCoder1(2, GetCoder3());
    active.SetDeviceCoder1(3, GetCoder4());

    // Every block, daActive3 too: from version 14 it lies (in part) inside the record.
    for (int k = daActive; k <= daActive3; ++k) {
        TPropNotification *row = GetEventNotification(NotificationRowOf(TDeviceActivationType(k)));
        quint32 bits = 0;
        // Account 1 is the higher bit, as in the load. A row with account 1, an IP account and LCD
        // ends up as 0x80 + 0x20 + 0x04 = 0xA4.
        switch (row->GetTelco_Account()) {
        case atAccount_1: bits |= 0x80; break;
        case atAccount_2: bits |= 0x40; break;
        case atAccount_1_2: bits |= 0xC0; break;
        default: break;
        }
        const QString ip = row->GetIP_Account();
        // "None" is recognised in any case and with blanks around it; then bit 0x20 stays clear
        // and no account mask is written for the block.
        if (ip.trimmed().compare(kNoIPAccount, Qt::CaseInsensitive) != 0) {
            bits |= 0x20;
            aRecord.SetReportingIPAccounts(k, StrToIPAccountByte(ip).toInt());
        }
        if (row->GetPrinter() == Yes)
            bits |= 0x08;
        if (row->GetLCD() == Yes)
            bits |= 0x04;
        // Set for the trouble block whatever the row says; it is not a setting, and the load does
        // not read it back.
        if (k == daTrouble)
            bits |= 0x02;
        TReportingConfig block = aRecord.ReportingConfigs(k);
        block.SetDeviceReportOptionBits(bits);
        bool isNumber = false;
        // "007" goes out as 7; text that is not a decimal number goes out as 0 instead of raising.
        const qint64 cid = row->GetCID().toLongLong(&isNumber, 10);
        block.SetDeviceCID(isNumber ? cid : 0);
    }

    // Each user key adds its link to this device to the record; an index without a key is passed
    // over. The name key here hides the catalogue key above.
    for (int i = 0; i < aContext.Panel.GetNumUserKey(); ++i)
        if (TPropUserKey *key = aContext.Panel.GetUserKey(i))
            aRecord.TransferToUserKeyAssociation(*key, *this, aContext.Panel.GetNumCorrelation());
    aRecord.SaveCorrelationData(*this);
}

// ---- Device part: the actual record ----

void TPropDevice::LoadActualDevicePart(const TActualDeviceRecord &Data, int V, TDeviceRecordContext &aContext)
{
    const int loop = int(Data.GetCardAddr());
    const int address = int(Data.GetDeviceAddr());
    aContext.Copies.WriteOrRaise(TBlockCopyFolder::Uploaded, TBlockCopies::ActualDeviceFileName(loop, address),
                                 Data.Bytes());

    const bool noType = Data.GetDeviceType() == kNoDeviceType;
    SetShort_Address(qint32(Data.GetShortAddr()));
    SetFamily_Type(qint32(Data.GetFamilyType() & 0x3F));
    // A record without a device type does not change the hardware type, so the device keeps the
    // one it had.
    if (!noType)
        SetHardware_Type(qint32(Data.GetHardType()));
    SetPersonality(qint32(Data.GetPersonality()));
    Group = qint32(Data.GetGroup());
    SetLevel(qint32(Data.GetLevel()));
    SetM_Link_Id(qint32(Data.GetMlinkId()));
    // Remembered now because TakeModelFromPanel may change the model, and the choice of a default
    // type further down needs the answer for the model before that.
    const bool dzq = IsDZQModel(GetModel());
    if (dzq)
        TakeModelFromPanel(Data.GetModelType(), loop, address, aContext);

    SetCommunicating(NoYesOf(Data.GetCommunicating() != 0));
    SetProgrammed(NoYesOf(Data.GetProgrammed() != 0));
    SetCard_Address(loop);
    LoopNum = GetCard_Address();
    SetDevice_Address(address);
    SetProduction_Date(DayNumberOf(Data.GetProductionDate()));
    SetMaintenance_Date(DayNumberOf(Data.GetMaintenanceDate()));
    SetDirty(qint32(Data.GetDirtyLevel()));
    SetNext_Address(qint32(Data.GetNextAddress()));
    SetMod_Timers(qint32(Data.GetTimers()));

    SetChild_Address(0);
    SetParent_Address(0);
    // With a single channel both links stay 0 and channel stays 0. With more, the sibling is the
    // child when this is channel 1, and otherwise the parent.
    const quint32 channels = Data.GetNumberOfChannels();
    int channel = 0;
    if (channels >= 2) {
        channel = int(Data.GetChannelNumber());
        if (channel == 1)
            SetChild_Address(qint32(Data.GetSiblingDevice()));
        else
            SetParent_Address(qint32(Data.GetSiblingDevice()));
    }
    // Needs the device address and both links, so it comes after all three. With any other number
    // of channels the start address is left alone here.
    if (channels == 2)
        SetStart_Address(CalcStartAddressForDual(GetDevice_Address(), GetParent_Address(), GetChild_Address()));

    SetSerial_Number(SerialNumberToText(Data.GetSerialNum()));
    SetInternal_Trouble_Bits(Data.GetInternalTroubleBits());
    SetState_Bits(Data.GetStateBits());

    int type = 0;
    qint32 defaultType = -1;
    // Without a type in the record, only a second channel or one of the IsDZQModel models gets the
    // catalogue's default for model address 2; any other device keeps its type, and the local type
    // stays 0 for the test of alternate operation below.
    if (noType) {
        if ((channel == 2 || dzq)
            && aContext.Catalogue.GetDefaultDeviceTypeID(GetPanelModelID(), 2, defaultType)) {
            type = defaultType;
            TakeDeviceTypeFromPanel(quint32(type), loop, address, aContext);
        }
    } else {
        type = int(Data.GetDeviceType() & 0xFF);
        // A type the catalogue does not list for this panel model is replaced by a default, if
        // there is one; otherwise the received type stands. Verified smoke types on older panels
        // skip the replacement, so the device shows what the panel reported.
        if (!IsVerifiedSmokeUnsupported(V, GetModel(), type)
            && !aContext.Catalogue.IsValidDeviceType(GetPanelModelID(), type)
            && aContext.Catalogue.GetDefaultDeviceTypeID(GetPanelModelID(), channel + 1, defaultType))
            type = defaultType;
        TakeDeviceTypeFromPanel(quint32(type), loop, address, aContext);
    }

    TakeMappingInfo(Data.GetMappingInfo());
    TakeLabel(Data.GetDeviceLabel());
    SetMapping_Message_Counter(qint32(Data.GetMappingCounter()));
    SetResponse_Current(qint32(Data.GetResponseCurrent()));
    SetDaily_Retries(qint32(Data.GetRetries24Hours()));
    SetHourly_Retries(qint32(Data.GetRetries1Hour()));
    if (V > 15) {
        const quint32 modelType = Data.GetModelType();
        const quint32 alternate = Data.GetAltOperation();
        // Uses the model number in the record, not the device's model, and the type as settled
        // above, which may be the default. Both the model and the type must match before 1 or 49
        // counts as alternate operation.
        SetAltOperation(
            NoYesOf((modelType == 2 || modelType == 51) && (alternate == 1 || alternate == 49)
                    && (type == dtHeat_Supv_Smoke_Latching || type == dtHeat_Supv_Smoke_Non_Latching)));
        SetCoLifeTime(qint32(Data.GetCoLife()));
    }
    TakeInputOutput(aContext);
    SetByte_Pool(QString());
}

// ---- Device part: an installed device accepted onto the configured one ----

void TPropDevice::AcceptActualDevicePart(TPropDevice &Expected, int V, TDeviceRecordContext &aContext)
{
    if (Expected.GetModel() != GetModel()) {
        if (!aContext.Setup) // checked before anything changes
            throw EQeltError(QString(DeviceRecordMsg::NoDeviceSetup));
        // SetDeviceProperties works from the model, ModelID and device type of Expected, so these
        // are copied before it is called. The settings copied further down then overwrite what the
        // setup put in.
        Expected.SetModel(GetModel());
        Expected.SetModelID(GetModelID());
        Expected.SetPanelModelID(GetPanelModelID());
        Expected.SetDevice_Type(GetDevice_Type());
        int address = 1;
        // For this model the position is counted from the start address: start 20 and device
        // address 22 give model address 3. Other models have at most a second half, known by its
        // parent. Expected's own links are used here, so this must precede their replacement
        // below.
        if (Expected.GetModel() == KOVA_VM43)
            address = std::abs(Expected.GetDevice_Address() - Expected.GetStart_Address()) + 1;
        else if (Expected.GetParent_Address() != 0)
            address = 2;
        aContext.Setup->SetDeviceProperties(Expected, address);
    }
    // The device address is taken over only when the pairing differs; with equal links Expected
    // keeps its own device and start address.
    if (Expected.GetParent_Address() != GetParent_Address() || Expected.GetChild_Address() != GetChild_Address()) {
        Expected.SetChild_Address(GetChild_Address());
        Expected.SetParent_Address(GetParent_Address());
        // As the panels have it: the start of a first half becomes 0.
        Expected.SetStart_Address(GetParent_Address());
        Expected.SetDevice_Address(GetDevice_Address());
    }
    Expected.SetModel(GetModel());
    Expected.SetShort_Address(GetShort_Address());
    Expected.SetFamily_Type(GetFamily_Type());
    Expected.SetHardware_Type(GetHardware_Type());
    Expected.SetPersonality(GetPersonality());
    Expected.Group = Group;
    Expected.SetLevel(GetLevel());
    Expected.SetM_Link_Id(GetM_Link_Id());
    Expected.SetCommunicating(GetCommunicating());
    Expected.SetProgrammed(GetProgrammed());
    Expected.SetCard_Address(GetCard_Address());
    Expected.LoopNum = LoopNum;
    Expected.SetProduction_Date(GetProduction_Date());
    Expected.SetMaintenance_Date(GetMaintenance_Date());
    Expected.SetDirty(GetDirty());
    Expected.SetNext_Address(GetNext_Address());
    Expected.SetMod_Timers(GetMod_Timers());
    Expected.SetSerial_Number(GetSerial_Number());
    Expected.SetInternal_Trouble_Bits(GetInternal_Trouble_Bits());
    Expected.SetState_Bits(GetState_Bits());
    // An older panel cannot confirm a verified smoke type, so the configured type is kept, unless
    // the change of model above has already replaced it.
    if (!IsVerifiedSmokeUnsupported(V, GetModel(), GetDevice_Type()))
        Expected.SetDevice_Type(GetDevice_Type());
    Expected.SetMapped(GetMapped());
    Expected.SetVerified(GetVerified());
    Expected.SetNode_Type(GetNode_Type());
    Expected.SetBalanced(GetBalanced());
    Expected.SetEol_Anchor(GetEol_Anchor());
    Expected.SetMessage_Line_1(GetMessage_Line_1());
    Expected.SetMessage_Line_2(GetMessage_Line_2());
    Expected.SetMapping_Message_Counter(GetMapping_Message_Counter());
    Expected.SetResponse_Current(GetResponse_Current());
    Expected.SetDaily_Retries(GetDaily_Retries());
    Expected.SetHourly_Retries(GetHourly_Retries());
    Expected.SetAltOperation(GetAltOperation());
    Expected.SetCoLifeTime(GetCoLifeTime());
}

// ---- Steps both records share ----

void TPropDevice::TakeModelFromPanel(quint32 aModelType, int aLoop, int aAddress, TDeviceRecordContext &aContext)
{
    // The number is kept even when it is no known model, and the catalogue lookups use it; Model
    // itself changes only for a number within the enumeration, so the two can differ afterwards.
    SetPanelModelID(qint32(aModelType));
    if (aModelType < quint32(EnumCount<TDeviceModel>()))
        SetModel(TDeviceModel(aModelType));
    else
        aContext.Log(DeviceText(aLoop, aAddress, aModelType, DeviceRecordMsg::UnknownModel));
}

void TPropDevice::TakeDeviceTypeFromPanel(quint32 aType, int aLoop, int aAddress, TDeviceRecordContext &aContext)
{
    // The unsigned comparison bounds the cast, so only an existing enumeration value reaches
    // SetDevice_Type. After an unknown number GetDevice_Type still returns the earlier type.
    if (aType < quint32(EnumCount<TDeviceTypes>()))
        SetDevice_Type(TDeviceTypes(aType));
    else
        aContext.Log(DeviceText(aLoop, aAddress, aType, DeviceRecordMsg::UnknownDeviceType));
}

void TPropDevice::TakeMappingInfo(quint32 aMappingInfo)
{
    SetMapped(NoYesOf(aMappingInfo & 0x80));
    SetVerified(NoYesOf(aMappingInfo & 0x40));
    // Bits 5 and 4 hold the node type: 0xB0 means Mapped with node type 3. Bit 0x04 is not looked
    // at.
    SetNode_Type(qint32((aMappingInfo >> 4) & 3));
    SetBalanced(NoYesOf(aMappingInfo & 0x08));
    RevWire = NoYesOf(aMappingInfo & 0x02);
    NotStable = NoYesOf(aMappingInfo & 0x01);
    // Derived from the node type just stored, so it has to follow SetNode_Type.
    SetEol_Anchor(NoYesOf(GetNode_Type() == 3));
}

void TPropDevice::TakeLabel(const QByteArray &aLabel)
{
    QString line1;
    QString line2;
    LabelToMessageLines(aLabel, line1, line2);
    SetMessage_Line_1(line1);
    SetMessage_Line_2(line2);
}

void TPropDevice::TakeInputOutput(TDeviceRecordContext &aContext)
{
    const qint32 panelModel = GetPanelModelID();
    const qint32 type = GetDevice_Type();
    // Both flags come from the same catalogue pair: both are set when OutputInput is 3, and both
    // are cleared when the pair has no row.
    SetIsInput(aContext.Catalogue.IsDeviceAnInput(panelModel, type));
    SetIsOutput(aContext.Catalogue.IsDeviceAnOutput(panelModel, type));
}
