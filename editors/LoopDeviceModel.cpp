// The presenter of the loop-device window.
#include "editors/LoopDeviceModel.h"

#include "devices/DefaultDevicesComponent.h"
#include "devices/PropDetector.h"
#include "foundation/StringResource.h"
#include "foundation/UserPrompt.h"
#include "foundation/WindowMessages.h"
#include "panels/KAVPanel.h"

#include <algorithm>

namespace {

// Texts passed here are marked QELT_TR_NOOP where they are written.
QString Tr(const char *aText)
{
    return TranslateText(QString::fromLatin1(aText)); // QELT_TR_NOOP
}

// Indexed by grid number minus one, so the order is fixed: for every loop the detector page comes
// first, then the module page. The entries stay untranslated here and go through Tr() each time a
// caption is asked for.
const char *const kPageCaptions[] = {QELT_TR_NOOP("Loop 1 Detectors"), QELT_TR_NOOP("Loop 1 Modules"),
                                     QELT_TR_NOOP("Loop 2 Detectors"), QELT_TR_NOOP("Loop 2 Modules"),
                                     QELT_TR_NOOP("Loop 3 Detectors"), QELT_TR_NOOP("Loop 3 Modules"),
                                     QELT_TR_NOOP("Loop 4 Detectors"), QELT_TR_NOOP("Loop 4 Modules")};
// One caption per loop, indexed by loop number minus one, for the models that keep a loop's
// devices in one grid.
const char *const kDevicePageCaptions[] = {QELT_TR_NOOP("Loop 1 Devices"), QELT_TR_NOOP("Loop 2 Devices"),
                                           QELT_TR_NOOP("Loop 3 Devices"), QELT_TR_NOOP("Loop 4 Devices")};
// The order is the column numbering that CellText() and SelectCell() switch on, and the length
// must stay equal to kColumns, which is the bound ColumnTitle() checks.
const char *const kColumnTitles[] = {QELT_TR_NOOP("Addr"), QELT_TR_NOOP("Model"), QELT_TR_NOOP("Device Type"),
                                     QELT_TR_NOOP("Message Line 1"), QELT_TR_NOOP("Message Line 2")};

bool IsQYXOrWRT(TPanelType aModel)
{
    return aModel == QYXD || aModel == QYXE || aModel == QYXF || aModel == ZFRA || aModel == ZFRB;
}

} // namespace

// The text is left alone when it is accepted and rewritten when it is not, so the box can show the
// corrected number. With limits 1 and 99, "120" becomes "99", while "0" and "abc" both become "1".
bool NumericEntryAccept(QString &aText, int aMin, int aMax)
{
    bool ok = false;
    const int n = aText.toInt(&ok);
    if (ok && n >= aMin && n <= aMax)
        return true;
    aText = QString::number(ok && n > aMax ? aMax : aMin);
    return false;
}

QString NumericEntryTitle()
{
    return Tr(QELT_TR_NOOP("Address :"));
}

// The panel type is read once, and the pages and model lists are built from it only here, so they
// keep the layout of the type the panel had when the window opened. Operators and visitors get
// fReadOnly, which the changing commands test.
TLoopDeviceModel::TLoopDeviceModel(TKAVPanel &aPanel, TDefaultDevices &aCatalogue, TUserPrompt &aPrompt,
                                   TChannel aChannel, TAuthority aRole)
    : fPanel(aPanel),
      fCatalogue(aCatalogue),
      fPrompt(aPrompt),
      fChannel(aChannel),
      fModel(aPanel.Panel_Type()),
      fReadOnly(aRole == auOperator || aRole == Visitor),
      fEditing(aPanel, aCatalogue, aPrompt, aChannel),
      fEnumEditor(aPrompt)
{
    // Devices the editing rules create come under this window's rules and confirmations at once,
    // without having to be selected first.
    fEditing.OnDeviceAdded = [this](TPropDevice &d) { Attach(d); };
    fEditing.OnShowDevice = [this](TPropDevice &d) { Inspect(&d, false); };
    // The handler must be in place for ShowErrorDeferred() to lead anywhere: the editors and
    // ApplyRules() only post their text, and this is where it reaches the prompt.
    fMessages.SetTextHandler(FormConfigMessages::WM_CONFIG_SHOW_ERROR,
                             [this](const QString &aText) { fPrompt.Inform(aText); });
    const auto editorError = [this](TPropEditorModel &, const QString &aText) { ShowErrorDeferred(aText); };
    fEnumEditor.OnShowError = editorError;
    fStringEditor.OnShowError = editorError;
    SetupPages();
    FillModelLists();
    TDocNotifier &document = aPanel.DocNotifier();
    // Both callbacks hear the whole document and filter through RuledDevice(). Until Attach() has
    // registered a device, neither of them does anything.
    fRules = document.AddRule([this](const TDocChange &aChange) { ApplyRules(aChange); });
    fChanges = document.Subscribe([this](const TDocChange &aChange) { DeviceChanged(aChange); }, DocValue);
}

