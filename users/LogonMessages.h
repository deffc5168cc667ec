/*
 * Holds the English wording of the logon and account-security texts as compile-time views, so that
 * dialogs and flows share one copy of each. Nothing is translated at the point of definition:
 * QELT_TR_NOOP only marks a literal, and Text() turns it into the user's language when it is
 * called. The English text is itself what TranslateText receives, so line breaks, spaces and
 * ampersands count as part of it, and a reworded constant needs its display-text entry changed
 * with it. Code that passes a constant on without Text(), as the logon models do for the activity
 * log, hands over the English wording.
 */
#pragma once
// The fixed texts of the logon and account-security dialogs and of the logon flows: captions, labels,
// notices and the status-bar messages. Each passes through TranslateText where it is used and is an
// entry of the display-text table.
#include "foundation/StringResource.h"

#include <QLatin1StringView>

namespace LogonMsg {

// ---- Logon dialogs ----
inline constexpr QLatin1StringView LogonCaption{QELT_TR_NOOP("User Logon")};
// The ampersand marks the next letter as the keyboard shortcut. U, P, O and C in these four texts
// differ, so no two of them claim the same key.
inline constexpr QLatin1StringView UserNameLabel{QELT_TR_NOOP("&User Name")};
inline constexpr QLatin1StringView PasswordLabel{QELT_TR_NOOP("&Password")};
inline constexpr QLatin1StringView OkButton{QELT_TR_NOOP("&OK")};
inline constexpr QLatin1StringView CancelButton{QELT_TR_NOOP("&Cancel")};
inline constexpr QLatin1StringView RememberUserName{QELT_TR_NOOP("Remember User Name")};
inline constexpr QLatin1StringView ForgotPassword{QELT_TR_NOOP("Forgot Password?")};
// CheckLogon shows this only after the typed password has proved right, so a wrong guess does not
// reveal that the account has a temporary password.
inline constexpr QLatin1StringView TempPasswordExpired{QELT_TR_NOOP(
    "Temporary password has expired. \r\nPlease contact the administrator to get a new temporary password.")};
// Goes to the activity log at the failure that locks the account; the box the user sees at that
// moment takes UserMsg::AccountLocked instead.
inline constexpr QLatin1StringView AccountIsLocked{QELT_TR_NOOP("Account is locked.")};
// Used in two ways after a reset: as it stands for the activity log, and through Text() for the
// box.
inline constexpr QLatin1StringView PasswordReset{QELT_TR_NOOP("Password reset successfully.")};
// The activity of every successful logon.
inline constexpr QLatin1StringView UserLogon{QELT_TR_NOOP("User Logon")};

// ---- Security questions ----
inline constexpr QLatin1StringView SecurityDetailsPage{QELT_TR_NOOP("Security Details")};
inline constexpr QLatin1StringView AnswerLabel{QELT_TR_NOOP("Answer:")};
inline constexpr QLatin1StringView SelectQuestion{QELT_TR_NOOP("Please select a question.")};
inline constexpr QLatin1StringView DuplicateQuestion{QELT_TR_NOOP("Duplicate Security Question is not allowed.")};
// The limits 3 and 40 are written into the sentence, not filled in from a constant, so a change of
// the limits has to be made here as well.
inline constexpr QLatin1StringView AnswerRule{
    QELT_TR_NOOP("Answer should be alphanumeric with range 3 to 40 character.")};

// ---- Add Administrator ----
inline constexpr QLatin1StringView NewUserCaption{QELT_TR_NOOP("Add Administrator")};
inline constexpr QLatin1StringView UserDetailsPage{QELT_TR_NOOP("User Details")};
// The same words as UserNameLabel but without the shortcut mark, and so a separate text for
// translation; UserNameColon is a third.
inline constexpr QLatin1StringView UserName{QELT_TR_NOOP("User Name")};
inline constexpr QLatin1StringView FirstName{QELT_TR_NOOP("First Name")};
inline constexpr QLatin1StringView LastName{QELT_TR_NOOP("Last Name")};
inline constexpr QLatin1StringView Password{QELT_TR_NOOP("Password")};
inline constexpr QLatin1StringView Phone{QELT_TR_NOOP("Phone")};
inline constexpr QLatin1StringView EMail{QELT_TR_NOOP("E-mail")};
// The leading space is part of the text and is passed to TranslateText with it.
inline constexpr QLatin1StringView Advisor{QELT_TR_NOOP(" Advisor")};
inline constexpr QLatin1StringView EnterUserName{QELT_TR_NOOP("Please enter user name")};
// UserDetailsOkClick puts this above the policy lines, with a blank line between them.
inline constexpr QLatin1StringView PolicyRefused{
    QELT_TR_NOOP("Password entered does not follow password policy settings. Please enter a valid password.")};
inline constexpr QLatin1StringView PolicyHeading{
    QELT_TR_NOOP("For the Safety and Security of your account, your password must:")};
// The lengths 8 and 16 are plain words here; nothing ties them to the password check.
inline constexpr QLatin1StringView PolicyLength{
    QELT_TR_NOOP("> Be a minimum of 8 and a maximum of up to 16 characters in length.")};
// The third policy line as the error box shows it, and as the hint and the policy text show it.
inline constexpr QLatin1StringView PolicyCharactersInBox{QELT_TR_NOOP(
    "> Contain at least one uppercase, one lowercase, one special character [!@#$&&*], and one number.")};
// Differs from PolicyCharactersInBox only in its single ampersand, [!@#$&*] against [!@#$&&*]. A
// change to the wording or to the set of characters belongs in both.
inline constexpr QLatin1StringView PolicyCharacters{QELT_TR_NOOP(
    "> Contain at least one uppercase, one lowercase, one special character [!@#$&*], and one number.")};
inline constexpr QLatin1StringView PolicyNames{
    QELT_TR_NOOP("> Not contain your username, first name, last name, or email ID.")};
// One constant that shows as two policy lines, parted by its own line break, so the number of
// constants is not the number of lines.
inline constexpr QLatin1StringView PolicyHistory{QELT_TR_NOOP(
    "> Not be identical to the previous 8 passwords.\r\n> Not be identical to the one time password set by the "
    "administrator.")};

// ---- Update Account Security ----
inline constexpr QLatin1StringView ChangePasswordCaption{QELT_TR_NOOP("Update Account Security")};
inline constexpr QLatin1StringView VerificationCaption{QELT_TR_NOOP("User Details Verification")};
inline constexpr QLatin1StringView ResetPasswordPage{QELT_TR_NOOP("Reset Password")};
inline constexpr QLatin1StringView NewPassword{QELT_TR_NOOP("New Password:")};
inline constexpr QLatin1StringView ConfirmPassword{QELT_TR_NOOP("Confirm Password:")};
inline constexpr QLatin1StringView UpdateSecurityDetails{QELT_TR_NOOP("Update Security Details")};
inline constexpr QLatin1StringView UserNameColon{QELT_TR_NOOP("User Name:")};
inline constexpr QLatin1StringView Go{QELT_TR_NOOP("GO")};
inline constexpr QLatin1StringView Verify{QELT_TR_NOOP("Verify")};
// Says in one text what NoticePassword and NoticeSecurityDetails say singly, for an account that
// has both shortcomings; keep the three in step.
inline constexpr QLatin1StringView NoticeBoth{QELT_TR_NOOP(
    "Your Password does not comply with password policy \r\nor is identical to the one time password set by the "
    "administrator. \r\nAlso, your account is not updated with security details. \r\nYou will not be able to log in "
    "until you update them.")};
// The 90 days are fixed in the wording and do not follow any setting.
inline constexpr QLatin1StringView NoticeExpired{QELT_TR_NOOP(
    "Your password is 90 days old and has expired. \r\nYou will not be able to log in until your password is "
    "reset.")};
inline constexpr QLatin1StringView NoticePassword{QELT_TR_NOOP(
    "Your Password does not comply with password policy \r\nor is identical to the one time password set by the "
    "administrator. \r\nYou will not be able to log in until your password is reset.")};
inline constexpr QLatin1StringView NoticeSecurityDetails{QELT_TR_NOOP(
    "Your account is not updated with security details. \r\nYou will not be able to log in until you update it.")};
inline constexpr QLatin1StringView PasswordBlank{QELT_TR_NOOP("Password cannot be blank.")};
inline constexpr QLatin1StringView PasswordsDiffer{QELT_TR_NOOP("Passwords do not match.")};
inline constexpr QLatin1StringView InvalidUserName{QELT_TR_NOOP("Invalid username.")};
// The number 3 is part of the sentence, so it has to be changed by hand if the number of answers
// asked for changes.
inline constexpr QLatin1StringView AnswerThree{QELT_TR_NOOP("Answer any 3 Security Questions.")};
inline constexpr QLatin1StringView NoQuestions{QELT_TR_NOOP("No Security Questions Found.")};
inline constexpr QLatin1StringView QuestionsNotShown{QELT_TR_NOOP("Security Details could not be displayed.")};
inline constexpr QLatin1StringView VerificationFailed{QELT_TR_NOOP("Verification unsuccessful.")};
inline constexpr QLatin1StringView DetailsUpdated{QELT_TR_NOOP("Security Details updated successfully.")};

// A text above in the user-interface language.
inline QString Text(QLatin1StringView aText)
{
    // Takes the whole constant, with no placeholders filled in; a caller that joins several texts
    // translates each one first.
    return TranslateText(QString(aText)); // QELT_TR_NOOP: the texts above
}

} // namespace LogonMsg
