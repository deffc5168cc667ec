// Who serves the main window, checked on the running program: the program entry starts over a data
// folder of the test's own, and each entry of the window's wiring table is held against the real
// objects the program made (the object inspector, the session's read command and its status window,
// training mode). Then the parts the entries serve, driven as a technician drives them: the "HLB
// Series Sensors" box and the tree's "Map" node, an LCD click while a macro records, the help pane
// floated and docked back, and Show-Me Help playing a macro of the installed training set.
#include "editors/ObjectInspectorModel.h"
#include "editors/PropEditorModel.h"
#include "editors/forms/ObjectInspectorForm.h"
#include "foundation/KAVFiles.h"
#include "foundation/QELTGlobal.h"
#include "foundation/RegIniComponent.h"
#include "foundation/UserPrompt.h"
#include "foundation/XMLTemplates.h"
#include "foundation/forms/WebHelpForm.h"
#include "main/MainWindowModel.h"
#include "main/QELTStartup.h"
#include "training/Training.h"
#include "main/forms/ProgramEntry.h"
#include "main/forms/QELTForm.h"
#include "panels/KAVPanel.h"
#include "property_model/PropertyKAVLink.h"
#include "property_model/PropertyProject.h"
#include "support/FormDriver.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedPrompt.h"
#include "support/TestFiles.h"
#include "support/WaitFor.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMoveEvent>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using qelttest::TFormDriver;

void AddAdministrator(QDialog &d)
{
    TFormDriver form(d);
    form.Type("edUserName", "chief");
    form.Type("edFirstName", "Ann");
    form.Type("edLastName", "Lee");
    form.Type("edPhone", "555-0100");
    form.Type("edEMail", "ann@example.org");
    form.Type("edPassword", "Fire#Alarm7");
    form.Click("BitBtnOk_UD");
    for (int row = 1; row <= 5; ++row) {
        auto &box = form.Find<QComboBox>(QStringLiteral("cbSecurityQuestion%1_SD").arg(row));
        box.setCurrentIndex(row);
        Q_EMIT box.activated(row);
        form.Type(QStringLiteral("edtSecurityAnswer%1_SD").arg(row), QStringLiteral("ans%1").arg(row));
    }
    form.Click("BitBtnOK_SD");
}

