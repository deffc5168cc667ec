// The coder and IP-account frames and the multi-select window, by keys and clicks, over the rows of
// real zones of a real addressable panel.
#include "editors/forms/EvNotificationMultiSelectForm.h"
#include "editors/forms/EventNotificationForm.h"
#include "editors/forms/ObjectInspectorForm.h"
#include "editors/forms/PropEditor.h"
#include "editors/forms/PropFrameCoder.h"
#include "editors/forms/PropFrameIPAccounts.h"

#include "foundation/HelpAddress.h"
#include "foundation/HelpViewer.h"
#include "foundation/forms/Clrgrid.h"
#include "foundation/KAVFiles.h"
#include "panels/KAVPanel.h"
#include "sim/SimKAVWorld.h"
#include "support/HelpPages.h"
#include "support/FormDriver.h"
#include "support/ScriptedPrompt.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Runs the notification editors as real widgets and checks both what they show and what they leave
// in the panel's data. The fixture builds one panel from a simulated world for each test; a test
// takes notification rows from its zones, binds them to a frame or window, and then clicks and
// types through a form driver that finds widgets by object name. Results are read back from the
// zones, so a value that only reached the screen fails the test. The help viewer here does
// nothing, while the scripted prompt collects error messages for the tests to count.
struct TNoHelp final : IHelpViewer
{
    void ShowHelp(const QString &) override {}
    void ShowLastHelpTopic() override {}
};

class NotificationFormsTest : public ::testing::Test
{
protected:
    // The asserts are fatal, and googletest skips the test body when SetUp fails fatally, so the
    // tests can dereference Panel without checking it.
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(World.Valid(error)) << error.toStdString();
        Panel = World.NewPanel(QYXF, 22, 1, QStringLiteral("P1"), error);
        ASSERT_TRUE(Panel) << error.toStdString();
    }
    // Zones count from 1 but the list from 0. A list is fetched on each call, yet tests write
    // through one call and read through another, so its pointers must lead to the same row state
    // each time. The zone must exist, as the pointer is dereferenced unchecked.
    TNotificationList Zone(int z) { return NotificationRows(*Panel->GetPropZone(z)); }

    // Members are destroyed in reverse order, so the panel goes before the world that made it.
    // Frames and windows are locals of the tests and go before both.
    sim::TKAVWorld World;
    std::unique_ptr<TKAVPanel> Panel;
    TNoHelp Help;
    TScriptedPrompt Prompt;
};

} // namespace

TEST_F(NotificationFormsTest, IPAccountFrameByClicksAndKeys)
{
    TPropNotification &row1 = *Zone(1)[0];
    TPropNotification &row2 = *Zone(2)[0];
    row1.SetIP_Account(QStringLiteral("None"));
    TPropFrameIPAccounts frame;
    EXPECT_EQ(frame.size(), QSize(239, 45));
    EXPECT_FALSE(frame.isVisible());
    bool exited = false;
    frame.OnCustomExit = [&] { exited = true; };
    frame.AddProps({&row1, &row2});
    qelttest::TFormDriver form(frame);
    EXPECT_EQ(form.Text("fPropStringEditor"), "None");

    // From None, pressing 3 gives "3" and pressing 1 gives "1,3", in numeric rather than click
    // order. Releasing the last number brings back None, not an empty text.
    form.Click("SpeedButton3");
    EXPECT_EQ(form.Text("fPropStringEditor"), "3");
    form.Click("SpeedButton1");
    EXPECT_EQ(form.Text("fPropStringEditor"), "1,3");
    EXPECT_EQ(row2.GetIP_Account(), "1,3"); // written into every bound row
    form.Click("SpeedButton1");
    EXPECT_EQ(form.Text("fPropStringEditor"), "3");
    form.Click("SpeedButton3");
    EXPECT_EQ(form.Text("fPropStringEditor"), "None");

    // The text is rewritten while typing: the digits of "82," are split and sorted and the
    // trailing comma is dropped, giving "2,8". The buttons must follow the typed text as well as
    // drive it.
    form.Type("fPropStringEditor", "82,");
    EXPECT_EQ(form.Text("fPropStringEditor"), "2,8");
    EXPECT_TRUE(frame.Toggle(2).isChecked());
    EXPECT_TRUE(frame.Toggle(8).isChecked());
    EXPECT_FALSE(frame.Toggle(3).isChecked());
    form.Key("fPropStringEditor", Qt::Key_Return);
    EXPECT_TRUE(exited);
    EXPECT_EQ(row1.GetIP_Account(), "2,8");
    EXPECT_EQ(row2.GetIP_Account(), "2,8");

    // Escape puts back the text shown when the frame opened.
    frame.AddProps({&row1, &row2});
    // The rows were bound again when they held "2,8", so that is the text to come back. The 5 must
    // not stay in the row either.
    form.Type("fPropStringEditor", "5");
    form.Key("fPropStringEditor", Qt::Key_Escape);
    EXPECT_EQ(form.Text("fPropStringEditor"), "2,8");
    EXPECT_EQ(row1.GetIP_Account(), "2,8");
}

