#pragma once
// TCommunication: the one link to conventional panels (KRO and PLM series), over a serial line
// (9600 baud) when COM-port use is on, else over a telephone modem (2400 baud).
//
// Layers, each testable alone: the port (KAVPort.h) and the Hayes modem (HayesModem.h) → the frame
// codec and splitter (ConvFrame.h) → this class: one request at a time, the conversation state
// that pairs each reply with its request, retransmissions, the session start, the panel check and
// the session end → the records (ConvBlock.h, ConvDialer.h, ConvEventCodes.h, ConvStatus.h).
//
// One request is pending at a time. Each request operation reports " " and its step text, sets the
// conversation state (fCommand), frames the packet and writes it; the frame is kept for
// retransmission. A received frame is checked (size, then CRC; a NAK 1 asks for it again); a bad
// one is answered by sending the kept frame again, at most three transmissions in all, then error
// 2 "Transmission Failed" and the panel's updates are switched on again. A good reply goes to the
// handler of the conversation state, which stores what it holds and sends the next request, until
// the operation ends with an event or a numbered error.
//
// Every request starts with its own transmissions, the terminate too. A reply that does not come
// within ReplyTimeOut (30000 ms) counts as a bad frame: the kept frame is sent again within the
// three transmissions, then error 2. A reply whose size does not fit the pending request
// (ConvReplyShape) is a bad frame too (error 4), and is never decoded. A reply that arrives while no
// request waits for one (after error 2, after the line went down, or a second copy) is dropped, and
// so is a frame identical to the request just sent (the modem's echo once the carrier has gone),
// which is not even logged as received. A request sent again may be answered twice: a later reply
// equal to the one taken for it (in this operation or an earlier one on the same line) is a
// possible late copy. One that cannot answer the pending request is dropped while the reply is
// still awaited; one that can is held back until the next frame (then it was the late copy) or the
// time-out (then it is dropped and the request sent again within its three transmissions). At a
// hang-up the reply still due to the request in flight is taken for that request, not for the
// terminate's, also when the two look alike. A call whose carrier goes (the modem's carrier detect
// drops, or the modem says "NO CARRIER") fails the request waiting on it with error 2 at once. A
// serial port whose device went (an adapter unplugged) is opened again by its name at the next
// transmission: one plugged back takes it, and one still gone fails the request there, with the
// reason and error 2, at the first transmission that meets it. A modem whose device went (its port
// hung up, refused a read or a write, or closed) has lost its call: the call ends as after NO
// CARRIER (a request waiting fails once, the reason told before error 2), and the next session
// opens the port again by its name and dials. Every request that cannot leave tells why before
// error 2.
//
// A write or read tells how it ended short in one closing line: "Write to panel failed." (or
// stopped, by the technician's hang-up; "Read from panel …" for a read), the last record the panel
// acknowledged, and the record sent whose good reply never came (a write's "… was sent; the panel
// may hold it."; a bad echo, a port that went, a carrier lost and a refusal of a retransmission
// count as no good reply), or "No record was written." when neither. The transfer starts with the
// dial: a session that fails to start says so too.
//
// Pauses (500 ms after the ports are set up, 3000 ms and 2000 ms around the first request of an
// answered call back) are timers; while one runs, received bytes wait in the port.
//
// Everything runs on the user-interface thread.
#include "comm/ConvFrame.h"
#include "comm/ConvLinkTimings.h"
#include "comm/ConvRequests.h"
#include "comm/ConvStatus.h"
#include "comm/IntervalTimer.h"
#include "comm/KAVCommTypes.h"
#include "panels/ConvLinkPanel.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QObject;
class QTemporaryDir;
class TComPortMap;
class THayesModem;
class TKAVPort;
class TModemLine;
struct TConvDialerStep;
struct TConvAssignment;
class TKAVFiles;
class TPropComPort;
struct TConvErrorText;

// The link settings of "QELT.INI", section "Communication", read afresh at every use.
struct TConvLinkSettings
{
    bool UseComPort = false;
    int ComPort = 0; // the COM-port window's choice, 0 for the first: the port is "COM" + (ComPort + 1)
    bool UseNetwork = false;
    bool operator==(const TConvLinkSettings &) const = default;
};

