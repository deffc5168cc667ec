// The project object on real files: a project version folder in a temporary data folder, the
// project file written from the built-in document, panel files beside it.
#include "ProjectFixture.h"

#include "file_formats/IKAVPanel.h"
#include "file_formats/IKAVPanelExtension.h"
#include "foundation/QeltError.h"
#include "property_model/DocNotifier.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

namespace {

using PropProjectTest = ProjectFixture;

TEST_F(PropProjectTest, TreeSurvivesReopeningAndDeletingARegionTakesOnlyItsPanelsFiles)
{
    ASSERT_TRUE(fProject->AddRegion(0, "North"));
    ASSERT_TRUE(fProject->AddRegion(1, "South"));
    ASSERT_TRUE(fProject->AddSite(0, 0, "Dock"));
    ASSERT_TRUE(fProject->AddSite(1, 0, "Yard"));
    ASSERT_TRUE(fProject->AddPanel(0, 0, 0, "P1", KROB));
    ASSERT_TRUE(fProject->AddPanel(0, 0, 1, "P2", PLMA));
    ASSERT_TRUE(fProject->AddPanel(1, 0, 0, "P10", QYXF));
    ASSERT_TRUE(fProject->AddPanelAsRegion(2, "P3", ZFRA));
    ASSERT_TRUE(fProject->AddPanelAsSite(1, 1, "P4", QNTB));
    // Panels of every family, as the main window lays them down; P1 also has a kept copy.
    const std::pair<const char *, TPanelType> panels[] = {
        {"P1", KROB}, {"P2", PLMA}, {"P10", QYXF}, {"P3", ZFRA}, {"P4", QNTB}};
    for (const auto &[name, type] : panels)
        ASSERT_TRUE(fProject->NewPanel(type, name)) << name;
    qelttest::WriteWholeFile(fVersionPath + "P1.ORG", "x");

    // Every entry is on disk at once.
    const auto reopened = NewProject();
    ASSERT_TRUE(reopened->OpenProject(fProjectFile));
    ASSERT_EQ(reopened->NumRegion(), 3);
    EXPECT_EQ(reopened->GetRegionInfo(0, "ItemName"), "North");
    EXPECT_EQ(reopened->NumPanel(0, 0), 2);
    EXPECT_EQ(reopened->GetPanelInfo(0, 0, 1, "ItemName"), "P2");
    EXPECT_EQ(reopened->GetPanelInfo(0, 0, 1, "PanelType"), "PLMA");
    EXPECT_EQ(reopened->GetPanelInfo(1, 0, 0, "PanelType"), "QYXF");
    EXPECT_EQ(reopened->GetRegionInfo(2, "ItemName"), ""); // the panel's own wrapper region
    EXPECT_EQ(reopened->GetSiteInfo(2, 0, "ItemName"), "");
    EXPECT_EQ(reopened->GetPanelInfo(2, 0, 0, "Status"), "Draft");
    EXPECT_EQ(reopened->GetSiteInfo(1, 1, "ItemName"), "");
    EXPECT_EQ(reopened->GetPanelInfo(1, 1, 0, "ItemName"), "P4");

    for (const char *f : {"P1.XML", "P1.ORG", "P2.XML", "P10.XML", "P10.ACT", "P10.AMP", "P10.DIA", "P10.EXT",
                          "P3.XML", "P3.EXT", "P4.XML"})
        EXPECT_TRUE(Exists(f)) << f;

    ASSERT_TRUE(fProject->DeleteRegion(0));
    for (const char *f : {"P1.XML", "P1.ORG", "P2.XML"})
        EXPECT_FALSE(Exists(f)) << f;
    for (const char *f : {"P10.XML", "P10.ACT", "P10.EXT", "P3.XML", "P4.XML", "Project.XML"})
        EXPECT_TRUE(Exists(f)) << f;
    ASSERT_TRUE(reopened->OpenProject(fProjectFile));
    EXPECT_EQ(reopened->NumRegion(), 2);
    EXPECT_EQ(reopened->GetRegionInfo(0, "ItemName"), "South");

    ASSERT_TRUE(fProject->DeletePanel(0, 0, 0));
    for (const char *f : {"P10.XML", "P10.ACT", "P10.AMP", "P10.DIA", "P10.EXT"})
        EXPECT_FALSE(Exists(f)) << f;
    EXPECT_EQ(fProject->NumPanel(0, 0), 0);
    ASSERT_TRUE(fProject->AddPanel(0, 0, 0, "P1", KROA));
    EXPECT_THROW(fProject->SetPanelInfo(0, 0, 0, "ItemName", "../P1"), EQeltError);
    EXPECT_EQ(fProject->GetPanelInfo(0, 0, 0, "ItemName"), "P1");
}

TEST_F(PropProjectTest, DeletingAPanelLeavesTheFilesOfAPanelWhoseNameExtendsItWithADot)
{
    ASSERT_TRUE(fProject->AddRegion(0, "North"));
    ASSERT_TRUE(fProject->AddSite(0, 0, "Dock"));
    ASSERT_TRUE(fProject->AddPanel(0, 0, 0, "P1", KROA));
    ASSERT_TRUE(fProject->AddSite(0, 1, "Yard"));
    ASSERT_TRUE(fProject->AddPanel(0, 1, 0, "P1.5", QYXD));
    ASSERT_TRUE(fProject->NewPanel(KROA, "P1"));
    ASSERT_TRUE(fProject->NewPanel(QYXD, "P1.5"));
    const char *const neighbour[] = {"P1.5.XML", "P1.5.ACT", "P1.5.AMP", "P1.5.DIA", "P1.5.EXT"};

    ASSERT_TRUE(fProject->DeletePanelFile(0, 0, 0));
    EXPECT_FALSE(Exists("P1.XML"));
    for (const char *f : neighbour)
        EXPECT_TRUE(Exists(f)) << f;
    ASSERT_TRUE(fProject->NewPanel(KROA, "P1"));
    ASSERT_TRUE(fProject->DeleteSite(0, 0));
    EXPECT_FALSE(Exists("P1.XML"));
    for (const char *f : neighbour)
        EXPECT_TRUE(Exists(f)) << f;
    ASSERT_TRUE(fProject->DeleteRegion(0));
    for (const char *f : neighbour)
        EXPECT_FALSE(Exists(f)) << f;
}

TEST_F(PropProjectTest, NewRegionsCarryDefaultsWithADotDayNumberInAnyLocale)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    fProject->SetProjectInfo("Country", "Canada");
    ASSERT_TRUE(fProject->AddRegion(0, "East"));
    QLocale::setDefault(saved);

