// The correlation and user-key editor windows offscreen: their captions, the group's values typed in
// and the reset option coming up with "Reset", the key buttons and the function list by keys, a
// group added by double click and removed with Delete, and the last key kept through a real close.
#include "RelationFixture.h"

#include "editors/forms/CorrelationForm.h"
#include "editors/forms/UserKeyForm.h"
#include "foundation/HelpViewer.h"
#include "support/FormDriver.h"
#include "support/ScriptedDialogs.h"

#include <vector>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace qelttest;

namespace {

// Stands in for the help viewer and opens nothing: topics and context numbers are appended in call
// order, so a test can check both which help was asked for and how often.
class TNoHelp final : public IHelpViewer
{
public:
    void ShowHelp(const QString &aTopic) override { Topics << aTopic; }
    void ShowLastHelpTopic() override {}
    void ShowHelpContext(int aContext) override { Contexts.push_back(aContext); }
    QStringList Topics;
    std::vector<int> Contexts;
};

// Each test gets a fresh Panel from the base SetUp. The help recorder and the temporary directory
// are shared by the contexts a test builds, and the prompt by its contexts and models.
class RelationEditorsFormTest : public RelationTest
{
protected:
    // aLast is the number of the correlation or key to open on, counted from 1. FORMS.INI lies in
    // the temporary directory, so form settings don't carry over between tests. 77 is just a
    // recognisable help context that the btnHelp check looks for.
    TRelationEditorContext Context(int aLast, TAuthority aRole = Administrator)
    {
        return {*Panel, aRole, KAV_NRV, aLast, Dir.filePath("FORMS.INI"), 77, Help, Prompt};
    }
    // Start comes before show, as a window needs to be on screen before the tests go on: isVisible
    // on a child is false while its window is hidden, and the mouse clicks need laid-out widgets.
    template <class TForm>
    void Show(TForm &aForm)
    {
        aForm.Start();
        aForm.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&aForm));
    }
    // Double-clicks the source row whose text in column aColumn is aText.
    static void DoubleClickRow(TRelationListView &aList, int aColumn, const QString &aText)
    {
        for (int i = 0; i < aList.topLevelItemCount(); ++i)
            if (aList.topLevelItem(i)->text(aColumn) == aText) {
                // The old selection goes first so that the double click acts on this row alone.
                // The signal is emitted directly, and the loop ends right after it because a slot
                // may change the list being walked.
                aList.clearSelection();
                aList.topLevelItem(i)->setSelected(true);
                Q_EMIT aList.itemDoubleClicked(aList.topLevelItem(i), 0);
                return;
            }
        ADD_FAILURE() << "no row " << aText.toStdString();
    }

    QTemporaryDir Dir;
    TNoHelp Help;
    TScriptedDialogRunner Dialogs;
};

TEST_F(RelationEditorsFormTest, CorrelationValuesByKeysAndTheResetOption)
{
    Panel->GetPropPanel()->SetEvent_Notification(enZoneDevice);
    TCorrelationModel model(*Panel, true, KAV_NRV, Prompt, 2);
    TFormCorrelation form(model, Context(2));
    Show(form);
    TFormDriver f(form);
    EXPECT_EQ(form.windowTitle(), "Correlations");
    EXPECT_EQ(f.Find<QLabel>("lblSourceName").text(), "Available inputs and outputs");
    EXPECT_EQ(f.Find<QLabel>("lblEventNotificationHeader").text(), "Event notifications ");
    EXPECT_FALSE(f.Find<QGroupBox>("grpResetOption").isVisible());
    auto &count = f.Find<QSpinBox>("edtActivationCount");
    // With no inputs in the group yet, the count cannot go above 1.
    EXPECT_EQ(count.maximum(), 1);

    DoubleClickRow(form.List(rvSourceInputs), 5, "Reset"); // an event's name is its message line 1
    DoubleClickRow(form.List(rvSourceInputs), 3, "1");     // zone 1
    EXPECT_TRUE(f.Find<QGroupBox>("grpResetOption").isVisible());
    EXPECT_TRUE(f.Find<QRadioButton>("rbResetActivate").isChecked());
    // The two rows just added, the event and the zone, raise the limit from 1 to 2.
    EXPECT_EQ(count.maximum(), 2);
    f.Type("edtActivationCount", "2");
    // The form was opened on correlation 2 and the panel counts from 0, so index 1 is the one
    // edited.
    EXPECT_EQ(Panel->GetCorrelation(1)->GetActivation_Count(), 2);
    // "Restore" lowers the count to what the inputs allow.
    QTest::mouseClick(&f.Find<QRadioButton>("rbResetRestore"), Qt::LeftButton);
    EXPECT_EQ(count.value(), 1);
    // The lowered count must reach the panel object too, not only the spin box.
    EXPECT_EQ(Panel->GetCorrelation(1)->GetActivation_Count(), 1);
    f.Type("edtDelay", "45");
    EXPECT_EQ(Panel->GetCorrelation(1)->GetDelay(), 45);
    f.Click("btnHelp");
    EXPECT_EQ(Help.Contexts, std::vector<int>{77});
}

