// A save killed at any moment: a child process changes one user under this process's trace and is
// killed at each of its system calls in turn, from its start to its end. The users file is always
// either the old or the new cipher text, never plain, never half written.
#include "UsersFixture.h"

#include "support/TracedRun.h"

#include <QDir>

namespace {

// The document with the changed value deciphered: each run enciphers it under a fresh IV.
QByteArray WithPhoneDeciphered(const QByteArray &aPlain, int aUserNum)
{
    const IXMLUsers document = LoadUsersXML(aPlain);
    const IXMLUser user = document->User(aUserNum);
    user->Set_Phone(DecryptWithInstallKey(user->Get_Phone()));
    return document->OwnerDocument().SaveToXML();
}

using qelttest::ReadWholeFile;
using qelttest::RunTraced;
using qelttest::TTracedRun;
using qelttest::WriteWholeFile;

TEST_F(UsersTest, AKilledSaveLeavesTheOldOrTheNewFile)
{
    AddAdministrator();
    for (int i = 0; i < 20; ++i)
        AddNamedUser(Editor, QStringLiteral("tech%1").arg(i));
    const QByteArray oldBytes = ReadWholeFile(fFile);
    const QByteArray oldPlain = PlainOnDisk();
    const auto change = [this] { return fUsers->SetUser(7, "Phone", "555-0199"); };

    const TTracedRun full = RunTraced(change, 0);
    if (!full.Traced)
        GTEST_SKIP() << "this system does not let a test trace its own child process (ptrace)";
    ASSERT_EQ(full.ExitCode, 0) << "the change failed in the child";
    const QByteArray newPlain = WithPhoneDeciphered(PlainOnDisk(), 7);
    ASSERT_NE(newPlain, WithPhoneDeciphered(oldPlain, 7));
    ASSERT_TRUE(newPlain.contains("555-0199"));

    int olds = 0, news = 0;
    for (int at = 1; at <= full.Stops; ++at) {
        // The hidden leftovers of a killed write go too: every child draws the same temporary names
        // from the random state it was forked with, and each name already taken costs it a system call.
        for (const QString &name :
             QDir(fDir.path()).entryList({"Users.XML*", ".Users.XML~*"}, QDir::Files | QDir::Hidden))
            ASSERT_TRUE(QFile::remove(fDir.filePath(name)));
        WriteWholeFile(fFile, oldBytes);
        const TTracedRun run = RunTraced(change, at);
        ASSERT_TRUE(run.Killed || run.ExitCode == 0) << "stop " << at;
        const QByteArray bytes = ReadWholeFile(fFile);
        if (bytes == oldBytes) {
            ++olds;
            continue;
        }
        ExpectEnciphered();
        EXPECT_EQ(WithPhoneDeciphered(PlainOnDisk(), 7), newPlain)
            << "killed at system-call stop " << at << " of " << full.Stops;
        ++news;
    }
    EXPECT_GT(olds, 0);
    EXPECT_GT(news, 0);
    RecordProperty("OldFile", olds);
    RecordProperty("NewFile", news);
}

} // namespace
