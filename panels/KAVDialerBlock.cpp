// The dialer, off-premises and receiver blocks: their layout tables and the rules that are more than
// one field.
#include "panels/KAVDialerBlock.h"

#include "devices/BlockCopy.h"
#include "foundation/Crypto.h"
#include "foundation/QeltError.h"
#include "panels/DataCompatibilityFlags.h"
#include "panels/KAVBlockTexts.h"
#include "property_model/PropertyKAVDialer.h"
#include "property_model/PropertyKAVIP.h"
#include "property_model/PropertyKAVLink.h"
#include "property_model/PropertyKAVParts.h"

#include <QIODevice>

namespace {

// Converts three kinds of panel block between raw bytes and the panel's property groups, using
// offset tables plus hand-written rules for bytes that no table row can express. An encoder fills
// a TBlockBuffer from its table, adds the special bytes and returns the result; the matching Save
// function stores a copy and then writes the stream. A decoder collects its changes in a
// TBlockWrites queue, stores a copy and then applies the queue, so its rules must judge from the
// received bytes while the groups still hold their old values. The constants below are the group
// numbers that table rows carry and Group resolves.
enum : int { gDialer, gModem, gAccount, gOffPremises, gIPDialer, gIPAccount };

using K = TBlockFieldKind;

// clang-format off
constexpr TBlockField kDialerFields[] = {
    {"Dialer_Mode",              gDialer, 0,   4,  K::Value},
    {"Line_1_Dialing",           gDialer, 76,  4,  K::Value},
    {"Line_1_Cut_Duration",      gDialer, 80,  1,  K::Value, 0, 0, -1, true},
    {"Line_2_Dialing",           gDialer, 81,  4,  K::Value},
    {"Line_2_Cut_Duration",      gDialer, 85,  1,  K::Value, 0, 0, -1, true},
    {"Dial_Tone_TimeOut",        gDialer, 86,  1,  K::Value},
    {"Calling_Party_Disconnect", gDialer, 87,  1,  K::Value},
    {"Transmission_Test_Time",   gDialer, 88,  2,  K::BCDTime},
    {"Rings_To_Answer",          gDialer, 91,  1,  K::Value},
    {"Ring_Type",                gDialer, 92,  4,  K::Value},
    {"CallBack_Enable",          gModem,  96,  1,  K::Value},
    {"CallBack_Number",          gModem,  97,  10, K::Phone},
};

// One reporting account, relative to its start (4 + 36 × (account − 1)).
constexpr TBlockField kAccountFields[] = {
    {"Primary_Phone",     gAccount, 2,  10, K::Phone},
    {"Secondary_Phone",   gAccount, 12, 10, K::Phone},
    {"Event_Format",      gAccount, 22, 4,  K::Value},
    {"Send_Restoral",     gAccount, 26, 4,  K::Value},
    {"Retry_Time",        gAccount, 30, 1,  K::Value},
    {"Retry_Count",       gAccount, 31, 1,  K::Value},
    {"Account_Reporting", gAccount, 32, 4,  K::Value},
};

// The table covers byte 0. Byte 1, the reporting path, is handled in the encoder and decoder
// because its meaning depends on the database version.
constexpr TBlockField kOffPremisesFields[] = {
    {"Swinger_Shut_Down", gOffPremises, 0, 1, K::Value},
};

// Bytes 20 to 63 have no row here: they hold the account number and the address text, which need
// conversions of their own. This form also carries no receiver make, so the decoder supplies one.
constexpr TBlockField kReceiverFields[] = {
    {"Receiver_Type",       gIPDialer,  0,  4, K::Value},
    {"Hello_Time",          gIPDialer,  4,  4, K::Value, 0, 0, 255},
    {"Time_Out",            gIPDialer,  8,  4, K::Value, 0, 31, 255},
    {"Receiver_Number",     gIPDialer,  12, 4, K::Value, 0, 0, 9999},
    {"Line_Number",         gIPDialer,  16, 4, K::Value, 0, 0, 9999},
    {"TCP_IP_Port",         gIPAccount, 64, 4, K::Value, 0, 1025, 65535},
    {"Account_Restoration", gIPAccount, 68, 4, K::Value},
    {"Account_Reporting",   gIPAccount, 72, 4, K::Value},
};

// Hello_Time and Time_Out take ranges that depend on the receiver make (rules below).
constexpr TBlockField kReceiverV21Fields[] = {
    {"Receiver_Type",               gIPDialer,  0,   4,  K::Value},
    {"Hello_Time",                  gIPDialer,  4,   4,  K::Value, 0, 0, -1, true},
    {"Time_Out",                    gIPDialer,  8,   4,  K::Value, 0, 0, -1, true},
    {"Receiver_Number",             gIPDialer,  12,  4,  K::Value, 0, 0, 9999},
    {"Line_Number",                 gIPDialer,  16,  4,  K::Value, 0, 0, 9999},
    {"IP_Receiver",                 gIPDialer,  20,  4,  K::Value},
    {"Maximum_Attempts",            gIPDialer,  25,  1,  K::Value, 0, 1, 10},
    {"Normal_Message",              gIPDialer,  26,  4,  K::DecimalText, 0, 9},
    {"Abnormal_Message",            gIPDialer,  30,  4,  K::DecimalText, 0, 9},
    {"Test_Mode",                   gIPDialer,  34,  1,  K::YesIfNonZero},
    {"Transmission_Test_Time",      gIPDialer,  35,  2,  K::BCDTime},
    {"Transmission_Test_Frequency", gIPDialer,  37,  1,  K::Value},
    {"Mask_Out_Monitor_Events",     gIPDialer,  38,  1,  K::YesIfOne},
    {"DNIS",                        gIPDialer,  39,  1,  K::YesIfOne},
    {"DNIS_Num",                    gIPDialer,  40,  5,  K::HexBytes},
    {"Account_Restoration",         gIPAccount, 49,  4,  K::Value},
    {"Account_Reporting",           gIPAccount, 53,  4,  K::Value},
    {"IP",                          gIPAccount, 57,  4,  K::IPv4},
    {"TCP_IP_Port",                 gIPAccount, 61,  4,  K::Value, 0, 1025, 65535},
    {"Receiver_Account_Code",       gIPAccount, 65,  5,  K::HexBytes},
    {"Response_Time",               gIPAccount, 70,  2,  K::Value, 0, 1, 300},
    {"Encryption_Key",              gIPAccount, 73,  16, K::HexBytes},
    {"SecIP",                       gIPAccount, 89,  4,  K::IPv4},
    {"Sec_TCP_IP_Port",             gIPAccount, 93,  4,  K::Value, 0, 1025, 65535},
    {"Sec_Receiver_Account_Code",   gIPAccount, 97,  5,  K::HexBytes},
    {"Sec_Response_Time",           gIPAccount, 102, 2,  K::Value, 0, 1, 300},
    {"Sec_Encryption_Key",          gIPAccount, 105, 16, K::HexBytes},
    {"SecReceiver",                 gIPAccount, 121, 1,  K::YesIfOne},
};
// clang-format on

constexpr int kAccountSize = 36;
// Two 36-byte records starting here fill bytes 4 to 75 and end right before Line_1_Dialing at 76.
constexpr int kFirstAccount = 4;
// Checked at compile time, an account against its 36-byte record and the other tables against
// their whole block, so a changed size and its table have to be edited together.
static_assert(BlockFieldsAreInside(kDialerFields, kDialerBlockSize));
static_assert(BlockFieldsAreInside(kAccountFields, kAccountSize));
static_assert(BlockFieldsAreInside(kOffPremisesFields, kOffPremisesBlockSize));
static_assert(BlockFieldsAreInside(kReceiverFields, kReceiverBlockSize));
static_assert(BlockFieldsAreInside(kReceiverV21Fields, kReceiverBlockSizeV21));

constexpr TBlockLayout kDialerLayout{QLatin1StringView("dialer block"), kDialerBlockSize, kDialerFields};
// One account is laid out as a small block of its own with offsets counted from 0, which lets the
// same table serve both accounts.
constexpr TBlockLayout kAccountLayout{QLatin1StringView("dialer block"), kAccountSize, kAccountFields};
constexpr TBlockLayout kOffPremisesLayout{QLatin1StringView("off-premises block"), kOffPremisesBlockSize,
                                          kOffPremisesFields};
constexpr TBlockLayout kReceiverLayout{QLatin1StringView("receiver block"), kReceiverBlockSize, kReceiverFields};
constexpr TBlockLayout kReceiverV21Layout{QLatin1StringView("receiver block"), kReceiverBlockSizeV21,
                                          kReceiverV21Fields};

// Bytes that are not one field.
constexpr int kFrequencyOffset = 90;
// With the bases and step below, DTML level 7 is stored as 0x210 + 7 × 0x100 = 0x910 and DTMT
// level 3 as 0x3CD + 3 × 0x100 = 0x6CD. The DTML offset also bounds the account area in
// DialerAccounts.
constexpr int kDTMLOffset = 107;
constexpr int kDTMTOffset = 109;
constexpr int kDTMLBase = 0x210;
constexpr int kDTMTBase = 0x3CD;
constexpr int kLevelStep = 0x100;
constexpr int kCMSPathOffset = 1;
constexpr int kAccountIDOffset = 20;
// Byte 24 starts the address text in the 92-byte block but is the protocol byte in the 154-byte
// one, so this offset and kProtocolOffset are equal without being interchangeable.
constexpr int kAddressOffset = 24;
constexpr int kAddressSize = 40;
constexpr int kAccountIDOffsetV21 = 45;
constexpr int kProtocolOffset = 24;
constexpr int kSecureOffset = 72;
constexpr int kSecSecureOffset = 104;
// These offset and length pairs repeat the Encryption_Key and Sec_Encryption_Key rows of
// kReceiverV21Fields. If a key row moves, its pair must move too, or the stored copies would blank
// the wrong bytes.
constexpr TCopyBlank kKeyBlanks[] = {{73, 16}, {105, 16}};

// Turns a table row's group number into the object that owns the property. The account and
// receiver groups are looked up by aIndex and can be null, so callers test them before running a
// table over them; the other groups ignore the index.
TPropBase *Group(IKAVBlockPanel &aPanel, int aGroup, int aIndex)
{
    switch (aGroup) {
    case gDialer: return &aPanel.DialerGroup();
    case gModem: return &aPanel.ModemGroup();
    case gAccount: return aPanel.AccountGroup(aIndex);
    case gOffPremises: return &aPanel.OffPremisesGroup();
    case gIPDialer: return aPanel.IPDialerGroup(aIndex);
    case gIPAccount: return aPanel.IPAccountGroup(aIndex);
    default: return nullptr;
    }
}

// The returned function keeps a reference to the panel and a copy of the index, so it must not
// outlive the panel. The default index suits tables whose groups are not numbered.
TBlockGroups GroupsOf(IKAVBlockPanel &aPanel, int aIndex = 0)
{
    return [&aPanel, aIndex](int aGroup) { return Group(aPanel, aGroup, aIndex); };
}

// ---- Dialer rules ----

// The test frequency: hours from database version 18, days below it.
qint64 FrequencyByte(int aVersion, qint64 aHours)
{
    if (aVersion >= 18)
        return aHours;
    // Whole days lose the remainder: 48 hours give 2 and 36 give 1. Hours from 1 to 23 are raised
    // to 1 because the division would turn them into 0.
    return aHours >= 1 && aHours <= 23 ? 1 : aHours / 24;
}

// A tone level's code: aBase + level × 0x100; the level of a code, or -1 for a code of no level.
int LevelOfCode(quint32 aCode, int aBase)
{
    // Widening to 64 bits first lets a code below the base come out negative instead of wrapping
    // around. With base 0x210, 0x310 gives level 1, 0x311 fails the remainder test, and 0xD10
    // would be level 11 and gives -1.
    const qint64 step = qint64(aCode) - aBase;
    return step >= 0 && step % kLevelStep == 0 && step / kLevelStep <= 10 ? int(step / kLevelStep) : -1;
}

// Builds the account in a 36-byte buffer of its own and then puts it into the block, so account 1
// lands at byte 4 and account 2 at byte 40. An account the panel does not have leaves its part of
// the block untouched.
void EncodeAccount(TKAVBlockContext &aContext, int aNum, TBlockBuffer &aBlock)
{
    TPropKAVAccount *account = aContext.Panel.AccountGroup(aNum);
    if (!account)
        return;
    TBlockBuffer record(kAccountLayout);
    // The account number is hexadecimal text stored as a two-byte number, so it cannot be a plain
    // table row.
    record.SetNumber("Account_ID", 0, 2, HexTextToWord(account->GetAccount_ID()));
    EncodeBlockFields(kAccountLayout, record, GroupsOf(aContext.Panel, aNum), 0);
    aBlock.Put(kFirstAccount + kAccountSize * (aNum - 1), record.Bytes());
}

// Reverses EncodeAccount on a slice of the block and only queues the results in w; the caller
// applies them together with the rest of the dialer's settings.
void DecodeAccount(TKAVBlockContext &aContext, int aNum, const TBlockBuffer &aBlock, TBlockWrites &w)
{
    TPropKAVAccount *account = aContext.Panel.AccountGroup(aNum);
    if (!account)
        return;
    const TBlockBuffer record(kAccountLayout,
                              aBlock.Slice(kFirstAccount + kAccountSize * (aNum - 1), kAccountSize));
    // Pads to four upper-case hexadecimal digits so that leading zeros survive: the number 0xA1B
    // becomes "0A1B".
    w.Set(account, QStringLiteral("Account_ID"),
          QStringLiteral("%1").arg(record.Number(0, 2), 4, 16, QLatin1Char('0')).toUpper());
    DecodeBlockFields(kAccountLayout, record, GroupsOf(aContext.Panel, aNum), 0, w);
}

// Caps the count at (107 − 4) / 36 = 2. A third record would start at byte 76 and overwrite the
// line settings there.
int DialerAccounts(IKAVBlockPanel &aPanel)
{
    return std::min(aPanel.NumAccounts(), (kDTMLOffset - kFirstAccount) / kAccountSize);
}

// ---- Receiver rules ----

QString AccountIDText(quint32 aValue, bool aHex)
{
    // The width of 4 is a minimum: decimal 42 becomes "0042", while a longer number keeps all its
    // digits. Hexadecimal letters come out in lower case here.
    return QStringLiteral("%1").arg(aValue, 4, aHex ? 16 : 10, QLatin1Char('0'));
}

// The received address text split at its first three dots; each part that is a number from 0 to 255
// goes to IP1 … IP4 (a part that is no number counts 0), any other keeps its octet.
void DecodeAddressText(TPropKAVIPAccount *aAccount, const QString &aText, TBlockWrites &w)
{
    QStringList parts = aText.split(QLatin1Char('.'));
    // Folds surplus parts back into the fourth, so "1.2.3.4.5" leaves "4.5" there, which is no
    // number and counts as 0.
    while (parts.size() > 4)
        parts[3] += QLatin1Char('.') + parts.takeAt(4);
    for (int i = 0; i < 4; ++i) {
        // Absent parts become empty text, which also fails the conversion, so "10.0" gives 10, 0,
        // 0 and 0. A fourth part of "300" does convert but is out of range, so it is noted and IP4
        // keeps its value.
        const QString part = i < parts.size() ? parts[i] : QString();
        bool ok = false;
        const qint64 value = part.toLongLong(&ok, 10);
        if (!ok || (value >= 0 && value <= 255))
            w.Set(aAccount, QStringLiteral("IP%1").arg(i + 1), QString::number(ok ? value : 0));
        else
            w.Note(QString(KAVBlockMsg::AddressPartRefused).arg(part));
    }
}

// Finds the receiver make that will be in force once the queue is applied. The received code
// counts if it is a known ordinal; otherwise the current setting stays, and the rules that depend
// on the make must follow that one.
TIPReceiverType ReceivedReceiver(TPropKAVIPDialer &aDialer, quint32 aCode)
{
    return aCode < quint32(EnumCount<TIPReceiverType>()) ? TIPReceiverType(aCode) : aDialer.GetIP_Receiver();
}

} // namespace

