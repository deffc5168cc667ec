#pragma once
// The addressable-panel link (TKAVBaseCommunication) and what it shares with its three variants.
//
// Layers, each testable alone: the port (KAVPort.h) → the frame codec (KAVFrame.h) → the cipher step
// (KAVCipher.h) → this class: tags, the reply time-out and retransmissions, the checks of a reply,
// the requests and the replies that steer the session.
//
// One request is pending at a time. A sender writes the datagram (length, tag, command, arguments),
// Pack frames it (and enciphers it in an enciphered session), SendCommand writes it and starts the
// reply time-out. Received bytes are gathered into frames (DataTrigger), checked (StringPacket,
// UnPack) and, when accepted with the pending tag, copied into the receive buffer; then
// WM_KAV_PACKET_RECEIVED is posted and ProcessPacket, run from the event loop, hands the reply to the
// waiting continuation (OnDataReady). Nothing blocks and no event loop is nested.
//
// Time-out: 20000 ms (serial lines: 35000, 30000, 25000 ms at 9600, 19200, 115200 baud; see
// TKAVLinkTimings). On expiry the bytes gathered towards a reply are dropped and the request is sent
// again with a new tag, at most three transmissions in all, unless it is the terminate request; the
// owner hears etTimeOut after each time-out and etRetryFailed when the tries are used up. A terminate
// request that times out gives the line up: the line is closed and its continuation runs.
//
// A line that goes under a connection that was made (a TCP/IP connection the panel closes, a modem
// whose device goes) ends at once: a pending request has failed (etCableError), and a pending
// terminate request is over.
//
// Everything runs on the user-interface thread.
#include "comm/KAVCommTypes.h"
#include "comm/KAVFrame.h"
#include "comm/KAVLinkHost.h"
#include "panels/KAVLinkPanel.h"
#include "comm/IntervalTimer.h"
#include "comm/KAVPort.h"
#include "foundation/UserPrompt.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

class TRegIniObj;
class TUserPrompt;

// The current session is enciphered. Process-wide: the last initiate request sent, by any link
// object, decides it.
extern bool SessionEncrypted;

class TKAVBaseCommunication;
// The link object in use (set by the session manager); the main window's packet, hang-up and
// auto-answer handlers reach the link through it.
extern TKAVBaseCommunication *CurrentKAVLink;

// Every interval of the links, in milliseconds. The defaults are the system's values; tests shorten
// them.
struct TKAVLinkTimings
{
    int ReplyTimeOut = 20000;
    // Serial link, by TBaudRate ordinal: br9600, br19200, br115200.
    std::array<int, 3> SerialReplyTimeOut{35000, 30000, 25000};
    // A TCP/IP connection that is not made within this time has failed.
    int TcpConnectTimeOut = 20000;
    // Modem: dialling attempts, the wait between them, and how long a dial may go unanswered.
    int ModemDialAttempts = 3;
    int ModemRetryWait = 5000;
    int ModemDialTimeOut = 60000;
    // Modem: how often a connected call's carrier is looked at.
    int ModemCarrierPoll = 1000;
    // Modem pauses: after a call connects, after the port is handed back, before and after a call
    // back is reported connected.
    int ModemConnectPause = 1000;
    int ModemClosePause = 3000;
    int CallbackBeforePause = 3000;
    int CallbackAfterPause = 2000;
    // The modem answers the panel's call back only within this time after the panel said it would
    // call, and only one call.
    int CallbackWindow = 120000;
};

// What a link takes from its surroundings.
struct TKAVLinkEnvironment
{
    // Required: the main window's side (posted messages, window calls).
    TKAVLinkHost *Host = nullptr;
    // Required: the link's question (unsecure mode) and the boxes of the panel check.
    TUserPrompt *Prompt = nullptr;
    // "DisplayPacket" and "Debug", read at each packet dump; none: no dumps.
    const TRegIniObj *Settings = nullptr;
    // The daily date code of the running edition; default GetDailyDateCode(Channel()).
    std::function<QByteArray()> DailyDateCode;
    // Required: the running edition.
    std::function<TChannel()> Channel;
    TKAVLinkTimings Timings;
    // Makes the link's timers; none: real ones.
    TTimerFactory Timers;
};

