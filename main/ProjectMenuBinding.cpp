/*
 * Connects the project commands to the running window by filling their hooks with lambdas, and
 * disconnects them by emptying the hooks again. The lambdas hold references and pointers to the
 * view, files, session, inspector and prompt, so BindProjectMenu has to run while these exist and
 * UnbindProjectMenu before they go. The rename runs the other way: the view and the inspector call
 * back into the menu's RenameOpenProject, so the menu has to stay alive for them too.
 */
#include "main/ProjectMenuBinding.h"

#include "editors/ObjectInspectorModel.h"
#include "foundation/QeltError.h"
#include "foundation/UserPrompt.h"
#include "main/ConnectionControl.h"
#include "main/MainWindowModel.h"
#include "main/PanelMigration.h"
#include "main/PanelView.h"
#include "main/ProjectMenu.h"
#include "main/SessionCommands.h"
#include "property_model/PropertyProject.h"

// The members of aEnv are taken out into locals and the lambdas capture those, so aEnv itself may
// be a temporary.
void BindProjectMenu(TProjectMenu &aMenu, const TProjectMenuBindingEnv &aEnv)
{
    TPanelView &view = aEnv.View;
    TSessionCommands *session = aEnv.Session;
    TProjectMenu &menu = aMenu;
    if (session) {
        aMenu.OnBeforeProjectManager = [session] {
            TConnectionControl &control = session->Control();
            control.DisconnectFromPanel([&control] { control.OnDisconnectedFromPanelReady(); });
            if (session->Hooks().HideCommStatus)
                session->Hooks().HideCommStatus();
        };
        aMenu.OnHideToolWindows = [session] { session->Commands().HideToolWindows(); };
    } else {
        // Without a session only the inspector is hidden. The view's hook is tested when the
        // command runs, since calling an empty std::function throws.
        aMenu.OnHideToolWindows = [&view] {
            if (view.Hooks().ShowInspector)
                view.Hooks().ShowInspector(false);
        };
    }
    if (TObjectInspectorModel *inspector = aEnv.Inspector) {
        TPropProject &project = aEnv.Project;
        aMenu.OnShowProjectInspector = [inspector, &project, &view, &menu] {
            if (view.Hooks().HideEventNotification)
                view.Hooks().HideEventNotification();
            inspector->SetProp(&project);
            // The role is read each time a project is shown, so a change of user after the binding
            // counts.
            const TAuthority role = view.Window().Role();
            if (role == auOperator || role == Visitor)
                project.DisableAll();
            inspector->OnExitName = [&menu](QString &aOld, QString &aNew) {
                return menu.RenameOpenProject(aOld, aNew);
            };
            if (view.Hooks().ShowInspectorAtOrigin)
                view.Hooks().ShowInspectorAtOrigin();
        };
    }
    // The project node's name row renames the open project as the project menu does.
    view.Hooks().OnProjectNameExit = [&menu](QString &aOld, QString &aNew) {
        return menu.RenameOpenProject(aOld, aNew);
    };
    // The panel objects in memory still name the files they came from: they are dropped unsaved (the
    // command saved them, or wrote the new file over them) and the selection opens the new file.
    aMenu.OnReopenPanel = [&view](const QString &) {
        view.Window().FreeAllPanels();
        view.Selection().SelectTreeNode();
    };
    TKAVFiles &files = aEnv.Files;
    TKAVTemplateCache &templates = aEnv.Templates;
    TUserPrompt &prompt = aEnv.Prompt;
    const TChannel channel = aEnv.Channel;
    TDisplayMsg *notice = aEnv.Notice;
    aMenu.OnMigratePanel = [&files, &templates, &prompt, channel, notice](const QString &,
                                                                          const QString &aPanelName) {
        // The exception ends here with a message, so a failed migration does not break off the
        // command that made the panel.
        try {
            MigratePanelData(files, aPanelName, templates, channel, prompt, notice);
        } catch (const std::exception &e) {
            prompt.Inform(ExceptionText(e));
        }
    };
    aMenu.IsDuplicatePanel = [&view](const QString &aName) { return view.Migration().IsDuplicatePnl(aName); };
    // As when the project view closes: no panel is on show after a delete.
    aMenu.OnPanelsFreed = [&view] { view.Opening().PanelViewClosed(); };
    aMenu.ShowErrorDeferred = [&view](const QString &aText) { view.Opening().ShowErrorDeferred(aText); };
}

void UnbindProjectMenu(TProjectMenu &aMenu, TPanelView *aView)
{
    // This hook belongs to the view but calls the menu, so it has to be emptied before the menu
    // goes.
    if (aView)
        aView->Hooks().OnProjectNameExit = nullptr;
    aMenu.OnBeforeProjectManager = nullptr;
    aMenu.OnHideToolWindows = nullptr;
    aMenu.OnShowProjectInspector = nullptr;
    aMenu.OnReopenPanel = nullptr;
    aMenu.OnMigratePanel = nullptr;
    aMenu.IsDuplicatePanel = nullptr;
    aMenu.OnPanelsFreed = nullptr;
    aMenu.ShowErrorDeferred = nullptr;
}
