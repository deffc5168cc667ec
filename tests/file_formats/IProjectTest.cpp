// A new project's file, as the built-in document writes it, read through the project binding.
#include "file_formats/IProject.h"
#include "foundation/XMLTemplates.h"
#include "support/TestFiles.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A generated project document is written to a temporary file and loaded back, to check that the
// template's text and the project binding agree on attribute names and starting values.
TEST(ProjectFile, NewProjectHasNoChildrenAndCountersOfOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Project.XML");
    qelttest::WriteWholeFile(
        path, GetNewProjectXML("Alpha", "01_00_00", QDateTime(QDate(2023, 3, 5), QTime(12, 0))).toLatin1());
    IXMLProject project = LoadProject(path);
    EXPECT_EQ(project->Count(), 0);
    EXPECT_EQ(project->Get_Name(), "Alpha");
    EXPECT_EQ(project->Get_Version(), "01_00_00");
    EXPECT_EQ(project->Get_Country(), "US");
    EXPECT_EQ(project->Get_RegionCounter(), 1);
    EXPECT_EQ(project->Get_SiteCounter(), 1);
    EXPECT_EQ(project->Get_PanelCounter(), 1);
    // The start date is a day number: 5 March 2023 is day 44990 counted from 30 December 1899, and
    // noon adds half a day, giving 44990.5.
    EXPECT_EQ(project->Get_StartDate(), "44990.5");
}

} // namespace
