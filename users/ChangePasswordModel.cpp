/*
 * Drives a three-page dialog that checks a new password, verifies a user by security answers and
 * stores changed questions. Shown picks the start page from the update type; later handlers switch
 * pages with ShowPage, and those that can end the dialog return a TDialogEnd saying whether it
 * closes or stays. The account worked on is the CurrentUser of fContext.Users, shared by all
 * pages. The rows of the security page live in the base class, page 1 keeps its own questions and
 * answers, and SaveSecurityDetailsToList turns either set into the same kind of lines.
 */
#include "users/ChangePasswordModel.h"

#include "foundation/UserPrompt.h"
#include "users/LogonContext.h"
#include "users/LogonMessages.h"
#include "users/UserComponent.h"
#include "users/UserFields.h"
#include "users/UserMessages.h"

namespace {

// Indexed by page number, so the order must follow PagePassword, PageVerification and
// PageSecurity.
constexpr QSize kPageSizes[] = {{455, 365}, {615, 545}, {615, 515}};
// A new password is checked against the policy from this length on; shorter is refused at once.
constexpr int kPasswordMinLength = 8;

} // namespace

// The context is kept by reference and must outlive the model. Page, focus and policy text get
// their real values only in Shown.
TChangePasswordModel::TChangePasswordModel(TLogonContext &aContext, TUpdateType aUpdateType, bool aForgotPassword,
                                           bool aIsPasswordExpired)
    : fContext(aContext),
      fUpdateType(aUpdateType),
      fForgotPassword(aForgotPassword),
      fIsPasswordExpired(aIsPasswordExpired),
      fCaption(LogonMsg::Text(LogonMsg::ChangePasswordCaption))
{}

QSize TChangePasswordModel::Size() const
{
    return kPageSizes[fPage];
}

bool TChangePasswordModel::TabVisible(int aPage) const
{
    return fAllTabs || aPage == fPage;
}

// Leaves Changed to the caller, which often has more state to set first. It also ends the layout
// with all tabs, which is why Shown sets fAllTabs after this call and not before.
void TChangePasswordModel::ShowPage(int aPage)
{
    fPage = aPage;
    fAllTabs = false;
    fCaption = LogonMsg::Text(aPage == PageVerification ? LogonMsg::VerificationCaption
                                                        : LogonMsg::ChangePasswordCaption);
}

void TChangePasswordModel::Shown()
{
    if (fShown)
        return;
    fShown = true;
    PrepareSecurityRows();
    fPasswordOk = false;
    // PolicyLines begins with the heading; section(…, 1) drops that first line so that the heading
    // can be put back with a blank line below it. The result is heading, blank line, length,
    // characters, names and history.
    fPolicyText = LogonMsg::Text(LogonMsg::PolicyHeading) + QStringLiteral("\r\n\r\n")
                  + PolicyLines(false).section(QStringLiteral("\r\n"), 1) + QStringLiteral("\r\n")
                  + LogonMsg::Text(LogonMsg::PolicyHistory);
    switch (fUpdateType) {
    case utBothPasswordAndSecurityDetails:
    case utSecurityDetails:
        ShowPage(PageSecurity);
        fFocus = QuestionBoxName(1);
        break;
    case utPassword:
        ShowPage(PagePassword);
        fFocus = QStringLiteral("edtNewPassword");
        break;
    case utNone:
        // Without the forgotten-password road the dialog has no start page: as laid out.
        ShowPage(PageVerification);
        fAllTabs = !fForgotPassword;
        fFocus = QStringLiteral("edtUsername");
        break;
    }
    Changed();
    Focus(fFocus);
}

void TChangePasswordModel::Activated()
{
    if (fNoticeShown)
        return;
    // Set before the notice opens, so that if closing the box activates the dialog again, that
    // activation returns at once.
    fNoticeShown = true;
    QLatin1StringView notice;
    switch (fUpdateType) {
    case utBothPasswordAndSecurityDetails: notice = LogonMsg::NoticeBoth; break;
    case utPassword: notice = fIsPasswordExpired ? LogonMsg::NoticeExpired : LogonMsg::NoticePassword; break;
    case utSecurityDetails: notice = LogonMsg::NoticeSecurityDetails; break;
    // Without a notice nothing has taken the focus, so it need not be given back.
    case utNone: return;
    }
    fContext.Prompt.Inform(LogonMsg::Text(notice));
    // The notice had the focus: the page's first field takes it back.
    Focus(fFocus);
}

