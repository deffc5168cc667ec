/*
 * Holds the stored data of a simulated panel and turns each request (a command byte and its
 * arguments) into a reply body or a NAK code. A request has to go through Track before Answer,
 * because the position in a run of repeated reads decides which block a counted read returns.
 * Configuration writes change the same block map that later reads and the built device list draw
 * on, with deleted devices marked beside it. The content takes no lock itself; the panel's setters
 * and getters below take theirs before touching it.
 */
#include "sim/SimPanelContent.h"

#include "sim/SimPanel.h"

#include "devices/ConfiguredDevice.h"

namespace sim {

namespace {

constexpr int kMapBytesAbove17 = 41;
constexpr int kMapBytesTo17 = 32;
constexpr uint32_t kDeleteDeviceType = 0xFFFFFFFF;

// Joins two bytes, high byte first: 01 90 gives 400. The casts to uint8_t keep a byte of 0x80 or
// above from being sign-extended into the high half. The caller checks that at + 1 is inside the
// array.
uint16_t Word(const QByteArray &bytes, int at)
{
    return uint16_t(uint8_t(bytes[at]) << 8 | uint8_t(bytes[at + 1]));
}

void AppendWord(QByteArray &bytes, uint16_t value)
{
    bytes.append(char(value >> 8));
    bytes.append(char(value & 0xFF));
}

bool IsCountedRead(uint8_t command, const QByteArray &args)
{
    return command == 132 && args.size() == 4 && (args[0] == 4 || args[0] == 5) && args[1] == 0 && args[2] == 0
           && args[3] == 0;
}

// A device record whose device type is all ones removes the device.
bool IsDeleteRecord(const QByteArray &block, int databaseVersion)
{
    TConfiguredDevice record(databaseVersion);
    QString error;
    // A block that cannot be parsed is not a delete, so Write keeps it as an ordinary record.
    return record.ReadStream(block, error) && record.GetDeviceType() == kDeleteDeviceType;
}

} // namespace

// Counts from 1 within a run of identical counted reads. Two (4, 0, 0) reads give 1 and 2, a (5,
// 0, 0) read after them starts again at 1, and any other request sets 0. The comparison needs the
// previous request, so fLastRequest is replaced last.
void TContent::Track(uint8_t Command, const QByteArray &Args)
{
    const QByteArray request = char(Command) + Args;
    if (IsCountedRead(Command, Args))
        fRun = request == fLastRequest ? fRun + 1 : 1;
    else
        fRun = 0;
    fLastRequest = request;
}

// An empty optional means the command is not handled here, which differs from a refusal: that is
// an answer with a non-zero Nak. Arguments too short for a command get NAK 1 before any byte of
// them is read.
std::optional<TContent::TAnswer> TContent::Answer(uint8_t Command, const QByteArray &Args, int DatabaseVersion)
{
    auto reply = [](QByteArray body) { return std::optional<TAnswer>(TAnswer{std::move(body), 0}); };
    auto nak = [](int code) { return std::optional<TAnswer>(TAnswer{{}, code}); };
    // A missing key yields an empty array, so these commands answer with an empty body where 151
    // refuses.
    auto find = [](const auto &table, const auto &key) {
        const auto it = table.find(key);
        return it == table.end() ? QByteArray() : it->second;
    };
    switch (Command) {
    case 131:
        if (Args.size() < 4)
            return nak(1);
        return reply(Write(Args, DatabaseVersion));
    case 132: return Read(Args);
    case 159: {
        if (Args.size() < 1)
            return nak(1);
        const uint8_t category = uint8_t(Args[0]);
        if (const auto raw = RangeReplies.find(category); raw != RangeReplies.end())
            return reply(raw->second);
        const TRange range = Ranges.count(category) ? Ranges.at(category) : TRange{};
        QByteArray body(1, char(category));
        AppendWord(body, range.Start);
        AppendWord(body, range.End);
        return reply(body);
    }
    case 156:
        if (Args.size() < 1)
            return nak(1);
        return reply(ValidList(uint8_t(Args[0]), DatabaseVersion));
    case 151: {
        if (Args.size() < 3)
            return nak(1);
        const auto it = Installed.find({uint8_t(Args[0]), Word(Args, 1)});
        return it == Installed.end() ? nak(1) : reply(it->second);
    }
    case 147: return reply(AnalogStatus);
    case 152: return Args.size() < 1 ? nak(1) : reply(find(LoopProgress, uint8_t(Args[0])));
    case 154: return Args.size() < 1 ? nak(1) : reply(find(MappingErrors, uint8_t(Args[0])));
    case 155:
        return Args.size() < 2 ? nak(1)
                               : reply(find(MessageCounters, std::pair<uint8_t, uint8_t>(Args[0], Args[1])));
    case 158:
        return Args.size() < 3
                   ? nak(1)
                   : reply(find(LoopDeviceStatus, std::pair<uint8_t, uint16_t>(Args[0], Word(Args, 1))));
    case 130: return Args.size() < 2 ? nak(1) : reply(Records(History, Word(Args, 0)));
    case 144: return Args.size() < 2 ? nak(1) : reply(Records(WalkTest, Word(Args, 0)));
    case 145:
        // The filter in byte 0 is not applied; loop and id come from bytes 1 to 3.
        return Args.size() < 4 ? nak(1) : reply(Devices(DeviceStatus, uint8_t(Args[1]), Word(Args, 2), false));
    case 146: return Args.size() < 4 ? nak(1) : reply(Devices(Sensitivity, uint8_t(Args[1]), Word(Args, 2), true));
    default: return std::nullopt;
    }
}

// Needs at least four argument bytes, which Answer has checked; the block may be empty. Index and
// Id stay as they were sent, while Key says where the block went, so the two can differ for user
// keys.
QByteArray TContent::Write(const QByteArray &Args, int DatabaseVersion)
{
    TWriteRecord write;
    write.Kind = uint8_t(Args[0]);
    write.Index = uint8_t(Args[1]);
    write.Id = Word(Args, 2);
    write.Block = Args.mid(4);
    write.Key = {write.Kind, write.Index, write.Id};
    // A user-key write names its key in the block's first byte.
    if (write.Kind == 5)
        write.Key = {5, write.Block.isEmpty() ? uint8_t(0) : uint8_t(write.Block[0]), 0};
    // The record is kept as the last one written under its key; a delete also takes the device off
    // the panel's lists until a record is written for it again.
    Blocks[write.Key] = write.Block;
    // The block stays in Blocks even for a delete; the mark in Removed is what hides it from Read
    // and ValidList. Index 0 is never treated as a device to delete.
    if (write.Kind == 2 && write.Index != 0 && IsDeleteRecord(write.Block, DatabaseVersion)) {
        write.Delete = true;
        Removed.insert(write.Key);
        Deletes.append({write.Index, write.Id});
    } else {
        Removed.erase(write.Key);
    }
    Writes.append(write);
    return QByteArray(1, '\0');
}

std::optional<TContent::TAnswer> TContent::Read(const QByteArray &Args)
{
    if (Args.size() < 4)
        return TAnswer{{}, 1};
    const TBlockKey asked{uint8_t(Args[0]), uint8_t(Args[1]), Word(Args, 2)};
    auto it = Blocks.end();
    if (IsCountedRead(132, Args)) {
        it = Blocks.find({uint8_t(Args[0]), uint8_t(fRun), 0});
        // Noted before the outcome is known, so a read that ends in a NAK is listed too.
        CountedReads.append({uint8_t(Args[0]), fRun});
    }
    // A block written under the request's own key (no account or key held) is answered as such.
    if (it == Blocks.end())
        it = Blocks.find(asked);
    if (it == Blocks.end() || Removed.count(it->first))
        return TAnswer{{}, 1};
    return TAnswer{it->second, 0};
}

QByteArray TContent::ValidList(uint8_t Loop, int DatabaseVersion) const
{
    if (const auto raw = ValidListReplies.find(Loop); raw != ValidListReplies.end())
        return raw->second;
    const int mapBytes = DatabaseVersion > 17 ? kMapBytesAbove17 : kMapBytesTo17;
    // Each map has one zero byte before it. With 41-byte maps that makes 84 bytes, the configured
    // map starting at 1 and the installed one at 43.
    QByteArray list(2 * (mapBytes + 1), '\0');
    auto set = [&](int map, uint16_t index) {
        // Indexes beyond the map are dropped, so a large id cannot spill into the next map. Index
        // 10 sets 0x20 in the map's second byte.
        if (index < mapBytes * 8)
            list[map + index / 8] = char(uint8_t(list[map + index / 8]) | 0x80 >> (index % 8));
    };
    for (const auto &[key, block] : Blocks)
        if (std::get<0>(key) == 2 && std::get<1>(key) == Loop && !Removed.count(key))
            set(1, std::get<2>(key));
    for (const auto &[key, reply] : Installed)
        if (key.first == Loop)
            set(mapBytes + 2, key.second);
    return list;
}

// Offset counts records, not bytes: with five held, offset 3 returns the last two and offset 5 an
// empty reply.
QByteArray TContent::Records(const QList<QByteArray> &List, int Offset) const
{
    QByteArray reply;
    for (int i = Offset; i < List.size() && i < Offset + kRecordsPerHistoryReply; ++i)
        reply.append(List[i]);
    return reply;
}

QByteArray TContent::Devices(const std::map<std::pair<uint8_t, uint16_t>, QByteArray> &Table, uint8_t Loop,
                             uint16_t Id, bool SameLoop) const
{
    QByteArray records;
    std::pair<uint8_t, uint16_t> last;
    int count = 0;
    // The map is ordered by loop, then id, so the walk runs on into the next loop unless SameLoop
    // stops it. With devices (1, 7), (1, 9) and (2, 1), asking from (1, 8) reports the last two
    // under the header 00 01 02; with SameLoop only (1, 9), under 00 09 01.
    for (auto it = Table.lower_bound({Loop, Id}); it != Table.end() && count < kDevicesPerReportReply; ++it) {
        if (SameLoop && it->first.first != Loop)
            break;
        records.append(it->second);
        last = it->first;
        ++count;
    }
    if (count == 0)
        return {};
    QByteArray reply;
    AppendWord(reply, last.second);
    reply.append(char(last.first));
    return reply + records;
}

// ---- The panel's side ----

int TPanel::DatabaseVersionLocked() const
{
    QString digits;
    for (const uint8_t d : fConfig.DBVersion)
        digits += QString::number(d);
    bool ok = false;
    const int version = digits.toInt(&ok);
    return ok ? version : 0;
}

void TPanel::SetDatabaseVersion(int Version)
{
    QMutexLocker lock(&fLock);
    // One decimal digit per element, the form DatabaseVersionLocked joins again; only the lowest
    // four digits are kept.
    fConfig.DBVersion = {uint8_t(Version / 1000 % 10), uint8_t(Version / 100 % 10), uint8_t(Version / 10 % 10),
                         uint8_t(Version % 10)};
}

int TPanel::DatabaseVersion() const
{
    QMutexLocker lock(&fLock);
    return DatabaseVersionLocked();
}

void TPanel::SetModel(uint8_t TypeCode, uint8_t Brand)
{
    QMutexLocker lock(&fLock);
    fConfig.TypeCode = TypeCode;
    fConfig.Brand = Brand;
}

void TPanel::SetStatusByte(int At, uint8_t Value)
{
    QMutexLocker lock(&fLock);
    fStatusBytes[At] = Value;
}

void TPanel::SetRange(uint8_t Category, uint16_t Start, uint16_t End)
{
    QMutexLocker lock(&fLock);
    fContent.Ranges[Category] = {Start, End};
}

// The whole body, category byte included, is sent as given and wins over SetRange whichever was
// called last.
void TPanel::SetRangeReply(uint8_t Category, const QByteArray &Reply)
{
    QMutexLocker lock(&fLock);
    fContent.RangeReplies[Category] = Reply;
}

void TPanel::SetValidListReply(uint8_t Loop, const QByteArray &Reply)
{
    QMutexLocker lock(&fLock);
    fContent.ValidListReplies[Loop] = Reply;
}

QByteArray TPanel::ValidList(uint8_t Loop) const
{
    QMutexLocker lock(&fLock);
    return fContent.ValidList(Loop, DatabaseVersionLocked());
}

// Stores directly, without Write: nothing is added to Writes, and a device type of all ones is not
// taken as a delete.
void TPanel::SetConfiguredRecord(uint8_t Loop, uint16_t Id, const QByteArray &Record)
{
    QMutexLocker lock(&fLock);
    fContent.Blocks[{2, Loop, Id}] = Record;
}

void TPanel::SetInstalledRecord(uint8_t Loop, uint16_t Id, const QByteArray &Reply)
{
    QMutexLocker lock(&fLock);
    fContent.Installed[{Loop, Id}] = Reply;
}

// For kinds 4 and 5, Key is the position in a run of counted reads that returns this block, so
// numbering starts at 1.
void TPanel::SetKeyedBlock(uint8_t Kind, uint8_t Key, const QByteArray &Block)
{
    QMutexLocker lock(&fLock);
    fContent.Blocks[{Kind, Key, 0}] = Block;
}

QByteArray TPanel::KeyedBlock(uint8_t Kind, uint8_t Key) const
{
    return Block(Kind, Key, 0);
}

void TPanel::SetAnalogStatus(const QByteArray &Reply)
{
    QMutexLocker lock(&fLock);
    fContent.AnalogStatus = Reply;
}

void TPanel::SetLoopProgress(uint8_t Loop, const QByteArray &Reply)
{
    QMutexLocker lock(&fLock);
    fContent.LoopProgress[Loop] = Reply;
}

void TPanel::SetMappingErrors(uint8_t Loop, const QByteArray &Reply)
{
    QMutexLocker lock(&fLock);
    fContent.MappingErrors[Loop] = Reply;
}

void TPanel::SetMessageCounters(uint8_t Loop, uint8_t FirstDevice, const QByteArray &Reply)
{
    QMutexLocker lock(&fLock);
    fContent.MessageCounters[{Loop, FirstDevice}] = Reply;
}

void TPanel::SetLoopDeviceStatus(uint8_t Loop, uint16_t Id, const QByteArray &Reply)
{
    QMutexLocker lock(&fLock);
    fContent.LoopDeviceStatus[{Loop, Id}] = Reply;
}

void TPanel::SetHistory(const QList<QByteArray> &Records)
{
    QMutexLocker lock(&fLock);
    fContent.History = Records;
}

void TPanel::SetWalkTest(const QList<QByteArray> &Records)
{
    QMutexLocker lock(&fLock);
    fContent.WalkTest = Records;
}

void TPanel::SetDeviceStatus(uint8_t Loop, uint16_t Id, const QByteArray &Record)
{
    QMutexLocker lock(&fLock);
    fContent.DeviceStatus[{Loop, Id}] = Record;
}

void TPanel::SetSensitivity(uint8_t Loop, uint16_t Id, const QByteArray &Record)
{
    QMutexLocker lock(&fLock);
    fContent.Sensitivity[{Loop, Id}] = Record;
}

// Answer does not look at this queue, so a queued reply has to be taken before Answer is called.
void TPanel::QueueReply(uint8_t Command, const QByteArray &Reply)
{
    QMutexLocker lock(&fLock);
    fContent.Queued[Command].push_back(Reply);
}

// Replaces everything at once, including recorded writes, queued replies and the current run of
// counted reads.
void TPanel::SetContent(TContent Content)
{
    QMutexLocker lock(&fLock);
    fContent = std::move(Content);
}

// Returns a copy made under the lock, so it can be walked while the panel goes on answering.
// Blocks of deleted devices are still in it; Removed tells them apart.
std::map<TBlockKey, QByteArray> TPanel::Blocks() const
{
    QMutexLocker lock(&fLock);
    return fContent.Blocks;
}

std::set<TBlockKey> TPanel::Removed() const
{
    QMutexLocker lock(&fLock);
    return fContent.Removed;
}

// Keeps every write in order, also those whose block a later write to the same key has replaced.
QList<TWriteRecord> TPanel::Writes() const
{
    QMutexLocker lock(&fLock);
    return fContent.Writes;
}

QList<std::pair<uint8_t, uint16_t>> TPanel::Deletes() const
{
    QMutexLocker lock(&fLock);
    return fContent.Deletes;
}

QList<std::pair<uint8_t, int>> TPanel::CountedReads() const
{
    QMutexLocker lock(&fLock);
    return fContent.CountedReads;
}

} // namespace sim
