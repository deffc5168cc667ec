// The dialer, off-premises and receiver blocks on a stand-alone panel: the edge cases of their
// layouts, what the version changes, bad input, and the copies.
#include "panels/KAVDialerBlock.h"

#include "foundation/QeltError.h"
#include "panels/DataCompatibilityFlags.h"

#include "KAVBlockFixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace qelttest;

namespace {

// P is declared before Rig because the rig's context takes the panel by reference while the
// members are being constructed. Every test gets a new panel, a new temporary folder and cleared
// notices.
class DialerBlocks : public ::testing::Test
{
protected:
    // The codecs read the version from the panel when they run, so a test may change it between an
    // encode and a decode, or decode the same bytes under two versions.
    void SetVersion(int aVersion) { P.Panel.SetDatabase_Version(QString::number(aVersion)); }
    // aWide picks the layout, not the receiver: false gives the 92-byte block with the address as
    // text, true the 154-byte block with messages and encryption keys.
    QByteArray Receiver(int aIndex, bool aWide) { return EncodeReceiverBlock(Rig.Context, aIndex, aWide); }

    // The decoder reports a replaced test frequency through this pointer, which is how a test can
    // tell a default from a value that was really received.
    void SetUp() override { Rig.Context.Notices = &Notices; }

    TFakeBlockPanel P;
    TBlockRig Rig{P};
    TDataUpgradeNotices Notices;
};

} // namespace

TEST_F(DialerBlocks, PhonesAccountsAndLevels)
{
    // Phone digits are packed two to a byte with the first one in the low half, and *, # and the
    // comma become C, D and E. So "12*#,9" turns into 21 DC 9E, and FF fills the rest of the ten
    // bytes.
    P.Account(1).SetPrimary_Phone(QStringLiteral("12*#,9"));
    P.Account(1).SetSecondary_Phone(QStringLiteral("123456789012345678901234"));
    // Account IDs are packed in reading order, unlike the phones: "12AB" is 12 AB. "XYZ" has no
    // hexadecimal reading and goes out as FF FF without an error, so it comes back as "FFFF" and
    // not as the text that was set.
    P.Account(1).SetAccount_ID(QStringLiteral("12AB"));
    P.Account(2).SetAccount_ID(QStringLiteral("XYZ"));
    P.Dialer.SetDTML_Level(TDTMLLevel(3));
    P.Dialer.SetDTMT_Level(TDTMTLevel(3));
    const QByteArray b = EncodeDialerBlock(Rig.Context);
    ASSERT_EQ(b.size(), 135);
    EXPECT_EQ(b.mid(4, 2), Hex("12 AB"));
    EXPECT_EQ(b.mid(6, 10), Hex("21 DC 9E") + QByteArray(7, '\xFF'));
    EXPECT_EQ(b.mid(16, 10), Hex("21 43 65 87 09 21 43 65 87 09")) << "cut to 20 digits";
    EXPECT_EQ(b.mid(40, 2), Hex("FF FF"));
    EXPECT_EQ(b.mid(107, 4), Hex("05 10 06 CD"));

    // A different number is put in first, so that the check after decoding proves the phone came
    // from the bytes and was not simply left over.
    P.Account(1).SetPrimary_Phone(QStringLiteral("old"));
    QByteArray received = b;
    // Bytes 107 and 108 hold the DTML level and the next two the DTMT level. Level 3 is 05 10;
    // changing it to 05 11 makes DTML read as 7 while DTMT stays 3.
    received.replace(107, 2, Hex("05 11"));
    DecodeDialerBlock(Rig.Context, received);
    EXPECT_EQ(P.Account(1).GetPrimary_Phone(), QStringLiteral("12*#,9"));
    EXPECT_EQ(P.Account(1).GetAccount_ID(), QStringLiteral("12AB"));
    EXPECT_EQ(P.Account(2).GetAccount_ID(), QStringLiteral("FFFF"));
    EXPECT_EQ(P.Account(2).GetPrimary_Phone(), QString()) << "ten FF bytes";
    EXPECT_EQ(P.Dialer.GetDTML_Level(), TDTMLLevel(7));
    EXPECT_EQ(P.Dialer.GetDTMT_Level(), TDTMTLevel(3));
    EXPECT_EQ(P.Dialer.GetAdvance_Configuration(), No);
    // Only the DTML pair differs between the two decodes, so Advance_Configuration is worked out
    // from the levels and has no byte of its own.
    DecodeDialerBlock(Rig.Context, b);
    EXPECT_EQ(P.Dialer.GetAdvance_Configuration(), Yes);
}

