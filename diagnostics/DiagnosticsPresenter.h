#pragma once
// The diagnostics window of an addressable panel, without widgets: its binding to a panel's six
// diagnostics documents, the status polling it asks for, the loop selections, and the contents of the
// Loop Status, Analog Status, Mapping Errors and Advanced Counters tabs. The form (diagnostics/forms/
// DiagnosticsForm) renders this state in one refresh routine and forwards each action here.
//
// What the window needs of the rest of the program comes in through TDiagnosticsHost: the main
// window's current panel name and the connection state, the status-poll switch (the session
// manager's DiagnosticsWindowOpened / DiagnosticsWindowClosed), the help viewer and the diagnostics
// read. An empty member does nothing (and reads as "not connected", "no advanced counters").
#include "foundation/HelpTopics.h"
#include "diagnostics/DiagnosticsEnvironment.h"
#include "diagnostics/IDeviceStatusHistory.h"
#include "diagnostics/ListViewModel.h"
#include "diagnostics/uDiagnostics_Globals.h"
#include "diagnostics/uDiagnostics_SystemStatus.h"
#include "foundation/KAVFiles.h"

#include <QObject>
#include <QPoint>

#include <QString>
#include <QStringList>

#include <any>
#include <array>
#include <functional>
#include <vector>

class TKAVPanelDevices;
class TPropDevice;
class TUserPrompt;

struct TDiagnosticsHost
{
    std::function<QString()> CurrentPanelName;   // the main window's current panel; "" for none
    std::function<bool()> ConnectedOrConnecting; // the session manager's connection state
    std::function<bool()> Connected;             // ctConnected (the button then reads "Disconnect")
    std::function<bool()> AdvancedCounters;      // the setting "Diagnostics"
    std::function<int()> RefreshRateMs;          // the panel's refresh period; empty: 3000
    // The status poll while the window is open (interval = twice the refresh period, ptAll) and after
    // it closed (the refresh period, ptStatusOnly): DiagnosticsWindowOpened / DiagnosticsWindowClosed.
    std::function<void(int RefreshRateMs)> StatusPollOpened;
    std::function<void(int RefreshRateMs)> StatusPollClosed;
    std::function<void(int HelpContext)> ShowHelp; // IHelpViewer at the context
    std::function<void()> ConnectDisconnect;       // the main window's Connect_Disconnect
    // The diagnostics read: the session manager's PanelDiagnostic_Upload with aReady (it asks to
    // connect when needed); the communication-status window shown; EnableCommunicationGUI(True);
    // the session's diagnostic panel saved (false with the reason). DiagnosticsUpload answers false
    // when the read was refused in words (nothing asked of the panel).
    std::function<bool(std::function<void()> aReady)> DiagnosticsUpload;
    std::function<void()> ShowCommStatus;
    std::function<void()> EnableCommunicationGUI;
    std::function<bool(QString &aError)> SaveDiagnosticPanel;
    // The session's diagnostic panel read again from its file: a read that did not reach its end
    // has replaced part of it (its configuration, its devices), and the file holds the last complete
    // read.
    std::function<void()> ReloadDiagnosticPanel;
    // The session's diagnostic panel (the devices the diagnostics read filled in), null when there is
    // no addressable one, and its Last_Modified (a day number).
    std::function<TKAVPanelDevices *()> DiagnosticPanel;
    std::function<QString()> DiagnosticPanelLastModified;
    // The logged-on user has the role Visitor: the device history cannot be cleared.
    std::function<bool()> UserIsVisitor;
};

// One loop's gauges on the Loop Status tab: actual and expected of the four rows.
struct TLoopGauges
{
    struct TGauge
    {
        int Position = 0;
        int Maximum = 0;
        QString Caption = QStringLiteral("000/000");
    };
    std::array<TGauge, 4> Rows; // "Communicating", "Device Information", "Mapping", "Checking EOL"
    bool PanelVisible = false;
    bool MappingIndicatorsVisible = false;
};

// One series of the Analog Status tab.
struct TAnalogSeries
{
    std::vector<double> X, Y;
    QStringList Labels;
    double AxisMaximum = 0;
    QString LatestValue;
};

