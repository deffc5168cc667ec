// The actual/expected comparison and Select Expected, headless over the loop map's fixture: rows
// and their colours, the command states, Accept Actual with and without a counterpart and with a
// second half, and Select Expected by serial number.
#include "diagnostics/ComparisonGrid.h"
#include "diagnostics/ComparisonPresenter.h"

#include "diagnostics/MapFixture.h"
#include "support/FormDriver.h"

#include <optional>

namespace {

using qelttest::MapPresenter;

class Comparison : public MapPresenter
{
protected:
    // The map shown (address layout, three devices a row) and the comparison over it.
    TComparisonPresenter &Open(bool aReadOnly = false)
    {
        fComparison.reset();
        fMap = std::make_unique<TMapPresenter>(Environment(KAV_NRV, aReadOnly), Prompt);
        fMap->Show(7 + 77 * 3, 60);
        fComparison = std::make_unique<TComparisonPresenter>(*fMap, Prompt, &Help);
        return *fComparison;
    }
    static int RowOf(TComparisonPresenter &aComparison, const char *aName)
    {
        const std::vector<TComparisonRow> rows = aComparison.Rows();
        for (int r = 0; r < int(rows.size()); ++r)
            if (rows[size_t(r)].Name == QLatin1String(aName))
                return r;
        throw std::runtime_error(aName);
    }

