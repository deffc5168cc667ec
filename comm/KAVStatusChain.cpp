// The status, diagnostics and mapping chains, and the device walk they share.
#include "comm/KAVStatusChain.h"

#include "comm/KAVChainHelpers.h"
#include "comm/KAVFire.h"
#include "comm/KAVRecordDispatch.h"
#include "comm/KAVSessionTexts.h"
#include "comm/KAVStatusChainTexts.h"
#include "devices/BlockCopy.h"
#include "foundation/QeltError.h"
#include "panels/KAVPanel.h"

#include <QBuffer>
#include <QTimer>

#include <algorithm>

namespace {

// Record kinds of the diagnostics dispatcher.
constexpr int kLoopProgressKind = 0;
constexpr int kPanelStatusKind = 1;
constexpr int kMappingErrorsKind = 2;
constexpr int kAnalogStatusKind = 4;
constexpr int kMessageCountersKind = 5;

// Message counters: four devices a request, positions 0, 4, ..., 60 (devices 1 to 64 of a loop).
constexpr int kCountersPerRequest = 4;
// Requests start at positions 0, 4, ..., 60. After 60 the next position is 64, which is above 62,
// so a loop's counters end there after sixteen requests.
constexpr int kLastCounterPosition = 62;

// A panel of the family has one to four loops.
constexpr int kMaxLoops = 4;

QString L1(const char *Text)
{
    return QString::fromLatin1(Text);
}

} // namespace

int SessionPanelLoops(TKAVSessionPanel &Panel)
{
    TKAVPanel *panel = Panel.KAVPanel();
    return panel ? panel->NumOfLoop() : 1;
}

void DiagnosticsWindowOpened(TKAVSessionManager &Manager, int RefreshRateMs)
{
    // The type is looked at when a status reply arrives, not when it is asked for. A status read
    // already waiting for its status record therefore becomes a full read as well.
    Manager.SetPanelStatus_UploadType(ptAll);
    // A full read sends one request for each loop and one for the analog status on top of the
    // status request, so the polls are spaced wider: a rate of 3000 ms gives 6000 ms.
    Manager.PanelStatusTimer().SetInterval(2 * RefreshRateMs);
}

void DiagnosticsWindowClosed(TKAVSessionManager &Manager, int RefreshRateMs)
{
    // The type alone stops a read only at its status record. The later steps do not look at it,
    // which is why the pending continuation is dropped as well.
    Manager.SetPanelStatus_UploadType(ptStatusOnly);
    Manager.PanelStatusTimer().SetInterval(RefreshRateMs);
    // The full status read the window's poll began stops here; an operation's reply (one asked
    // while the window was open, a refresh of its own) is the operation's, which goes on to its end.
    if (Manager.Link() && !Manager.UnfinishedOperation())
        Manager.Link()->OnDataReady = nullptr;
}

TKAVStatusChain::TKAVStatusChain(TKAVSessionManager &Manager, TKAVStatusChainEnvironment Env)
    : fManager(Manager), fEnv(std::move(Env))
{
    // These three are used later without a null check. The test stands before the registration,
    // because the destructor does not run after a throw here and could not take the start steps
    // back.
    if (!fEnv.StatusLog || !fEnv.Helpers || !fEnv.Channel)
        throw EQeltError(
            "The status chains need the communication-status log, the shared helpers and the edition");
    // The start steps hold this object's address, so they may stay registered only as long as the
    // chain lives.
    fManager.SetStartStep(TKAVOperation::opPanelStatusUpload, [this] { OnStart_PanelStatus_Upload(); });
    fManager.SetStartStep(TKAVOperation::opPanelDiagnosticUpload, [this] { OnStart_PanelDiagnostic_Upload(); });
    fManager.SetStartStep(TKAVOperation::opMappingUpload, [this] { OnStart_Mapping_Upload(); });
}

