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

// The full help's own window when it is on screen; null otherwise.
TFormWebHelp *ShownHelpContents()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *help = dynamic_cast<TFormWebHelp *>(w); help && w->objectName() == "FormFullHelp" && w->isVisible())
            return help;
    return nullptr;
}

TEST_F(ProgramTest, HelpTopicsAndF1WithNoProjectOpenShowTheContentsInAWindowOfTheirOwn)
{
    ASSERT_NO_FATAL_FAILURE(FirstStart()); // the project manager closed: no project open
    ASSERT_FALSE(Model().ProjectViewVisible());
    ASSERT_EQ(ShownHelpContents(), nullptr);

    Menu({"Help", "Help Topics"});
    ASSERT_TRUE(WaitUntil([] { return ShownHelpContents() != nullptr; })) << ShownWindows().join(", ").toStdString();
    EXPECT_EQ(ShownHelpContents()->Model().LastHelpTopic(), KAVFiles->HelpFile()) << "the contents";
    EXPECT_TRUE(ShownHelpContents()->isWindow());

    ShownHelpContents()->close();
    ASSERT_EQ(ShownHelpContents(), nullptr);
    QTest::keyClick(&Window(), Qt::Key_F1);
    ASSERT_TRUE(WaitUntil([] { return ShownHelpContents() != nullptr; })) << "F1 shows them again";
    EXPECT_EQ(ShownHelpContents()->Model().LastHelpTopic(), KAVFiles->HelpFile());
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace
} // namespace qeltprogram