class TKAVBaseCommunication
{
public:
    using TDataReadyEvent = std::function<void(const QByteArray &aStream)>;
    using TComErrorEvent = std::function<void(TComErrorType ErrorId)>;
    using TNotifyEvent = std::function<void()>;
    using TDisplayInfoEvent = std::function<void(const QString &DisplayInfo, bool PopupMsg)>;
    using TOnInfo = std::function<void(const QString &Info)>;
    using TOnError = std::function<void(int ErrNum, const QString &ErrMsg, bool PopUp)>;

    // AComPort: the port (not owned). The tag starts at 0, the try counter at 1, the state at
    // ctDisconnected; the reply timer is stopped. Throws EQeltError when a required part of Env is
    // missing.
    TKAVBaseCommunication(TKAVPort *aComPort, TKAVLinkEnvironment aEnv);
    virtual ~TKAVBaseCommunication();
    TKAVBaseCommunication(const TKAVBaseCommunication &) = delete;
    TKAVBaseCommunication &operator=(const TKAVBaseCommunication &) = delete;

    // ---- Properties and events ----
    TConnectionStatusType ConnectionStatus() const { return fConnectionStatus; }
    TKAVLinkPanel *KAVPanel() const { return fKAVPanel; }
    void SetKAVPanel(TKAVLinkPanel *Panel) { fKAVPanel = Panel; }
    uint8_t Command() const { return fCommand; }
    // Sets the pending command and the try counter to 1.
    void SetCommand(uint8_t Value);
    bool Connected() const { return fConnected; }
    uint8_t Tag() const { return fTag; }
    int NumTry() const { return fNumTry; }
    bool WriteToPanel() const { return fWriteToPanel; }
    bool CommunicationError() const { return fCommunicationError; }
    // The reply time-out (FKAVTOLCTimeOutTimer); the main window stops it after a failed connection.
    TIntervalTimer &KAVTOLCTimeOutTimer() { return *fTimeOutTimer; }
    const TKAVLinkTimings &Timings() const { return fEnv.Timings; }

    TDataReadyEvent OnDataReady; // the continuation of the pending request; unset: none pending
    TComErrorEvent OnComError;
    TNotifyEvent OnConnected;
    TNotifyEvent OnSessionInitialized;
    TNotifyEvent OnDisconnected;
    TDisplayInfoEvent OnDisplayInfo;
    TOnInfo OnInfo;
    TOnError OnError;

    // ---- Virtual operations, in slot order ----
    virtual void RePack();
    virtual void Connect();
    virtual void Disconnect();
    virtual void Initialize();
    virtual TConnectionType GetConnectionType() const;
    virtual void Pack();
    virtual bool UnPack();
    virtual void SendCommand();
    // Writes the kept frame; a serial link's port that refused it is opened again by its name and
    // written once more. False: not sent (the port's Reason says why).
    bool WritePort();
    // One received frame (a datagram on the TCP/IP link, deciphered): nothing unless connected; the
    // dump, then UnPack, then the tag test.
    virtual void StringPacket(const QByteArray &Packet);
    virtual void DataTrigger(qsizetype Count);
    virtual void AutoAnswer();
    virtual void HangUp();
    virtual void ClosePort();
    virtual void Dial();

    // ---- Session operations ----
    // The enciphered initiate unless the panel is reached by modem, else the plain one.
    void Do_Initiate_Session();
    // The status request; a write that fails reports etCableError.
    void Get_Status_Request();
    void Get_Loop_Progress_Record(uint8_t LoopNum);
    void Get_Mapping_Errors_Record(uint8_t LoopNum);
    void Get_Message_Counters_Record(uint8_t LoopNum, uint8_t MsgID);
    void Get_Valid_Device_List(uint8_t Loop);
    void Get_Device_Actual_Configuration(uint8_t Loop, uint16_t DeviceID);
    void PanelConfiguration_Upload(uint8_t Dest, uint8_t Loop, uint16_t Address);
    // Sets Command to 133 and sends the terminate request with reboot flag 0. Its continuation
    // (OnDataReady) runs once the request is over: with the reply, or without one when its time-out
    // expires (it is not sent again), when the panel closes the connection, or at once when the line
    // is not connected or the port refuses the bytes (reported as etCableError).
    void Terminate_Communications();