TKAVStatusChain::~TKAVStatusChain()
{
    // The manager is called here, so it must outlive the chain.
    for (const TKAVOperation op : {TKAVOperation::opPanelStatusUpload, TKAVOperation::opPanelDiagnosticUpload,
                                   TKAVOperation::opMappingUpload})
        fManager.SetStartStep(op, nullptr);
}

// ---- Small helpers ----

void TKAVStatusChain::Expect(TStep Step)
{
    // The link has one continuation, and this replaces it. A step that sends a request without
    // calling Expect stays the receiver of the next reply; that is how the steps repeat over
    // loops, counter groups and devices.
    if (fManager.Link())
        fManager.Link()->OnDataReady = [this, Step](const QByteArray &aStream) { (this->*Step)(aStream); };
}

void TKAVStatusChain::Info(const QString &Text)
{
    fManager.ShowInfo(Text, false);
}

void TKAVStatusChain::Announce(const QString &Text)
{
    fManager.ShowRequestInfo(Text);
}

// On false the caller has to return at once: the operation has ended, and another request would
// carry on a chain that is over.
bool TKAVStatusChain::Dispatch(int Kind, const QByteArray &aStream)
{
    return DispatchRecordOrEnd(fManager, *fEnv.StatusLog, fEnv.Diagnostics, Kind, aStream);
}

TChannel TKAVStatusChain::Channel() const
{
    return fEnv.Channel();
}

int TKAVStatusChain::Loops(TKAVSessionPanel *Panel) const
{
    if (!Panel)
        return 1;
    // The chains ask for loop 1 before they compare with this count, so it must be at least 1. A
    // count of 0 becomes 1 and a count of 7 becomes 4.
    const int loops = fEnv.NumberOfLoops ? fEnv.NumberOfLoops(*Panel) : SessionPanelLoops(*Panel);
    return std::clamp(loops, 1, kMaxLoops);
}

int TKAVStatusChain::StatusLoops() const
{
    // Unlike Loops, this takes the count from the decoded status record and not from the panel
    // object. Without an actual panel, or with a version text that is no number, the version
    // passed on is 0.
    TKAVSessionPanel *actual = fManager.ActualPanel();
    const int version = actual ? actual->Database_Version().toInt() : 0;
    return LoopsFromLoopStatus(version, fEnv.PanelStatus);
}

bool TKAVStatusChain::LoadPanelBlock(TKAVSessionPanel *Panel, const QByteArray &aStream)
{
    TKAVPanel *panel = Panel ? Panel->KAVPanel() : nullptr;
    if (!panel)
        return true; // a session end without a panel object keeps no configuration
    // The helpers' environment must have its Copies set, as the pointer is followed unchecked.
    TBlockCopies &copies = *fEnv.Helpers->Env().Copies;
    QBuffer buffer;
    // The data has to be set before the buffer is opened: QBuffer ignores setData while it is
    // open.
    buffer.setData(aStream);
    buffer.open(QIODevice::ReadOnly);
    QString error;
    if (panel->LoadFromStream(buffer, copies, error))
        return true;
    // The reason is logged first, then the error handler is told. The caller must send no further
    // request after the false result.
    Info(L1(kPanelBlockNotTakenInfo).arg(error));
    fManager.OnComErrorHandler(etGeneralError);
    return false;
}

static void DeleteAllDevices(TKAVSessionPanel *Panel)
{
    if (TKAVPanel *panel = Panel ? Panel->KAVPanel() : nullptr)
        panel->DeleteAllDevices();
}

// ---- Status read ----

void TKAVStatusChain::OnStart_PanelStatus_Upload()
{
    TKAVBaseCommunication *link = fManager.Link();
    if (!link)
        return;
    // An exception from naming the panel or from sending the request is turned into a cable error
    // here instead of reaching the code that ran the start step.
    try {
        Announce(L1(kReadingPanelStatusInfo) + L1(kForWord) + fManager.ExpectedPanel()->Panel_Name());
        // The continuation is in place before the request leaves, so the reply cannot meet the
        // step of an earlier request.
        Expect(&TKAVStatusChain::StatusReceived);
        link->Get_Status_Request();
    } catch (...) {
        fManager.OnComErrorHandler(etCableError);
    }
}