    // The topics the comparison showed, in order.
    struct THelpRecorder final : IHelpViewer
    {
        QStringList Topics;
        void ShowHelp(const QString &aTopic) override { Topics << aTopic; }
        void ShowLastHelpTopic() override {}
    } Help;
    TMapPresenter &Map() { return *fMap; }
    const TComparisonRow &Row(const std::vector<TComparisonRow> &aRows, const char *aName)
    {
        for (const TComparisonRow &row : aRows)
            if (row.Name == QLatin1String(aName))
                return row;
        throw std::runtime_error(aName);
    }

private:
    std::unique_ptr<TMapPresenter> fMap;
    std::unique_ptr<TComparisonPresenter> fComparison;
};

// ---- The three grids ----

// The configured value of the current row takes the inspector's editor of its base type; the
// installed side, an operator or a visitor, or a row with no configured device gets none.
TEST_F(Comparison, ConfiguredValuesEditInPlaceByBaseType)
{
    using K = TPropEditorKind;
    const struct
    {
        const char *Name;
        std::optional<TBaseType> Type; // registered on both devices; none: the device's own
        K Kind;
        const char *Invoke;
    } cases[] = {
        {"Message_Line_1", {}, K::ekString, ""},
        {"Device_Address", {}, K::ekInteger, ""},
        {"Device_Type", {}, K::ekEnum, ""},
        {"Message_Line_1", btCenter, K::ekString, "C"},
        {"Message_Line_1", btMemo, K::ekMemo, "..."},
        {"Message_Line_1", btZone, K::ekHex, ""},
        {"Message_Line_1", btDate, K::ekDate, ""},
        {"Message_Line_1", btCheckBox, K::ekNone, ""},
        {"Serial_Number", {}, K::ekNone, ""}, // the identity is Select Expected's
        {"Model", {}, K::ekNone, ""},         // disabled
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        Actual.Remove(1, 1);
        Expected.Remove(1, 1);
        TPropDevice &a = Installed(1, "0100000011", 1);
        TPropDevice &e = Configured(1, "0100000011");
        if (c.Type)
            for (TPropDevice *d : {&a, &e})
                d->AddBaseType(QLatin1String(c.Name), *c.Type);
        TComparisonPresenter &cmp = Open();
        cmp.SetDevices(&a, &e);
        TComparisonGrid &grid = cmp.Grid();
        grid.SelectRow(RowOf(cmp, c.Name));
        EXPECT_EQ(grid.ActiveEditor(), c.Kind);
        EXPECT_EQ(grid.InvokeVisible() ? grid.InvokeCaption() : QString(), QLatin1String(c.Invoke));
        if (c.Kind != K::ekNone) {
            EXPECT_EQ(grid.Editor(c.Kind).Prop(), &e);
        }
    }
    TPropDevice &a = *Actual.GetDeviceByAddr(1, 1);
    TPropDevice &e = *Expected.GetDeviceByAddr(1, 1);
    TComparisonPresenter &viewer = Open(true);
    viewer.SetDevices(&a, &e);
    viewer.Grid().SelectRow(RowOf(viewer, "Device_Type"));
    EXPECT_EQ(viewer.Grid().ActiveEditor(), K::ekNone);
    TComparisonPresenter &single = Open();
    single.SetDevices(&a, nullptr);
    single.Grid().SelectRow(RowOf(single, "Device_Type"));
    EXPECT_EQ(single.Grid().ActiveEditor(), K::ekNone);
}

// "C" centres the fixed-length text in the configured device; a check-box row toggles the configured
// device only (the installed one is what the panel reported), and never for an operator.
TEST_F(Comparison, CentreButtonAndCheckBoxRows)
{
    TPropDevice &a = Installed(1, "0100000011", 1);
    TPropDevice &e = Configured(1, "0100000011");
    for (TPropDevice *d : {&a, &e}) {
        d->AddBaseType(QStringLiteral("Message_Line_1"), btCenter);
        d->AddBaseType(QStringLiteral("AltOperation"), btCheckBox);
        d->SetMessage_Line_1(QStringLiteral("  LOBBY "));
        d->SetAltOperation(Yes);
    }
    TComparisonPresenter &c = Open();
    c.SetDevices(&a, &e);
    c.Grid().SelectRow(RowOf(c, "Message_Line_1"));
    c.Grid().Invoke();
    EXPECT_EQ(e.GetMessage_Line_1(), QString(7, u' ') + QStringLiteral("LOBBY")); // (20 - 5) div 2
    EXPECT_EQ(a.GetMessage_Line_1(), "  LOBBY ");
    EXPECT_EQ(c.Rows()[size_t(RowOf(c, "Message_Line_1"))].Result, mcWarning);

    const int row = RowOf(c, "AltOperation");
    c.Grid().PressValue(row, csExpected);
    c.Grid().PressValue(row, csActual);
    const TComparisonRow shown = c.Rows()[size_t(row)];
    EXPECT_TRUE(shown.CheckBox);
    EXPECT_TRUE(shown.Actual.isEmpty());
    EXPECT_TRUE(shown.ActualChecked);
    EXPECT_FALSE(shown.ExpectedChecked);
    EXPECT_EQ(e.GetAltOperation(), No);
    EXPECT_EQ(a.GetAltOperation(), Yes);
    c.Grid().PressValue(row, csExpected);
    EXPECT_EQ(e.GetAltOperation(), Yes);

    TComparisonPresenter &viewer = Open(true);
    viewer.SetDevices(&a, &e);
    viewer.Grid().PressValue(row, csExpected);
    EXPECT_EQ(e.GetAltOperation(), Yes);
}

// The editors' arrow keys move the three grids, staying with a beep at either end; each row shows
// the installed device's help topic for its property (the model's topic is the installed model's).
TEST_F(Comparison, ArrowKeysMoveTheRowsAndTheHelpFollowsTheInstalledDevice)
{
    qelttest::TCountedBeeps beeps;
    TPropDevice &a = Installed(1, "0100000011", 1);
    TPropDevice &e = Configured(1, "0100000011");
    e.SetModel(TDeviceModel(51));
    TComparisonPresenter &c = Open();
    c.SetDevices(&a, &e);
    TComparisonGrid &grid = c.Grid();
    ASSERT_EQ(Help.Topics.size(), 1);
    EXPECT_EQ(Help.Topics.back(), a.HelpFileName(a.PropName(0)));

    grid.SelectRow(RowOf(c, "Message_Line_1"));
    TPropEditorModel &editor = grid.Editor(TPropEditorKind::ekString);
    editor.KeyDown(Qt::Key_Down, false);
    EXPECT_EQ(grid.Row(), RowOf(c, "Message_Line_1") + 1);
    editor.KeyDown(Qt::Key_Up, false);
    EXPECT_EQ(grid.Row(), RowOf(c, "Message_Line_1"));
    EXPECT_EQ(beeps.Count, 0);

    grid.SelectRow(0);
    grid.MoveUp();
    EXPECT_EQ(grid.Row(), 0);
    grid.SelectRow(grid.RowCount() - 1);
    grid.MoveDown();
    EXPECT_EQ(grid.Row(), grid.RowCount() - 1);
    EXPECT_EQ(beeps.Count, 2);

    grid.SelectRow(RowOf(c, "Model"));
    EXPECT_EQ(Help.Topics.back(), a.HelpFileName(QStringLiteral("Model")));
    EXPECT_NE(Help.Topics.back(), e.HelpFileName(QStringLiteral("Model")));
}

TEST_F(Comparison, OnlyTheDifferingRowIsColoured)
{
    TPropDevice &a = Installed(1, "0100000011", 1);
    TPropDevice &e = Configured(1, "0100000011");
    a.SetMessage_Line_1(QStringLiteral("HALL"));
    e.SetMessage_Line_1(QStringLiteral("LOBBY"));
    for (TPropDevice *d : {&a, &e}) {
        d->SetDevice_Type(dtSmoke_Verified);
        d->SetCommunicating(Yes);
    }
    static_cast<TPropDetector &>(a).SetVerification(Yes); // the panel fixes it: both read "No"
    TComparisonPresenter &c = Open();
    c.SetDevices(&a, &e);
    const auto rows = c.Rows();
    int coloured = 0;
    for (const TComparisonRow &row : rows)
        coloured += row.Result != mcMatched;
    EXPECT_EQ(coloured, 1);
    EXPECT_EQ(Row(rows, "Message_Line_1").Result, mcWarning);
    EXPECT_EQ(TComparisonPresenter::DescriptionColour(mcWarning), QColor(255, 255, 0));
    EXPECT_TRUE(TComparisonPresenter::DescriptionTextRed(mcWarning, true));
    EXPECT_FALSE(TComparisonPresenter::DescriptionTextRed(mcWarning, false));
    EXPECT_EQ(TComparisonPresenter::DescriptionColour(mcMatched), QColor(192, 192, 192));

    // A differing serial number is an error here in every edition.
    e.SetSerial_Number(QStringLiteral("0100000099"));
    EXPECT_EQ(Row(c.Rows(), "Serial_Number").Result, mcError);
}

TEST_F(Comparison, AValueWithoutItsOwnTextReadsWithoutItsTypesPrefix)
{
    // A device type the model does not list and a pre-alarm level without a caption.
    TPropDevice &a = Installed(1, "0100000011", 1);
    TPropDevice &e = Configured(1, "0100000011");
    for (TPropDevice *d : {&a, &e})
        d->SetDevice_Type(dtZone_Alarm);
    TComparisonPresenter &c = Open();
    c.SetDevices(&a, &e);
    const auto rows = c.Rows();
    EXPECT_EQ(Row(rows, "Device_Type").Actual, "Zone Alarm");
    EXPECT_EQ(Row(rows, "Device_Type").Expected, "Zone Alarm");
    EXPECT_EQ(Row(rows, "Device_Type").Result, mcMatched);
    EXPECT_EQ(Row(rows, "Pre_Alarm").Actual, "None");
    EXPECT_EQ(Row(rows, "Serial_Number").Actual, "0100000011") << "a text value stands as it is";
}

TEST_F(Comparison, AcceptActualWithoutCounterpartCreatesTheDevice)
{
    TPropDevice &a = Installed(7, "0100000077", 7);
    TComparisonPresenter &c = Open();
    ASSERT_TRUE(Map().SelectCell(1, 1));
    EXPECT_EQ(Map().Selection().Expected, nullptr);
    c.SetDevices(Map().Selection().Actual, Map().Selection().Expected);
    c.AcceptActual();
    TPropDevice *e = Expected.GetDeviceByAddr(1, 7);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetModel(), a.GetModel());
    EXPECT_EQ(c.Expected(), e);
    EXPECT_TRUE(a.GetReconciled());
    EXPECT_EQ(Map().Cell(1, 1).Background, QColor(0, 128, 255));
}

