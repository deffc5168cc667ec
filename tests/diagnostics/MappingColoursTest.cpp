// The map's cell colours, one row per rule and edition, compared as Qt colours; the device mismatch
// lists by edition.
#include "diagnostics/DeviceMismatches.h"
#include "diagnostics/MappingColours.h"

#include "support/LoopDevicePanel.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using qelttest::TLoopDevicePanel;

// Pins every legend entry this file relies on as literal red, green and blue values. White,
// fuchsia and grey read the same with red and blue exchanged, so only the other entries can show a
// missing BGR conversion.
TEST(MappingColours, LegendConvertsFromBGR)
{
    EXPECT_EQ(MapColour(mcMatched), QColor(255, 255, 255));
    EXPECT_EQ(MapColour(mcError), QColor(255, 0, 0));
    EXPECT_EQ(MapColour(mcWarning), QColor(255, 255, 0));
    // Exchanging red and blue here gives 255, 128, 0, which is the releasing colour below, so
    // without the conversion these two states would swap colours on the map.
    EXPECT_EQ(MapColour(mcReconciled), QColor(0, 128, 255));
    EXPECT_EQ(MapColour(mcUnconfigured), QColor(255, 0, 255));
    EXPECT_EQ(MapColour(mcCommFault), QColor(128, 128, 128));
    EXPECT_EQ(MapColour(mcReleasing), QColor(255, 128, 0));
}

// An installed device at address 5 (serial "0112345679", communicating) and, unless the case
// removes it, a configured detector at the same address and serial; Change adjusts the two.
struct TColourCase
{
    // Doubles as the test's name suffix through the lambda that ends the table, so it must be
    // unique and hold only characters GoogleTest accepts in a name.
    const char *Name;
    TMatchMode Mode;
    // Independent of Mode: AddressDiffersBySerial matches by serial with this false. In address
    // mode it decides whether differing serials count, red when true and white when false.
    bool SerialSupported;
    // Runs after both panels are filled, so a row can override any starting value. The installed
    // panel comes first, the configured one second.
    std::function<void(TLoopDevicePanel &Actual, TLoopDevicePanel &Expected)> Change;
    QColor Expect;
};

// A row in words in a failure message.
void PrintTo(const TColourCase &aCase, std::ostream *aOut)
{
    *aOut << aCase.Name << " (matched by " << (aCase.Mode == mmBySerial ? "serial number" : "address")
          << (aCase.SerialSupported ? "" : ", no serial numbers") << "; expected colour "
          << aCase.Expect.name().toStdString() << ")";
}

TPropDevice &Dev(TLoopDevicePanel &aPanel)
{
    // Takes the device by position, not by address, so it still finds the device after a row has
    // moved it to address 9. Loop 1 must already hold a device.
    return *aPanel.GetDevice(1, 0);
}
TPropDetector &Det(TLoopDevicePanel &aPanel)
{
    // The cast is unchecked. It holds because the panels in the table test are filled with
    // AddDetector; a row that put a module first must not use this.
    return static_cast<TPropDetector &>(*aPanel.GetDevice(1, 0));
}

class MappingColourRules : public testing::TestWithParam<TColourCase>
{};

// Builds two identical one-device panels, lets the row disturb them, then asks for the colour of
// the installed device against the configured panel.
TEST_P(MappingColourRules, ColourOfTheCell)
{
    TLoopDevicePanel actual, expected;
    // One body fills both panels, so the only differences left are the communicating flag and
    // whatever the row changes.
    for (TLoopDevicePanel *panel : {&actual, &expected}) {
        TPropDevice &d = panel->AddDetector(1, 5);
        d.SetSerial_Number(QStringLiteral("0112345679"));
        d.SetMessage_Line_1(QStringLiteral("HALL"));
    }
    // Set before Change, because the rows expecting a communication fault or a reconciled device
    // switch it off again.
    Dev(actual).SetCommunicating(Yes);
    GetParam().Change(actual, expected);
    const TMapCompare compare{&expected, 1, GetParam().Mode, GetParam().SerialSupported};
    EXPECT_EQ(ComputeDeviceColor(Dev(actual), compare), GetParam().Expect);
}

// Written as literals rather than taken from MapColour, so a fault in the colour conversion cannot
// alter both sides of a comparison.
const QColor kWhite(255, 255, 255), kRed(255, 0, 0), kYellow(255, 255, 0), kGrey(128, 128, 128),
    kReconciled(0, 128, 255), kFuchsia(255, 0, 255), kReleasing(255, 128, 0);

