#pragma once
// What the simulated addressable panel holds for the request chains, and how it answers them. The
// panel (SimPanel.h) keeps one TContent under its lock and hands the commands below to it.
//
// Replies, by command (arguments as the link sends them, multi-byte values high byte first):
//  - 131 configuration write (kind, index, id, block): stored by key (see BlockKey) and recorded;
//    a device record (kind 2, loop 1-4) whose device type is all ones is a delete: it is kept as
//    the last record of (loop, id), but the device leaves the valid list and reads of it are
//    refused until another record is written; the delete is recorded. Reply 00.
//  - 132 configuration read (kind, index, id): the stored block; (4, 0, 0) and (5, 0, 0) are counted
//    reads: the k-th request of a run of the same request (another request ends the run) gets the
//    block of account / user key k (a block stored under (4|5, 0, 0) when there is none for k).
//    NAK 1 when nothing is stored.
//  - 159 internal point range (category): 5 bytes, the category then start and end; a category
//    without a range: start FFFF, end 0000.
//  - 156 valid device list (loop): above database version 17, 84 bytes (0, configured map 1-41, 0,
//    installed map 43-83); at 17 and below 66 bytes (0, 32, 0, 32). Device index n is bit
//    0x80 >> (n % 8) of the map's byte n / 8. Built from the device records held (configured) and
//    the installed records (installed) unless a reply is set for the loop.
//  - 151 installed device (loop, id): the reply set for it (126 bytes and the byte pool), else NAK 1.
//  - 147 analog status, 152 loop progress (loop), 154 mapping errors (loop), 155 message counters
//    (loop, first device), 158 loop device status (loop, id): the reply set, else an empty reply.
//  - 130 event history and 144 walk test (offset, 3): the records from the offset on, three a
//    reply (a record is 79 bytes: a full reply is 237); nothing past the last record.
//  - 145 device status (filter, loop, id, 4): panel-led: the next four devices at or after
//    (loop, id) over all loops; 146 device sensitivity (same arguments): the next four at or after
//    id on that loop only. Either reply: the last reported device's id (2 bytes) and loop, then
//    the devices' records in order (a sensitivity record is 58 bytes: four make 235). No device
//    left: an empty reply.
// A reply queued for a command (QueueReply) goes before all of this, once.
#include <QByteArray>
#include <QList>
#include <QMap>

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <tuple>

namespace sim {

inline constexpr int kHistoryRecordSize = 79;
inline constexpr int kSensitivityRecordSize = 58;
inline constexpr int kRecordsPerHistoryReply = 3;
inline constexpr int kDevicesPerReportReply = 4;

// A stored block: (kind, index, id). Receivers are held as (4, account, 0), user keys as
// (5, key number, 0); a user-key write carries its key in block byte 0.
using TBlockKey = std::tuple<uint8_t, uint8_t, uint16_t>;

// One configuration write as the panel took it.
struct TWriteRecord
{
    uint8_t Kind = 0;
    uint8_t Index = 0;
    uint16_t Id = 0;
    QByteArray Block;
    TBlockKey Key; // where it was stored
    bool Delete = false;
};

struct TRange
{
    uint16_t Start = 0xFFFF;
    uint16_t End = 0;
};

class TContent
{
public:
    // The reply body to one request (command and its arguments), or nothing when the command is
    // not one of the chains'. Nak is set to the NAK code when the panel refuses.
    struct TAnswer
    {
        QByteArray Body;
        int Nak = 0;
    };
    std::optional<TAnswer> Answer(uint8_t Command, const QByteArray &Args, int DatabaseVersion);
    // Every request received, before it is answered (counts the runs of counted reads).
    void Track(uint8_t Command, const QByteArray &Args);

    // ---- What the panel holds ----
    std::map<TBlockKey, QByteArray> Blocks;
    std::set<TBlockKey> Removed; // device records whose last write was a delete
    std::map<uint8_t, TRange> Ranges;
    std::map<uint8_t, QByteArray> RangeReplies;     // raw, before Ranges
    std::map<uint8_t, QByteArray> ValidListReplies; // raw, before the built list
    std::map<std::pair<uint8_t, uint16_t>, QByteArray> Installed;
    QByteArray AnalogStatus;
    std::map<uint8_t, QByteArray> LoopProgress;
    std::map<uint8_t, QByteArray> MappingErrors;
    std::map<std::pair<uint8_t, uint8_t>, QByteArray> MessageCounters;
    std::map<std::pair<uint8_t, uint16_t>, QByteArray> LoopDeviceStatus;
    QList<QByteArray> History;
    QList<QByteArray> WalkTest;
    std::map<std::pair<uint8_t, uint16_t>, QByteArray> DeviceStatus;
    std::map<std::pair<uint8_t, uint16_t>, QByteArray> Sensitivity;
    QMap<uint8_t, std::deque<QByteArray>> Queued;

    // ---- What it recorded ----
    QList<TWriteRecord> Writes;
    QList<std::pair<uint8_t, uint16_t>> Deletes; // (loop, id)
    // Counted reads answered: (kind, k) in order.
    QList<std::pair<uint8_t, int>> CountedReads;

    // The valid device list reply of a loop as the content stands.
    QByteArray ValidList(uint8_t Loop, int DatabaseVersion) const;

private:
    QByteArray Write(const QByteArray &Args, int DatabaseVersion);
    std::optional<TAnswer> Read(const QByteArray &Args);
    QByteArray Records(const QList<QByteArray> &Records, int Offset) const;
    QByteArray Devices(const std::map<std::pair<uint8_t, uint16_t>, QByteArray> &Table, uint8_t Loop, uint16_t Id,
                       bool SameLoop) const;

    QByteArray fLastRequest; // command and arguments of the last request
    int fRun = 0;            // position of the last request in its run of counted reads
};

} // namespace sim