// What the link takes from its surroundings.
struct TConvLinkEnvironment
{
    // Required: posts a window message (WM_CONV_AUTO_ANSWER, WM_CONV_HANG_UP) to the main window;
    // it is handled after the caller has returned to the event loop.
    std::function<void(int Msg)> PostMessage;
    // Required: the link settings ("QELT.INI"), read at every use (ConvLinkSettingsOf).
    std::function<TConvLinkSettings()> Settings;
    // Required: serial ports by their COM names.
    TComPortMap *ComPorts = nullptr;
    // Required: the panel's status file (UseConvLinkFiles: TKAVFiles.GetStatusFileName).
    std::function<QString(const QString &PanelName)> StatusFileName;
    // The status object the status replies go to; none: one of the link's own (TConvStatusObject).
    TConvLinkStatus *Status = nullptr;
    // A new history store for one history reply (UseConvLinkFiles: the panel's history,
    // TConvHistoryFile). None, or a store that cannot be made: the reply is not stored.
    std::function<std::unique_ptr<TConvHistoryStore>()> NewHistory;
    // The control lines of both ports (tests: the simulated modem's); none: the ports' own.
    TModemLine *Line = nullptr;
    TConvLinkTimings Timings;
    // The timers of the link, its ports and its modem (tests: a manual clock's); none: real ones.
    TTimerFactory Timers;
};

// The settings of aComPort (the COM-port window's "QELT.INI"), read afresh at every call; an
// unreadable file gives the values read so far and the rest as on a new installation. aComPort must
// outlive the function.
std::function<TConvLinkSettings()> ConvLinkSettingsOf(TPropComPort &aComPort);
// The status file names and the history stores of aEnv from aFiles, which must outlive the link.
void UseConvLinkFiles(TConvLinkEnvironment &aEnv, TKAVFiles &aFiles);

class TCommunication
{
public:
    using TOnInfo = std::function<void(const QString &Info)>;
    using TOnPacket = std::function<void(const QByteArray &Packet, bool InComing)>;
    using TOnError = std::function<void(int ErrNum, const QString &ErrMsg, bool PopUp)>;
    using TOnUpdateStatus = std::function<void(TConvLinkStatus *Status)>;
    using TNotifyEvent = std::function<void()>;

    // The ports are set up as InitializeCom does.
    explicit TCommunication(TConvLinkEnvironment Env);
    ~TCommunication();
    TCommunication(const TCommunication &) = delete;
    TCommunication &operator=(const TCommunication &) = delete;

    // ---- Properties ----
    uint8_t Command() const { return fExtCommand; }
    // Stores the operation to run once the session is up, and sets the try counter to 1.
    void SetCommand(uint8_t Value);
    bool Connected() const { return fConnected; }
    // Raised each time the line is set up anew or hung up: a hang-up planned at one value is
    // done already when it has moved.
    int LineGeneration() const { return fLineGeneration; }
    int ComNumber() const;
    void SetComNumber(int Value);

    // The panel being talked to; set before every operation (not owned).
    TConvLinkPanel *Panel = nullptr;
    // Written by the main window before a device-status or sensitivity command; never read here.
    TKAVDeviceStatus DeviceStatus = dsAll;
    TKAVDeviceSensitivity DeviceSensitivity = dsAllSensitivity;
    // False: the status the panel check reads is decoded (the facia, the panel's versions in
    // memory) into a document of a scratch folder, and the panel's status file is left alone (a
    // read for a role that may not save).
    bool StoreStatusFile = true;

    TOnInfo OnInfo;
    TOnPacket OnPacket;             // every frame sent (false) and received (true), as it travelled
    TOnError OnError;               // a numbered error; PopUp: show it in a message box
    TNotifyEvent OnUpdate;          // a read has completed (132 after the block, 3 and 65 after the dialer)
    TOnUpdateStatus OnUpdateStatus; // the status of the panel check has been decoded
    TNotifyEvent OnUpLoad;          // a status (129) or history (130) read has completed
    TNotifyEvent OnDownLoad;        // a write has completed (131 after the block, 2 and 5 after the dialer)
    // A read (Read) or a write ended short, after its closing line: what it began is not the panel's.
    std::function<void(bool Read)> OnEndedShort;

