#pragma once
// What the main window's panel opening and tree selection ask of the parts around them: the facia
// pages and their controls, the communication windows, the modal editors and the form itself. The
// running program fills every hook (an edition without a part fills its hooks with what that
// edition does: nothing) and checks the whole table at start-up with the window's wiring
// (TProgramWindows::Wire): a hook left empty stops the start-up, named by Missing(). Presenters made
// without the program (tests of one part) skip an empty hook (a query answers its default).
//
// Control and tab names are the window's component names ("tsKAVCMS", "pnlIDC1", ...): a hook that
// gets one finds the child of that name on the facia page on show.
#include "property_model/PropertyType.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class TKAVPanel;
class TPanelBase;
class TPropBase;

struct TPanelViewHooks
{
    // ---- The facia pages and their controls ----
    // Every facia page hidden, then aPage ("pcKROA" … "pcPLMC", "pcKAV") shown at the top left of the
    // client area; the inspector placed right of it; in the editions 0 to 2 the modem picture shown.
    std::function<void(const QString &aPage)> ShowFirstPage;
    // The help topic of the facia (the panel family's help sub-folder + topic, or a full topic for the
    // embedded help).
    std::function<void(const QString &aTopic)> ShowHelp;
    // The conventional facia's dialer tab is to come back when the panel of aType is shown again.
    std::function<void(TPanelType aType)> SetRestoreTabByDialer;
    // Tab aTab of the facia page on show active; aInner: the tab of the "Dialer" tab's inner page
    // control (empty: none).
    std::function<void(const QString &aTab, const QString &aInner)> ShowTab;
    // The objects in the inspector, bound to the facia control aControl (multi: the facia's
    // multi-select flag is used), then the inspector shown.
    std::function<void(const QList<TPropBase *> &aProps, const QString &aControl, bool aMulti)> ShowPropInInspector;
    // Of the objects aList of list box aBox's rows, those of the rows picked in the box (or of its
    // current row) in the inspector, bound to the box; then the inspector shown.
    std::function<void(const QString &aBox, const QList<TPropBase *> &aList)> ShowListProps;
    // The facia control aControl takes the keyboard focus.
    std::function<void(const QString &aControl)> FocusControl;
    // The conventional facia's peripherals of the panel of aType.
    std::function<void(TPanelType aType)> ShowPeripherals;
    // The KRO facia's event lists follow the dialer model.
    std::function<void()> RefreshKROEventLists;
    // The zone's IDC/NAC interlocks applied to zone aZone for property aProp.
    std::function<void(int aZone, const QString &aProp)> ApplyIDCNACLinks;
    // A conventional panel of aType was opened: the facia binds its update events (zones, NACs, panel
    // group) and its LCD lines.
    std::function<void(TPanelBase &aPanel, TPanelType aType)> BindConvPanel;
    // The addressable panel was opened: its panel group's update event and the facia pictures bound.
    std::function<void(TKAVPanel &aPanel)> BindKAVPanel;
    // The addressable facia set up for the panel on show: NAC pictures 3 and 4, status LEDs, the
    // connection-method radio group (without its click), IP-account pictures, loop options view.
    std::function<void(TKAVPanel &aPanel)> PrepareKAVFacia;
    // The addressable facia's connection method: item aItem selected with its click (Modem 0, COM
    // Port / USB 1, TCP/IP 2), or, for -1, shown for the panel's connection type without a click.
    std::function<void(int aItem)> SelectConnectionMethod;
    // The event-notification window: hidden, or cleared (aClear), given the objects with the help
    // prefix and shown at the bottom left of the client area.
    std::function<void()> HideEventNotification;
    // Hidden and emptied: it keeps no object of a panel that goes.
    std::function<void()> ReleaseEventNotification;
    std::function<void(const QList<TPropBase *> &aNotifications, const QString &aHelpPrefix, bool aClear)>
        ShowEventNotification;

    // ---- The object inspector window (its model is the presenter's) ----
    // Shown or hidden; shown at the origin of the client area (the project, region and site nodes).
    std::function<void(bool aShow)> ShowInspector;
    std::function<void()> ShowInspectorAtOrigin;
    // Its help pane shows aTopic ("its:" + the embedded-help base + topic + ".HTM").
    std::function<void(const QString &aTopic)> ShowInspectorHelp;
    // Bound to the facia control aControl (the picture or panel the shown object belongs to).
    std::function<void(const QString &aControl)> BindInspectorControl;
    // The project's name left the inspector's name row while the project node is on show: the
    // project menu's rename of the open project; true when it happened.
    std::function<bool(QString &aOldName, QString &aNewName)> OnProjectNameExit;

    // ---- Communication ----
    // The conventional communication window takes the open panel (null: none).
    std::function<void(TPanelBase *aPanel)> SetCommPanel;
    // The communication controls switched (the connection control's EnableCommunicationGUI).
    std::function<void(bool aEnable)> EnableCommunicationGUI;
    // The communication-status window hidden.
    std::function<void()> HideCommStatus;

    // ---- Modal editors (each returns when its window closed) ----
    std::function<void()> OpenZoneEditor;
    std::function<void()> OpenCorrelationEditor;
    std::function<void()> OpenUserKeyEditor;
    // The loop-device window; IsDeviceConfigurationOpen says whether it is already open.
    std::function<void()> ShowDeviceConfigurationForm;
    std::function<bool()> IsDeviceConfigurationOpen;
    // The loop map over the diagnostics loop-status file of the panel.
    std::function<void(const QString &aLoopStatusFile)> ShowMapWindow;

    // ---- The form ----
    // The please-wait box: shown (painted before the work starts; user input is held back until it
    // closes) or closed.
    std::function<void(const QString &aTitle)> ShowWaiting;
    std::function<void()> CloseWaiting;
    // A panel's name left the inspector's name row (the rename of the addressable panel page); the
    // inspector's exit-name event while a panel is on show.
    std::function<bool(QString &aOldName, QString &aNewName)> OnPanelNameExit;

    // The names of the hooks left empty, in the order above.
    QStringList Missing() const;
};
