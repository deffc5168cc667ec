// The loop map: both layouts from a table of loops (where each object and connector lands), the key
// order, and loops a damaged panel reports (cycles, short address 0, missing halves, unreadable
// values), each of which must end in finite time with a drawable map.
#include "diagnostics/LoopMap.h"

#include "support/LoopDevicePanel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>
#include <vector>

namespace {

using qelttest::TLoopDevicePanel;

// One installed device: wiring as the panel reports it.
struct TDev
{
    int Address;
    int Short;
    int Next;
    int Level;
    bool Module = false;
    bool Balanced = false;
    int ChildAddress = 0;
};

void Fill(TLoopDevicePanel &aPanel, const std::vector<TDev> &aDevices)
{
    for (const TDev &d : aDevices) {
        TPropDevice &device = d.Module ? static_cast<TPropDevice &>(aPanel.AddModule(1, d.Address))
                                       : static_cast<TPropDevice &>(aPanel.AddDetector(1, d.Address));
        device.SetShort_Address(d.Short);
        device.SetNext_Address(d.Next);
        device.SetLevel(d.Level);
        device.SetEol_Anchor(d.Balanced ? Yes : No);
        device.SetBalanced(d.Balanced ? Yes : No);
        device.SetChild_Address(d.ChildAddress);
    }
}

// Runs aBuild on a thread of its own; a layout that does not end within the limit fails the run
// outright (a thread stuck in a loop cannot be stopped).
void WithWatchdog(const std::function<void()> &aBuild)
{
    std::packaged_task<void()> task(aBuild);
    auto done = task.get_future();
    std::thread worker(std::move(task));
    if (done.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        std::fprintf(stderr, "loop map layout did not end\n");
        std::_Exit(3);
    }
    worker.join();
    done.get();
}

struct TCell
{
    int Col;
    int Row;
    int Value; // short address of the object, or connector kind
};

struct TLayoutCase
{
    const char *Name;
    std::vector<TDev> Devices;
    std::vector<TCell> Objects;
    std::vector<TCell> Connectors;
    int NumTTap;
    int MaxRow;
    int MaxCol;
};

// A row in words in a failure message.
void PrintTo(const TLayoutCase &aCase, std::ostream *aOut)
{
    *aOut << aCase.Name << " (" << aCase.Devices.size() << " devices)";
}

class LoopMapLayout : public testing::TestWithParam<TLayoutCase>
{};

TEST_P(LoopMapLayout, PlacesObjectsAndConnectors)
{
    const TLayoutCase &c = GetParam();
    TLoopDevicePanel panel;
    Fill(panel, c.Devices);
    TEnabledMap map;
    map.SetLoopNumber(1);
    map.SetActualPanel(&panel);
    map.CreateMapObjects();

    for (const TCell &o : c.Objects) {
        TMapObj *obj = nullptr;
        ASSERT_TRUE(map.FindColRow(o.Col, o.Row, obj)) << o.Col << "," << o.Row;
        EXPECT_EQ(obj->fAddr, o.Value) << o.Col << "," << o.Row;
    }
    for (const TCell &k : c.Connectors) {
        int kind = -1;
        ASSERT_TRUE(map.FindConnector(k.Col, k.Row, kind)) << k.Col << "," << k.Row;
        EXPECT_EQ(kind, k.Value) << k.Col << "," << k.Row;
    }
    EXPECT_EQ(map.ConnectorCount(), int(c.Connectors.size()));
    EXPECT_EQ(map.NumTTap(), c.NumTTap);
    EXPECT_EQ(map.FMaxRow, c.MaxRow);
    EXPECT_EQ(map.FMaxCol, c.MaxCol);
    EXPECT_TRUE(map.Warnings().isEmpty()) << map.Warnings().join(QLatin1Char('\n')).toStdString();
}

// Four level-1 leaves; those named balanced carry a balanced end of line.
std::vector<TDev> Leaves(int aCount, std::initializer_list<int> aBalanced)
{
    std::vector<TDev> devices;
    for (int i = 1; i <= aCount; ++i)
        devices.push_back(
            {i, i, 0, 1, false, std::find(aBalanced.begin(), aBalanced.end(), i) != aBalanced.end()});
    return devices;
}

INSTANTIATE_TEST_SUITE_P(
    Table, LoopMapLayout,
    testing::Values(TLayoutCase{"Empty", {}, {{1, 1, 0}}, {}, 0, 1, 1},
                    TLayoutCase{"Chain",
                                {{1, 1, 0, 1}, {2, 2, 1, 2}, {3, 3, 2, 3}},
                                {{1, 1, 0}, {1, 3, 1}, {1, 5, 2}, {1, 7, 3}},
                                {{1, 2, 0}, {1, 4, 0}, {1, 6, 0}},
                                0,
                                7,
                                1},
                    TLayoutCase{"ThreeLeaves",
                                Leaves(3, {}),
                                {{1, 3, 1}, {3, 3, 2}, {5, 3, 3}},
                                {{1, 2, 5}, {2, 2, 1}, {3, 2, 2}, {4, 2, 1}, {5, 2, 8}},
                                2,
                                3,
                                5},
                    TLayoutCase{"BalancedThirdOfThree",
                                Leaves(3, {3}),
                                {{5, 3, 3}},
                                {{1, 2, 7}, {2, 2, 1}, {3, 2, 4}, {4, 2, 1}, {5, 2, 8}},
                                2,
                                3,
                                5},
                    TLayoutCase{"BalancedSecondAndThirdOfFour",
                                Leaves(4, {2, 3}),
                                {{7, 3, 4}},
                                {{1, 2, 7}, {2, 2, 1}, {3, 2, 2}, {4, 2, 1}, {5, 2, 3}, {6, 2, 1}, {7, 2, 8}},
                                3,
                                3,
                                7},
                    // A module (short 129) whose only child is its own second half (short 130).
                    TLayoutCase{"MultiLinkPair",
                                {{1, 5, 0, 1}, {10, 129, 5, 2, true, false, 11}, {11, 130, 129, 3, true}},
                                {{1, 3, 5}, {1, 5, 129}, {1, 7, 130}},
                                {{1, 2, 0}, {1, 4, 0}, {1, 6, 9}},
                                0,
                                7,
                                1},
                    // The same module with a further child: no double line.
                    TLayoutCase{"MultiLinkWithFurtherChild",
                                {{10, 129, 0, 1, true, false, 11}, {11, 130, 129, 2, true}, {12, 6, 129, 2}},
                                {{1, 3, 129}, {1, 5, 130}, {3, 5, 6}},
                                {{1, 2, 0}, {1, 4, 5}, {2, 4, 1}, {3, 4, 8}},
                                1,
                                5,
                                3},
                    // A main half wired straight to the panel: the panel's line is no link between halves.
                    TLayoutCase{"MultiLinkMainBelowPanel",
                                {{10, 129, 0, 1, true, false, 11}, {11, 130, 129, 2, true}},
                                {{1, 3, 129}, {1, 5, 130}},
                                {{1, 2, 0}, {1, 4, 9}},
                                0,
                                5,
                                1}),
    [](const testing::TestParamInfo<TLayoutCase> &info) { return std::string(info.param.Name); });

TEST(LoopMap, KeysSortAsTextWithTheRootFirst)
{
    TLoopDevicePanel panel;
    Fill(panel, {{1, 2, 0, 1}, {2, 11, 0, 1}, {3, 100, 0, 1}, {4, 10, 0, 1}, {5, 1, 0, 1}});
    TEnabledMap map;
    map.SetActualPanel(&panel);
    map.CreateMapObjects();
    std::vector<int> order;
    for (int i = 0; i < map.MapObjCount(); ++i)
        order.push_back(map.GetMapObj(i)->fAddr);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 10, 100, 11, 2}));
    int col = 0, row = 0;
    ASSERT_TRUE(map.FindDeviceOnMap(100, col, row));
    EXPECT_EQ(std::make_pair(col, row), std::make_pair(5, 3)); // third in device order
}

