#include "foundation/RegIniComponent.h"

#include "foundation/Crypto.h"
#include "foundation/QeltError.h"
#include "foundation/SettingsStore.h"
#include "support/ErrorOf.h"
#include "support/PermissionChecks.h"
#include "support/PrivateUserSettings.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

class RegIniTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        InitCrypto(fDir.path());
    }
    void TearDown() override { FreeCrypto(); }
    QString Settings() const { return fDir.filePath("Halvorn.conf"); }
    QVariant Stored(const QString &key) const { return QSettings(Settings(), QSettings::IniFormat).value(key); }
    void Store(const QString &key, const QString &value) const
    {
        QSettings(Settings(), QSettings::IniFormat).setValue(key, value);
    }
    QTemporaryDir fDir;
};

TEST(RegIniStore, DefaultStoreIsTheTestModeOne)
{
    // The test program runs with QStandardPaths test mode: the user's real settings stay untouched.
    const QString file = OpenSettingsStore({})->fileName();
    EXPECT_TRUE(file.startsWith(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)))
        << file.toStdString();
    EXPECT_TRUE(file.contains("qttest")) << file.toStdString();
    EXPECT_TRUE(file.endsWith("NRV/Halvorn.conf")) << file.toStdString();
}

TEST_F(RegIniTest, FreshStoreGivesDefaults)
{
    const TRegIniObj reg(KAV_QYX, Settings());
    EXPECT_FALSE(reg.Debug());
    EXPECT_FALSE(reg.Firmware());
    EXPECT_EQ(reg.FirmwarePath(), "C:\\");
    EXPECT_FALSE(reg.Diagnostics());
    EXPECT_FALSE(reg.DisplayPacket());
    EXPECT_EQ(reg.LastSelCorr(), 0);
    EXPECT_EQ(reg.LastSelZone(), 0);
    EXPECT_EQ(reg.LastSelUserKey(), 0);
    EXPECT_FALSE(reg.HelpLinks());
    EXPECT_FALSE(reg.RememberUserName());
    EXPECT_EQ(reg.LastUser(), "");
    EXPECT_EQ(reg.BuiltInPhrase(), kDefaultBuiltInPhrase);
    EXPECT_FALSE(QFile::exists(Settings())) << "reading writes nothing";
}

TEST_F(RegIniTest, EveryValueIsStoredAsText)
{
    TRegIniObj reg(KAV_QYX, Settings());
    const struct
    {
        const char *key;
        std::function<void()> write;
        const char *text;
    } cases[] = {
        {"Settings/LastSelZone", [&] { reg.SetLastSelZone(7); }, "7"},
        {"Settings/LastSelCorr", [&] { reg.SetLastSelCorr(-2); }, "-2"},
        {"Settings/LastSelUserKey", [&] { reg.SetLastSelUserKey(12); }, "12"},
        {"Settings/Debug", [&] { reg.SetDebug(true); }, "1"},
        {"Settings/Firmware", [&] { reg.SetFirmware(false); }, "0"},
        {"Settings/Diagnostics", [&] { reg.SetDiagnostics(true); }, "1"},
        {"Settings/DisplayPacket", [&] { reg.SetDisplayPacket(true); }, "1"},
        {"Settings/HelpLinks", [&] { reg.SetHelpLinks(true); }, "1"},
        {"Settings/FirmwarePath", [&] { reg.SetFirmwarePath("/srv/firmware, new"); }, "/srv/firmware, new"},
        {"Settings/QYXTOLC/RememberUserName", [&] { reg.SetRememberUserName(true); }, "1"},
    };
    for (const auto &c : cases) {
        c.write();
        const QVariant stored = Stored(c.key);
        EXPECT_EQ(stored.typeId(), QMetaType::QString) << c.key;
        EXPECT_EQ(stored.toString(), c.text) << c.key;
    }
    // And read back through a second object: nothing is cached in between.
    const TRegIniObj other(KAV_QYX, Settings());
    EXPECT_EQ(other.LastSelZone(), 7);
    EXPECT_EQ(other.LastSelCorr(), -2);
    EXPECT_TRUE(other.Debug());
    EXPECT_EQ(other.FirmwarePath(), "/srv/firmware, new");
    EXPECT_TRUE(other.RememberUserName());
}

