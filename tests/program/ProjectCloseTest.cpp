// The state after Project > Close: nothing to save, no communication, and no project file written
// again, not even at Exit.
#include "ProgramFixture.h"

#include "main/MainWindowModel.h"
#include "support/TestFiles.h"

#include <QAction>

namespace qeltprogram {
namespace {

TEST_F(ProgramTest, AfterCloseNothingSavesOrCommunicatesAndExitLeavesTheProjectFile)
{
    ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
    const QString panel = AddPanel({"Alpha"});
    ClickNode({"Alpha", panel, "Contact"});
    ASSERT_TRUE(MenuAvailable({"Project", "Save"}));
    ASSERT_TRUE(MenuAvailable({"Communication", "Connect"}));

    Menu({"Project", "Close"});
    EXPECT_FALSE(MenuAvailable({"Project", "Save"}));
    EXPECT_FALSE(MenuAvailable({"Project", "Save As"}));
    ASSERT_NE(MenuItem({"Communication"}), nullptr);
    EXPECT_FALSE(MenuItem({"Communication"})->isVisible());

    // An edit made to the file meanwhile is kept: nothing writes a project file with no project open.
    const QString file = Data("Projects/Alpha/01_00_00/Project.XML");
    const QByteArray edited = qelttest::ReadWholeFile(file) + "<!-- edited -->\r\n";
    qelttest::WriteWholeFile(file, edited);
    Exit();
    EXPECT_EQ(qelttest::ReadWholeFile(file), edited);
}

} // namespace
} // namespace qeltprogram
