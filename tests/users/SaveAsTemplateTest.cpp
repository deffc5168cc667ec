// Save-as and the template store on real folders: the version minimums and reset rules, the checks
// before anything is written, the copy of a version, and templates listed, read, saved and deleted.
#include "ArchiveFiles.h"
#include "ProjectAdminFixture.h"

#include "foundation/SafeWrite.h"
#include "panels/PanelSaving.h"
#include "support/PermissionChecks.h"
#include "users/PanelTemplateModel.h"
#include "users/SaveAsModel.h"

#include <QDirIterator>
#include <QFileInfo>

#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class SaveAsTest : public ProjectAdminTest
{
protected:
    void SetUp() override
    {
        ProjectAdminTest::SetUp();
        MakeProject("Alpha", {"01_00_00", "01_02_03"});
        ASSERT_TRUE(fProject->OpenProject(fFiles.GetProjectFileName("Alpha", "01_02_03")));
        fProject->SetFolder(fFiles.GetProjectVersionPath("Alpha", "01_02_03"));
        fProject->SetChanges("first&#13;&#10;second");
    }
    QList<int> Spins(const TSaveAsModel &m, bool aMinimums = false)
    {
        QList<int> v;
        for (auto p : {TSaveAsModel::vpMajor, TSaveAsModel::vpMinor, TSaveAsModel::vpBuild})
            v << (aMinimums ? m.Minimum(p) : m.Value(p));
        return v;
    }
};

TEST_F(SaveAsTest, MinimumsFollowTheNewestVersionOfTheProjectInTheEdit)
{
    TSaveAsModel m(fStore, *fProject, fPrompt);
    m.SetProject_Name("Alpha");
    EXPECT_EQ(Spins(m), (QList<int>{1, 2, 3}));
    EXPECT_EQ(Spins(m, true), (QList<int>{1, 2, 3}));
    m.SetValue(TSaveAsModel::vpMajor, 2);
    EXPECT_EQ(Spins(m), (QList<int>{2, 0, 0}));
    EXPECT_EQ(Spins(m, true), (QList<int>{1, 0, 0}));
    m.SetValue(TSaveAsModel::vpMajor, 1);
    EXPECT_EQ(Spins(m), (QList<int>{1, 2, 3}));
    m.SetValue(TSaveAsModel::vpMinor, 5);
    EXPECT_EQ(Spins(m), (QList<int>{1, 5, 0}));
    m.SetValue(TSaveAsModel::vpMinor, 2);
    EXPECT_EQ(Spins(m), (QList<int>{1, 2, 3}));
    m.SetValue(TSaveAsModel::vpBuild, 1); // below its minimum
    EXPECT_EQ(m.Version(), "01_02_03");
    // Another project in the edit: its own minimums (none: 01/00/00).
    m.BackspaceProjectName();
    m.TypeProjectName("x Y");
    EXPECT_EQ(m.ProjectName(), "Alphx_Y");
    EXPECT_EQ(Spins(m, true), (QList<int>{1, 0, 0}));
    EXPECT_FALSE(m.PasteProject_Name("../x"));
    EXPECT_EQ(m.ProjectName(), "Alphx_Y");
}

TEST_F(SaveAsTest, ExistingVersionIsRefusedBeforeAnythingIsWritten)
{
    TSaveAsModel m(fStore, *fProject, fPrompt);
    m.SetProject_Name("Alpha");
    EXPECT_EQ(m.OkClick(), TDialogEnd::deStay);
    EXPECT_EQ(fPrompt.Errors, QStringList{"Version already exists, please choose another version number"});
}

