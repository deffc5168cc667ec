// TKAVWriteChain: the block sequence of the write to an addressable panel, one continuation per
// acknowledged request on the session's single pending-reply slot.
#include "comm/KAVWriteChain.h"

#include "comm/KAVWriteChainTexts.h"
#include "devices/BlockCopy.h"
#include "devices/ConfiguredDevice.h"
#include "devices/DevicePanel.h"
#include "devices/DeviceRecordConversions.h"
#include "devices/PropDevice.h"
#include "foundation/QeltError.h"
#include "foundation/UserPrompt.h"
#include "panels/KAVBlockPanelAdapter.h"
#include "panels/KAVBlockTexts.h"
#include "panels/KAVPanel.h"
#include "panels/KAVPanelBlock.h"

#include <QBuffer>

#include <utility>

namespace {

// The request kinds of the configuration download.
constexpr uint8_t kPanelBlock = 0;
constexpr uint8_t kDialerBlock = 1;
constexpr uint8_t kDeviceRecord = 2;
constexpr uint8_t kOPBlock = 3;
constexpr uint8_t kReceiverBlock = 4;
constexpr uint8_t kUserKeyBlock = 5;

constexpr int kReceiverAccounts = 8;

// A device record's DeviceID is its address − 1, a 16-bit value.
bool AddressFitsDeviceID(int aAddress)
{
    return aAddress >= 1 && aAddress <= 0x10000;
}

} // namespace

TKAVWriteChain::TKAVWriteChain(TKAVSessionManager &Manager, TKAVWriteChainEnvironment Env)
    : fManager(Manager), fHelpers(Manager, std::move(Env))
{}

// ---- Small parts ----

TKAVPanel *TKAVWriteChain::Expected() const
{
    TKAVSessionPanel *panel = fManager.ExpectedPanel();
    return panel ? panel->KAVPanel() : nullptr;
}

int TKAVWriteChain::PanelVersion() const
{
    return fHelpers.ActualDatabaseVersion();
}

// Every step runs on the configured panel object; a reply that arrives once this chain is gone is
// left alone.
void TKAVWriteChain::Expect(void (TKAVWriteChain::*aStep)(const QByteArray &))
{
    fManager.Link()->OnDataReady = [this, aStep, alive = std::weak_ptr<int>(fAlive)](const QByteArray &aReply) {
        if (alive.expired())
            return;
        if (!Expected()) {
            Fail(QString::fromLatin1(kWriteNoPanelObjectError));
            return;
        }
        fManager.NoteBlockAcknowledged();
        (this->*aStep)(aReply);
    };
}

QString TKAVWriteChain::BlockName(uint8_t Kind, uint8_t Index, int Value) const
{
    const TKAVChainCursors &c = fManager.Cursors();
    switch (Kind) {
    case kPanelBlock: return QString::fromLatin1(kPanelBlockName);
    case kDialerBlock: return QString::fromLatin1(kDialerBlockName);
    case kOPBlock: return QString::fromLatin1(kOPBlockName);
    case kReceiverBlock: return QString::fromLatin1(kReceiverBlockName).arg(Index);
    case kUserKeyBlock: return QString::fromLatin1(kUserKeyBlockName).arg(c.FUserKeyIndex + 1);
    case kDeviceRecord:
        return QString::fromLatin1(Index != 0 && c.FRemovingDevice ? kDeleteRecordName : kDeviceRecordName)
            .arg(Index)
            .arg(Value);
    default: return QString::number(Kind);
    }
}

