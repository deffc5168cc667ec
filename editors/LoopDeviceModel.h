#pragma once
// The presenter of the loop-device window ("Configuration"): the devices of an addressable panel's
// loops laid out address by address on eight pages (a detector and a module page per loop, or one
// device page per loop on the models that keep both in one grid). It holds every rule, text, limit
// and state of the window; the form renders it and forwards each action as one call.
//
// Every change goes straight into the panel object (the editing rules, LoopDeviceEditing.h); the
// window never saves the panel file. Refusals are shown through the prompt; errors of the in-grid
// and inspector editors are posted to the window's own dispatcher (WM_CONFIG_SHOW_ERROR) and shown
// once the editor's event has finished, the last text winning. Operators and visitors see the window
// read-only: every changing call is refused here, whatever the form shows.
//
// The editing rules of a device's values (LoopDeviceEditing's DeviceUpdated) apply to the devices
// the presenter selects or adds, while it lives: a rule of the panel document, so they run inside
// the device's setter, before anyone hears the value. The grid follows the document's value changes
// through a subscription. The before-change confirmations are the devices' own handlers, which the
// presenter sets on those devices and clears on every device of the panel when it goes.
#include "devices/DeviceTypes.h"
#include "devices/LoopDeviceRules.h"
#include "editors/LoopDeviceEditing.h"
#include "editors/PropEditorModel.h"
#include "editors/PropListEditorModel.h"
#include "foundation/DeferredDispatcher.h"
#include "foundation/PropertyType.h"
#include "property_model/DocNotifier.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>

#include <array>
#include <functional>
#include <memory>

class TDefaultDevices;
class TKAVPanel;
class TPropDevice;
class TUserPrompt;

// One entry of a page's model list.
struct TLoopModelItem
{
    QString Caption;
    TDeviceModel Model = ILLEGAL;
    int Image = 0; // 0 detector, 1 module
};

// What the in-grid editor of the current cell is.
enum class TLoopCellEditor { lcNone, lcModel, lcDeviceType, lcMessageLine1, lcMessageLine2 };

// The numeric entry box's OK: True when aText is a number within aMin … aMax; otherwise aText
// becomes the limit it passed (aMin for no number) and the box stays open.
bool NumericEntryAccept(QString &aText, int aMin, int aMax);
// "Address :", the numeric entry box's default title.
QString NumericEntryTitle();

class TLoopDeviceModel
{
public:
    static constexpr int kColumns = 5;
    static constexpr int kRowHeight = 20;
    static constexpr int kInspectorWidth = 340;
    static constexpr int kQuantityDigits = 3;

    // What the window needs of the program: the catalogue (its lists and defaults), the running
    // edition and the current user's role.
    TLoopDeviceModel(TKAVPanel &aPanel, TDefaultDevices &aCatalogue, TUserPrompt &aPrompt, TChannel aChannel,
                     TAuthority aRole);
    ~TLoopDeviceModel();
    TLoopDeviceModel(const TLoopDeviceModel &) = delete;
    TLoopDeviceModel &operator=(const TLoopDeviceModel &) = delete;

    // ---- Texts ----
    static QString Caption();
    static QString PropertiesCaption();
    static QString QuantityCaption();
    static QString ModelsCaption();
    static QString DevicesCaption();
    static QString NotificationsCaption();
    static QString ChangeAddressCaption();
    static QString AddDeviceCaption();
    static QString SelectAllCaption();
    static QString DeleteSelectedCaption();
    static QString CloseCaption();
    static QString ColumnTitle(int aCol);

    // ---- Pages (grid 1–8) ----
    QString PageCaption(int aGrid) const;
    bool PageVisible(int aGrid) const;
    int ActiveGrid() const { return fGrid; }
    int ActiveLoop() const { return GridLoop(fGrid); }
    // Makes the page of aGrid active (hides the editors, empties the notification grid and selects
    // the grid's current cell again). Nothing for a hidden page.
    void SetActiveGrid(int aGrid);
    bool ReadOnly() const { return fReadOnly; }

    // ---- A grid ----
    // Title row included.
    int RowCount(int aGrid) const;
    int RowAddress(int aGrid, int aRow) const;
    TLoopGridRange Range(int aGrid) const;
    QString CellText(int aGrid, int aCol, int aRow) const;
    // The device of a row, or null.
    TPropDevice *RowDevice(int aGrid, int aRow) const;
    bool RowSelected(int aGrid, int aRow) const;
    int CurrentRow(int aGrid) const { return fPages[size_t(aGrid - 1)].Row; }
    int CurrentCol(int aGrid) const { return fPages[size_t(aGrid - 1)].Col; }
    static QList<int> ColumnWidths(int aGridWidth);

