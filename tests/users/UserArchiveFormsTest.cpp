// The user manager (with its real embedded inspector) and the archive dialogs driven by keys, clicks
// and menu entries over a real users file and project store.
#include "ProjectAdminFixture.h"

#include "editors/ObjectInspectorModel.h"
#include "editors/forms/ObjectInspectorForm.h"
#include "foundation/HelpAddress.h"
#include "main/forms/UserCommands.h"
#include "support/FormDriver.h"
#include "support/ScriptedDialogs.h"
#include "users/ArchiveDialogsModel.h"
#include "users/forms/ArchiveForms.h"
#include "users/forms/UserMgrForm.h"

#include <QAction>
#include <QListWidget>
#include <QTreeWidget>

namespace {

using qelttest::TFormDriver;

// Drives real windows over the users file and project store of the base fixture. Checks compare
// what a widget shows with what fUsers or fStore holds, so both a stale list and a change that was
// never stored make a test fail.
class UserArchiveFormsTest : public ProjectAdminTest
{
protected:
    std::unique_ptr<TUserManagerWindow> Window()
    {
        // The environment is a fixture member, not a local, so it outlives this call along with
        // the window built from it. A second call replaces it, so a window from an earlier call
        // must be gone by then.
        fEnv = std::make_unique<TUserCommandsEnvironment>(TUserCommandsEnvironment{.Files = fFiles,
                                                                                   .Users = *fUsers,
                                                                                   .Project = *fProject,
                                                                                   .Settings = *fSettings,
                                                                                   .Prompt = fPrompt,
                                                                                   .Help = fHelp,
                                                                                   .ProgramFolder = fDir.path()});
        return std::make_unique<TUserManagerWindow>(*fEnv, fStore);
    }
    QStringList Listed(QWidget &aForm)
    {
        QStringList names;
        // Reads the rows the list really shows, in their order. Hidden users are missing here
        // although fUsers still counts them.
        auto &list = TFormDriver(aForm).Find<QTreeWidget>("lvUsers");
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            names << list.topLevelItem(i)->text(0);
        return names;
    }
    void Trigger(QWidget &aForm, const char *aAction)
    {
        auto *action = aForm.findChild<QAction *>(QString::fromLatin1(aAction));
        // A fatal assertion leaves only this helper, so after a missing action the calling test
        // still runs on.
        ASSERT_NE(action, nullptr) << aAction;
        action->trigger();
    }

