// The notification grid's presenter over the rows of real zones of a real addressable panel.
#include "editors/EventNotificationModel.h"

#include "foundation/KAVFiles.h"
#include "panels/KAVPanel.h"
#include "sim/SimKAVWorld.h"
#include "support/RecordingHelp.h"
#include "support/ScriptedPrompt.h"

#include <gtest/gtest.h>

namespace {

using qelttest::TRecordingHelp;

class EventNotificationModelTest : public ::testing::Test
{
protected:
    // The world is checked before a panel is made from it. The assertions stop a test here, so
    // that no test body runs with an empty Panel.
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(World.Valid(error)) << error.toStdString();
        Panel = World.NewPanel(QYXF, 22, 1, QStringLiteral("P1"), error);
        ASSERT_TRUE(Panel) << error.toStdString();
    }
    // Asks the panel for the rows anew at each call. The entries point to the panel's own objects,
    // so an edit made through the model shows up in the next call.
    TNotificationList Zone(int z) { return NotificationRows(*Panel->GetPropZone(z)); }

    // The order of these members matters. Help takes its base address from World, and Model is
    // built on Help and Prompt, so each must be declared after what it uses; destruction then runs
    // the other way round.
    sim::TKAVWorld World;
    std::unique_ptr<TKAVPanel> Panel;
    TRecordingHelp Help{QStringLiteral("its:") + World.Files().EmbbedTopic()};
    TScriptedPrompt Prompt;
    TEventNotificationModel Model{Help, Prompt};
};

} // namespace

TEST_F(EventNotificationModelTest, ColumnsAndTexts)
{
    // An empty grid still has its title row. Row r of the grid is therefore entry r - 1 of a
    // zone's list.
    EXPECT_EQ(Model.RowCount(), 1);
    Model.AddProps(Zone(1));
    ASSERT_EQ(Model.ColumnCount(), 5);
    EXPECT_EQ(Model.RowCount(), Zone(1).size() + 1);
    const char *names[] = {"Event", "Printer", "Telco_Account", "IP_Account", "CID"};
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(Model.PropName(c), names[c]);
    EXPECT_EQ(Model.ColumnTitle(1), "Printer/VQB");
    // 137 + 4 * 130 = 657, so the columns stay 11 short of the 668 given.
    EXPECT_EQ(Model.ColumnWidths(668), (QList<int>{137, 130, 130, 130, 130}));
    EXPECT_EQ(Model.GridHeight(), 22 * Model.RowCount());
    EXPECT_EQ(Model.ClientHeight(), 35 * Model.RowCount());
    TPropNotification &first = *Zone(1).first();
    // Set on the object after AddProps: the cell text has to follow the object at the time of
    // asking, not a copy taken when the rows were added.
    first.SetTelco_Account(atAccount_1_2);
    EXPECT_EQ(Model.CellText(2, 1), "Account 1 & 2");
    EXPECT_EQ(Model.CellText(3, 1), first.GetIP_Account());
    EXPECT_EQ(Model.CellText(0, 1), first.GetEvent());
    EXPECT_TRUE(Model.CellDisabled(0, 1));
    Model.Clear();
    EXPECT_EQ(Model.RowCount(), 1);
    EXPECT_TRUE(Model.GetNotificationsList().isEmpty());
    // Row 1 no longer exists here. Selecting it must be harmless and open no editor.
    Model.SelectCell(4, 1); // nothing after Clear
    EXPECT_EQ(Model.ActiveEditor(), TNotificationCellEditor::ceNone);
}

TEST_F(EventNotificationModelTest, OneEditWritesEveryShownObject)
{
    Model.AddProps(Zone(1));
    Model.AddProps(Zone(2));
    ASSERT_GE(Zone(1).size(), 3);
    // Row 3 is the third entry, index 2, in both zones. Objects added one after the other share
    // the rows by position.
    Model.SelectCell(4, 3);
    ASSERT_EQ(Model.ActiveEditor(), TNotificationCellEditor::ceCID);
    TPropEditorModel &cid = Model.Editor(TNotificationCellEditor::ceCID);
    cid.SetText(QStringLiteral("321"));
    // Leaving the editor completes the edit; the values are compared only after that.
    cid.Leave();
    EXPECT_EQ(Zone(1)[2]->GetCID(), "321");
    EXPECT_EQ(Zone(2)[2]->GetCID(), "321");
    // The row above and a zone that was never added must keep their values, so the write is bound
    // to both the chosen row and the shown objects.
    EXPECT_NE(Zone(1)[1]->GetCID(), "321");
    EXPECT_NE(Zone(3)[2]->GetCID(), "321");
}

TEST_F(EventNotificationModelTest, FlagsHelpAndIPSelector)
{
    Model.HelpPrefix = QStringLiteral("Zone_");
    Model.AddProps(Zone(1));
    TPropNotification &row = *Zone(1).first();
    // Set before the cell is selected, because selecting a flagged cell takes the warning back, in
    // the grid and on the object itself.
    row.SetWarning(noCID, true);
    EXPECT_TRUE(Model.CellFlagged(4, 1));
    EXPECT_FALSE(Model.CellFlagged(3, 1));
    Model.SelectCell(4, 1);
    EXPECT_FALSE(Model.CellFlagged(4, 1));
    EXPECT_FALSE(row.GetWarning(noCID));

    // In the event column the topic is made from the event's own text: HelpPrefix, then the event
    // with its spaces turned into underscores, then ".HTM". In the address column further down the
    // name comes from the row's HelpFileName.
    Model.SelectCell(0, 1);
    ASSERT_FALSE(Help.Topics.isEmpty());
    EXPECT_TRUE(
        Help.Topics.last().endsWith(QStringLiteral("KAV\\Zone_") + row.GetEvent().replace(' ', '_') + ".HTM"))
        << Help.Topics.last().toStdString();
    EXPECT_TRUE(Help.Topics.last().startsWith("its:"));
    EXPECT_EQ(Model.ActiveEditor(), TNotificationCellEditor::ceNone); // the event column is disabled

    QString routed;
    // With this handler set, it receives the complete address, base included.
    Model.OnHelpUpdateNotifyEvent = [&](const QString &aTopic) { routed = aTopic; };
    Model.SelectCell(3, 1);
    EXPECT_EQ(routed, Help.Base + row.HelpFileName("IP_Account"));
    EXPECT_EQ(Model.ActiveEditor(), TNotificationCellEditor::ceIPAccount);
    Model.IPSelectorLeft();
    EXPECT_EQ(Model.ActiveEditor(), TNotificationCellEditor::ceNone);
    // Once the selector has been left, the cell answers as disabled although it is still the
    // selected one. Without this, drawing the cell again would bring the selector straight back.
    EXPECT_TRUE(Model.CellDisabled(3, 1)); // a repaint opens nothing
    Model.SelectCell(3, 1);                // a new selection does
    EXPECT_EQ(Model.ActiveEditor(), TNotificationCellEditor::ceIPAccount);
}
