#pragma once
// Files for tests: reading and writing a whole file, where the fixtures and the sources are, and a
// process file-size limit that stands in for a full disk.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include <csignal>
#include <sys/resource.h>
#include <sys/types.h>

namespace qelttest {

// The whole content of a file. A file that cannot be opened or read gives the text
// "<unreadable PATH>", so a comparison that fails names the cause instead of showing two empty texts.
QByteArray ReadWholeFile(const QString &path);

// Replaces the file with data, creating missing folders on the way. A failure is a fatal test failure
// with the path and the reason (callers may wrap it in ASSERT_NO_FATAL_FAILURE).
void WriteWholeFile(const QString &path, const QByteArray &data);

// The permission bits (and set-id and sticky bits) of path itself, a symbolic link not followed;
// mode_t(-1) when there is nothing at path.
mode_t FileMode(const QString &path);

// The source folder the tests were built from: $QELT_SOURCE_DIR when set, otherwise the link
// "qelt-source" that the build places beside each test program. No absolute source path is compiled
// into the tests, so a build in another clone of the sources can reuse what ccache stored.
QString SourceDir();
// SourceDir() + "/tests/fixtures": the small sample files, read-only.
QString FixturesDir();
// The content of a file below FixturesDir, e.g. Fixture("xml/P1.EXT"); a missing fixture is a test
// failure, and gives an empty text.
QByteArray Fixture(const QString &relativePath);

// Where two texts part, with a little context either side, so that a failed comparison of whole
// documents names the line that differs.
std::string WhereTextsPart(const QByteArray &actual, const QByteArray &expected);

// The two symbolic links a write must never follow, pointing into a folder of their own: one at a
// file outside that holds Content, one dangling. A test places each in turn where the program writes
// (Place), tries its write, and checks at the end that neither target changed (Untouched).
class TLinkTargets
{
public:
    struct TCase
    {
        const char *What;
        QString Target;
    };

    explicit TLinkTargets(const QByteArray &content = "kept");
    const std::vector<TCase> &Cases() const { return fCases; }
    // Replaces what is at path by a link to c.Target; a failure is a fatal test failure.
    static void Place(const TCase &c, const QString &path);
    // The file outside still holds the content, and nothing was made at the dangling link's target.
    bool Untouched() const;

private:
    QTemporaryDir fOutside;
    QByteArray fContent;
    std::vector<TCase> fCases;
};

// Limits the size of any file this process writes to `bytes` while it lives: the kernel then refuses
// the bytes past the limit as a full disk would, even for root. SIGXFSZ is ignored meanwhile, so the
// refused write fails with EFBIG instead of ending the process. Both are restored when it goes out of
// scope, also when a fatal assertion leaves the test early.
class TScopedFileSizeLimit
{
public:
    explicit TScopedFileSizeLimit(rlim_t bytes);
    ~TScopedFileSizeLimit();
    TScopedFileSizeLimit(const TScopedFileSizeLimit &) = delete;
    TScopedFileSizeLimit &operator=(const TScopedFileSizeLimit &) = delete;

    // False when the limit could not be set (a test should ASSERT_TRUE on it).
    bool Active() const { return fActive; }

private:
    rlimit fSaved{};
    void (*fSavedHandler)(int) = SIG_DFL;
    bool fActive = false;
};

} // namespace qelttest
