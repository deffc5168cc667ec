// The project administration in the gallery: the project manager with every operation and for
// opening only, the project-name dialog, save-as, the template dialog (saving and creating), and the
// project tree's pop-up menu on an addressable panel node. They work on the gallery's "Gallery" project
// (a second version with a description of changes is added) and a users file of their own.
#include "foundation/Crypto.h"
#include "foundation/QELTGlobal.h"
#include "foundation/RegIniComponent.h"
#include "foundation/XMLTemplates.h"
#include "gallery/Gallery.h"
#include "main/MainWindowModel.h"
#include "main/ProjectMenu.h"
#include "main/forms/ProjectMenuDialogs.h"
#include "main/forms/QELTForm.h"
#include "property_model/PropertyProject.h"
#include "users/PanelTemplateModel.h"
#include "users/ProjectNameModel.h"
#include "users/SaveAsModel.h"
#include "users/UserComponent.h"
#include "users/forms/PanelForm.h"
#include "users/forms/ProjectForm.h"
#include "users/forms/ProjectNameForm.h"
#include "users/forms/SaveAsForm.h"
#include "users/forms/LogonDialogsForm.h"

#include <QDir>
#include <QFile>
#include <QMenu>

namespace {

const QString kProject = QStringLiteral("Gallery");

struct TProjectGallery
{
    // Files is a reference and the first member, so it is bound before Project, Users, Store and
    // Templates, which are built from it.
    explicit TProjectGallery(qelttest::TGalleryFixture &aFixture)
        : Files(aFixture.Files()),
          Settings(KAV_NRV, aFixture.DataPath() + QStringLiteral("/ProjectSettings.ini")),
          Project(Files, Settings, aFixture.Prompt()),
          Users(Files, aFixture.Prompt()),
          Store(Files),
          Templates(Files),
          Logon(aFixture.Help())
    {
        InitCrypto(aFixture.DataPath());
        Project.OpenActivity(Files.ActivityFileName());
        Users.OpenUser(aFixture.DataPath() + QStringLiteral("/ProjectUsers.XML"));
        // The user is made only when the file has none; otherwise user 0 of the existing file is
        // logged on below with the same password.
        if (Users.NumUsers() == 0 && Users.AddUser(Administrator, QStringLiteral("Gallery#2024"))) {
            Users.SetUser(0, QStringLiteral("User_Name"), QStringLiteral("jsmith"));
            Users.SetUser(0, QStringLiteral("First_Name"), QStringLiteral("John"));
            Users.SetUser(0, QStringLiteral("Last_Name"), QStringLiteral("Smith"));
        }
        Users.Logon(0, QStringLiteral("Gallery#2024"));
        // Links user 0 to both projects, so that the manager has associations to show; user and
        // project have to exist under these names.
        Users.AddUserProj(0, kProject);
        Users.AddUserProj(0, QStringLiteral("Harbour"));
        const QString second = Files.GetProjectVersionPath(kProject, QStringLiteral("01_01_00"));
        QDir().mkpath(second);
        // Harbour gets a version folder only, without a project file from here.
        QDir().mkpath(Files.GetProjectVersionPath(QStringLiteral("Harbour"), QStringLiteral("01_00_00")));
        QString xml = GetNewProjectXML(kProject, QStringLiteral("01_01_00"), qelttest::TGalleryFixture::Now());
        // The text is escaped twice on purpose. Reading the XML turns &amp;#13; into &#13;, so the
        // property holds the same characters that the save-as window sets directly. The
        // replacement works only while the new-project XML writes the attribute as Changes="" with
        // exactly these characters; otherwise the text stays unchanged.
        xml.replace(QStringLiteral("Changes=\"\""),
                    QStringLiteral("Changes=\"Added the north wing panel.&amp;#13;&amp;#10;New zone texts.\""));
        QFile out(Files.GetProjectFileName(kProject, QStringLiteral("01_01_00")));
        if (out.open(QIODevice::WriteOnly))
            out.write(xml.toLatin1());
        // Closed before OpenProject below reads the file, so that nothing is left in the buffer.
        out.close();
        Project.UseForPanelFileNames();
        Project.OpenProject(Files.GetProjectFileName(kProject, QStringLiteral("01_01_00")));
        Project.SetFolder(second);
        QDir().mkpath(Files.TemplateDir());
        // TemplateDir() is joined to the name without a separator, so it has to end in one. The
        // files hold a single element, and Warehouse has no EXT file beside it. Each file closes
        // when t goes out of scope.
        for (const char *name : {"Hospital.XML", "Hospital.EXT", "School.XML", "School.EXT", "Warehouse.XML"}) {
            QFile t(Files.TemplateDir() + QString::fromLatin1(name));
            if (t.open(QIODevice::WriteOnly))
                t.write("<KAVPanel Model=\"WXLC\"/>");
        }
    }