// ---- Dialer block ----

QByteArray EncodeDialerBlock(TKAVBlockContext &aContext)
{
    IKAVBlockPanel &panel = aContext.Panel;
    const int version = LenientBlockVersion(panel);
    TPropKAVDialer &dialer = panel.DialerGroup();
    TBlockBuffer b(kDialerLayout);
    EncodeBlockFields(kDialerLayout, b, GroupsOf(panel), version);
    // The cut durations are set by hand at the offsets of their table rows. The decoder also
    // queues them itself, because the smallest value it takes depends on the database version.
    b.SetByte("Line_1_Cut_Duration", 80, dialer.GetLine_1_Cut_Duration());
    b.SetByte("Line_2_Cut_Duration", 85, dialer.GetLine_2_Cut_Duration());
    for (int n = 1; n <= DialerAccounts(panel); ++n)
        EncodeAccount(aContext, n, b);
    b.SetByte("Transmission_Test_Frequency", kFrequencyOffset,
              FrequencyByte(version, dialer.GetTransmission_Test_Frequency()));
    // A level's ordinal is its step count, so the enumerations' order is part of the block format.
    b.SetNumber("DTML_Level", kDTMLOffset, 2, kDTMLBase + kLevelStep * int(dialer.GetDTML_Level()));
    b.SetNumber("DTMT_Level", kDTMTOffset, 2, kDTMTBase + kLevelStep * int(dialer.GetDTMT_Level()));
    // The pool text is only checked. None of it is added to the returned bytes.
    CheckBytePool(dialer.GetByte_Pool());
    return b.Bytes();
}

