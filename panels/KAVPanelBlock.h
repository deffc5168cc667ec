#pragma once
// The panel configuration block: the 120 bytes of panel-wide settings an addressable panel keeps
// (request kind 0). It is encoded from, and decoded into, the "PANEL" group, the banner, the loop
// groups, the NAC zone groups and the TCP/IP connection group; every value goes through the group's
// property, so a decoded value reaches the panel document.
//
// Encoding builds the whole block first: every check that can fail (the database version, a value
// that does not fit its field, the PANEL Byte_Pool) runs before anything changes. Then the copy
// "Downloaded/Panel.bin" is written and the bytes go to the stream. The encoder asks nothing and
// changes no setting: what a write does besides (the connection-address question, the PANEL
// Password taking the Level_2_Password) happens before the write's first block, through
// ConnectionAddressDiffers and PreparePanelBlockWrite, so that nobody is asked while a request is
// in flight.
//
// Decoding reads up to 120 bytes (a shorter block decodes as if the rest were zero), checks the
// version, writes "Uploaded/Panel.bin", and only then sets the groups; a received ordinal or
// number outside its setting's range keeps the setting and is noted in the context.
//
// The copies hold zeros in place of the three panel codes (bytes 63–68); the stream keeps them.
#include "panels/KAVBlockLayout.h"
#include "panels/KAVBlockPanel.h"

class QIODevice;

inline constexpr int kPanelBlockSize = 120;

// The panel block's layout (the rows that are one field each).
const TBlockLayout &PanelBlockLayout();

// Encodes the block and writes it at the stream's current position (TKAVPanel.SaveToStream).
// Raises EQeltError on failure; nothing changed and nothing written then.
void SavePanelBlockToStream(TKAVBlockContext &aContext, QIODevice &aStream);
// Moves the stream to position 0 and decodes all it holds as the block (TKAVPanel.LoadFromStream).
// Raises EQeltError on failure, a stream of other than 120 bytes included; nothing changed then.
void LoadPanelBlockFromStream(TKAVBlockContext &aContext, QIODevice &aStream);

// True when the TCP/IP connection group's IP1-IP4 differ from the PANEL group's: a write then asks
// KAVBlockMsg::OverwriteConnectionIP (Yes and No) before its first block.
bool ConnectionAddressDiffers(IKAVBlockPanel &aPanel);
// What a write changes besides the blocks, before the first of them: with aOverwriteConnectionAddress
// (Yes to that question) the PANEL group's IP1-IP4 go into the TCP/IP connection group; then the
// PANEL group's Password takes its Level_2_Password.
void PreparePanelBlockWrite(IKAVBlockPanel &aPanel, bool aOverwriteConnectionAddress);

// The two directions on bytes, for the stream operations, tests and the fuzz target.
QByteArray EncodePanelBlock(TKAVBlockContext &aContext);
void DecodePanelBlock(TKAVBlockContext &aContext, QByteArrayView aBytes);
