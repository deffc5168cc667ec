/*
 * Answers a byte stream as a conventional panel would and spoils chosen replies on request.
 * Receive cuts the stream into frames, checks each packet, records it, and then lets withheld
 * replies, queued faults and the request handlers decide what is written back. The handlers work
 * on two memory banks and a session flag, which Initiate or an answered call back sets. Public
 * methods that touch the state changing during a call take fLock, while the private helpers rely
 * on the caller holding it, since the mutex is not recursive.
 */
#include "sim/SimConvPanel.h"

#include <QMutexLocker>

namespace sim {

namespace {

constexpr uint8_t kFlag = 0x7E;
constexpr uint8_t kEscape = 0x7D;
constexpr char kRefused = 2;
constexpr char kResend = 1;
constexpr char kWrongPasscode = 3;
constexpr uint16_t kKROPasscodeAt = 112;
constexpr uint16_t kSecondPasscodeAt = 149;
// Noise of the Garbage fault: no flag among it.
const QByteArray kNoise = QByteArray::fromHex("00 11 7C 55 AA 5D 5E FF");

QByteArray Nak(char code)
{
    return QByteArray("\xff", 1) + code;
}

} // namespace

uint16_t SimConvCrc(const QByteArray &Bytes)
{
    // Polynomial x^16 + x^12 + x^5 + 1, register starting at zero, most significant bit first.
    unsigned reg = 0;
    for (const char c : Bytes) {
        for (int bit = 7; bit >= 0; --bit) {
            const bool in = (uint8_t(c) >> bit) & 1;
            const bool top = (reg >> 15) & 1;
            reg = (reg << 1) & 0xFFFF;
            if (in != top)
                reg ^= 0x1021;
        }
    }
    return uint16_t(reg);
}

// Only 7D 5D and 7D 5E are valid pairs; an escape followed by anything else becomes 00, and one at
// the very end is dropped. Either way the damage is left for the length and CRC checks in Receive
// to find.
QByteArray SimConvUnescape(const QByteArray &Bytes)
{
    QByteArray out;
    for (qsizetype i = 0; i < Bytes.size(); ++i) {
        if (uint8_t(Bytes[i]) != kEscape) {
            out.append(Bytes[i]);
            continue;
        }
        if (++i >= Bytes.size())
            break;
        out.append(Bytes[i] == 0x5D ? char(0x7D) : Bytes[i] == 0x5E ? char(0x7E) : '\0');
    }
    return out;
}

QByteArray SimConvFrame(const QByteArray &Payload, uint16_t CrcXor)
{
    QByteArray packet;
    // The length counts itself and the two CRC bytes, so the two-byte payload FF 02 gives 05. It
    // is one byte, which limits a payload to 252 bytes. The CRC covers it too, and escaping comes
    // afterwards.
    packet.append(char(Payload.size() + 3));
    packet.append(Payload);
    const uint16_t crc = SimConvCrc(packet) ^ CrcXor;
    packet.append(char(crc >> 8));
    packet.append(char(crc & 0xFF));
    QByteArray frame(1, char(kFlag));
    for (const char c : packet) {
        if (uint8_t(c) == kFlag || uint8_t(c) == kEscape) {
            frame.append(char(kEscape));
            frame.append(char(uint8_t(c) ^ 0x20));
        } else {
            frame.append(c);
        }
    }
    frame.append(char(kFlag));
    return frame;
}

QString ConvFaultName(const TConvFault &f)
{
    // Indexed by the enum's value, so the names must stay in the order of TConvFaultKind.
    static const char *names[] = {"BadCrc",       "Silence",     "Delay",   "Nak",  "Truncated", "WrongLength",
                                  "EchoMismatch", "DroppedLine", "Garbage", "Late", "Held"};
    QString name = QString::fromLatin1(names[int(f.Kind)]);
    if (f.Kind == TConvFaultKind::Delay || f.Kind == TConvFaultKind::Nak || f.Kind == TConvFaultKind::Late
        || f.Kind == TConvFaultKind::Held)
        name += QStringLiteral("(%1)").arg(f.Param);
    return name;
}

TConvPanelSim::TConvPanelSim(TConvPanelConfig Config)
    : fConfig(std::move(Config)), fBank0(kBank0Size, '\0'), fBank1(kBank1Size, '\0')
{
    fClock.start();
    // The passcode lives in the dialer's memory, packed as it travels.
    QString code = fConfig.Passcode;
    while (code.size() < 8)
        code.append(QLatin1Char('0'));
    // A character that is not a hexadecimal digit counts as 0.
    const auto digit = [](QChar c) {
        bool ok = false;
        const int d = QString(c).toInt(&ok, 16);
        return ok ? d : 0;
    };
    QByteArray packed;
    // The first digit of each pair goes into the low half of the byte: "1234" is padded to
    // "12340000" and packed as 21 43 00 00. Characters past the eighth are ignored.
    for (int i = 0; i + 1 < 8; i += 2)
        packed.append(char(digit(code[i]) | digit(code[i + 1]) << 4));
    fBank1.replace(PasscodeAddress(), 4, packed);
}

uint16_t TConvPanelSim::PasscodeAddress() const
{
    return fConfig.DialerVersion[0] < 2 ? kKROPasscodeAt : kSecondPasscodeAt;
}

void TConvPanelSim::AddFault(TConvFault Fault)
{
    QMutexLocker lock(&fLock);
    fFaults.push_back(Fault);
}

void TConvPanelSim::ClearFaults()
{
    QMutexLocker lock(&fLock);
    fFaults.clear();
}

QByteArray TConvPanelSim::Memory(uint8_t Bank) const
{
    QMutexLocker lock(&fLock);
    return Bank == 0 ? fBank0 : fBank1;
}

void TConvPanelSim::SetMemory(uint8_t Bank, uint16_t Address, const QByteArray &Bytes)
{
    QMutexLocker lock(&fLock);
    QByteArray &bank = Bank == 0 ? fBank0 : fBank1;
    bank.replace(Address, std::min<qsizetype>(Bytes.size(), bank.size() - Address), Bytes);
}

QList<TConvWrite> TConvPanelSim::Writes() const
{
    QMutexLocker lock(&fLock);
    return fWrites;
}

QList<QByteArray> TConvPanelSim::Requests() const
{
    QMutexLocker lock(&fLock);
    return fRequests;
}

int TConvPanelSim::RequestCount() const
{
    QMutexLocker lock(&fLock);
    return int(fRequests.size());
}

QList<TConvTranscriptEntry> TConvPanelSim::Transcript() const
{
    QMutexLocker lock(&fLock);
    return fTranscript;
}

bool TConvPanelSim::InSession() const
{
    QMutexLocker lock(&fLock);
    return fSession;
}

bool TConvPanelSim::LineDead() const
{
    QMutexLocker lock(&fLock);
    return fDead;
}

void TConvPanelSim::SetConfig(const TConvPanelConfig &Config)
{
    QMutexLocker lock(&fLock);
    fConfig = Config;
}

QByteArray TConvPanelSim::StatusPayload() const
{
    QMutexLocker lock(&fLock);
    // Status takes no lock itself, because Handle also calls it while Receive holds fLock.
    return Status();
}

TConvPanelConfig TConvPanelSim::Config() const
{
    QMutexLocker lock(&fLock);
    return fConfig;
}

void TConvPanelSim::Note(bool ToPanel, const QByteArray &Bytes, const QString &What)
{
    QMutexLocker lock(&fLock);
    Log(ToPanel, Bytes, What);
}

void TConvPanelSim::Log(bool toPanel, const QByteArray &bytes, const QString &fault)
{
    fTranscript.append({fClock.elapsed(), toPanel, bytes, fault});
}

// Starts the framing afresh for a new connection. The session flag, memory, recorded requests and
// queued faults are all kept, so request numbers go on counting across calls.
void TConvPanelSim::ResetInput()
{
    QMutexLocker lock(&fLock);
    fInput.clear();
    fInside = false;
    fDead = false;        // a new call, or a line plugged in again
    fLateReplies.clear(); // no reply of the last call reaches a new one
}

bool TConvPanelSim::CallBackPending() const
{
    QMutexLocker lock(&fLock);
    return fCallBackPending;
}

void TConvPanelSim::ClearCallBack()
{
    QMutexLocker lock(&fLock);
    if (fCallBackPending)
        fSession = true; // the answered call back is the session: no initiate on it
    fCallBackPending = false;
}

bool TConvPanelSim::TakeFault(TConvFault &fault)
{
    // The current request is already in fRequests, so its number is the list's size, counted from
    // 1. The first fault in queue order that fits is used once: with faults for request 3 and for
    // "next" queued, request 1 takes the second and request 3 the first.
    const int n = int(fRequests.size());
    for (auto it = fFaults.begin(); it != fFaults.end(); ++it)
        if (it->AtRequest == 0 || it->AtRequest == n) {
            fault = *it;
            fFaults.erase(it);
            return true;
        }
    return false;
}

bool TConvPanelSim::TakeLateReply(int n, TLateReply &reply)
{
    for (qsizetype i = 0; i < fLateReplies.size(); ++i)
        if (fLateReplies[i].AtRequest == n) {
            reply = fLateReplies.takeAt(i);
            return true;
        }
    return false;
}

QByteArray &TConvPanelSim::Bank(uint8_t bank)
{
    return bank == 0 ? fBank0 : fBank1;
}

TOutput TConvPanelSim::Receive(const QByteArray &Bytes)
{
    QMutexLocker lock(&fLock);
    TOutput out;
    if (fDead) {
        Log(true, Bytes, QStringLiteral("dead line"));
        return out;
    }
    // Whole frames are collected first and answered afterwards. An unfinished one stays in fInput
    // with fInside set, so a frame may arrive split over several deliveries.
    QList<QByteArray> frames;
    for (const char c : Bytes) {
        if (!fInside) {
            if (uint8_t(c) == kFlag) {
                fInput = QByteArray(1, c);
                fInside = true;
            }
            continue;
        }
        // A second flag straight after the opening one is taken as the opening again. This lets
        // the reader fall back into step when it has mistaken a closing flag for an opening one.
        if (uint8_t(c) == kFlag && fInput.size() == 1)
            continue;
        fInput.append(c);
        if (uint8_t(c) == kFlag) {
            frames.append(fInput);
            fInput.clear();
            fInside = false;
        } else if (fInput.size() > 600) {
            // A packet is at most 255 bytes, so even with every byte escaped and both flags a
            // frame has 512. Anything past 600 cannot be valid and is dropped until the next flag.
            fInput.clear();
            fInside = false;
        }
    }
    for (const QByteArray &frame : frames) {
        Log(true, frame, {});
        const QByteArray packet = SimConvUnescape(frame.mid(1, frame.size() - 2));
        // Four bytes are the least possible: length, code and two CRC bytes. The handlers depend
        // on this check when they read request[1] without testing the size.
        const bool sized = packet.size() >= 4 && uint8_t(packet[0]) == packet.size();
        const bool checked =
            sized
            && SimConvCrc(packet.left(packet.size() - 2))
                   == uint16_t(uint8_t(packet[packet.size() - 2]) << 8 | uint8_t(packet[packet.size() - 1]));
        // A packet that fails the check is not added to fRequests, so it does not advance the
        // numbering that faults and withheld replies go by.
        if (!checked) {
            const QByteArray reply = SimConvFrame(Nak(kResend));
            Log(false, reply, QStringLiteral("bad request"));
            out.Writes.append({0, reply});
            continue;
        }
        const QByteArray request = packet.left(packet.size() - 2);
        fRequests.append(request);
        const int n = int(fRequests.size());
        // An empty Frame means that no withheld reply is due. A real one is never empty, as it
        // holds at least a flag.
        TLateReply late{0, {}};
        if (TakeLateReply(n, late) && late.Before) {
            // The reply withheld crosses this request: it goes out first, this one's reply after it.
            Log(false, late.Frame, QStringLiteral("held reply"));
            out.Writes.append({0, late.Frame});
        } else if (!late.Frame.isEmpty()) {
            // The request is taken, and its reply lost; the reply withheld goes out in its place.
            bool echoed = false;
            // The handler still runs for its effects, such as a memory write or the end of the
            // session. TakeFault is not reached on this path, so a queued fault waits for a later
            // request.
            if (uint8_t(request[1]) == 0x83)
                WriteMemory(request, echoed);
            else
                Handle(request);
            Log(false, late.Frame, QStringLiteral("late reply"));
            out.Writes.append({0, late.Frame});
            continue;
        }
        TConvFault fault{TConvFaultKind::Silence};
        const bool faulty = TakeFault(fault);
        const QString faultName = faulty ? ConvFaultName(fault) : QString();
        // Decided before the handler runs, so a refused request changes neither memory nor
        // session. The same holds for a dropped line below.
        if (faulty && fault.Kind == TConvFaultKind::Nak) {
            const QByteArray reply = SimConvFrame(Nak(char(fault.Param)));
            Log(false, reply, faultName);
            out.Writes.append({0, reply});
            continue;
        }
        if (faulty && fault.Kind == TConvFaultKind::DroppedLine) {
            Log(false, {}, faultName);
            out.DropLine = true;
            // From here Receive only logs what arrives, until ResetInput revives the line. Other
            // frames of the same delivery go unanswered.
            fDead = true;
            break;
        }
        bool echoed = false;
        const uint8_t code = uint8_t(request[1]);
        const QByteArray payload = code == 0x83 ? WriteMemory(request, echoed) : Handle(request);
        if (payload.isEmpty())
            continue;
        // Tested after the handler has run: the request took effect and only its reply is lost, so
        // a write that is sent again is stored and recorded twice.
        if (faulty && fault.Kind == TConvFaultKind::Silence) {
            Log(false, {}, faultName);
            continue;
        }
        QByteArray body = payload;
        // Changed before framing, so the CRC is right and only the echoed data differs. Only an
        // accepted bank 0 write sets echoed; on any other reply the fault is used up without
        // effect.
        if (faulty && fault.Kind == TConvFaultKind::EchoMismatch && echoed)
            body[0] = char(body[0] ^ 0x01);
        QByteArray reply = SimConvFrame(body, faulty && fault.Kind == TConvFaultKind::BadCrc ? 0x0001 : 0);
        // Changes the length after the CRC was computed, so neither fits any more: a status
        // reply's 34 (0x22) becomes 35. If the length was escaped, the escape byte is overwritten
        // instead.
        if (faulty && fault.Kind == TConvFaultKind::WrongLength)
            reply[1] = char(uint8_t(reply[1]) == 0x7D ? 0x04 : uint8_t(reply[1]) + 1);
        // Keeps the first half, rounded down, and closes it with a flag: a 7-byte frame becomes 3
        // bytes and the flag.
        if (faulty && fault.Kind == TConvFaultKind::Truncated)
            reply = reply.left(reply.size() / 2) + char(kFlag);
        if (faulty && fault.Kind == TConvFaultKind::Garbage)
            reply.prepend(kNoise);
        if (faulty && (fault.Kind == TConvFaultKind::Late || fault.Kind == TConvFaultKind::Held)) {
            // The reply is due at least one request later: withheld at request 4, it goes out at
            // request 5 with Param 0 or 1, and at request 6 with Param 2.
            fLateReplies.append({n + std::max(1, fault.Param), reply, fault.Kind == TConvFaultKind::Held});
            Log(false, {}, faultName);
            continue;
        }
        const int delay = faulty && fault.Kind == TConvFaultKind::Delay ? fault.Param : 0;
        Log(false, reply, faultName);
        out.Writes.append({delay, reply});
        if (code == 0x85 && fConfig.HangsUpAfterTerminate) {
            out.DropLine = true; // after its reply
            break;
        }
    }
    return out;
}

// The request still has its length byte at index 0 but no CRC, so the code is at 1 and arguments
// start at 2. Code 0x83 is not handled here, because Receive needs the echoed flag from
// WriteMemory.
QByteArray TConvPanelSim::Handle(const QByteArray &request)
{
    const uint8_t code = uint8_t(request[1]);
    switch (code) {
    case 0x81: return Status();
    case 0x82:
        if (!fSession || request.size() < 4)
            return Nak(kRefused);
        return History(uint8_t(request[3]));
    case 0x84: return ReadMemory(request);
    case 0x85: fSession = false; return QByteArray(1, '\0');
    case 0x86: return Initiate(request);
    default: // the walk test (0x90) and unknown codes
        return Nak(kRefused);
    }
}

QByteArray TConvPanelSim::Initiate(const QByteArray &request)
{
    const QByteArray packed = request.mid(2);
    // Compares with bank 1 rather than fConfig.Passcode, so writing these four bytes changes the
    // passcode. A request with more or fewer than four bytes cannot match.
    if (packed != fBank1.mid(PasscodeAddress(), 4))
        return Nak(kWrongPasscode);
    // fCallBackDone is never cleared, so only the first accepted initiate asks for a call back;
    // later ones open the session directly.
    if (fConfig.CallBack && !fCallBackDone) {
        fCallBackDone = true;
        fCallBackPending = true;
        fSession = false;
        return QByteArray::fromHex("00 02");
    }
    fSession = true;
    return QByteArray::fromHex("00 01");
}

QByteArray TConvPanelSim::Status() const
{
    QByteArray s;
    s.append(char(fConfig.TypeCode));
    for (const uint8_t b : fConfig.Firmware)
        s.append(char(b));
    s.append(char(fConfig.Revision));
    for (const uint8_t b : fConfig.DialerVersion)
        s.append(char(b));
    s.append(char((fConfig.Jumper ? 0x01 : 0x00) | (fConfig.Unattended ? 0x10 : 0x00)));
    // Cut or zero-padded to 22 bytes, which keeps the payload at 31 whatever the configuration
    // holds.
    s.append(fConfig.StatusBytes.left(22).leftJustified(22, '\0'));
    return s;
}

QByteArray TConvPanelSim::History(uint8_t offset) const
{
    const int count = int(fConfig.History.size());
    QByteArray reply;
    // Past the last record nothing is taken and the offset comes back unchanged. With 10 records
    // in blocks of 4, offset 8 yields two records and next offset 10, and offset 10 yields none
    // and 10 again.
    const int taken = offset < count ? std::min(fConfig.HistoryBlock, count - offset) : 0;
    reply.append(char(fConfig.RepeatHistoryOffset ? offset : uint8_t(offset + taken)));
    for (int i = 0; i < taken; ++i)
        reply.append(fConfig.History[offset + i].left(8).leftJustified(8, '\0'));
    return reply;
}

QByteArray TConvPanelSim::WriteMemory(const QByteArray &request, bool &echoed)
{
    echoed = false;
    // Six bytes are length, code, bank, two address bytes and at least one of data, so the echo is
    // never empty.
    if (request.size() < 6 || !fSession || !(fConfig.Jumper || fConfig.Unattended))
        return Nak(kRefused);
    const uint8_t bank = uint8_t(request[2]);
    const int address = uint8_t(request[3]) | uint8_t(request[4]) << 8;
    const QByteArray data = request.mid(5);
    // The bank is tested first because Bank() takes any number but 0 for bank 1. The sum is an
    // int, so an address near 65535 cannot wrap back into range.
    if (bank > 1 || address + data.size() > Bank(bank).size())
        return Nak(kRefused);
    // Replaces as many bytes as it inserts, so the bank keeps its size.
    Bank(bank).replace(address, data.size(), data);
    fWrites.append({bank, uint16_t(address), data});
    if (bank == 1)
        return QByteArray(1, '\0');
    echoed = true;
    return data + char(fConfig.RemoteModules[0]) + char(fConfig.RemoteModules[1]);
}

QByteArray TConvPanelSim::ReadMemory(const QByteArray &request)
{
    if (request.size() < 6 || !fSession)
        return Nak(kRefused);
    const uint8_t bank = uint8_t(request[2]);
    const int count = uint8_t(request[3]);
    const int address = uint8_t(request[4]) | uint8_t(request[5]) << 8;
    if (bank > 1 || address + count > Bank(bank).size())
        return Nak(kRefused);
    QByteArray data = Bank(bank).mid(address, count);
    // Allows for two module bytes, the length and the CRC whichever bank is read, so at most 250
    // bytes fit in one reply.
    if (data.size() + 2 + 3 > 255)
        return Nak(kRefused); // no reply is that long
    // The second byte is wrapped in a QByteArray so that + joins them; two plain chars would be
    // added as numbers.
    if (bank == 0)
        data += char(fConfig.RemoteModules[0]) + QByteArray(1, char(fConfig.RemoteModules[1]));
    return data;
}

} // namespace sim
