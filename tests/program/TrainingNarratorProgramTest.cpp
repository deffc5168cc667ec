// Training mode's narrator and macro editor in the running program (the settings value
// "TrainingMode" on, the training set installed beside the program): without a voice the tour holds
// each narration on screen to be read, and Stop Macro still ends it at once; the macro editor and
// the narrator lie whole on the screen; Project > Close while a macro records or plays leaves
// nothing of training behind, the narrator picture included.
#include "ProgramFixture.h"

#include "foundation/RegIniComponent.h"
#include "main/MainWindowModel.h"
#include "main/forms/QELTForm.h"
#include "training/TrainingMode.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>

namespace qeltprogram {
namespace {

// A machine without a speech engine.
class TNoVoice final : public ISpeech
{
public:
    bool Available() const override { return false; }
    void Say(const QString &, std::function<void()> aDone) override
    {
        if (aDone)
            aDone();
    }
    void Stop() override {}
};

const char kTourWelcome[] = "Welcome to the configuration utility. This tour shows the parts of the main window.";

class TrainingNarratorTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        TRegIniObj(KAV_QYX, SettingsFile()).SetTrainingMode(true);
    }
    // The shown top-level window of that name, or null.
    static QWidget *ShownTopLevel(const char *aName)
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String(aName) && w->isVisible())
                return w;
        return nullptr;
    }
    static QString NarratorText()
    {
        QWidget *narrator = ShownTopLevel("FormNarrator");
        auto *memo = narrator ? narrator->findChild<QPlainTextEdit *>(QStringLiteral("Memo")) : nullptr;
        return memo ? memo->toPlainText() : QString();
    }
    static QString NarratorNote()
    {
        QWidget *narrator = ShownTopLevel("FormNarrator");
        auto *note = narrator ? narrator->findChild<QLabel *>(QStringLiteral("lblNote")) : nullptr;
        return note ? note->text() : QString();
    }
    // The show-me window's next showing: the link to aMacro followed.
    void FollowShowMeLink(const QString &aMacro)
    {
        On("FormShowMeHelp", [aMacro](QDialog &d) {
            auto &browser = qelttest::TFormDriver(d).Find<QTextBrowser>("WebBrowser");
            const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
            for (auto it = href.globalMatch(browser.toHtml()); it.hasNext();) {
                const QString target = it.next().captured(1);
                if (QUrl::fromPercentEncoding(target.toUtf8()).contains(aMacro)) {
                    Q_EMIT browser.anchorClicked(QUrl(target));
                    return;
                }
            }
            ADD_FAILURE() << "no link to " << aMacro.toStdString();
            d.reject();
        });
    }
    // Help > Record Macro > New Macro named aName: the training project, the macro editor and the
    // narrator on show.
    void RecordNewMacro(const QString &aName)
    {
        On("InputBoxNewMacro", [aName](QDialog &d) {
            auto *edit = d.findChild<QLineEdit *>();
            QTest::keyClicks(edit, aName);
            QTest::keyClick(edit, Qt::Key_Return);
        });
        Menu({"Help", "Record Macro", "New Macro"});
        ASSERT_TRUE(Answers().Boxes.isEmpty()) << Answers().Boxes.join('|').toStdString();
        ASSERT_NE(ShownTopLevel("FormRecordMacro"), nullptr) << ShownWindows().join(", ").toStdString();
        ASSERT_NE(ShownTopLevel("FormNarrator"), nullptr) << ShownWindows().join(", ").toStdString();
    }
};

