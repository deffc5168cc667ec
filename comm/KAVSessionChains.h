#pragma once
// One of each request chain of an addressable session, made on one session manager and wired
// together: the shared helpers, the read, the write check and the write's block sequence (the check
// starts the sequence once every rule has passed), the status, diagnostics and mapping chains, and
// the report chains. The main window makes one beside its session manager; the chains register their
// start steps with the manager, so every operation of the session has its chain once this exists.
// It must not outlive the session manager.
#include "comm/KAVChainHelpers.h"
#include "comm/KAVDiagnosticsView.h"
#include "comm/KAVReportData.h"
#include "comm/uKAVSessionManager.h"

#include <functional>
#include <memory>

class TKAVCommStatusLog;
class TKAVReadChain;
class TKAVReportChain;
class TKAVStatusChain;
class TKAVWriteChain;
class TKAVWriteValidation;

struct TKAVSessionChainsEnvironment
{
    TKAVSessionHost *Host = nullptr;                  // required: the main window
    TKAVCommStatusLog *StatusLog = nullptr;           // required: the communication-status window
    TKAVDiagnosticsSink *Diagnostics = nullptr;       // the diagnostics and report records; none: dropped
    const TKAVPanelStatusView *PanelStatus = nullptr; // none: no mapping in progress, one loop
    const TKAVFiles *Files = nullptr;                 // required: "InternatlPoints.XML"
    TBlockCopies *Copies = nullptr;                   // required: "Uploaded" and "Downloaded"
    const TDeviceRecordCatalog *Records = nullptr;    // required: the device records' lookups
    TDefaultDevices *Builder = nullptr;               // the device catalogue; null: devices keep their read values
    std::function<TChannel()> Channel;                // required: the running edition
    std::function<void()> StepProgress;               // the status window's progress bar, one step
    std::function<void(const QString &)> OnLog;       // what a device record could not take
    // The report data objects (none: nothing emptied or saved); they can change before each report.
    TKAVReportData *History = nullptr;
    TKAVReportData *WalkTest = nullptr;
    TKAVReportData *DeviceStatus = nullptr;
    TKAVReportData *Sensitivity = nullptr;
};

class TKAVSessionChains
{
public:
    // Makes every chain on Manager. Throws EQeltError when a required part is missing (nothing is
    // then left registered).
    TKAVSessionChains(TKAVSessionManager &Manager, TKAVSessionChainsEnvironment Env);
    // Unregisters the chains.
    ~TKAVSessionChains();
    TKAVSessionChains(const TKAVSessionChains &) = delete;
    TKAVSessionChains &operator=(const TKAVSessionChains &) = delete;

    TKAVChainHelpers &Helpers() { return *fHelpers; }
    TKAVReadChain &Read() { return *fRead; }
    TKAVWriteValidation &WriteValidation() { return *fWriteValidation; }
    TKAVWriteChain &Write() { return *fWrite; }
    TKAVStatusChain &Status() { return *fStatus; }
    TKAVReportChain &Reports() { return *fReports; }

private:
    std::unique_ptr<TKAVChainHelpers> fHelpers;
    std::unique_ptr<TKAVReadChain> fRead;
    std::unique_ptr<TKAVWriteChain> fWrite;
    std::unique_ptr<TKAVWriteValidation> fWriteValidation;
    std::unique_ptr<TKAVStatusChain> fStatus;
    std::unique_ptr<TKAVReportChain> fReports;
};