void DecodeDialerBlock(TKAVBlockContext &aContext, QByteArrayView aBytes)
{
    IKAVBlockPanel &panel = aContext.Panel;
    const int version = LenientBlockVersion(panel);
    TPropKAVDialer *dialer = &panel.DialerGroup();
    const TBlockBuffer b(kDialerLayout, aBytes, true); // the byte pool may follow
    TBlockWrites w;
    DecodeBlockFields(kDialerLayout, b, GroupsOf(panel), version, w);
    for (int n = 1; n <= DialerAccounts(panel); ++n)
        DecodeAccount(aContext, n, b, w);
    for (const auto &[name, offset] :
         {std::pair{"Line_1_Cut_Duration", 80}, std::pair{"Line_2_Cut_Duration", 85}}) {
        const quint8 cut = b.Byte(offset);
        // Below database version 21 a shorter time is raised to 60, so 30 is stored as 60; from
        // version 21 on, 30 is queued as received.
        QueueNumber(w, dialer, name, version >= 21 || cut >= 60 ? cut : 60);
    }
    const quint8 frequency = b.Byte(kFrequencyOffset);
    // Below version 18 the byte counts days: 10 becomes 240 hours, while 11 to 45 are replaced by
    // 6 hours. The result is remembered here and reported only after the writes have been applied.
    const bool defaulted = version < 18 && frequency >= 11 && frequency <= 45;
    QueueNumber(w, dialer, "Transmission_Test_Frequency",
                version >= 18 ? frequency
                : defaulted   ? 6
                              : qint64(frequency) * 24);
    const int dtml = LevelOfCode(b.Number(kDTMLOffset, 2), kDTMLBase);
    const int dtmt = LevelOfCode(b.Number(kDTMTOffset, 2), kDTMTBase);
    // A code that matches no level falls back to ordinal 7 for DTML and 3 for DTMT, the same pair
    // that counts as the standard setting below.
    const TDTMLLevel ml = dtml < 0 ? TDTMLLevel(7) : TDTMLLevel(dtml);
    const TDTMTLevel mt = dtmt < 0 ? TDTMTLevel(3) : TDTMTLevel(dtmt);
    w.Set(dialer, QStringLiteral("DTML_Level"), EnumName(ml));
    w.Set(dialer, QStringLiteral("DTMT_Level"), EnumName(mt));
    // This setting has no byte of its own. It is derived from the two levels and is No only when
    // both have their fallback values, so an unknown code in both places also gives No.
    w.Set(dialer, QStringLiteral("Advance_Configuration"), EnumName(ml == 7 && mt == 3 ? No : Yes));
    // Bytes after the first 135 are kept as hexadecimal text; a block of exactly 135 bytes clears
    // the earlier pool text.
    w.Set(dialer, QStringLiteral("Byte_Pool"),
          aBytes.size() > kDialerBlockSize ? BytesToHex(aBytes.sliced(kDialerBlockSize)) : QString());
    WriteBlockCopy(aContext, TBlockCopyFolder::Uploaded, QStringLiteral("DACT.bin"), b.Bytes());
    w.Apply();
    // Notices is optional, so a caller that passes none still gets the 6 hours but no flag.
    if (defaulted && aContext.Notices)
        aContext.Notices->TestFrequencyDefaulted = true;
    aContext.AddNotes(w.Notes());
}

