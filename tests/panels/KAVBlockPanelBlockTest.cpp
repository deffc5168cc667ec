// The panel configuration block on a stand-alone panel: the rules that are more than one field, the
// edge cases of the layout, what a bad version or pool does, and what a received value out of range
// leaves. Golden bytes of a real new panel are in KAVBlockGoldenTest.cpp.
#include "panels/KAVPanelBlock.h"

#include "foundation/QeltError.h"

#include "KAVBlockFixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace qelttest;

namespace {

// The codec runs directly on a fake panel, so a test can set a field, look at single bytes by
// offset, change them and decode them again. Encode and Decode work on bytes in memory; tests
// about streams and copies call the stream functions themselves.
class PanelBlock : public ::testing::Test
{
protected:
    // The context holds a pointer, not a value: encoding reads the choice through it and decoding
    // writes it back into Sensors. The member is declared after Rig, but the constructor body runs
    // when both exist.
    PanelBlock() { Rig.Context.UseHLBSensors = &Sensors; }

    QByteArray Encode() { return EncodePanelBlock(Rig.Context); }
    void Decode(const QByteArray &aBytes) { DecodePanelBlock(Rig.Context, aBytes); }
    // Makes the connection address equal to the panel's, so that ConnectionAddressDiffers is
    // false. It copies the octets as they are now, so a test that changes the panel's address must
    // do that first.
    void SameAddresses()
    {
        P.TCPIP.SetIP1(P.Panel.GetIP1());
        P.TCPIP.SetIP2(P.Panel.GetIP2());
        P.TCPIP.SetIP3(P.Panel.GetIP3());
        P.TCPIP.SetIP4(P.Panel.GetIP4());
    }

    TFakeBlockPanel P;
    TBlockRig Rig{P};
    bool Sensors = false; // the program's alternative-sensor choice
};

} // namespace

TEST_F(PanelBlock, LoopBytesFollowTheLoopCountAndVersion)
{
    struct Case
    {
        const char *Version;
        TNumLoop Loops;
        QByteArray Expected; // bytes 61, 62, 103, 104
    } cases[] = {
        // One loop: loop 2 still carries class and mapping, without its 0x40 and fast-group bits.
        {"22", nl1, Hex("E0 A0 00 00")},
        {"22", nl4, Hex("E0 E8 E0 E8")},
        {"22", nl3, Hex("E0 E8 E0 00")},
        // The fast-group bit needs a version above 13.
        {"13", nl4, Hex("E0 E0 E0 E0")},
    };
    // Class A and mapping give 0xA0 together, and 0x40 marks a loop that exists, which makes 0xE0.
    // With one loop, loop 2 is therefore 0xA0 before its unused bits are dropped from nothing
    // else.
    for (int n = 1; n <= 4; ++n) {
        P.Loop(n).SetLoop_Class(A);
        P.Loop(n).SetMapping(Yes);
    }
    // Loops 2 and 4 have the fast range that belongs to them and get 0x08 on top of 0xE0, giving
    // 0xE8. Loop 3 has the range of another loop and stays at 0xE0.
    P.Loop(2).SetFast_Group_Range(gr101To125);
    P.Loop(3).SetFast_Group_Range(gr1To25); // not its own range
    P.Loop(4).SetFast_Group_Range(gr151To175);
    for (const Case &c : cases) {
        P.Panel.SetDatabase_Version(QLatin1String(c.Version));
        P.Panel.SetNumber_of_Loops(c.Loops);
        const QByteArray b = Encode();
        EXPECT_EQ(b.mid(61, 2) + b.mid(103, 2), c.Expected) << c.Version << " loops " << int(c.Loops) + 1;
    }
}

