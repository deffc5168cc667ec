// The read from a panel: one continuation per reply, from the panel block to the user keys.
#include "comm/KAVReadChain.h"

#include "comm/KAVFire.h"
#include "comm/KAVReadChainTexts.h"
#include "comm/KAVSessionTexts.h"
#include "comm/uKAVSessionManager.h"
#include "devices/ConfiguredDevice.h"
#include "devices/DefaultDevicesComponent.h"
#include "devices/DeviceRecordConversions.h"
#include "devices/PropDevice.h"
#include "panels/KAVPanel.h"

#include <QBuffer>

#include <exception>

namespace {

// The receiver index starts at 1 and the run goes on while it is below this value, so a panel of
// version 15 or later gives eight replies. Earlier versions stop after one and do not reach the
// comparison.
constexpr int kReceiverAccounts = 8;

QString Text(const char *aText)
{
    return QString::fromLatin1(aText);
}

// A block load over a buffer that reads the reply from its start.
bool LoadFrom(const QByteArray &aStream, const std::function<bool(QIODevice &)> &aLoad)
{
    // QBuffer needs a pointer to a non-const array, hence the local. It shares the bytes of
    // aStream, and buffer and array both end with this call, so aLoad must not keep the device.
    QByteArray bytes = aStream;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return aLoad(buffer);
}

} // namespace

TKAVReadChain::TKAVReadChain(TKAVSessionManager &Manager, TKAVChainHelpers &Helpers, TKAVReadChainEnvironment Env)
    : fManager(Manager), fHelpers(Helpers), fEnv(std::move(Env))
{
    // The manager keeps a lambda that holds this, and the destructor calls the manager again, so
    // the manager must outlive the chain.
    fManager.SetStartStep(TKAVOperation::opConfigurationUpload, [this] { OnStart_Configuration_Upload(); });
}

TKAVReadChain::~TKAVReadChain()
{
    fManager.SetStartStep(TKAVOperation::opConfigurationUpload, nullptr);
}

TKAVPanel *TKAVReadChain::Actual() const
{
    return fHelpers.ActualKAVPanel();
}

// Null when the manager has no mapping panel. The start step checks for that once and the later
// steps use the result unchecked, so both panels must stay in place while a read runs.
TKAVPanel *TKAVReadChain::Mapping() const
{
    TKAVSessionPanel *panel = fManager.MappingPanel();
    return panel ? panel->KAVPanel() : nullptr;
}

void TKAVReadChain::Expect(TStep aStep)
{
    // The handler stays until another replaces it, so a run of like replies (device records,
    // receivers, user keys) sets it once and each reply of the run comes back to the same step.
    fManager.Link()->OnDataReady = [this, aStep](const QByteArray &aStream) { (this->*aStep)(aStream); };
}

void TKAVReadChain::Upload(uint8_t aKind, uint8_t aLoop, uint16_t aId)
{
    fManager.Link()->PanelConfiguration_Upload(aKind, aLoop, aId);
    // Read back straight after sending, this is the tag of the first transmission. The value is
    // kept for every kind, but it is compared for the receiver and user-key runs alone.
    fRunTag = fManager.Link()->Tag();
}

// Call it before the step sends its next request, since Upload overwrites fRunTag. Say the request
// for account 3 went out under tag 7 and was repeated under tag 8: the link's tag is then 8,
// fRunTag still 7, and the reply may hold account 4, so nothing of it is stored.
bool TKAVReadChain::CountedReplyMatches(const char *aWhat, const char *aItem)
{
    // Every transmission takes a new tag: a reply accepted under another tag than the first
    // transmission's answers a repeated request, which the panel counted as the next item.
    if (fManager.Link()->Tag() == fRunTag)
        return true;
    fHelpers.FailOperation(Text(kReadRetransmittedText).arg(Text(aWhat), Text(aItem)));
    return false;
}

// A loader can fail by returning false with its reason or by throwing a std::exception. Both end
// in the same FailOperation line, so a caller has nothing left to do but return without sending
// the next request.
bool TKAVReadChain::LoadBlock(const QString &aWhat, const std::function<bool(QString &)> &aLoad)
{
    QString error;
    bool ok = false;
    try {
        ok = aLoad(error);
    } catch (const std::exception &e) {
        error = QString::fromUtf8(e.what());
    }
    if (!ok)
        fHelpers.FailOperation(Text(kReadBlockFailedText).arg(aWhat, error));
    return ok;
}

