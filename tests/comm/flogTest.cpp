// Communication trace: line format, indent steps, restart, file form and permissions.
#include "comm/flog.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class FlogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        fFile = fDir.filePath(QString::fromLatin1(kTraceFileName));
        SetTraceTickSource([this] { return fTick; });
    }
    void TearDown() override
    {
        ResetTrace();
        SetTraceTickSource({});
    }
    // The file's 16-bit characters as text.
    QString Read() const
    {
        QFile f(fFile);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray b = f.readAll();
        QString s;
        for (qsizetype i = 0; i + 1 < b.size(); i += 2)
            s.append(QChar(uint16_t(uint8_t(b[i]) | uint8_t(b[i + 1]) << 8)));
        return s;
    }

    QTemporaryDir fDir;
    QString fFile;
    int64_t fTick = 42;
};

TEST_F(FlogTest, RestartWithEmptyTextGivesOneShortLine)
{
    SetTraceFileName(fFile);
    TraceLog(QStringLiteral("old"), 0);
    TraceLog(QString(), kTraceRestartStep);
    QFile f(fFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_EQ(bytes.size(), 28);
    EXPECT_TRUE(bytes.startsWith(QByteArray("0\0", 2))); // no byte-order mark, low byte first
    EXPECT_EQ(Read(), QStringLiteral("0000000042  \r\n"));
    struct stat st
    {};
    ASSERT_EQ(::stat(QFile::encodeName(fFile).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(FlogTest, IndentSteps)
{
    SetTraceFileName(fFile);
    TraceLog(QStringLiteral("a"), 2); // written, then the indent widens
    TraceLog(QStringLiteral("b"), 0);
    TraceLog(QStringLiteral("c"), -2); // the indent narrows first
    TraceLog(QStringLiteral("d"), 3);
    TraceLog(QStringLiteral("e"), kTraceRestartStep); // keeps the indent
    EXPECT_EQ(TraceIndent(), QStringLiteral("   "));
    TraceLog(QStringLiteral("f"), -5);
    EXPECT_TRUE(TraceIndent().isEmpty());
    EXPECT_EQ(Read(), QStringLiteral("0000000042     e\r\n0000000042  f\r\n"));
}

TEST_F(FlogTest, TickFormat)
{
    const struct
    {
        int64_t tick;
        const char *text;
    } cases[] = {
        {0, "0000000000"},
        {42, "0000000042"},
        {-5, "-0000000005"},
        {2147483647, "2147483647"},
        {2147483648LL, "-2147483648"}, // 24.8 days of uptime
        {4294967296LL + 7, "0000000007"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatTraceTick(c.tick), QString::fromLatin1(c.text)) << c.tick;
}

// A link in place of the trace would have every line appended to the file it points at: appending
// and restarting are both refused, naming the file, and neither the link nor its target changes.
TEST_F(FlogTest, ALinkInPlaceOfTheTraceIsNeverWrittenThrough)
{
    const qelttest::TLinkTargets links;
    for (const auto &c : links.Cases()) {
        ASSERT_NO_FATAL_FAILURE(qelttest::TLinkTargets::Place(c, fFile));
        for (const int step : {0, kTraceRestartStep}) {
            QString error;
            EXPECT_FALSE(WriteTraceText(fFile, QStringLiteral("line"), step == kTraceRestartStep, error))
                << c.What;
            EXPECT_TRUE(error.contains(fFile) && error.contains("symbolic link")) << error.toStdString();
            SetTraceFileName(fFile);
            TraceLog(QStringLiteral("line"), step);
            EXPECT_TRUE(TraceFileName().isEmpty()) << c.What << ": the trace stops";
        }
        EXPECT_EQ(QFileInfo(fFile).symLinkTarget(), c.Target) << c.What;
    }
    EXPECT_TRUE(links.Untouched());

    // A file of its own again: the next connect's trace is written.
    QFile::remove(fFile);
    SetTraceFileName(fFile);
    TraceLog(QStringLiteral("line"), kTraceRestartStep);
    EXPECT_EQ(TraceFileName(), fFile);
    EXPECT_TRUE(Read().endsWith(QStringLiteral(" line\r\n")));
}

TEST_F(FlogTest, NothingWithoutAFileName)
{
    TraceLog(QStringLiteral("x"), kTraceRestartStep);
    TraceLog(QStringLiteral("x"), 4);
    EXPECT_FALSE(QFile::exists(fFile));
    EXPECT_TRUE(TraceIndent().isEmpty());
}

} // namespace
