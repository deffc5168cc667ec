#pragma once
// TFaciaModel: the presenter of the main window's panel facias (the six conventional page controls
// and the addressable page). It knows which facia is on show, turns every facia click and tab change
// into the node code it stands for (IFaciaTree::SelectPanelSubNode, the one road from the facia
// to the inspector), fills the dialer event lists of the conventional pages and the system-event list
// of the addressable page, puts property objects into the object inspector and shows help pages.
// The form (facia/forms/FaciaPages.h) draws what this holds and forwards each click as one call.
//
// Event lists: a KRO panel lists the event set its Dialer_Model chooses (KRODACT its own, PLMDACT the
// PLM set; any other value none), system-event texts with "_" as blanks, all texts translated; the
// "Restore" tab shows for KRODACT only. A PLM panel lists its one set.
#include "facia/FaciaTables.h"
#include "facia/FaciaTree.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

enum class TKAVClick;
class IHelpViewer;
class TObjectInspectorModel;
class TPanelBase;
class TPropBase;

// One list box of the facia: its rows and the property object each row carries. Fill numbers each
// filling of the list: a list filled again shows no row picked but ItemIndex, as a list emptied and
// filled does, also when its rows are the same as before.
struct TFaciaList
{
    QStringList Rows;
    QList<TPropBase *> Objects;
    int ItemIndex = -1;
    int Fill = 0;
};

// Where a dragged facia page goes: its new top-left corner, and whether an edge held it back (which
// ends the drag). aViewerWidth is the part of the client area the project viewer covers.
struct TFaciaDragStep
{
    QPoint TopLeft;
    bool Corrected = false;
};
TFaciaDragStep FaciaDragMove(const QRect &aPage, const QPoint &aOffset, const QRect &aClient, int aViewerWidth);

class TFaciaModel
{
public:
    // aEmbedTopic gives "its:" + the embedded-help path (KAVFiles.EmbbedTopic); aHelp may be null
    // (no help shown).
    TFaciaModel(IFaciaTree &aTree, IHelpViewer *aHelp, std::function<QString()> aEmbedTopic);

    // ---- The facia on show ----
    // Shows the facia of aPanel's type (its page control alone) and makes it the panel the facia
    // works on; refills its lists; the panel's banner lines go to the LCD lines (an addressable
    // brand front's display lines), and the banner's OnUpdateLCD becomes SetLCDText. Null hides
    // every page.
    void ShowPanel(TPanelBase *aPanel);
    TPanelBase *Panel() const { return fPanel; }
    TFacia Facia() const { return fFacia; }
    // Shows or hides the seven page controls together (the one on show keeps its facia).
    void ShowFaciaPages(bool aShow);
    bool PagesVisible() const { return fVisible; }
    bool PageVisible(TFacia aFacia) const;

    // ---- Clicks and tab changes of the facia on show ----
    void Click(TFaciaClick aClick, int aNumber = 0, bool aCtrl = false);
    // A click on a part of the addressable facia: the node of the open panel it stands for.
    void KAVClick(TKAVClick aClick, int aNumber = 0, bool aCtrl = false);
    bool MultiSelected() const { return fMultiSelected; }
    void TabChanged(TConvTab aTab);
    void DialerTabChanged(TDialerTab aTab);
    // pcKAV's page with that Tag became active.
    void KAVPageChanged(int aTag);
    // A KRO LCD line (1 or 2; the recording hook may take it) or a PLM display label (0): the banner
    // group into the inspector.
    void LCDClicked(int aLine);
    // NAC picture or panel aNAC of the addressable page: the group OnKAVNAC hands over goes into the
    // inspector (Ctrl adds), bound to the NAC's panel, and the inspector is shown.
    void KAVNACClicked(int aNAC, bool aCtrl);
    // The annunciator area of the addressable page: the "Annunciators" node.
    void AnnunciatorAreaClicked();
    // The Peripherals page of the panel on show: the modules now Present (ShowPeripherals).
    void ShowPeripherals();
    bool PeripheralVisible(const TPeripheral &aPeripheral) const;
    // The addressable devices page's loop group boxes 2 to 4: visible while the panel has more loops.
    bool LoopGroupVisible(int aLoop) const;

    // ---- Lists ----
    const TFaciaList &EventList(TDialerTab aTab) const;
    const TFaciaList &KAVEventList() const { return fKAVEvents; }
    void RefreshKROEventLists();
    void FillKAVEventList();
    bool RestoreTabVisible() const { return fRestoreVisible; }
    // A click on a dialer event list with these rows selected (or, with none, its current row).
    void EventListClicked(TDialerTab aTab, const QList<int> &aSelectedRows, int aItemIndex);
    void KAVEventListClicked(const QList<int> &aSelectedRows, int aItemIndex);
    // The KRO restore tab and node: "Restore" for KRODACT, hidden and empty for PLMDACT.
    void SetRestoreTabByDialer();
    void SetRestoreTabText(const QString &aText);