void TKAVStatusChain::StatusReceived(const QByteArray &aStream)
{
    Info(L1(kReadingPanelStatusInfo) + L1(kForWord) + fManager.ExpectedPanel()->Panel_Name() + L1(kDoneSuffix));
    // The record is decoded before anything else is asked, because StatusLoops later takes the
    // number of loops from it.
    if (!Dispatch(kPanelStatusKind, aStream))
        return;
    // A plain poll ends after this one record; the loop progress and the analog status are read
    // only for the other upload type.
    if (fManager.PanelStatus_UploadType() == ptStatusOnly) {
        FireEvent(fManager.ReadyEvent(TKAVOperation::opPanelStatusUpload));
        // The link is looked up again after the Ready event, so a handler that leaves the manager
        // without a link does no harm here.
        if (fManager.Link())
            fManager.Link()->OnDataReady = nullptr;
        return;
    }
    // Loops are numbered from 1. The first is asked for without a look at the count, since a panel
    // has at least one.
    fManager.Cursors().FLoopIndex = 1;
    Announce(L1(kReadingLoopProgressInfo) + L1(kForWord) + L1(kLoopWord) + QStringLiteral("1"));
    Expect(&TKAVStatusChain::LoopProgressReceived);
    if (fManager.Link())
        fManager.Link()->Get_Loop_Progress_Record(1);
}

void TKAVStatusChain::LoopProgressReceived(const QByteArray &aStream)
{
    TKAVChainCursors &c = fManager.Cursors();
    Info(L1(kReadingLoopProgressInfo) + L1(kForWord) + L1(kLoopWord) + QString::number(c.FLoopIndex)
         + L1(kDoneSuffix));
    if (!Dispatch(kLoopProgressKind, aStream))
        return;
    ++c.FLoopIndex;
    // The index already names the next loop. With two loops, the first reply makes it 2 and loop 2
    // is asked for; the second makes it 3, and the analog status follows.
    if (c.FLoopIndex > StatusLoops()) {
        Announce(L1(kReadingAnalogStatusInfo) + L1(kForWord) + fManager.ExpectedPanel()->Panel_Name());
        Expect(&TKAVStatusChain::AnalogStatusReceived);
        if (fManager.Link())
            fManager.Link()->AnalogStatusRequest();
        return;
    }
    Announce(L1(kReadingLoopProgressInfo) + L1(kForWord) + L1(kLoopWord) + QString::number(c.FLoopIndex));
    if (fManager.Link())
        fManager.Link()->Get_Loop_Progress_Record(c.FLoopIndex);
}

void TKAVStatusChain::AnalogStatusReceived(const QByteArray &aStream)
{
    Info(L1(kReadingAnalogStatusInfo) + L1(kForWord) + fManager.ExpectedPanel()->Panel_Name() + L1(kDoneSuffix));
    if (!Dispatch(kAnalogStatusKind, aStream))
        return;
    FireEvent(fManager.ReadyEvent(TKAVOperation::opPanelStatusUpload));
    if (fManager.Link())
        fManager.Link()->OnDataReady = nullptr;
}

// ---- Diagnostics read ----

void TKAVStatusChain::OnStart_PanelDiagnostic_Upload()
{
    TKAVBaseCommunication *link = fManager.Link();
    if (!link)
        return;
    // The device walk is shared with the mapping read. This type decides which panel WalkPanel
    // fills and which ending WalkEnd takes, so it must be set before the walk begins.
    fManager.SetDevice_List_Process_Type(dtDiagnostics);
    Expect(&TKAVStatusChain::DiagnosticPanelBlockReceived);
    Announce(L1(kReadingPanelConfigurationInfo));
    // Emptied before the block is asked for, so that devices of an earlier refresh do not mix with
    // those the walk loads.
    DeleteAllDevices(fManager.DiagnosticPanel());
    link->PanelConfiguration_Upload(0, 0, 0);
}

