// Starting and ending the program: the first start and its administrator, a project made and kept
// across an exit and the next start; the status a start without a user ends with.
#include "ProgramFixture.h"

#include "main/MainWindowModel.h"
#include "main/forms/ProgramEntry.h"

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

// A start that ends without a user: the user's Cancel of the logon is a choice, and the process ends
// with status 0; three invalid logons (the conventional edition's) are a refused start, and it ends
// with a status that says so, for the script or service that started it.
TEST_F(ProgramTest, AStartWithoutAUserEndsWithTheStatusOfWhyItEnded)
{
    Edition(QStringLiteral("qelt-classic")); // a name outside the table: the conventional edition, three logons
    ASSERT_NO_FATAL_FAILURE(FirstStart());
    ASSERT_NO_FATAL_FAILURE(Exit());
    const struct
    {
        const char *Name;
        int InvalidLogons; // none: Cancel
        int Status;
    } cases[] = {{"cancelled", 0, 0}, {"three invalid logons", 3, kExitRefused}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.InvalidLogons == 0)
            On("FormLogon", [](QDialog &d) { qelttest::TFormDriver(d).Click("BitBtnCancel"); });
        for (int i = 0; i < c.InvalidLogons; ++i)
            On("FormLogon", [](QDialog &d) {
                qelttest::TFormDriver form(d);
                form.Type("meUserID", kAdmin);
                form.Type("mePassword", "not the password");
                form.Click("BitBtnOk");
            });
        EXPECT_FALSE(Start());
        EXPECT_TRUE(ShownWindows().isEmpty()) << ShownWindows().join(", ").toStdString();
        EXPECT_EQ(Finish(), c.Status);
        Answers().TakeBoxes();
    }
}

} // namespace
} // namespace qeltprogram
