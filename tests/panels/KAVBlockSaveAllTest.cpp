// The panel object's block operations and its hidden test routine on a real new panel.
#include "KAVBlockRealPanel.h"

#include "panels/KAVBlockSaveAll.h"
#include "panels/KAVDialerBlock.h"
#include "panels/KAVInternalPoint.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>

#include <functional>

TEST_F(KAVBlockPanelTest, PanelOperationsReportFailureAndChangeNothing)
{
    auto panel = NewKAV(QYXF);
    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    QString error;
    // The first three saves follow each other in the stream and set its length to 409. The
    // 247-byte record then goes to the start and fits inside, so the length does not grow.
    ASSERT_TRUE(panel->SaveToStream(stream, Copies, error)) << error.toStdString();
    ASSERT_TRUE(panel->SaveDACTConfigToStream(stream, Copies, error));
    ASSERT_TRUE(panel->SaveOHorQuorvelConfigToStream(stream, 8, Copies, error));
    ASSERT_TRUE(panel->SaveLoop0DeviceToStream(9, 200, 0, stream, true, Copies, error));
    EXPECT_EQ(stream.size(), 120 + 135 + 154) << "the record overwrites the start";

    panel->GetPropPanel()->SetDatabase_Version(QStringLiteral("v22"));
    panel->GetPropBanner()->SetLine_1(QStringLiteral("KEEP"));
    QBuffer received;
    // The length is that of a valid panel block, so the version "v22" is the cause of the refusal
    // and the error text can be compared exactly.
    received.setData(QByteArray(120, 'Z'));
    received.open(QIODevice::ReadOnly);
    EXPECT_FALSE(panel->LoadFromStream(received, Copies, error));
    EXPECT_EQ(error, QStringLiteral("'v22' is not a valid integer value"));
    EXPECT_EQ(panel->GetPropBanner()->GetLine_1(), QStringLiteral("KEEP"));
    EXPECT_FALSE(QFile::exists(Copies.FilePath(TBlockCopyFolder::Uploaded, "Panel.bin")));
    // The dialer blocks read the version leniently (as 0).
    QBuffer offPremises;
    // 108 is the full length of the off-premises block. It is accepted with the version still
    // "v22", unlike the panel block above.
    offPremises.setData(QByteArray(108, '\0'));
    offPremises.open(QIODevice::ReadOnly);
    EXPECT_TRUE(panel->LoadOPConfigFromStream(offPremises, Copies, error)) << error.toStdString();
}

// An old dialer block whose test frequency is defaulted leaves its notice on the panel it was read
// into, for the read to tell; another panel's stays clear.
TEST_F(KAVBlockPanelTest, DefaultedTestFrequencyIsNotedOnThePanelReadInto)
{
    auto panel = NewKAV(QYXF);
    // A second panel made the same way shows that the notice belongs to one panel and is not
    // shared between them.
    auto other = NewKAV(QYXF);
    panel->GetPropPanel()->SetDatabase_Version(QStringLiteral("17"));
    QString error;
    // Runs one operation on a fresh buffer and returns what the buffer holds afterwards. It serves
    // both directions: a save starts from empty bytes, and a load gets the block to read.
    const auto through = [&](const QByteArray &aBytes, auto aOperation) {
        QBuffer stream;
        stream.setData(aBytes);
        stream.open(QIODevice::ReadWrite);
        const bool done = aOperation(stream);
        EXPECT_TRUE(done) << error.toStdString();
        return stream.data();
    };
    QByteArray block = through({}, [&](QIODevice &s) { return panel->SaveDACTConfigToStream(s, Copies, error); });
    ASSERT_EQ(block.size(), 135);
    for (const char days : {char(10), char(20)}) {
        // The byte counts days: 10 * 24 = 240 hours is accepted, 20 * 24 = 480 is not. The
        // accepted value runs first, so its check sees a panel with no notice from the other.
        block[90] = days; // 240 hours are kept; 480 are defaulted to 6
        through(block, [&](QIODevice &s) { return panel->LoadDACTConfigFromStream(s, Copies, error); });
        EXPECT_EQ(panel->DecodeNotices().TestFrequencyDefaulted, days == 20) << int(days);
    }
    EXPECT_EQ(panel->GetPropKAVDialer()->GetTransmission_Test_Frequency(), 6);
    EXPECT_FALSE(other->DecodeNotices().TestFrequencyDefaulted);
}

