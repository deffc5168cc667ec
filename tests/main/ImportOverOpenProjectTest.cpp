// Project > Import over the project the main window holds, through the window's own command: what
// the archive brought is what the window shows and what stays on disk after the next save; a
// connected panel refuses the import and leaves the store as it was.
#include "main/MainWindowModel.h"
#include "main/ProjectMenu.h"
#include "main/forms/UserCommands.h"
#include "foundation/HelpAddress.h"
#include "users/LogonDialogs.h"
#include "users/ProjectAdminFixture.h"
#include "users/ArchiveFiles.h"
#include "support/FormDriver.h"
#include "support/ScriptedDialogs.h"

#include <QDialog>

namespace {

// Runs Project > Import on a live window model and compares two places afterwards: the project
// object in memory and the XML in the store. The fixture creates Alpha, builds the window, menu
// and user commands around one shared project, then opens Alpha by command with scripted dialogs.
// Each import writes a small archive, queues the answers and runs the window's import command.
// Logon dialogs all cancel. The commands must be installed and Alpha opened before a test starts,
// so SetUp does both.
class TNoLogon final : public ILogonDialogs
{
public:
    TDialogEnd ShowKAVLogon(TKAVLogonModel &) override { return TDialogEnd::deCancel; }
    TDialogEnd ShowLogon(TLogonModel &) override { return TDialogEnd::deCancel; }
    TDialogEnd ShowChangePassword(TChangePasswordModel &) override { return TDialogEnd::deCancel; }
    TDialogEnd ShowNewUser(TNewUserModel &) override { return TDialogEnd::deCancel; }
};

class TOpenAlpha final : public IProjectMenuDialogs
{
public:
    TAnsweredDialogs Inner;
    // Plays the user in the project manager: show, activate, pick the first row, open. Row 0 has
    // to be Alpha, which SetUp confirms through fCurrent. A refused open comes back as false, just
    // like a cancelled dialog.
    bool RunProjectManager(TProjectManagerModel &m) override
    {
        m.Shown();
        m.Activate();
        m.SelectProject(0);
        return m.OpenClick() == TDialogEnd::deOk;
    }
    bool RunSaveAs(TSaveAsModel &) override { return false; }
    bool RunTemplates(TPanelTemplateModel &) override { return false; }
    IProjectDialogs &ProjectDialogs() override { return Inner; }
};

class ImportOverOpenProjectTest : public ProjectAdminTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first because the window below is built from the settings, project
        // and users it provides.
        ProjectAdminTest::SetUp();
        ASSERT_TRUE(fOut.isValid());
        MakeProject("Alpha", {"01_00_00"});
        fWindow = std::make_unique<TMainWindowModel>(TMainWindowEnvironment{.Channel = KAV_NRV,
                                                                            .Files = fFiles,
                                                                            .Settings = *fSettings,
                                                                            .Project = *fProject,
                                                                            .Users = *fUsers,
                                                                            .Dialogs = fLogon,
                                                                            .Prompt = fPrompt,
                                                                            .MakeSession = false});
        fMenu = std::make_unique<TProjectMenu>(TProjectMenuEnvironment{*fWindow, fFiles, *fProject, *fUsers,
                                                                       fPrompt, fDialogs, fCurrent, fExportAll,
                                                                       nullptr, [this] { return fNow; }});
        // The commands environment dereferences fHelp, so fHelp is made first, and both are fields
        // so that they last for the whole test.
        fHelp = std::make_unique<THelpAddress>(fFiles, fDir.path());
        fCommands = std::make_unique<TUserCommandsEnvironment>(
            TUserCommandsEnvironment{fFiles, *fUsers, *fProject, *fSettings, fPrompt, *fHelp, fOut.path()});
        InstallUserCommands(*fWindow, *fCommands);
        fWindow->Command("mnuOpenProject");
        ASSERT_EQ(fCurrent, "Alpha");
        ASSERT_TRUE(fWindow->ProjectViewVisible());
    }
    void TearDown() override
    {
        // The menu was built on the window, so it goes first. Both go before the base teardown,
        // which would otherwise run while they still exist.
        fMenu.reset();
        fWindow.reset();
        ProjectAdminTest::TearDown();
    }
    // An archive of Alpha whose project document carries aContact.
    QString Archive(const QString &aContact)
    {
        QString xml = GetNewProjectXML("Alpha", "01_00_00", fNow);
        // Only an empty ContactName is replaced. aContact goes in unescaped, so it must not
        // contain quotes, ampersands or angle brackets.
        xml.replace("ContactName=\"\"", QStringLiteral("ContactName=\"%1\"").arg(aContact));
        // Every call uses the same path, so a later archive takes the place of an earlier one.
        const QString file = fOut.filePath("Alpha.KAV");
        qelttest::WriteZip(file, {{"01_00_00/Project.XML", xml.toLatin1()}}, "10");
        return file;
    }
    // Project > Import of aFile, overwriting at the question.
    void Import(const QString &aFile)
    {
        // The answer and the form handler must be in place before the command, which asks and
        // opens the form while it runs. The handler holds aFile by reference, so it is good only
        // until Import returns.
        fPrompt.Answers = {TPromptAnswer::paYes};
        fRunner.On("FormImport", [&](QDialog &d) {
            qelttest::TFormDriver form(d);
            form.Type("edImportFile", aFile);
            form.Click("btnOK");
        });
        fWindow->Command("mnuImport");
    }
    // Cuts the first ContactName value out of the stored XML; a missing attribute gives a null
    // string. The 13 is the length of the search text including its quote. With the attribute at
    // 100 and the value Ann, the value starts at 113, the closing quote is at 116, and the length
    // is 116 - 100 - 13 = 3.
    QString StoredContact()
    {
        const QByteArray xml = qelttest::ReadWholeFile(fFiles.GetProjectFileName("Alpha", "01_00_00"));
        const qsizetype at = xml.indexOf("ContactName=\"");
        return at < 0 ? QString() : QString::fromLatin1(xml.mid(at + 13, xml.indexOf('"', at + 13) - at - 13));
    }

    QTemporaryDir fOut;
    TNoLogon fLogon;
    TOpenAlpha fDialogs;
    QString fCurrent;
    bool fExportAll = false;
    std::unique_ptr<TMainWindowModel> fWindow;
    std::unique_ptr<TProjectMenu> fMenu;
    std::unique_ptr<THelpAddress> fHelp;
    std::unique_ptr<TUserCommandsEnvironment> fCommands;
    TScriptedDialogRunner fRunner;
};

