// The operations of the conventional link once the session is up: the configuration block, the
// dialer transfers, status, history, access code and walk test, and their replies.
#include "comm/Comm.h"

#include "comm/CommTexts.h"
#include "comm/ConvBlock.h"
#include "comm/ConvDialer.h"
#include "comm/ConvRequests.h"
#include "comm/KAVFire.h"
#include "foundation/QeltError.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Operation codes (Command).
enum : uint8_t {
    opWrite = 2,
    opRead = 3,
    opChangeAccessCode = 4,
    opDialerWrite = 5,
    opDialerRead = 65,
    opStatus = 129,
    opHistory = 130,
    opPanelWrite = 131,
    opPanelRead = 132,
    opWalkTest = 144,
};

// Conversation states of these operations.
enum : uint8_t {
    stChangeAccessCode = 4,
    stStatus = 129,
    stHistory = 130,
    stPanelWrite = 131,
    stPanelRead = 132,
    stWalkTest = 144,
};

constexpr uint8_t kAckDone = 0;
constexpr uint8_t kAckRefused = 0xFF;
// A history read asks for at most this many blocks; a panel that keeps answering is stopped.
constexpr int kMaxHistoryRequests = 256;

bool IsRefusal(const TConvReply &r)
{
    return r.IsNak();
}

} // namespace

void TCommunication::RunExtCommand()
{
    const bool conventional = Family() != TConvFamily::Other;
    BeginTransfer();
    switch (fExtCommand) {
    case opWrite:
    case opPanelWrite:
        if (Family() == TConvFamily::KRO)
            PanelDownLoad();
        else if (Family() == TConvFamily::PLM)
            PLMPanelDownLoad();
        return;
    case opRead:
    case opPanelRead:
        // The PLM block is asked for whole (47 bytes), so that its decoder finds what it reads.
        if (conventional)
            PanelUpLoad(0, uint8_t(ConvBlockSize(Family())));
        return;
    case opChangeAccessCode: ChangeAccessCode(); return;
    case opDialerWrite:
        if (conventional) {
            DoInfo(QString::fromLatin1(kBlankInfoLine));
            DoInfo(QString::fromLatin1(kDialerDownloadStart));
            StartDialerWrite();
        }
        return;
    case opDialerRead:
        if (conventional) {
            DoInfo(QString::fromLatin1(kBlankInfoLine));
            DoInfo(QString::fromLatin1(kDialerUploadStart));
            StartDialerRead();
        }
        return;
    case opStatus: StatusRequest(); return;
    case opHistory:
        if (conventional) {
            fHistoryID = 1;
            fHistoryRequests = 0;
            fHistoryOffsets.clear();
            fHistoryRecords.clear();
            EventHistory(0);
        }
        return;
    case opWalkTest:
        fWalkTestID = 1;
        WalkTestReport(1);
        return;
    default: return; // 145, 146, 147 and any other: nothing is sent
    }
}

void TCommunication::Apply(const QList<TConvAssignment> &Values)
{
    if (!Panel)
        return;
    for (const TConvAssignment &v : Values)
        Panel->SetValue(v.Group, v.Index, v.Name, v.Value, v.Quiet);
}

// ---- The configuration block ----

void TCommunication::PanelDownLoad()
{
    const TConvFamily family = Family() == TConvFamily::KRO ? TConvFamily::KRO : TConvFamily::PLM;
    try {
        fSentBlock =
            EncodeConvBlock(family, Panel->IDCZoneCount(), Panel->NACCount(),
                            [this](TConvGroup g, int i, const QString &n) { return Panel->Value(g, i, n); });
    } catch (const EQeltError &e) {
        DoInfo(QString::fromLatin1(kBlankInfoLine));
        DoInfo(QString::fromLatin1(kWriteToPanelStep));
        DoInfo(e.Message());
        DoError(kErrPanelWrite);
        TransferEndedShort(false);
        return;
    }
    SendRequest(stPanelWrite, QString::fromLatin1(kWriteToPanelStep),
                ConvWriteMemoryRequest(kConvPanelBank, 0, fSentBlock), true);
    DoInfo(QString::fromLatin1(kWriteMayTakeAMinute));
}

