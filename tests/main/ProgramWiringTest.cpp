// Who serves the main window, checked on the running program: the program entry starts over a data
// folder of the test's own, and each entry of the window's wiring table is held against the real
// objects the program made (the object inspector, the session's read command and its status window,
// training mode). The parts the entries serve, driven as a technician drives them, are cases of the
// program suite (tests/program: HooksProgramTest, TrainingProgramTest, InspectorProgramTest).
#include "editors/ObjectInspectorModel.h"
#include "editors/PropEditorModel.h"
#include "editors/forms/ObjectInspectorForm.h"
#include "foundation/KAVFiles.h"
#include "foundation/QELTGlobal.h"
#include "foundation/UserPrompt.h"
#include "foundation/XMLTemplates.h"
#include "main/MainWindowModel.h"
#include "main/QELTStartup.h"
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
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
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

} // namespace