    // The pop-up's window and model refer to the members above, so they have to go before them. As
    // the last member Popup would go first anyway; the reset makes that order explicit.
    ~TProjectGallery() { Popup.reset(); }

    TKAVFiles &Files;
    TRegIniObj Settings;
    TPropProject Project;
    TUsers Users;
    TProjectStore Store;
    TPanelTemplates Templates;
    TFormProjectDialogs Dialogs;
    TFormLogonDialogs Logon;
    // The void type lets this struct come before TPopupGallery; the shared pointer still destroys
    // the object as what it really is.
    std::shared_ptr<void> Popup; // the main window of the pop-up menu, which goes first
};

TProjectGallery &Gallery(qelttest::TGalleryFixture &aFixture)
{
    // Built once, because the constructor writes files and logs on. Project and Users are shared,
    // so what one window changes in them is still there for the windows made after it.
    static TProjectGallery *gallery = nullptr;
    if (!gallery)
        gallery = &aFixture.Keep(std::make_unique<TProjectGallery>(aFixture));
    return *gallery;
}

std::unique_ptr<QWidget> Manager(qelttest::TGalleryFixture &f, TFormOperation aOperation)
{
    TProjectGallery &g = Gallery(f);
    // A new model for each window, kept by the fixture because the form refers to it, while the
    // store, users and project behind it are the shared ones.
    auto &model = f.Keep(std::make_unique<TProjectManagerModel>(TProjectManagerEnvironment{
        g.Store, g.Users, g.Project, f.Prompt(), g.Dialogs, nullptr, &qelttest::TGalleryFixture::Now, {}, {}}));
    model.SetOperation(aOperation);
    // The user association belongs to the full manager only; with foOpen it is switched off.
    model.ShowUserAssociation(aOperation == foAll);
    auto window = std::make_unique<TFormProject>(model, f.Help());
    window->show(); // activated: the lists filled with nothing chosen; then the project is chosen
    // The index is looked up in the model's own list. It is -1 when the project is not listed, and
    // then no project would be chosen.
    model.SelectProject(int(model.Projects().indexOf(kProject)));
    return window;
}

std::unique_ptr<QWidget> Templates(qelttest::TGalleryFixture &f, TOperation aOperation)
{
    TProjectGallery &g = Gallery(f);
    // One model for each operation, so the name typed for saving does not appear in the window for
    // creating.
    auto &model = f.Keep(std::make_unique<TPanelTemplateModel>(g.Templates, f.Prompt(), aOperation));
    auto window = std::make_unique<TFormPanel>(model);
    // Typed after the form exists, so the form takes part in the change. The name is none of the
    // three written by TProjectGallery, so it stands for a new template.
    if (aOperation == poSave)
        model.TypeName(QStringLiteral("Clinic_wing"));
    return window;
}

// The main window over the gallery project, with the project commands, for the tree's pop-up menu.
struct TPopupGallery
{
    // Menu is built from Model, Dialogs, Current and ExportAll, so those are declared before it;
    // moving Menu up would hand it members that do not exist yet.
    TPopupGallery(TProjectGallery &g, qelttest::TGalleryFixture &f)
        : Model(TMainWindowEnvironment{.Channel = KAV_NRV,
                                       .Files = g.Files,
                                       .Settings = g.Settings,
                                       .Project = g.Project,
                                       .Users = g.Users,
                                       .Dialogs = g.Logon,
                                       .Prompt = f.Prompt(),
                                       .MakeSession = false}),
          Dialogs(f.Help()),
          Menu({Model, g.Files, g.Project, g.Users, f.Prompt(), Dialogs, Current, ExportAll}),
          Window(std::make_unique<TFormQELT>(Model))
    {}
    // The window works on Model, so it is destroyed before the other members.
    ~TPopupGallery() { Window.reset(); }
    TMainWindowModel Model;
    TProjectMenuDialogs Dialogs;
    QString Current;
    bool ExportAll = false;
    TProjectMenu Menu;
    std::unique_ptr<TFormQELT> Window;
};

// The pop-up menu as the tree shows it on an addressable panel node, for an administrator.
std::unique_ptr<QWidget> TreePopup(qelttest::TGalleryFixture &f)
{
    TProjectGallery &g = Gallery(f);
    auto kept = std::make_shared<TPopupGallery>(g, f);
    // Keeps the window, model and menu commands alive after this function returns, as only the
    // menu itself is handed out. A second call would replace the earlier set.
    g.Popup = kept;
    TPopupGallery &popup = *kept;
    popup.Model.SetMenusForPanelAndRole();
    popup.Model.Menus().SetManagementMenus(popup.Model.Role());
    popup.Model.ShowProjectView();
    // The root is selected first, so the new panel is added from there.
    popup.Model.Tree().Select(&popup.Model.Tree().Root());
    QString name;
    popup.Menu.AddNewPanel(WXLC, name);
    // The selection is asked for again after the panel was added, so the menu is made for the node
    // selected now and not for the root chosen above.
    popup.Menu.PopupMenu(popup.Model.Tree().Selected());
    auto *menu = popup.Window->findChild<QMenu *>(QStringLiteral("PopupMenuAdd"));
    // Takes the menu away from the main window, which would otherwise delete it as its child while
    // the returned pointer also owns it. The flags are passed because setParent without them would
    // reset them, and the menu would lose its pop-up type.
    menu->setParent(nullptr, menu->windowFlags()); // the picture's own window from here on
    return std::unique_ptr<QWidget>(menu);
}

} // namespace

