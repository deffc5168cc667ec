#pragma once
// A small stand-in for the addressable panel's device lists: real device objects on loops 1 to
// Loops, each loop kept in ascending device address as the panel keeps it. Header only, so the
// benchmarks can use it too.
#include "devices/DeviceIOCatalog.h"
#include "devices/KAVPanelDevices.h"
#include "devices/PropDetector.h"
#include "devices/PropModule.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace qelttest {

class TLoopDevicePanel : public TKAVPanelDevices
{
public:
    explicit TLoopDevicePanel(int aLoops = 4) : Loops(aLoops) {}

    int Loops;

    // Places aDevice on aLoop at its Device_Address (set first), after any device of a lower address;
    // LoopNum is set to aLoop.
    template <class T>
    T &Add(int aLoop, std::unique_ptr<T> aDevice)
    {
        T &device = *aDevice;
        device.LoopNum = aLoop;
        auto &list = fLoops[aLoop];
        const qint32 address = device.GetDevice_Address();
        auto at = std::find_if(list.begin(), list.end(),
                               [&](const auto &d) { return d->GetDevice_Address() > address; });
        list.insert(at, std::move(aDevice));
        return device;
    }
    TPropDetector &AddDetector(int aLoop, int aAddress)
    {
        auto d = std::make_unique<TPropDetector>();
        d->SetDevice_Address(aAddress);
        return Add(aLoop, std::move(d));
    }
    TPropModule &AddModule(int aLoop, int aAddress)
    {
        auto d = std::make_unique<TPropModule>(fCatalogue);
        d->SetDevice_Address(aAddress);
        return Add(aLoop, std::move(d));
    }
    const TDeviceIOCatalog &Catalogue() const { return fCatalogue; }
    // Takes the device at aAddress off aLoop (null when there is none).
    std::unique_ptr<TPropDevice> Remove(int aLoop, int aAddress)
    {
        auto &list = fLoops[aLoop];
        auto at = std::find_if(list.begin(), list.end(),
                               [&](const auto &d) { return d->GetDevice_Address() == aAddress; });
        if (at == list.end())
            return nullptr;
        std::unique_ptr<TPropDevice> device = std::move(*at);
        list.erase(at);
        return device;
    }
    // Moves the device at aFrom to aTo (kept in address order); nothing when aFrom is empty.
    void Move(int aLoop, int aFrom, int aTo)
    {
        if (auto device = Remove(aLoop, aFrom)) {
            device->SetDevice_Address(aTo);
            Add(aLoop, std::move(device));
        }
    }

    int GetNumOfLoop() override { return Loops; }
    int GetNumDevices(int aLoop) override
    {
        const auto it = fLoops.find(aLoop);
        return it == fLoops.end() ? 0 : int(it->second.size());
    }
    TPropDevice *GetDevice(int aLoop, int Idx) override
    {
        const auto it = fLoops.find(aLoop);
        if (it == fLoops.end() || Idx < 0 || Idx >= int(it->second.size()))
            return nullptr;
        return it->second[size_t(Idx)].get();
    }
    TPropDevice *GetDeviceByAddr(int aLoop, int aAddress) override
    {
        for (int i = 0; i < GetNumDevices(aLoop); ++i)
            if (GetDevice(aLoop, i)->GetDevice_Address() == aAddress)
                return GetDevice(aLoop, i);
        return nullptr;
    }
    TPropDevice *GetDeviceBySerialNum(int aLoop, const QString &aSerialNumber) override
    {
        for (int i = 0; i < GetNumDevices(aLoop); ++i)
            if (GetDevice(aLoop, i)->GetSerial_Number() == aSerialNumber)
                return GetDevice(aLoop, i);
        return nullptr;
    }

private:
    struct TNoIO : TDeviceIOCatalog
    {
        bool IsDeviceAnInput(qint32, qint32) const override { return false; }
        bool IsDeviceAnOutput(qint32, qint32) const override { return false; }
    };
    TNoIO fCatalogue; // declared before the devices: modules keep a reference to it
    std::map<int, std::vector<std::unique_ptr<TPropDevice>>> fLoops;
};

} // namespace qelttest