    QFile f(fProjectFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    const int at = text.indexOf("<Region ");
    ASSERT_GE(at, 0);
    const QByteArray region = text.mid(at, text.indexOf('>', at) - at);
    EXPECT_TRUE(region.startsWith("<Region Name=\"East\" StartDate=\"")) << region.toStdString();
    EXPECT_TRUE(region.endsWith("Address1=\"\" Address2=\"\" City=\"\" State=\"\" PostalCode=\"\" "
                                "Country=\"Canada\" Phone=\"\" FAX=\"\" EMail=\"\" Comment=\"\"/"))
        << region.toStdString();
    bool ok = false;
    EXPECT_GT(fProject->GetRegionInfo(0, "Start_Date").toDouble(&ok), 40000.0);
    EXPECT_TRUE(ok);
    EXPECT_FALSE(fProject->GetRegionInfo(0, "Start_Date").contains(','));
}

TEST_F(PropProjectTest, SaveFailsWhenTheProjectFileIsGone)
{
    ASSERT_TRUE(QFile::remove(fProjectFile));
    EXPECT_FALSE(fProject->SaveProject());
    EXPECT_FALSE(fProject->LastError().isEmpty());
    EXPECT_FALSE(fProject->AddRegion(0, "North"));
    EXPECT_FALSE(QFileInfo::exists(fProjectFile));

    const auto none = NewProject();
    EXPECT_FALSE(none->SaveProject());
    EXPECT_FALSE(none->OpenProject(fProjectFile));
}

// A save of a project whose file holds what it would write already leaves the file untouched, its
// time of change included; an edit is written.
TEST_F(PropProjectTest, SaveWritesTheFileOnlyWhenItsBytesChange)
{
    ASSERT_TRUE(fProject->SaveProject());
    const QDateTime past(QDate(2020, 1, 2), QTime(3, 4, 5));
    const auto age = [&] {
        QFile file(fProjectFile);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.setFileTime(past, QFileDevice::FileModificationTime));
    };
    ASSERT_NO_FATAL_FAILURE(age());
    const QByteArray held = qelttest::ReadWholeFile(fProjectFile);
    EXPECT_TRUE(fProject->SaveProject()) << fProject->LastError().toStdString();
    EXPECT_EQ(QFileInfo(fProjectFile).lastModified(), past) << "written with the bytes it held";