TEST_F(DialerBlocks, OldPanelsCountDaysAndCutLinesAtSixtySeconds)
{
    // Version 17 carries whole days: 30 hours are sent as 1, 72 as 3, and 5 hours are raised to 1
    // day, while 0 stays 0. Received days are multiplied by 24, but 11 and 20 are refused and
    // become 6 hours with a notice. As 46 is accepted, the rule is not a plain upper limit.
    // Version 18 carries the hours themselves.
    struct Case
    {
        int Version;
        qint32 Hours;
        quint8 Sent;
        quint8 Received;
        qint32 Read;
        bool Defaulted;
    } cases[] = {
        {17, 30, 1, 1, 24, false}, {17, 5, 1, 20, 6, true},     {17, 0, 0, 46, 46 * 24, false},
        {17, 72, 3, 11, 6, true},  {18, 30, 30, 20, 20, false},
    };
    for (const Case &c : cases) {
        SetVersion(c.Version);
        // Cleared for each row, since a notice raised by an earlier row would otherwise count as
        // this row's.
        Notices.TestFrequencyDefaulted = false;
        P.Dialer.SetTransmission_Test_Frequency(c.Hours);
        QByteArray b = EncodeDialerBlock(Rig.Context);
        EXPECT_EQ(quint8(b[90]), c.Sent) << c.Version << " " << c.Hours;
        // The received byte replaces the encoded one, so reading is tested apart from writing.
        b[90] = char(c.Received);
        DecodeDialerBlock(Rig.Context, b);
        EXPECT_EQ(P.Dialer.GetTransmission_Test_Frequency(), c.Read) << c.Version << " " << int(c.Received);
        EXPECT_EQ(Notices.TestFrequencyDefaulted, c.Defaulted);
    }
    QByteArray b = EncodeDialerBlock(Rig.Context);
    b[80] = 30;
    b[85] = 75;
    SetVersion(20);
    DecodeDialerBlock(Rig.Context, b);
    EXPECT_EQ(P.Dialer.GetLine_1_Cut_Duration(), 60);
    EXPECT_EQ(P.Dialer.GetLine_2_Cut_Duration(), 75);
    SetVersion(21);
    DecodeDialerBlock(Rig.Context, b);
    EXPECT_EQ(P.Dialer.GetLine_1_Cut_Duration(), 30);
}

TEST_F(DialerBlocks, DialerPoolTakesTheBytesAfterTheBlockOthersAreEmptied)
{
    P.Dialer.SetByte_Pool(QStringLiteral("77"));
    QBuffer stream;
    stream.setData(EncodeDialerBlock(Rig.Context) + Hex("0A FF"));
    stream.open(QIODevice::ReadOnly);
    // The position is moved into the middle of the block on purpose: the pool must still be the
    // two bytes that follow the 135-byte block.
    stream.seek(50);
    LoadDACTConfigFromStream(Rig.Context, stream);
    EXPECT_EQ(P.Dialer.GetByte_Pool(), QStringLiteral("0AFF"));
    // Decoding a bare block has no trailing bytes to take, so the pool of the previous load must
    // go and not linger beside the new settings.
    DecodeDialerBlock(Rig.Context, QByteArray(135, '\0'));
    EXPECT_EQ(P.Dialer.GetByte_Pool(), QString());
    EXPECT_EQ(P.Dialer.GetDialer_Mode(), sdSingle_Line);

    P.OffPremises.SetByte_Pool(QStringLiteral("01"));
    P.IPDialer(4).SetByte_Pool(QStringLiteral("02"));
    DecodeOffPremisesBlock(Rig.Context, QByteArray(108, '\0'));
    DecodeReceiverBlock(Rig.Context, 4, true, QByteArray(154, '\0'));
    EXPECT_EQ(P.OffPremises.GetByte_Pool(), QString());
    EXPECT_EQ(P.IPDialer(4).GetByte_Pool(), QString());
}

