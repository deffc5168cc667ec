// The project store and save-as. Targets: the project manager listing 500 projects assigned to the
// user (of 500 project folders with three versions each) and the versions of every one under 200 ms;
// Save As of a project of 50 addressable panels (the panel file and four companions each) under 2 s.
#include "foundation/Crypto.h"
#include "foundation/KAVFiles.h"
#include "foundation/RegIniComponent.h"
#include "foundation/UserPrompt.h"
#include "foundation/XMLTemplates.h"
#include "property_model/PropertyProject.h"
#include "users/ProjectManagerModel.h"
#include "users/ProjectNameModel.h"
#include "users/ProjectStore.h"
#include "users/SaveAsModel.h"
#include "users/UserComponent.h"
#include "users/UserFields.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Sets both how many projects are created and how many the listing must return. Names are padded
// to three digits, Project000 to Project499.
constexpr int kProjects = 500;
constexpr int kPanels = 50;
// The stored hash and the logon both use this constant, so the two stay in step.
constexpr char kPassword[] = "Admin#2024";

// Answers false to both dialogs at once, so a benchmark can't stop to wait for a user.
class TNoDialogs final : public IProjectDialogs
{
public:
    bool RunProjectName(TProjectNameModel &) override { return false; }
    bool RunUserChoice(TUserChoiceModel &) override { return false; }
};

// Member order matters: Dir comes first because Files and Settings take their paths from it in
// their initializers, and being destroyed last it removes the folder only after the other members
// are gone.
struct TProjectsBench
{
    QTemporaryDir Dir;
    TKAVFiles Files{Dir.path()};
    TRegIniObj Settings{KAV_NRV, Dir.filePath(QStringLiteral("Settings.ini"))};
    std::unique_ptr<TUsers> Users;
    std::unique_ptr<TPropProject> Project;
    TProjectStore Store{Files};
    TNoDialogs Dialogs;

    TProjectsBench()
    {
        // Runs ahead of the enciphered user fields and the password hash below, and is paired with
        // FreeCrypto in the destructor.
        InitCrypto(Dir.path());
        // One administrator holding every project.
        const IXMLUsers document = NewUsersDocument();
        const IXMLUser user = document->Add();
        user->Set_id(1);
        WriteEnciphered(*user, "UserName", QStringLiteral("admin"));
        WriteEnciphered(*user, "Authority", QStringLiteral("Administrator"));
        for (const char *attr : {"ChangePassword", "ResetPassword", "AccountLocked"})
            WriteEnciphered(*user, attr, QStringLiteral("No"));
        WriteEnciphered(*user, "RetryCount", QStringLiteral("0"));
        WriteEnciphered(*user, "PasswordSetDate", QStringLiteral("03/05/2024"));
        user->Set_Password(HashPassword(kPassword, NewPasswordSalt(), 3));
        for (int p = 0; p < kProjects; ++p) {
            const QString name = QStringLiteral("Project%1").arg(p, 3, 10, QLatin1Char('0'));
            WriteEnciphered(*user->UserProjs()->Add(), "Name", name);
            // Three versions for each of 500 projects make 1,500 folders, each with its own small
            // project file.
            for (const char *version : {"01_00_00", "01_01_00", "02_00_00"}) {
                QDir().mkpath(Files.GetProjectVersionPath(name, QString::fromLatin1(version)));
                QFile file(Files.GetProjectFileName(name, QString::fromLatin1(version)));
                if (file.open(QIODevice::WriteOnly))
                    file.write(GetNewProjectXML(name, QString::fromLatin1(version)).toLatin1());
            }
        }
        document->Set_NextID(1);
        QString error;
        // The document has to be on disk before OpenUser reads it, and the users have to be open
        // before Logon. Index 0 is the single user added above.
        WriteUsersFile(Files.UserFileName(), document->OwnerDocument().SaveToXML(), error);
        Users = std::make_unique<TUsers>(Files, UserPrompt());
        Users->OpenUser(Files.UserFileName());
        Users->Logon(0, kPassword);

        // The project of 50 addressable panels.
        Project = std::make_unique<TPropProject>(Files, Settings, UserPrompt());
        Project->UseForPanelFileNames();
        Project->OpenActivity(Files.ActivityFileName());
        Project->OpenProject(Files.GetProjectFileName(QStringLiteral("Project000"), QStringLiteral("02_00_00")));
        // The folder is set to that of the version just opened. The save-as benchmark reads it
        // back as the source of its copies.
        Project->SetFolder(Files.GetProjectVersionPath(QStringLiteral("Project000"), QStringLiteral("02_00_00")));
        for (int n = 0; n < kPanels; ++n)
            Project->NewPanel(WXLC, QStringLiteral("PANEL%1").arg(n + 1));
    }
    ~TProjectsBench() { FreeCrypto(); }
};

// The fixture is built on the first call and then shared by both benchmarks, however often the
// library calls them to settle the iteration count. Both fetch it before their timed loops, so the
// setup isn't measured.
TProjectsBench &Bench()
{
    static TProjectsBench bench;
    return bench;
}

void BM_ListProjectsWithVersions(benchmark::State &state)
{
    TProjectsBench &b = Bench();
    for (auto _ : state) {
        // A new model for each pass keeps one listing from reusing what an earlier model had
        // loaded. Its construction is part of the measured time.
        TProjectManagerModel manager({b.Store, *b.Users, *b.Project, UserPrompt(), b.Dialogs});
        manager.Shown();
        manager.Activate();
        for (int p = 0; p < manager.Projects().size(); ++p)
            manager.SelectProject(p);
        // Versions() is checked after the loop, so it covers the last project selected. The
        // save-as benchmark deletes the versions it makes, which keeps the count of three valid
        // for Project000 too.
        if (manager.Projects().size() != kProjects || manager.Versions().size() != 3)
            state.SkipWithError("projects missing");
    }
}
BENCHMARK(BM_ListProjectsWithVersions)->Unit(benchmark::kMillisecond);

void BM_SaveAsFiftyPanels(benchmark::State &state)
{
    TProjectsBench &b = Bench();
    // Kept before the first save, because a successful save leaves the project pointing at the new
    // version's folder.
    const QString source = b.Project->GetFolder();
    int build = 1;
    for (auto _ : state) {
        TSaveAsModel saveAs(b.Store, *b.Project, UserPrompt());
        saveAs.SetProject_Name(QStringLiteral("Project000"));
        saveAs.SetValue(TSaveAsModel::vpMajor, 3);
        // Each pass saves under a new build number, so no two passes of a run share a target.
        // Numbering can start again at 1 on the next call because every saved folder is removed
        // below.
        saveAs.SetValue(TSaveAsModel::vpBuild, build++);
        if (saveAs.OkClick() != TDialogEnd::deOk)
            state.SkipWithError("save-as failed");
        // Checking and deleting the copy is left out of the timing.
        state.PauseTiming();
        const QString saved = b.Project->GetFolder();
        // 50 panels with five files each, plus one more for the project, make 251.
        if (QDir(saved).entryList(QDir::Files).size() != kPanels * 5 + 1)
            state.SkipWithError("files missing");
        b.Project->SetFolder(source); // the next save copies the same version again
        QDir(saved).removeRecursively();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SaveAsFiftyPanels)->Unit(benchmark::kMillisecond);

} // namespace
