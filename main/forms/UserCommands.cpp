#include "main/forms/UserCommands.h"

#include "editors/ObjectInspectorModel.h"
#include "editors/forms/ObjectInspectorForm.h"
#include "foundation/forms/DialogRunner.h"
#include "foundation/forms/WebHelpForm.h"
#include "comm/uKAVSessionManager.h"
#include "foundation/KAVFiles.h"
#include "foundation/StringResource.h"
#include "main/MainSession.h"
#include "main/MainWindowModel.h"
#include "panels/PanelSaving.h"
#include "property_model/PropertyProject.h"
#include "users/ArchiveMessages.h"
#include "property_model/PropertyUser.h"
#include "users/ArchiveDialogsModel.h"
#include "users/ProjectStore.h"
#include "users/forms/ArchiveForms.h"
#include "users/forms/ProjectForm.h"
#include "users/forms/UserMgrForm.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The project held by the main window (its document, whether shown or not) lies in project folder
// aName of the store: an import over aName would be saved over by the next save of the project.
bool HoldsProject(const TUserCommandsEnvironment &aEnv, const QString &aName)
{
    if (!aEnv.Project.IsOpen())
        return false;
    const QString file = QDir::cleanPath(aEnv.Project.CurProjName());
    const QString folder = QDir::cleanPath(aEnv.Files.ProjectsDir() + QLatin1Char('/') + aName) + QLatin1Char('/');
    return file.startsWith(folder, Qt::CaseInsensitive);
}

// What follows the question about the edits that could not be saved: %1 the project's name.
constexpr char kAskBeforeImport[] = QELT_TR_NOOP("before %1 is imported");

// Before an import over the held project: refused while a panel is connected; otherwise its open
// panels saved and freed, so that none is written over the imported files.
bool ReleaseHeldProject(TMainWindowModel &aWindow, const TUserCommandsEnvironment &aEnv, const QString &aName)
{
    if (!HoldsProject(aEnv, aName))
        return true;
    TMainSession *session = aWindow.Session();
    if (session && session->Manager().SMConnectionStatus() != ctDisconnected) {
        aEnv.Prompt.Inform(ProjectMsg::ProjectFormat(ArchiveMsg::CannotImportConnected, aName));
        return false;
    }
    if (!aWindow.SaveBeforeLeaving(
            TSaveScope::Panels, TAfterSave::Free,
            TranslateText(QString::fromLatin1(kAskBeforeImport)).arg(aName))) // QELT_TR_NOOP text
        return false;
    aWindow.FreeAllPanels();
    return true;
}

// After it: the held project read again from its file, and its tree built anew when it is shown.
// When the file cannot be read (the import did not bring that version back), the project view
// closes; the document's save then finds no file and writes nothing.
void ReloadHeldProject(TMainWindowModel &aWindow, const TUserCommandsEnvironment &aEnv, const QString &aName)
{
    if (!HoldsProject(aEnv, aName))
        return;
    TPropProject &project = aEnv.Project;
    const QString file = project.CurProjName();
    const QString name = project.GetProject_Name();
    const QString folder = project.GetFolder();
    const QString version = project.GetVersion();
    const bool shown = aWindow.ProjectViewVisible();
    if (!QFileInfo(file).isFile() || !project.OpenProject(file)) {
        if (shown) {
            aWindow.CloseProjectView();
            aWindow.Menus().SetProjectOpen(false);
        }
        return;
    }
    project.SetProject_Name(name);
    project.SetFolder(folder);
    project.SetVersion(version);
    if (!shown)
        return;
    TProjectTreeModel &tree = aWindow.Tree();
    std::function<void(TProjectNode *)> handler = std::exchange(tree.OnSelect, nullptr);
    aWindow.BuildProjectTree(name);
    tree.OnSelect = std::move(handler);
    aWindow.ShowProjectView();
}

} // namespace

