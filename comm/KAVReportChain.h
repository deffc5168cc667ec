#pragma once
// The report request chains of the session manager: event history (opHistoryReport), walk test
// (opWalkTestReport), device status (opDeviceStatusReport) and device sensitivity
// (opDeviceSensitivityReport). Each empties its report data object at its start, hands every reply
// to the diagnostics dispatcher with the report's record kind, and saves the object at its end.
//
// The report's file is written once, at the end of the read, from everything it read (one safe
// write): a read that fails, is stopped or never starts leaves the file as it was, holding the last
// complete read. A file that cannot be written at the end ends the read failed, told in words, with
// no report shown.
//
// The panel leads each walk: the next request is worked out from the event or device numbers of
// the reply, and a loop or device the project's panel does not have is read as the panel gives it.
// A reply that would not move the walk on (an offset, or loop and device, not beyond the request,
// or a next request that cannot be expressed) stops the chain as a general error: a panel that
// repeats itself or goes back must not keep the session reading for ever.
#include "comm/KAVReportData.h"
#include "comm/uKAVSessionManager.h"

#include <QByteArray>

#include <functional>

class TKAVCommStatusLog;

struct TKAVReportChainEnvironment
{
    TKAVCommStatusLog *StatusLog = nullptr;     // required: the communication-status window
    TKAVDiagnosticsSink *Diagnostics = nullptr; // the records go there; none: dropped
    // The report data objects (none: nothing emptied or saved).
    TKAVReportData *History = nullptr;
    TKAVReportData *WalkTest = nullptr;
    TKAVReportData *DeviceStatus = nullptr;
    TKAVReportData *Sensitivity = nullptr;
    // The loops of a panel; default the panel object's number of loops (1 without a panel object).
    std::function<int(TKAVSessionPanel &Panel)> NumberOfLoops;
};

class TKAVReportChain
{
public:
    // Registers the four start steps with Manager. Throws EQeltError without a status log.
    TKAVReportChain(TKAVSessionManager &Manager, TKAVReportChainEnvironment Env);
    // Unregisters them.
    ~TKAVReportChain();
    TKAVReportChain(const TKAVReportChain &) = delete;
    TKAVReportChain &operator=(const TKAVReportChain &) = delete;

    // The data objects may be handed in (or changed) before each report request.
    TKAVReportChainEnvironment &Environment() { return fEnv; }

    // The start steps.
    void OnStart_History_Report_Request();
    void OnStart_WalkTest_Report_Request();
    void OnStart_DeviceStatus_Report_Request();
    void OnStart_DeviceSensitivity_Report_Request();

private:
    struct TEventReport; // history or walk test
    void StartEventReport(const TEventReport &Report);
    void EventReplyReceived(const TEventReport &Report, const QByteArray &aStream);
    void DeviceStatusReplyReceived(const QByteArray &aStream);
    void SensitivityReplyReceived(const QByteArray &aStream);
    void SensitivityNextLoop();
    // The device and loop a device-status or sensitivity reply names, whatever the project's panel
    // has; refused (false) when the reply is too short for its header.
    bool ReadDeviceReply(const QByteArray &aStream, int &Loop, int &Device);
    // A panel-led walk must move on: the next request (NextLoop, NextDevice) must come after the one
    // just answered, and its device must fit a request; refused (false) otherwise.
    bool WalkAdvances(int Loop, int Device, int NextLoop, int NextDevice);
    // "<Title> for Loop <Loop> Device <range from the current device>" and a fresh progress bar.
    void DeviceProgress(const char *Title, int Loop);
    // The end of a report: save, "... Done", the session closed when the report opened it, then the
    // done step (OnDataReady cleared, Ready fired, the closing line CompleteText). A save that fails:
    // the reason in a pop-up line and the session error set instead of "... Done", and the done step
    // ends the read as failed (FailedLine, that the file was left as it was) without firing Ready.
    void EndReport(TKAVOperation Op, TKAVReportData *Data, const char *Title, const char *CompleteText,
                   const char *FailedLine);
    // A reply that stops the walk: the reason as an information line, then a general error.
    void Refuse(const QString &Reason);
    void Info(const QString &Text);
    // False when the decoder refused the record: the operation has been ended.
    bool Dispatch(int Kind, const QByteArray &aStream);
    int ExpectedLoops() const;

    TKAVSessionManager &fManager;
    TKAVReportChainEnvironment fEnv;
};
