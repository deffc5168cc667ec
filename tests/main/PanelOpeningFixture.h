/*
 * Gives each test a fresh project on disk and a window model, inspector and panel view built over
 * it. SetUp works in order of dependence: the world is checked, the project file written and
 * opened, a user logged on, and only then are the models made from those members. A test adds its
 * panels, calls Build, since the tree is made from the project as it then stands, and selects
 * nodes. The view's drivers react to the selection, and the outcome is read from the window model,
 * the scripted prompt and the recording members.
 */
#pragma once
// The ground of the panel-opening, tree-selection and migration tests: the addressable program world
// (reference tables, device catalogue, cipher keys) with a project "Sim" on a real disk, an
// administrator logged on, the main window model without session, an inspector presenter, and the
// panel opening, tree selection and migration drivers wired as the window wires them. The view hooks
// record what they are asked to do.
#include "devices/DefaultDevicesComponent.h"
#include "editors/ObjectInspectorModel.h"
#include "property_model/StatusComponent.h"
#include "foundation/HelpViewer.h"
#include "foundation/KAVFiles.h"
#include "foundation/QELTGlobal.h"
#include "foundation/RegIniComponent.h"
#include "foundation/XMLTemplates.h"
#include "main/MainWindowModel.h"
#include "main/PanelView.h"
#include "panels/KAVTemplate.h"
#include "panels/PanelReports.h"
#include "property_model/PropertyProject.h"
#include "sim/SimKAVWorld.h"
#include "support/PrivateUserSettings.h"
#include "support/ScriptedPrompt.h"
#include "support/TestFiles.h"
#include "users/LogonDialogs.h"
#include "users/UserComponent.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <gtest/gtest.h>

#include <memory>

namespace qelttest {

// Answers each dialog with cancel at once, so nothing waits for a person. SetUp logs on through
// Users directly and needs none of these.
class TNoLogonDialogs final : public ILogonDialogs
{
public:
    TDialogEnd ShowKAVLogon(TKAVLogonModel &) override { return TDialogEnd::deCancel; }
    TDialogEnd ShowLogon(TLogonModel &) override { return TDialogEnd::deCancel; }
    TDialogEnd ShowChangePassword(TChangePasswordModel &) override { return TDialogEnd::deCancel; }
    TDialogEnd ShowNewUser(TNewUserModel &) override { return TDialogEnd::deCancel; }
};

// Shows nothing and answers false to each request, so no report window can open during a test.
class TNoReports final : public TReportHost
{
public:
    bool ShowReport(const TReportRequest &) override { return false; }
};

// Drops each request. A test that has to know which topic was asked for uses the recording viewer
// below instead.
class TSilentHelp final : public IHelpViewer
{
public:
    void ShowHelp(const QString &) override {}
    void ShowLastHelpTopic() override {}
};

// Keeps every topic it is asked to show.
class TRecordingHelp final : public IHelpViewer
{
public:
    void ShowHelp(const QString &aTopic) override { Topics << aTopic; }
    void ShowLastHelpTopic() override {}
    QStringList Topics;
};

// Googletest makes a new object of this class for each test, so flags, counters and lists start
// from their initial values and no test sees what another recorded.
class PanelOpeningTest : public ::testing::Test
{
protected:
    // A constant clock, 09:00 on 5 January 2026, handed to the panels through TPanelDeps so that a
    // time taken from it is the same on each run.
    static QDateTime FixedNow() { return QDateTime(QDate(2026, 1, 5), QTime(9, 0)); }