TEST_F(RegIniTest, StoredTextConvertsBack)
{
    const TRegIniObj reg(KAV_QYX, Settings());
    const struct
    {
        const char *text;
        bool debug;
        int zone;
    } cases[] = {
        {"2", true, 2},    {"1", true, 1}, {"0", false, 0},  {"-1", true, -1},
        {"abc", false, 0}, {"", false, 0}, {"7x", false, 0}, {"0x10", false, 0},
    };
    for (const auto &c : cases) {
        // Changed by hand between two reads: the next read sees it.
        Store("Settings/Debug", c.text);
        Store("Settings/LastSelZone", c.text);
        EXPECT_EQ(reg.Debug(), c.debug) << c.text;
        EXPECT_EQ(reg.LastSelZone(), c.zone) << c.text;
    }
    Store("Settings/FirmwarePath", "");
    EXPECT_EQ(reg.FirmwarePath(), "") << "a stored text is kept, even empty";
}

// A value that turns into another type than text while the program runs (a list written by hand)
// reads as its default wherever it is read, and is told once, naming the file and the key, while it
// stays so; corrected and turned again, it is told again. The built-in pass phrase is refused
// instead: nothing is enciphered with a phrase other than the one stored.
TEST_F(RegIniTest, ValueOfAnotherTypeReadsItsDefaultAndIsToldOnceWhileItStands)
{
    {
        QFile file(Settings());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Settings]\nDebug=1, 2\nLastSelZone=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\a)\n"
                   "BuiltInPhrase=a, b\n");
    }
    TRegIniObj reg(KAV_QYX, Settings());
    QStringList told;
    reg.OnBadValue = [&told](const QString &aText) { told << aText; };
    const auto text = [this](const char *aName) {
        return QStringLiteral("Invalid data type for '%1' in the settings file \"%2\" (key \"Settings/%1\"): its "
                              "default is used. Correct or remove the value in that file.")
            .arg(QLatin1String(aName), Settings());
    };
    for (int read = 0; read < 3; ++read) {
        EXPECT_FALSE(reg.Debug());
        EXPECT_EQ(reg.LastSelZone(), 0);
    }
    EXPECT_EQ(told, (QStringList{text("Debug"), text("LastSelZone")}));
    EXPECT_EQ(qelttest::ErrorOf([&] { reg.BuiltInPhrase(); }), "Invalid data type for 'BuiltInPhrase'");

    told.clear();
    Store("Settings/Debug", "1");
    EXPECT_TRUE(reg.Debug());
    QSettings(Settings(), QSettings::IniFormat).setValue("Settings/Debug", QStringList{"1", "2"});
    EXPECT_FALSE(reg.Debug());
    EXPECT_FALSE(reg.Debug());
    EXPECT_EQ(told, QStringList{text("Debug")});
}

