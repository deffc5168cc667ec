// A project built by a technician (region, site, addressable panel) and edits made in the
// inspector, kept across Save, Close and Open, and across an exit and the next start.
#include "ProgramFixture.h"

#include "main/MainWindowModel.h"
#include "support/TestFiles.h"

#include <QTreeWidget>

namespace qeltprogram {
namespace {

TEST_F(ProgramTest, InspectorEditsAreKeptAcrossCloseOpenAndARestart)
{
    ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
    Popup({"Alpha"}, {"Add Region"});
    ASSERT_NE(Node({"Alpha", "Region 1"}), nullptr);
    Popup({"Alpha", "Region 1"}, {"Add Site"});
    ASSERT_NE(Node({"Alpha", "Region 1", "Site 1"}), nullptr);
    const QString panel = AddPanel({"Alpha", "Region 1", "Site 1"}, "QYXF");
    ASSERT_FALSE(panel.isEmpty());
    const QStringList contact{"Alpha", "Region 1", "Site 1", panel, "Contact"};
    ClickNode(contact);
    ASSERT_NO_FATAL_FAILURE(EditRow("Contact_Name", "Dana Reyes"));
    ASSERT_NO_FATAL_FAILURE(EditRow("City", "Springfield"));
    // An edit on another node, then Save.
    ClickNode({"Alpha", "Region 1", "Site 1", panel});
    ASSERT_NO_FATAL_FAILURE(EditRow("AC_Fail_Delay", "6"));
    const QString delay = RowText("AC_Fail_Delay");
    EXPECT_NE(delay, "3 hours") << "the new panel's delay changed";
    Menu({"Project", "Save"});

    Menu({"Project", "Close"});
    ASSERT_NO_FATAL_FAILURE(OpenProject("Alpha"));
    ClickNode(contact);
    EXPECT_EQ(RowText("Contact_Name"), "Dana Reyes");
    EXPECT_EQ(RowText("City"), "Springfield");
    // Edited after the open and never saved by hand: the exit keeps it.
    ASSERT_NO_FATAL_FAILURE(EditRow("Phone", "555-0199"));
    Exit();

    ASSERT_NO_FATAL_FAILURE(StartAs());
    ASSERT_NO_FATAL_FAILURE(OpenProject("Alpha"));
    ClickNode(contact);
    EXPECT_EQ(RowText("Contact_Name"), "Dana Reyes");
    EXPECT_EQ(RowText("Phone"), "555-0199");
    ClickNode({"Alpha", "Region 1", "Site 1", panel});
    EXPECT_EQ(RowText("AC_Fail_Delay"), delay);
    Exit();
}

// The project's own details edited and the project closed at once: Close keeps them as Exit does.
TEST_F(ProgramTest, CloseKeepsTheProjectsDetails)
{
    ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
    ClickNode({"Alpha"});
    ASSERT_NO_FATAL_FAILURE(EditRow("City", "Springfield"));
    Menu({"Project", "Close"});
    EXPECT_TRUE(qelttest::ReadWholeFile(Data("Projects/Alpha/01_00_00/Project.XML")).contains("Springfield"));
    ASSERT_NO_FATAL_FAILURE(OpenProject("Alpha"));
    ClickNode({"Alpha"});
    EXPECT_EQ(RowText("City"), "Springfield");
    Exit();
}

} // namespace
} // namespace qeltprogram
