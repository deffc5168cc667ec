// Exit ends the program whatever is open: the communication status window, the inspector's pane
// floated off the main window. (Exit() checks that no window of the program is left.)
#include "ProgramFixture.h"

#include "editors/ObjectInspectorModel.h"
#include "editors/forms/ObjectInspectorForm.h"
#include "main/MainWindowModel.h"

#include <QTest>

namespace qeltprogram {
namespace {

TEST_F(ProgramTest, ExitWithTheCommunicationStatusWindowOpenEndsTheRun)
{
    ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
    AddPanel({"Alpha"});
    // A connection attempt shows the status window; the new panel's line is not there.
    Answers().Pass(QStringLiteral("FormWaiting"));
    Menu({"Communication", "Connect"});
    ASSERT_TRUE(WaitUntil([] { return ShownWindows().contains(QStringLiteral("CommStatusForm")); }, kGuardMs))
        << ShownWindows().join(", ").toStdString();
    Exit();
    // The next start is not refused.
    ASSERT_NO_FATAL_FAILURE(StartAs());
    Exit();
}

TEST_F(ProgramTest, ExitWithTheInspectorFloatedEndsTheRun)
{
    ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
    const QString panel = AddPanel({"Alpha"});
    ClickNode({"Alpha", panel, "Contact"});
    ASSERT_TRUE(Inspector().isVisible());
    // A click on the help pane's caption floats it off the inspector.
    qelttest::TFormDriver(Inspector()).Press("pnlHelpDesc");
    ASSERT_TRUE(WaitUntil([] { return ShownWindows().contains(QStringLiteral("FormWebHelp")); }))
        << ShownWindows().join(", ").toStdString();
    Exit();
    ASSERT_NO_FATAL_FAILURE(StartAs());
    Exit();
}

} // namespace
} // namespace qeltprogram