TEST_F(Comparison, AcceptActualMovesTheCounterpartToAFreeAddressFirst)
{
    TPropDevice &a = Installed(7, "0100000077", 7);
    Configured(3, "0100000077");
    TComparisonPresenter &c = Open();
    c.SetDevices(&a, FindCorrespondingDevice(1, &a, &Expected, false));
    c.AcceptActual();
    EXPECT_EQ(Events, (std::vector<QString>{"move 3 7", "accept 7"}));
    EXPECT_EQ(Expected.GetDeviceByAddr(1, 3), nullptr);
    EXPECT_EQ(c.Expected(), Expected.GetDeviceByAddr(1, 7));
}

TEST_F(Comparison, AcceptActualTakesTheSecondHalfWithIt)
{
    TPropDevice &main = Actual.AddModule(1, 20);
    main.SetSerial_Number(QStringLiteral("0100000201"));
    main.SetChild_Address(21);
    TPropDevice &second = Actual.AddModule(1, 21);
    second.SetSerial_Number(QStringLiteral("0100000202"));
    second.SetParent_Address(20);
    Configured(20, "0100000201"); // the second half has no counterpart
    TComparisonPresenter &c = Open();
    c.SetDevices(&main, Expected.GetDeviceByAddr(1, 20));
    EXPECT_TRUE(c.AcceptEnabled());
    c.AcceptActual();
    ASSERT_NE(Expected.GetDeviceByAddr(1, 21), nullptr);
    EXPECT_EQ(Expected.GetDeviceByAddr(1, 21)->GetSerial_Number(), "0100000202");
    EXPECT_TRUE(second.GetReconciled());
    EXPECT_EQ(Events, (std::vector<QString>{"accept 20", "accept 21"}));

    // The second half itself takes no command; a releasing module cannot be accepted.
    c.SetDevices(&second, nullptr);
    EXPECT_FALSE(c.AcceptEnabled());
    EXPECT_FALSE(c.SelectEnabled());
    main.SetModel(KOVA_VM43);
    c.SetDevices(&main, nullptr);
    EXPECT_FALSE(c.AcceptEnabled());
}

