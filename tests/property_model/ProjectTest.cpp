#include "ProjectFixture.h"

#include "foundation/QeltError.h"
#include "foundation/StringResource.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

using Project = ProjectFixture;

// One panel of every conventional document and two addressable models.
struct TPanelCase
{
    const char *Name;
    TPanelType Type;
};
constexpr TPanelCase kConventional[] = {
    {"K1", KROA}, {"K2", KROB}, {"K3", KROC}, {"Q3", QYXA}, {"P5", PLMB}, {"N10", QNTC},
};

TEST_F(Project, RoundTripKeepsEveryEntryAndPanelFile)
{
    ASSERT_TRUE(fProject->AddRegion(0, "North"));
    ASSERT_TRUE(fProject->AddRegion(1, "South"));
    ASSERT_TRUE(fProject->AddSite(0, 0, "Depot"));
    ASSERT_TRUE(fProject->AddSite(1, 0, "Harbour"));
    int n = 0;
    for (const TPanelCase &c : kConventional) {
        ASSERT_TRUE(fProject->AddPanel(0, 0, n++, c.Name, c.Type)) << fProject->LastError().toStdString();
        ASSERT_TRUE(fProject->NewPanel(c.Type, c.Name)) << fProject->LastError().toStdString();
    }
    ASSERT_TRUE(fProject->AddPanel(1, 0, 0, "A1", QYXD));
    ASSERT_TRUE(fProject->AddPanelAsSite(1, 1, "A2", WXLC));
    ASSERT_TRUE(fProject->AddPanelAsRegion(2, "A3", ZFRB));

    Reopen();
    ASSERT_EQ(fProject->NumRegion(), 3);
    EXPECT_EQ(fProject->GetRegionInfo(0, "ItemName"), "North");
    EXPECT_EQ(fProject->GetSiteInfo(0, 0, "ItemName"), "Depot");
    ASSERT_EQ(fProject->NumPanel(0, 0), int(std::size(kConventional)));
    for (int i = 0; i < int(std::size(kConventional)); ++i) {
        const TPanelCase &c = kConventional[i];
        EXPECT_EQ(fProject->GetPanelInfo(0, 0, i, "ItemName"), c.Name);
        EXPECT_EQ(fProject->GetPanelInfo(0, 0, i, "PanelType"), EnumName(c.Type));
        EXPECT_EQ(fProject->GetPanelInfo(0, 0, i, "Status"), "Draft");
        const QByteArray file = ReadBytes(fFiles->GetPanelFileName(c.Name));
        EXPECT_TRUE(file.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>")) << c.Name;
    }
    EXPECT_TRUE(ReadBytes(fFiles->GetPanelFileName("N10")).contains("QNTC"));
    EXPECT_EQ(fProject->NumSite(1), 2);
    EXPECT_EQ(fProject->GetPanelInfo(1, 0, 0, "PanelType"), "QYXD");
    EXPECT_EQ(fProject->GetPanelInfo(1, 1, 0, "ItemName"), "A2");
    EXPECT_EQ(fProject->GetSiteInfo(1, 1, "ItemName"), "");
    EXPECT_EQ(fProject->GetPanelInfo(2, 0, 0, "PanelType"), "ZFRB");
    EXPECT_EQ(fProject->GetRegionInfo(2, "ItemName"), "");
}

TEST_F(Project, AddressablePanelWithoutItsDocumentIsRefusedAndWritesNothing)
{
    const QStringList before = Listing();
    EXPECT_FALSE(fProject->NewPanel(QYXD, "A1"));
    EXPECT_TRUE(fProject->LastError().contains("QYXD"));
    EXPECT_EQ(Listing(), before);
}

TEST_F(Project, NewItemsAreWrittenWithTheirAttributesInOrder)
{
    ASSERT_TRUE(fProject->SetProjectInfo("Country", "Canada"));
    ASSERT_TRUE(fProject->AddRegion(0, "North"));
    ASSERT_TRUE(fProject->AddSite(0, 0, "Depot"));
    ASSERT_TRUE(fProject->AddPanel(0, 0, 0, "P1", KROB));
    ASSERT_TRUE(fProject->AddSiteAsRegion(0, "Yard"));
    const QString text = QString::fromLatin1(ReadBytes(fProjectFile));
    const QString defaults = R"( StartDate="\d+(\.\d+)?" ContactName="" Address1="" Address2="" City="" )"
                             R"(State="" PostalCode="" Country="Canada" Phone="" FAX="" EMail="" Comment="")";
    EXPECT_TRUE(text.contains(QRegularExpression("<Region Name=\"North\"" + defaults + "><Site Name=\"Depot\"" +
                                                 defaults + "><Panel Name=\"P1\" PanelType=\"KROB\" "
                                                            "Status=\"Draft\"/></Site></Region>")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("<Region Name=\"\" Country=\"Canada\"><Site Name=\"Yard\"" +
                                                 defaults + "/></Region>")))
        << text.toStdString();
}

TEST_F(Project, DeleteRegionDeletesItsPanelsFilesAndNoNeighbours)
{
    ASSERT_TRUE(fProject->AddRegion(0, "North"));
    ASSERT_TRUE(fProject->AddRegion(1, "South"));
    ASSERT_TRUE(fProject->AddSite(0, 0, "S1"));
    ASSERT_TRUE(fProject->AddSite(0, 1, "S2"));
    ASSERT_TRUE(fProject->AddSite(1, 0, "S3"));
    ASSERT_TRUE(fProject->AddPanel(0, 0, 0, "P1", KROA));
    ASSERT_TRUE(fProject->AddPanel(0, 1, 0, "P2", QYXD));
    ASSERT_TRUE(fProject->AddPanel(1, 0, 0, "P10", KROB));
    for (const char *file : {"P1.XML", "P1.ORG", "p1.sta", "P2.XML", "P2.ACT", "P2.AMP", "P2.DIA", "P2.EXT",
                             "P10.XML", "P10.ORG", "P1X.XML", "P1"})
        WriteBytes(fVersionPath + file, "x");

    ASSERT_TRUE(fProject->DeleteRegion(0)) << fProject->LastError().toStdString();
    EXPECT_EQ(Listing(), QStringList({"P1", "P10.ORG", "P10.XML", "P1X.XML", "Project.XML"}));
    Reopen();
    ASSERT_EQ(fProject->NumRegion(), 1);
    EXPECT_EQ(fProject->GetRegionInfo(0, "ItemName"), "South");
    EXPECT_EQ(fProject->GetPanelInfo(0, 0, 0, "ItemName"), "P10");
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
    EXPECT_EQ(fProject->NumPanel(0, 0), 2);   // the entry stays
    ASSERT_TRUE(fProject->DeletePanel(0, 0, 0));
    EXPECT_FALSE(Exists("P1.XML"));
    ASSERT_TRUE(fProject->DeleteSite(0, 1));
    EXPECT_FALSE(Exists("P3.XML"));
    Reopen();
    EXPECT_EQ(fProject->NumSite(0), 1);
    EXPECT_EQ(fProject->NumPanel(0, 0), 1);
    EXPECT_EQ(fProject->GetPanelInfo(0, 0, 0, "ItemName"), "P2");
    EXPECT_THROW(fProject->DeletePanel(0, 0, 5), EQeltError);   // positions are not checked
}

// A panel name from the document is outside input: one that names no single file of its own is
// refused before any file of the region is deleted, and the region stays.
TEST_F(Project, PanelNameThatIsNoFileOfItsOwnDeletesNothing)
{
    for (const char *bad : {"../Alpha", "Project", "P*"}) {
        WriteBytes(fProjectFile,
                   QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<Project Name=\"Alpha\" "
                              "Version=\"01_00_00\"><Region Name=\"R\"><Site Name=\"S\"><Panel Name=\"P1\"/>"
                              "<Panel Name=\"") + bad + "\"/></Site></Region></Project>");
        WriteBytes(fVersionPath + "P1.XML", "x");
        Reopen();
        const QByteArray projectBefore = ReadBytes(fProjectFile);
        EXPECT_FALSE(fProject->DeleteRegion(0)) << bad;
        EXPECT_FALSE(fProject->LastError().isEmpty());
        EXPECT_TRUE(Exists("P1.XML")) << bad;
        EXPECT_EQ(ReadBytes(fProjectFile), projectBefore) << bad;
        EXPECT_EQ(fProject->NumRegion(), 1);
    }
}

