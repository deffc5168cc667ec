// The Communication Status window's "Save as" after a session, through the real file dialog it opens:
// Cancel, then a file named and saved (a new one, or an earlier log replaced as the dialog asks); the
// log is written as the window shows it, and the program goes on, whether the read's notice still
// stands over the main window or not. (The window used to
// make itself the transient window of its own save dialog, and the window system's check of which
// window a modal one blocks then went round that loop for ever: the program froze.)
#include "FullPanelServer.h"
#include "ProgramFixture.h"

#include "comm/KAVCommStatusLog.h"
#include "comm/uKAVSessionManager.h"
#include "main/MainSession.h"
#include "main/MainWindowModel.h"
#include "panels/KAVPanel.h"
#include "support/LoopWatchdog.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

namespace qeltprogram {
namespace {

struct TSaveCase
{
    const char *Name;
    bool Write;      // a write the panel breaks off (it closes the connection), else a read
    bool NoticeOpen; // "Save as" while the read's notice still stands over the main window
    bool Replace;    // saved over an earlier log of the same name
};

// A failing row is named in words.
void PrintTo(const TSaveCase &aCase, std::ostream *aOut)
{
    *aOut << aCase.Name;
}

std::string SaveCaseName(const ::testing::TestParamInfo<TSaveCase> &aInfo)
{
    return aInfo.param.Name;
}

QWidget *StatusWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("CommStatusForm"))
            return w;
    return nullptr;
}

// A left click on a button of the status window through the window system, as a user's comes.
void ClickAsAUser(const char *aButton)
{
    QWidget *status = StatusWindow();
    ASSERT_TRUE(status && status->isVisible());
    auto *button = status->findChild<QPushButton *>(QString::fromLatin1(aButton));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled()) << aButton;
    QTest::mouseClick(status->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      button->mapTo(status, button->rect().center()));
}

class SaveLogTest : public FullPanelTest, public ::testing::WithParamInterface<TSaveCase>
{
protected:
    TKAVCommStatusLog &Log() const { return Model().Session()->StatusLog(); }

    // "Save as", and in the real file dialog Cancel; then "Save as" again, aFile typed and Save
    // clicked (an earlier file of that name replaced, as the dialog asks). The file then holds the
    // log; the event loop still turns (a timer fires) throughout.
    void CancelThenSave(const QString &aFile)
    {
        const bool replaces = QFileInfo::exists(aFile);
        const QByteArray before = Contents(aFile);
        bool cancelled = false;
        On("SaveDialog1", [&](QDialog &d) {
            DrainEvents(); // the window system settles which window the dialog blocks, as a user looks
            auto *dialog = qobject_cast<QFileDialog *>(&d);
            ASSERT_NE(dialog, nullptr) << "not the real file dialog";
            QDialogButtonBox &buttons = qelttest::TFormDriver(d).Find<QDialogButtonBox>("buttonBox");
            ASSERT_NE(buttons.button(QDialogButtonBox::Cancel), nullptr);
            QTest::mouseClick(buttons.button(QDialogButtonBox::Cancel), Qt::LeftButton);
            cancelled = true;
        });
        ASSERT_NO_FATAL_FAILURE(ClickAsAUser("btnSaveFile"));
        ASSERT_TRUE(WaitUntil([&] { return cancelled && !ShownWindows().contains("SaveDialog1"); }));
        ASSERT_TRUE(TimerFires()) << "the program froze after Cancel";
        EXPECT_EQ(Contents(aFile), before);

        On("SaveDialog1", [&](QDialog &d) {
            DrainEvents();
            qelttest::TFormDriver dialog(d);
            // The whole name pasted into the field (typed key by key, the field's completion of an
            // existing name would add to it).
            dialog.Find<QLineEdit>("fileNameEdit").setText(aFile);
            QDialogButtonBox &buttons = dialog.Find<QDialogButtonBox>("buttonBox");
            ASSERT_NE(buttons.button(QDialogButtonBox::Save), nullptr);
            if (replaces)
                Answer(QMessageBox::Yes); // the dialog's own "Do you want to replace it?"
            QTest::mouseClick(buttons.button(QDialogButtonBox::Save), Qt::LeftButton);
        });
        ASSERT_NO_FATAL_FAILURE(ClickAsAUser("btnSaveFile"));
        ASSERT_TRUE(WaitUntil([&] { return Contents(aFile) != before; }, kGuardMs)) << "the log was not saved";
        ASSERT_TRUE(TimerFires()) << "the program froze after Save";
        // Every line of the log, each line break of a line a line of the file.
        QString lines;
        for (QString line : Log().Texts())
            lines += line.replace(QRegularExpression("\r\n|\r|\n"), "\r\n") + "\r\n";
        EXPECT_EQ(qelttest::ReadWholeFile(aFile), lines.toLatin1());
    }
    static QByteArray Contents(const QString &aFile)
    {
        return QFileInfo::exists(aFile) ? qelttest::ReadWholeFile(aFile) : QByteArray();
    }
    // A timer posted now fires: the event loop turns.
    [[nodiscard]] bool TimerFires()
    {
        bool fired = false;
        QTimer::singleShot(0, [&fired] { fired = true; });
        return WaitUntil([&fired] { return fired; }, kGuardMs);
    }
};