TEST_F(RegIniTest, EditionSectionsKeepTheirOwnUser)
{
    const struct
    {
        TChannel channel;
        const char *section;
    } cases[] = {
        {ZMB, "Settings/QYXTOLC"},     {NRV, "Settings/QYXTOLC"},     {QYX, "Settings/QYXTOLC"},
        {KAV_QYX, "Settings/QYXTOLC"}, {KAV_NRV, "Settings/WXLTOLC"}, {KAV_DRL, "Settings/PVNTOLC"},
        {KAV_WRT, "Settings/QYXTOLC"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(UserSettingsSectionFor(c.channel), c.section) << int(c.channel);

    TRegIniObj nrv(KAV_NRV, Settings());
    nrv.SetRememberUserName(true);
    nrv.SetLastUser("tech01");
    EXPECT_EQ(Stored("Settings/WXLTOLC/RememberUserName").toString(), "1");
    EXPECT_TRUE(Stored("Settings/WXLTOLC/LastUser").isValid());

    const TRegIniObj drl(KAV_DRL, Settings());
    EXPECT_FALSE(drl.RememberUserName());
    EXPECT_EQ(drl.LastUser(), "");
    EXPECT_EQ(nrv.LastUser(), "tech01");
}

TEST_F(RegIniTest, LastUserIsEnciphered)
{
    TRegIniObj reg(KAV_QYX, Settings());
    reg.SetLastUser("Jos\u00e9");
    const QString stored = Stored("Settings/QYXTOLC/LastUser").toString();
    EXPECT_FALSE(stored.contains("Jos"));
    EXPECT_EQ(DecryptWithInstallKey(stored), "Jos\u00e9");
    EXPECT_EQ(reg.LastUser(), "Jos\u00e9");

    // Another installation, or a damaged text, reads as empty.
    QTemporaryDir otherInstall;
    InitCrypto(otherInstall.path());
    EXPECT_EQ(reg.LastUser(), "");
    InitCrypto(fDir.path());
    Store("Settings/QYXTOLC/LastUser", "garbage");
    EXPECT_EQ(reg.LastUser(), "");

    reg.SetLastUser("");
    EXPECT_EQ(Stored("Settings/QYXTOLC/LastUser").toString(), "");
    EXPECT_EQ(reg.LastUser(), "");
}

TEST_F(RegIniTest, BuiltInPhraseIsASetting)
{
    const QString secret = "Access code 1234";
    QString underDefault;
    {
        TRegIniObj reg(KAV_QYX, Settings());
        underDefault = EncryptWithBuiltInPhrase(secret);
        reg.SetBuiltInPhrase("A site's own phrase");
        EXPECT_EQ(BuiltInPhrase(), "A site's own phrase") << "read through the settings object";
        const QString underSite = EncryptWithBuiltInPhrase(secret);
        EXPECT_EQ(DecryptWithBuiltInPhrase(underSite), secret);
        EXPECT_NE(DecryptWithBuiltInPhrase(underDefault), secret);
        reg.SetBuiltInPhrase("");
        EXPECT_EQ(DecryptWithBuiltInPhrase(underDefault), secret) << "empty means the default";
        reg.SetBuiltInPhrase("A site's own phrase");
    }
    EXPECT_EQ(BuiltInPhrase(), kDefaultBuiltInPhrase) << "the source goes with the object";
    EXPECT_EQ(DecryptWithBuiltInPhrase(underDefault), secret);
}

TEST_F(RegIniTest, BuiltInPhraseIsTheSettingAlsoWithoutTheSettingsObject)
{
    // The user's store holds a site's own phrase; documents written before the settings object
    // exists (the built-in templates at start-up) must be readable while it lives, and after.
    const TPrivateUserSettings privateStore(fDir.path());
    ASSERT_TRUE(OpenSettingsStore({})->fileName().startsWith(fDir.path()));
    const QString key = QStringLiteral("Settings/") + QLatin1String(kBuiltInPhraseSetting);
    OpenSettingsStore({})->setValue(key, QStringLiteral("A site's own phrase"));

    const QString secret = "Access code 1234";
    EXPECT_EQ(BuiltInPhrase(), "A site's own phrase");
    const QString before = EncryptWithBuiltInPhrase(secret);
    {
        TRegIniObj reg(KAV_QYX);
        EXPECT_EQ(DecryptWithBuiltInPhrase(before), secret);
        EXPECT_EQ(DecryptWithBuiltInPhrase(EncryptWithBuiltInPhrase(secret)), secret);
    }
    EXPECT_EQ(DecryptWithBuiltInPhrase(before), secret);

    OpenSettingsStore({})->setValue(key, QString());
    EXPECT_EQ(BuiltInPhrase(), kDefaultBuiltInPhrase) << "empty means the default";
}

// The store holds the pass phrase and the default panel codes: its file is its owner's alone, in a
// folder of the owner's alone, also where an earlier build left them 0644 and 0755.
TEST_F(RegIniTest, TheStoreIsTheOwnersAlone)
{
    const TPrivateUserSettings privateStore(fDir.path());
    const QString file = OpenSettingsStore({})->fileName();
    const QString folder = QFileInfo(file).absolutePath();
    ASSERT_EQ(file, fDir.filePath("NRV/Halvorn.conf"));
    TRegIniObj reg(KAV_QYX);
    reg.SetBuiltInPhrase("A site's own phrase");
    EXPECT_EQ(qelttest::FileMode(file), mode_t(0600));
    EXPECT_EQ(qelttest::FileMode(folder), mode_t(0700));

    const struct
    {
        const char *when;
        std::function<void()> make;
    } cases[] = {
        {"at the next write", [&] { reg.SetDebug(true); }},
        {"at start-up",
         [&] {
             QString reason;
             EXPECT_TRUE(MakeSettingsStorePrivate({}, reason)) << reason.toStdString();
         }},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0644), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
        c.make();
        EXPECT_EQ(qelttest::FileMode(file), mode_t(0600)) << c.when;
        EXPECT_EQ(qelttest::FileMode(folder), mode_t(0700)) << c.when;
    }
    EXPECT_EQ(reg.BuiltInPhrase(), "A site's own phrase");

    // A store named by the caller: the file is made private, its folder is not the store's own.
    ASSERT_EQ(::chmod(QFile::encodeName(fDir.path()).constData(), 0755), 0);
    TRegIniObj named(KAV_QYX, Settings());
    named.SetDebug(true);
    EXPECT_EQ(qelttest::FileMode(Settings()), mode_t(0600));
    EXPECT_EQ(qelttest::FileMode(fDir.path()), mode_t(0755));
}

// A link in place of the store would send every value (the pass phrase among them) wherever it
// points: each write is refused with an error naming the file, and neither the link nor its target
// changes.
TEST_F(RegIniTest, ALinkInPlaceOfTheStoreIsNeverWrittenThrough)
{
    const qelttest::TLinkTargets links("[Settings]\nFirmwarePath=/outside\n");
    for (const auto &c : links.Cases()) {
        ASSERT_NO_FATAL_FAILURE(qelttest::TLinkTargets::Place(c, Settings()));
        TRegIniObj reg(KAV_QYX, Settings(), [] { return QStringList{"/dev/ttyUSB0"}; });
        try {
            reg.SetFirmwarePath("/srv/firmware");
            ADD_FAILURE() << c.What << ": no error";
        } catch (const EQeltError &e) {
            EXPECT_TRUE(e.Message().contains(Settings()) && e.Message().contains("symbolic link"))
                << e.Message().toStdString();
        }
        EXPECT_EQ(reg.ActiveCOMPortList(), "") << c.What << ": a port mapping is a write too";
        EXPECT_EQ(QFileInfo(Settings()).symLinkTarget(), c.Target) << c.What;
    }
    EXPECT_TRUE(links.Untouched());
}

// A file that does not parse is damaged, which is told apart from a file that cannot be written: a
// write names it damaged, and start-up keeps it aside as "Halvorn.conf.damaged" so that the program
// goes on with the defaults. A file that parses stays where it is.
TEST_F(RegIniTest, ADamagedStoreIsToldApartAndKeptAside)
{
    const TPrivateUserSettings privateStore(fDir.path());
    const QString file = OpenSettingsStore({})->fileName();
    const QByteArray damagedText = "[Settings\nFirmwarePath=/srv/fw\nDebug\n";
    qelttest::WriteWholeFile(file, damagedText);
    TRegIniObj reg(KAV_QYX);
    try {
        reg.SetDebug(true);
        ADD_FAILURE() << "a damaged store took a value";
    } catch (const EQeltError &e) {
        EXPECT_TRUE(e.Message().contains(file) && e.Message().contains("damaged")) << e.Message().toStdString();
        EXPECT_FALSE(e.Message().contains("could not be written")) << e.Message().toStdString();
    }
    EXPECT_EQ(qelttest::ReadWholeFile(file), damagedText) << "nothing of it is written back";

    TSettingsCheck check = KeepDamagedSettingsAside({}, {});
    ASSERT_EQ(check.State, TSettingsCheck::scKeptAside) << check.Reason.toStdString();
    EXPECT_EQ(check.File, file);
    EXPECT_EQ(check.KeptAs, fDir.filePath("NRV/Halvorn.conf.damaged"));
    EXPECT_EQ(qelttest::ReadWholeFile(check.KeptAs), damagedText);
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(reg.FirmwarePath(), kDefaultFirmwarePath);
    reg.SetDebug(true);
    EXPECT_TRUE(reg.Debug());
    // The store now parses: it stays, and so does what was kept aside.
    check = KeepDamagedSettingsAside({}, {});
    EXPECT_EQ(check.State, TSettingsCheck::scSound);
    EXPECT_TRUE(check.Reason.isEmpty());
    EXPECT_TRUE(reg.Debug());
    EXPECT_EQ(qelttest::ReadWholeFile(file + ".damaged"), damagedText);
}

// Damage that QSettings finds only inside a section (a line without "=") shows when a value of it is
// read or the file is written, not when the file is opened: start-up judges the file as a write reads
// it, so such a file is kept aside too. Random bytes are either kept aside or, when they parse, take
// the next write, which is reported as done: never a failure for a file that was written.
TEST_F(RegIniTest, DamageInsideASectionIsFoundAndRandomBytesNeverGiveAFalseFailure)
{
    const QString file = Settings();
    const QByteArray insideASection = "[Settings]\nFirmwarePath=/srv/fw\nnot a value\n";
    qelttest::WriteWholeFile(file, insideASection);
    EXPECT_EQ(KeepDamagedSettingsAside(file, {}).State, TSettingsCheck::scKeptAside);
    EXPECT_EQ(qelttest::ReadWholeFile(file + ".damaged"), insideASection);
    QFile::remove(file + ".damaged");

    for (quint32 seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(seed);
        QRandomGenerator random(seed);
        QByteArray bytes(64 * 1024, '\0');
        random.fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
        qelttest::WriteWholeFile(file, bytes);
        const TSettingsCheck check = KeepDamagedSettingsAside(file, TRegIniObj::TextKeys());
        const bool keptAside = check.State == TSettingsCheck::scKeptAside;
        EXPECT_TRUE(check.Usable()) << check.Reason.toStdString();
        TRegIniObj reg(KAV_QYX, file);
        try {
            reg.SetLastSelZone(7);
        } catch (const EQeltError &e) {
            ADD_FAILURE() << (keptAside ? "kept aside, " : "kept, ") << "then: " << e.Message().toStdString();
        }
        EXPECT_EQ(reg.LastSelZone(), 7);
        QFile::remove(file);
        QFile::remove(check.KeptAs);
    }
}

QString SettingFlagText(bool aValue)
{
    return aValue ? QStringLiteral("1") : QStringLiteral("0");
}

// A file that parses but holds a value of another type than text where the program reads text (in
// any edition's section) is damaged as one that does not parse: start-up keeps it aside, and every
// value then reads its default. A value the program does not read as text, and text that only looks
// like a list, leave the file where it is.
TEST_F(RegIniTest, AValueOfAnotherTypeWhereTextIsReadIsDamage)
{
    const struct
    {
        const char *Text;
        bool Damaged;
    } cases[] = {
        {"[Settings]\nFirmwarePath=/srv/fw\nQYXTOLC\\LastUser=@ByteArray(xyz)\n", true},
        {"[Settings/QYXTOLC]\nRememberUserName=1,1\n", true},
        {"[Settings]\nWXLTOLC\\LastUser=@ByteArray(xyz)\n", true}, // another edition's
        {"[Settings]\nLastSelZone=3\nDebug=1, 2\n", true},
        {"[Settings]\nQYXTOLC\\RememberUserName=\"1,1\"\nFirmwarePath=/srv/fw\n", false}, // quoted: text
        {"[General]\nLastUser=@ByteArray(xyz)\n", false},                                 // not read
        {"[Settings]\nNotes=a, b\n", false},
        {"[ComPorts]\nCOM1=/dev/ttyS0, /dev/ttyS1\n", false}, // a port entry that is no text is passed over
    };
    const QString file = Settings();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Text);
        qelttest::WriteWholeFile(file, c.Text);
        const TSettingsCheck check = KeepDamagedSettingsAside(file, TRegIniObj::TextKeys());
        EXPECT_EQ(check.State, c.Damaged ? TSettingsCheck::scKeptAside : TSettingsCheck::scSound);
        EXPECT_EQ(QFileInfo::exists(file), !c.Damaged);
        EXPECT_EQ(qelttest::ReadWholeFile(c.Damaged ? file + ".damaged" : file), QByteArray(c.Text));
        const TRegIniObj reg(KAV_QYX, file);
        QString read;
        EXPECT_EQ(qelttest::ErrorText([&] {
                      read = QStringList{reg.LastUser(), SettingFlagText(reg.RememberUserName()),
                                         SettingFlagText(reg.Debug())}
                                 .join('|');
                  }),
                  "<no error>");
        EXPECT_EQ(read.toStdString(), "|0|0") << "the defaults";
        QFile::remove(file);
        QFile::remove(file + ".damaged");
    }
}

