// The simulated panel's content for the request chains, asked as a link would ask it (plain
// datagrams), and the full panel built from a real panel object.
#include "sim/SimCodec.h"
#include "sim/SimFullPanel.h"
#include "sim/SimPanel.h"

#include "devices/BlockCopy.h"
#include "devices/ConfiguredDevice.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class KAVChainSimTest : public ::testing::Test
{
protected:
    KAVChainSimTest() : Panel(sim::TPanelConfig{}, sim::TWire::Datagram) {}

    // The reply body to one request; Nak the code of a refusal (0: none).
    QByteArray Ask(uint8_t command, const QByteArray &args, int *nak = nullptr)
    {
        const sim::TOutput out = Panel.Receive(sim::Datagram(++fTag, char(command) + args));
        EXPECT_EQ(out.Writes.size(), 1);
        if (out.Writes.isEmpty())
            return {};
        const QByteArray reply = out.Writes[0].Bytes;
        const bool refused = reply.size() == 5 && uint8_t(reply[3]) == 0xFF;
        if (nak)
            *nak = refused ? uint8_t(reply[4]) : 0;
        return reply.mid(3);
    }
    static QByteArray Args(std::initializer_list<int> bytes)
    {
        QByteArray a;
        for (const int b : bytes)
            a.append(char(b));
        return a;
    }

    sim::TPanel Panel;

private:
    uint8_t fTag = 0;
};

// The maps: index n at bit 0x80 >> n % 8 of byte n / 8; 84 bytes above version 17, 66 at 17 and
// below, where an index past the 32-byte map cannot be told.
TEST_F(KAVChainSimTest, ValidDeviceListFollowsTheRecordsHeld)
{
    Panel.SetConfiguredRecord(1, 0, QByteArray(10, 'c'));
    Panel.SetConfiguredRecord(1, 9, QByteArray(10, 'c'));
    Panel.SetConfiguredRecord(1, 300, QByteArray(10, 'c'));
    Panel.SetConfiguredRecord(2, 4, QByteArray(10, 'c'));
    Panel.SetInstalledRecord(1, 1, QByteArray(126, 'i'));
    struct
    {
        int Version, Size, Installed;
        bool HasHigh;
    } cases[] = {{22, 84, 43, true}, {18, 84, 43, true}, {17, 66, 34, false}, {13, 66, 34, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Version);
        Panel.SetDatabaseVersion(c.Version);
        const QByteArray list = Ask(156, Args({1}));
        ASSERT_EQ(list.size(), c.Size);
        EXPECT_EQ(uint8_t(list[1]), 0x80);
        EXPECT_EQ(uint8_t(list[2]), 0x40);
        EXPECT_EQ(uint8_t(list[c.Installed]), 0x40);
        EXPECT_EQ(uint8_t(list[1 + 300 / 8]) != 0, c.HasHigh && 1 + 300 / 8 < c.Installed);
        int bits = 0;
        for (const char b : list)
            bits += __builtin_popcount(uint8_t(b));
        EXPECT_EQ(bits, c.HasHigh ? 4 : 3);
    }
    Panel.SetValidListReply(2, QByteArray::fromHex("00ff"));
    EXPECT_EQ(Ask(156, Args({2})), QByteArray::fromHex("00ff"));
    EXPECT_EQ(Ask(156, Args({3})), QByteArray(66, '\0'));
}