TEST_P(SaveLogTest, WritesTheLogThroughTheRealFileDialogAndTheProgramGoesOn)
{
    const TSaveCase c = GetParam();
    const qelttest::TLoopWatchdog watchdog("a session, and Save as in the Communication Status window");
    ASSERT_NO_FATAL_FAILURE(WXLCAtTheFullPanel());
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath("session.txt");
    if (c.Replace)
        qelttest::WriteWholeFile(file, "the log of an earlier session\r\n");
    const QString ending =
        c.Write ? QStringLiteral("Write to panel failed.") : QStringLiteral("Read from panel complete");
    bool saved = false;
    if (c.NoticeOpen) {
        // Held open while "Save as" is used (the failed write's error box blocks every window until
        // it is answered, the status window too).
        Answers().OnNotice(ending, [&](QMessageBox &aBox) {
            ASSERT_TRUE(WaitUntil([&] { return Log().SaveEnabled(); }, kGuardMs));
            ASSERT_NO_FATAL_FAILURE(CancelThenSave(file));
            saved = true;
            EXPECT_TRUE(aBox.isVisible()) << "the notice went with the save";
            aBox.button(QMessageBox::Ok)->click();
        });
    }
    if (c.Write) {
        On("FormReportPreview", [](QDialog &d) { d.close(); });
        Answer(QMessageBox::Yes); // written all the same
        Answer(QMessageBox::Yes); // connect
        Answer(QMessageBox::No);  // the connection address
        Menu({"Communication", "Write To Panel"});
        ASSERT_TRUE(WaitUntil([&] { return fServer->Panel().Writes().size() >= 5; }, kGuardMs))
            << Log().Texts().join('\n').toStdString();
        fServer->CloseLink();
    } else {
        Answer(QMessageBox::Yes); // connect
        Answer(QMessageBox::No);  // "Overwrite TOLC data with panel data?"
        Menu({"Communication", "Read From Panel"});
    }
    ASSERT_TRUE(WaitUntil([&] { return Log().Contains(ending) && Log().SaveEnabled(); }, kGuardMs))
        << Log().Texts().join('\n').toStdString();
    if (c.NoticeOpen) {
        ASSERT_TRUE(WaitUntil([&] { return saved; }, kGuardMs))
            << "no notice held the save; boxes: " << Answers().Boxes.join(" | ").toStdString();
    } else {
        ASSERT_TRUE(WaitUntil([&] { return Answers().AnswersLeft() == 0; }, kGuardMs));
        ASSERT_NO_FATAL_FAILURE(CancelThenSave(file));
    }
    EXPECT_TRUE(WaitUntil([&] { return Answers().Boxes.contains("Logfile is saved successfully."); }, kGuardMs));
    EXPECT_EQ(Model().Session()->Manager().SMConnectionStatus(), ctDisconnected);
    // The program still answers: its status window closes, and Exit ends it.
    ASSERT_NO_FATAL_FAILURE(ClickAsAUser("btnMulti"));
    EXPECT_TRUE(WaitUntil([] { return !StatusWindow()->isVisible(); }));
    ASSERT_NO_FATAL_FAILURE(Exit());
}

INSTANTIATE_TEST_SUITE_P(Sessions, SaveLogTest,
                         ::testing::Values(TSaveCase{"AfterAReadWithItsNoticeOpen", false, true, true},
                                           TSaveCase{"AfterARead", false, false, false},
                                           TSaveCase{"AfterAFailedWrite", true, false, true}),
                         SaveCaseName);

// The read's question ("Overwrite TOLC data with panel data?") and its notice come from the main
// window, which they alone block: the status window, kept on top of the others, used to stay over
// them and hide them (a window manager keeps such a window above every other), and then went behind
// the main window until they were answered, its closing lines and buttons out of sight. Each box
// stands beside the status window: the window stays on top, the box lies on no part of it.
using StatusBesideTheReadsBoxesTest = SaveLogTest;

TEST_F(StatusBesideTheReadsBoxesTest, EachBoxStandsBesideTheStatusWindowUntilAnswered)
{
    ASSERT_NO_FATAL_FAILURE(WXLCAtTheFullPanel());
    const auto onTop = [] {
        QWidget *status = StatusWindow();
        return status && status->isVisible() && status->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    };
    QStringList beside;
    const auto look = [&](QMessageBox &aBox) {
        if (onTop() && !aBox.frameGeometry().intersects(StatusWindow()->frameGeometry()))
            beside << aBox.text();
    };
    Answer(QMessageBox::Yes); // connect
    Answer(TModalAnswers::TBoxStep([&](QMessageBox &aBox) {
        look(aBox);
        aBox.button(QMessageBox::No)->click();
    }));
    Answers().OnNotice(QStringLiteral("Read from panel complete"), [&](QMessageBox &aBox) {
        look(aBox);
        aBox.button(QMessageBox::Ok)->click();
    });
    Menu({"Communication", "Read From Panel"});
    ASSERT_TRUE(
        WaitUntil([&] { return Log().Contains(QStringLiteral("Read from panel complete")) && Log().SaveEnabled(); },
                  kGuardMs))
        << Log().Texts().join('\n').toStdString();
    ASSERT_TRUE(WaitUntil([&] { return Answers().AnswersLeft() == 0 && Answers().Boxes.size() >= 3; }, kGuardMs));
    EXPECT_EQ(beside, QStringList({QStringLiteral("Overwrite TOLC data with panel data?"),
                                   QStringLiteral("Read from panel complete")}))
        << "boxes: " << Answers().Boxes.join(" | ").toStdString();
    EXPECT_TRUE(WaitUntil(onTop)) << "the status window is not on top once the boxes are answered";
    ASSERT_NO_FATAL_FAILURE(ClickAsAUser("btnMulti"));
    EXPECT_TRUE(WaitUntil([] { return !StatusWindow()->isVisible(); }));
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace
} // namespace qeltprogram
