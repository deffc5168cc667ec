// A panel's file that cannot be written (a folder in its place, a full disk): every road that saves
// the panel tells the file and the reason, the edit stays in the panel in memory, nothing is made
// from the old file as if it held the edit, and Exit asks (Save, Discard, Cancel) rather than ending
// with the edit gone.
#include "ProgramFixture.h"

#include "foundation/RegIniComponent.h"
#include "main/MainWindowModel.h"
#include "main/forms/QELTForm.h"
#include "panels/PanelBase.h"
#include "support/TestFiles.h"
#include "support/WaitFor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTest>
#include <QTreeWidget>
#include <QTextBrowser>
#include <QUrl>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>

namespace qeltprogram {
namespace {

class RefusedSaveTest : public ProgramTest
{
protected:
    void TearDown() override
    {
        if (fMounted)
            umount2(QFile::encodeName(fMounted.value()).constData(), MNT_DETACH);
        ProgramTest::TearDown();
    }

    // Project Alpha with a QYXF whose AC Fail Delay is set in the inspector and not yet saved.
    void EditedPanel()
    {
        ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
        ASSERT_NO_FATAL_FAILURE(AddEditedPanel());
    }
    // A QYXF added to the open project Alpha, its AC Fail Delay set and not yet saved.
    void AddEditedPanel()
    {
        fPanel = AddPanel({"Alpha"}, "QYXF");
        ASSERT_FALSE(fPanel.isEmpty());
        ClickNode({"Alpha", fPanel});
        fBefore = RowText("AC_Fail_Delay");
        ASSERT_NO_FATAL_FAILURE(EditRow("AC_Fail_Delay", "6"));
        fEdited = RowText("AC_Fail_Delay");
        ASSERT_NE(fEdited, fBefore);
    }
    QString Folder() const { return Data("Projects/Alpha/01_00_00/"); }
    QString PanelFile() const { return Folder() + fPanel + ".XML"; }
    // The panel's file replaced by a folder: no write can replace it.
    void FolderInPlace()
    {
        ASSERT_TRUE(QFile::remove(PanelFile()));
        ASSERT_TRUE(QDir().mkdir(PanelFile()));
    }
    // The boxes shown since the last look name the panel's file and aReason; the edit is still in
    // the panel on show.
    void ExpectToldAndKept(const QString &aReason)
    {
        const QString boxes = Answers().TakeBoxes().join('|');
        EXPECT_TRUE(boxes.contains(PanelFile()) && boxes.contains(aReason)) << boxes.toStdString();
        ASSERT_NE(Model().Panel(), nullptr) << "the panel was let go";
        ClickNode({"Alpha", fPanel});
        EXPECT_EQ(RowText("AC_Fail_Delay"), fEdited) << "the edit is gone";
    }
    // Project > Exit answered with aButton; the program goes on.
    void ExitAnswered(TModalAnswers::TButton aButton)
    {
        Answer(std::move(aButton));
        Menu({"Project", "Exit"});
        ASSERT_TRUE(WaitUntil([this] { return Answers().AnswersLeft() == 0; }));
    }

    // A right click on the tree node at aPath, as the window system delivers it: the press, the
    // request for the context menu, the release.
    void RightClick(const QStringList &aPath)
    {
        QTreeWidgetItem *item = Node(aPath);
        ASSERT_NE(item, nullptr) << aPath.join('/').toStdString();
        auto &tree = Driver().Find<QTreeWidget>(QStringLiteral("fcTVProject"));
        tree.scrollToItem(item);
        const QPoint at = tree.visualItemRect(item).center();
        QTest::mousePress(tree.viewport(), Qt::RightButton, Qt::NoModifier, at);
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, tree.viewport()->mapToGlobal(at));
        QApplication::sendEvent(tree.viewport(), &menuEvent);
        QTest::mouseRelease(tree.viewport(), Qt::RightButton, Qt::NoModifier, at);
    }
    QString StatusBar() const { return Window().statusBar()->currentMessage(); }
    QString PanelStatus() const { return QStringLiteral(" PANEL:  ") + fPanel; }

