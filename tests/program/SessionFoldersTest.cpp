// The scratch folder an Operator's session keeps in the data folder ("Session-XXXXXX") when the
// program is killed: it is left behind (nothing ran to remove it), and the next start removes it; it
// used to stay, one more for every session that ended so. A scratch folder that a running session
// holds stays: that of another copy running under another data folder, and one whose lock a live
// process holds in this data folder.
#include "ProgramFixture.h"

#include "foundation/SessionFolder.h"
#include "main/MainWindowModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <csignal>
#include <cstdio>
#include <iostream>

namespace qeltprogram {
namespace {

// The Operator the other copy logs on as (its password renewed to kOperatorPassword).
constexpr char kOtherCopyOperator[] = "QELT_OTHER_COPY_OPERATOR";
constexpr char kHolding[] = "holding:";

// The case folder aFrom copied to aTo, folders and regular files (the single-instance lock left out):
// another installation's data folder, settings and home, with the same users and projects.
void CopyCaseFolder(const QString &aFrom, const QString &aTo)
{
    QDirIterator it(aFrom, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        const QString target = aTo + '/' + QDir(aFrom).relativeFilePath(info.filePath());
        if (info.isDir()) {
            ASSERT_TRUE(QDir().mkpath(target)) << target.toStdString();
        } else if (!info.fileName().startsWith("QELT_")) {
            ASSERT_TRUE(QFile::copy(info.filePath(), target)) << target.toStdString();
        }
    }
}

// Run by the case below in a process of its own, standing for another copy of the program on the case
// folder kCaseFolderVariable names: the Operator logs on, opens project Alpha and its panel, says
// which scratch folder the session keeps, and runs until its input closes (then Exit) or it is killed.
TEST_F(ProgramTest, AnotherCopyKeepsAnOperatorsSession)
{
    const QString user = qEnvironmentVariable(kOtherCopyOperator);
    if (user.isEmpty() || qEnvironmentVariableIsEmpty(kCaseFolderVariable))
        GTEST_SKIP() << "runs only as the other copy of the scratch-folder case";
    ASSERT_NO_FATAL_FAILURE(StartAs(user, QString::fromLatin1(kOperatorPassword)));
    ASSERT_NO_FATAL_FAILURE(OpenProject("Alpha"));
    ClickNode({"Alpha", "PANEL1"});
    ASSERT_NE(Model().Panel(), nullptr);
    std::cout << kHolding << ScratchFoldersIn(Data()).join('|').toStdString() << std::endl;
    for (int c = std::getchar(); c != EOF; c = std::getchar()) {
    }
    Exit();
}

class SessionFoldersTest : public ProgramTest
{
protected:
    // Starts the other copy on aCaseFolder, logged on as aUser, and waits until it names the scratch
    // folder its session keeps (aFolder).
    static void StartOtherCopy(QProcess &aCopy, const QString &aCaseFolder, const QString &aUser, QString &aFolder)
    {
        ASSERT_NO_FATAL_FAILURE(StartAnotherCopy(aCopy, aCaseFolder,
                                                 QStringLiteral("ProgramTest.AnotherCopyKeepsAnOperatorsSession"),
                                                 kOtherCopyOperator, aUser, kHolding, aFolder));
        ASSERT_FALSE(aFolder.isEmpty() || aFolder.contains('|')) << aFolder.toStdString();
    }
};

TEST_F(SessionFoldersTest, AStartRemovesTheScratchFolderOfAKilledCopyAndKeepsThoseHeld)
{
    ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
    ASSERT_EQ(AddPanel({"Alpha"}, "QYXF"), "PANEL1");
    const auto [user, temporary] = AddOperator();
    ASSERT_FALSE(temporary.isEmpty());
    ASSERT_NO_FATAL_FAILURE(Exit());
    ExpectPasswordRenewal(); // the Operator's first logon renews the temporary password
    ASSERT_NO_FATAL_FAILURE(StartAs(user, temporary));
    ASSERT_NO_FATAL_FAILURE(Exit());
    QTemporaryDir other; // another installation of the same users and projects
    ASSERT_TRUE(other.isValid());
    ASSERT_NO_FATAL_FAILURE(CopyCaseFolder(CaseFolder(), other.path()));

    // The Operator's program killed: its scratch folder is left, with what the session copied in.
    QProcess killed;
    QString left;
    ASSERT_NO_FATAL_FAILURE(StartOtherCopy(killed, CaseFolder(), user, left));
    ASSERT_EQ(ScratchFoldersIn(Data()).join(" ").toStdString(), left.toStdString());
    ::kill(pid_t(killed.processId()), SIGKILL);
    ASSERT_TRUE(killed.waitForFinished(kGuardMs));
    ASSERT_TRUE(QFileInfo(left).isDir()) << "nothing ran to remove it";
    ASSERT_FALSE(QDir(left + "/0").isEmpty()) << "the session's copies of the project's files";

    // Held meanwhile: the folder of a copy that runs under the other data folder, and one in this
    // data folder whose lock a live process holds.
    QProcess running;
    QString runningFolder;
    ASSERT_NO_FATAL_FAILURE(StartOtherCopy(running, other.path(), user, runningFolder));
    const TSessionFolder held(Data());
    const QString heldFolder = QDir::cleanPath(held.Root());
    ASSERT_TRUE(QFileInfo(heldFolder).isDir());

    ASSERT_NO_FATAL_FAILURE(StartAs());
    EXPECT_FALSE(QFileInfo::exists(left)) << "the killed copy's scratch folder is still there";
    EXPECT_EQ(ScratchFoldersIn(Data()).join(" ").toStdString(), heldFolder.toStdString());
    EXPECT_TRUE(QFileInfo(runningFolder).isDir()) << "the running copy's scratch folder went";
    ASSERT_NO_FATAL_FAILURE(Exit());

    // The other copy ends as a program ends: its scratch folder goes with it.
    running.closeWriteChannel();
    ASSERT_TRUE(running.waitForFinished(kGuardMs));
    EXPECT_EQ(running.exitCode(), 0) << running.readAllStandardOutput().toStdString();
    EXPECT_FALSE(QFileInfo::exists(runningFolder));
}

} // namespace
} // namespace qeltprogram