// ---- Off-premises block ----

QByteArray EncodeOffPremisesBlock(TKAVBlockContext &aContext)
{
    IKAVBlockPanel &panel = aContext.Panel;
    TBlockBuffer b(kOffPremisesLayout);
    EncodeBlockFields(kOffPremisesLayout, b, GroupsOf(panel), LenientBlockVersion(panel));
    const int path = panel.CMSPathGroup().GetCMS_Path();
    // A path beyond the last known value is sent as 0 rather than as an unknown code.
    b.SetByte("CMS_Path", kCMSPathOffset, path > int(cpTelcoandIP) ? 0 : path);
    CheckBytePool(panel.OffPremisesGroup().GetByte_Pool());
    return b.Bytes();
}

void DecodeOffPremisesBlock(TKAVBlockContext &aContext, QByteArrayView aBytes)
{
    IKAVBlockPanel &panel = aContext.Panel;
    const int version = LenientBlockVersion(panel);
    const TBlockBuffer b(kOffPremisesLayout, aBytes);
    TBlockWrites w;
    DecodeBlockFields(kOffPremisesLayout, b, GroupsOf(panel), version, w);
    const quint8 path = b.Byte(kCMSPathOffset);
    // Below version 21 the received byte is ignored and the path becomes cpTelcoandIP. From 21 on
    // the byte decides, and a value past the last known path becomes cpTelcoOnly.
    w.Set(&panel.CMSPathGroup(), QStringLiteral("CMS_Path"),
          EnumName(version < 21                  ? cpTelcoandIP
                   : path > quint8(cpTelcoandIP) ? cpTelcoOnly
                                                 : TCMSPathType(path)));
    w.Set(&panel.OffPremisesGroup(), QStringLiteral("Byte_Pool"), QString());
    WriteBlockCopy(aContext, TBlockCopyFolder::Uploaded, QStringLiteral("Op.bin"), b.Bytes());
    w.Apply();
    aContext.AddNotes(w.Notes());
}

