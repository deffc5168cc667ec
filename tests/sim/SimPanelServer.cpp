#include "sim/SimPanelServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QMutex>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <deque>
#include <map>
#include <utility>
#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <linux/sockios.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace sim {

namespace {

TTestTime *gTestTime = nullptr;

// Bytes waiting to be read at a descriptor, and (TCP/IP) bytes written to it not sent yet.
int Unread(int fd)
{
    int n = 0;
    return fd >= 0 && ::ioctl(fd, FIONREAD, &n) == 0 ? n : 0;
}
int NotSent(int fd)
{
    int n = 0;
    return fd >= 0 && ::ioctl(fd, SIOCOUTQNSD, &n) == 0 ? n : 0;
}

// The kernel's TCP/IP connection states (include/net/tcp_states.h) that matter here.
enum : int { kTcpEstablished = 1, kTcpSynSent = 2, kTcpSynReceived = 3 };

// What one end of a TCP/IP connection has sent and received, in bytes (its state too). The bytes
// on their way are those one end sent and the other has not received: a count of the bytes not
// acknowledged would take in those the other end holds while it delays its acknowledgement.
struct TTcpCounts
{
    int State = 0; // kTcpEstablished, ...
    quint64 Sent = 0;
    quint64 Received = 0;
};
bool TcpCounts(int fd, TTcpCounts &counts)
{
    tcp_info info{};
    socklen_t size = sizeof info;
    if (fd < 0 || ::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &size) != 0)
        return false;
    counts.State = info.tcpi_state;
    counts.Sent = info.tcpi_bytes_sent - info.tcpi_bytes_retrans;
    counts.Received = info.tcpi_bytes_received;
    return true;
}
// Something waits to be read (or accepted) at the descriptor. On a terminal, poll() first waits
// for bytes still on their way through the pseudo-terminal, which a count of queued bytes misses.
bool Readable(int fd)
{
    pollfd p{fd, POLLIN, 0};
    return fd >= 0 && ::poll(&p, 1, 0) == 1 && (p.revents & POLLIN);
}

// The descriptors of this process, each with what it refers to (a device path, "socket:[…]").
template <typename F>
void ForEachDescriptor(F f)
{
    DIR *dir = ::opendir("/proc/self/fd");
    if (!dir)
        return;
    const int own = ::dirfd(dir);
    while (const dirent *e = ::readdir(dir)) {
        bool number = false;
        const int fd = QByteArray(e->d_name).toInt(&number);
        if (!number || fd == own)
            continue;
        char target[PATH_MAX];
        const ssize_t n =
            ::readlink((QByteArrayLiteral("/proc/self/fd/") + e->d_name).constData(), target, sizeof target - 1);
        if (n > 0 && f(fd, QByteArray(target, int(n))))
            break;
    }
    ::closedir(dir);
}

// A TCP/IP connection of this process (the terminal's end) to a far end's address and port.
struct TTcpEnd
{
    quint16 LocalPort = 0;
    TTcpCounts Counts;
    int Unread = 0;
    int NotSent = 0;
};

QList<TTcpEnd> TcpEndsTo(quint32 aAddress, quint16 aPort)
{
    QList<TTcpEnd> ends;
    ForEachDescriptor([&](int fd, const QByteArray &target) {
        if (!target.startsWith("socket:"))
            return false;
        sockaddr_in peer{};
        socklen_t size = sizeof peer;
        if (::getpeername(fd, reinterpret_cast<sockaddr *>(&peer), &size) != 0 || peer.sin_family != AF_INET
            || ntohs(peer.sin_port) != aPort || ntohl(peer.sin_addr.s_addr) != aAddress)
            return false;
        sockaddr_in local{};
        size = sizeof local;
        if (::getsockname(fd, reinterpret_cast<sockaddr *>(&local), &size) != 0)
            return false;
        TTcpEnd end{ntohs(local.sin_port), {}, Unread(fd), NotSent(fd)};
        if (TcpCounts(fd, end.Counts))
            ends.append(end);
        return false;
    });
    return ends;
}