TEST_F(Project, NamesThatWouldChangeAPathAreRefused)
{
    ASSERT_TRUE(fProject->AddRegion(0, "R"));
    ASSERT_TRUE(fProject->AddSite(0, 0, "S"));
    ASSERT_TRUE(fProject->AddPanel(0, 0, 0, "P1", KROA));
    const QByteArray before = ReadBytes(fProjectFile);

    EXPECT_FALSE(fProject->SetProjectInfo("ItemName", "../Beta"));
    EXPECT_FALSE(fProject->SetProjectInfo("Version", "01/00"));
    EXPECT_FALSE(fProject->SetPanelInfo(0, 0, 0, "ItemName", "..\\P2"));
    EXPECT_FALSE(fProject->SetPanelInfo(0, 0, 0, "ItemName", "project"));
    EXPECT_EQ(fPrompt.Errors.size(), 4);
    EXPECT_FALSE(fProject->AddPanel(0, 0, 1, "a/b", KROA));
    EXPECT_FALSE(fProject->AddPanelAsSite(0, 1, "Project", KROA));
    EXPECT_FALSE(fProject->AddPanelAsRegion(1, "..", KROA));
    EXPECT_TRUE(fProject->LastError().contains(".."));
    EXPECT_THROW(fProject->NewPanel(KROA, "../P9"), EQeltError);
    EXPECT_FALSE(fProject->NewPanel(KROA, "PROJECT"));

    EXPECT_EQ(fProject->GetProjectInfo("ItemName"), "Alpha");
    EXPECT_EQ(fProject->GetPanelInfo(0, 0, 0, "ItemName"), "P1");
    EXPECT_EQ(ReadBytes(fProjectFile), before);
    EXPECT_EQ(Listing(), QStringList{"Project.XML"});
}

