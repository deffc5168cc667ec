/*
 * Builds the facia pages on demand, renders the model into them and turns mouse input on them into
 * model calls. Ensure builds a conventional page, or the addressable tabs together, then loads the
 * pictures and rebuilds the control tables from object names. Refresh copies model state into the
 * widgets with fRendering set, so that signal handlers do not send it back. The Bind methods store
 * what a widget means in dynamic properties, and the one eventFilter reads them on each press.
 * TableEntry, PageTable and EventListBox call Ensure first, so a lookup can itself build a page.
 */
#include "facia/forms/FaciaPages.h"

#include "facia/KAVPanelPage.h"

#include "foundation/StringResource.h"
#include "facia/FaciaModel.h"
#include "facia/forms/FaciaPictures.h"
#include "facia/forms/FaciaTabs.h"

#include <QApplication>
#include <QDateTime>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>

namespace {

// The dynamic properties a facia part carries.
constexpr const char *kFill = "faciaFill"; // a list box: the filling of its list it shows
// Holds a TFaciaClick as an int. A widget without the property gives an invalid QVariant, which is
// how eventFilter tells unbound from click 0.
constexpr const char *kClick = "faciaClick";
// Shared by Bind and BindKAV, so a widget bound through both would keep the number of the later
// call.
constexpr const char *kNumber = "faciaNumber";
// Holds a TKAVClick. eventFilter tests it ahead of the other meanings of a press, and it ends the
// handling there.
constexpr const char *kKAVClick = "faciaKAVClick";
constexpr const char *kDrag = "faciaDrag";
constexpr const char *kPhone = "faciaPhoneDrag";

// Touches the box only where it differs from aList, since refilling loses the selection. Refresh
// can therefore run often without disturbing the rows a user has picked.
void RenderList(QListWidget *aBox, const TFaciaList &aList)
{
    if (!aBox)
        return;
    QStringList shown;
    for (int i = 0; i < aBox->count(); ++i)
        shown << aBox->item(i)->text();
    // A list filled again drops the rows picked in it, as one emptied and filled does.
    if (shown != aList.Rows || aBox->property(kFill).toInt() != aList.Fill) {
        // The Fill number forces this even when the texts are equal, so a list filled again with
        // the same rows still drops its picks. A box not yet filled reads as Fill 0.
        aBox->clear();
        aBox->addItems(aList.Rows);
        aBox->setProperty(kFill, aList.Fill);
    }
    // A negative index clears both the current row and the selection. Otherwise the row is moved
    // only while at most one is selected, because ClearAndSelect would collapse a multiple
    // selection into one row.
    if (aList.ItemIndex < 0)
        aBox->setCurrentRow(-1, QItemSelectionModel::Clear);
    else if (aBox->currentRow() != aList.ItemIndex && aBox->selectedItems().size() <= 1)
        aBox->setCurrentRow(aList.ItemIndex, QItemSelectionModel::ClearAndSelect);
}

} // namespace