TEST_F(PanelBlock, DecodingOneLoopLeavesTheOtherLoopsAlone)
{
    P.Panel.SetNumber_of_Loops(nl4);
    P.Loop(2).SetLoop_Class(B);
    P.Loop(2).SetFast_Group_Range(gr151To175);
    QByteArray block(120, '\0');
    block[61] = char(0x40);
    // Without 0x40 the loop does not exist, so its other bits are not applied: loop 2 keeps class
    // B although the byte says class A.
    block[62] = char(0xA0); // class A and mapping, but no loop
    Decode(block);
    EXPECT_EQ(P.Panel.GetNumber_of_Loops(), nl1);
    EXPECT_EQ(P.Loop(2).GetLoop_Class(), B);
    EXPECT_EQ(P.Loop(2).GetFast_Group_Range(), gr151To175);

    // Byte 103 stays 0, yet 0x40 in byte 104 is enough for four loops. For loops that exist the
    // 0x08 bit decides the range: set for loop 2 it gives gr101To125, clear for loop 4 it gives
    // gr1To25.
    block[62] = char(0x48);
    block[104] = char(0x40);
    Decode(block);
    EXPECT_EQ(P.Panel.GetNumber_of_Loops(), nl4);
    EXPECT_EQ(P.Loop(2).GetFast_Group_Range(), gr101To125);
    EXPECT_EQ(P.Loop(4).GetFast_Group_Range(), gr1To25);
}

TEST_F(PanelBlock, TimersPasswordsAndCodesBothWays)
{
    SameAddresses();
    P.Panel.SetAuto_Signal_Silence(si5);
    P.Panel.SetDay_Start(QStringLiteral("07:30"));
    P.Panel.SetDatabase_Version(QStringLiteral("14"));
    QByteArray b = Encode();
    // The byte holds the minutes, not the position of si5 in its type. The start of day is stored
    // as decimal digits, so "07:30" becomes 07 30 in hex.
    EXPECT_EQ(quint8(b[47]), 5);
    EXPECT_EQ(b.mid(48, 2), Hex("07 30"));
    // Cleared so that the time found after decoding must come from the block.
    P.Panel.SetDay_Start(QString());
    Decode(b);
    EXPECT_EQ(P.Panel.GetDay_Start(), QStringLiteral("07:30"));
    EXPECT_EQ(P.Panel.GetAuto_Signal_Silence(), si5);

    P.Panel.SetDatabase_Version(QStringLiteral("13"));
    b = Encode();
    EXPECT_EQ(quint8(b[47]), 0);
    // At version 13 the byte is ignored in both directions. The setting becomes siOff, so it
    // neither takes the 5 from the block nor stays at si5.
    b[47] = 5; // not read at version 13
    Decode(b);
    EXPECT_EQ(P.Panel.GetAuto_Signal_Silence(), siOff);
}

TEST_F(PanelBlock, AnnunciatorCodeKeepsItsValueThroughAReadAndAWrite)
{
    QByteArray block(120, '\0');
    // The code is read as a number, which drops the leading zeros, so the encoder has to fill up
    // on the left. Filling on the right would turn 42 into 4200 with each read and write.
    block.replace(67, 2, Hex("00 42"));
    Decode(block);
    EXPECT_EQ(P.Panel.GetAnnunciator_Password(), QStringLiteral("42"));
    // Written back as 00 42, not 42 00.
    EXPECT_EQ(Encode().mid(67, 2), Hex("00 42"));

    block.replace(67, 2, Hex("AB CD"));
    Decode(block);
    EXPECT_EQ(P.Panel.GetAnnunciator_Password(), QStringLiteral("5986"));
    // The two level codes are read as text instead: they keep their leading zeros, and digits
    // above 9 appear as small letters.
    block.replace(63, 4, Hex("12 AB 00 07"));
    Decode(block);
    EXPECT_EQ(P.Panel.GetLevel_1_Password(), QStringLiteral("12ab"));
    EXPECT_EQ(P.Panel.GetLevel_2_Password(), QStringLiteral("0007"));
}