INSTANTIATE_TEST_SUITE_P(
    Table, MappingColourRules,
    testing::Values(
        TColourCase{"Same", mmBySerial, true, [](auto &, auto &) {}, kWhite},
        TColourCase{"NotCommunicatingEvenWhenDifferent", mmByAddress, true,
                    [](auto &a, auto &e) {
                        Dev(a).SetCommunicating(No);
                        // A differing model alone gives red, as in ModelDiffers. Grey here shows
                        // that the communication state is decided ahead of the comparison.
                        Dev(e).SetModel(KOVA_VM43);
                    },
                    kGrey},
        TColourCase{"ReconciledOverCommFault", mmByAddress, true,
                    [](auto &a, auto &) {
                        Dev(a).SetCommunicating(No);
                        Dev(a).SetReconciled(true);
                    },
                    kReconciled},
        TColourCase{"SerialNotConfigured", mmBySerial, true,
                    [](auto &a, auto &) { Dev(a).SetSerial_Number(QStringLiteral("0112345662")); }, kFuchsia},
        TColourCase{"ReleasingModuleNotConfigured", mmBySerial, true,
                    [](auto &a, auto &) {
                        Dev(a).SetSerial_Number(QStringLiteral("0112345662"));
                        // With this serial alone the row above is fuchsia; the model is what turns
                        // an unconfigured device into the releasing colour.
                        Dev(a).SetModel(KOVA_VM43);
                    },
                    kReleasing},
        TColourCase{"AddressDiffersBySerial", mmBySerial, false,
                    [](auto &, auto &e) { Dev(e).SetDevice_Address(9); }, kRed},
        TColourCase{"ModelDiffers", mmByAddress, false, [](auto &, auto &e) { Dev(e).SetModel(KOVA_VM43); }, kRed},
        TColourCase{"DeviceTypeDiffers", mmByAddress, false,
                    [](auto &, auto &e) { Dev(e).SetDevice_Type(dtHeat); }, kRed},
        TColourCase{"SerialDiffersWithSupport", mmByAddress, true,
                    [](auto &, auto &e) { Dev(e).SetSerial_Number(QStringLiteral("0112345662")); }, kRed},
        TColourCase{"SerialDiffersWithoutSupport", mmByAddress, false,
                    [](auto &, auto &e) { Dev(e).SetSerial_Number(QStringLiteral("0112345662")); }, kWhite},
        TColourCase{"MessageLineDiffers", mmByAddress, false,
                    [](auto &, auto &e) { Dev(e).SetMessage_Line_1(QStringLiteral("LOBBY")); }, kYellow},
        TColourCase{"RelayAgainstSounder", mmByAddress, true,
                    [](auto &a, auto &e) {
                        // The base check has a direction: an installed relay base facing a
                        // configured sounder base passes, while the reverse in the next row is a
                        // warning. Swapping the two panels would swap the results.
                        Det(a).SetBase(Relay);
                        Det(e).SetBase(Sounder);
                    },
                    kWhite},
        TColourCase{"SounderAgainstRelay", mmByAddress, true,
                    [](auto &a, auto &e) {
                        Det(a).SetBase(Sounder);
                        Det(e).SetBase(Relay);
                    },
                    kYellow},
        TColourCase{"SmokeVerifiedVerificationIgnored", mmByAddress, true,
                    [](auto &a, auto &e) {
                        Dev(a).SetDevice_Type(dtSmoke_Verified);
                        Dev(e).SetDevice_Type(dtSmoke_Verified);
                        // Both sides share the smoke type, so only verification is set on one
                        // side, and the cell must stay white.
                        Det(a).SetVerification(Yes);
                    },
                    kWhite}),
    [](const testing::TestParamInfo<TColourCase> &info) { return std::string(info.param.Name); });

// Stands outside the table because the table's set-up puts a detector on both panels, and here the
// configured side needs a module at the same address.
TEST(MappingColours, DetectorFacingModuleIsAnError)
{
    TLoopDevicePanel actual, expected;
    TPropDevice &d = actual.AddDetector(1, 5);
    d.SetCommunicating(Yes);
    expected.AddModule(1, 5);
    EXPECT_EQ(ComputeDeviceColor(d, {&expected, 1, mmByAddress, true}), kRed);
}

// ---- Mismatch lists ----