TEST(LoopMap, DeviceBelowAnUnknownParentStaysOnTheRootCell)
{
    TLoopDevicePanel panel;
    Fill(panel, {{1, 1, 0, 1}, {2, 7, 99, 2}});
    TEnabledMap map;
    map.SetActualPanel(&panel);
    map.CreateMapObjects();
    TMapObj *obj = nullptr;
    ASSERT_TRUE(map.FindColRow(1, 1, obj));
    EXPECT_EQ(obj->fAddr, 0);
    EXPECT_EQ(map.FMaxCol, 1);
    EXPECT_EQ(map.FMaxRow, 3);
}

TEST(LoopMap, AddressLayoutRowsOfColsPerRow)
{
    TLoopDevicePanel panel;
    Fill(panel, {{5, 130, 0, 0}, {1, 1, 0, 0}, {12, 3, 0, 0}, {3, 2, 0, 0}, {40, 131, 0, 0}});
    TDisabledMap map;
    map.SetActualPanel(&panel);
    map.SetColsPerRow(2);
    map.CreateMapObjects();
    const std::vector<TCell> expected{{1, 1, 1}, {3, 1, 2}, {1, 3, 130}, {3, 3, 3}, {1, 5, 131}};
    ASSERT_EQ(map.MapObjCount(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(map.GetMapObj(i)->fCol, expected[size_t(i)].Col) << i;
        EXPECT_EQ(map.GetMapObj(i)->fRow, expected[size_t(i)].Row) << i;
        EXPECT_EQ(map.GetMapObj(i)->fAddr, expected[size_t(i)].Value) << i;
    }
    EXPECT_EQ(map.FMaxRow, 6);
    EXPECT_EQ(map.FMaxCol, 4);
}

TEST(LoopMap, EmptyAddressLayoutAndNoColumnsKeepsOnePerRow)
{
    TLoopDevicePanel panel;
    TDisabledMap empty;
    empty.SetActualPanel(&panel);
    empty.SetColsPerRow(3);
    empty.CreateMapObjects();
    EXPECT_EQ(empty.MapObjCount(), 0);
    EXPECT_EQ(empty.FMaxRow, 0);
    EXPECT_EQ(empty.FMaxCol, 6);

    // A grid narrower than one device column gives 0 devices per row: one is kept.
    Fill(panel, {{1, 1, 0, 0}, {2, 2, 0, 0}});
    TDisabledMap narrow;
    narrow.SetActualPanel(&panel);
    narrow.SetColsPerRow(0);
    WithWatchdog([&] { narrow.CreateMapObjects(); });
    EXPECT_EQ(narrow.ColsPerRow(), 1);
    EXPECT_EQ(narrow.FMaxRow, 4);
    EXPECT_EQ(narrow.GetMapObj(1)->fRow, 3);
}

TEST(LoopMap, NoPanelGivesRootOnlyOrNothing)
{
    TEnabledMap mapped;
    mapped.CreateMapObjects();
    EXPECT_EQ(mapped.MapObjCount(), 1);
    TDisabledMap byAddress;
    byAddress.CreateMapObjects();
    EXPECT_EQ(byAddress.MapObjCount(), 0);
}

// Loops a damaged panel may report: every one is laid out in finite time, the root stays at (1, 1),
// and the map says what it left off or cut short.
struct THostileCase
{
    const char *Name;
    std::vector<TDev> Devices;
    int MinWarnings;
};

// A row in words in a failure message.
void PrintTo(const THostileCase &aCase, std::ostream *aOut)
{
    *aOut << aCase.Name << " (" << aCase.Devices.size() << " devices, at least " << aCase.MinWarnings
          << " warnings)";
}

class LoopMapHostile : public testing::TestWithParam<THostileCase>
{};

TEST_P(LoopMapHostile, EndsWithAFiniteMap)
{
    TLoopDevicePanel panel;
    Fill(panel, GetParam().Devices);
    TEnabledMap map;
    map.SetActualPanel(&panel);
    WithWatchdog([&] { map.CreateMapObjects(); });
    TMapObj *root = nullptr;
    ASSERT_TRUE(map.FindColRow(1, 1, root));
    EXPECT_EQ(root->fAddr, 0);
    EXPECT_EQ(map.GetMapObj(0)->fAddr, 0);
    EXPECT_GE(map.Warnings().size(), GetParam().MinWarnings);
    EXPECT_LE(map.FMaxCol, 2 * (int(GetParam().Devices.size()) + 1));

    // The address layout of the same loop is finite as well.
    TDisabledMap byAddress;
    byAddress.SetActualPanel(&panel);
    byAddress.SetColsPerRow(4);
    WithWatchdog([&] { byAddress.CreateMapObjects(); });
    EXPECT_LE(byAddress.MapObjCount(), int(GetParam().Devices.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Table, LoopMapHostile,
    testing::Values(
        // Short address 0 would make the device the panel itself, its own child.
        THostileCase{"ShortAddressZero", {{1, 0, 0, 1, false, true}, {2, 2, 0, 1}}, 1},
        THostileCase{"SelfParent", {{1, 5, 5, 1, false, true}}, 1},
        THostileCase{"TwoDeviceCycle", {{1, 5, 7, 1, false, true}, {2, 7, 5, 2, false, true}}, 2},
        // One short address twice: the second entry closes a circle reachable from the panel.
        THostileCase{"DuplicateShortAddressCycle",
                     {{1, 5, 0, 1, false, true}, {2, 5, 7, 2}, {3, 7, 5, 3, false, true}},
                     1},
        THostileCase{"SecondHalfMissing", {{1, 129, 0, 1, true, false, 60}}, 1},
        THostileCase{"DuplicateDeviceAddress", {{1, 1, 0, 1}, {1, 2, 0, 1}}, 0}),
    [](const testing::TestParamInfo<THostileCase> &info) { return std::string(info.param.Name); });

TEST(LoopMap, DeviceWithUnreadableWiringIsLeftOff)
{
    TLoopDevicePanel panel;
    Fill(panel, {{1, 1, 0, 1}, {2, 2, 0, 1}});
    // The stored text of the second device cannot be read as its end-of-line flag.
    panel.GetDevice(1, 1)->OnGetDetector = [](TPropDevice *, int, int, const QString &aName) {
        return aName == QLatin1String("EOL_Anchor") ? QStringLiteral("garbage") : QStringLiteral("2");
    };
    TEnabledMap map;
    map.SetActualPanel(&panel);
    map.CreateMapObjects();
    EXPECT_EQ(map.MapObjCount(), 2); // root and the first device
    ASSERT_EQ(map.Warnings().size(), 1);
    EXPECT_TRUE(map.Warnings().first().contains(QLatin1String("left off")));
}

} // namespace