    QString fPanel, fBefore, fEdited;
    std::optional<QString> fMounted;
};

// A right click away from the panel whose file cannot be written, on the project's node or on
// another panel's: one question, naming what follows; Cancel keeps the panel on show, its node
// chosen and its edit in the inspector, the status bar naming it, and opens no menu. The click asked
// twice (the press chose the node, the pop-up chose it again) and then opened the project's menu
// beside the panel's node.
TEST_F(RefusedSaveTest, ARightClickAwayAsksOnceAndCancelOpensNoMenu)
{
    ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
    const QString other = AddPanel({"Alpha"}, "QYXF");
    ASSERT_NO_FATAL_FAILURE(AddEditedPanel());
    ASSERT_NO_FATAL_FAILURE(FolderInPlace());
    ClickNode({"Alpha", fPanel, "Contact"});
    ASSERT_NO_FATAL_FAILURE(EditRow("Contact_Name", "Kim Ortega"));
    const QString contact = RowText("Contact_Name");
    const TProjectNode *shown = Model().Tree().Selected();
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->Text, "Contact");
    ASSERT_EQ(StatusBar(), PanelStatus());
    auto *menu = Window().findChild<QMenu *>(QStringLiteral("PopupMenuAdd"));
    ASSERT_NE(menu, nullptr);
    const struct
    {
        QStringList Node;
        QString Next; // what the question names
    } rows[] = {
        {{"Alpha"}, "could not be saved before Alpha is shown:"},
        {{"Alpha", other}, "could not be saved before " + other + " opens:"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.Node.join('/').toStdString());
        Answers().TakeBoxes();
        Answers().Asked.clear();
        Answer(QStringLiteral("Cancel"));
        ASSERT_NO_FATAL_FAILURE(RightClick(row.Node));
        DrainEvents();
        ASSERT_EQ(Answers().AnswersLeft(), 0);
        EXPECT_EQ(Answers().Asked.size(), 1) << Answers().Asked.join('|').toStdString();
        EXPECT_TRUE(Answers().Asked.join('|').contains(row.Next)) << Answers().Asked.join('|').toStdString();
        EXPECT_FALSE(menu->isVisible()) << "a menu opened after Cancel";
        menu->hide();
        ASSERT_NE(Model().Panel(), nullptr);
        EXPECT_EQ(Model().Panel()->PanelName(), fPanel);
        EXPECT_EQ(Model().Tree().Selected(), shown) << "the panel's node is no longer chosen";
        EXPECT_EQ(RowText("Contact_Name"), contact) << "the inspector does not show the edit";
        EXPECT_EQ(StatusBar(), PanelStatus());
    }
    // With the file writable again, the right click leaves the panel (saved) and opens the menu.
    ASSERT_TRUE(QDir().rmdir(PanelFile()));
    Answers().TakeBoxes();
    Answers().Asked.clear();
    Popup({"Alpha"}, {"Add Region"});
    EXPECT_TRUE(Answers().Asked.isEmpty()) << Answers().Asked.join('|').toStdString();
    EXPECT_EQ(Model().Panel(), nullptr);
    EXPECT_TRUE(QFileInfo(PanelFile()).isFile());
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// With a folder in place of the panel's file: Save says so, and the edit stays; Exit asks, Cancel
// keeps the program running with the edit, Save asks again while the file cannot be written, and
// Discard ends the run with nothing written.
TEST_F(RefusedSaveTest, AFolderInPlaceOfThePanelFileIsToldAtSaveAndAskedAboutAtExit)
{
    ASSERT_NO_FATAL_FAILURE(EditedPanel());
    ASSERT_NO_FATAL_FAILURE(FolderInPlace());
    Answers().TakeBoxes();
    Menu({"Project", "Save"});
    ASSERT_NO_FATAL_FAILURE(ExpectToldAndKept("Is a directory"));

    ASSERT_NO_FATAL_FAILURE(ExitAnswered(QStringLiteral("Cancel")));
    ASSERT_TRUE(Running()) << "Cancel ended the run";
    EXPECT_TRUE(Answers().Asked.join('|').contains(PanelFile())) << Answers().Asked.join('|').toStdString();
    ASSERT_NO_FATAL_FAILURE(ExpectToldAndKept("Is a directory"));

    // Save again while the folder is still there: asked again, and Discard ends the run.
    Answer(QStringLiteral("Save"));
    Answer(QStringLiteral("Discard"));
    ASSERT_NO_FATAL_FAILURE(Exit());
    EXPECT_TRUE(QFileInfo(PanelFile()).isDir()) << "something was written in the folder's place";
}

// Project > Save and Save As tell a failed save in the one wording of every road: what could not be
// saved, each file and the system's reason, and what happens next (they said "Not saved:" and the
// files, nothing of what follows).
TEST_F(RefusedSaveTest, SaveAndSaveAsTellAFailedSaveInTheOneWording)
{
    ASSERT_NO_FATAL_FAILURE(EditedPanel());
    ASSERT_NO_FATAL_FAILURE(FolderInPlace());
    const QString panelError = QStringLiteral("Cannot write \"%1\": Is a directory").arg(PanelFile());
    Answers().TakeBoxes();
    Menu({"Project", "Save"});
    EXPECT_EQ(Answers().TakeBoxes(),
              QStringList{
                  QStringLiteral("The panel %1 could not be saved:\n%2\n\nThe window keeps the changes, and the "
                                 "next save writes them.")
                      .arg(fPanel, panelError)});
    Menu({"Project", "Save As"});
    EXPECT_EQ(Answers().TakeBoxes(),
              QStringList{QStringLiteral("The panel %1 could not be saved:\n%2\n\nThe new version "
                                         "is not made.")
                              .arg(fPanel, panelError)});

    // The project file too: both named, each file with its reason.
    ASSERT_TRUE(QFile::remove(Folder() + "Project.XML"));
    ASSERT_TRUE(QDir().mkdir(Folder() + "Project.XML"));
    Answers().TakeBoxes();
    Menu({"Project", "Save"});
    const QStringList boxes = Answers().TakeBoxes();
    ASSERT_EQ(boxes.size(), 1) << boxes.join('|').toStdString();
    EXPECT_TRUE(boxes[0].startsWith(
        QStringLiteral("The project Alpha and the panel %1 could not be saved:\n").arg(fPanel)))
        << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].contains(Folder() + "Project.XML\": Is a directory\n" + panelError + "\n\n"))
        << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].endsWith("The window keeps the changes, and the next save writes them."));
    Answer(QStringLiteral("Discard"));
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// Leaving the panel for the project's node with its file unwritable: the same question, a warning
// (its box carries the warning icon); Cancel keeps the panel on show with its edit, Discard lets it
// go unsaved.
TEST_F(RefusedSaveTest, LeavingThePanelAsksAboutItsUnwrittenFile)
{
    ASSERT_NO_FATAL_FAILURE(EditedPanel());
    ASSERT_NO_FATAL_FAILURE(FolderInPlace());
    Answers().TakeBoxes();
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Answer(TModalAnswers::TBoxStep([&icon](QMessageBox &aBox) {
        icon = aBox.icon();
        for (QAbstractButton *button : aBox.buttons())
            if (button->text() == QStringLiteral("Cancel"))
                button->click();
    }));
    ClickNode({"Alpha"});
    ASSERT_TRUE(WaitUntil([this] { return Answers().AnswersLeft() == 0; }));
    EXPECT_EQ(icon, QMessageBox::Warning) << "the question about the unwritten file is not told as a warning";
    ASSERT_NO_FATAL_FAILURE(ExpectToldAndKept("Is a directory"));

    Answer(QStringLiteral("Discard"));
    ClickNode({"Alpha"});
    ASSERT_TRUE(WaitUntil([this] { return Answers().AnswersLeft() == 0; }));
    EXPECT_EQ(Model().Panel(), nullptr);
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// Escape on the question about the unwritten file answers Cancel, as its Cancel button does: leaving
// the panel for the project's node, the panel stays on show with its edit; at Exit, the program goes
// on. Escape used to do nothing: only a click on Cancel answered the question.
TEST_F(RefusedSaveTest, EscapeOnTheLeaveAndExitQuestionsIsCancel)
{
    ASSERT_NO_FATAL_FAILURE(EditedPanel());
    ASSERT_NO_FATAL_FAILURE(FolderInPlace());
    Answers().TakeBoxes();
    int escaped = 0;
    // Escape through the box's window, as the window system delivers a user's key; a box it left
    // open is answered Cancel by its button, so that the case goes on.
    const auto escape = [&escaped](QMessageBox &aBox) {
        QPointer<QMessageBox> box(&aBox);
        QTest::keyClick(aBox.windowHandle(), Qt::Key_Escape);
        if (!box || !box->isVisible()) {
            ++escaped;
            return;
        }
        for (QAbstractButton *button : box->buttons())
            if (button->text() == QStringLiteral("Cancel"))
                button->click();
    };
    Answer(TModalAnswers::TBoxStep(escape));
    ClickNode({"Alpha"});
    ASSERT_TRUE(WaitUntil([this] { return Answers().AnswersLeft() == 0; }));
    EXPECT_EQ(escaped, 1) << "Escape left the question open on leaving the panel";
    ASSERT_NO_FATAL_FAILURE(ExpectToldAndKept("Is a directory"));

    ASSERT_NO_FATAL_FAILURE(ExitAnswered(TModalAnswers::TBoxStep(escape)));
    EXPECT_EQ(escaped, 2) << "Escape left the question open at Exit";
    ASSERT_TRUE(Running()) << "Escape ended the run";
    ASSERT_NO_FATAL_FAILURE(ExpectToldAndKept("Is a directory"));
    Answer(QStringLiteral("Discard"));
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// Leaving the panel for another panel with its file unwritable: the same question; Cancel keeps the
// panel on show with its edit (the tree back on it), Discard opens the other panel and writes nothing
// in the folder's place.
TEST_F(RefusedSaveTest, LeavingThePanelForAnotherPanelAsksAboutItsUnwrittenFile)
{
    ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
    const QString other = AddPanel({"Alpha"}, "QYXF");
    ASSERT_NO_FATAL_FAILURE(AddEditedPanel());
    ASSERT_NE(other, fPanel);
    ASSERT_NO_FATAL_FAILURE(FolderInPlace());
    Answers().TakeBoxes();
    Answer(QStringLiteral("Cancel"));
    ClickNode({"Alpha", other});
    ASSERT_TRUE(WaitUntil([this] { return Answers().AnswersLeft() == 0; }));
    ASSERT_NE(Model().Panel(), nullptr);
    EXPECT_EQ(Model().Panel()->PanelName(), fPanel) << "the other panel was opened";
    EXPECT_EQ(RowText("AC_Fail_Delay"), fEdited) << "the inspector does not show the panel that stayed";
    ASSERT_NO_FATAL_FAILURE(ExpectToldAndKept("Is a directory"));

    Answer(QStringLiteral("Discard"));
    ClickNode({"Alpha", other});
    ASSERT_TRUE(WaitUntil([this] { return Answers().AnswersLeft() == 0; }));
    ASSERT_NE(Model().Panel(), nullptr);
    EXPECT_EQ(Model().Panel()->PanelName(), other);
    EXPECT_TRUE(QFileInfo(PanelFile()).isDir()) << "something was written in the folder's place";
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// Save As and Save As Template copy the panel's file: with the edit unwritten they stop after telling
// it, and make nothing from the old file.
TEST_F(RefusedSaveTest, CopiesOfThePanelAreNotMadeFromAFileWithoutTheEdit)
{
    ASSERT_NO_FATAL_FAILURE(EditedPanel());
    ASSERT_NO_FATAL_FAILURE(FolderInPlace());
    const QString tpl = Data("Template/T1.XML");
    struct TRoad
    {
        const char *Name;
        std::function<void()> Run;
        std::function<bool()> Made; // whatever the road would have made
    };
    const TRoad roads[] = {
        {"Save As",
         [&] {
             Menu({"Project", "Save As"});
         },
         [&] { return QDir(Data("Projects/Alpha")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size() > 1; }},
        {"Save As Template",
         [&] {
             On("FormPanel", [](QDialog &d) {
                 qelttest::TFormDriver form(d);
                 form.Type("EditPanelName", "T1");
                 form.Click("BitBtnSaveAs");
             });
             Popup({"Alpha", fPanel}, {"Save As Template"});
         },
         [&] { return QFileInfo::exists(tpl); }},
    };
    for (const TRoad &road : roads) {
        SCOPED_TRACE(road.Name);
        Answers().TakeBoxes();
        road.Run();
        ASSERT_NO_FATAL_FAILURE(ExpectToldAndKept("Is a directory"));
        EXPECT_FALSE(road.Made()) << "made from the file without the edit";
    }
    Answer(QStringLiteral("Discard"));
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// A full disk (a small file system mounted over the project's folder, which needs the right to
// mount): Save names the panel's file and "No space left on device"; Exit asks, and once there is
// room again its Save writes the edit, which the next run shows.
TEST_F(RefusedSaveTest, AFullDiskIsToldAndTheEditSavedOnceThereIsRoom)
{
    ASSERT_NO_FATAL_FAILURE(EditedPanel());
    // The version folder's files go onto a file system of 1 MiB, which a filler then fills.
    QTemporaryDir keep;
    ASSERT_TRUE(keep.isValid());
    const QStringList files = QDir(Folder()).entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : files)
        ASSERT_TRUE(QFile::copy(Folder() + name, keep.filePath(name)));
    const QByteArray target = QFile::encodeName(QDir::cleanPath(Folder()));
    if (mount("tmpfs", target.constData(), "tmpfs", 0, "size=1m,mode=0700") != 0) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        Answers().TakeBoxes();
        ASSERT_NO_FATAL_FAILURE(Exit());
        GTEST_SKIP() << "a small file system cannot be mounted here: " << why.toStdString();
    }
    fMounted = QDir::cleanPath(Folder());
    for (const QString &name : files)
        ASSERT_TRUE(QFile::copy(keep.filePath(name), Folder() + name));
    const QString filler = Folder() + "filler";
    {
        QFile fill(filler);
        ASSERT_TRUE(fill.open(QIODevice::WriteOnly));
        const QByteArray block(64 * 1024, 'x');
        while (fill.write(block) == block.size() && fill.flush()) {
        }
    }
    Answers().TakeBoxes();
    Menu({"Project", "Save"});
    ASSERT_NO_FATAL_FAILURE(ExpectToldAndKept("No space left on device"));

    // Room made while the question stands; Save then writes.
    Answer(TModalAnswers::TBoxStep([filler](QMessageBox &aBox) {
        QFile::remove(filler);
        for (QAbstractButton *button : aBox.buttons())
            if (button->text() == QStringLiteral("Save"))
                button->click();
    }));
    ASSERT_NO_FATAL_FAILURE(Exit());
    EXPECT_TRUE(Answers().Asked.join('|').contains("No space left on device"));
    for (const QString &name : QDir(Folder()).entryList(QDir::Files | QDir::Hidden))
        ASSERT_TRUE(QFile::copy(Folder() + name, keep.filePath(name + ".saved")));
    ASSERT_EQ(umount2(target.constData(), MNT_DETACH), 0);
    fMounted.reset();
    for (const QString &name : files) {
        QFile::remove(Folder() + name);
        ASSERT_TRUE(QFile::copy(keep.filePath(name + ".saved"), Folder() + name));
    }

    ASSERT_NO_FATAL_FAILURE(StartAs());
    ASSERT_NO_FATAL_FAILURE(OpenProject("Alpha"));
    ClickNode({"Alpha", fPanel});
    EXPECT_EQ(RowText("AC_Fail_Delay"), fEdited);
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// Training mode on (as the installer sets it), with the training set installed beside the program.
class RefusedSaveTrainingTest : public RefusedSaveTest
{
protected:
    void SetUp() override
    {
        RefusedSaveTest::SetUp();
        TRegIniObj(KAV_QYX, SettingsFile()).SetTrainingMode(true);
    }
    // Show-Me Help chosen, its page's link to the main window's tour followed.
    void ShowMeTheTour()
    {
        On("FormShowMeHelp", [](QDialog &d) {
            auto &browser = qelttest::TFormDriver(d).Find<QTextBrowser>("WebBrowser");
            const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
            for (auto it = href.globalMatch(browser.toHtml()); it.hasNext();) {
                const QString target = it.next().captured(1);
                if (QUrl::fromPercentEncoding(target.toUtf8()).contains("Main Window Tour")) {
                    Q_EMIT browser.anchorClicked(QUrl(target)); // the link clicked
                    return;
                }
            }
            ADD_FAILURE() << "no link to the tour";
            d.reject();
        });
        Menu({"Help", "Show-Me Help"});
    }
};

// Entering training mode closes the user's project as Close does: the edit is saved first, and a
// panel file that cannot be written is asked about. Cancel stays out of training mode with the edit
// on show; Discard goes into it (the tour plays) and writes nothing in the folder's place. Entering
// used to free the panel and tell "Not saved", the edit gone.
TEST_F(RefusedSaveTrainingTest, EnteringTrainingModeAsksAboutTheUnwrittenFile)
{
    ASSERT_NO_FATAL_FAILURE(EditedPanel());
    ASSERT_NO_FATAL_FAILURE(FolderInPlace());
    Answers().TakeBoxes();
    ASSERT_EQ(StatusBar(), PanelStatus());
    // The Help menu's entries passed on the way to Show-Me Help: each, hovered, tells the window its
    // tip, and none has one.
    QStatusTipEvent hovered{QString()};
    QApplication::sendEvent(Window().menuBar(), &hovered);
    Answer(QStringLiteral("Cancel"));
    ASSERT_NO_FATAL_FAILURE(ShowMeTheTour());
    ASSERT_TRUE(WaitUntil([this] { return Answers().AnswersLeft() == 0; }));
    EXPECT_EQ(Model().Tree().Root().Text, "Alpha") << "training mode was entered";
    EXPECT_FALSE(Model().NarratorPictureShown());
    EXPECT_TRUE(Answers().Asked.join('|').contains(PanelFile())) << Answers().Asked.join('|').toStdString();
    EXPECT_TRUE(Answers().Asked.join('|').contains("could not be saved before training mode starts:"))
        << Answers().Asked.join('|').toStdString();
    EXPECT_EQ(StatusBar(), PanelStatus()) << "the status bar no longer names the panel on show";
    ASSERT_NO_FATAL_FAILURE(ExpectToldAndKept("Is a directory"));

    Answer(QStringLiteral("Discard"));
    ASSERT_NO_FATAL_FAILURE(ShowMeTheTour());
    ASSERT_TRUE(WaitUntil([this] { return Answers().AnswersLeft() == 0; }));
    EXPECT_EQ(Model().Tree().Root().Text, "Training");
    EXPECT_TRUE(WaitUntil([this] { return !Model().NarratorPictureShown(); }, kGuardMs)) << "the tour ends";
    EXPECT_TRUE(QFileInfo(PanelFile()).isDir()) << "something was written in the folder's place";
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// With a file that can be written, entering training mode saves the edit: the next run shows it.
TEST_F(RefusedSaveTrainingTest, EnteringTrainingModeSavesTheEdit)
{
    ASSERT_NO_FATAL_FAILURE(EditedPanel());
    ASSERT_NO_FATAL_FAILURE(ShowMeTheTour());
    EXPECT_EQ(Model().Tree().Root().Text, "Training");
    EXPECT_TRUE(WaitUntil([this] { return !Model().NarratorPictureShown(); }, kGuardMs)) << "the tour ends";
    EXPECT_TRUE(Answers().Boxes.isEmpty()) << Answers().Boxes.join('|').toStdString();
    ASSERT_NO_FATAL_FAILURE(Exit());
    ASSERT_NO_FATAL_FAILURE(StartAs());
    ASSERT_NO_FATAL_FAILURE(OpenProject("Alpha"));
    ClickNode({"Alpha", fPanel});
    EXPECT_EQ(RowText("AC_Fail_Delay"), fEdited);
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace
} // namespace qeltprogram
