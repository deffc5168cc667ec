#pragma once
// The internal point records of loop 0: system events, NAC circuits, the printer port, remote
// annunciators, software zones and correlation groups, each sent and received in the device
// configuration record (TConfiguredDevice) on the pseudo-loop 0. A point is named by its category
// (0–14), its address and its index within the category.
//
//   category  object                         chosen by
//   6         NAC zone group                 zone number = index + 1
//   7         printer group                  —
//   8         annunciator group              annunciator number = index + 1
//   9         software zone group            zone number = index + 1
//   10        correlation (record variant)   correlation index
//   0–5, 11–14 system event                  event ID = category × 1000 + index + 1001
//
// Categories 6, 7 and 8 carry the system event of their point too (same ID rule). Decoding a point
// of category 5, index 1 from a panel of database version 14 or below fills event 6009, not 6002.
//
// Every call takes the panel's database version strictly (text that is no number raises the
// conversion error before anything is touched) and makes the record for that version. A point whose
// object the panel lacks (an index beyond its NAC zones, annunciators, zones or correlations, a
// category outside 0–14) is not decoded: the context gets the note "Internal point ignored: …",
// and building it gives the empty record (address, all-ones type, the first point's user-key byte).
// A system event the panel lacks is decoded into nothing and built the same way, without a note.
//
// Copies: "Device_%d_%d_%d.bin" (category, address, index), the record's bytes as sent or received.
#include "panels/KAVBlockPanel.h"

#include <QByteArray>

class QIODevice;

// Builds the record of a point (TKAVPanel.SaveLoop0DeviceToStream); IsFirstDevice marks the first
// point the write sends (its user-key byte is 12). Raises EQeltError with nothing changed on failure.
QByteArray EncodeInternalPoint(TKAVBlockContext &aContext, int aCategory, int aAddress, int aIndex,
                               bool aIsFirstDevice);
// Decodes a received record into the point's object (TKAVPanel.LoadLoop0DeviceFromStream). A record
// of other than the version's size is refused (EQeltError, the length error) with nothing changed.
void DecodeInternalPoint(TKAVBlockContext &aContext, int aCategory, int aAddress, int aIndex,
                         QByteArrayView aBytes);

// The stream forms: the record goes to the stream from position 0; a received one is read from the
// stream's current position.
void SaveLoop0DeviceToStream(TKAVBlockContext &aContext, int aCategory, int aAddress, int aIndex,
                             QIODevice &aStream, bool aIsFirstDevice);
void LoadLoop0DeviceFromStream(TKAVBlockContext &aContext, int aCategory, int aAddress, int aIndex,
                               QIODevice &aStream);

// The copy's name: "Device_%d_%d_%d.bin".
QString InternalPointFileName(int aCategory, int aAddress, int aIndex);
// The system event of a point: category × 1000 + index + 1001 (6009 for category 5, index 1 when
// decoding at version 14 or below).
int InternalPointEventID(int aCategory, int aIndex, bool aDecoding, int aVersion);
// The activation index a notification row's Event name selects (case-sensitive), 0 for any other.
int ActivationIndexOf(const QString &aEventName);