void TCommunication::PLMPanelDownLoad()
{
    PanelDownLoad(); // the block follows the panel's family
}

void TCommunication::PanelWriteReply(const TConvReply &Reply)
{
    // The panel answers with the block as it took it and the two remote-module bytes: length
    // block + 5. It is compared with the block sent, un-escaped; any other reply (a refusal too)
    // is a write error. A refusal leaves the panel without the block; after an echo that differs
    // the panel may hold the block as it took it.
    const QByteArrayView p = Reply.Payload();
    const qsizetype size = fSentBlock.size();
    if (Reply.Length() != size + kRemoteModuleBytes + 3 || p.first(size) != QByteArrayView(fSentBlock)) {
        DoError(kErrPanelWrite);
        if (Reply.IsNak())
            RecordRefused();
        TransferEndedShort(false);
        return;
    }
    if (Family() == TConvFamily::Other)
        return;
    RecordAcknowledged();
    Apply(DecodeConvRemoteModules(Family(), p.sliced(size, kRemoteModuleBytes)));
    DoInfo(QString::fromLatin1(kPanelWriteSuccessful));
    if (fExtCommand == opWrite)
        StartDialerWrite();
    else if (fExtCommand == opPanelWrite)
        TransferDone(OnDownLoad);
}

void TCommunication::PanelUpLoad(uint16_t Addr, uint8_t DataSize)
{
    SendRequest(stPanelRead, QString::fromLatin1(kReadFromPanelStep),
                ConvReadMemoryRequest(kConvPanelBank, DataSize, Addr), true);
}

void TCommunication::PanelReadReply(const TConvReply &Reply)
{
    if (IsRefusal(Reply)) {
        DoError(kErrReadingPanel);
        RecordRefused();
        TransferEndedShort(false);
        return;
    }
    if (Family() == TConvFamily::Other)
        return;
    const QByteArrayView p = Reply.Payload();
    const int size = ConvBlockSize(Family());
    Apply(DecodeConvBlock(Family(), Panel->IDCZoneCount(), Panel->NACCount(),
                          p.first(std::min<qsizetype>(size, p.size()))));
    if (p.size() > size)
        Apply(DecodeConvRemoteModules(Family(), p.sliced(size)));
    RecordAcknowledged();
    if (Family() == TConvFamily::KRO)
        DoInfo(QString::fromLatin1(kPanelReadSuccessful));
    if (fExtCommand == opPanelRead)
        TransferDone(OnUpdate);
    else if (fExtCommand == opRead)
        StartDialerRead();
}

// ---- How a transfer ends ----

void TCommunication::BeginTransfer()
{
    fLastAcknowledged.clear();
    fRecordSent.clear();
    const bool write = fExtCommand == opWrite || fExtCommand == opPanelWrite || fExtCommand == opDialerWrite;
    const bool read = fExtCommand == opRead || fExtCommand == opPanelRead || fExtCommand == opDialerRead;
    fTransfer = Family() == TConvFamily::Other ? TTransfer::None
                : write                        ? TTransfer::Write
                : read                         ? TTransfer::Read
                : fExtCommand == opHistory     ? TTransfer::History
                                               : TTransfer::None;
}

void TCommunication::RecordAcknowledged()
{
    if (fTransfer != TTransfer::None)
        fLastAcknowledged = fStepText;
    fRecordSent.clear();
}

void TCommunication::RecordRefused()
{
    // A refusal answers one transmission. When the record left more than once, an earlier
    // transmission whose reply was lost may have been taken (the panel refuses the next one after
    // its session went, an adapter unplugged and plugged back): the panel may hold the record as
    // first sent, and a write's closing line names it.
    if (fTransfer == TTransfer::Write && fMayBeTaken > 1)
        return;
    fRecordSent.clear();
}

