/*
 * Turns clicks and tab changes on a panel's facia into tree node selections, and holds the lists,
 * LCD texts and visibility flags that a view draws. ShowPanel sets the panel, its facia type and
 * fHasFacia, on which the click handlers depend. Most clicks become a node code that goes through
 * Select to the tree, while clicks on list rows and NACs put property objects straight into the
 * inspector. Changed tells the view to redraw through OnChange; each hook called here is optional
 * and tested first. The lists hold plain pointers to the panel's property objects, so they are
 * emptied whenever another panel is shown.
 */
#include "facia/FaciaModel.h"

#include "facia/KAVPanelPage.h"

#include "editors/KAVSystemEventShown.h"
#include "editors/ObjectInspectorModel.h"
#include "foundation/Beep.h"
#include "foundation/HelpTopics.h"
#include "foundation/HelpViewer.h"
#include "foundation/QeltError.h"
#include "foundation/StringResource.h"
#include "panels/ConvPanel.h"
#include "panels/KAVPanel.h"
#include "panels/PLMPanel.h"

namespace {

// The event text of a row's group; empty when it has none.
QString EventText(TPropBase *aGroup)
{
    if (!aGroup || !aGroup->FindProp(u"Event"))
        return {};
    return aGroup->GetPropValue(u"Event");
}

// Adds one text and one object per group, so Rows[i] and Objects[i] belong together; the click
// handlers find the object by row number and rely on this.
template <class T>
void AppendRows(TFaciaList &aList, const QList<T *> &aGroups, bool aSystem)
{
    for (T *group : aGroups) {
        QString text = EventText(group);
        // The blanks go in before the translation, so a stored A_B is looked up in the table as "A
        // B".
        if (aSystem)
            text.replace(QLatin1Char('_'), QLatin1Char(' '));
        aList.Rows << TranslateText(text); // stored event names are entries of the table (QELT_TR_NOOP)
        aList.Objects << group;
    }
}

// The KRO panel's dialer model: 0 its own dialer, 1 the PLM one, -1 any other value.
int DialerModel(TConvPanel &aPanel)
{
    TPropBase *panel = aPanel.PropPanel();
    if (!panel)
        return -1;
    const QString model = panel->GetPropValue(u"Dialer_Model");
    if (model == EnumName(KRODACT))
        return 0;
    if (model == EnumName(PLMDACT))
        return 1;
    return -1;
}

} // namespace

// Moves the page by the offset, then pushes it back inside the free area. With a client of 1000 ×
// 600 at 0,0 and a viewer of 250, right is 750: a page 300 wide dragged to left 510 would end at
// 810, so it goes to 450 and Corrected is set. For a page wider than the free area the right edge
// is tested last and wins, leaving left negative.
TFaciaDragStep FaciaDragMove(const QRect &aPage, const QPoint &aOffset, const QRect &aClient, int aViewerWidth)
{
    TFaciaDragStep step;
    QRect page = aPage.translated(aOffset);
    // Edges are computed as left plus width because QRect::right() is one less than that.
    const int right = aClient.left() + aClient.width() - aViewerWidth;
    const int bottom = aClient.top() + aClient.height();
    if (page.left() < 0) {
        page.moveLeft(0);
        step.Corrected = true;
    }
    if (page.left() + page.width() > right) {
        page.moveLeft(right - page.width());
        step.Corrected = true;
    }
    if (page.top() < 0) {
        page.moveTop(0);
        step.Corrected = true;
    }
    if (page.top() + page.height() > bottom) {
        page.moveTop(bottom - page.height());
        step.Corrected = true;
    }
    step.TopLeft = page.topLeft();
    return step;
}

TFaciaModel::TFaciaModel(IFaciaTree &aTree, IHelpViewer *aHelp, std::function<QString()> aEmbedTopic)
    : fTree(aTree), fHelp(aHelp), fEmbedTopic(std::move(aEmbedTopic))
{}

void TFaciaModel::Changed()
{
    if (OnChange)
        OnChange();
}

// Sets the panel and facia type before anything is filled, since the fill methods read fPanel. A
// null panel hides the pages and leaves the lists empty; fFacia then keeps its last value, so
// fHasFacia is the test for a facia on show.
void TFaciaModel::ShowPanel(TPanelBase *aPanel)
{
    fPanel = aPanel;
    fHasFacia = aPanel != nullptr;
    fVisible = fHasFacia;
    if (aPanel)
        fFacia = FaciaOfType(aPanel->Panel_Type());
    fMultiSelected = false;
    BindLCDLines();
    // All lists are emptied, also those the new panel's kind does not fill, because their objects
    // belong to the former panel.
    for (TFaciaList &list : fLists)
        Empty(list);
    Empty(fKAVEvents);
    // Only the conventional branch below sets this again, through SetRestoreTabByDialer.
    fRestoreVisible = false;
    fPresentModules.clear();
    if (dynamic_cast<TKAVPanel *>(aPanel))
        FillKAVEventList();
    else if (aPanel)
        RefreshKROEventLists();
    Changed();
}

