#pragma once
// The simulated addressable panel: the protocol end of the link, written from the protocol
// description. It takes the bytes a transport received and gives back the bytes to send, with the
// faults it was asked for. Every method is safe to call from any thread (one lock).
//
// What it does:
//  - plain initiate (134): the access code packed two digits a byte (first digit in the low four
//    bits) against its own, padded with "0" to 8; enciphered initiate (135): the proof made with the
//    shared daily date code; accepted: reply 00 01 (00 02 once when a call back is asked for),
//    refused: NAK 3; without enciphering firmware, 135 gets NAK 2;
//  - status (129): a 65-byte reply (49 bytes, the old layout, below database version 18) with the
//    type code at 0, firmware at 1-3, the database version digits at 4-7 and the brand at 29;
//  - configuration write (131): the block stored by (kind, loop, id), reply 00 04 tag 00; read
//    (132): the stored block, or NAK 1 when there is none;
//  - terminate (133): reply 0, the session ends;
//  - the request chains' commands (configuration blocks, ranges, valid lists, installed devices,
//    diagnostics and reports): from its content, as SimPanelContent.h says;
//  - other commands: a reply set for them, else NAK 1 (a command the panel does not know).
// In an enciphered session every reply but those to 133-135 is enciphered.
#include "sim/SimFarEnd.h"
#include "sim/SimPanelContent.h"

#include <QByteArray>
#include <QDate>
#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <tuple>

namespace sim {

enum class TFaultKind {
    BadCrc,
    Silence,
    Delay,
    Nak,
    Truncated,
    StaleTag,
    WrongLength,
    DroppedLine,
    Garbage,
    Split,
    Coalesce,
    // A well-formed reply whose body is one byte short or long, given to the first reply at or
    // after the fault's request whose length the chains check (configuration blocks and internal
    // points, ranges, valid device lists).
    ShortBlock,
    LongBlock
};

struct TFault
{
    TFaultKind Kind;
    int Param = 0;     // Delay: ms; Nak: the code; Split: bytes a piece
    int AtRequest = 0; // 0: the next reply; n: the reply to the n-th request received (from 1)
};
QString FaultName(const TFault &Fault);

struct TTranscriptEntry
{
    qint64 TimeMs;
    bool ToPanel;
    QByteArray Bytes;
    QString Fault; // empty: none
};

enum class TWire { Framed, Datagram };

struct TPanelConfig
{
    QString Password = QStringLiteral("8695");
    uint8_t Channel = 3; // TChannel KAV_QYX: chooses the date code's start value
    QDate Date;          // the date of the date code; invalid: today
    bool EncipherCapable = true;
    bool CallBack = false; // the first accepted initiate asks for a call back
    uint8_t TypeCode = 103;
    uint8_t Brand = 3;
    std::array<uint8_t, 3> Firmware{4, 30, 0};
    std::array<uint8_t, 4> DBVersion{0, 0, 2, 2};
    // The status reply is cut to this many bytes (-1: the whole record of the database version,
    // 49 bytes below 18 and 65 from 18).
    int StatusReplyLength = -1;
    // Every reply leaves this long after its request came (a slow panel); a Delay fault adds to it.
    int ReplyDelayMs = 0;
};

class TPanel : public TFarEnd
{
public:
    TPanel(TPanelConfig Config, TWire Wire);

    // ---- Test side ----
    void AddFault(TFault Fault);
    // The faults not served yet are dropped: the panel answers as it should from now on.
    void ClearFaults();
    // The delay of every later reply (the configuration's ReplyDelayMs).
    void SetReplyDelay(int DelayMs);
    // While set, every request is handled as usual (a block written is stored) but its reply is lost
    // on the way back.
    void SetDropReplies(bool Drop);
    // From the FromRequest-th request received on (1: the first; 0: the next), every reply leaves
    // DelayMs later than it would (a panel that answers after the time-out); DelayMs 0 ends it.
    void SetLateFrom(int FromRequest, int DelayMs);
    // From the FromRequest-th request on (0: the next), every reply carries its request's tag plus
    // Shift (a peer that numbers its replies wrongly); Shift 0 ends it.
    void SetTagShift(int Shift, int FromRequest = 0);
    // The terminate request (133) is answered with Body (status and detail) instead of 0; Silent: not
    // answered at all. ResetTerminateReply: answered 0 again.
    void SetTerminateReply(const QByteArray &Body);
    void SetTerminateSilent();
    void ResetTerminateReply();
    void SetReply(uint8_t Command, const QByteArray &Reply);
    void SetBlock(uint8_t Kind, uint8_t Loop, uint16_t Id, const QByteArray &Block);
    QByteArray Block(uint8_t Kind, uint8_t Loop, uint16_t Id) const;
    QList<TTranscriptEntry> Transcript() const;
    // Every request received, as plain datagrams, in order.
    QList<QByteArray> Requests() const;
    int RequestCount() const;
    bool SessionEncrypted() const;
    // The panel answered an initiate with "waiting for callback" and has not called yet.
    bool CallBackPending() const override;
    void ClearCallBack() override;
    TPanelConfig Config() const;

