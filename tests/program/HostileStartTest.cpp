// The program started on a data folder and a settings file that a hostile machine, a second copy or
// a change cut short left behind: a settings file that is a named pipe, a folder or does not parse, a
// data folder another copy holds, a TMPDIR that names no folder, an import journal that passes
// through a link, a users file whose ids run past the bound, companions of a panel whose file is
// missing; and the modes of what a first start makes. A start that is refused ends the process with a
// status that says so (kExitRefused), not 0.
#include "ProgramFixture.h"

#include "main/SingleInstance.h"
#include "main/forms/ProgramEntry.h"
#include "support/TestFiles.h"

#include <QDirIterator>
#include <QScopeGuard>
#include <QSettings>

#include <functional>

#include <sys/stat.h>

namespace qeltprogram {
namespace {

using qelttest::ReadWholeFile;
using qelttest::WriteWholeFile;

class HostileStartTest : public ProgramTest
{
protected:
    // The one box the start showed, and no run: no window, and the run is over, refused.
    void ExpectOnlyBox(const QString &aText)
    {
        EXPECT_EQ(Answers().Boxes, QStringList{aText});
        EXPECT_TRUE(ShownWindows().isEmpty()) << ShownWindows().join(", ").toStdString();
        EXPECT_EQ(Finish(), kExitRefused);
    }
};

// A named pipe as the settings file would hold the start for ever, without a window; a folder cannot
// be read: each is named with its kind, and the run ends, refused.
TEST_F(HostileStartTest, ASettingsFileThatIsANamedPipeOrAFolderIsNamedAndTheRunEnds)
{
    const struct
    {
        const char *Kind;
        std::function<bool(const QString &)> Make;
    } kinds[] = {
        {"a named pipe", [](const QString &f) { return ::mkfifo(QFile::encodeName(f).constData(), 0600) == 0; }},
        {"a folder", [](const QString &f) { return QDir().mkdir(f); }},
    };
    for (const auto &kind : kinds) {
        SCOPED_TRACE(kind.Kind);
        SettingsName(QString::fromLatin1(kind.Kind).remove(' ') + ".ini");
        ASSERT_TRUE(kind.Make(SettingsFile()));
        Answers().TakeBoxes();
        EXPECT_FALSE(Start());
        ExpectOnlyBox(
            QStringLiteral("The settings file \"%1\" is %2, not a regular file. The program cannot start.")
                .arg(SettingsFile(), QString::fromLatin1(kind.Kind)));
    }
}

// A settings file whose damage lies inside a section is kept aside with one warning, as one that does
// not open; the logon of the next start then writes its setting into a new file without any error.
TEST_F(HostileStartTest, ASettingsFileDamagedInsideASectionIsKeptAsideOnceAndTheLogonWritesItsSetting)
{
    const QByteArray damaged = "[Settings]\nFirmwarePath=/srv/fw\nnot a value\n";
    WriteWholeFile(SettingsFile(), damaged);
    ASSERT_NO_FATAL_FAILURE(FirstStart());
    EXPECT_EQ(Answers().TakeBoxes(),
              QStringList{QStringLiteral("The settings file \"%1\" is damaged and cannot be read. "
                                         "It has been kept as \"%1.damaged\"; the program starts "
                                         "with the default settings.")
                              .arg(SettingsFile())});
    EXPECT_EQ(ReadWholeFile(SettingsFile() + ".damaged"), damaged);
    Exit();
    ASSERT_NO_FATAL_FAILURE(StartAs());
    EXPECT_EQ(Answers().TakeBoxes(), QStringList{});
    EXPECT_EQ(QSettings(SettingsFile(), QSettings::IniFormat).value("Settings/QYXTOLC/RememberUserName").toString(),
              "0");
    Exit();
}

// The settings file damaged while the logon window is open (a broken section, or 4.5 MB appended), the
// remember box ticked or not: OK logs on all the same, with one warning that names the file and why the
// setting could not be stored, and the file is left as it was. (The refusal used to leave the button's
// handler as an exception and end the program.)
TEST_F(HostileStartTest, ASettingsFileDamagedWhileTheLogonIsOpenLogsOnWithOneWarning)
{
    const QByteArray sound = "[Settings]\nFirmwarePath=/srv/fw\n";
    QByteArray large = sound;
    while (large.size() <= 4 * 1024 * 1024 + 512 * 1024)
        large += "; a note left in the settings file by hand, line after line\n";
    const struct
    {
        const char *Name;
        QByteArray Text;
        const char *Reason;
    } damages[] = {
        {"a broken section", sound + "[Broken\nnot a value\n", "the file is damaged: it does not parse"},
        {"4.5 MB", large, "the file is larger than 4 MiB"},
    };
    ASSERT_NO_FATAL_FAILURE(FirstStart());
    Exit();
    for (const auto &damage : damages) {
        for (const bool remember : {false, true}) {
            SCOPED_TRACE(std::string(damage.Name) + (remember ? ", remembered" : ", not remembered"));
            WriteWholeFile(SettingsFile(), sound);
            Answers().TakeBoxes();
            On(QStringLiteral("FormKAVLogon"), [&](QDialog &d) {
                WriteWholeFile(SettingsFile(), damage.Text);
                LogOn(d, kAdmin, kAdminPassword, remember);
            });
            ASSERT_TRUE(Start()) << "the logon did not log on";
            EXPECT_EQ(Answers().TakeBoxes(),
                      QStringList{QStringLiteral("Cannot write \"%1\": %2").arg(SettingsFile(), damage.Reason)});
            EXPECT_TRUE(ReadWholeFile(SettingsFile()) == damage.Text) << "the damaged file is left as it was";
            ASSERT_NO_FATAL_FAILURE(Exit());
        }
    }
}

// A damaged settings file that cannot be kept aside (its ".damaged" names are longer than a file name
// may be) is said once at every start, left as it is, and the program logs on on the defaults, the
// remember box ticked included: the logon's setting is not stored and not told again. A ".damaged" name
// that is taken (a folder of that name) makes the file go to the next free name.
TEST_F(HostileStartTest, ADamagedSettingsFileThatCannotBeKeptAsideIsSaidAtEveryStartAndTheLogonLogsOn)
{
    SettingsName(QString(247, QLatin1Char('s')) + ".ini"); // 251 characters: with ".damaged", too long
    ASSERT_NO_FATAL_FAILURE(FirstStart());
    Exit();
    const QByteArray damaged = "[Settings]\nFirmwarePath=/srv/fw\nnot a value\n";
    WriteWholeFile(SettingsFile(), damaged);
    Answers().TakeBoxes();
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        On(QStringLiteral("FormKAVLogon"), [](QDialog &d) {
            qelttest::TFormDriver form(d);
            form.Click("cbRememberUserName");
            form.Type("meUserID", kAdmin);
            form.Type("mePassword", kAdminPassword);
            form.Click("BitBtnOk");
        });
        ASSERT_TRUE(Start()) << "the logon did not log on";
        const QStringList boxes = Answers().TakeBoxes();
        ASSERT_EQ(boxes.size(), 1) << boxes.join('|').toStdString();
        EXPECT_TRUE(
            boxes[0].startsWith(QStringLiteral("The settings file \"%1\" cannot be used, and it could not be "
                                               "kept aside: the file is damaged: it does not parse; Cannot "
                                               "write \"%1.damaged\": File name too long.")
                                    .arg(SettingsFile())))
            << boxes[0].toStdString();
        EXPECT_TRUE(ReadWholeFile(SettingsFile()) == damaged);
        ASSERT_NO_FATAL_FAILURE(Exit());
    }