TEST_F(RelationEditorsFormTest, UserKeysByButtonsKeysAndDoubleClicks)
{
    TUserKeyModel model(*Panel, true, KAV_NRV, Prompt, 2);
    TFormUserKeys form(model, Context(2));
    Show(form);
    TFormDriver f(form);
    EXPECT_EQ(form.windowTitle(), "User Keys");
    EXPECT_TRUE(f.Find<QToolButton>("sbUserKey2").isChecked());
    EXPECT_FALSE(f.Find<QWidget>("btnMultiSelectEvents").isVisible());
    EXPECT_FALSE(f.Find<QWidget>("pnlBottomLeft").isVisible());
    EXPECT_FALSE(f.Find<QWidget>("pnlTopLeft").isEnabled()) << "a key without a function takes no groups";

    QTest::mouseClick(&f.Find<QToolButton>("sbUserKey1"), Qt::LeftButton);
    // Key numbers start at 1 while GetUserKey starts at 0, so key 1 is read below as
    // GetUserKey(0).
    EXPECT_EQ(model.RelationNum(), 1);
    auto &function = f.Find<QComboBox>("cbxUserKeyFunction");
    function.setFocus();
    QTest::keyClick(&function, Qt::Key_Down); // None → Activate
    QTest::keyClick(&function, Qt::Key_Down); // → Disable (no groups yet: no question)
    EXPECT_EQ(Panel->GetUserKey(0)->GetUser_Key_Function(), ufDisable);
    EXPECT_TRUE(f.Find<QWidget>("pnlTopLeft").isEnabled());

    DoubleClickRow(form.List(rvSourceInputs), 0, "004");
    TRelationListView &items = form.List(rvDestinationInputs);
    ASSERT_EQ(items.topLevelItemCount(), 1);
    EXPECT_EQ(items.topLevelItem(0)->text(2), "Members");
    // Group n is bit n - 1 of a hexadecimal mask: group 4 gives 1 << 3, which is "8".
    EXPECT_EQ(Panel->GetUserKey(0)->GetCorrelation_Devices(), "8");
    // Clicking the row brings the option list over it; "Group" moves the bit.
    QTest::mouseClick(items.viewport(), Qt::LeftButton, {}, items.visualItemRect(items.topLevelItem(0)).center());
    auto &option = f.Find<QComboBox>("cbxKeyOption");
    ASSERT_TRUE(option.isVisible());
    option.setCurrentIndex(1);
    // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the test has
    // to emit it for the form to react.
    Q_EMIT option.activated(1);
    EXPECT_EQ(Panel->GetUserKey(0)->GetCorrelation_Groups(), "8");
    items.setFocus();
    items.topLevelItem(0)->setSelected(true);
    QTest::keyClick(&items, Qt::Key_Delete);
    EXPECT_EQ(items.topLevelItemCount(), 0);
    // Lowest returns 0 for a set without members, so this checks for emptiness without depending
    // on how the mask is written.
    EXPECT_EQ(TMemberSet(Panel->GetUserKey(0)->GetCorrelation_Groups(), 200).Lowest(), 0);
}

TEST_F(RelationEditorsFormTest, ClosingKeepsTheKeyAndSwitchesEmptyKeysOff)
{
    Panel->GetUserKey(1)->SetUser_Key_Function(ufActivate); // empty: switched off at close
    // The handler is registered before the editor is shown, since the call returns only once the
    // window has closed. It switches to key 2 before closing.
    Dialogs.On("FormUserKeys", [](QDialog &d) {
        QTest::mouseClick(&TFormDriver(d).Find<QToolButton>("sbUserKey2"), Qt::LeftButton);
        TFormDriver(d).Click("BitBtnClose");
    });
    // Opened on key 1, the editor returns 2, the key selected when it closed.
    EXPECT_EQ(ShowUserKeyEditor(Context(1)), 2);
    EXPECT_EQ(Panel->GetUserKey(1)->GetUser_Key_Function(), ufNone);
    EXPECT_EQ(Panel->GetPropPanel()->GetUser_Key_2_Enabled(), No);
    Dialogs.On("FormCorrelation", [](QDialog &d) { TFormDriver(d).Click("BitBtnClose"); });
    // 0 names no correlation, so the editor opens on the first one and returns 1.
    EXPECT_EQ(ShowCorrelationEditor(Context(0)), 1);
}

} // namespace