// ---- Receiver blocks ----

QByteArray EncodeReceiverBlock(TKAVBlockContext &aContext, int aIndex, bool aWide)
{
    IKAVBlockPanel &panel = aContext.Panel;
    TPropKAVIPDialer *dialer = panel.IPDialerGroup(aIndex);
    TPropKAVIPAccount *account = panel.IPAccountGroup(aIndex);
    // Both groups are needed, so the index is refused before any byte is produced.
    if (!dialer || !account)
        throw EQeltError(QStringLiteral("List index out of bounds (%1)").arg(aIndex));
    // The layout follows aWide alone. The database version is not compared with it, so the caller
    // has to choose the form that suits the panel, as ReceiverBlockSize does.
    const TBlockLayout &layout = aWide ? kReceiverV21Layout : kReceiverLayout;
    TBlockBuffer b(layout);
    EncodeBlockFields(layout, b, GroupsOf(panel, aIndex), LenientBlockVersion(panel));
    if (!aWide) {
        b.SetNumber("Account_ID", kAccountIDOffset, 4, StrictHex(account->GetAccount_ID()));
        const QString address = QStringLiteral("%1.%2.%3.%4")
                                    .arg(account->GetIP1())
                                    .arg(account->GetIP2())
                                    .arg(account->GetIP3())
                                    .arg(account->GetIP4());
        b.Put(kAddressOffset, address.toLatin1().left(kAddressSize - 1)); // the zero byte stays behind it
    } else {
        const bool vorndal = dialer->GetIP_Receiver() == rtVorndal;
        b.SetByte("Protocol", kProtocolOffset, dialer->GetProtocol());
        const QString id = account->GetAccount_ID();
        // The receiver make sets the number base: "1234" is stored as 0x1234 (4660) for rtVorndal
        // and as decimal 1234 otherwise. The decoder must use the same make to get the text back.
        b.SetNumber("Account_ID", kAccountIDOffsetV21, 4, vorndal ? StrictHex(id) : StrictDecimal(id));
        // The secure-communication switches are a Sur-Gard setting.
        b.SetByte("Secure_Communication", kSecureOffset, !vorndal && account->GetSecure_Communication() == Yes);
        b.SetByte("Sec_Secure_Communication", kSecSecureOffset,
                  !vorndal && account->GetSec_Secure_Communication() == Yes);
    }
    CheckBytePool(dialer->GetByte_Pool());
    return b.Bytes();
}

