#pragma once
// TPanelView: the panel opening, the tree selection and the migration drivers of the main window
// made together and wired into its model: every tree selection runs SelectTreeNode (never while a
// please-wait box is open), the pop-up entry "PopUpChangePanelToQYXF" runs the type change, and so
// does the addressable link's panel-type check (the session host's PanelMigration). The form, the
// facia and the editors fill Hooks().
#include "main/PanelMigration.h"
#include "main/PanelOpening.h"
#include "main/PanelViewHooks.h"
#include "main/TreeSelection.h"

#include <functional>
#include <memory>

class TPanelView
{
public:
    // aEnv as the panel opening takes it; the model's hooks and commands are set here and cleared
    // when this object goes.
    explicit TPanelView(TPanelOpeningEnvironment aEnv);
    ~TPanelView();
    TPanelView(const TPanelView &) = delete;
    TPanelView &operator=(const TPanelView &) = delete;

    TMainWindowModel &Window() { return fWindow; }
    TPanelViewHooks &Hooks() { return fHooks; }
    TPanelOpening &Opening() { return fOpening; }
    TTreeSelection &Selection() { return fSelection; }
    TPanelMigration &Migration() { return fMigration; }
    // The inspector lets go of the panel objects it shows and is hidden (the project view shown or
    // closed, a deleted node): what the main window's wiring calls.
    void HideInspector();
    // The selected node shown again (a session has closed): TTreeSelection::ShowSelectedAgain.
    void ShowSelectedAgain() { fSelection.ShowSelectedAgain(); }

private:
    // The panel-status object reads and writes the open addressable panel's ".DLS" file.
    void BindPanelStatus();

    TMainWindowModel &fWindow;
    TKAVFiles &fFiles;
    TPanelViewHooks fHooks;
    TPanelOpening fOpening;
    TTreeSelection fSelection;
    TPanelMigration fMigration;
    // The inspector and the event-notification window let go of a panel object before it is freed.
    std::shared_ptr<std::function<void(TPanelBase &)>> fPanelGuard;
};