    // ---- Request operations ----
    void CheckPanelType();
    void StatusRequest();
    void EventHistory(uint8_t Offset);
    void PanelDownLoad();
    void PLMPanelDownLoad();
    void PanelUpLoad(uint16_t Addr, uint8_t DataSize);
    // Does nothing while the line is down.
    void TerminateCommunications();
    void InitiateSession();
    void ChangeAccessCode();
    void WalkTestReport(uint16_t EventID);
    // Starts the operation asked for (Command).
    void RunExtCommand();

    // ---- The line ----
    // The dialer's phone number is not empty (the second-series dialer's on a KRO panel with
    // PLMDACT); False without a panel.
    bool PhoneNumExists();
    void Dial();
    // Hangs up, then answers the panel's call back (a modem line only).
    void AutoAnswer();
    // Hangs the line up; a write or read under way ends as stopped.
    void HangUp();
    void ClosePort();
    // Sets up the ports from the settings; Then runs after the set-up pause.
    void InitializeCom(std::function<void()> Then = {});
    void InitializeApdComPort(int BaudRate);
    void InitializeAnsComPort(int BaudRate);

    // A received frame, flags included (the splitter's and the answer port's gatherer's output).
    void StringPacket(const QByteArray &Frame);

    // ---- State, for the owner's windows and for tests ----
    // An operation is under way: the line being set up for it, a call being dialled, a call back
    // awaited or answered, a request waiting for its reply, or a write, read or history read not
    // ended yet.
    bool OperationUnderWay() const;
    // A session is under way: an operation, or a modem call still up after it (the session goes on
    // until it is hung up). A serial line that waits for nothing is no session, though it counts as
    // up.
    bool SessionUnderWay() const;
    // The session is ending: the terminate request waits for its reply (its operation, if any, has
    // ended and been told).
    bool SessionEnding() const;
    // The line was hung up (Hang Up, the terminate's answer) and nothing has been sent on it since:
    // no session of the panel is open on it, and none needs ending.
    bool HungUp() const { return fHungUp; }
    // The closing line of the last write, read or history read that ended short ("Write to panel
    // stopped. …"); empty while none has since the last dial.
    const QString &ClosingLine() const { return fClosingLine; }
    uint8_t State() const { return fCommand; }
    int NumTry() const { return fNumTry; }
    bool AwaitingReply() const { return fAwaitingReply; }
    bool AutoAnswering() const { return fAutoAnswer; }
    bool CallbackWindowOpen() const;
    const TConvLinkTimings &Timings() const { return fEnv.Timings; }
    // What makes the link's timers (empty: real ones); the pauses around the link take theirs from it.
    const TTimerFactory &TimerFactory() const { return fEnv.Timers; }
    TKAVPort &MainPort() { return *fApdComPort; }
    TKAVPort &AnswerPort() { return *fAnsComPort; }
    // The link settings as they stand now (read afresh).
    TConvLinkSettings Settings() const;
    // The settings the line now set up was set up with (a call in progress keeps them).
    const TConvLinkSettings &LineSettings() const { return fPortSettings; }

private:
    // Sending
    // Record: a block or dialer record of the write or read under way.
    void SendRequest(uint8_t State, const QString &Step, const QByteArray &Packet, bool Record = false);
    void Transmit();
    bool WritePort(const QByteArray &Bytes);
    void ReplyTimedOut();
    void FrameFailed();
    void TransmissionFailed();
    void StopConversation();