    // A failed ASSERT_ returns from here at once, and googletest then skips the test body but
    // still runs TearDown, which therefore has to cope with models that were never made.
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(World.Valid(error)) << error.toStdString();
        // The same name and version have to go into the file name, the folder and the document
        // written below, or the three would not belong together.
        const QString projectFile = Files().GetProjectFileName(QStringLiteral("Sim"), QStringLiteral("01_00_00"));
        Folder = Files().GetProjectVersionPath(QStringLiteral("Sim"), QStringLiteral("01_00_00"));
        WriteWholeFile(projectFile,
                       GetNewProjectXML(QStringLiteral("Sim"), QStringLiteral("01_00_00")).toLatin1());
        Project.UseForPanelFileNames();
        ASSERT_TRUE(Project.OpenProject(projectFile)) << Project.LastError().toStdString();
        Project.SetFolder(Folder);
        ASSERT_TRUE(Users.OpenUser(World.DataPath() + QStringLiteral("/Users.XML")));
        ASSERT_TRUE(Users.AddUser(Administrator, QStringLiteral("Opening#2026")));
        ASSERT_TRUE(Users.Logon(0, QStringLiteral("Opening#2026")));

        // The model gets the address of HLB, so the flag has to outlive it.
        Window = std::make_unique<TMainWindowModel>(TMainWindowEnvironment{.Channel = KAV_NRV,
                                                                           .Files = Files(),
                                                                           .Settings = Settings,
                                                                           .Project = Project,
                                                                           .Users = Users,
                                                                           .Dialogs = Dialogs,
                                                                           .Prompt = Prompt,
                                                                           .MakeSession = false,
                                                                           .UseHLBSensors = &HLB});
        Inspector = std::make_unique<TObjectInspectorModel>(Help, Prompt, TInspectorServices{});
        TPanelDeps deps{Files(),
                        Prompt,
                        Status,
                        Reports,
                        [] { return QStringLiteral("Sim"); },
                        [] { return FixedNow(); },
                        &World.Catalogue(),
                        World.Deps().Channel};
        // Made last because it is given the window model and the address of the inspector's
        // presenter, both of which must exist by now.
        View = std::make_unique<TPanelView>(TPanelOpeningEnvironment{.Window = *Window,
                                                                     .Project = Project,
                                                                     .Files = Files(),
                                                                     .Deps = deps,
                                                                     .Prompt = Prompt,
                                                                     .Templates = Templates,
                                                                     .Channel = KAV_NRV,
                                                                     .Notice = &Notice,
                                                                     .Devices = &World.Catalogue(),
                                                                     .Inspector = Inspector.get()});
        // These three pointers lead into the present View. A test that replaces View has to reach
        // the drivers through the new one, and the callbacks set below stay behind with the old
        // one.
        Opening = &View->Opening();
        Selection = &View->Selection();
        Migration = &View->Migration();
        // Connected stands in for the communication link: a test sets it to true, and it falls
        // back to false only when the driver calls Disconnect.
        Opening->IsConnected = [this] { return Connected; };
        Opening->Disconnect = [this] { Connected = false; };
        Migration->StatusLine = [this](const QString &aLine) { StatusLines << aLine; };
        // Taken by reference, so the assignments change the view's own hooks and not a copy.
        TPanelViewHooks &Hooks = View->Hooks();
        // Tab and inner tab are kept as one entry: "A" and "B" give "A/B", and an empty inner tab
        // gives "A/".
        Hooks.ShowTab = [this](const QString &aTab, const QString &aInner) { Tabs << aTab + '/' + aInner; };
        Hooks.ShowMapWindow = [this](const QString &) { ++MapWindows; };
    }

    void TearDown() override
    {
        // The view goes first because it was given the other two. The template cache is cleared
        // once the view that was given it is gone.
        View.reset();
        Inspector.reset();
        Window.reset();
        Templates.Clear();
    }

    TKAVFiles &Files() { return World.Files(); }
    // No separator is added between folder and name, so Folder has to end in one. File("Lobby",
    // ".ACT") is Folder followed by "Lobby.ACT".
    QString File(const QString &aName, const char *aExtension) const { return Folder + aName + aExtension; }