void TKAVStatusChain::DiagnosticPanelBlockReceived(const QByteArray &aStream)
{
    Info(L1(kReadingPanelConfigurationInfo) + L1(kDoneSuffix));
    TKAVSessionPanel *diagnostic = fManager.DiagnosticPanel();
    // Set before the block is loaded, so that loading finds the connected panel's database version
    // in place.
    if (diagnostic && fManager.ActualPanel())
        diagnostic->SetDatabase_Version(fManager.ActualPanel()->Database_Version());
    if (!LoadPanelBlock(diagnostic, aStream))
        return;
    fManager.Cursors().FLoopIndex = 1;
    Expect(&TKAVStatusChain::MappingErrorsReceived);
    Announce(L1(kReadingMappingErrorsInfo) + L1(kForWord) + L1(kLoopWord) + QStringLiteral("1"));
    if (fManager.Link())
        fManager.Link()->Get_Mapping_Errors_Record(1);
}

void TKAVStatusChain::MappingErrorsReceived(const QByteArray &aStream)
{
    TKAVChainCursors &c = fManager.Cursors();
    // An empty reply is not dispatched, but it still counts as this loop's answer: the read goes
    // on with the next loop.
    if (!aStream.isEmpty() && !Dispatch(kMappingErrorsKind, aStream))
        return;
    ++c.FLoopIndex;
    if (c.FLoopIndex > Loops(fManager.DiagnosticPanel())) {
        Info(L1(kReadingMappingErrorsInfo) + L1(kDoneSuffix));
        // The index stands one past the last loop here, so both cursors go back to the first loop
        // and the first position before the counters are asked for.
        c.FLoopIndex = 1;
        c.FMessageID = 0;
        Expect(&TKAVStatusChain::MessageCountersReceived);
        RequestMessageCounters();
        return;
    }
    Announce(L1(kReadingMappingErrorsInfo) + L1(kForWord) + L1(kLoopWord) + QString::number(c.FLoopIndex));
    if (fManager.Link())
        fManager.Link()->Get_Mapping_Errors_Record(c.FLoopIndex);
}

void TKAVStatusChain::RequestMessageCounters()
{
    const TKAVChainCursors &c = fManager.Cursors();
    // Positions count from 0 and the devices shown from 1: position 8 is announced as devices
    // 9-12.
    Announce(L1(kReadingMessageCountersInfo) + L1(kForWord) + L1(kLoopWord) + QString::number(c.FLoopIndex)
             + L1(kDeviceWord) + QString::number(c.FMessageID + 1) + QLatin1Char('-')
             + QString::number(c.FMessageID + kCountersPerRequest));
    if (fManager.Link())
        fManager.Link()->Get_Message_Counters_Record(c.FLoopIndex, c.FMessageID);
}

void TKAVStatusChain::MessageCountersReceived(const QByteArray &aStream)
{
    TKAVChainCursors &c = fManager.Cursors();
    if (!aStream.isEmpty() && !Dispatch(kMessageCountersKind, aStream))
        return;
    // The sum is an int and is narrowed back to the cursor's byte. It reaches 64 at the highest,
    // so nothing is lost.
    c.FMessageID = uint8_t(c.FMessageID + kCountersPerRequest);
    if (c.FMessageID <= kLastCounterPosition) {
        RequestMessageCounters();
        return;
    }
    // The positions run inside the loops: with two loops, sixteen requests go out for loop 1, the
    // position returns to 0, and sixteen more follow for loop 2.
    if (c.FLoopIndex < Loops(fManager.DiagnosticPanel())) {
        c.FMessageID = 0;
        ++c.FLoopIndex;
        RequestMessageCounters();
        return;
    }
    Info(L1(kReadingMessageCountersInfo) + L1(kDoneSuffix));
    c.FLoopIndex = 1;
    Expect(&TKAVStatusChain::WalkValidDeviceListReceived);
    Announce(L1(kReadingActualDevicesInfo) + L1(kEllipsis));
    if (fManager.Link())
        fManager.Link()->Get_Valid_Device_List(1);
}

