#pragma once
// The diagnostics window: a thin form over TDiagnosticsPresenter. Refresh() renders the presenter's
// state; every action goes to the presenter as one call.
#include "diagnostics/DiagnosticsPresenter.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QHelpEvent;
class QPlainTextEdit;
class QGroupBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTimer;
class QTreeWidget;
class IExtraLineChart;
class ThhALed;

class TFormDiagnostics final : public QDialog
{
public:
    explicit TFormDiagnostics(TDiagnosticsPresenter &aPresenter, QWidget *aParent = nullptr);

    // Renders the presenter's state into every tab.
    void Refresh();
    // The main window's caption for the connect button ("Connect" / "Disconnect").
    void SetConnectCaption(const QString &aCaption);
    // ShowDiagnosticsCommStatus: the status text of the strip.
    void ShowCommStatus(const QString &aText);
    // "Show History" opens the loop-status history window through this (set by the main window).
    std::function<void()> OnShowHistory;

    QTabWidget *Tabs() const { return fTabs; }

protected:
    void showEvent(QShowEvent *aEvent) override;
    // However the window ends (Close, the title bar, Escape, a script's reject): the LED timer
    // stopped and the presenter closed (the status poll back, the readings saved).
    void done(int aResult) override;

private:
    // A tab's "Refresh": the diagnostics read.
    QPushButton *RefreshButton(const char *aName);
    QWidget *BuildLoopStatusTab();
    QWidget *BuildDeviceFaultsTab();
    QWidget *BuildAnalogTab();
    QWidget *BuildMappingTab();
    QWidget *BuildCountersTab();
    QWidget *BuildDeviceHistoryTab();
    QWidget *LoopBoxes(const char *aPrefix, char aGroup, std::array<QCheckBox *, 4> &aBoxes);
    void LayoutAnalogPanels();
    // The LEDs' object names and hints.
    void NameLeds();
    // The Device Faults and Device History tabs (DeviceHistoryTabs.cpp).
    void RefreshDeviceTabs();
    bool ShowDeviceStatusHint(QHelpEvent *aEvent);
    // The presenter's error of the last action, when it has one, through the prompt.
    void ShowPresenterError();
    bool eventFilter(QObject *aWatched, QEvent *aEvent) override;

    TDiagnosticsPresenter &fPresenter;
    QTabWidget *fTabs = nullptr;
    ThhALed *fCommLed = nullptr;
    QLabel *fCommStatus = nullptr;
    QLabel *fRefreshRate = nullptr;
    QLabel *fReadNotice = nullptr; // shown while the presenter has a word on the last refresh
    QPushButton *fConnect = nullptr;
    QTimer *fLedTimer = nullptr;
    std::array<ThhALed *, TDiagnosticsPresenter::LedCount> fLeds{};

    std::array<QGroupBox *, 4> fLoopPanels{};
    std::array<std::array<QProgressBar *, 4>, 4> fGauges{};
    std::array<std::array<QLabel *, 4>, 4> fGaugeTexts{};
    std::array<std::array<QWidget *, 2>, 4> fMappingRows{}; // the "Mapping" and "Checking EOL" rows
    QTreeWidget *fLoopStatus = nullptr;
    QLabel *fLoopStatusUpdate = nullptr;
    QLabel *fLoopProgressUpdate = nullptr;

    QWidget *fAnalogPage = nullptr;
    std::array<QWidget *, 4> fAnalogPanels{};
    // The analog charts (foundation/forms/WindowExtras.h), their x axes labelled with the readings'
    // times; null where charts are unavailable (a label says why in their place).
    std::array<IExtraLineChart *, 3> fCharts{};
    std::array<QLabel *, 3> fLatest{};
    QLabel *fAnalogUpdate = nullptr;

    std::array<QGroupBox *, 4> fMappingPanels{};
    std::array<QListWidget *, 4> fMappingLists{};
    QLabel *fMappingDescription = nullptr;
    QLabel *fMappingUpdate = nullptr;

    QTreeWidget *fCounters = nullptr;

    QLabel *fDeviceCounters = nullptr;
    QLabel *fDeviceStatusUpdate = nullptr;
    QTreeWidget *fDeviceStatus = nullptr;
    QTreeWidget *fDevices = nullptr;
    QTreeWidget *fDeviceHistory = nullptr;
    QTreeWidget *fTroubleBits = nullptr;
    std::array<QLabel *, 12> fDetailLabels{};
    QLabel *fTroubleDescription = nullptr;
    QPlainTextEdit *fComment = nullptr;
    QString fShownComment;
    int fCommentDevice = -1;
    QPushButton *fClearHistory = nullptr;
    std::array<QWidget *, 3> fDeviceChartViews{};     // the chart, or the label saying charts are unavailable
    std::array<IExtraLineChart *, 3> fDeviceCharts{}; // null where charts are unavailable
    QLabel *fCountersUpdate = nullptr;

    std::array<QCheckBox *, 4> fDFLoops{}, fACLoops{}, fDHLoops{};
};
