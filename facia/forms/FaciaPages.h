#pragma once
// The main window's facias: the six conventional page controls (pcKROA … pcPLMC) and the facia tabs
// of the addressable page control pcKAV, all children of the client area; the modem picture and its
// light. A thin form over TFaciaModel: Refresh() renders it, and every click, tab change and list
// click is one model call. The control tables (BuildFaciaControlArrays) reference controls by the
// names facia/FaciaTables.h gives; nothing is freed through a table.
//
// Dragging: a mouse press on a facia panel starts dragging its page control, which then follows the
// mouse inside the client area; an edge that holds it back ends the drag, as do a mouse release, a
// change of the addressable page and the drawing of an owner-drawn tab. The modem picture (and the
// remote-module pictures of group 1 on the KROA peripherals page) move freely.
#include "facia/FaciaTables.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>

#include <array>
#include <functional>
#include <map>
#include <vector>

enum class TKAVClick;
class QLabel;
class QListWidget;
class QTabWidget;
class QTimer;
class QWidget;
class TFaciaModel;
class TFaciaPageControl;

// The rows picked in the list box aBox, in order, when it has more than one; otherwise none (its
// current row is the one picked).
QList<int> PickedRows(const QListWidget &aBox);

class TFaciaPages final : public QObject
{
public:
    // aClient: the client area less the project viewer (the pages' parent); aKAV: the addressable
    // page control with its brand tabs. aModemShown: a conventional edition (the modem picture shows).
    TFaciaPages(TFaciaModel &aModel, QWidget *aClient, QTabWidget *aKAV, bool aModemShown);
    ~TFaciaPages() override;

    // A page is built when a panel of its kind is first shown (or a table or page of it is asked
    // for): a conventional facia's page control, or the addressable tabs of every brand at once (in
    // the addressable editions these are built with this object). Its pictures follow the last
    // language given and its controls join the tables.
    void Ensure(TFacia aFacia);
    // The pictures by UI language (of the pages built, and of those built later), then the control
    // tables.
    void LoadFaciaPictures(TLanguage aLanguage);
    void BuildFaciaControlArrays();
    void Refresh();

    // The page control of a conventional facia; null for a brand facia.
    TFaciaPageControl *Page(TFacia aFacia) const;
    // A control table's entry; null where the table has none.
    QWidget *TableEntry(TFaciaTable aTable, TPanelType aType, int aIndex = 0) const;
    const QList<QWidget *> &PageTable(TFaciaPageTable aTable, TFacia aFacia) const;
    // The event list box of a conventional facia's dialer tab.
    QListWidget *EventListBox(TFacia aFacia, TDialerTab aTab) const;

    // The modem light (TimerModemLight, 1000 ms), started and stopped by the dialer commands.
    QLabel *Modem() const { return imgModem; }
    QTimer *ModemLight() const { return TimerModemLight; }
    // The clock of the addressable brand pictures (TimerClockTimer, 1000 ms): one tick writes the
    // date and time of the brand on show into its date-time label.
    void ClockTick();
    void StartModemLight();
    void StopModemLight();
    void ModemLightTick();

    bool Dragging() const { return fQELTDrag; }
    // The facia pages fill the client area right of and below their top left corner, down to its foot
    // or, while the window docked at its foot (the event-notification window, SetFootWindow) is shown,
    // down to that window. In a small client area they are no smaller than kLeastPage: their tabs
    // scroll, and so do the controls on each tab (facia/forms/FaciaSheet.h).
    static constexpr QSize kLeastPage{300, 200};
    void FitPages();
    // aFoot lies at the client area's foot when shown; the pages make room for it while it is shown,
    // and take the room back when it is hidden.
    void SetFootWindow(QWidget *aFoot);
    // The KRO page controls draw their own tabs from logon on.
    void SetKROOwnerDraw(bool aOwnerDraw);

protected:
    bool eventFilter(QObject *aWatched, QEvent *aEvent) override;

private:
    // FaciaConvPage.cpp
    TFaciaPageControl *BuildConvPage(TFacia aFacia);
    QWidget *BuildPanelTab(TFacia aFacia, QWidget *aParent);
    QWidget *BuildDialerTab(TFacia aFacia, QWidget *aParent);
    QWidget *BuildPeripheralsTab(TFacia aFacia, QWidget *aParent);
    // FaciaKAVPage.cpp
    void BuildKAVTabs();
    void BuildBrandFacia(TFacia aBrand);

    // A clickable facia part: a press selects what FaciaClickTarget says (and may start a drag).
    void Bind(QWidget *aWidget, TFaciaClick aClick, int aNumber = 0);
    // A part of the addressable facia: a left click selects its node (KAVClickTarget).
    void BindKAV(QWidget *aWidget, TKAVClick aClick, int aNumber = 0);
    // A facia panel the page is dragged by.
    void BindDrag(QWidget *aWidget);
    // An event list box: a row picked by a click, or moved to by the keys, calls aPicked with the
    // rows picked (PickedRows) and the current row.
    void BindListPicks(QListWidget *aBox, std::function<void(const QList<int> &aRows, int aItemIndex)> aPicked);
    void BindPhoneDrag(QWidget *aWidget);
    QWidget *Find(const QString &aName) const;
    void RefreshLists();
    void RefreshPeripherals();
    void EndDrag() { fQELTDrag = false; }
    void FitPage(QWidget &aPage) const;

    TFaciaModel &fModel;
    QWidget *pnlClient;
    QTabWidget *pcKAV;
    bool fModemShown;
    std::map<TFacia, TFaciaPageControl *> fPages;
    std::map<TFacia, TFaciaPageControl *> fDialerPages;
    std::map<std::pair<TFacia, TDialerTab>, QListWidget *> fEventLists;
    QListWidget *lbKAVEvents = nullptr;
    // The control tables: [table][type][index].
    std::map<TFaciaTable, std::array<std::array<QWidget *, 10>, 23>> fTables;
    std::map<std::pair<TFaciaPageTable, TFacia>, QList<QWidget *>> fPageTables;
    QPointer<QWidget> fFoot;
    QLabel *imgModem = nullptr;
    QTimer *TimerModemLight = nullptr;
    QTimer *TimerClockTimer = nullptr;
    bool fQELTDrag = false;
    QPoint fQELTPos;
    QWidget *fDragPage = nullptr;
    bool fPhoneDrag = false;
    QPoint fPhonePos;
    bool fRendering = false;
    bool fKAVBuilt = false;
    bool fKROOwnerDraw = true;
    TLanguage fLanguage;
};