void DecodeReceiverBlock(TKAVBlockContext &aContext, int aIndex, bool aWide, QByteArrayView aBytes)
{
    IKAVBlockPanel &panel = aContext.Panel;
    TPropKAVIPDialer *dialer = panel.IPDialerGroup(aIndex);
    TPropKAVIPAccount *account = panel.IPAccountGroup(aIndex);
    if (!dialer || !account)
        throw EQeltError(QStringLiteral("List index out of bounds (%1)").arg(aIndex));
    const int version = LenientBlockVersion(panel);
    const TBlockLayout &layout = aWide ? kReceiverV21Layout : kReceiverLayout;
    const TBlockBuffer b(layout, aBytes);
    TBlockWrites w;
    DecodeBlockFields(layout, b, GroupsOf(panel, aIndex), version, w);
    if (!aWide) {
        // The 92-byte form has no field for the make, and its account numbers are hexadecimal, so
        // loading one sets the make to rtVorndal.
        w.Set(dialer, QStringLiteral("IP_Receiver"), EnumName(rtVorndal));
        w.Set(account, QStringLiteral("Account_ID"), AccountIDText(b.Number(kAccountIDOffset, 4), true));
        DecodeAddressText(account, b.Text(kAddressOffset, kAddressSize), w);
    } else {
        // The make is taken from the block because the queued IP_Receiver has not reached the
        // dialer yet. Reading the property here would apply the old make's ranges and number base.
        const bool vorndal = ReceivedReceiver(*dialer, b.Number(20, 4)) == rtVorndal;
        // A Hello_Time of 5 is below the minimum of 10 for rtVorndal but within 1 to 7200 for
        // other makes. The offsets 4, 8 and 20 repeat the table rows and must change with them.
        QueueNumber(w, dialer, "Hello_Time", b.Number(4, 4), vorndal ? 10 : 1, vorndal ? 255 : 7200);
        QueueNumber(w, dialer, "Time_Out", b.Number(8, 4), vorndal ? 31 : 1, vorndal ? 255 : 86400);
        // Only 0 changes the protocol; any other byte leaves the setting as it was.
        if (b.Byte(kProtocolOffset) == 0)
            w.Set(dialer, QStringLiteral("Protocol"), EnumName(ptCID));
        w.Set(account, QStringLiteral("Account_ID"), AccountIDText(b.Number(kAccountIDOffsetV21, 4), vorndal));
        // Exactly 1 means Yes; any other value reads as No.
        w.Set(account, QStringLiteral("Secure_Communication"), EnumName(b.Byte(kSecureOffset) == 1 ? Yes : No));
        w.Set(account, QStringLiteral("Sec_Secure_Communication"),
              EnumName(b.Byte(kSecSecureOffset) == 1 ? Yes : No));
    }
    w.Set(dialer, QStringLiteral("Byte_Pool"), QString());
    const QString copy = QStringLiteral("OH%1.bin").arg(aIndex);
    if (aWide)
        WriteBlockCopy(aContext, TBlockCopyFolder::Uploaded, copy, b.Bytes(), {kKeyBlanks[0], kKeyBlanks[1]});
    else
        WriteBlockCopy(aContext, TBlockCopyFolder::Uploaded, copy, b.Bytes());
    w.Apply();
    aContext.AddNotes(w.Notes());
}