// The whole of a settings file is judged, up to 4 MiB: damage in the last line of a file just under
// that is found, and a larger file is damaged whatever it holds. A write refuses such a file, naming
// it, and leaves it as it was (damage past the first 4 MiB used to pass, and the first write rewrote
// the file without it and then reported a failure). A sound file just under the bound is kept and
// takes the write.
// Nothing kept aside is replaced: each damaged file goes to a name of its own beside the ones before,
// and what was there keeps its bytes. The file is judged in memory, so a temporary folder that cannot
// be written (TMPDIR naming a folder that is not there) changes nothing: a damaged file is still
// refused by a write, which leaves it as it was (it used to be judged sound, and written without the
// part that did not parse).
TEST_F(RegIniTest, WhatIsKeptAsideIsNeverReplacedAndNoTemporaryFolderIsNeeded)
{
    const QString file = Settings();
    const QByteArray tmpBefore = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(fDir.filePath("no-such-folder")));
    const QByteArray damaged = "[Settings]\nFirmwarePath=/srv/fw\nnot a value\n";
    QStringList keptAs;
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        const QByteArray text = damaged + "; start " + QByteArray::number(n) + "\n";
        qelttest::WriteWholeFile(file, text);
        TRegIniObj reg(KAV_QYX, file);
        const std::string error = qelttest::ErrorText([&] { reg.SetLastSelZone(7); });
        EXPECT_NE(error.find("it does not parse"), std::string::npos) << error;
        EXPECT_TRUE(qelttest::ReadWholeFile(file) == text) << "the refused write left it as it was";
        const TSettingsCheck check = KeepDamagedSettingsAside(file, TRegIniObj::TextKeys());
        EXPECT_EQ(check.State, TSettingsCheck::scKeptAside) << check.Reason.toStdString();
        keptAs << check.KeptAs;
    }
    if (tmpBefore.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", tmpBefore);
    EXPECT_EQ(keptAs, QStringList({file + ".damaged", file + ".damaged.2", file + ".damaged.3"}));
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE(
            qelttest::ReadWholeFile(keptAs.value(n - 1)).endsWith("; start " + QByteArray::number(n) + "\n"));
}

