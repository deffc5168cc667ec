// The project store's own changes ask the projects' gate in the step that makes them: with the gate
// closed (a role that may not save) each is refused with the gate's one text, fails, and leaves the
// data folder exactly as it was, hidden entries included (a delete used to succeed by moving the
// project to a hidden ".deleted-" folder that then stayed, a new project to leave ".new-" folders,
// a rename to go through); with the gate open each is made.
#include "foundation/ProjectWriteGate.h"
#include "foundation/QELTGlobalFiles.h"
#include "users/ProjectArchive.h"
#include "users/ProjectMessages.h"
#include "users/SaveAsModel.h"
#include "users/StoreTemp.h"

#include "ProjectAdminFixture.h"

#include <QDirIterator>
#include <QFileInfo>

#include <map>
#include <optional>
#include <sys/stat.h>

namespace {

// Every entry below a folder (hidden ones too, links as links): its kind, its bytes and its time.
struct TStoreEntry
{
    char Kind; // 'd' folder, 'f' file, 'l' link
    QByteArray Bytes;
    QDateTime Changed;
    bool operator==(const TStoreEntry &) const = default;
};
using TStoreTree = std::map<QString, TStoreEntry>;

TStoreTree StoreTree(const QString &aRoot)
{
    TStoreTree tree;
    QDirIterator it(aRoot, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        const char kind = info.isSymLink() ? 'l' : info.isDir() ? 'd' : 'f';
        tree[path.mid(aRoot.size())] = {kind, kind == 'f' ? qelttest::ReadWholeFile(path) : QByteArray(),
                                        kind == 'f' ? info.lastModified() : QDateTime()};
    }
    return tree;
}

QStringList Names(const TStoreTree &aTree)
{
    QStringList names;
    for (const auto &entry : aTree)
        names << entry.first;
    return names;
}

class StoreGateTest;

struct TStoreChangeRow
{
    const char *Name;
    // Makes the change; its error text in aError.
    bool (*Change)(StoreGateTest &aTest, QString &aError);
    // The error the closed gate gives.
    QString (*Refusal)(StoreGateTest &aTest);
    // What the change made, seen on disk.
    void (*ExpectMade)(StoreGateTest &aTest);
};

void PrintTo(const TStoreChangeRow &aRow, std::ostream *aOut)
{
    *aOut << aRow.Name;
}

class StoreGateTest : public ProjectAdminTest, public ::testing::WithParamInterface<TStoreChangeRow>
{
public:
    using ProjectAdminTest::fDir;
    using ProjectAdminTest::fFiles;
    using ProjectAdminTest::fNow;
    using ProjectAdminTest::fStore;

    void SetUp() override
    {
        ProjectAdminTest::SetUp();
        ASSERT_TRUE(fOut.isValid());
        for (const char *version : {"01_00_00", "02_00_00"}) {
            ASSERT_NO_FATAL_FAILURE(MakeVersion("Alpha", version));
            qelttest::WriteWholeFile(fFiles.GetProjectVersionPath("Alpha", version) + "P1.XML", "panel");
        }
        ASSERT_TRUE(fUsers->AddUserProj(0, "Alpha"));
        QString error;
        ASSERT_TRUE(WriteProjectArchive(fFiles.GetProjPath("Alpha"), Archive(), error)) << error.toStdString();
        // Edited since the archive was made: an import into the project puts the archived file back.
        qelttest::WriteWholeFile(fFiles.GetProjectVersionPath("Alpha", "01_00_00") + "P1.XML", "edited");
    }
    void TearDown() override
    {
        ClearProjectWriteGate();
        ProjectAdminTest::TearDown();
    }

