#pragma once
// The cursors and lists the request chains of the session manager share (write, read, status,
// diagnostics, mapping and reports). One set per session manager; a chain sets what it walks at
// its start step and leaves the rest alone. Values from a panel are bounded by the chain that reads
// them before they land here.
#include "devices/InternalPoints.h"

#include <QStringList>

#include <cstdint>
#include <vector>

struct TKAVChainCursors
{
    // Device indices (decimal text) of the last valid device list: configured, installed, either.
    QStringList FConfiguredDeviceList;
    QStringList FActualDeviceList;
    QStringList FActualOrConfiguredDeviceList;
    uint8_t FLoopIndex = 0;  // current loop (0: the loop of internal points)
    int FDeviceIndex = 0;    // position in a device list or in the panel's device list
    int FAddress = 0;        // current internal-point address
    uint8_t FCategoryID = 0; // current internal-point category
    uint8_t FNumberOfCategories = 0;
    std::vector<TInternalPointRangeRecord> FInternalPointRange; // one range per category
    uint8_t FMessageID = 0;          // first device of the current message-counter request
    int FEventID = 0;                // offset of the current history or walk-test request
    uint8_t FUserKeyIndex = 0;       // current user key (0-based)
    bool FRemovingDevice = false;    // a device delete record is being sent
    int FRemoveDeviceID = 0;         // position in the configured-device list during deletes
    int FOHReceiverCurrentIndex = 0; // current off-premises receiver
    int fMultiAddressCounter = 0;    // addresses left of a multi-address device
};
