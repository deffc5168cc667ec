// Loop short-address allocation: one table of loops (kind and stored value of each device, in address
// order) with the values after the run and the devices left without an address; the tables' bounds;
// and a run over devices bound to a real panel document.
#include "devices/AllocationTable.h"
#include "devices/KAVDocumentDeviceStorage.h"
#include "devices/MappingFunctions.h"
#include "devices/EventNotification.h"
#include "foundation/XMLTemplatesKAV.h"

#include "support/LoopDevicePanel.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using qelttest::TLoopDevicePanel;

// Sets the top bit over the old address, which makes the value negative as a qint32: Marked(3) is
// 0x80000003, or -2147483645. Marked(0) carries the mark but no usable address.
constexpr qint32 Marked(qint32 aOldAddress)
{
    return qint32(0x80000000u | quint32(aOldAddress));
}

// Unscoped, so the case table can write the bare letters.
enum TKind { D, M, X }; // detector, module, any other device object

// One device of a case. Its position among the devices of the same loop gives its device address,
// so reordering rows changes the input.
struct TDev
{
    int Loop;
    TKind Kind;
    // Stored short address when the run starts: 0 for none, a plain number, or a Marked() value.
    qint32 Before;
    qint32 After;
    bool Unaddressed = false; // returned by the run
};

struct TAllocationCase
{
    const char *What;
    std::vector<TDev> Devices; // in address order on each loop
};

// n detectors on loop 1 holding 1..n.
std::vector<TDev> DetectorsHolding(int n)
{
    std::vector<TDev> devices;
    for (int a = 1; a <= n; ++a)
        devices.push_back({1, D, a, a});
    return devices;
}

// Takes the first list by value and appends the others in argument order through a fold over the
// comma operator. A bare brace list has no deducible type, so callers must spell out TDev{...}.
template <class... T>
std::vector<TDev> Join(std::vector<TDev> aFirst, T... aMore)
{
    (aFirst.push_back(aMore), ...);
    return aFirst;
}

// Each row runs on a fresh panel. In the second, 1 and 2 are held, so the device marked with 3
// moves on to 4, and 3 is then the lowest free number for the new one. In the third, 1 and 3 are
// held, so the marked device gets 2. Detectors are handed 1 to 127 and modules start at 129.
const TAllocationCase kAllocationCases[] = {
    {"the first holder keeps a duplicate; new ones get the lowest free",
     {{1, D, 5, 5}, {1, D, 5, 1}, {1, D, 0, 2}}},
    {"a marked device changes address; the next new one takes its old one",
     {{1, D, 1, 1}, {1, D, 2, 2}, {1, D, Marked(3), 4}, {1, D, 0, 3}}},
    {"a marked device behind a holder of its old address loses the mark, gets the lowest free",
     {{1, D, 1, 1}, {1, D, 3, 3}, {1, D, Marked(1), 2}}},
    {"a lone module", {{1, M, 0, 129}}},
    {"kinds never compete", {{1, D, 1, 1}, {1, M, 129, 129}, {1, D, 0, 2}, {1, M, 0, 130}}},
    {"a detector above the handed-out range keeps it", {{1, D, 200, 200}, {1, D, 0, 1}, {1, D, 0, 2}}},
    {"loops are independent",
     {{1, D, 5, 5}, {1, D, 0, 1}, {2, D, 5, 5}, {2, D, 0, 1}, {4, M, 0, 129}, {4, M, 0, 130}}},
    {"other device objects are not touched",
     {{1, X, 5, 5}, {1, X, 0, 0}, {1, D, 5, 5}, {1, X, Marked(2), Marked(2)}}},
    {"values no table or record byte can hold count as no address",
     {{1, M, 5, 129},
      {1, M, 700, 130},
      {1, D, 600, 1},
      {1, D, 300, 2},
      {1, M, Marked(700), 131},
      {1, D, Marked(501), 3},
      {1, M, Marked(0), 132},
      {1, D, -1, 4}}},
    {"in-range values at the table's edges are kept", {{1, M, 128, 128}, {1, M, 255, 255}, {1, D, 255, 255}}},
    {"127 detectors fill the loop: a new one stays at 0 and is returned",
     Join(DetectorsHolding(127), TDev{1, D, 0, 0, true}, TDev{1, M, 0, 129})},
    {"on a full loop a marked device keeps its mark, and its old address stays taken",
     Join(DetectorsHolding(126), TDev{1, D, Marked(127), Marked(127), true}, TDev{1, D, 0, 0, true})},
    {"a duplicate on a full loop is cleared and returned", Join(DetectorsHolding(127), TDev{1, D, 7, 0, true})},
};