// A window's settings write is told once a run for each refusal, and a store start-up refused (a
// damaged file it could not keep aside) reads every value as its default, is never written, and is
// not told again.
TEST_F(RegIniTest, AWindowsRefusedWriteIsToldOnceAndARefusedStoreIsNeitherReadNorWritten)
{
    const QString file = Settings();
    const QByteArray damaged = "[Settings]\nLastSelZone=3\nnot a value\n";
    qelttest::WriteWholeFile(file, damaged);
    TRegIniObj reg(KAV_QYX, file);
    QStringList told;
    const auto tell = [&](const QString &aText) { told << aText; };
    EXPECT_FALSE(reg.WriteOrTell([&] { reg.SetLastSelZone(7); }, tell));
    EXPECT_FALSE(reg.WriteOrTell(
        [&] {
            reg.SetRememberUserName(true);
            reg.SetLastUser("chief");
        },
        tell));
    ASSERT_EQ(told.size(), 1) << told.join('|').toStdString();
    EXPECT_TRUE(told[0].contains(file) && told[0].contains("does not parse")) << told[0].toStdString();
    EXPECT_EQ(reg.LastSelZone(), 3);

    reg.RefuseStore("refused at the start");
    told.clear();
    EXPECT_EQ(reg.LastSelZone(), 0) << "the default";
    EXPECT_FALSE(reg.WriteOrTell([&] { reg.SetDebug(true); }, tell));
    EXPECT_TRUE(told.isEmpty()) << told.join('|').toStdString();
    EXPECT_TRUE(qelttest::ReadWholeFile(file) == damaged);
}

