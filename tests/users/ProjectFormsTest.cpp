// The project manager, project-name, save-as and template forms driven by keys and clicks over real
// folders, through the scripted dialog runner and prompt.
#include "ProjectAdminFixture.h"

#include "foundation/HelpAddress.h"
#include "support/FormDriver.h"
#include "support/ScriptedDialogs.h"
#include "users/PanelTemplateModel.h"
#include "users/SaveAsModel.h"
#include "users/forms/PanelForm.h"
#include "users/forms/ProjectForm.h"
#include "users/forms/ProjectNameForm.h"
#include "users/forms/SaveAsForm.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTreeWidget>

namespace {

using qelttest::TFormDriver;

// Works the project dialogs as a user would, by key presses and clicks on widgets found by name. A
// test first registers a handler with fRunner under the form's name, then runs the dialog; the
// handler acts and checks inside the running dialog and ends it with a click. After the run the
// test looks at the model, the prompts and the folders. The handler therefore has to be registered
// before the dialog is run.
class ProjectFormsTest : public ProjectAdminTest
{
protected:
    TScriptedDialogRunner fRunner;
    TFormProjectDialogs fDialogs;
    THelpAddress fHelp{fFiles, fDir.path()};
};

TEST_F(ProjectFormsTest, NameDialogTakesTypedKeysByTheRuleAndRefusesABadPasteWhole)
{
    fRunner.On("FormProjectName", [](QDialog &d) {
        TFormDriver form(d);
        EXPECT_EQ(d.windowTitle(), "Project Name");
        EXPECT_EQ(form.Text("lblProjectName"), "Project Name :");
        // Typed keys are filtered one by one: the space becomes an underscore and the dot is
        // dropped.
        form.Type("EditProjectName", "My Site.1");
        EXPECT_EQ(form.Text("EditProjectName"), "My_Site1");
        QApplication::clipboard()->setText("../x");
        // Filtered like typed keys, "../x" would still add an "x". The unchanged text shows that a
        // paste with a forbidden character is refused whole.
        form.Key("EditProjectName", Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(form.Text("EditProjectName"), "My_Site1");
        form.Click("btnOK");
    });
    TProjectNameModel model(fStore, fPrompt);
    EXPECT_TRUE(fDialogs.RunProjectName(model));
    EXPECT_EQ(model.Name(), "My_Site1");
}

TEST_F(ProjectFormsTest, ProjectManagerOpensTheChosenVersionByClicks)
{
    MakeProject("Alpha", {"01_00_00", "02_00_00"});
    TProjectManagerModel model({fStore, *fUsers, *fProject, fPrompt, fDialogs, nullptr, [this] { return fNow; }});
    model.SetOperation(foOpen);
    model.ShowUserAssociation(false);
    TFormProject window(model, fHelp);
    fRunner.On("FormProject", [&](QDialog &d) {
        TFormDriver form(d);
        EXPECT_EQ(d.windowTitle(), "Open Project");
        // With the user list hidden the window ends 150 pixels below the project list, which makes
        // 358.
        EXPECT_EQ(d.size(), QSize(TProjectManagerModel::Width, 358));
        EXPECT_FALSE(form.Visible("btnNewProject"));
        EXPECT_FALSE(form.Visible("lvUser"));
        // New is hidden for this operation, so Rename moves up to the second place, right below
        // Open.
        EXPECT_EQ(form.Find<QPushButton>("btnRenameProject").y(), 48);
        // Nothing is selected yet, so this click reports an error and the dialog stays open for
        // the steps that follow.
        form.Click("btnOpenProject");
        EXPECT_EQ(fPrompt.Errors, QStringList{"Please select a project"});
        auto &projects = form.Find<QTreeWidget>("lvProject");
        // Choosing the project fills the version list, newest first, and selects its first row.
        // That is why the next click on Open gives 02_00_00 without a version being chosen.
        projects.setCurrentItem(projects.topLevelItem(0));
        auto &versions = form.Find<QTreeWidget>("lvVersion");
        ASSERT_EQ(versions.topLevelItemCount(), 2);
        EXPECT_EQ(versions.topLevelItem(0)->text(0), "02_00_00");
        form.Click("btnOpenProject");
    });
    EXPECT_EQ(DialogRunner().Run(window), QDialog::Accepted);
    EXPECT_EQ(model.CurVersion(), "02_00_00");
}

TEST_F(ProjectFormsTest, SaveAsSpinsShowTwoDigitsAndFollowTheResetRules)
{
    MakeProject("Alpha", {"01_02_03"});
    ASSERT_TRUE(fProject->OpenProject(fFiles.GetProjectFileName("Alpha", "01_02_03")));
    // The project is opened and its folder set before the model is built; its version 01_02_03 is
    // what the three spin boxes show at the start.
    fProject->SetFolder(fFiles.GetProjectVersionPath("Alpha", "01_02_03"));
    TSaveAsModel model(fStore, *fProject, fPrompt);
    model.SetProject_Name("Alpha");
    TFormSaveAs window(model);
    fRunner.On("FormSaveAs", [&](QDialog &d) {
        TFormDriver form(d);
        EXPECT_EQ(d.windowTitle(), "Save As");
        EXPECT_EQ(form.Text("seMajorVersion"), "01");
        EXPECT_EQ(form.Text("seMinorVersion"), "02");
        EXPECT_EQ(form.Text("seBuildVersion"), "03");
        // Raising the major number sets the two lower ones to zero, so 01_02_03 becomes 02_00_00,
        // the version that is saved and read back at the end.
        form.Key("seMajorVersion", Qt::Key_Up);
        EXPECT_EQ(form.Text("seMajorVersion"), "02");
        EXPECT_EQ(form.Text("seMinorVersion"), "00");
        EXPECT_EQ(form.Text("seBuildVersion"), "00");
        form.Type("Memo", "why");
        form.Click("btnOK");
    });
    EXPECT_EQ(DialogRunner().Run(window), QDialog::Accepted);
    EXPECT_EQ(TProjectStore::ReadChanges(fFiles.GetProjectFileName("Alpha", "02_00_00")), "why");
}

TEST_F(ProjectFormsTest, TemplateDialogDeletesTheClickedTemplate)
{
    // Three files make two templates, since T1.XML and T1.EXT share one row. Row 1 of the list is
    // therefore T2.
    for (const char *f : {"T1.XML", "T1.EXT", "T2.XML"})
        qelttest::WriteWholeFile(fFiles.TemplateDir() + f, "x");
    TPanelTemplates templates(fFiles);
    TPanelTemplateModel model(templates, fPrompt, poDelete);
    TFormPanel window(model);
    fRunner.On("FormPanel", [&](QDialog &d) {
        TFormDriver form(d);
        EXPECT_FALSE(form.Visible("EditPanelName"));
        EXPECT_FALSE(form.Visible("BitBtnCreate"));
        auto &list = form.Find<QTreeWidget>("lvPanel");
        EXPECT_EQ(list.height(), TPanelTemplateModel::OrigHeight + 30);
        list.setCurrentItem(list.topLevelItem(1));
        form.Click("BitBtnDelete");
    });
    EXPECT_EQ(DialogRunner().Run(window), QDialog::Accepted);
    EXPECT_EQ(fPrompt.Informed, QStringList{"Template File (T2) deleted!"});
    EXPECT_FALSE(QFileInfo::exists(fFiles.TemplateDir() + "T2.XML"));
    // The template that was not clicked has to stay.
    EXPECT_TRUE(QFileInfo::exists(fFiles.TemplateDir() + "T1.XML"));
}

} // namespace