// (4,0,0) and (5,0,0): the k-th request of a run is account / key k; any other request starts the
// count again. Writes are kept by account (index byte) and key (block byte 0).
TEST_F(KAVChainSimTest, CountedReadsAndKeyedWrites)
{
    for (uint8_t n = 1; n <= 8; ++n)
        Panel.SetKeyedBlock(4, n, QByteArray(3, char('0' + n)));
    QByteArray key2(92, '\0');
    key2[0] = 2;
    key2[1] = 5;
    Ask(131, Args({5, 0, 0, 0}) + key2);
    EXPECT_EQ(Panel.KeyedBlock(5, 2), key2);
    Panel.SetKeyedBlock(5, 1, QByteArray(92, '\x01'));

    EXPECT_EQ(Ask(132, Args({4, 0, 0, 0})), "111");
    EXPECT_EQ(Ask(132, Args({4, 0, 0, 0})), "222");
    EXPECT_EQ(Ask(132, Args({4, 0, 0, 0})), "333");
    Ask(129, {});
    EXPECT_EQ(Ask(132, Args({4, 0, 0, 0})), "111");
    EXPECT_EQ(Ask(132, Args({5, 0, 0, 0})), QByteArray(92, '\x01'));
    EXPECT_EQ(Ask(132, Args({5, 0, 0, 0})), key2);
    int nak = 0;
    Ask(132, Args({5, 0, 0, 0}), &nak);
    EXPECT_EQ(nak, 1); // no third key
    EXPECT_EQ(Panel.CountedReads(),
              (QList<std::pair<uint8_t, int>>{{4, 1}, {4, 2}, {4, 3}, {4, 1}, {5, 1}, {5, 2}, {5, 3}}));

    Ask(131, Args({4, 6, 0, 0}) + QByteArray(154, 'r'));
    EXPECT_EQ(Panel.KeyedBlock(4, 6), QByteArray(154, 'r'));
    EXPECT_EQ(Panel.Writes().size(), 2);
}

// A delete record (device type all ones) takes the device off the panel's lists and reads.
TEST_F(KAVChainSimTest, DeleteRecordRemovesTheDevice)
{
    QTemporaryDir dir;
    TBlockCopies copies(dir.path());
    Panel.SetDatabaseVersion(22);
    Panel.SetConfiguredRecord(1, 5, QByteArray(247, 'c'));
    Panel.SetConfiguredRecord(1, 0, QByteArray(247, 'c'));
    const QByteArray remove = BuildDeleteDeviceRecord(1, 6, 22, copies);
    ASSERT_EQ(remove.size(), 247);
    Ask(131, Args({2, 1, 0, 5}) + remove);
    EXPECT_EQ(Panel.Deletes(), (QList<std::pair<uint8_t, uint16_t>>{{1, 5}}));
    EXPECT_EQ(Panel.Block(2, 1, 5), remove); // the last record written, but the device is gone:
    int nak = 0;
    Ask(132, Args({2, 1, 0, 5}), &nak);
    EXPECT_EQ(nak, 1);
    EXPECT_EQ(Panel.ValidList(1).left(2), QByteArray::fromHex("0080"));
    ASSERT_EQ(Panel.Writes().size(), 1);
    EXPECT_TRUE(Panel.Writes()[0].Delete);
    // An ordinary record that happens to be short is stored, not taken for a delete.
    Ask(131, Args({2, 1, 0, 7}) + QByteArray(4, '\xff'));
    EXPECT_EQ(Panel.Block(2, 1, 7), QByteArray(4, '\xff'));
}

TEST_F(KAVChainSimTest, RangesDiagnosticsAndScriptedReplies)
{
    Panel.SetRange(3, 10, 12);
    EXPECT_EQ(Ask(159, Args({3})), QByteArray::fromHex("03000a000c"));
    EXPECT_EQ(Ask(159, Args({4})), QByteArray::fromHex("04ffff0000"));
    Panel.SetRangeReply(5, QByteArray::fromHex("05"));
    EXPECT_EQ(Ask(159, Args({5})), QByteArray::fromHex("05"));

    Panel.SetLoopProgress(2, "p2");
    Panel.SetMessageCounters(1, 4, "m14");
    Panel.SetAnalogStatus("an");
    EXPECT_EQ(Ask(152, Args({2})), "p2");
    EXPECT_EQ(Ask(152, Args({1})), QByteArray()); // nothing to report: an empty reply
    EXPECT_EQ(Ask(155, Args({1, 4})), "m14");
    EXPECT_EQ(Ask(147, {}), "an");

    Panel.QueueReply(152, "once");
    EXPECT_EQ(Ask(152, Args({2})), "once");
    EXPECT_EQ(Ask(152, Args({2})), "p2");
    int nak = 0;
    Ask(151, Args({1, 0, 3}), &nak);
    EXPECT_EQ(nak, 1);
}

