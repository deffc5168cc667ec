#pragma once
// The simulated conventional panel (KRO or PLM series): the protocol end of the conventional link,
// written from the protocol description apart from the link's code. It sits behind a transport of
// TPanelServer: a pseudo-terminal at 9600 baud, or the simulated Hayes modem at 2400 (call back
// too). Every method is safe to call from any thread (one lock).
//
// What it does (packets: length, then request code and arguments; replies: length and payload):
//  - a frame that does not check (size or CRC) is answered with NAK 1 (send it again);
//  - initiate (0x86): the packed passcode against the four bytes at the passcode address of bank 1
//    (112, or 149 with a second-series dialer); accepted: 00 01 (00 02 once when a call back is
//    asked for; the session opens when the modem answers the call), refused: NAK 3;
//  - status (0x81): type code, firmware, revision, dialer version, jumper/unattended byte, zone, NAC
//    and system status bytes (31 bytes);
//  - write memory (0x83): bank 0 stores the data and answers it as taken with the two remote-module
//    bytes; bank 1 stores and answers 00; refused with NAK 05 FF 02 (no session, no program jumper
//    nor unattended download, outside the memory);
//  - read memory (0x84): bank 0 the bytes and the two remote-module bytes, bank 1 the bytes;
//  - event history (0x82): the next offset and up to HistoryBlock records from the offset asked;
//  - terminate (0x85): 00, the session ends (and, with HangsUpAfterTerminate, the call);
//  - walk test (0x90) and any other code: NAK 05 FF 02.
// Faults are taken by the reply they spoil (TConvFault); a late reply (Late) replaces the reply to
// a later request, which is lost; a held reply (Held) goes out just before the reply to a later
// request.
#include "sim/SimFarEnd.h"

#include <QElapsedTimer>
#include <QMutex>

#include <array>
#include <cstdint>
#include <deque>

namespace sim {

enum class TConvFaultKind {
    BadCrc,
    Silence,
    Delay,
    Nak,
    Truncated,
    WrongLength,
    EchoMismatch,
    DroppedLine,
    Garbage,
    // The reply is withheld and goes out in place of the reply to the Param-th request after it
    // (default 1), which is lost: a reply that comes after the link's time-out and resend.
    Late,
    // The reply is withheld and goes out just before the reply to the Param-th request after it
    // (default 1): a reply that crosses the next request on the line.
    Held
};

struct TConvFault
{
    TConvFaultKind Kind;
    int Param = 0;     // Delay: ms; Nak: the code; Late, Held: the requests until the reply goes out
    int AtRequest = 0; // 0: the next reply; n: the reply to the n-th request received (from 1)
};
QString ConvFaultName(const TConvFault &Fault);

struct TConvPanelConfig
{
    QString Passcode = QStringLiteral("1234");
    uint8_t TypeCode = 10; // KROC
    std::array<uint8_t, 3> Firmware{1, 2, 3};
    uint8_t Revision = 4;
    std::array<uint8_t, 3> DialerVersion{1, 0, 5}; // first byte below 2: the KRO series' own dialer
    bool Jumper = true;
    bool Unattended = false;
    bool CallBack = false; // the first accepted initiate asks for a call back
    std::array<uint8_t, 2> RemoteModules{0x00, 0x00};
    QByteArray StatusBytes = QByteArray(22, '\0'); // 15 zones, 4 NACs, 3 system bytes
    QList<QByteArray> History;                     // 8-byte records, oldest first
    int HistoryBlock = 4;                          // records in one history reply
    bool RepeatHistoryOffset = false;              // every history reply names its own offset again
    // Behind the modem: the panel ends the call once it has answered the terminate (its dialer goes
    // on-hook as its session ends), so that the modem is idle for the next call also where the
    // terminal's hang-up cannot reach it (a pseudo-terminal carries no DTR).
    bool HangsUpAfterTerminate = false;
};

struct TConvTranscriptEntry
{
    qint64 TimeMs;
    bool ToPanel;
    QByteArray Bytes;
    QString Fault; // empty: none
};

// One write the panel took: bank, address, data.
struct TConvWrite
{
    uint8_t Bank;
    uint16_t Address;
    QByteArray Data;
};

class TConvPanelSim final : public TFarEnd
{
public:
    static constexpr int kBank0Size = 64;
    static constexpr int kBank1Size = 1024;

    explicit TConvPanelSim(TConvPanelConfig Config = {});

    // ---- Test side ----
    void AddFault(TConvFault Fault);
    void ClearFaults();
    QByteArray Memory(uint8_t Bank) const;
    void SetMemory(uint8_t Bank, uint16_t Address, const QByteArray &Bytes);
    QList<TConvWrite> Writes() const;
    // Every request received whole and checked, as packets (length byte first), in order.
    QList<QByteArray> Requests() const;
    int RequestCount() const;
    QList<TConvTranscriptEntry> Transcript() const;
    bool InSession() const;
    bool LineDead() const;
    void SetConfig(const TConvPanelConfig &Config);
    TConvPanelConfig Config() const;
    // The passcode address of the panel's dialer.
    uint16_t PasscodeAddress() const;
    // The payload of its status reply now.
    QByteArray StatusPayload() const;

    // ---- Transport side ----
    TOutput Receive(const QByteArray &Bytes) override;
    void Note(bool ToPanel, const QByteArray &Bytes, const QString &What = {}) override;
    void ResetInput() override;
    bool CallBackPending() const override;
    void ClearCallBack() override;

private:
    QByteArray Handle(const QByteArray &packet);
    QByteArray Status() const;
    QByteArray History(uint8_t offset) const;
    QByteArray WriteMemory(const QByteArray &packet, bool &echoed);
    QByteArray ReadMemory(const QByteArray &packet);
    QByteArray Initiate(const QByteArray &packet);
    bool TakeFault(TConvFault &fault);
    struct TLateReply
    {
        int AtRequest; // goes out in place of (or, Before, just before) the reply to this request
        QByteArray Frame;
        bool Before = false;
    };
    // The reply withheld for request n, if one is due now (it is then forgotten).
    bool TakeLateReply(int n, TLateReply &reply);
    QByteArray &Bank(uint8_t bank);
    void Log(bool toPanel, const QByteArray &bytes, const QString &fault);

    mutable QMutex fLock;
    TConvPanelConfig fConfig;
    QElapsedTimer fClock;
    std::deque<TConvFault> fFaults;
    QList<TLateReply> fLateReplies;
    QByteArray fBank0;
    QByteArray fBank1;
    QList<TConvWrite> fWrites;
    QList<QByteArray> fRequests;
    QList<TConvTranscriptEntry> fTranscript;
    QByteArray fInput;
    bool fInside = false;
    bool fSession = false;
    bool fCallBackPending = false;
    bool fCallBackDone = false;
    bool fDead = false;
};

// The simulated panel's own codec, written apart from the link's: CRC-16/XMODEM bit by bit, the
// escaping of 0x7D and 0x7E, frames.
uint16_t SimConvCrc(const QByteArray &Bytes);
QByteArray SimConvFrame(const QByteArray &Payload, uint16_t CrcXor = 0); // Payload: the reply payload
QByteArray SimConvUnescape(const QByteArray &Bytes);

} // namespace sim
