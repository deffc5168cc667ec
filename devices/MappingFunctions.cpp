// Serial-number packing, counterparts in another panel object, the mapping information that the
// loop-mapping upload copies into the configured devices, short-address allocation and the inspector
// helpers over a panel's devices.
#include "devices/MappingFunctions.h"

#include "devices/AllocationTable.h"
#include "devices/PropDetector.h"
#include "devices/PropModule.h"
#include "file_formats/IKAVPanelDeviceStore.h"
#include "foundation/QELTGlobal.h"
#include "foundation/QELTGlobalConvert.h"

#include <limits>

namespace {

constexpr qint32 kMarkBit = std::numeric_limits<qint32>::min(); // 0x80000000
constexpr qint32 kOldAddressBits = std::numeric_limits<qint32>::max();
// The device record keeps a short address in one byte.
constexpr qint32 kHighestShortAddress = 255;
// One detector and one module table per loop number 1-6.
constexpr int kAllocationLoops = 6;
constexpr int kTableMaxCount = 127;

// prefix x 16777216 + number, in unsigned arithmetic: a prefix above 127 fills the top bit as the
// 32-bit record field does.
quint32 Combine(qint32 aHigh, qint32 aLow)
{
    return quint32(aHigh) * 16777216u + quint32(aLow);
}

// Runs aVisit(loop, device) over every device of loops 1 to min(GetNumOfLoop, aMaxLoop), each loop
// in position order; empty positions are skipped.
template <class F>
void ForEachLoopDevice(TKAVPanelDevices &aPanel, int aMaxLoop, F &&aVisit)
{
    const int loops = std::min(aPanel.GetNumOfLoop(), aMaxLoop);
    for (int loop = 1; loop <= loops; ++loop) {
        const int count = aPanel.GetNumDevices(loop);
        for (int i = 0; i < count; ++i)
            if (TPropDevice *device = aPanel.GetDevice(loop, i))
                aVisit(loop, *device);
    }
}

} // namespace

// ---- Serial numbers ----

quint32 PackSerialNumber(const QString &Serial)
{
    if (Serial.isEmpty())
        return 0;
    const qint32 prefix = KAVStrToInt(Serial.left(2));
    const qint32 number = KAVStrToInt(Serial.mid(2, 7));
    return SwapLongWord(Combine(prefix, number));
}

quint32 PackAddressSerialNumber(qint32 a, qint32 b)
{
    return SwapLongWord(Combine(a, b));
}

QString GetPartnerSerialNumber(const QString &Serial)
{
    const quint32 value = SwapLongWord(PackSerialNumber(Serial)) ^ 1u;
    return SerialNumberToText(SwapLongWord(value));
}

bool IsUnknownSerialNumber(const QString &aSerialNumber)
{
    return aSerialNumber.isEmpty() || aSerialNumber == QLatin1String("0000000000");
}

// ---- Counterparts ----

TPropDevice *FindCorrespondingDevice(int Loop, TPropDevice *Device, TKAVPanelDevices *Panel, bool ByAddress)
{
    if (!Panel || !Device)
        return nullptr;
    if (ByAddress)
        return Panel->GetDeviceByAddr(Loop, Device->GetDevice_Address());
    // Every device whose serial number is not known would otherwise pair with the first such one.
    const QString serial = Device->GetSerial_Number();
    return IsUnknownSerialNumber(serial) ? nullptr : Panel->GetDeviceBySerialNum(Loop, serial);
}

// ---- Mapping information ----

