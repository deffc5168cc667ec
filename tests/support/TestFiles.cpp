/*
 * Gives tests whole-file reads and writes, the way to the fixtures, and two setups for write
 * tests: links leading outside, and a capped file size. Fixture builds its path through
 * FixturesDir and SourceDir, so the environment variable redirects all three. TLinkTargets writes
 * its outside file with WriteWholeFile and later compares it through ReadWholeFile.
 * TScopedFileSizeLimit changes state of the whole process, which its destructor puts back.
 */
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>

namespace qelttest {

mode_t FileMode(const QString &path)
{
    struct stat st
    {};
    // The mask drops the file-type bits of st_mode, so a regular file with mode 0100644 gives
    // 0644.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : mode_t(-1);
}

QByteArray ReadWholeFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<unreadable " + path.toUtf8() + ">";
    const QByteArray data = f.readAll();
    // readAll reports no failure itself, so without this check a read that broke off would pass
    // for the whole content.
    if (f.error() != QFileDevice::NoError)
        return "<unreadable " + path.toUtf8() + ">";
    return data;
}

void WriteWholeFile(const QString &path, const QByteArray &data)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        FAIL() << "cannot create the folder " << folder.toStdString();
    QFile f(path);
    // QFile buffers writes, so a full disk may show only at the flush.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(data) != data.size() || !f.flush())
        FAIL() << "cannot write " << path.toStdString() << ": " << f.errorString().toStdString();
}

QString SourceDir()
{
    const QString fromEnvironment = qEnvironmentVariable("QELT_SOURCE_DIR");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    const QFileInfo link(QCoreApplication::applicationDirPath() + QStringLiteral("/qelt-source"));
    if (!link.isDir()) {
        ADD_FAILURE() << "the source folder is unknown: set QELT_SOURCE_DIR or build the tests with CMake "
                         "(which links "
                      << link.filePath().toStdString() << ")";
        return {};
    }
    return link.canonicalFilePath();
}

QString FixturesDir()
{
    return SourceDir() + QStringLiteral("/tests/fixtures");
}

std::string WhereTextsPart(const QByteArray &actual, const QByteArray &expected)
{
    qsizetype i = 0;
    while (i < actual.size() && i < expected.size() && actual[i] == expected[i])
        ++i;
    // If the texts part at byte 100, the excerpts start at byte 40 and run for up to 120 bytes.
    const qsizetype from = std::max<qsizetype>(0, i - 60);
    return "at byte " + std::to_string(i) + "\n  actual:   ..." + actual.mid(from, 120).toStdString()
           + "\n  expected: ..." + expected.mid(from, 120).toStdString();
}

QByteArray Fixture(const QString &relativePath)
{
    const QString path = FixturesDir() + QLatin1Char('/') + relativePath;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "missing fixture " << path.toStdString();
        return {};
    }
    return f.readAll();
}

TScopedFileSizeLimit::TScopedFileSizeLimit(rlim_t bytes)
{
    if (getrlimit(RLIMIT_FSIZE, &fSaved) != 0) {
        ADD_FAILURE() << "getrlimit(RLIMIT_FSIZE) failed";
        return;
    }
    fSavedHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered; the hard one stays, so the destructor can raise the soft
    // limit again without privileges.
    rlimit small = fSaved;
    small.rlim_cur = bytes;
    fActive = setrlimit(RLIMIT_FSIZE, &small) == 0;
    if (!fActive) {
        // The destructor does nothing while fActive is false, so the handler must be restored
        // here.
        std::signal(SIGXFSZ, fSavedHandler);
        ADD_FAILURE() << "setrlimit(RLIMIT_FSIZE) failed";
    }
}

TLinkTargets::TLinkTargets(const QByteArray &content) : fContent(content)
{
    WriteWholeFile(fOutside.filePath(QStringLiteral("outside")), content);
    // Untouched relies on this order: the existing file first, the dangling target second.
    fCases = {{"link to a file outside", fOutside.filePath(QStringLiteral("outside"))},
              {"dangling link", fOutside.filePath(QStringLiteral("nothing-here"))}};
}

void TLinkTargets::Place(const TCase &c, const QString &path)
{
    // QFile::link does not overwrite; removing an earlier link leaves its target alone.
    QFile::remove(path);
    ASSERT_TRUE(QFile::link(c.Target, path)) << c.What << " at " << path.toStdString();
}

bool TLinkTargets::Untouched() const
{
    // The count of one also catches a stray file left beside the target.
    return ReadWholeFile(fCases[0].Target) == fContent && !QFileInfo(fCases[1].Target).exists()
           && QDir(fOutside.path()).entryList(QDir::Files | QDir::Hidden).size() == 1;
}

TScopedFileSizeLimit::~TScopedFileSizeLimit()
{
    if (!fActive)
        return;
    setrlimit(RLIMIT_FSIZE, &fSaved);
    std::signal(SIGXFSZ, fSavedHandler);
}

} // namespace qelttest
