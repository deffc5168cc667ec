#pragma once
// "Add Administrator" (TFormNewUser) over TNewUserModel. On the left the help pane pnlAdvisor, headed
// " Advisor", 145 to 190 pixels wide, whose browser shows the topic "NewUser"; on the right the pages
// of pcUserDetails:
//   0 tsUserDetails "User Details": edUserName "User Name" (mandatory), edFirstName "First Name",
//     edLastName "Last Name", edPassword "Password" (mandatory; a password field, 16 characters, the
//     policy as its hint), edPhone "Phone", edEMail "E-mail" (32 characters each), BitBtnOk_UD "&OK",
//     BitBtnCancel_UD "&Cancel";
//   1 the security page (TFormBaseSecurityDetails).
// Size, the page on show (only its tab shows) and the move to the security page are the presenter's.
#include "users/forms/BaseSecurityDetailsForm.h"

#include <QPoint>

class THelpAddress;
class TFormWebHelp;
class TNewUserModel;

class TFormNewUser final : public TFormBaseSecurityDetails
{
public:
    TFormNewUser(TNewUserModel &aModel, const THelpAddress &aHelp, QWidget *aParent = nullptr);
    void Refresh() override;

protected:
    TDialogEnd SecurityOk() override;
    TDialogEnd SecurityCancel() override;
    void showEvent(QShowEvent *aEvent) override;

private:
    QWidget *BuildUserDetailsPage();

    TNewUserModel &fModel;
    TFormWebHelp *wbAdvisor;
    std::array<QLineEdit *, 6> fFields{};
    QPushButton *BitBtnOk_UD;
    QPushButton *BitBtnCancel_UD;
    QPoint fShift; // how far the window has been moved for the presenter
};
