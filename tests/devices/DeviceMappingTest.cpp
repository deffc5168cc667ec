// Device matching and the mapping information copied from the actual map into the configured
// devices: one table of installations (the devices the panel found, the configured ones, the edition)
// with what each configured device ends with; counterparts; the inspector helpers.
#include "devices/MappingFunctions.h"
#include "foundation/QELTGlobal.h"

#include "support/LoopDevicePanel.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using qelttest::TLoopDevicePanel;

// The top bit is the mark and the low bits hold 3. The literal is past the qint32 range, so it is
// written unsigned and cast, which makes the short address negative.
constexpr qint32 kMarked3 = qint32(0x80000003u);
// Seeds in the table are never negative, so -1 cannot be taken for one.
constexpr int kUnchanged = -1;

// An installed device as the mapping upload leaves it; Seed gives its other mapping values.
struct TInstalled
{
    int Loop;
    qint32 Address;
    const char *Serial;
    qint32 Short;
    qint32 Next; // the short address of the next device, as the panel reports it
    // Bits 0 to 3 become Mapped, Verified, Balanced and Eol_Anchor; the whole value becomes
    // Node_Type, plus 100 Level, plus 200 M_Link_Id. Seed 13 (binary 1101) gives Yes, No, Yes,
    // Yes, then 13, 113 and 213.
    int Seed;
};

// A configured device and what it ends with: the Seed of the installed device whose information it
// received (kUnchanged: none), its Next_Address and Short_Address.
struct TConfigured
{
    int Loop;
    qint32 Address;
    const char *Serial;
    qint32 Short;
    int Seed;
    // A device address, not a short address: the installed device's Next is looked up among the
    // short addresses of its own loop, and the address of the device found there is expected here.
    qint32 NextAfter;
    qint32 ShortAfter;
};

struct TMappingCase
{
    const char *What;
    TChannel Edition;
    std::vector<TInstalled> Installed;
    std::vector<TConfigured> Configured;
};

// Values that tell one seed from another and from a device's defaults.
TNoYes Flag(int aSeed, int aBit)
{
    return (aSeed >> aBit) & 1 ? Yes : No;
}

// In the first case the configured device at address 5 takes seed 13 from the installed device at
// address 5. That one's Next is 2, the short address of the device at address 6, so NextAfter is 6
// and ShortAfter is 1. The configured device at address 7 shares a serial number with the
// installed one at 6, yet keeps short address 9, because KAV_QYX matches by address. In the third
// case KAV_NRV pairs the same serial number across addresses 9 and 6.
const TMappingCase kMappingCases[] = {
    {"by address in KAV_QYX: serial numbers differ, Next_Address becomes a device address",
     KAV_QYX,
     {{1, 5, "0112345679", 1, 2, 13}, {1, 6, "0112345662", 2, 0, 6}},
     {{1, 5, "2000000004", 0, 13, 6, 1}, {1, 7, "0112345662", 9, kUnchanged, 0, 9}}},
    {"by address in KAV_WRT too", KAV_WRT, {{2, 4, "0112345679", 3, 0, 9}}, {{2, 4, "", 0, 9, 0, 3}}},
    {"by serial in KAV_NRV: addresses differ",
     KAV_NRV,
     {{1, 5, "0112345679", 1, 2, 13}, {1, 6, "0112345662", 2, 1, 6}},
     {{1, 9, "0112345662", 0, 6, 5, 2}, {1, 5, "2000000004", 7, kUnchanged, 0, 7}}},
    {"a marked device keeps its mark and gets the other eight items",
     KAV_NRV,
     {{3, 5, "0112345679", 1, 0, 11}},
     {{3, 20, "0112345679", kMarked3, 11, 0, kMarked3}}},
    {"two installed devices with one serial number: the lower address gives its information",
     KAV_NRV,
     {{1, 3, "0112345679", 4, 0, 5}, {1, 8, "0112345679", 7, 0, 10}},
     {{1, 1, "0112345679", 0, 5, 0, 4}}},
    {"unknown serial numbers never match",
     KAV_NRV,
     {{1, 1, "0000000000", 1, 0, 3}, {1, 2, "", 2, 0, 4}},
     {{1, 1, "0000000000", 0, kUnchanged, 0, 0}, {1, 2, "", 0, kUnchanged, 0, 0}}},
    {"a Next_Address that names no short address of its loop, or none, gives 0",
     KAV_QYX,
     {{1, 1, "", 0, 0, 3}, {1, 2, "", 5, 77, 4}, {2, 9, "", 77, 0, 2}},
     {{1, 1, "", 0, 3, 0, 0}, {1, 2, "", 0, 4, 0, 5}}},
    {"loops are matched on their own; the lists of loops 5 and 6 are not searched",
     KAV_QYX,
     {{2, 5, "", 1, 0, 3}, {5, 5, "", 2, 0, 4}},
     {{1, 5, "", 0, kUnchanged, 0, 0}, {5, 5, "", 0, kUnchanged, 0, 0}}},
};

