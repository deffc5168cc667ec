// The export and import dialogs' presenters on a real project store: the steps and texts of each,
// the round trip, the version check and the names an archive file gives.
#include "users/ArchiveDialogsModel.h"
#include "users/ProjectArchive.h"

#include "ArchiveFiles.h"
#include "ProjectAdminFixture.h"

using namespace qelttest;

namespace {

class ArchiveDialogsTest : public ProjectAdminTest
{
protected:
    // The base set-up must run first, because the helpers below dereference fUsers and use the
    // store it provides.
    void SetUp() override
    {
        ProjectAdminTest::SetUp();
        ASSERT_TRUE(fOut.isValid());
    }
    QString Out(const QString &aName) const { return fOut.filePath(aName); }
    // ProgramFolder is where the export dialog starts, so a fresh model proposes fOut as its file
    // path unless a test sets another.
    TExportModel Export() { return TExportModel(fStore, *fUsers, fPrompt, {.ProgramFolder = fOut.path()}); }
    // The rename dialog is routed to fDialogs, which answers from Names. The two overwrite hooks
    // stay unset here, so an import through this helper overwrites on the user's Yes alone. The
    // callback captures this, so the model must not outlive the fixture.
    TImportModel Import()
    {
        return TImportModel(fStore, *fUsers, fPrompt, {.RunProjectName = [this](TProjectNameModel &m) {
                                return fDialogs.RunProjectName(m);
                            }});
    }
    // Exports project aProject as aFile in the output folder; the messages of the export are cleared.
    void ExportAs(const QString &aProject, const QString &aFile)
    {
        TExportModel model = Export();
        model.Shown();
        model.SelectProject(int(model.Projects().indexOf(aProject)));
        model.ChooseFile(Out(aFile));
        ASSERT_EQ(model.ExportClick(), TDialogEnd::deOk);
        fPrompt.Informed.clear();
    }
    // Builds a new model for each call, so nothing from an earlier import, such as its chosen
    // file, carries over into the next.
    TDialogEnd ImportFile(const QString &aFile)
    {
        TImportModel model = Import();
        model.SetImportFile(aFile);
        return model.OkClick();
    }
    // Maps paths relative to the projects folder to file contents, with folders listed too. Two
    // equal snapshots therefore mean that no file was added, removed or altered and no empty
    // folder was left behind.
    QMap<QString, QByteArray> StoreTree() { return Tree(fFiles.ProjectsDir()); }