QByteArray TKAVWriteChain::BuildBlock(TKAVPanel &aPanel, uint8_t Kind, uint8_t Index, int Value)
{
    TKAVChainCursors &c = fManager.Cursors();
    QByteArray bytes;
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadWrite);
    QString error;
    bool ok = true;
    switch (Kind) {
    case kPanelBlock: ok = aPanel.SaveToStream(stream, *fHelpers.Env().Copies, error); break;
    case kDialerBlock: ok = aPanel.SaveDACTConfigToStream(stream, *fHelpers.Env().Copies, error); break;
    case kOPBlock: ok = aPanel.SaveOPConfigToStream(stream, *fHelpers.Env().Copies, error); break;
    case kReceiverBlock:
        // The 92-byte layout up to version 20, the 154-byte one above (the configured panel's version).
        if (ChainDatabaseVersion(aPanel.Database_Version()) <= 20)
            ok = aPanel.SaveOHConfigToStream(stream, Index, *fHelpers.Env().Copies, error);
        else
            ok = aPanel.SaveOHorQuorvelConfigToStream(stream, Index, *fHelpers.Env().Copies, error);
        break;
    case kUserKeyBlock:
        ok = aPanel.SaveUserKeyConfigToStream(c.FUserKeyIndex, bytes, *fHelpers.Env().Copies, error);
        break;
    case kDeviceRecord:
        if (Index == 0) {
            // An internal point: its category, address and position within the category.
            ok = aPanel.SaveLoop0DeviceToStream(c.FCategoryID, c.FAddress, c.FDeviceIndex, stream, Value == 0,
                                                *fHelpers.Env().Copies, error);
        } else if (c.FRemovingDevice) {
            const int version = StrictDatabaseVersion(aPanel.Database_Version());
            bytes = BuildDeleteDeviceRecord(c.FLoopIndex, Value, version, *fHelpers.Env().Copies);
        } else {
            TPropDevice *device = aPanel.GetDevice(c.FLoopIndex, c.FDeviceIndex);
            if (!device)
                throw EQeltError(QString::fromLatin1(kWriteNoDeviceAtError).arg(c.FDeviceIndex).arg(c.FLoopIndex));
            TDeviceRecordContext context(aPanel, *fHelpers.Env().Records, *fHelpers.Env().Copies);
            device->SaveExpectedToStream(bytes, context);
        }
        break;
    default: throw EQeltError(QString::fromLatin1(kWriteUnknownKindError).arg(Kind));
    }
    if (!ok)
        throw EQeltError(error);
    // A version without such a block gives none: nothing may go out in its place.
    if (bytes.isEmpty())
        throw EQeltError(QString::fromLatin1(kWriteNoBlockForVersionError).arg(aPanel.Database_Version()));
    return bytes;
}

bool TKAVWriteChain::EncodeBlock(uint8_t Kind, uint8_t Index, int Value, QByteArray &aBlock)
{
    TKAVPanel *panel = Expected();
    if (!panel) {
        Fail(QString::fromLatin1(kWriteNoPanelObjectError));
        return false;
    }
    QString error;
    if (!FalseOnError(error, [&] {
            aBlock = BuildBlock(*panel, Kind, Index, Value);
            return true;
        })) {
        Fail(QString::fromLatin1(kWriteBlockNotEncodedError).arg(Kind).arg(error));
        return false;
    }
    return true;
}

bool TKAVWriteChain::SendConfigurationBlock(uint8_t Kind, uint8_t Index, int Value)
{
    QByteArray block;
    if (!EncodeBlock(Kind, Index, Value, block))
        return false;
    // A delete record names the device by its address; every loop record goes as address − 1.
    const int deviceID = (Kind == kDeviceRecord && Index != 0) ? Value - 1 : Value;
    fManager.Link()->ConfigurationDownload(Kind, block, Index, uint16_t(deviceID));
    fManager.NoteBlockSent(BlockName(Kind, Index, Value));
    return true;
}

// ---- The chain ----

