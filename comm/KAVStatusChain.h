#pragma once
// The status, diagnostics and mapping request chains of the session manager.
//
// - Status read (opPanelStatusUpload; the panel-status timer runs it): the status record (kind 1)
//   and, with ptAll, the loop progress of every loop (kind 0) and the analog status (kind 4). The
//   loops come from the loop status of the last decoded status record ("B8" / "B16").
// - Diagnostics read (opPanelDiagnosticUpload): the panel block into the diagnostic panel, the
//   mapping errors of every loop (kind 2), the message counters of every loop four devices at a
//   time, positions 0, 4, ..., 60 (kind 5), then the device walk.
// - Mapping read (opMappingUpload): refused while the panel maps its loops; otherwise the panel
//   block into the mapping panel and the device walk.
// - Device walk: per loop the valid device list, then the installed-device record of every device
//   configured or installed, into the diagnostic or the mapping panel.
//
// Each step is the continuation of the request before it (the link's OnDataReady); the records go
// to the diagnostics dispatcher with their kind.
#include "comm/KAVDiagnosticsView.h"
#include "comm/uKAVSessionManager.h"

#include <QByteArray>

#include <functional>

class TKAVChainHelpers;
class TKAVCommStatusLog;

struct TKAVStatusChainEnvironment
{
    TKAVCommStatusLog *StatusLog = nullptr;           // required: the communication-status window
    TKAVDiagnosticsSink *Diagnostics = nullptr;       // the records go there; none: dropped
    const TKAVPanelStatusView *PanelStatus = nullptr; // none: no mapping in progress, one loop
    TKAVChainHelpers *Helpers = nullptr; // required: the device lists, the installed devices, the copies
    std::function<TChannel()> Channel;   // required: the running edition
    // The loops of a panel; default the panel object's number of loops (1 without a panel object).
    std::function<int(TKAVSessionPanel &Panel)> NumberOfLoops;
};

// The number of loops of a session's panel object; 1 for a panel that is no panel object.
int SessionPanelLoops(TKAVSessionPanel &Panel);

// What the diagnostics window does to the session when it opens and closes. RefreshRateMs is the
// panel's status interval (its connection's Refresh_Rate in milliseconds, 3000 for an unknown
// connection). Open: the status reads fetch everything (ptAll) at twice that interval. Closed:
// ptStatusOnly at the interval itself, and the link's pending reply is dropped.
void DiagnosticsWindowOpened(TKAVSessionManager &Manager, int RefreshRateMs);
void DiagnosticsWindowClosed(TKAVSessionManager &Manager, int RefreshRateMs);

class TKAVStatusChain
{
public:
    // Registers the three start steps with Manager. Throws EQeltError without a status log, the
    // shared helpers or the edition.
    TKAVStatusChain(TKAVSessionManager &Manager, TKAVStatusChainEnvironment Env);
    // Unregisters them.
    ~TKAVStatusChain();
    TKAVStatusChain(const TKAVStatusChain &) = delete;
    TKAVStatusChain &operator=(const TKAVStatusChain &) = delete;

    // The start steps.
    void OnStart_PanelStatus_Upload();
    void OnStart_PanelDiagnostic_Upload();
    void OnStart_Mapping_Upload();

    // The loops a status read asks the loop progress of (the loop status of the last status record).
    int StatusLoops() const;

private:
    using TStep = void (TKAVStatusChain::*)(const QByteArray &aStream);
    // The link's OnDataReady becomes Step of this chain.
    void Expect(TStep Step);
    void Info(const QString &Text);
    // A line naming the request being sent: logged when it leaves (see TKAVChainHelpers::Announce).
    void Announce(const QString &Text);
    // False when the decoder refused the record: the operation has been ended.
    bool Dispatch(int Kind, const QByteArray &aStream);
    TChannel Channel() const;
    int Loops(TKAVSessionPanel *Panel) const;
    // Loads a received panel block into Panel (its devices deleted first). False: the block could
    // not be taken, reported, and the chain stopped as a general error.
    bool LoadPanelBlock(TKAVSessionPanel *Panel, const QByteArray &aStream);
    TKAVSessionPanel *WalkPanel() const;

    // Status read.
    void StatusReceived(const QByteArray &aStream);
    void LoopProgressReceived(const QByteArray &aStream);
    void AnalogStatusReceived(const QByteArray &aStream);
    // Diagnostics read.
    void DiagnosticPanelBlockReceived(const QByteArray &aStream);
    void MappingErrorsReceived(const QByteArray &aStream);
    void MessageCountersReceived(const QByteArray &aStream);
    void RequestMessageCounters();
    void DiagnosticsEnd();
    // Mapping read.
    void MappingStatusReceived(const QByteArray &aStream);
    void MappingPanelBlockReceived(const QByteArray &aStream);
    void MappingEnd();
    // Device walk.
    void WalkValidDeviceListReceived(const QByteArray &aStream);
    void WalkDeviceReceived(const QByteArray &aStream);
    void RequestValidDeviceList();
    void WalkEnd();

    TKAVSessionManager &fManager;
    TKAVStatusChainEnvironment fEnv;
};