TEST_F(DialerBlocks, OffPremisesPathFollowsTheVersion)
{
    P.OffPremises.SetSwinger_Shut_Down(3);
    // The path is the second byte, after the swinger count: IP only is 3. On reading, 1 means IP
    // with telephone backup from version 21 on, but version 20 gives telephone and IP for it. The
    // unknown value 9 falls back to telephone only.
    P.CMSPath.SetCMS_Path(cpIPOnly);
    const QByteArray b = EncodeOffPremisesBlock(Rig.Context);
    EXPECT_EQ(b, Hex("03 03") + QByteArray(106, '\0'));
    const auto received = [](const char *aHead) { return Hex(aHead) + QByteArray(106, '\0'); };
    SetVersion(20);
    DecodeOffPremisesBlock(Rig.Context, received("05 01"));
    EXPECT_EQ(P.CMSPath.GetCMS_Path(), cpTelcoandIP);
    EXPECT_EQ(P.OffPremises.GetSwinger_Shut_Down(), 5);
    SetVersion(21);
    DecodeOffPremisesBlock(Rig.Context, received("05 01"));
    EXPECT_EQ(P.CMSPath.GetCMS_Path(), cpIPPrimary_TelcoBackup);
    DecodeOffPremisesBlock(Rig.Context, received("05 09"));
    EXPECT_EQ(P.CMSPath.GetCMS_Path(), cpTelcoOnly);
}

TEST_F(DialerBlocks, OldReceiverCarriesTheAddressAsText)
{
    TPropKAVIPAccount &a = P.IPAccount(3);
    // The ID is read as a hexadecimal number and sent in four bytes, high byte first, so "1A2"
    // becomes 00 00 01 A2. Reading it back pads to four digits in lower case, hence "01a2".
    a.SetAccount_ID(QStringLiteral("1A2"));
    a.SetIP1(10);
    a.SetIP4(254);
    a.SetTCP_IP_Port(3061);
    P.IPDialer(3).SetHello_Time(20);
    P.IPDialer(3).SetTime_Out(40);
    QByteArray b = Receiver(3, false);
    ASSERT_EQ(b.size(), 92);
    EXPECT_EQ(b.mid(20, 4), Hex("00 00 01 A2"));
    EXPECT_EQ(b.mid(24, 11), QByteArray("10.0.0.254") + '\0');

    // The octet 300 is refused by itself: the third part keeps its 9 while the others are taken
    // from the text.
    b.replace(24, 12, QByteArray("11.0.300.7") + QByteArray(2, '\0'));
    b.replace(12, 4, Hex("00 00 27 10")); // receiver number 10000
    b.replace(8, 4, Hex("00 00 00 1E"));  // time-out 30
    P.IPDialer(3).SetReceiver_Number(12);
    a.SetIP3(9);
    DecodeReceiverBlock(Rig.Context, 3, false, b);
    EXPECT_EQ(a.GetIP1(), 11);
    EXPECT_EQ(a.GetIP3(), 9);
    EXPECT_EQ(a.GetIP4(), 7);
    EXPECT_EQ(a.GetAccount_ID(), QStringLiteral("01a2"));
    EXPECT_EQ(P.IPDialer(3).GetReceiver_Number(), 12);
    EXPECT_EQ(P.IPDialer(3).GetTime_Out(), 40);
    EXPECT_EQ(P.IPDialer(3).GetIP_Receiver(), rtVorndal);
    // One note for each refused value: the octet, the receiver number and the time-out. Each of
    // the three keeps what the panel had before.
    EXPECT_EQ(Rig.Context.Notes.size(), 3);
}