void TKAVWriteChain::Start()
{
    // A write that stops on an error ends where it stands: the disconnect the error handler brings
    // about fires the stored Ready event with SessionError set, which the main window reads to tell
    // a failed write from a finished one.
    if (!fManager.Link()) {
        fManager.OnComErrorHandler(etGeneralError);
        return;
    }
    if (!Expected()) {
        Fail(QString::fromLatin1(kWriteNoPanelObjectError));
        return;
    }
    fManager.SetDevice_List_Process_Type(dtDownload);
    TKAVChainCursors &c = fManager.Cursors();
    c.FLoopIndex = 0;
    c.FDeviceIndex = 0;
    c.FRemovingDevice = false;
    c.FRemoveDeviceID = 0;
    c.FUserKeyIndex = 0;
    c.FOHReceiverCurrentIndex = 1;
    Expect(&TKAVWriteChain::OnPanelBlockAcknowledged);
    QByteArray block;
    if (!EncodeBlock(kPanelBlock, 0, 0, block))
        return;
    // The write's question about the connection address is asked now, before the first block goes
    // out, and answered without waiting. The block's continuation stays set meanwhile, so the
    // session counts as busy and no timer starts a request.
    TKAVPanelBlockAccess access(*Expected());
    if (!ConnectionAddressDiffers(access)) {
        SendPanelBlock(block, false);
        return;
    }
    TPromptQuestion question;
    question.Text = QString(KAVBlockMsg::OverwriteConnectionIP);
    fManager.Prompt().AskLater(question, [this, block, link = fManager.Link(),
                                          alive = std::weak_ptr<int>(fAlive)](TPromptAnswer aAnswer) {
        // A session that ended while the question was open sends nothing.
        if (alive.expired() || fManager.Link() != link || fManager.SMConnectionStatus() != ctConnected)
            return;
        // The user's Cancel in the status window answered the question: the write stops before its
        // first block.
        if (aAnswer == TPromptAnswer::paCancel) {
            fManager.CancelSession();
            return;
        }
        SendPanelBlock(block, aAnswer == TPromptAnswer::paYes);
    });
}

void TKAVWriteChain::SendPanelBlock(const QByteArray &aBlock, bool aOverwriteConnectionAddress)
{
    TKAVPanel *panel = Expected();
    if (!panel) {
        Fail(QString::fromLatin1(kWriteNoPanelObjectError));
        return;
    }
    TKAVPanelBlockAccess access(*panel);
    PreparePanelBlockWrite(access, aOverwriteConnectionAddress);
    // Said when the block goes out, not before the question about the connection address: a Cancel
    // there sends nothing.
    Announce(QString::fromLatin1(kSendingPanelConfigurationInfo));
    fManager.Link()->ConfigurationDownload(kPanelBlock, aBlock, 0, 0);
    fManager.NoteBlockSent(BlockName(kPanelBlock, 0, 0));
}

void TKAVWriteChain::OnPanelBlockAcknowledged(const QByteArray &)
{
    Info(QString::fromLatin1(kPanelConfigurationAcknowledgedInfo));
    Expect(&TKAVWriteChain::OnInternalPointRange);
    fHelpers.PrepareInternalPointRanges();
    fManager.Cursors().FCategoryID = 0;
    Announce(QString::fromLatin1(kSendingInternalPointRangeInfo).arg(0));
    fManager.Link()->InternalPointRange(0);
}

void TKAVWriteChain::OnInternalPointRange(const QByteArray &aReply)
{
    if (!fHelpers.StoreInternalPointRange(aReply))
        return;
    switch (fHelpers.NextInternalPointRange()) {
    case TRangeStep::rsRequested: return; // this step again for the next range
    case TRangeStep::rsFailed: return;
    case TRangeStep::rsNoPoints: RequestValidDeviceList(true); return;
    case TRangeStep::rsFirstPoint: SendFirstInternalPoint(); return;
    }
}

// The cursors stand on the first address of the first category that holds a point.
void TKAVWriteChain::SendFirstInternalPoint()
{
    const TKAVChainCursors &c = fManager.Cursors();
    Expect(&TKAVWriteChain::OnInternalPointAcknowledged);
    Announce(QString::fromLatin1(kDownloadingLoopDeviceInfo).arg(0).arg(c.FAddress));
    SendConfigurationBlock(kDeviceRecord, 0, c.FAddress);
}

void TKAVWriteChain::OnInternalPointAcknowledged(const QByteArray &)
{
    TKAVChainCursors &c = fManager.Cursors();
    Info(QString::fromLatin1(kInternalPointAcknowledgedInfo).arg(0).arg(c.FAddress));
    const uint8_t category = c.FCategoryID;
    if (!fHelpers.NextInternalPoint()) {
        RequestValidDeviceList(true);
        return;
    }
    // The same category's next address, or the first of the next category that holds a point.
    const char *line = c.FCategoryID == category ? kSendDeviceConfigurationInfo : kSendingDeviceConfigurationInfo;
    Announce(QString::fromLatin1(line).arg(0).arg(c.FAddress));
    SendConfigurationBlock(kDeviceRecord, 0, c.FAddress);
}