// History and walk test: three 79-byte records a reply from the offset; device status led by the
// panel over all loops; sensitivity four devices of the asked loop, the reply naming the last one.
TEST_F(KAVChainSimTest, ReportReplies)
{
    QList<QByteArray> history;
    for (int e = 0; e < 7; ++e)
        history.append(QByteArray(1, '\0') + char(e) + QByteArray(sim::kHistoryRecordSize - 2, 'h'));
    Panel.SetHistory(history);
    EXPECT_EQ(Ask(130, Args({0, 0, 3})).size(), 237);
    const QByteArray second = Ask(130, Args({0, 3, 3}));
    ASSERT_EQ(second.size(), 237);
    EXPECT_EQ(second.left(2), QByteArray::fromHex("0003"));
    EXPECT_EQ(Ask(130, Args({0, 6, 3})).size(), 79);
    EXPECT_TRUE(Ask(130, Args({0, 9, 3})).isEmpty());
    EXPECT_TRUE(Ask(144, Args({0, 0, 3})).isEmpty());

    for (uint16_t id = 0; id < 6; ++id) {
        Panel.SetSensitivity(1, id, QByteArray(sim::kSensitivityRecordSize, char(id)));
        Panel.SetDeviceStatus(id < 3 ? 1 : 2, id, QByteArray(5, char(id)));
    }
    const QByteArray full = Ask(146, Args({0, 1, 0, 0, 4}));
    ASSERT_EQ(full.size(), 235);
    EXPECT_EQ(full.left(3), QByteArray::fromHex("000301"));
    EXPECT_EQ(Ask(146, Args({0, 1, 0, 4, 4})).size(), 3 + 2 * sim::kSensitivityRecordSize);
    EXPECT_TRUE(Ask(146, Args({0, 2, 0, 0, 4})).isEmpty());

    const QByteArray status = Ask(145, Args({0, 1, 0, 1, 4}));
    EXPECT_EQ(status.left(3), QByteArray::fromHex("000402")); // devices 1, 2 of loop 1; 3, 4 of loop 2
    EXPECT_EQ(status.size(), 3 + 4 * 5);
    EXPECT_TRUE(Ask(145, Args({0, 2, 0, 6, 4})).isEmpty());
}

TEST_F(KAVChainSimTest, FullPanelHoldsEveryBlockAsEncoded)
{
    sim::TKAVWorld world;
    QString error;
    ASSERT_TRUE(world.Valid(error)) << error.toStdString();
    sim::TFullPanel full;
    ASSERT_TRUE(sim::BuildFullPanel(world, full, error)) << error.toStdString();

    // The ranges: the built-in table's 141 points, then zones and correlations up to 371.
    EXPECT_EQ(full.Ranges.size(), 15u);
    EXPECT_EQ(full.Ranges.at(0).Start, 0);
    EXPECT_EQ(full.Ranges.at(sim::kZoneCategory).Start, 141);
    EXPECT_EQ(full.Ranges.at(sim::kZoneCategory).End, 172);
    EXPECT_EQ(full.Ranges.at(sim::kCorrelationCategory).End, 371);
    int points = 0;
    for (const auto &[key, block] : full.Content.Blocks)
        points += std::get<0>(key) == 2 && std::get<1>(key) == 0;
    EXPECT_EQ(points, 372);
    EXPECT_EQ(full.Content.Installed.size(), 1000u);
    for (uint8_t n = 1; n <= 8; ++n)
        EXPECT_EQ(full.Content.Blocks.at({4, n, 0}).size(), 154) << int(n);
    EXPECT_EQ(uint8_t(full.Content.Blocks.at({5, 2, 0})[0]), 2);
    EXPECT_EQ(full.Content.Blocks.at({2, 4, 324}).size(), 247);

    Panel.SetDatabaseVersion(22);
    Panel.SetContent(full.Content);
    const QByteArray list = Panel.ValidList(4);
    int configured = 0, installed = 0;
    for (int i = 1; i <= 41; ++i) {
        configured += __builtin_popcount(uint8_t(list[i]));
        installed += __builtin_popcount(uint8_t(list[42 + i]));
    }
    EXPECT_EQ(configured, 250);
    EXPECT_EQ(installed, 250);
}

} // namespace
