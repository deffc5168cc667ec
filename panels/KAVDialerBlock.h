#pragma once
// The dialer block (135 bytes, request kind 1: the panel's telephone dialer and its two reporting
// accounts), the off-premises block (108 bytes, kind 3: central-station defaults and reporting
// path) and the receiver block of each IP account (kind 4: 92 bytes up to database version 20, 154
// above). Each is encoded from, and decoded into, the panel's groups through their properties, as
// the panel block is (KAVPanelBlock.h): every check runs before anything changes, decoding changes
// the groups only once the whole block was read and its copy written, and a received value outside
// its setting's range keeps the setting with a note.
//
// These blocks read the database version leniently: text that is no number counts as version 0.
//
// Copies: "DACT.bin", "OP.bin" (written) / "Op.bin" (read), "OH%d.bin" with the account number.
// The 154-byte copies hold zeros in place of the two encryption keys; the stream keeps them.
#include "panels/KAVBlockLayout.h"
#include "panels/KAVBlockPanel.h"

class QIODevice;

inline constexpr int kDialerBlockSize = 135;
inline constexpr int kOffPremisesBlockSize = 108;
inline constexpr int kReceiverBlockSize = 92;
inline constexpr int kReceiverBlockSizeV21 = 154;
inline constexpr int kNumIPAccounts = 8;

// The receiver block's size for a database version: 92 up to 20, 154 above.
constexpr int ReceiverBlockSize(int aDatabaseVersion)
{
    return aDatabaseVersion > 20 ? kReceiverBlockSizeV21 : kReceiverBlockSize;
}

// ---- Bytes ----
QByteArray EncodeDialerBlock(TKAVBlockContext &aContext);
// Each decoder takes exactly its block and raises the length error for any other length (the
// dialer block: 135 bytes at least; what runs past them becomes the dialer's Byte_Pool text).
// Decoding an old dialer block (database version below 18) whose test frequency of 11 to 45 days
// is more than 240 hours stores 6 hours and sets aContext.Notices->TestFrequencyDefaulted.
void DecodeDialerBlock(TKAVBlockContext &aContext, QByteArrayView aBytes);
QByteArray EncodeOffPremisesBlock(TKAVBlockContext &aContext);
void DecodeOffPremisesBlock(TKAVBlockContext &aContext, QByteArrayView aBytes);
// The 92-byte (aWide False) or 154-byte receiver block of IP account aIndex (1 … 8).
QByteArray EncodeReceiverBlock(TKAVBlockContext &aContext, int aIndex, bool aWide);
void DecodeReceiverBlock(TKAVBlockContext &aContext, int aIndex, bool aWide, QByteArrayView aBytes);

// ---- Streams (the panel object's operations) ----
// Each Save writes its block at the stream's current position, after its copy; each Load takes all
// that follows the stream's current position (the dialer's loader from position 0) as the block and
// decodes it. All raise EQeltError on failure, with nothing changed and nothing written.
void SaveDACTConfigToStream(TKAVBlockContext &aContext, QIODevice &aStream);
void LoadDACTConfigFromStream(TKAVBlockContext &aContext, QIODevice &aStream);
void SaveOPConfigToStream(TKAVBlockContext &aContext, QIODevice &aStream);
void LoadOPConfigFromStream(TKAVBlockContext &aContext, QIODevice &aStream);
void SaveOHConfigToStream(TKAVBlockContext &aContext, QIODevice &aStream, int aIndex);
void LoadOHConfigFromStream(TKAVBlockContext &aContext, QIODevice &aStream, int aIndex);
void SaveOHorQuorvelConfigToStream(TKAVBlockContext &aContext, QIODevice &aStream, int aIndex);
void LoadOHorQuorvelConfigFromStream(TKAVBlockContext &aContext, QIODevice &aStream, int aIndex);