// ---- 1. Start ----

void TKAVReadChain::OnStart_Configuration_Upload()
{
    // Cleared ahead of the checks below, so that a start which stops at one of them does not leave
    // the True of an earlier read standing.
    fReachedLastStep = false;
    fHelpers.Info(Text(kReadConnectionCompleteInfo));
    if (!fManager.Link())
        return;
    TKAVPanel *actual = Actual();
    if (!actual || !Mapping()) {
        fHelpers.FailOperation(Text(kReadNoPanelObjectText));
        return;
    }
    // The member lists of the user keys gather only what this read brings.
    actual->UserKeyObjectLists().Clear();
    fHelpers.Announce(Text(kReadRetrievingPanelInfo));
    // The continuation is set before the request goes out, an order kept wherever the chain
    // changes steps: a reply must not meet the handler of the step before.
    Expect(&TKAVReadChain::PanelBlockReceived);
    Upload(0, 0, 0);
}

// ---- 2. Panel block ----

void TKAVReadChain::PanelBlockReceived(const QByteArray &aStream)
{
    fHelpers.Info(Text(kReadPanelReceivedInfo));
    TBlockCopies &copies = *fHelpers.Env().Copies;
    // Builds the loader for one panel. The same reply is loaded twice, each time through a fresh
    // buffer that starts at its first byte. The inner lambda takes aPanel by value because the
    // outer parameter is gone when LoadBlock calls it; the references hold because that call is
    // made before this method returns.
    const auto load = [&](TKAVPanel *aPanel) {
        return [&, aPanel](QString &aError) {
            return LoadFrom(aStream, [&](QIODevice &b) { return aPanel->LoadFromStream(b, copies, aError); });
        };
    };
    // A block the actual panel refuses leaves the mapping panel's devices too.
    if (!LoadBlock(Text(kReadPanelBlockName), load(Actual())))
        return;
    Mapping()->DeleteAllDevices();
    if (!LoadBlock(Text(kReadPanelBlockName), load(Mapping())))
        return;
    fHelpers.Announce(Text(kReadRetrievingDACTInfo));
    Expect(&TKAVReadChain::DialerBlockReceived);
    Upload(1, 0, 0);
}

// ---- 3. Dialer block, then the ranges ----

void TKAVReadChain::DialerBlockReceived(const QByteArray &aStream)
{
    fHelpers.Info(Text(kReadDACTReceivedInfo));
    TBlockCopies &copies = *fHelpers.Env().Copies;
    if (!LoadBlock(Text("DACT configuration"), [&](QString &aError) {
            return LoadFrom(aStream,
                            [&](QIODevice &b) { return Actual()->LoadDACTConfigFromStream(b, copies, aError); });
        }))
        return;
    // A model and version without internal-point categories asks for no range: there would be
    // nowhere to keep the answer.
    if (fHelpers.PrepareInternalPointRanges() == 0) {
        StartLoops();
        return;
    }
    // This step asks for range 0 itself. The following ones are asked for by
    // NextInternalPointRange, while RangeReceived stays the continuation.
    fHelpers.Announce(Text(kReadRetrievingRangeInfo).arg(0));
    Expect(&TKAVReadChain::RangeReceived);
    fManager.Link()->InternalPointRange(0);
}

// ---- 4. Ranges ----

void TKAVReadChain::RangeReceived(const QByteArray &aStream)
{
    if (!fHelpers.StoreInternalPointRange(aStream))
        return;
    // On rsRequested the next range is already on its way and on rsFailed the read is over, so
    // neither sends anything here. The other two leave the ranges: to loop 1 when no category has
    // a point, else to the first point the cursors name.
    switch (fHelpers.NextInternalPointRange()) {
    case TRangeStep::rsRequested:
    case TRangeStep::rsFailed: return;
    case TRangeStep::rsNoPoints: StartLoops(); return;
    case TRangeStep::rsFirstPoint: RequestInternalPoint(); return;
    }
}

