// TKAVWriteChain: the block sequence of the write to an addressable panel, one continuation per
// acknowledged request on the session's single pending-reply slot.
#include "comm/KAVWriteChain.h"

#include "comm/KAVWriteChainTexts.h"
#include "devices/BlockCopy.h"
#include "devices/ConfiguredDevice.h"
#include "devices/DevicePanel.h"
#include "devices/PropDevice.h"
#include "foundation/QeltError.h"
#include "panels/KAVPanel.h"

#include <QBuffer>

namespace {

// The request kinds of the configuration download.
constexpr uint8_t kPanelBlock = 0;
constexpr uint8_t kDialerBlock = 1;
constexpr uint8_t kDeviceRecord = 2;
constexpr uint8_t kOPBlock = 3;
constexpr uint8_t kReceiverBlock = 4;
constexpr uint8_t kUserKeyBlock = 5;

constexpr int kReceiverAccounts = 8;

int NumberOr0(const QString &aText)
{
    bool ok = false;
    const int value = aText.trimmed().toInt(&ok);
    return ok ? value : 0;
}

// A device record's DeviceID is its address − 1, a 16-bit value.
bool AddressFitsDeviceID(int aAddress)
{
    return aAddress >= 1 && aAddress <= 0x10000;
}

} // namespace

TKAVWriteChain::TKAVWriteChain(TKAVSessionManager &Manager, TKAVWriteChainEnvironment Env)
    : fManager(Manager), fEnv(Env)
{
    if (!fEnv.Copies || !fEnv.Records || !fEnv.Files)
        throw EQeltError("The write chain needs the block copies, the record catalogue and the program files");
}

// ---- Small parts ----

TKAVPanel *TKAVWriteChain::Expected() const
{
    TKAVSessionPanel *panel = fManager.ExpectedPanel();
    return panel ? panel->KAVPanel() : nullptr;
}

int TKAVWriteChain::PanelVersion() const
{
    const TKAVSessionPanel *actual = fManager.ActualPanel();
    return actual ? NumberOr0(actual->Database_Version()) : 0;
}

void TKAVWriteChain::Info(const QString &aText)
{
    fManager.ShowInfo(aText, false);
}

void TKAVWriteChain::Expect(void (TKAVWriteChain::*aStep)(const QByteArray &))
{
    CurrentKAVLink->OnDataReady = [this, aStep](const QByteArray &aReply) { (this->*aStep)(aReply); };
}

void TKAVWriteChain::Fail(const QString &aReason)
{
    Info(aReason);
    if (CurrentKAVLink)
        CurrentKAVLink->OnDataReady = nullptr;
    fManager.OnComErrorHandler(etGeneralError);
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
    case kPanelBlock: ok = aPanel.SaveToStream(stream, *fEnv.Copies, error); break;
    case kDialerBlock: ok = aPanel.SaveDACTConfigToStream(stream, *fEnv.Copies, error); break;
    case kOPBlock: ok = aPanel.SaveOPConfigToStream(stream, *fEnv.Copies, error); break;
    case kReceiverBlock:
        // The 92-byte layout up to version 20, the 154-byte one above (the configured panel's version).
        if (NumberOr0(aPanel.Database_Version()) <= 20)
            ok = aPanel.SaveOHConfigToStream(stream, Index, *fEnv.Copies, error);
        else
            ok = aPanel.SaveOHorQuorvelConfigToStream(stream, Index, *fEnv.Copies, error);
        break;
    case kUserKeyBlock: ok = aPanel.SaveUserKeyConfigToStream(c.FUserKeyIndex, bytes, *fEnv.Copies, error); break;
    case kDeviceRecord:
        if (Index == 0) {
            // An internal point: its category, address and position within the category.
            ok = aPanel.SaveLoop0DeviceToStream(c.FCategoryID, c.FAddress, c.FDeviceIndex, stream, Value == 0,
                                                *fEnv.Copies, error);
        } else if (c.FRemovingDevice) {
            bool number = false;
            const int version = aPanel.Database_Version().trimmed().toInt(&number);
            if (!number)
                throw EQeltError(
                    QStringLiteral("'%1' is not a valid integer value").arg(aPanel.Database_Version()));
            bytes = BuildDeleteDeviceRecord(c.FLoopIndex, Value, version, *fEnv.Copies);
        } else {
            TPropDevice *device = aPanel.GetDevice(c.FLoopIndex, c.FDeviceIndex);
            if (!device)
                throw EQeltError(
                    QStringLiteral("no device at position %1 of loop %2").arg(c.FDeviceIndex).arg(c.FLoopIndex));
            TDeviceRecordContext context(aPanel, *fEnv.Records, *fEnv.Copies);
            device->SaveExpectedToStream(bytes, context);
        }
        break;
    default: throw EQeltError(QStringLiteral("unknown block kind %1").arg(Kind));
    }
    if (!ok)
        throw EQeltError(error);
    // A version without such a block gives none: nothing may go out in its place.
    if (bytes.isEmpty())
        throw EQeltError(QStringLiteral("no block for database version '%1'").arg(aPanel.Database_Version()));
    return bytes;
}

