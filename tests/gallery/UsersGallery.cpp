// The logon and account-security dialogs in the gallery: the addressable logon of each edition, the
// conventional logon, "Add Administrator" on both pages and "Update Account Security" on each page.
// They work on a users file of the gallery's own with one account ("jsmith"); the addressable logon
// shows the edition's picture the program ships (pictures/).
#include "foundation/Crypto.h"
#include "foundation/RegIniComponent.h"
#include "gallery/Gallery.h"
#include "property_model/PropertyProject.h"
#include "users/ChangePasswordModel.h"
#include "users/LogonContext.h"
#include "users/LogonModel.h"
#include "users/NewUserModel.h"
#include "users/UserComponent.h"
#include "users/forms/ChangePasswordForm.h"
#include "users/forms/LogonForm.h"
#include "users/forms/NewUserForm.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// The objects every dialog here is built over, made once for the gallery run.
struct TLogonGallery
{
    // Settings is initialised before Project because it is declared first, and Project's
    // constructor takes it. The body then works in steps: crypto, project, users file, account,
    // logon and last the context that the dialog models share.
    explicit TLogonGallery(qelttest::TGalleryFixture &aFixture)
        : Settings(KAV_QYX, aFixture.DataPath() + QStringLiteral("/Settings.ini")),
          Project(aFixture.Files(), Settings, aFixture.Prompt())
    {
        InitCrypto(aFixture.DataPath());
        Project.OpenActivity(aFixture.Files().ActivityFileName());
        Users = std::make_unique<TUsers>(aFixture.Files(), aFixture.Prompt(),
                                         TUsersOptions{&qelttest::TGalleryFixture::Now, 3});
        Users->OpenUser(aFixture.Files().UserFileName());
        // An account is added only to a users file that holds none, so a file that already has one
        // is used as it is. The names are set only if AddUser succeeded, since user 0 does not
        // exist otherwise.
        if (Users->NumUsers() == 0 && Users->AddUser(Administrator, QStringLiteral("Gallery#2024"))) {
            Users->SetUser(0, QStringLiteral("User_Name"), QStringLiteral("jsmith"));
            Users->SetUser(0, QStringLiteral("First_Name"), QStringLiteral("John"));
        }
        // The password here has to be the one given to AddUser above; change both together.
        Users->Logon(0, QStringLiteral("Gallery#2024"));
        // Comes last because it dereferences Users, and the other objects it is given are opened
        // and filled by then.
        Context = std::make_unique<TLogonContext>(
            TLogonContext{*Users, Settings, Project, aFixture.Files(), aFixture.Prompt(),
                          &qelttest::TGalleryFixture::Now, QStringLiteral("jsmith"),
                          qelttest::SourceDir() + QStringLiteral("/pictures")});
    }

    // The order of these members matters: they are made from top to bottom and destroyed from
    // bottom to top, so Context goes first, then Users, then Project, and Settings last.
    TRegIniObj Settings;
    TPropProject Project;
    std::unique_ptr<TUsers> Users;
    std::unique_ptr<TLogonContext> Context;
};

// Made with the first of these dialogs and kept by the fixture, so that it goes before the fixture's
// folder, prompt and file-naming object do.
TLogonContext &Context(qelttest::TGalleryFixture &aFixture)
{
    // Holds only the address; the object belongs to the fixture through Keep. A static object
    // would instead live until the program exits, after the fixture has gone.
    static TLogonGallery *gallery = nullptr;
    if (!gallery)
        gallery = &aFixture.Keep(std::make_unique<TLogonGallery>(aFixture));
    return *gallery->Context;
}

std::unique_ptr<QWidget> KAVLogon(qelttest::TGalleryFixture &aFixture, TChannel aChannel)
{
    // The form is built on a reference to the model and is returned to the gallery, so the model
    // cannot be a local. Keep takes ownership and hands back a reference that stays good after
    // this function ends.
    auto &model = aFixture.Keep(std::make_unique<TKAVLogonModel>(Context(aFixture), aChannel));
    model.SetUserID(QStringLiteral("jsmith"));
    model.SetRememberUserName(true);
    return std::make_unique<TFormKAVLogon>(model);
}