    // Replies
    void Dispatch(const TConvReply &Reply);
    // Takes a checked reply as the answer to the pending request.
    void AcceptReply(const TConvReply &Reply, const QByteArray &Frame);
    void InitiateReply(const TConvReply &Reply);
    void PanelCheckReply(const TConvReply &Reply);
    void TerminateReply(const TConvReply &Reply);
    void PanelWriteReply(const TConvReply &Reply);
    void PanelReadReply(const TConvReply &Reply);
    void StatusReply(const TConvReply &Reply);
    void HistoryReply(const TConvReply &Reply);
    void AccessCodeReply(const TConvReply &Reply);
    void DialerWriteReply(const TConvReply &Reply);
    void DialerReadReply(const TConvReply &Reply);
    // Decodes the status into the status object (bound to the panel's status file) and the panel.
    void StoreStatus(QByteArrayView Payload);
    // A status file that could not be made or written, told with the reason (which names the file;
    // FileName when there is none).
    void StatusNotSaved(const QString &Reason, const QString &FileName);
    void Apply(const QList<TConvAssignment> &Values);

    // How a write or read ends: it begins with the dial (or the operation on a line already up);
    // each record the panel acknowledged is remembered, and a record refused is known not to be
    // held, unless the refusal answered one of several transmissions (an earlier one may have been
    // taken); at its end the transfer is over; one that ends short tells so in one closing line
    // (Stopped: by the technician's hang-up).
    void BeginTransfer();
    void RecordAcknowledged();
    void RecordRefused();
    void TransferDone(const TNotifyEvent &Event);
    void TransferEndedShort(bool Stopped);

    // Dialer transfers
    void StartDialerWrite();
    void StartDialerRead();
    void SendDialerStep();

    // Line
    void MainDataAvailable();
    void AnswerDataAvailable();
    void GatherAnswerFrames();
    void TapiConnect(int Rate);
    void TapiFail(bool CancelledByCaller);
    void TapiPortClose();
    void CallbackWindowExpired();
    void AnswerCarrierPoll();
    // The call has gone (carrier lost or cancelled): a request still waiting fails, the line is
    // set up anew.
    void LineLost();
    // The device under the main port went (an unplugged modem): a call on it ends as after NO
    // CARRIER, a dial attempt fails. A serial line opens its port again at its next transmission.
    void MainPortGone();
    // The line is hung up (the modem told, the port closed), with no word on the transfer: the
    // panel's call back goes on after it.
    void HangUpLine();
    // A call is up, being dialled or awaited as a call back, for another panel than Panel or over
    // another line than Settings name.
    bool CallOfAnotherPanel(const TConvLinkSettings &Settings);
    // The number dialled for Panel: the second-series dialer's on a KRO panel with PLMDACT.
    QString PhoneNumber();
    void RetireModem();
    // Holds received bytes of Port back for Ms, then runs Then unless the line was set up anew or
    // hung up meanwhile.
    void Pause(TKAVPort &Port, int Ms, std::function<void()> Then);

    void DoInfo(const QString &Info);
    void DoError(int ErrNum, const QString &ErrMsg, bool PopUp);
    void DoError(const TConvErrorText &Error, const QString &Tail = {});
    QString PanelValue(TConvGroup Group, const QString &Name, int Index = 0);
    TConvFamily Family() const;

    TConvLinkEnvironment fEnv;
    std::unique_ptr<TConvLinkStatus> fOwnStatus; // the default status object
    std::unique_ptr<QObject> fContext;           // timers and deferred work die with it
    std::unique_ptr<TKAVPort> fApdComPort;
    std::unique_ptr<TKAVPort> fAnsComPort;
    std::unique_ptr<THayesModem> fApdTapiDevice;
    std::vector<std::unique_ptr<THayesModem>> fRetired; // replaced modems, freed from the event loop
    std::unique_ptr<TIntervalTimer> fTimeOut;
    std::unique_ptr<TIntervalTimer> fCallbackWindow;
    std::unique_ptr<TIntervalTimer> fAnswerCarrier; // watches the carrier of an answered call
    std::unique_ptr<TDeferredRuns> fPauses;
    std::unique_ptr<QTemporaryDir> fStatusScratch; // status documents that are not to be stored
    TConvFrameSplitter fSplitter;                  // the main port's packet detector
    TConvLinkSettings fPortSettings;               // the settings the ports were set up with
    QString fCallPanel;                            // the panel the modem call was dialled for
    QString fCallNumber;                           // and the number dialled