// The panel's block operations run with the edition and the alternative-sensor choice the panel was
// made with: the panel block carries both, and a received block hands its choice over.
TEST_F(KAVBlockPanelTest, PanelBlockUsesTheEditionAndSensorChoiceThePanelWasGiven)
{
    // Declared before the panel because the panel keeps using it through the pointer in Deps; it
    // must live longer than the panel.
    bool sensors = true;
    // Deps must be filled before NewKAV, which makes the panel from it.
    Deps.Channel = KAV_DRL;
    Deps.UseHLBSensors = &sensors;
    auto panel = NewKAV(QYXF);
    panel->GetPropPanel()->SetMarketplace(International);
    QBuffer sent;
    sent.open(QIODevice::ReadWrite);
    QString error;
    ASSERT_TRUE(panel->SaveToStream(sent, Copies, error)) << error.toStdString();
    QByteArray block = sent.data();
    ASSERT_EQ(block.size(), 120);
    // Adding up the four bytes gives 1 whichever of them holds the code, so the check does not
    // depend on their order.
    int edition = 0;
    for (const char c : block.mid(42, 4))
        edition += quint8(c);
    EXPECT_EQ(edition, 1) << "the code of KAV_DRL";
    EXPECT_EQ(quint8(block[99]), 1);

    // Changes the one byte in an otherwise unchanged block. Loading it must reach through the
    // panel to the local variable and turn it off.
    block[99] = 0;
    QBuffer received;
    received.setData(block);
    received.open(QIODevice::ReadOnly);
    ASSERT_TRUE(panel->LoadFromStream(received, Copies, error)) << error.toStdString();
    EXPECT_FALSE(sensors);
}

// A block one byte short or long is not the block of the panel's version: each load refuses it,
// naming the block and both lengths, with no setting changed and no copy written. The dialer block
// alone may run long (its byte pool).
TEST_F(KAVBlockPanelTest, BlocksOfAnotherLengthAreRefusedWhole)
{
    using TLoad = std::function<bool(TKAVPanel &, const QByteArray &, QString &)>;
    // Gives a load a read-only buffer over the bytes. The user key block is the one case that does
    // without it, since its load takes the bytes directly.
    const auto stream = [](const QByteArray &aBytes, const std::function<bool(QIODevice &)> &aLoad) {
        QBuffer b;
        b.setData(aBytes);
        b.open(QIODevice::ReadOnly);
        return aLoad(b);
    };
    // Length is the exact size at the panel's version 22. "Receiver block" appears twice because
    // two different loads use that name, one with 154 bytes and one with 92. LongIsPool marks the
    // block whose extra bytes are accepted as its pool.
    const struct
    {
        const char *Block;
        int Length;
        bool LongIsPool;
        TLoad Load;
    } cases[] = {
        {"panel block", 120, false,
         [&](TKAVPanel &p, const QByteArray &b, QString &e) {
             return stream(b, [&](QIODevice &s) { return p.LoadFromStream(s, Copies, e); });
         }},
        {"dialer block", 135, true,
         [&](TKAVPanel &p, const QByteArray &b, QString &e) {
             return stream(b, [&](QIODevice &s) { return p.LoadDACTConfigFromStream(s, Copies, e); });
         }},
        {"off-premises block", 108, false,
         [&](TKAVPanel &p, const QByteArray &b, QString &e) {
             return stream(b, [&](QIODevice &s) { return p.LoadOPConfigFromStream(s, Copies, e); });
         }},
        {"receiver block", 154, false,
         [&](TKAVPanel &p, const QByteArray &b, QString &e) {
             return stream(b, [&](QIODevice &s) { return p.LoadOHorQuorvelConfigFromStream(s, 3, Copies, e); });
         }},
        {"receiver block", 92, false,
         [&](TKAVPanel &p, const QByteArray &b, QString &e) {
             return stream(b, [&](QIODevice &s) { return p.LoadOHConfigFromStream(s, 3, Copies, e); });
         }},
        {"user key block", 92, false,
         [&](TKAVPanel &p, const QByteArray &b, QString &e) {
             return p.LoadUserKeyConfigFromStream(1, b, Copies, e);
         }},
        {"internal point record", 247, false,
         [&](TKAVPanel &p, const QByteArray &b, QString &e) {
             return stream(b, [&](QIODevice &s) { return p.LoadLoop0DeviceFromStream(9, 3, 0, s, Copies, e); });
         }},
    };
    auto panel = NewKAV(QYXF);
    // The whole document is compared as text, so a change to any setting stored in it shows, not
    // just to those of the block under test.
    QByteArray before = panel->XMLKAVPanel()->OwnerDocument().SaveToXML();
    for (const auto &c : cases) {
        // One byte short, one byte long, and far too short.
        for (const int length : {c.Length - 1, c.Length + 1, 3}) {
            SCOPED_TRACE(std::string(c.Block) + " " + std::to_string(length));
            QString error;
            const bool taken = c.Load(*panel, QByteArray(length, '\x01'), error);
            if (c.LongIsPool && length > c.Length) {
                EXPECT_TRUE(taken) << error.toStdString();
                // The accepted block of 136 bytes has changed settings, so the snapshot is taken
                // again. Without this the cases that follow would be compared with an outdated
                // document.
                before = panel->XMLKAVPanel()->OwnerDocument().SaveToXML();
                continue;
            }
            EXPECT_FALSE(taken);
            // For the dialer block with 134 bytes this reads "dialer block: 134 bytes received, at
            // least 135 expected"; the other blocks leave out "at least".
            EXPECT_EQ(error, QStringLiteral("%1: %2 bytes received, %3%4 expected")
                                 .arg(QLatin1String(c.Block))
                                 .arg(length)
                                 .arg(c.LongIsPool ? QStringLiteral("at least ") : QString())
                                 .arg(c.Length));
            EXPECT_EQ(panel->XMLKAVPanel()->OwnerDocument().SaveToXML(), before);
        }
    }
    // Only the dialer block that was taken left its copy.
    EXPECT_EQ(QDir(Copies.FilePath(TBlockCopyFolder::Uploaded, QString())).entryList(QDir::Files),
              QStringList{QStringLiteral("DACT.bin")});
}

