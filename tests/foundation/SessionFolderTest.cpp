// The session folder of a role that may not save: which per-panel files it takes from the project's
// folder, what it starts with, and that the project's folder is never named for them again.
#include "foundation/KAVFiles.h"
#include "foundation/SessionFolder.h"
#include "support/TestFiles.h"

#include <QDir>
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
    for (const char *name : {"Project.XML", "PANEL1.XML", "PANEL1.EXT", "PANEL1.HST", "PANEL1.DLS", ".PANEL1.DLS~aB3dE9"})
        qelttest::WriteWholeFile(fProject + name, QByteArray("project ") + name);
    TSessionFolder session(fDir.path());
    const QString folder = session.FolderFor(fProject);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), (QStringList{"PANEL1.DLS", "PANEL1.HST"}));
    EXPECT_EQ(qelttest::ReadWholeFile(folder + "PANEL1.HST"), "project PANEL1.HST");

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

} // namespace