// After the internal points: the valid device list of loop 1.
void TKAVWriteChain::RequestValidDeviceList(bool aInfoFirst)
{
    TKAVChainCursors &c = fManager.Cursors();
    if (aInfoFirst) {
        c.FLoopIndex = 1;
        c.FDeviceIndex = 0;
        c.FRemovingDevice = false;
    }
    Expect(&TKAVWriteChain::OnValidDeviceList);
    if (aInfoFirst)
        Announce(QString::fromLatin1(kGettingValidDeviceListInfo).arg(c.FLoopIndex));
    fManager.Link()->Get_Valid_Device_List(c.FLoopIndex);
    if (!aInfoFirst)
        Announce(QString::fromLatin1(kGettingValidDeviceListInfo).arg(c.FLoopIndex));
}

void TKAVWriteChain::OnValidDeviceList(const QByteArray &aReply)
{
    if (!fHelpers.DecodeValidDeviceList(aReply))
        return;
    TKAVChainCursors &c = fManager.Cursors();
    c.FDeviceIndex = 0;
    c.FRemoveDeviceID = 0;
    if (Expected()->GetNumDevices(c.FLoopIndex) > 0) {
        SendLoopDevice(true);
        return;
    }
    if (!c.FConfiguredDeviceList.isEmpty())
        WalkDeletes();
    else
        NextLoop();
}

// The device at position FDeviceIndex of the loop, as its address − 1.
void TKAVWriteChain::SendLoopDevice(bool aFirst)
{
    const TKAVChainCursors &c = fManager.Cursors();
    TPropDevice *device = Expected()->GetDevice(c.FLoopIndex, c.FDeviceIndex);
    const int address = device ? device->GetDevice_Address() : 0;
    if (!AddressFitsDeviceID(address)) {
        Fail(QString::fromLatin1(kWriteBadDeviceAddressError).arg(c.FLoopIndex).arg(address));
        return;
    }
    Expect(&TKAVWriteChain::OnDeviceAcknowledged);
    if (aFirst) {
        if (SendConfigurationBlock(kDeviceRecord, c.FLoopIndex, address))
            Announce(QString::fromLatin1(kRetrievingDeviceConfigurationInfo).arg(c.FLoopIndex).arg(address));
        return;
    }
    Announce(QString::fromLatin1(kSendingLoopDeviceConfigurationInfo).arg(c.FLoopIndex).arg(address));
    SendConfigurationBlock(kDeviceRecord, c.FLoopIndex, address);
}

void TKAVWriteChain::OnDeviceAcknowledged(const QByteArray &)
{
    TKAVChainCursors &c = fManager.Cursors();
    Info(QString::fromLatin1(kDeviceConfigurationAcknowledgedInfo).arg(c.FLoopIndex).arg(c.FDeviceIndex));
    ++c.FDeviceIndex;
    if (c.FDeviceIndex < Expected()->GetNumDevices(c.FLoopIndex)) {
        SendLoopDevice(false);
        return;
    }
    if (!c.FConfiguredDeviceList.isEmpty())
        WalkDeletes();
    else
        NextLoop();
}

// From FRemoveDeviceID on: the first device the panel lists that the configuration lacks gets its
// delete record; past the last entry, the next loop.
void TKAVWriteChain::WalkDeletes()
{
    TKAVChainCursors &c = fManager.Cursors();
    for (; c.FRemoveDeviceID < c.FConfiguredDeviceList.size(); ++c.FRemoveDeviceID) {
        bool number = false;
        const int entry = c.FConfiguredDeviceList[c.FRemoveDeviceID].toInt(&number);
        const int address = entry + 1;
        if (!number || !AddressFitsDeviceID(address)) {
            Fail(QString::fromLatin1(kWriteBadDeviceIndexError)
                     .arg(c.FConfiguredDeviceList[c.FRemoveDeviceID])
                     .arg(c.FLoopIndex));
            return;
        }
        if (Expected()->FindDevice(c.FLoopIndex, address))
            continue;
        c.FRemovingDevice = true;
        Expect(&TKAVWriteChain::OnDeleteAcknowledged);
        if (SendConfigurationBlock(kDeviceRecord, c.FLoopIndex, address))
            Announce(QString::fromLatin1(kDeletingDeviceConfigurationInfo).arg(c.FLoopIndex).arg(address));
        return;
    }
    NextLoop();
}

