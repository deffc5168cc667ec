/*
 * Plays the panel's end of the link: received bytes go in through Receive and the writes to send
 * come out. Split cuts the bytes into requests, Handle acts on each one and makes a plain reply,
 * and Receive then applies at most one queued fault before enciphering, framing and timing it. The
 * session key set or cleared in Handle decides how later requests are cut and how replies travel.
 * The public methods here take the one lock, while the private helpers expect it to be held
 * already.
 */
#include "sim/SimPanel.h"

#include "sim/SimCodec.h"

#include "foundation/Crypto.h"

#include <algorithm>
#include <optional>

namespace sim {

namespace {

// The status record: 65 bytes, 49 in the old layout below database version 18.
constexpr int kStatusReplyBytes = 65;
constexpr int kOldStatusReplyBytes = 49;

// The body is 0xFF and the code, behind the two length bytes and the tag: 5 bytes in all. The
// block faults recognise a NAK by this two-byte body.
QByteArray Nak(uint8_t tag, uint8_t code)
{
    return Datagram(tag, QByteArray("\xff", 1) + char(code));
}

// The replies whose length the chains check: configuration blocks (132) but the device records of
// loops 1-4 (whose rest is the device's byte pool), internal-point ranges (159) and valid device
// lists (156). A dialer block (132 kind 1) may run long: its rest is the dialer's byte pool.
bool LengthChecked(const TFault &fault, uint8_t command, const QByteArray &args)
{
    // Both argument bytes are read below, hence the size test. For kind 2, loop 0 counts as
    // checked and loops 1-4 do not: arguments starting 02 00 pass, 02 03 do not.
    if (fault.Kind != TFaultKind::ShortBlock && fault.Kind != TFaultKind::LongBlock)
        return false;
    if (command == 156 || command == 159)
        return true;
    if (command != 132 || args.size() < 2)
        return false;
    if (args[0] == 1)
        return fault.Kind == TFaultKind::ShortBlock;
    return args[0] != 2 || args[1] == 0;
}

bool IsBlockFault(const TFault &fault)
{
    return fault.Kind == TFaultKind::ShortBlock || fault.Kind == TFaultKind::LongBlock;
}

// The access code as the link packs it: padded with "0" to 8, two digits a byte, low nibble first.
QByteArray PackCode(QString code)
{
    // The code "8695" becomes "86950000" and packs to 68 59 00 00. A character that is not a
    // hexadecimal digit counts as 0.
    while (code.size() < 8)
        code.append(QLatin1Char('0'));
    auto digit = [](QChar c) {
        bool ok = false;
        const int d = QString(c).toInt(&ok, 16);
        return ok ? d : 0;
    };
    QByteArray out;
    for (int i = 0; i + 1 < code.size(); i += 2)
        out.append(char(digit(code[i]) | digit(code[i + 1]) << 4));
    return out;
}

} // namespace

QString FaultName(const TFault &f)
{
    // Indexed by the enum value, so the names must stay in the order of TFaultKind, and a new kind
    // needs its name at the same place.
    static const char *names[] = {"BadCrc",   "Silence",     "Delay",       "Nak",     "Truncated",
                                  "StaleTag", "WrongLength", "DroppedLine", "Garbage", "Split",
                                  "Coalesce", "ShortBlock",  "LongBlock"};
    QString name = QString::fromLatin1(names[int(f.Kind)]);
    if (f.Kind == TFaultKind::Delay || f.Kind == TFaultKind::Nak || f.Kind == TFaultKind::Split)
        name += QStringLiteral("(%1)").arg(f.Param);
    return name;
}

TPanel::TPanel(TPanelConfig Config, TWire Wire) : fConfig(std::move(Config)), fWire(Wire)
{
    // Transcript times count from here, in milliseconds.
    fClock.start();
}

void TPanel::SetReplyDelay(int DelayMs)
{
    QMutexLocker lock(&fLock);
    fConfig.ReplyDelayMs = DelayMs;
}

void TPanel::SetDropReplies(bool Drop)
{
    QMutexLocker lock(&fLock);
    fDropReplies = Drop;
}

void TPanel::SetLateFrom(int FromRequest, int DelayMs)
{
    QMutexLocker lock(&fLock);
    // Request numbers start at 1, so the next one is the count plus one: after 5 requests, 0 means
    // the 6th. Note that only well-formed requests are counted.
    fLateFrom = FromRequest > 0 ? FromRequest : int(fRequests.size()) + 1;
    fLateMs = DelayMs;
}

void TPanel::SetTagShift(int Shift, int FromRequest)
{
    QMutexLocker lock(&fLock);
    fShiftFrom = FromRequest > 0 ? FromRequest : int(fRequests.size()) + 1;
    fTagShift = Shift;
}

void TPanel::SetTerminateReply(const QByteArray &Body)
{
    QMutexLocker lock(&fLock);
    fTerminate = TTerminate::Body;
    fTerminateBody = Body;
}

void TPanel::SetTerminateSilent()
{
    QMutexLocker lock(&fLock);
    fTerminate = TTerminate::Silent;
}

void TPanel::ResetTerminateReply()
{
    QMutexLocker lock(&fLock);
    fTerminate = TTerminate::Usual;
}

void TPanel::AddFault(TFault Fault)
{
    QMutexLocker lock(&fLock);
    fFaults.push_back(Fault);
}

void TPanel::ClearFaults()
{
    QMutexLocker lock(&fLock);
    fFaults.clear();
}

void TPanel::SetReply(uint8_t Command, const QByteArray &Reply)
{
    QMutexLocker lock(&fLock);
    // Stays in force for every later request with the command, unlike a queued reply, which is
    // used once.
    fReplies[Command] = Reply;
}

void TPanel::SetBlock(uint8_t Kind, uint8_t Loop, uint16_t Id, const QByteArray &Block)
{
    QMutexLocker lock(&fLock);
    fContent.Blocks[{Kind, Loop, Id}] = Block;
}

QByteArray TPanel::Block(uint8_t Kind, uint8_t Loop, uint16_t Id) const
{
    QMutexLocker lock(&fLock);
    const auto it = fContent.Blocks.find({Kind, Loop, Id});
    // An empty result means either no block under the key or an empty one.
    return it == fContent.Blocks.end() ? QByteArray() : it->second;
}

QList<TTranscriptEntry> TPanel::Transcript() const
{
    QMutexLocker lock(&fLock);
    return fTranscript;
}

QList<QByteArray> TPanel::Requests() const
{
    QMutexLocker lock(&fLock);
    return fRequests;
}

int TPanel::RequestCount() const
{
    QMutexLocker lock(&fLock);
    return int(fRequests.size());
}

int TPanel::BlockFaultsServed() const
{
    QMutexLocker lock(&fLock);
    return fBlockFaultsServed;
}

// aServedBefore is an earlier BlockFaultsServed value. It works as a start index because the
// counter and the list of requests grow together.
int TPanel::BlockFaultsStanding(int aServedBefore) const
{
    QMutexLocker lock(&fLock);
    int standing = 0;
    for (qsizetype i = aServedBefore; i < fBlockFaultRequests.size(); ++i) {
        const int at = fBlockFaultRequests[i];
        // The length and tag are left out of the comparison, so a repeat sent under a new tag
        // still matches. If the request at index 11 was changed and the same command and arguments
        // stand at index 13, the fault is not standing.
        const QByteArray asked = fRequests[at].mid(3);
        bool askedAgain = false;
        for (qsizetype later = at + 1; later < fRequests.size() && !askedAgain; ++later)
            askedAgain = fRequests[later].mid(3) == asked;
        standing += askedAgain ? 0 : 1;
    }
    return standing;
}

bool TPanel::SessionEncrypted() const
{
    QMutexLocker lock(&fLock);
    return !fSessionKey.isEmpty();
}

bool TPanel::CallBackPending() const
{
    QMutexLocker lock(&fLock);
    return fCallBackPending;
}

void TPanel::ClearCallBack()
{
    QMutexLocker lock(&fLock);
    fCallBackPending = false;
}

TPanelConfig TPanel::Config() const
{
    QMutexLocker lock(&fLock);
    return fConfig;
}

void TPanel::ResetInput()
{
    QMutexLocker lock(&fLock);
    fInput.clear();
}

bool TPanel::LineDead() const
{
    QMutexLocker lock(&fLock);
    return fDead;
}

// For callers outside the class. Code that already holds fLock must use Log, because the mutex is
// not recursive and locking it twice would hang.
void TPanel::Note(bool ToPanel, const QByteArray &Bytes, const QString &What)
{
    QMutexLocker lock(&fLock);
    Log(ToPanel, Bytes, What);
}

void TPanel::Log(bool toPanel, const QByteArray &bytes, const QString &fault)
{
    fTranscript.append({fClock.elapsed(), toPanel, bytes, fault});
}

QByteArray TPanel::Decipher(const QByteArray &cipher) const
{
    // The cipher call takes its input as hexadecimal text, like the key, and its result is used as
    // raw bytes.
    return AES256DecryptHex(cipher.toHex(), fSessionKey);
}

QByteArray TPanel::Encipher(const QByteArray &plain) const
{
    return AES256EncryptHex(plain.toHex(), fSessionKey);
}

// The initiate and terminate requests travel plain even in an enciphered session.
bool TPanel::LooksPlainSessionControl(const QByteArray &payload) const
{
    // The length must match the whole payload as well as the command, since enciphered bytes can
    // hold any value at the command's place.
    if (payload.size() < 4 || LengthOf(payload) != payload.size())
        return false;
    const uint8_t command = uint8_t(payload[3]);
    return command == 133 || command == 134 || command == 135;
}

// Returns the complete requests and keeps an unfinished one in fInput, so a request may arrive
// over several calls. The results are still as they came over the wire, framed or enciphered.
QList<QByteArray> TPanel::Split(const QByteArray &bytes)
{
    fInput.append(bytes);
    QList<QByteArray> requests;
    if (fWire == TWire::Framed) {
        // Frames: bytes outside 0x7E … 0x7C are dropped.
        for (;;) {
            const int start = int(fInput.indexOf('\x7e'));
            if (start < 0) {
                fInput.clear();
                break;
            }
            const int end = int(fInput.indexOf('\x7c', start));
            if (end < 0) {
                // The frame has begun but not ended: what precedes it goes, and the rest waits for
                // more bytes.
                fInput.remove(0, start);
                break;
            }
            requests.append(fInput.mid(start, end - start + 1));
            fInput.remove(0, end + 1);
        }
        return requests;
    }
    // TCP/IP: length-delimited datagrams, enciphered ones in whole blocks.
    for (;;) {
        if (fInput.size() < 2)
            break;
        // The candidate is cut to its own length first, so that a request following it in the
        // buffer does not spoil the size comparison.
        if (!fSessionKey.isEmpty() && !LooksPlainSessionControl(fInput.left(LengthOf(fInput)))) {
            if (fInput.size() < 16)
                break;
            // The length sits inside the cipher text, so the first 16-byte block is deciphered
            // alone to learn how much to wait for. The total is rounded up to whole blocks: a
            // length of 20 takes 32 bytes from the wire, and 16 takes 16.
            const int length = LengthOf(Decipher(fInput.left(16)));
            const int wire = (length + 15) / 16 * 16;
            if (length < 3) {
                fInput.clear();
                break;
            }
            if (fInput.size() < wire)
                break;
            requests.append(fInput.left(wire));
            fInput.remove(0, wire);
            continue;
        }
        const int length = LengthOf(fInput);
        // A datagram has at least its two length bytes and the tag. A smaller value gives no
        // boundary to go on from, so the buffer is emptied; a length of 0 would also remove
        // nothing and loop forever.
        if (length < 3) {
            fInput.clear();
            break;
        }
        if (fInput.size() < length)
            break;
        requests.append(fInput.left(length));
        fInput.remove(0, length);
    }
    return requests;
}

TOutput TPanel::Receive(const QByteArray &Bytes)
{
    QMutexLocker lock(&fLock);
    TOutput out;
    if (fDead)
        return out;
    for (const QByteArray &wire : Split(Bytes)) {
        QByteArray payload = wire;
        if (fWire == TWire::Framed) {
            bool ok = false;
            payload = Unframe(wire, ok);
            // A bad frame is logged but gets no reply and no request number, so it does not shift
            // the faults aimed at later requests.
            if (!ok) {
                Log(true, wire, QStringLiteral("bad request"));
                continue;
            }
        }
        const bool cipher = !fSessionKey.isEmpty() && !LooksPlainSessionControl(payload);
        const QByteArray request = cipher ? Decipher(payload) : payload;
        // The transcript keeps the wire bytes, while fRequests keeps the deciphered datagram.
        Log(true, wire, QString());
        if (request.size() < 4 || LengthOf(request) != request.size())
            continue;
        fRequests.append(request);
        const int number = int(fRequests.size());

        // The fault for this reply: one aimed at this request, else the next general one.
        std::optional<TFault> fault;
        // A picked fault is erased at once, so it is spent even if the reply is then withheld.
        auto pick = [&](auto match) {
            const auto it = std::find_if(fFaults.begin(), fFaults.end(), match);
            if (it == fFaults.end())
                return false;
            fault = *it;
            fFaults.erase(it);
            return true;
        };
        // A block fault waits for the first reply at or after its request whose length is checked.
        const auto fits = [&](const TFault &f) {
            return !IsBlockFault(f) || LengthChecked(f, uint8_t(request[3]), request.mid(4));
        };
        // A fault aimed at this very request goes first, then a block fault still waiting, then a
        // general one. A ShortBlock for request 5, when that is a status request, stays queued and
        // is served at request 6 if that reads a receiver block.
        if (!pick([&](const TFault &f) { return f.AtRequest == number && fits(f); })
            && !pick([&](const TFault &f) { return IsBlockFault(f) && f.AtRequest < number && fits(f); }))
            pick([&](const TFault &f) { return f.AtRequest == 0 && fits(f); });

        uint8_t command = 0;
        // The request is carried out before any fault is applied, so faults alter the reply but
        // not what the panel stored.
        QByteArray reply = Handle(request, command);
        const uint8_t tag = uint8_t(request[2]);
        // Handle has already run, so the session is over even though nothing is sent.
        if (command == 133 && fTerminate == TTerminate::Silent) {
            Log(false, {}, QStringLiteral("terminate not answered"));
            continue;
        }
        if (command == 133 && fTerminate == TTerminate::Body)
            reply = Reply(tag, fTerminateBody);
        // The sum wraps in one byte: tag 255 with a shift of 1 gives 0. The faults below that
        // write a tag start from the request's own and so override the shift.
        if (fTagShift != 0 && number >= fShiftFrom && reply.size() >= 3)
            reply[2] = char(tag + fTagShift);
        // Taken after Handle, which may have just set or cleared the key. The reply that opens an
        // enciphered session must still go plain, hence the test on the command too.
        const bool plainReply = fSessionKey.isEmpty() || command == 133 || command == 134 || command == 135;
        const QString faultName = fault ? FaultName(*fault) : QString();
        if (fault) {
            switch (fault->Kind) {
            case TFaultKind::Nak: reply = Nak(tag, uint8_t(fault->Param)); break;
            case TFaultKind::StaleTag: reply[2] = char(tag - 1); break;
            case TFaultKind::ShortBlock:
            case TFaultKind::LongBlock: {
                QByteArray body = reply.mid(3);
                // A NAK keeps its length, since cutting it would turn a refusal into something
                // else. The fault is spent but not counted as served.
                const bool nak = body.size() == 2 && uint8_t(body[0]) == 0xFF;
                if (!nak && body.size() > 1) {
                    // Datagram writes a new length, so only the body is wrong: a body of 40 bytes
                    // goes out as 39 or 41 under a matching length. A one-byte body is left alone,
                    // as cutting it would leave nothing.
                    body = fault->Kind == TFaultKind::ShortBlock ? body.chopped(1) : body + '\0';
                    reply = Datagram(tag, body);
                    ++fBlockFaultsServed;
                    // Stored as an index from 0, while number counts from 1.
                    fBlockFaultRequests.append(number - 1);
                }
                break;
            }
            case TFaultKind::WrongLength: {
                // Plain: the length says one byte less than there is. Enciphered: more than the
                // cipher text can hold (a shorter one would be taken as the cut).
                const int wrong = plainReply ? int(reply.size()) - 1 : int(reply.size()) + 32;
                // High byte first. A plain reply of 20 bytes claims 19; an enciphered one claims
                // 52, although its cipher text is only 32 bytes long.
                reply[0] = char(wrong >> 8);
                reply[1] = char(wrong & 0xFF);
                break;
            }
            default: break;
            }
        }
        if (reply.isEmpty())
            continue;
        if (fDropReplies) {
            Log(false, {}, QStringLiteral("reply lost"));
            continue;
        }
        const QByteArray body = plainReply ? reply : Encipher(reply);
        QByteArray bytes =
            fWire == TWire::Framed ? Frame(body, fault && fault->Kind == TFaultKind::BadCrc ? 0x0101 : 0) : body;
        TOutput::TWrite write;
        write.Bytes = bytes;
        write.DelayMs = fConfig.ReplyDelayMs + (fLateMs > 0 && number >= fLateFrom ? fLateMs : 0);
        // These faults work on the finished wire bytes, after enciphering and framing; those above
        // changed the plain reply.
        if (fault) {
            switch (fault->Kind) {
            // The continue belongs to the request loop, so fLastReply still holds the reply before
            // this one.
            case TFaultKind::Silence: Log(false, {}, faultName); continue;
            case TFaultKind::DroppedLine:
                Log(false, {}, faultName);
                // Replies already collected are still returned, but later requests from the same
                // bytes are not handled. Only a framed line stays dead; with datagrams the panel
                // answers the next bytes it gets.
                out.DropLine = true;
                fDead = fWire == TWire::Framed;
                return out;
            case TFaultKind::Delay: write.DelayMs += fault->Param; break;
            case TFaultKind::Truncated: write.Bytes = bytes.left(bytes.size() / 2); break;
            case TFaultKind::Garbage:
                // Framed: bytes outside a frame, an end byte among them. TCP/IP: a length below 3.
                write.Bytes =
                    (fWire == TWire::Framed ? QByteArray::fromHex("01027c55") : QByteArray::fromHex("0001"))
                    + bytes;
                break;
            // Before the first reply fLastReply is empty, and the reply then goes out alone.
            case TFaultKind::Coalesce: write.Bytes = fLastReply + bytes; break;
            default: break;
            }
        }
        // Set after the switch, so Coalesce saw the previous reply, and set to the bytes without
        // their wire fault.
        fLastReply = bytes;
        // A piece size of 0 would not advance the loop, so such a fault sends the reply whole.
        // With a size of 5, a 12-byte reply leaves as 5, 5 and 2 bytes, each piece after the first
        // 1 ms later.
        if (fault && fault->Kind == TFaultKind::Split && fault->Param > 0) {
            for (int i = 0; i < write.Bytes.size(); i += fault->Param) {
                out.Writes.append({i == 0 ? 0 : 1, write.Bytes.mid(i, fault->Param)});
                Log(false, out.Writes.last().Bytes, faultName);
            }
            continue;
        }
        Log(false, write.Bytes, faultName);
        out.Writes.append(write);
    }
    return out;
}

// The proof is the hash of the lower-case password enciphered under a key made from the day's date
// code. Without a fixed date it changes at midnight, so a test running across it needs
// fConfig.Date.
QByteArray TPanel::ExpectedProof() const
{
    const QDate date = fConfig.Date.isValid() ? fConfig.Date : QDate::currentDate();
    const QByteArray dateCode = GetDailyDateCode(fConfig.Channel, date);
    return AES256EncryptHex(SHA512Hex(fConfig.Password.toLower().toLatin1()), SHA256Hex(dateCode));
}

QByteArray TPanel::Reply(uint8_t tag, const QByteArray &body) const
{
    return Datagram(tag, body);
}

QByteArray TPanel::Handle(const QByteArray &request, uint8_t &command)
{
    const uint8_t tag = uint8_t(request[2]);
    command = uint8_t(request[3]);
    const QByteArray args = request.mid(4);
    // A reply queued for the command, then the chains' content. The content sees every request: any
    // other request ends a run of counted reads.
    fContent.Track(command, args);
    // An emptied queue stays in the map, hence the second test. A queued reply returns before
    // Answer and the session commands, so a queued reply to 133 leaves the session key in place.
    if (auto queued = fContent.Queued.find(command); queued != fContent.Queued.end() && !queued->empty()) {
        const QByteArray reply = queued->front();
        queued->pop_front();
        return Reply(tag, reply);
    }
    // A reply set for a command (SetReply) stands for the content's, except for the blocks.
    if (command != 131 && command != 132) {
        if (const auto set = fReplies.find(command); set != fReplies.end())
            return Reply(tag, set.value());
    }
    // No answer from the content means the command is not one of the chains', and the session and
    // status commands below get their turn.
    if (const auto answer = fContent.Answer(command, args, DatabaseVersionLocked()))
        return answer->Nak ? Nak(tag, uint8_t(answer->Nak)) : Reply(tag, answer->Body);
    auto accepted = [&] {
        // The call back is asked for once in the panel's life: ClearCallBack resets only the
        // pending flag, so later initiates get 00 01.
        if (fConfig.CallBack && !fCallBackDone) {
            fCallBackDone = true;
            fCallBackPending = true;
            return Reply(tag, QByteArray::fromHex("0002"));
        }
        return Reply(tag, QByteArray::fromHex("0001"));
    };
    switch (command) {
    // The key goes before the code is compared, so even a refused plain initiate ends an
    // enciphered session. A refused 135 leaves the key as it was.
    case 134: fSessionKey.clear(); return args == PackCode(fConfig.Password) ? accepted() : Nak(tag, 3);
    case 135:
        if (!fConfig.EncipherCapable)
            return Nak(tag, 2);
        if (args != ExpectedProof())
            return Nak(tag, 3);
        {
            const QByteArray reply = accepted();
            // From the next request on, both directions use this key. It comes from the password
            // alone, not from the date code as the proof's key does.
            fSessionKey = SHA256Hex(fConfig.Password.toLower().toLatin1());
            return reply;
        }
    case 129: {
        QByteArray status(kStatusReplyBytes, '\0');
        status[0] = char(fConfig.TypeCode);
        for (int i = 0; i < 3; ++i)
            status[1 + i] = char(fConfig.Firmware[i]);
        for (int i = 0; i < 4; ++i)
            status[4 + i] = char(fConfig.DBVersion[i]);
        status[29] = char(fConfig.Brand);
        // Applied after the fixed fields, so a byte set by a test wins over them. Positions
        // outside the record are ignored.
        for (const auto &[at, value] : fStatusBytes)
            if (at >= 0 && at < status.size())
                status[at] = char(value);
        const int whole = DatabaseVersionLocked() < 18 ? kOldStatusReplyBytes : kStatusReplyBytes;
        // Version 17 sends 49 bytes and 18 sends 65, so bytes set from 49 on are cut off in the
        // old layout. A configured length beyond 65 gives the whole record.
        return Reply(tag, status.left(fConfig.StatusReplyLength < 0 ? whole : fConfig.StatusReplyLength));
    }
    case 133:
        fSessionKey.clear(); // the reply to the terminate request travels plain
        return Reply(tag, QByteArray(1, '\0'));
    default: break;
    }
    // A set reply was already returned above for other commands, so one found here is for 131 or
    // 132, when the content gave no answer.
    const auto it = fReplies.find(command);
    return it == fReplies.end() ? Nak(tag, 1) : Reply(tag, it.value());
}

} // namespace sim