    fProject->SetProjectInfo("City", "Oslo");
    EXPECT_TRUE(fProject->SaveProject()) << fProject->LastError().toStdString();
    EXPECT_NE(QFileInfo(fProjectFile).lastModified(), past);
    EXPECT_NE(qelttest::ReadWholeFile(fProjectFile), held);
    EXPECT_TRUE(qelttest::ReadWholeFile(fProjectFile).contains("City=\"Oslo\""));
}

TEST_F(PropProjectTest, FieldsByNameAndCounters)
{
    EXPECT_EQ(fProject->GetPanelCounter(), 1);
    EXPECT_EQ(fProject->GetProjectInfo("PanelCounter"), "2");
    EXPECT_THROW(fProject->SetProjectInfo("SiteCounter", "many"), EQeltError);
    fProject->SetProjectInfo("City", "Oslo");
    EXPECT_EQ(fProject->GetProjectInfo("City"), "Oslo");
    EXPECT_EQ(fProject->GetProjectInfo("city"), ""); // the mapping compares with letter case

    ASSERT_TRUE(fProject->AddRegion(0, "North"));
    ASSERT_TRUE(fProject->AddSite(0, 0, "Dock"));
    ASSERT_TRUE(fProject->AddPanel(0, 0, 0, "P1", KROA));
    for (const char *name : {"status", "Status", "STATUS"})
        EXPECT_EQ(fProject->GetPanelInfo(0, 0, 0, name), "Draft") << name;
    fProject->SetPanelInfo(0, 0, 0, "STATUS", "Read");
    EXPECT_TRUE(fProject->ChangeProjectPanelStatus("p1", "Draft"));
    EXPECT_EQ(fProject->GetPanelInfo(0, 0, 0, "Status"), "Draft");
    EXPECT_THROW(fProject->GetPanelInfo(0, 0, 1, "Status"), EQeltError); // no such entry
}

// The project is the document of its own values and of the region and site windows on it.
TEST_F(PropProjectTest, TheProjectAndItsRegionWindowsTellTheProjectsListeners)
{
    ASSERT_TRUE(fProject->AddRegion(0, "North"));
    QStringList heard;
    const TDocSubscription s = fProject->DocNotifier().Subscribe([&](const TDocChange &c) {
        if (c.Kind == DocValue)
            heard << c.Object->ClassName() + " " + c.PropName + " " + fProject->GetRegionInfo(0, "City");
    });
    TPropRegion region(*fProject);
    region.SetCity("Bergen");
    fProject->SetContact_Name("Ann");
    EXPECT_EQ(heard, QStringList({"TPropRegion City Bergen", "TPropProject Contact_Name Bergen"}));
}