TLoopDeviceModel::~TLoopDeviceModel()
{
    // The document connections go before the handlers are cleared, so no value change can call
    // back into a presenter that is half taken down.
    fRules.Drop();
    fChanges.Drop();
    for (int loop = 1; loop <= fPanel.GetNumOfLoop(); ++loop)
        for (int i = 0; i < fPanel.GetNumDevices(loop); ++i)
            if (TPropDevice *d = fPanel.GetDevice(loop, i)) {
                // The handlers capture this presenter, and the devices belong to the panel and can
                // outlive it. A handler left behind would be called on a destroyed object at the
                // next type change. Every device is visited, since any of them may have been
                // selected or added here.
                d->OnBeforeDeviceTypeChange = nullptr;
                if (auto *detector = dynamic_cast<TPropDetector *>(d)) {
                    detector->OnBeforeBaseTypeChange = nullptr;
                    detector->OnBeforeFollowOptionChange = nullptr;
                }
            }
}

// ---------------------------------------------------------------- Texts

QString TLoopDeviceModel::Caption()
{
    return Tr(QELT_TR_NOOP("Configuration"));
}
QString TLoopDeviceModel::PropertiesCaption()
{
    return Tr(QELT_TR_NOOP("Properties"));
}
QString TLoopDeviceModel::QuantityCaption()
{
    return Tr(QELT_TR_NOOP("Quantity :"));
}
QString TLoopDeviceModel::ModelsCaption()
{
    return Tr(QELT_TR_NOOP("Models"));
}
QString TLoopDeviceModel::DevicesCaption()
{
    return Tr(QELT_TR_NOOP("Devices"));
}
QString TLoopDeviceModel::NotificationsCaption()
{
    return Tr(QELT_TR_NOOP("Event Notifications"));
}
QString TLoopDeviceModel::ChangeAddressCaption()
{
    return Tr(QELT_TR_NOOP("C&hange Address"));
}
QString TLoopDeviceModel::AddDeviceCaption()
{
    return Tr(QELT_TR_NOOP("&Add Device"));
}
QString TLoopDeviceModel::SelectAllCaption()
{
    return Tr(QELT_TR_NOOP("&Select All"));
}
QString TLoopDeviceModel::DeleteSelectedCaption()
{
    return Tr(QELT_TR_NOOP("&Delete Selected"));
}
QString TLoopDeviceModel::CloseCaption()
{
    return Tr(QELT_TR_NOOP("Close"));
}

QString TLoopDeviceModel::ColumnTitle(int aCol)
{
    return aCol >= 0 && aCol < kColumns ? Tr(kColumnTitles[aCol]) : QString();
}

// ---------------------------------------------------------------- Pages

void TLoopDeviceModel::SetupPages()
{
    const int loops = fPanel.GetNumOfLoop();
    for (int g = 1; g <= kLoopDeviceGrids; ++g) {
        const int loop = GridLoop(g);
        bool visible = loop <= loops;
        if (IsModuleGrid(g) && (SingleGridPerLoop(fModel) || fModel == QYXE))
            visible = false; // one grid per loop; a module page hidden now stays hidden
        fPages[size_t(g - 1)].Visible = visible;
    }
}