// The terminal has the device open (a descriptor of this process other than the far end's own).
bool DeviceOpen(const QString &aPath, int aExceptFd)
{
    const QByteArray path = aPath.toLocal8Bit();
    bool open = false;
    ForEachDescriptor([&](int fd, const QByteArray &target) {
        open = fd != aExceptFd && target == path;
        return open;
    });
    return open;
}

} // namespace

TTestTime *CurrentTestTime()
{
    return gTestTime;
}

void SetCurrentTestTime(TTestTime *aTime)
{
    gTestTime = aTime;
}

// Everything that lives on the far end's thread.
class TWorker : public QObject
{
public:
    TWorker(TTransport transport, std::shared_ptr<TFarEnd> panel, TModemScript script, QHostAddress listen,
            TTestTime *time)
        : fTransport(transport),
          fPanel(std::move(panel)),
          fScript(std::move(script)),
          fListen(std::move(listen)),
          fTime(time),
          fEcho(fScript.Echo)
    {}
    ~TWorker() override
    {
        delete fReadNotifier;
        delete fWriteNotifier;
        // The name goes first: once the device is closed its number may be another's.
        if (!fLinePath.isEmpty()) {
            ::unlink(QFile::encodeName(fLinePath).constData());
            ::rmdir(QFile::encodeName(QFileInfo(fLinePath).path()).constData());
        }
        if (fMaster >= 0)
            ::close(fMaster);
        if (fSlave >= 0)
            ::close(fSlave);
    }

    bool Open(QString &error)
    {
        if (fTransport == TTransport::Tcp) {
            fServer = new QTcpServer(this);
            if (!fServer->listen(fListen, 0)) {
                error = fServer->errorString();
                return false;
            }
            fTcpPort = fServer->serverPort();
            connect(fServer, &QTcpServer::newConnection, this, [this] { Accept(); });
            return true;
        }
        char name[256] = {};
        if (::openpty(&fMaster, &fSlave, name, nullptr, nullptr) != 0) {
            error = QString::fromLocal8Bit(strerror(errno));
            return false;
        }
        fDevicePath = QString::fromLocal8Bit(name);
        QByteArray folder = QFile::encodeName(QDir::tempPath() + QStringLiteral("/qelt-line-XXXXXX"));
        if (!::mkdtemp(folder.data())) {
            error = QString::fromLocal8Bit(strerror(errno));
            return false;
        }
        fLinePath = QFile::decodeName(folder) + QStringLiteral("/line");
        if (::symlink(name, QFile::encodeName(fLinePath).constData()) != 0) {
            error = QString::fromLocal8Bit(strerror(errno));
            ::rmdir(folder.constData());
            fLinePath.clear();
            return false;
        }
        // Raw both ways; the far end keeps the slave open too, so the master never sees a hang-up
        // while the link has its port closed.
        termios tio{};
        ::tcgetattr(fSlave, &tio);
        ::cfmakeraw(&tio);
        ::tcsetattr(fSlave, TCSANOW, &tio);
        ::fcntl(fMaster, F_SETFL, ::fcntl(fMaster, F_GETFL) | O_NONBLOCK);
        fReadNotifier = new QSocketNotifier(fMaster, QSocketNotifier::Read);
        connect(fReadNotifier, &QSocketNotifier::activated, this, [this] { ReadMaster(); });
        fWriteNotifier = new QSocketNotifier(fMaster, QSocketNotifier::Write);
        fWriteNotifier->setEnabled(false);
        connect(fWriteNotifier, &QSocketNotifier::activated, this, [this] { FlushMaster(); });
        return true;
    }

    // True when the terminal has read every byte the far end has written: nothing is being
    // handled or waits to be written, and the pseudo-terminal holds nothing unread. poll() on the
    // terminal's side first waits for bytes still on their way through the pseudo-terminal, which a
    // count of queued bytes (FIONREAD) would miss. From any thread.
    bool OutputRead() const
    {
        if (fHandling || fUnwritten)
            return false;
        pollfd p{fSlave, POLLIN, 0};
        return ::poll(&p, 1, 0) == 0;
    }

