#pragma once
// The presenter of "Add Administrator" (users/forms/NewUserForm.h): the first administrator of a new
// installation types name, contact data and password on page 0 ("User Details", 680 × 370), then its
// five security questions on page 1 (800 × 520, the window 75 pixels higher and 60 further left).
// Beside the pages, the " Advisor" pane shows the help topic "NewUser".
//
// OK on page 0: an empty user name gives the error "Please enter user name"; a password the policy
// refuses (no history check) the error with the four policy lines, and the password is emptied.
// Otherwise page 1 follows; the dialog stays open. OK on page 1 (enabled by the rows) closes it with
// OK; the caller then creates the account (Details(), SaveSecurityDetailsToList).
#include "users/BaseSecurityDetailsModel.h"
#include "users/LogonDialogs.h"

#include <QPoint>
#include <QSize>

#include <array>

class IHelpViewer;
struct TLogonContext;

class TNewUserModel final : public TBaseSecurityDetailsModel
{
public:
    enum TField { nfUserName, nfFirstName, nfLastName, nfPassword, nfPhone, nfEMail, nfFieldCount };
    static constexpr int FieldMaxLength = 32;
    static constexpr int PasswordMaxLength = 16;
    // How long the hints stay on show, in ms.
    static constexpr int HintDisplayTime = 10000;

    // The user-name field takes the system account's name.
    explicit TNewUserModel(TLogonContext &aContext);

    static QString Caption();
    // "its:" + the embedded-help base + "NewUser.HTM".
    QString HelpTopic() const;
    // Shows the help topic in the dialog's help pane.
    void LoadHelp(IHelpViewer &aViewer) const;
    // The password field's hint: the four policy lines.
    static QString PasswordHint();
    // The component name of a field.
    static QString FieldName(TField aField);
    static int MaxLength(TField aField) { return aField == nfPassword ? PasswordMaxLength : FieldMaxLength; }

    const QString &Field(TField aField) const { return fFields.at(size_t(aField)); }
    void SetField(TField aField, const QString &aText);

    int Page() const { return fPage; }
    QSize Size() const;
    // How far the window has moved from where it was shown.
    QPoint Shift() const { return fPage == 0 ? QPoint() : QPoint(-60, -75); }

    // The dialog is shown the first time: the remembered user forgotten, rows prepared, page 0, focus on
    // the name. Later showings change nothing.
    void Shown();
    // OK on page 0 (the dialog stays open whatever it finds).
    TDialogEnd UserDetailsOkClick();
    // OK on page 1.
    TDialogEnd SecurityOkClick() const { return SecurityOkEnabled() ? TDialogEnd::deOk : TDialogEnd::deStay; }

private:
    TLogonContext &fContext;
    std::array<QString, nfFieldCount> fFields;
    int fPage = 0;
    bool fShown = false;
};