// A store whose folder cannot be written (made read-only) refuses the write with the system's reason,
// naming the file, and keeps what it held; the same write goes through once the folder is writable.
TEST_F(RegIniTest, AWriteTheFolderRefusesGivesTheSystemsReason)
{
    const QString folder = fDir.filePath("store");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + "/Halvorn.conf";
    TRegIniObj reg(KAV_QYX, file);
    reg.SetLastSelZone(3);
    const QByteArray before = qelttest::ReadWholeFile(file);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0500), 0);
    {
        const qelttest::TScopedPermissionChecks checks; // root too is refused
        ASSERT_TRUE(checks.Active());
        const QString error = qelttest::ErrorOf([&] { reg.SetLastSelZone(7); });
        EXPECT_EQ(error, QStringLiteral("Cannot write \"%1\": %2")
                             .arg(file, QString::fromLocal8Bit(std::strerror(EACCES))));
    }
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
    EXPECT_TRUE(qelttest::ReadWholeFile(file) == before);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"Halvorn.conf"})
        << "no trial file is left";
    EXPECT_EQ(reg.LastSelZone(), 3);
    reg.SetLastSelZone(7);
    EXPECT_EQ(reg.LastSelZone(), 7);
}

TEST_F(RegIniTest, TheWholeFileIsJudgedAndOneOverFourMiBIsDamaged)
{
    constexpr int kBound = 4 * 1024 * 1024;
    const auto padded = [](int aSize, const QByteArray &aEnd) {
        QByteArray text = "[Settings]\nFirmwarePath=/srv/fw\n";
        while (text.size() + aEnd.size() < aSize)
            text += "; a note left in the file by hand\n";
        return text + aEnd;
    };
    const struct
    {
        const char *Name;
        QByteArray Text;
        const char *Damage; // empty: sound
    } cases[] = {
        {"under, its last line damaged", padded(kBound - 100, "not a value\n"), "it does not parse"},
        {"over, damaged past 4 MiB", padded(kBound + 100, "not a value\n"), "larger than 4 MiB"},
        {"over, sound", padded(kBound + 100, ""), "larger than 4 MiB"},
        {"under, sound", padded(kBound - 100, ""), ""},
    };
    const QString file = Settings();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        qelttest::WriteWholeFile(file, c.Text);
        TRegIniObj reg(KAV_QYX, file);
        const std::string error = qelttest::ErrorText([&] { reg.SetLastSelZone(7); });
        if (*c.Damage) {
            EXPECT_NE(error.find(file.toStdString()), std::string::npos) << error;
            EXPECT_NE(error.find(c.Damage), std::string::npos) << error;
            EXPECT_TRUE(qelttest::ReadWholeFile(file) == c.Text) << "nothing of it is written back";
        } else {
            EXPECT_EQ(error, "<no error>");
            EXPECT_EQ(reg.LastSelZone(), 7);
            EXPECT_EQ(reg.FirmwarePath(), "/srv/fw");
        }
        const TSettingsCheck check = KeepDamagedSettingsAside(file, TRegIniObj::TextKeys());
        EXPECT_EQ(check.State, *c.Damage ? TSettingsCheck::scKeptAside : TSettingsCheck::scSound);
        EXPECT_EQ(check.TooLarge, QByteArray(c.Damage) == "larger than 4 MiB");
        EXPECT_EQ(QFileInfo::exists(file + ".damaged"), *c.Damage != 0);
        QFile::remove(file);
        QFile::remove(file + ".damaged");
    }
}

