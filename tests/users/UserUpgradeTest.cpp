// Users files and activity logs of the older layout, converted once at start-up. The fixtures were
// written by an independent tool with the default built-in pass phrase.
#include "UsersFixture.h"

#include "file_formats/IActivity.h"

#include <QDir>

namespace {

using qelttest::Fixture;
using qelttest::ReadWholeFile;
using qelttest::WriteWholeFile;

class UsersUpgradeTest : public UsersTest
{
protected:
    void SetUp() override
    {
        UsersTest::SetUp();
        SetBuiltInPhraseSource([] { return QString::fromLatin1(kDefaultBuiltInPhrase); });
        fActivity = fFiles.ActivityFileName();
        WriteWholeFile(fFile, Fixture("users/OldLayoutUsers.XML"));
        WriteWholeFile(fActivity, Fixture("users/OldLayoutActivity.XML"));
    }
    void TearDown() override
    {
        SetBuiltInPhraseSource(nullptr);
        UsersTest::TearDown();
    }

    QStringList ActivityNames()
    {
        QStringList names;
        const IXMLActivities log = LoadActivities(fActivity);
        for (int i = 0; i < log->Count(); ++i)
            names << log->Activity(i)->AttributeText("UserName");
        return names;
    }

    QString fActivity;
};

TEST_F(UsersUpgradeTest, AFileOfTheOlderLayoutIsConvertedOnce)
{
    ASSERT_TRUE(fUsers->UpgradeXMLsCheck());
    UpgradeUserFiles(*fUsers, fActivity, fPrompt);
    EXPECT_TRUE(fPrompt.Informed.isEmpty()) << fPrompt.Informed.join('|').toStdString();
    ExpectEnciphered();
    EXPECT_FALSE(fUsers->UpgradeXMLsCheck());

    Reopen();
    ASSERT_EQ(fUsers->NumUsers(), 2);
    const struct
    {
        int User;
        const char *Prop;
        QString Value;
    } expected[] = {
        {0, "User_Name", "admin"},
        {0, "First_Name", "Ada"},
        {0, "Last_Name", "Lovel"},
        {0, "Phone", "555-0100"},
        {0, "E_Mail", "ada@example.com"},
        {0, "User_Type", "Administrator"},
        {0, "Change_Password", "Yes"},
        {0, "Account_Locked", "No"},
        {0, "Retry_Count", "0"},
        {1, "User_Name", "tech"},
        {1, "First_Name", QString::fromUtf8("Zoë")},
        {1, "User_Type", "auOperator"},
        {1, "User_ID", "2"},
    };
    for (const auto &e : expected)
        EXPECT_EQ(fUsers->GetUser(e.User, e.Prop), e.Value) << e.User << " " << e.Prop;
    EXPECT_EQ(DecipheredAttribute(0, "ResetPassword"), "No");
    EXPECT_EQ(fUsers->GetUserProj(0, 1, "Project_Name"), "Plant.v2");
    EXPECT_TRUE(fUsers->IsProjAssignedToUser(2, "alpha"));

    // The old password, now as a hash; the first logon dates it.
    EXPECT_TRUE(StoredAttribute(0, "Password").startsWith("pbkdf2$3$"));
    EXPECT_TRUE(fUsers->Logon(0, "Admin#2008"));
    EXPECT_TRUE(fUsers->Logon(1, "tech1234"));
    EXPECT_EQ(DecipheredAttribute(1, "PasswordSetDate"), "03/05/2024");

    QStringList deciphered;
    for (const QString &name : ActivityNames())
        deciphered << DecryptWithInstallKey(name);
    EXPECT_EQ(deciphered, QStringList({"tech", "admin", ""}));

    // Converted once: nothing is converted again at the next start.
    const QByteArray users = ReadWholeFile(fFile);
    const QByteArray activity = ReadWholeFile(fActivity);
    UpgradeUserFiles(*fUsers, fActivity, fPrompt);
    EXPECT_EQ(ReadWholeFile(fFile), users);
    EXPECT_EQ(ReadWholeFile(fActivity), activity);
}

// A name already enciphered by this installation is not enciphered a second time.
TEST_F(UsersUpgradeTest, ActivityNamesAreEncipheredOnlyOnce)
{
    ASSERT_TRUE(fUsers->UpgradeUsersXML());
    ASSERT_TRUE(EncryptActivityUserNames(fActivity));
    const QStringList once = ActivityNames();
    ASSERT_TRUE(EncryptActivityUserNames(fActivity));
    EXPECT_EQ(ActivityNames(), once);
    EXPECT_FALSE(EncryptActivityUserNames(fDir.filePath("Missing.XML")));
}

TEST_F(UsersUpgradeTest, EachFailureIsToldAndStartUpGoesOn)
{
    const QByteArray users = ReadWholeFile(fFile);
    ASSERT_TRUE(QFile::remove(fActivity));
    ASSERT_TRUE(QDir().mkdir(fActivity)); // a folder where the log should be
    {
        const qelttest::TScopedFileSizeLimit limit(64);
        ASSERT_TRUE(limit.Active());
        UpgradeUserFiles(*fUsers, fActivity, fPrompt);
    }
    EXPECT_EQ(fPrompt.Informed,
              QStringList({"Failed to Upgrade Users.xml file.", "Failed to Upgrade Activity.xml file."}));
    EXPECT_EQ(ReadWholeFile(fFile), users);
    ASSERT_TRUE(QDir().rmdir(fActivity));
    UpgradeUserFiles(*fUsers, fActivity, fPrompt); // the users file converts; the log is still missing
    EXPECT_EQ(fPrompt.Informed.size(), 3);
    EXPECT_FALSE(fUsers->UpgradeXMLsCheck());
}

// Opened before it was converted (its conversion failed), a file of the older layout stays plain, so
// that the next start converts it.
TEST_F(UsersUpgradeTest, AnUnconvertedFileIsLeftForTheNextStart)
{
    const QByteArray old = ReadWholeFile(fFile);
    Reopen();
    EXPECT_EQ(ReadWholeFile(fFile), old);
    ASSERT_TRUE(fUsers->UpgradeXMLsCheck());
    ASSERT_TRUE(fUsers->UpgradeUsersXML());
    Reopen();
    EXPECT_EQ(fUsers->GetUser(0, "User_Name"), "admin");
}

// A plain file of the current layout (its roles enciphered with this installation's key) is no file
// of the older layout: converting it would empty its values.
TEST_F(UsersTest, APlainFileOfTheCurrentLayoutIsNotConverted)
{
    AddAdministrator();
    WriteWholeFile(fFile, PlainOnDisk());
    EXPECT_FALSE(fUsers->UpgradeXMLsCheck());
    WriteWholeFile(fFile, R"(<?xml version="1.0" encoding="ISO-8859-1"?><Users NextID="0"></Users>)");
    EXPECT_FALSE(fUsers->UpgradeXMLsCheck());
    Reopen();
    ExpectEnciphered();
}

} // namespace