TEST_F(Project, SaveProjectWhoseFileIsGoneFailsAndWritesNothing)
{
    ASSERT_TRUE(QFile::remove(fProjectFile));
    EXPECT_FALSE(fProject->SaveProject());
    EXPECT_TRUE(fProject->LastError().contains(fProjectFile));
    EXPECT_FALSE(fProject->AddRegion(0, "North"));   // a tree change reports the failed save
    EXPECT_FALSE(QFile::exists(fProjectFile));

    TPropProject none(nullptr, fFiles.get());
    EXPECT_FALSE(none.SaveProject());
    EXPECT_FALSE(none.LastError().isEmpty());
}

TEST_F(Project, SaveProjectAsWritesACopyAndKeepsTheOpenFile)
{
    ASSERT_TRUE(fProject->AddRegion(0, "North"));
    const QString copy = fVersionPath + "Copy.XML";
    ASSERT_TRUE(fProject->SaveProjectAs(copy)) << fProject->LastError().toStdString();
    EXPECT_EQ(ReadBytes(copy), ReadBytes(fProjectFile));
    EXPECT_EQ(fProject->CurProjName(), fProjectFile);
    EXPECT_EQ(fProject->GetProjName(QString()), "Alpha");
    EXPECT_FALSE(fProject->SaveProjectAs(fVersionPath + "NoSuchFolder/Copy.XML"));
    EXPECT_FALSE(fProject->LastError().isEmpty());
}

TEST_F(Project, DamagedProjectFileIsRefusedAndNothingChanges)
{
    ASSERT_TRUE(fProject->AddRegion(0, "North"));
    const QString damaged = fVersionPath + "Damaged.XML";
    const QByteArray bytes = ReadBytes(fProjectFile).left(120);
    WriteBytes(damaged, bytes);
    const QStringList listing = Listing();
    const QByteArray good = ReadBytes(fProjectFile);

    EXPECT_FALSE(fProject->OpenProject(damaged));
    EXPECT_FALSE(fProject->LastError().isEmpty());
    EXPECT_FALSE(fProject->OpenProject(fVersionPath + "Missing.XML"));
    // The open document stays, and saving it still goes to its own file.
    EXPECT_EQ(fProject->CurProjName(), fProjectFile);
    EXPECT_EQ(fProject->GetRegionInfo(0, "ItemName"), "North");
    EXPECT_EQ(ReadBytes(damaged), bytes);
    EXPECT_EQ(ReadBytes(fProjectFile), good);
    EXPECT_EQ(Listing(), listing);
}

TEST_F(Project, DayNumbersOfNewRegionsAndSitesCarryAPointUnderAnyLocale)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const bool added = fProject->AddRegion(0, "North") && fProject->AddSite(0, 0, "Depot");
    QLocale::setDefault(saved);
    ASSERT_TRUE(added);
    for (const QString &date : {fProject->GetRegionInfo(0, "Start_Date"), fProject->GetSiteInfo(0, 0, "Start_Date")}) {
        bool ok = false;
        EXPECT_GT(date.toDouble(&ok), 40000.0);
        EXPECT_TRUE(ok) << date.toStdString();
    }
    EXPECT_FALSE(ReadBytes(fProjectFile).contains(','));
}