TEST_F(KAVBlockPanelTest, TestRoutineEncodesEveryBlockOnce)
{
    const std::vector<TInternalPointEntry> points = TestRoutineInternalPoints();
    // The size is asserted before the list is indexed, so a shorter list ends the test here.
    // Running counts from 0, which makes 330 the number of the last of 331 points.
    ASSERT_EQ(points.size(), 331u);
    EXPECT_EQ(points[105].Category, 10);
    EXPECT_EQ(points[105].Index, 0);
    EXPECT_EQ(points.back().Category, 14);
    EXPECT_EQ(points.back().Index, 2);
    EXPECT_EQ(points.back().Running, 330);

    auto panel = NewKAV(QYXF);
    // A value that the routine must clear: it is 9 before the run and 0 after it.
    panel->GetCorrelation(3)->InputCount = 9;
    int devices = 0;
    // The callback counts devices. A new panel has none, so it must not be called.
    SaveAllDataToTestTranformProcedures(*panel, Copies, [&](TPropDevice &, QByteArray &) { ++devices; });
    EXPECT_EQ(devices, 0);
    // The routine leaves the panel at version 15, although it was made at 22. The file sizes below
    // are those of version 15.
    EXPECT_EQ(panel->GetPropPanel()->GetDatabase_Version(), QStringLiteral("15"));
    EXPECT_EQ(panel->GetCorrelation(3)->InputCount, 0);
    const QDir down(Copies.FilePath(TBlockCopyFolder::Downloaded, QString()));
    EXPECT_EQ(QFileInfo(down.filePath("Panel.bin")).size(), 120);
    EXPECT_EQ(QFileInfo(down.filePath("DACT.bin")).size(), 135);
    EXPECT_EQ(QFileInfo(down.filePath("OP.bin")).size(), 108);
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(QFileInfo(down.filePath(QStringLiteral("OH%1.bin").arg(n))).size(), 92) << n;
    // One file for each of the 331 points: the names contain category, running number and index,
    // so no point overwrites the copy of another.
    EXPECT_EQ(down.entryList({QStringLiteral("Device_*.bin")}, QDir::Files).size(), 331);
    // At version 15 a record has 237 bytes, ten fewer than the 247 at version 22.
    EXPECT_EQ(QFileInfo(down.filePath(InternalPointFileName(14, 330, 2))).size(), 237);
    QFile first(down.filePath(InternalPointFileName(0, 0, 0)));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    // The routine marks the first point of the list in the same way as aFirst does in
    // EncodeInternalPoint: 12 in the user-key byte, here at offset 150.
    EXPECT_EQ(quint8(first.readAll()[150]), 12) << "the first point carries the user-key byte";
}