TEST_F(SaveAsTest, SavesANewVersionWithTheFilesAndTheChanges)
{
    const QString source = fProject->GetFolder();
    qelttest::WriteWholeFile(source + "P1.XML", "<panel/>");
    qelttest::WriteWholeFile(source + "P2.ACT", "companion without panel");
    qelttest::WriteWholeFile(source + ".P1.XML~abc123", "leftover");
    TSaveAsModel m(fStore, *fProject, fPrompt);
    m.SetProject_Name("Alpha");
    m.Shown();
    EXPECT_EQ(m.Changes(), "first\nsecond");
    m.SetValue(TSaveAsModel::vpBuild, 4);
    m.SetChanges("one\ntwo");
    ASSERT_EQ(m.OkClick(), TDialogEnd::deOk) << fPrompt.Errors.join('|').toStdString();
    const QString target = fFiles.GetProjectVersionPath("Alpha", "01_02_04");
    EXPECT_EQ(qelttest::ReadWholeFile(target + "P1.XML"), "<panel/>");
    EXPECT_FALSE(QFileInfo::exists(target + "P2.ACT"));
    EXPECT_EQ(QDir(target).entryList(QDir::Files | QDir::Hidden).size(), 2);
    EXPECT_EQ(fProject->GetFolder(), target);
    EXPECT_EQ(TProjectStore::ReadChanges(target + "Project.XML"), "one\ntwo");
    // Built under a hidden name and moved in by one rename: nothing else is left beside it.
    EXPECT_EQ(QDir(fFiles.GetProjPath("Alpha")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"01_00_00", "01_02_03", "01_02_04"}));
    // Reopened, the dialog shows the same lines.
    ASSERT_TRUE(fProject->OpenProject(target + "Project.XML"));
    TSaveAsModel again(fStore, *fProject, fPrompt);
    again.Shown();
    EXPECT_EQ(again.Changes(), "one\ntwo");
}

TEST_F(SaveAsTest, SavingIntoAnotherExistingProjectAsksFirst)
{
    MakeProject("Beta", {"03_00_00"});
    TSaveAsModel m(fStore, *fProject, fPrompt);
    m.SetProject_Name("beta");
    EXPECT_EQ(m.Version(), "03_00_00");
    m.SetValue(TSaveAsModel::vpMajor, 4);
    fPrompt.Answers = {TPromptAnswer::paNo};
    EXPECT_EQ(m.OkClick(), TDialogEnd::deStay);
    EXPECT_EQ(fPrompt.Asked, QStringList{"Project \"Beta\" already exists. Save as a version of that project?"});
    EXPECT_FALSE(QFileInfo::exists(fFiles.GetProjectVersionPath("Beta", "04_00_00")));
    fPrompt.Answers = {TPromptAnswer::paYes};
    ASSERT_EQ(m.OkClick(), TDialogEnd::deOk);
    EXPECT_EQ(m.SavedName(), "Beta");
    EXPECT_TRUE(QFileInfo::exists(fFiles.GetProjectFileName("Beta", "04_00_00")));
    EXPECT_EQ(fProject->GetProject_Name(), "Beta");
}

TEST_F(SaveAsTest, AFailedSaveRemovesTheNewFolderAndKeepsTheProjectAsItWas)
{
    fProject->SetFolder(fFiles.GetProjPath("Alpha") + "missing/");
    TSaveAsModel m(fStore, *fProject, fPrompt);
    m.SetProject_Name("Gamma");
    EXPECT_EQ(m.OkClick(), TDialogEnd::deStay);
    EXPECT_EQ(fPrompt.Errors.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(fFiles.GetProjPath("Gamma")));
    EXPECT_EQ(fProject->GetProject_Name(), "Alpha");
    EXPECT_EQ(fProject->GetVersion(), "01_02_03");
    EXPECT_EQ(QDir(fFiles.ProjectsDir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"Alpha"});
}

// A project saved as a new one appears whole under its name, with nothing left beside it.
TEST_F(SaveAsTest, ANewProjectAppearsWholeUnderItsName)
{
    const QString source = fProject->GetFolder();
    qelttest::WriteWholeFile(source + "P1.XML", "<panel/>");
    TSaveAsModel m(fStore, *fProject, fPrompt);
    m.SetProject_Name("Gamma");
    ASSERT_EQ(m.OkClick(), TDialogEnd::deOk) << fPrompt.Errors.join('|').toStdString();
    EXPECT_EQ(qelttest::Tree(fFiles.GetProjPath("Gamma").chopped(1)).keys(),
              (QStringList{"/01_00_00", "/01_00_00/P1.XML", "/01_00_00/Project.XML"}));
    EXPECT_EQ(QDir(fFiles.ProjectsDir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"Alpha", "Gamma"}));
}

