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
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

namespace qeltprogram {
namespace {

// The Events node of a new addressable panel, clicked first thing after the panel: the descriptor
// names the event whose rows show.
TEST_F(ProgramTest, TheEventsNodesDescriptorNamesTheShownEventFromTheFirstClick)
{
    ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
    const QString panel = AddPanel({"Alpha"}, "QYXF");
    ClickNode({"Alpha", panel, "Events"});
    ASSERT_TRUE(WaitUntil([this] { return Inspector().isVisible() && Inspector().Model().Prop(); }));
    TPropBase *shown = Inspector().Model().Prop();
    auto &descriptor = qelttest::TFormDriver(Inspector()).Find<QComboBox>("cbObjectDesc");
    EXPECT_EQ(descriptor.currentText(), shown->Name().replace('_', ' '));
    EXPECT_GT(descriptor.count(), 1) << "every listed event is offered";
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// A panel entry whose file was removed while the project was closed: the click on it names the
// panel and the file, opens nothing and leaves the other panel as it was.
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
    const QString said = Answers().TakeBoxes().join('\n');
    EXPECT_TRUE(said.contains(lost)) << said.toStdString();
    EXPECT_TRUE(said.contains(QDir::toNativeSeparators(file)) || said.contains(file)) << said.toStdString();
    EXPECT_TRUE(Model().Panel() == nullptr || Model().Panel()->PanelName() != lost);
    ClickNode({"Alpha", kept});
    EXPECT_TRUE(WaitUntil([&] { return Model().Panel() && Model().Panel()->PanelName() == kept; }));
    EXPECT_TRUE(Answers().Boxes.isEmpty()) << Answers().Boxes.join('|').toStdString();
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// The report preview's Save: the dialog starts in the user's documents folder; once a report was
// saved elsewhere, in that folder.
TEST_F(ProgramTest, TheReportSaveDialogStartsInTheDocumentsFolderThenTheLastUsed)
{
    const QString documents = QDir::homePath() + "/Documents";
    ASSERT_TRUE(QDir().mkpath(documents));
    const QString elsewhere = QDir::homePath() + "/reports";
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
    Menu({"Reports", "System", "Project"});
    QDialog *preview = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == "FormReportPreview" && w->isVisible())
                preview = qobject_cast<QDialog *>(w);
        return preview != nullptr;
    })) << ShownWindows().join(", ").toStdString();
    const auto save = [&](const QString &aExpectedStart, const QString &aFile) {
        bool ran = false;
        On("dlgSave", [&](QDialog &d) {
            ran = true;
            auto &dialog = static_cast<QFileDialog &>(d);
            EXPECT_EQ(QDir(dialog.directory()).canonicalPath(), QDir(aExpectedStart).canonicalPath());
            auto &name = qelttest::TFormDriver(d).Find<QLineEdit>("fileNameEdit");
            name.setFocus();
            QTest::keyClick(&name, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(&name, aFile);
            QTest::keyClick(&name, Qt::Key_Return);
        });
        qelttest::TFormDriver(*preview).Click("btnSave");
        EXPECT_TRUE(ran);
    };
    save(documents, elsewhere + "/project.pdf");
    EXPECT_TRUE(WaitUntil([&] { return QDir(elsewhere).entryList(QDir::Files).size() == 1; }))
        << "the report saved";
    save(elsewhere, elsewhere + "/again.pdf");
    qelttest::TFormDriver(*preview).Click("btnClose");
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace
} // namespace qeltprogram