void TCommunication::TransferDone(const TNotifyEvent &Event)
{
    fTransfer = TTransfer::None;
    FireEvent(Event);
}

void TCommunication::TransferEndedShort(bool Stopped)
{
    if (fTransfer == TTransfer::None)
        return;
    const TTransfer transfer = std::exchange(fTransfer, TTransfer::None);
    if (transfer == TTransfer::History) {
        // The history read names no record (each request asks for the next block): its line says
        // only how it ended. Nothing of it is stored.
        fHistoryRecords.clear();
        if (Stopped) {
            fClosingLine = QString::fromLatin1(kHistoryStoppedInfo);
            DoInfo(fClosingLine);
        } else {
            fClosingLine = QString::fromLatin1(kErrReadingHistory.Text);
            DoError(kErrReadingHistory);
        }
        return;
    }
    const bool write = transfer == TTransfer::Write;
    QString line = QString::fromLatin1(write ? (Stopped ? kWriteStoppedInfo : kWriteFailedInfo)
                                             : (Stopped ? kReadStoppedInfo : kReadFailedInfo));
    if (!fLastAcknowledged.isEmpty())
        line += QString::fromLatin1(kLastAcknowledgedInfo).arg(fLastAcknowledged);
    // A record whose good reply never came may have reached the panel (only the reply was lost or
    // spoiled).
    if (!fRecordSent.isEmpty())
        line += QString::fromLatin1(write ? kRecordMayBeHeldInfo : kRecordNotAnsweredInfo).arg(fRecordSent);
    if (write && fLastAcknowledged.isEmpty() && fRecordSent.isEmpty())
        line += QString::fromLatin1(kNoRecordWrittenInfo);
    fClosingLine = line;
    DoInfo(line);
    FireEvent(OnEndedShort, !write);
}

// ---- The dialer ----

void TCommunication::StartDialerWrite()
{
    fDialerSteps = ConvDialerWriteSteps(ConvDialerLayoutOf(*Panel), Panel->IDCZoneCount(), Panel->NACCount());
    fDialerStep = 0;
    fDialerWriting = true;
    SendDialerStep();
}

void TCommunication::StartDialerRead()
{
    fDialerSteps = ConvDialerReadSteps(ConvDialerLayoutOf(*Panel), Panel->IDCZoneCount(), Panel->NACCount());
    fDialerStep = 0;
    fDialerWriting = false;
    fZone1.clear();
    fNAC1.clear();
    SendDialerStep();
}

void TCommunication::SendDialerStep()
{
    const TConvDialerStep &step = fDialerSteps[fDialerStep];
    if (!fDialerWriting) {
        SendRequest(step.State, step.Text,
                    ConvReadMemoryRequest(kConvDialerBank, uint8_t(step.Size), step.Address), true);
        return;
    }
    QByteArray data;
    try {
        const TConvDialerContext context{ConvDialerLayoutOf(*Panel), Panel->IDCZoneCount()};
        data = EncodeConvDialerStep(step, context, [this](TConvGroup g, int i, const QString &n) {
            return Panel->Value(g, i, n);
        });
    } catch (const EQeltError &e) {
        DoInfo(QString::fromLatin1(kBlankInfoLine));
        DoInfo(step.Text);
        DoInfo(e.Message());
        DoError(step.ErrNum, step.ErrText, false);
        TransferEndedShort(false);
        return;
    }
    SendRequest(step.State, step.Text, ConvWriteMemoryRequest(kConvDialerBank, step.Address, data), true);
}

void TCommunication::DialerWriteReply(const TConvReply &Reply)
{
    const TConvDialerStep &step = fDialerSteps[fDialerStep];
    const uint8_t ack = uint8_t(Reply.Payload()[0]);
    if (ack == kAckRefused) {
        DoError(step.ErrNum, step.ErrText, false);
        RecordRefused();
        TransferEndedShort(false);
        return;
    }
    if (ack != kAckDone) {
        TransferEndedShort(false); // neither done nor refused: the transfer stops, the record maybe held
        return;
    }
    RecordAcknowledged();
    if (++fDialerStep < fDialerSteps.size()) {
        SendDialerStep();
        return;
    }
    DoInfo(QString::fromLatin1(kDialerDownloadSuccessful));
    if (fExtCommand == opWrite || fExtCommand == opDialerWrite)
        TransferDone(OnDownLoad);
}

