#pragma once
// The user tests' fixture: a data folder of the test's own with its installation key, the enciphered
// empty users file written there as start-up writes it, and a store on it with a fixed clock and a
// small iteration count. Every test ends by checking that the file is cipher text (never XML).
#include "file_formats/XMLBinding.h"
#include "foundation/Crypto.h"
#include "foundation/KAVFiles.h"
#include "support/ScriptedPrompt.h"
#include "support/TestFiles.h"
#include "users/UserComponent.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

class UsersTest : public ::testing::Test
{
protected:
    static constexpr int kIterations = 3;
    static constexpr const char *kAdminPassword = "Admin#2024";

    static QDateTime FixedNow() { return QDateTime(QDate(2024, 3, 5), QTime(6, 0, 7)); }

    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        InitCrypto(fDir.path());
        fFile = fFiles.UserFileName();
        QString error;
        ASSERT_TRUE(WriteEmptyUsersFileIfMissing(fFile, error)) << error.toStdString();
        Reopen();
    }

    void TearDown() override
    {
        if (QFile::exists(fFile))
            ExpectEnciphered();
        fUsers.reset();
        FreeCrypto();
    }

    std::unique_ptr<TUsers> NewStore()
    {
        return std::make_unique<TUsers>(fFiles, fPrompt, TUsersOptions{[this] { return fNow; }, kIterations});
    }

    // A fresh store on the file as it is on disk.
    void Reopen()
    {
        fUsers = NewStore();
        ASSERT_TRUE(fUsers->OpenUser(fFile)) << fUsers->Error().toStdString();
    }

    // The file is the cipher text of a users document and one CR LF: one line, no XML.
    void ExpectEnciphered()
    {
        const QByteArray bytes = qelttest::ReadWholeFile(fFile);
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        EXPECT_EQ(bytes.count('\n'), 1);
        EXPECT_FALSE(bytes.contains('<')) << "the users file holds markup";
        EXPECT_THROW(TXMLDocument::LoadFromXML(bytes), EQeltError);
        EXPECT_TRUE(PlainOnDisk().contains("NextID"));
    }

    // The plain document the file holds (its values still enciphered one by one).
    QByteArray PlainOnDisk()
    {
        QByteArray plain;
        QString error;
        EXPECT_TRUE(ReadUsersPlainXML(fFile, plain, error)) << error.toStdString();
        return plain;
    }

    // Changes the document on disk directly, for states the store never writes itself, and reopens.
    void EditOnDisk(const std::function<void(IXMLUsers &)> &aEdit)
    {
        IXMLUsers document = LoadUsersXML(PlainOnDisk());
        aEdit(document);
        QString error;
        ASSERT_TRUE(WriteUsersFile(fFile, document->OwnerDocument().SaveToXML(), error)) << error.toStdString();
        Reopen();
    }

    // A stored attribute of user aUserNum as the file holds it.
    QString StoredAttribute(int aUserNum, const char *aAttr)
    {
        return LoadUsersXML(PlainOnDisk())->User(aUserNum)->AttributeText(aAttr);
    }
    QString DecipheredAttribute(int aUserNum, const char *aAttr)
    {
        return DecryptWithInstallKey(StoredAttribute(aUserNum, aAttr));
    }

    // The first administrator, named "admin" with kAdminPassword, logged on.
    void AddAdministrator()
    {
        ASSERT_TRUE(fUsers->AddUser(Administrator, kAdminPassword)) << fUsers->Error().toStdString();
        ASSERT_TRUE(fUsers->SetUser(0, "User_Name", "admin")) << fUsers->Error().toStdString();
        ASSERT_TRUE(fUsers->Logon(0, kAdminPassword)) << fUsers->Error().toStdString();
    }

    // Adds a user of that role and name (an administrator must be logged on); its user number.
    int AddNamedUser(TAuthority aRole, const QString &aName)
    {
        EXPECT_TRUE(fUsers->AddUser(aRole, {})) << fUsers->Error().toStdString();
        const int userNum = fUsers->NumUsers() - 1;
        EXPECT_TRUE(fUsers->SetUser(userNum, "User_Name", aName)) << fUsers->Error().toStdString();
        return userNum;
    }

    // A user of that role and name whose password is aPassword, logged on in a fresh store (so no
    // administrator is logged on any more).
    int LogOnAs(TAuthority aRole, const QString &aName, const QString &aPassword)
    {
        const int userNum = AddNamedUser(aRole, aName);
        EXPECT_TRUE(fUsers->SetUser(userNum, "Password", fUsers->GetHashedValue(userNum, aPassword)));
        Reopen();
        EXPECT_TRUE(fUsers->Logon(userNum, aPassword)) << fUsers->Error().toStdString();
        return userNum;
    }

    TScriptedPrompt fPrompt;
    QTemporaryDir fDir;
    TKAVFiles fFiles{fDir.path()};
    QString fFile;
    QDateTime fNow = FixedNow();
    std::unique_ptr<TUsers> fUsers;
};
