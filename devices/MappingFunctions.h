#pragma once
// The routines that relate the loop devices of two panel objects of one installation: the packing of
// device serial numbers into the 32-bit form of the device records, finding a device's counterpart,
// copying the mapping information that the panel found on its loops into the configured devices, and
// the allocation of loop short addresses before a configuration is written.
//
// A serial number is ten decimal digits: two of prefix, seven of number, one check digit. Packed it is
// SwapLongWord(prefix x 16777216 + number), so that written least significant byte first, as the
// device records hold it, its bytes are the prefix and then the number's three bytes, high first
// ("0112345679" -> 0x87D61201 -> 01 12 D6 87). The check digit is not kept. "" and "0000000000" stand
// for a device whose serial number is not known: such a serial number never matches another.
//
// Short_Address of a loop device: 0 none; 1-127 a detector's, 129-255 a module's short address (the
// device record keeps it in one byte); top bit (0x80000000) set: the device is marked for a new short
// address, the low 31 bits holding the old one.
//
// All routines run on the user-interface thread. Errors that a device's storage raises while a value
// is read (an unreadable stored text) pass to the caller; what was changed before stays changed.
#include "devices/KAVPanelDevices.h"
#include "property_model/EnumInfo.h"
#include "property_model/PropertyType.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <array>
#include <vector>

class TPropDevice;

// ---- Serial numbers ----

// The packed serial number of Serial; 0 for an empty text. Characters 1-2 and 3-9 are each read as a
// decimal integer (the tenth is ignored); either part not being one, which includes a text shorter
// than three characters, raises EQeltError "'%s' is not a valid integer value" with that part.
quint32 PackSerialNumber(const QString &Serial);
// SwapLongWord(a x 16777216 + b): a in the high byte, b in the low three, byte-reversed as the records
// hold them (5 and 12 -> 0x0C000005).
quint32 PackAddressSerialNumber(qint32 a, qint32 b);
// The serial number of the other half of a dual-address device: the two halves differ only in the
// lowest bit of their seven-digit number ("0112345679" <-> "0112345662"), with a check digit of its
// own. Raises as PackSerialNumber.
QString GetPartnerSerialNumber(const QString &Serial);
// "" or "0000000000": a device whose serial number is not known.
bool IsUnknownSerialNumber(const QString &aSerialNumber);

// ---- Counterparts and mapping information ----

// How the devices of two panel objects are paired: by serial number or by device address.
QELT_ENUMERATION(TMatchMode, mmBySerial, mmByAddress);

// Panel's device on loop Loop that corresponds to Device: with ByAddress the one at Device's
// Device_Address, else the first whose Serial_Number equals Device's. Null for a null panel or
// device, and by serial number for an unknown serial number. Callers holding a TMatchMode pass
// mode == mmByAddress.
TPropDevice *FindCorrespondingDevice(int Loop, TPropDevice *Device, TKAVPanelDevices *Panel, bool ByAddress);

// The mapping information of one installed device, the device properties of the same names.
// Next_Address, once the lists are initialised, holds the device address of the next device on the
// wire, not its short address.
class TMappingInfo
{
public:
    qint32 LoopNum = 0;
    TNoYes Mapped = No;
    TNoYes Verified = No;
    qint32 Node_Type = 0;
    TNoYes Balanced = No;
    TNoYes Eol_Anchor = No;
    qint32 Next_Address = 0;
    qint32 Level = 0;
    qint32 M_Link_Id = 0;
    qint32 Short_Address = 0;
    qint32 Device_Address = 0;
    QString Serial_Number;
};

// The mapping information of one panel: one list per loop index 0-5 (loops 1-6), each in the panel's
// device order (ascending device address). Only loop indexes 0-3 are searched.
class TMappingInfoList
{
public:
    static constexpr int ListCount = 6;
    static constexpr int SearchedCount = 4;

