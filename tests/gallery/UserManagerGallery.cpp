// The user manager with users of every role and its embedded inspector, its two small dialogs, and
// the archive export and import dialogs, over a users file and project store of their own.
#include "foundation/Crypto.h"
#include "foundation/RegIniComponent.h"
#include "gallery/Gallery.h"
#include "main/forms/UserCommands.h"
#include "property_model/PropertyProject.h"
#include "users/ArchiveDialogsModel.h"
#include "users/ProjectStore.h"
#include "users/UserComponent.h"
#include "users/forms/ArchiveForms.h"
#include "users/forms/UserMgrForm.h"

#include <QDir>

namespace {

// Prepares users, projects and settings, and shows the user manager and its dialogs over them.
// Gallery builds this set on its first call and returns the same one afterwards, so the manager,
// project assignment, export and import windows share one state; the user type dialog needs none
// of it. The constructor works in order: crypto, then the activity and users files, then the
// users, then the project folders. Its steps can run again over a data folder that is already
// filled.
struct TUserGallery
{
    explicit TUserGallery(qelttest::TGalleryFixture &f)
        : Settings(KAV_NRV, f.DataPath() + QStringLiteral("/UserManagerSettings.ini")),
          Project(f.Files(), Settings, f.Prompt()),
          Users(f.Files(), f.Prompt()),
          Store(f.Files()),
          Env{.Files = f.Files(),
              .Users = Users,
              .Project = Project,
              .Settings = Settings,
              .Prompt = f.Prompt(),
              .Help = f.Help(),
              .ProgramFolder = QDir::homePath()}
    {
        // Comes before the users file is opened and before any password is set or checked.
        InitCrypto(f.DataPath());
        Project.OpenActivity(f.Files().ActivityFileName());
        Users.OpenUser(f.DataPath() + QStringLiteral("/ManagerUsers.XML"));
        const struct
        {
            // The row number is also the user's index in Users. Row 0 must stay the administrator,
            // whose account is made first and then logged on.
            TAuthority Role;
            const char *Name, *First, *Last;
        } people[] = {{Administrator, "jsmith", "John", "Smith"}, {Owner, "mgarcia", "Maria", "Garcia"},
                      {Editor, "tnguyen", "Thanh", "Nguyen"},     {auOperator, "abrown", "Alice", "Brown"},
                      {Visitor, "okim", "Oliver", "Kim"},         {Editor, "rpatel", "Ravi", "Patel"}};
        // A users file that already holds users is left alone; without this test each new run over
        // the same folder would add six more.
        if (Users.NumUsers() == 0) {
            Users.AddUser(Administrator, QStringLiteral("Gallery#2024"));
            Users.Logon(0, QStringLiteral("Gallery#2024"));
            // Starts at 1 because user 0 was added above, giving six users in all. The naming loop
            // below starts at 0, since the administrator has no name yet either.
            for (size_t i = 1; i < std::size(people); ++i)
                Users.AddUser(people[i].Role, {});
            for (int i = 0; i < int(std::size(people)); ++i) {
                Users.SetUser(i, QStringLiteral("User_Name"), QString::fromLatin1(people[i].Name));
                Users.SetUser(i, QStringLiteral("First_Name"), QString::fromLatin1(people[i].First));
                Users.SetUser(i, QStringLiteral("Last_Name"), QString::fromLatin1(people[i].Last));
            }
        }
        // Needed when the block above was skipped, because its own logon did not run then.
        Users.Logon(0, QStringLiteral("Gallery#2024"));
        // The folders alone stand for the projects, with no project files written into them. User
        // 0 is then given two of the four, so assigned and unassigned projects both exist.
        for (const char *project : {"Harbour_Front", "North_Campus", "Riverside_Mall", "Station_Square"})
            QDir().mkpath(
                f.Files().GetProjectVersionPath(QString::fromLatin1(project), QStringLiteral("01_00_00")));
        Users.AddUserProj(0, QStringLiteral("Harbour_Front"));
        Users.AddUserProj(0, QStringLiteral("North_Campus"));
    }

    // Members are built in this order whatever the initializer list says: Project needs Settings,
    // and Env refers to Settings, Project and Users, so it must follow them.
    TRegIniObj Settings;
    TPropProject Project;
    TUsers Users;
    TProjectStore Store;
    TUserCommandsEnvironment Env;
    std::unique_ptr<TUserManagerWindow> Manager; // goes before the store it works on
};

TUserGallery &Gallery(qelttest::TGalleryFixture &f)
{
    // The static pointer does not own the set; the fixture does. The argument f therefore counts
    // only on the first call.
    static TUserGallery *gallery = nullptr;
    if (!gallery)
        gallery = &f.Keep(std::make_unique<TUserGallery>(f));
    return *gallery;
}

} // namespace

QELT_GALLERY_WINDOW("user_manager", [](qelttest::TGalleryFixture &f) -> std::unique_ptr<QWidget> {
    TUserGallery &g = Gallery(f);
    // The manager stays in g when its form is handed out, so it is still there while the form is
    // shown.
    g.Manager = std::make_unique<TUserManagerWindow>(g.Env, g.Store);
    return g.Manager->TakeForm();
});

QELT_GALLERY_WINDOW("add_user_type", [](qelttest::TGalleryFixture &f) -> std::unique_ptr<QWidget> {
    auto &model = f.Keep(std::make_unique<TAddUserTypeModel>());
    return std::make_unique<TFormAddUserType>(model);
});

QELT_GALLERY_WINDOW("assign_projects", [](qelttest::TGalleryFixture &f) -> std::unique_ptr<QWidget> {
    TUserGallery &g = Gallery(f);
    auto &model = f.Keep(std::make_unique<TUserProjModel>(g.Store));
    // Two separate rows, with an unselected one between them.
    model.SetSelected({0, 2});
    return std::make_unique<TFormUserProj>(model);
});

QELT_GALLERY_WINDOW("project_export", [](qelttest::TGalleryFixture &f) -> std::unique_ptr<QWidget> {
    TUserGallery &g = Gallery(f);
    auto &model = f.Keep(
        std::make_unique<TExportModel>(g.Store, g.Users, f.Prompt(),
                                       TExportEnvironment{.ProgramFolder = QStringLiteral("/home/installer")}));
    auto window = std::make_unique<TFormExport>(model);
    // Chosen once the form is already attached to the model, unlike the project assignment above,
    // where the selection comes first.
    model.SelectProject(1);
    return window;
});

QELT_GALLERY_WINDOW("project_import", [](qelttest::TGalleryFixture &f) -> std::unique_ptr<QWidget> {
    TUserGallery &g = Gallery(f);
    auto &model = f.Keep(std::make_unique<TImportModel>(g.Store, g.Users, f.Prompt(), TImportEnvironment{}));
    // Only the path is set; this code creates no archive there.
    model.SetImportFile(QStringLiteral("/home/installer/Exports/North_Campus.KAV"));
    return std::make_unique<TFormImport>(model);
});