    // Kept apart from the store, so archives written here do not show up in StoreTree.
    // QTemporaryDir removes the folder when the fixture goes.
    QTemporaryDir fOut;
    TAnsweredDialogs fDialogs;
};

TEST_F(ArchiveDialogsTest, ExportThenImportAsAnotherNameRecreatesTheProjectForTheImporter)
{
    MakeProject("Plant", {"01_00_00", "02_00_00"});
    // An extra file in the second version makes the tree comparison at the end cover more than the
    // project files.
    qelttest::WriteWholeFile(fFiles.GetProjectVersionPath("Plant", "02_00_00") + "PANEL1.XML", "<Panel/>");
    TExportModel exporter = Export();
    exporter.Shown();
    EXPECT_EQ(exporter.FilePath(), fOut.path());
    EXPECT_EQ(exporter.ExpFileName(), "Plant.KAV");
    ASSERT_EQ(exporter.ExportClick(), TDialogEnd::deOk);
    EXPECT_EQ(fPrompt.Informed, QStringList{"Project Plant exported!"});
    EXPECT_EQ(exporter.Progress(), 100);
    QString comment, error;
    // The archive comment carries the version number that the import check reads, and "10" is a
    // value which that check accepts.
    ASSERT_TRUE(ReadArchiveComment(Out("Plant.KAV"), comment, error));
    EXPECT_EQ(comment, "10");

    // The import takes the project name from the file name, so renaming the archive is enough to
    // bring the same content in as "Other" beside "Plant".
    ASSERT_TRUE(QFile::rename(Out("Plant.KAV"), Out("Other.KAV")));
    fPrompt.Informed.clear();
    EXPECT_EQ(ImportFile(Out("Other.KAV")), TDialogEnd::deOk);
    EXPECT_EQ(fPrompt.Informed, QStringList{"Other imported"});
    EXPECT_TRUE(fPrompt.Errors.isEmpty()) << fPrompt.Errors.join('\n').toStdString();
    // Tree keys are relative to the folder given, so two projects with different names compare
    // equal when their contents match.
    EXPECT_EQ(Tree(fFiles.GetProjPath("Other")), Tree(fFiles.GetProjPath("Plant")));
    EXPECT_TRUE(fUsers->IsProjAssignedToUser(fUsers->GetPropUser(0)->GetUser_ID(), "Other"));
}

TEST_F(ArchiveDialogsTest, ExportSteps)
{
    MakeProject("Plant", {"01_00_00"});
    // 250 characters plus the temporary folder in front of them push the full path over the limit
    // of 260.
    const QString longFolder = Out(QString(250, 'd'));
    struct TCase
    {
        const char *What;
        QString Path, Name;
        std::deque<TPromptAnswer> Answers;
        TDialogEnd End;
        QStringList Messages; // informed and errors, in that order
        bool Written;
    };
    // The order of the cases matters, because they share one output folder. "new" must still be
    // missing when No is answered, and is created by the later Yes. "existing file, No" needs the
    // plant.kav that the case before it wrote, which is also why its Written is true although that
    // export was declined.
    const TCase cases[] = {
        {"no name", fOut.path(), "", {}, TDialogEnd::deCancel, {"Please enter an export file name"}, false},
        {"blank path",
         "  ",
         "Plant.KAV",
         {},
         TDialogEnd::deStay,
         {"File Path is not valid. Please enter valid file path."},
         false},
        {"missing folder, No", Out("new"), "Plant.KAV", {TPromptAnswer::paNo}, TDialogEnd::deOk, {}, false},
        {"missing folder two levels down",
         Out("a/b"),
         "Plant.KAV",
         {TPromptAnswer::paYes},
         TDialogEnd::deOk,
         {"Error creating directory!"},
         false},
        {"missing folder, Yes",
         Out("new"),
         "Other.zip",
         {TPromptAnswer::paYes},
         TDialogEnd::deOk,
         {"Project Plant exported as Other.zip!"},
         true},
        {"name in other case", fOut.path(), "plant.kav", {}, TDialogEnd::deOk, {"Project Plant exported!"}, true},
        {"existing file, No", fOut.path(), "plant.kav", {TPromptAnswer::paNo}, TDialogEnd::deOk, {}, true},
        {"path too long",
         longFolder,
         "Plant.KAV",
         {TPromptAnswer::paYes},
         TDialogEnd::deStay,
         {"You have exceeded the Maximum Path Length Limitation of 260."},
         false},
    };
    for (const TCase &c : cases) {
        fPrompt.Informed.clear();
        fPrompt.Errors.clear();
        fPrompt.Answers = c.Answers;
        TExportModel model = Export();
        model.Shown();
        model.SetFilePath(c.Path);
        model.SetExpFileName(c.Name);
        EXPECT_EQ(model.ExportClick(), c.End) << c.What;
        // Joining both lists checks the text and the kind of silence at once: a declined question
        // ends with deOk and no message. The message names the file only when it differs from the
        // default by more than letter case, so "plant.kav" gets the short text and "Other.zip" the
        // long one.
        EXPECT_EQ(fPrompt.Informed + fPrompt.Errors, c.Messages) << c.What;
        // An answer left over would mean that an expected question was not asked. For the long
        // path this shows that one question comes before the length is refused.
        EXPECT_TRUE(fPrompt.Answers.empty()) << c.What;
        const QString file = c.Path.trimmed() + "/" + c.Name;
        // An empty name would leave just the folder path, so it is counted as not written without
        // looking at the disk.
        EXPECT_EQ(!c.Name.isEmpty() && QFileInfo(file).isFile(), c.Written) << c.What;
    }
    // Creating "a/b" failed because its parent is missing, and the attempt must not leave "a"
    // behind.
    EXPECT_FALSE(QFileInfo::exists(Out("a")));
    // Other.zip lies in the subfolder "new", so the listing of the top folder holds the one
    // remaining export.
    EXPECT_EQ(QDir(fOut.path()).entryList(QDir::Files), QStringList{"plant.kav"});
}

TEST_F(ArchiveDialogsTest, VersionCommentDecidesWhetherToImport)
{
    // A number above the supported one is refused, as 11 is against 10. A missing comment or one
    // that is not a number does not block the import.
    const struct
    {
        const char *Comment;
        bool Accepted;
    } cases[] = {{"11", false}, {"10", true}, {nullptr, true}, {"abc", true}};
    for (const auto &c : cases) {
        fPrompt.Errors.clear();
        WriteZip(Out("V.KAV"), {{"01_00_00/Project.XML", "p"}}, c.Comment);
        EXPECT_EQ(CheckArchiveVersion(Out("V.KAV"), fPrompt), c.Accepted) << (c.Comment ? c.Comment : "none");
        // Stops the test on a wrong count, so that reading Errors[0] below cannot go out of range.
        ASSERT_EQ(fPrompt.Errors.size(), c.Accepted ? 0 : 1);
        if (!c.Accepted) {
            EXPECT_TRUE(
                fPrompt.Errors[0].startsWith("You are attempting to import a database created with a newer"));
        }
    }
    // A readable archive is accepted or refused without a question. Asking is left for files that
    // cannot be verified.
    EXPECT_TRUE(fPrompt.Asked.isEmpty());
}

TEST_F(ArchiveDialogsTest, AFileThatIsNoArchiveAsksThenFailsWithoutWriting)
{
    qelttest::WriteWholeFile(Out("Junk.KAV"), "no zip here");
    const auto before = StoreTree();
    // Yes means to go on despite the failed verification, so the import itself then has to fail
    // and report it.
    fPrompt.Answers = {TPromptAnswer::paYes};
    EXPECT_EQ(ImportFile(Out("Junk.KAV")), TDialogEnd::deCancel);
    ASSERT_EQ(fPrompt.Asked.size(), 1);
    EXPECT_TRUE(fPrompt.Asked[0].startsWith("The TOLC could not verify"));
    EXPECT_EQ(fPrompt.Errors.last(), "Error: Unable to import Junk");
    EXPECT_EQ(StoreTree(), before);
    // No: nothing more is said.
    fPrompt.Errors.clear();
    fPrompt.Answers = {TPromptAnswer::paNo};
    EXPECT_EQ(ImportFile(Out("Junk.KAV")), TDialogEnd::deCancel);
    EXPECT_TRUE(fPrompt.Errors.isEmpty());
}

TEST_F(ArchiveDialogsTest, NamesTheRuleRefusesOfferTheRenameDialog)
{
    // Just the last extension is removed, so the inner dot of "Plant.v2" stays in the name and the
    // project name rule has to deal with it.
    EXPECT_EQ(ArchiveProjectName("/x/Plant.v2.KAV"), "Plant.v2");
    EXPECT_EQ(ArchiveProjectName("/x/Plant.KAV"), "Plant");
    WriteZip(Out("src.KAV"), {{"01_00_00/Project.XML", "p"}}, "10");
    for (const char *file : {".KAV", "..KAV", "Plant.v2.KAV"}) {
        ASSERT_TRUE(QFile::copy(Out("src.KAV"), Out(file)));
        fDialogs.NameEnds.clear();
        // The file name's length makes the new names distinct: 4, 5 and 12 characters give
        // Renamed4, Renamed5 and Renamed12. No import meets the project of an earlier one.
        fDialogs.Names = {QStringLiteral("Renamed%1").arg(int(strlen(file)))};
        EXPECT_EQ(ImportFile(Out(file)), TDialogEnd::deOk) << file;
        // NameEnds was cleared for this file, so one entry means the rename dialog ran once and
        // its first answer was accepted.
        EXPECT_EQ(fDialogs.NameEnds.size(), 1) << file;
        EXPECT_TRUE(fStore.Versions(QStringLiteral("Renamed%1").arg(int(strlen(file)))).contains("01_00_00"))
            << file;
    }
    // Cancelled: nothing imported.
    fDialogs.Names = {""};
    // Taken after the three imports above, since those have already changed the store.
    const auto before = StoreTree();
    EXPECT_EQ(ImportFile(Out(".KAV")), TDialogEnd::deCancel);
    EXPECT_EQ(StoreTree(), before);
}

TEST_F(ArchiveDialogsTest, ImportOntoAnExistingProject)
{
    MakeProject("Plant", {"01_00_00"});
    qelttest::WriteWholeFile(fFiles.GetProjectVersionPath("Plant", "01_00_00") + "Notes.txt", "mine");
    // The archive is "plant" while the project is "Plant": the existing project must be found
    // whatever the letter case, and the question quotes the archive's spelling.
    WriteZip(Out("plant.KAV"), {{"01_00_00/Project.XML", "imported"}, {"02_00_00/Project.XML", "two"}}, "10");
    const auto before = StoreTree();

    // No, then No: nothing changes.
    fPrompt.Answers = {TPromptAnswer::paNo, TPromptAnswer::paNo};
    EXPECT_EQ(ImportFile(Out("plant.KAV")), TDialogEnd::deCancel);
    EXPECT_EQ(fPrompt.Asked,
              (QStringList{"Project \"plant\" aleady exists.\n\rDo you want to overwrite the existing project?",
                           "Rename project? "}));
    EXPECT_EQ(StoreTree(), before);

    // No, Yes: under the name given.
    fPrompt.Answers = {TPromptAnswer::paNo, TPromptAnswer::paYes};
    fDialogs.Names = {"Copy"};
    EXPECT_EQ(ImportFile(Out("plant.KAV")), TDialogEnd::deOk);
    EXPECT_EQ(fStore.Versions("Copy"), (QStringList{"01_00_00", "02_00_00"}));

    // Yes: into the existing folder; same-named files replaced, others kept.
    fPrompt.Answers = {TPromptAnswer::paYes};
    EXPECT_EQ(ImportFile(Out("plant.KAV")), TDialogEnd::deOk);
    const QString v1 = fFiles.GetProjectVersionPath("Plant", "01_00_00");
    EXPECT_EQ(qelttest::ReadWholeFile(v1 + "Project.XML"), "imported");
    EXPECT_EQ(qelttest::ReadWholeFile(v1 + "Notes.txt"), "mine");
    // The version that existed only in the archive is added under the existing "Plant" folder, so
    // no second project "plant" arises.
    EXPECT_EQ(fStore.Versions("Plant"), (QStringList{"01_00_00", "02_00_00"}));
}

// An import over an existing project asks the main window first: refused, the store stays as it was;
// allowed, the window is told once the files are written (and after a failed import as well).
TEST_F(ArchiveDialogsTest, TheMainWindowIsAskedBeforeAndToldAfterAnOverwrite)
{
    MakeProject("Plant", {"01_00_00"});
    WriteZip(Out("plant.KAV"), {{"01_00_00/Project.XML", "imported"}}, "10");
    const auto before = StoreTree();
    QStringList calls;
    bool allow = false;
    // Builds the model by hand because both overwrite hooks are needed here. It captures allow by
    // reference, so changing that variable between calls changes the window's reply. The prompt's
    // Yes is queued anew for each call.
    const auto import = [&] {
        TImportModel model(fStore, *fUsers, fPrompt,
                           {.RunProjectName = [](TProjectNameModel &) { return false; },
                            .BeforeOverwrite =
                                [&](const QString &n) {
                                    calls << "before " + n;
                                    return allow;
                                },
                            .AfterOverwrite = [&](const QString &n) { calls << "after " + n; }});
        model.SetImportFile(Out("plant.KAV"));
        fPrompt.Answers = {TPromptAnswer::paYes};
        return model.OkClick();
    };
    EXPECT_EQ(import(), TDialogEnd::deCancel);
    // The hook gets the store's spelling "Plant", not the archive's "plant". After a refusal the
    // second hook is not called, as nothing was overwritten.
    EXPECT_EQ(calls, QStringList({"before Plant"}));
    EXPECT_EQ(StoreTree(), before);
    EXPECT_TRUE(fPrompt.Informed.filter("imported").isEmpty());

    calls.clear();
    allow = true;
    EXPECT_EQ(import(), TDialogEnd::deOk);
    EXPECT_EQ(calls, QStringList({"before Plant", "after Plant"}));
    EXPECT_EQ(qelttest::ReadWholeFile(fFiles.GetProjectFileName("Plant", "01_00_00")), "imported");
}

TEST_F(ArchiveDialogsTest, ImportStepsBeforeTheArchiveIsRead)
{
    // One model serves both attempts: deStay keeps the dialog open, so the user can correct the
    // file and click again.
    TImportModel model = Import();
    EXPECT_EQ(model.OkClick(), TDialogEnd::deStay);
    model.SetImportFile(Out("missing.KAV"));
    EXPECT_EQ(model.OkClick(), TDialogEnd::deStay);
    EXPECT_EQ(fPrompt.Informed, (QStringList{"Please select import file", " File not found"}));
    // The start folder follows the last file chosen, even though that file does not exist.
    EXPECT_EQ(model.StartFolder(), fOut.path());
}

TEST_F(ArchiveDialogsTest, OnlyAnAdministratorExportsOrImports)
{
    MakeProject("Plant", {"01_00_00"});
    WriteZip(Out("New.KAV"), {{"01_00_00/Project.XML", "p"}}, "10");
    // The logon must come before the models are made and used, because the privilege is that of
    // the user then logged on.
    LogOnAs(Owner, "owner", "Owner#2024");
    TExportModel exporter = Export();
    exporter.Shown();
    EXPECT_EQ(exporter.ExportClick(), TDialogEnd::deCancel);
    EXPECT_EQ(ImportFile(Out("New.KAV")), TDialogEnd::deCancel);
    // One message per dialog: the export and the import are each refused at the click, before a
    // file or project is written.
    EXPECT_EQ(fPrompt.Errors, (QStringList{"Insufficient privilege", "Insufficient privilege"}));
    EXPECT_FALSE(QFile::exists(Out("Plant.KAV")));
    EXPECT_TRUE(fStore.FindProject("New").isEmpty());
}

} // namespace
