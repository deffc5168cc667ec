#include "comm/flog.h"

#include <QFile>

#include <chrono>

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

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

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
    const int32_t value = int32_t(uint32_t(uint64_t(Tick)));
    const int64_t magnitude = value < 0 ? -int64_t(value) : int64_t(value);
    const QString digits = QStringLiteral("%1").arg(magnitude, 10, 10, QLatin1Char('0'));
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

bool WriteTraceText(const QString &FileName, const QString &Text, bool Restart)
{
    if (Restart && QFile::exists(FileName) && !QFile::remove(FileName))
        return false;
    QFile file(FileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append, kOwnerOnly))
        return false;
    if (file.permissions() != kOwnerOnly)
        file.setPermissions(kOwnerOnly);
    const QString line = Text + QStringLiteral("\r\n");
    QByteArray bytes;
    bytes.reserve(line.size() * 2);
    for (const QChar ch : line) {
        bytes.append(char(ch.unicode() & 0xFF)); // low byte first
        bytes.append(char(ch.unicode() >> 8));
    }
    return file.write(bytes) == bytes.size();
}

void TraceLog(const QString &Text, int Step)
{
    if (gTraceFileName.isEmpty())
        return;
    if (Step < 0)
        gTraceIndent.remove(0, qMin<qsizetype>(-qsizetype(Step), gTraceIndent.size()));
    const int64_t tick = gTickSource ? gTickSource() : SystemTick();
    const QString line = FormatTraceTick(tick) + QLatin1Char(' ') + gTraceIndent + QLatin1Char(' ') + Text;
    WriteTraceText(gTraceFileName, line, Step == kTraceRestartStep);
    if (Step > 0 && Step != kTraceRestartStep)
        gTraceIndent.append(QString(Step, QLatin1Char(' ')));
}
