// A project built by a technician (region, site, addressable panel) and edits made in the
// inspector, kept across Save, Close and Open, and across an exit and the next start.
#include "ProgramFixture.h"

#include "main/MainWindowModel.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTreeWidget>

#include <ostream>

namespace qeltprogram {
namespace {

TEST_F(ProgramTest, InspectorEditsAreKeptAcrossCloseOpenAndARestart)
{
    ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
    Popup({"Alpha"}, {"Add Region"});
    ASSERT_NE(Node({"Alpha", "Region 1"}), nullptr);
    Popup({"Alpha", "Region 1"}, {"Add Site"});
    ASSERT_NE(Node({"Alpha", "Region 1", "Site 1"}), nullptr);
    const QString panel = AddPanel({"Alpha", "Region 1", "Site 1"}, "QYXF");
    ASSERT_FALSE(panel.isEmpty());
    const QStringList contact{"Alpha", "Region 1", "Site 1", panel, "Contact"};
    ClickNode(contact);
    ASSERT_NO_FATAL_FAILURE(EditRow("Contact_Name", "Dana Reyes"));
    ASSERT_NO_FATAL_FAILURE(EditRow("City", "Springfield"));
    // An edit on another node, then Save.
    ClickNode({"Alpha", "Region 1", "Site 1", panel});
    ASSERT_NO_FATAL_FAILURE(EditRow("AC_Fail_Delay", "6"));
    const QString delay = RowText("AC_Fail_Delay");
    EXPECT_NE(delay, "3 hours") << "the new panel's delay changed";
    Menu({"Project", "Save"});

    Menu({"Project", "Close"});
    ASSERT_NO_FATAL_FAILURE(OpenProject("Alpha"));
    ClickNode(contact);
    EXPECT_EQ(RowText("Contact_Name"), "Dana Reyes");
    EXPECT_EQ(RowText("City"), "Springfield");
    // Edited after the open and never saved by hand: the exit keeps it.
    ASSERT_NO_FATAL_FAILURE(EditRow("Phone", "555-0199"));
    Exit();

    ASSERT_NO_FATAL_FAILURE(StartAs());
    ASSERT_NO_FATAL_FAILURE(OpenProject("Alpha"));
    ClickNode(contact);
    EXPECT_EQ(RowText("Contact_Name"), "Dana Reyes");
    EXPECT_EQ(RowText("Phone"), "555-0199");
    ClickNode({"Alpha", "Region 1", "Site 1", panel});
    EXPECT_EQ(RowText("AC_Fail_Delay"), delay);
    Exit();
}

// The project's own details edited and the project closed at once: Close keeps them as Exit does.
TEST_F(ProgramTest, CloseKeepsTheProjectsDetails)
{
    ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
    ClickNode({"Alpha"});
    ASSERT_NO_FATAL_FAILURE(EditRow("City", "Springfield"));
    Menu({"Project", "Close"});
    EXPECT_TRUE(qelttest::ReadWholeFile(Data("Projects/Alpha/01_00_00/Project.XML")).contains("Springfield"));
    ASSERT_NO_FATAL_FAILURE(OpenProject("Alpha"));
    ClickNode({"Alpha"});
    EXPECT_EQ(RowText("City"), "Springfield");
    Exit();
}

// The project's own fields (and a region's) edited, the editor left open or closed with Return, then
// Project > Open of another version, or Project > New (a new project made and opened): the version
// that was open keeps the edit in its Project.XML, with no question. Both roads saved the open panels
// only: the project object took the other version or project in, and the edit was gone unsaved.
enum class TLeaveRoad { OpenOtherVersion, NewProject };

struct TProjectFieldRow
{
    const char *Name;
    TLeaveRoad Road;
    bool OnRegion; // the region's Contact Name, else the project's
    bool LeftOpen; // the editor still open, else closed with Return
};

void PrintTo(const TProjectFieldRow &aRow, std::ostream *aOut)
{
    *aOut << aRow.Name;
}

std::string ProjectFieldRowName(const ::testing::TestParamInfo<TProjectFieldRow> &aInfo)
{
    return aInfo.param.Name;
}

class ProjectFieldsOnLeavingTest : public ProgramTest, public ::testing::WithParamInterface<TProjectFieldRow>
{
protected:
    // In the project manager: aProject selected, then aVersion (empty: the newest), then Open Project.
    static void OpenIn(qelttest::TFormDriver &aForm, const QString &aProject, const QString &aVersion)
    {
        auto &projects = aForm.Find<QTreeWidget>("lvProject");
        for (int i = 0; i < projects.topLevelItemCount(); ++i)
            if (projects.topLevelItem(i)->text(0) == aProject)
                projects.setCurrentItem(projects.topLevelItem(i));
        ASSERT_NE(projects.currentItem(), nullptr) << "no project " << aProject.toStdString();
        ASSERT_EQ(projects.currentItem()->text(0), aProject);
        auto &versions = aForm.Find<QTreeWidget>("lvVersion");
        for (int i = 0; i < versions.topLevelItemCount() && !aVersion.isEmpty(); ++i)
            if (versions.topLevelItem(i)->text(0) == aVersion)
                versions.setCurrentItem(versions.topLevelItem(i));
        ASSERT_NE(versions.currentItem(), nullptr);
        if (!aVersion.isEmpty()) {
            ASSERT_EQ(versions.currentItem()->text(0), aVersion);
        }
        aForm.Click("btnOpenProject");
    }
};

TEST_P(ProjectFieldsOnLeavingTest, TheVersionLeftKeepsTheEdit)
{
    const TProjectFieldRow &row = GetParam();
    const QString contact = QStringLiteral("Dana Reyes");
    ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
    Popup({"Alpha"}, {"Add Region"});
    ASSERT_NE(Node({"Alpha", "Region 1"}), nullptr);
    // Version 01_00_01 made and opened; 01_00_00 stays beside it.
    On("FormSaveAs", [](QDialog &aDialog) {
        qelttest::TFormDriver form(aDialog);
        form.Type("seBuildVersion", "1");
        form.Click("btnOK");
    });
    Menu({"Project", "Save As"});
    const QString file = Data("Projects/Alpha/01_00_01/Project.XML");
    ASSERT_TRUE(QFileInfo::exists(file));
    ASSERT_FALSE(qelttest::ReadWholeFile(file).contains(contact.toUtf8()));

    ClickNode(row.OnRegion ? QStringList{"Alpha", "Region 1"} : QStringList{"Alpha"});
    ASSERT_NO_FATAL_FAILURE(
        EditRow("Contact_Name", contact, row.LeftOpen ? TRowEnd::LeftOpen : TRowEnd::ByReturn));
    Answers().TakeBoxes();
    bool opened = false;
    if (row.Road == TLeaveRoad::OpenOtherVersion) {
        On("FormProject", [&](QDialog &aDialog) {
            // The project manager opens once the project was saved.
            EXPECT_TRUE(qelttest::ReadWholeFile(file).contains(contact.toUtf8()))
                << "not saved as the manager opens";
            qelttest::TFormDriver form(aDialog);
            OpenIn(form, "Alpha", "01_00_00");
            opened = true;
        });
        Menu({"Project", "Open"});
    } else {
        On("FormProject", [&](QDialog &aDialog) {
            EXPECT_TRUE(qelttest::ReadWholeFile(file).contains(contact.toUtf8()))
                << "not saved as the manager opens";
            qelttest::TFormDriver form(aDialog);
            On("FormProjectName", [](QDialog &aName) {
                qelttest::TFormDriver name(aName);
                name.Type("EditProjectName", "Beta");
                name.Click("btnOK");
            });
            form.Click("btnNewProject");
            OpenIn(form, "Beta", QString());
            opened = true;
        });
        Menu({"Project", "New"});
    }
    ASSERT_TRUE(opened);
    ASSERT_TRUE(WaitUntil([this] { return Model().ProjectViewVisible(); }));
    EXPECT_TRUE(Answers().TakeBoxes().isEmpty()) << "a box or a question on the way";
    EXPECT_TRUE(qelttest::ReadWholeFile(file).contains(contact.toUtf8())) << "the edit was lost";
    // What was opened shows its own (empty) value and never takes the edit, not even at its next
    // save (the Open that follows saves it).
    const bool otherVersion = row.Road == TLeaveRoad::OpenOtherVersion;
    const QString openedFile =
        Data(otherVersion ? "Projects/Alpha/01_00_00/Project.XML" : "Projects/Beta/01_00_00/Project.XML");
    const QString root = otherVersion ? QStringLiteral("Alpha") : QStringLiteral("Beta");
    ClickNode(row.OnRegion && otherVersion ? QStringList{root, "Region 1"} : QStringList{root});
    EXPECT_EQ(RowText("Contact_Name"), QString()) << "the edit is on show over what was opened";
    // The version left, opened again, shows it.
    ASSERT_NO_FATAL_FAILURE(OpenProject("Alpha"));
    EXPECT_FALSE(qelttest::ReadWholeFile(openedFile).contains(contact.toUtf8()))
        << "the edit went into what was opened";
    ClickNode(row.OnRegion ? QStringList{"Alpha", "Region 1"} : QStringList{"Alpha"});
    EXPECT_EQ(RowText("Contact_Name"), contact);
    Exit();
}

INSTANTIATE_TEST_SUITE_P(
    Roads, ProjectFieldsOnLeavingTest,
    ::testing::Values(
        TProjectFieldRow{"OpenOtherVersionProjectLeftOpen", TLeaveRoad::OpenOtherVersion, false, true},
        TProjectFieldRow{"OpenOtherVersionProjectClosed", TLeaveRoad::OpenOtherVersion, false, false},
        TProjectFieldRow{"OpenOtherVersionRegionLeftOpen", TLeaveRoad::OpenOtherVersion, true, true},
        TProjectFieldRow{"OpenOtherVersionRegionClosed", TLeaveRoad::OpenOtherVersion, true, false},
        TProjectFieldRow{"NewProjectLeftOpen", TLeaveRoad::NewProject, false, true},
        TProjectFieldRow{"NewProjectClosed", TLeaveRoad::NewProject, false, false},
        TProjectFieldRow{"NewRegionLeftOpen", TLeaveRoad::NewProject, true, true},
        TProjectFieldRow{"NewRegionClosed", TLeaveRoad::NewProject, true, false}),
    ProjectFieldRowName);

// The project's file cannot be written (a folder in its place) as Project > Open is chosen with the
// project's own field edited: the question names the file and what follows; Cancel stays with the
// edit (no project manager), and the next save that succeeds writes it.
TEST_F(ProgramTest, OpenAsksWhenTheProjectsFieldsCannotBeSaved)
{
    ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
    const QString file = Data("Projects/Alpha/01_00_00/Project.XML");
    ClickNode({"Alpha"});
    ASSERT_NO_FATAL_FAILURE(EditRow("Contact_Name", "Dana Reyes", TRowEnd::LeftOpen));
    ASSERT_TRUE(QFile::rename(file, file + ".aside"));
    ASSERT_TRUE(QDir().mkdir(file));
    const qsizetype managers = Answers().Ran.count("FormProject");
    Answer(QStringLiteral("Cancel"));
    Menu({"Project", "Open"});
    ASSERT_TRUE(Settle());
    ASSERT_EQ(Answers().Asked.size(), 1) << Answers().Asked.join('|').toStdString();
    EXPECT_TRUE(
        Answers().Asked.first().startsWith("These changes could not be saved before the project manager opens:"))
        << Answers().Asked.first().toStdString();
    EXPECT_TRUE(Answers().Asked.first().contains("Project.XML")) << Answers().Asked.first().toStdString();
    EXPECT_EQ(Answers().Ran.count("FormProject"), managers) << "the project manager opened after Cancel";
    EXPECT_EQ(RowText("Contact_Name"), "Dana Reyes");
    ASSERT_TRUE(QDir().rmdir(file));
    ASSERT_TRUE(QFile::rename(file + ".aside", file));
    Menu({"Project", "Save"});
    EXPECT_TRUE(qelttest::ReadWholeFile(file).contains("Dana Reyes"));
    Exit();
}

} // namespace
} // namespace qeltprogram