QString TLoopDeviceModel::PageCaption(int aGrid) const
{
    if (aGrid < 1 || aGrid > kLoopDeviceGrids)
        return {};
    // On one-grid models the detector page stands for the whole loop and takes its caption from
    // the shorter table, which is indexed by loop and not by grid.
    if (SingleGridPerLoop(fModel) && !IsModuleGrid(aGrid))
        return Tr(kDevicePageCaptions[GridLoop(aGrid) - 1]);
    return Tr(kPageCaptions[aGrid - 1]);
}

bool TLoopDeviceModel::PageVisible(int aGrid) const
{
    return aGrid >= 1 && aGrid <= kLoopDeviceGrids && fPages[size_t(aGrid - 1)].Visible;
}

// The order matters: fGrid changes first, because Page() and everything SelectCell() does refer to
// the active grid. The editor is closed before the new page's cell is selected, as SelectCell()
// may open another one.
void TLoopDeviceModel::SetActiveGrid(int aGrid)
{
    if (!PageVisible(aGrid) || aGrid == fGrid)
        return;
    fGrid = aGrid;
    fEditor = TLoopCellEditor::lcNone;
    fDropBlocked = false;
    // The inspector and the notifications belong to the page left; the new page's current cell, if
    // it has one, brings its own device back.
    Inspect(nullptr, false);
    Notify(nullptr, false);
    // Row is 0 until a cell of the page has been selected, so a page visited for the first time
    // starts with an empty inspector. The selection is made without Ctrl, so several rows selected
    // earlier on that page shrink to its current one.
    if (Page().Row >= 1)
        SelectCell(Page().Col, Page().Row, false);
    Changed();
}

void TLoopDeviceModel::FillModelLists()
{
    QList<TDefaultDeviceEntry> detectors, modules;
    fCatalogue.GetAllDetectors(detectors);
    fCatalogue.GetAllModules(modules);
    const bool qyxWrt = IsQYXOrWRT(fModel);
    // Turns a catalogue list into menu items: entries without a device and models excluded on this
    // panel are dropped, repeats are skipped with the first text kept, and the rest is sorted by
    // caption. It runs once for detectors and once for modules, so a combined list shows all
    // detectors first and then all modules, each part sorted by itself.
    const auto items = [&](const QList<TDefaultDeviceEntry> &aList, bool aModules) {
        QList<TLoopModelItem> out;
        for (const TDefaultDeviceEntry &e : aList) {
            if (!e.Device)
                continue;
            const TDeviceModel model = e.Device->GetModel();
            if (ModelExcludedOnPanel(fModel, model))
                continue;
            // A catalogue row's switch variant gives a second default device of the same model: the
            // list names each model once.
            if (std::any_of(out.cbegin(), out.cend(),
                            [model](const TLoopModelItem &aItem) { return aItem.Model == model; }))
                continue;
            // Normally the source list decides the image. The exception is KOVA_VQ18, which gets
            // the module image even from the detector list, except on the panel types IsQYXOrWRT()
            // accepts.
            const bool moduleImage = aModules || (!qyxWrt && model == KOVA_VQ18);
            out.append({e.Text, model, moduleImage ? 1 : 0});
        }
        std::sort(out.begin(), out.end(),
                  [](const TLoopModelItem &a, const TLoopModelItem &b) { return a.Caption < b.Caption; });
        return out;
    };
    const QList<TLoopModelItem> detectorItems = items(detectors, false);
    const QList<TLoopModelItem> moduleItems = items(modules, true);
    for (int g = 1; g <= kLoopDeviceGrids; ++g) {
        QList<TLoopModelItem> &list = fPages[size_t(g - 1)].Models;
        const bool detectorPage = !IsModuleGrid(g);
        // Of these types only QYXF splits the models over two pages. The others offer detectors
        // and modules together on the detector page, and their module page keeps an empty list.
        if (qyxWrt) {
            if (detectorPage)
                list = fModel == QYXF ? detectorItems : detectorItems + moduleItems;
            else if (fModel == QYXF)
                list = moduleItems;
        } else if (fModel == WXLA || fModel == PVNA) {
            // Only the detector pages of loops 1 and 2 get a list on these two types; the
            // remaining pages keep an empty one, so AddDevice() there ends at the request to
            // select a model.
            if (detectorPage && GridLoop(g) <= 2)
                list = detectorItems + moduleItems;
        } else {
            list = detectorPage ? detectorItems : moduleItems;
        }
    }
}