    // ---- A test's clock ----
    // The far end's side of the line as a test's clock looks at it (on this thread).
    struct TState
    {
        bool Quiet = true; // nothing handled, read, written or accepted here
        bool Frozen = false;
        // TCP/IP: the connections this end holds, by the port of the terminal's end.
        std::map<quint16, TTcpCounts> Held;
        // Pseudo-terminal: bytes for the terminal wait in the terminal's side.
        bool OutputUnread = false;
    };
    TState State() const
    {
        TState st;
        st.Frozen = fFrozen;
        {
            QMutexLocker lock(&fDTRLock);
            st.Quiet = fDTREdges.isEmpty();
        }
        if (fRealPending > 0)
            st.Quiet = false;
        if (fTransport == TTransport::Tcp) {
            if (fServer && fServer->isListening() && Readable(int(fServer->socketDescriptor())))
                st.Quiet = false; // a connection to accept
            for (QTcpSocket *s : fAccepted) {
                const int fd = int(s->socketDescriptor());
                if (s == fSocket && !fFrozen && (s->bytesAvailable() > 0 || Unread(fd) > 0))
                    st.Quiet = false;
                if (s->bytesToWrite() > 0 || NotSent(fd) > 0)
                    st.Quiet = false;
                TTcpCounts counts;
                if (TcpCounts(fd, counts))
                    st.Held[s->peerPort()] = counts;
            }
        } else {
            if (InputWaiting() || fUnwritten || !fPending.isEmpty())
                st.Quiet = false;
            st.OutputUnread = Readable(fSlave);
        }
        return st;
    }
    // Pseudo-terminals: bytes from the terminal wait for this end, or are being handled. From any
    // thread, without waiting for this one.
    bool Taking() const { return fHandling || InputWaiting(); }
    // Pseudo-terminals: bytes from the terminal wait unread (a frozen panel's aside). From any thread.
    bool InputWaiting() const { return fTransport != TTransport::Tcp && !fFrozen && Readable(fMaster); }
    // When the next delay on the test's clock falls due. From any thread.
    std::optional<qint64> NextDue() const
    {
        QMutexLocker lock(&fDueLock);
        std::optional<qint64> next;
        for (const TDue &d : fDue)
            if (!next || d.At < *next)
                next = d.At;
        return next;
    }
    // The test's clock ends: its delays are dropped (on this thread).
    void LeaveTestTime()
    {
        QMutexLocker lock(&fDueLock);
        fTime = nullptr;
        fDue.clear();
    }
    // Runs the delays due at now, in order (on this thread).
    void RunDue(qint64 now)
    {
        for (;;) {
            std::function<void()> run;
            {
                QMutexLocker lock(&fDueLock);
                auto next = fDue.end();
                for (auto it = fDue.begin(); it != fDue.end(); ++it)
                    if (it->At <= now
                        && (next == fDue.end() || it->At < next->At
                            || (it->At == next->At && it->Seq < next->Seq)))
                        next = it;
                if (next == fDue.end())
                    return;
                run = std::move(next->Run);
                fDue.erase(next);
            }
            run();
        }
    }

    // The far end's own descriptor of the terminal's side of a pseudo-terminal.
    int SlaveDescriptor() const { return fSlave; }

    // ---- Modem lines, from any thread ----
    void SetDTR(bool on)
    {
        const bool was = fDTR.exchange(on);
        if (was == on)
            return;
        {
            QMutexLocker lock(&fDTRLock);
            fDTREdges.append(on);
        }
        QMetaObject::invokeMethod(
            this, [this] { ApplyDTR(); }, Qt::QueuedConnection);
    }

    // ---- The panel's ends, on this thread ----
    void SetFrozen(bool frozen)
    {
        if (fFrozen == frozen)
            return;
        fFrozen = frozen;
        if (fReadNotifier)
            fReadNotifier->setEnabled(!frozen);
        if (frozen)
            return;
        // Awake: what it had ready goes first, then what came meanwhile.
        for (const QByteArray &bytes : std::exchange(fHeldOut, {}))
            WriteOut(bytes);
        if (fSocket && fSocket->bytesAvailable() > 0)
            ReadSocket(fSocket);
        if (fReadNotifier)
            ReadMaster();
    }