    bool fConnected = false;
    uint8_t fCommand = 0;
    uint8_t fExtCommand = 0;
    int fNumTry = 1;
    bool fAwaitingReply = false;
    QByteArray fDataStream;      // the packet of the pending request
    QByteArray fCommandPacket;   // its frame, kept for retransmission
    QByteArray fReceivePacket;   // the frame just received
    TConvReplyShape fReplyShape; // what may answer the pending request
    // The protocol does not pair a reply with its request. A request sent again may be answered
    // twice, and the second copy must not pass for the reply to a later request. The reply taken for
    // such a request may come again this many times more, in this operation or a later one on the
    // same line; a reply equal to it that fits the pending request is held back until another frame
    // comes (then the held one was the late copy and is dropped) or the reply time-out passes (then
    // it is dropped too, and the request sent again). Several such replies may be on their way at
    // once (two requests of a read each sent again), so each is kept with its own count.
    struct TLateCopy
    {
        QByteArray Frame;
        int Count = 0;
        // A copy of a terminate's reply: from the next operation on (Stale) it never holds back a
        // reply that fits, since that operation's replies are never the old session's end; one
        // that does not fit is still dropped unseen.
        bool OfTerminate = false;
        bool Stale = false;
    };
    QList<TLateCopy> fLateCopies;
    // The late copy equal to Frame, or null.
    TLateCopy *LateCopyOf(const QByteArray &Frame);
    // One expected copy of Frame has come: counted off.
    void LateCopyCame(const QByteArray &Frame);
    // Transmissions of the pending request that may still draw a reply: those that had none in
    // time, and those answered by a reply that did not fit (the answer may still be on its way).
    int fUnanswered = 0;
    // Transmissions of the pending request the panel may have taken: those that left, less those it
    // asked for again (NAK 1).
    int fMayBeTaken = 0;
    QByteArray fHeldFrame;       // a reply equal to a late copy, held back
    QByteArray fSentBlock;       // the configuration block of the pending panel write
    QString fStepText;           // the step text of the pending request
    bool fRecordPending = false; // the pending request is a record of the transfer
    enum class TTransfer : uint8_t { None, Write, Read, History };
    TTransfer fTransfer = TTransfer::None; // the write, read or history read under way
    QString fLastAcknowledged;             // its last record the panel acknowledged
    QString fClosingLine;                  // the closing line of the last transfer that ended short
    QString fRecordSent;                   // its record that left and got no good reply yet
    // The reply still due to the request that was in flight when the terminate left, and what may
    // answer that request: the first reply that fits it is dropped, not taken for the terminate's
    // answer, even when it fits the terminate too.
    int fRepliesBeforeTerminate = 0;
    TConvReplyShape fInFlightShape;
    int fHistoryID = 1;
    int fWalkTestID = 1;
    int fHistoryRequests = 0;
    // The records of the history read under way, stored and saved together once the panel has no
    // more (the first is record 1).
    QList<QByteArray> fHistoryRecords;
    QList<uint8_t> fHistoryOffsets; // offsets asked for in this history read
    bool fOldAccessCode = false;
    bool fAutoAnswer = false;
    bool fFirstFrame = false;
    QByteArray fAnsPacket;
    int fLineGeneration = 0; // raised when the line is set up anew or hung up: pauses then lapse
    int fLinePauses = 0;     // pauses of the line as it is now that an operation waits on, not run yet
    // The line is set up anew or hung up: the pauses of the line before lapse.
    void NextLineGeneration();
    bool fNoCarrier = false; // the modem said "NO CARRIER" in this call
    // The line was hung up and no request has left since: a frame that comes while nothing waits
    // (a late reply) is dropped unseen, so that the log ends on the hang-up.
    bool fHungUp = false;
    int fMainHolds = 0;
    int fAnswerHolds = 0;

    // The dialer transfer under way.
    std::vector<TConvDialerStep> fDialerSteps;
    size_t fDialerStep = 0;
    bool fDialerWriting = false;
    QByteArray fZone1; // the event codes read for zone 1 and NAC 1
    QByteArray fNAC1;
};
