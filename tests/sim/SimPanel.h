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
//  - status (129): a 65-byte reply with the type code at 0, firmware at 1-3, the database version
//    digits at 4-7 and the brand at 29;
//  - configuration write (131): the block stored by (kind, loop, id), reply 00 04 tag 00; read
//    (132): the stored block, or NAK 1 when there is none;
//  - terminate (133): reply 0, the session ends;
//  - other commands: a reply set for them, else NAK 1 (a command the panel does not know).
// In an enciphered session every reply but those to 133-135 is enciphered.
#include "sim/SimFarEnd.h"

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
    Coalesce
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
    // The status reply is cut to this many bytes (65: whole).
    int StatusReplyLength = 65;
};

class TPanel : public TFarEnd
{
public:
    TPanel(TPanelConfig Config, TWire Wire);

    // ---- Test side ----
    void AddFault(TFault Fault);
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

    mutable QMutex fLock;
    TPanelConfig fConfig;
    TWire fWire;
    QElapsedTimer fClock;
    std::deque<TFault> fFaults;
    QMap<uint8_t, QByteArray> fReplies;
    std::map<std::tuple<uint8_t, uint8_t, uint16_t>, QByteArray> fBlocks;
    QList<TTranscriptEntry> fTranscript;
    QList<QByteArray> fRequests;
    QByteArray fInput;      // bytes of a request in progress
    QByteArray fLastReply;  // wire bytes of the last reply, for Coalesce
    QByteArray fSessionKey; // hexadecimal; empty: plain session
    bool fCallBackPending = false;
    bool fCallBackDone = false;
    bool fDead = false;
};

} // namespace sim