void TKAVReadChain::RequestInternalPoint()
{
    const TKAVChainCursors &c = fHelpers.Cursors();
    fHelpers.Announce(Text(kReadRetrievingPointInfo).arg(0).arg(c.FAddress));
    Expect(&TKAVReadChain::InternalPointReceived);
    Upload(2, 0, uint16_t(c.FAddress));
}

// ---- 5. Internal points ----

void TKAVReadChain::InternalPointReceived(const QByteArray &aStream)
{
    const TKAVChainCursors &c = fHelpers.Cursors();
    fHelpers.Info(Text(kReadPointReceivedInfo).arg(0).arg(c.FAddress));
    TBlockCopies &copies = *fHelpers.Env().Copies;
    if (!LoadBlock(Text(kReadPointRecordName).arg(c.FAddress), [&](QString &aError) {
            return LoadFrom(aStream, [&](QIODevice &b) {
                return Actual()->LoadLoop0DeviceFromStream(c.FCategoryID, c.FAddress, c.FDeviceIndex, b, copies,
                                                           aError);
            });
        }))
        return;
    // The cursors move on only after the load, which files the record by the category, address and
    // index its request was made from. Moved earlier, they would put the record under the next
    // point.
    if (fHelpers.NextInternalPoint())
        RequestInternalPoint();
    else
        StartLoops();
}

// Reached from three places: no internal-point categories, no points in the ranges, or the last
// point loaded. Loops count from 1 because loop 0 stands for the internal points in the requests.
void TKAVReadChain::StartLoops()
{
    TKAVChainCursors &c = fHelpers.Cursors();
    c.FLoopIndex = 1;
    fHelpers.Announce(Text(kReadRetrievingValidListInfo).arg(1));
    Expect(&TKAVReadChain::ValidDeviceListReceived);
    fManager.Link()->Get_Valid_Device_List(1);
}

// ---- 6. Valid device list ----

void TKAVReadChain::ValidDeviceListReceived(const QByteArray &aStream)
{
    if (!fHelpers.DecodeValidDeviceList(aStream))
        return;
    TKAVChainCursors &c = fHelpers.Cursors();
    // With an empty list there is no first entry to ask for. The installed devices are asked for
    // after the last configured record, so such a loop goes straight to the next one.
    if (c.FConfiguredDeviceList.isEmpty()) {
        fHelpers.Info(Text(kReadNoMoreDevicesInfo));
        NextLoop(false);
        return;
    }
    c.fMultiAddressCounter = 0;
    // List entries go on the wire as they are and are logged one higher: entry 4 is requested as 4
    // and shown as 5. The reply is taken for the entry at FDeviceIndex, so that cursor must stand
    // at 0 here.
    const int id = c.FConfiguredDeviceList.first().toInt();
    fHelpers.Announce(Text(kReadRetrievingDeviceInfo).arg(c.FLoopIndex).arg(id + 1));
    Expect(&TKAVReadChain::DeviceRecordReceived);
    Upload(2, c.FLoopIndex, uint16_t(id));
}

// Takes an index instead of using the cursor, because it is called for the next record while the
// cursor still names the one in hand.
void TKAVReadChain::SendDeviceRecordRequest(int aIndex)
{
    const TKAVChainCursors &c = fHelpers.Cursors();
    Upload(2, c.FLoopIndex, uint16_t(c.FConfiguredDeviceList.at(aIndex).toInt()));
}

// Kept apart from the sending: the request leaves early, but its line is written once the cursor
// has moved, after the lines of the record before it.
void TKAVReadChain::LogDeviceRecordRequest()
{
    const TKAVChainCursors &c = fHelpers.Cursors();
    const int id = c.FConfiguredDeviceList.at(c.FDeviceIndex).toInt();
    fHelpers.Announce(Text(kReadRetrievingDeviceInfo).arg(c.FLoopIndex).arg(id + 1));
}

// ---- 7. Configured devices ----

