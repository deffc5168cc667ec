// The project commands with their hooks bound as the program binds them, over the panel view and a
// real project: Save As leaves the open panel editing the new version's file (the old version keeps
// its bytes), and a new panel whose name already has a panel file is refused with its message.
#include "PanelOpeningFixture.h"

#include "main/ProjectMenu.h"
#include "main/ProjectMenuBinding.h"
#include "panels/KAVPanel.h"
#include "users/PanelTemplateModel.h"
#include "users/ProjectManagerModel.h"
#include "users/SaveAsModel.h"

namespace {

using qelttest::PanelOpeningTest;

// Drives the bound project commands by name through the window model and judges them by the files
// they leave on disk. The fixture builds the menu over the window and project of the panel-opening
// fixture, then binds it to the panel view, templates and inspector; teardown undoes this in
// reverse. Save As is answered by a function that the test sets, while the manager and template
// dialogs count as cancelled.
class TSaveAsOnly final : public IProjectMenuDialogs
{
public:
    std::function<bool(TSaveAsModel &)> SaveAs;
    bool RunProjectManager(TProjectManagerModel &) override { return false; }
    bool RunSaveAs(TSaveAsModel &m) override { return SaveAs && SaveAs(m); }
    bool RunTemplates(TPanelTemplateModel &) override { return false; }
    // There is no harmless reference to return, so a command that asks for these dialogs ends the
    // test run at once.
    IProjectDialogs &ProjectDialogs() override { std::abort(); }
};

class ProjectMenuBinding : public PanelOpeningTest
{
protected:
    void SetUp() override
    {
        PanelOpeningTest::SetUp();
        Menu = std::make_unique<TProjectMenu>(
            TProjectMenuEnvironment{*Window, Files(), Project, Users, Prompt, Dialogs, Current, ExportAll});
        BindProjectMenu(*Menu, {.View = *View,
                                .Project = Project,
                                .Files = Files(),
                                .Templates = Templates,
                                .Prompt = Prompt,
                                .Channel = KAV_NRV,
                                .Inspector = Inspector.get()});
        // The menu was given this variable by reference, so it sees the name although it is set
        // after construction; no project manager runs here to set it.
        Current = QStringLiteral("Sim");
    }
    void TearDown() override
    {
        // Unbinding needs the menu alive, and both steps come before the base teardown because the
        // menu refers to the fixture's window and project.
        UnbindProjectMenu(*Menu);
        Menu.reset();
        PanelOpeningTest::TearDown();
    }

    TSaveAsOnly Dialogs;
    QString Current;
    bool ExportAll = false;
    std::unique_ptr<TProjectMenu> Menu;
};

TEST_F(ProjectMenuBinding, AfterSaveAsThePanelEditsTheNewVersionOnly)
{
    AddPanel("Lobby", WXLB);
    Window->ShowProjectView();
    Build();
    Select(Node("Lobby"));
    ASSERT_NE(dynamic_cast<TKAVPanel *>(Window->Panel()), nullptr);
    // Kept before the save, since the same call gives the new version's path afterwards.
    const QString oldFile = Files().GetPanelFileName(QStringLiteral("Lobby"));

    Dialogs.SaveAs = [](TSaveAsModel &m) {
        m.Shown();
        m.SetValue(TSaveAsModel::vpMajor, 2);
        return m.OkClick() == TDialogEnd::deOk;
    };
    Window->Command(QStringLiteral("mnuSaveAs"));
    const QString newFile = Files().GetPanelFileName(QStringLiteral("Lobby"));
    ASSERT_NE(newFile, oldFile) << "the project now opens version 2";
    ASSERT_TRUE(QFileInfo::exists(newFile));
    // Read after Save As but before the edit, so the later comparison isolates what saving the
    // open panel writes.
    const QByteArray oldBytes = qelttest::ReadWholeFile(oldFile);

    auto *panel = dynamic_cast<TKAVPanel *>(Window->Panel());
    ASSERT_NE(panel, nullptr) << "the panel is open again";
    panel->GetPropTCPIP()->SetIP1(10);
    ASSERT_TRUE(Window->SaveOpenPanels(TAfterSave::KeepOpen).isEmpty());
    EXPECT_EQ(qelttest::ReadWholeFile(oldFile), oldBytes) << "the saved version is never written again";
    EXPECT_NE(qelttest::ReadWholeFile(newFile), qelttest::ReadWholeFile(oldFile));
}

TEST_F(ProjectMenuBinding, ANewPanelWhoseFileExistsIsRefusedWithItsMessage)
{
    Window->ShowProjectView();
    Build();
    Select(&Window->Tree().Root());
    const int counter = Project.GetPanelCounter(); // the counter moves on; the next add takes the one after
    // If the counter call returned 1, the next add would take PANEL2, so the stray file is put
    // under that name.
    const QString next = QStringLiteral("PANEL%1").arg(counter + 1);
    qelttest::WriteWholeFile(Files().GetPanelFileName(next), "a stray file");
    Window->Command(QStringLiteral("mnuAddKAVExtended"));
    RunPosted();
    EXPECT_EQ(Project.NumRegion(), 0) << "nothing added";
    EXPECT_EQ(Prompt.Errors, QStringList{"Panel name must be unique"});
    EXPECT_EQ(qelttest::ReadWholeFile(Files().GetPanelFileName(next)), "a stray file");
}

} // namespace
