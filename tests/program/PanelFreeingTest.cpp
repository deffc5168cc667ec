// A panel shown in the inspector and then freed by the program: opening a project (the open one
// too), closing and opening, a panel made from a template, deleting the shown panel. Nothing keeps
// showing an object of the panel that went (after a delete the project is shown), and the next click
// shows what it names.
#include "ProgramFixture.h"

#include "editors/ObjectInspectorModel.h"
#include "editors/forms/ObjectInspectorForm.h"
#include "main/MainWindowModel.h"
#include "main/forms/QELTForm.h"
#include "panels/PanelBase.h"
#include "property_model/PropertyProject.h"

#include <QStatusBar>
#include <QTreeWidget>

namespace qeltprogram {
namespace {

class PanelFreeing : public ProgramTest
{
protected:
    // A first start with project "Alpha" and an addressable panel on show in the inspector.
    void ShowPanel()
    {
        ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
        fPanel = AddPanel({"Alpha"});
        ASSERT_FALSE(fPanel.isEmpty());
        ASSERT_FALSE(Inspected().isEmpty()) << "the inspector shows the panel";
        ClickNode({"Alpha", fPanel, "Contact"});
        ASSERT_FALSE(Inspected().isEmpty());
    }
    // A click on the panel's Contact node shows it again from its file.
    void ShowsThePanelAgain()
    {
        ClickNode({"Alpha", fPanel, "Contact"});
        ASSERT_NE(Model().Panel(), nullptr)
            << Answers().Boxes.join(" | ").toStdString() << " ran " << Answers().Ran.join(",").toStdString();
        EXPECT_EQ(Model().Panel()->PanelName(), fPanel);
        EXPECT_FALSE(Inspected().isEmpty());
    }

    QString fPanel;
};

TEST_F(PanelFreeing, OpeningTheOpenProjectAgain)
{
    ASSERT_NO_FATAL_FAILURE(ShowPanel());
    ASSERT_NO_FATAL_FAILURE(OpenProject("Alpha"));
    EXPECT_EQ(Model().Panel(), nullptr);
    ASSERT_NO_FATAL_FAILURE(ShowsThePanelAgain());
    Exit();
}

TEST_F(PanelFreeing, ClosingThenOpening)
{
    ASSERT_NO_FATAL_FAILURE(ShowPanel());
    Menu({"Project", "Close"});
    EXPECT_EQ(Model().Panel(), nullptr);
    EXPECT_TRUE(Inspected().isEmpty());
    EXPECT_FALSE(Inspector().isVisible()) << "the closed project's view leaves no inspector";
    ASSERT_NO_FATAL_FAILURE(OpenProject("Alpha"));
    ASSERT_NO_FATAL_FAILURE(ShowsThePanelAgain());
    Exit();
}

TEST_F(PanelFreeing, CreatingFromATemplateTwice)
{
    ASSERT_NO_FATAL_FAILURE(ShowPanel());
    On("FormPanel", [](QDialog &d) {
        qelttest::TFormDriver form(d);
        form.Type("EditPanelName", "Lobby");
        form.Click("BitBtnSaveAs");
    });
    Popup({"Alpha", fPanel}, {"Save As Template"});
    for (int round = 0; round < 2; ++round) {
        ClickNode({"Alpha", fPanel, "Contact"});
        ASSERT_FALSE(Inspected().isEmpty());
        On("FormPanel", [](QDialog &d) {
            qelttest::TFormDriver form(d);
            auto &list = form.Find<QTreeWidget>("lvPanel");
            ASSERT_EQ(list.topLevelItemCount(), 1);
            list.setCurrentItem(list.topLevelItem(0));
            form.Click("BitBtnCreate");
        });
        Popup({"Alpha"}, {"Create From Template"});
        ASSERT_TRUE(WaitUntil([this] { return Model().Panel() != nullptr; }));
        EXPECT_NE(Model().Panel()->PanelName(), fPanel) << "the new panel is the one shown";
    }
    EXPECT_EQ(Node({"Alpha"})->childCount(), 3);
    ASSERT_NO_FATAL_FAILURE(ShowsThePanelAgain());
    Exit();
}

TEST_F(PanelFreeing, DeletingTheShownPanel)
{
    ASSERT_NO_FATAL_FAILURE(ShowPanel());
    const QString kept = AddPanel({"Alpha"});
    ClickNode({"Alpha", fPanel, "Contact"});
    ASSERT_FALSE(Inspected().isEmpty());
    Answer(QMessageBox::Yes);
    Menu({"Configure", "Delete"});
    EXPECT_EQ(Node({"Alpha", fPanel}), nullptr);
    EXPECT_EQ(Model().Panel(), nullptr);
    // Nothing of the deleted panel is offered for editing: the root is selected and shown, the
    // project in the inspector and named in the status bar.
    EXPECT_EQ(Model().Tree().Selected(), &Model().Tree().Root());
    ASSERT_EQ(Inspected().size(), 1);
    EXPECT_NE(dynamic_cast<TPropProject *>(Inspected()[0]), nullptr);
    EXPECT_TRUE(Inspector().isVisible());
    EXPECT_EQ(Window().statusBar()->currentMessage().toStdString(), " Project:  Alpha");
    // The next click shows the panel it names.
    ClickNode({"Alpha", kept, "Contact"});
    ASSERT_NE(Model().Panel(), nullptr);
    EXPECT_EQ(Model().Panel()->PanelName(), kept);
    EXPECT_FALSE(Inspected().isEmpty());
    Exit();
}

} // namespace
} // namespace qeltprogram
