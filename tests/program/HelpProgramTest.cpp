// Help in the running program with no project open: Help > Help Topics and F1 show the help
// contents in a window of their own (the help pane belongs to the project view, which is hidden).
#include "ProgramFixture.h"

#include "foundation/KAVFiles.h"
#include "foundation/QELTGlobal.h"
#include "foundation/forms/WebHelpForm.h"
#include "main/MainWindowModel.h"
#include "main/forms/QELTForm.h"

#include <QApplication>
#include <QTest>

namespace qeltprogram {
namespace {

TEST_F(ProgramTest, HelpTopicsAndF1WithNoProjectOpenShowTheContentsInAWindowOfTheirOwn)
{
    ASSERT_NO_FATAL_FAILURE(FirstStart()); // the project manager closed: no project open
    ASSERT_FALSE(Model().ProjectViewVisible());
    ASSERT_EQ(ShownFullHelp(), nullptr);

    Menu({"Help", "Help Topics"});
    ASSERT_TRUE(WaitUntil([] { return ShownFullHelp() != nullptr; })) << ShownWindows().join(", ").toStdString();
    EXPECT_EQ(ShownFullHelp()->Model().LastHelpTopic(), KAVFiles->HelpFile()) << "the contents";
    EXPECT_TRUE(ShownFullHelp()->isWindow());

    ShownFullHelp()->close();
    ASSERT_EQ(ShownFullHelp(), nullptr);
    QTest::keyClick(&Window(), Qt::Key_F1);
    ASSERT_TRUE(WaitUntil([] { return ShownFullHelp() != nullptr; })) << "F1 shows them again";
    EXPECT_EQ(ShownFullHelp()->Model().LastHelpTopic(), KAVFiles->HelpFile());
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace
} // namespace qeltprogram