void TCommunication::DialerReadReply(const TConvReply &Reply)
{
    const TConvDialerStep &step = fDialerSteps[fDialerStep];
    if (IsRefusal(Reply)) {
        DoError(step.ErrNum, step.ErrText, false);
        RecordRefused();
        TransferEndedShort(false);
        return;
    }
    RecordAcknowledged();
    const QByteArray bytes =
        Reply.Payload().first(std::min<qsizetype>(step.Size, Reply.Payload().size())).toByteArray();
    const TConvDialerContext context{ConvDialerLayoutOf(*Panel), Panel->IDCZoneCount()};
    Apply(DecodeConvDialerStep(step, context, bytes, fZone1, fNAC1));
    if (step.Number == 1 && step.Kind == TConvDialerStep::TKind::IDCEvents)
        fZone1 = bytes;
    if (step.Number == 1 && step.Kind == TConvDialerStep::TKind::NACEvents)
        fNAC1 = bytes;
    if (++fDialerStep < fDialerSteps.size()) {
        SendDialerStep();
        return;
    }
    DoInfo(QString::fromLatin1(kDialerReadSuccessful));
    TransferDone(OnUpdate);
}

// ---- Status, history, access code, walk test ----

void TCommunication::StatusRequest()
{
    SendRequest(stStatus, QString::fromLatin1(kStatusRequestInfo), ConvStatusRequest());
}

void TCommunication::StoreStatus(QByteArrayView Payload)
{
    if (!Panel)
        return;
    // A status file that cannot be named, made or written is told, naming it and the reason; the
    // session goes on with the status in memory (the facia, the panel's versions).
    QString statusFile;
    bool bound = false;
    try {
        statusFile = fEnv.StatusFileName(Panel->PanelName());
        if (!StoreStatusFile && !statusFile.isEmpty()) {
            // The status serves the facia from a document of a scratch folder, never the project's.
            if (!fStatusScratch)
                fStatusScratch = std::make_unique<QTemporaryDir>();
            const QString name = QFileInfo(statusFile).fileName();
            statusFile = fStatusScratch->isValid() ? fStatusScratch->filePath(name) : QString();
            if (!statusFile.isEmpty())
                QFile::remove(statusFile); // a fresh document at each read
        }
        if (!statusFile.isEmpty()) {
            bound = Panel->NewStatus(statusFile);
            if (!bound)
                StatusNotSaved(Panel->StatusError(), statusFile);
        }
    } catch (const EQeltError &e) {
        StatusNotSaved(e.Message(), statusFile);
    }
    const QList<TConvStatusValue> values = DecodeConvStatus(Payload, Panel->IDCZoneCount());
    for (const TConvStatusValue &v : values) {
        fEnv.Status->SetStatusValue(v);
        const bool copied = v.Name == QLatin1String("Version") || v.Name == QLatin1String("Revision_Level")
                            || v.Name == QLatin1String("Dialer_Version");
        if (copied && v.Part == TConvStatusPart::Panel && Family() != TConvFamily::Other)
            Panel->SetValue(TConvGroup::Panel, 0, v.Name, v.Value, false);
    }
    if (StoreStatusFile && bound && !Panel->SaveStatus())
        StatusNotSaved(Panel->StatusError(), statusFile);
}

void TCommunication::StatusNotSaved(const QString &Reason, const QString &FileName)
{
    DoInfo(QString::fromLatin1(kStatusNotSavedInfo).arg(Reason.isEmpty() ? FileName : Reason));
}