TEST(DeviceMismatches, ListsByEdition)
{
    TLoopDevicePanel actual, expected;
    // Address 1 on both sides with the same serial; 2 installed only; 3 on both with other serials;
    // 4 configured only.
    const struct
    {
        TLoopDevicePanel *Panel;
        int Address;
        const char *Serial;
    } devices[] = {{&actual, 1, "0100000011"}, {&expected, 1, "0100000011"}, {&actual, 2, "0100000022"},
                   {&actual, 3, "0100000033"}, {&expected, 3, "0100000099"}, {&expected, 4, "0100000044"}};
    for (const auto &d : devices) {
        TPropDevice &device = d.Panel->AddDetector(1, d.Address);
        device.SetSerial_Number(QString::fromLatin1(d.Serial));
        device.SetMessage_Line_1(QStringLiteral("L1-%1").arg(d.Address));
    }

    // This edition pairs by address, so address 3 counts as matched despite its differing serials.
    // That leaves 2 unconfigured and 4 uninstalled.
    const TDeviceMismatches qyx = ListDeviceMismatches(&actual, &expected, 1, KAV_QYX);
    EXPECT_EQ(qyx.Unconfigured.Header, (QStringList{"Address", "Model"}));
    EXPECT_EQ(qyx.Uninstalled.Header, (QStringList{"Address", "Line 1", "Line 2"}));
    ASSERT_EQ(qyx.Unconfigured.Rows.size(), 1u);
    EXPECT_EQ(qyx.Unconfigured.Rows[0].first(), "002");
    ASSERT_EQ(qyx.Uninstalled.Rows.size(), 1u);
    EXPECT_EQ(qyx.Uninstalled.Rows[0], (QStringList{"004", "L1-4", ""}));
    EXPECT_EQ(qyx.Unconfigured.Total, "Total = 001");

    // This edition pairs by serial, so only address 1 matches. Address 3 appears in both lists: 2
    // and 3 are unconfigured, 3 and 4 uninstalled.
    const TDeviceMismatches nrv = ListDeviceMismatches(&actual, &expected, 1, KAV_NRV);
    EXPECT_EQ(nrv.Unconfigured.Header, (QStringList{"Address", "Model", "Serial Number"}));
    ASSERT_EQ(nrv.Unconfigured.Rows.size(), 2u);
    EXPECT_EQ(nrv.Unconfigured.Rows[1].at(2), "0100000033");
    EXPECT_EQ(nrv.Uninstalled.Rows.size(), 2u);

    // Editions that pair nothing list every device.
    const TDeviceMismatches other = ListDeviceMismatches(&actual, &expected, 1, NRV);
    // Even address 1, identical on both sides, is listed: 1, 2 and 3 are installed, 1, 3 and 4
    // configured.
    EXPECT_EQ(other.Unconfigured.Total, "Total = 003");
    EXPECT_EQ(other.Uninstalled.Total, "Total = 003");
}

TEST(DeviceMismatches, NothingMissingOrNoPanelGivesHeadersOnly)
{
    TLoopDevicePanel actual, expected;
    actual.AddDetector(1, 1);
    expected.AddDetector(1, 1);
    // The cases are a fully matched pair, no installed panel, and loop 0. With no installed panel
    // the configured detector is not reported as uninstalled; both lists stay empty but keep their
    // headers and a zero total.
    for (const TDeviceMismatches &lists : {ListDeviceMismatches(&actual, &expected, 1, KAV_WRT),
                                           ListDeviceMismatches(nullptr, &expected, 1, KAV_WRT),
                                           ListDeviceMismatches(&actual, &expected, 0, KAV_WRT)}) {
        EXPECT_TRUE(lists.Unconfigured.Rows.empty());
        EXPECT_TRUE(lists.Uninstalled.Rows.empty());
        EXPECT_EQ(lists.Unconfigured.Total, "Total = 000");
        EXPECT_EQ(lists.Uninstalled.Total, "Total = 000");
        EXPECT_EQ(lists.Uninstalled.Header.size(), 4);
    }
}

TEST(DeviceMismatches, ColumnsGrowWithTheWidestSoFar)
{
    // The measure is the text length, so the expected widths can be worked out by hand without
    // font metrics.
    const auto widths = GrowingColumnWidths({"Address", "M"}, {{"1", "M"}, {"12", "VeryLongModel"}},
                                            [](const QString &t) { return t.size(); });
    // Each width is the widest text plus 10: "Address" has 7 characters, giving 17, and
    // "VeryLongModel" has 13, giving 23.
    EXPECT_EQ(widths, (std::vector<int>{17, 23}));
    // The second column's own texts are one character long and would give 11 on their own; the 7
    // from "Address" raises it to 17.
    const auto carried =
        GrowingColumnWidths({"Address", "M"}, {{"1", "X"}}, [](const QString &t) { return t.size(); });
    EXPECT_EQ(carried, (std::vector<int>{17, 17})); // the earlier column's widest carries over
}

} // namespace
