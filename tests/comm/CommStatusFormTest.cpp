// The communication-status window and the please-wait box, driven by keys and clicks over their
// landed logic.
#include "comm/KAVCommStatusLog.h"
#include "comm/KAVSessionTexts.h"
#include "comm/KAVWriteChainTexts.h"
#include "comm/PleaseWait.h"
#include "comm/forms/BusyForm.h"
#include "comm/forms/CommStatusForm.h"
#include "support/FormDriver.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedPrompt.h"

#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>

#include <gtest/gtest.h>

using qelttest::TFormDriver;

namespace {

TEST(CommStatusForm, LayoutStylesSaveAndClose)
{
    TScriptedPrompt prompt;
    TScriptedDialogRunner dialogs;
    TKAVCommStatusLog log(prompt);
    TCommStatusForm form(log);
    TFormDriver drive(form);
    log.Show();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.size(), QSize(438, 297));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Communication Status"));
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(drive.Visible("ProgressBar"));
    EXPECT_FALSE(drive.Visible("lblErrorCount"));
    EXPECT_TRUE(drive.Visible("lblRetryCount"));
    EXPECT_EQ(drive.Text("lblRetryCaption"), QStringLiteral("Retry Count:"));
    auto &caption = *form.findChild<QLabel *>(QStringLiteral("lblRetryCaption"));
    EXPECT_EQ(form.findChild<QLabel *>(QStringLiteral("lblRetryCount"))->x(), caption.x() + caption.width() + 10);
    EXPECT_FALSE(drive.Enabled("btnSaveFile"));
    EXPECT_EQ(drive.Text("btnMulti"), QStringLiteral("&Cancel"));

    log.InfoCallback(QStringLiteral("Retransmitting . . ."));
    log.ErrorCallback(3, QStringLiteral("Packet CRC Error"), false);
    log.ProcessComplete(QStringLiteral("Read from panel complete"));
    const QPlainTextEdit &edit = *form.findChild<QPlainTextEdit *>(QStringLiteral("EventLog"));
    EXPECT_EQ(edit.lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_TRUE(edit.isReadOnly());
    const QTextBlock last = edit.document()->lastBlock();
    EXPECT_EQ(last.text(), QStringLiteral("Read from panel complete"));
    const QTextCharFormat f = last.begin().fragment().charFormat();
    EXPECT_EQ(f.foreground().color(), QColor(255, 0, 0)); // an error makes the closing line red
    EXPECT_EQ(f.fontWeight(), QFont::Bold);
    EXPECT_EQ(drive.Text("lblRetryCount"), QStringLiteral("1"));
    EXPECT_TRUE(drive.Enabled("btnSaveFile"));

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("log.txt"));
    dialogs.On(QStringLiteral("SaveDialog1"), [&](QDialog &d) {
        auto &save = static_cast<QFileDialog &>(d);
        EXPECT_EQ(save.nameFilters(), QStringList{QStringLiteral("*.txt")});
        EXPECT_EQ(save.defaultSuffix(), QStringLiteral("txt"));
        save.selectFile(file);
        static_cast<QDialog &>(save).accept();
    });
    drive.Click("btnSaveFile");
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().endsWith("Read from panel complete\r\n"));
    // A closing line wider than the window stands whole, wrapped at its edge: nothing of it lies
    // beyond the right edge.
    log.ProcessComplete(
        QStringLiteral("History report read did not start: the connection to the panel was lost."));
    EXPECT_EQ(edit.horizontalScrollBar()->maximum(), 0);

    // After the operation the button closes the window, and so does Escape.
    EXPECT_NE(drive.Text("btnMulti"), QStringLiteral("&Cancel"));
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(log.Visible());
}