bool TKAVWriteChain::SendConfigurationBlock(uint8_t Kind, uint8_t Index, int Value)
{
    TKAVPanel *panel = Expected();
    if (!panel) {
        Fail(QString::fromLatin1(kWriteNoPanelObjectError));
        return false;
    }
    QByteArray block;
    QString error;
    if (!FalseOnError(error, [&] {
            block = BuildBlock(*panel, Kind, Index, Value);
            return true;
        })) {
        Fail(QString::fromLatin1(kWriteBlockNotEncodedError).arg(Kind).arg(error));
        return false;
    }
    // A delete record names the device by its address; every loop record goes as address − 1.
    const int deviceID = (Kind == kDeviceRecord && Index != 0) ? Value - 1 : Value;
    CurrentKAVLink->ConfigurationDownload(Kind, block, Index, uint16_t(deviceID));
    return true;
}

// ---- The chain ----

void TKAVWriteChain::Start()
{
    if (!CurrentKAVLink) {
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
    Info(QString::fromLatin1(kSendingPanelConfigurationInfo));
    SendConfigurationBlock(kPanelBlock, 0, 0);
}

void TKAVWriteChain::OnPanelBlockAcknowledged(const QByteArray &)
{
    Info(QString::fromLatin1(kPanelConfigurationAcknowledgedInfo));
    Expect(&TKAVWriteChain::OnInternalPointRange);
    PrepareRanges();
    fManager.Cursors().FCategoryID = 0;
    Info(QString::fromLatin1(kSendingInternalPointRangeInfo).arg(0));
    CurrentKAVLink->InternalPointRange(0);
}

void TKAVWriteChain::OnInternalPointRange(const QByteArray &aReply)
{
    if (!StoreRange(aReply))
        return;
    switch (NextRange()) {
    case TRangeStep::Requested: return; // this step again for the next range
    case TRangeStep::Failed: return;
    case TRangeStep::Done: SendFirstInternalPoint(); return;
    }
}

// The cursors stand on the first address of the first non-empty category, or past the last one
// when the panel has no internal point.
void TKAVWriteChain::SendFirstInternalPoint()
{
    const TKAVChainCursors &c = fManager.Cursors();
    if (c.FCategoryID >= c.FInternalPointRange.size()) {
        RequestValidDeviceList(true);
        return;
    }
    Expect(&TKAVWriteChain::OnInternalPointAcknowledged);
    Info(QString::fromLatin1(kDownloadingLoopDeviceInfo).arg(0).arg(c.FAddress));
    SendConfigurationBlock(kDeviceRecord, 0, c.FAddress);
}

void TKAVWriteChain::OnInternalPointAcknowledged(const QByteArray &)
{
    TKAVChainCursors &c = fManager.Cursors();
    Info(QString::fromLatin1(kInternalPointAcknowledgedInfo).arg(0).arg(c.FAddress));
    ++c.FDeviceIndex;
    ++c.FAddress;
    if (c.FAddress <= c.FInternalPointRange[c.FCategoryID].EndAddress) {
        Info(QString::fromLatin1(kSendDeviceConfigurationInfo).arg(0).arg(c.FAddress));
        SendConfigurationBlock(kDeviceRecord, 0, c.FAddress);
        return;
    }
    // The next category with points (an empty one, or one whose end lies below its start, has none).
    c.FDeviceIndex = 0;
    for (size_t next = size_t(c.FCategoryID) + 1; next < c.FInternalPointRange.size(); ++next) {
        const TInternalPointRangeRecord &range = c.FInternalPointRange[next];
        if (range.StartAddress == TInternalPointRangeRecord::NoPoints || range.EndAddress < range.StartAddress)
            continue;
        c.FCategoryID = uint8_t(next);
        c.FAddress = range.StartAddress;
        Info(QString::fromLatin1(kSendingDeviceConfigurationInfo).arg(0).arg(c.FAddress));
        SendConfigurationBlock(kDeviceRecord, 0, c.FAddress);
        return;
    }
    RequestValidDeviceList(true);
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
        Info(QString::fromLatin1(kGettingValidDeviceListInfo).arg(c.FLoopIndex));
    CurrentKAVLink->Get_Valid_Device_List(c.FLoopIndex);
    if (!aInfoFirst)
        Info(QString::fromLatin1(kGettingValidDeviceListInfo).arg(c.FLoopIndex));
}

void TKAVWriteChain::OnValidDeviceList(const QByteArray &aReply)
{
    if (!DecodeValidList(aReply))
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
            Info(QString::fromLatin1(kRetrievingDeviceConfigurationInfo).arg(c.FLoopIndex).arg(address));
        return;
    }
    Info(QString::fromLatin1(kSendingLoopDeviceConfigurationInfo).arg(c.FLoopIndex).arg(address));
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
            Fail(QString::fromLatin1(kWriteBadReplyError)
                     .arg(QStringLiteral("device index '%1' in the valid device list of loop %2")
                              .arg(c.FConfiguredDeviceList[c.FRemoveDeviceID])
                              .arg(c.FLoopIndex)));
            return;
        }
        if (Expected()->FindDevice(c.FLoopIndex, address))
            continue;
        c.FRemovingDevice = true;
        Expect(&TKAVWriteChain::OnDeleteAcknowledged);
        if (SendConfigurationBlock(kDeviceRecord, c.FLoopIndex, address))
            Info(QString::fromLatin1(kDeletingDeviceConfigurationInfo).arg(c.FLoopIndex).arg(address));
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
        Info(QString::fromLatin1(kSendingOHNotificationAccountInfo).arg(1));
    else
        Info(QString::fromLatin1(kSendingOHNotificationInfo));
    SendConfigurationBlock(kReceiverBlock, 1, 0);
}