// ---------------------------------------------------------------- A grid

int TLoopDeviceModel::RowCount(int aGrid) const
{
    Q_UNUSED(aGrid);
    // The extra row is the title row 0, so device rows run from 1 to RowCount() - 1. With 99
    // devices in a grid there are 100 rows, and QuantityMax() gives 99 again.
    return GridDeviceCount(fModel, fPanel.MaxDevicePerLoop()) + 1;
}

int TLoopDeviceModel::RowAddress(int aGrid, int aRow) const
{
    return GridRowAddress(fModel, fPanel.MaxDevicePerLoop(), aGrid, aRow);
}

TLoopGridRange TLoopDeviceModel::Range(int aGrid) const
{
    // The limits are the addresses of the first and last device rows. This range is what confines
    // adding, deleting, moving and Select All to the active grid's part of the loop.
    return {GridLoop(aGrid), RowAddress(aGrid, 1), RowAddress(aGrid, RowCount(aGrid) - 1)};
}

// Null has two meanings here: the row is the title or outside the grid, or its address is free.
// Callers that need to tell them apart check the row first, as SelectCell() does.
TPropDevice *TLoopDeviceModel::RowDevice(int aGrid, int aRow) const
{
    if (aRow < 1 || aRow >= RowCount(aGrid))
        return nullptr;
    return fPanel.GetDeviceByAddr(GridLoop(aGrid), RowAddress(aGrid, aRow));
}

QString TLoopDeviceModel::CellText(int aGrid, int aCol, int aRow) const
{
    if (aRow == 0)
        return ColumnTitle(aCol);
    if (aRow < 0 || aRow >= RowCount(aGrid))
        return {};
    // The address comes from the row alone and is shown for free addresses too; the other columns
    // are blank without a device.
    if (aCol == 0)
        return QString::number(RowAddress(aGrid, aRow));
    TPropDevice *d = RowDevice(aGrid, aRow);
    if (!d)
        return {};
    // The before-change event stays away while the values are read.
    const TBeforeDeviceTypeChange saved = std::move(d->OnBeforeDeviceTypeChange);
    // The handler is taken off only for the reads below and must be put back before returning, so
    // any new case has to leave the switch with break and not with return.
    d->OnBeforeDeviceTypeChange = nullptr;
    QString text;
    switch (aCol) {
    case 1: text = d->DisplayValue(QStringLiteral("Model"), d->GetPropValue(u"Model")); break;
    case 2: {
        const QString type = d->DisplayValue(QStringLiteral("Device_Type"), d->GetPropValue(u"Device_Type"));
        text = TranslateText(type); // a value's text: QELT_TR_NOOP
        break;
    }
    case 3: text = d->GetMessage_Line_1(); break;
    case 4: text = d->GetMessage_Line_2(); break;
    default: break;
    }
    d->OnBeforeDeviceTypeChange = saved;
    return text;
}

bool TLoopDeviceModel::RowSelected(int aGrid, int aRow) const
{
    // Selection is kept by address and not by row, which is why the row is converted first. aGrid
    // must be 1 to 8, as it is not checked here.
    return fPages[size_t(aGrid - 1)].Selected.contains(RowAddress(aGrid, aRow));
}

QList<int> TLoopDeviceModel::ColumnWidths(int aGridWidth)
{
    return DeviceGridColumnWidths(aGridWidth);
}

// ---------------------------------------------------------------- Models and quantity

