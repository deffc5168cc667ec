/*
 * Turns trace calls into lines of 16-bit text appended to one file, opened and closed for each
 * line. TraceLog puts tick, indent and text together and hands the line to WriteTraceText, which
 * refuses links, removes the old file on a restart and leaves the bytes to AppendTo. Failures
 * travel up as errno values and become text in WriteTraceText; TraceLog then clears the file name.
 * Name, indent and tick source are plain globals without a lock, so calls must stay on one thread.
 */
#include "comm/flog.h"

#include "foundation/SafeWrite.h"

#include <QFile>
#include <QtDebug>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString gTraceFileName;
QString gTraceIndent;
TTraceTickSource gTickSource;

int64_t SystemTick()
{
    // The monotonic clock counts from boot on Linux: the counterpart of a tick count.
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;

bool IsSymbolicLink(const QByteArray &path)
{
    struct stat st
    {};
    // lstat looks at the link itself where stat would follow it. A path that cannot be examined,
    // such as a missing file, counts as no link.
    return ::lstat(path.constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

QByteArray TraceBytes(const QString &text)
{
    const QString line = text + QStringLiteral("\r\n");
    QByteArray bytes;
    bytes.reserve(line.size() * 2);
    for (const QChar ch : line) {
        bytes.append(char(ch.unicode() & 0xFF)); // low byte first
        bytes.append(char(ch.unicode() >> 8));
    }
    return bytes;
}

// Appends bytes to the file at path (made 0600, never through a link); errno when it fails.
int AppendTo(const QString &path, const QByteArray &bytes)
{
    const int fd = OpenWithMode(path, O_WRONLY | O_APPEND | O_CREAT, kOwnerOnly);
    if (fd < 0)
        return errno;
    int error = 0;
    const char *at = bytes.constData();
    qsizetype left = bytes.size();
    // write may take fewer bytes than asked, so the rest is offered again from where it stopped.
    while (left > 0) {
        const ssize_t n = ::write(fd, at, std::size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = errno;
            break;
        }
        at += n;
        left -= n;
    }
    if (::close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

} // namespace

void SetTraceFileName(const QString &FileName)
{
    gTraceFileName = FileName;
}

const QString &TraceFileName()
{
    return gTraceFileName;
}

const QString &TraceIndent()
{
    return gTraceIndent;
}

// The tick source stays as set.
void ResetTrace()
{
    gTraceFileName.clear();
    gTraceIndent.clear();
}

void SetTraceTickSource(TTraceTickSource Source)
{
    gTickSource = std::move(Source);
}

QString FormatTraceTick(int64_t Tick)
{
    // The low 32 bits wrap: 4294967291 becomes -5. The magnitude is 64-bit because negating
    // -2147483648 would overflow an int32_t.
    const int32_t value = int32_t(uint32_t(uint64_t(Tick)));
    const int64_t magnitude = value < 0 ? -int64_t(value) : int64_t(value);
    const QString digits = QStringLiteral("%1").arg(magnitude, 10, 10, QLatin1Char('0'));
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

bool WriteTraceText(const QString &FileName, const QString &Text, bool Restart, QString &ErrorText)
{
    const QByteArray path = QFile::encodeName(FileName);
    if (IsSymbolicLink(path)) {
        ErrorText = CannotWriteText(FileName, SymbolicLinkReason());
        return false;
    }
    // A file that is not there yet is no failure. Removing rather than truncating lets the new
    // file get the owner-only mode.
    if (Restart && ::unlink(path.constData()) != 0 && errno != ENOENT) {
        ErrorText = CannotWriteText(FileName, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    const int error = AppendTo(FileName, TraceBytes(Text));
    if (error == ELOOP) {
        ErrorText = CannotWriteText(FileName, SymbolicLinkReason());
        return false;
    }
    if (error != 0) {
        ErrorText = CannotWriteText(FileName, QString::fromLocal8Bit(std::strerror(error)));
        return false;
    }
    ErrorText.clear();
    return true;
}

void TraceLog(const QString &Text, int Step)
{
    if (gTraceFileName.isEmpty())
        return;
    // Narrowed before the line is built, so a closing line with Step -2 stands level with the
    // opening line that had Step 2.
    if (Step < 0)
        gTraceIndent.remove(0, qMin<qsizetype>(-qsizetype(Step), gTraceIndent.size()));
    const int64_t tick = gTickSource ? gTickSource() : SystemTick();
    const QString line = FormatTraceTick(tick) + QLatin1Char(' ') + gTraceIndent + QLatin1Char(' ') + Text;
    QString error;
    if (!WriteTraceText(gTraceFileName, line, Step == kTraceRestartStep, error)) {
        // Told once; the trace stops until the next connect names its file again.
        qWarning().noquote() << error;
        gTraceFileName.clear();
    }
    if (Step > 0 && Step != kTraceRestartStep)
        gTraceIndent.append(QString(Step, QLatin1Char(' ')));
}
