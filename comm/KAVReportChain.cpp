// The report request chains: event history, walk test, device status and device sensitivity.
#include "comm/KAVReportChain.h"

#include "comm/KAVFire.h"
#include "comm/KAVRecordDispatch.h"
#include "comm/KAVReportChainTexts.h"
#include "comm/KAVSessionTexts.h"
#include "comm/KAVStatusChain.h"
#include "comm/KAVStatusChainTexts.h"
#include "foundation/QeltError.h"

namespace {

// Three event records a request; a full reply holds all three.
constexpr int kEventsPerRequest = 3;
// Compared for equality: a reply of any other size, unless empty, is taken as the last one.
constexpr qsizetype kFullEventReply = 237;
// Four devices a request; a full sensitivity reply holds all four.
constexpr int kDevicesPerRequest = 4;
// Also compared for equality; any other size means the loop has no further devices.
constexpr qsizetype kFullSensitivityReply = 235;
// Past this device the sensitivity walk goes on with the next loop.
constexpr int kLastSensitivityDevice = 250;
// The header of a device report reply: the device number (2 bytes) and the loop.
constexpr qsizetype kDeviceHeader = 3;
// The device of a request travels in 16 bits.
constexpr int kLastRequestDevice = 0xFFFF;

// High byte first: 0x01 0x2C gives 300. The casts keep a byte of 0x80 or more from turning
// negative where char is signed. The caller must have made sure of two bytes.
int Word(const QByteArray &s)
{
    return uint8_t(s[0]) << 8 | uint8_t(s[1]);
}

// (loop, device) after (aLoop, aDevice) in walking order.
bool Beyond(int Loop, int Device, int aLoop, int aDevice)
{
    // The loop outranks the device: loop 2 device 0 comes after loop 1 device 250. Equal positions
    // are not beyond each other.
    return Loop > aLoop || (Loop == aLoop && Device > aDevice);
}

// Requests count devices from 0, the user's lines from 1: First 4 gives "5-8".
QString Range(int First)
{
    return QString::number(First + 1) + QLatin1Char('-') + QString::number(First + kDevicesPerRequest);
}

} // namespace

// History and walk test differ only in these.
struct TKAVReportChain::TEventReport
{
    TKAVOperation Op;
    int Kind;
    const char *Title;
    const char *CompleteText;
    const char *FailedLine;
    // A pointer to member, not the object itself, so a data object exchanged through Environment()
    // is picked up when the next report starts.
    TKAVReportData *TKAVReportChainEnvironment::*Data;
    void (TKAVBaseCommunication::*Send)(uint16_t Offset);
};

// The status log is tested before anything is registered, so a throw leaves no start step behind.
// The registered steps capture this, which is why the class cannot be copied.
TKAVReportChain::TKAVReportChain(TKAVSessionManager &Manager, TKAVReportChainEnvironment Env)
    : fManager(Manager), fEnv(std::move(Env))
{
    if (!fEnv.StatusLog)
        throw EQeltError("The report chains need the communication-status log");
    fManager.SetStartStep(TKAVOperation::opHistoryReport, [this] { OnStart_History_Report_Request(); });
    fManager.SetStartStep(TKAVOperation::opWalkTestReport, [this] { OnStart_WalkTest_Report_Request(); });
    fManager.SetStartStep(TKAVOperation::opDeviceStatusReport, [this] { OnStart_DeviceStatus_Report_Request(); });
    fManager.SetStartStep(TKAVOperation::opDeviceSensitivityReport,
                          [this] { OnStart_DeviceSensitivity_Report_Request(); });
}

TKAVReportChain::~TKAVReportChain()
{
    // The start steps call into this object, so the manager must not keep them once it is gone.
    for (const TKAVOperation op : {TKAVOperation::opHistoryReport, TKAVOperation::opWalkTestReport,
                                   TKAVOperation::opDeviceStatusReport, TKAVOperation::opDeviceSensitivityReport})
        fManager.SetStartStep(op, nullptr);
}

void TKAVReportChain::Info(const QString &Text)
{
    fManager.ShowInfo(Text, false);
}

// On false the operation has already been ended; the caller just returns, without calling Refuse
// or EndReport as well.
bool TKAVReportChain::Dispatch(int Kind, const QByteArray &aStream)
{
    return DispatchRecordOrEnd(fManager, *fEnv.StatusLog, fEnv.Diagnostics, Kind, aStream);
}

