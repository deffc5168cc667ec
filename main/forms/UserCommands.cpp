#include "main/forms/UserCommands.h"

#include "editors/ObjectInspectorModel.h"
#include "editors/forms/ObjectInspectorForm.h"
#include "foundation/forms/DialogRunner.h"
#include "foundation/forms/WebHelpForm.h"
#include "main/MainWindowModel.h"
#include "property_model/PropertyUser.h"
#include "users/ArchiveDialogsModel.h"
#include "users/ProjectStore.h"
#include "users/forms/ArchiveForms.h"
#include "users/forms/ProjectForm.h"
#include "users/forms/UserMgrForm.h"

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
    fInspector = new TFormObjectInspector(aEnv.Help, aEnv.Prompt, MakeInspectorServices(aEnv.Settings, &aEnv.Users));
    fInspector->setObjectName(QStringLiteral("FormObjectInspector"));
    fInspector->HideObjectDescriptor();
    TObjectInspectorModel &inspector = fInspector->Model();
    inspector.CanFloatHelp = false;
    inspector.OnCanFocus = [](bool &aCanFocus) { aCanFocus = true; };
    fAdapter = std::make_unique<TInspector>(*fInspector);
    fModel = std::make_unique<TUserManagerModel>(TUserManagerEnvironment{
        .Users = aEnv.Users,
        .Project = aEnv.Project,
        .Store = aStore,
        .Prompt = aEnv.Prompt,
        .Inspector = *fAdapter,
        .Help = &fInspector->HelpWindow().Viewer(),
        .RunAddUserType = RunAddUserType,
        .RunUserProj = RunUserProj});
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
                           {.ProgramFolder = aEnv.ProgramFolder, .SaveOpenPanels = [&aWindow] { aWindow.SaveOpenPanels(false); }});
        TFormExport form(model, aEnv.Parent);
        DialogRunner().Run(form);
    });
    aWindow.SetCommand(QStringLiteral("mnuImport"), [&aEnv] {
        TProjectStore store(aEnv.Files);
        TFormProjectDialogs dialogs;
        TImportModel model(store, aEnv.Users, aEnv.Prompt,
                           {.RunProjectName = [&dialogs](TProjectNameModel &aName) { return dialogs.RunProjectName(aName); }});
        TFormImport form(model, aEnv.Parent);
        DialogRunner().Run(form);
    });
}