TDialogEnd TChangePasswordModel::CloseRequest()
{
    return fPage == PageSecurity ? SecurityCancelClick() : TDialogEnd::deCancel;
}

// ---- Page 0 -------------------------------------------------------------------------------------

void TChangePasswordModel::NewPasswordChanged(const QString &aText)
{
    fNewPassword = aText.left(PasswordMaxLength);
    TUsers &users = fContext.Users;
    const int user = users.CurrentUser()->UserNum;
    const auto value = [&](const char *aProp) { return users.GetUser(user, QString::fromLatin1(aProp)); };
    // The length test comes first: with 7 characters the store is neither asked for the user's
    // properties nor for its verdict. The text was cut to PasswordMaxLength before, so what is
    // checked is what NewPassword() returns.
    fNewPasswordValid =
        fNewPassword.size() >= kPasswordMinLength
        && users.PasswordValidation(value("Password"), fNewPassword, value("User_Name"), value("First_Name"),
                                    value("Last_Name"), value("E_Mail"), true);
    if (fNewPasswordValid) {
        fNewPasswordMark = TMark::mkCorrect;
        // This edit may have made or broken the match with a confirmation typed earlier, so it is
        // compared again. An empty one is left alone, to avoid reporting a difference before the
        // user has typed it.
        if (!fConfirmPassword.isEmpty())
            TestConfirmation();
    } else {
        fNewPasswordMark = TMark::mkWrong;
        // The confirmation may still equal the refused password, so OK is switched off here
        // whatever the confirmation's mark says.
        fPasswordOk = false;
        fPasswordMsg = fNewPassword.isEmpty() ? LogonMsg::Text(LogonMsg::PasswordBlank)
                                              : UserMsg::UserText(UserMsg::PolicyNotMet);
    }
    ClearPasswordMsgUnlessWrong();
    Changed();
}

// Sets marks, text and OK but does not call Changed; both callers do that after
// ClearPasswordMsgUnlessWrong.
void TChangePasswordModel::TestConfirmation()
{
    if (fConfirmPassword != fNewPassword) {
        fPasswordMsg = LogonMsg::Text(LogonMsg::PasswordsDiffer);
        fConfirmPasswordMark = TMark::mkWrong;
        fPasswordOk = false;
    } else {
        fConfirmPasswordMark = TMark::mkCorrect;
        // An equal confirmation of a password the policy refused enables nothing.
        fPasswordOk = fNewPasswordValid;
    }
}

void TChangePasswordModel::ConfirmPasswordChanged(const QString &aText)
{
    fConfirmPassword = aText.left(PasswordMaxLength);
    TestConfirmation();
    ClearPasswordMsgUnlessWrong();
    Changed();
}

void TChangePasswordModel::ClearPasswordMsgUnlessWrong()
{
    // Both fields share one status text, so it may go only when neither still needs it.
    if (fNewPasswordMark != TMark::mkWrong && fConfirmPasswordMark != TMark::mkWrong)
        fPasswordMsg.clear();
}

void TChangePasswordModel::EnterConfirmPassword()
{
    // No confirmation can enable OK while the password itself is refused, so the user is sent back
    // to that field.
    if (!fNewPasswordValid)
        Focus(QStringLiteral("edtNewPassword"));
}

void TChangePasswordModel::UpdateSecurityDetailsClick()
{
    if (fUpdateType != utPassword)
        return;
    ShowPage(PageSecurity);
    TUsers &users = fContext.Users;
    TPropUser &user = *users.CurrentUser();
    // StoreSecurityDetails later uses this flag to choose between rewriting stored details and
    // adding new ones. When loading fails, the rows stay as they were. When it succeeds, a second
    // click after Cancel replaces the abandoned edits with the loaded details.
    fDetailsLoaded = users.GetSecurityDetails(user.UserNum, user.SecurityDetailsList);
    if (fDetailsLoaded)
        LoadSecurityRows(user.SecurityDetailsList);
    Changed();
}

