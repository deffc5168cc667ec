#pragma once
// TTreeSelection: what a selection in the project tree shows (the main window's SelectTreeNode).
// Every selection ends here: the inspector's pending value is taken in, the project is saved, and
// the node's object is shown: the project, region or site object, or a part of a panel. For a panel
// part the panel is shown (TPanelOpening::DisplayPanel, opened when needed) and the node's property
// group goes into the inspector, bound to the facia control that pictures it, or a help page is
// shown instead. The actions are tables by node code: the project, region and site codes, the
// conventional codes formed from the panel node code k (3 to 8), and the addressable codes.
//
// A project, region or site node ends a session of the panel on show without asking (another panel
// asks first: TPanelOpening::ConfirmDisconnectBeforeSwitch): the operation under way is told as
// stopped, and a conventional read is put back into its panel before the panel is saved.
//
// A panel that does not open (its file missing or unreadable) leaves the node chosen before
// selected and shown again, its panel opened again; the project when that one fails too.
//
// A project that cannot be saved is reported once through the deferred error box and the panel
// node texts are refreshed from the project; the edits stay in memory. Operators and visitors see
// every value of the shown object disabled.
#include "main/NodeNumbers.h"
#include "main/PanelViewHooks.h"
#include "property_model/PropertyType.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class TConvPanel;
class TKAVFiles;
class TKAVPanel;
class TMainWindowModel;
class TObjectInspectorModel;
class TPanelBase;
class TPanelOpening;
class TPLMPanel;
class TPropBase;
class TPropProject;
class TPropRegion;
class TPropSite;
class TUserPrompt;
struct TProjectNode;

struct TTreeSelectionEnvironment
{
    TMainWindowModel &Window;
    TPropProject &Project;
    TKAVFiles &Files;
    TUserPrompt &Prompt;
    TPanelOpening &Opening;
    TObjectInspectorModel *Inspector = nullptr;
};

class TTreeSelection
{
public:
    TTreeSelection(TTreeSelectionEnvironment aEnv, TPanelViewHooks &aHooks);
    ~TTreeSelection();
    TTreeSelection(const TTreeSelection &) = delete;
    TTreeSelection &operator=(const TTreeSelection &) = delete;

    // Shows the tree's current selection (the tree's change and click handlers, SelectPanelNode, a
    // deleted node, the end of "Status / Diagnostic").
    void SelectTreeNode();
    // The selected node shown again, as a click on it shows it (a session has closed and the tool
    // windows are back); a node whose selection opens a window (an editor, the loop-device window,
    // the loop map) is shown as its panel node. Nothing while no project is on show, and nothing
    // while a selection is being shown.
    void ShowSelectedAgain();
    // Every panel node's text (codes 3 to 11) from its project entry's "ItemName"; sub-nodes keep
    // theirs. The selection is as before afterwards, and no selection runs meanwhile.
    void RefreshPanelNodeNames();
    // An open panel object is about to be freed: the inspector is emptied and the event-notification
    // window hidden and emptied, so neither keeps an object of it.
    void ReleasePanelObjects();
    // The class-A partner of zone aZone locked: every property but "Description" disabled.
    void LockClassAPartnerKRO(int aZone);
    void LockClassAPartnerPLM(int aZone);
    // The event-notification window over aNotifications (cleared first when the inspector shows
    // one object), with help prefix aHelpPrefix.
    void ShowEventNotification(const QList<TPropBase *> &aNotifications, const QString &aHelpPrefix);
    // The event-notification window over the notifications of the addressable panel's system event
    // aEvent (a row of the Events tab's list), with help prefix "System_Event"; nothing for an object
    // that is not an event.
    void ShowSystemEventNotifications(TPropBase *aEvent);

    // The stored type of the selected node's panel ("PANELTYPE").
    TPanelType PanelType() const { return fPanelType; }
    TPropRegion &PropRegion() { return *fPropRegion; }
    TPropSite &PropSite() { return *fPropSite; }

    // A table of actions: one per node code (the conventional ones formed from the panel code).
    struct TAction;

private:
    void ShowNode(TProjectNode &aNode, int aCode);
    void ShowContainer(int aCode, TProjectNode &aNode);
    bool ShowConvNode(int aCode, int k);
    bool ShowKAVNode(int aCode);
    // The "Events" node: the system-event list filled again, its tab on show, the picked row's event
    // in the inspector and its notifications in the event-notification window, the list focused.
    void ShowKAVEvents();
    void SaveProject();
    void DisableForRole();
    // The panel of the selected node did not open: the node chosen before is selected and shown.
    void GoBack();

    // Common actions.
    void Inspect(TPropBase *aProp);
    void Bound(TPropBase *aProp, const QString &aControl, bool aMulti);
    // The inspector emptied and hidden, its help pane showing aTopic.
    void Help(const QString &aTopic);
    // Only the help pane shows aTopic; what the inspector shows stays.
    void HelpPane(const QString &aTopic);
    void List(const QString &aBox, const QList<TPropBase *> &aList);
    void Tab(const QString &aTab, const QString &aInner = {});
    void BackToPanel();
    void HideInspector();

    void ZoneRules(int aZone, TPanelType aModel);
    void NACRule(int aNAC, TPanelType aModel);

    TTreeSelectionEnvironment fEnv;
    TPanelViewHooks &fHooks;
    std::unique_ptr<TPropRegion> fPropRegion;
    std::unique_ptr<TPropSite> fPropSite;
    TPanelType fPanelType = KROA;
    bool fGoingBack = false;
    bool fStayed = false; // the user stayed with a panel whose files could not be written
};
