// The project and activity-log bindings: element tree, attribute order of new items, the day-number
// reading rule of regions and sites, and the failures of loading.
#include "file_formats/IActivity.h"
#include "file_formats/IProject.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// These tests feed XML text to TXMLDocument and work on it through typed bindings: the root comes
// from GetDocBinding, and regions, sites and panels are reached from it by index. The bindings
// write straight into the document's tree, so a change made through a region or an activity shows
// up in what SaveToXML returns. The load tests go through files in a temporary folder instead,
// where a missing file and a wrong root element both end in EQeltError.
const QByteArray kProject =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
    "<Project Name=\"Harbour\" Version=\"01_00_00\" StartDate=\"45000.5\" ContactName=\"\" Address1=\"\" "
    "Address2=\"\" City=\"\" State=\"\" PostalCode=\"\" Country=\"Canada\" Phone=\"\" FAX=\"\" EMail=\"\" "
    "Comment=\"\" Changes=\"\" RegionCounter=\"3\" SiteCounter=\"1\" PanelCounter=\"7\">"
    "<Region Name=\"East\" StartDate=\"45001,25\"><Site Name=\"Dock\" StartDate=\"45002,75\">"
    "<Panel Name=\"P1\" PanelType=\"QYXD\" Status=\"Draft\"/></Site></Region></Project>";

TEST(IProject, ReadsTheTreeAndItsAttributes)
{
    auto project = TXMLDocument::LoadFromXML(kProject)->GetDocBinding<IProject::TXMLProjectType>();
    EXPECT_EQ(project->Get_Name(), "Harbour");
    EXPECT_EQ(project->Get_Country(), "Canada");
    // Counters are stored as attribute text and converted on read, so "7" in the XML comes back as
    // the integer 7.
    EXPECT_EQ(project->Get_PanelCounter(), 7);
    ASSERT_EQ(project->Count(), 1);
    IXMLRegion region = project->Region(0);
    EXPECT_EQ(region->Get_Name(), "East");
    // Regions and sites read a "," in their day number as "."; the project's own reads as stored.
    EXPECT_EQ(region->Get_StartDate(), "45001.25");
    EXPECT_EQ(region->Site(0)->Get_StartDate(), "45002.75");
    IXMLPanel panel = region->Site(0)->Panel(0);
    EXPECT_EQ(panel->Get_PanelType(), "QYXD");
    EXPECT_EQ(panel->Get_Status(), "Draft");
    // East holds a single site, so index 1 is the first one out of range; it must throw rather
    // than create a site.
    EXPECT_THROW(region->Site(1), EQeltError);
}

TEST(IProject, NewItemsKeepTheirAttributeOrderAndSaveExactly)
{
    auto doc =
        TXMLDocument::LoadFromXML("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<Project Name=\"A\"/>");
    auto project = doc->GetDocBinding<IProject::TXMLProjectType>();
    IXMLRegion region = project->Insert(0);
    // Setting an empty name still writes the attribute, which is why the saved text below holds
    // Name="" for this region and its site.
    region->Set_Name("");
    IXMLSite site = region->Add();
    site->Set_Name("");
    IXMLPanel panel = site->Add();
    panel->Set_Name("P2");
    panel->Set_PanelType("KROB");
    panel->Set_Status("Draft");
    // This second Insert(0) pushes the first region to index 1. Reusing the variable drops only
    // the reference; the earlier region, with its site and panel, stays in the document.
    region = project->Insert(0);
    region->Set_Name("North");
    region->Set_StartDate("45003.5");
    // Attributes come out in the order they were set, and the line break that followed the
    // declaration in the input is not written back.
    EXPECT_EQ(doc->SaveToXML().toStdString(),
              "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Project Name=\"A\">"
              "<Region Name=\"North\" StartDate=\"45003.5\"/>"
              "<Region Name=\"\"><Site Name=\"\"><Panel Name=\"P2\" PanelType=\"KROB\" Status=\"Draft\"/>"
              "</Site></Region></Project>");
    // An attribute a region lacks appears, empty, when first read.
    EXPECT_EQ(project->Region(1)->Get_Country(), "");
    EXPECT_TRUE(project->Region(1)->HasAttribute("Country"));
}

TEST(IProject, CounterThatIsNoNumberFailsToRead)
{
    auto project =
        TXMLDocument::LoadFromXML("<Project SiteCounter=\"x\"/>")->GetDocBinding<IProject::TXMLProjectType>();
    // Loading accepts the document as it is; the bad counter shows only when it is read, because
    // the text is converted at that point.
    EXPECT_THROW(project->Get_SiteCounter(), EQeltError);
    EXPECT_THROW(project->Get_RegionCounter(), EQeltError); // missing
}

TEST(IProject, LoadFailures)
{
    QTemporaryDir dir;
    EXPECT_THROW(LoadProject(dir.filePath("missing.XML")), EQeltError);
    const QString other = dir.filePath("Activity.XML");
    qelttest::WriteWholeFile(other, "<Activities/>");
    // The file is readable and well formed, so what fails here is the root element's name. The
    // same file passes LoadActivities below, which shows that the content itself is not at fault.
    EXPECT_THROW(LoadProject(other), EQeltError);
    EXPECT_NO_THROW(LoadActivities(other));
}

TEST(IActivity, NewestFirstWithAttributesInOrder)
{
    auto doc = TXMLDocument::LoadFromXML(
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<Activities>\r\n</Activities>");
    auto log = doc->GetDocBinding<IActivity::TXMLActivitiesType>();
    // Each entry goes in at index 0, so the one inserted last comes first: after two rounds
    // "Exiting Application" is at 0 and "Application Started" at 1.
    for (const char *action : {"Application Started", "Exiting Application"}) {
        IXMLActivity a = log->Insert(0);
        a->Set_Date("03/05/2023");
        a->Set_Time("10:00:00");
        a->Set_UserName("dXNlcg==");
        a->Set_Action(action);
    }
    ASSERT_EQ(log->Count(), 2);
    EXPECT_EQ(log->Activity(0)->Get_Action(), "Exiting Application");
    // The expected fragment runs on into the start of the second entry, so it also checks that the
    // two stand side by side with no line break between them.
    EXPECT_TRUE(doc->SaveToXML().contains(
        "<Activity Date=\"03/05/2023\" Time=\"10:00:00\" UserName=\"dXNlcg==\" Action=\"Exiting Application\"/>"
        "<Activity Date="));
}

} // namespace