void TLoopDeviceModel::SelectModel(int aIndex)
{
    fDropBlocked = false;
    // Any index outside the list is stored as -1, the "none" value AddDevice() tests, so
    // Page().Model can be used as an index whenever it is not negative.
    Page().Model = aIndex >= 0 && aIndex < Page().Models.size() ? aIndex : -1;
    if (Page().Model >= 0 && OnShowHelp)
        if (TPropDevice *d = fCatalogue.GetDefaultDevice(Page().Models[Page().Model].Model))
            OnShowHelp(d->HelpFileName(QStringLiteral("Model")));
    Changed();
}

// Characters that are not digits are skipped, not treated as an end: "1a2" gives "12". At most
// three digits are kept and the number is then held between 1 and the row count of the active
// grid, so with 99 rows "250" becomes "99" and "0" becomes "1".
void TLoopDeviceModel::SetQuantityText(const QString &aText)
{
    QString digits;
    for (const QChar c : aText)
        if (c.isDigit() && digits.size() < kQuantityDigits)
            digits += c;
    if (digits.isEmpty()) {
        Page().Quantity = QStringLiteral("1");
    } else {
        const int n = std::clamp(digits.toInt(), 1, QuantityMax(fGrid));
        Page().Quantity = QString::number(n);
    }
    Changed();
}

int TLoopDeviceModel::Quantity() const
{
    bool ok = false;
    const int n = Page().Quantity.toInt(&ok);
    return ok ? std::clamp(n, 1, QuantityMax(fGrid)) : 1;
}

// ---------------------------------------------------------------- Selection

void TLoopDeviceModel::SelectCell(int aCol, int aRow, bool aCtrl)
{
    fDropBlocked = false;
    fSelectAll = false;
    if (aRow < 1 || aRow >= RowCount(fGrid))
        return;
    TPage &page = Page();
    page.Row = aRow;
    // Column 0 holds the address, which has no editor, so a click there counts as one on the Model
    // column.
    page.Col = std::clamp(aCol, 1, kColumns - 1);
    const int address = RowAddress(fGrid, aRow);
    TPropDevice *d = RowDevice(fGrid, aRow);
    fEditor = TLoopCellEditor::lcNone;
    // On a free address nothing stays selected, but the row remains current: AddDevice() takes its
    // start address from it.
    if (!d) {
        page.Selected.clear();
        fInspected.clear();
        fNotified.clear();
        ++fGeneration;
        Changed();
        return;
    }
    if (aCtrl) {
        if (page.Selected.contains(address)) {
            page.Selected.remove(address);
            fNotified.clear();
            ++fGeneration;
        } else {
            page.Selected.insert(address);
            Inspect(d, true);
        }
    } else {
        page.Selected.clear();
        page.Selected.insert(address);
        Inspect(d, false);
    }
    // The device is prepared and its present type remembered before any editor is bound to it, so
    // a type change made in that editor has the old value to refer to.
    fCatalogue.SetProperties(*d, false);
    fEditing.RememberDeviceType(d->GetDevice_Type());
    if (!fReadOnly) {
        switch (page.Col) {
        case 1:
            // The Model column is the only one that may stay without an editor for a user with
            // full rights: the device itself can disable that property.
            if (!d->IsDisable(QStringLiteral("Model"))) {
                fEnumEditor.SetProp(d, QStringLiteral("Model"));
                fEditor = TLoopCellEditor::lcModel;
            }
            break;
        case 2:
            fEnumEditor.SetProp(d, QStringLiteral("Device_Type"));
            fEditor = TLoopCellEditor::lcDeviceType;
            break;
        default:
            fStringEditor.SetProp(d, page.Col == 3 ? QStringLiteral("Message_Line_1")
                                                   : QStringLiteral("Message_Line_2"));
            fEditor = page.Col == 3 ? TLoopCellEditor::lcMessageLine1 : TLoopCellEditor::lcMessageLine2;
            break;
        }
    }
    Attach(*d);
    // When Ctrl has just taken the device out of the selection, its notifications must not be
    // listed again; the test on the address prevents that.
    if (!aCtrl || page.Selected.contains(address))
        Notify(d, aCtrl);
    Changed();
}