// The banner's lines show on the facia's LCD (an addressable brand front's display lines); its
// OnUpdateLCD keeps them in step.
void TFaciaModel::BindLCDLines()
{
    // Cleared first, so that a panel without a banner shows two blank lines instead of the former
    // panel's text.
    fLCD = {};
    if (TPropBanner *banner = fPanel ? fPanel->GetPropBanner() : nullptr) {
        fLCD = {banner->GetPropValue(u"Line_1"), banner->GetPropValue(u"Line_2")};
        banner->OnUpdateLCD = [this](int aLine, const QString &aText) { SetLCDText(aLine, aText); };
    }
}

// Binds anew instead of only reading the texts, so the update handler also sits on the banner the
// panel has now.
void TFaciaModel::ShowLCDLines()
{
    BindLCDLines();
    Changed();
}

void TFaciaModel::ShowFaciaPages(bool aShow)
{
    fVisible = aShow && fHasFacia;
    Changed();
}

// A conventional facia has a page of its own and shows only when it is the current one. If both
// the asked and the current facia are brand facias, the answer is true even when they differ, as
// they share one page.
bool TFaciaModel::PageVisible(TFacia aFacia) const
{
    if (!fVisible)
        return false;
    if (IsConvFacia(aFacia) || IsConvFacia(fFacia))
        return aFacia == fFacia;
    return true; // every brand facia lives on pcKAV
}

void TFaciaModel::Select(int aCode, bool aAdd)
{
    fTree.SelectPanelSubNode(aCode, aAdd);
}

// The multi-selection flag is settled before Select, so whoever reads MultiSelected during the
// selection sees the state of this click. Click kinds other than IDC, NAC and Account leave the
// flag alone, and a click without a target selects nothing.
void TFaciaModel::Click(TFaciaClick aClick, int aNumber, bool aCtrl)
{
    if (!fHasFacia)
        return;
    if (aClick == TFaciaClick::IDC || aClick == TFaciaClick::NAC)
        fMultiSelected = false;
    else if (aClick == TFaciaClick::Account)
        fMultiSelected = aCtrl;
    if (const std::optional<TFaciaSelect> target = FaciaClickTarget(fFacia, aClick, aNumber, aCtrl))
        Select(target->Code, target->Add);
}

void TFaciaModel::KAVClick(TKAVClick aClick, int aNumber, bool aCtrl)
{
    if (!fHasFacia)
        return;
    if (aClick == TKAVClick::NAC) {
        KAVNACClicked(aNumber, aCtrl);
        return;
    }
    const TFaciaSelect target = KAVClickTarget(aClick, aNumber, aCtrl);
    Select(target.Code, target.Add);
}

void TFaciaModel::TabChanged(TConvTab aTab)
{
    if (!fHasFacia || !IsConvFacia(fFacia))
        return;
    Select(ConvTabTag(FaciaModelCode(fFacia), aTab), false);
    // The tab's page in its family's folder, named in English whatever the language of the captions.
    static constexpr const char *kKRO[] = {HelpTopic::KROPanel, HelpTopic::KRODialer, HelpTopic::KROPeripherals};
    static constexpr const char *kPLM[] = {HelpTopic::PLMPanel, HelpTopic::PLMDialer, HelpTopic::PLMPeripherals};
    // The tab's value is the index, so both tables must follow the order of TConvTab and have an
    // entry for each of its values.
    ShowHelp(QString::fromLatin1((IsKROFacia(fFacia) ? kKRO : kPLM)[int(aTab)]));
}

void TFaciaModel::DialerTabChanged(TDialerTab aTab)
{
    if (!fHasFacia || !IsConvFacia(fFacia))
        return;
    // Which events a KRO list holds depends on Dialer_Model at the time of filling, so these three
    // lists are filled again when their tab is opened.
    if (IsKROFacia(fFacia) && (aTab == TDialerTab::System || aTab == TDialerTab::IDC || aTab == TDialerTab::NAC)) {
        FillConvList(aTab);
        Changed();
    }
    Select(DialerTabTag(FaciaModelCode(fFacia), aTab), false);
    if (fFacia == TFacia::KROB && OnShowInspector)
        OnShowInspector();
}