// One project object opened on one version and then another, one region object shown for one
// region and then another: each shows what its document holds, an empty value too. The empty one
// showed the value of the project or region shown before (and an editor left open wrote it there).
TEST_F(PropProjectTest, AnEmptyValueOfTheDocumentIsShownAsEmpty)
{
    ASSERT_TRUE(fProject->AddRegion(0, "North"));
    ASSERT_TRUE(fProject->AddRegion(1, "South"));
    TPropRegion region(*fProject);
    region.RegionNum = 0;
    region.SetContact_Name("Ann");
    EXPECT_EQ(region.GetContact_Name(), "Ann");
    region.RegionNum = 1;
    EXPECT_EQ(region.GetContact_Name(), QString()) << "region 2 shows region 1's contact";

    fProject->SetContact_Name("Bo");
    ASSERT_TRUE(fProject->SaveProject());
    const QString other = fStore.DataPath() + "/Other.XML";
    qelttest::WriteWholeFile(other, GetNewProjectXML("Beta", kVersion).toLatin1());
    ASSERT_TRUE(fProject->OpenProject(other));
    EXPECT_EQ(fProject->GetContact_Name(), QString()) << "the project opened shows the last one's contact";
    ASSERT_TRUE(fProject->OpenProject(fProjectFile));
    EXPECT_EQ(fProject->GetContact_Name(), "Bo");
}

TEST_F(PropProjectTest, PropertyObjectsAreWindowsOnTheDocument)
{
    ASSERT_TRUE(fProject->AddRegion(0, "North"));
    ASSERT_TRUE(fProject->AddSite(0, 0, "Dock"));
    EXPECT_EQ(fProject->GetProject_Name(), kName);
    EXPECT_EQ(fProject->GetVersion(), kVersion);
    EXPECT_EQ(fProject->GetCountry(), US);

    TPropRegion region(*fProject);
    region.SetCity("Bergen");
    EXPECT_EQ(fProject->GetRegionInfo(0, "City"), "Bergen");
    fProject->SetRegionInfo(0, "Country", "International");
    EXPECT_EQ(region.GetCountry(), International);

    // A blank name is refused with the system's text; the region keeps its name.
    region.SetItemName("");
    EXPECT_EQ(fPrompt.Informed, QStringList({"Region cannot be blank"}));
    EXPECT_EQ(region.GetItemName(), "North");

    TPropSite site(*fProject);
    site.SetPropValue(u"Postal_Code", "5003");
    EXPECT_EQ(fProject->GetSiteInfo(0, 0, "Postal_Code"), "5003");
    site.SetItemName("");
    EXPECT_EQ(fPrompt.Informed.last(), "Site cannot be blank");
    EXPECT_EQ(site.GetItemName(), "Dock");

    EXPECT_TRUE(fProject->IsHidden("Folder"));
    EXPECT_TRUE(fProject->IsDisable("ItemName"));
    EXPECT_EQ(fProject->DisplayDesc("ItemName"), "Project Name");
    EXPECT_EQ(region.MaxLength("E_Mail_Address", 0), 50);
    // The class walk cannot make a project object (it takes its dependencies in): read every name here.
    for (const QString &name : fProject->AllPropNames())
        EXPECT_NO_THROW(fProject->GetPropValue(name)) << name.toStdString();
}

TEST_F(PropProjectTest, NewConventionalPanelIsTheBuiltInDocumentOfItsModel)
{
    ASSERT_TRUE(fProject->NewPanel(KROB, "P1"));
    ASSERT_TRUE(fProject->NewPanel(PLMC, "P2"));
    QFile kro(fVersionPath + "P1.XML"), plm(fVersionPath + "P2.XML");
    ASSERT_TRUE(kro.open(QIODevice::ReadOnly));
    ASSERT_TRUE(plm.open(QIODevice::ReadOnly));
    // The documents carry the creation time and a fresh cipher text of the access code: compare
    // everything else.
    const QRegularExpression varying(QStringLiteral("(StartDate|LastModified|AccessCode)=\"[^\"]*\""));
    auto masked = [&](const QString &text) { return QString(text).replace(varying, "\\1=\"\"").toStdString(); };
    EXPECT_EQ(masked(QString::fromLatin1(kro.readAll())), masked(GetNewKROBPanelXML()));
    const QString plmText = QString::fromLatin1(plm.readAll());
    EXPECT_TRUE(plmText.contains("PLMC"));
    EXPECT_EQ(masked(plmText), masked(GetNew10ZonePanelXML("PLMC")));
    EXPECT_FALSE(QFileInfo::exists(fVersionPath + "P1.EXT")); // conventional panels have no companions
    EXPECT_THROW(fProject->NewPanel(KROA, "../P3"), EQeltError);
}

