/*
 * Edits a project's tree of regions, sites and panels through the project object, then checks the
 * XML file on disk, the panel files beside it and what a newly opened object reads back. Positions
 * count from 0, and a parent has to be added before its children. The adding calls save the
 * project file themselves, so its bytes can be compared right after them. Reopen() throws the
 * object away, so what is read after it comes from the file.
 */
#include "ProjectFixture.h"

#include "foundation/QeltError.h"
#include "foundation/StringResource.h"
#include "support/ScopedValue.h"
#include "support/TestFiles.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

using Project = ProjectFixture;

TEST_F(Project, NewItemsAreWrittenWithTheirAttributesInOrder)
{
    // Country has to be set before the entries are added: the new region and sites take it over,
    // which is why the patterns below expect Canada in them.
    ASSERT_TRUE(fProject->SetProjectInfo("Country", "Canada"));
    ASSERT_TRUE(fProject->AddRegion(0, "North"));
    ASSERT_TRUE(fProject->AddSite(0, 0, "Depot"));
    ASSERT_TRUE(fProject->AddPanel(0, 0, 0, "P1", KROB));
    ASSERT_TRUE(fProject->AddSiteAsRegion(0, "Yard"));
    const QString text = QString::fromLatin1(qelttest::ReadWholeFile(fProjectFile));
    // StartDate is matched as a number with an optional fraction, such as 45000 or 45000.5,
    // because its value is not fixed in advance. The other attributes are matched literally, so
    // both their order and their empty values count.
    const QString defaults = R"( StartDate="\d+(\.\d+)?" ContactName="" Address1="" Address2="" City="" )"
                             R"(State="" PostalCode="" Country="Canada" Phone="" FAX="" EMail="" Comment="")";
    EXPECT_TRUE(
        text.contains(QRegularExpression("<Region Name=\"North\"" + defaults + "><Site Name=\"Depot\"" + defaults
                                         + "><Panel Name=\"P1\" PanelType=\"KROB\" "
                                           "Status=\"Draft\"/></Site></Region>")))
        << text.toStdString();
    // A site added as a region gets a region with an empty name around it. That region carries
    // just Country, while the site inside has the full set of attributes.
    EXPECT_TRUE(text.contains(
        QRegularExpression("<Region Name=\"\" Country=\"Canada\"><Site Name=\"Yard\"" + defaults + "/></Region>")))
        << text.toStdString();
}

TEST_F(Project, DeletePanelAndDeleteSiteRemoveFilesThenEntries)
{
    ASSERT_TRUE(fProject->AddRegion(0, "North"));
    ASSERT_TRUE(fProject->AddSite(0, 0, "S1"));
    ASSERT_TRUE(fProject->AddSite(0, 1, "S2"));
    ASSERT_TRUE(fProject->AddPanel(0, 0, 0, "P1", KROA));
    ASSERT_TRUE(fProject->AddPanel(0, 0, 1, "P2", KROA));
    ASSERT_TRUE(fProject->AddPanel(0, 1, 0, "P3", KROA));
    for (const char *name : {"P1", "P2", "P3"})
        ASSERT_TRUE(fProject->NewPanel(KROA, name));

    ASSERT_TRUE(fProject->DeletePanelFile(0, 0, 1));
    EXPECT_FALSE(Exists("P2.XML"));
    EXPECT_EQ(fProject->NumPanel(0, 0), 2); // the entry stays
    // Removing P1 moves P2 from position 1 to 0, where it is found after reopening. P2 still has
    // its entry although its file went in the step before.
    ASSERT_TRUE(fProject->DeletePanel(0, 0, 0));
    EXPECT_FALSE(Exists("P1.XML"));
    ASSERT_TRUE(fProject->DeleteSite(0, 1));
    EXPECT_FALSE(Exists("P3.XML"));
    Reopen();
    EXPECT_EQ(fProject->NumSite(0), 1);
    EXPECT_EQ(fProject->NumPanel(0, 0), 1);
    EXPECT_EQ(fProject->GetPanelInfo(0, 0, 0, "ItemName"), "P2");
    EXPECT_THROW(fProject->DeletePanel(0, 0, 5), EQeltError); // positions are not checked
}