TEST(ShortAddressAllocation, Cases)
{
    for (const TAllocationCase &c : kAllocationCases) {
        SCOPED_TRACE(c.What);
        TLoopDevicePanel panel;
        std::vector<TPropDevice *> devices;
        // Last device address used on each loop. A missing entry starts at 0, so the first device
        // of a loop gets 1; all kinds share the one count.
        std::map<int, int> nextAddress;
        for (const TDev &d : c.Devices) {
            const int address = ++nextAddress[d.Loop];
            TPropDevice *device = nullptr;
            switch (d.Kind) {
            case D: device = &panel.AddDetector(d.Loop, address); break;
            case M: device = &panel.AddModule(d.Loop, address); break;
            case X: {
                // A plain TPropDevice is neither detector nor module. Its address is set before
                // the move because the pointer is empty afterwards; the panel then owns the device
                // and the test keeps only a borrowed pointer.
                auto plain = std::make_unique<TPropDevice>();
                plain->SetDevice_Address(address);
                device = &panel.Add(d.Loop, std::move(plain));
                break;
            }
            }
            device->SetShort_Address(d.Before);
            devices.push_back(device);
        }

        // One run covers all loops of the panel, so rows with several loops also show that their
        // numbers do not mix.
        const QList<TUnaddressedDevice> unaddressed = AllocateShortAddresses(&panel);

        QList<TPropDevice *> expectedUnaddressed;
        for (size_t i = 0; i < devices.size(); ++i) {
            EXPECT_EQ(devices[i]->GetShort_Address(), c.Devices[i].After) << "device " << i;
            // Built in table order, which is also the order the returned list must have.
            if (c.Devices[i].Unaddressed)
                expectedUnaddressed << devices[i];
        }
        // Must stop the test on a mismatch, since the loop below indexes both lists by the same
        // position.
        ASSERT_EQ(unaddressed.size(), expectedUnaddressed.size());
        for (qsizetype i = 0; i < unaddressed.size(); ++i) {
            EXPECT_EQ(unaddressed[i].Device, expectedUnaddressed[i]);
            EXPECT_EQ(unaddressed[i].Loop, expectedUnaddressed[i]->LoopNum);
            EXPECT_EQ(unaddressed[i].Device_Address, expectedUnaddressed[i]->GetDevice_Address());
        }
    }
}

TEST(ShortAddressAllocation, StopTextAndNullPanel)
{
    EXPECT_TRUE(AllocateShortAddresses(nullptr).isEmpty());
    TLoopDevicePanel panel(2);
    // 128 detectors compete for the 127 numbers of a loop, so exactly one, the last in address
    // order, is left over and named in the text.
    for (int a = 1; a <= 128; ++a)
        panel.AddDetector(2, a);
    const QList<TUnaddressedDevice> unaddressed = AllocateShortAddresses(&panel);
    ASSERT_EQ(unaddressed.size(), 1);
    EXPECT_EQ(NoFreeShortAddressText(unaddressed[0]), "No free short address on loop 2 for device 128");
}