class ProgramWiring : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        fPrevious = SetUserPrompt(&fPrompt);
        fDialogs.On("FormNewUser", AddAdministrator);
        fDialogs.On("FormProject", [](QDialog &d) { TFormDriver(d).Click("btnClose"); });
    }
    void TearDown() override { SetUserPrompt(fPrevious); }

    // The settings value "TrainingMode" on in the settings the program will start with.
    void TrainingModeOn() { TRegIniObj(ZMB, fDir.filePath(QStringLiteral("settings.ini"))).SetTrainingMode(true); }

    TProgramEnvironment Program(const QString &aProgramName)
    {
        TProgramEnvironment env = TProgramEnvironment::System([this, aProgramName] {
            TStartupEnvironment s;
            s.ProgramFile = QStringLiteral("/opt/qelt/bin/") + aProgramName;
            s.DataFolder = fDir.filePath(QStringLiteral("data"));
            s.SettingsFile = fDir.filePath(QStringLiteral("settings.ini"));
            s.QELTIniFile = fDir.filePath(QStringLiteral("QELT.INI"));
            s.ExecutableFile = QCoreApplication::applicationFilePath();
            s.Language.Locale = [] { return QLocale(QLocale::English, QLocale::UnitedStates); };
            s.Language.ProgramFile = s.ProgramFile;
            s.Language.CurrentDir = fDir.path();
            s.Prompt = &fPrompt;
            return s;
        });
        env.LockFolder = fDir.path();
        env.FileVersion = QStringLiteral("4.41.0.0");
        return env;
    }

    // Runs the program of that name; aBody runs on its shown main window once the first start's
    // project manager has closed, then the window closes and the program ends.
    void Run(const QString &aProgramName, const std::function<void(TFormQELT &)> &aBody)
    {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            TFormQELT *window = nullptr;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *form = dynamic_cast<TFormQELT *>(w); form && form->isVisible())
                    window = form;
            if (!window) {
                ADD_FAILURE() << "no main window";
                return;
            }
            if (!WaitFor([this] { return fDialogs.Ran.contains("FormProject"); }))
                ADD_FAILURE() << "the first start did not go into the project manager";
            aBody(*window);
            ran = true;
            window->close();
        });
        EXPECT_EQ(RunProgram(Program(aProgramName)), 0);
        EXPECT_TRUE(ran);
    }

    // A project "Alpha" with one panel of aType named aName, open in the window's tree, the panel
    // selected.
    void OpenProjectWithPanel(TFormQELT &aWindow, const QString &aName, TPanelType aType)
    {
        TMainWindowModel &model = aWindow.Model();
        ASSERT_TRUE(QDir().mkpath(KAVFiles->GetProjectVersionPath("Alpha", "01_00_00")));
        const QString file = KAVFiles->GetProjectFileName("Alpha", "01_00_00");
        qelttest::WriteWholeFile(file, GetNewProjectXML("Alpha", "01_00_00").toLatin1());
        ASSERT_TRUE(PropProject->OpenProject(file));
        PropProject->SetFolder(KAVFiles->GetProjectVersionPath("Alpha", "01_00_00"));
        CurrentProjectName = QStringLiteral("Alpha");
        ASSERT_TRUE(PropProject->AddPanelAsRegion(PropProject->NumRegion(), aName, aType));
        ASSERT_TRUE(PropProject->NewPanel(aType, aName)) << PropProject->LastError().toStdString();
        model.BuildProjectTree(QStringLiteral("Alpha"));
        model.ShowProjectView();
        SelectNode(aWindow, Node(model, aName));
        ASSERT_NE(model.Panel(), nullptr) << fPrompt.Informed.join('|').toStdString();
    }
    static TProjectNode *Node(TMainWindowModel &aModel, const QString &aText)
    {
        TProjectNode *found = nullptr;
        std::function<void(TProjectNode &)> find = [&](TProjectNode &aNode) {
            if (!found && aNode.Text == aText)
                found = &aNode;
            for (const auto &child : aNode.Children)
                find(*child);
        };
        find(aModel.Tree().Root());
        return found;
    }
    static TProjectNode *Sub(TProjectNode *aPanel, int aCode)
    {
        if (!aPanel)
            return nullptr;
        if (aPanel->NodeCode() == aCode)
            return aPanel;
        for (const auto &child : aPanel->Children)
            if (TProjectNode *found = Sub(child.get(), aCode))
                return found;
        return nullptr;
    }
    // The node selected in the window's tree, as a click on it does.
    static void SelectNode(TFormQELT &aWindow, TProjectNode *aNode)
    {
        ASSERT_NE(aNode, nullptr);
        auto *tree = aWindow.findChild<QTreeWidget *>(QStringLiteral("fcTVProject"));
        ASSERT_NE(tree, nullptr);
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->data(0, Qt::UserRole + 1).value<void *>() == aNode) {
                tree->setCurrentItem(*it);
                return;
            }
        ADD_FAILURE() << "no tree item for " << aNode->Text.toStdString();
    }
    static TFormObjectInspector &Inspector(TFormQELT &aWindow)
    {
        // The form has no meta-object of its own: found by its class, not by findChild.
        for (QWidget *widget : aWindow.findChildren<QWidget *>())
            if (auto *inspector = dynamic_cast<TFormObjectInspector *>(widget))
                return *inspector;
        throw std::runtime_error("no object inspector");
    }
    static int RowOf(TObjectInspectorModel &aInspector, const QString &aProperty)
    {
        for (int row = 0; row < aInspector.PropCount(); ++row)
            if (aInspector.GetPropName(row) == aProperty)
                return row;
        return -1;
    }

    QTemporaryDir fDir;
    TScriptedPrompt fPrompt;
    TScriptedDialogRunner fDialogs;
    TUserPrompt *fPrevious = nullptr;
};

