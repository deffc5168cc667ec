// Save-as and the template store on real folders: the version minimums and reset rules, the checks
// before anything is written, the copy of a version, and templates listed, read, saved and deleted.
#include "ArchiveFiles.h"
#include "ProjectAdminFixture.h"

#include "foundation/SafeWrite.h"
#include "users/PanelTemplateModel.h"
#include "users/SaveAsModel.h"

#include <QFileInfo>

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
    qelttest::WriteWholeFile(Tpl("K.XML"), "<?xml version=\"1.0\"?>\n\n<KAVPanel  Model=\"WXLC\" Panel_Name=\"P\"/>");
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
