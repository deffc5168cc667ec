#include "file_formats/IActivity.h"
#include "file_formats/IProject.h"
#include "foundation/QeltError.h"
#include "foundation/XMLTemplates.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString WriteFile(const QTemporaryDir &dir, const char *name, const QByteArray &data)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(data);
    return path;
}

QByteArray ReadFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QByteArray Decl = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n";

TEST(ProjectFile, NewProjectHasNoChildrenAndCountersOfOne)
{
    QTemporaryDir dir;
    const QDateTime now(QDate(2023, 3, 5), QTime(12, 0));
    const QString path = WriteFile(dir, "Project.XML", GetNewProjectXML("Alpha", "01_00_00", now).toLatin1());
    IXMLProject project = LoadProject(path);
    EXPECT_EQ(project->Count(), 0);
    EXPECT_EQ(project->Get_Name(), "Alpha");
    EXPECT_EQ(project->Get_Version(), "01_00_00");
    EXPECT_EQ(project->Get_Country(), "US");
    EXPECT_EQ(project->Get_RegionCounter(), 1);
    EXPECT_EQ(project->Get_SiteCounter(), 1);
    EXPECT_EQ(project->Get_PanelCounter(), 1);
    bool ok = false;
    EXPECT_DOUBLE_EQ(project->Get_StartDate().toDouble(&ok), 44990.5);
    EXPECT_TRUE(ok);
}

TEST(ProjectFile, RegionAndSiteDayNumbersReadWithPointProjectsAsStored)
{
    QTemporaryDir dir;
    const QString path = WriteFile(
        dir, "Project.XML",
        Decl + "<Project Name=\"A\" StartDate=\"45000,5\" RegionCounter=\"1\" SiteCounter=\"1\" PanelCounter=\"1\">"
               "<Region Name=\"R\" StartDate=\"45000,25\"><Site Name=\"S\" StartDate=\"45001,75\">"
               "<Panel Name=\"P1\" PanelType=\"KROB\" Status=\"Read\"/></Site></Region></Project>");
    IXMLProject project = LoadProject(path);
    EXPECT_EQ(project->Get_StartDate(), "45000,5");
    EXPECT_EQ(project->Region(0)->Get_StartDate(), "45000.25");
    EXPECT_EQ(project->Region(0)->GetAttribute("StartDate"), "45000.25");
    EXPECT_EQ(project->Region(0)->Site(0)->GetAttribute("StartDate"), "45001.75");
    const IXMLPanel panel = project->Region(0)->Site(0)->Panel(0);
    EXPECT_EQ(panel->Get_Name(), "P1");
    EXPECT_EQ(panel->Get_PanelType(), "KROB");
    EXPECT_EQ(panel->Get_Status(), "Read");
}

TEST(ProjectFile, MissingAttributeOfARegionReadsEmptyAndIsCreated)
{
    QTemporaryDir dir;
    const QString path = WriteFile(dir, "Project.XML",
                                   Decl + "<Project Name=\"A\"><Region Name=\"\"><Site Name=\"\"/></Region></Project>");
    IXMLProject project = LoadProject(path);
    EXPECT_EQ(project->Region(0)->Get_Country(), "");
    QString error;
    ASSERT_TRUE(project->OwnerDocument().Save(error)) << error.toStdString();
    EXPECT_TRUE(ReadFile(path).contains("<Region Name=\"\" Country=\"\">"));
}

TEST(ProjectFile, CounterThatIsNoNumberFailsWithTheConversionError)
{
    QTemporaryDir dir;
    const QString path = WriteFile(dir, "Project.XML", Decl + "<Project Name=\"A\" RegionCounter=\"x\"/>");
    IXMLProject project = LoadProject(path);
    EXPECT_THROW(project->Get_RegionCounter(), EQeltError);
    EXPECT_THROW(project->Get_SiteCounter(), EQeltError);   // missing
}

TEST(ProjectFile, FileThatIsNoProjectFailsToLoad)
{
    QTemporaryDir dir;
    struct Case { const char *name; QByteArray data; };
    const Case cases[] = {
        {"truncated", Decl + "<Project Name=\"A\"><Region"},
        {"other root", Decl + "<Activities/>"},
        {"empty", QByteArray()},
    };
    for (const Case &c : cases) {
        const QString path = WriteFile(dir, c.name, c.data);
        EXPECT_THROW(LoadProject(path), EQeltError) << c.name;
    }
    EXPECT_THROW(LoadProject(dir.filePath("missing.XML")), EQeltError);
}

TEST(ActivityFile, EmptyLogLoadsWithoutEntriesAndKeepsAttributeOrder)
{
    QTemporaryDir dir;
    const QString path = WriteFile(dir, "Activity.XML", GetEmptyActivitiesXML().toLatin1());
    IXMLActivities log = LoadActivities(path);
    EXPECT_EQ(log->Count(), 0);
    const IXMLActivity entry = log->Insert(0);
    entry->Set_Date("03/05/2023");
    entry->Set_Time("12:00:00");
    entry->Set_UserName("abc=");
    entry->Set_Action("Application Started");
    QString error;
    ASSERT_TRUE(log->OwnerDocument().Save(error)) << error.toStdString();
    EXPECT_TRUE(ReadFile(path).contains("<Activity Date=\"03/05/2023\" Time=\"12:00:00\" UserName=\"abc=\" "
                                        "Action=\"Application Started\"/>"));
    EXPECT_THROW(LoadActivities(WriteFile(dir, "Other.XML", Decl + "<Project/>")), EQeltError);
}

} // namespace
