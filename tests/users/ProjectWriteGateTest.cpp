// The projects' gate, set from the logged-on role: a role that may not save (Operator, Visitor) has
// every change to a file in the projects' folder refused, whichever primitive asks, with one text that
// names the file, and the file stays as it was; the others write. Nothing outside the projects'
// folder is gated, and neither a symbolic link nor ".." leads a write into it unseen.
#include "foundation/KAVFiles.h"
#include "foundation/ProjectWriteGate.h"
#include "foundation/QELTGlobalFiles.h"
#include "foundation/SafeWrite.h"
#include "property_model/PropertyComponent.h"
#include "program/FolderState.h"
#include "support/TestFiles.h"
#include "users/ProjectArchive.h"
#include "users/ProjectStore.h"
#include "users/UserComponent.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

using qelttest::ReadWholeFile;

struct TGateRoleRow
{
    TAuthority Role;
    bool MayChange;
};

std::string RoleName(TAuthority aRole)
{
    QString name;
    AuthorityToStr(aRole, true, name);
    return name.toStdString();
}

void PrintTo(const TGateRoleRow &aRow, std::ostream *aOut)
{
    *aOut << RoleName(aRow.Role) << (aRow.MayChange ? " may save" : " may not save");
}

class ProjectWriteGateTest : public ::testing::TestWithParam<TGateRoleRow>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        fVersion = fFiles.ProjectsDir() + QStringLiteral("Alpha/01_00_00/");
        ASSERT_TRUE(QDir().mkpath(fVersion));
        fFiles.SetProjectFolderSource([this] { return fVersion; });
        fPanel = fVersion + QStringLiteral("P1.XML");
        QString error;
        ASSERT_TRUE(SafeWriteFile(fPanel, "stored", error)) << error.toStdString();
        const QDateTime past(QDate(2020, 1, 2), QTime(3, 4, 5));
        QFile file(fPanel);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.setFileTime(past, QFileDevice::FileModificationTime));
        fTime = QFileInfo(fPanel).lastModified();
        // The session begins: the role decides.
        SetProjectWriteGate(fFiles.ProjectsDir(), RoleMaySave(GetParam().Role));
    }
    void TearDown() override { ClearProjectWriteGate(); }

    // The panel file holds what it held, with its time.
    void ExpectPanelAsItWas()
    {
        EXPECT_EQ(ReadWholeFile(fPanel), "stored");
        EXPECT_EQ(QFileInfo(fPanel).lastModified(), fTime);
    }
    // The one refusal: the file named, the reason the role.
    static QString Refusal(const QString &aFile)
    {
        return QStringLiteral("Cannot write \"%1\": this session's role may not change a project's files")
            .arg(aFile);
    }

    QTemporaryDir fDir;
    TKAVFiles fFiles{fDir.path()};
    QString fVersion;
    QString fPanel;
    QDateTime fTime;
};

TEST_P(ProjectWriteGateTest, AWriteUnderAProjectGoesThroughOnlyForARoleThatMaySave)
{
    const bool may = GetParam().MayChange;
    ASSERT_EQ(RoleMaySave(GetParam().Role), may);
    QString error;
    EXPECT_EQ(SafeWriteFile(fPanel, "changed", error), may);
    if (may) {
        EXPECT_EQ(ReadWholeFile(fPanel), "changed");
        return;
    }
    EXPECT_EQ(error, Refusal(fPanel));
    ExpectPanelAsItWas();

    // Every other road into the project: a new file, the same content, one written by descriptor, a
    // copy, a rename, a removal, a new version folder, a removed project.
    EXPECT_FALSE(SafeWriteFileIfChanged(fVersion + "P1.EXT", "new", error));
    EXPECT_EQ(error, Refusal(fVersion + "P1.EXT"));
    EXPECT_TRUE(SafeWriteFileIfChanged(fPanel, "stored", error)) << "nothing changes: nothing to refuse";
    const int folder = ::open(QFile::encodeName(fVersion).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    QString reason;
    EXPECT_FALSE(SafeWriteFileAt(folder, QStringLiteral("P1.XML"), "changed", TSafeWriteOptions{}, reason));
    EXPECT_EQ(reason, ProjectWriteRefusalReason());
    QString temp;
    EXPECT_FALSE(WriteTemporaryFileAt(folder, QStringLiteral("P1.XML"), "changed", temp, reason));
    ::close(folder);
    EXPECT_FALSE(fFiles.DuplicatePanelFile(QStringLiteral("P1"), QStringLiteral("P2")));
    EXPECT_FALSE(RenameFilesByPattern(fVersion, QStringLiteral("P1"), QStringLiteral("P3")));
    EXPECT_FALSE(DeleteFilesByPattern(fVersion, QStringLiteral("P1"), {}));
    fFiles.CreateNewProjFolder(QStringLiteral("Alpha"), QStringLiteral("02_00_00"));
    EXPECT_FALSE(fFiles.DeleteProjectDir(QStringLiteral("Alpha")));
    EXPECT_FALSE(CopyFolderFiles(fVersion, fFiles.ProjectsDir() + "Beta"));
    // An import is refused before its archive is even read.
    EXPECT_FALSE(ExtractProjectArchive(fDir.filePath("Missing.KAV"), fFiles.ProjectsDir(), QStringLiteral("Gamma"),
                                       false, error));
    EXPECT_EQ(error, Refusal(QFileInfo(fFiles.ProjectsDir()).canonicalFilePath() + "/Gamma"));
    ExpectPanelAsItWas();
    EXPECT_EQ(QDir(fVersion).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"P1.XML"});
    EXPECT_EQ(QDir(fFiles.ProjectsDir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"Alpha"});
    EXPECT_FALSE(QFileInfo::exists(fFiles.GetProjPath("Alpha") + "02_00_00"));
}

