#pragma once
// The loop mapping window's presenter: one loop of the actual panel (the panel image a mapping read
// brought back) laid out as a loop map and judged device by device against the configured (expected)
// panel. It holds every rule, text and state of the window; the form only draws and forwards.
//
//  - The loop list offers the expected panel's loops. A loop is drawn in the mapped layout when the
//    actual panel's loop has Mapping on and every device reports itself mapped; otherwise (after a
//    warning, once per rebuild, when Mapping is on) in address order.
//  - Each device cell is coloured by MappingColours.h; the status bar counts both sides.
//  - A cell selection names the device pair the comparison shows; operators and visitors select
//    nothing and have the legend (Accept All, Retrieve Data, matching) disabled.
//  - Accept All takes every installed device of the loop (but releasing modules) into the
//    configuration. Retrieve Data runs the session's mapping read; when it is done the log line is
//    written and the actual panel saved, whether the window is still open or not, and then, while
//    it is, WM_MAPPING_UPLOADED is posted to the window's own queue, whose handler rebuilds the map.
//    Its start lets go of the selected pair (the read replaces the installed devices). One that ends
//    without reaching its end saves nothing: the actual panel has gone back to what its file holds
//    (the last complete mapping, where the read had begun to change it), the map is built again from
//    it, and the window says so in a line (ReadNotice), as does a window opened later until a read
//    starts (whoever opens it remembers the outcome: LastReadPutBack). While a read started here is
//    still under way, the window's close leaves the actual panel to it (a failed end puts it back; a
//    complete one writes it).
//  - A configured device selected on the map (or accepted from it) is edited from the map from then
//    on: while the presenter lives, its edits take the map's rules, run as a rule of the configured
//    panel's document; the selected pair's cell is recoloured when the document announces a change
//    of the configured device. The device's own handlers are never touched.
#include "foundation/HelpTopics.h"
#include "devices/DeviceTypes.h"
#include "devices/MappingFunctions.h"
#include "diagnostics/LoopMap.h"
#include "foundation/DeferredDispatcher.h"
#include "foundation/PropertyType.h"
#include "property_model/DocNotifier.h"

#include <QColor>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TPropBase;
class TPropDevice;
class TUserPrompt;

// What the window needs of the two panels and of the session, handed in by whoever opens it.
struct TMapEnvironment
{
    TKAVPanelDevices *Expected = nullptr; // the configured panel
    TKAVPanelDevices *Actual = nullptr;   // the actual-map panel
    // The configured panel's change notifier: the map's edit rules and its cell refresh run on it.
    // None: edits of configured devices take no rules from the map.
    TDocNotifier *ExpectedNotifier = nullptr;
    TChannel Edition = KAV_NRV;
    bool ReadOnlyUser = false; // an operator or a visitor
    // Mapping is Yes for loop aLoop of the actual panel.
    std::function<bool(int aLoop)> LoopMappingEnabled;
    // The actual panel's Database_Version as an integer (1 when it is not a number).
    std::function<int()> ActualDatabaseVersion;
    // The configured side: a new device (null when it cannot be made), a device removed, moved.
    std::function<TPropDevice *(int aLoop, int aAddress, TDeviceModel aModel)> AddExpectedDevice;
    std::function<void(int aLoop, int aAddress)> DeleteExpectedDevice;
    std::function<void(int aLoop, int aFrom, int aTo)> MoveExpectedDevice;
    // Copies installed aActual onto configured aExpected and gives aExpected its defaults.
    std::function<void(TPropDevice &aActual, TPropDevice &aExpected)> AcceptActual;
    // Shows the smoke-verification notice when an accepted detector asked for it (once).
    std::function<void()> ShowSmokeVerificationNotice;
    std::function<bool(QString &aError)> SaveActualPanel;
    // One line in the communication-status log.
    std::function<void(const QString &aLine)> StatusLog;
    // Starts the session's mapping read; aReady runs once it has completed (never when refused).
    // aUnfinished runs instead once it has ended without reaching its end (failed, stopped, refused,
    // never started); aPutBack: the read had begun to change the actual panel, which has gone back
    // to what its file holds (its device objects gone). False: the read was not asked (refused in
    // words, as while a connection is being made): neither runs.
    std::function<bool(std::function<void()> aReady, std::function<void(bool aPutBack)> aUnfinished)>
        StartMappingRead;
    // The last mapping read of the actual panel ended without reaching its end and put it back to
    // its file (whether a window was open or not), and none has started since: the window opens with
    // the line that says so.
    bool LastReadPutBack = false;
    // The catalogue's part of an edit of a configured device from the map: the routing defaults of
    // its device type into event notification 1 and, for "Device_Type", the device-type defaults
    // (by DependentAddress, with the linked module) and notification 8.
    std::function<void(TPropDevice &aDevice, const QString &aPropName)> ApplyEditDefaults;
    // A configured device may now be edited from the map (its pair was selected, or it was just
    // accepted): the catalogue's part remembers its device type, as the loop-device window does.
    std::function<void(TPropDevice &aDevice)> BeginEdit;
    // The help pane at a help context.
    std::function<void(int aHelpContext)> ShowHelp;
};