// Every entry of the table is filled by the running program and reaches the object that serves it.
TEST_F(ProgramWiring, EveryEntryReachesTheRealObjectThatServesIt)
{
    Run(QStringLiteral("QYX-TOLC"), [this](TFormQELT &window) {
        TMainWindowModel &model = window.Model();
        EXPECT_EQ(model.Wiring().Missing(), QStringList()) << model.Wiring().Missing().join(',').toStdString();
        TFormObjectInspector &inspector = Inspector(window);
        OpenProjectWithPanel(window, QStringLiteral("Lobby"), QYXD);

        // ValidateInspector: a value typed into the inspector's editor is taken in before the tree's
        // selection moves.
        auto *lobby = dynamic_cast<TKAVPanel *>(model.Panel());
        ASSERT_NE(lobby, nullptr);
        TPropBase *tcpip = lobby->GetPropTCPIP();
        inspector.SetProp(tcpip);
        const int row = RowOf(inspector.Model(), QStringLiteral("TCP_IP_Port"));
        ASSERT_GE(row, 0);
        inspector.Model().SelectCell(row);
        auto *edit = qobject_cast<QLineEdit *>(inspector.EditorWidget(TPropEditorKind::ekInteger));
        ASSERT_NE(edit, nullptr);
        const QString before = tcpip->GetPropValue(u"TCP_IP_Port");
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("99999")); // above the port's range
        EXPECT_EQ(edit->text(), "99999");
        model.TreeChanging();
        EXPECT_NE(edit->text(), "99999") << "taken in and refused: the editor shows the stored value again";
        EXPECT_EQ(tcpip->GetPropValue(u"TCP_IP_Port"), before);
        fPrompt.Errors.clear(); // the range message, where the editor gives one

        // CloseCommunication: a read hides the tool windows; declining to connect closes the
        // communication and brings them back.
        SelectNode(window, Node(model, QStringLiteral("Lobby")));
        ASSERT_TRUE(inspector.isVisible());
        fPrompt.HoldQuestions = true;
        QAction *read = window.findChild<QAction *>(QStringLiteral("KAVReadFromPanel"));
        ASSERT_NE(read, nullptr);
        read->trigger();
        ASSERT_TRUE(WaitFor([this] { return fPrompt.OpenQuestions() == 1; }));
        EXPECT_EQ(fPrompt.Asked.last(), "Not connected to the panel, would you like to connect?");
        EXPECT_FALSE(inspector.isVisible()) << "the read hid the inspector";
        fPrompt.Answers.push_back(TPromptAnswer::paNo);
        fPrompt.AnswerOpen();
        EXPECT_TRUE(WaitFor([&] { return inspector.isVisible(); })) << "the inspector comes back";
        fPrompt.HoldQuestions = false;

        // HideInspector: emptied and hidden.
        model.HideInspector();
        EXPECT_FALSE(inspector.isVisible());
        EXPECT_EQ(inspector.Model().Prop(), nullptr);

        // RecordLCD: nothing records, so the click is not taken (the banner shows).
        EXPECT_FALSE(model.Wiring().RecordLCD(1, QStringLiteral("fcLabelKROBLine1")));
    });
}

// The "HLB Series Sensors" box of the addressable devices page: ticked, the tree's "Map" node and the
// page's Map button open no loop map and come back to the panel; the catalogue follows the box.
TEST_F(ProgramWiring, TheHLBSensorsBoxKeepsTheMapClosed)
{
    Run(QStringLiteral("WXL-TOLC"), [this](TFormQELT &window) {
        TMainWindowModel &model = window.Model();
        OpenProjectWithPanel(window, QStringLiteral("Lobby"), WXLB);
        TProjectNode *lobby = Node(model, QStringLiteral("Lobby"));
        auto *box = window.findChild<QCheckBox *>(QStringLiteral("cbKAVHLBsensors"));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), "HLB Series Sensors");
        EXPECT_FALSE(box->isChecked());
        box->click();
        EXPECT_TRUE(UseHLBSensors) << "the program's flag follows the box";
        EXPECT_TRUE(model.Facia().HLBSensors());

        int maps = 0;
        fDialogs.On("FormMap", [&maps](QDialog &d) {
            ++maps;
            d.reject();
        });
        SelectNode(window, Sub(lobby, 992));
        DrainEvents();
        EXPECT_EQ(maps, 0);
        EXPECT_EQ(model.Tree().Selected(), lobby) << "back to the panel";
        auto *panel = dynamic_cast<TKAVPanel *>(model.Panel());
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(Inspector(window).Model().Prop(), panel->GetPropPanel());
        TFormDriver(window).Click("fcBtnDevicesMap");
        DrainEvents();
        EXPECT_EQ(maps, 0) << "the page's Map button follows the same rule";

        box->click();
        EXPECT_FALSE(UseHLBSensors);
        SelectNode(window, Sub(lobby, 992));
        EXPECT_TRUE(WaitFor([&maps] { return maps == 1; })) << "cleared, the map opens";
        EXPECT_EQ(model.Tree().Selected(), lobby);
    });
    UseHLBSensors = false;
}