    // ---- The inspector ----
    TObjectInspectorModel *Inspector = nullptr;
    // Multi: added to the shown objects (refused: every tree node unselected, a beep, False);
    // otherwise shown alone. Then bound to the facia control aControl.
    bool ShowPropInInspector(bool aMulti, const QString &aControl, TPropBase *aProp);
    // The inspector refused an object added to a multi-selection: every tree node unselected (the
    // tree's multi-selection and the window's, OnUnselectTree) and the beep.
    void MultiSelectRefused();
    // The objects of the selected rows (or of the item index) into the inspector, bound to the list
    // box aBox when it shows one, then the inspector window hidden and shown again.
    void ShowListProps(const TFaciaList &aList, const QList<int> &aSelectedRows, int aItemIndex,
                       const QString &aBox);
    void ShowHelp(const QString &aTopic);
    void ShowHelp(const QString &aFolder, const QString &aTopic);

    // ---- The "HLB Series Sensors" check box of the addressable devices page ----
    // Ticked while the alternative sensor series is in use: the program's flag, which a panel read
    // also sets. While it is ticked the tree's "Map" node opens no loop map.
    bool HLBSensors() const { return fHLBSensors && *fHLBSensors; }
    // The box toggled: the flag set, then the device catalogue loaded again for the series (a load
    // that fails is reported through OnError and the flag goes back).
    void SetHLBSensors(bool aOn);
    // The flag and the reload (set once by the window's model).
    void BindHLBSensors(bool *aFlag, std::function<void(bool aOn)> aReload);

    // ---- LCD lines and the modem light ----
    // The LCD line aIndex (1 or 2) shows aText (the banner's OnUpdateLCD).
    void SetLCDText(int aIndex, const QString &aText);
    // The LCD lines show the banner lines of the panel on show as its document holds them now (after
    // the document was opened anew, which tells the facia nothing).
    void ShowLCDLines();
    QString LCDText(int aIndex) const;
    // One tick of the modem light (1000 ms): the picture to show, 0 … 3, cycling.
    int NextModemImage();
    int ImageCnt() const { return fImageCnt; }
    void ResetModemLight() { fImageCnt = 1; }

    // ---- What the window does for the facia ----
    std::function<void()> OnChange;
    std::function<void(const QString &aControl)> OnBindInspector;
    std::function<void()> OnShowInspector;
    std::function<void()> OnUnselectTree;
    std::function<void()> OnHideEventWindow;
    // A row of the system-event list was clicked: its event object (the notification window shows
    // its rows).
    std::function<void(TPropBase *aEvent)> OnKAVEventSelected;
    // The NAC click: the facia shows the "NACs" tab and hands NAC group aNAC over (null: none).
    std::function<TPropBase *(int aNAC)> OnKAVNAC;
    // The "Device Configuration" button (the devices window fills it).
    std::function<void()> OnDeviceConfiguration;
    // The Devices tab's "Map" button (the loop map fills it).
    std::function<void()> OnDevicesMap;
    // The Events tab's "Multi-Select Event Notifications" button, with the list's current row (-1:
    // none); true when the multi-select window ended with OK (the notification grid is repainted).
    std::function<bool(int aRow)> OnEventsMultiSelect;
    // An error to show (the catalogue reload of the sensor series).
    std::function<void(const QString &aText)> OnError;
    // An LCD line clicked (line 1 or 2, and its label's name "fcLabel<facia>Line<n>"): true when a
    // training macro being recorded took the click; otherwise the banner shows.
    std::function<bool(int aLine, const QString &aLabel)> OnRecordLCD;

private:
    void BindLCDLines();
    void Select(int aCode, bool aAdd);
    void Changed();
    void FillConvList(TDialerTab aTab);
    TFaciaList &List(TDialerTab aTab);
    // aList emptied for its next filling.
    void Empty(TFaciaList &aList);

    IFaciaTree &fTree;
    IHelpViewer *fHelp;
    std::function<QString()> fEmbedTopic;
    TPanelBase *fPanel = nullptr;
    TFacia fFacia = TFacia::KROA;
    bool fHasFacia = false;
    bool fVisible = false;
    bool fMultiSelected = false;
    bool fRestoreVisible = false;
    std::array<TFaciaList, 4> fLists; // System, IDC, NAC, Restore
    TFaciaList fKAVEvents;
    QStringList fPresentModules;
    std::array<QString, 2> fLCD;
    bool *fHLBSensors = nullptr;
    std::function<void(bool)> fReloadCatalogue;
    int fImageCnt = 1;
    int fFills = 0;
};