// Outside the projects' folder nothing is gated: the users file, the settings, a session's scratch
// folder, a folder whose name only begins like the projects' folder.
TEST_P(ProjectWriteGateTest, APathOutsideTheProjectsIsNotGated)
{
    QString error;
    for (const QString &file :
         {fFiles.UserFileName(), fDir.filePath("QELT.ini"), fDir.filePath("Session-AbC123/P1.STS"),
          fDir.filePath("Projects2/P1.XML"), fDir.filePath("ProjectsP1.XML")}) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
        EXPECT_TRUE(SafeWriteFile(file, "written", error)) << error.toStdString();
        EXPECT_EQ(ReadWholeFile(file), "written");
    }
}

// A path is judged where it really lies: "..", a link to the projects' folder from outside and a
// projects' folder reached through a link are all the projects' folder (the roles that may not save).
class ProjectWriteGateRefusalTest : public ProjectWriteGateTest
{};

TEST_P(ProjectWriteGateRefusalTest, NeitherALinkNorDotDotLeadsAWriteIntoAProjectUnseen)
{
    ASSERT_TRUE(QFile::link(fVersion, fDir.filePath("Shortcut")));
    ASSERT_TRUE(QDir().mkpath(fDir.filePath("Other")));
    const QString roads[] = {
        fDir.filePath("Other/../Projects/Alpha/01_00_00/P1.XML"),
        fDir.filePath("Shortcut/P1.XML"),
        fDir.filePath("Shortcut/New/../P1.XML"),
        fVersion + "./P1.XML",
    };
    for (const QString &road : roads) {
        QString error;
        EXPECT_FALSE(SafeWriteFile(road, "changed", error)) << road.toStdString();
        EXPECT_EQ(error, Refusal(road));
    }
    ExpectPanelAsItWas();

    // The projects' folder named through a link when the gate was set: the same folder.
    ASSERT_TRUE(QFile::link(fDir.path(), fDir.filePath("Data")));
    SetProjectWriteGate(fDir.filePath("Data/Projects/"), false);
    QString error;
    EXPECT_FALSE(SafeWriteFile(fPanel, "changed", error));
    ExpectPanelAsItWas();
}

// A project, a version folder or the projects' folder itself that is a symbolic link to a folder
// elsewhere, and a project swapped for such a link while the session runs: the program names the
// panel below the projects' folder, and the gate judges it there too (it used to judge only where the
// path really lies, outside, and let every change through). A role that may not save changes nothing,
// neither what the links point at nor the links; the others are never refused by the gate.
struct TLinkLayout
{
    const char *Name;
    // Lays the project out below aData (the data folder) and aOutside; true when it is swapped in
    // only once the gate stands (SwapIn then).
    void (*LayOut)(const QString &aData, const QString &aOutside);
    bool SwappedLater = false;
};

void PrintTo(const TLinkLayout &aRow, std::ostream *aOut)
{
    *aOut << aRow.Name;
}

void WritePanelIn(const QString &aVersion)
{
    ASSERT_TRUE(QDir().mkpath(aVersion));
    qelttest::WriteWholeFile(aVersion + "/P1.XML", "stored");
}

// Alpha moved outside and a link put in its place.
void SwapProjectForALink(const QString &aData, const QString &aOutside)
{
    ASSERT_TRUE(QDir().rename(aData + "/Projects/Alpha", aOutside + "/Alpha"));
    ASSERT_TRUE(QFile::link(aOutside + "/Alpha", aData + "/Projects/Alpha"));
}

const TLinkLayout kLinkLayouts[] = {
    {"AProjectThatIsALink",
     [](const QString &aData, const QString &aOutside) {
         WritePanelIn(aOutside + "/Alpha/01_00_00");
         ASSERT_TRUE(QDir().mkpath(aData + "/Projects"));
         ASSERT_TRUE(QFile::link(aOutside + "/Alpha", aData + "/Projects/Alpha"));
     }},
    {"AVersionFolderThatIsALink",
     [](const QString &aData, const QString &aOutside) {
         WritePanelIn(aOutside + "/Version");
         ASSERT_TRUE(QDir().mkpath(aData + "/Projects/Alpha"));
         ASSERT_TRUE(QFile::link(aOutside + "/Version", aData + "/Projects/Alpha/01_00_00"));
     }},
    {"TheProjectsFolderThatIsALink",
     [](const QString &aData, const QString &aOutside) {
         WritePanelIn(aOutside + "/Projects/Alpha/01_00_00");
         ASSERT_TRUE(QFile::link(aOutside + "/Projects", aData + "/Projects"));
     }},
    {"AProjectSwappedForALinkMidSession",
     [](const QString &aData, const QString &) { WritePanelIn(aData + "/Projects/Alpha/01_00_00"); }, true},
};