TEST(DeviceMapping, CopyMappingInfoToPanel)
{
    for (const TMappingCase &c : kMappingCases) {
        SCOPED_TRACE(c.What);
        // The last case puts devices on loop 5, so both panels are built with 6 instead of the
        // default.
        TLoopDevicePanel installed(6), configured(6);
        for (const TInstalled &d : c.Installed) {
            TPropDetector &device = installed.AddDetector(d.Loop, d.Address);
            device.SetSerial_Number(d.Serial);
            device.SetShort_Address(d.Short);
            device.SetNext_Address(d.Next);
            device.SetMapped(Flag(d.Seed, 0));
            device.SetVerified(Flag(d.Seed, 1));
            device.SetBalanced(Flag(d.Seed, 2));
            device.SetEol_Anchor(Flag(d.Seed, 3));
            device.SetNode_Type(d.Seed);
            // The offsets keep Node_Type, Level and M_Link_Id apart, so a value copied into the
            // wrong one of them shows.
            device.SetLevel(d.Seed + 100);
            device.SetM_Link_Id(d.Seed + 200);
        }
        // Filled in table order, so index i below is also the index into c.Configured. The
        // installed devices are detectors and these are modules, so the copy has to work across
        // the two types.
        std::vector<TPropDevice *> devices;
        for (const TConfigured &d : c.Configured) {
            TPropModule &device = configured.AddModule(d.Loop, d.Address);
            device.SetSerial_Number(d.Serial);
            device.SetShort_Address(d.Short);
            devices.push_back(&device);
        }

        CopyMappingInfoToPanel(&installed, &configured, c.Edition);

        for (size_t i = 0; i < devices.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "configured device " << i);
            TPropDevice &d = *devices[i];
            const int seed = c.Configured[i].Seed;
            // An untouched device is expected to hold 0 and No. Level and M_Link_Id need their own
            // test for kUnchanged below, as s + 100 would otherwise ask for 100.
            const int s = seed == kUnchanged ? 0 : seed;
            EXPECT_EQ(d.GetMapped(), seed == kUnchanged ? No : Flag(s, 0));
            EXPECT_EQ(d.GetVerified(), seed == kUnchanged ? No : Flag(s, 1));
            EXPECT_EQ(d.GetBalanced(), seed == kUnchanged ? No : Flag(s, 2));
            EXPECT_EQ(d.GetEol_Anchor(), seed == kUnchanged ? No : Flag(s, 3));
            EXPECT_EQ(d.GetNode_Type(), s);
            EXPECT_EQ(d.GetLevel(), seed == kUnchanged ? 0 : s + 100);
            EXPECT_EQ(d.GetM_Link_Id(), seed == kUnchanged ? 0 : s + 200);
            EXPECT_EQ(d.GetNext_Address(), c.Configured[i].NextAfter);
            EXPECT_EQ(d.GetShort_Address(), c.Configured[i].ShortAfter);
        }
    }
}