TEST_F(NotificationFormsTest, CoderFrameRefusesADigitAfterAZero)
{
    TPropKAVZone &zone = *Panel->GetPropZone(1);
    TPropFrameCoder frame(Prompt);
    EXPECT_EQ(frame.size(), QSize(123, 21));
    frame.SetProp(&zone);
    qelttest::TFormDriver form(frame);
    form.Type("edCoders", "1");
    form.Leave("edCoders");
    // 1,0,0,0 is accepted because nothing greater than zero follows the zeros. The 2 typed next
    // makes it 1,0,2,0, which is refused when the third field is left.
    form.Type("edCoder2", "0");
    form.Leave("edCoder2");
    EXPECT_TRUE(Prompt.Errors.isEmpty());
    form.Type("edCoder3", "2");
    form.Leave("edCoder3");
    // Fatal, because the next line takes the first element of this list.
    ASSERT_EQ(Prompt.Errors.size(), 1);
    EXPECT_EQ(Prompt.Errors.first(), "Zero is invalid if a trailing number is greater than zero!");
    EXPECT_EQ(zone.GetCoder1(), 1);
    EXPECT_EQ(zone.GetCoder3(), 0); // the offending field took its old value back
    EXPECT_EQ(form.Text("edCoder3"), "0");
}

// A frame that goes while one of its fields has the focus (its window closing, its owner freed) runs
// no exit step into the field models it frees, and writes nothing.
TEST_F(NotificationFormsTest, CoderFrameFreedWhileAFieldHasTheFocus)
{
    TPropKAVZone &zone = *Panel->GetPropZone(1);
    // With 3 in front, the 5 typed later has no zero before it, so the values themselves give no
    // cause for an error.
    zone.SetCoder1(3);
    QWidget host;
    // Allocated on the heap so that the test can free it early; deleting a child removes it from
    // its parent, so host does not free it a second time.
    auto *frame = new TPropFrameCoder(Prompt, &host);
    frame->SetProp(&zone);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    QApplication::setActiveWindow(&host);
    qelttest::TFormDriver form(host);
    frame->Field(2).setFocus();
    form.Type("edCoder2", "5");
    // Guards the point of the test: without the focus, the deletion below would prove nothing
    // about the exit step.
    ASSERT_TRUE(frame->Field(2).hasFocus());
    delete frame;
    EXPECT_TRUE(Prompt.Errors.isEmpty());
    EXPECT_EQ(zone.GetCoder2(), 5); // what the key release wrote stays

    // The inspector freed with its coder row being edited.
    THelpAddress address(World.Files(), qelttest::HelpDir());
    auto inspector = std::make_unique<TFormObjectInspector>(address, Prompt, TInspectorServices{});
    TPropBase *row0 = Zone(1).first(); // a notification row: its coder row takes the frame
    row0->Show(QStringLiteral("Coder1"), true);
    inspector->SetProp(row0);
    inspector->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(inspector.get()));
    QApplication::setActiveWindow(inspector.get());
    int row = -1;
    for (int r = 0; r < inspector->Model().PropCount() && row < 0; ++r)
        if (row0->BaseType(inspector->Model().GetPropName(r)) == btCoder)
            row = r;
    // The index stays -1 when no row has the coder type, and the test stops here rather than
    // select a row that does not exist.
    ASSERT_GE(row, 0);
    inspector->Model().SelectCell(row);
    TPropFrameCoder *coder = nullptr; // no meta-object of its own: each child is checked for what it is
    for (QWidget *child : inspector->findChildren<QWidget *>())
        if (!coder)
            coder = dynamic_cast<TPropFrameCoder *>(child);
    ASSERT_TRUE(coder && coder->isVisible());
    inspector->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(inspector.get()));
    coder->Field(2).setFocus();
    ASSERT_TRUE(coder->Field(2).hasFocus());
    // Frees the whole window, and the coder frame in it, while the second field still has the
    // focus.
    inspector.reset();
    EXPECT_TRUE(Prompt.Errors.isEmpty());
}