    void CloseLink()
    {
        if (fTransport != TTransport::Tcp)
            return;
        if (fServer)
            fServer->close();
        if (fSocket) {
            Abort(fSocket);
            fSocket = nullptr;
        }
        fHeldOut.clear();
    }

    QString fDevicePath; // the pseudo-terminal's device
    QString fLinePath;   // the name the link opens it by
    quint16 fTcpPort = 0;
    std::atomic<bool> fCarrier{false};
    std::atomic<bool> fDTR{false};
    std::atomic<int> fConnections{0};
    mutable QMutex fCommandsLock;
    QStringList fCommands;

private:
    // ---- TCP/IP ----
    void Accept()
    {
        while (QTcpSocket *s = fServer->nextPendingConnection()) {
            ++fConnections;
            fSocket = s;
            fAccepted.append(s);
            fPanel->ResetInput();
            connect(s, &QTcpSocket::readyRead, this, [this, s] { ReadSocket(s); });
        }
    }

    void ReadSocket(QTcpSocket *s)
    {
        if (s != fSocket || fFrozen)
            return; // a frozen panel leaves what comes in the socket
        const QByteArray bytes = s->readAll();
        if (fScript.LineBaud > 0) // the bytes cross a line of that rate first
            AfterLine(fRxFree, bytes.size(), [this, s, bytes] {
                if (s == fSocket)
                    Deliver(fPanel->Receive(bytes));
            });
        else
            Deliver(fPanel->Receive(bytes));
    }

    void Abort(QTcpSocket *s)
    {
        fAccepted.removeOne(s);
        s->abort();
    }

    // ---- Pseudo-terminal ----
    void ReadMaster()
    {
        if (fFrozen)
            return;
        fHandling = true;
        char buf[4096];
        for (;;) {
            const ssize_t n = ::read(fMaster, buf, sizeof buf);
            if (n <= 0)
                break;
            // A change of DTR made before these bytes were written takes effect first, as it does
            // on a real line: a terminal that hangs up and dials again must not have its dial
            // command taken for data of the call before.
            ApplyDTR();
            const QByteArray bytes(buf, int(n));
            if (fTransport == TTransport::Modem && !fDataMode)
                ModemCommandBytes(bytes);
            else if (fScript.LineBaud > 0)
                AfterLine(fRxFree, bytes.size(), [this, bytes] { Deliver(fPanel->Receive(bytes)); });
            else
                Deliver(fPanel->Receive(bytes));
        }
        fHandling = false;
    }

    void WriteOut(const QByteArray &bytes)
    {
        if (fFrozen) {
            fHeldOut.append(bytes); // a stopped process sends nothing until it runs again
            return;
        }
        if (fTransport == TTransport::Tcp) {
            if (fScript.LineBaud > 0)
                AfterLine(fTxFree, bytes.size(), [this, s = fSocket, bytes] {
                    if (s && s == fSocket)
                        fSocket->write(bytes);
                });
            else if (fSocket)
                fSocket->write(bytes);
            return;
        }
        if (fScript.LineBaud > 0 && fTransport == TTransport::Pty) {
            AfterLine(fTxFree, bytes.size(), [this, bytes] {
                fPending.append(bytes);
                FlushMaster();
            });
            return;
        }
        fUnwritten = true;
        fPending.append(bytes);
        FlushMaster();
    }

    // Runs Then once Count bytes have crossed a line of LineBaud that is free from Free on. The line
    // keeps its time in microseconds; the timer fires at the nearest millisecond, so a delivery is
    // at most half a millisecond off and the error never adds up over many.
    void AfterLine(qint64 &free, qsizetype count, std::function<void()> then)
    {
        if (!fLineClock.isValid())
            fLineClock.start();
        const qint64 now = fTime ? fTime->Now() * 1000 : fLineClock.nsecsElapsed() / 1000;
        const qint64 done = std::max(now, free) + qint64(count) * 10 * 1000000 / fScript.LineBaud;
        free = done;
        After(int((done - now + 500) / 1000), std::move(then));
    }

