// A second user with a lower role, made in the user manager, logs on with the temporary password,
// renews it and cannot reach what the role forbids.
#include "FolderState.h"
#include "ProgramFixture.h"

#include "foundation/KAVFiles.h"
#include "foundation/ProjectWriteGate.h"
#include "main/MainWindowModel.h"
#include "main/forms/QELTForm.h"
#include "panels/KAVPanel.h"
#include "sim/OldKAVPanel.h"
#include "users/ImportJournal.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QListWidget>
#include <QRegularExpression>
#include <QTreeWidget>

#include <sys/stat.h>

namespace qeltprogram {
namespace {

class RolesTest : public ProgramTest
{};

TEST_F(RolesTest, AnOperatorCannotReachWhatTheRoleForbids)
{
    ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
    const QString panel = AddPanel({"Alpha"});
    const auto [user, temporary] = AddOperator();
    ASSERT_FALSE(temporary.isEmpty());
    Exit();

    ExpectPasswordRenewal();
    ASSERT_NO_FATAL_FAILURE(StartAs(user, temporary));
    EXPECT_EQ(Model().Role(), auOperator);
    ASSERT_NE(MenuItem({"Management"}), nullptr);
    EXPECT_FALSE(MenuItem({"Management"})->isVisible());
    EXPECT_FALSE(MenuAvailable({"Project", "New"}));
    ASSERT_NO_FATAL_FAILURE(OpenProject("Alpha"));
    ClickNode({"Alpha", panel, "Contact"});
    ASSERT_NE(Model().Panel(), nullptr);
    EXPECT_FALSE(MenuAvailable({"Project", "Save"}));
    EXPECT_FALSE(MenuAvailable({"Configure", "Delete"}));
    EXPECT_TRUE(MenuAvailable({"Communication", "Connect"})) << "an Operator communicates";
    EXPECT_FALSE(Inspected().isEmpty());
    Exit();

    // The renewed password is the one that logs on now.
    ASSERT_NO_FATAL_FAILURE(StartAs(user, kOperatorPassword));
    EXPECT_EQ(Model().Role(), auOperator);
    Exit();
}

// An Operator's choice of the connection method serves the session (the panel connects that way)
// but nothing the Operator may not save is written: neither the panel's file nor the project's, by
// Close or by Exit.
TEST_F(RolesTest, AnOperatorsChangesServeTheSessionAndAreNotWritten)
{
    ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
    const QString panel = AddPanel({"Alpha"}, "QYXF");
    const auto [user, temporary] = AddOperator();
    ASSERT_FALSE(temporary.isEmpty());
    Exit();
    const QString folder = Data("Projects/Alpha/01_00_00/");
    const QByteArray panelFile = qelttest::ReadWholeFile(folder + panel + ".XML");
    const QByteArray projectFile = qelttest::ReadWholeFile(folder + "Project.XML");
    ASSERT_FALSE(panelFile.isEmpty() || projectFile.isEmpty());

    ExpectPasswordRenewal();
    ASSERT_NO_FATAL_FAILURE(StartAs(user, temporary));
    for (bool close : {true, false}) {
        SCOPED_TRACE(close ? "Close" : "Exit");
        ASSERT_NO_FATAL_FAILURE(OpenProject("Alpha"));
        ClickNode({"Alpha", panel, "Communication"});
        auto *kav = dynamic_cast<TKAVPanel *>(Model().Panel());
        ASSERT_NE(kav, nullptr);
        ASSERT_NE(kav->Connection_Type(), ctTcpIp);
        auto *sheet = Window().findChild<QWidget *>(QStringLiteral("tsKAVCommunication"));
        ASSERT_NE(sheet, nullptr);
        qelttest::TFormDriver(*sheet).Click("rbMethod2", QPoint(8, 11));
        EXPECT_EQ(kav->Connection_Type(), ctTcpIp) << "the session takes the method";
        ClickNode({"Alpha", panel, "Contact"});
        EXPECT_EQ(kav->Connection_Type(), ctTcpIp) << "and keeps it while the panel is on show";
        ClickNode({"Alpha"});
        if (close)
            Menu({"Project", "Close"});
        else
            Exit();
        EXPECT_TRUE(qelttest::ReadWholeFile(folder + panel + ".XML") == panelFile) << "the panel file was written";
        EXPECT_TRUE(qelttest::ReadWholeFile(folder + "Project.XML") == projectFile)
            << "the project file was written";
    }
}

// The files of project Alpha's version folder with their modification times, each set to a day long
// past first (so that any write shows, however fast it follows).
QMap<QString, QDateTime> AgedFiles(const QString &aFolder)
{
    QMap<QString, QDateTime> times;
    const QDateTime past(QDate(2020, 1, 2), QTime(3, 4, 5));
    for (const QFileInfo &info : QDir(aFolder).entryInfoList(QDir::Files | QDir::Hidden)) {
        QFile file(info.filePath());
        if (file.open(QIODevice::ReadWrite) && file.setFileTime(past, QFileDevice::FileModificationTime))
            times.insert(info.fileName(), past);
    }
    return times;
}

QMap<QString, QDateTime> FileTimes(const QString &aFolder)
{
    QMap<QString, QDateTime> times;
    for (const QFileInfo &info : QDir(aFolder).entryInfoList(QDir::Files | QDir::Hidden))
        times.insert(info.fileName(), info.lastModified());
    return times;
}

// Opening a project writes nothing for a role that may not save: no file of the version folder is
// written or touched by the Operator's Open, the panel chosen or Exit (Project.XML used to be
// rewritten with the same bytes at every Open). For the administrator, an Open whose project file
// would be written with the bytes it holds leaves it untouched too.
TEST_F(RolesTest, OpeningAProjectWritesNothingForARoleThatMayNotSave)
{
    ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
    const QString panel = AddPanel({"Alpha"}, "QYXF");
    const auto [user, temporary] = AddOperator();
    ASSERT_FALSE(temporary.isEmpty());
    Exit();
    const QString folder = Data("Projects/Alpha/01_00_00/");

    ExpectPasswordRenewal();
    ASSERT_NO_FATAL_FAILURE(StartAs(user, temporary));
    const QMap<QString, QDateTime> before = AgedFiles(folder);
    ASSERT_TRUE(before.contains("Project.XML"));
    ASSERT_NO_FATAL_FAILURE(OpenProject("Alpha"));
    EXPECT_EQ(FileTimes(folder), before) << "written by the Operator's Open";
    ClickNode({"Alpha", panel, "Contact"});
    ASSERT_NE(Model().Panel(), nullptr);
    Exit();
    EXPECT_EQ(FileTimes(folder), before) << "written by the Operator's session";

    ASSERT_NO_FATAL_FAILURE(StartAs());
    const QMap<QString, QDateTime> aged = AgedFiles(folder);
    ASSERT_NO_FATAL_FAILURE(OpenProject("Alpha"));
    EXPECT_EQ(FileTimes(folder).value("Project.XML"), aged.value("Project.XML"))
        << "the administrator's Open rewrote the project file with the bytes it held";
    Exit();
}

// An Operator opening a panel that an earlier release stored (data version 1): the upgrade is made
// for the session only, on copies in the session's folder. The panel opens at the current version
// with its own data (its extension document made anew), again after another node, and the project's
// folder is as it was, byte for byte and time for time (the upgrade backed up and rewrote the
// panel's files in it before).
TEST_F(RolesTest, AnOperatorOpeningAnOlderPanelUpgradesItForTheSessionOnly)
{
    ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
    const QString panel = AddPanel({"Alpha"}, "QYXF");
    const auto [user, temporary] = AddOperator();
    ASSERT_NO_FATAL_FAILURE(Exit());
    ExpectPasswordRenewal();
    ASSERT_NO_FATAL_FAILURE(StartAs(user, temporary));
    // The panel's files as the earlier release stored them (written with the running program's key).
    const QString folder = Data("Projects/Alpha/01_00_00/");
    TKAVFiles files(Data());
    files.SetProjectFolderSource([folder] { return folder; });
    TOldKAVPanelShape shape;
    shape.Version = 1;
    // The case writes them, not the Operator's session: the gate is lifted while it does.
    ClearProjectWriteGate();
    const bool written = WriteOldKAVProject(files, panel, shape);
    SetProjectWriteGate(files.ProjectsDir(), false);
    ASSERT_TRUE(written);
    ASSERT_TRUE(QFile::remove(folder + panel + ".EXT"));
    const TFolderState before = AgedFolder(Data("Projects/Alpha"));

    ASSERT_NO_FATAL_FAILURE(OpenProject("Alpha"));
    for (const char *visit : {"first", "again"}) {
        SCOPED_TRACE(visit);
        ClickNode({"Alpha", panel});
        auto *kav = dynamic_cast<TKAVPanel *>(Model().Panel());
        ASSERT_NE(kav, nullptr) << Answers().Boxes.join('|').toStdString();
        EXPECT_EQ(kav->XMLKAVPanel()->GetByName("TOLCDBVersion"), "10");
        EXPECT_EQ(kav->GetPropPanel()->GetPassword(), shape.Password) << "not the older panel's data";
        EXPECT_EQ(ChangedFiles(before, FolderState(Data("Projects/Alpha"))).join(' ').toStdString(), "");
        ClickNode({"Alpha"});
    }
    ASSERT_NO_FATAL_FAILURE(Exit());
    EXPECT_EQ(ChangedFiles(before, FolderState(Data("Projects/Alpha"))).join(' ').toStdString(), "");
}

// Every road that writes the project for a role that may save, taken by an Operator whose panel holds
// a change of the session (the connection method): the project's folder stays as it was, byte for
// byte and time for time. The menu items the role may not choose are chosen all the same (a road that
// forgot to ask), and the panel's own save, asked by no road, is refused with the one text naming its
// file (it used to write the file).
TEST_F(RolesTest, NoRoadOfAnOperatorWritesTheProject)
{
    ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
    const QString panel = AddPanel({"Alpha"}, "QYXF");
    const auto [user, temporary] = AddOperator();
    ASSERT_NO_FATAL_FAILURE(Exit());
    const QString projects = Data("Projects/");
    const QString panelFile = Data("Projects/Alpha/01_00_00/") + panel + ".XML";
    ExpectPasswordRenewal();
    ASSERT_NO_FATAL_FAILURE(StartAs(user, temporary));
    ASSERT_NO_FATAL_FAILURE(OpenProject("Alpha"));
    ClickNode({"Alpha", panel, "Communication"});
    auto *kav = dynamic_cast<TKAVPanel *>(Model().Panel());
    ASSERT_NE(kav, nullptr);
    auto *sheet = Window().findChild<QWidget *>(QStringLiteral("tsKAVCommunication"));
    ASSERT_NE(sheet, nullptr);
    qelttest::TFormDriver(*sheet).Click("rbMethod2", QPoint(8, 11));
    ASSERT_EQ(kav->Connection_Type(), ctTcpIp) << "the session's change, which a save would write";
    const TFolderState before = AgedFolder(projects);
    ASSERT_TRUE(before.count("Alpha/01_00_00/Project.XML") && before.count("Alpha/01_00_00/" + panel + ".XML"));

    const auto forced = [this](const QStringList &aPath) {
        QAction *item = MenuItem(aPath);
        ASSERT_NE(item, nullptr) << aPath.join('>').toStdString();
        item->setEnabled(true);
        item->trigger();
    };
    const struct
    {
        const char *Road;
        std::function<void()> Take;
    } roads[] = {
        {"Project > Save",
         [&] {
             forced({"Project", "Save"});
         }},
        {"Project > Save As",
         [&] {
             forced({"Project", "Save As"});
         }},
        {"the open panels' save", [&] { EXPECT_EQ(Model().SaveOpenPanels(TAfterSave::KeepOpen), QStringList()); }},
        {"the panel's own save",
         [&] {
             EXPECT_FALSE(kav->SavePanel());
             EXPECT_EQ(kav->GetLastError(),
                       QStringLiteral("Cannot write \"%1\": this session's role may not change a project's files")
                           .arg(panelFile));
         }},
        {"the panel's save as a copy in its folder", [&] { EXPECT_FALSE(kav->SavePanelAs(panelFile + ".copy")); }},
        {"the dialer export's save",
         [&] {
             On("FormCSVExport", [](QDialog &aDialog) { aDialog.reject(); });
             Model().Command(QStringLiteral("mnuExportSysEvents"));
             EXPECT_TRUE(Answers().Ran.contains("FormCSVExport"))
                 << "the export went on from what the panel holds";
         }},
        {"another node", [&] { ClickNode({"Alpha"}); }},
        {"Project > Close",
         [&] {
             Menu({"Project", "Close"});
         }},
    };
    for (const auto &road : roads) {
        SCOPED_TRACE(road.Road);
        road.Take();
        EXPECT_EQ(ChangedFiles(before, FolderState(projects)), QStringList())
            << Answers().Boxes.join('|').toStdString();
    }
    ASSERT_NO_FATAL_FAILURE(Exit());
    EXPECT_EQ(ChangedFiles(before, FolderState(projects)), QStringList()) << "written at Exit";
}

// Nothing of the projects changes before a role is known: while the logon stands the projects' gate
// is closed. What interrupted changes left in the projects (a delete, a new project, a save cut short)
// stays through an Operator's whole session, byte for byte and time for time, and so do the modes an
// earlier build left on the projects' folders; the first logon of a role that may save cleans it up
// and makes the folders their owner's alone (the start-up set every folder below the projects' to
// 0700, hidden ones too, while the logon stood).
TEST_F(RolesTest, WhatInterruptedChangesLeftWaitsForARoleThatMayChangeTheProjects)
{
    ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
    const auto [user, temporary] = AddOperator();
    ASSERT_NO_FATAL_FAILURE(Exit());
    const QStringList left{"Projects/.new-Zz99Yy/01_00_00/Project.XML",
                           "Projects/Alpha/.deleted-Qq11Ww/Project.XML",
                           "Projects/Alpha/01_00_00/.Project.XML~Ab12Cd"};
    for (const QString &file : left)
        qelttest::WriteWholeFile(Data(file), "cut short");
    const TFolderState before = AgedFolder(Data("Projects/"));
    const QString projectFile = Data("Projects/Alpha/01_00_00/Project.XML");
    const QStringList folders{"Projects", "Projects/Alpha", "Projects/Alpha/01_00_00", "Projects/.new-Zz99Yy",
                              "Projects/Alpha/.deleted-Qq11Ww"};
    for (const QString &folder : folders)
        ASSERT_EQ(::chmod(QFile::encodeName(Data(folder)).constData(), 0755), 0) << folder.toStdString();
    const auto modes = [&] {
        QStringList shown;
        for (const QString &folder : folders)
            if (QFileInfo::exists(Data(folder)))
                shown << QStringLiteral("%1 %2").arg(folder).arg(qelttest::FileMode(Data(folder)) & 0777, 3, 8);
        return shown.join(", ");
    };
    const QString modesBefore = modes();

    for (const bool chief : {false, true}) {
        SCOPED_TRACE(chief ? "the administrator" : "the Operator");
        bool closedAtLogon = false;
        const QString name = chief ? QString::fromLatin1(kAdmin) : user;
        const QString password = chief ? QString::fromLatin1(kAdminPassword) : temporary;
        if (!chief)
            ExpectPasswordRenewal();
        QString modesAtLogon;
        On("FormKAVLogon", [&](QDialog &d) {
            closedAtLogon = !MayChangeInProjects(projectFile);
            modesAtLogon = modes();
            LogOn(d, name, password);
        });
        ASSERT_TRUE(Start());
        EXPECT_TRUE(closedAtLogon) << "the gate stood open before a role was known";
        EXPECT_EQ(modesAtLogon, modesBefore) << "set before a role was known";
        if (chief)
            break;
        ASSERT_NO_FATAL_FAILURE(OpenProject("Alpha"));
        ASSERT_NO_FATAL_FAILURE(Exit());
        EXPECT_EQ(ChangedFiles(before, FolderState(Data("Projects/"))), QStringList());
        EXPECT_EQ(modes(), modesBefore) << "set in the Operator's session";
    }
    for (const QString &file : left)
        EXPECT_FALSE(QFileInfo::exists(Data(file))) << file.toStdString();
    EXPECT_TRUE(QFileInfo(projectFile).isFile());
    EXPECT_EQ(modes(), "Projects 700, Projects/Alpha 700, Projects/Alpha/01_00_00 700");
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// An import over project Alpha killed half-way: its journal, the old files moved aside so far, the new
// files moved in so far, and one moved aside whose new file had not come in yet. The start-up puts the
// project back before anyone logs on, so an Operator who logs on first is offered it whole, as it was
// (it used to wait for a role that may change the projects: the Operator was offered it half old, half
// new, with a panel file missing).
TEST_F(RolesTest, AnImportCutShortIsWholeForAnOperatorWhoLogsOnFirst)
{
    ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
    const QString panel = AddPanel({"Alpha"}, "QYXF");
    const auto [user, temporary] = AddOperator();
    ASSERT_NO_FATAL_FAILURE(Exit());
    const QString projects = Data("Projects/");
    const QString version = "01_00_00/";
    const TFolderState before = AgedFolder(projects);
    const QStringList files = QDir(projects + "Alpha/" + version).entryList(QDir::Files, QDir::Name);
    ASSERT_GE(files.size(), 4) << files.join(' ').toStdString();

    // Cut short at the third replaced file: two new files in, the third moved aside only.
    const QString temp = Data(".import-Cut123");
    QList<TMergeStep> steps;
    for (const QString &file : files)
        steps.append({'R', version + file});
    steps.append({'F', version + "Added.XML"});
    qelttest::WriteWholeFile(temp + "/journal",
                             ImportJournalText(QFileInfo(projects + "Alpha").canonicalFilePath(), steps));
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString inProject = projects + "Alpha/" + version + files[i];
        if (i <= 2) {
            ASSERT_TRUE(QDir().mkpath(temp + "/aside/" + version));
            ASSERT_TRUE(QFile::rename(inProject, temp + "/aside/" + version + files[i]));
        }
        if (i < 2)
            qelttest::WriteWholeFile(inProject, "imported");
        else
            qelttest::WriteWholeFile(temp + "/project/" + version + files[i], "imported");
    }
    qelttest::WriteWholeFile(temp + "/project/" + version + "Added.XML", "imported");
    ASSERT_FALSE(ChangedFiles(before, FolderState(projects)).isEmpty());

    QStringList changedAtLogon;
    ExpectPasswordRenewal();
    On("FormKAVLogon", [&](QDialog &d) {
        changedAtLogon = ChangedFiles(before, FolderState(projects));
        LogOn(d, user, temporary);
    });
    ASSERT_TRUE(Start());
    EXPECT_EQ(changedAtLogon, QStringList()) << "the project was not put back before the logon";
    EXPECT_FALSE(QFileInfo::exists(temp));
    EXPECT_EQ(Model().Role(), auOperator);
    ASSERT_NO_FATAL_FAILURE(OpenProject("Alpha"));
    ClickNode({"Alpha", panel, "Contact"});
    EXPECT_NE(Model().Panel(), nullptr) << Answers().Boxes.join('|').toStdString();
    ASSERT_NO_FATAL_FAILURE(Exit());
    EXPECT_EQ(ChangedFiles(before, FolderState(projects)), QStringList());
}

// The notice the Operator's first logon shows hands the focus back to the field the page starts on.
TEST_F(RolesTest, AfterTheOperatorsFirstNoticeThePagesFirstFieldHasTheFocus)
{
    ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
    const auto [user, temporary] = AddOperator();
    ASSERT_FALSE(temporary.isEmpty());
    Exit();

    QString focused, expected;
    ExpectPasswordRenewal([&](QDialog &d) {
        // The notice shows as the dialog becomes active, and closes.
        d.activateWindow();
        ASSERT_TRUE(WaitUntil([&] {
            return Answers().Boxes.join('|').contains("You will not be able to log in")
                   && QApplication::activeModalWidget() == &d;
        })) << "no notice";
        // With the security details still to give the security page comes first, else the password.
        expected = Answers().Boxes.join('|').contains("security details")
                       ? QStringLiteral("cbSecurityQuestion1_SD")
                       : QStringLiteral("edtNewPassword");
        focused = d.focusWidget() ? d.focusWidget()->objectName() : QString();
    });
    ASSERT_NO_FATAL_FAILURE(StartAs(user, temporary));
    EXPECT_EQ(focused, expected);
    Exit();
}

// A temporary password is issued and aged by the program's clock (here months away from the
// system's): five hours after it was issued it logs on, seven hours after it is refused as expired.
TEST_F(RolesTest, ATemporaryPasswordAgesByTheProgramsClock)
{
    ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
    const auto [early, earlyPassword] = AddOperator();
    const auto [late, latePassword] = AddOperator();
    ASSERT_FALSE(earlyPassword.isEmpty() || latePassword.isEmpty());
    Exit();
    const QDateTime issued = fNow;

    fNow = issued.addSecs(5 * 3600);
    ExpectPasswordRenewal();
    ASSERT_NO_FATAL_FAILURE(StartAs(early, earlyPassword));
    EXPECT_EQ(Model().Role(), auOperator);
    Exit();

    fNow = issued.addSecs(7 * 3600);
    bool refused = false;
    On("FormKAVLogon", [&](QDialog &d) {
        qelttest::TFormDriver form(d);
        form.Type("meUserID", late);
        form.Type("mePassword", latePassword);
        form.Click("BitBtnOk");
        refused = d.isVisible();
        form.Click("BitBtnCancel");
    });
    EXPECT_FALSE(Start());
    EXPECT_TRUE(refused);
    EXPECT_TRUE(Answers().Boxes.join('|').contains("Temporary password has expired."))
        << Answers().Boxes.join('|').toStdString();
    EXPECT_EQ(Finish(), 0);
}

} // namespace
} // namespace qeltprogram