TEST_F(Comparison, SelectExpectedBySerialMarksTheNewShortAddress)
{
    TPropDevice &a = Installed(7, "0100000077", 5);
    TPropDevice &chosen = Configured(9, "0000000000");
    Expected.AddModule(1, 10).SetModel(KOVA_VM29); // another model: no candidate
    TComparisonPresenter &c = Open();
    c.SetDevices(&a, nullptr);
    const auto candidates = c.Candidates();
    ASSERT_EQ(candidates.size(), 1u);
    EXPECT_EQ(candidates[0].Device, &chosen);
    EXPECT_EQ(candidates[0].Cells.first(), "9");

    EXPECT_FALSE(c.SelectExpected(nullptr));
    ASSERT_TRUE(c.SelectExpected(&chosen));
    EXPECT_EQ(chosen.GetSerial_Number(), "0100000077");
    EXPECT_EQ(quint32(chosen.GetShort_Address()), 0x80000005u);
    EXPECT_EQ(c.Expected(), &chosen);
    EXPECT_TRUE(a.GetReconciled());
}

TEST_F(Comparison, NoCandidateChangesNothing)
{
    TPropDevice &a = Installed(7, "0100000077", 5);
    Expected.AddModule(1, 10).SetModel(KOVA_VM29);
    TComparisonPresenter &c = Open();
    c.SetDevices(&a, nullptr);
    EXPECT_TRUE(c.Candidates().empty());
    EXPECT_FALSE(a.GetReconciled());
}

} // namespace

namespace {

// An edit of the configured device from the comparison: the alternative operation of a heat and
// supervisory smoke device takes the panel's inputs, and the device's own handler is still there
// afterwards.
TEST_F(Comparison, AltOperationEditSetsTheAlternativeInputs)
{
    const struct
    {
        TDeviceTypes Type;
        const char *AltOperation;
        int AltInput, AltInput3, AltPersonality;
    } cases[] = {{dtHeat_Supv_Smoke_Latching, "Yes", 1, 0, 1},
                 {dtHeat_Supv_Smoke_Latching, "No", 3, 79, 50},
                 {dtHeat_Supv_Smoke_Non_Latching, "No", 3, 79, 51}};
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.Type));
        Actual.Remove(1, 1);
        Expected.Remove(1, 1);
        Installed(1, "0100000011", 1);
        TPropDevice &e = Configured(1, "0100000011");
        e.SetDevice_Type(c.Type);
        e.SetAltOperation(QLatin1String(c.AltOperation) == QLatin1String("Yes") ? No : Yes);
        e.OnUpdate = [](TPropBase *, const QString &) { return true; };
        TComparisonPresenter &cmp = Open();
        ASSERT_TRUE(Map().SelectCell(1, 1));
        cmp.SetDevices(Map().Selection().Actual, Map().Selection().Expected);
        ASSERT_TRUE(cmp.EditExpected(QStringLiteral("AltOperation"), QString::fromLatin1(c.AltOperation)));
        EXPECT_EQ(e.GetAlt_Input_Type(), c.AltInput);
        EXPECT_EQ(e.GetAlt_Input_3_Type(), c.AltInput3);
        EXPECT_EQ(e.GetAlt_Personality(), c.AltPersonality);
        EXPECT_TRUE(bool(e.OnUpdate));
    }
}

} // namespace
