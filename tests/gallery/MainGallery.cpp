// The main window and the about box in the gallery: the window after an administrator's logon with a
// project of every panel family in its tree (one conventional and one addressable panel unfolded),
// and the about box folded and unfolded.
#include "foundation/Crypto.h"
#include "foundation/RegIniComponent.h"
#include "foundation/XMLTemplates.h"
#include "gallery/Gallery.h"
#include "main/AboutModel.h"
#include "main/MainWindowModel.h"
#include "main/forms/AboutBox.h"
#include "main/forms/EventNotificationBinding.h"
#include "main/forms/KAVPanelPage.h"
#include "facia/KAVPanelPage.h"
#include "panels/KAVPanel.h"
#include "main/forms/PanelViewBinding.h"
#include "main/forms/QELTForm.h"
#include "main/PanelView.h"
#include "editors/forms/ObjectInspectorForm.h"
#include "foundation/forms/WebHelpForm.h"
#include "facia/FaciaModel.h"
#include "property_model/StatusComponent.h"
#include "panels/KAVTemplate.h"
#include "panels/PanelReports.h"
#include "property_model/PropertyProject.h"
#include "users/UserComponent.h"
#include "users/forms/LogonDialogsForm.h"

#include <QCoreApplication>
#include <QDir>
#include <QLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

namespace {

struct TMainGallery
{
    // Members are built in the order they are declared, not in the order of this list. Settings
    // must therefore stay ahead of Project, which takes it.
    explicit TMainGallery(qelttest::TGalleryFixture &aFixture)
        : Settings(KAV_NRV, aFixture.DataPath() + QStringLiteral("/MainSettings.ini")),
          Project(aFixture.Files(), Settings, aFixture.Prompt()),
          Users(aFixture.Files(), aFixture.Prompt()),
          Dialogs(aFixture.Help())
    {
        InitCrypto(aFixture.DataPath());
        Project.OpenActivity(aFixture.Files().ActivityFileName());
        Users.OpenUser(aFixture.DataPath() + QStringLiteral("/MainUsers.XML"));
        // Only a users file without users gets the administrator. When the file is already there
        // from an earlier window, its user 0 is used again.
        if (Users.NumUsers() == 0 && Users.AddUser(Administrator, QStringLiteral("Gallery#2024")))
            Users.SetUser(0, QStringLiteral("User_Name"), QStringLiteral("jsmith"));
        // Must give the same password as AddUser above. The role of this user is what model.Role()
        // later hands to the menus.
        Users.Logon(0, QStringLiteral("Gallery#2024"));
        const QString folder =
            aFixture.Files().GetProjectVersionPath(QStringLiteral("Harbour"), QStringLiteral("01_00_00"));
        // QFile creates a file but not its folders, so the path has to exist before the file is
        // opened for writing.
        QDir().mkpath(folder);
        const QString file =
            aFixture.Files().GetProjectFileName(QStringLiteral("Harbour"), QStringLiteral("01_00_00"));
        QFile out(file);
        // WriteOnly empties an existing file, so each TMainGallery starts from a new project even
        // though they all use the same Harbour path.
        if (out.open(QIODevice::WriteOnly))
            out.write(GetNewProjectXML(QStringLiteral("Harbour"), QStringLiteral("01_00_00")).toLatin1());
        // Closing writes out what is still buffered; OpenProject reads this same file next.
        out.close();
        Project.OpenProject(file);
        Project.SetFolder(folder);
        // Parents come before children, and the numbers are positions counted from 0. North Quay
        // is region 0, with Warehouse 3 as site 0 holding two panels and Gatehouse as site 1.
        // Terminal A then becomes region 1, which is why the main window finds it as
        // root.Children[1].
        Project.AddRegion(0, QStringLiteral("North Quay"));
        Project.AddSite(0, 0, QStringLiteral("Warehouse 3"));
        Project.AddPanel(0, 0, 0, QStringLiteral("Dock office"), KROA);
        Project.AddPanel(0, 0, 1, QStringLiteral("Cold store"), PLMB);
        Project.AddPanelAsSite(0, 1, QStringLiteral("Gatehouse"), QNTC);
        Project.AddPanelAsRegion(1, QStringLiteral("Terminal A"), WXLC);
        Project.AddPanelAsRegion(2, QStringLiteral("Terminal B"), QYXD);
        Project.AddPanelAsRegion(3, QStringLiteral("Ferry hall"), PVNA);
        Project.AddPanelAsRegion(4, QStringLiteral("Pump house"), ZFRB);
        // The model is given the members of this object, not copies made for it, so they are
        // declared before it and the whole gallery is kept by the fixture.
        Model = std::make_unique<TMainWindowModel>(TMainWindowEnvironment{.Channel = KAV_NRV,
                                                                          .Files = aFixture.Files(),
                                                                          .Settings = Settings,
                                                                          .Project = Project,
                                                                          .Users = Users,
                                                                          .Dialogs = Dialogs,
                                                                          .Prompt = aFixture.Prompt(),
                                                                          .MakeSession = false});
    }