// Bounds the sensitivity walk only; the other reports run until the panel's reply ends them. A
// NumberOfLoops callback takes precedence over the panel object's own count.
int TKAVReportChain::ExpectedLoops() const
{
    TKAVSessionPanel *panel = fManager.ExpectedPanel();
    if (!panel)
        return 1;
    return fEnv.NumberOfLoops ? fEnv.NumberOfLoops(*panel) : SessionPanelLoops(*panel);
}

void TKAVReportChain::Refuse(const QString &Reason)
{
    Info(Reason);
    fManager.OnComErrorHandler(etGeneralError);
}

// Saving comes before EndOperation because its outcome decides both the session error and what the
// done step reports. On failure the error flag must be set before the operation is ended.
void TKAVReportChain::EndReport(TKAVOperation Op, TKAVReportData *Data, const char *Title,
                                const char *CompleteText, const char *FailedLine)
{
    // The one write of the read: everything it read, in one safe write.
    QString error;
    // A report without a data object has nothing to write and counts as saved.
    const bool saved = !Data || Data->Save(error);
    if (saved) {
        Info(QString::fromLatin1(Title) + QString::fromLatin1(kDoneSuffix));
    } else {
        // The report is not where the user will look for it: never a success, and no report is
        // shown (its file holds what it held before the read).
        fManager.SetSessionError(true);
        fManager.ShowInfo(QString::fromLatin1(kReportNotSavedInfo).arg(error), true);
    }
    // Everything is captured by value, so the step remains valid if it runs after this function
    // has returned. The text pointers refer to constants that live as long as the program.
    fManager.EndOperation(Op, [this, Op, CompleteText, FailedLine, saved] {
        if (fManager.Link())
            fManager.Link()->OnDataReady = nullptr;
        // Leaves before Ready is fired, so listeners are not told of a report whose file still
        // holds the earlier read.
        if (!saved) {
            fEnv.StatusLog->ProcessStopped(QString::fromLatin1(FailedLine),
                                           {QString::fromLatin1(kReportFileKeptText)});
            return;
        }
        FireEvent(fManager.ReadyEvent(Op));
        fEnv.StatusLog->ProcessComplete(QString::fromLatin1(CompleteText));
    });
}

// ---- Event history and walk test ----

void TKAVReportChain::OnStart_History_Report_Request()
{
    // Must be static: the reply handler keeps a reference to it long after this function has
    // returned.
    static const TEventReport report{TKAVOperation::opHistoryReport,
                                     kHistoryRecordKind,
                                     kReadingHistoryReportInfo,
                                     kHistoryReportCompleteInfo,
                                     kHistoryFailedLine,
                                     &TKAVReportChainEnvironment::History,
                                     &TKAVBaseCommunication::KAVEventHistory};
    StartEventReport(report);
}

void TKAVReportChain::OnStart_WalkTest_Report_Request()
{
    static const TEventReport report{
        TKAVOperation::opWalkTestReport,       kWalkTestRecordKind, kReadingWalkTestReportInfo,
        kWalkTestReportCompleteInfo,           kWalkTestFailedLine, &TKAVReportChainEnvironment::WalkTest,
        &TKAVBaseCommunication::WalkTestReport};
    StartEventReport(report);
}

// Without a link nothing is touched, so the data object keeps its contents. Otherwise the cursor,
// the handler and the empty object are all in place before the first request goes out, since the
// reply depends on all three.
void TKAVReportChain::StartEventReport(const TEventReport &Report)
{
    TKAVBaseCommunication *link = fManager.Link();
    if (!link)
        return;
    fManager.Cursors().FEventID = 0;
    Info(QString::fromLatin1(Report.Title));
    link->OnDataReady = [this, &Report](const QByteArray &aStream) { EventReplyReceived(Report, aStream); };
    if (TKAVReportData *data = fEnv.*Report.Data)
        data->Clear();
    (link->*Report.Send)(0);
}