    void FlushMaster()
    {
        while (!fPending.isEmpty()) {
            const ssize_t n = ::write(fMaster, fPending.constData(), size_t(fPending.size()));
            if (n <= 0)
                break;
            fPending.remove(0, n);
        }
        fWriteNotifier->setEnabled(!fPending.isEmpty());
        fUnwritten = !fPending.isEmpty();
    }

    // Runs Then aMs from now: on the test's clock, else on a timer of this thread.
    void After(int aMs, std::function<void()> then)
    {
        if (fTime) {
            QMutexLocker lock(&fDueLock);
            fDue.push_back({fTime->Now() + std::max(aMs, 0), ++fDueSeq, std::move(then)});
            return;
        }
        ++fRealPending;
        QTimer::singleShot(std::max(aMs, 0), Qt::PreciseTimer, this, [this, then = std::move(then)] {
            --fRealPending;
            then();
        });
    }

    void Deliver(const TOutput &out)
    {
        int delay = 0;
        for (const TOutput::TWrite &w : out.Writes) {
            delay += w.DelayMs;
            if (delay == 0)
                WriteOut(w.Bytes);
            else
                After(delay, [this, bytes = w.Bytes] { WriteOut(bytes); });
        }
        if (out.DropLine) {
            if (fTransport == TTransport::Tcp && fSocket) {
                Abort(fSocket);
                fSocket = nullptr;
            } else if (fTransport == TTransport::Modem) {
                LoseCarrier();
                WriteOut("\r\nNO CARRIER\r\n");
            }
        }
    }

    // ---- Hayes modem ----
    void ModemCommandBytes(const QByteArray &bytes)
    {
        if (fEcho)
            WriteOut(bytes);
        for (const char c : bytes) {
            if (c != '\r') {
                fLine.append(c);
                continue;
            }
            const QString command = QString::fromLatin1(fLine).trimmed().toUpper();
            fLine.clear();
            if (!command.isEmpty())
                ModemCommand(command);
        }
    }

    void Result(const char *text)
    {
        const QByteArray line = QByteArray("\r\n") + text + "\r\n";
        fPanel->Note(false, line, QStringLiteral("modem"));
        WriteOut(line);
    }

    void ModemCommand(const QString &command)
    {
        {
            QMutexLocker lock(&fCommandsLock);
            fCommands.append(command);
        }
        fPanel->Note(true, command.toLatin1(), QStringLiteral("modem"));
        if (command.startsWith(QLatin1String("ATD"))) {
            const QString result =
                fScript.DialResults.isEmpty() ? QStringLiteral("CONNECT 2400") : fScript.DialResults.takeFirst();
            // Carrier detect is up before the terminal reads CONNECT: a terminal that looks at the
            // carrier as soon as it has connected must find it.
            if (result.startsWith(QLatin1String("CONNECT")))
                GoOnline();
            Result(result.toLatin1().constData());
        } else if (command == QLatin1String("ATA")) {
            if (fRinging || fRings > 0)
                Answer();
            else
                Result("NO CARRIER");
        } else if (command.startsWith(QLatin1String("ATS0="))) {
            fS0 = command.mid(5).toInt();
            Result("OK");
        } else if (command == QLatin1String("ATZ")) {
            fS0 = 0;
            fEcho = false;
            Result("OK");
        } else if (command.startsWith(QLatin1String("ATE"))) {
            fEcho = command.endsWith(QLatin1Char('1'));
            Result("OK");
        } else if (command.startsWith(QLatin1String("ATH"))) {
            LoseCarrier();
            Result("OK");
        } else {
            Result("OK");
        }
    }

    void GoOnline()
    {
        fPanel->ResetInput(); // a new call
        fCarrier = true;
        fDataMode = true;
    }

    void LoseCarrier()
    {
        fCarrier = false;
        fDataMode = false;
        fLine.clear();
    }