TEST_F(PanelBlock, LanguageAndMarketFlagsTakePrecedenceOverTheirCodes)
{
    struct Case
    {
        quint8 Flags, Language, Market;
        TLanguage ExpectLanguage;
        TCountry ExpectMarket;
    } cases[] = {
        {0x10, 4, 0, FR_CA, US},     {0x00, 4, 2, ES_CO, International},
        {0x00, 3, 1, PT_BR, Canada}, {0x08, 0, 2, EN_US, Canada},
        {0x00, 9, 9, EN_US, US}, // unknown codes
    };
    // Flag 0x10 gives FR_CA although code 4 alone means ES_CO, and flag 0x08 gives Canada although
    // code 2 alone means International. The flags act separately: 0x10 leaves the market to its
    // own code. Unknown codes fall back to EN_US and US.
    for (const Case &c : cases) {
        QByteArray block(120, '\0');
        block[41] = char(c.Flags);
        block[97] = char(c.Language);
        block[98] = char(c.Market);
        Decode(block);
        EXPECT_EQ(P.Panel.GetLanguage(), c.ExpectLanguage) << int(c.Language);
        EXPECT_EQ(P.Panel.GetMarketplace(), c.ExpectMarket) << int(c.Market);
    }
}

TEST_F(PanelBlock, SensorFlagNetworkAndSerialSpeed)
{
    SameAddresses();
    P.Panel.SetMarketplace(International);
    P.Panel.SetCloud_Connectivity(Yes);
    P.Panel.SetBaud(br115200);
    P.Panel.SetDatabase_Version(QStringLiteral("21"));
    QByteArray b = Encode();
    EXPECT_EQ(quint8(b[99]), 0);
    EXPECT_EQ(quint8(b[105]) & 0x08, 0) << "no cloud bit at version 21";
    EXPECT_EQ(quint8(b[114]), 0);
    // b was encoded before this change and still has 0 in byte 99, so decoding it later must turn
    // the choice off again.
    Sensors = true;
    EXPECT_EQ(quint8(Encode()[99]), 1);
    Decode(b);
    EXPECT_FALSE(Sensors);
    P.Panel.SetCloud_Connectivity(Yes);
    b[105] = 0;
    // 7 is read as br115200, the same speed that the encoder writes as 0. Baud is set to br9600
    // first so that the change shows.
    b[114] = 7;
    P.Panel.SetBaud(br9600);
    Decode(b);
    EXPECT_EQ(P.Panel.GetCloud_Connectivity(), Yes) << "left alone at version 21";
    EXPECT_EQ(P.Panel.GetBaud(), br115200);
    // The same bytes decoded at version 20 do set the cloud choice to No, while version 21 left it
    // alone. The address mode goes back to mStatic too.
    P.Panel.SetDatabase_Version(QStringLiteral("20"));
    P.Panel.SetIPMode(mDynamic);
    Decode(b);
    EXPECT_EQ(P.Panel.GetIPMode(), mStatic);
    EXPECT_EQ(P.Panel.GetCloud_Connectivity(), No);
}

// The encoder asks nothing and changes no setting; the write asks about the connection address
// before its first block, only when an octet differs, and then copies it on Yes and takes the
// level 2 code as the connection's password.
TEST_F(PanelBlock, ConnectionAddressQuestionOnlyWhenAnOctetDiffers)
{
    // Set before SameAddresses so that both sides get the 10; the other way round the first octet
    // would differ.
    P.Panel.SetIP1(10);
    P.Panel.SetLevel_2_Password(QStringLiteral("1234"));
    SameAddresses();
    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    EXPECT_FALSE(ConnectionAddressDiffers(P));
    PreparePanelBlockWrite(P, false);
    SavePanelBlockToStream(Rig.Context, stream);
    EXPECT_TRUE(Rig.Prompt.Asked.isEmpty());
    EXPECT_EQ(P.Panel.GetPassword(), QStringLiteral("1234"));
    EXPECT_EQ(stream.size(), 120);

    P.TCPIP.SetIP4(9);
    P.Panel.SetPassword(QStringLiteral("5555"));
    // With a differing octet a save on its own still writes the block, but it leaves the
    // connection's password at 5555 instead of taking 1234.
    SavePanelBlockToStream(Rig.Context, stream);
    EXPECT_TRUE(Rig.Prompt.Asked.isEmpty());
    EXPECT_EQ(P.Panel.GetPassword(), QStringLiteral("5555"));
    EXPECT_TRUE(ConnectionAddressDiffers(P));
    // The answer No keeps octet 9 in the connection address. The answer Yes below replaces it with
    // the panel's 0, after which there is nothing left to ask.
    PreparePanelBlockWrite(P, false);
    EXPECT_EQ(P.TCPIP.GetIP4(), 9);
    PreparePanelBlockWrite(P, true);
    EXPECT_EQ(P.TCPIP.GetIP4(), 0);
    EXPECT_FALSE(ConnectionAddressDiffers(P));
    SavePanelBlockToStream(Rig.Context, stream);
    // Three saves of 120 bytes each: a save writes at the stream's current position and does not
    // go back to the start.
    EXPECT_EQ(stream.size(), 360);
}

