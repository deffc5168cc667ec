// Training mode in the running program (the settings value "TrainingMode" on, as the installer sets
// it), with the training set installed beside the program: Show-Me Help plays a macro of the set on
// the training project, New Macro records an LCD click with the message typed for it, Existing Macro
// and Training Speed open their windows; the narrator picture shows while training runs, and when
// training ends no training window is left and no panel is named. A training project that cannot
// open refuses every entry before the user's project is closed. Help Topics and F1 after training
// show the help contents in a window of their own.
#include "ProgramFixture.h"

#include "editors/forms/ObjectInspectorForm.h"
#include "foundation/KAVFiles.h"
#include "foundation/QELTGlobal.h"
#include "foundation/RegIniComponent.h"
#include "foundation/forms/ALed.h"
#include "foundation/forms/WebHelpForm.h"
#include "facia/FaciaModel.h"
#include "main/MainWindowModel.h"
#include "main/ProjectTreeModel.h"
#include "training/Training.h"
#include "panels/PanelBase.h"
#include "main/forms/QELTForm.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QStatusBar>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QSlider>
#include <QTest>
#include <QTextBrowser>

#include <memory>

namespace qeltprogram {
namespace {

class TrainingProgramTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        TRegIniObj(KAV_QYX, SettingsFile()).SetTrainingMode(true);
    }
    // A first start with project "Alpha" holding an addressable panel, its node clicked; the panel's
    // name.
    QString StartWithProject()
    {
        FirstStart("Alpha");
        const QString panel = AddPanel({"Alpha"}, "QYXD");
        EXPECT_FALSE(panel.isEmpty());
        ClickNode({"Alpha", panel});
        return panel;
    }
    bool NarratorShown() const { return Model().NarratorPictureShown() && Driver().Visible("imgNarrator"); }
    // The show-me window's next showing: the installed macros listed, the link to aMacro followed.
    void ChooseShowMe(const QString &aMacro)
    {
        On("FormShowMeHelp", [aMacro](QDialog &d) {
            auto &browser = qelttest::TFormDriver(d).Find<QTextBrowser>("WebBrowser");
            const QString text = browser.toPlainText();
            for (const char *macro : {"Main Window Tour", "Adding a Panel", "Reading from a Panel"})
                EXPECT_TRUE(text.contains(QLatin1String(macro))) << macro << " in " << text.toStdString();
            const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
            for (auto it = href.globalMatch(browser.toHtml()); it.hasNext();) {
                const QString target = it.next().captured(1);
                if (QUrl::fromPercentEncoding(target.toUtf8()).contains(aMacro)) {
                    Q_EMIT browser.anchorClicked(QUrl(target)); // the link clicked
                    return;
                }
            }
            ADD_FAILURE() << "no link to " << aMacro.toStdString();
            d.reject();
        });
    }
    // The user's project as the user left it: open, on show, its panel open, and Save and Close on
    // offer; no training going on.
    void ExpectUsersProjectOpen(const QString &aPanel)
    {
        EXPECT_TRUE(Model().ProjectViewVisible());
        EXPECT_EQ(Model().Tree().Root().Text, "Alpha");
        ASSERT_NE(Model().Panel(), nullptr) << "the user's panel is still open";
        EXPECT_EQ(Model().Panel()->PanelName(), aPanel);
        EXPECT_TRUE(MenuAvailable({"Project", "Save"}));
        EXPECT_TRUE(MenuAvailable({"Project", "Close"}));
        EXPECT_FALSE(NarratorShown());
    }
    // No project open: nothing offers to save one.
    void ExpectNoProjectOffered()
    {
        for (const char *entry : {"Save", "Save As"})
            EXPECT_FALSE(MenuAvailable({"Project", entry})) << entry;
    }
    // In the file picker, a click on aFile, then OK.
    static void ChooseFile(QDialog &aPicker, const QString &aFile)
    {
        qelttest::TFormDriver form(aPicker);
        auto &files = form.Find<QListWidget>("FileListBox");
        const QList<QListWidgetItem *> found = files.findItems(aFile, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << aFile.toStdString();
        files.scrollToItem(found[0]);
        QTest::mouseClick(files.viewport(), Qt::LeftButton, Qt::NoModifier,
                          files.visualItemRect(found[0]).center());
        EXPECT_EQ(form.Text("edFileName"), aFile);
        form.Click("btnOK");
    }
    QString LCDLine(int aLine) const { return Driver().Text(QStringLiteral("fcLabelKROBLine%1").arg(aLine)); }
    // Training over: none of its windows is left on screen, and the status bar names no panel.
    void ExpectTrainingWindowsGone()
    {
        for (const char *form : {"FormNarrator", "FormPointer", "FormRecordMacro"})
            EXPECT_FALSE(ShownWindows().contains(form))
                << form << " in " << ShownWindows().join(", ").toStdString();
        EXPECT_EQ(Window().statusBar()->currentMessage().toStdString(), "");
    }
    // The editor's Exit clicked: the editor closes.
    void ExitMacroEditor()
    {
        QWidget *editor = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == "FormRecordMacro" && w->isVisible())
                editor = w;
        ASSERT_NE(editor, nullptr);
        qelttest::TFormDriver(*editor).Click("btnExit");
        EXPECT_TRUE(WaitUntil([this] { return !ShownWindows().contains("FormRecordMacro"); }));
    }
};