void TKAVStatusChain::DiagnosticsEnd()
{
    Info(L1(kReadingActualDevicesInfo) + L1(kDoneSuffix));
    fEnv.StatusLog->ProcessComplete(L1(kDiagnosticsUploadCompleteInfo));
    // The continuation is dropped before the operation ends, so a reply that comes later does not
    // run a walk step again. The Ready event is handed to EndOperation and not fired here.
    if (fManager.Link())
        fManager.Link()->OnDataReady = nullptr;
    fManager.EndOperation(TKAVOperation::opPanelDiagnosticUpload,
                          [this] { FireEvent(fManager.ReadyEvent(TKAVOperation::opPanelDiagnosticUpload)); });
}

// ---- Mapping read ----

void TKAVStatusChain::OnStart_Mapping_Upload()
{
    TKAVBaseCommunication *link = fManager.Link();
    if (!link)
        return;
    // Sends the shared device walk to the mapping panel and to MappingEnd.
    fManager.SetDevice_List_Process_Type(dtMapping);
    Expect(&TKAVStatusChain::MappingStatusReceived);
    link->Get_Status_Request();
}

void TKAVStatusChain::MappingStatusReceived(const QByteArray &)
{
    // The reply is not decoded: the last decoded status record tells whether the panel maps.
    if (fEnv.PanelStatus && fEnv.PanelStatus->MappingInProgress()) {
        fManager.SetSessionError(true);
        // No reply is awaited any more: the session must not look busy after the refusal.
        if (fManager.Link())
            fManager.Link()->OnDataReady = nullptr;
        const TChannel channel = Channel();
        // The edition changes only the wording; the read is refused in either case.
        const bool discovery = channel == KAV_QYX || channel == KAV_WRT;
        fManager.ShowInfo(L1(discovery ? kNewDeviceDiscoveryRefusal : kMappingRefusal), true);
        // The read ends here, refused: nothing of it was read, and nothing later tells it failed.
        fManager.OperationRefused(TKAVOperation::opMappingUpload);
        return;
    }
    Expect(&TKAVStatusChain::MappingPanelBlockReceived);
    if (fManager.Link())
        fManager.Link()->PanelConfiguration_Upload(0, 0, 0);
    Announce(L1(kGettingPanelConfigurationInfo));
}

void TKAVStatusChain::MappingPanelBlockReceived(const QByteArray &aStream)
{
    Info(L1(kPanelConfigurationRetrievedInfo));
    TKAVSessionPanel *mapping = fManager.MappingPanel();
    // A block the panel refuses leaves the devices mapped before.
    if (!LoadPanelBlock(mapping, aStream))
        return;
    DeleteAllDevices(mapping);
    fManager.Cursors().FLoopIndex = 1;
    Expect(&TKAVStatusChain::WalkValidDeviceListReceived);
    RequestValidDeviceList();
}

void TKAVStatusChain::MappingEnd()
{
    if (!fManager.SessionError())
        Info(L1(kMappingUploadCompleteInfo));
    fEnv.StatusLog->ProcessComplete(L1(kMappingUploadCompleteInfo));
    // The connection state is tested inside the callback and not before EndOperation, so that it
    // is the state the ending has left.
    fManager.EndOperation(TKAVOperation::opMappingUpload, [this] {
        // The read closed the session it had opened (not one left open for the operation that waits).
        if (fManager.SMConnectionStatus() != ctConnected)
            Info(L1(kDisconnectedInfo));
        FireEvent(fManager.ReadyEvent(TKAVOperation::opMappingUpload));
        if (fManager.Link())
            fManager.Link()->OnDataReady = nullptr;
    });
}