    TScriptedDialogRunner fRunner;
    THelpAddress fHelp{fFiles, fDir.path()};
    std::unique_ptr<TUserCommandsEnvironment> fEnv;
};

TEST_F(UserArchiveFormsTest, UserManagerByMenusKeysAndDialogs)
{
    MakeVersion("Alpha", "01_00_00");
    MakeVersion("Beta", "01_00_00");
    auto window = Window();
    QDialog &form = window->Form();
    form.show();
    EXPECT_EQ(form.windowTitle(), "User Manager");
    EXPECT_EQ(Listed(form), QStringList{"admin"});
    EXPECT_EQ(TFormDriver(form).Find<QTreeWidget>("lvUsers").columnWidth(0), 200);

    // View: Operators hidden, then an Operator added from the Users menu is not listed.
    Trigger(form, "mnuView3");
    // The entry starts checked, so one trigger clears it.
    EXPECT_FALSE(form.findChild<QAction *>("mnuView3")->isChecked());
    Trigger(form, "mnuAdd3");
    // The view setting filters the list, not the store: two users exist while one row is shown.
    EXPECT_EQ(fUsers->NumUsers(), 2);
    EXPECT_EQ(Listed(form), QStringList{"admin"});

    // "&Add User" with its dialog: the Visitor icon chosen.
    fRunner.On("FormAddUserType", [](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), "Add User Type");
        auto &roles = TFormDriver(d).Find<QListWidget>("lvUserType");
        EXPECT_EQ(roles.currentRow(), 0);
        // Rows count from 0, so this is the fifth role.
        roles.setCurrentRow(4);
        TFormDriver(d).Click("btnOK");
    });
    TFormDriver(form).Click("BitBtnAddUser");
    EXPECT_EQ(Listed(form), (QStringList{"admin", "User 3"}));
    // Index 2 follows the administrator (0) and the hidden operator (1). The name "User 3" is one
    // higher because user numbers in names start at 1.
    EXPECT_EQ(fUsers->GetUser(2, "User_Type"), "Visitor");
    // The new user must be the current row, since assigning projects and the Delete key below act
    // on it without selecting again.
    EXPECT_EQ(TFormDriver(form).Find<QTreeWidget>("lvUsers").currentItem()->text(0), "User 3");

    // Assign every project (Ctrl+A) to the new user.
    fRunner.On("FormUserProj", [](QDialog &d) {
        TFormDriver(d).Key("lvProject", Qt::Key_A, Qt::ControlModifier);
        TFormDriver(d).Click("btnOK");
    });
    TFormDriver(form).Click("btnAssignProject");
    auto &projects = TFormDriver(form).Find<QTreeWidget>("lvProjects");
    // Fatal, because the next line dereferences the second item, which would be null in a shorter
    // list.
    ASSERT_EQ(projects.topLevelItemCount(), 2);
    EXPECT_EQ(projects.topLevelItem(1)->text(0), "Beta");

    // Delete key: the new user goes; then the last administrator stays.
    TFormDriver(form).Key("lvUsers", Qt::Key_Delete);
    EXPECT_EQ(Listed(form), QStringList{"admin"});
    TFormDriver(form).Key("lvUsers", Qt::Key_Delete);
    // The hidden operator still exists at this point, so the refusal depends on the number of
    // administrators and not on the number of users.
    EXPECT_EQ(fPrompt.Informed.last(), "Cannot delete last administrator");
    TFormDriver(form).Click("btnClose");
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(UserArchiveFormsTest, InspectorPasswordButtonResetsTheAccount)
{
    const int bob = AddNamedUser(Editor, "Bob");
    // Locked beforehand so that the password reset has a lock to remove.
    ASSERT_TRUE(fUsers->SetUser(bob, "Account_Locked", "Yes"));
    auto window = Window();
    window->Form().show();
    auto &users = TFormDriver(window->Form()).Find<QTreeWidget>("lvUsers");
    users.setCurrentItem(users.topLevelItem(1));
    TObjectInspectorModel &inspector = window->Inspector().Model();
    // Selecting a row must point the inspector at that account; otherwise the steps below would
    // change another user.
    ASSERT_EQ(inspector.Prop(), fUsers->GetPropUser(bob));
    QStringList shown;
    int passwordRow = -1;
    for (int i = 0; i < inspector.PropCount(); ++i) {
        shown << inspector.GetPropName(i);
        if (inspector.GetPropName(i) == "Password")
            passwordRow = i;
    }
    EXPECT_FALSE(shown.contains("Retry_Count"));
    EXPECT_FALSE(shown.contains("User_Type"));
    // Still -1 if no Password row was offered, which must not reach SelectCell.
    ASSERT_GE(passwordRow, 0);
    inspector.SelectCell(passwordRow);
    inspector.GeneratePassword();
    // The account is checked only after the password editor has been left.
    inspector.EditorLeft(TPropEditorKind::ekPassword);
    EXPECT_EQ(fUsers->GetUser(bob, "Account_Locked"), "No");
    EXPECT_EQ(fUsers->GetUser(bob, "Change_Password"), "Yes");
    EXPECT_EQ(Activities(1), QStringList{"Unlocked account:Bob"});
}

TEST_F(UserArchiveFormsTest, ExportThenImportByClicks)
{
    MakeProject("Plant", {"01_00_00"});
    {
        // The inner block destroys the export form, then its model, before the import starts.
        TExportModel model(fStore, *fUsers, fPrompt, {.ProgramFolder = fDir.path()});
        TFormExport form(model);
        form.show();
        EXPECT_EQ(TFormDriver(form).Text("lblExportFileName"), "Plant.KAV");
        TFormDriver(form).Type("edFilePath", fDir.path() + "/out");
        // Queued before the click, because the export asks its question while the click is being
        // handled.
        fPrompt.Answers = {TPromptAnswer::paYes}; // make the folder
        TFormDriver(form).Click("btnExport");
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(fPrompt.Informed.last(), "Project Plant exported!");
    }
    // The import names the project after the file, so Plant.KAV renamed to Copy.KAV arrives as
    // "Copy" beside the existing "Plant". The rename also fails if the export wrote no file.
    ASSERT_TRUE(QFile::rename(fDir.path() + "/out/Plant.KAV", fDir.path() + "/out/Copy.KAV"));
    TImportModel model(fStore, *fUsers, fPrompt, {});
    TFormImport form(model);
    form.show();
    TFormDriver(form).Click("btnOK");
    // Without a file the import is refused but the form stays usable, so the same form serves the
    // second attempt.
    EXPECT_EQ(fPrompt.Informed.last(), "Please select import file");
    TFormDriver(form).Type("edImportFile", fDir.path() + "/out/Copy.KAV");
    TFormDriver(form).Click("btnOK");
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(fPrompt.Informed.last(), "Copy imported");
    EXPECT_EQ(TFormDriver(form).Text("StatusMessage"), "Importing project: ");
    // The version comes from the archive: Plant's 01_00_00 is now found under the new name.
    EXPECT_EQ(fStore.Versions("Copy"), QStringList{"01_00_00"});
}

} // namespace