TEST_F(Project, EmptyRegionOrSiteNameIsRefusedAndTheNameStays)
{
    ASSERT_TRUE(fProject->AddRegion(0, "North"));
    ASSERT_TRUE(fProject->AddSite(0, 0, "Depot"));
    TPropRegion region;
    region.PropProject = fProject.get();
    TPropSite site;
    site.PropProject = fProject.get();
    struct Case { TPropStorageItem *Item; const char *Name; const char *Message; };
    for (const Case &c : {Case{&region, "North", "Region cannot be blank"}, Case{&site, "Depot", "Site cannot be blank"}}) {
        EXPECT_EQ(c.Item->GetItemName(), c.Name);
        c.Item->SetItemName("");
        ASSERT_FALSE(fPrompt.Informed.isEmpty());
        EXPECT_EQ(fPrompt.Informed.takeLast(), c.Message);
        EXPECT_EQ(c.Item->GetItemName(), c.Name);
    }
    EXPECT_EQ(fProject->GetSiteInfo(0, 0, "ItemName"), "Depot");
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
    EXPECT_EQ(fProject->GetFolder(), fVersionPath);   // never stored in the document
    EXPECT_FALSE(ReadBytes(fProjectFile).contains("Folder"));

    TPropSite site;
    site.PropProject = fProject.get();
    site.SetPropValue(u"Country", "International");
    site.SetE_Mail_Address("ops@example.org");
    EXPECT_EQ(fProject->GetSiteInfo(0, 0, "Country"), "International");
    EXPECT_EQ(fProject->GetSiteInfo(0, 0, "E_Mail_Address"), "ops@example.org");
    TPropRegion region;
    region.PropProject = fProject.get();
    EXPECT_EQ(region.GetPropValue(u"Country"), "US");
    EXPECT_EQ(region.DisplayDesc("ItemName"), "Region Name");
    EXPECT_EQ(fProject->DisplayDesc("State"), "State/Province");
    EXPECT_TRUE(fProject->IsHidden("Folder"));
    EXPECT_TRUE(fProject->IsDisable("ItemName"));
    EXPECT_EQ(fProject->AllPropNames().mid(12), QStringList({"Comment", "Project_Name", "Version", "Folder", "Changes"}));

    ASSERT_TRUE(fProject->SaveProject());
    Reopen();
    EXPECT_EQ(fProject->GetCity(), "Oslo");
}

TEST_F(Project, CountersAndLookupsByName)
{
    ASSERT_TRUE(fProject->SetProjectInfo("PanelCounter", "7"));
    EXPECT_EQ(fProject->GetPanelCounter(), 7);
    EXPECT_EQ(fProject->GetProjectInfo("PanelCounter"), "8");
    EXPECT_EQ(fProject->GetRegionCounter(), 1);
    EXPECT_EQ(fProject->GetRegionCounter(), 2);
    EXPECT_THROW(fProject->SetProjectInfo("SiteCounter", "many"), EQeltError);
    EXPECT_EQ(fProject->GetProjectInfo("city"), "");   // names match with letter case
    EXPECT_TRUE(fProject->SetProjectInfo("Unknown", "x"));
    EXPECT_FALSE(QString::fromLatin1(fProject->ProjectDoc()->OwnerDocument().SaveToXML()).contains("Unknown"));

    ASSERT_TRUE(fProject->AddPanelAsRegion(0, "P1", PLMA));
    for (const char *name : {"status", "Status", "STATUS"})
        EXPECT_EQ(fProject->GetPanelInfo(0, 0, 0, name), "Draft");
    EXPECT_EQ(fProject->GetRegionInfo(0, "Version"), "");
}

TEST_F(Project, PanelStatusChangesInEverySiteAndIsSaved)
{
    ASSERT_TRUE(fProject->AddPanelAsRegion(0, "P1", KROA));
    ASSERT_TRUE(fProject->AddPanelAsRegion(1, "P1", KROA));
    ASSERT_TRUE(fProject->AddPanelAsSite(1, 1, "P2", KROA));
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
    {
        QFile f(moduleDir.filePath("QYX-TOLC.FRC"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("QELT-LANGUAGE-MODULE 1\nENTRIES 1\nBrouillon\n");
    }
    TResStringsEnvironment env;
    env.Locale = [] { return QLocale(QLocale::French, QLocale::Canada); };
    env.ProgramFile = QStringLiteral("/opt/qelt/bin/QYX-TOLC");
    env.CurrentDir = moduleDir.path();
    env.EnglishTable = QStringList{"Draft"};
    TResStrings strings(env);
    TResStrings *const previous = ResStrings;
    ResStrings = &strings;
    const bool added = fProject->AddPanelAsRegion(0, "P1", KROA) && fProject->AddPanel(0, 0, 1, "P2", KROA) &&
                       fProject->AddPanelAsSite(0, 1, "P3", KROA);
    ResStrings = previous;
    ASSERT_TRUE(added);
    EXPECT_EQ(fProject->GetPanelInfo(0, 0, 0, "Status"), "Draft");
    EXPECT_EQ(fProject->GetPanelInfo(0, 0, 1, "Status"), "Brouillon");
    EXPECT_EQ(fProject->GetPanelInfo(0, 1, 0, "Status"), "Draft");
}

} // namespace
