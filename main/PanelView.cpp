/*
 * Connects the window model's events to three drivers, for opening panels, selecting tree nodes
 * and changing a panel's type, which share one hook table. A tree selection passes through the
 * selection driver first, and the panel-status object is then pointed at the file of the panel on
 * show. The callbacks capture this object, so the destructor clears them.
 */
#include "main/PanelView.h"

#include "main/MainSession.h"
#include "facia/FaciaModel.h"
#include "main/MainWindowModel.h"
#include "diagnostics/uDiagnostics_SystemStatus.h"
#include "foundation/KAVFiles.h"
#include "foundation/QeltError.h"
#include "panels/KAVPanel.h"

// Members are built in the order the class declares them: the hook table, then the opening driver,
// which the other two receive.
TPanelView::TPanelView(TPanelOpeningEnvironment aEnv)
    : fWindow(aEnv.Window),
      fFiles(aEnv.Files),
      fOpening(aEnv, fHooks),
      fSelection(TTreeSelectionEnvironment{aEnv.Window, aEnv.Project, aEnv.Files, aEnv.Prompt, fOpening,
                                           aEnv.Inspector},
                 fHooks),
      fMigration(TPanelMigrationEnvironment{aEnv.Window, aEnv.Project, aEnv.Files, aEnv.Prompt, fOpening}, fHooks)
{
    fWindow.OnTreeSelection = [this](TProjectNode *) {
        // A selection made while waiting is dropped, not queued.
        if (fOpening.Waiting())
            return;
        fSelection.SelectTreeNode();
        BindPanelStatus();
    };
    fWindow.IsWaiting = [this] { return fOpening.Waiting(); };
    // The event-notification window follows the system-event list and leaves with its page.
    fWindow.Facia().OnKAVEventSelected = [this](TPropBase *aEvent) {
        fSelection.ShowSystemEventNotifications(aEvent);
    };
    fWindow.Facia().OnHideEventWindow = [this] {
        // Tested at call time, because Hooks() may be filled after this constructor has run.
        if (fHooks.HideEventNotification)
            fHooks.HideEventNotification();
    };
    fWindow.SetCommand(QStringLiteral("PopUpChangePanelToQYXF"), [this] { fMigration.PanelMigration(false); });
    if (TMainSession *session = fWindow.Session()) {
        session->Host().OnPanelMigration = [this](bool aShowMessages) {
            fMigration.PanelMigration(aShowMessages);
        };
        session->Host().OnMayChangePanelType = [this] { return fWindow.MaySave(); };
    }
    // The inspector and the event-notification window show the configured panel's objects: they let
    // go when that panel goes, and keep what they show when a companion goes.
    fPanelGuard = fWindow.GuardPanel([this](TPanelBase &aGoing) {
        if (&aGoing == fWindow.Panel())
            fSelection.ReleasePanelObjects();
    });
}

void TPanelView::HideInspector()
{
    fSelection.ReleasePanelObjects();
    if (fHooks.ShowInspector)
        fHooks.ShowInspector(false);
}

TPanelView::~TPanelView()
{
    fWindow.OnTreeSelection = nullptr;
    fWindow.IsWaiting = nullptr;
    fWindow.Facia().OnKAVEventSelected = nullptr;
    fWindow.Facia().OnHideEventWindow = nullptr;
    fWindow.SetCommand(QStringLiteral("PopUpChangePanelToQYXF"), nullptr);
    if (TMainSession *session = fWindow.Session()) {
        session->Host().OnPanelMigration = nullptr;
        session->Host().OnMayChangePanelType = nullptr;
    }
}

void TPanelView::BindPanelStatus()
{
    // The cast gives null both for no panel and for a panel of another family.
    auto *panel = dynamic_cast<TKAVPanel *>(fWindow.Panel());
    if (!panel || !TPanelStatus::Exists())
        return;
    try {
        TPanelStatus::Instance().SetFileName(fFiles.GetDiagLoopStatusFileName(panel->PanelName()));
    } catch (const EQeltError &e) {
        // A file name that cannot be had is reported through the opening driver; the selection
        // itself stands.
        fOpening.ShowErrorDeferred(e.Message());
    }
}