    QString Archive() const { return fOut.filePath("Alpha.KAV"); }
    QString Projects() const { return QFileInfo(fFiles.ProjectsDir()).canonicalFilePath(); }
    QString GateText(const QString &aPath) const
    {
        return QStringLiteral("Cannot write \"%1\": this session's role may not change a project's files")
            .arg(aPath);
    }
    // Save As of Alpha 02_00_00 as 03_00_00.
    bool SaveAsNewVersion(QString &aError)
    {
        if (!fProject->OpenProject(fFiles.GetProjectFileName("Alpha", "02_00_00")))
            return false;
        fProject->SetFolder(fFiles.GetProjectVersionPath("Alpha", "02_00_00"));
        TSaveAsModel model(fStore, *fProject, fPrompt);
        model.SetProject_Name("Alpha");
        model.SetValue(TSaveAsModel::vpMajor, 3);
        fPrompt.Errors.clear();
        const bool saved = model.OkClick() == TDialogEnd::deOk;
        aError = fPrompt.Errors.join('|');
        return saved;
    }

    QTemporaryDir fOut;
};

const TStoreChangeRow kStoreChanges[] = {
    {"RenameAProject",
     [](StoreGateTest &t, QString &e) {
         const bool made = t.fStore.RenameProject("Alpha", "Beta");
         e = t.fStore.Error();
         return made;
     },
     [](StoreGateTest &t) { return t.GateText(t.fFiles.GetProjPath("Alpha")); },
     [](StoreGateTest &t) {
         EXPECT_EQ(t.fStore.Projects(), QStringList{"Beta"});
         EXPECT_EQ(qelttest::ReadWholeFile(t.fFiles.GetProjectVersionPath("Beta", "02_00_00") + "P1.XML"),
                   "panel");
     }},
    {"CreateAProject",
     [](StoreGateTest &t, QString &e) {
         const bool made = t.fStore.CreateProject("Gamma", t.fNow);
         e = t.fStore.Error();
         return made;
     },
     [](StoreGateTest &t) { return t.GateText(t.fFiles.GetProjPath("Gamma")); },
     [](StoreGateTest &t) { EXPECT_TRUE(QFileInfo(t.fFiles.GetProjectFileName("Gamma", "01_00_00")).isFile()); }},
    {"DeleteAProject",
     [](StoreGateTest &t, QString &e) {
         const bool made = t.fStore.DeleteProject("Alpha");
         e = t.fStore.Error();
         return made;
     },
     [](StoreGateTest &t) { return t.GateText(t.fFiles.GetProjPath("Alpha")); },
     [](StoreGateTest &t) {
         EXPECT_EQ(QDir(t.fFiles.ProjectsDir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                   QStringList{});
     }},
    {"DeleteAVersion",
     [](StoreGateTest &t, QString &e) {
         const bool made = t.fStore.DeleteVersion("Alpha", "01_00_00");
         e = t.fStore.Error();
         return made;
     },
     [](StoreGateTest &t) { return t.GateText(t.fFiles.GetProjectVersionPath("Alpha", "01_00_00")); },
     [](StoreGateTest &t) {
         EXPECT_EQ(
             QDir(t.fFiles.GetProjPath("Alpha")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"02_00_00"});
     }},
    {"SaveAsANewVersion", [](StoreGateTest &t, QString &e) { return t.SaveAsNewVersion(e); },
     [](StoreGateTest &t) {
         return ProjectMsg::ProjectText(ProjectMsg::CannotSaveAs)
                + t.GateText(t.fFiles.GetProjectVersionPath("Alpha", "03_00_00"));
     },
     [](StoreGateTest &t) {
         EXPECT_EQ(qelttest::ReadWholeFile(t.fFiles.GetProjectVersionPath("Alpha", "03_00_00") + "P1.XML"),
                   "panel");
     }},
    {"ImportAsANewProject",
     [](StoreGateTest &t, QString &e) {
         return ExtractProjectArchive(t.Archive(), t.fFiles.ProjectsDir(), "Delta", false, e);
     },
     [](StoreGateTest &t) { return t.GateText(t.Projects() + "/Delta"); },
     [](StoreGateTest &t) {
         EXPECT_EQ(t.fStore.Versions("Delta"), (QStringList{"01_00_00", "02_00_00"}));
     }},
    {"ImportIntoTheProject",
     [](StoreGateTest &t, QString &e) {
         return ExtractProjectArchive(t.Archive(), t.fFiles.ProjectsDir(), "Alpha", true, e);
     },
     [](StoreGateTest &t) { return t.GateText(t.Projects() + "/Alpha"); },
     [](StoreGateTest &t) {
         EXPECT_EQ(qelttest::ReadWholeFile(t.fFiles.GetProjectVersionPath("Alpha", "01_00_00") + "P1.XML"),
                   "panel");
     }},
};

TEST_P(StoreGateTest, ClosedRefusesAndChangesNothingOpenMakes)
{
    const TStoreChangeRow &row = GetParam();
    const TStoreTree before = StoreTree(fDir.path());
    SetProjectWriteGate(fFiles.ProjectsDir(), false);
    QString error;
    EXPECT_FALSE(row.Change(*this, error));
    EXPECT_EQ(error, row.Refusal(*this));
    const TStoreTree after = StoreTree(fDir.path());
    EXPECT_EQ(Names(after), Names(before)) << "an entry was made or removed";
    EXPECT_TRUE(after == before) << "an entry changed";

    SetProjectWriteGate(fFiles.ProjectsDir(), true);
    EXPECT_TRUE(row.Change(*this, error)) << error.toStdString();
    row.ExpectMade(*this);
    for (const QString &name :
         Names(StoreTree(fFiles.ProjectsDir())) + QDir(fDir.path()).entryList({".*-*"}, QDir::Dirs | QDir::Hidden))
        EXPECT_FALSE(name.startsWith('.') || name.contains("/."))
            << "a hidden entry was left: " << name.toStdString();
}

INSTANTIATE_TEST_SUITE_P(StoreChanges, StoreGateTest, ::testing::ValuesIn(kStoreChanges),
                         [](const auto &aInfo) { return std::string(aInfo.param.Name); });

// Each primitive of the store's changes (users/StoreTemp.h), called directly: with the gate closed it
// is refused with the gate's one text naming the path it would change, and nothing below the data
// folder changes, also while the start-up's put-back permit stands (it lets the put-back through,
// nothing else); with the gate open it makes its change. Each asks the gate itself: the store's own
// functions ask first, so only a direct call shows a primitive that forgot to.
class StorePrimitiveGateTest;

struct TStorePrimitiveRow
{
    const char *Name;
    // Makes the change; false with the reason in aError.
    bool (*Change)(StorePrimitiveGateTest &aTest, QString &aError);
    // The path the closed gate names (a prefix of it for a name the primitive draws itself).
    QString (*Refused)(StorePrimitiveGateTest &aTest);
    // What the change made, seen on disk.
    void (*ExpectMade)(StorePrimitiveGateTest &aTest);
};

void PrintTo(const TStorePrimitiveRow &aRow, std::ostream *aOut)
{
    *aOut << aRow.Name;
}

class StorePrimitiveGateTest : public ::testing::TestWithParam<TStorePrimitiveRow>
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        qelttest::WriteWholeFile(Version() + "P1.XML", "panel");
        qelttest::WriteWholeFile(Version() + "P2.XML", "other");
    }
    void TearDown() override { ClearProjectWriteGate(); }