void TMappingInfoList::InitializeLists(TKAVPanelDevices *MappingPanel)
{
    if (!MappingPanel)
        return;
    const int loops = std::min(MappingPanel->GetNumOfLoop(), ListCount);
    for (int i = 0; i < loops; ++i)
        DeviceList[size_t(i)].clear();
    ForEachLoopDevice(*MappingPanel, ListCount, [this](int aLoop, TPropDevice &aDevice) {
        TMappingInfo info;
        info.LoopNum = aDevice.LoopNum;
        info.Mapped = aDevice.GetMapped();
        info.Verified = aDevice.GetVerified();
        info.Node_Type = aDevice.GetNode_Type();
        info.Balanced = aDevice.GetBalanced();
        info.Eol_Anchor = aDevice.GetEol_Anchor();
        info.Next_Address = aDevice.GetNext_Address();
        info.Level = aDevice.GetLevel();
        info.M_Link_Id = aDevice.GetM_Link_Id();
        info.Short_Address = aDevice.GetShort_Address();
        info.Device_Address = aDevice.GetDevice_Address();
        info.Serial_Number = aDevice.GetSerial_Number();
        DeviceList[size_t(aLoop - 1)].push_back(std::move(info));
    });
    // The panel reports the next device on the wire by its short address; the configured devices
    // hold it as a device address.
    for (int i = 0; i < loops; ++i)
        for (TMappingInfo &info : DeviceList[size_t(i)])
            info.Next_Address = DeviceAddressOfShortAddress(i, info.Next_Address);
}

void TMappingInfoList::CopyMappingInfo(TPropDevice *ExpectedDevice, TMatchMode MatchMode)
{
    if (!ExpectedDevice)
        return;
    const int i = ExpectedDevice->LoopNum - 1;
    const TMappingInfo *info = MatchMode == mmBySerial
                                   ? FindBySerialNumber(i, ExpectedDevice->GetSerial_Number())
                                   : FindByDeviceAddress(i, ExpectedDevice->GetDevice_Address());
    if (!info)
        return;
    ExpectedDevice->SetMapped(info->Mapped);
    ExpectedDevice->SetVerified(info->Verified);
    ExpectedDevice->SetNode_Type(info->Node_Type);
    ExpectedDevice->SetBalanced(info->Balanced);
    ExpectedDevice->SetEol_Anchor(info->Eol_Anchor);
    ExpectedDevice->SetNext_Address(info->Next_Address);
    ExpectedDevice->SetLevel(info->Level);
    ExpectedDevice->SetM_Link_Id(info->M_Link_Id);
    // A device marked for a new short address keeps its mark.
    if ((ExpectedDevice->GetShort_Address() & kMarkBit) == 0)
        ExpectedDevice->SetShort_Address(info->Short_Address);
}

const std::vector<TMappingInfo> *TMappingInfoList::SearchedList(int aLoopIndex) const
{
    return aLoopIndex >= 0 && aLoopIndex < SearchedCount ? &DeviceList[size_t(aLoopIndex)] : nullptr;
}

const TMappingInfo *TMappingInfoList::FindByDeviceAddress(int aLoopIndex, qint32 aDeviceAddress) const
{
    if (const auto *list = SearchedList(aLoopIndex))
        for (const TMappingInfo &info : *list)
            if (info.Device_Address == aDeviceAddress)
                return &info;
    return nullptr;
}

const TMappingInfo *TMappingInfoList::FindBySerialNumber(int aLoopIndex, const QString &aSerialNumber) const
{
    // Devices whose serial number is not known would all take the first such device's information.
    if (IsUnknownSerialNumber(aSerialNumber))
        return nullptr;
    if (const auto *list = SearchedList(aLoopIndex))
        for (const TMappingInfo &info : *list)
            if (info.Serial_Number == aSerialNumber)
                return &info;
    return nullptr;
}

qint32 TMappingInfoList::DeviceAddressOfShortAddress(int aLoopIndex, qint32 aShortAddress) const
{
    // 0 names no device: it must not find a device that has no short address yet.
    if (aShortAddress == 0 || aLoopIndex < 0 || aLoopIndex >= ListCount)
        return 0;
    for (const TMappingInfo &info : DeviceList[size_t(aLoopIndex)])
        if (info.Short_Address == aShortAddress)
            return info.Device_Address;
    return 0;
}

void CopyMappingInfoToPanel(TKAVPanelDevices *aMappingPanel, TKAVPanelDevices *aPanel, TChannel aEdition)
{
    TMappingInfoList list; // freed on every way out
    list.InitializeLists(aMappingPanel);
    const TMatchMode mode = aEdition == KAV_QYX || aEdition == KAV_WRT ? mmByAddress : mmBySerial;
    if (!aPanel)
        return;
    ForEachLoopDevice(*aPanel, std::numeric_limits<int>::max(),
                      [&](int, TPropDevice &aDevice) { list.CopyMappingInfo(&aDevice, mode); });
}