void TFaciaModel::KAVPageChanged(int aTag)
{
    if (OnHideEventWindow)
        OnHideEventWindow();
    Select(aTag, false);
    Changed();
}

void TFaciaModel::KAVNACClicked(int aNAC, bool aCtrl)
{
    fMultiSelected = aCtrl;
    TPropBase *nac = OnKAVNAC ? OnKAVNAC(aNAC) : nullptr;
    // The order of the conditions matters: ShowPropInInspector runs only for a group that exists,
    // and the inspector window is brought up only if the object was accepted.
    if (nac && ShowPropInInspector(aCtrl, QStringLiteral("pnlKAVNAC%1").arg(aNAC), nac) && OnShowInspector)
        OnShowInspector();
}

void TFaciaModel::AnnunciatorAreaClicked()
{
    Select(kKAVAnnunciatorsCode, false);
}

// Takes a snapshot of the modules that are Present now; PeripheralVisible answers from it. After a
// module's value changes, or after ShowPanel has cleared the snapshot, this must be called again.
// An addressable panel leaves it empty.
void TFaciaModel::ShowPeripherals()
{
    fPresentModules.clear();
    TPropBase *modules = nullptr;
    if (auto *kro = dynamic_cast<TConvPanel *>(fPanel))
        modules = kro->PropRemoteModule();
    else if (auto *plm = dynamic_cast<TPLMPanel *>(fPanel))
        modules = plm->PropRemoteModule();
    if (modules && fHasFacia)
        for (const TPeripheral &peripheral : FaciaPeripherals(fFacia)) {
            const QString module = QString::fromLatin1(peripheral.Module);
            if (modules->FindProp(module) && modules->GetPropValue(module) == EnumName(Present))
                fPresentModules << module;
        }
    Changed();
}

bool TFaciaModel::PeripheralVisible(const TPeripheral &aPeripheral) const
{
    return fPresentModules.contains(QString::fromLatin1(aPeripheral.Module));
}

// With two loops, groups 1 and 2 are visible and 3 and 4 are not. Group 1 shows whatever the panel
// is.
bool TFaciaModel::LoopGroupVisible(int aLoop) const
{
    auto *kav = dynamic_cast<TKAVPanel *>(fPanel);
    if (aLoop <= 1)
        return true;
    return kav && kav->NumOfLoop() >= aLoop;
}

void TFaciaModel::LCDClicked(int aLine)
{
    if (aLine > 0 && OnRecordLCD
        && OnRecordLCD(aLine, QStringLiteral("fcLabel%1Line%2").arg(FaciaName(fFacia)).arg(aLine)))
        return;
    if (fPanel && fPanel->GetPropBanner())
        ShowPropInInspector(false, QStringLiteral("fcLabelDisplay"), fPanel->GetPropBanner());
}

// A tab without a list of its own yields the System list. FillConvList must therefore get event
// tabs only: for another tab it would empty the System list and add nothing.
TFaciaList &TFaciaModel::List(TDialerTab aTab)
{
    switch (aTab) {
    case TDialerTab::IDC: return fLists[1];
    case TDialerTab::NAC: return fLists[2];
    case TDialerTab::Restore: return fLists[3];
    default: return fLists[0];
    }
}

const TFaciaList &TFaciaModel::EventList(TDialerTab aTab) const
{
    // The cast lets both accessors share one switch; List changes nothing, and the result leaves
    // as const again.
    return const_cast<TFaciaModel *>(this)->List(aTab);
}

// Empties the list before choosing a source, so a KRO panel with an unknown dialer model ends up
// with no System, IDC or NAC rows. It does not call Changed; the callers do that when they are
// done.
void TFaciaModel::FillConvList(TDialerTab aTab)
{
    TFaciaList &list = List(aTab);
    Empty(list);
    const bool system = aTab == TDialerTab::System;
    if (auto *kro = dynamic_cast<TConvPanel *>(fPanel)) {
        // Restore events are filled whatever the dialer model is; SetRestoreTabByDialer decides
        // whether their tab is visible.
        if (aTab == TDialerTab::Restore) {
            AppendRows(list, kro->PropRestoreEvents(), false);
            return;
        }
        const int model = DialerModel(*kro);
        if (model == 0) {
            if (system)
                AppendRows(list, kro->PropSystemEvents(), true);
            if (aTab == TDialerTab::IDC)
                AppendRows(list, kro->PropIDCEvents(), false);
            if (aTab == TDialerTab::NAC)
                AppendRows(list, kro->PropNACEvents(), false);
        } else if (model == 1) {
            if (system)
                AppendRows(list, kro->PropPLMSystemEvents(), true);
            if (aTab == TDialerTab::IDC)
                AppendRows(list, kro->PropPLMIDCEvents(), false);
            if (aTab == TDialerTab::NAC)
                AppendRows(list, kro->PropPLMNACEvents(), false);
        }
    } else if (auto *plm = dynamic_cast<TPLMPanel *>(fPanel)) {
        if (system)
            AppendRows(list, plm->PropSystemEvents(), true);
        if (aTab == TDialerTab::IDC)
            AppendRows(list, plm->PropIDCEvents(), false);
        if (aTab == TDialerTab::NAC)
            AppendRows(list, plm->PropNACEvents(), false);
    }
}

