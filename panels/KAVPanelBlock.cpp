// The panel configuration block: its layout table and the rules that are more than one field.
#include "panels/KAVPanelBlock.h"

#include "devices/BlockCopy.h"
#include "foundation/QELTGlobal.h"
#include "foundation/QeltError.h"
#include "foundation/XMLTemplatesKAV.h"
#include "panels/KAVBlockTexts.h"
#include "property_model/PropertyConvItems.h"
#include "property_model/PropertyKAVLink.h"
#include "property_model/PropertyKAVPanel.h"
#include "property_model/PropertyKAVParts.h"

#include <QIODevice>

namespace {

// Values for the group column of the two tables below. GroupsOf turns gPanel into the PANEL group
// and any other value into the TCP/IP connection group, so a third group needs a change there as
// well.
enum : int { gPanel, gTCPIP };

constexpr QLatin1StringView kBlockName("panel block");
const QString kCopyName = QStringLiteral("Panel.bin");

// clang-format off
constexpr TBlockField kFields[] = {
    {"AC_Fail_Delay",           gPanel, 46, 1, TBlockFieldKind::Value},
    {"Day_Start",               gPanel, 48, 2, TBlockFieldKind::BCDTime},
    {"Night_Start",             gPanel, 50, 2, TBlockFieldKind::BCDTime},
    {"Event_Notification",      gPanel, 56, 4, TBlockFieldKind::Value},
    {"IP",                      gPanel, 76, 4, TBlockFieldKind::IPv4},
    {"SubNetMask",              gPanel, 80, 4, TBlockFieldKind::IPv4},
    {"Gateway",                 gPanel, 84, 4, TBlockFieldKind::IPv4},
    {"Panel_Lock_Remote_Read",  gPanel, 88, 1, TBlockFieldKind::Value},
    {"DST_ADjustment",          gPanel, 89, 1, TBlockFieldKind::Value},
    {"DST_Start_Hour",          gPanel, 93, 1, TBlockFieldKind::Value},
    {"DST_End_Hour",            gPanel, 94, 1, TBlockFieldKind::Value},
    {"Voltage",                 gPanel, 96, 1, TBlockFieldKind::Value},
    {"TCP_IP_Port",             gTCPIP, 101, 2, TBlockFieldKind::Value, 0, 0, -1, true},
    {"Preffered_DNS_Server_IP", gPanel, 106, 4, TBlockFieldKind::IPv4, 21},
    {"Alternate_DNS_Server_IP", gPanel, 110, 4, TBlockFieldKind::IPv4, 21},
};

// Bits 0x10 and 0x08 of byte 41 have no row here because EncodeLanguageAndMarket and
// DecodeLanguageAndMarket handle them. A row added for either bit would give it two writers.
constexpr TBlockFlag kFlags[] = {
    {41, 0x80, gPanel, "Zone_Resound",         "No",         "Yes"},
    {41, 0x40, gPanel, "Reset_Inhibit",        "ri1_Minute", "riOff"},
    {41, 0x20, gPanel, "Daylight_Saving_Time", "Yes",        "No"},
    {41, 0x02, gPanel, "StandAlone",           "Yes",        "No"},
    {95, 0x80, gPanel, "Aux_Reset",            "Yes",        "No"},
    {95, 0x40, gPanel, "User_Key_1_Enabled",   "Yes",        "No"},
    {95, 0x20, gPanel, "User_Key_2_Enabled",   "Yes",        "No"},
    {105, 0x80, gPanel, "IPMode",              "mDynamic",   "mStatic", 21},
    {105, 0x40, gPanel, "DNSMode",             "mDynamic",   "mStatic", 21},
    {105, 0x20, gPanel, "Supervised_DHCP",     "Yes",        "No",      21},
    {105, 0x10, gPanel, "Supervised_DNS",      "Yes",        "No",      21},
    {105, 0x08, gPanel, "Cloud_Connectivity",  "Yes",        "No",      22},
};
// clang-format on
static_assert(BlockFieldsAreInside(kFields, kPanelBlockSize));

constexpr TBlockLayout kLayout{kBlockName, kPanelBlockSize, kFields, kFlags};

// Bytes of the block that are not one field.
constexpr int kBannerOffset = 0;
constexpr int kBannerLine = 20;
// The banner fills bytes 0 to 39, two lines of 20 characters. Byte 40 follows as the terminator,
// and the flag byte is 41.
constexpr int kBannerSize = 2 * kBannerLine;
constexpr int kFlagByte = 41;
constexpr quint8 kFlagFrench = 0x10;
constexpr quint8 kFlagCanada = 0x08;
constexpr int kEditionOffset = 42;
constexpr int kAutoSilenceOffset = 47;
constexpr int kMarketCodeOffset = 52;
constexpr int kClassOffset = 60;
constexpr quint8 kAnnunciatorClassA = 0x08;
// Indexed by loop number minus one. The bytes are not contiguous: loops 1 and 2 sit at 61 and 62,
// loops 3 and 4 at 103 and 104, so an offset must come from this table and not from arithmetic on
// the first one.
constexpr int kLoopOffsets[4] = {61, 62, 103, 104};
// Each code takes two bytes, which together cover 63 to 68. The range {63, 6} passed to
// WriteBlockCopy in both directions has to follow if these offsets move, or codes would appear in
// the copies.
constexpr int kPasswordOffsets[3] = {63, 65, 67};
constexpr int kDSTOffset = 90;
constexpr int kLanguageOffset = 97;
constexpr int kMarketOffset = 98;
constexpr int kHLBOffset = 99;
constexpr int kInSuiteOffset = 100;
constexpr int kBaudOffset = 114;

// Loop byte bits.
constexpr quint8 kLoopClassA = 0x80;
constexpr quint8 kLoopExists = 0x40;
constexpr quint8 kLoopMapping = 0x20;
constexpr quint8 kLoopFastGroup = 0x08;
// The fast group range each loop (2 to 4) marks with kLoopFastGroup.
constexpr TLoopFastGroupRange kLoopRange[4] = {grNone, gr101To125, gr126To150, gr151To175};

// What the steps of one encode or decode share. The members are references into the caller's
// context, so a run must not outlive it. Version is read once at the start, so every step decides
// by the same database version.
struct TBlockRun
{
    TKAVBlockContext &Context;
    IKAVBlockPanel &Panel;
    TPropKAVPanel &PanelGroup;
    int Version;
};

// The returned function keeps a reference to aPanel and must not be used after the panel is gone.
// The cast gives both branches of the conditional the same base pointer type.
TBlockGroups GroupsOf(IKAVBlockPanel &aPanel)
{
    return [&aPanel](int aGroup) -> TPropBase * {
        return aGroup == gPanel ? static_cast<TPropBase *>(&aPanel.PanelGroup()) : &aPanel.TCPIPGroup();
    };
}

// ---- Banner ----

QString BannerLine(TKAVBlockContext &aContext, int aLine, const QString &aText)
{
    // A line of exactly 20 characters passes unchanged. One of 23 characters is noted with its
    // line number and its full length, then loses its last three; the encode goes on.
    if (aText.size() <= kBannerLine)
        return aText;
    aContext.Note(QString(KAVBlockMsg::BannerLineCut).arg(aLine).arg(aText.size()));
    return aText.left(kBannerLine);
}

void EncodeBanner(TBlockRun &r, TBlockBuffer &b)
{
    TPropBanner &banner = r.Panel.BannerGroup();
    const QString line1 = BannerLine(r.Context, 1, banner.GetLine_1());
    const QString line2 = BannerLine(r.Context, 2, banner.GetLine_2());
    const QString text =
        PadRight(PadRight(line1, kBannerLine, QLatin1Char(' ')) + line2, kBannerSize, QLatin1Char(' '));
    b.Put(kBannerOffset, text.toLatin1()); // byte 40 stays zero: it ends the text
}

void DecodeBanner(TBlockRun &r, const TBlockBuffer &b, TBlockWrites &w)
{
    const QString text = b.Text(kBannerOffset, kBannerSize);
    const QString blank = QStringLiteral(" ");
    TPropBanner *banner = &r.Panel.BannerGroup();
    // The padding added by EncodeBanner is removed here, so blanks that a user typed at the end of
    // a line do not survive a round trip. A text shorter than 20 characters simply leaves the
    // second line empty.
    w.Set(banner, QStringLiteral("Line_1"), TrimTrailing(blank, text.left(kBannerLine)));
    w.Set(banner, QStringLiteral("Line_2"), TrimTrailing(blank, text.mid(kBannerLine, kBannerLine)));
}

// ---- Language and marketplace: flag bits 0x10 and 0x08 of byte 41 take precedence over the codes
// of bytes 97 and 98, which are read only while the flag bit is clear ----

quint8 LanguageCode(TLanguage aLanguage)
{
    switch (aLanguage) {
    case FR_CA: return 1;
    case PT_BR: return 3;
    case ES_CO: return 4;
    // EN_US has no case of its own and gets 0, as does any language not listed above.
    default: return 0;
    }
}

TLanguage LanguageOfCode(quint8 aCode)
{
    switch (aCode) {
    case 1: return FR_CA;
    case 3: return PT_BR;
    case 4: return ES_CO;
    // The inverse of LanguageCode. A code that is not listed, such as 2, reads as EN_US and is not
    // refused.
    default: return EN_US;
    }
}

TCountry MarketOfCode(quint8 aCode)
{
    // The encoder writes the TCountry ordinal itself into byte 98, so this mapping depends on
    // Canada being 1 and International being 2 in that enum. Any other code reads as US.
    return aCode == 1 ? Canada : aCode == 2 ? International : US;
}

void EncodeLanguageAndMarket(TBlockRun &r, TBlockBuffer &b)
{
    const TLanguage language = r.PanelGroup.GetLanguage();
    const TCountry market = r.PanelGroup.GetMarketplace();
    // French and Canada are written twice, as a flag bit here and as a code below. The two agree,
    // so the decoder reaches the same answer from either.
    b.SetBit(kFlagByte, kFlagFrench, language == FR_CA);
    b.SetBit(kFlagByte, kFlagCanada, market == Canada);
    // This four-byte number only tells US (1) from the other markets (0). The decoder does not use
    // it; it takes the marketplace from the flag bit and byte 98.
    b.SetNumber("Marketplace", kMarketCodeOffset, 4, market == US ? 1 : 0);
    b.SetByte("Language", kLanguageOffset, LanguageCode(language));
    b.SetByte("Marketplace", kMarketOffset, quint8(market));
    // An unset UseHLBSensors counts as no. The byte becomes 1 only for the International market,
    // so a choice made under another market is sent as 0 and reads back as false.
    const bool sensors = r.Context.UseHLBSensors && *r.Context.UseHLBSensors;
    b.SetByte("HLBSensorsSelected", kHLBOffset, market == International && sensors ? 1 : 0);
}

void DecodeLanguageAndMarket(TBlockRun &r, const TBlockBuffer &b, TBlockWrites &w)
{
    const TLanguage language = b.Bit(kFlagByte, kFlagFrench) ? FR_CA : LanguageOfCode(b.Byte(kLanguageOffset));
    const TCountry market = b.Bit(kFlagByte, kFlagCanada) ? Canada : MarketOfCode(b.Byte(kMarketOffset));
    w.Set(&r.PanelGroup, QStringLiteral("Language"), EnumName(language));
    w.Set(&r.PanelGroup, QStringLiteral("Marketplace"), EnumName(market));
}

// ---- Edition code ----

int EditionCode(TChannel aChannel)
{
    switch (aChannel) {
    case KAV_QYX: return 3;
    case KAV_NRV: return 2;
    case KAV_DRL: return 1;
    default: return 0;
    }
}

// ---- Signal-silence timers: carried above database version 13 ----

void EncodeTimers(TBlockRun &r, TBlockBuffer &b)
{
    if (r.Version <= 13)
        return;
    const int silence = r.PanelGroup.GetAuto_Signal_Silence();
    // Off is 0 on the wire and the other ordinals are shifted by 4, so ordinal 1 is sent as 5.
    // DecodeTimers subtracts the same 4, and the two must change together.
    b.SetByte("Auto_Signal_Silence", kAutoSilenceOffset, silence == siOff ? 0 : silence + 4);
    b.SetByte("In_Suite_Auto_Signal_Silence_Timer", kInSuiteOffset,
              r.PanelGroup.GetIn_Suite_Auto_Signal_Silence_Timer());
}

void DecodeTimers(TBlockRun &r, const TBlockBuffer &b, TBlockWrites &w)
{
    // For version 13 and below the bytes are not looked at and both timers are queued as 0, so a
    // decode resets them instead of leaving the values the groups had before.
    const quint8 silence = r.Version > 13 ? b.Byte(kAutoSilenceOffset) : 0;
    const quint8 inSuite = r.Version > 13 ? b.Byte(kInSuiteOffset) : 0;
    QueueNumber(w, &r.PanelGroup, "Auto_Signal_Silence", silence == 0 ? 0 : qint64(silence) - 4);
    QueueNumber(w, &r.PanelGroup, "In_Suite_Auto_Signal_Silence_Timer", inSuite);
}

// ---- Classes and loops ----

void EncodeClassesAndLoops(TBlockRun &r, TBlockBuffer &b)
{
    const int nacs = r.Panel.NumNACZones();
    // Zone 1 uses bit 0x80, zone 2 0x40, zone 3 0x20 and zone 4 0x10. The limit of 4 matters: a
    // fifth zone would shift to 0x08, which is the annunciator's class bit.
    for (int n = 1; n <= nacs && n <= 4; ++n)
        if (TPropKAVNACZone *nac = r.Panel.NACZoneGroup(n))
            b.SetBit(kClassOffset, quint8(0x80 >> (n - 1)), nac->GetNAC_Class() == A);
    b.SetBit(kClassOffset, kAnnunciatorClassA, r.PanelGroup.GetAnnunciator_Class() == A);

    const int loops = r.Panel.NumOfLoop();
    for (int n = 1; n <= 4; ++n) {
        const int offset = kLoopOffsets[n - 1];
        // Loop 1 is marked as existing whatever the count. With two loops, bytes 61 and 62 get the
        // bit while 103 and 104 have it cleared.
        b.SetBit(offset, kLoopExists, n == 1 || loops >= n);
        TPropKAVLoop *loop = r.Panel.LoopGroup(n);
        // Loops 1 and 2 carry their class and mapping whatever the loop count.
        if (!loop || (n > 2 && loops < n))
            continue;
        b.SetBit(offset, kLoopClassA, loop->GetLoop_Class() == A);
        b.SetBit(offset, kLoopMapping, loop->GetMapping() == Yes);
        // One bit can only say whether the loop uses its own range: loop 3 sets it for gr126To150.
        // Any other range leaves it clear and is read back as gr1To25.
        if (n > 1 && loops > 1 && r.Version > 13)
            b.SetBit(offset, kLoopFastGroup, loop->GetFast_Group_Range() == kLoopRange[n - 1]);
    }
}

void DecodeClassesAndLoops(TBlockRun &r, const TBlockBuffer &b, TBlockWrites &w)
{
    const auto classText = [](bool aA) { return aA ? QStringLiteral("A") : QStringLiteral("B"); };
    const auto noYes = [](bool aYes) { return aYes ? QStringLiteral("Yes") : QStringLiteral("No"); };
    const int nacs = r.Panel.NumNACZones();
    for (int n = 1; n <= nacs && n <= 4; ++n)
        w.Set(r.Panel.NACZoneGroup(n), QStringLiteral("NAC_Class"),
              classText(b.Bit(kClassOffset, quint8(0x80 >> (n - 1)))));
    w.Set(&r.PanelGroup, QStringLiteral("Annunciator_Class"), classText(b.Bit(kClassOffset, kAnnunciatorClassA)));

    // Loop 1 is decoded without testing its kLoopExists bit, matching the encoder, which sets that
    // bit unconditionally.
    TPropKAVLoop *loop1 = r.Panel.LoopGroup(1);
    w.Set(loop1, QStringLiteral("Loop_Class"), classText(b.Bit(kLoopOffsets[0], kLoopClassA)));
    w.Set(loop1, QStringLiteral("Mapping"), noYes(b.Bit(kLoopOffsets[0], kLoopMapping)));
    bool anyLoop = false;
    for (int n = 2; n <= 4; ++n) {
        const int offset = kLoopOffsets[n - 1];
        // A loop that is not marked is skipped, so its group keeps the settings it had, even
        // though the encoder also sends class and mapping for an absent loop 2.
        if (!b.Bit(offset, kLoopExists))
            continue;
        anyLoop = true;
        // Queued once for each loop found, in rising order: with loops 2 and 3 present, ordinal 1
        // is queued first and ordinal 2 after it, so the highest loop has the last word.
        w.Set(&r.PanelGroup, QStringLiteral("Number_of_Loops"), EnumName(TNumLoop(n - 1)));
        TPropKAVLoop *loop = r.Panel.LoopGroup(n);
        w.Set(loop, QStringLiteral("Loop_Class"), classText(b.Bit(offset, kLoopClassA)));
        w.Set(loop, QStringLiteral("Mapping"), noYes(b.Bit(offset, kLoopMapping)));
        w.Set(loop, QStringLiteral("Fast_Group_Range"),
              EnumName(b.Bit(offset, kLoopFastGroup) ? kLoopRange[n - 1] : gr1To25));
    }
    // Without this, decoding a one-loop panel would leave an earlier, larger loop count in place.
    if (!anyLoop)
        w.Set(&r.PanelGroup, QStringLiteral("Number_of_Loops"), EnumName(nl1));
}

// ---- Codes ----

const char *const kPasswordNames[3] = {"Level_1_Password", "Level_2_Password", "Annunciator_Password"};

bool IsAllDigits(const QString &aText)
{
    // The test for empty text is needed because all_of is true for an empty range; an empty
    // annunciator code would otherwise be padded to "0000".
    return !aText.isEmpty() && std::all_of(aText.begin(), aText.end(), [](QChar c) { return c.isDigit(); });
}

void EncodePasswords(TBlockRun &r, TBlockBuffer &b)
{
    for (int i = 0; i < 3; ++i) {
        QString code = PropertyText(r.PanelGroup, kPasswordNames[i]);
        // The annunciator code is decoded as a decimal number without its leading zeros ("0042"
        // reads "42"); put them back, or the next write would send 42 00 and change the code.
        if (i == 2 && code.size() < 4 && IsAllDigits(code))
            code = PadLeft(code, 4, QLatin1Char('0'));
        const quint16 word = HexVersionTextToWord(code); // byte-swapped: low byte first in memory
        // The code "1234" becomes the word 0x3412, so its first byte is 12 and its second 34, the
        // order in which the digits are read.
        b.SetByte(kPasswordNames[i], kPasswordOffsets[i], word & 0xFF);
        b.SetByte(kPasswordNames[i], kPasswordOffsets[i] + 1, word >> 8);
    }
}

void DecodePasswords(TBlockRun &r, const TBlockBuffer &b, TBlockWrites &w)
{
    for (int i = 0; i < 3; ++i) {
        // Always four hexadecimal digits with leading zeros kept, so the value 0x42 gives "0042".
        // The codes of levels 1 and 2 are queued in this form.
        const QString hex = QStringLiteral("%1").arg(b.Number(kPasswordOffsets[i], 2), 4, 16, QLatin1Char('0'));
        QString code = hex;
        // The annunciator code must also be valid as a decimal number. "0042" becomes "42"; a word
        // with a letter in it, such as "12ab", fails the conversion and is replaced by the default
        // code from the settings file.
        if (i == 2) {
            bool decimal = false;
            const int value = hex.toInt(&decimal, 10);
            code =
                decimal ? QString::number(value) : ReadKAVDefaultCodes(r.Context.SettingsFile).AnnunciatorPassword;
        }
        w.Set(&r.PanelGroup, QLatin1String(kPasswordNames[i]), code);
    }
}

// ---- Daylight saving: three bytes of two nibbles each, start high, end low ----

struct TNibblePair
{
    const char *Start;
    const char *End;
    int Bias; // added to the ordinal on the wire (months count from 1)
};
constexpr TNibblePair kDSTPairs[3] = {{"DST_Start_Month", "DST_End_Month", 1},
                                      {"DST_Start_Week", "DST_End_Week", 0},
                                      {"DST_Start_Weekday", "DST_End_Weekday", 0}};

void EncodeDST(TBlockRun &r, TBlockBuffer &b)
{
    for (int i = 0; i < 3; ++i) {
        // Months with ordinals 2 and 10 go out as 3 and 11, packed into 0x3B. The end value is
        // ORed in without a mask, so it has to stay below 16 or it would alter the start nibble.
        const qint64 start = PropertyNumber(r.PanelGroup, kDSTPairs[i].Start) + kDSTPairs[i].Bias;
        const qint64 end = PropertyNumber(r.PanelGroup, kDSTPairs[i].End) + kDSTPairs[i].Bias;
        b.SetByte(kDSTPairs[i].Start, kDSTOffset + i, (start << 4) | end);
    }
}

void DecodeDST(TBlockRun &r, const TBlockBuffer &b, TBlockWrites &w)
{
    for (int i = 0; i < 3; ++i) {
        const quint8 byte = b.Byte(kDSTOffset + i);
        const TNibblePair &p = kDSTPairs[i];
        // The two halves are handled separately, so a refused start does not stop the end from
        // being queued. 0x3B splits into 3 and 11, which give month ordinals 2 and 10.
        for (const auto &[name, nibble] : {std::pair{p.Start, byte >> 4}, std::pair{p.End, byte & 0x0F}}) {
            // Only months have a bias, so only a month nibble of 0 is refused here: it would
            // become ordinal -1. The raw nibble is what gets reported.
            if (nibble < p.Bias)
                w.Refuse(QLatin1String(name), nibble);
            else
                QueueNumber(w, &r.PanelGroup, name, nibble - p.Bias);
        }
    }
}

// ---- Serial speed (database version 21 on) ----

void EncodeBaud(TBlockRun &r, TBlockBuffer &b)
{
    if (r.Version < 21)
        return;
    const TBaudRate baud = r.PanelGroup.GetBaud();
    // Only two speeds have a code of their own. Everything else is sent as 0, and DecodeNetwork
    // reads any code other than 1 or 2 as br115200.
    b.SetByte("Baud", kBaudOffset, baud == br9600 ? 1 : baud == br19200 ? 2 : 0);
}

void DecodeNetwork(TBlockRun &r, const TBlockBuffer &b, TBlockWrites &w)
{
    if (r.Version >= 21) {
        const quint8 code = b.Byte(kBaudOffset);
        w.Set(&r.PanelGroup, QStringLiteral("Baud"),
              EnumName(code == 1   ? br9600
                       : code == 2 ? br19200
                                   : br115200));
        return;
    }
    // A block below version 21 is not read for these four settings, so they are queued with fixed
    // values; otherwise the groups would keep what an earlier panel or file had set.
    w.Set(&r.PanelGroup, QStringLiteral("IPMode"), EnumName(mStatic));
    w.Set(&r.PanelGroup, QStringLiteral("DNSMode"), EnumName(mStatic));
    w.Set(&r.PanelGroup, QStringLiteral("Baud"), EnumName(br115200));
    w.Set(&r.PanelGroup, QStringLiteral("Cloud_Connectivity"), EnumName(No));
}

// ---- The connection address ----

bool IsSameIPAddress(TPropKAVPanel &aPanel, TPropTCPIP &aTCPIP)
{
    return aTCPIP.GetIP1() == aPanel.GetIP1() && aTCPIP.GetIP2() == aPanel.GetIP2()
           && aTCPIP.GetIP3() == aPanel.GetIP3() && aTCPIP.GetIP4() == aPanel.GetIP4();
}

TBlockRun Run(TKAVBlockContext &aContext, int aVersion)
{
    return {aContext, aContext.Panel, aContext.Panel.PanelGroup(), aVersion};
}

} // namespace