    // A folder in the way of the first name: the file goes beside it.
    SettingsName("settings.ini");
    WriteWholeFile(SettingsFile(), damaged);
    ASSERT_TRUE(QDir().mkdir(SettingsFile() + ".damaged"));
    ASSERT_NO_FATAL_FAILURE(StartAs());
    EXPECT_EQ(Answers().TakeBoxes(),
              QStringList{QStringLiteral("The settings file \"%1\" is damaged and cannot be "
                                         "read. It has been kept as \"%1.damaged.2\"; the "
                                         "program starts with the default settings.")
                              .arg(SettingsFile())});
    EXPECT_TRUE(ReadWholeFile(SettingsFile() + ".damaged.2") == damaged);
    Exit();
}

// The damage check needs no temporary folder: with TMPDIR naming a folder that is not there, a damaged
// settings file is still found and kept aside at the start (it used to be judged sound, and the
// logon's write then rewrote it without the part that did not parse).
TEST_F(HostileStartTest, ADamagedSettingsFileIsFoundWithoutATemporaryFolder)
{
    ASSERT_NO_FATAL_FAILURE(FirstStart());
    Exit();
    const QByteArray damaged = "[Settings]\nFirmwarePath=/srv/fw\nnot a value\n";
    WriteWholeFile(SettingsFile(), damaged);
    const QByteArray tmpBefore = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(Data("no-such-folder")));
    const auto restore = qScopeGuard([&] {
        if (tmpBefore.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", tmpBefore);
    });
    ASSERT_NO_FATAL_FAILURE(StartAs());
    EXPECT_EQ(Answers().TakeBoxes().size(), 1);
    EXPECT_TRUE(ReadWholeFile(SettingsFile() + ".damaged") == damaged);
    Exit();
}

// A single-instance lock that cannot be made (its folder is not there) is no other copy: the one box
// names the folder and the reason, and the run ends.
TEST_F(HostileStartTest, ALockThatCannotBeMadeIsToldWithItsFolderAndReason)
{
    const QString folder = Data("no-such-folder");
    LockFolder(folder);
    EXPECT_FALSE(Start());
    ExpectOnlyBox(
        QStringLiteral("The lock of this copy of the program cannot be made in the folder \"%1\": No such "
                       "file or directory")
            .arg(folder));
}

// A TMPDIR that names no folder: the version's lock goes to the system's temporary folder, never the
// working folder (it used to, without a word), so a second copy started from another folder is
// refused before it goes any further.
TEST_F(HostileStartTest, AMissingTemporaryFolderStillKeepsASecondCopyFromAnotherFolderOut)
{
    QTemporaryDir outside; // two working folders, and the system's temporary folder
    ASSERT_TRUE(outside.isValid());
    for (const char *folder : {"first", "second", "tmp"})
        ASSERT_TRUE(QDir(outside.path()).mkdir(folder));
    const QByteArray tmpBefore = qgetenv("TMPDIR");
    const QString cwdBefore = QDir::currentPath();
    const auto restore = qScopeGuard([&] {
        QDir::setCurrent(cwdBefore);
        if (tmpBefore.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", tmpBefore);
    });
    qputenv("TMPDIR", QFile::encodeName(outside.filePath("no-such-folder")));
    LockFolder(TProgramEnvironment::System({}, outside.filePath("tmp")).LockFolder);

    ASSERT_TRUE(QDir::setCurrent(outside.filePath("first")));
    ASSERT_NO_FATAL_FAILURE(FirstStart());
    ASSERT_TRUE(QDir::setCurrent(outside.filePath("second")));
    TProgramEnvironment other = Environment();
    bool pastTheLock = false;
    other.Startup = [&pastTheLock, startup = other.Startup] {
        pastTheLock = true;
        return startup();
    };
    Answers().TakeBoxes();
    {
        TProgramRun second(other);
        EXPECT_FALSE(second.Start());
        EXPECT_EQ(second.Finish(), kExitRefused);
    }
    EXPECT_FALSE(pastTheLock) << "the second copy got past the single-instance lock";
    EXPECT_EQ(Answers().TakeBoxes(), QStringList{QString(SingleInstanceMsg::AlreadyRunning)});
    for (const char *folder : {"first", "second"})
        EXPECT_EQ(QDir(outside.filePath(folder)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{})
            << folder;
    EXPECT_EQ(QDir(outside.filePath("tmp")).entryList({"QELT_*"}, QDir::Files | QDir::Hidden).size(), 1);
    ASSERT_TRUE(QDir::setCurrent(cwdBefore));
    Exit();
}

// Another copy of the program (of any version) holds the data folder: a second start is refused with
// the "already running" box before it touches anything, so what the other copy is building stays.
TEST_F(HostileStartTest, ASecondStartOnTheSameDataFolderIsRefusedAndLeavesTheOtherCopysWork)
{
    const QStringList building{"Projects/.new-Bld123/01_00_00/Project.XML",
                               ".import-Imp123/project/01_00_00/P1.XML"};
    for (const QString &file : building)
        WriteWholeFile(Data(file), "the other copy's");
    {
        bool inUse = false;
        QString error;
        const std::unique_ptr<TDataFolderLock> otherCopy = LockDataFolder(Data(), inUse, error);
        ASSERT_NE(otherCopy, nullptr) << error.toStdString();
        EXPECT_FALSE(Start());
        ExpectOnlyBox(QString(SingleInstanceMsg::AlreadyRunning));
        for (const QString &file : building)
            EXPECT_EQ(ReadWholeFile(Data(file)), "the other copy's") << file.toStdString();
    }
    // Once the other copy has ended, a start takes the folder and removes what was left.
    Answers().TakeBoxes();
    ASSERT_NO_FATAL_FAILURE(FirstStart());
    for (const QString &file : building)
        EXPECT_FALSE(QFileInfo::exists(Data(file))) << file.toStdString();
    Exit();
}

// The start-up puts back an import that was cut short: a journal whose path passes through a link is
// kept, and nothing outside the data folder changes.
TEST_F(HostileStartTest, AnImportJournalThroughALinkIsKeptAndNothingOutsideChanges)
{
    ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
    Exit();
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    WriteWholeFile(outside.filePath("level/P1.XML"), "theirs");
    ASSERT_TRUE(QFile::link(outside.filePath("level"), Data("Projects/Alpha/02_00_00")));
    const QString project = QFileInfo(Data("Projects/Alpha")).canonicalFilePath();
    WriteWholeFile(Data(".import-Lnk123/journal"),
                   "qelt-import-merge 1\n" + project.toUtf8() + "\nF 02_00_00/P1.XML\n");
    ASSERT_NO_FATAL_FAILURE(StartAs());
    EXPECT_EQ(ReadWholeFile(outside.filePath("level/P1.XML")), "theirs");
    EXPECT_TRUE(QFileInfo::exists(Data(".import-Lnk123/journal")));
    Exit();
}

// A users file whose NextID lies past any id the store gives (it is stored in the clear) is a
// corrupted file: the start ends with the store's message instead of letting Add User wrap the id.
TEST_F(HostileStartTest, AUsersFileWhoseNextIdRunsPastTheBoundEndsTheStart)
{
    WriteWholeFile(Data("Users.XML"),
                   R"(<?xml version="1.0" encoding="ISO-8859-1"?><Users NextID="2147483647"></Users>)");
    EXPECT_FALSE(Start());
    ExpectOnlyBox(QStringLiteral("User's database has been corrupted. \r\nPlease contact the administrator."));
}

// The companions of a panel whose creation was cut short before its panel file was written are no
// panel: the next start removes them, and a whole panel keeps all its files.
TEST_F(HostileStartTest, CompanionsWithoutTheirPanelFileGoAtTheNextStart)
{
    ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
    const QString panel = AddPanel({"Alpha"});
    ASSERT_FALSE(panel.isEmpty());
    Exit();
    const QString version = Data("Projects/Alpha/01_00_00/");
    const QStringList left{"Cut.ACT", "Cut.AMP", "Cut.DIA", "Cut.EXT"};
    for (const QString &file : left)
        WriteWholeFile(version + file, "<KAVPanel/>");
    const QStringList whole = QDir(version).entryList({panel + ".*"}, QDir::Files);
    ASSERT_TRUE(whole.contains(panel + ".XML") && whole.contains(panel + ".EXT")) << whole.join(" ").toStdString();
    ASSERT_NO_FATAL_FAILURE(StartAs());
    for (const QString &file : left)
        EXPECT_FALSE(QFileInfo::exists(version + file)) << file.toStdString();
    EXPECT_EQ(QDir(version).entryList({panel + ".*"}, QDir::Files), whole);
    Exit();
}

// Everything a first start, a new project and a new panel make below the data folder is its owner's
// alone: every folder 0700 and every file 0600, whatever the umask.
TEST_F(HostileStartTest, WhatAFirstStartMakesIsTheOwnersAlone)
{
    const mode_t mask = ::umask(022);
    ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
    ASSERT_FALSE(AddPanel({"Alpha"}).isEmpty());
    Exit();
    ::umask(mask);
    QStringList open;
    int files = 0;
    QDirIterator it(Data(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st;
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
        files += S_ISREG(st.st_mode) ? 1 : 0;
        if ((S_ISDIR(st.st_mode) && (st.st_mode & 0777) != 0700)
            || (S_ISREG(st.st_mode) && (st.st_mode & 0777) != 0600))
            open << QStringLiteral("%1 %2")
                        .arg(path.mid(Data().size()))
                        .arg(st.st_mode & 0777, 3, 8, QLatin1Char('0'));
    }
    EXPECT_GT(files, 10);
    EXPECT_TRUE(open.isEmpty()) << open.join(", ").toStdString();
}

} // namespace
} // namespace qeltprogram