// Four panels of equal size on the Analog Status tab.
// One chart of the Device History tab: a point per reading, oldest first; X a day number.
struct TDeviceChart
{
    bool Visible = false;
    std::vector<double> X, Y;
};

// What a device-status row keeps of its device, so that its hint and a double click never reach a
// device the next read has replaced.
struct TDeviceStatusRowData
{
    QString Serial;
    quint32 TroubleBits = 0;
    bool Detector = false;
    int Model = 0; // TDeviceModel
    QString Type;  // the state's type as the lookup names it
};

// The labels of the Device History tab below the device list ("_" until a device is picked).
struct TDeviceDetails
{
    QString Device = QStringLiteral("_"), Model = QStringLiteral("_"), Loop = QStringLiteral("_"),
            Serial = QStringLiteral("_"), Message1 = QStringLiteral("_"), Message2 = QStringLiteral("_"),
            ProductionDate = QStringLiteral("_"), Sensitivity = QStringLiteral("_"), Dirty = QStringLiteral("_"),
            Quality = QStringLiteral("_"), CoDays = QStringLiteral("_"), LastUpdate = QStringLiteral("_");
};

struct TAnalogLayout
{
    int Width = 0, Height = 0;
    std::array<QPoint, 4> Positions{};
};

class TDiagnosticsPresenter
{
public:
    enum TTab {
        tabLoopStatus,
        tabDeviceFaults,
        tabAnalogStatus,
        tabMappingErrors,
        tabAdvancedCounters,
        tabDeviceHistory
    };
    static constexpr int TabCount = 6;
    static constexpr int MaxAnalogPoints = 14400;
    // The help context of each tab, in tab order.
    static constexpr std::array<int, TabCount> DiagnosticsHelpContexts{
        HelpContext::LoopStatus,    HelpContext::DeviceFaults, HelpContext::AnalogStatus,
        HelpContext::MappingErrors, HelpContext::LoopStatus,   HelpContext::DeviceHistory};
    // The initial left-axis span of the three analog charts (AC, battery, charge current).
    static constexpr std::array<double, 3> InitialAnalogSpan{260, 40, 726};

    // aFiles names the panel's documents (in the open project's folder); aPrompt shows the Device
    // History tab's notice and asks its question. Both outlive the presenter.
    TDiagnosticsPresenter(TDiagnosticsHost aHost, TDiagnosticsEnvironment aEnvironment, const TKAVFiles &aFiles,
                          TUserPrompt &aPrompt);

    // ---- Binding and life ----
    // Binds the window to a panel: forgets the remembered device sort, and (re)binds the six documents
    // when the name differs from the one bound before. False with Error() when a document cannot be
    // read or written; the documents that could be bound stay bound, no file is overwritten.
    bool SetDiagnosticsPanel(const QString &aPanelName);
    const QString &DiagnosticsPanel() const { return fPanelName; }
    // OnShow: the documents into the tabs, then SetDiagnosticsStatusPeriod.
    bool InitializeDiagnostics();
    // The refresh period taken from the host, the status poll switched to full reads at twice it,
    // and the refresh-rate label set.
    void SetDiagnosticsStatusPeriod();
    // "Connect"/"Disconnect": the host's toggle, then the doubled period set again.
    void ConnectClicked();
    // OnClose: the poll back to the refresh period; the loop status, loop progress and analog status
    // saved. False with Error() when a save failed (the others are still tried).
    bool Close();
    const QString &Error() const { return fError; }
    // The prompt handed in: the window shows Error() through it.
    TUserPrompt &Prompt() const { return fPrompt; }
    // Every 60 s while the window is open the loop progress and the analog status are saved, so that a
    // crash loses at most a minute of readings. False with Error() when a save failed.
    static constexpr int PeriodicSaveMs = 60000;
    bool SaveReadings();