void TKAVReadChain::DeviceRecordReceived(const QByteArray &aStream)
{
    TKAVChainCursors &c = fHelpers.Cursors();
    TKAVPanel *actual = Actual();
    // The next record's request depends on the valid list only: it goes on the wire before this
    // record is worked through, so the panel answers while the program works.
    const bool more = c.FDeviceIndex + 1 < c.FConfiguredDeviceList.size();
    if (more)
        SendDeviceRecordRequest(c.FDeviceIndex + 1);
    fHelpers.Info(Text(kReadDeviceReceivedInfo).arg(c.FLoopIndex).arg(c.FDeviceIndex));
    TConfiguredDevice record(fHelpers.ActualDatabaseVersion());
    record.SetUseCorrelationConfigData(false);
    record.Reset();
    QString error;
    if (!record.ReadStream(aStream, error)) {
        // Zeros would describe a device the panel does not hold: the record is refused, and the
        // next one starts a device of its own.
        const int id = c.FConfiguredDeviceList.at(c.FDeviceIndex).toInt();
        fHelpers.Info(Text(kReadRecordRefusedText).arg(c.FLoopIndex).arg(id + 1).arg(error));
        c.fMultiAddressCounter = 0;
    } else {
        const int address = int(record.GetDeviceAddr());
        const int model = int(record.GetModelType());
        ++c.fMultiAddressCounter;
        fHelpers.Info(Text(kReadDeviceAddressInfo).arg(address));
        TPropDevice *device = nullptr;
        // A failed check leaves device null, and the throw further down turns that into the same
        // report as any other refusal. The model is judged by its low byte: 0x0105 counts as model
        // 5.
        if (address < 1 || address > kMaxListedDeviceAddress)
            fHelpers.Info(Text(kReadAddressOutOfRangeText).arg(address).arg(kMaxListedDeviceAddress));
        else if ((model & 0xFF) >= EnumCount<TDeviceModel>())
            fHelpers.Info(Text(kReadUnknownModelText).arg(model & 0xFF));
        else
            device =
                actual->AddDevice(c.FLoopIndex, address, TDeviceModel(model & 0xFF), true, c.fMultiAddressCounter);
        fHelpers.Info(Text(kReadTransformingInfo).arg(c.FLoopIndex).arg(address));
        TDefaultDevices *builder = fHelpers.Env().Builder;
        try {
            if (!device)
                throw EQeltError(Text(kReadNoDeviceMadeText).arg(model & 0xFF).arg(address));
            TDeviceRecordContext context(*actual, *fHelpers.Env().Records, *fHelpers.Env().Copies);
            context.Channel = fHelpers.Channel();
            if (fHelpers.Env().OnLog)
                context.OnLog = fHelpers.Env().OnLog;
            device->LoadExpectedFromRecord(record, context);
            if (builder)
                builder->SetProperties(*device, false);
            // What follows the record in the reply is the byte pool: for a record of 40 bytes in a
            // reply of 52, the last 12. The slice requires a reply at least as long as the record.
            device->SetByte_Pool(ReadBytePoolFromStream(QByteArrayView(aStream).sliced(record.Size())));
        } catch (const std::exception &e) {
            fHelpers.Info(Text(kReadDeviceTransformFailedInfo));
            // An EQeltError brings its message as a QString; other exceptions have just the what()
            // text, read in the local encoding.
            const EQeltError *q = dynamic_cast<const EQeltError *>(&e);
            fHelpers.Info(Text(kReadRecordRefusedText)
                              .arg(c.FLoopIndex)
                              .arg(c.FConfiguredDeviceList.at(c.FDeviceIndex).toInt() + 1)
                              .arg(q ? q->Message() : QString::fromLocal8Bit(e.what())));
        }
        // A device of several addresses sends one record for each. With three addresses the
        // records carry counter 1, 2 and 3, then the counter returns to 0 and the next record
        // starts a new device at 1. Without a builder each device counts as one address.
        const int addresses = builder ? std::max(1, int(builder->GetModelNumAddress(model))) : 1;
        if (c.fMultiAddressCounter >= addresses)
            c.fMultiAddressCounter = 0;
    }
    // Moves for a refused record too, since the request for the next entry is already out and its
    // reply will be matched to this cursor.
    ++c.FDeviceIndex;
    if (more) {
        LogDeviceRecordRequest();
        return;
    }
    const bool mapping = fEnv.MappingInProgress && fEnv.MappingInProgress();
    // An empty list of installed devices leads on silently, while a mapping panel that has some
    // gets a line saying why they are skipped.
    if (c.FActualDeviceList.isEmpty() || mapping) {
        if (!c.FActualDeviceList.isEmpty()) {
            const TChannel channel = fHelpers.Channel();
            fHelpers.Info(Text(channel == KAV_QYX || channel == KAV_WRT ? kReadDiscoveryInProgressInfo
                                                                        : kReadMappingInProgressInfo));
        }
        NextLoop(true);
        return;
    }
    // The same cursor now walks the installed list, so it has to start again from 0.
    c.FDeviceIndex = 0;
    Expect(&TKAVReadChain::InstalledDeviceReceived);
    RequestInstalledDevice();
}