// An LCD line clicked while a macro records asks for the message and records it; the training set
// installed beside the program gives the training project.
TEST_F(ProgramWiring, AnLCDClickWhileRecordingAsksForTheMessage)
{
    TrainingModeOn();
    Run(QStringLiteral("qelt"), [this](TFormQELT &window) {
        QAction *newMacro = window.findChild<QAction *>(QStringLiteral("mnuNewMacro"));
        ASSERT_NE(newMacro, nullptr);
        ASSERT_TRUE(newMacro->isVisible());
        fDialogs.On("InputBoxNewMacro", [](QDialog &d) {
            auto *edit = d.findChild<QLineEdit *>();
            QTest::keyClicks(edit, QStringLiteral("Display"));
            QTest::keyClick(edit, Qt::Key_Return);
        });
        newMacro->trigger();
        ASSERT_TRUE(fPrompt.Errors.isEmpty()) << fPrompt.Errors.join('|').toStdString();
        EXPECT_TRUE(window.Model().NarratorPictureShown());
        EXPECT_TRUE(TFormDriver(window).Visible("imgNarrator"));
        fDialogs.On("InputBoxLCDMessage", [](QDialog &d) {
            auto &box = static_cast<QInputDialog &>(d);
            EXPECT_EQ(box.labelText(), "Please enter a message");
            EXPECT_EQ(box.windowTitle(), "");
            EXPECT_EQ(box.textValue(), "");
            QTest::keyClicks(d.findChild<QLineEdit *>(), QStringLiteral("FIRE DRILL"));
            box.accept();
        });
        TFormDriver(window).Click("fcLabelKROBLine1");
        TTraining disk;
        disk.OpenMacro(KAVFiles->GetMacroFileName(QStringLiteral("Display")));
        ASSERT_EQ(disk.CommandCount(), 1);
        EXPECT_EQ(disk.Command(0), "DisplayLine1");
        EXPECT_EQ(disk.ControlName(0), "fcLabelKROBLine1");
        EXPECT_EQ(disk.ParamValue(0, 0), "FIRE DRILL");
        auto *list = window.findChild<QListWidget *>(QStringLiteral("lbCommand"));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->count(), 1) << "the macro editor lists it";
        TFormDriver(*list->window()).Click("btnExit");
        DrainEvents();
        EXPECT_FALSE(window.Model().NarratorPictureShown());
        EXPECT_FALSE(TFormDriver(window).Visible("imgNarrator"));
    });
}

// The help pane, floated by a click on its caption bar, docks back when it is moved onto the inspector.
TEST_F(ProgramWiring, AFloatedHelpPaneDocksBackOverTheInspector)
{
    Run(QStringLiteral("QYX-TOLC"), [this](TFormQELT &window) {
        OpenProjectWithPanel(window, QStringLiteral("Lobby"), QYXD);
        TFormObjectInspector &inspector = Inspector(window);
        ASSERT_TRUE(inspector.isVisible());
        TFormWebHelp &help = inspector.HelpWindow();
        auto *pane = inspector.findChild<QWidget *>(QStringLiteral("pnlHelp"));
        ASSERT_EQ(help.parentWidget(), pane);
        QTest::mouseClick(inspector.findChild<QWidget *>(QStringLiteral("pnlHelpDesc")), Qt::LeftButton);
        ASSERT_TRUE(help.isWindow()) << "floated";
        EXPECT_FALSE(help.Docked());
        // Moved about away from the inspector: it stays afloat.
        const QRect own(inspector.mapToGlobal(QPoint(0, 0)), inspector.size());
        const QPoint away = own.topRight() + QPoint(400, 300);
        // Each move of a drag, as the window system reports it (the offscreen platform reports none).
        const auto moveTo = [&help](QPoint aAt) {
            const QPoint from = help.pos();
            help.move(aAt);
            QMoveEvent moved(aAt, from);
            QCoreApplication::sendEvent(&help, &moved);
        };
        for (int i = 0; i < 120; ++i)
            moveTo(away + QPoint(i % 2, 0));
        DrainEvents();
        EXPECT_TRUE(help.isWindow());
        // Dragged onto the inspector: docked into the help pane again.
        for (int i = 0; i < 40; ++i)
            moveTo(own.topLeft() + QPoint(10 + i % 2, 40));
        EXPECT_TRUE(WaitFor([&] { return help.parentWidget() == pane; }));
        EXPECT_TRUE(help.Docked());
        EXPECT_TRUE(help.isVisible());
    });
}