    // ---- Frame ----
    QString Caption() const;
    QString RefreshRateText() const { return fRefreshRateText; }
    int DiagnosticsRefreshRate() const { return fRefreshRate; }
    bool FourLoopLayout() const { return fFourLoopLayout; }
    bool TabVisible(int aTab) const;
    int HelpContext(int aTab) const;
    void Help(int aTab) const;
    QString ConnectHint(bool aSerialConnection) const;
    // The LEDs: lit by a refresh, all off on each tick of the 1000 ms LED timer.
    enum TLed {
        ledCommStatus,
        ledLoopStatus,
        ledLoopProgress,
        ledDeviceStatus,
        ledAnalogStatus,
        ledMappingErrors,
        ledMessageCounters,
        LedCount
    };
    bool LedLit(TLed aLed) const { return fLeds[std::size_t(aLed)]; }
    void LightLed(TLed aLed) { fLeds[std::size_t(aLed)] = true; }
    void LedTimerTick() { fLeds.fill(false); }

    // ---- Loop selections ----
    // Every loop found available (at show: in the stored loop status; later: in the last status
    // record), and every loop the diagnostic panel holds devices of, offered and ticked.
    void UpdateLoopSelections(bool IsFormShow);
    // A loop box ticked or cleared by the user (Group 'D' Device Faults, 'A' Advanced Counters,
    // 'H' Device History).
    void LoopCheckBoxChanged(char aGroup, int aLoop, bool aChecked);
    const std::array<bool, 4> &LoopsSelected() const { return fLoopsSelected; }
    const std::array<bool, 4> &ACLoopsSelected() const { return fACLoopsSelected; }
    const std::array<bool, 4> &DHLoopsSelected() const { return fDHLoopsSelected; }
    // The boxes "DFLoopn", "ACLoopn", "DHLoopn" are shown for the loops found available.
    bool LoopBoxVisible(int aLoop) const
    {
        return aLoop >= 1 && aLoop <= 4 && fLoopBoxVisible[std::size_t(aLoop - 1)];
    }
    bool Loop2AvailableAtShow() const { return fAvailableAtShow[0]; }
    bool Loop3AvailableAtShow() const { return fAvailableAtShow[1]; }
    bool Loop4AvailableAtShow() const { return fAvailableAtShow[2]; }

    // ---- Loop Status ----
    void Refresh_LoopProgress();
    void Refresh_LoopStatus();
    void AddLoopStatusRow(int aID, int aItem);
    void AddLoopStatusRowWithStart(int aByte, int aBit);
    TListViewModel &LoopStatusList() { return fLoopStatus; }
    const std::array<TLoopGauges, 4> &Loops() const { return fLoops; }
    QString LoopStatusLastUpdate() const { return fLoopStatusLastUpdate; }
    // A status record that changed nothing: only its time shows, and the loop-status LED lights.
    void LoopStatusUnchanged(const QString &aLastUpdate)
    {
        fLoopStatusLastUpdate = aLastUpdate;
        LightLed(ledLoopStatus);
    }
    QString LoopProgressLastUpdate() const { return fLoopProgressLastUpdate; }

    // ---- Analog Status ----
    void AddAnalogPoint(int aIndex);
    void LoadAnalogHistory();
    void Refresh_AnalogStatus();
    bool ClearAnalog();
    double AnalogPointCount() const { return fAnalogPointCount; }
    const std::array<TAnalogSeries, 3> &AnalogSeries() const { return fAnalog; }
    QString AnalogLastUpdate() const { return fAnalogLastUpdate; }
    static TAnalogLayout AnalogLayout(int aClientWidth, int aClientHeight);

    // ---- Mapping Errors ----
    void Refresh_MappingErrors();
    std::array<TListViewModel, 4> &MappingErrorLists() { return fMappingErrors; }
    void SelectMappingError(int aLoop, int aRow);
    QString MappingErrorDescription() const { return fMappingDescription; }
    QString MappingErrorsLastUpdate() const { return fMappingLastUpdate; }

    // ---- Advanced Counters ----
    void Refresh_MessageCounters();
    TListViewModel &MessageCounterList() { return fCounters; }
    QString MessageCountersLastUpdate() const { return fCountersLastUpdate; }