// ---- What Save As cannot carry over ----

// A project of two conventional panels, P1 and P2, whose files a case damages before Save As; the
// model told in the program's wording.
class SaveAsCarryOverTest : public SaveAsTest
{
protected:
    void SetUp() override
    {
        SaveAsTest::SetUp();
        for (const char *name : {"P1", "P2"}) {
            ASSERT_TRUE(fProject->AddPanelAsRegion(fProject->NumRegion(), name, KROA));
            ASSERT_TRUE(fProject->NewPanel(KROA, name)) << fProject->LastError().toStdString();
        }
    }
    QString File(const QString &aName) const { return fProject->GetFolder() + aName; }
    // Save As to a new version of Alpha, or to the new project Gamma; the dialog's end.
    TDialogEnd SaveAs(bool aNewProject)
    {
        TSaveAsModel m(fStore, *fProject, fPrompt);
        m.NotSaved = [](const QString &aProject, const QString &aPanel, const QStringList &aErrors) {
            return NotSavedText(aProject, aPanel, aErrors, QString::fromLatin1(PanelSaveNext::SaveAsNotMade));
        };
        m.SetProject_Name(aNewProject ? "Gamma" : "Alpha");
        m.SetValue(TSaveAsModel::vpMajor, 2);
        return m.OkClick();
    }
    // Everything below "Projects/", hidden names too.
    QStringList Store() const
    {
        QStringList all;
        QDirIterator it(fFiles.ProjectsDir(),
                        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            all << it.next().mid(fFiles.ProjectsDir().size());
        all.sort();
        return all;
    }
};

// Each way a panel's file (or another file of the version) cannot be carried over stops the save
// with the panel (or the project) named, the file and the system's reason, before anything of the
// new version or project exists; the project stays the version it was. The new version used to be
// made without the panel's file, and nothing said.
TEST_F(SaveAsCarryOverTest, WhatCannotBeCarriedOverIsToldAndNothingIsMade)
{
    struct TCase
    {
        const char *Name;
        const char *File;                          // the file damaged
        std::function<void(const QString &)> Make; // damages it
        const char *Owner;                         // "P1", or the project "Alpha"
        const char *Reason;
        bool Unreadable = false; // made unreadable: refused to root too while the case runs
    };
    const auto folder = [](const QString &f) { ASSERT_TRUE(QFile::remove(f) && QDir().mkdir(f)); };
    const auto missing = [](const QString &f) { ASSERT_TRUE(QFile::remove(f)); };
    const auto pipe = [](const QString &f) {
        ASSERT_TRUE(QFile::remove(f));
        ASSERT_EQ(::mkfifo(QFile::encodeName(f).constData(), 0600), 0);
    };
    const auto link = [](const QString &f) {
        ASSERT_TRUE(QFile::remove(f));
        ASSERT_TRUE(QFile::link(f + ".elsewhere", f));
    };
    const auto unreadable = [](const QString &f) { ASSERT_TRUE(QFile::setPermissions(f, {})); };
    const auto extra = [unreadable](const QString &f) {
        qelttest::WriteWholeFile(f, "notes");
        unreadable(f);
    };
    const TCase cases[] = {
        {"a folder in the panel file's place", "P1.XML", folder, "P1", "Is a directory"},
        {"the panel file missing", "P1.XML", missing, "P1", "No such file or directory"},
        {"a named pipe in its place (never waited on)", "P1.XML", pipe, "P1", "it is not a regular file"},
        {"a link in its place", "P1.XML", link, "P1", "it is a symbolic link; only a file of its own is copied"},
        {"the panel file unreadable", "P1.XML", unreadable, "P1", "Permission denied", true},
        {"a file of no panel unreadable", "Notes.TXT", extra, "Alpha", "Permission denied", true},
    };
    const QByteArray panelFile = qelttest::ReadWholeFile(File("P1.XML"));
    for (const TCase &c : cases) {
        const QString damaged = File(QString::fromLatin1(c.File));
        ASSERT_NO_FATAL_FAILURE(c.Make(damaged));
        for (const bool newProject : {false, true}) {
            SCOPED_TRACE(std::string(c.Name) + (newProject ? ", as a new project" : ", as a new version"));
            const QStringList before = Store();
            fPrompt.Errors.clear();
            std::optional<qelttest::TScopedPermissionChecks> checks;
            if (c.Unreadable) {
                checks.emplace();
                ASSERT_TRUE(qelttest::TScopedPermissionChecks::Active());
            }
            EXPECT_EQ(SaveAs(newProject), TDialogEnd::deStay);
            checks.reset();
            const QString owner = QString::fromLatin1(c.Owner);
            const bool panel = owner != "Alpha";
            EXPECT_EQ(fPrompt.Errors,
                      QStringList{NotSavedText(panel ? QString() : owner, panel ? owner : QString(),
                                               {"Cannot copy " + damaged + ": " + c.Reason},
                                               QString::fromLatin1(PanelSaveNext::SaveAsNotMade))});
            EXPECT_EQ(Store(), before) << "something of the new version was made";
            EXPECT_EQ(fProject->GetProject_Name(), "Alpha");
            EXPECT_EQ(fProject->GetVersion(), "01_02_03");
            EXPECT_EQ(fProject->GetFolder(), fFiles.GetProjectVersionPath("Alpha", "01_02_03"));
        }
        // The version whole again for the next case.
        if (QFileInfo(damaged).isDir() && !QFileInfo(damaged).isSymLink()) {
            ASSERT_TRUE(QDir().rmdir(damaged));
        } else if (QFileInfo::exists(damaged) || QFileInfo(damaged).isSymLink()) {
            ASSERT_TRUE(QFile::remove(damaged));
        }
        if (damaged.endsWith(".XML"))
            qelttest::WriteWholeFile(damaged, panelFile);
    }
}

// The panel named is the one whose file cannot be carried over, also when the file is one of its
// companions; each of its files that cannot is listed. With every file readable the same project
// saves whole (the companions of a panel that exists included).
TEST_F(SaveAsCarryOverTest, ThePanelOfAnUnreadableCompanionIsNamedAndAWholeVersionSaves)
{
    qelttest::WriteWholeFile(File("P2.HST"), "history");
    qelttest::WriteWholeFile(File("P2.STA"), "status");
    for (const char *f : {"P2.HST", "P2.STA"})
        ASSERT_TRUE(QFile::setPermissions(File(f), {}));
    {
        qelttest::TScopedPermissionChecks checks;
        ASSERT_TRUE(qelttest::TScopedPermissionChecks::Active());
        EXPECT_EQ(SaveAs(false), TDialogEnd::deStay);
    }
    EXPECT_EQ(fPrompt.Errors, QStringList{NotSavedText({}, "P2",
                                                       {"Cannot copy " + File("P2.HST") + ": Permission denied",
                                                        "Cannot copy " + File("P2.STA") + ": Permission denied"},
                                                       QString::fromLatin1(PanelSaveNext::SaveAsNotMade))});
    EXPECT_FALSE(QFileInfo::exists(fFiles.GetProjectVersionPath("Alpha", "02_00_00")));

    for (const char *f : {"P2.HST", "P2.STA"})
        ASSERT_TRUE(QFile::setPermissions(File(f), QFile::ReadOwner | QFile::WriteOwner));
    fPrompt.Errors.clear();
    ASSERT_EQ(SaveAs(false), TDialogEnd::deOk) << fPrompt.Errors.join('|').toStdString();
    const QString target = fFiles.GetProjectVersionPath("Alpha", "02_00_00");
    for (const char *f : {"P1.XML", "P2.XML", "P2.HST", "P2.STA", "Project.XML"})
        EXPECT_TRUE(QFileInfo(target + f).isFile()) << f;
}

// ---- Templates ----

class TemplateTest : public ProjectAdminTest
{
protected:
    QString Tpl(const QString &aFile) { return fFiles.TemplateDir() + aFile; }
    TPanelTemplates fTemplates{fFiles};
};

TEST_F(TemplateTest, ListCutsAtTheFirstDotOnceEachSorted)
{
    for (const char *f : {"T2.XML", "T2.EXT", "T1.XML", "NODOT", "A.b.XML", ".T3.XML~abc123"})
        qelttest::WriteWholeFile(Tpl(f), "x");
    TPanelTemplateModel m(fTemplates, fPrompt, poCreate);
    m.Shown();
    EXPECT_EQ(m.Entries(), (QStringList{"A", "NODOT", "T1", "T2"}));
    EXPECT_EQ(m.Selected(), 0);
    EXPECT_EQ(m.ListHeight(), TPanelTemplateModel::OrigHeight + 30);
    m.Click(3);
    EXPECT_EQ(m.Name(), "T2");
}

TEST_F(TemplateTest, ModelIsReadThroughTheXMLLayerAndBadFilesAreRefused)
{
    qelttest::WriteWholeFile(Tpl("K.XML"),
                             "<?xml version=\"1.0\"?>\n\n<KAVPanel  Model=\"WXLC\" Panel_Name=\"P\"/>");
    qelttest::WriteWholeFile(Tpl("C.XML"), "<Panel Model=\"kroa\"/>");
    qelttest::WriteWholeFile(Tpl("U.XML"), "<Users Model=\"WXLC\"/>");
    qelttest::WriteWholeFile(Tpl("M.XML"), "<KAVPanel Model=\"NOPE\"/>");
    qelttest::WriteWholeFile(Tpl("B.XML"), "<KAVPanel Model=");
    EXPECT_EQ(fTemplates.Model("K"), std::optional<TPanelType>(WXLC));
    EXPECT_EQ(fTemplates.Model("C"), std::optional<TPanelType>(KROA));
    for (const char *bad : {"U", "M", "B", "missing"}) {
        EXPECT_FALSE(fTemplates.Model(bad)) << bad;
        EXPECT_EQ(fTemplates.Error(), QStringLiteral("The template %1 is not a panel configuration.").arg(bad));
    }
}

TEST_F(TemplateTest, DeleteRemovesBothFilesOrKeepsTheDialogOpen)
{
    qelttest::WriteWholeFile(Tpl("T1.XML"), "x");
    qelttest::WriteWholeFile(Tpl("T1.EXT"), "y");
    qelttest::WriteWholeFile(Tpl("T2.EXT"), "y");
    TPanelTemplateModel m(fTemplates, fPrompt, poDelete);
    m.Shown();
    ASSERT_EQ(m.SelectedName(), "T1");
    EXPECT_EQ(m.DeleteClick(), TDialogEnd::deOk);
    EXPECT_EQ(fPrompt.Informed, QStringList{"Template File (T1) deleted!"});
    EXPECT_FALSE(QFileInfo::exists(Tpl("T1.XML")));
    EXPECT_FALSE(QFileInfo::exists(Tpl("T1.EXT")));
    ASSERT_EQ(m.SelectedName(), "T2");
    EXPECT_EQ(m.DeleteClick(), TDialogEnd::deStay); // no ".XML": nothing deleted
    EXPECT_TRUE(QFileInfo::exists(Tpl("T2.EXT")));
}

TEST_F(TemplateTest, SaveNeedsANameTheRuleTakesAndIsWholeOrNothing)
{
    TPanelTemplateModel m(fTemplates, fPrompt, poSave);
    m.Shown();
    EXPECT_EQ(m.ListHeight(), TPanelTemplateModel::OrigHeight);
    EXPECT_EQ(m.SaveClick(), TDialogEnd::deStay);
    EXPECT_EQ(fPrompt.Errors, QStringList{"Please enter panel name"});
    m.TypeName("my tpl.");
    EXPECT_EQ(m.Name(), "my_tpl");
    EXPECT_EQ(m.SaveClick(), TDialogEnd::deOk);

    qelttest::WriteWholeFile(fDir.filePath("p.XML"), "panel");
    qelttest::WriteWholeFile(Tpl("T.XML"), "old");
    // The extension file is missing: nothing of the template changes.
    EXPECT_FALSE(fTemplates.Save("T", fDir.filePath("p.XML"), fDir.filePath("p.EXT")));
    EXPECT_EQ(qelttest::ReadWholeFile(Tpl("T.XML")), "old");
    // The second target cannot be written (a folder stands there): the first is put back.
    qelttest::WriteWholeFile(fDir.filePath("p.EXT"), "ext");
    ASSERT_TRUE(QDir().mkdir(Tpl("T.EXT")));
    EXPECT_FALSE(fTemplates.Save("T", fDir.filePath("p.XML"), fDir.filePath("p.EXT")));
    EXPECT_EQ(qelttest::ReadWholeFile(Tpl("T.XML")), "old");
    ASSERT_TRUE(QDir().rmdir(Tpl("T.EXT")));
    EXPECT_TRUE(fTemplates.Save("T", fDir.filePath("p.XML"), fDir.filePath("p.EXT")));
    EXPECT_EQ(qelttest::ReadWholeFile(Tpl("T.EXT")), "ext");
    EXPECT_FALSE(fTemplates.Save("../T", fDir.filePath("p.XML"), fDir.filePath("p.EXT")));
}

// A panel without an extension file (a conventional one) is a template of its ".XML" alone; an
// ".EXT" of an earlier template of that name does not stay beside it.
TEST_F(TemplateTest, APanelWithoutExtensionFileIsSavedAloneAndAnEarlierEXTGoes)
{
    qelttest::WriteWholeFile(fDir.filePath("p.XML"), "panel");
    qelttest::WriteWholeFile(Tpl("T.XML"), "old");
    qelttest::WriteWholeFile(Tpl("T.EXT"), "old ext");
    ASSERT_TRUE(fTemplates.Save("T", fDir.filePath("p.XML"), QString())) << fTemplates.Error().toStdString();
    ASSERT_TRUE(fTemplates.Save("U", fDir.filePath("p.XML"), QString())) << fTemplates.Error().toStdString();
    EXPECT_EQ(qelttest::ReadWholeFile(Tpl("T.XML")), "panel");
    EXPECT_EQ(QDir(fFiles.TemplateDir()).entryList(QDir::Files | QDir::Hidden), (QStringList{"T.XML", "U.XML"}));
    // Without its panel file nothing is saved.
    EXPECT_FALSE(fTemplates.Save("V", fDir.filePath("missing.XML"), QString()));
    EXPECT_FALSE(QFileInfo::exists(Tpl("V.XML")));
}

// Such a save cut short after its mark is completed at the start-up: the new ".XML" in, the old
// ".EXT" gone, wherever it stopped. A mark that names another template's ".EXT" removes nothing.
TEST_F(TemplateTest, ASaveWithoutEXTCutShortIsCompletedWithoutTheOldEXT)
{
    const QString dir = fFiles.TemplateDir();
    const struct
    {
        const char *What;
        bool XMLRenamed;
        const char *Removed;
        const char *XML;
        bool EXTStays;
    } cases[] = {
        {"marked, nothing renamed", false, "-T.EXT", "new xml", false},
        {"marked, the .XML renamed", true, "-T.EXT", "new xml", false},
        {"a mark naming another .EXT", false, "-U.EXT", "old xml", true},
    };
    for (const auto &c : cases) {
        for (const QString &f : QDir(dir).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(dir + f);
        qelttest::WriteWholeFile(dir + "T.XML", c.XMLRenamed ? "new xml" : "old xml");
        qelttest::WriteWholeFile(dir + "T.EXT", "old ext");
        if (!c.XMLRenamed)
            qelttest::WriteWholeFile(dir + ".T.XML~Aa11Bb", "new xml");
        qelttest::WriteWholeFile(dir + TemplatePairMark("T"), QByteArray(".T.XML~Aa11Bb\n") + c.Removed + "\n");
        QStringList kept;
        QString error;
        EXPECT_TRUE(CompletePendingTemplatePairs(dir, kept, error)) << c.What << ": " << error.toStdString();
        EXPECT_EQ(qelttest::ReadWholeFile(dir + "T.XML"), c.XML) << c.What;
        EXPECT_EQ(QFileInfo::exists(dir + "T.EXT"), c.EXTStays) << c.What;
        EXPECT_FALSE(QFileInfo::exists(dir + TemplatePairMark("T"))) << c.What;
    }
}

} // namespace
