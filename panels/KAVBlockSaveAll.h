#pragma once
// The hidden test routine of the addressable panel: every binary block of the panel encoded into one
// scratch stream, so that each encoder leaves its copy in the "Downloaded" folder. Reached only from
// the main window's hidden testing menu.
//
// In order: the panel, dialer and off-premises blocks; the PANEL Database_Version set to "15" (a
// change of the panel document like any other edit); the eight receiver blocks in the 92-byte
// layout; every correlation's input count set to 0; each device of loops 1 … NumOfLoop written as
// its configuration record and counted into the input counts of the correlations it feeds; the 331
// internal points of the table below, each with its category, a running number over the list as
// its address and its number within the category as its index (the first, running number 0, marked
// as the first point sent); the two user-key blocks. The stream is then discarded.
#include <QByteArray>

#include <functional>
#include <vector>

class TBlockCopies;
class TKAVPanel;
class TPropDevice;

struct TInternalPointEntry
{
    int Category;
    int Running;
    int Index;
};

// The 331 entries: categories 0 to 14 in order with 10, 10, 23, 2, 7, 8, 4, 1, 8, 32, 199, 10, 10, 4
// and 3 points.
std::vector<TInternalPointEntry> TestRoutineInternalPoints();

// Appends a device's configuration record to the stream (the caller's device record context).
using TWriteDeviceRecord = std::function<void(TPropDevice &aDevice, QByteArray &aStream)>;

// Raises EQeltError when a block cannot be encoded or a copy written; what was written until then
// stays (the copies and the "15").
void SaveAllDataToTestTranformProcedures(TKAVPanel &aPanel, TBlockCopies &aCopies,
                                         const TWriteDeviceRecord &aWriteDevice);