class ProjectWriteGateLinkTest : public ::testing::TestWithParam<std::tuple<TLinkLayout, TGateRoleRow>>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fData.isValid() && fOutside.isValid());
        ASSERT_NO_FATAL_FAILURE(Layout().LayOut(fData.path(), fOutside.path()));
        SetProjectWriteGate(fFiles.ProjectsDir(), std::get<1>(GetParam()).MayChange);
    }
    void TearDown() override { ClearProjectWriteGate(); }
    const TLinkLayout &Layout() const { return std::get<0>(GetParam()); }
    QString Version() const { return fFiles.ProjectsDir() + "Alpha/01_00_00/"; }
    QString Panel() const { return Version() + "P1.XML"; }
    // Every change a session could make to the panel's project, each through its own primitive; the
    // errors of those that give one.
    QStringList ChangeEverything()
    {
        QStringList errors;
        QString error;
        if (!SafeWriteFile(Panel(), "changed", error))
            errors << error;
        if (!SafeWriteFileIfChanged(Version() + "P2.XML", "new", error))
            errors << error;
        RenameStoreFile(Panel(), Version() + "P3.XML");
        RemoveStoreFile(Version() + "P3.XML");
        CopyFolderFiles(Version(), fFiles.ProjectsDir() + "Alpha/02_00_00");
        TProjectStore store(fFiles);
        if (!store.DeleteVersion("Alpha", "01_00_00"))
            errors << store.Error();
        if (!store.RenameProject("Alpha", "Beta"))
            errors << store.Error();
        DeleteFolderTree(Version());
        return errors;
    }

    QTemporaryDir fData, fOutside;
    TKAVFiles fFiles{fData.path()};
};

TEST_P(ProjectWriteGateLinkTest, TheProjectBehindTheLinkIsGatedAsTheProjectItStandsFor)
{
    const bool may = std::get<1>(GetParam()).MayChange;
    const QString refusal =
        QStringLiteral("Cannot write \"%1\": this session's role may not change a project's files");
    if (Layout().SwappedLater) {
        QString error;
        if (!may) {
            EXPECT_FALSE(SafeWriteFile(Panel(), "changed", error)) << "before the swap";
        }
        ASSERT_NO_FATAL_FAILURE(SwapProjectForALink(fData.path(), fOutside.path()));
    }
    const qeltprogram::TFolderState data = qeltprogram::FolderState(fData.path());
    const qeltprogram::TFolderState outside = qeltprogram::FolderState(fOutside.path());
    const QStringList errors = ChangeEverything();
    if (may) {
        for (const QString &error : errors)
            EXPECT_FALSE(error.endsWith(ProjectWriteRefusalReason()))
                << "refused by the gate: " << error.toStdString();
        EXPECT_NE(qeltprogram::FolderState(fOutside.path()), outside)
            << "the project behind the link was not written";
        return;
    }
    EXPECT_EQ(errors.value(0), refusal.arg(Panel()));
    EXPECT_EQ(errors.value(1), refusal.arg(Version() + "P2.XML"));
    for (const QString &error : errors)
        EXPECT_TRUE(error.endsWith(ProjectWriteRefusalReason())) << error.toStdString();
    EXPECT_EQ(qeltprogram::ChangedFiles(outside, qeltprogram::FolderState(fOutside.path())), QStringList());
    EXPECT_EQ(qeltprogram::ChangedFiles(data, qeltprogram::FolderState(fData.path())), QStringList());
    EXPECT_TRUE(QFileInfo(fFiles.ProjectsDir() + "Alpha").exists()) << "the link or the project went";
}

INSTANTIATE_TEST_SUITE_P(Layouts, ProjectWriteGateLinkTest,
                         ::testing::Combine(::testing::ValuesIn(kLinkLayouts),
                                            ::testing::Values(TGateRoleRow{auOperator, false},
                                                              TGateRoleRow{Administrator, true})),
                         [](const auto &aInfo) {
                             return std::string(std::get<0>(aInfo.param).Name) + "_"
                                    + RoleName(std::get<1>(aInfo.param).Role);
                         });

INSTANTIATE_TEST_SUITE_P(Roles, ProjectWriteGateTest,
                         ::testing::Values(TGateRoleRow{Administrator, true}, TGateRoleRow{Owner, true},
                                           TGateRoleRow{Editor, true}, TGateRoleRow{auOperator, false},
                                           TGateRoleRow{Visitor, false}),
                         [](const auto &aInfo) { return RoleName(aInfo.param.Role); });
INSTANTIATE_TEST_SUITE_P(RolesThatMayNotSave, ProjectWriteGateRefusalTest,
                         ::testing::Values(TGateRoleRow{auOperator, false}, TGateRoleRow{Visitor, false}),
                         [](const auto &aInfo) { return RoleName(aInfo.param.Role); });

} // namespace