// Show-Me Help with the user's project open: the installed macros listed, the tour played on the
// training project's panel with the narrator picture shown, then the picture hidden and the
// training project's view closed; the user's project opens again as it was.
TEST_F(TrainingProgramTest, ShowMeHelpPlaysAnInstalledMacro)
{
    const QString panel = StartWithProject();
    ASSERT_TRUE(MenuAvailable({"Help", "Show-Me Help"}));
    ChooseShowMe("Main Window Tour");
    Menu({"Help", "Show-Me Help"});
    ASSERT_TRUE(Answers().Boxes.isEmpty()) << Answers().Boxes.join('|').toStdString();
    EXPECT_EQ(Model().Tree().Root().Text, "Training");
    EXPECT_TRUE(NarratorShown());
    EXPECT_TRUE(WaitUntil([this] { return LCDLine(1) == "ALARM ZONE 1"; }, kGuardMs)) << LCDLine(1).toStdString();
    EXPECT_TRUE(NarratorShown()) << "shown while the tour plays";
    // The tour plays on the training panel: its tree, its facia, the narrator and the pointing hand.
    EXPECT_TRUE(Model().ProjectViewVisible());
    EXPECT_TRUE(Driver().Visible("fcTVProject"));
    EXPECT_NE(Node({"Training", "Demo"}), nullptr);
    EXPECT_TRUE(Driver().Visible("pcKROB"));
    EXPECT_TRUE(Driver().Visible("fcLabelKROBLine1"));
    EXPECT_EQ(Window().statusBar()->currentMessage().toStdString(), " PANEL:  Demo");
    EXPECT_TRUE(ShownWindows().contains("FormNarrator")) << ShownWindows().join(", ").toStdString();
    EXPECT_TRUE(WaitUntil([] { return ShownWindows().contains("FormPointer"); }, kGuardMs))
        << "the hand presses a button";
    EXPECT_TRUE(WaitUntil([this] { return !Model().NarratorPictureShown(); }, kGuardMs)) << "the tour ends";
    EXPECT_FALSE(Driver().Visible("imgNarrator"));
    EXPECT_FALSE(Model().ProjectViewVisible()) << "the training project's view is closed";
    ExpectNoProjectOffered();
    ExpectTrainingWindowsGone();
    EXPECT_TRUE(Answers().Boxes.isEmpty()) << Answers().Boxes.join('|').toStdString();

    ASSERT_NO_FATAL_FAILURE(OpenProject("Alpha"));
    EXPECT_EQ(Window().statusBar()->currentMessage().toStdString(), " Project:  Alpha")
        << "the user's project at its root: the project named, no panel";
    ClickNode({"Alpha", panel});
    EXPECT_TRUE(WaitUntil([&] { return Model().Panel() && Model().Panel()->PanelName() == panel; }));
    EXPECT_FALSE(ShownWindows().contains("FormNarrator")) << "nothing of training over the user's project";
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// The tour lights the Alarm and Zone 1 lights and writes its own display lines; it leaves the panel as
// it found it: at its end, before its view closes, the lights are off and the display shows the
// panel's banner again, and so when a second tour in the same run is stopped while the alarm is on
// (the lights used to stay lit into the next training session).
TEST_F(TrainingProgramTest, TheTourLeavesThePanelAsItFoundIt)
{
    FirstStart();
    const auto led = [this](const char *aName) {
        return dynamic_cast<ThhALed *>(Window().findChild<QWidget *>(QLatin1String(aName)));
    };
    const auto lit = [&](const char *aName) { return led(aName) && (led(aName)->Value() || led(aName)->Blink()); };
    // Every change of the facia's display lines, as the facia shows them (the window's own handler
    // runs first; the window drops both when it goes).
    TFaciaModel *facia = &Model().Facia();
    auto lines = std::make_shared<QList<QStringList>>();
    const std::function<void()> shown = facia->OnChange;
    facia->OnChange = [facia, lines, shown] {
        if (shown)
            shown();
        const QStringList now{facia->LCDText(1), facia->LCDText(2)};
        if (lines->isEmpty() || lines->last() != now)
            *lines << now;
    };
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "stopped" : "to its end");
        lines->clear();
        ChooseShowMe("Main Window Tour");
        Menu({"Help", "Show-Me Help"});
        ASSERT_NE(led("ledKROBAlarm"), nullptr);
        ASSERT_NE(led("ledKROBIDCAlarm1"), nullptr);
        EXPECT_FALSE(lit("ledKROBAlarm")) << "lit at the start";
        EXPECT_FALSE(lit("ledKROBIDCAlarm1")) << "lit at the start";
        // The training panel's banner, which the tour's own lines replace.
        const QStringList banner{LCDLine(1), LCDLine(2)};
        EXPECT_EQ(banner, QStringList({"Halvorn", "Fire Control"}));
        ASSERT_TRUE(WaitUntil(
            [&] { return lit("ledKROBAlarm") && lit("ledKROBIDCAlarm1") && LCDLine(1) == "ALARM ZONE 1"; },
            kGuardMs));
        EXPECT_EQ(LCDLine(2), "TRAINING PANEL");
        if (stop)
            Menu({"Help", "Stop Macro"});
        ASSERT_TRUE(WaitUntil([this] { return !Model().NarratorPictureShown(); }, kGuardMs)) << "the tour ends";
        EXPECT_FALSE(lit("ledKROBAlarm"));
        EXPECT_FALSE(lit("ledKROBIDCAlarm1"));
        // The lines last shown on the training panel, before its view closed (which empties them).
        QStringList last;
        for (const QStringList &each : *lines)
            if (each != QStringList({QString(), QString()}))
                last = each;
        EXPECT_EQ(last.join(" / ").toStdString(), banner.join(" / ").toStdString())
            << "the display lines put back";
        EXPECT_TRUE(Answers().Boxes.isEmpty()) << Answers().Boxes.join('|').toStdString();
    }
    facia->OnChange = shown;
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// A training project that does not read (left broken in the user's training folder, which the
// installed set never overwrites): Show-Me Help, New Macro and Existing Macro each say so and leave
// the user's project open, with no macro file made.
TEST_F(TrainingProgramTest, TrainingThatCannotStartLeavesTheUsersProjectOpen)
{
    const QString panel = StartWithProject();
    ASSERT_TRUE(QDir().mkpath(KAVFiles->TrainingDir()));
    qelttest::WriteWholeFile(KAVFiles->TrainingDir() + "Project.xml", "<Project");
    const auto refused = [this](const char *aEntry) {
        SCOPED_TRACE(aEntry);
        const QStringList boxes = Answers().TakeBoxes();
        ASSERT_EQ(boxes.size(), 1) << "the reason is shown";
        EXPECT_TRUE(boxes[0].contains("Training/Project.xml")) << boxes[0].toStdString();
        EXPECT_TRUE(Answers().Asked.isEmpty());
    };

    ChooseShowMe("Main Window Tour");
    Menu({"Help", "Show-Me Help"});
    refused("Show-Me Help");
    ASSERT_NO_FATAL_FAILURE(ExpectUsersProjectOpen(panel));

    On("InputBoxNewMacro", [](QDialog &d) {
        auto *edit = d.findChild<QLineEdit *>();
        QTest::keyClicks(edit, QStringLiteral("Mine"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    Menu({"Help", "Record Macro", "New Macro"});
    refused("New Macro");
    ASSERT_NO_FATAL_FAILURE(ExpectUsersProjectOpen(panel));
    EXPECT_FALSE(QFile::exists(KAVFiles->GetMacroFileName("Mine"))) << "no macro file is left";

    On("FormFilePicker", [](QDialog &d) { ChooseFile(d, "Adding a Panel.MAC"); });
    Menu({"Help", "Record Macro", "Existing Macro"});
    refused("Existing Macro");
    ASSERT_NO_FATAL_FAILURE(ExpectUsersProjectOpen(panel));

    // Mended, the same entry starts.
    ASSERT_TRUE(QFile::remove(KAVFiles->TrainingDir() + "Project.xml"));
    ChooseShowMe("Reading from a Panel");
    Menu({"Help", "Show-Me Help"});
    EXPECT_EQ(Model().Tree().Root().Text, "Training");
    EXPECT_TRUE(WaitUntil([this] { return !Model().NarratorPictureShown(); }, kGuardMs)) << "the read ends";
    EXPECT_TRUE(Answers().Boxes.isEmpty()) << Answers().Boxes.join('|').toStdString();
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// New Macro: the training project opens with the narrator picture and the macro editor; a click on
// an LCD line asks "Please enter a message" (no caption, empty at first) and records the line with
// the message typed; the editor's Exit ends training and hides the picture.
TEST_F(TrainingProgramTest, ANewMacroRecordsAnLCDClickWithItsMessage)
{
    StartWithProject();
    On("InputBoxNewMacro", [](QDialog &d) {
        auto *edit = d.findChild<QLineEdit *>();
        QTest::keyClicks(edit, QStringLiteral("Display"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    Menu({"Help", "Record Macro", "New Macro"});
    ASSERT_TRUE(Answers().Boxes.isEmpty()) << Answers().Boxes.join('|').toStdString();
    EXPECT_EQ(Model().Tree().Root().Text, "Training");
    EXPECT_TRUE(NarratorShown());
    ASSERT_TRUE(ShownWindows().contains("FormRecordMacro")) << ShownWindows().join(", ").toStdString();

    On("InputBoxLCDMessage", [](QDialog &d) {
        auto &box = static_cast<QInputDialog &>(d);
        EXPECT_EQ(box.labelText(), "Please enter a message");
        EXPECT_EQ(box.windowTitle(), "");
        EXPECT_EQ(box.textValue(), "");
        QTest::keyClicks(d.findChild<QLineEdit *>(), QStringLiteral("FIRE DRILL"));
        box.accept();
    });
    ASSERT_TRUE(Driver().Visible("fcLabelKROBLine1"));
    Driver().Click("fcLabelKROBLine1");
    EXPECT_TRUE(Answers().Ran.contains("InputBoxLCDMessage"));
    TTraining disk;
    disk.OpenMacro(KAVFiles->GetMacroFileName(QStringLiteral("Display")));
    ASSERT_EQ(disk.CommandCount(), 1);
    EXPECT_EQ(disk.Command(0), "DisplayLine1");
    EXPECT_EQ(disk.ControlName(0), "fcLabelKROBLine1");
    EXPECT_EQ(disk.ParamValue(0, 0), "FIRE DRILL");
    QWidget *editor = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == "FormRecordMacro" && w->isVisible())
            editor = w;
    ASSERT_NE(editor, nullptr);
    qelttest::TFormDriver form(*editor);
    EXPECT_EQ(form.Find<QListWidget>("lbCommand").count(), 1) << "the editor lists it";

    form.Click("btnExit");
    EXPECT_TRUE(WaitUntil([this] { return !ShownWindows().contains("FormRecordMacro"); }));
    EXPECT_FALSE(NarratorShown()) << "training ended";
    EXPECT_FALSE(Driver().Visible("imgNarrator"));
    ExpectNoProjectOffered();
    ExpectTrainingWindowsGone();
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// After training (the macro editor's Exit) no project view is on show: Help > Help Topics and F1
// each show the help contents in a window of their own.
TEST_F(TrainingProgramTest, HelpTopicsAfterTrainingShowTheContentsInAWindowOfTheirOwn)
{
    StartWithProject();
    On("InputBoxNewMacro", [](QDialog &d) {
        QTest::keyClicks(d.findChild<QLineEdit *>(), QStringLiteral("Short"));
        QTest::keyClick(d.findChild<QLineEdit *>(), Qt::Key_Return);
    });
    Menu({"Help", "Record Macro", "New Macro"});
    ASSERT_TRUE(ShownWindows().contains("FormRecordMacro")) << ShownWindows().join(", ").toStdString();
    ASSERT_NO_FATAL_FAILURE(ExitMacroEditor());
    ASSERT_FALSE(Model().ProjectViewVisible());

    const auto contentsShown = [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *help = dynamic_cast<TFormWebHelp *>(w);
                help && w->objectName() == "FormFullHelp" && w->isVisible())
                return help->Model().LastHelpTopic() == KAVFiles->HelpFile();
        return false;
    };
    Menu({"Help", "Help Topics"});
    EXPECT_TRUE(WaitUntil(contentsShown)) << ShownWindows().join(", ").toStdString();
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == "FormFullHelp")
            w->close();
    ASSERT_FALSE(contentsShown());
    Window().activateWindow();
    QTest::keyClick(&Window(), Qt::Key_F1);
    EXPECT_TRUE(WaitUntil(contentsShown)) << "F1 too";
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// Training Speed keeps the speed chosen with Close; Existing Macro lists the installed macros and
// opens the one chosen in the macro editor with its commands.
TEST_F(TrainingProgramTest, TheSpeedAndExistingMacroWindowsWorkWithTheInstalledSet)
{
    FirstStart();
    int speed = 0;
    On("FormTrainingSpeed", [&speed](QDialog &d) {
        qelttest::TFormDriver form(d);
        auto &slider = form.Find<QSlider>("TrackBar1");
        speed = slider.value();
        QTest::keyClick(&slider, Qt::Key_PageUp);
        EXPECT_NE(slider.value(), speed);
        speed = slider.value();
        form.Click("BtnClose");
    });
    Menu({"Help", "Training Speed"});
    On("FormTrainingSpeed", [&speed](QDialog &d) {
        qelttest::TFormDriver form(d);
        EXPECT_EQ(form.Find<QSlider>("TrackBar1").value(), speed) << "kept";
        form.Click("btnCancel");
    });
    Menu({"Help", "Training Speed"});

    On("FormFilePicker", [](QDialog &d) {
        auto &files = qelttest::TFormDriver(d).Find<QListWidget>("FileListBox");
        QStringList listed;
        for (int i = 0; i < files.count(); ++i)
            listed << files.item(i)->text();
        EXPECT_EQ(listed, (QStringList{"Adding a Panel.MAC", "Main Window Tour.MAC", "Reading from a Panel.MAC"}));
        ChooseFile(d, "Adding a Panel.MAC");
    });
    Menu({"Help", "Record Macro", "Existing Macro"});
    ASSERT_TRUE(Answers().Boxes.isEmpty()) << Answers().Boxes.join('|').toStdString();
    EXPECT_TRUE(NarratorShown());
    QWidget *editor = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == "FormRecordMacro" && w->isVisible())
            editor = w;
    ASSERT_NE(editor, nullptr);
    TTraining installed;
    installed.OpenMacro(KAVFiles->TrainingDir() + "Adding a Panel.MAC");
    qelttest::TFormDriver form(*editor);
    EXPECT_EQ(form.Find<QListWidget>("lbCommand").count(), installed.CommandCount());
    form.Click("btnExit");
    EXPECT_TRUE(WaitUntil([this] { return !Model().NarratorPictureShown(); }));
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace
} // namespace qeltprogram