void TLoopDeviceModel::SelectAll()
{
    TPage &page = Page();
    page.Selected.clear();
    fInspected.clear();
    fNotified.clear();
    const TLoopGridRange range = Range(fGrid);
    const int loop = range.Loop;
    for (int i = 0; i < fPanel.GetNumDevices(loop); ++i) {
        TPropDevice *d = fPanel.GetDevice(loop, i);
        if (!d)
            continue;
        const int address = d->GetDevice_Address();
        // Only the active grid's own addresses reach the inspector: a module page its module rows,
        // a detector page rows 1 … N (all of a loop's devices on a one-grid model).
        if (!range.Contains(address))
            continue;
        page.Selected.insert(address);
        fInspected.append(d);
        fNotified.append(d);
    }
    // The flag travels with the addresses to DeleteDevices(), which is how a delete after Select
    // All differs from one of rows picked singly.
    fSelectAll = fPanel.GetNumDevices(loop) > 0;
    fEditor = TLoopCellEditor::lcNone;
    ++fGeneration;
    Changed();
}

QList<int> TLoopDeviceModel::SelectedAddresses() const
{
    QList<int> out(Page().Selected.begin(), Page().Selected.end());
    std::sort(out.begin(), out.end());
    return out;
}

// A null device with aAdd false empties the list, and a device already listed is not added twice.
// The generation rises on every call, even if the list ends up the same, so a view comparing it
// may refresh needlessly but does not miss a change.
void TLoopDeviceModel::Inspect(TPropDevice *aDevice, bool aAdd)
{
    if (!aAdd)
        fInspected.clear();
    if (aDevice && !fInspected.contains(aDevice))
        fInspected.append(aDevice);
    ++fGeneration;
}

void TLoopDeviceModel::Notify(TPropDevice *aDevice, bool aAdd)
{
    if (!aAdd)
        fNotified.clear();
    if (aDevice && !fNotified.contains(aDevice))
        fNotified.append(aDevice);
    ++fGeneration;
}

// May be called repeatedly for the same device: the entry and the handlers are simply replaced.
// Each handler set here needs its counterpart in the destructor. Only detectors have the base type
// and follow option events, hence the cast.
void TLoopDeviceModel::Attach(TPropDevice &aDevice)
{
    fRuled.insert(&aDevice, &aDevice);
    aDevice.OnBeforeDeviceTypeChange = [this](TPropDevice *s, TDeviceTypes v, bool &abort) {
        fEditing.BeforeDeviceTypeChange(s, v, abort);
    };
    if (auto *detector = dynamic_cast<TPropDetector *>(&aDevice)) {
        detector->OnBeforeBaseTypeChange = [this](TPropDetector *s, TKovaBaseType v, bool &abort) {
            fEditing.BeforeBaseTypeChange(s, v, abort);
        };
        detector->OnBeforeFollowOptionChange = [this](TPropDetector *s, TKovaBaseFollowOption v, bool &abort) {
            fEditing.BeforeFollowOptionChange(s, v, abort);
        };
    }
}

TPropDevice *TLoopDeviceModel::RuledDevice(const TPropBase *aObject) const
{
    const QPointer<TPropDevice> device = fRuled.value(aObject);
    // Entries are not removed when a device is deleted, so a new object may turn up at an old
    // key's address. The guarded pointer is null by then, differs from aObject, and the new object
    // is not mistaken for a registered device.
    return device.data() == aObject ? device.data() : nullptr; // a device gone leaves a null pointer
}

void TLoopDeviceModel::ApplyRules(const TDocChange &aChange)
{
    TPropDevice *device = RuledDevice(aChange.Object);
    if (!device)
        return;
    bool grid = false;
    fEditing.DeviceUpdated(*device, aChange.PropName, grid);
    // This runs inside the device's setter, so the message is posted instead of opening a prompt
    // in the middle of the change. Only a serial number's error is reported from here.
    if (!fEditing.LastError().isEmpty() && aChange.PropName == u"Serial_Number")
        ShowErrorDeferred(fEditing.LastError());
}