// Lines reach the view in batches: nothing is laid out per line; the flush timer (or a change of
// state) shows every waiting line at once, and the view keeps only its last lines while the log,
// and so the saved file, keeps all.
TEST(CommStatusForm, LinesShowInBatchesAndTheViewIsBounded)
{
    TScriptedPrompt prompt;
    TScriptedDialogRunner dialogs;
    TKAVCommStatusLog log(prompt);
    TCommStatusForm form(log);
    TFormDriver drive(form);
    log.Show();
    const QPlainTextEdit &edit = *form.findChild<QPlainTextEdit *>(QStringLiteral("EventLog"));
    log.AddCommStatusLog(QStringLiteral("first"));
    log.AddCommStatusLog(QStringLiteral("second"));
    EXPECT_TRUE(edit.document()->isEmpty());
    drive.FireTimer("timFlush");
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("first\nsecond"));

    const int extra = 5;
    for (int i = 0; i < TCommStatusForm::kShownLines + extra; ++i)
        log.AddCommStatusLog(QStringLiteral("(INFO) Device %1 Received").arg(i));
    log.ProcessComplete(QStringLiteral("Read from panel complete")); // a change of state shows what waits
    EXPECT_EQ(edit.document()->blockCount(), TCommStatusForm::kShownLines);
    EXPECT_EQ(edit.document()->lastBlock().text(), QStringLiteral("Read from panel complete"));
    EXPECT_EQ(edit.document()->firstBlock().text(), QStringLiteral("(INFO) Device %1 Received").arg(extra + 1));
    ASSERT_EQ(log.Lines().size(), TCommStatusForm::kShownLines + extra + 3);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("log.txt"));
    dialogs.On(QStringLiteral("SaveDialog1"), [&](QDialog &d) {
        static_cast<QFileDialog &>(d).selectFile(file);
        d.accept();
    });
    drive.Click("btnSaveFile");
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().startsWith("first\r\nsecond\r\n(INFO) Device 0 Received\r\n"));
}

// The closing lines of a write that did not reach its end show whole at the window's width, for the
// longest names a block can have: the first in the error style, what the panel may hold in the log's
// own.
TEST(CommStatusForm, TheClosingLinesOfAnUnfinishedWriteShowWhole)
{
    TScriptedPrompt prompt;
    TKAVCommStatusLog log(prompt);
    TCommStatusForm form(log);
    log.Show();
    const QString names[] = {QString::fromLatin1(kDeleteRecordName).arg(4).arg(325),
                             QString::fromLatin1(kReceiverBlockName).arg(8),
                             QString::fromLatin1(kUserKeyBlockName).arg(2), QString::fromLatin1(kPanelBlockName)};
    const QPlainTextEdit &edit = *form.findChild<QPlainTextEdit *>(QStringLiteral("EventLog"));
    const qreal room = edit.viewport()->width() - 2 * edit.document()->documentMargin();
    for (const QString &name : names) {
        log.Show();
        log.ProcessStopped(QString::fromLatin1(kWriteStoppedLine),
                           {QString::fromLatin1(kLastBlockAcknowledgedText).arg(name),
                            QString::fromLatin1(kBlockMayBeHeldText).arg(name)});
        ASSERT_EQ(edit.document()->blockCount(), 3);
        for (QTextBlock b = edit.document()->firstBlock(); b.isValid(); b = b.next()) {
            const QFont font = b.begin().fragment().charFormat().font().resolve(edit.font());
            EXPECT_LE(QFontMetricsF(font).horizontalAdvance(b.text()), room) << b.text().toStdString();
        }
        const QTextCharFormat first = edit.document()->firstBlock().begin().fragment().charFormat();
        EXPECT_EQ(first.foreground().color(), QColor(255, 0, 0));
        EXPECT_EQ(log.MultiButton(), TMultiButton::mbClose);
        EXPECT_TRUE(log.SaveEnabled());
    }
}

TEST(CommStatusForm, PleaseWaitBoxCancels)
{
    TScriptedPrompt prompt;
    TKAVCommStatusLog log(prompt);
    TPleaseWait box(log);
    int finished = -1;
    box.OnFinished = [&](bool ok) { finished = ok; };
    TBusyForm form(box);
    TFormDriver drive(form);
    EXPECT_EQ(form.size(), QSize(291, 72));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Please Wait"));
    EXPECT_EQ(drive.Text("lblBusy"), QStringLiteral("The system is busy. Please wait."));
    EXPECT_TRUE(form.findChild<QLabel *>(QStringLiteral("lblBusy"))->font().bold());
    drive.Click("btnCancel");
    EXPECT_EQ(finished, 0);
}

} // namespace
