// The logon dialogs on a real users file, driven by keys and clicks through the scripted runner.
#include "LogonFixture.h"
#include "users/LogonLogo.h"
#include "users/LogonModel.h"
#include "users/forms/LogonForm.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>

namespace {

using qelttest::TFormDriver;

constexpr const char *kPassword = "Pass#word1";

class LogonFormTest : public LogonTest
{
protected:
    // One showing of the addressable logon: the step types name and password and clicks OK.
    bool KAVLogon(const QString &aName, const QString &aPassword)
    {
        TKAVLogonModel model(*fContext, KAV_QYX);
        fDialogs.On("FormKAVLogon", [&](QDialog &d) {
            TFormDriver form(d);
            form.Type("meUserID", aName);
            form.Type("mePassword", aPassword);
            form.Click("BitBtnOk");
            if (!model.ValidLogon())
                form.Click("BitBtnCancel");
        });
        return model.Execute(fUi);
    }
};

TEST_F(LogonFormTest, TheNameInAnyCaseAndTheRightPasswordLogOnAndRememberTheName)
{
    const int user = Account({.Name = "jsmith", .Password = kPassword, .RetryCount = 3});
    Ready();
    TKAVLogonModel model(*fContext, KAV_QYX);
    fDialogs.On("FormKAVLogon", [&](QDialog &d) {
        TFormDriver form(d);
        EXPECT_TRUE(d.windowFlags() & Qt::FramelessWindowHint);
        EXPECT_EQ(d.size(), kKAVLogonSize);
        EXPECT_EQ(form.Text("lblUserID"), "&User Name");
        EXPECT_EQ(form.Text("lblForgotPassword"), "Forgot Password?");
        EXPECT_EQ(form.Find<QLineEdit>("mePassword").echoMode(), QLineEdit::Password);
        form.Type("meUserID", "JSMITH");
        form.Type("mePassword", kPassword);
        form.Click("lblRememberUserName"); // the label toggles the box
        EXPECT_TRUE(form.Find<QCheckBox>("cbRememberUserName").isChecked());
        form.Click("BitBtnOk");
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_TRUE(model.Execute(fUi));
    EXPECT_EQ(fUsers->LoggedOnUserNum(), user);
    EXPECT_EQ(Value(user, "Retry_Count"), "0");
    EXPECT_TRUE(fSettings.RememberUserName());
    EXPECT_EQ(fSettings.LastUser(), "JSMITH");
    EXPECT_TRUE(fPrompt.Informed.isEmpty());

    // The next start fills the name and sends the focus to the password; clearing the box keeps the
    // last name stored.
    Reopen();
    TKAVLogonModel next(*fContext, KAV_QYX);
    fDialogs.On("FormKAVLogon", [&](QDialog &d) {
        TFormDriver form(d);
        EXPECT_EQ(form.Text("meUserID"), "JSMITH");
        EXPECT_EQ(d.focusWidget(), &form.Find<QWidget>("mePassword"));
        form.Click("cbRememberUserName");
        form.Type("mePassword", kPassword);
        form.Click("BitBtnOk");
    });
    EXPECT_TRUE(next.Execute(fUi));
    EXPECT_FALSE(fSettings.RememberUserName());
    EXPECT_EQ(fSettings.LastUser(), "JSMITH");
    Reopen();
    EXPECT_EQ(TKAVLogonModel(*fContext, KAV_QYX).UserID(), "");
}

TEST_F(LogonFormTest, FiveWrongPasswordsLockTheAccountAndTheNextAttemptComparesNothing)
{
    const int user = Account({.Name = "jsmith", .Password = kPassword});
    Ready();
    TKAVLogonModel model(*fContext, KAV_QYX);
    fDialogs.On("FormKAVLogon", [&](QDialog &d) {
        TFormDriver form(d);
        form.Type("meUserID", "jsmith");
        for (int i = 0; i < 5; ++i) {
            form.Type("mePassword", "wrong");
            form.Click("BitBtnOk");
            EXPECT_TRUE(d.isVisible()) << "OK with a wrong password never closes it";
        }
        form.Type("mePassword", kPassword);
        form.Click("BitBtnOk");
        EXPECT_TRUE(d.isVisible());
        form.Click("BitBtnCancel");
    });
    EXPECT_FALSE(model.Execute(fUi));
    const QString left = "Invalid Username or Password. You are left with %1 more attempt(s).";
    const QString locked =
        "You have exceeded the maximum number of attempts.\r\nYour account has been locked.\r\n\r\n"
        "Please contact the administrator.";
    EXPECT_EQ(fPrompt.Informed, (QStringList{left.arg(4), left.arg(3), left.arg(2), left.arg(1), locked}));
    EXPECT_EQ(fPrompt.Errors, QStringList{locked}) << "the store's lock-out box, before any password check";
    EXPECT_EQ(fUsers->LoggedOnUserNum(), -1);
    EXPECT_EQ(Value(user, "Retry_Count"), "5");
    EXPECT_EQ(Value(user, "Account_Locked"), "Yes");
    EXPECT_EQ(Activities().filter("Account is locked."), QStringList{"jsmith: Account is locked."});
}

// A users file that cannot be written: every failure is refused with the store's write error (never
// "You are left with 4 more attempt(s)." again and again), the fifth locks the account for this run
// all the same, and the right password is refused after it before it is compared.
TEST_F(LogonFormTest, FailuresTheFileCannotTakeAreRefusedAndTheFifthLocksAllTheSame)
{
    Account({.Name = "jsmith", .Password = kPassword, .RetryCount = 1});
    Ready();
    const QString writeError = UnwritableUsersFile();
    const QByteArray before = qelttest::ReadWholeFile(fFiles.UserFileName());
    TKAVLogonModel model(*fContext, KAV_QYX);
    fDialogs.On("FormKAVLogon", [&](QDialog &d) {
        TFormDriver form(d);
        form.Type("meUserID", "jsmith");
        for (int i = 0; i < 12; ++i) {
            form.Type("mePassword", "wrong");
            form.Click("BitBtnOk");
        }
        form.Type("mePassword", kPassword);
        form.Click("BitBtnOk");
        EXPECT_TRUE(d.isVisible());
        form.Click("BitBtnCancel");
    });
    EXPECT_FALSE(model.Execute(fUi));
    const QString locked =
        "You have exceeded the maximum number of attempts.\r\nYour account has been locked.\r\n\r\n"
        "Please contact the administrator.";
    EXPECT_EQ(fPrompt.Informed, QStringList{locked}) << "the fifth failure (the stored count was 1)";
    QStringList errors(3, writeError);
    for (int i = 0; i < 9; ++i)
        errors << locked; // the store's lock-out box at each attempt after it, the right password's too
    EXPECT_EQ(fPrompt.Errors, errors);
    EXPECT_EQ(fUsers->LoggedOnUserNum(), -1);
    EXPECT_EQ(qelttest::ReadWholeFile(fFiles.UserFileName()), before);
    EXPECT_EQ(Activities().filter("Account is locked."), QStringList{"jsmith: Account is locked."});
}

TEST_F(LogonFormTest, TheCountSurvivesARestartAndAnUnknownNameWritesNothing)
{
    const int user = Account({.Name = "jsmith", .Password = kPassword});
    Ready();
    EXPECT_FALSE(KAVLogon("jsmith", "wrong"));
    Reopen();
    EXPECT_FALSE(KAVLogon("jsmith", "wrong"));
    EXPECT_EQ(Last(fPrompt.Informed), "Invalid Username or Password. You are left with 3 more attempt(s).");

    const QByteArray before = qelttest::ReadWholeFile(fFiles.UserFileName());
    EXPECT_FALSE(KAVLogon("nobody", kPassword));
    EXPECT_EQ(Last(fPrompt.Informed), "Invalid Username or Password.");
    EXPECT_EQ(qelttest::ReadWholeFile(fFiles.UserFileName()), before);
    // A good logon sets the count back to 0.
    EXPECT_TRUE(KAVLogon("jsmith", kPassword));
    EXPECT_EQ(Value(user, "Retry_Count"), "0");
}

TEST_F(LogonFormTest, ATemporaryPasswordExpiresAfterSixWholeHours)
{
    const struct
    {
        const char *Issued;
        bool Accepted;
    } cases[] = {
        {"03/05/2024 06:01:00", true},  // 5 h 59 min before 12:00
        {"03/05/2024 06:00:00", false}, // 6 h
        {"03/04/2024 12:00:00", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Issued);
        const int user = Account({.Name = QStringLiteral("temp%1").arg(fUsers->NumUsers()),
                                  .Password = kPassword,
                                  .ChangePassword = Yes,
                                  .TempPasswordAge = c.Issued});
        const QString name = Value(user, "User_Name");
        Ready();
        fPrompt.Informed.clear();
        EXPECT_EQ(KAVLogon(name, kPassword), c.Accepted);
        EXPECT_EQ(fPrompt.Informed.isEmpty(), c.Accepted) << fPrompt.Informed.join('|').toStdString();
        if (!c.Accepted) {
            EXPECT_EQ(fPrompt.Informed.value(0),
                      "Temporary password has expired. \r\nPlease contact the administrator "
                      "to get a new temporary password.");
        }
        EXPECT_EQ(Value(user, "Retry_Count"), "0") << "the count is left as it was";
        ASSERT_TRUE(fUsers->Logon(0, kAdminPassword)); // the administrator adds the next account
    }
}

// A refused logon leaves no one logged on: an administrator whose temporary password expired cannot
// go on to change accounts in that session.
TEST_F(LogonFormTest, AnExpiredTemporaryPasswordLeavesTheStoreLoggedOff)
{
    Account({.Name = "boss",
             .Password = kPassword,
             .ChangePassword = Yes,
             .TempPasswordAge = "03/04/2024 12:00:00",
             .Role = Administrator});
    Ready();
    EXPECT_FALSE(KAVLogon("boss", kPassword));
    EXPECT_TRUE(fPrompt.Informed.value(0).startsWith("Temporary password has expired."));
    EXPECT_EQ(fUsers->LoggedOnUserNum(), -1);
    EXPECT_FALSE(fUsers->AddUser(Editor, {}));
    EXPECT_EQ(fUsers->Error(), "Only an administrator can change user accounts.");
}

TEST_F(LogonFormTest, AnIssueTimeThatCannotBeReadCountsAsExpired)
{
    const int user = Account(
        {.Name = "jsmith", .Password = kPassword, .ChangePassword = Yes, .TempPasswordAge = "03/05/2024 11:00:00"});
    Ready();
    RawAttribute(user, "TempPasswordAge", EncryptWithInstallKey("yesterday"));
    EXPECT_FALSE(KAVLogon("jsmith", kPassword));
    EXPECT_TRUE(fPrompt.Informed.value(0).startsWith("Temporary password has expired."));
}

TEST_F(LogonFormTest, PasswordFieldsTakeNothingFromTheClipboard)
{
    Account({.Name = "jsmith", .Password = kPassword});
    Ready();
    QApplication::clipboard()->setText("Pass#word1");
    TKAVLogonModel model(*fContext, KAV_QYX);
    TFormKAVLogon dialog(model);
    dialog.show();
    TFormDriver form(dialog);
    auto &password = form.Find<QLineEdit>("mePassword");
    EXPECT_EQ(password.contextMenuPolicy(), Qt::NoContextMenu);
    form.Key("mePassword", Qt::Key_V, Qt::ControlModifier);
    form.Key("mePassword", Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(password.text(), "");
    form.Type("mePassword", "secret");
    form.Key("mePassword", Qt::Key_A, Qt::ControlModifier);
    form.Key("mePassword", Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "Pass#word1");
    EXPECT_EQ(model.Password(), "secret");
}

TEST_F(LogonFormTest, TheEditionsPictureComesFromItsFileOrIsBuiltIn)
{
    // Missing: the built-in picture, whose yellow corner is outside the window's shape.
    TKAVLogonModel builtIn(*fContext, KAV_DRL);
    EXPECT_EQ(builtIn.Picture().size(), kKAVLogonSize);
    EXPECT_EQ(builtIn.Shape().pixelIndex(0, 0), 0);
    EXPECT_EQ(builtIn.Shape().pixelIndex(kKAVLogonSize.width() / 2, kKAVLogonSize.height() / 2), 1);

    // A file of the edition's name in the picture folder is taken; one that is no picture is not.
    QImage picture(kKAVLogonSize, QImage::Format_RGB32);
    picture.fill(QColor(10, 20, 30));
    picture.setPixel(5, 5, LogonTransparentColor().rgb());
    ASSERT_TRUE(picture.save(fDir.filePath("PVN_LOGON.bmp")));
    TKAVLogonModel fromFile(*fContext, KAV_DRL);
    EXPECT_EQ(fromFile.Picture().pixel(100, 100), QColor(10, 20, 30).rgb());
    EXPECT_EQ(fromFile.Shape().pixelIndex(5, 5), 0);
    EXPECT_EQ(fromFile.Shape().pixelIndex(0, 0), 1);
    qelttest::WriteWholeFile(fDir.filePath("ZFR_LOGON.bmp"), "BM not a picture");
    EXPECT_EQ(TKAVLogonModel(*fContext, KAV_WRT).Picture(), BuiltInLogonPicture(KAV_WRT, kKAVLogonSize));
    EXPECT_EQ(LogonPictureFile(KAV_NRV), "WXL_LOGON.bmp");
    EXPECT_EQ(LogonPictureFile(QYX), "");

    // Read ahead: the model of that edition and folder takes what was read, once (the next model reads
    // the folder again: the file gone, the built-in picture); another edition, or one whose file is no
    // picture, reads or draws its own.
    {
        const TLogonPicturePreload ahead(KAV_DRL, fDir.path());
        EXPECT_EQ(TKAVLogonModel(*fContext, KAV_WRT).Picture(), BuiltInLogonPicture(KAV_WRT, kKAVLogonSize));
        EXPECT_EQ(TKAVLogonModel(*fContext, KAV_DRL).Picture().pixel(100, 100), QColor(10, 20, 30).rgb());
        ASSERT_TRUE(QFile::rename(fDir.filePath("PVN_LOGON.bmp"), fDir.filePath("PVN_LOGON.old")));
        EXPECT_EQ(TKAVLogonModel(*fContext, KAV_DRL).Picture(), BuiltInLogonPicture(KAV_DRL, kKAVLogonSize));
        ASSERT_TRUE(QFile::rename(fDir.filePath("PVN_LOGON.old"), fDir.filePath("PVN_LOGON.bmp")));
    }
    {
        const TLogonPicturePreload ahead(KAV_WRT, fDir.path());
        EXPECT_EQ(TKAVLogonModel(*fContext, KAV_WRT).Picture(), BuiltInLogonPicture(KAV_WRT, kKAVLogonSize));
    }
}

TEST_F(LogonFormTest, TheWindowIsTheEditionsCardFromThePictureBesideTheProgram)
{
    // The build puts each addressable edition's picture beside the program (the test programs' parent
    // folder); the dialog, started where the picture is, shows it whole and leaves its yellow corners out.
    const QDir program(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
    for (TChannel channel : {KAV_QYX, KAV_NRV, KAV_DRL, KAV_WRT}) {
        const QString file = LogonPictureFile(channel);
        SCOPED_TRACE(file.toStdString());
        ASSERT_TRUE(QFile::copy(program.filePath(file), fDir.filePath(file))) << "not beside the program";
        const QImage picture = QImage(fDir.filePath(file)).convertToFormat(QImage::Format_RGB32);
        EXPECT_NE(picture, BuiltInLogonPicture(channel, picture.size()));
        TKAVLogonModel model(*fContext, channel);
        TFormKAVLogon dialog(model);
        dialog.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(dialog.size(), picture.size());
        const QRegion shape = dialog.mask();
        EXPECT_TRUE(shape.contains(dialog.rect().center()));
        for (const QPoint corner : {QPoint(0, 0), QPoint(dialog.width() - 1, 0), QPoint(0, dialog.height() - 1),
                                    QPoint(dialog.width() - 1, dialog.height() - 1)})
            EXPECT_FALSE(shape.contains(corner)) << corner.x() << "," << corner.y();
        // The card's header, where no control lies, is the picture's.
        const QImage shown = dialog.grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (const QPoint at : {QPoint(40, 30), QPoint(picture.width() / 2, 20), QPoint(picture.width() - 58, 42)})
            EXPECT_EQ(shown.pixel(at), picture.pixel(at)) << at.x() << "," << at.y();
    }
}

TEST_F(LogonFormTest, TheLegacyLogonTakesTheSystemAccountAndClosesWithOkEitherWay)
{
    const int user = Account({.Name = "tech", .Password = kPassword});
    Ready();
    TLogonModel model(*fContext, QYX);
    EXPECT_EQ(model.UserID(), "tech") << "the account running the program";
    for (const char *password : {"wrong", kPassword}) {
        fDialogs.On("FormLogon", [&](QDialog &d) {
            TFormDriver form(d);
            EXPECT_EQ(d.size(), kLegacyLogonSize);
            form.Type("mePassword", password);
            form.Click("BitBtnOk");
        });
        EXPECT_EQ(fUi.ShowLogon(model), TDialogEnd::deOk);
    }
    EXPECT_TRUE(model.ValidLogon());
    EXPECT_EQ(fUsers->LoggedOnUserNum(), user);
    EXPECT_EQ(fPrompt.Informed, QStringList{"Invalid Username or Password. You are left with 4 more attempt(s)."});
    fSettings.SetLastUser("admin");
    EXPECT_EQ(TLogonModel(*fContext, QYX).UserID(), "admin");
}

} // namespace