void TCommunication::StatusReply(const TConvReply &Reply)
{
    StoreStatus(Reply.Payload());
    DoInfo(QString::fromLatin1(kStatusRequestedInfo));
    FireEvent(OnUpLoad);
}

void TCommunication::EventHistory(uint8_t Offset)
{
    ++fHistoryRequests;
    fHistoryOffsets.append(Offset);
    SendRequest(stHistory, QString::fromLatin1(kEventHistoryInfo), ConvEventHistoryRequest(Offset));
}

void TCommunication::HistoryReply(const TConvReply &Reply)
{
    if (IsRefusal(Reply)) {
        TransferEndedShort(false); // "Error Reading event History"
        return;
    }
    const QByteArrayView p = Reply.Payload();
    const int records = (Reply.Length() - 4) / kConvHistoryRecordBytes;
    // A panel that names an offset again, or never ends, would keep the read going for ever; a
    // reply that names an offset already asked for is no answer to this request (a late copy of an
    // earlier reply), so its records are not stored.
    const uint8_t next = uint8_t(p[0]);
    if (records > 0 && (fHistoryOffsets.contains(next) || fHistoryRequests >= kMaxHistoryRequests)) {
        TransferEndedShort(false);
        return;
    }
    // The records are kept until the panel has no more: a read that ends short (the line gone, a
    // reply that never comes) leaves the history file as it was, and makes none.
    for (int r = 0; r < records; ++r)
        fHistoryRecords.append(p.sliced(1 + r * kConvHistoryRecordBytes, kConvHistoryRecordBytes).toByteArray());
    if (records == 0) {
        const QList<QByteArray> received = std::exchange(fHistoryRecords, {});
        if (!received.isEmpty() && Family() != TConvFamily::Other) {
            try {
                const std::unique_ptr<TConvHistoryStore> history = fEnv.NewHistory();
                if (!history)
                    throw EQeltError("No history file can be named");
                history->Open(Panel->PanelName());
                for (const QByteArray &record : received)
                    history->Store(fHistoryID++, record, Family());
                history->Save();
            } catch (const EQeltError &e) {
                DoInfo(e.Message());
                TransferEndedShort(false);
                return;
            }
        }
        // The panel object (the versions the session's start read into it) is saved by the owner
        // as it takes the completion, where the user's role allows: the link never writes the
        // project's panel file.
        DoInfo(QString::fromLatin1(kEventHistoryReadSuccessful));
        TransferDone(OnUpLoad);
        return;
    }
    EventHistory(next);
}

void TCommunication::ChangeAccessCode()
{
    const TConvDialerLayout layout = Panel ? ConvDialerLayoutOf(*Panel) : TConvDialerLayout::PLMDACTOnPLM;
    const QString passcode =
        Family() != TConvFamily::Other ? PanelValue(TConvGroup::Panel, QStringLiteral("Passcode")) : QString();
    try {
        SendRequest(stChangeAccessCode, QString::fromLatin1(kChangeAccessCodeStep),
                    ConvWriteMemoryRequest(kConvDialerBank, ConvPasscodeAddress(layout),
                                           ConvPackPasscode(passcode)));
    } catch (const EQeltError &e) {
        DoInfo(e.Message());
        DoError(kErrChangingAccessCode);
    }
}

void TCommunication::AccessCodeReply(const TConvReply &Reply)
{
    const uint8_t ack = uint8_t(Reply.Payload()[0]);
    if (ack == kAckDone) {
        if (Panel)
            Panel->SetValue(TConvGroup::Panel, 0, QStringLiteral("Old_Passcode"),
                            PanelValue(TConvGroup::Panel, QStringLiteral("Passcode")), false);
        DoInfo(QString::fromLatin1(kAccessCodeChanged));
    } else if (ack == kAckRefused) {
        DoError(kErrChangingAccessCode);
    }
}

void TCommunication::WalkTestReport(uint16_t EventID)
{
    SendRequest(stWalkTest, QString::fromLatin1(kWalkTestStep), ConvWalkTestRequest(EventID));
}