// Show-Me Help lists the macros of the training set installed beside the program and plays the one
// chosen on the training project's panel, the narrator picture shown meanwhile; a training project
// that cannot open refuses before the user's project is closed.
TEST_F(ProgramWiring, ShowMeHelpPlaysAnInstalledMacro)
{
    TrainingModeOn();
    Run(QStringLiteral("qelt"), [this](TFormQELT &window) {
        TMainWindowModel &model = window.Model();
        OpenProjectWithPanel(window, QStringLiteral("Office"), KROA);
        QAction *showMe = window.findChild<QAction *>(QStringLiteral("mnuShowMeHelp"));
        ASSERT_NE(showMe, nullptr);
        ASSERT_TRUE(showMe->isVisible());
        QString chosen = QStringLiteral("Tour");
        const auto choose = [this, &chosen] {
        fDialogs.On("FormShowMeHelp", [&chosen](QDialog &d) {
            auto &browser = TFormDriver(d).Find<QTextBrowser>("WebBrowser");
            const QString text = browser.toPlainText();
            for (const char *macro : {"Main Window Tour", "Adding a Panel", "Reading from a Panel"})
                EXPECT_TRUE(text.contains(QLatin1String(macro))) << macro << " in " << text.toStdString();
            const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
            for (auto it = href.globalMatch(browser.toHtml()); it.hasNext();) {
                const QString target = it.next().captured(1);
                if (target.contains(chosen)) {
                    Q_EMIT browser.anchorClicked(QUrl(target));
                    return;
                }
            }
            ADD_FAILURE() << "no link to " << chosen.toStdString();
            d.reject();
        });
        };

        // A training project that does not read: refused, the user's project stays open.
        const QString training = KAVFiles->TrainingDir() + QStringLiteral("Project.xml");
        ASSERT_TRUE(QDir().mkpath(KAVFiles->TrainingDir()));
        qelttest::WriteWholeFile(training, "<Project");
        choose();
        showMe->trigger();
        EXPECT_EQ(fPrompt.Errors.size(), 1);
        EXPECT_TRUE(model.ProjectViewVisible());
        EXPECT_NE(model.Panel(), nullptr) << "the user's panel is still open";
        EXPECT_EQ(model.Tree().Root().Text, "Alpha");
        EXPECT_FALSE(model.NarratorPictureShown());

        // The installed project again: the tour plays on its panel.
        ASSERT_TRUE(QFile::remove(training));
        fPrompt.Errors.clear();
        choose();
        showMe->trigger();
        ASSERT_TRUE(fPrompt.Errors.isEmpty()) << fPrompt.Errors.join('|').toStdString();
        EXPECT_EQ(model.Tree().Root().Text, "Training");
        EXPECT_TRUE(model.NarratorPictureShown());
        EXPECT_TRUE(TFormDriver(window).Visible("imgNarrator"));
        EXPECT_TRUE(WaitFor([&] { return model.Facia().LCDText(1) == "ALARM ZONE 1"; }, 20000));
        EXPECT_TRUE(WaitFor([&] { return !model.NarratorPictureShown(); }, 30000)) << "the tour ends";
        EXPECT_FALSE(model.ProjectViewVisible()) << "the training project's view is closed";
        EXPECT_FALSE(TFormDriver(window).Visible("imgNarrator"));
        EXPECT_TRUE(fPrompt.Errors.isEmpty()) << fPrompt.Errors.join('|').toStdString();
    });
}

} // namespace