std::unique_ptr<QWidget> Logon(qelttest::TGalleryFixture &aFixture)
{
    return std::make_unique<TFormLogon>(aFixture.Keep(std::make_unique<TLogonModel>(Context(aFixture), QYX)));
}

std::unique_ptr<QWidget> NewUser(qelttest::TGalleryFixture &aFixture, bool aSecurityPage)
{
    auto &model = aFixture.Keep(std::make_unique<TNewUserModel>(Context(aFixture)));
    auto form = std::make_unique<TFormNewUser>(model, aFixture.Help());
    // Follows the making of the form and precedes the field entries, the order ChangePassword
    // below uses too.
    model.Shown();
    // The security page is reached as a user would reach it: a name and password are entered and
    // OK is clicked on the details page. The questions can be chosen only after that.
    if (aSecurityPage) {
        model.SetField(TNewUserModel::nfFirstName, QStringLiteral("John"));
        model.SetField(TNewUserModel::nfPassword, QStringLiteral("Fire#Alarm7"));
        model.UserDetailsOkClick();
        model.SelectQuestion(1, 3);
        model.AnswerChanged(1, QStringLiteral("Superman"));
        model.SelectQuestion(2, 3); // a question another row holds: marked wrong
    }
    return form;
}

// The two arguments decide what is filled in: utPassword types a new password, aForgot enters the
// user name, and utBothPasswordAndSecurityDetails answers two questions. With utNone and aForgot
// only the user name is set.
std::unique_ptr<QWidget> ChangePassword(qelttest::TGalleryFixture &aFixture, TUpdateType aType, bool aForgot)
{
    auto &model = aFixture.Keep(std::make_unique<TChangePasswordModel>(Context(aFixture), aType, aForgot, false));
    auto form = std::make_unique<TFormChangePassword>(model);
    model.Shown();
    if (aType == utPassword)
        model.NewPasswordChanged(QStringLiteral("short"));
    if (aForgot)
        model.SetUserName(QStringLiteral("jsmith"));
    // Unlike the rows in NewUser, these two hold different questions, 1 and 12; the answers are
    // eight letters and two letters long.
    if (aType == utBothPasswordAndSecurityDetails) {
        model.SelectQuestion(1, 1);
        model.AnswerChanged(1, QStringLiteral("Roadster"));
        model.SelectQuestion(2, 12);
        model.AnswerChanged(2, QStringLiteral("ab"));
    }
    return form;
}

} // namespace

QELT_GALLERY_WINDOW("logon_kav_qyx", [](qelttest::TGalleryFixture &f) { return KAVLogon(f, KAV_QYX); });
// The window names of this and the next two entries do not match the edition constants: wxl is
// KAV_NRV, pvn is KAV_DRL and zfr is KAV_WRT.
QELT_GALLERY_WINDOW("logon_kav_wxl", [](qelttest::TGalleryFixture &f) { return KAVLogon(f, KAV_NRV); });
QELT_GALLERY_WINDOW("logon_kav_pvn", [](qelttest::TGalleryFixture &f) { return KAVLogon(f, KAV_DRL); });
QELT_GALLERY_WINDOW("logon_kav_zfr", [](qelttest::TGalleryFixture &f) { return KAVLogon(f, KAV_WRT); });
QELT_GALLERY_WINDOW("logon_legacy", Logon);
QELT_GALLERY_WINDOW("add_administrator_details", [](qelttest::TGalleryFixture &f) { return NewUser(f, false); });
QELT_GALLERY_WINDOW("add_administrator_security", [](qelttest::TGalleryFixture &f) { return NewUser(f, true); });
QELT_GALLERY_WINDOW("change_password_reset",
                    [](qelttest::TGalleryFixture &f) { return ChangePassword(f, utPassword, false); });
QELT_GALLERY_WINDOW("change_password_verification",
                    [](qelttest::TGalleryFixture &f) { return ChangePassword(f, utNone, true); });
QELT_GALLERY_WINDOW("change_password_security", [](qelttest::TGalleryFixture &f) {
    return ChangePassword(f, utBothPasswordAndSecurityDetails, false);
});