// The cursor holds the offset of the request being answered. A full reply moves it on and asks
// again; an empty or short one ends the report.
void TKAVReportChain::EventReplyReceived(const TEventReport &Report, const QByteArray &aStream)
{
    if (aStream.isEmpty()) {
        EndReport(Report.Op, fEnv.*Report.Data, Report.Title, Report.CompleteText, Report.FailedLine);
        return;
    }
    const int offset = fManager.Cursors().FEventID;
    if (aStream.size() == kFullEventReply) {
        // The next offset comes from the reply's own event number: number 3 gives 6. If offset 6
        // had been asked for, 6 is no progress and the read stops. Number 0xFFFE would give 65537,
        // which no longer fits 16 bits. The test precedes Dispatch so that a repeated reply is not
        // decoded again.
        const int next = Word(aStream) + kEventsPerRequest;
        // The next offset travels in 16 bits and must lie beyond this one.
        if (next <= offset || next > 0xFFFF) {
            Refuse(QString::fromLatin1(kReportOffsetNotAdvancingInfo).arg(Word(aStream)).arg(offset));
            return;
        }
        if (!Dispatch(Report.Kind, aStream))
            return;
        // Names the events just asked for, so it uses the old offset: 3 shows as "4-6".
        Info(QString::fromLatin1(Report.Title) + QString::fromLatin1(kForWord) + QString::fromLatin1(kEventWord)
             + QString::number(offset + 1) + QLatin1Char('-') + QString::number(offset + kEventsPerRequest));
        fEnv.StatusLog->InitProgressBar();
        // Moved before sending, because the next reply is checked against it.
        fManager.Cursors().FEventID = next;
        if (TKAVBaseCommunication *link = fManager.Link())
            (link->*Report.Send)(uint16_t(next));
        return;
    }
    // A short reply holds the last records: decoded, then the end.
    if (!Dispatch(Report.Kind, aStream))
        return;
    EndReport(Report.Op, fEnv.*Report.Data, Report.Title, Report.CompleteText, Report.FailedLine);
}

// ---- Device status ----

void TKAVReportChain::OnStart_DeviceStatus_Report_Request()
{
    TKAVBaseCommunication *link = fManager.Link();
    if (!link)
        return;
    TKAVChainCursors &c = fManager.Cursors();
    // Starts at loop 0, while sensitivity starts at loop 1; from the first reply on, the panel's
    // own loop number is used.
    c.FLoopIndex = 0;
    c.FDeviceIndex = 0;
    Info(QString::fromLatin1(kReadingDeviceStatusReportInfo));
    link->OnDataReady = [this](const QByteArray &aStream) { DeviceStatusReplyReceived(aStream); };
    if (fEnv.DeviceStatus)
        fEnv.DeviceStatus->Clear();
    link->DeviceStatusUpload(fManager.Filter(), 0, 0);
}

// Only an empty reply ends this report normally. There is no full or short size here and no loop
// limit: the following request is the reply's loop and its device plus one.
void TKAVReportChain::DeviceStatusReplyReceived(const QByteArray &aStream)
{
    if (aStream.isEmpty()) {
        EndReport(TKAVOperation::opDeviceStatusReport, fEnv.DeviceStatus, kReadingDeviceStatusReportInfo,
                  kDeviceStatusReportCompleteInfo, kDeviceStatusFailedLine);
        return;
    }
    int loop = 0, device = 0;
    // With loop 1 device 5 requested, a reply naming device 5 leads to device 6 and passes; one
    // naming device 4 would ask for 5 again and is refused.
    if (!ReadDeviceReply(aStream, loop, device) || !WalkAdvances(loop, device, loop, device + 1))
        return;
    TKAVChainCursors &c = fManager.Cursors();
    if (!Dispatch(kDeviceStatusRecordKind, aStream))
        return;
    // Describes the request just answered, so it must run before the cursors are moved.
    DeviceProgress(kReadingDeviceStatusReportInfo, c.FLoopIndex);
    c.FDeviceIndex = device + 1;
    c.FLoopIndex = uint8_t(loop);
    if (TKAVBaseCommunication *link = fManager.Link())
        link->DeviceStatusUpload(fManager.Filter(), c.FLoopIndex, uint16_t(c.FDeviceIndex));
}

// ---- Device sensitivity ----

void TKAVReportChain::OnStart_DeviceSensitivity_Report_Request()
{
    TKAVBaseCommunication *link = fManager.Link();
    if (!link)
        return;
    TKAVChainCursors &c = fManager.Cursors();
    c.FLoopIndex = 1;
    c.FDeviceIndex = 0;
    Info(QString::fromLatin1(kReadingSensitivityReportInfo));
    link->OnDataReady = [this](const QByteArray &aStream) { SensitivityReplyReceived(aStream); };
    if (fEnv.Sensitivity)
        fEnv.Sensitivity->Clear();
    link->DeviceSensitivityUpload(fManager.Filter(), 1, 0);
}

