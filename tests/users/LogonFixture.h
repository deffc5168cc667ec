#pragma once
// The logon tests' fixture: a data folder of the test's own with its installation key, the enciphered
// users file, settings and the activity log on disk; a user store with a clock the test sets and a
// small iteration count; the logon context over them; the scripted prompt and dialog runner and the
// program's logon dialogs (the real forms, run by the scripted runner).
//
// Accounts are made by Account(): the first call makes the administrator "admin" who adds the others;
// Ready() then reopens the store, so that no one is logged on when the test begins.
#include "foundation/Crypto.h"
#include "foundation/HelpAddress.h"
#include "foundation/KAVFiles.h"
#include "foundation/RegIniComponent.h"
#include "property_model/PropertyProject.h"
#include "support/HelpPages.h"
#include "support/FormDriver.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedPrompt.h"
#include "support/TestFiles.h"
#include "users/LogonContext.h"
#include "users/UserComponent.h"
#include "users/UserFields.h"
#include "users/forms/LogonDialogsForm.h"

#include <QComboBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

// The account a test needs; what is not given stays as a new account has it after its first
// password change.
struct TAccount
{
    QString Name = {};
    QString Password = {};
    TNoYes ChangePassword = No;
    QString TempPasswordAge = {};      // "" for none
    std::optional<int> SetDaysAgo = 0; // the password-set date; nullopt: none stored
    int SecurityDetails = 5;           // how many of the five details are stored
    int RetryCount = 0;
    TNoYes AccountLocked = No;
    TAuthority Role = Editor;
};

// The security details every account gets, the first aCount of: questions 1, 3, 5, 7 and 9 answered
// "answer0" to "answer4".
inline QStringList LogonDetails(int aCount = 5)
{
    QStringList lines;
    for (int i = 0; i < aCount; ++i)
        lines << QStringLiteral("%1=answer%2").arg(2 * i + 1).arg(i);
    return lines;
}