    void Answer()
    {
        StopRinging();
        fRings = 0;
        fPanel->ClearCallBack();
        GoOnline(); // carrier detect is up before the terminal reads CONNECT
        Result("CONNECT 2400");
    }

    // The changes of DTR not yet acted on, in order.
    void ApplyDTR()
    {
        QList<bool> edges;
        {
            QMutexLocker lock(&fDTRLock);
            edges.swap(fDTREdges);
        }
        // A drop already followed by a raise: the terminal closed its port and opened it again before
        // this thread came to the drop. A real modem said "NO CARRIER" at the drop, before the port
        // was opened again and its input cleared; said now, it would come after that and answer the
        // terminal's next command.
        for (qsizetype i = 0; i < edges.size(); ++i)
            DTRChanged(edges[i], edges[i] || i + 1 == edges.size());
    }

    void DTRChanged(bool on, bool saysNoCarrier = true)
    {
        if (fTransport != TTransport::Modem)
            return;
        if (!on) {
            // The terminal went away: the modem hangs up and says so, as a real one does. The
            // terminal has closed its port by then: the line waits in the terminal's input until
            // the port is opened again.
            if (fCarrier) {
                LoseCarrier();
                if (saysNoCarrier)
                    Result("NO CARRIER");
            }
            StopRinging();
            return;
        }
        // The terminal is back: a panel that asked to be called back calls now.
        if (fPanel->CallBackPending() && !fCarrier)
            StartRinging();
    }

    // The call back rings every RingIntervalMs from now until stopped.
    void StartRinging()
    {
        if (fRinging)
            return;
        fRinging = true;
        NextRing(++fRingRound);
    }
    void NextRing(int round)
    {
        After(fScript.RingIntervalMs, [this, round] {
            if (!fRinging || round != fRingRound)
                return;
            Ring();
            if (fRinging && round == fRingRound)
                NextRing(round);
        });
    }
    void StopRinging()
    {
        fRinging = false;
        ++fRingRound;
    }

public:
    // One ring of the call back; the modem answers by itself at ring S0.
    void Ring()
    {
        if (!fDTR || fCarrier) {
            StopRinging();
            return;
        }
        ++fRings;
        Result("RING");
        if (fS0 > 0 && fRings >= fS0)
            Answer();
    }

private:
    TTransport fTransport;
    std::shared_ptr<TFarEnd> fPanel;
    TModemScript fScript;
    QHostAddress fListen;
    TTestTime *fTime = nullptr; // the test's clock the delays run on; null: real time
    struct TDue
    {
        qint64 At;
        quint64 Seq;
        std::function<void()> Run;
    };
    mutable QMutex fDueLock;
    std::deque<TDue> fDue; // the delays on the test's clock
    quint64 fDueSeq = 0;
    std::atomic<int> fRealPending{0};    // the delays on timers of this thread
    std::atomic<bool> fFrozen{false};    // read by the test's clock too
    QList<QByteArray> fHeldOut;          // replies made ready while frozen
    std::atomic<bool> fHandling{false};  // bytes from the terminal are being handled
    std::atomic<bool> fUnwritten{false}; // bytes for the terminal wait to be written
    mutable QMutex fDTRLock;
    QList<bool> fDTREdges; // set from the terminal's thread
    int fMaster = -1;
    int fSlave = -1;
    QSocketNotifier *fReadNotifier = nullptr;
    QSocketNotifier *fWriteNotifier = nullptr;
    QByteArray fPending;
    QTcpServer *fServer = nullptr;
    QTcpSocket *fSocket = nullptr;
    QList<QTcpSocket *> fAccepted; // the connections this end holds, fSocket the last
    bool fRinging = false;
    int fRingRound = 0;
    QByteArray fLine;
    QElapsedTimer fLineClock;
    qint64 fRxFree = 0; // µs on fLineClock from which the line is free, each way
    qint64 fTxFree = 0;
    bool fDataMode = false;
    bool fEcho = false;
    int fS0 = 0;
    int fRings = 0;
};