// What a completed mapping read leaves, whether its window is still open or not: "Mapping upload
// successful" in the status log, then the actual panel saved (a save that fails told through
// Prompt). A copy of the environment's parts, so it outlives the window.
struct TMappingReadEnd
{
    std::function<void(const QString &aLine)> StatusLog;
    std::function<bool(QString &aError)> SaveActualPanel;
    TUserPrompt *Prompt = nullptr;
    void operator()() const;
};

// What a cell of the map grid draws.
struct TMapCell
{
    bool HasObject = false;
    QString Text;
    QColor Background{255, 255, 255};
    int Picture = -1;             // 0 panel, 1 detector, 2 module
    bool PictureAtBottom = false; // the panel root of the mapped layout
    int WireKind = -1;            // connector kind, -1 none
    QColor WireColour{0, 0, 0};
    bool BoxTop = false, BoxMiddle = false, BoxBottom = false;
};

class TMapPresenter
{
public:
    static constexpr int HelpContext = ::HelpContext::LoopMap;
    static constexpr int MismatchesHelpContext = ::HelpContext::DeviceMismatches;
    static constexpr int LegendWidth = 152;
    static constexpr int HeaderColWidth = 22;
    static constexpr int HeaderRowHeight = 15;
    static constexpr int ConnectorSize = 15;

    TMapPresenter(TMapEnvironment aEnvironment, TUserPrompt &aPrompt);
    ~TMapPresenter();

    // ---- Loop selection and matching ----
    QStringList LoopCaptions() const;
    int LoopIndex() const { return fLoopIndex; }
    int LoopNumber() const { return fLoopIndex + 1; }
    bool MatchByVisible() const; // serial numbers are supported
    int MatchByIndex() const { return fMode == mmBySerial ? 0 : 1; }
    TMatchMode MatchMode() const { return fMode; }
    bool LegendEnabled() const { return !fEnv.ReadOnlyUser; }

    // Opens on loop 1 with the edition's matching and builds the map. aGridWidth and
    // aDeviceColWidth size the address layout's rows.
    void Show(int aGridWidth, int aDeviceColWidth);
    void SelectLoop(int aIndex);
    void SetMatchByIndex(int aIndex);
    // Frees and builds the map of the selected loop.
    void BuildMap();
    void SetGridGeometry(int aGridWidth, int aDeviceColWidth);

    // ---- The grid ----
    const TMap *Map() const { return fMap.get(); }
    bool ShowDevicesAsMapped() const { return fShowDevicesAsMapped; }
    int RowCount() const;
    int ColCount() const;
    static QString RowHeader(int aRow);
    static QString ColHeader(int aCol);
    TMapCell Cell(int aCol, int aRow) const;
    // The installed device of a map object (by its short address on the selected loop), or null.
    TPropDevice *ActualDevice(const TMapObj &aObj) const;
    QStringList StatusTexts() const;
    // Recomputes every cell's colour.
    void ComputeAllCellColors();
    // Recolours the cell of short address aAddr (≤ 0: the current cell).
    void RefreshCellColor(int aAddr);

