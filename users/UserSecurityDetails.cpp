// The user store's security questions: the lists of "question=answer" lines the dialogs pass, the
// entry views, and the verification by three answers.
#include "users/UserComponent.h"

#include "users/UserFields.h"
#include "users/UserMessages.h"

namespace {

constexpr int kQuestionCount = 15;  // questions of the fixed list, numbered from 1
constexpr int kDetailsPerUser = 5;  // a complete account has exactly this many
constexpr int kAnswersToVerify = 3; // equal answers that verify a user
constexpr char kQuestion[] = "SecurityQuestion";
constexpr char kAnswer[] = "Answer";

// Accepts exactly the texts "1" to "15". toInt alone would also take "07" or "+7"; turning the
// number back into text gives "7", which differs, so each question has a single spelling.
bool IsQuestionNumber(const QString &aText)
{
    bool ok = false;
    const int number = aText.toInt(&ok);
    return ok && number >= 1 && number <= kQuestionCount && aText == QString::number(number);
}

// A line's question (the text before the first "=") and answer (the rest).
struct TDetailLine
{
    QString Question;
    QString Answer;
};
// Cuts at the first "=" only, so an answer may contain one: "3=a=b" gives question "3" and answer
// "a=b". A line without "=" is all question, with an empty answer.
TDetailLine SplitLine(const QString &aLine)
{
    const qsizetype at = aLine.indexOf(QLatin1Char('='));
    if (at < 0)
        return {aLine, {}};
    return {aLine.left(at), aLine.mid(at + 1)};
}

// Run over the lines before an Edit starts, so one bad line stops the whole change before anything
// is written. An empty list passes; the callers test for that themselves.
bool AllLinesHaveQuestions(const QStringList &aLines)
{
    for (const QString &line : aLines)
        if (!IsQuestionNumber(SplitLine(line).Question))
            return false;
    return true;
}

void WriteDetail(IUsers::TXMLSecurityDetailType &aDetail, const QString &aLine)
{
    const TDetailLine line = SplitLine(aLine);
    WriteEnciphered(aDetail, kQuestion, line.Question);
    WriteEnciphered(aDetail, kAnswer, line.Answer);
}

} // namespace

// Entries whose question does not decipher to a number from 1 to 15 are left out, so the result
// can be shorter than NumSecurityQuestions: five entries with one unreadable give four lines. The
// completeness tests below depend on that difference.
QStringList TUsers::ReadSecurityDetails(int aUserNum)
{
    QStringList lines;
    const auto details =
        ValidUserNum(aUserNum) ? FindUserList<IUsers::TXMLSecurityDetailsType>(UserNode(aUserNum)) : nullptr;
    for (int i = 0; details && i < details->Count(); ++i) {
        const IXMLSecurityDetail detail = details->SecurityDetail(i);
        const QString question = ReadEnciphered(*detail, kQuestion);
        if (IsQuestionNumber(question))
            lines << question + QLatin1Char('=') + ReadEnciphered(*detail, kAnswer);
    }
    return lines;
}

void TUsers::LoadUserSecurityDetails(int aUserNum)
{
    fPropUserSecurityDetails.clear();
    // UpdateSecurityDetails writes to the user remembered here, so this load, directly or through
    // GetSecurityDetails, has to come first.
    fDetailsUserNum = aUserNum;
    for (int i = 0; i < NumSecurityQuestions(aUserNum); ++i) {
        auto detail = std::make_unique<TPropUserSecurityDetail>();
        detail->UserNum = aUserNum;
        detail->SecurityQuestionNum = i;
        detail->OnGetUserSecurityDetail = [this](int aUser, int aNum, const QString &aProp) {
            return GetUserSecurityDetail(aUser, aNum, aProp);
        };
        detail->OnSetUserSecurityDetail = [this](int aUser, int aNum, const QString &aProp,
                                                 const QString &aValue) {
            return SetUserSecurityDetail(aUser, aNum, aProp, aValue);
        };
        fPropUserSecurityDetails.push_back(std::move(detail));
    }
}

// Counts entries as stored, readable or not. An invalid user number gives 0, which makes the range
// tests of the getter and setter refuse such a user.
int TUsers::NumSecurityQuestions(int UserNum)
{
    return ValidUserNum(UserNum) ? CountUserList<IUsers::TXMLSecurityDetailsType>(UserNode(UserNum)) : 0;
}

// Reading reports no error: an unknown property, a bad entry number and an unreadable question all
// come back as empty text.
QString TUsers::GetUserSecurityDetail(int UserNum, int SecurityQuestionNum, const QString &PropName)
{
    if (SecurityQuestionNum < 0 || SecurityQuestionNum >= NumSecurityQuestions(UserNum))
        return {};
    const IXMLSecurityDetail detail = UserNode(UserNum).SecurityDetails()->SecurityDetail(SecurityQuestionNum);
    if (PropName.compare(QLatin1String("Security_Question"), Qt::CaseInsensitive) == 0) {
        const QString question = ReadEnciphered(*detail, kQuestion);
        return IsQuestionNumber(question) ? question : QString();
    }
    if (PropName.compare(QLatin1String("Security_Answer"), Qt::CaseInsensitive) == 0)
        return ReadEnciphered(*detail, kAnswer);
    return {};
}