// ---- Streams ----

void SaveDACTConfigToStream(TKAVBlockContext &aContext, QIODevice &aStream)
{
    // Encoding comes first because it can still refuse a setting, and at that point neither the
    // copy nor the stream has been touched.
    const QByteArray bytes = EncodeDialerBlock(aContext);
    WriteBlockCopy(aContext, TBlockCopyFolder::Downloaded, QStringLiteral("DACT.bin"), bytes);
    WriteToStream(aStream, bytes);
}

void LoadDACTConfigFromStream(TKAVBlockContext &aContext, QIODevice &aStream)
{
    // This loader rewinds the stream itself. The off-premises and receiver loaders below read from
    // wherever the stream stands, so their callers must position it.
    if (!aStream.seek(0))
        throw EQeltError(QStringLiteral("The dialer block stream cannot be read from its start"));
    DecodeDialerBlock(aContext, aStream.readAll());
}

void SaveOPConfigToStream(TKAVBlockContext &aContext, QIODevice &aStream)
{
    const QByteArray bytes = EncodeOffPremisesBlock(aContext);
    WriteBlockCopy(aContext, TBlockCopyFolder::Downloaded, QStringLiteral("OP.bin"), bytes);
    WriteToStream(aStream, bytes);
}

void LoadOPConfigFromStream(TKAVBlockContext &aContext, QIODevice &aStream)
{
    DecodeOffPremisesBlock(aContext, aStream.readAll());
}