// MaxCount limits what NextItem hands out, not what can be recorded. Detector flags end at 500 and
// module flags at 628, which is 128 higher.
TEST(ShortAddressAllocation, TablesCheckEveryPosition)
{
    TAllocationTable detectors;
    TModuleSAAllocationTable modules;
    detectors.SetMaxCount(127);
    modules.SetMaxCount(127);
    EXPECT_EQ(detectors.NextItem(), 1);
    EXPECT_EQ(modules.NextItem(), 129);
    // The extreme integers matter because arithmetic on a position before its range check could
    // overflow.
    for (int outside : {-129, -1, 501, 5000, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
        detectors.Allocate(outside);
        EXPECT_FALSE(detectors.IsAllocated(outside)) << outside;
        EXPECT_FALSE(detectors.Holds(outside)) << outside;
        detectors.Deallocate(outside);
    }
    // 127 and 629 lie just outside the module flags, which run from 128 to 628.
    for (int outside : {127, 0, -1, 629, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
        modules.Allocate(outside);
        EXPECT_FALSE(modules.IsAllocated(outside)) << outside;
        EXPECT_FALSE(modules.Holds(outside)) << outside;
    }
    // The last flag of each table, recorded but never handed out.
    detectors.Allocate(500);
    modules.Allocate(628);
    EXPECT_TRUE(detectors.IsAllocated(500));
    EXPECT_TRUE(modules.IsAllocated(628));
    modules.Allocate(129);
    EXPECT_EQ(modules.NextItem(), 130);
    for (int a = 1; a <= 127; ++a)
        detectors.Allocate(a);
    // -1 means nothing is left: 1 to 127 are taken, and the free flags above MaxCount are not
    // offered.
    EXPECT_EQ(detectors.NextItem(), -1);
    detectors.Deallocate(64);
    EXPECT_EQ(detectors.NextItem(), 64);
    // Also resets flags above MaxCount, as the recorded 500 shows.
    detectors.Clear();
    EXPECT_FALSE(detectors.IsAllocated(500));
    EXPECT_EQ(detectors.NextItem(), 1);
    // MaxCount cannot reach past the flags.
    detectors.SetMaxCount(100000);
    EXPECT_EQ(detectors.MaxCount(), 500);
}

// The addresses reach the devices' elements, and what a file holds (a marked value, a module address
// outside every table) is read from there.
TEST(ShortAddressAllocation, DevicesBoundToAPanelDocument)
{
    const QString text =
        BuildNewKAVPanelXML("Lobby", "QYXF", QDateTime(QDate(2026, 1, 5), QTime(9, 0)), {"8695", "7581", "5986"},
                            [](const QString &p) { return QStringLiteral("ENC(") + p + ")"; });
    const IKAVPanel::IXMLKAVPanel root =
        TXMLDocument::LoadFromXML(text.toLatin1())->GetDocBinding<IKAVPanel::TXMLKAVPanelType>();
    TLoopDevicePanel panel;
    // The lookup captures the panel by reference, so the panel is declared first and outlives the
    // storage.
    TKAVDocumentDeviceStorage storage(root, KAVEventNotificationRouting(), [&](int aLoop, int aAddress) {
        return panel.GetDeviceByAddr(aLoop, aAddress);
    });
    // The second row is the mark on old address 4, so it gets the lowest free number, 1. The third
    // gets 3, as 1 and 2 are taken. The module holding 900 counts as having no address and gets
    // 130, because 129 belongs to the module behind it: existing holders are respected before new
    // numbers go out.
    struct
    {
        int Address;
        bool Module;
        const char *Stored;
        const char *After;
    } rows[] = {{1, false, "2", "2"},
                {2, false, "-2147483644", "1"},
                {3, false, "0", "3"},
                {4, true, "900", "130"},
                {5, true, "129", "129"}};
    std::vector<TPropDevice *> devices;
    for (const auto &r : rows) {
        TPropDevice &d = r.Module ? static_cast<TPropDevice &>(panel.AddModule(3, r.Address))
                                  : static_cast<TPropDevice &>(panel.AddDetector(3, r.Address));
        QString error;
        // Binds the device to its element; without that the element pointers used below could not
        // be relied on, hence the hard stop.
        ASSERT_TRUE(storage.AddDeviceToStorage(3, r.Address, d, error)) << error.toStdString();
        // Has to precede the raw write: the setter reaches the element too and would otherwise
        // replace the stored text.
        d.SetShort_Address(0);
        // As the file holds it.
        auto element = r.Module ? static_cast<TXMLNode *>(static_cast<TPropModule &>(d).XMLModule.get())
                                : static_cast<TXMLNode *>(static_cast<TPropDetector &>(d).XMLDetector.get());
        // Written by attribute name, so the text lands in the element exactly as given, even when
        // no table can hold its value.
        element->SetByName("ShortAddress", r.Stored);
        devices.push_back(&d);
    }
    EXPECT_TRUE(AllocateShortAddresses(&panel).isEmpty());
    for (size_t i = 0; i < devices.size(); ++i) {
        auto element = rows[i].Module
                           ? static_cast<TXMLNode *>(static_cast<TPropModule *>(devices[i])->XMLModule.get())
                           : static_cast<TXMLNode *>(static_cast<TPropDetector *>(devices[i])->XMLDetector.get());
        // Compares the element's text rather than the device's getter, which proves that the run
        // wrote through to the document.
        EXPECT_EQ(element->GetByName("ShortAddress").toStdString(), rows[i].After) << "device " << rows[i].Address;
    }
}

} // namespace