// Gives an empty list for zero or one selected row, so callers must take a single pick from the
// current row. Rows come back ascending whatever the order of picking: rows 5 and then 2 give 2,
// 5.
QList<int> PickedRows(const QListWidget &aBox)
{
    QList<int> rows;
    for (const QModelIndex &index : aBox.selectionModel()->selectedRows())
        rows << index.row();
    if (rows.size() < 2)
        return {};
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The order matters. fLanguage is set before Ensure can load pictures with it, and the timers, the
// modem picture and the owner-draw flag are in place before the closing Refresh, which builds the
// page the model shows first.
TFaciaPages::TFaciaPages(TFaciaModel &aModel, QWidget *aClient, QTabWidget *aKAV, bool aModemShown)
    : QObject(aClient),
      fModel(aModel),
      pnlClient(aClient),
      pcKAV(aKAV),
      fModemShown(aModemShown),
      fLanguage(GetCurrentLanguage())
{
    // The conventional pages are built when a panel of their kind is first shown (Ensure). The
    // addressable tabs are built now in the addressable editions: the windows made at start-up (the
    // communication page, the panel pages) take their places in them.
    BindDrag(pcKAV);
    // Editions without the modem picture are the addressable ones. QYX stands for the whole group
    // here, as any brand makes Ensure build the tabs of them all.
    if (!fModemShown)
        Ensure(TFacia::QYX);

    // Made even where it stays hidden, so later code can use the pointer. It is a child of the
    // client and not of a page, and so stays put when pages change.
    imgModem = new QLabel(pnlClient);
    imgModem->setObjectName(QStringLiteral("imgModem"));
    imgModem->setPixmap(FaciaModemPicture(0));
    imgModem->setGeometry(QRect(QPoint(640, 8), imgModem->pixmap().size()));
    imgModem->setVisible(fModemShown);
    BindPhoneDrag(imgModem);
    // Only set up here; it begins to run with StartModemLight. The clock timer below runs from the
    // start, and its ticks return early while pcKAV is hidden.
    TimerModemLight = new QTimer(this);
    TimerModemLight->setObjectName(QStringLiteral("TimerModemLight"));
    TimerModemLight->setInterval(1000);
    connect(TimerModemLight, &QTimer::timeout, this, &TFaciaPages::ModemLightTick);
    TimerClockTimer = new QTimer(this);
    TimerClockTimer->setObjectName(QStringLiteral("TimerClockTimer"));
    TimerClockTimer->setInterval(1000);
    connect(TimerClockTimer, &QTimer::timeout, this, &TFaciaPages::ClockTick);
    TimerClockTimer->start();

    SetKROOwnerDraw(true);
    pcKAV->setUsesScrollButtons(true);
    pnlClient->installEventFilter(this); // the pages follow the client area's size
    Refresh();
}

// Fills the client area from the page's own top left corner. With a client of 800 by 600, a page
// at 4, 4 and a foot 100 high, the room is 792 by 492. The result does not go below kLeastPage, so
// in a small client the page runs past the edge.
void TFaciaPages::FitPage(QWidget &aPage) const
{
    constexpr int kMargin = 4;
    // isHidden tells whether the foot was itself hidden, so its height counts even before the
    // window holding it is on screen.
    const int foot = fFoot && !fFoot->isHidden() ? fFoot->height() : 0;
    const QSize room(pnlClient->width() - aPage.x() - kMargin, pnlClient->height() - aPage.y() - foot - kMargin);
    aPage.resize(room.expandedTo(kLeastPage));
}

// Moves the event filter from the old foot to the new one, so a replaced window no longer refits
// the pages. Null is accepted and gives the foot's room back.
void TFaciaPages::SetFootWindow(QWidget *aFoot)
{
    if (fFoot)
        fFoot->removeEventFilter(this);
    fFoot = aFoot;
    if (aFoot)
        aFoot->installEventFilter(this);
    FitPages();
}

// Hidden pages are fitted as well, so they have the right size when Refresh shows them.
void TFaciaPages::FitPages()
{
    FitPage(*pcKAV);
    for (const auto &[facia, page] : fPages)
        FitPage(*page);
}

TFaciaPages::~TFaciaPages() = default;

// Safe to call repeatedly: a conventional page is built once per facia, the addressable tabs once
// for the brands together. After a real build the pictures and tables are redone for whatever
// exists by then.
void TFaciaPages::Ensure(TFacia aFacia)
{
    if (IsConvFacia(aFacia)) {
        if (fPages.count(aFacia))
            return;
        TFaciaPageControl *page = BuildConvPage(aFacia);
        fPages[aFacia] = page;
        page->setUsesScrollButtons(true);
        FitPage(*page);
        // The constructor can come here before the picture exists, hence the test.
        if (imgModem)
            imgModem->raise(); // the modem picture lies over the page, which fills the client area
        if (IsKROFacia(aFacia))
            page->SetOwnerDraw(fKROOwnerDraw);
    } else {
        if (fKAVBuilt)
            return;
        // Set before building, so an Ensure reached from within the build returns at once.
        fKAVBuilt = true;
        BuildKAVTabs();
    }
    // The new page's pictures and control-table entries.
    LoadFaciaPictures(fLanguage);
    // Must follow the build, as the tables hold the widgets that exist at this moment. Rebuilding
    // also replaces the lists PageTable hands out by reference, so do not hold such a reference
    // across a call that may build a page.
    BuildFaciaControlArrays();
}

// Works by name and passes over pictures whose page is not built, so it can run at any stage and
// again for another language. The language is kept because Ensure loads pages built later with it.
void TFaciaPages::LoadFaciaPictures(TLanguage aLanguage)
{
    fLanguage = aLanguage;
    const QPixmap account = FaciaPartPicture(QStringLiteral("account"));
    for (TFacia facia : kConvFacias)
        for (const QString &name : FaciaPageTableNames(TFaciaPageTable::Accounts, facia))
            if (auto *picture = pnlClient->findChild<QLabel *>(name))
                picture->setPixmap(account);
    // The CMS page's second telco account takes the first one's picture, NACs 2 to 4 take NAC 1's.
    if (auto *first = pnlClient->findChild<QLabel *>(QStringLiteral("imgKAVAccount1"))) {
        first->setPixmap(account);
        if (auto *second = pnlClient->findChild<QLabel *>(QStringLiteral("imgKAVAccount2")))
            second->setPixmap(first->pixmap());
    }
    if (auto *first = pnlClient->findChild<QLabel *>(QStringLiteral("imgKAVNAC1"))) {
        first->setPixmap(FaciaPartPicture(QStringLiteral("nac")));
        for (int n = 2; n <= 4; ++n)
            if (auto *nac = pnlClient->findChild<QLabel *>(QStringLiteral("imgKAVNAC%1").arg(n)))
                nac->setPixmap(first->pixmap());
    }
    // The brand fronts from the picture store, by UI language; WRT shows the QYX front.
    const std::pair<const char *, TFacia> brands[] = {{"imgQYXPanel", TFacia::QYX},
                                                      {"ImgNRVPanel", TFacia::NRV},
                                                      {"imgDRLBackground", TFacia::DRL},
                                                      {"ImgWRTPanel", TFacia::WRT}};
    for (const auto &[name, brand] : brands)
        if (auto *picture = pnlClient->findChild<QLabel *>(QString::fromLatin1(name)))
            picture->setPixmap(FaciaStorePicture(FaciaBrandPicture(brand, aLanguage)));
}

// Resolves names to widgets for the whole set of tables, starting from empty. A control whose page
// is not built yet stays null until Ensure calls this again.
void TFaciaPages::BuildFaciaControlArrays()
{
    fTables.clear();
    for (const TFaciaTableInfo &info : FaciaTables()) {
        auto &table = fTables[info.Table];
        for (auto &row : table)
            row.fill(nullptr);
        // First and Last are both included. A table without an index uses index 0 and slot 0; one
        // of width 4 runs over indexes 1 to 4 and fills slots 0 to 3.
        for (int type = int(info.First); type <= int(info.Last); ++type)
            for (int index = info.Index == TFaciaIndex::None ? 0 : 1;
                 index <= (info.Index == TFaciaIndex::None ? 0 : FaciaTableWidth(info.Table)); ++index) {
                const QString name = FaciaControlName(info.Table, TPanelType(type), index);
                if (!name.isEmpty())
                    table[size_t(type)][size_t(index == 0 ? 0 : index - 1)] = Find(name);
            }
    }
    fPageTables.clear();
    // Walks both enumerations by value, so a new enumerator has to lie between these ends to get
    // an entry.
    for (int t = int(TFaciaPageTable::Accounts); t <= int(TFaciaPageTable::KAVOHReceiverPanels); ++t)
        for (int f = int(TFacia::KROA); f <= int(TFacia::WRT); ++f) {
            QList<QWidget *> &controls = fPageTables[{TFaciaPageTable(t), TFacia(f)}];
            // A missing widget is appended as null, so position n in the list still belongs to
            // name n.
            for (const QString &name : FaciaPageTableNames(TFaciaPageTable(t), TFacia(f)))
                controls << Find(name);
        }
}

// Searches the whole tree under the client and returns the first match, so object names have to be
// unique across pages. Null means no such widget exists now.
QWidget *TFaciaPages::Find(const QString &aName) const
{
    return pnlClient->findChild<QWidget *>(aName);
}

// Builds a conventional page if needed, which is why the const is cast away. A brand facia gives
// null, since its tabs live in pcKAV and not in fPages.
TFaciaPageControl *TFaciaPages::Page(TFacia aFacia) const
{
    if (IsConvFacia(aFacia))
        const_cast<TFaciaPages *>(this)->Ensure(aFacia);
    const auto it = fPages.find(aFacia);
    return it == fPages.end() ? nullptr : it->second;
}

// aIndex counts from 1 and is ignored for tables of width 1. With width 4, index 4 reads slot 3,
// while 0 and 5 give null.
QWidget *TFaciaPages::TableEntry(TFaciaTable aTable, TPanelType aType, int aIndex) const
{
    // Comes before the find, because building a page clears and refills fTables and would
    // invalidate an iterator taken earlier.
    const_cast<TFaciaPages *>(this)->Ensure(FaciaOfType(aType));
    const auto it = fTables.find(aTable);
    const int width = FaciaTableWidth(aTable);
    const int slot = width == 1 ? 0 : aIndex - 1;
    if (it == fTables.end() || size_t(aType) >= 23 || slot < 0 || slot >= width)
        return nullptr;
    return it->second[size_t(aType)][size_t(slot)];
}

const QList<QWidget *> &TFaciaPages::PageTable(TFaciaPageTable aTable, TFacia aFacia) const
{
    // Static, so the reference returned for an unknown pair stays valid after the call.
    static const QList<QWidget *> kNone;
    const_cast<TFaciaPages *>(this)->Ensure(aFacia);
    const auto it = fPageTables.find({aTable, aFacia});
    return it == fPageTables.end() ? kNone : it->second;
}

QListWidget *TFaciaPages::EventListBox(TFacia aFacia, TDialerTab aTab) const
{
    const_cast<TFaciaPages *>(this)->Ensure(aFacia);
    const auto it = fEventLists.find({aFacia, aTab});
    return it == fEventLists.end() ? nullptr : it->second;
}

// Remembers the flag as well as applying it: pages already built change now, and those built later
// take it from fKROOwnerDraw in Ensure.
void TFaciaPages::SetKROOwnerDraw(bool aOwnerDraw)
{
    fKROOwnerDraw = aOwnerDraw;
    for (TFacia facia : {TFacia::KROA, TFacia::KROB, TFacia::KROC})
        if (const auto it = fPages.find(facia); it != fPages.end())
            it->second->SetOwnerDraw(aOwnerDraw);
}

// Settles which pages exist and are visible first, then renders only the shown facia. Each way out
// has to clear fRendering, or later picks and ticks by the user would be ignored as rendering.
void TFaciaPages::Refresh()
{
    fRendering = true;
    const TFacia shown = fModel.Facia();
    for (TFacia facia : kConvFacias)
        if (fModel.PageVisible(facia))
            Ensure(facia);
    for (const auto &[facia, page] : fPages)
        page->setVisible(fModel.PageVisible(facia));
    bool kavShown = false;
    for (TFacia brand : kBrandFacias)
        kavShown = kavShown || fModel.PageVisible(brand);
    // Pages of all brands are built together, so ensuring the shown one is enough.
    if (kavShown)
        Ensure(shown);
    pcKAV->setVisible(kavShown);
    if (IsConvFacia(shown)) {
        if (!fPages.count(shown)) { // not shown yet: nothing of it to render
            fRendering = false;
            return;
        }
        RefreshLists();
        const QString f = FaciaName(shown);
        for (int line = 1; line <= 2; ++line) {
            const QString label =
                IsKROFacia(shown) ? QStringLiteral("fcLabel%1Line%2") : QStringLiteral("fcLabel%1Display%2");
            if (auto *lcd = pnlClient->findChild<QLabel *>(label.arg(f).arg(line)))
                lcd->setText(fModel.LCDText(line));
        }
        RefreshPeripherals();
    } else {
        for (int line = 1; line <= 2; ++line)
            if (auto *display = pcKAV->findChild<QLabel *>(
                    QStringLiteral("fcLabel%1Display%2").arg(FaciaName(shown)).arg(line)))
                display->setText(fModel.LCDText(line));
        RenderList(lbKAVEvents, fModel.KAVEventList());
        for (int loop = 2; loop <= 4; ++loop)
            if (QWidget *box = Find(QStringLiteral("gbKAVDeviceLoop%1").arg(loop)))
                box->setVisible(fModel.LoopGroupVisible(loop));
        // setChecked emits toggled when the state changes; the handler sees fRendering and leaves
        // the model alone.
        if (auto *hlb = pcKAV->findChild<QCheckBox *>(QStringLiteral("cbKAVHLBsensors")))
            hlb->setChecked(fModel.HLBSensors());
        ClockTick(); // the brand's clock shows at once, not after the first second
    }
    fRendering = false;
}

// Meant for a conventional facia. Refresh calls it with fRendering set, which keeps the row
// changes made by RenderList from counting as picks.
void TFaciaPages::RefreshLists()
{
    const TFacia shown = fModel.Facia();
    for (TDialerTab tab : kEventTabs)
        RenderList(EventListBox(shown, tab), fModel.EventList(tab));
    if (IsKROFacia(shown)) {
        TFaciaPageControl *dialer = fDialerPages[shown];
        // The enumerator serves as the tab index, so the dialer's tabs must stand in the order of
        // TDialerTab.
        dialer->setTabVisible(int(TDialerTab::Restore), fModel.RestoreTabVisible());
    }
}

void TFaciaPages::RefreshPeripherals()
{
    const TFacia shown = fModel.Facia();
    for (const TPeripheral &peripheral : FaciaPeripherals(shown))
        if (QWidget *picture = Find(FaciaPeripheralName(shown, peripheral)))
            picture->setVisible(fModel.PeripheralVisible(peripheral));
}

// Makes the widget a drag handle too, so one press can both report the click and begin to move the
// page. BindKAV gives the click alone.
void TFaciaPages::Bind(QWidget *aWidget, TFaciaClick aClick, int aNumber)
{
    aWidget->setProperty(kClick, int(aClick));
    aWidget->setProperty(kNumber, aNumber);
    BindDrag(aWidget);
}

void TFaciaPages::BindKAV(QWidget *aWidget, TKAVClick aClick, int aNumber)
{
    if (!aWidget)
        return;
    aWidget->setProperty(kKAVClick, int(aClick));
    aWidget->setProperty(kNumber, aNumber);
    aWidget->installEventFilter(this);
}

void TFaciaPages::BindDrag(QWidget *aWidget)
{
    aWidget->setProperty(kDrag, true);
    aWidget->installEventFilter(this);
}

// aPicked receives the rows of a multiple selection, or an empty list for a single pick, together
// with the current row.
void TFaciaPages::BindListPicks(QListWidget *aBox, std::function<void(const QList<int> &, int)> aPicked)
{
    connect(aBox, &QListWidget::itemClicked, this,
            [aBox, aPicked] { aPicked(PickedRows(*aBox), aBox->currentRow()); });
    // The keys pick a row as a click does; a click is taken when it ends, and a row the facia sets
    // while it renders is no pick.
    connect(aBox, &QListWidget::currentRowChanged, this, [this, aBox, aPicked](int aRow) {
        // A press changes the current row while the button is still down, so it is left to
        // itemClicked; without this test a click would be reported twice.
        if (!fRendering && aRow >= 0 && QApplication::mouseButtons() == Qt::NoButton)
            aPicked(PickedRows(*aBox), aRow);
    });
}

void TFaciaPages::BindPhoneDrag(QWidget *aWidget)
{
    aWidget->setProperty(kPhone, true);
    aWidget->installEventFilter(this);
}

void TFaciaPages::StartModemLight()
{
    TimerModemLight->start();
}

void TFaciaPages::StopModemLight()
{
    TimerModemLight->stop();
}

// An empty text leaves the label as it is. The visibility test spares the lookup while the
// addressable facia is hidden.
void TFaciaPages::ClockTick()
{
    const TFacia shown = fModel.Facia();
    const QString text = KAVClockText(shown, QDateTime::currentDateTime());
    if (text.isEmpty() || !pcKAV->isVisible())
        return;
    if (auto *label = pcKAV->findChild<QLabel *>(QStringLiteral("fcLabel%1DateTime").arg(FaciaName(shown))))
        label->setText(text);
}

// Asks the model for the next image only while the picture is visible, so the sequence stands
// still when it is hidden. The label keeps the size of image 0.
void TFaciaPages::ModemLightTick()
{
    if (!imgModem || !imgModem->isVisible())
        return;
    imgModem->hide();
    imgModem->setPixmap(FaciaModemPicture(fModel.NextModemImage()));
    imgModem->show();
}

// Sorts events by watched object first, then by the properties the Bind methods set. Returning
// true keeps an event from the widget; whatever is not handled goes on to it.
bool TFaciaPages::eventFilter(QObject *aWatched, QEvent *aEvent)
{
    auto *widget = qobject_cast<QWidget *>(aWatched);
    const QEvent::Type type = aEvent->type();
    if (aWatched == pnlClient && type == QEvent::Resize)
        FitPages();
    // Catches the foot before the mouse code, so presses on it mean nothing here. The ToParent
    // events arrive even while the parent is hidden, in line with the isHidden test in FitPage.
    if (aWatched == fFoot.data()) {
        if (type == QEvent::ShowToParent || type == QEvent::HideToParent || type == QEvent::Resize)
            FitPages();
        return QObject::eventFilter(aWatched, aEvent);
    }
    if (!widget
        || (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease))
        return QObject::eventFilter(aWatched, aEvent);
    auto *mouse = static_cast<QMouseEvent *>(aEvent);
    // Screen coordinates are needed because the widget moves under the pointer, which would shift
    // its local ones.
    const QPoint global = mouse->globalPosition().toPoint();

    // The modem picture takes its mouse events entirely, whichever button is used, so dragging it
    // cannot click or move a page.
    if (widget->property(kPhone).toBool()) {
        if (type == QEvent::MouseButtonPress) {
            fPhoneDrag = true;
            fPhonePos = global;
        } else if (type == QEvent::MouseMove && fPhoneDrag) {
            widget->move(widget->pos() + (global - fPhonePos)); // no limit
            fPhonePos = global;
        } else if (type == QEvent::MouseButtonRelease) {
            fPhoneDrag = false;
        }
        return true;
    }
    if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
        // The tests below run from the most specific meaning to the least: KAV click, display
        // label, annunciator area, and last a plain click with or without a drag.
        if (const QVariant kav = widget->property(kKAVClick); kav.isValid()) {
            fModel.KAVClick(TKAVClick(kav.toInt()), widget->property(kNumber).toInt(),
                            mouse->modifiers().testFlag(Qt::ControlModifier));
            return true;
        }
        if (widget->objectName().startsWith(QLatin1String("fcLabel"))) {
            // On a KRO facia the Tag tells which display label was pressed; the others report 0.
            fModel.LCDClicked(IsKROFacia(fModel.Facia()) ? widget->property("Tag").toInt() : 0);
            return true;
        }
        if (widget->objectName() == QLatin1String("pnlPeripherals")) {
            fModel.AnnunciatorAreaClicked();
            return true;
        }
        const QVariant click = widget->property(kClick);
        if (click.isValid())
            fModel.Click(TFaciaClick(click.toInt()), widget->property(kNumber).toInt(),
                         mouse->modifiers().testFlag(Qt::ControlModifier));
        if (widget->property(kDrag).toBool()) {
            fDragPage = widget;
            // Climbs from the pressed part to the direct child of the client, which is the page to
            // move. Outside the client the climb ends in null and no drag begins.
            while (fDragPage && fDragPage->parentWidget() != pnlClient)
                fDragPage = fDragPage->parentWidget();
            fQELTPos = global;
            fQELTDrag = fDragPage != nullptr;
        }
        return click.isValid() || fQELTDrag;
    }
    if (type == QEvent::MouseMove && fQELTDrag && fDragPage) {
        // The page moves at its least size and then fills the room from its new place.
        const TFaciaDragStep step =
            FaciaDragMove(QRect(fDragPage->pos(), kLeastPage), global - fQELTPos, pnlClient->rect(), 0);
        fDragPage->move(step.TopLeft);
        FitPage(*fDragPage);
        fQELTPos = global;
        // A step that had to be corrected ends the drag, and moving on takes a new press.
        if (step.Corrected)
            fQELTDrag = false;
        return true;
    }
    // Ends the drag but lets the release through, so the widget that saw the press can finish its
    // own handling.
    if (type == QEvent::MouseButtonRelease)
        fQELTDrag = false;
    return QObject::eventFilter(aWatched, aEvent);
}