TEST_F(NotificationFormsTest, MultiSelectCloseAndReadOnly)
{
    const QString cid = Zone(1)[0]->GetCID();
    {
        TFormEvNotificationMultiSelect w(*Panel, TRelationListType::rltZone, Owner, Help, Prompt);
        qelttest::TFormDriver form(w);
        EXPECT_EQ(w.windowTitle(), "Multi-select Event Notification: Zones");
        EXPECT_EQ(form.Find<QTreeWidget>("lvRelations").topLevelItemCount(), Panel->NumZones());
        EXPECT_TRUE(form.Find<QPushButton>("btnApply").isEnabled());
        form.Click("btnClose");
        EXPECT_EQ(w.result(), 1);
        EXPECT_EQ(Zone(1)[0]->GetCID(), cid);
    }
    {
        // Makes the two zones differ in CID before the window opens, so that merging them has a
        // conflict to flag.
        Zone(2)[0]->SetCID(QStringLiteral("111"));
        TFormEvNotificationMultiSelect w(*Panel, TRelationListType::rltZone, Owner, Help, Prompt);
        qelttest::TFormDriver form(w);
        // Items count from 0, so these are zones 1 and 2. The merged set is expected once both are
        // selected.
        w.SelectItem(0);
        w.SelectItem(1);
        EXPECT_TRUE(w.Model().ShowsMergedSet());
        // Column first, then row: column 4 is CID and row 1 is the first notification, below the
        // header.
        EXPECT_TRUE(w.EventNotification().Model().CellFlagged(4, 1));
        // The CID flag has not been cleared, so applying must leave each zone its own code instead
        // of copying the merged one.
        form.Click("btnApply");
        EXPECT_EQ(Zone(1)[0]->GetCID(), cid);
        EXPECT_EQ(Zone(2)[0]->GetCID(), "111");
    }
    TFormEvNotificationMultiSelect ro(*Panel, TRelationListType::rltZone, Visitor, Help, Prompt);
    qelttest::TFormDriver form(ro);
    EXPECT_FALSE(form.Find<QPushButton>("btnApply").isEnabled());
    EXPECT_FALSE(ro.EventNotification().isEnabled());
}

TEST_F(NotificationFormsTest, GridEditsTheSameRowOfEveryShownObject)
{
    TFormEventNotification w(Help, Prompt);
    EXPECT_EQ(w.windowTitle(), "Event Notification");
    w.AddProps(Zone(1));
    w.AddProps(Zone(2));
    w.show();
    // Index 2 in the list is grid row 3, since row 0 holds the headings.
    Zone(1)[2]->SetWarning(noCID, true);
    qelttest::TFormDriver form(w);
    TNRVColorStringGrid &grid = w.Grid();
    // The second zone adds no lines: its rows share those of the first, and the extra one is the
    // header.
    EXPECT_EQ(grid.RowCount(), Zone(1).size() + 1);
    EXPECT_EQ(grid.Cells(1, 0), "Printer/VQB");
    // Qt's setCurrentCell takes row then column, whereas Cells takes column then row, so (3, 4)
    // here and Cells(4, 3) below are the same cell.
    grid.setCurrentCell(3, 4); // row 3, the CID column: the flag clears and the CID editor opens
    EXPECT_FALSE(Zone(1)[2]->GetWarning(noCID));
    auto &cid = form.Find<TPropBaseEditor>("fPropCIDEditor");
    ASSERT_TRUE(cid.isVisible());
    form.Type("fPropCIDEditor", "321");
    form.Leave("fPropCIDEditor");
    EXPECT_EQ(Zone(1)[2]->GetCID(), "321");
    EXPECT_EQ(Zone(2)[2]->GetCID(), "321");
    EXPECT_EQ(grid.Cells(4, 3), "321");
    grid.setCurrentCell(1, 0); // the event column: no editor
    EXPECT_FALSE(cid.isVisible());
}

TEST_F(NotificationFormsTest, InspectorGivesIPAccountRowsTheirFrame)
{
    THelpAddress address(World.Files(), qelttest::HelpDir());
    TFormObjectInspector inspector(address, Prompt, TInspectorServices{});
    inspector.show();
    TPropNotification &row = *Zone(1)[0];
    inspector.Model().SetProp(&row);
    int at = -1;
    for (int r = 0; r < inspector.Model().PropCount(); ++r)
        if (inspector.Model().GetPropName(r) == "IP_Account")
            at = r;
    ASSERT_GE(at, 0);
    qelttest::TFormDriver form(inspector);
    // The frame already exists in the inspector but stays hidden until the IP_Account row is
    // selected.
    EXPECT_FALSE(form.Find<TPropFrameIPAccounts>("PropFrameIPAccounts").isVisible());
    inspector.Model().SelectCell(at);
    ASSERT_TRUE(form.Find<TPropFrameIPAccounts>("PropFrameIPAccounts").isVisible());
    form.Click("SpeedButton5"); // all eight down: 5 goes up
    EXPECT_EQ(row.GetIP_Account(), "1,2,3,4,6,7,8");
}