void TLoopDeviceModel::DeviceChanged(const TDocChange &aChange)
{
    if (RuledDevice(aChange.Object) && TLoopDeviceEditing::ShowsInGrid(aChange.PropName))
        Changed();
}

// ---------------------------------------------------------------- Keys

void TLoopDeviceModel::MoveCursor(TMove aMove)
{
    TPage &page = Page();
    int col = page.Col;
    int row = std::max(1, page.Row);
    const int last = RowCount(fGrid) - 1;
    switch (aMove) {
    case TMove::mvRight:
        if (col < kColumns - 1)
            ++col;
        else if (row < last) {
            col = 1;
            ++row;
        }
        break;
    case TMove::mvLeft:
        if (col > 1)
            --col;
        else if (row > 1)
            --row;
        break;
    case TMove::mvUp: row = std::max(1, row - 1); break;
    case TMove::mvDown: row = std::min(last, row + 1); break;
    }
    fEditor = TLoopCellEditor::lcNone;
    SelectCell(col, row, false);
}

// ---------------------------------------------------------------- Commands

bool TLoopDeviceModel::Refuse(const QString &aText)
{
    if (!aText.isEmpty())
        fPrompt.Inform(aText);
    Changed();
    return false;
}

void TLoopDeviceModel::AfterAdd(TPropDevice *aDevice, int aStartAddr)
{
    if (!aDevice) {
        Refuse(fEditing.LastError());
        return;
    }
    // Only the start address is selected afterwards, even if the quantity asked for more than one
    // device.
    Page().Selected.clear();
    Page().Selected.insert(aStartAddr);
    fEditor = TLoopCellEditor::lcNone;
    Notify(aDevice, false);
    Changed();
}

void TLoopDeviceModel::AddDevice()
{
    if (fReadOnly)
        return;
    if (Page().Model < 0) {
        Refuse(Tr(QELT_TR_NOOP("Please select a model first")));
        return;
    }
    if (Page().Row < 1) {
        Refuse(Tr(QELT_TR_NOOP("Please select the device address by click on a row")));
        return;
    }
    const int start = RowAddress(fGrid, Page().Row);
    AfterAdd(fEditing.Add(Range(fGrid), start, Page().Models[Page().Model].Model, Quantity()), start);
}

void TLoopDeviceModel::DropModel(int aModelIndex, int aRow)
{
    if (!CanDrop() || aModelIndex < 0 || aModelIndex >= Page().Models.size() || aRow < 1
        || aRow >= RowCount(fGrid))
        return;
    // The dropped model and the target row become the page's current ones, as if both had been
    // clicked, and the quantity entered for the page applies to a drop as well.
    Page().Model = aModelIndex;
    Page().Row = aRow;
    const int start = RowAddress(fGrid, aRow);
    AfterAdd(fEditing.Add(Range(fGrid), start, Page().Models[aModelIndex].Model, Quantity()), start);
}

void TLoopDeviceModel::DeleteSelected()
{
    if (fReadOnly)
        return;
    // A sorted copy, so the addresses remain available while the page's own selection is cleared
    // further down.
    const QList<int> selected = SelectedAddresses();
    if (selected.isEmpty())
        return;
    // Nothing may show a device that is about to go: the inspector, the notification grid and the
    // in-grid editors let go of them first.
    fInspected.clear();
    fNotified.clear();
    fEditor = TLoopCellEditor::lcNone;
    fEnumEditor.SetPropObject(nullptr);
    fStringEditor.SetPropObject(nullptr);
    ++fGeneration;
    // The form is told before the deletion, so it can redraw without the devices while they still
    // exist. The second call at the end shows the emptied rows.
    Changed();
    const bool deleted = fEditing.DeleteDevices(Range(fGrid), selected, fSelectAll);
    Page().Selected.clear();
    fSelectAll = false;
    fEditor = TLoopCellEditor::lcNone;
    if (!deleted && !fEditing.LastError().isEmpty())
        fPrompt.Inform(fEditing.LastError());
    Changed();
}