// With no speech engine the tour's first narration stays on screen for its reading time (the
// program's: over five seconds for it), with the narrator saying why nothing is heard, and then the
// tour moves on; Stop Macro ends the tour at once.
TEST_F(TrainingNarratorTest, WithoutAVoiceTheTourHoldsEachNarrationToBeRead)
{
    TNoVoice noVoice;
    Voice(&noVoice);
    ReadingTime() = TReadingTime{};
    FirstStart();
    FollowShowMeLink("Main Window Tour");
    Menu({"Help", "Show-Me Help"});
    ASSERT_TRUE(WaitUntil([] { return NarratorText() == QLatin1String(kTourWelcome); }))
        << NarratorText().toStdString();
    EXPECT_EQ(NarratorNote(), "Narration is not available: no speech engine or audio device was found.");
    const auto movedOn = [this] {
        return NarratorText() != QLatin1String(kTourWelcome)
               || Driver().Text("fcLabelKROBLine1") == QLatin1String("SYSTEM NORMAL")
               || !Model().NarratorPictureShown();
    };
    EXPECT_FALSE(WaitUntil(movedOn, 1500))
        << "the first narration is held to be read: " << NarratorText().toStdString();
    // Held for its reading time (85 characters at 16 a second), not longer: then the tour goes on.
    EXPECT_TRUE(WaitUntil(movedOn, kGuardMs)) << "the tour did not move on after its hold";

    // At once: no narration of the tour's comes after the Stop (the wait's bound is a guard).
    const QString atStop = NarratorText();
    bool playedOn = false;
    Menu({"Help", "Stop Macro"});
    EXPECT_TRUE(WaitUntil(
        [&] {
            if (Model().NarratorPictureShown() && NarratorText() != atStop)
                playedOn = true;
            return !Model().NarratorPictureShown();
        },
        kGuardMs))
        << "the tour did not end";
    EXPECT_FALSE(playedOn) << "the tour went on after Stop: " << NarratorText().toStdString();
    EXPECT_FALSE(Model().ProjectViewVisible());
    EXPECT_EQ(ShownTopLevel("FormNarrator"), nullptr);
    EXPECT_TRUE(Answers().Boxes.isEmpty()) << Answers().Boxes.join('|').toStdString();
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// The macro editor goes beside the facia page where the screen has room; the page fills the client
// area, so here it moves in over the page's right part: the editor and the narrator each lie whole
// on the screen's available area, the editor at the page's top and the narrator under it.
TEST_F(TrainingNarratorTest, TheMacroEditorAndTheNarratorLieWholeOnTheScreen)
{
    FirstStart();
    ASSERT_NO_FATAL_FAILURE(RecordNewMacro("OnScreen"));
    QWidget *editor = ShownTopLevel("FormRecordMacro");
    QWidget *narrator = ShownTopLevel("FormNarrator");
    const QRect screen = Window().screen()->availableGeometry();
    QTabWidget *page = nullptr;
    for (QTabWidget *p : Window().ClientArea()->findChildren<QTabWidget *>(Qt::FindDirectChildrenOnly))
        if (p->isVisible())
            page = p;
    ASSERT_NE(page, nullptr);
    const QRect facia(page->mapToGlobal(QPoint(0, 0)), page->size());
    const auto text = [](const QRect &r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
    };
    SCOPED_TRACE("screen " + text(screen) + ", facia page " + text(facia) + ", editor "
                 + text(editor->frameGeometry()) + ", narrator " + text(narrator->frameGeometry()));
    EXPECT_TRUE(screen.contains(editor->frameGeometry()));
    EXPECT_TRUE(screen.contains(narrator->frameGeometry()));
    EXPECT_TRUE(facia.intersects(editor->frameGeometry())) << "over the facia's right part";
    EXPECT_EQ(editor->frameGeometry().right(), screen.right());
    EXPECT_EQ(editor->frameGeometry().top(), facia.top());
    EXPECT_EQ(narrator->frameGeometry().topLeft(), editor->frameGeometry().bottomLeft() + QPoint(20, 5));
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// Project > Close while a macro records ends training whole: the macro editor, the narrator and the
// narrator picture all go, and nothing records.
TEST_F(TrainingNarratorTest, ProjectCloseWhileRecordingLeavesNothingOfTraining)
{
    FirstStart();
    ASSERT_NO_FATAL_FAILURE(RecordNewMacro("Closed"));
    ASSERT_TRUE(Model().NarratorPictureShown());
    ASSERT_TRUE(Driver().Visible("imgNarrator"));

    Menu({"Project", "Close"});
    EXPECT_TRUE(WaitUntil([] { return !ShownTopLevel("FormRecordMacro") && !ShownTopLevel("FormNarrator"); }))
        << ShownWindows().join(", ").toStdString();
    EXPECT_FALSE(Model().ProjectViewVisible());
    EXPECT_FALSE(Model().NarratorPictureShown());
    EXPECT_FALSE(Driver().Visible("imgNarrator")) << "no narrator picture in the empty main window";
    EXPECT_TRUE(Answers().Boxes.isEmpty()) << Answers().Boxes.join('|').toStdString();
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// Project > Close while the tour plays ends the tour with the view: the narrator does not come back
// over the empty main window, and no narrator picture stays.
TEST_F(TrainingNarratorTest, ProjectCloseDuringATourEndsIt)
{
    FirstStart();
    FollowShowMeLink("Main Window Tour");
    Menu({"Help", "Show-Me Help"});
    ASSERT_TRUE(WaitUntil([] { return !NarratorText().isEmpty(); })) << "the tour narrates";
    Menu({"Project", "Close"});
    EXPECT_FALSE(Model().ProjectViewVisible());
    EXPECT_FALSE(Model().NarratorPictureShown());
    EXPECT_FALSE(WaitUntil([] { return ShownTopLevel("FormNarrator") || ShownTopLevel("FormPointer"); }, 1500))
        << "the tour went on: " << ShownWindows().join(", ").toStdString();
    EXPECT_FALSE(Driver().Visible("imgNarrator"));
    EXPECT_TRUE(Answers().Boxes.isEmpty()) << Answers().Boxes.join('|').toStdString();
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace
} // namespace qeltprogram