class LogonTest : public ::testing::Test
{
protected:
    static constexpr int kIterations = 3;
    static constexpr const char *kAdminPassword = "Admin#2024";

    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        InitCrypto(fDir.path());
        QString error;
        ASSERT_TRUE(WriteEmptyUsersFileIfMissing(fFiles.UserFileName(), error)) << error.toStdString();
        ASSERT_TRUE(fProject.OpenActivity(fFiles.ActivityFileName())) << fProject.LastError().toStdString();
        Reopen();
    }

    void TearDown() override
    {
        fUsers.reset();
        FreeCrypto();
    }

    // A fresh store on the file as it is on disk (a restart of the program).
    void Reopen()
    {
        fUsers = std::make_unique<TUsers>(fFiles, fPrompt, TUsersOptions{[this] { return fNow; }, kIterations});
        ASSERT_TRUE(fUsers->OpenUser(fFiles.UserFileName())) << fUsers->Error().toStdString();
        fContext = std::make_unique<TLogonContext>(TLogonContext{*fUsers, fSettings, fProject, fFiles, fPrompt,
                                                                 [this] { return fNow; }, "tech", fDir.path()});
    }

    // Adds the account (the administrator "admin" first, when there is none); its user number.
    int Account(const TAccount &aAccount)
    {
        TUsers &users = *fUsers;
        if (users.NumUsers() == 0) {
            EXPECT_TRUE(users.AddUser(Administrator, kAdminPassword));
            EXPECT_TRUE(users.SetUser(0, "User_Name", "admin"));
            EXPECT_TRUE(users.AddSecurityDetails(0, LogonDetails()));
            EXPECT_TRUE(users.SetUser(0, "Change_Password", "No"));
            EXPECT_TRUE(users.Logon(0, kAdminPassword)) << users.Error().toStdString();
        }
        EXPECT_TRUE(users.AddUser(aAccount.Role, {})) << users.Error().toStdString();
        const int user = users.NumUsers() - 1;
        const auto set = [&](const char *aProp, const QString &aValue) {
            EXPECT_TRUE(users.SetUser(user, aProp, aValue)) << aProp << ": " << users.Error().toStdString();
        };
        set("User_Name", aAccount.Name);
        set("Password", users.GetHashedValue(user, aAccount.Password));
        set("Change_Password", EnumName(aAccount.ChangePassword));
        set("TempPasswordAge", aAccount.TempPasswordAge);
        set("PasswordSetDate",
            aAccount.SetDaysAgo ? UserDateText(fNow.date().addDays(-*aAccount.SetDaysAgo)) : "");
        set("Retry_Count", QString::number(aAccount.RetryCount));
        set("Account_Locked", EnumName(aAccount.AccountLocked));
        if (aAccount.SecurityDetails > 0) {
            EXPECT_TRUE(users.AddSecurityDetails(user, LogonDetails(aAccount.SecurityDetails)));
        }
        EXPECT_TRUE(users.SavePasswordHistory(user, users.GetUser(user, "Password")));
        return user;
    }
    // The accounts are made: the store as the program finds it at start-up.
    void Ready() { Reopen(); }

    // Writes aStored as the user's attribute in the file as it stands (a value the store never writes
    // itself), and reopens.
    void RawAttribute(int aUser, const char *aAttr, const QString &aStored)
    {
        QByteArray plain;
        QString error;
        ASSERT_TRUE(ReadUsersPlainXML(fFiles.UserFileName(), plain, error)) << error.toStdString();
        const IXMLUsers document = LoadUsersXML(plain);
        document->User(aUser)->SetByName(aAttr, aStored);
        ASSERT_TRUE(WriteUsersFile(fFiles.UserFileName(), document->OwnerDocument().SaveToXML(), error));
        Reopen();
    }

    QString Value(int aUser, const char *aProp) { return fUsers->GetUser(aUser, aProp); }

    // The users file becomes one the store reads but cannot write: a link to a copy of it (no write
    // follows a link), and the store reopened on it. The text of the write error is returned.
    QString UnwritableUsersFile()
    {
        const QString file = fFiles.UserFileName();
        const QString copy = fDir.filePath("Users.copy");
        EXPECT_TRUE(QFile::copy(file, copy));
        EXPECT_TRUE(QFile::remove(file));
        EXPECT_TRUE(QFile::link(copy, file));
        Reopen();
        return QStringLiteral("Cannot write \"%1\": it is a symbolic link; only a file of its own is written")
            .arg(file);
    }

    // The actions of the activity log, oldest first, each as "user: action".
    QStringList Activities()
    {
        QStringList lines;
        const IXMLActivities log = LoadActivities(fFiles.ActivityFileName());
        for (int i = log->Count() - 1; i >= 0; --i)
            lines << DecryptWithInstallKey(log->Activity(i)->Get_UserName()) + ": "
                         + log->Activity(i)->Get_Action();
        return lines;
    }

    // Chooses item aIndex of the combo box named aName, as a user picking it from the list does.
    static void Choose(const qelttest::TFormDriver &aForm, const QString &aName, int aIndex)
    {
        auto &box = aForm.Find<QComboBox>(aName);
        box.setCurrentIndex(aIndex);
        Q_EMIT box.activated(aIndex);
    }
    // The last text of a list; empty for an empty list.
    static QString Last(const QStringList &aList) { return aList.value(aList.size() - 1); }
    // The red text of a status bar.
    static QString Status(const qelttest::TFormDriver &aForm, const QString &aBar)
    {
        return aForm.Text(aBar + "Panel");
    }
    // The dialog becomes the active window.
    static void Activate(QWidget &aDialog)
    {
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&aDialog, &activate);
    }

    QDateTime fNow{QDate(2024, 3, 5), QTime(12, 0, 0)};
    TScriptedPrompt fPrompt{TScriptedPrompt::psLocal};
    TScriptedDialogRunner fDialogs;
    QTemporaryDir fDir;
    TKAVFiles fFiles{fDir.path()};
    TRegIniObj fSettings{KAV_QYX, fDir.filePath("Settings.ini")};
    TPropProject fProject{fFiles, fSettings, fPrompt};
    std::unique_ptr<TUsers> fUsers;
    std::unique_ptr<TLogonContext> fContext;
    TFormLogonDialogs fUi{THelpAddress(fFiles, qelttest::HelpDir())};
};