    // ---- Diagnostics read ("Refresh") ----
    // The mapping errors and message counters emptied in memory only (the files keep the last read),
    // the page control disabled, the status window shown and the read started.
    void ReadDiagnosticsFromPanel();
    // The read's Ready: the page control enabled, EnableCommunicationGUI(True), the diagnostic panel,
    // ".DME" and ".DMC" saved, then the counters, mapping errors and device history refreshed. False
    // with Error() when a save failed (the others are still tried).
    bool OnDiagnosticsUploadReady();
    // The read ended without its Ready (the connect declined or failed, the read stopped; aStarted
    // false: it never started, refused or dropped while it waited): the page control enabled, the two
    // documents and the diagnostic panel read back from their files, and the window says that the
    // refresh did not complete (or did not start) and that it shows the last complete refresh.
    // Nothing when no read runs.
    void DiagnosticsReadEnded(bool aStarted = true);
    bool Reading() const { return fReading; }
    // What the window says of the last refresh: empty, or that it did not complete and the tables
    // show the last complete one (until the next refresh starts).
    const QString &ReadNotice() const { return fReadNotice; }
    bool PageControlEnabled() const { return fPageControlEnabled; }

    // ---- Device Faults ----
    // The device-status list of the diagnostic panel's devices on the ticked loops (one row per set
    // state bit, one "Normal" row for a device without), the counters, and one reading per listed
    // device recorded in the device history and saved. False with Error() when a device value could
    // not be read or the history not saved.
    bool Refresh_DeviceStatus();
    void AddDeviceStatusRow(int aBit, TPropDevice &aDevice);
    TListViewModel &DeviceStatusList() { return fDeviceStatus; }
    // "Total/Faults/Warnings": devices of the ticked loops / fault rows / trouble rows.
    QString DeviceCountersText() const;
    int DeviceTotalCount() const { return fDeviceTotal; }
    QString DeviceStatusLastUpdate() const { return fDeviceStatusLastUpdate; }
    // The hint of a device-status row; "" for a row without a device.
    QString DeviceStatusHint(int aRow) const;
    // A double click on a device-status row: the Device History tab made active with the row's device
    // picked there. False (nothing changes) when the device has no history entry or is not listed.
    bool DeviceStatusDoubleClicked(int aRow);

    // ---- Device History ----
    // The device list: every history entry whose Loop is a loop 1..4 ticked in DHLoopsSelected, in
    // document order; the row's data is the entry. The lower part emptied, the charts hidden (the
    // tab's show).
    void ShowDeviceHistoryLists();
    // After a read or a Clear: the remembered sort forgotten, the lists rebuilt, and the device picked
    // before the last "Refresh" (SelectedDeviceIndex) picked again.
    void Refresh_DeviceHistory();
    TListViewModel &DeviceList() { return fDevices; }
    TListViewModel &DeviceHistoryList() { return fDeviceHistory; }
    TListViewModel &TroubleBitList() { return fTroubleBits; }
    // Picking a device (-1: nothing picked). False, with "Could not find any data" shown, when its
    // readings are missing or hold a text that is no number; what was filled until then stays.
    bool SelectDevice(int aRow);
    int SelectedDevice() const { return fSelectedDevice; }
    const TDeviceDetails &DeviceDetails() const { return fDetails; }
    void AddDeviceHistoryRow(const IXMLValueType &aReading, int aBit, const IXMLDeviceStatusType &aEntry);
    // Picking a reading: its internal trouble bits into the trouble list.
    void SelectDeviceHistoryRow(int aRow);
    void SelectTroubleBit(int aRow);
    QString TroubleBitDescription() const { return fTroubleDescription; }
    QString DeviceComment() const { return fComment; }
    // "Update": the picked device's comment set and the history saved.
    bool UpdateDeviceComment(const QString &aComment);
    // "Clear": asked; on Yes the history emptied, saved and shown again. Refused for a Visitor.
    bool ClearDeviceHistory();
    bool ClearDeviceHistoryEnabled() const { return fClearEnabled; }
    // "Refresh" of the Device History tab: the picked position kept, then the diagnostics read.
    void RefreshDeviceHistoryFromPanel();
    int SelectedDeviceIndex() const { return fSelectedDeviceIndex; }
    IXMLDeviceStatusType FindDeviceHistoryEntry(const QString &aSerial) const;
    void ReapplyDeviceSort();
    // chDirty, chQuality, ChCoLife.
    enum TDeviceChartKind { chDirty, chQuality, chCoLife };
    const std::array<TDeviceChart, 3> &DeviceCharts() const { return fDeviceCharts; }
    static constexpr std::array<double, 3> DeviceChartMaximum{100, 100, 4096};
    static constexpr std::array<double, 3> DeviceChartStep{10, 1, 1};
    // The bottom axes' labels, drawn turned counter-clockwise by this many degrees.
    static constexpr int DeviceChartLabelAngle = 355;
    // The model's display text names a CO detector.
    static bool IsCoModel(const QString &aModel);