void TKAVWriteChain::OnReceiverAcknowledged(const QByteArray &)
{
    int &account = fManager.Cursors().FOHReceiverCurrentIndex;
    if (account < kReceiverAccounts && PanelVersion() > 14) {
        Info(QString::fromLatin1(kOHReceiverAcknowledgedAccountInfo).arg(account));
        ++account;
        Info(QString::fromLatin1(kSendingOHNotificationAccountInfo).arg(account));
        SendConfigurationBlock(kReceiverBlock, uint8_t(account), 0);
        return;
    }
    Info(QString::fromLatin1(kOHReceiverAcknowledgedInfo));
    Expect(&TKAVWriteChain::OnDACTBlockAcknowledged);
    Info(QString::fromLatin1(kSendingDACTConfigurationInfo));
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
    Info(QString::fromLatin1(kSendingUserKeyInfo).arg(1));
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
    Info(QString::fromLatin1(kSendingUserKeyInfo).arg(key + 1));
    SendConfigurationBlock(kUserKeyBlock, 0, 0);
}

// The one normal end: nothing is pending any more, and the session is closed when the write opened
// it; the final step fires the write's Ready event.
void TKAVWriteChain::FinishDownload()
{
    CurrentKAVLink->OnDataReady = nullptr;
    TKAVSessionManager &manager = fManager;
    manager.EndOperation(TKAVOperation::opConfigurationDownload,
                         [&manager] { manager.OnCDDisconnectFromPanelReady(); });
}

// ---- Ranges and valid device lists (interim: until the shared helpers land) ----

#include "devices/InternalPoints.h"