bool TUsers::SetUserSecurityDetail(int UserNum, int SecurityQuestionNum, const QString &PropName,
                                   const QString &PropValue)
{
    fError.clear();
    const bool question = PropName.compare(QLatin1String("Security_Question"), Qt::CaseInsensitive) == 0;
    const bool answer = PropName.compare(QLatin1String("Security_Answer"), Qt::CaseInsensitive) == 0;
    if (!question && !answer) {
        fError = QString(UserMsg::NotAProperty).arg(PropName);
        return false;
    }
    if (SecurityQuestionNum < 0 || SecurityQuestionNum >= NumSecurityQuestions(UserNum)) {
        fError = QString(UserMsg::NoSuchEntry).arg(SecurityQuestionNum);
        return false;
    }
    // Only the question has a fixed form; an answer may be any text.
    if (question && !IsQuestionNumber(PropValue)) {
        fError = QString(UserMsg::BadSecurityDetail);
        return false;
    }
    // The view's setters fire also when a read refreshes them: an unchanged value writes nothing.
    if (GetUserSecurityDetail(UserNum, SecurityQuestionNum, PropName) == PropValue)
        return true;
    // Security details ask for the same right as the user's own password, here and in the two list
    // writers below.
    if (!MayChange(UserNum, TChange::OwnPassword))
        return false;
    return Edit([&] {
        const IXMLSecurityDetail detail = UserNode(UserNum).SecurityDetails()->SecurityDetail(SecurityQuestionNum);
        WriteEnciphered(*detail, question ? kQuestion : kAnswer, PropValue);
        return true;
    });
}

// For a valid user the list is filled and the views are built even when the set is incomplete;
// only the result tells whether it is complete.
bool TUsers::GetSecurityDetails(int aUserNum, QStringList &aSecurityDetails)
{
    aSecurityDetails.clear();
    if (!ValidUserNum(aUserNum))
        return false;
    LoadUserSecurityDetails(aUserNum);
    aSecurityDetails = ReadSecurityDetails(aUserNum);
    // Both counts are needed: six entries of which one is unreadable give five lines, yet the user
    // does not have exactly five entries.
    return aSecurityDetails.size() == kDetailsPerUser && NumSecurityQuestions(aUserNum) == kDetailsPerUser;
}

bool TUsers::AddSecurityDetails(int aUserIndx, const QStringList &aSecurityDetailsList)
{
    fError.clear();
    if (!ValidUserNum(aUserIndx) || aSecurityDetailsList.isEmpty()) {
        fError = QString(UserMsg::NoSuchUser).arg(aUserIndx);
        return false;
    }
    // Checked before the Edit, because Clear drops the old details before the new ones are
    // written.
    if (!AllLinesHaveQuestions(aSecurityDetailsList)) {
        fError = QString(UserMsg::BadSecurityDetail);
        return false;
    }
    if (!MayChange(aUserIndx, TChange::OwnPassword))
        return false;
    // The list takes the place of what the user had: appended to an incomplete set, it would leave a
    // count other than 5, and the account would ask for its details again at every logon.
    return Edit([&] {
        const IXMLSecurityDetails details = UserNode(aUserIndx).SecurityDetails();
        details->Clear();
        for (const QString &line : aSecurityDetailsList)
            WriteDetail(*details->Add(), line);
        return true;
    });
}

// Overwrites in place: line i goes to entry i, with no entry added or removed. Three lines for a
// user with five entries rewrite entries 0 to 2 and leave 3 and 4; surplus lines are ignored.
bool TUsers::UpdateSecurityDetails(const QStringList &aSecurityDetailsList)
{
    fError.clear();
    const int userNum = fDetailsUserNum;
    const int count = int(qMin(aSecurityDetailsList.size(), qsizetype(NumSecurityQuestions(userNum))));
    if (count == 0) {
        fError = QString(UserMsg::NoSuchEntry).arg(0);
        return false;
    }
    if (!AllLinesHaveQuestions(aSecurityDetailsList.mid(0, count))) {
        fError = QString(UserMsg::BadSecurityDetail);
        return false;
    }
    if (!MayChange(userNum, TChange::OwnPassword))
        return false;
    return Edit([&] {
        const IXMLSecurityDetails details = UserNode(userNum).SecurityDetails();
        for (int i = 0; i < count; ++i)
            WriteDetail(*details->SecurityDetail(i), aSecurityDetailsList[i]);
        return true;
    });
}

// Same rule as GetSecurityDetails, but without loading views, so the user that
// UpdateSecurityDetails works on does not change.
bool TUsers::IsSecurityDetailsUpdated(int UserIndx)
{
    return ValidUserNum(UserIndx) && NumSecurityQuestions(UserIndx) == kDetailsPerUser
           && ReadSecurityDetails(UserIndx).size() == kDetailsPerUser;
}

bool TUsers::ValidateSecurityDetails(const QStringList &aUserInputSecurityDetails)
{
    // Compared with what the file holds for the current user, never with a list a caller filled.
    const QStringList stored = ReadSecurityDetails(IndexOfId(fCurUserId));
    int equal = 0;
    for (qsizetype i = 0; i < stored.size() && i < aUserInputSecurityDetails.size(); ++i) {
        const TDetailLine mine = SplitLine(stored[i]);
        const TDetailLine typed = SplitLine(aUserInputSecurityDetails[i]);
        // An answer that cannot be read is empty: an empty typed answer must not match it.
        if (mine.Answer.isEmpty() || mine.Question.compare(typed.Question, Qt::CaseInsensitive) != 0
            || mine.Answer.compare(typed.Answer, Qt::CaseInsensitive) != 0)
            continue;
        if (++equal >= kAnswersToVerify) {
            // Set only once the third match is reached, as the id of the user who passed.
            fVerifiedId = fCurUserId;
            return true;
        }
    }
    return false;
}