    // ---- Selection ----
    struct TSelection
    {
        TPropDevice *Actual = nullptr;
        TPropDevice *Expected = nullptr;
    };
    // Selects a cell; true when a device pair is to be compared (Selection()). A read-only user,
    // an empty cell or a detector facing a module (told) compare nothing.
    bool SelectCell(int aCol, int aRow);
    const TSelection &Selection() const { return fSelection; }
    int CurrentCol() const { return fCurCol; }
    int CurrentRow() const { return fCurRow; }
    // The row the mouse wheel moves the selection to, or -1 when it stays.
    int WheelRow(bool aDown) const;
    // A wheel move: the selection moves without opening a comparison.
    void WheelTo(int aRow);

    // aDevice (configured) is edited from the map from now on: its edits take ApplyEditRules while
    // the presenter lives, and the environment's BeginEdit runs.
    void BeginEdit(TPropDevice &aDevice);
    // The map's rules after aPropName of configured aDevice changed: the catalogue defaults and the
    // alternative operation of types 103 and 104. What they change on aDevice runs no rule and is
    // announced once, afterwards; a value the device refuses ends them with a line in the log.
    void ApplyEditRules(TPropDevice &aDevice, const QString &aPropName);

    // ---- Module groups ("%s-%d=%s") ----
    const QStringList &RelModules() const { return fRelModules; }
    const QStringList &DZQModules() const { return fDZQModules; }
    void RebuildModuleGroups();

    // ---- Commands ----
    void AcceptAll();
    void RetrieveData();
    void Help(int aHelpContext = HelpContext) const
    {
        if (fEnv.ShowHelp)
            fEnv.ShowHelp(aHelpContext);
    }
    // The posted-message queue of the window (WM_MAPPING_UPLOADED).
    TDeferredDispatcher &Messages() { return fMessages; }
    // Whether the window's close saves the actual panel: not while a mapping read started here is
    // under way (the actual panel may hold part of it; a failed end puts it back), nor
    // after one that ended unfinished put it back (it holds what its file holds).
    bool SavesActualOnClose() const { return !fReadUnderWay && !fPutBack; }
    // What the window says of the last mapping read: empty, or that it did not complete (or did not
    // start) and the map shows the last complete mapping (until the next read starts). It opens
    // saying it when the environment's LastReadPutBack holds.
    const QString &ReadNotice() const { return fReadNotice; }
    // Runs after every rebuild the window must show (loop change, mapping read).
    std::function<void()> OnMapRebuilt;

    const TMapEnvironment &Environment() const { return fEnv; }

private:
    bool IsLoopFullyMapped(int aLoop);
    void OnMappingReadReady();
    void OnMappingReadUnfinished(bool aPutBack);
    // The module groups and the map built again from the actual panel as it is now.
    void Rebuild();
    // The installed devices are about to go (a mapping read starts) or have gone (one put the actual
    // panel back): the selection lets go of them, and so does the window (OnMapRebuilt).
    void LetGoOfDevices();
    void Totals(TKAVPanelDevices *aPanel, int &aDetectors, int &aModules) const;
    // The device of aObject when it is edited from the map (BeginEdit), or null.
    TPropDevice *EditedDevice(const TPropBase *aObject) const;
    void ExpectedChanged(const TDocChange &aChange);

    TMapEnvironment fEnv;
    TUserPrompt &fPrompt;
    std::unique_ptr<TMap> fMap;
    int fLoopIndex = 0;
    TMatchMode fMode = mmBySerial;
    bool fShowDevicesAsMapped = false;
    int fGridWidth = 800;
    int fDeviceColWidth = 60;
    int fCurCol = 1;
    int fCurRow = 1;
    TSelection fSelection;
    QStringList fRelModules;
    QStringList fDZQModules;
    TDeferredDispatcher fMessages;
    bool fReadUnderWay = false; // a mapping read started here has not ended yet
    bool fPutBack = false;      // the last one ended unfinished and the actual panel went back to its file
    QString fReadNotice;
    QHash<const TPropBase *, QPointer<TPropDevice>> fEdited; // a device gone leaves a null pointer
    TDocSubscription fRules;
    TDocSubscription fChanges;
};

// The text of the incomplete-mapping warning.
QString IncompleteMappingWarning();
// The larger of a and b, raised by 1 when odd.
int EvenAtLeast(int a, int b);