    TRegIniObj Settings;
    TPropProject Project;
    TUsers Users;
    TFormLogonDialogs Dialogs;
    std::unique_ptr<TMainWindowModel> Model; // goes first, over the objects above
};

QELT_GALLERY_WINDOW("main_window", [](qelttest::TGalleryFixture &f) -> std::unique_ptr<QWidget> {
    // The fixture keeps the whole gallery, not just the model: the window and the model go on
    // using the project, users and settings after this function returns.
    TMainWindowModel &model = *f.Keep(std::make_unique<TMainGallery>(f)).Model;
    auto window = std::make_unique<TFormQELT>(model);
    model.Menus().HideConfigureDelete();
    model.SetMenusForPanelAndRole();
    model.Menus().SetManagementMenus(model.Role());
    model.ShowProjectView();
    model.BuildProjectTree(QStringLiteral("Harbour"));
    TProjectNode &root = model.Tree().Root();
    root.Expanded = true;
    // Unfolds only the first level below the project; what lies deeper stays folded unless it is
    // opened below.
    for (const auto &child : root.Children)
        child->Expanded = true;
    // Children[1] is Terminal A, the panel added as region 1. The check covers a tree with fewer
    // entries.
    if (root.Children.size() > 1) {
        TProjectNode &terminal = *root.Children[1];
        terminal.Expanded = true;
        // Index 6 is the seventh sub-node, so this relies on the node order of a WXLC panel; a
        // change there would unfold another node.
        terminal.Children[6]->Expanded = true; // CMS
    }
    // The Expanded flags were set on the nodes directly, so the window is told to take them over
    // afterwards.
    window->RefreshTree();
    return window;
});

// The window with an addressable panel open: the tree's "Terminal A" (WXLC) selected, the panel
// opened from its files and its panel group in the inspector docked under the tree.
struct TPanelOpenGallery
{
    // Deps is put together from the fixture and from Status and Reports, which are declared before
    // it and so already exist. The project name it returns is the Harbour that TMainGallery
    // opened.
    explicit TPanelOpenGallery(qelttest::TGalleryFixture &aFixture)
        : Main(aFixture),
          Deps{aFixture.Files(),
               aFixture.Prompt(),
               Status,
               Reports,
               [] { return QStringLiteral("Harbour"); },
               [] { return qelttest::TGalleryFixture::Now(); }}
    {
        Main.Project.UseForPanelFileNames();
        // Repeats the type and name that TMainGallery gave to region 1, so the files made here
        // belong to the tree node that PanelOpenWindow picks by its text.
        Main.Project.NewPanel(WXLC, QStringLiteral("Terminal A"));
    }
    class TNoReports final : public TReportHost
    {
    public:
        // Shows nothing and answers false, so no report window can appear over a picture.
        bool ShowReport(const TReportRequest &) override { return false; }
    };
    TMainGallery Main;
    TStatus Status;
    TNoReports Reports;
    TPanelDeps Deps;
    TKAVTemplateCache Templates;
    // Declared last and so destroyed first, ahead of the project, templates and Deps it was built
    // with.
    std::unique_ptr<TPanelView> View;
};

// The window over the open "Terminal A", its inspector docked under the tree; with aSubNode, that
// sub-node of the panel is the one picked (the panel opens for it, its facia page on show).
std::unique_ptr<TFormQELT> PanelOpenWindow(qelttest::TGalleryFixture &f, TPanelOpenGallery &g,
                                           TFormObjectInspector *&aInspector, int aSubNode = 0)
{
    TMainWindowModel &model = *g.Main.Model;
    auto window = std::make_unique<TFormQELT>(model);
    // The dock is its parent, so the window owns the inspector and deletes it. The caller only
    // gets a plain pointer to it through aInspector.
    auto *inspector =
        new TFormObjectInspector(f.Help(), f.Prompt(), TInspectorServices{}, window->InspectorDock());
    window->InspectorDock()->layout()->addWidget(inspector);
    window->InspectorDock()->show();
    // Needs the inspector's model, so the inspector comes first. The view is kept in g and not in
    // the window, because the panel goes on opening after this function has returned.
    g.View = std::make_unique<TPanelView>(TPanelOpeningEnvironment{.Window = model,
                                                                   .Project = g.Main.Project,
                                                                   .Files = f.Files(),
                                                                   .Deps = g.Deps,
                                                                   .Prompt = f.Prompt(),
                                                                   .Templates = g.Templates,
                                                                   .Channel = KAV_NRV,
                                                                   .Inspector = &inspector->Model()});
    // Joins window and view before a node is selected, so the window is already connected when the
    // selection starts to open the panel.
    BindPanelView(*window, *g.View, inspector);
    model.Menus().HideConfigureDelete();
    model.SetMenusForPanelAndRole();
    model.Menus().SetManagementMenus(model.Role());
    // The selection handler is taken out while the project view and tree are built, so that a
    // selection made by building does not reach it. It is put back before Select below, whose
    // selection has to be heard, since that is what opens the panel.
    auto selection = std::move(model.OnTreeSelection);
    model.ShowProjectView();
    model.BuildProjectTree(QStringLiteral("Harbour"));
    model.OnTreeSelection = std::move(selection);
    TProjectNode &root = model.Tree().Root();
    root.Expanded = true;
    for (const auto &child : root.Children)
        if (child->Text == QLatin1String("Terminal A")) {
            child->Expanded = true;
            TProjectNode *picked = child.get();
            // With aSubNode 0 no child is compared and the panel node itself is picked. With 96
            // the child with that node code replaces it; if there is none, the panel node stays
            // picked.
            for (const auto &node : child->Children)
                if (aSubNode && node->NodeCode() == aSubNode)
                    picked = node.get();
            model.Tree().Select(picked);
        }
    // The tree and the inspector are refreshed last, when the unfolding and the selection are both
    // settled.
    window->RefreshTree();
    inspector->RefreshInspector();
    aInspector = inspector;
    return window;
}

QELT_GALLERY_WINDOW("main_window_panel_open", [](qelttest::TGalleryFixture &f) -> std::unique_ptr<QWidget> {
    TPanelOpenGallery &g = f.Keep(std::make_unique<TPanelOpenGallery>(f));
    TFormObjectInspector *inspector = nullptr;
    return PanelOpenWindow(f, g, inspector);
});

// The open panel with its second system event picked from the Events list: the event in the
// inspector and its notification rows in the window docked at the bottom left of the client area.
QELT_GALLERY_WINDOW("main_window_system_events", [](qelttest::TGalleryFixture &f) -> std::unique_ptr<QWidget> {
    TPanelOpenGallery &g = f.Keep(std::make_unique<TPanelOpenGallery>(f));
    TFormObjectInspector *inspector = nullptr;
    std::unique_ptr<TFormQELT> window = PanelOpenWindow(f, g, inspector, 96); // the Events node
    // Called once PanelOpenWindow has made both the view and the inspector, because it needs the
    // view and the inspector's help viewer.
    BindEventNotificationWindow(*window, *g.View, inspector->HelpWindow().Viewer(), f.Prompt());
    TMainWindowModel &model = *g.Main.Model;
    window->show();
    // The panel's opening ends before the event is picked.
    if (!GalleryReached([&] { return !g.View->Opening().Waiting(); }, "the panel opened"))
        return {};
    QCoreApplication::sendPostedEvents(); // and what it posted has run
    QCoreApplication::processEvents();
    // Row 1 is the second event, so the list needs at least two entries. Without the list or the
    // entry, the window is shown with nothing picked.
    if (auto *list = window->findChild<QListWidget *>(QStringLiteral("lbKAVEvents")); list && list->count() > 1) {
        list->setCurrentRow(1);
        // Setting the row from code is not a click in Qt, so the model is told separately; the
        // line above only moves the highlight.
        model.Facia().KAVEventListClicked({}, 1);
    }
    inspector->RefreshInspector();
    return window;
});

// A tab of the addressable page over the open "Terminal A", as a click on the tab shows it: the
// brand front with the banner's lines, the NACs (NAC 1 clicked), the CMS (IP account 1 reporting,
// the others not), the four loops, and the annunciators (1 and 2 switched on, the others off).
std::unique_ptr<QWidget> KAVPageTab(qelttest::TGalleryFixture &f, const char *aTab)
{
    // Each tab picture has a gallery of its own, so the values set below do not reach the other
    // windows.
    TPanelOpenGallery &g = f.Keep(std::make_unique<TPanelOpenGallery>(f));
    TMainWindowModel &model = *g.Main.Model;
    TFormObjectInspector *inspector = nullptr;
    std::unique_ptr<TFormQELT> window = PanelOpenWindow(f, g, inspector);
    // The Role function holds the model by reference. That is sound because the model lives in the
    // kept gallery and not in this function; the three empty functions stand for actions the
    // picture does not use.
    auto page = std::make_shared<TKAVPanelPage>(TKAVPanelPage::TEnv{.Prompt = f.Prompt(),
                                                                    .Role = [&model] { return model.Role(); },
                                                                    .Edition = KAV_NRV,
                                                                    .SaveProjectEntry = {},
                                                                    .LogActivity = {},
                                                                    .ReopenCompanions = {}});
    // The page is put in before the window is shown and the opening is waited for, so it is in
    // place when the panel has opened.
    InstallKAVPanelPage(*window, *g.View, page, nullptr);
    window->show();
    if (!GalleryReached([&] { return !g.View->Opening().Waiting(); }, "the panel opened"))
        return {};
    QCoreApplication::sendPostedEvents();
    // The cast gives null when no panel is open or it is of another kind, and then no values are
    // set.
    if (auto *panel = dynamic_cast<TKAVPanel *>(model.Panel())) {
        // Annunciators 1 and 2 get LCD_C; 3 to 8 get Off.
        for (int n = 1; n <= 8; ++n)
            panel->GetPropAnnunciator(n)->SetAnnunciator_Type(n <= 2 ? LCD_C : Off);
        panel->GetPropPanel()->SetNumber_of_Loops(nl4);
        panel->GetPropBanner()->SetPropValue(u"Line_1", QStringLiteral("TERMINAL A"));
        panel->GetPropBanner()->SetPropValue(u"Line_2", QStringLiteral("SYSTEM NORMAL"));
        panel->GetPropCMSPath()->SetCMS_Path(cpIPOnly);
        panel->GetPropKAVIPDialers(1)->SetIP_Receiver(rtSurGard);
        panel->GetPropKAVIPDialers(1)->SetReceiver_Type(Active);
        // Starts at 2, because account 1 was made the active one just above.
        for (int n = 2; n <= 8; ++n)
            panel->GetPropKAVIPDialers(n)->SetReceiver_Type(Inactive);
        // Comes after the setters, so that the page is prepared from the new values and not from
        // those the panel was opened with.
        g.View->Opening().PrepareKAVFacia();
    }
    // The tab is found by its object name inside pcKAV. A name that is not found raises no error:
    // the page just stays on the tab it had.
    if (auto *tabs = window->findChild<QTabWidget *>(QStringLiteral("pcKAV")))
        if (QWidget *tab = tabs->findChild<QWidget *>(QString::fromLatin1(aTab)))
            tabs->setCurrentWidget(tab);
    // Only the NAC picture needs a selected item, and it is clicked after its tab has been brought
    // to the front.
    if (QLatin1String(aTab) == QLatin1String("tsKAVNACs"))
        model.Facia().KAVNACClicked(1, false); // and NAC 1 clicked
    window->RefreshTree();
    inspector->RefreshInspector();
    // Lets the updates posted by the refreshes run before the window is handed over for its
    // picture.
    QCoreApplication::processEvents();
    return window;
}

// The strings in this group are object names of tab pages, not their captions, and have to match
// the page exactly.
QELT_GALLERY_WINDOW("main_window_kav_panel",
                    [](qelttest::TGalleryFixture &f) { return KAVPageTab(f, "tsNRVPanel"); });
QELT_GALLERY_WINDOW("main_window_kav_nacs",
                    [](qelttest::TGalleryFixture &f) { return KAVPageTab(f, "tsKAVNACs"); });
QELT_GALLERY_WINDOW("main_window_kav_cms", [](qelttest::TGalleryFixture &f) { return KAVPageTab(f, "tsKAVCMS"); });
QELT_GALLERY_WINDOW("main_window_kav_devices",
                    [](qelttest::TGalleryFixture &f) { return KAVPageTab(f, "tsKAVDevices"); });
QELT_GALLERY_WINDOW("main_window_kav_annunciators",
                    [](qelttest::TGalleryFixture &f) { return KAVPageTab(f, "tsKAVAnnunciators"); });

std::unique_ptr<QWidget> About(qelttest::TGalleryFixture &f, bool aUnfolded)
{
    // Kept by the fixture, because the box is given the model by reference and outlives this
    // function.
    auto &model = f.Keep(std::make_unique<TAboutModel>(QStringLiteral("4.30.1.0"), QStringLiteral("WXL-TOLC")));
    auto box = std::make_unique<TAboutBox>(model);
    if (aUnfolded) {
        // Unfolded once shown: the box opens folded, then the button is pressed.
        QPushButton *button = box->findChild<QPushButton *>(QStringLiteral("btnProComb"));
        box->show();
        // Goes the same way as a press by the user, so the picture shows what the button's own
        // handler does.
        button->click();
    }
    return box;
}

QELT_GALLERY_WINDOW("about_box", [](qelttest::TGalleryFixture &f) { return About(f, false); });
QELT_GALLERY_WINDOW("about_box_unfolded", [](qelttest::TGalleryFixture &f) { return About(f, true); });

} // namespace
