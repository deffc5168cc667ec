#pragma once
// A simulated panel filled from a real panel object: every block as the panel object encodes it, so
// what a read takes is what a write would have sent, and what a write leaves can be checked against
// the encoder key by key.
//
// The full panel is a WXLC at database version 22: 4 loops of 125 detectors (addresses 1-125) and
// 125 modules (201-325), each configured and installed; 372 internal points, the 141 event points
// numbered as the built-in internal-points table numbers them (0-140, in its order), then 32
// software zones (141-172) and 199 correlations (173-371); 8 receivers; 2 user keys; and a few
// diagnostics and report records.
#include "sim/SimKAVWorld.h"
#include "sim/SimPanelContent.h"

#include <map>
#include <memory>

class TPropDevice;

namespace sim {

using TRanges = std::map<uint8_t, TRange>;

inline constexpr int kZoneCategory = 9;
inline constexpr int kCorrelationCategory = 10;

// The ranges of a panel of 15 categories: the built-in event categories first, numbered from 0,
// then Zones software zones and Correlations correlations.
TRanges FullPanelRanges(int Zones = 32, int Correlations = 199);
// The category and the index within it of internal point Address. False when no range holds it.
bool PointOfAddress(const TRanges &Ranges, int Address, int &Category, int &Index);

// The bytes Panel's encoder gives for the block a simulated panel holds under Key (with the point
// ranges for internal points): what a write must leave there. False with the reason when Key names
// nothing of Panel or the encoder fails.
bool EncodeBlock(TKAVWorld &World, TKAVPanel &Panel, const TBlockKey &Key, const TRanges &Ranges, QByteArray &Out,
                 QString &Error);
// The installed-device reply of Device on Loop: 3 bytes, the 123-byte installed record, no pool.
QByteArray InstalledReply(TPropDevice &Device, int Loop);

// Everything of Panel in Content: the blocks, internal points and configured device records as
// encoded, each configured device installed too, the ranges, and the diagnostics and report records.
bool BuildContent(TKAVWorld &World, TKAVPanel &Panel, const TRanges &Ranges, TContent &Content, QString &Error);

struct TFullPanel
{
    std::unique_ptr<TKAVPanel> Source; // the panel object the content was encoded from
    TRanges Ranges;
    TContent Content;
};
bool BuildFullPanel(TKAVWorld &World, TFullPanel &Out, QString &Error, int Loops = 4, int Detectors = 125,
                    int Modules = 125);

} // namespace sim