void TKAVReadChain::RequestInstalledDevice()
{
    SendInstalledDeviceRequest(fHelpers.Cursors().FDeviceIndex);
    LogInstalledDeviceRequest();
}

void TKAVReadChain::SendInstalledDeviceRequest(int aIndex)
{
    const TKAVChainCursors &c = fHelpers.Cursors();
    fManager.Link()->Get_Device_Actual_Configuration(c.FLoopIndex,
                                                     uint16_t(c.FActualDeviceList.at(aIndex).toInt()));
}

// Shows the position in the list and its length, unlike the configured records, which show the
// device's own number.
void TKAVReadChain::LogInstalledDeviceRequest()
{
    const TKAVChainCursors &c = fHelpers.Cursors();
    fHelpers.Announce(Text(kReadGettingActualDeviceInfo)
                          .arg(c.FLoopIndex)
                          .arg(c.FDeviceIndex + 1)
                          .arg(c.FActualDeviceList.size()));
}

// ---- 8. Installed devices ----

void TKAVReadChain::InstalledDeviceReceived(const QByteArray &aStream)
{
    TKAVChainCursors &c = fHelpers.Cursors();
    // As with the configured records: the next request is out before this reply is worked through.
    const bool more = c.FDeviceIndex + 1 < c.FActualDeviceList.size();
    if (more)
        SendInstalledDeviceRequest(c.FDeviceIndex + 1);
    fHelpers.LoadActualDevice(aStream, Mapping());
    ++c.FDeviceIndex;
    if (more) {
        LogInstalledDeviceRequest();
        return;
    }
    fHelpers.Info(Text(kReadNoMoreDevicesInfo));
    NextLoop(true);
}

// ---- 9. Next loop ----

void TKAVReadChain::NextLoop(bool aFromDevices)
{
    TKAVChainCursors &c = fHelpers.Cursors();
    ++c.FLoopIndex;
    // The index has already been raised. On a panel with two loops, 1 becomes 2 and list 2 is
    // requested; then 2 becomes 3, past the last loop, and the off-premises block follows.
    // aFromDevices changes the logged text and nothing else.
    if (c.FLoopIndex > Actual()->NumOfLoop()) {
        fHelpers.Info(Text(aFromDevices ? kReadNoMoreLoopsOPInfo : kReadNoMoreLoopsLeftInfo));
        Expect(&TKAVReadChain::OPBlockReceived);
        Upload(3, 0, 0);
        return;
    }
    Expect(&TKAVReadChain::ValidDeviceListReceived);
    fManager.Link()->Get_Valid_Device_List(c.FLoopIndex);
    fHelpers.Announce(Text(kReadGettingValidListInfo).arg(c.FLoopIndex));
}

// ---- 10. Off-premises block ----

void TKAVReadChain::OPBlockReceived(const QByteArray &aStream)
{
    fHelpers.Info(Text(kReadOPReceivedInfo));
    TBlockCopies &copies = *fHelpers.Env().Copies;
    if (!LoadBlock(Text("OP notifier configuration"), [&](QString &aError) {
            return LoadFrom(aStream,
                            [&](QIODevice &b) { return Actual()->LoadOPConfigFromStream(b, copies, aError); });
        }))
        return;
    // Receiver accounts are numbered from 1, and this index is the sole record of which account
    // the next reply belongs to.
    fHelpers.Cursors().FOHReceiverCurrentIndex = 1;
    fHelpers.Announce(Text(kReadRetrievingOHInfo).arg(1));
    Expect(&TKAVReadChain::ReceiverBlockReceived);
    Upload(4, 0, 0);
}