const TBlockLayout &PanelBlockLayout()
{
    return kLayout;
}

QByteArray EncodePanelBlock(TKAVBlockContext &aContext)
{
    TBlockRun r = Run(aContext, StrictBlockVersion(aContext.Panel));
    TBlockBuffer b(kLayout);
    EncodeBanner(r, b);
    EncodeBlockFields(kLayout, b, GroupsOf(r.Panel), r.Version);
    // The edition is written for the panel only. DecodePanelBlock does not read it back, so a
    // decode leaves the channel alone.
    b.SetNumber("Edition", kEditionOffset, 4, EditionCode(aContext.Channel));
    EncodeTimers(r, b);
    EncodeLanguageAndMarket(r, b);
    EncodeClassesAndLoops(r, b);
    EncodePasswords(r, b);
    EncodeDST(r, b);
    EncodeBaud(r, b);
    CheckBytePool(r.PanelGroup.GetByte_Pool());
    return b.Bytes();
}

void DecodePanelBlock(TKAVBlockContext &aContext, QByteArrayView aBytes)
{
    TBlockRun r = Run(aContext, StrictBlockVersion(aContext.Panel));
    const TBlockBuffer b(kLayout, aBytes);
    // Every step below only queues into w. The groups stay as they are until Apply, so an
    // exception in any step leaves them untouched.
    TBlockWrites w;
    DecodeBanner(r, b, w);
    DecodeBlockFields(kLayout, b, GroupsOf(r.Panel), r.Version, w);
    DecodeTimers(r, b, w);
    DecodeLanguageAndMarket(r, b, w);
    DecodeClassesAndLoops(r, b, w);
    DecodePasswords(r, b, w);
    DecodeDST(r, b, w);
    DecodeNetwork(r, b, w);
    // The block has no field for Byte_Pool, so it is queued as empty and the previous text does
    // not outlive a decode.
    w.Set(&r.PanelGroup, QStringLiteral("Byte_Pool"), QString());
    // Must come before Apply: if the copy cannot be written and this throws, no group has been
    // changed yet.
    WriteBlockCopy(aContext, TBlockCopyFolder::Uploaded, kCopyName, b.Bytes(), {{63, 6}});
    w.Apply();
    // This value lives in the context and bypasses the queue, so it is set only once Apply has
    // returned. Any byte other than 1 counts as false.
    if (aContext.UseHLBSensors)
        *aContext.UseHLBSensors = b.Byte(kHLBOffset) == 1;
    // The notes are collected after Apply so that anything it adds to them reaches the context
    // too.
    aContext.AddNotes(w.Notes());
}