QELT_GALLERY_WINDOW("project_manager", [](qelttest::TGalleryFixture &f) { return Manager(f, foAll); });
QELT_GALLERY_WINDOW("project_manager_open", [](qelttest::TGalleryFixture &f) { return Manager(f, foOpen); });

QELT_GALLERY_WINDOW("project_name", [](qelttest::TGalleryFixture &f) -> std::unique_ptr<QWidget> {
    TProjectGallery &g = Gallery(f);
    // Starts from the name of an existing project, and the model is kept because the dialog refers
    // to it.
    auto &model = f.Keep(std::make_unique<TProjectNameModel>(g.Store, f.Prompt(), kProject));
    return std::make_unique<TFormProjectName>(model);
});

QELT_GALLERY_WINDOW("save_as", [](qelttest::TGalleryFixture &f) -> std::unique_ptr<QWidget> {
    TProjectGallery &g = Gallery(f);
    auto &model = f.Keep(std::make_unique<TSaveAsModel>(g.Store, g.Project, f.Prompt()));
    model.SetProject_Name(kProject);
    // Escaped once only, since this goes straight into the property and not through the XML
    // reader. It equals what the project file yields after reading.
    g.Project.SetChanges(QStringLiteral("Added the north wing panel.&#13;&#10;New zone texts."));
    auto window = std::make_unique<TFormSaveAs>(model);
    // Set after the form was made, so the change reaches a form that already exists. Minor number
    // 2 makes the version differ from 01_01_00, at which the project is open.
    model.SetValue(TSaveAsModel::vpMinor, 2);
    return window;
});

QELT_GALLERY_WINDOW("template_save", [](qelttest::TGalleryFixture &f) { return Templates(f, poSave); });
QELT_GALLERY_WINDOW("template_create", [](qelttest::TGalleryFixture &f) { return Templates(f, poCreate); });

QELT_GALLERY_WINDOW("tree_popup_panel", [](qelttest::TGalleryFixture &f) { return TreePopup(f); });
