#pragma once
// TMenuStateModel: every visible, enabled and caption decision of the main window's menus, pop-up
// menu, addressable facia tabs and communication buttons, by edition, by the logged-on user's role,
// by the family of the open panel and by the kind of the selected tree node. The window names its
// menu items, buttons and tabs with the names below and renders Item(name) for each (unknown names
// are left alone); nothing else decides these states.
//
// Items start in their start state (ItemNames() in menu order): every item visible and enabled but
// the conventional add entries, the project delete, "Create From Template", the template entries,
// the Configure menu, the firmware transfer and the training entries, as the window is made.
#include "property_model/PropertyType.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>

struct TMenuItemState
{
    QString Caption;
    bool Visible = true;
    bool Enabled = true;
    bool operator==(const TMenuItemState &) const = default;
};

// The family of the open configured panel: conventional KRO (TConvPanel), the other conventional
// models (TPLMPanel), addressable (TKAVPanel), or none open.
enum class TPanelFamily { pfNone, pfConv, pfPLM, pfKAV };
TPanelFamily PanelFamilyOf(TPanelType aType);

// What the selected tree node is, by its selected-image index: 0 project, 1 region, 2 site, anything
// else a panel or a sub-node; tnNone without a selected node.
enum class TTreeNodeKind { tnNone, tnProject, tnRegion, tnSite, tnPanelOrSubNode };
TTreeNodeKind TreeNodeKindOfImage(int aSelectedImageIndex);

class TMenuStateModel
{
public:
    // The menu's start state, then the edition's settings of the window's creation: the releasing report
    // hidden in KAV_QYX and KAV_WRT, and the brand tab of the addressable facia.
    explicit TMenuStateModel(TChannel aChannel);

    TChannel Channel() const { return fChannel; }
    // The state of a named item; a name outside ItemNames() reads as an item's default state
    // (visible, enabled, no caption).
    TMenuItemState Item(const QString &aName) const;
    bool Visible(const QString &aName) const { return Item(aName).Visible; }
    bool Enabled(const QString &aName) const { return Item(aName).Enabled; }
    QString Caption(const QString &aName) const { return Item(aName).Caption; }
    static const QStringList &ItemNames();

    // The Add Panel entries' edition settings: the addressable entries visible in the editions 3 to 6
    // (the middle one never), the conventional ones never; captions of Tags 6 to 8 and 9 to 11 by
    // edition (the popup twins likewise, with "Migrate to " and the third model in 3 to 5).
    void SetAddPanelCaptions();
    void SetPopupAddPanelCaptions();
    // Communication menus by panel family, then project, configure and communication items by role.
    void SetMenusForPanelAndRole(TPanelFamily aFamily, TAuthority aRole);
    // Management for Administrator; delete for Administrator and Owner; the popup add entries as
    // Configure; the popup migrate entry for Administrator.
    void SetManagementMenus(TAuthority aRole);
    // Configure's separator and Delete hidden (deleting goes through the tree's pop-up menu).
    void HideConfigureDelete();
    // Report and tool items by panel family; the Releasing Report for an addressable panel only
    // (and never once hidden for the run).
    void SetPanelReportMenus(TPanelFamily aFamily);
    // The Releasing Report hidden for the rest of the run (the editions without releasing, a panel
    // migrated to the model without it).
    void HideReleasingReport();
    // After a logon with existing users: Reports > System for an Administrator only.
    void SetSystemReportsForRole(TAuthority aRole);
    // The Configure entries and the two template entries of the Project menu that fit the node.
    void UpdateConfigureMenu(TTreeNodeKind aNode, TAuthority aRole);

    // The Configure menu on or off (closing the project view turns it off).
    void SetConfigureEnabled(bool aEnabled);
    // One item shown or hidden, enabled or disabled, or captioned (the panel opening's and the
    // migration's single settings: the migrate entry, Tools, the Releasing Report, "Connect"; the
    // session's controls). OnChange runs only when the item changed: the session sets its controls
    // again at every step of a read, and each change renders the whole window.
    void SetItemVisible(const QString &aName, bool aVisible);
    void SetItemEnabled(const QString &aName, bool aEnabled);
    void SetItemCaption(const QString &aName, const QString &aCaption);
    // A project opened: the project report, Save and Save As enabled. Closed: those, the panel
    // reports and Tools disabled, and Save and Save As stay so whatever the role allows until a
    // project is opened again.
    void SetProjectOpen(bool aOpen);
    // The tree's pop-up entries for the clicked node (the "Change Panel to" entries hidden): adds by
    // node kind, Create From Template for an Administrator on containers, Save As Template for an
    // Administrator or Owner on panels, the event exports on an addressable panel (the all-events
    // export only once its window is wired in: aAllEventsExport).
    void SetPopupMenu(TTreeNodeKind aNode, TAuthority aRole, bool aAddressablePanel,
                      bool aAllEventsExport = false);
    // Entries whose windows are not part of the program yet stay hidden: the all-events CSV export.
    void HideUnwiredProjectEntries();

    // The brand tab of the addressable facia of this edition (the only one visible); empty in 0 to 2.
    QString EditionPanelTab() const;
    // The tab ShowEditionPanelTab made active (empty until then, and in editions 0 to 2).
    const QString &ActivePanelTab() const { return fActiveTab; }
    void ShowEditionPanelTab();
    // Counts the ShowEditionPanelTab calls: the window makes the tab active once for each, so a
    // tab the user picked afterwards stays on show through later refreshes.
    int ActivePanelTabRequests() const { return fActiveTabRequests; }

    // The panel type an Add Panel entry of aTag (3 to 11) adds in aChannel; none where the entry adds
    // no type of its own.
    static std::optional<TPanelType> AddPanelType(int aTag, TChannel aChannel);
    // The Add Panel entry names of the main menu and of the pop-up menu for aTag (3 to 11).
    static QString AddPanelItem(int aTag);
    static QString PopupAddPanelItem(int aTag);

    // Called after every change.
    std::function<void()> OnChange;

private:
    void Set(const QString &aName, std::optional<bool> aVisible, std::optional<bool> aEnabled);
    void SetCaption(const QString &aName, const QString &aCaption);
    void Changed();
    // Changed() when aName's state is no longer aBefore.
    void ChangedFrom(const QString &aName, const TMenuItemState &aBefore);
    void SetAddCaptions(bool aPopup);

    TChannel fChannel;
    bool fProjectOpen = false;
    bool fReleasingHidden = false;
    std::map<QString, TMenuItemState> fItems;
    QString fActiveTab;
    int fActiveTabRequests = 0;
};