void TKAVReadChain::RequestReceiver()
{
    fHelpers.Announce(Text(kReadRetrievingOHInfo).arg(fHelpers.Cursors().FOHReceiverCurrentIndex));
    Upload(4, 0, 0);
}

// ---- 11. Receiver blocks ----

void TKAVReadChain::ReceiverBlockReceived(const QByteArray &aStream)
{
    if (!CountedReplyMatches("OH receiver", "IP account"))
        return;
    TKAVChainCursors &c = fHelpers.Cursors();
    TBlockCopies &copies = *fHelpers.Env().Copies;
    const int version = fHelpers.ActualDatabaseVersion();
    // Up to version 14 the single receiver is stored as account 1; from 15 the cursor names the
    // account.
    const int account = version <= 14 ? 1 : c.FOHReceiverCurrentIndex;
    fHelpers.Info(version <= 14 ? Text(kReadOHReceivedInfo) : Text(kReadOHAcknowledgedInfo).arg(account));
    if (!LoadBlock(Text("OH receiver configuration"), [&](QString &aError) {
            return LoadFrom(aStream, [&](QIODevice &b) {
                return version > 20 ? Actual()->LoadOHorQuorvelConfigFromStream(b, account, copies, aError)
                                    : Actual()->LoadOHConfigFromStream(b, account, copies, aError);
            });
        }))
        return;
    // Version 13 and below end here, without user keys. Version 14 goes on to the keys after its
    // one receiver, and version 15 and up does so after account 8.
    if (version <= 13) {
        Finish();
        return;
    }
    if (version >= 15 && c.FOHReceiverCurrentIndex < kReceiverAccounts) {
        ++c.FOHReceiverCurrentIndex;
        RequestReceiver();
        return;
    }
    // Unlike the receiver index this one counts from 0, so the log lines add 1.
    c.FUserKeyIndex = 0;
    Expect(&TKAVReadChain::UserKeyReceived);
    RequestUserKey();
}

void TKAVReadChain::RequestUserKey()
{
    fHelpers.Announce(Text(kReadRetrievingUserKeyInfo).arg(fHelpers.Cursors().FUserKeyIndex + 1));
    Upload(5, 0, 0);
}

// ---- 12. User keys ----

void TKAVReadChain::UserKeyReceived(const QByteArray &aStream)
{
    if (!CountedReplyMatches("user key", "user key"))
        return;
    TKAVChainCursors &c = fHelpers.Cursors();
    fHelpers.Info(Text(kReadUserKeyReceivedInfo).arg(c.FUserKeyIndex + 1));
    TBlockCopies &copies = *fHelpers.Env().Copies;
    if (!LoadBlock(Text("user key configuration"), [&](QString &aError) {
            return Actual()->LoadUserKeyConfigFromStream(c.FUserKeyIndex, aStream, copies, aError);
        }))
        return;
    ++c.FUserKeyIndex;
    // Tested after the increment: with two keys, index 1 asks for the second and index 2 finishes.
    if (c.FUserKeyIndex >= Actual()->NumUserKey()) {
        Finish();
        return;
    }
    RequestUserKey();
}

// ---- 13. Finish ----

void TKAVReadChain::Finish()
{
    // A panel of version 13 keeps user-key membership in the device records: the keys are rebuilt
    // from what the records gathered before anyone hears that the read is done.
    if (fHelpers.ActualDatabaseVersion() <= 13)
        RebuildLegacyUserKeys(*Actual());
    // Set before the operation ends, so that a handler of the Ready event already finds it True.
    fReachedLastStep = true;
    // The chain expects no more replies; left in place, the handler would take further data for
    // another user key.
    fManager.Link()->OnDataReady = nullptr;
    // The manager decides when this lambda runs, and it holds this, so the chain must still exist
    // then.
    fManager.EndOperation(TKAVOperation::opConfigurationUpload, [this] {
        fHelpers.Info(Text(kConfigurationUploadCompleteInfo));
        FireEvent(fManager.OnConfiguration_UploadReady());
    });
}
