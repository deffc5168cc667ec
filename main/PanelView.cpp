#include "main/PanelView.h"

#include "main/MainSession.h"
#include "main/MainWindowModel.h"

TPanelView::TPanelView(TPanelOpeningEnvironment aEnv)
    : fWindow(aEnv.Window), fOpening(aEnv, fHooks),
      fSelection(TTreeSelectionEnvironment{aEnv.Window, aEnv.Project, aEnv.Files, aEnv.Prompt, fOpening,
                                           aEnv.Inspector},
                 fHooks),
      fMigration(TPanelMigrationEnvironment{aEnv.Window, aEnv.Project, aEnv.Files, aEnv.Prompt, fOpening}, fHooks)
{
    fWindow.OnTreeSelection = [this](TProjectNode *) {
        if (!fOpening.Waiting())
            fSelection.SelectTreeNode();
    };
    fWindow.IsWaiting = [this] { return fOpening.Waiting(); };
    fWindow.SetCommand(QStringLiteral("PopUpChangePanelToQYXF"), [this] { fMigration.PanelMigration(false); });
    if (TMainSession *session = fWindow.Session())
        session->Host().OnPanelMigration = [this](bool aShowMessages) { fMigration.PanelMigration(aShowMessages); };
}

TPanelView::~TPanelView()
{
    fWindow.OnTreeSelection = nullptr;
    fWindow.IsWaiting = nullptr;
    fWindow.SetCommand(QStringLiteral("PopUpChangePanelToQYXF"), nullptr);
    if (TMainSession *session = fWindow.Session())
        session->Host().OnPanelMigration = nullptr;
}