// ---- Page 1 -------------------------------------------------------------------------------------

void TChangePasswordModel::SetUserName(const QString &aText)
{
    fUserName = aText.left(UserNameMaxLength);
    Changed();
}

void TChangePasswordModel::SetVerificationAnswer(int aRow, const QString &aText)
{
    // Only the length is limited; the characters are not filtered as AnswerChanged does for a new
    // answer.
    fAnswers.at(size_t(aRow - 1)) = aText.left(VerificationAnswerMaxLength);
    Changed();
}

void TChangePasswordModel::GoClick()
{
    TUsers &users = fContext.Users;
    // The steps below read CurrentUser and not fUserName, so the name has to pass this check
    // first.
    if (fUserName.isEmpty() || !users.IsValidUserName(fUserName)) {
        fVerificationMsg = LogonMsg::Text(LogonMsg::InvalidUserName);
        Changed();
        Focus(QStringLiteral("edtUsername"));
        return;
    }
    TPropUser &user = *users.CurrentUser();
    if (!users.GetSecurityDetails(user.UserNum, user.SecurityDetailsList)) {
        // The text about missing questions fits only when fewer than five details came back; after
        // another failure the message stays as it was.
        if (user.SecurityDetailsList.size() < RowCount)
            fVerificationMsg = LogonMsg::Text(LogonMsg::NoQuestions);
        Changed();
        return;
    }
    const QStringList questions = Questions();
    int shown = 0;
    for (int row = 1; row <= RowCount; ++row) {
        // Only the part before the equals sign is used, so the stored answer never reaches the
        // page: "7=abc" shows question 7. Text that is no number gives 0, and the row stays blank.
        // at() needs a line for each of the five rows.
        const int number = user.SecurityDetailsList.at(row - 1).section(QLatin1Char('='), 0, 0).toInt();
        const bool known = number > 0 && number < questions.size();
        fShownQuestions.at(size_t(row - 1)) = known ? questions.at(number) : QString();
        shown += known ? 1 : 0;
    }
    if (shown == 0) {
        fVerificationMsg = LogonMsg::Text(LogonMsg::QuestionsNotShown);
        Changed();
        return;
    }
    fVerificationMsg = LogonMsg::Text(LogonMsg::AnswerThree);
    // Unlocks VerifyClick and, through UserNameEnabled, locks the name field, so the answers are
    // checked for the user whose questions are on show.
    fQuestionsShown = true;
    Changed();
    Focus(QStringLiteral("edtSecurityAnswer1_UD"));
}

void TChangePasswordModel::VerifyClick()
{
    if (!fQuestionsShown)
        return;
    TUsers &users = fContext.Users;
    // Comes before the answers are compared, so a locked account is not verified even with right
    // ones.
    if (users.IsUserAccountLocked(fUserName))
        return; // the store has shown its lock-out box
    QStringList typed;
    // False selects the rows of page 1 and not those of the security page.
    SaveSecurityDetailsToList(typed, false);
    const int user = users.CurrentUser()->UserNum;
    if (users.ValidateSecurityDetails(typed)) {
        // A success wipes the earlier failures, which would otherwise count towards the next
        // lock-out.
        users.SetUser(user, QStringLiteral("Retry_Count"), QStringLiteral("0"));
        fVerifiedUserNum = user;
        ShowPage(PagePassword);
        fPasswordOk = false;
        Changed();
        Focus(QStringLiteral("edtNewPassword"));
        return;
    }
    // The result is looked at only after the limit test, so a reached limit is reported even when
    // the count could not be stored.
    const bool counted = users.UpdateRetryCount(fUserName);
    if (users.RetryCounter() >= kMaxRetryCount) {
        fContext.Prompt.Inform(UserMsg::UserText(UserMsg::AccountLocked));
        fContext.LogActivity(users.GetUser(user, QStringLiteral("User_Name")), LogonMsg::AccountIsLocked);
        return;
    }
    if (!counted) {
        fContext.Prompt.Error(users.Error()); // the failure could not be stored
        return;
    }
    QString attempts = UserMsg::UserText(UserMsg::AttemptsLeft);
    // Stays above zero, because a count at the limit has returned already. If the limit were 3, a
    // count of 1 would show 2.
    attempts.replace(QLatin1String("%d"), QString::number(kMaxRetryCount - users.RetryCounter()));
    fContext.Prompt.Inform(LogonMsg::Text(LogonMsg::VerificationFailed) + QLatin1Char(' ') + attempts);
}

