// Smaller things a technician meets in the running program: the inspector's descriptor on the
// Events node from the first click, a panel whose file went missing named with its file, and the
// report's save dialog starting in the user's documents folder, then in the folder last saved to.
#include "ProgramFixture.h"

#include "editors/ObjectInspectorModel.h"
#include "editors/forms/ObjectInspectorForm.h"
#include "foundation/KAVFiles.h"
#include "main/MainWindowModel.h"
#include "main/ProjectTreeModel.h"
#include "panels/PanelBase.h"
#include "property_model/PropertyComponent.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

namespace qeltprogram {
namespace {

// The Events node of a new addressable panel, clicked first thing after the panel: the descriptor
// names the event whose rows show, the list's chosen row, which the inspector shows alone (a value
// typed there goes to that event only).
TEST_F(ProgramTest, TheEventsNodesDescriptorNamesTheShownEventFromTheFirstClick)
{
    ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
    const QString panel = AddPanel({"Alpha"}, "QYXF");
    ClickNode({"Alpha", panel, "Events"});
    ASSERT_TRUE(WaitUntil([this] { return Inspector().isVisible() && Inspector().Model().Prop(); }));
    TPropBase *shown = Inspector().Model().Prop();
    auto &descriptor = qelttest::TFormDriver(Inspector()).Find<QComboBox>("cbObjectDesc");
    EXPECT_EQ(descriptor.currentText(), shown->Name().replace('_', ' '));
    EXPECT_EQ(descriptor.count(), 1) << "the chosen event alone is shown";
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// A panel entry whose file was removed while the project was closed: the click on it names the
// panel and the file and opens nothing (the project view closes, as after any panel that cannot
// open); the project opens again and its other panel with it.
TEST_F(ProgramTest, APanelWhoseFileIsMissingIsNamedWithItsFile)
{
    ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
    const QString lost = AddPanel({"Alpha"}, "QYXD");
    const QString kept = AddPanel({"Alpha"}, "QYXF");
    ASSERT_NE(lost, kept);
    Menu({"Project", "Save"});
    Menu({"Project", "Close"});
    const QString file = KAVFiles->GetPanelFileName(lost);
    ASSERT_TRUE(QFile::remove(file)) << file.toStdString();

    ASSERT_NO_FATAL_FAILURE(OpenProject("Alpha"));
    Answers().TakeBoxes();
    ClickNode({"Alpha", lost});
    ASSERT_TRUE(WaitUntil([this] { return !Answers().Boxes.isEmpty(); }));
    const QStringList said = Answers().TakeBoxes();
    ASSERT_EQ(said.size(), 1) << said.join('|').toStdString();
    EXPECT_EQ(said[0], lost + ": " + QDir::toNativeSeparators(file) + " File does not exist!");
    EXPECT_EQ(Model().Panel(), nullptr);

    if (!Model().ProjectViewVisible()) {
        ASSERT_NO_FATAL_FAILURE(OpenProject("Alpha"));
    }
    ClickNode({"Alpha", kept});
    EXPECT_TRUE(WaitUntil([&] { return Model().Panel() && Model().Panel()->PanelName() == kept; }));
    EXPECT_TRUE(Answers().Boxes.isEmpty()) << Answers().Boxes.join('|').toStdString();
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// The report preview's Save: the dialog starts in the user's documents folder; once a report was
// saved elsewhere, in that folder.
TEST_F(ProgramTest, TheReportSaveDialogStartsInTheDocumentsFolderThenTheLastUsed)
{
    // The case's own HOME (the fixture's): its documents folder made as a user has it.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_TRUE(documents.startsWith(QDir::homePath())) << documents.toStdString();
    ASSERT_TRUE(QDir().mkpath(documents));
    const QString elsewhere = QDir::homePath() + "/reports";
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
    // The save dialog's next showing: its start folder checked, aFile typed and saved.
    const auto saveAs = [this](const QString &aExpectedStart, const QString &aFile) {
        On("dlgSave", [aExpectedStart, aFile](QDialog &d) {
            auto &dialog = static_cast<QFileDialog &>(d);
            EXPECT_EQ(QDir(dialog.directory()).canonicalPath().toStdString(),
                      QDir(aExpectedStart).canonicalPath().toStdString());
            qelttest::TFormDriver form(d);
            dialog.selectFile(aFile); // the file chosen in the dialog
            QPushButton *save = form.Find<QDialogButtonBox>("buttonBox").button(QDialogButtonBox::Save);
            ASSERT_NE(save, nullptr);
            ASSERT_TRUE(save->isEnabled());
            QTest::mouseClick(save, Qt::LeftButton);
        });
    };
    bool shown = false;
    On("FormReportPreview", [&](QDialog &d) {
        shown = true;
        qelttest::TFormDriver preview(d);
        saveAs(documents, elsewhere + "/project.pdf");
        preview.Click("btnSave");
        EXPECT_TRUE(QFile::exists(elsewhere + "/project.pdf")) << Answers().Boxes.join('|').toStdString();
        saveAs(elsewhere, elsewhere + "/again.pdf");
        preview.Click("btnSave");
        EXPECT_TRUE(QFile::exists(elsewhere + "/again.pdf"));
        preview.Click("btnClose");
    });
    Menu({"Reports", "System", "Project"});
    ASSERT_TRUE(WaitUntil([&] { return shown && !ShownWindows().contains("FormReportPreview"); }));
    EXPECT_EQ(Answers().Ran.count("dlgSave"), 2);
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace
} // namespace qeltprogram