// A panel name from the document is outside input: one that names no single file of its own (a
// path, the project file's stem, a wildcard) raises before any file of the region or site is
// deleted, and the tree stays as it was.
TEST_F(Project, PanelNameThatIsNoFileOfItsOwnDeletesNothing)
{
    for (const char *bad : {"../Alpha", "Project", "P*"}) {
        // The document is written by hand because AddPanel refuses such names. The bad name comes
        // second: a deletion that checked names one at a time would already have removed P1.XML
        // when it reached it.
        qelttest::WriteWholeFile(
            fProjectFile,
            QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<Project Name=\"Alpha\" "
                       "Version=\"01_00_00\"><Region Name=\"R\"><Site Name=\"S\"><Panel Name=\"P1\"/>"
                       "<Panel Name=\"")
                + bad + "\"/></Site></Region></Project>");
        qelttest::WriteWholeFile(fVersionPath + "P1.XML", "x");
        Reopen();
        const QByteArray projectBefore = qelttest::ReadWholeFile(fProjectFile);
        EXPECT_THROW(fProject->DeleteRegion(0), EQeltError) << bad;
        EXPECT_THROW(fProject->DeleteSite(0, 0), EQeltError) << bad;
        EXPECT_THROW(fProject->DeletePanelFile(0, 0, 1), EQeltError) << bad;
        EXPECT_TRUE(Exists("P1.XML")) << bad;
        EXPECT_EQ(qelttest::ReadWholeFile(fProjectFile), projectBefore) << bad;
        EXPECT_EQ(fProject->NumRegion(), 1);
    }
}

// A panel's name is the stem of its files: a name that is no file name of its own (a path, a
// wildcard, the project file's stem) is refused with an error and changes nothing.
TEST_F(Project, PanelNamesThatWouldChangeAPathAreRefused)
{
    ASSERT_TRUE(fProject->AddRegion(0, "R"));
    ASSERT_TRUE(fProject->AddSite(0, 0, "S"));
    ASSERT_TRUE(fProject->AddPanel(0, 0, 0, "P1", KROA));
    const QByteArray before = qelttest::ReadWholeFile(fProjectFile);

    // Both Project and PROJECT are listed because the clash with Project.XML must be found without
    // regard to letter case.
    for (const char *bad : {"..\\P2", "../P1", "a/b", "..", "P*", "Project", "PROJECT"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(fProject->SetPanelInfo(0, 0, 0, "ItemName", bad), EQeltError);
        // The positions are the next free ones: panel 1 after P1, site 1 after S, region 1 after
        // R. They would be valid for a good name, so the error comes from the name.
        EXPECT_THROW(fProject->AddPanel(0, 0, 1, bad, KROA), EQeltError);
        EXPECT_THROW(fProject->AddPanelAsSite(0, 1, bad, KROA), EQeltError);
        EXPECT_THROW(fProject->AddPanelAsRegion(1, bad, KROA), EQeltError);
        EXPECT_THROW(fProject->NewPanel(KROA, bad), EQeltError);
    }
    EXPECT_EQ(fProject->GetPanelInfo(0, 0, 0, "ItemName"), "P1");
    EXPECT_EQ(fProject->NumPanel(0, 0), 1);
    EXPECT_EQ(fProject->NumRegion(), 1);
    EXPECT_EQ(qelttest::ReadWholeFile(fProjectFile), before);
    EXPECT_EQ(Listing(), QStringList{"Project.XML"});
}

TEST_F(Project, SaveProjectAsWritesACopyAndKeepsTheOpenFile)
{
    ASSERT_TRUE(fProject->AddRegion(0, "North"));
    const QString copy = fVersionPath + "Copy.XML";
    ASSERT_TRUE(fProject->SaveProjectAs(copy)) << fProject->LastError().toStdString();
    EXPECT_EQ(qelttest::ReadWholeFile(copy), qelttest::ReadWholeFile(fProjectFile));
    EXPECT_EQ(fProject->CurProjName(), fProjectFile);
    EXPECT_EQ(fProject->GetProjName(QString()), "Alpha");
    EXPECT_FALSE(fProject->SaveProjectAs(fVersionPath + "NoSuchFolder/Copy.XML"));
    EXPECT_FALSE(fProject->LastError().isEmpty());
}

TEST_F(Project, DamagedProjectFileIsRefusedAndNothingChanges)
{
    ASSERT_TRUE(fProject->AddRegion(0, "North"));
    const QString damaged = fVersionPath + "Damaged.XML";
    // The first 120 bytes end before the document's closing tag, so the text is not well-formed
    // XML.
    const QByteArray bytes = qelttest::ReadWholeFile(fProjectFile).left(120);
    qelttest::WriteWholeFile(damaged, bytes);
    // Taken after Damaged.XML is written, so the later comparison shows that neither failed
    // opening adds a file, Missing.XML included.
    const QStringList listing = Listing();
    const QByteArray good = qelttest::ReadWholeFile(fProjectFile);

    EXPECT_FALSE(fProject->OpenProject(damaged));
    EXPECT_FALSE(fProject->LastError().isEmpty());
    EXPECT_FALSE(fProject->OpenProject(fVersionPath + "Missing.XML"));
    // The open document stays, and saving it still goes to its own file.
    EXPECT_EQ(fProject->CurProjName(), fProjectFile);
    EXPECT_EQ(fProject->GetRegionInfo(0, "ItemName"), "North");
    EXPECT_EQ(qelttest::ReadWholeFile(damaged), bytes);
    EXPECT_EQ(qelttest::ReadWholeFile(fProjectFile), good);
    EXPECT_EQ(Listing(), listing);
}

TEST_F(Project, PropertiesReadAndWriteTheDocument)
{
    ASSERT_TRUE(fProject->AddRegion(0, "North"));
    ASSERT_TRUE(fProject->AddSite(0, 0, "Depot"));
    fProject->SetCity("Oslo");
    fProject->SetChanges("First issue");
    EXPECT_EQ(fProject->GetProjectInfo("City"), "Oslo");
    EXPECT_EQ(fProject->GetProjectInfo("Changes"), "First issue");
    EXPECT_EQ(fProject->GetProject_Name(), "Alpha");
    EXPECT_EQ(fProject->GetPropValue(u"Version"), "01_00_00");
    EXPECT_EQ(fProject->GetFolder(), fVersionPath); // never stored in the document
    // Reopen() set Folder before the region and site were saved, so it would show up in the file
    // if it were written with the project.
    EXPECT_FALSE(qelttest::ReadWholeFile(fProjectFile).contains("Folder"));

    // No position is passed; the values set through this object are found at region 0, site 0.
    TPropSite site(*fProject);
    site.SetPropValue(u"Country", "International");
    site.SetE_Mail_Address("ops@example.org");
    EXPECT_EQ(fProject->GetSiteInfo(0, 0, "Country"), "International");
    EXPECT_EQ(fProject->GetSiteInfo(0, 0, "E_Mail_Address"), "ops@example.org");
    TPropRegion region(*fProject);
    EXPECT_EQ(region.GetPropValue(u"Country"), "US");
    EXPECT_EQ(region.DisplayDesc("ItemName"), "Region Name");
    EXPECT_EQ(fProject->DisplayDesc("State"), "State/Province");
    EXPECT_TRUE(fProject->IsHidden("Folder"));
    EXPECT_TRUE(fProject->IsDisable("ItemName"));
    EXPECT_EQ(fProject->AllPropNames().mid(12),
              QStringList({"Comment", "Project_Name", "Version", "Folder", "Changes"}));

    ASSERT_TRUE(fProject->SaveProject());
    Reopen();
    EXPECT_EQ(fProject->GetCity(), "Oslo");
}

TEST_F(Project, PanelStatusChangesInEverySiteAndIsSaved)
{
    ASSERT_TRUE(fProject->AddPanelAsRegion(0, "P1", KROA));
    ASSERT_TRUE(fProject->AddPanelAsRegion(1, "P1", KROA));
    ASSERT_TRUE(fProject->AddPanelAsSite(1, 1, "P2", KROA));
    // The name is matched without regard to letter case: p1 changes P1 in region 0 and in region
    // 1, and P2 stays Draft. No SaveProject is called, so the new status has to reach the file
    // through this call.
    ASSERT_TRUE(fProject->ChangeProjectPanelStatus("p1", "Read"));
    Reopen();
    EXPECT_EQ(fProject->GetPanelInfo(0, 0, 0, "Status"), "Read");
    EXPECT_EQ(fProject->GetPanelInfo(1, 0, 0, "Status"), "Read");
    EXPECT_EQ(fProject->GetPanelInfo(1, 1, 0, "Status"), "Draft");
}

} // namespace