class TServerThread : public QThread
{
public:
    TServerThread(TTransport transport, std::shared_ptr<TFarEnd> panel, TModemScript script)
        : fTransport(transport), fPanel(std::move(panel)), fScript(std::move(script))
    {}

    bool Open(int readyFd, const QHostAddress &listen, TTestTime *time)
    {
        fReadyFd = readyFd;
        fListen = listen;
        fTime = time;
        start();
        return true;
    }

    TWorker *Worker() const { return fWorker.load(); }
    TTransport Transport() const { return fTransport; }
    QString fError;

protected:
    void run() override
    {
        TWorker worker(fTransport, fPanel, fScript, fListen, fTime);
        const bool ok = worker.Open(fError);
        fWorker = ok ? &worker : nullptr;
        const char flag = ok ? '1' : '0';
        [[maybe_unused]] const ssize_t w = ::write(fReadyFd, &flag, 1); // readiness, through the pipe
        if (ok)
            exec();
        fWorker = nullptr;
    }

private:
    TTransport fTransport;
    std::shared_ptr<TFarEnd> fPanel;
    TModemScript fScript;
    QHostAddress fListen;
    TTestTime *fTime = nullptr;
    int fReadyFd = -1;
    std::atomic<TWorker *> fWorker{nullptr};
};

namespace {

class TSimLine final : public TModemLine
{
public:
    explicit TSimLine(TServerThread &thread) : fThread(thread) {}
    void SetDTR(bool On) override
    {
        if (TWorker *w = fThread.Worker())
            w->SetDTR(On);
    }
    void SetRTS(bool) override {}
    std::optional<bool> DCD() const override
    {
        TWorker *w = fThread.Worker();
        return w ? std::optional<bool>(w->fCarrier.load()) : std::nullopt;
    }

private:
    TServerThread &fThread;
};

class TSimLineWithoutDCD final : public TModemLine
{
public:
    explicit TSimLineWithoutDCD(TModemLine &line) : fLine(line) {}
    void SetDTR(bool On) override { fLine.SetDTR(On); }
    void SetRTS(bool On) override { fLine.SetRTS(On); }
    std::optional<bool> DCD() const override { return std::nullopt; }

private:
    TModemLine &fLine;
};

} // namespace

TPanelServer::TPanelServer(TTransport Transport, TPanelConfig Config, TModemScript Script)
    : fPanel(std::make_shared<TPanel>(std::move(Config),
                                      Transport == TTransport::Tcp ? TWire::Datagram : TWire::Framed)),
      fThread(std::make_unique<TServerThread>(Transport, fPanel, std::move(Script)))
{}

TPanelServer::TPanelServer(std::shared_ptr<TFarEnd> FarEnd, TTransport Transport, TModemScript Script)
    : fThread(std::make_unique<TServerThread>(Transport, std::move(FarEnd), std::move(Script)))
{}

TPanelServer::~TPanelServer()
{
    if (fTime)
        fTime->Detach(*this);
    fThread->quit();
    fThread->wait();
}

bool TPanelServer::Start(QString &Error)
{
    int fds[2];
    if (::pipe(fds) != 0) {
        Error = QStringLiteral("pipe");
        return false;
    }
    TTestTime *time = CurrentTestTime();
    fThread->Open(fds[1], fListen, time);
    pollfd p{fds[0], POLLIN, 0};
    char flag = '0';
    // A guard far above any machine's time, a loaded one's too.
    const bool ready = ::poll(&p, 1, 120000) == 1 && ::read(fds[0], &flag, 1) == 1 && flag == '1';
    ::close(fds[0]);
    ::close(fds[1]);
    if (!ready)
        Error = fThread->fError.isEmpty() ? QStringLiteral("the far end did not get ready") : fThread->fError;
    if (ready && time) {
        fTime = time;
        fTime->Attach(*this);
    }
    return ready;
}

QString TPanelServer::DevicePath() const
{
    return fThread->Worker() ? fThread->Worker()->fLinePath : QString();
}

quint16 TPanelServer::TcpPort() const
{
    return fThread->Worker() ? fThread->Worker()->fTcpPort : 0;
}

