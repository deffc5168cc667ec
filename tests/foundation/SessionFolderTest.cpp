// The session folder of a role that may not save: which per-panel files it takes from the project's
// folder, what it starts with, and that the project's folder is never named for them again.
#include "foundation/KAVFiles.h"
#include "foundation/SessionFolder.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class SessionFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        fProject = fDir.filePath("Projects/Alpha/01_00_00/");
        ASSERT_TRUE(QDir().mkpath(fProject));
        fFiles.SetProjectFolderSource([this] { return fProject; });
    }

    QTemporaryDir fDir;
    QString fProject;
    TKAVFiles fFiles{QString()};
};

// Every file a session learns is named in the session's folder; the configuration, its extension
// and the copy before a read stay the project's.
TEST_F(SessionFolderTest, NamesTheSessionsFilesApartAndTheConfigurationInTheProject)
{
    TSessionFolder session(fDir.path());
    fFiles.SetSessionFolderSource(session.Source());
    using TGetter = QString (TKAVFiles::*)(const QString &) const;
    const struct
    {
        const char *Name;
        TGetter Getter;
        bool Project;
    } kinds[] = {
        {"XML", &TKAVFiles::GetPanelFileName, true},
        {"EXT", &TKAVFiles::GetPanelExtensionFileName, true},
        {"ORG", &TKAVFiles::GetOrigPanelFileName, true},
        {"ACT", &TKAVFiles::GetActualPanelFileName, false},
        {"DIA", &TKAVFiles::GetDiagnosticPanelFileName, false},
        {"STA", &TKAVFiles::GetStatusFileName, false},
        {"HST", &TKAVFiles::GetPanelHistoryFileName, false},
        {"DLS", &TKAVFiles::GetDiagLoopStatusFileName, false},
        {"DAS", &TKAVFiles::GetDiagAnalogStatusFileName, false},
        {"VAL", &TKAVFiles::GetKAVProjectValidationFileName, false},
        {"ADV", &TKAVFiles::GetActualDeviceFileName, false},
    };
    const QString folder = session.FolderFor(fProject);
    EXPECT_FALSE(folder.startsWith(QDir::cleanPath(fProject)));
    for (const auto &kind : kinds) {
        SCOPED_TRACE(kind.Name);
        const QString file = (fFiles.*kind.Getter)(QStringLiteral("PANEL1"));
        EXPECT_EQ(file, (kind.Project ? fProject : folder) + "PANEL1." + kind.Name);
    }
    fFiles.SetSessionFolderSource(nullptr);
    EXPECT_EQ(fFiles.GetDiagLoopStatusFileName("PANEL1"), fProject + "PANEL1.DLS");
}

// The session's folder starts with copies of the project's files of its kinds (leftovers of a cut
// write and the configuration left out), once: what the session writes there stays, and the
// project's files are as they were.
TEST_F(SessionFolderTest, StartsWithTheProjectsFilesOnceAndKeepsWhatTheSessionWrites)
{
    for (const char *name :
         {"Project.XML", "PANEL1.XML", "PANEL1.EXT", "PANEL1.HST", "PANEL1.DLS", ".PANEL1.DLS~aB3dE9"})
        qelttest::WriteWholeFile(fProject + name, QByteArray("project ") + name);
    TSessionFolder session(fDir.path());
    const QString folder = session.FolderFor(fProject);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), (QStringList{"PANEL1.DLS", "PANEL1.HST"}));
    EXPECT_EQ(qelttest::ReadWholeFile(folder + "PANEL1.HST"), "project PANEL1.HST");
    EXPECT_EQ(qelttest::FileMode(QDir::cleanPath(folder)) & 07777, mode_t(0700))
        << "the folder is the owner's alone";

    qelttest::WriteWholeFile(folder + "PANEL1.HST", "learnt in the session");
    EXPECT_EQ(session.FolderFor(fProject + "/"), folder) << "the same project folder, written another way";
    EXPECT_EQ(qelttest::ReadWholeFile(folder + "PANEL1.HST"), "learnt in the session");
    EXPECT_EQ(qelttest::ReadWholeFile(fProject + "PANEL1.HST"), "project PANEL1.HST");

    // Another project's folder has a folder of its own.
    const QString other = fDir.filePath("Projects/Beta/01_00_00/");
    ASSERT_TRUE(QDir().mkpath(other));
    EXPECT_NE(session.FolderFor(other), folder);
    EXPECT_TRUE(session.Error().isEmpty()) << session.Error().toStdString();
}