namespace {

// Shared by both receiver Save functions. The key ranges are blanked only in the copy of the wide
// form; the stream gets the bytes exactly as encoded.
void SaveReceiver(TKAVBlockContext &aContext, QIODevice &aStream, int aIndex, bool aWide)
{
    const QByteArray bytes = EncodeReceiverBlock(aContext, aIndex, aWide);
    const QString copy = QStringLiteral("OH%1.bin").arg(aIndex);
    if (aWide)
        WriteBlockCopy(aContext, TBlockCopyFolder::Downloaded, copy, bytes, {kKeyBlanks[0], kKeyBlanks[1]});
    else
        WriteBlockCopy(aContext, TBlockCopyFolder::Downloaded, copy, bytes);
    WriteToStream(aStream, bytes);
}

} // namespace

void SaveOHConfigToStream(TKAVBlockContext &aContext, QIODevice &aStream, int aIndex)
{
    SaveReceiver(aContext, aStream, aIndex, false);
}

void LoadOHConfigFromStream(TKAVBlockContext &aContext, QIODevice &aStream, int aIndex)
{
    DecodeReceiverBlock(aContext, aIndex, false, aStream.readAll());
}

void SaveOHorQuorvelConfigToStream(TKAVBlockContext &aContext, QIODevice &aStream, int aIndex)
{
    SaveReceiver(aContext, aStream, aIndex, true);
}

void LoadOHorQuorvelConfigFromStream(TKAVBlockContext &aContext, QIODevice &aStream, int aIndex)
{
    DecodeReceiverBlock(aContext, aIndex, true, aStream.readAll());
}