    // ---- Senders (one request each; see the command table in KAVCommTypes.h) ----
    void StatusRequest();
    void KAVEventHistory(uint16_t Offset);
    // Writes the block ConfigData whole; marks a configuration write as under way.
    void ConfigurationDownload(uint8_t toDest, const QByteArray &ConfigData, uint8_t LoopNum, uint16_t DeviceID);
    void ConfigurationUpload(uint8_t fromDest, uint8_t LoopNum, uint16_t DeviceID);
    // Sends nothing while the link is not connected.
    void TerminateCommunications(uint8_t RebootPanel);
    void InitiateSession();
    void InitiateSessionEncrypted();
    void WalkTestReport(uint16_t EventID);
    void DeviceStatusUpload(uint8_t Filter, uint8_t LoopNumber, uint16_t DeviceID);
    void DeviceSensitivityUpload(uint8_t Filter, uint8_t LoopNumber, uint16_t DeviceID);
    void AnalogStatusRequest();
    void DeviceActualConfiguration(uint8_t LoopNumber, uint16_t DeviceID);
    void LoopProgressRecord(uint8_t LoopNumber);
    void MappingErrorsRecord(uint8_t LoopNumber);
    void MessageCountersRecord(uint8_t LoopNumber, uint8_t MessageID);
    void GetValidDeviceList(uint8_t LoopNumber);
    void LoopDeviceStatus(uint8_t LoopNumber, uint16_t DeviceID);
    void InternalPointRange(uint8_t CategoryID);
    void GetPanelDBVersion();

    // ---- Holding the chain ----
    // While held, a new request is built but not sent: it waits, with its continuation set (the
    // session counts as busy, so no timer starts another), until ResumeRequests(true) sends it or
    // ResumeRequests(false) drops it and clears the continuation. A request already sent is still
    // answered, and sent again on a time-out; the terminate request is never held. The lines a
    // sender writes about its request ("Status Request", "Event History") go with it: told when it
    // is sent, never when it is dropped. Closing the line ends the hold and drops a request held.
    void HoldRequests() { fHolding = true; }
    void ResumeRequests(bool aSend);
    bool Holding() const { return fHolding; }
    // A request waits in the hold.
    bool RequestHeld() const { return fRequestHeld; }

    // ---- Replies ----
    // Run from the event loop for WM_KAV_PACKET_RECEIVED: stops the reply timer and dispatches the
    // received reply on the pending command. Does nothing unless a reply was accepted since.
    void ProcessPacket();
    // The connected panel's codes against the configured model and the edition; aThen runs with
    // the result (False: reported). It runs at once, unless a model migration is offered: then it
    // runs once the user has answered, from the event loop, and not at all when the line was closed
    // meanwhile.
    void VerifyCurrentPanelType(uint8_t cPanelType, uint8_t cPanelBrand,
                                std::function<void(bool aAccepted)> aThen);
    // True when the panel's database version is at least 18 (False: reported).
    bool VerifyFirmwareVersion(int cFWDBVersion, const QString &cFWVersion);

    bool IsInitiateCommand() const;
    bool IsEncryptedInitiateCommand() const;
    bool IsTerminateCommand() const;
    // The pending request and its reply are enciphered.
    bool IsEncryptionEnabled() const;

    void ShowDisplayInfo(const QString &Info, bool PopupMsg);
    // A session failure: information and a retransmission first on a time-out, then OnComError.
    void ComErrorHandler(TComErrorType Error);
    void ReTry();
    void TimeOutTimerTimer();
    // The packet dump (settings read at each call; nothing when both are off).
    void DumpPacket(QByteArrayView Bytes, bool Incoming);

    // The next tag after Tag (255 wraps to 0).
    static uint8_t NextTag(uint8_t Tag) { return uint8_t(Tag + 1); }

protected:
    // The datagram of the pending request is framed on this link (serial, modem).
    virtual bool FramedLink() const { return true; }
    // Empties the gathering buffer at a reply time-out: what it holds then is the head of a reply
    // that was cut or mislabelled, and would otherwise run into the reply to the retransmission.
    virtual void DropGathered();