// Without a scratch folder (the data folder cannot be written) the session's files are named where
// nothing can be written, never in the project's folder.
TEST_F(SessionFolderTest, WithoutAScratchFolderNothingIsNamedInTheProject)
{
    TSessionFolder session(fDir.filePath("missing/data"));
    EXPECT_FALSE(session.Error().isEmpty());
    const QString folder = session.FolderFor(fProject);
    EXPECT_FALSE(folder.startsWith(QDir::cleanPath(fProject)));
    EXPECT_FALSE(QFileInfo::exists(folder));
}

// The scratch folders a start finds in the data folder: those of sessions that ended without
// removing them go (no lock file, or a lock that nobody holds, as a killed program leaves it), with
// what they hold and without following a link inside; the folder of a session that runs stays (its
// lock held), and so does everything whose name is not exactly a scratch folder's, a link of such a
// name, and what it points at.
TEST_F(SessionFolderTest, AStartRemovesTheScratchFoldersNoSessionHolds)
{
    const QString data = fDir.filePath("data/");
    ASSERT_TRUE(QDir().mkpath(data));
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    qelttest::WriteWholeFile(outside.filePath("keep.txt"), "outside");
    ASSERT_TRUE(QDir().mkpath(outside.filePath("Session-Linked")));
    // Left by a session that ended without removing them.
    const QString unlocked = data + "Session-Ab12Cd", killed = data + "Session-k1LLed";
    qelttest::WriteWholeFile(unlocked + "/0/PANEL1.DLS", "learnt");
    qelttest::WriteWholeFile(killed + "/0/PANEL1.HST", "learnt");
    qelttest::WriteWholeFile(killed + "/Session.lock", ""); // nobody holds it: its holder is gone
    ASSERT_TRUE(QFile::link(outside.filePath("keep.txt"), killed + "/0/link.txt"));
    ASSERT_TRUE(QFile::link(outside.path(), killed + "/0/folder-link"));
    // What is no left scratch folder.
    const QStringList others{"Session-abc", "Session-Abc1234", "session-Abc123", "Session-Ab_12C",
                             "Session-unavailable"};
    for (const QString &name : others)
        qelttest::WriteWholeFile(data + name + "/file", "kept");
    qelttest::WriteWholeFile(data + "Session-File12", "a file of that name");
    ASSERT_TRUE(QFile::link(outside.filePath("Session-Linked"), data + "Session-Lnk123"));
    // A session that runs.
    TSessionFolder running(data);
    ASSERT_TRUE(running.Error().isEmpty()) << running.Error().toStdString();
    const QString held = QDir::cleanPath(running.Root());
    EXPECT_TRUE(IsSessionFolderName(QFileInfo(held).fileName())) << held.toStdString();
    const QString learnt = running.FolderFor(fProject);

    const TSessionCleanup cleanup = RemoveLeftSessionFolders(data);
    EXPECT_EQ(cleanup.Failed, QStringList{});
    QStringList removed = cleanup.Removed;
    removed.sort();
    EXPECT_EQ(removed, (QStringList{QDir::cleanPath(unlocked), QDir::cleanPath(killed)}));
    EXPECT_FALSE(QFileInfo::exists(unlocked));
    EXPECT_FALSE(QFileInfo::exists(killed));
    EXPECT_EQ(qelttest::ReadWholeFile(outside.filePath("keep.txt")), "outside");
    EXPECT_TRUE(QFileInfo(outside.filePath("Session-Linked")).isDir());
    EXPECT_TRUE(QFileInfo(data + "Session-Lnk123").isSymLink());
    EXPECT_TRUE(QFileInfo(data + "Session-File12").isFile());
    for (const QString &name : others)
        EXPECT_EQ(qelttest::ReadWholeFile(data + name + "/file"), "kept") << name.toStdString();
    EXPECT_TRUE(QFileInfo(learnt).isDir()) << "the running session's folder went";

    // Once that session has ended, its folder has gone with it.
    QString ended;
    {
        TSessionFolder another(data);
        ended = another.Root();
        EXPECT_TRUE(QFileInfo(ended).isDir());
        EXPECT_TRUE(RemoveLeftSessionFolders(data).Removed.isEmpty());
    }
    EXPECT_FALSE(QFileInfo::exists(ended));
    EXPECT_TRUE(QFileInfo(held).isDir());
}

// Every scratch folder is made with a name the start-up knows as one.
TEST(SessionFolderName, EveryScratchFolderHasTheNameTheStartUpLooksFor)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    for (int i = 0; i < 50; ++i) {
        TSessionFolder session(data.path());
        const QString name = QFileInfo(QDir::cleanPath(session.Root())).fileName();
        ASSERT_TRUE(IsSessionFolderName(name)) << name.toStdString();
        ASSERT_TRUE(QFileInfo::exists(session.Root() + kSessionLockName));
    }
    EXPECT_EQ(QDir(data.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{});
}

} // namespace