TEST_F(DialerBlocks, NewReceiverRangesAndSwitchesFollowTheReceiverMake)
{
    TPropKAVIPDialer &d = P.IPDialer(2);
    TPropKAVIPAccount &a = P.IPAccount(2);
    d.SetIP_Receiver(rtVorndal);
    d.SetMaximum_Attempts(3);
    d.SetNormal_Message(QStringLiteral("000000123"));
    d.SetAbnormal_Message(QStringLiteral("7"));
    d.SetDNIS_Num(QStringLiteral("0123456789"));
    a.SetAccount_ID(QStringLiteral("BEEF"));
    a.SetSecure_Communication(Yes);
    a.SetSec_Secure_Communication(Yes);
    a.SetEncryption_Key(QStringLiteral("00112233445566778899AABBCCDDEEFF"));
    QByteArray b = Receiver(2, true);
    ASSERT_EQ(b.size(), 154);
    EXPECT_EQ(b.mid(26, 8), Hex("00 00 00 7B 00 00 00 07"));
    EXPECT_EQ(b.mid(40, 5), Hex("01 23 45 67 89"));
    EXPECT_EQ(b.mid(45, 4), Hex("00 00 BE EF"));
    // With a Vorndal receiver both secure switches go out as 0 although the panel says Yes; the
    // key is still sent. Sur-Gard sends the switch as set.
    EXPECT_EQ(quint8(b[72]), 0);
    EXPECT_EQ(quint8(b[104]), 0);
    EXPECT_EQ(b.mid(73, 16), Hex("00112233445566778899AABBCCDDEEFF"));

    d.SetIP_Receiver(rtSurGard);
    // The make also decides how the ID is read: hexadecimal for Vorndal, so BEEF stays BE EF, but
    // decimal for Sur-Gard, where 4321 becomes 10 E1.
    a.SetAccount_ID(QStringLiteral("4321"));
    b = Receiver(2, true);
    EXPECT_EQ(quint8(b[72]), 1);
    EXPECT_EQ(b.mid(45, 4), Hex("00 00 10 E1"));

    struct Case
    {
        quint8 Make;
        qint32 Expected;
    } cases[] = {{1, 99}, {0, 5}}; // Vorndal takes 10 … 255, Sur-Gard 1 … 7200
    for (const Case &c : cases) {
        b.replace(20, 4, Hex("00 00 00") + char(c.Make));
        b.replace(4, 4, Hex("00 00 00 05"));
        // 99 lies outside neither range and differs from the received 5, so it shows whether the
        // value was refused or taken.
        d.SetHello_Time(99);
        DecodeReceiverBlock(Rig.Context, 2, true, b);
        EXPECT_EQ(d.GetHello_Time(), c.Expected) << int(c.Make);
    }
    // The Sur-Gard row must come last: its decode is the one that reads 10 E1 as decimal 4321. The
    // messages come back padded to nine digits.
    EXPECT_EQ(a.GetAccount_ID(), QStringLiteral("4321"));
    EXPECT_EQ(d.GetNormal_Message(), QStringLiteral("000000123"));
    EXPECT_EQ(d.GetAbnormal_Message(), QStringLiteral("000000007"));
    EXPECT_EQ(a.GetEncryption_Key(), QStringLiteral("00112233445566778899AABBCCDDEEFF"));
}

TEST_F(DialerBlocks, BadTextsStopTheEncodingAndWriteNothing)
{
    struct Case
    {
        const char *Why;
        std::function<void()> Set;
        std::function<void(QIODevice &)> Save;
        const char *Message;
        const char *Copy;
    } cases[] = {
        {"92-byte account", [&] { P.IPAccount(1).SetAccount_ID(QStringLiteral("12G")); },
         [&](QIODevice &s) { SaveOHConfigToStream(Rig.Context, s, 1); }, "'$12G' is not a valid integer value",
         "OH1.bin"},
        {"154-byte message", [&] { P.IPDialer(1).SetNormal_Message(QStringLiteral("1x")); },
         [&](QIODevice &s) { SaveOHorQuorvelConfigToStream(Rig.Context, s, 1); },
         "'1x' is not a valid integer value", "OH1.bin"},
        {"dialer pool", [&] { P.Dialer.SetByte_Pool(QStringLiteral("QQ")); },
         [&](QIODevice &s) { SaveDACTConfigToStream(Rig.Context, s); }, "'$QQ' is not a valid integer value",
         "DACT.bin"},
        {"retry count", [&] { P.Account(2).SetRetry_Count(256); },
         [&](QIODevice &s) { SaveDACTConfigToStream(Rig.Context, s); },
         "256 does not fit the 1-byte field Retry_Count of the dialer block", "DACT.bin"},
    };
    // Bad values stay in the panel for the rows after them, so the order matters. The message "1x"
    // is reported though account "12G" is still there, and the retry count though the pool is
    // still "QQ". The $ in a message marks a hexadecimal reading.
    for (const Case &c : cases) {
        c.Set();
        QBuffer stream;
        stream.open(QIODevice::ReadWrite);
        try {
            c.Save(stream);
            ADD_FAILURE() << c.Why;
        } catch (const EQeltError &e) {
            EXPECT_EQ(e.Message(), QLatin1String(c.Message)) << c.Why;
        }
        // The whole block, pool included, has to be encoded before the first write, or a failure
        // would leave part of it in the stream. The copy must not appear either.
        EXPECT_EQ(stream.size(), 0) << c.Why;
        EXPECT_FALSE(QFile::exists(Rig.Copies.FilePath(TBlockCopyFolder::Downloaded, QLatin1String(c.Copy))));
    }
}