    void DoError(int ErrNum, const QString &ErrMsg, bool PopUp = false);
    void DoInfo(const QString &Info);
    // Takes the next tag and writes length and tag into fDataStream (emptied first). Length 4 to
    // 65535, else EQeltError.
    void WriteDatagramHeader(qsizetype Length);
    // Builds and sends one request; aInfo are the lines (OnInfo) that name it, told as it leaves
    // (while the requests are held: once the hold sends it, never when the hold drops it).
    void SendRequest(uint8_t Cmd, QByteArrayView Arguments, const QStringList &aInfo = {});
    // SendCommand, then etCableError when the port refused the bytes.
    void Transmit();
    // Steps 4-6 of UnPack on fDataStream: length, then the negative acknowledgements.
    bool CheckDatagram();
    bool LateCipherReply(const QByteArray &Payload) const;
    // The panel has no enciphering firmware (NAK 2 to the enciphered initiate): the reply timer
    // stops and the user is asked, without waiting, whether to go on unsecured. Yes: the plain
    // initiate; No: the NAK is accepted after all (the initiate reply then aborts the connection).
    // Frames that come while the question is open are dropped; an answer that comes after the line
    // was closed does nothing.
    void AskUnsecureMode();
    // A continuation of a question asked on this line: runs aStep unless the link is gone or the
    // line was closed since.
    std::function<void(TPromptAnswer)> OnThisLine(std::function<void(TPromptAnswer)> aStep);
    // The line is closed: an open question's answer lapses, and frames are taken again.
    void EndLineQuestions()
    {
        fAsking = false;
        ++fLineNumber;
        fHolding = false;
        fRequestHeld = false;
        fHeldInfoLines.clear();
    }
    // Accepts a checked datagram in fDataStream: tag test, receive buffer, WM_KAV_PACKET_RECEIVED.
    void AcceptDatagram();
    // The terminate request is over without its reply: the line is closed and the request's
    // continuation runs (with no reply).
    void EndTerminate();
    // The line of a connection that was made has gone (the panel closed it, the modem's device
    // went): nothing can answer on it any more. A pending terminate request is over; anything else
    // is given up at once: aReason is told, the line closed, and the owner hears etCableError.
    void LineGone(const QString &aReason);
    void ReportComError(TComErrorType Error);
    TKAVLinkHost &Host() { return *fEnv.Host; }
    TUserPrompt &Prompt() { return *fEnv.Prompt; }
    TChannel Channel() const;
    QByteArray DailyDateCode() const;

    void ProcessStatusRequest();
    void ProcessInitiateSession();
    void ProcessTerminateCommunications();
    void HandReplyOn();

    TKAVLinkEnvironment fEnv;
    TKAVPort *fApdComPort;
    TKAVLinkPanel *fKAVPanel = nullptr;
    std::unique_ptr<TIntervalTimer> fTimeOutTimer; // FKAVTOLCTimeOutTimer

    QByteArray fDataStream;    // the datagram being built, or taken out of a received frame
    QByteArray fDataStreamSV;  // plain copy of the last request datagram
    QByteArray fCommandPacket; // the bytes to write to the port
    QByteArray fReceivePacket; // the received frame
    QByteArray fReceiveData;   // the accepted reply from datagram offset 3 on
    TKAVFrameGatherer fGatherer;
    QByteArray fAccessCodeHashStr; // the session key, 64 hexadecimal digits

    uint8_t fTag = 0;
    uint8_t fCommand = 0;
    int fPendingDestination = -1; // block kind of the pending 131 or 132 request
    int fNumTry = 1;
    bool fConnected = false;
    bool fWriteToPanel = false;
    bool fCommunicationError = false;
    bool fOldAccessCode = false;
    // An accepted reply waits for ProcessPacket; a second copy of it is not handed on.
    bool fReplyPosted = false;
    // A question about the pending request is open: received frames are dropped meanwhile.
    bool fAsking = false;
    // Raised each time the line is closed: an answer to a question of an earlier line lapses.
    int fLineNumber = 0;
    // The hold (HoldRequests), and a request built while it stands, waiting in fCommandPacket.
    bool fHolding = false;
    bool fRequestHeld = false;
    QStringList fHeldInfoLines; // the held request's own lines (a sender's OnInfo lines)
    std::shared_ptr<char> fLife = std::make_shared<char>(); // the continuations' test that the link lives
    TConnectionStatusType fConnectionStatus = ctDisconnected;
};