TEST_F(PropProjectTest, NewAddressablePanelSetsTheNACTypeOnlyInThePanelFileOfSomeModels)
{
    struct Case
    {
        TPanelType type;
        const char *panelNAC;
    };
    const Case cases[] = {{QYXD, "Continuous_Silenceable"},
                          {ZFRB, "Continuous_Silenceable"},
                          {WXLA, "Lumora_Audible_Visible_Silence"},
                          {PVNC, "Lumora_Audible_Visible_Silence"}};
    for (const Case &c : cases) {
        const QString name = EnumName(c.type);
        ASSERT_TRUE(fProject->NewPanel(c.type, name));
        auto nacType = [&](const char *ext, int i) {
            auto root = LoadKAVPanel(fVersionPath + name + ext);
            return root->Get_NACZones()->NACZone(i)->GetByName("NACType");
        };
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(nacType(".XML", i), c.panelNAC) << name.toStdString() << " NAC " << i;
            for (const char *ext : {".ACT", ".AMP", ".DIA"})
                EXPECT_EQ(nacType(ext, i), "Lumora_Audible_Visible_Silence") << name.toStdString() << ext;
        }
        EXPECT_NO_THROW(LoadKAVPanelExtension(fVersionPath + name + ".EXT"));
    }
}

// Folder is the one folder of a panel's files, also where it is not Projects/name/version (training
// mode, a project imported under another name): new files go there and deletions take them there.
TEST_F(PropProjectTest, PanelFilesAreWrittenAndDeletedInTheProjectsFolder)
{
    const QString elsewhere = fFiles->TrainingDir();
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    fProject->SetFolder(elsewhere);
    ASSERT_TRUE(fProject->AddRegion(0, "North"));
    ASSERT_TRUE(fProject->AddSite(0, 0, "Dock"));
    ASSERT_TRUE(fProject->AddPanel(0, 0, 0, "P1", QYXD));
    qelttest::WriteWholeFile(fVersionPath + "P1.XML", "kept");
    ASSERT_TRUE(fProject->NewPanel(QYXD, "P1"));
    EXPECT_TRUE(QFileInfo::exists(elsewhere + "P1.ACT"));
    EXPECT_EQ(qelttest::ReadWholeFile(fVersionPath + "P1.XML"), "kept");

    ASSERT_TRUE(fProject->DeletePanel(0, 0, 0));
    EXPECT_EQ(QDir(elsewhere).entryList(QDir::Files), QStringList());
    EXPECT_EQ(qelttest::ReadWholeFile(fVersionPath + "P1.XML"), "kept");
}

// A panel whose set cannot be written whole is no panel: the panel file is not written, and the
// companions written before the failure go again.
TEST_F(PropProjectTest, NewPanelWhoseCompanionCannotBeWrittenLeavesNoPanel)
{
    ASSERT_TRUE(QDir().mkpath(fVersionPath + "P7.DIA")); // a folder where the diagnostic file goes
    EXPECT_FALSE(fProject->NewPanel(QYXD, "P7"));
    EXPECT_TRUE(fProject->LastError().contains("P7.DIA")) << fProject->LastError().toStdString();
    EXPECT_FALSE(fFiles->PanelFileExist("P7"));
    EXPECT_EQ(Listing(), QStringList{"Project.XML"});

    // Once the way is free the set is written whole.
    ASSERT_TRUE(QDir(fVersionPath).rmdir("P7.DIA"));
    ASSERT_TRUE(fProject->NewPanel(QYXD, "P7")) << fProject->LastError().toStdString();
    EXPECT_EQ(Listing(), QStringList({"P7.ACT", "P7.AMP", "P7.DIA", "P7.EXT", "P7.XML", "Project.XML"}));
}

} // namespace