// The store is one file: a named pipe, a device, a socket or a folder in its place (or where a link
// in its place points) is named with its kind before anything opens it, and the program cannot start
// on it; a link to a file, a dangling link and a missing file are no such thing. The organisation's
// and the system's files are not read with it, so nothing in their place can hold the program.
TEST_F(RegIniTest, AStoreThatIsNoFileIsNamedWithItsKindAndOnlyTheStoreIsRead)
{
    const TPrivateUserSettings privateStore(fDir.path());
    const QString user = fDir.filePath("NRV/Halvorn.conf");
    ASSERT_EQ(SettingsStoreFile({}), user);
    ASSERT_TRUE(QDir().mkpath(fDir.filePath("NRV")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fDir.filePath("NRV.conf")).constData(), 0600), 0);
    {
        TRegIniObj reg(KAV_QYX);
        reg.SetDebug(true);
        EXPECT_TRUE(reg.Debug());
    }
    ASSERT_TRUE(QFile::remove(user));

    const QString elsewhere = fDir.filePath("elsewhere");
    const auto fifo = [&](const QString &aPath) {
        ASSERT_EQ(::mkfifo(QFile::encodeName(aPath).constData(), 0600), 0);
    };
    const struct
    {
        const char *Case;
        std::function<void(const QString &)> Make;
        const char *Kind; // nullptr: the file may be used
    } cases[] = {
        {"a named pipe", fifo, "a named pipe"},
        {"a folder", [](const QString &aPath) { ASSERT_TRUE(QDir().mkpath(aPath)); }, "a folder"},
        {"a character device", [](const QString &aPath) { ASSERT_TRUE(QFile::link("/dev/null", aPath)); },
         "a character device"},
        {"a link to a named pipe",
         [&](const QString &aPath) {
             fifo(elsewhere);
             ASSERT_TRUE(QFile::link(elsewhere, aPath));
         },
         "a named pipe"},
        {"a file", [](const QString &aPath) { qelttest::WriteWholeFile(aPath, "[Settings]\nDebug=1\n"); },
         nullptr},
        {"a link to a file",
         [&](const QString &aPath) {
             qelttest::WriteWholeFile(elsewhere, "[Settings]\nDebug=1\n");
             ASSERT_TRUE(QFile::link(elsewhere, aPath));
         },
         nullptr},
        {"a dangling link", [&](const QString &aPath) { ASSERT_TRUE(QFile::link(elsewhere, aPath)); }, nullptr},
        {"nothing", [](const QString &) {}, nullptr},
    };
    for (const QString &named : {QString(), Settings()}) {
        const QString path = named.isEmpty() ? user : named;
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.Case) + " as " + path.toStdString());
            ASSERT_NO_FATAL_FAILURE(c.Make(path));
            if (c.Kind) {
                EXPECT_EQ(qelttest::ErrorText([&] { CheckSettingsFileKind(named); }),
                          QStringLiteral(
                              "The settings file \"%1\" is %2, not a regular file. The program cannot start.")
                              .arg(path, QLatin1String(c.Kind))
                              .toStdString());
            } else {
                EXPECT_NO_THROW(CheckSettingsFileKind(named));
            }
            QFile::remove(path);
            QDir().rmdir(path);
            QFile::remove(elsewhere);
        }
    }
}

TEST_F(RegIniTest, ActiveComPortLists)
{
    QStringList listed = {"/dev/ttyUSB0", "/dev/ttyUSB1"};
    TRegIniObj reg(KAV_QYX, Settings(), [&] { return listed; });
    QStringList list = {"kept"};
    EXPECT_EQ(reg.ActiveCOMPortList(&list), "COM1");
    EXPECT_EQ(list, QStringList({"kept", "COM1", "COM2"})) << "appended, not cleared";
    EXPECT_EQ(reg.ActiveCOMPortList(), "COM1");
    EXPECT_EQ(reg.FirstActiveCOMPortList(), "COM1");
    EXPECT_EQ(Stored("ComPorts/COM2").toString(), "/dev/ttyUSB1");

    listed = {"/dev/ttyUSB1"};
    list.clear();
    EXPECT_EQ(reg.FirstActiveCOMPortList(&list), "COM2");
    EXPECT_EQ(list, QStringList({"COM2"}));

    listed.clear();
    list = {"kept"};
    EXPECT_EQ(reg.ActiveCOMPortList(&list), "");
    EXPECT_EQ(reg.FirstActiveCOMPortList(&list), "");
    EXPECT_EQ(list, QStringList({"kept"}));
}

} // namespace