TEST(DeviceMapping, NullPanelsChangeNothing)
{
    TLoopDevicePanel panel;
    TPropDetector &d = panel.AddDetector(1, 5);
    d.SetShort_Address(4);
    CopyMappingInfoToPanel(nullptr, &panel, KAV_NRV);
    CopyMappingInfoToPanel(&panel, nullptr, KAV_NRV);
    EXPECT_EQ(d.GetShort_Address(), 4);
    EXPECT_EQ(d.GetMapped(), No);
    // These three calls have no expectation of their own; the test passes if they return on a null
    // argument.
    ShowPanelCoder1(nullptr, true);
    ClearDeviceUpdateHandlers(nullptr);
    ShowDeviceCoder1(nullptr, false);
}

TEST(DeviceMapping, FindCorrespondingDevice)
{
    TLoopDevicePanel other;
    // Address 5 and the known serial number belong to different devices, so the last argument
    // decides the answer: true matches by address and finds atFive, false matches by serial number
    // and finds atNine.
    TPropDetector &atFive = other.AddDetector(2, 5);
    atFive.SetSerial_Number("0000000000");
    TPropDetector &atNine = other.AddDetector(2, 9);
    atNine.SetSerial_Number("0112345679");
    TPropDetector &unknownToo = other.AddDetector(2, 12);
    unknownToo.SetSerial_Number("");

    TPropModule device(other.Catalogue());
    device.SetDevice_Address(5);
    device.SetSerial_Number("0112345679");
    EXPECT_EQ(FindCorrespondingDevice(2, &device, &other, true), &atFive);
    EXPECT_EQ(FindCorrespondingDevice(2, &device, &other, false), &atNine);
    EXPECT_EQ(FindCorrespondingDevice(1, &device, &other, false), nullptr);
    EXPECT_EQ(FindCorrespondingDevice(2, &device, nullptr, true), nullptr);
    EXPECT_EQ(FindCorrespondingDevice(2, nullptr, &other, true), nullptr);
    // The other panel holds a device with each of these texts, so a plain comparison of serial
    // numbers would find one; the answer must still be null.
    for (const char *unknown : {"0000000000", ""}) {
        device.SetSerial_Number(unknown);
        EXPECT_EQ(FindCorrespondingDevice(2, &device, &other, false), nullptr) << unknown;
    }
}

TEST(DeviceMapping, Coder1AndUpdateHandlers)
{
    TLoopDevicePanel panel;
    TPropDetector &input = panel.AddDetector(1, 1);
    input.SetIsInput(true);
    TPropModule &output = panel.AddModule(3, 2);
    output.SetIsInput(false);

    ShowPanelCoder1(&panel, false);
    EXPECT_TRUE(input.IsHidden("Coder1"));
    EXPECT_TRUE(output.IsHidden("Coder1"));
    // Hiding reaches both devices, but showing again reaches only the one with IsInput set.
    ShowPanelCoder1(&panel, true);
    EXPECT_FALSE(input.IsHidden("Coder1"));
    EXPECT_TRUE(output.IsHidden("Coder1")); // left as it was

    // The casts give both list elements one pointer type, which the braced list needs. The
    // handlers are set first, so finding them empty later proves the clearing.
    for (TPropDevice *d : {static_cast<TPropDevice *>(&input), static_cast<TPropDevice *>(&output)}) {
        d->OnUpdate = [](TPropBase *, const QString &) { return true; };
        d->OnVisibleUpdate = [](TPropBase *) {};
    }
    ClearDeviceUpdateHandlers(&panel);
    for (TPropDevice *d : {static_cast<TPropDevice *>(&input), static_cast<TPropDevice *>(&output)}) {
        EXPECT_FALSE(d->OnUpdate);
        EXPECT_FALSE(d->OnVisibleUpdate);
    }
}

} // namespace