    // Fills list i from the devices of loop i + 1 of MappingPanel, for the loops it has (at most
    // six), then turns each Next_Address from the short address the panel reports into the device
    // address of the list's first item holding that short address; 0 when none does (0, no next
    // device, stays 0). A null panel changes nothing.
    void InitializeLists(TKAVPanelDevices *MappingPanel);

    // Copies the information of ExpectedDevice's counterpart (list LoopNum - 1: with mmBySerial the
    // first item of the same, known, serial number; with mmByAddress the first at its
    // Device_Address) into it: Mapped, Verified, Node_Type, Balanced, Eol_Anchor, Next_Address,
    // Level and M_Link_Id in that order, then Short_Address unless the device is marked for a new
    // one. No counterpart (or a loop outside 1-4, or a null device): the device is left unchanged.
    void CopyMappingInfo(TPropDevice *ExpectedDevice, TMatchMode MatchMode);

private:
    const TMappingInfo *FindByDeviceAddress(int aLoopIndex, qint32 aDeviceAddress) const;
    const TMappingInfo *FindBySerialNumber(int aLoopIndex, const QString &aSerialNumber) const;
    qint32 DeviceAddressOfShortAddress(int aLoopIndex, qint32 aShortAddress) const;
    // The searched list of a loop index, null outside 0-3.
    const std::vector<TMappingInfo> *SearchedList(int aLoopIndex) const;

    std::array<std::vector<TMappingInfo>, ListCount> DeviceList;
};

// Copies the mapping information of aMappingPanel's devices (the actual map) into the devices of
// aPanel (the configured panel), every loop of aPanel in device order: matched by device address in
// the KAV_QYX and KAV_WRT editions (aEdition), by serial number in the others. A null aPanel
// changes nothing.
void CopyMappingInfoToPanel(TKAVPanelDevices *aMappingPanel, TKAVPanelDevices *aPanel, TChannel aEdition);

// ---- Short addresses ----

// A device AllocateShortAddresses could not give a short address: its loop is full.
struct TUnaddressedDevice
{
    int Loop = 0;
    qint32 Device_Address = 0;
    TPropDevice *Device = nullptr;
};

// The stop of a write to the panel when a device is left without a short address.
inline constexpr const char *SNoFreeShortAddress = "No free short address on loop %1 for device %2";
// SNoFreeShortAddress for that device's loop and device address.
QString NoFreeShortAddressText(const TUnaddressedDevice &aDevice);

// Gives every detector and module of the panel a short address unique on its loop among devices of
// its kind, loops 1 to GetNumOfLoop (at most six), devices in ascending device address.
//  Pass 1: a device keeps the address it holds (also when marked) unless an earlier device of its
//  kind on the loop holds it; then, or when the address lies outside its kind's range (a detector's
//  outside 1-255, a module's outside 128-255), the device is set to 0.
//  Pass 2: a device at 0 or marked receives the lowest free address of its kind, and a marked
//  device's old address is then free for the devices after it.
// A device its loop has no free address for keeps its value (0, or marked with its old address still
// taken) and is returned, in visiting order; a write must then stop (SNoFreeShortAddress). Other
// objects on a loop are not touched. A null panel changes nothing.
QList<TUnaddressedDevice> AllocateShortAddresses(TKAVPanelDevices *Panel);

// ---- Inspector helpers ----

// ShowIt: Coder1 is shown on an input device, others are left as they are; otherwise Coder1 is
// hidden. A null device changes nothing.
void ShowDeviceCoder1(TPropDevice *Device, bool ShowIt);
// ShowDeviceCoder1 on every device of every loop; a null panel changes nothing.
void ShowPanelCoder1(TKAVPanelDevices *Panel, bool ShowIt);
// Empties OnUpdate and OnVisibleUpdate of every device of every loop; a null panel changes nothing.
// (A window that subscribed to the panel's notifier instead drops its subscription.)
void ClearDeviceUpdateHandlers(TKAVPanelDevices *Panel);