// ---- Short addresses ----

QString NoFreeShortAddressText(const TUnaddressedDevice &aDevice)
{
    return QString::fromLatin1(SNoFreeShortAddress).arg(aDevice.Loop).arg(aDevice.Device_Address);
}

namespace {

struct TLoopTables
{
    TAllocationTable Detectors;
    TModuleSAAllocationTable Modules;
    TLoopTables()
    {
        Detectors.SetMaxCount(kTableMaxCount);
        Modules.SetMaxCount(kTableMaxCount);
    }
    // The table of the device's kind; null for any other object.
    TAllocationTable *Of(TPropDevice &aDevice)
    {
        if (dynamic_cast<TPropDetector *>(&aDevice))
            return &Detectors;
        if (dynamic_cast<TPropModule *>(&aDevice))
            return &Modules;
        return nullptr;
    }
};

// aAddress (mark removed) can be kept: it lies inside the table's flags and fits the record's byte.
// Anything else from a file or a panel counts as no address.
bool Keepable(const TAllocationTable &aTable, qint32 aAddress)
{
    return aAddress >= 1 && aAddress <= kHighestShortAddress && aTable.Holds(aAddress);
}

} // namespace

QList<TUnaddressedDevice> AllocateShortAddresses(TKAVPanelDevices *Panel)
{
    QList<TUnaddressedDevice> unaddressed;
    if (!Panel)
        return unaddressed;
    std::array<TLoopTables, kAllocationLoops> tables;

    // Pass 1: keep the first holder of each address, clear the others and what is out of range.
    ForEachLoopDevice(*Panel, kAllocationLoops, [&](int aLoop, TPropDevice &aDevice) {
        TAllocationTable *table = tables[size_t(aLoop - 1)].Of(aDevice);
        if (!table)
            return;
        const qint32 s = aDevice.GetShort_Address();
        if (s == 0)
            return;
        const qint32 a = s & kOldAddressBits;
        if (!Keepable(*table, a) || table->IsAllocated(a))
            aDevice.SetShort_Address(0);
        else
            table->Allocate(a);
    });

    // Pass 2: hand out the lowest free address to devices at 0 or marked.
    ForEachLoopDevice(*Panel, kAllocationLoops, [&](int aLoop, TPropDevice &aDevice) {
        TAllocationTable *table = tables[size_t(aLoop - 1)].Of(aDevice);
        if (!table)
            return;
        const qint32 s = aDevice.GetShort_Address();
        if (s > 0 && Keepable(*table, s))
            return;
        const int next = table->NextItem();
        if (next == -1) {
            // Full: a marked device's old address stays taken, so no later device can get it while
            // this one still answers to it.
            unaddressed.append({aLoop, aDevice.GetDevice_Address(), &aDevice});
            return;
        }
        aDevice.SetShort_Address(next);
        table->Allocate(next);
        if (s < 0)
            table->Deallocate(s & kOldAddressBits); // free for the devices after this one
    });
    return unaddressed;
}

// ---- Inspector helpers ----

void ShowDeviceCoder1(TPropDevice *Device, bool ShowIt)
{
    if (!Device)
        return;
    if (!ShowIt)
        Device->Show(QStringLiteral("Coder1"), false);
    else if (Device->GetIsInput())
        Device->Show(QStringLiteral("Coder1"), true);
}

void ShowPanelCoder1(TKAVPanelDevices *Panel, bool ShowIt)
{
    if (Panel)
        ForEachLoopDevice(*Panel, std::numeric_limits<int>::max(),
                          [ShowIt](int, TPropDevice &aDevice) { ShowDeviceCoder1(&aDevice, ShowIt); });
}

void ClearDeviceUpdateHandlers(TKAVPanelDevices *Panel)
{
    if (Panel)
        ForEachLoopDevice(*Panel, std::numeric_limits<int>::max(), [](int, TPropDevice &aDevice) {
            aDevice.OnUpdate = nullptr;
            aDevice.OnVisibleUpdate = nullptr;
        });
}