void TChangePasswordModel::SaveSecurityDetailsToList(QStringList &aList, bool IsSecurityQuestionComboBox)
{
    // Unlike the base version, which appends, this one replaces the content. StoreSecurityDetails
    // relies on it when it passes the user's own list, which may still hold older lines.
    aList.clear();
    if (IsSecurityQuestionComboBox) {
        TBaseSecurityDetailsModel::SaveSecurityDetailsToList(aList, true);
        return;
    }
    // A row without a question has an empty text, for which QuestionNumber gives -1, so its line
    // starts with "-1=" and the list still has five lines.
    for (int row = 1; row <= RowCount; ++row)
        aList << QString::number(QuestionNumber(ShownQuestion(row))) + QLatin1Char('=') + VerificationAnswer(row);
}

// ---- Page 2 -------------------------------------------------------------------------------------

bool TChangePasswordModel::StoreSecurityDetails()
{
    TUsers &users = fContext.Users;
    TPropUser &user = *users.CurrentUser();
    // Five stored details are rewritten where they changed; an account without them (a password that
    // expired before its questions were set) gets the rows as its new details.
    if (fUpdateType == utPassword && fDetailsLoaded) {
        // Collected in a separate list, because the user's own list is needed for the comparison
        // and must stay as it is if the store refuses.
        QStringList rows;
        SaveSecurityDetailsToList(rows, true);
        bool changed = false;
        // Looks for each whole line anywhere in the old list: the same five pairs in another order
        // count as unchanged, while one altered answer is enough for a rewrite.
        for (const QString &line : rows)
            changed = changed || !user.SecurityDetailsList.contains(line);
        if (!changed)
            return true;
        if (!users.UpdateSecurityDetails(rows))
            return false;
        // Copied only after the store has accepted the rows, so the user's list keeps matching
        // what is stored.
        user.SecurityDetailsList = rows;
    } else {
        SaveSecurityDetailsToList(user.SecurityDetailsList, true);
        if (!users.AddSecurityDetails(user.UserNum, user.SecurityDetailsList))
            return false;
    }
    fContext.LogActivity(users.GetUser(user.UserNum, QStringLiteral("User_Name")), LogonMsg::DetailsUpdated);
    fContext.Prompt.Inform(LogonMsg::Text(LogonMsg::DetailsUpdated));
    return true;
}

TDialogEnd TChangePasswordModel::SecurityOkClick()
{
    // Evaluated from left to right, so nothing is stored unless the security page is on show and
    // all five rows are right.
    if (fPage != PageSecurity || !SecurityOkEnabled() || !StoreSecurityDetails())
        return TDialogEnd::deStay;
    if (fUpdateType != utBothPasswordAndSecurityDetails && fUpdateType != utPassword)
        return TDialogEnd::deOk;
    ShowPage(PagePassword);
    Changed();
    Focus(QStringLiteral("edtNewPassword"));
    return TDialogEnd::deStay;
}

TDialogEnd TChangePasswordModel::SecurityCancelClick()
{
    // In password mode the security page is a side step, so Cancel leaves only the page; what was
    // edited there is not stored.
    if (fUpdateType != utPassword)
        return TDialogEnd::deCancel;
    ShowPage(PagePassword);
    Changed();
    Focus(QStringLiteral("edtNewPassword"));
    return TDialogEnd::deStay;
}