    // ---- Content for the request chains (SimPanelContent.cpp) ----
    // The database version the status reply carries (bytes 4-7: its decimal digits) and the one
    // that shapes the valid device lists and decides deletes.
    void SetDatabaseVersion(int Version);
    int DatabaseVersion() const;
    void SetModel(uint8_t TypeCode, uint8_t Brand);
    // One byte of the 65-byte status reply, beyond those the configuration fixes (loop status,
    // mapping in progress, ...).
    void SetStatusByte(int At, uint8_t Value);
    void SetRange(uint8_t Category, uint16_t Start, uint16_t End);
    void SetRangeReply(uint8_t Category, const QByteArray &Reply);
    void SetValidListReply(uint8_t Loop, const QByteArray &Reply);
    QByteArray ValidList(uint8_t Loop) const;
    // A configured device record (block kind 2) of device index Id (address - 1) on Loop.
    void SetConfiguredRecord(uint8_t Loop, uint16_t Id, const QByteArray &Record);
    // An installed device: the whole reply to 151 (126 bytes, then the byte pool).
    void SetInstalledRecord(uint8_t Loop, uint16_t Id, const QByteArray &Reply);
    // Receivers (kind 4, account 1-8) and user keys (kind 5, key 1-2).
    void SetKeyedBlock(uint8_t Kind, uint8_t Key, const QByteArray &Block);
    QByteArray KeyedBlock(uint8_t Kind, uint8_t Key) const;
    void SetAnalogStatus(const QByteArray &Reply);
    void SetLoopProgress(uint8_t Loop, const QByteArray &Reply);
    void SetMappingErrors(uint8_t Loop, const QByteArray &Reply);
    void SetMessageCounters(uint8_t Loop, uint8_t FirstDevice, const QByteArray &Reply);
    void SetLoopDeviceStatus(uint8_t Loop, uint16_t Id, const QByteArray &Reply);
    void SetHistory(const QList<QByteArray> &Records);
    void SetWalkTest(const QList<QByteArray> &Records);
    void SetDeviceStatus(uint8_t Loop, uint16_t Id, const QByteArray &Record);
    void SetSensitivity(uint8_t Loop, uint16_t Id, const QByteArray &Record);
    // The next request with Command gets Reply (once, queued in order), whatever the content says.
    void QueueReply(uint8_t Command, const QByteArray &Reply);
    // Everything at once (the full panel builder fills one).
    void SetContent(TContent Content);

    // What the panel holds and what it took.
    std::map<TBlockKey, QByteArray> Blocks() const;
    // Device records whose last write was a delete.
    std::set<TBlockKey> Removed() const;
    QList<TWriteRecord> Writes() const;
    QList<std::pair<uint8_t, uint16_t>> Deletes() const;
    QList<std::pair<uint8_t, int>> CountedReads() const;
    // The replies a ShortBlock or LongBlock fault changed.
    int BlockFaultsServed() const;
    // Of the block faults served after the first aServedBefore, those whose request was not sent
    // again afterwards (a request sent again may have been answered by its first, whole reply coming
    // late, the changed one then dropped as a repeat).
    int BlockFaultsStanding(int aServedBefore) const;

    // ---- Transport side ----
    TOutput Receive(const QByteArray &Bytes) override;
    void Note(bool ToPanel, const QByteArray &Bytes, const QString &What = {}) override;
    void ResetInput() override;
    // A line that was dropped by the panel's side answers nothing more (serial).
    bool LineDead() const;

private:
    QByteArray Handle(const QByteArray &request, uint8_t &command);
    QByteArray Reply(uint8_t tag, const QByteArray &body) const;
    QByteArray Decipher(const QByteArray &cipher) const;
    QByteArray Encipher(const QByteArray &plain) const;
    bool LooksPlainSessionControl(const QByteArray &payload) const;
    QList<QByteArray> Split(const QByteArray &bytes);
    void Log(bool toPanel, const QByteArray &bytes, const QString &fault);
    QByteArray ExpectedProof() const;
    int DatabaseVersionLocked() const;

    mutable QMutex fLock;
    TPanelConfig fConfig;
    TWire fWire;
    QElapsedTimer fClock;
    std::deque<TFault> fFaults;
    QMap<uint8_t, QByteArray> fReplies;
    TContent fContent;
    std::map<int, uint8_t> fStatusBytes;
    QList<TTranscriptEntry> fTranscript;
    QList<QByteArray> fRequests;
    QByteArray fInput;      // bytes of a request in progress
    QByteArray fLastReply;  // wire bytes of the last reply, for Coalesce
    QByteArray fSessionKey; // hexadecimal; empty: plain session
    bool fCallBackPending = false;
    bool fCallBackDone = false;
    bool fDead = false;
    bool fDropReplies = false;
    int fLateFrom = 0, fLateMs = 0;
    int fShiftFrom = 0, fTagShift = 0;
    enum class TTerminate { Usual, Body, Silent } fTerminate = TTerminate::Usual;
    QByteArray fTerminateBody;
    int fBlockFaultsServed = 0;
    QList<int> fBlockFaultRequests; // indexes into fRequests of the replies a block fault changed
};

} // namespace sim
