/*
 * Builds a populated panel and encodes everything a simulated far end can hand out for it.
 * BuildFullPanel creates the panel and its devices, lays out the internal point addresses, and
 * passes both to BuildContent. That function lists the block keys, has EncodeBlock run the panel's
 * own encoders for each, and fills the diagnostic records with numbered patterns. The address
 * ranges must be the same throughout, since they decide which internal point keys exist and how an
 * address is turned back into a category and index.
 */
#include "sim/SimFullPanel.h"

#include "devices/ActualDeviceRecord.h"
#include "devices/DevicePanel.h"
#include "devices/PropDevice.h"
#include "foundation/QeltError.h"
#include "foundation/XMLTemplatesCatalogData.h"

#include <QBuffer>

namespace sim {

namespace {

constexpr int kReceivers = 8;
constexpr int kUserKeys = 2;
constexpr int kInstalledHeader = 3;

// Runs a panel encoder on a fresh stream.
template <typename F>
bool Encode(F &&encoder, QByteArray &out, QString &error)
{
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    return encoder(buffer, error);
}

// The number goes into the first two bytes, high byte first, and the rest keeps the fill: 60 gives
// 00 3C and then fill. The size must be at least 2.
QByteArray Numbered(int number, int size, uint8_t fill)
{
    QByteArray record(size, char(fill));
    record[0] = char(number >> 8);
    record[1] = char(number & 0xFF);
    return record;
}

} // namespace

// Lays the categories end to end from address 0, then the zones, then the correlations. Both ends
// of a range are inclusive: 10 points starting at 0 take 0 to 9, and the next category starts at
// 10. The catalogue's category numbers are one higher than the map's keys.
TRanges FullPanelRanges(int Zones, int Correlations)
{
    TRanges ranges;
    int next = 0;
    for (const auto &category : catalogdata::InternalPointCategories()) {
        ranges[uint8_t(category.Category - 1)] = {uint16_t(next), uint16_t(next + category.Points - 1)};
        next += category.Points;
    }
    ranges[kZoneCategory] = {uint16_t(next), uint16_t(next + Zones - 1)};
    next += Zones;
    ranges[kCorrelationCategory] = {uint16_t(next), uint16_t(next + Correlations - 1)};
    return ranges;
}

bool PointOfAddress(const TRanges &Ranges, int Address, int &Category, int &Index)
{
    for (const auto &[category, range] : Ranges) {
        // A Start of 0xFFFF marks a category without addresses. BuildContent skips such ranges in
        // the same way.
        if (range.Start != 0xFFFF && Address >= range.Start && Address <= range.End) {
            Category = category;
            Index = Address - range.Start;
            return true;
        }
    }
    return false;
}

QByteArray InstalledReply(TPropDevice &Device, int Loop)
{
    TActualDeviceRecord record;
    record.SetRecordType(2);
    record.SetCardAddr(Loop);
    record.SetDeviceAddr(Device.GetDevice_Address());
    record.SetModelType(qint64(Device.GetModel()));
    record.SetCommunicating(1);
    record.SetNumberOfChannels(1);
    record.SetChannelNumber(1);
    return QByteArray(kInstalledHeader, '\0') + record.Bytes();
}

// The key's kind selects the encoder, and index and id mean different things for each kind.
// Failures come back as false with Error set; exceptions derived from std::exception are caught
// and reported the same way, so callers have one path to check.
bool EncodeBlock(TKAVWorld &World, TKAVPanel &Panel, const TBlockKey &Key, const TRanges &Ranges, QByteArray &Out,
                 QString &Error)
{
    Out.clear();
    const auto [kind, index, id] = Key;
    TBlockCopies &copies = World.Copies();
    try {
        switch (kind) {
        case 0:
            return Encode([&](QIODevice &s, QString &e) { return Panel.SaveToStream(s, copies, e); }, Out, Error);
        case 1:
            return Encode([&](QIODevice &s, QString &e) { return Panel.SaveDACTConfigToStream(s, copies, e); },
                          Out, Error);
        case 3:
            return Encode([&](QIODevice &s, QString &e) { return Panel.SaveOPConfigToStream(s, copies, e); }, Out,
                          Error);
        case 4: {
            // Version 20 itself still takes the narrower encoder; 21 is the first to take the
            // other.
            const bool wide = Panel.Database_Version().toInt() > 20;
            return Encode(
                [&](QIODevice &s, QString &e) {
                    return wide ? Panel.SaveOHorQuorvelConfigToStream(s, index, copies, e)
                                : Panel.SaveOHConfigToStream(s, index, copies, e);
                },
                Out, Error);
        }
        // Keys number these from 1, the encoder from 0.
        case 5: return Panel.SaveUserKeyConfigToStream(index - 1, Out, copies, Error);
        case 2:
            // Index 0 stands for the internal points, where id is the address within Ranges. Other
            // indexes are loop numbers, where id is the device address less one, so id 0 is
            // address 1.
            if (index == 0) {
                int category = 0, at = 0;
                if (!PointOfAddress(Ranges, id, category, at)) {
                    Error = QStringLiteral("no internal point %1").arg(id);
                    return false;
                }
                return Encode(
                    [&](QIODevice &s, QString &e) {
                        // Takes both the address and the position within the category: address 12
                        // in a range starting at 10 is passed as id 12 and at 2.
                        return Panel.SaveLoop0DeviceToStream(category, id, at, s, id == 0, copies, e);
                    },
                    Out, Error);
            } else {
                TPropDevice *device = Panel.GetDeviceByAddr(index, id + 1);
                if (!device) {
                    Error = QStringLiteral("no device at loop %1 address %2").arg(index).arg(id + 1);
                    return false;
                }
                TDeviceRecordContext context(Panel, World.RecordCatalogue(), copies);
                device->SaveExpectedToStream(Out, context);
                return true;
            }
        default: Error = QStringLiteral("no block kind %1").arg(kind); return false;
        }
    } catch (const std::exception &e) {
        Error = QString::fromLocal8Bit(e.what());
        return false;
    }
}

bool BuildContent(TKAVWorld &World, TKAVPanel &Panel, const TRanges &Ranges, TContent &Content, QString &Error)
{
    Content = {};
    Content.Ranges = Ranges;
    QList<TBlockKey> keys{{0, 0, 0}, {1, 0, 0}, {3, 0, 0}};
    for (uint8_t n = 1; n <= kReceivers; ++n)
        keys.append({4, n, 0});
    for (uint8_t k = 1; k <= kUserKeys; ++k)
        keys.append({5, k, 0});
    for (const auto &[category, range] : Ranges)
        for (int a = range.Start; range.Start != 0xFFFF && a <= range.End; ++a)
            keys.append({2, 0, uint16_t(a)});
    const int loops = Panel.NumOfLoop();
    for (int loop = 1; loop <= loops; ++loop) {
        for (int i = 0; i < Panel.GetNumDevices(loop); ++i) {
            TPropDevice *device = Panel.GetDevice(loop, i);
            // The id comes from the device's address, not from its place in the list, so gaps
            // between addresses are kept. EncodeBlock adds the one back when it looks the device
            // up.
            const uint16_t id = uint16_t(device->GetDevice_Address() - 1);
            keys.append({2, uint8_t(loop), id});
            Content.Installed[{uint8_t(loop), id}] = InstalledReply(*device, loop);
        }
    }
    for (const TBlockKey &key : keys) {
        QByteArray block;
        // The first block that fails ends the build, and Content then holds only the blocks
        // encoded before it.
        if (!EncodeBlock(World, Panel, key, Ranges, block, Error))
            return false;
        Content.Blocks[key] = block;
    }
    // Diagnostics and reports: a few records of each, numbered so that a reader can tell them apart.
    Content.AnalogStatus = QByteArray(32, '\x11');
    for (int loop = 1; loop <= loops; ++loop) {
        Content.LoopProgress[uint8_t(loop)] = QByteArray(28, char(loop)); // a whole loop-progress record
        // A whole mapping-errors record (30 bytes): the loop, then eight entries of no error.
        QByteArray mappingErrors(30, '\0');
        mappingErrors[0] = char(loop);
        Content.MappingErrors[uint8_t(loop)] = mappingErrors;
        // Sixteen records for each loop, keyed 0, 4 and so on up to 60. Each carries its key in
        // the first two bytes and the loop number as fill.
        for (int first = 0; first <= 60; first += 4)
            Content.MessageCounters[{uint8_t(loop), uint8_t(first)}] =
                Numbered(first, 55, uint8_t(loop)); // whole records
        for (uint16_t id = 0; id < 6; ++id) {
            Content.DeviceStatus[{uint8_t(loop), id}] = Numbered(id, 12, uint8_t(loop));
            Content.Sensitivity[{uint8_t(loop), id}] = Numbered(id, kSensitivityRecordSize, uint8_t(loop));
        }
    }
    for (int e = 0; e < 7; ++e)
        Content.History.append(Numbered(e, kHistoryRecordSize, 0x48));
    for (int e = 0; e < 4; ++e)
        Content.WalkTest.append(Numbered(e, kHistoryRecordSize, 0x57));
    return true;
}

bool BuildFullPanel(TKAVWorld &World, TFullPanel &Out, QString &Error, int Loops, int Detectors, int Modules)
{
    // The devices need the panel to exist, and the content needs both, so the order is fixed. On
    // failure Out keeps whatever was finished by then.
    Out.Source = World.NewPanel(WXLC, 22, Loops, QStringLiteral("Full"), Error);
    if (!Out.Source || !World.AddDevices(*Out.Source, Loops, Detectors, Modules, Error))
        return false;
    Out.Ranges = FullPanelRanges();
    return BuildContent(World, *Out.Source, Out.Ranges, Out.Content, Error);
}

} // namespace sim