TEST_F(DialerBlocks, CopiesHaveTheirNamesAndHideTheKeys)
{
    P.IPAccount(5).SetAccount_ID(QStringLiteral("0005"));
    P.IPDialer(5).SetNormal_Message(QStringLiteral("0"));
    P.IPDialer(5).SetAbnormal_Message(QStringLiteral("0"));
    P.IPAccount(5).SetEncryption_Key(QStringLiteral("FF").repeated(16));
    P.IPAccount(5).SetSec_Encryption_Key(QStringLiteral("EE").repeated(16));
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    SaveDACTConfigToStream(Rig.Context, out);
    SaveOPConfigToStream(Rig.Context, out);
    SaveOHConfigToStream(Rig.Context, out, 5);
    SaveOHorQuorvelConfigToStream(Rig.Context, out, 5);
    ASSERT_EQ(out.size(), 135 + 108 + 92 + 154);
    // Both receiver saves use the name OH5.bin, so the wide one, saved last, is the copy found
    // below.
    const QByteArray wide = out.data().right(154);
    EXPECT_EQ(wide.mid(73, 16), QByteArray(16, '\xFF'));
    const QByteArray copy = Rig.Copy(TBlockCopyFolder::Downloaded, "OH5.bin");
    EXPECT_EQ(copy, Patched(Patched(wide, 73, QByteArray(16, '\0')), 105, QByteArray(16, '\0')));
    EXPECT_EQ(Rig.Copy(TBlockCopyFolder::Downloaded, "DACT.bin"), out.data().left(135));
    EXPECT_EQ(Rig.Copy(TBlockCopyFolder::Downloaded, "OP.bin").size(), 108);

    // Each load takes what follows the stream's position as its block.
    QBuffer in;
    in.setData(Hex("00") + out.data().mid(135, 108));
    in.open(QIODevice::ReadOnly);
    in.seek(1);
    LoadOPConfigFromStream(Rig.Context, in);
    // QBuffer ignores setData while it is open, so without this the second load would read the old
    // bytes.
    in.close();
    in.setData(out.data().right(154));
    in.open(QIODevice::ReadOnly);
    LoadOHorQuorvelConfigFromStream(Rig.Context, in, 5);
    EXPECT_EQ(Rig.Copy(TBlockCopyFolder::Uploaded, "Op.bin").size(), 108);
    EXPECT_EQ(Rig.Copy(TBlockCopyFolder::Uploaded, "OH5.bin"), copy);
    EXPECT_EQ(P.IPAccount(5).GetSec_Encryption_Key(), QStringLiteral("EE").repeated(16))
        << "the stream keeps them";
    struct stat st
    {};
    // Copies are for the owner alone: 0600 for the file and 0700 for its folder. The mask drops
    // the file type bits that st_mode also holds.
    ASSERT_EQ(::stat(QFile::encodeName(Rig.Copies.FilePath(TBlockCopyFolder::Uploaded, "Op.bin")), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(Rig.Data.path() + "/Uploaded"), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}