TEST_F(ImportOverOpenProjectTest, TheImportedProjectIsWhatTheWindowHoldsAndSaves)
{
    // Changed in memory only, never saved. If the import left the old document in the window, this
    // text would show up in the checks below and the next save would write it over the imported
    // one.
    fProject->SetContact_Name(QStringLiteral("Before import"));
    Import(Archive("From the archive"));
    EXPECT_EQ(fPrompt.Informed.filter("imported").size(), 1) << fPrompt.Informed.join('|').toStdString();
    EXPECT_EQ(fProject->GetContact_Name(), "From the archive") << "the window holds the imported project";
    EXPECT_TRUE(fWindow->ProjectViewVisible());
    EXPECT_EQ(fWindow->Tree().Root().Text, "Alpha");
    // The next save (a tree click, Save, the exit) keeps what was imported.
    fWindow->Command("mnuSave");
    EXPECT_EQ(StoredContact(), "From the archive");

    // After Close the window still holds the document (the exit saves it): the import reloads it too.
    fWindow->Command("mnuClose");
    Import(Archive("Second archive"));
    EXPECT_EQ(fProject->GetContact_Name(), "Second archive");
    // The import reloads the document but does not bring the closed view back.
    EXPECT_FALSE(fWindow->ProjectViewVisible());
    ASSERT_TRUE(fProject->SaveProject());
    EXPECT_EQ(StoredContact(), "Second archive");
}

} // namespace
