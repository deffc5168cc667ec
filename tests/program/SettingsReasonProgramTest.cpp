// A setting a window cannot store because the settings file's folder cannot be written: the warning
// names the file and the system's reason, and what the user was doing goes on.
#include "ProgramFixture.h"

#include "support/PermissionChecks.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <optional>
#include <sys/stat.h>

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

} // namespace
} // namespace qeltprogram