TModemLine &TPanelServer::Line()
{
    if (!fLine)
        fLine = std::make_unique<TSimLine>(*fThread);
    return *fLine;
}

TModemLine &TPanelServer::LineWithoutCarrierDetect()
{
    if (!fLineWithoutDCD)
        fLineWithoutDCD = std::make_unique<TSimLineWithoutDCD>(Line());
    return *fLineWithoutDCD;
}

bool TPanelServer::OutputRead() const
{
    return fThread->Worker() && fThread->Worker()->OutputRead();
}

void TPanelServer::Ring()
{
    if (TWorker *w = fThread->Worker())
        QMetaObject::invokeMethod(
            w, [w] { w->Ring(); }, Qt::QueuedConnection);
}

bool TPanelServer::Carrier() const
{
    return fThread->Worker() && fThread->Worker()->fCarrier.load();
}

QStringList TPanelServer::ModemCommands() const
{
    TWorker *w = fThread->Worker();
    if (!w)
        return {};
    QMutexLocker lock(&w->fCommandsLock);
    return w->fCommands;
}

void TPanelServer::Freeze(bool Frozen)
{
    if (TWorker *w = fThread->Worker())
        QMetaObject::invokeMethod(
            w, [w, Frozen] { w->SetFrozen(Frozen); }, Qt::BlockingQueuedConnection);
}

void TPanelServer::CloseLink()
{
    if (TWorker *w = fThread->Worker())
        QMetaObject::invokeMethod(
            w, [w] { w->CloseLink(); }, Qt::BlockingQueuedConnection);
}

void TPanelServer::Stall(int aMs)
{
    if (TWorker *w = fThread->Worker())
        QMetaObject::invokeMethod(
            w, [aMs] { QThread::msleep(ulong(aMs)); }, Qt::QueuedConnection);
}

int TPanelServer::Connections() const
{
    return fThread->Worker() ? fThread->Worker()->fConnections.load() : 0;
}

} // namespace sim

namespace sim {

bool TPanelServer::Quiet() const
{
    TWorker *w = fThread->Worker();
    if (!w)
        return true;
    TWorker::TState st;
    QMetaObject::invokeMethod(
        w, [w, &st] { st = w->State(); }, Qt::BlockingQueuedConnection);
    if (!st.Quiet)
        return false;
    if (fThread->Transport() == TTransport::Tcp) {
        for (const TTcpEnd &e : TcpEndsTo(fListen.toIPv4Address(), w->fTcpPort)) {
            if (e.Counts.State == kTcpSynSent || e.Counts.State == kTcpSynReceived)
                return false; // connecting
            if (e.Counts.State != kTcpEstablished)
                continue;
            // Not accepted yet, or closed by the far end and the reset still on its way.
            const auto far = st.Held.find(e.LocalPort);
            if (far == st.Held.end())
                return false;
            // On their way either way, or come and not read.
            if (e.Counts.Sent > far->second.Received || far->second.Sent > e.Counts.Received || e.Unread > 0)
                return false;
            // Written and not sent (a frozen panel's full window aside).
            if (e.NotSent > 0 && !st.Frozen)
                return false;
        }
        return true;
    }
    return !st.OutputUnread || !DeviceOpen(w->fDevicePath, w->SlaveDescriptor());
}

bool TPanelServer::Taking() const
{
    TWorker *w = fThread->Worker();
    return w && w->Taking();
}

std::optional<qint64> TPanelServer::NextDue() const
{
    TWorker *w = fThread->Worker();
    return w ? w->NextDue() : std::nullopt;
}

void TPanelServer::LeaveTestTime()
{
    if (TWorker *w = fThread->Worker())
        QMetaObject::invokeMethod(
            w, [w] { w->LeaveTestTime(); }, Qt::BlockingQueuedConnection);
    fTime = nullptr;
}

void TPanelServer::RunDue(qint64 aNow)
{
    if (TWorker *w = fThread->Worker())
        QMetaObject::invokeMethod(
            w, [w, aNow] { w->RunDue(aNow); }, Qt::BlockingQueuedConnection);
}

} // namespace sim