void TLoopDeviceModel::ChangeAddress()
{
    if (fReadOnly || Page().Row < 1)
        return;
    const int from = RowAddress(fGrid, Page().Row);
    if (!RowDevice(fGrid, Page().Row) || !NumericEntry)
        return;
    const TLoopGridRange range = Range(fGrid);
    int to = from;
    // The maximum is passed before the minimum, the reverse of NumericEntryAccept(). The answer is
    // clamped again below because the callback may be any implementation: with a range of 1 to 99,
    // an answer of 120 moves the device to 99.
    if (!NumericEntry(Tr(QELT_TR_NOOP("Address")), to, range.MaxAddr, range.MinAddr))
        return;
    MoveDevice(from, std::clamp(to, range.MinAddr, range.MaxAddr), true);
}

void TLoopDeviceModel::DropDevice(int aFromRow, int aToRow)
{
    if (!CanDrop() || aFromRow < 1 || aToRow < 1 || aFromRow >= RowCount(fGrid) || aToRow >= RowCount(fGrid))
        return;
    MoveDevice(RowAddress(fGrid, aFromRow), RowAddress(fGrid, aToRow), false);
}

void TLoopDeviceModel::MoveDevice(int aFrom, int aTo, bool aFromButton)
{
    // Tested before the question, so dropping a device on its own row or confirming the unchanged
    // address neither prompts nor touches the panel.
    if (aTo == aFrom)
        return;
    if (fChannel == KAV_QYX) {
        // Yes/No from the button, OK/Cancel when dragging; only the first proceeds.
        const QString text =
            Tr(QELT_TR_NOOP("Changing a device address will result in an unconfigured trouble on the panel.\r\nDo "
                            "you want to continue?"));
        const bool proceed = aFromButton
                                 ? fPrompt.Ask(text, false) == TPromptAnswer::paYes
                                 : fPrompt.Choose(text, {Tr(QELT_TR_NOOP("OK")), Tr(QELT_TR_NOOP("Cancel"))}) == 0;
        if (!proceed)
            return;
    }
    if (!fEditing.ChangeDeviceAddress(Range(fGrid), aFrom, aTo)) {
        Refuse(fEditing.LastError());
        return;
    }
    fEditor = TLoopCellEditor::lcNone;
    // The selection must move along with the device: it is kept by address and would otherwise
    // still name the address just vacated.
    SelectRowOf(aTo);
    Changed();
}

void TLoopDeviceModel::SelectRowOf(int aAddress)
{
    // The reverse of RowAddress(). A result below 1 means the address has no row in the active
    // grid, and the current row and selection are then left as they are.
    const int row = GridAddressRow(fModel, fPanel.MaxDevicePerLoop(), fGrid, aAddress);
    if (row < 1)
        return;
    Page().Row = row;
    Page().Selected.clear();
    Page().Selected.insert(aAddress);
}

// ---------------------------------------------------------------- Status and errors

QString TLoopDeviceModel::TotalDevicesText() const
{
    int total = 0;
    for (int loop = 1; loop <= fPanel.GetNumOfLoop(); ++loop)
        total += fPanel.GetNumDevices(loop);
    return Tr(QELT_TR_NOOP("Total Devices : ")) + QString::number(total);
}

QString TLoopDeviceModel::LoopDevicesText() const
{
    // The count covers the whole loop, so a detector page and a module page of the same loop show
    // the same number.
    return FillFormat(Tr(QELT_TR_NOOP("(loop %d) Number of Devices : ")), {QString::number(ActiveLoop())})
           + QString::number(fPanel.GetNumDevices(ActiveLoop()));
}

void TLoopDeviceModel::ShowErrorDeferred(const QString &aText)
{
    fMessages.PostText(FormConfigMessages::WM_CONFIG_SHOW_ERROR, aText);
}

void TLoopDeviceModel::Changed()
{
    if (OnChange)
        OnChange();
}