// An empty or short reply finishes the current loop, and a full one asks for more. The target of
// the walk is worked out and checked before the record is decoded, so a refused reply adds nothing
// to the report.
void TKAVReportChain::SensitivityReplyReceived(const QByteArray &aStream)
{
    if (aStream.isEmpty()) {
        SensitivityNextLoop();
        return;
    }
    int loop = 0, device = 0;
    if (!ReadDeviceReply(aStream, loop, device))
        return;
    TKAVChainCursors &c = fManager.Cursors();
    // Where this reply sends the walk: the next loop after a short reply, the next devices (or the
    // next loop past the last sensitivity device) after a full one.
    const bool full = aStream.size() == kFullSensitivityReply;
    int nextLoop = loop + 1;
    int nextDevice = 0;
    // A full reply for loop 2 device 100 leads to loop 2 device 101. At device 250 the next would
    // be 251, past the limit, so the walk goes to loop 3 device 0, as it does after a short reply.
    if (full && device + 1 <= kLastSensitivityDevice) {
        nextLoop = loop;
        nextDevice = device + 1;
    }
    if (!WalkAdvances(loop, device, nextLoop, nextDevice))
        return;
    if (!Dispatch(kSensitivityRecordKind, aStream))
        return;
    // SensitivityNextLoop counts on from this cursor, so it must hold the loop the panel named,
    // which may differ from the one requested.
    c.FLoopIndex = uint8_t(loop);
    if (!full) {
        SensitivityNextLoop();
        return;
    }
    // The loop is the reply's, but the range still comes from the requested device; FDeviceIndex
    // therefore changes only afterwards.
    DeviceProgress(kReadingSensitivityReportInfo, loop);
    c.FLoopIndex = uint8_t(nextLoop);
    c.FDeviceIndex = nextDevice;
    if (TKAVBaseCommunication *link = fManager.Link())
        link->DeviceSensitivityUpload(fManager.Filter(), c.FLoopIndex, uint16_t(c.FDeviceIndex));
}

// Bytes 00 05 02 give device 5 on loop 2. The size is tested before any byte is read, and on
// refusal both outputs keep their values.
bool TKAVReportChain::ReadDeviceReply(const QByteArray &aStream, int &Loop, int &Device)
{
    if (aStream.size() < kDeviceHeader) {
        Refuse(QString::fromLatin1(kReportReplyTooShortInfo).arg(aStream.size()).arg(kDeviceHeader));
        return false;
    }
    Device = Word(aStream);
    Loop = uint8_t(aStream[2]);
    return true;
}

// Loop and Device serve only the message; the next position is what is tested. With the cursors at
// loop 2 device 10, loop 2 device 11 and loop 3 device 0 pass, while loop 2 device 10 is refused.
// It must be called before the cursors change.
bool TKAVReportChain::WalkAdvances(int Loop, int Device, int NextLoop, int NextDevice)
{
    const TKAVChainCursors &c = fManager.Cursors();
    if (NextDevice <= kLastRequestDevice && Beyond(NextLoop, NextDevice, c.FLoopIndex, c.FDeviceIndex))
        return true;
    Refuse(QString::fromLatin1(kReportDeviceNotAdvancingInfo)
               .arg(Loop)
               .arg(Device)
               .arg(c.FLoopIndex)
               .arg(c.FDeviceIndex));
    return false;
}

void TKAVReportChain::DeviceProgress(const char *Title, int Loop)
{
    Info(QString::fromLatin1(Title) + QString::fromLatin1(kForWord) + QString::fromLatin1(kLoopWord)
         + QString::number(Loop) + QString::fromLatin1(kDeviceWord) + Range(fManager.Cursors().FDeviceIndex));
    fEnv.StatusLog->InitProgressBar();
}

// With two loops expected, finishing loop 1 asks for loop 2 from device 0, and finishing loop 2
// gives 3, which ends the report. If the panel named a loop above the expected count, the report
// ends after that reply.
void TKAVReportChain::SensitivityNextLoop()
{
    TKAVChainCursors &c = fManager.Cursors();
    const int loop = c.FLoopIndex + 1;
    if (loop > ExpectedLoops()) {
        EndReport(TKAVOperation::opDeviceSensitivityReport, fEnv.Sensitivity, kReadingSensitivityReportInfo,
                  kSensitivityReportCompleteInfo, kSensitivityFailedLine);
        return;
    }
    c.FLoopIndex = uint8_t(loop);
    c.FDeviceIndex = 0;
    if (TKAVBaseCommunication *link = fManager.Link())
        link->DeviceSensitivityUpload(fManager.Filter(), c.FLoopIndex, 0);
}