    // ---- Tabs ----
    int ActiveTab() const { return fActiveTab; }
    // The user or a double click made aTab active: the Device History lists are rebuilt and the
    // remembered device sort applied again.
    void TabChanged(int aTab);

    // Sorting a list by a header click (the four mapping-error lists are not sortable).
    void SortList(TListViewModel &aList, int aColumn) { SortListViewByColumn(aColumn, aList, &fDeviceSort); }
    const TDeviceSortMemory &DeviceSort() const { return fDeviceSort; }

private:
    bool Available(int aLoop) const; // loops 2..4: by the connection state, at-show flags or the record
    // The diagnostic panel holds devices of loop aLoop (the last diagnostics read reached it).
    bool LoopRead(int aLoop) const;
    // Every loop the last read reached is offered and ticked (the boxes ticked before stay).
    void OfferReadLoops();
    void LoadLoopStatusAtShow();
    void HideMappingIndicators();
    void FollowMappingBits(const TLoopStatusRecord &aBytes, bool aApplyEdition);
    bool MappingHiddenByEdition() const;
    int MappingEnabledLoop(int aID) const; // 1..4, 0 when aID is no "Mapping Enabled" condition
    int LoopStatusBytes() const { return fFourLoopLayout ? 21 : 8; }
    bool Try(const std::function<void()> &aStep);
    bool SaveReadingsAfter(bool ok); // loop progress and analog status

    QObject fLookupOwner; // the lookup tables loaded for the window
    TDiagnosticsHost fHost;
    TDiagnosticsEnvironment fEnvironment;
    const TKAVFiles &fFiles;
    TUserPrompt &fPrompt;
    QString fPanelName;
    bool fBound = false;
    bool fReading = false;
    bool fPageControlEnabled = true;
    QString fReadNotice;
    QString fError;

    int fRefreshRate = 3000;
    QString fRefreshRateText = QStringLiteral("(Refresh rate) ");
    bool fFourLoopLayout = false;
    std::array<bool, LedCount> fLeds{};
    std::array<bool, 3> fAvailableAtShow{};
    std::array<bool, 4> fLoopBoxVisible{true, false, false, false};
    std::array<bool, 4> fLoopsSelected{true, false, false, false};
    std::array<bool, 4> fACLoopsSelected{true, false, false, false};
    std::array<bool, 4> fDHLoopsSelected{true, false, false, false};
    TDeviceSortMemory fDeviceSort;

    TListViewModel fLoopStatus;
    std::array<TLoopGauges, 4> fLoops;
    QString fLoopStatusLastUpdate, fLoopProgressLastUpdate;

    std::array<TAnalogSeries, 3> fAnalog;
    double fAnalogPointCount = 0;
    QString fAnalogLastUpdate;

    std::array<TListViewModel, 4> fMappingErrors;
    QString fMappingDescription = QStringLiteral("No Selection");
    QString fMappingLastUpdate;

    TListViewModel fDeviceStatus;
    int fDeviceTotal = 0, fDeviceFaults = 0, fDeviceWarnings = 0;
    QString fDeviceStatusLastUpdate;

    TListViewModel fDevices, fDeviceHistory, fTroubleBits;
    int fSelectedDevice = -1;
    int fSelectedDeviceIndex = -1;
    TDeviceDetails fDetails;
    QString fComment, fTroubleDescription;
    std::array<TDeviceChart, 3> fDeviceCharts;
    bool fClearEnabled = true;
    int fActiveTab = tabLoopStatus;

    TListViewModel fCounters;
    QString fCountersLastUpdate;
};