TEST_F(PanelBlock, BannerLinesAreCutToTwentyAndTrimmedOnReading)
{
    P.Banner.SetLine_1(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    P.Banner.SetLine_2(QStringLiteral("LOBBY"));
    SameAddresses();
    const QByteArray b = Encode();
    // The 26 letters are cut after T, LOBBY is padded to twenty, and a zero closes the field: 20 +
    // 20 + 1 = 41 bytes. The cut is noted once; padding is not.
    EXPECT_EQ(b.left(41), QByteArray("ABCDEFGHIJKLMNOPQRSTLOBBY               ") + '\0');
    EXPECT_EQ(Rig.Context.Notes.size(), 1);
    Decode(b);
    EXPECT_EQ(P.Banner.GetLine_1(), QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    EXPECT_EQ(P.Banner.GetLine_2(), QStringLiteral("LOBBY"));
}

TEST_F(PanelBlock, ReceivedValuesOutsideTheirRangeKeepTheSetting)
{
    P.Panel.SetAC_Fail_Delay(sa2_hours);
    P.Panel.SetDST_Start_Month(March);
    P.Panel.SetDST_End_Week(Third);
    QByteArray block(120, '\0');
    block[46] = 16;
    // The two months share a byte but are judged apart: start month 0 is refused and March stays,
    // while 0x0B is 11 and sets November.
    block[90] = char(0x0B); // start month nibble 0, end month November
    block[91] = char(0x07); // end week 7
    // The byte counts minutes from 5 upwards, so 2 lies below the first timed setting and gives a
    // negative ordinal.
    block[47] = 2;          // ordinal -2
    P.Panel.SetAuto_Signal_Silence(si30);
    Decode(block);
    EXPECT_EQ(P.Panel.GetAC_Fail_Delay(), sa2_hours);
    EXPECT_EQ(P.Panel.GetDST_Start_Month(), March);
    EXPECT_EQ(P.Panel.GetDST_End_Month(), November);
    EXPECT_EQ(P.Panel.GetDST_End_Week(), Third);
    EXPECT_EQ(P.Panel.GetAuto_Signal_Silence(), si30);
    // One note for each refused value: the AC delay of 16, the start month, the end week and the
    // silence time.
    EXPECT_EQ(Rig.Context.Notes.size(), 4);
}

TEST_F(PanelBlock, FailuresChangeNothingAndWriteNoCopy)
{
    SameAddresses();
    P.Panel.SetLevel_2_Password(QStringLiteral("1111"));
    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    // Tries one save that must fail with exactly this message, then looks for traces of it. The
    // level 2 code is 1111 and the password empty, so a password taken too early would show. The
    // stream is shared and must stay empty from one call to the next.
    const auto check = [&](const char *aWhy, const QString &aMessage) {
        try {
            SavePanelBlockToStream(Rig.Context, stream);
            ADD_FAILURE() << aWhy;
        } catch (const EQeltError &e) {
            EXPECT_EQ(e.Message(), aMessage) << aWhy;
        }
        EXPECT_EQ(stream.size(), 0) << aWhy;
        EXPECT_TRUE(P.Panel.GetPassword().isEmpty()) << aWhy;
        EXPECT_FALSE(QFile::exists(Rig.Copies.FilePath(TBlockCopyFolder::Downloaded, "Panel.bin"))) << aWhy;
    };
    P.Panel.SetDatabase_Version(QStringLiteral("2x"));
    check("version", QStringLiteral("'2x' is not a valid integer value"));
    // Each bad value is put right before the next is tried, or the earlier error would be raised
    // again and hide the later one.
    P.Panel.SetDatabase_Version(QStringLiteral("22"));
    // The pool is read in pairs of hex digits: 0A is accepted and ZZ fails, which is why the
    // message names just the second pair.
    P.Panel.SetByte_Pool(QStringLiteral("0AZZ"));
    check("pool", QStringLiteral("'$ZZ' is not a valid integer value"));
    P.Panel.SetByte_Pool(QString());
    P.Panel.SetDST_ADjustment(300);
    check("too large", QStringLiteral("300 does not fit the 1-byte field DST_ADjustment of the panel block"));

    // Decoding with a bad version: nothing set, no copy.
    P.Panel.SetDatabase_Version(QStringLiteral("x"));
    P.Banner.SetLine_1(QStringLiteral("KEEP"));
    // The length is right, so the version is what makes the decoding fail.
    EXPECT_THROW(Decode(QByteArray(120, 'A')), EQeltError);
    EXPECT_EQ(P.Banner.GetLine_1(), QStringLiteral("KEEP"));
    EXPECT_FALSE(QFile::exists(Rig.Copies.FilePath(TBlockCopyFolder::Uploaded, "Panel.bin")));
}

// A short stream is no panel block: refused whole, never read as if zero-filled. A whole block is
// read from the stream's start, and the copies hide the codes.
TEST_F(PanelBlock, ShortStreamsAreRefusedAndCopiesHideTheCodes)
{
    P.Panel.SetLevel_1_Password(QStringLiteral("9999"));
    P.Panel.SetByte_Pool(QStringLiteral("0A0B"));
    QBuffer stream;
    stream.setData(Hex("41 42 00 80"));
    stream.open(QIODevice::ReadOnly);
    EXPECT_THROW(LoadPanelBlockFromStream(Rig.Context, stream), EQeltError);
    EXPECT_EQ(P.Panel.GetLevel_1_Password(), QStringLiteral("9999"));
    EXPECT_FALSE(QFile::exists(Rig.Copies.FilePath(TBlockCopyFolder::Uploaded, "Panel.bin")));

    // QBuffer does not accept new data while it is open, so it is closed first.
    stream.close();
    stream.setData(Hex("41 42 00 80") + QByteArray(116, '\0'));
    stream.open(QIODevice::ReadOnly);
    // The position is moved off the start on purpose: reading from here would find too few bytes
    // and a wrong banner.
    stream.seek(3);
    LoadPanelBlockFromStream(Rig.Context, stream);
    EXPECT_EQ(P.Banner.GetLine_1(), QStringLiteral("AB"));
    EXPECT_EQ(P.Panel.GetLevel_1_Password(), QStringLiteral("0000"));
    // The block has no pool, so the old "0A0B" is cleared, not kept.
    EXPECT_TRUE(P.Panel.GetByte_Pool().isEmpty());
    const QByteArray uploaded = Rig.Copy(TBlockCopyFolder::Uploaded, "Panel.bin");
    EXPECT_EQ(uploaded, Hex("41 42 00 80") + QByteArray(116, '\0'));

    SameAddresses();
    P.Panel.SetLevel_1_Password(QStringLiteral("9999"));
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    SavePanelBlockToStream(Rig.Context, out);
    EXPECT_EQ(out.data().mid(63, 2), Hex("99 99"));
    const QByteArray downloaded = Rig.Copy(TBlockCopyFolder::Downloaded, "Panel.bin");
    // The stream carries the real codes, 99 99 among them. The copy has zeros in bytes 63 to 68,
    // which are the three codes of two bytes each.
    EXPECT_EQ(downloaded, Patched(out.data(), 63, QByteArray(6, '\0')));
    struct stat st
    {};
    ASSERT_EQ(::stat(QFile::encodeName(Rig.Copies.FilePath(TBlockCopyFolder::Downloaded, "Panel.bin")), &st), 0);
    // The mask leaves the permission bits: the owner may read and write the copy, group and others
    // have no access.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}