// ---- Device walk ----

TKAVSessionPanel *TKAVStatusChain::WalkPanel() const
{
    // Every type other than dtMapping counts as diagnostics. WalkEnd makes the same test, and the
    // two must agree, or the walk would fill one panel and finish the other operation.
    return fManager.Device_List_Process_Type() == dtMapping ? fManager.MappingPanel() : fManager.DiagnosticPanel();
}

void TKAVStatusChain::RequestValidDeviceList()
{
    const uint8_t loop = fManager.Cursors().FLoopIndex;
    if (fManager.Link())
        fManager.Link()->Get_Valid_Device_List(loop);
    Announce(L1(kGettingValidDeviceListInfo).arg(loop));
}

void TKAVStatusChain::WalkValidDeviceListReceived(const QByteArray &aStream)
{
    TKAVChainCursors &c = fManager.Cursors();
    // The steps below rely on the decoding to leave the new list and a device index of 0 in the
    // cursors, as neither is set here.
    if (!fEnv.Helpers->DecodeValidDeviceList(aStream))
        return;
    if (!c.FActualOrConfiguredDeviceList.isEmpty()) {
        // The list holds the device numbers as text, counted from 0: an entry "4" is requested as
        // 4 and announced as device 5.
        const int id = c.FActualOrConfiguredDeviceList.first().toInt();
        Expect(&TKAVStatusChain::WalkDeviceReceived);
        if (fManager.Link())
            fManager.Link()->Get_Device_Actual_Configuration(c.FLoopIndex, uint16_t(id));
        Announce(L1(kGettingActualDeviceInfo).arg(c.FLoopIndex).arg(id + 1));
        return;
    }
    Info(L1(kNoMoreDevicesInfo));
    // A loop without devices is passed over. With two loops and none on loop 1, the index becomes
    // 2 and that loop's list is asked for; if it is empty too, the index becomes 3 and the walk
    // ends.
    ++c.FLoopIndex;
    if (c.FLoopIndex > Loops(WalkPanel())) {
        Info(L1(kNoMoreLoopsLeftInfo));
        WalkEnd();
        return;
    }
    RequestValidDeviceList();
}

void TKAVStatusChain::WalkDeviceReceived(const QByteArray &aStream)
{
    TKAVChainCursors &c = fManager.Cursors();
    TKAVSessionPanel *panel = WalkPanel();
    fEnv.Helpers->LoadActualDevice(aStream, panel ? panel->KAVPanel() : nullptr);
    ++c.FDeviceIndex;
    const QStringList &list = c.FActualOrConfiguredDeviceList;
    // The first device was requested by the list step. For a list of three, the first two replies
    // make the index 1 and 2 and request those entries; the third makes it 3, and the loop is
    // done.
    if (c.FDeviceIndex < list.size()) {
        if (fManager.Link())
            fManager.Link()->Get_Device_Actual_Configuration(c.FLoopIndex, uint16_t(list[c.FDeviceIndex].toInt()));
        Announce(L1(kGettingActualDeviceOfInfo).arg(c.FLoopIndex).arg(c.FDeviceIndex + 1).arg(list.size()));
        return;
    }
    Info(L1(kNoMoreDevicesInfo));
    ++c.FLoopIndex;
    if (c.FLoopIndex > Loops(WalkPanel())) {
        Info(L1(kNoMoreLoopsInfo));
        WalkEnd();
        return;
    }
    // Device replies have been coming to this step, so the continuation must go back to the list
    // step before the next loop's list is requested.
    Expect(&TKAVStatusChain::WalkValidDeviceListReceived);
    RequestValidDeviceList();
}

void TKAVStatusChain::WalkEnd()
{
    if (fManager.Device_List_Process_Type() == dtMapping)
        MappingEnd();
    else
        DiagnosticsEnd();
}