void TKAVWriteChain::OnDeleteAcknowledged(const QByteArray &)
{
    ++fManager.Cursors().FRemoveDeviceID;
    WalkDeletes();
}

void TKAVWriteChain::NextLoop()
{
    TKAVChainCursors &c = fManager.Cursors();
    c.FDeviceIndex = 0;
    c.FRemovingDevice = false;
    c.FRemoveDeviceID = 0;
    ++c.FLoopIndex;
    if (c.FLoopIndex > Expected()->NumOfLoop()) {
        Info(QString::fromLatin1(kNoMoreLoopsInfo));
        Expect(&TKAVWriteChain::OnOPBlockAcknowledged);
        SendConfigurationBlock(kOPBlock, 0, 0);
        return;
    }
    RequestValidDeviceList(false);
}

void TKAVWriteChain::OnOPBlockAcknowledged(const QByteArray &)
{
    Info(QString::fromLatin1(kOPNotificationAcknowledgedInfo));
    Expect(&TKAVWriteChain::OnReceiverAcknowledged);
    fManager.Cursors().FOHReceiverCurrentIndex = 1;
    if (PanelVersion() > 14)
        Announce(QString::fromLatin1(kSendingOHNotificationAccountInfo).arg(1));
    else
        Announce(QString::fromLatin1(kSendingOHNotificationInfo));
    SendConfigurationBlock(kReceiverBlock, 1, 0);
}

void TKAVWriteChain::OnReceiverAcknowledged(const QByteArray &)
{
    int &account = fManager.Cursors().FOHReceiverCurrentIndex;
    if (account < kReceiverAccounts && PanelVersion() > 14) {
        Info(QString::fromLatin1(kOHReceiverAcknowledgedAccountInfo).arg(account));
        ++account;
        Announce(QString::fromLatin1(kSendingOHNotificationAccountInfo).arg(account));
        SendConfigurationBlock(kReceiverBlock, uint8_t(account), 0);
        return;
    }
    Info(QString::fromLatin1(kOHReceiverAcknowledgedInfo));
    Expect(&TKAVWriteChain::OnDACTBlockAcknowledged);
    Announce(QString::fromLatin1(kSendingDACTConfigurationInfo));
    SendConfigurationBlock(kDialerBlock, 0, 0);
}

void TKAVWriteChain::OnDACTBlockAcknowledged(const QByteArray &)
{
    Info(QString::fromLatin1(kDACTConfigurationAcknowledgedInfo));
    if (PanelVersion() <= 13) {
        FinishDownload();
        return;
    }
    fManager.Cursors().FUserKeyIndex = 0;
    Expect(&TKAVWriteChain::OnUserKeyAcknowledged);
    Announce(QString::fromLatin1(kSendingUserKeyInfo).arg(1));
    SendConfigurationBlock(kUserKeyBlock, 0, 0);
}

void TKAVWriteChain::OnUserKeyAcknowledged(const QByteArray &)
{
    uint8_t &key = fManager.Cursors().FUserKeyIndex;
    Info(QString::fromLatin1(kUserKeyAcknowledgedInfo).arg(key + 1));
    ++key;
    if (key >= Expected()->NumUserKey()) {
        FinishDownload();
        return;
    }
    Announce(QString::fromLatin1(kSendingUserKeyInfo).arg(key + 1));
    SendConfigurationBlock(kUserKeyBlock, 0, 0);
}

// The one normal end: nothing is pending any more, and the session is closed when the write opened
// it; the final step fires the write's Ready event.
void TKAVWriteChain::FinishDownload()
{
    fManager.Link()->OnDataReady = nullptr;
    TKAVSessionManager &manager = fManager;
    manager.EndOperation(TKAVOperation::opConfigurationDownload,
                         [&manager] { manager.OnCDDisconnectFromPanelReady(); });
}
