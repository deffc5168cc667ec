// A setting a window cannot store because the settings file or its folder cannot be written: the
// warning names the file and the system's reason, and what the user was doing goes on.
#include "ProgramFixture.h"

#include "support/PermissionChecks.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <optional>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qeltprogram {
namespace {

// The settings folder made read-only while the logon is open (root refused too): OK with the remember
// box ticked logs on, with one warning "Cannot write "<file>": Permission denied" (it used to say only
// that the store could not be written); the file keeps what it held, the value refused is not taken
// for stored (the next logon's box starts unticked), and that logon, the folder writable again, stores
// it.
TEST_F(ProgramTest, ALogonWhoseSettingTheFolderRefusesSaysWhy)
{
    SettingsName(QStringLiteral("store/settings.ini"));
    const QString folder = QFileInfo(SettingsFile()).absolutePath();
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_NO_FATAL_FAILURE(FirstStart());
    Exit();
    Answers().TakeBoxes();
    // The file is there (a file that cannot be made is refused before any write is tried).
    qelttest::WriteWholeFile(SettingsFile(), "[Settings]\nLastSelZone=2\n");
    const QByteArray stored = qelttest::ReadWholeFile(SettingsFile());
    std::optional<qelttest::TScopedPermissionChecks> checks;
    On(QStringLiteral("FormKAVLogon"), [&](QDialog &d) {
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0500), 0);
        checks.emplace();
        ASSERT_TRUE(checks->Active());
        LogOn(d, kAdmin, kAdminPassword, true);
    });
    const bool started = Start();
    checks.reset();
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
    ASSERT_TRUE(started) << "the logon did not log on";
    EXPECT_EQ(Answers().TakeBoxes().join('|').toStdString(),
              QStringLiteral("Cannot write \"%1\": %2")
                  .arg(SettingsFile(), QString::fromLocal8Bit(std::strerror(EACCES)))
                  .toStdString());
    EXPECT_TRUE(qelttest::ReadWholeFile(SettingsFile()) == stored);
    Exit();

    On(QStringLiteral("FormKAVLogon"), [](QDialog &d) { LogOn(d, kAdmin, kAdminPassword, true); });
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Answers().TakeBoxes().isEmpty());
    EXPECT_TRUE(qelttest::ReadWholeFile(SettingsFile()).contains("RememberUserName=1"));
    Exit();
}

// Sets or clears a file's immutable attribute (chattr +i: no process may write, rename or remove it,
// root included); 0, or the errno of the refusal (setting it needs CAP_LINUX_IMMUTABLE and a file
// system that keeps it).
int SetImmutable(const QString &aFile, bool aOn)
{
    const int fd = ::open(QFile::encodeName(aFile).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int flags = 0;
    int error = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 ? 0 : errno;
    if (error == 0) {
        flags = aOn ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        error = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0 ? 0 : errno;
    }
    ::close(fd);
    return error;
}

// The settings file made immutable while the logon is open: OK with the remember box ticked logs on,
// with one warning "Cannot write "<file>": Operation not permitted", the system's reason for the
// refused write (it used to say only that the settings store could not be written); the file keeps
// what it held.
TEST_F(ProgramTest, ALogonWhoseSettingsFileIsImmutableSaysWhy)
{
    SettingsName(QStringLiteral("store/settings.ini"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(SettingsFile()).absolutePath()));
    qelttest::WriteWholeFile(SettingsFile(), "[Settings]\nLastSelZone=2\n");
    if (const int refused = SetImmutable(SettingsFile(), true); refused != 0)
        GTEST_SKIP() << "the immutable attribute cannot be set here: " << std::strerror(refused);
    ASSERT_EQ(SetImmutable(SettingsFile(), false), 0);
    ASSERT_NO_FATAL_FAILURE(FirstStart());
    Exit();
    Answers().TakeBoxes();
    const QByteArray stored = qelttest::ReadWholeFile(SettingsFile());
    bool immutable = false;
    On(QStringLiteral("FormKAVLogon"), [&](QDialog &d) {
        immutable = SetImmutable(SettingsFile(), true) == 0;
        LogOn(d, kAdmin, kAdminPassword, true);
    });
    const bool started = Start();
    ASSERT_EQ(SetImmutable(SettingsFile(), false), 0);
    ASSERT_TRUE(immutable);
    ASSERT_TRUE(started) << "the logon did not log on";
    EXPECT_EQ(Answers().TakeBoxes().join('|'),
              QStringLiteral("Cannot write \"%1\": %2")
                  .arg(SettingsFile(), QString::fromLocal8Bit(std::strerror(EPERM))));
    EXPECT_EQ(qelttest::ReadWholeFile(SettingsFile()), stored);
    Exit();
}

} // namespace
} // namespace qeltprogram
