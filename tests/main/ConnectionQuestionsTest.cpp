// The session's questions and notices through the program's own message boxes, one at a time,
// and a panel that takes the connection and never answers.
#include "SessionCommandsRig.h"

#include "foundation/forms/MessageBoxPrompt.h"
#include "panels/KAVBlockTexts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTcpServer>

using rwtest::TSessionRig;

namespace {

QList<QMessageBox *> OpenBoxes()
{
    QList<QMessageBox *> boxes;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *b = qobject_cast<QMessageBox *>(w); b && b->isVisible())
            boxes << b;
    return boxes;
}

// The one box on screen, once it is there with aText; null when it never came (every caller fails
// the case then).
[[nodiscard]] QMessageBox *WaitForBox(const QString &aText, int aTimeoutMs = kGuardMs)
{
    QMessageBox *found = nullptr;
    const bool shown = WaitFor(
        [&] {
            const QList<QMessageBox *> boxes = OpenBoxes();
            found = boxes.size() == 1 && boxes.front()->text() == aText ? boxes.front() : nullptr;
            return found != nullptr;
        },
        aTimeoutMs);
    return shown ? found : nullptr;
}

QString Shown()
{
    QStringList texts;
    for (QMessageBox *b : OpenBoxes())
        texts << b->text();
    return texts.join(QStringLiteral(" | "));
}

// After a read the overwrite question stands alone; "Read from panel complete" shows once it is
// answered.
TEST(ConnectionQuestions, TheReadsNoticeWaitsForTheOverwriteQuestion)
{
    TMessageBoxPrompt boxes;
    TSessionRig rig(false, 3, 3, &boxes);
    ASSERT_TRUE(rig.Ready()) << rig.Error.toStdString();
    ASSERT_TRUE(rig.Connect());
    rig.Commands->btnReadFromPanelClick();
    QMessageBox *question = WaitForBox(QStringLiteral("Overwrite TOLC data with panel data?"));
    ASSERT_NE(question, nullptr) << Shown().toStdString() << "\n" << rig.Trace().toStdString();
    DrainEvents();
    EXPECT_EQ(OpenBoxes().size(), 1) << Shown().toStdString();
    EXPECT_EQ(boxes.Waiting(), 1);
    question->button(QMessageBox::No)->click();
    QMessageBox *notice = WaitForBox(QStringLiteral("Read from panel complete"));
    ASSERT_NE(notice, nullptr) << Shown().toStdString();
    notice->button(QMessageBox::Ok)->click();
    DrainEvents();
    EXPECT_TRUE(OpenBoxes().isEmpty());
}

// Cancel in the status window while the write asks about the connection address: that question
// is answered Cancel and closed, the write stops before its first block, and nothing more is asked.
TEST(ConnectionQuestions, ACancelAnswersTheAddressQuestionAndStopsTheWrite)
{
    TMessageBoxPrompt boxes;
    TSessionRig rig(true, 3, 3, &boxes);
    ASSERT_TRUE(rig.Ready()) << rig.Error.toStdString();
    TPropKAVPanel &settings = *rig.Configured->GetPropPanel();
    settings.SetIP1(10); // the panel's own address differs from the one it is reached at
    ASSERT_TRUE(rig.Connect());
    const QString address = QString(KAVBlockMsg::OverwriteConnectionIP);
    // The user: Yes to going on with warnings; the address question is left open.
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        for (QMessageBox *b : OpenBoxes())
            if (b->text().contains(QStringLiteral("continue writing")))
                b->button(QMessageBox::Yes)->click();
    });
    user.start(0);
    rig.Commands->btnWriteToPanelClick();
    ASSERT_NE(WaitForBox(address), nullptr) << Shown().toStdString() << "\n" << rig.Trace().toStdString();
    user.stop();
    rig.Session->StatusLog().btbnMultiClickCancel();
    // Ended: the session down and the window's closing line written (after the terminate reply).
    ASSERT_TRUE(WaitFor(
        [&] {
            return rig.State() == ctDisconnected
                   && rig.Session->StatusLog().MultiButton() == TMultiButton::mbClose;
        },
        kGuardMs))
        << rig.Trace().toStdString();
    DrainEvents();
    EXPECT_EQ(rig.Configured->GetPropTCPIP()->GetIP1(), 127) << "the address was not taken";
    EXPECT_TRUE(OpenBoxes().isEmpty()) << Shown().toStdString();
    const QString log = rig.Session->StatusLog().Texts().join('\n');
    EXPECT_TRUE(log.endsWith(QStringLiteral("\nWrite to panel stopped.\nNo block was written.")))
        << log.toStdString();
}

// A port that takes the connection and never answers: the time-outs and the end of the attempt in
// the status window, which is up meanwhile, and no "Trying" line left in the status bar.
TEST(ConnectionQuestions, ASilentPanelEndsInTheTimeOutShownInTheStatusWindow)
{
    TSessionRig rig;
    ASSERT_TRUE(rig.Ready()) << rig.Error.toStdString();
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    rig.Configured->GetPropTCPIP()->SetTCP_IP_Port(silent.serverPort());
    rig.Control->Connect_Disconnect();
    ASSERT_TRUE(WaitFor(
        [&] { return rig.Control->Controls().StatusText.startsWith(QStringLiteral("Trying To Initialize")); }));
    EXPECT_TRUE(rig.Session->StatusLog().Visible());
    EXPECT_EQ(rig.Session->StatusLog().MultiButton(), TMultiButton::mbCancel);
    ASSERT_TRUE(WaitFor([&] { return rig.State() == ctDisconnected; }, kGuardMs)) << rig.Trace().toStdString();
    DrainEvents();
    const TKAVCommStatusLog &log = rig.Session->StatusLog();
    EXPECT_TRUE(log.Contains(QStringLiteral("(INFO) Communication Time Out\rCheck your connection.")))
        << rig.Trace().toStdString();
    EXPECT_TRUE(log.Contains(QStringLiteral("Retry Failed and Communications Were Aborted")))
        << rig.Trace().toStdString();
    EXPECT_TRUE(log.Visible());
    EXPECT_FALSE(rig.Control->Controls().StatusText.startsWith(QStringLiteral("Trying")));
    EXPECT_TRUE(rig.Control->Controls().ConnectEnabled);
    EXPECT_EQ(rig.Control->Controls().ConnectCaption, QStringLiteral("Connect"));
}

} // namespace