    // ---- Model lists and quantity ----
    const QList<TLoopModelItem> &Models(int aGrid) const { return fPages[size_t(aGrid - 1)].Models; }
    int SelectedModel(int aGrid) const { return fPages[size_t(aGrid - 1)].Model; }
    // A click on the list: selects the item (−1: none) and shows its help topic (OnShowHelp).
    void SelectModel(int aIndex);
    QString QuantityText(int aGrid) const { return fPages[size_t(aGrid - 1)].Quantity; }
    int QuantityMax(int aGrid) const { return RowCount(aGrid) - 1; }
    // The text typed: digits only; beyond the limits the limit, empty "1".
    void SetQuantityText(const QString &aText);
    int Quantity() const;

    // ---- Selection ----
    // A click on cell (aCol, aRow) of the active grid, with Ctrl held or not.
    void SelectCell(int aCol, int aRow, bool aCtrl);
    void SelectAll();
    QList<int> SelectedAddresses() const;
    TLoopCellEditor CellEditor() const { return fEditor; }
    void HideEditors() { fEditor = TLoopCellEditor::lcNone; }
    TPropEnumEditorModel &EnumEditor() { return fEnumEditor; }
    TPropStringEditorModel &StringEditor() { return fStringEditor; }
    // The objects the window's inspector shows, and the devices whose notifications the
    // notification grid lists; Generation changes whenever either list does.
    const QList<TPropDevice *> &Inspected() const { return fInspected; }
    const QList<TPropDevice *> &Notified() const { return fNotified; }
    int Generation() const { return fGeneration; }

    // ---- Keys ----
    enum class TMove { mvLeft, mvRight, mvUp, mvDown };
    void MoveCursor(TMove aMove);

    // ---- Commands ----
    void AddDevice();
    void DeleteSelected();
    void ChangeAddress();
    // A model of the active page's list dropped on a row; a device row dragged to another row.
    void DropModel(int aModelIndex, int aRow);
    void DropDevice(int aFromRow, int aToRow);
    // A grid scrolled: drops are refused until a cell is selected or the grid is left.
    void GridScrolled() { fDropBlocked = true; }
    void GridLeft() { fDropBlocked = false; }
    bool CanDrop() const { return !fReadOnly && !fDropBlocked; }

    // ---- Status bar ----
    QString TotalDevicesText() const;
    QString LoopDevicesText() const;

    // ---- The numeric entry (the form shows it; tests answer it) ----
    // Asks for an address: the title, the number shown, the limits. False on Cancel.
    std::function<bool(const QString &aTitle, int &aValue, int aMax, int aMin)> NumericEntry;
    // The stored error is shown after the posting event ends (WM_CONFIG_SHOW_ERROR).
    void ShowErrorDeferred(const QString &aText);
    TDeferredDispatcher &Messages() { return fMessages; }

    // A help topic to show: the clicked model's page below the help pane's HelpTopicBase().
    std::function<void(const QString &aTopic)> OnShowHelp;
    // Runs after every change of state the form shows.
    std::function<void()> OnChange;

    TLoopDeviceEditing &Editing() { return fEditing; }

private:
    struct TPage
    {
        QList<TLoopModelItem> Models;
        int Model = -1;
        QString Quantity = QStringLiteral("1");
        int Row = 0;
        int Col = 1;
        QSet<int> Selected;
        bool Visible = false;
    };

    void FillModelLists();
    void SetupPages();
    TPage &Page() { return fPages[size_t(fGrid - 1)]; }
    const TPage &Page() const { return fPages[size_t(fGrid - 1)]; }
    void Attach(TPropDevice &aDevice);
    // The device aObject is when the window's rules apply to it; null otherwise.
    TPropDevice *RuledDevice(const TPropBase *aObject) const;
    void ApplyRules(const TDocChange &aChange);
    void DeviceChanged(const TDocChange &aChange);
    void Inspect(TPropDevice *aDevice, bool aAdd);
    void Notify(TPropDevice *aDevice, bool aAdd);
    void Changed();
    bool Refuse(const QString &aText);
    void AfterAdd(TPropDevice *aDevice, int aStartAddr);
    void MoveDevice(int aFrom, int aTo, bool aFromButton);
    void SelectRowOf(int aAddress);

    TKAVPanel &fPanel;
    TDefaultDevices &fCatalogue;
    TUserPrompt &fPrompt;
    TChannel fChannel;
    TPanelType fModel;
    bool fReadOnly;
    TLoopDeviceEditing fEditing;
    std::array<TPage, kLoopDeviceGrids> fPages;
    int fGrid = 1;
    bool fSelectAll = false;
    bool fDropBlocked = false;
    TLoopCellEditor fEditor = TLoopCellEditor::lcNone;
    TPropEnumEditorModel fEnumEditor;
    TPropStringEditorModel fStringEditor;
    QList<TPropDevice *> fInspected;
    QList<TPropDevice *> fNotified;
    int fGeneration = 0;
    TDeferredDispatcher fMessages;
    // The devices the rules apply to (those selected or added here), as long as they live.
    QHash<const TPropBase *, QPointer<TPropDevice>> fRuled;
    // Last, so that they go first: no rule or refresh runs while the presenter is being taken down.
    TDocSubscription fRules;
    TDocSubscription fChanges;
};
