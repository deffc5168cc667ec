// Starting and ending the program: the first start and its administrator, a project made and kept
// across an exit and the next start.
#include "ProgramFixture.h"

#include "main/MainWindowModel.h"

#include <QTreeWidget>

namespace qeltprogram {
namespace {

TEST_F(ProgramTest, AFirstStartsProjectIsThereAfterExitAndTheNextStart)
{
    ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
    ASSERT_NE(Node({"Alpha"}), nullptr);
    EXPECT_TRUE(QFileInfo::exists(Data("Projects/Alpha/01_00_00/Project.XML")));
    ASSERT_NO_FATAL_FAILURE(Exit());

    ASSERT_NO_FATAL_FAILURE(StartAs());
    EXPECT_FALSE(Model().ProjectViewVisible()) << "no project is open after a start";
    On("FormProject", [](QDialog &d) {
        qelttest::TFormDriver form(d);
        auto &projects = form.Find<QTreeWidget>("lvProject");
        ASSERT_EQ(projects.topLevelItemCount(), 1);
        EXPECT_EQ(projects.topLevelItem(0)->text(0), "Alpha");
        projects.setCurrentItem(projects.topLevelItem(0));
        form.Click("btnOpenProject");
    });
    Menu({"Project", "Open..."});
    ASSERT_TRUE(WaitUntil([this] { return Model().ProjectViewVisible(); }));
    EXPECT_NE(Node({"Alpha"}), nullptr);
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace
} // namespace qeltprogram