void TFaciaModel::RefreshKROEventLists()
{
    for (TDialerTab tab : kEventTabs)
        FillConvList(tab);
    SetRestoreTabByDialer();
    Changed();
}

// When the model is neither of the two, or the panel is not a KRO one, the tab is hidden but the
// tree node keeps its text.
void TFaciaModel::SetRestoreTabByDialer()
{
    auto *kro = dynamic_cast<TConvPanel *>(fPanel);
    const int model = kro ? DialerModel(*kro) : -1;
    fRestoreVisible = model == 0;
    if (model == 0)
        SetRestoreTabText(TranslateText(QStringLiteral("Restore")));
    else if (model == 1)
        SetRestoreTabText(QString());
}

// The path consists of zero-based child indices, so a node inserted ahead of one of these in the
// tree means changing it here. The structure change is announced only when the tree reports that
// the text was set.
void TFaciaModel::SetRestoreTabText(const QString &aText)
{
    // panel > "Dialer" (fifth child) > "Events" (third) > "Restore" (fourth)
    if (fTree.SetPanelNodeText({4, 2, 3}, aText))
        fTree.NotifyStructureChange();
}

// The assignment also resets ItemIndex to -1 and Fill to 0, so the number is given afterwards. All
// lists draw on one counter, and a refilled list thus differs from its former state even with
// equal rows.
void TFaciaModel::Empty(TFaciaList &aList)
{
    aList = {};
    aList.Fill = ++fFills;
}

void TFaciaModel::FillKAVEventList()
{
    Empty(fKAVEvents);
    if (auto *kav = dynamic_cast<TKAVPanel *>(fPanel)) {
        const TKAVSystemEventFacts facts = KAVSystemEventFacts(*kav);
        for (TPropKAVEvent *event : kav->PropEvents()) {
            // Hidden events take no row, so a row number is not an index into PropEvents: if the
            // second of three events is hidden, row 1 is the third event. Use Objects to get from
            // a row to its event.
            if (!KAVSystemEventShown(facts, event->GetPropValue(u"ID")))
                continue;
            fKAVEvents.Rows << TranslateText(EventText(event)); // event names are QELT_TR_NOOP entries
            fKAVEvents.Objects << event;
        }
    }
    if (fKAVEvents.ItemIndex < 0 && !fKAVEvents.Rows.isEmpty())
        fKAVEvents.ItemIndex = 0;
    Changed();
}

void TFaciaModel::EventListClicked(TDialerTab aTab, const QList<int> &aSelectedRows, int aItemIndex)
{
    TFaciaList &list = List(aTab);
    list.ItemIndex = aItemIndex;
    ShowListProps(list, aSelectedRows, aItemIndex, FaciaEventListName(fFacia, aTab));
    // The KRO NAC and Restore lists share the inspector: a click on one unselects the other's row.
    if (IsKROFacia(fFacia) && (aTab == TDialerTab::NAC || aTab == TDialerTab::Restore)) {
        List(aTab == TDialerTab::NAC ? TDialerTab::Restore : TDialerTab::NAC).ItemIndex = -1;
        Changed();
    }
}

void TFaciaModel::KAVEventListClicked(const QList<int> &aSelectedRows, int aItemIndex)
{
    fKAVEvents.ItemIndex = aItemIndex;
    ShowListProps(fKAVEvents, aSelectedRows, aItemIndex, QString::fromLatin1(kKAVEventListName));
    // The current row comes first, then the first selected one: index -1 with rows 4 and 6
    // selected gives 4. With neither, the result is -1 and the hook is not called.
    const int row = aItemIndex >= 0 ? aItemIndex : (aSelectedRows.isEmpty() ? -1 : aSelectedRows.first());
    if (row >= 0 && row < fKAVEvents.Objects.size() && OnKAVEventSelected)
        OnKAVEventSelected(fKAVEvents.Objects[row]);
}

