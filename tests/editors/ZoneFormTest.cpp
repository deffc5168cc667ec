// The zone editor window offscreen: its captions and states, drag and drop from the source list to
// the zone (refused for an operator), renaming in place by keys, and its layout kept in FORMS.INI
// through a real close.
#include "RelationFixture.h"

#include "editors/forms/ZoneForm.h"
#include "foundation/HelpViewer.h"
#include "support/FormDriver.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"

#include <vector>
#include <QComboBox>
#include <QDropEvent>
#include <QMimeData>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>

using namespace qelttest;

namespace {

// Records each requested topic and context number instead of opening anything, so a test can
// compare the exact list of requests. ShowLastHelpTopic leaves no trace here.
class TNoHelp final : public IHelpViewer
{
public:
    void ShowHelp(const QString &aTopic) override { Topics << aTopic; }
    void ShowLastHelpTopic() override {}
    void ShowHelpContext(int aContext) override { Contexts.push_back(aContext); }
    QStringList Topics;
    std::vector<int> Contexts;
};

// gtest builds a new fixture for every test, so each one starts with its own empty temporary
// directory and its own help record. The windows are locals of the tests and are therefore
// destroyed before these members, which their context refers to.
class ZoneFormTest : public RelationTest
{
protected:
    // The context is filled by position, so these values must stay in the field order of
    // TZoneEditorContext. FORMS.INI lies in the fixture's directory: two calls within one test
    // share a layout, two tests never do.
    TZoneEditorContext Context(TAuthority aRole = Administrator, int aLastSelZone = 2)
    {
        return {*Panel, aRole, KAV_NRV, aLastSelZone, Dir.filePath("FORMS.INI"), TZoneModel::kHelpContext,
                Help,   Prompt};
    }
    // The form works on *Model, and the assignment below releases the model of an earlier call. A
    // form from that call must therefore be gone before this is called again.
    std::unique_ptr<TFormZone> OpenForm(TAuthority aRole = Administrator, int aLastSelZone = 2)
    {
        // The model gets only the yes or no that MayEdit draws from the role, while the context
        // below carries the role itself. Both must come from the same aRole and zone, or window
        // and model would disagree.
        Model =
            std::make_unique<TZoneModel>(*Panel, TRelationModel::MayEdit(aRole), KAV_NRV, Prompt, aLastSelZone);
        auto form = std::make_unique<TFormZone>(*Model, Context(aRole, aLastSelZone));
        form->Start();
        form->show();
        // isVisible is true only when the widget and its parents are shown, so the visibility
        // checks in the tests depend on this wait.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        return form;
    }
    // Selects row aRow of a list by a click, then drops the list's drag data on the destination
    // inputs; true when the destination took it.
    bool DragRow(TFormZone &aForm, int aRow)
    {
        TRelationListView &source = aForm.List(rvSourceInputs);
        // aRow must be an existing row: topLevelItem returns null outside the list, and the item
        // is used unchecked below.
        QTreeWidgetItem *item = source.topLevelItem(aRow);
        source.clearSelection();
        item->setSelected(true); // as a click on the row selects it
        // The events below carry only a raw pointer to this data, so it has to live until both
        // have been delivered.
        std::unique_ptr<QMimeData> data(source.DragData());
        TRelationListView &target = aForm.List(rvDestinationInputs);
        const QPoint at = target.viewport()->rect().center();
        // The enter event has to go first: Qt passes a drop on to the widget that accepted the
        // preceding drag enter. Both are sent to the viewport, which is where a scroll area
        // receives drag events.
        QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target.viewport(), &enter);
        QDropEvent drop(QPointF(at), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target.viewport(), &drop);
        // sendEvent returns after the handlers have run, and a drop event starts out ignored, so
        // true here means that a handler accepted it.
        return drop.isAccepted();
    }

    QTemporaryDir Dir;
    TNoHelp Help;
    TScriptedDialogRunner Dialogs;
};

TEST_F(ZoneFormTest, ShowsTheZoneWithItsCaptionsAndStates)
{
    auto form = OpenForm();
    TFormDriver f(*form);
    EXPECT_EQ(form->windowTitle(), "Zones");
    EXPECT_EQ(f.Find<QLabel>("lblSourceName").text(), "Available inputs");
    EXPECT_EQ(f.Find<QLabel>("lblDragAndDrop").text(), "Drag and drop available inputs to zones");
    EXPECT_EQ(f.Find<QLabel>("lblDestinationName").text(), "Zones");
    EXPECT_EQ(f.Find<QLabel>("lblEventNotificationHeader").text(), "Properties/ Event notifications for zone ");
    EXPECT_EQ(f.Find<QLabel>("lblZoneValue").text(), "2");
    EXPECT_FALSE(f.Find<QWidget>("pnlBottomLeft").isEnabled());
    EXPECT_FALSE(f.Find<QWidget>("pnlBottomRight").isEnabled());
    EXPECT_FALSE(f.Find<QWidget>("cbxInputEvent").isVisible());
    EXPECT_FALSE(f.Find<QWidget>("cbxInputZone").isVisible());
    EXPECT_TRUE(f.Find<QWidget>("CheckBox4").isVisible());
    EXPECT_FALSE(f.Find<QWidget>("CheckBox5").isVisible());
    auto &type = f.Find<QComboBox>("cbxZoneType");
    EXPECT_EQ(type.count(), 4);
    EXPECT_EQ(type.itemText(3), "Water Flow");
    EXPECT_EQ(f.Find<QLineEdit>("edtMessageLine1").maxLength(), 20);
    EXPECT_GE(form->minimumWidth(), 640);
    f.Click("btnHelp");
    // Comparing the whole vector also proves that one click makes exactly one request.
    EXPECT_EQ(Help.Contexts, std::vector<int>{TZoneModel::kHelpContext});
}