void SavePanelBlockToStream(TKAVBlockContext &aContext, QIODevice &aStream)
{
    // Encoding into memory first means that a failed check leaves both the copy and the stream
    // unwritten, and a failed copy leaves the stream unwritten.
    const QByteArray bytes = EncodePanelBlock(aContext);
    WriteBlockCopy(aContext, TBlockCopyFolder::Downloaded, kCopyName, bytes, {{63, 6}});
    WriteToStream(aStream, bytes);
}

bool ConnectionAddressDiffers(IKAVBlockPanel &aPanel)
{
    return !IsSameIPAddress(aPanel.PanelGroup(), aPanel.TCPIPGroup());
}

void PreparePanelBlockWrite(IKAVBlockPanel &aPanel, bool aOverwriteConnectionAddress)
{
    TPropKAVPanel &panel = aPanel.PanelGroup();
    // Neither change here alters the encoded block: its IP comes from the PANEL group, only the
    // port is taken from the TCP/IP group, and Password is not among the codes sent.
    if (aOverwriteConnectionAddress) {
        TPropTCPIP &tcpip = aPanel.TCPIPGroup();
        tcpip.SetIP1(panel.GetIP1());
        tcpip.SetIP2(panel.GetIP2());
        tcpip.SetIP3(panel.GetIP3());
        tcpip.SetIP4(panel.GetIP4());
    }
    panel.SetPassword(panel.GetLevel_2_Password());
}

void LoadPanelBlockFromStream(TKAVBlockContext &aContext, QIODevice &aStream)
{
    // Seeking fails on a sequential device such as a socket. The exception comes before any byte
    // is decoded, so the groups and the copy are unchanged.
    if (!aStream.seek(0))
        throw EQeltError(QStringLiteral("The panel block stream cannot be read from its start"));
    DecodePanelBlock(aContext, aStream.readAll());
}