// Returns false only when the inspector refuses an added object; the control binding then stays as
// it was. Without an inspector the control is still bound and the result is true.
bool TFaciaModel::ShowPropInInspector(bool aMulti, const QString &aControl, TPropBase *aProp)
{
    if (Inspector) {
        if (aMulti) {
            if (!Inspector->AddProp(aProp)) {
                MultiSelectRefused();
                return false;
            }
        } else {
            Inspector->SetProp(aProp);
        }
    }
    if (OnBindInspector)
        OnBindInspector(aControl);
    return true;
}

void TFaciaModel::MultiSelectRefused()
{
    fTree.DropMultiSelection();
    if (OnUnselectTree)
        OnUnselectTree();
    SystemBeep();
}

void TFaciaModel::ShowListProps(const TFaciaList &aList, const QList<int> &aSelectedRows, int aItemIndex,
                                const QString &aBox)
{
    // Rows outside the list give null instead of an out-of-range access.
    auto object = [&](int aRow) {
        return aRow >= 0 && aRow < aList.Objects.size() ? aList.Objects[aRow] : nullptr;
    };
    if (Inspector) {
        if (!aSelectedRows.isEmpty()) {
            // SetProp replaces what is shown, so it has to come before the additions: rows 2 and 5
            // give SetProp for row 2, then AddProp for row 5.
            Inspector->SetProp(object(aSelectedRows.first()));
            for (qsizetype i = 1; i < aSelectedRows.size(); ++i)
                if (TPropBase *prop = object(aSelectedRows[i]))
                    Inspector->AddProp(prop);
        } else if (TPropBase *prop = object(aItemIndex)) {
            Inspector->SetProp(prop);
        }
        // The list is marked as the facia control of what the inspector shows.
        if (Inspector->Prop() && OnBindInspector)
            OnBindInspector(aBox);
    }
    if (OnShowInspector)
        OnShowInspector();
}

void TFaciaModel::ShowHelp(const QString &aTopic)
{
    ShowHelp(QString(), aTopic);
}

// The topic "Main Page" becomes Main_Page.HTM behind the prefix, the base path and the folder.
// Blanks are replaced in the topic only, and nothing is put between the parts, so base and folder
// must bring their own separators.
void TFaciaModel::ShowHelp(const QString &aFolder, const QString &aTopic)
{
    if (!fHelp)
        return;
    QString topic = aTopic;
    topic.replace(QLatin1Char(' '), QLatin1Char('_'));
    const QString base = fEmbedTopic ? fEmbedTopic() : QString();
    fHelp->ShowHelp(QStringLiteral("its:") + base + aFolder + topic + QStringLiteral(".HTM"));
}

// Keeps the flag's address, not a copy, so a change made elsewhere shows in HLBSensors() at once.
// The flag must outlive this model.
void TFaciaModel::BindHLBSensors(bool *aFlag, std::function<void(bool)> aReload)
{
    fHLBSensors = aFlag;
    fReloadCatalogue = std::move(aReload);
}

// The flag is set before the reload, so code that reads it while loading sees the new series. As
// equal values return early, the old value is known to be !aOn, which is what a failed load
// restores.
void TFaciaModel::SetHLBSensors(bool aOn)
{
    if (!fHLBSensors || *fHLBSensors == aOn)
        return;
    *fHLBSensors = aOn;
    try {
        if (fReloadCatalogue)
            fReloadCatalogue(aOn);
    } catch (const EQeltError &e) {
        // The catalogue stays as it was loaded: so does the box.
        *fHLBSensors = !aOn;
        if (OnError)
            OnError(e.Message());
    }
    // Needed after a failure too, so that the view can set the box back to the restored flag.
    Changed();
}

void TFaciaModel::SetLCDText(int aIndex, const QString &aText)
{
    if (aIndex < 1 || aIndex > 2)
        return;
    fLCD[size_t(aIndex - 1)] = aText;
    Changed();
}

QString TFaciaModel::LCDText(int aIndex) const
{
    return aIndex >= 1 && aIndex <= 2 ? fLCD[size_t(aIndex - 1)] : QString();
}

// The counter runs 1 to 4 and the picture is one less. From the initial 1 the ticks return 1, 2,
// 3, 0 and then repeat.
int TFaciaModel::NextModemImage()
{
    fImageCnt = fImageCnt % 4 + 1;
    return fImageCnt - 1;
}