void TKAVWriteChain::PrepareRanges()
{
    TKAVChainCursors &c = fManager.Cursors();
    const TPanelType model = Expected()->PanelType();
    const int v = PanelVersion();
    int count = 0;
    switch (model) {
    case QYXD:
    case QYXF:
    case WXLA:
    case WXLC:
    case PVNA:
    case PVNC: count = v > 21 ? 15 : v > 18 ? 14 : v > 17 ? 13 : 0; break;
    default: count = v < 14 ? 10 : 11; break;
    }
    c.FNumberOfCategories = uint8_t(count);
    c.FInternalPointRange.assign(size_t(count), TInternalPointRangeRecord{});
}

bool TKAVWriteChain::StoreRange(const QByteArray &aReply)
{
    TKAVChainCursors &c = fManager.Cursors();
    Info(QStringLiteral("Internal Point Range %1 received").arg(c.FCategoryID));
    if (c.FCategoryID >= c.FInternalPointRange.size())
        return true;
    TInternalPointRangeRecord &r = c.FInternalPointRange[c.FCategoryID];
    r = TInternalPointRangeRecord{};
    if (aReply.size() < TInternalPointRangeRecord::Size)
        return true;
    const auto byte = [&](int i) { return quint16(uint8_t(aReply[i])); };
    r.Category = uint8_t(aReply[0]);
    r.StartAddress = quint16(byte(1) << 8 | byte(2));
    r.EndAddress = quint16(byte(3) << 8 | byte(4));
    const int v = PanelVersion();
    if (c.FCategoryID == 5 && v >= 15 && v <= 18)
        r.EndAddress = quint16((r.EndAddress & 0xFF00) | ((r.EndAddress + 1) & 0xFF));
    return true;
}

TKAVWriteChain::TRangeStep TKAVWriteChain::NextRange()
{
    TKAVChainCursors &c = fManager.Cursors();
    ++c.FCategoryID;
    if (c.FCategoryID < c.FInternalPointRange.size()) {
        Info(QStringLiteral("Retrieving Internal Point Range %1").arg(c.FCategoryID));
        CurrentKAVLink->InternalPointRange(c.FCategoryID);
        return TRangeStep::Requested;
    }
    QString error;
    if (!RebuildInternalPoints(*fEnv.Files, c.FInternalPointRange, error)) {
        Fail(QString::fromLatin1(kWriteBadReplyError).arg(error));
        return TRangeStep::Failed;
    }
    c.FLoopIndex = 0;
    c.FDeviceIndex = 0;
    c.FCategoryID = uint8_t(c.FInternalPointRange.size());
    for (size_t i = 0; i < c.FInternalPointRange.size(); ++i) {
        const TInternalPointRangeRecord &r = c.FInternalPointRange[i];
        if (r.StartAddress != TInternalPointRangeRecord::NoPoints && r.EndAddress >= r.StartAddress) {
            c.FCategoryID = uint8_t(i);
            c.FAddress = r.StartAddress;
            break;
        }
    }
    return TRangeStep::Done;
}

bool TKAVWriteChain::DecodeValidList(const QByteArray &aReply)
{
    TKAVChainCursors &c = fManager.Cursors();
    Info(QStringLiteral("Loop %1 Valid Device List Received").arg(c.FLoopIndex));
    c.FDeviceIndex = 0;
    QByteArray buffer(84, '\0');
    if (PanelVersion() > 17) {
        for (int i = 0; i < 84 && i < aReply.size(); ++i)
            buffer[i] = aReply[i];
    } else {
        for (int i = 0; i < 33 && i < aReply.size(); ++i)
            buffer[i] = aReply[i];
        for (int i = 33; i < 66 && i < aReply.size(); ++i)
            buffer[i - 33 + 42] = aReply[i];
    }
    c.FConfiguredDeviceList.clear();
    c.FActualDeviceList.clear();
    c.FActualOrConfiguredDeviceList.clear();
    for (int n = 0; n < 41 * 8; ++n) {
        const uint8_t mask = uint8_t(0x80 >> (n % 8));
        const bool configured = uint8_t(buffer[1 + n / 8]) & mask;
        const bool installed = uint8_t(buffer[43 + n / 8]) & mask;
        if (configured)
            c.FConfiguredDeviceList << QString::number(n);
        if (installed)
            c.FActualDeviceList << QString::number(n);
        if (configured || installed)
            c.FActualOrConfiguredDeviceList << QString::number(n);
    }
    return true;
}