namespace {

// A French run whose language module translates "Draft".
TEST_F(Project, OnlyAnEntryAddedToAnExistingSiteTakesTheTranslatedDraft)
{
    QTemporaryDir moduleDir;
    // The module's one text stands at the same place as Draft in EnglishTable, which is how
    // Brouillon becomes its translation.
    qelttest::WriteWholeFile(moduleDir.filePath("QYX-TOLC.FRC"), "QELT-LANGUAGE-MODULE 1\nENTRIES 1\nBrouillon\n");
    TResStringsEnvironment env;
    env.Locale = [] { return QLocale(QLocale::French, QLocale::Canada); };
    env.ProgramFile = QStringLiteral("/opt/qelt/bin/QYX-TOLC");
    env.CurrentDir = moduleDir.path();
    env.EnglishTable = QStringList{"Draft"};
    TResStrings strings(env);
    bool added = false;
    {
        // The global table points at a local object, so the replacement is confined to this block
        // and ends before strings is destroyed.
        const qelttest::TScopedValue<TResStrings *> french(ResStrings, &strings);
        added = fProject->AddPanelAsRegion(0, "P1", KROA) && fProject->AddPanel(0, 0, 1, "P2", KROA)
                && fProject->AddPanelAsSite(0, 1, "P3", KROA);
    }
    ASSERT_TRUE(added);
    // P1 and P3 each came with a new site and have the literal Draft; P2 went into the site made
    // for P1 and took its text from the table.
    EXPECT_EQ(fProject->GetPanelInfo(0, 0, 0, "Status"), "Draft");
    EXPECT_EQ(fProject->GetPanelInfo(0, 0, 1, "Status"), "Brouillon");
    EXPECT_EQ(fProject->GetPanelInfo(0, 1, 0, "Status"), "Draft");
}

} // namespace