    // A panel entry directly under the project (an unnamed region and site) with its new files.
    void AddPanel(const QString &aName, TPanelType aType)
    {
        // NumRegion is read afresh for each panel. A failure here leaves only this helper, and the
        // calling test goes on.
        ASSERT_TRUE(Project.AddPanelAsRegion(Project.NumRegion(), aName, aType))
            << Project.LastError().toStdString();
        ASSERT_TRUE(Project.NewPanel(aType, aName)) << Project.LastError().toStdString();
    }
    // The tree built from the project (its own selections detached, so nothing opens meanwhile),
    // then every selection shown as the window shows it.
    void Build()
    {
        auto selection = std::move(Window->OnTreeSelection);
        Window->BuildProjectTree(QStringLiteral("Sim"));
        // Without putting the handler back, a later Select would open nothing.
        Window->OnTreeSelection = std::move(selection);
    }
    // Searches depth first, a node before its children, and returns the first match or null. A
    // null aFrom means the whole tree.
    TProjectNode *Node(const QString &aText, TProjectNode *aFrom = nullptr)
    {
        TProjectNode &from = aFrom ? *aFrom : Window->Tree().Root();
        if (from.Text == aText)
            return &from;
        for (const auto &child : from.Children)
            if (TProjectNode *found = Node(aText, child.get()))
                return found;
        return nullptr;
    }
    // Looks for the code below the named panel only, because panels share codes: 90 exists under
    // both "Lobby" and "Annex". An unknown panel gives null.
    TProjectNode *Sub(const QString &aPanel, int aCode) { return FindCode(Node(aPanel), aCode); }
    static TProjectNode *FindCode(TProjectNode *aNode, int aCode)
    {
        // One test serves both ends: a null node comes back as null, a matching node as itself.
        if (!aNode || aNode->NodeCode() == aCode)
            return aNode;
        for (const auto &child : aNode->Children)
            if (TProjectNode *found = FindCode(child.get(), aCode))
                return found;
        return nullptr;
    }
    void Select(TProjectNode *aNode)
    {
        ASSERT_NE(aNode, nullptr);
        Window->Tree().Select(aNode);
    }
    // Runs the deferred messages posted so far.
    static void RunPosted() { QCoreApplication::sendPostedEvents(); }

    // Every file of the project folder with a digest of its content, one line each, in name order.
    std::string Fingerprint() const
    {
        QStringList lines;
        const QDir dir(Folder);
        // Hidden files count too, but subfolders are not entered. The fixed name order lets two
        // fingerprints be compared as plain strings.
        for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name))
            lines << name + ' '
                         + QCryptographicHash::hash(ReadWholeFile(dir.filePath(name)), QCryptographicHash::Sha256)
                               .toHex()
                               .left(16);
        return lines.join('\n').toStdString();
    }

    // Declaration order matters from here on: World comes first because the members below are
    // built from it, and Settings and Prompt come before Project, which takes both.
    sim::TKAVWorld World;
    TPrivateUserSettings UserSettings{World.DataPath() + QStringLiteral("/user")};
    TScriptedPrompt Prompt;
    TRegIniObj Settings{KAV_NRV, World.DataPath() + QStringLiteral("/Settings.ini")};
    TPropProject Project{World.Files(), Settings, Prompt};
    TUsers Users{World.Files(), Prompt};
    TNoLogonDialogs Dialogs;
    TStatus Status;
    TNoReports Reports;
    TSilentHelp Help;
    TKAVTemplateCache Templates;
    TDisplayMsg Notice;
    QString Folder;
    std::unique_ptr<TMainWindowModel> Window;
    std::unique_ptr<TObjectInspectorModel> Inspector;
    std::unique_ptr<TPanelView> View;
    TPanelOpening *Opening = nullptr;
    TTreeSelection *Selection = nullptr;
    TPanelMigration *Migration = nullptr;
    bool Connected = false;
    bool HLB = false;
    int MapWindows = 0;
    QStringList Tabs;
    QStringList StatusLines;
};

} // namespace qelttest
