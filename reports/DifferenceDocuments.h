#pragma once
// The comparison documents of the addressable difference report (DifferenceBindings.h), built from
// the two panel objects (devices) and from the panel documents' user-key rows.
//
// Devices: both documents take the grid of the read-back panel, its loops 1 .. n and addresses 1 .. m
// (its loop count and devices per loop), whatever the configured panel holds, so the two sides pair
// row by row. Each value is the display text of the object's property ("" when it cannot be read).
// A detector writes its detector attributes; a module leaves out its last notification.
//
// User keys: each key's two hex masks (correlation groups, correlation devices; 199 bits) become one
// "correlation" per set bit of either, numbered from 1 at the lowest bit, with option "1" (devices
// only), "2" (groups only) or "3" (both). AddMissingCorrelations then lists on each side, with exist
// "0", the numbers only the other side's key (paired by position) has. A mask that is not hex reads
// as the empty set and is logged.
#include "file_formats/ClientDataSet.h"
#include "reports/DifferenceBindings.h"

#include <QString>

#include <memory>

class TKAVFiles;
class TKAVPanel;
class TPropBase;
class TPropDevice;

namespace diffreport {

// The property read as text and passed through its display text; "" on any failure.
QString PropDisplayText(TPropBase *aProp, const QString &aPropName);

// Writes one device's attributes (and its "Events") into aElement.
void WriteDeviceElement(TPropDevice &aDevice, IDevice::TXMLDeviceType &aElement);
// Fills both (empty) device documents over the actual panel's grid.
void FillDeviceDocuments(TKAVPanel &aActual, TKAVPanel &aExpected, IDevice::TXMLLoopsType &aActualDoc,
                         IDevice::TXMLLoopsType &aExpectedDoc);

// The 199-bit set of a hex mask as binary digits, lowest bit first, padded to 199; false (and the
// empty set) for a text that is not hex.
bool MaskDigits(const QString &aHex, QString &aDigits);
// One UserKey per row of aRows (fields Id, UserKeyFunction, CorrelationGroups, CorrelationDevices).
void FillUserKeyDocument(const TDataTable &aRows, IUserKeys::TXMLUserKeysType &aDocument);
bool HasCorrelationNumber(IUserKeys::TXMLUserKeyType &aUserKey, int aNumber);
void AddMissingCorrelations(IUserKeys::TXMLUserKeysType &aSource, IUserKeys::TXMLUserKeysType &aTarget);

// The files of one run, all in the project folder under the panel's name.
struct TDifferenceFiles
{
    QString ActualDevices, ExpectedDevices;    // ".ADV", ".EDV"
    QString ActualUserKeys, ExpectedUserKeys;  // ".AUK", ".EUK"
    QString DeviceTransform, UserKeyTransform; // "Device.xtr", "UserKeys.xtr"
};
TDifferenceFiles DifferenceFiles(const TKAVFiles &aFiles, const QString &aPanelName);

// The device documents rewritten empty, filled, saved and read back through "Device.xtr" (which is
// written when missing or older than the program). Raises EQeltError naming the file that failed.
void BuildDeviceDocuments(const TDifferenceFiles &aFiles, TKAVPanel &aActual, TKAVPanel &aExpected,
                          std::shared_ptr<TDataTable> &aActualLoops, std::shared_ptr<TDataTable> &aExpectedLoops);
// The user-key documents from the two sides' user-key rows, likewise; each key's correlations
// ordered by number.
void BuildUserKeyDocuments(const TDifferenceFiles &aFiles, const TDataTable &aActualRows,
                           const TDataTable &aExpectedRows, std::shared_ptr<TDataTable> &aActualKeys,
                           std::shared_ptr<TDataTable> &aExpectedKeys);

} // namespace diffreport