// The embedded inspector as the user manager drives it: the descriptor hidden, floating help off,
// the focus always allowed, the name and password exits handed to the manager.
class TUserManagerWindow::TInspector final : public IUserInspector
{
public:
    explicit TInspector(TFormObjectInspector &aForm) : fForm(aForm) {}
    void ShowUser(TPropUser *aUser) override
    {
        fForm.ValidateValues();
        fForm.SetProp(aUser);
        fForm.setVisible(aUser != nullptr);
    }
    void Repaint() override { fForm.RefreshInspector(); }

private:
    TFormObjectInspector &fForm;
};

TUserManagerWindow::TUserManagerWindow(const TUserCommandsEnvironment &aEnv, TProjectStore &aStore)
{
    fInspector =
        new TFormObjectInspector(aEnv.Help, aEnv.Prompt, MakeInspectorServices(aEnv.Settings, &aEnv.Users));
    fInspector->setObjectName(QStringLiteral("FormObjectInspector"));
    fInspector->HideObjectDescriptor();
    TObjectInspectorModel &inspector = fInspector->Model();
    inspector.CanFloatHelp = false;
    inspector.OnCanFocus = [](bool &aCanFocus) { aCanFocus = true; };
    fAdapter = std::make_unique<TInspector>(*fInspector);
    fModel =
        std::make_unique<TUserManagerModel>(TUserManagerEnvironment{.Users = aEnv.Users,
                                                                    .Project = aEnv.Project,
                                                                    .Store = aStore,
                                                                    .Prompt = aEnv.Prompt,
                                                                    .Inspector = *fAdapter,
                                                                    .Help = &fInspector->HelpWindow().Viewer(),
                                                                    .RunAddUserType = RunAddUserType,
                                                                    .RunUserProj = RunUserProj,
                                                                    .Now = aEnv.Now});
    inspector.OnExitName = [this](QString &aOld, QString &aNew) { return fModel->ExitName(aOld, aNew); };
    inspector.OnPasswordExit = [this] { return fModel->ExitPassword(); };
    fForm = std::make_unique<TFormUserMgr>(*fModel, fInspector, aEnv.Parent);
}

TUserManagerWindow::~TUserManagerWindow()
{
    if (fInspector) {
        TObjectInspectorModel &inspector = fInspector->Model();
        inspector.OnExitName = nullptr;
        inspector.OnPasswordExit = nullptr;
        inspector.OnCanFocus = nullptr;
        fInspector->SetProp(nullptr);
    }
    fForm.reset(); // the inspector goes with the form
}

TFormObjectInspector &TUserManagerWindow::Inspector()
{
    return *fInspector;
}

std::unique_ptr<TFormUserMgr> TUserManagerWindow::TakeForm()
{
    return std::move(fForm);
}

void InstallUserCommands(TMainWindowModel &aWindow, const TUserCommandsEnvironment &aEnv)
{
    aWindow.SetCommand(QStringLiteral("mnuUsers"), [&aEnv] {
        TProjectStore store(aEnv.Files);
        TUserManagerWindow window(aEnv, store);
        DialogRunner().Run(window.Form());
    });
    aWindow.SetCommand(QStringLiteral("mnuExport"), [&aEnv, &aWindow] {
        TProjectStore store(aEnv.Files);
        TExportModel model(store, aEnv.Users, aEnv.Prompt,
                           {.ProgramFolder = aEnv.ProgramFolder, .SaveOpenPanels = [&aWindow] {
                                aWindow.SaveOpenPanelsTold(TAfterSave::KeepOpen, PanelSaveNext::ArchiveFromSaved);
                            }});
        TFormExport form(model, aEnv.Parent);
        DialogRunner().Run(form);
    });
    aWindow.SetCommand(QStringLiteral("mnuImport"), [&aEnv, &aWindow] {
        TProjectStore store(aEnv.Files);
        TFormProjectDialogs dialogs;
        TImportModel model(
            store, aEnv.Users, aEnv.Prompt,
            {.RunProjectName = [&dialogs](TProjectNameModel &aName) { return dialogs.RunProjectName(aName); },
             .BeforeOverwrite = [&](const QString &aName) { return ReleaseHeldProject(aWindow, aEnv, aName); },
             .AfterOverwrite = [&](const QString &aName) { ReloadHeldProject(aWindow, aEnv, aName); }});
        TFormImport form(model, aEnv.Parent);
        DialogRunner().Run(form);
    });
}