    QString Projects() const { return fFiles.ProjectsDir(); }
    QString Alpha() const { return Projects() + "Alpha"; }
    QString Version() const { return Alpha() + "/01_00_00/"; }
    // The hidden folders a change left in aFolder.
    QStringList Hidden(const QString &aFolder) const
    {
        return QDir(aFolder).entryList({".*"}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir fDir;
    TKAVFiles fFiles{fDir.path()};
    QString fMade; // what a change that names its own path made
};

const TStorePrimitiveRow kStorePrimitives[] = {
    {"RenameNoReplace",
     [](StorePrimitiveGateTest &t, QString &e) { return RenameNoReplace(t.Alpha(), t.Projects() + "Beta", e); },
     [](StorePrimitiveGateTest &t) { return t.Alpha(); },
     [](StorePrimitiveGateTest &t) {
         EXPECT_FALSE(QFileInfo::exists(t.Alpha()));
         EXPECT_EQ(qelttest::ReadWholeFile(t.Projects() + "Beta/01_00_00/P1.XML"), "panel");
     }},
    {"RenameOver",
     [](StorePrimitiveGateTest &t, QString &e) {
         return RenameOver(t.Version() + "P1.XML", t.Version() + "P2.XML", e);
     },
     [](StorePrimitiveGateTest &t) { return t.Version() + "P1.XML"; },
     [](StorePrimitiveGateTest &t) {
         EXPECT_FALSE(QFileInfo::exists(t.Version() + "P1.XML"));
         EXPECT_EQ(qelttest::ReadWholeFile(t.Version() + "P2.XML"), "panel");
     }},
    {"MakeStoreFolder",
     [](StorePrimitiveGateTest &t, QString &e) { return MakeStoreFolder(t.Alpha() + "/02_00_00", e); },
     [](StorePrimitiveGateTest &t) { return t.Alpha() + "/02_00_00"; },
     [](StorePrimitiveGateTest &t) {
         EXPECT_TRUE(QFileInfo(t.Alpha() + "/02_00_00").isDir());
         EXPECT_EQ(qelttest::FileMode(t.Alpha() + "/02_00_00") & 0777, mode_t(0700));
     }},
    {"MakeStoreTempFolder",
     [](StorePrimitiveGateTest &t, QString &e) {
         t.fMade = MakeStoreTempFolder(t.Alpha(), TStoreTempKind::New, e);
         return !t.fMade.isEmpty();
     },
     [](StorePrimitiveGateTest &t) { return t.Alpha() + "/.new-"; },
     [](StorePrimitiveGateTest &t) {
         EXPECT_EQ(t.Hidden(t.Alpha()), QStringList{QFileInfo(t.fMade).fileName()});
         EXPECT_TRUE(IsStoreTempName(QFileInfo(t.fMade).fileName(), TStoreTempKind::New));
     }},
    {"DeleteByRename",
     [](StorePrimitiveGateTest &t, QString &e) {
         // The hidden folder it moves the project to stays, for the case to see.
         return DeleteByRename(
             t.Alpha(),
             [&t](const QString &aHidden) {
                 t.fMade = aHidden;
                 return true;
             },
             e);
     },
     [](StorePrimitiveGateTest &t) { return t.Alpha(); },
     [](StorePrimitiveGateTest &t) {
         EXPECT_FALSE(QFileInfo::exists(t.Alpha()));
         EXPECT_EQ(t.Hidden(t.Projects()), QStringList{QFileInfo(t.fMade).fileName()});
         EXPECT_EQ(qelttest::ReadWholeFile(t.fMade + "/01_00_00/P1.XML"), "panel");
     }},
};

TEST_P(StorePrimitiveGateTest, ClosedRefusesAndChangesNothingOpenMakes)
{
    const TStorePrimitiveRow &row = GetParam();
    const TStoreTree before = StoreTree(fDir.path());
    SetProjectWriteGate(Projects(), false);
    for (const bool permit : {false, true}) {
        SCOPED_TRACE(permit ? "the start-up's put-back permit standing" : "the gate closed");
        std::optional<TProjectPutBackPermit> putBack;
        if (permit)
            putBack.emplace();
        QString error;
        EXPECT_FALSE(row.Change(*this, error));
        EXPECT_TRUE(error.startsWith("Cannot write \"" + row.Refused(*this))) << error.toStdString();
        EXPECT_TRUE(error.endsWith("\": " + ProjectWriteRefusalReason())) << error.toStdString();
        const TStoreTree after = StoreTree(fDir.path());
        EXPECT_EQ(Names(after), Names(before)) << "an entry was made or removed";
        EXPECT_TRUE(after == before) << "an entry changed";
    }

    SetProjectWriteGate(Projects(), true);
    QString error;
    EXPECT_TRUE(row.Change(*this, error)) << error.toStdString();
    row.ExpectMade(*this);
}

INSTANTIATE_TEST_SUITE_P(Primitives, StorePrimitiveGateTest, ::testing::ValuesIn(kStorePrimitives),
                         [](const auto &aInfo) { return std::string(aInfo.param.Name); });

} // namespace