TEST_F(ZoneFormTest, DragAndDropAddsTheDeviceAndAnOperatorsDropIsRefused)
{
    TPropDevice &d = Add(1, 1, KOVA_VQ11);
    TPropDevice &e = Add(1, 2, KOVA_VQ11);
    {
        // This scope ends the administrator's window before the second OpenForm replaces the model
        // under it.
        auto form = OpenForm();
        ASSERT_EQ(form->List(rvSourceInputs).topLevelItemCount(), 2);
        EXPECT_TRUE(DragRow(*form, 0));
        // Membership is a bit mask in which zone n is bit n - 1. Zone 2 gives 1 << 1 = 2, so the
        // value equals the zone number only by coincidence.
        EXPECT_EQ(d.GetZone(), 2);
        EXPECT_EQ(form->List(rvDestinationInputs).topLevelItemCount(), 1);
        // Delete on the destination list removes it again.
        TRelationListView &dest = form->List(rvDestinationInputs);
        dest.topLevelItem(0)->setSelected(true);
        QTest::keyClick(&dest, Qt::Key_Delete);
        EXPECT_EQ(d.GetZone(), 0);
        EXPECT_EQ(dest.topLevelItemCount(), 0);
    }
    auto form = OpenForm(auOperator);
    // Row 1 is the second device, which the administrator's part never moved, so its mask must
    // still be 0.
    EXPECT_FALSE(DragRow(*form, 1));
    EXPECT_EQ(e.GetZone(), 0);
    TFormDriver f(*form);
    EXPECT_FALSE(f.Find<QWidget>("btnAddInput").isEnabled());
    EXPECT_FALSE(f.Find<QWidget>("btnMultiSelectEvents").isEnabled());
    EXPECT_FALSE(f.Find<QWidget>("edtMessageLine1").isEnabled());
}

TEST_F(ZoneFormTest, RenamingInPlaceByKeys)
{
    auto form = OpenForm();
    TFormDriver f(*form);
    auto &selected = f.Find<QTreeWidget>("lvSelectedCorr");
    // Emitting the signal needs no mouse position; column 1 is the name column, the one read back
    // at the end.
    Q_EMIT selected.itemDoubleClicked(selected.topLevelItem(0), 1); // the double click on the row
    auto &editor = f.Find<QLineEdit>("edEditor");
    ASSERT_TRUE(editor.isVisible());
    editor.clear();
    QTest::keyClicks(&editor, "Hall-B #2");
    EXPECT_EQ(editor.text(), "HallB #2"); // "-" is not taken
    QTest::keyClick(&editor, Qt::Key_Return);
    EXPECT_FALSE(editor.isVisible());
    // The name must reach both the panel's zone and the row on display, since either could be
    // updated without the other.
    EXPECT_EQ(Panel->GetPropZone(2)->GetZoneName(), "HallB #2");
    EXPECT_EQ(selected.topLevelItem(0)->text(1), "HallB #2");
}

TEST_F(ZoneFormTest, LayoutRoundTripsThroughFormsIni)
{
    // Starting at 0 makes the height check fail if the script never runs; the same holds for the
    // second opening below.
    int firstHeight = 0;
    // The script is registered before ShowZoneEditor because that call returns only after the
    // window has been closed, here by the script's own click.
    Dialogs.On("FormZone", [&](QDialog &d) {
        firstHeight = d.findChild<QWidget *>("pnlCommand")->height();
        TFormDriver(d).Find<QComboBox>("cbxZoneType");
        // 582 - 170 = 412 goes to the upper part and 170 to the lower one, which is the height
        // expected in the file and on reopening.
        d.findChild<QSplitter *>("splBottom")->setSizes({582 - 170, 170});
        TFormDriver(d).Click("BitBtnClose");
    });
    EXPECT_EQ(ShowZoneEditor(Context(Administrator, 3)), 3);
    EXPECT_GT(firstHeight, 161); // the first opening raised the bottom panel (as far as the lists above allow)
    // Latin-1 maps every byte to one character and leaves line ends alone, so the checks below
    // really see the "\r\n" pairs.
    const QString ini = QString::fromLatin1(ReadWholeFile(Dir.filePath("FORMS.INI")));
    EXPECT_TRUE(ini.startsWith("[TFormZone]\r\nState=0\r\nTop="));
    EXPECT_TRUE(ini.contains("cbxZoneType.ItemIndex=0\r\n"));
    EXPECT_TRUE(ini.contains("lvRelations.ColWidths=80,268,\r\n"));
    EXPECT_TRUE(ini.contains("pnlCommand.Height=170\r\n")) << ini.toStdString();

    int reopened = 0;
    Dialogs.On("FormZone", [&](QDialog &d) {
        reopened = d.findChild<QWidget *>("pnlCommand")->height();
        TFormDriver(d).Click("BitBtnClose");
    });
    ShowZoneEditor(Context(Administrator, 3));
    // Getting 170 back shows that a stored height wins over the raising done at a first opening.
    EXPECT_EQ(reopened, 170);
}

} // namespace
