/*
 * Keeps five question-and-answer rows in step with the input and derives the marks, the red text
 * and the state of OK from them. A handler changes its row first, has UpdateSecurityOk sum up all
 * rows where validity may have changed, then calls Changed, and asks for the focus last, so a
 * listener sees finished state. PrepareSecurityRows blanks the rows for a fresh page, while
 * LoadSecurityRows and SaveSecurityDetailsToList carry them in and out as text lines.
 */
#include "users/BaseSecurityDetailsModel.h"

#include "users/LogonMessages.h"

#include <iterator>

namespace {

// The items of every question box; the position is the number the users file stores.
constexpr const char *kQuestions[] = {
    QELT_TR_NOOP("Please Select Your Security Question"),
    QELT_TR_NOOP("What was the make and model of your first car?"),
    QELT_TR_NOOP("What is your favorite book?"),
    QELT_TR_NOOP("Who was your childhood hero?"),
    QELT_TR_NOOP("What is your preferred musical genre?"),
    QELT_TR_NOOP("What is the name of your favorite childhood friend?"),
    QELT_TR_NOOP("What is the name of your favorite childhood teacher?"),
    QELT_TR_NOOP("What was the name of your elementary / primary school?"),
    QELT_TR_NOOP("What was your childhood nickname?"),
    QELT_TR_NOOP("What was your dream job as a child?"),
    QELT_TR_NOOP("What was your favorite food as a child?"),
    QELT_TR_NOOP("Who is your favorite musician?"),
    QELT_TR_NOOP("What was the name of your first pet?"),
    QELT_TR_NOOP("On what street did you live as a child?"),
    QELT_TR_NOOP("What is your favorite movie?"),
    QELT_TR_NOOP("Where did you travel for the first time?"),
};

constexpr const char *kRowLabels[] = {
    QELT_TR_NOOP("Security Question 1:"), QELT_TR_NOOP("Security Question 2:"),
    QELT_TR_NOOP("Security Question 3:"), QELT_TR_NOOP("Security Question 4:"),
    QELT_TR_NOOP("Security Question 5:"),
};

// Ties the labels to RowCount: if either changes alone, the build stops instead of RowLabel
// reading past the array.
static_assert(std::size(kRowLabels) == TBaseSecurityDetailsModel::RowCount);

} // namespace

TBaseSecurityDetailsModel::TBaseSecurityDetailsModel() = default;

QStringList TBaseSecurityDetailsModel::Questions()
{
    QStringList list;
    for (const char *question : kQuestions)
        list << TranslateText(QString::fromLatin1(question)); // texts marked QELT_TR_NOOP in kQuestions
    return list;
}

QString TBaseSecurityDetailsModel::RowLabel(int aRow)
{
    // Row 1 reads index 0. The array is indexed directly, so aRow must be 1 to 5.
    return TranslateText(QString::fromLatin1(kRowLabels[aRow - 1])); // texts marked QELT_TR_NOOP in kRowLabels
}

// Matches the whole translated text, so aText must come from Questions() in the same language.
int TBaseSecurityDetailsModel::QuestionNumber(const QString &aText)
{
    return int(Questions().indexOf(aText));
}

bool TBaseSecurityDetailsModel::AcceptsAnswerCharacter(QChar aChar)
{
    // Compares code units instead of asking for letters in general, which would let accented
    // letters and other scripts through. The space is refused as well: "Ab 1" ends up as "Ab1".
    const char16_t c = aChar.unicode();
    return c == u'.' || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

QString TBaseSecurityDetailsModel::PolicyLines(bool aInBox)
{
    using namespace LogonMsg;
    // The box's line writes the ampersand as a caption would ("&&"); the box shows it once.
    QString characters = Text(aInBox ? PolicyCharactersInBox : PolicyCharacters);
    characters.replace(QStringLiteral("&&"), QStringLiteral("&"));
    return QStringList{Text(PolicyHeading), Text(PolicyLength), characters, Text(PolicyNames)}.join(
        QStringLiteral("\r\n"));
}

QString TBaseSecurityDetailsModel::QuestionBoxName(int aRow)
{
    return QStringLiteral("cbSecurityQuestion%1_SD").arg(aRow);
}

QString TBaseSecurityDetailsModel::AnswerFieldName(int aRow)
{
    return QStringLiteral("edtSecurityAnswer%1_SD").arg(aRow);
}

const TBaseSecurityDetailsModel::TRow &TBaseSecurityDetailsModel::Row(int aRow) const
{
    // at() checks the range: row 0 becomes a huge index after the cast and throws, just as row 6
    // does.
    return fRows.at(size_t(aRow - 1));
}

TBaseSecurityDetailsModel::TRow &TBaseSecurityDetailsModel::Row(int aRow)
{
    return fRows.at(size_t(aRow - 1));
}

void TBaseSecurityDetailsModel::Changed()
{
    // Calling an empty std::function throws, so the model also works before a listener is set.
    if (OnChange)
        OnChange();
}

void TBaseSecurityDetailsModel::Focus(const QString &aName)
{
    if (OnFocus)
        OnFocus(aName);
}

void TBaseSecurityDetailsModel::PrepareSecurityRows()
{
    fRows = {};
    fAnswerHint = LogonMsg::Text(LogonMsg::AnswerRule);
    fSecurityOk = false;
    Changed();
}

// Looks at the numbers alone. If row 1 holds question 3 and row 2 picks 3, row 2 is the one marked
// wrong; row 1 keeps its mark.
bool TBaseSecurityDetailsModel::QuestionHeldElsewhere(int aRow, int aQuestion) const
{
    for (int row = 1; row <= RowCount; ++row)
        if (row != aRow && Row(row).Question == aQuestion)
            return true;
    return false;
}

void TBaseSecurityDetailsModel::SelectQuestion(int aRow, int aQuestion)
{
    // Ignores a number outside the list, such as the -1 that QuestionNumber gives for an unknown
    // text, and leaves the row as it was.
    if (aQuestion < 0 || aQuestion >= int(std::size(kQuestions)))
        return;
    TRow &row = Row(aRow);
    row.Question = aQuestion;
    row.QuestionHint = Questions().at(aQuestion);
    // The old answer belonged to the old question, so it goes even when the new choice turns out
    // wrong.
    row.Answer.clear();
    row.AnswerValid = false;
    row.AnswerMark = TMark::mkHidden;
    const bool placeholder = aQuestion == 0;
    if (placeholder || QuestionHeldElsewhere(aRow, aQuestion)) {
        fSecurityMsg = LogonMsg::Text(placeholder ? LogonMsg::SelectQuestion : LogonMsg::DuplicateQuestion);
        row.QuestionMark = TMark::mkWrong;
        row.QuestionValid = false;
    } else {
        row.QuestionMark = TMark::mkCorrect;
        row.QuestionValid = true;
    }
    // Has to follow the marks set above: it clears the status text unless some row is marked
    // wrong, and this row's mark is what keeps a text just set.
    UpdateSecurityOk();
    Changed();
    if (row.QuestionValid)
        Focus(AnswerFieldName(aRow));
}

// Callers make sure that the question is valid and call Changed themselves. With the minimum of 3,
// "ab" is marked wrong and "abc" right.
void TBaseSecurityDetailsModel::TestAnswer(int aRow)
{
    TRow &row = Row(aRow);
    if (row.Answer.size() >= AnswerMinLength) {
        row.AnswerMark = TMark::mkCorrect;
        row.AnswerValid = true;
    } else {
        fSecurityMsg = LogonMsg::Text(LogonMsg::AnswerRule);
        row.AnswerMark = TMark::mkWrong;
        row.AnswerValid = false;
    }
    UpdateSecurityOk();
}

void TBaseSecurityDetailsModel::AnswerChanged(int aRow, const QString &aText)
{
    TRow &row = Row(aRow);
    // Rebuilds the answer from the whole text, so typing and pasting take one path. Refused
    // characters do not count towards the limit: 45 characters with 5 spaces among them keep all
    // 40 others. aText must not be the reference Answer() returns, because that string is emptied
    // here.
    row.Answer.clear();
    for (const QChar c : aText)
        if (AcceptsAnswerCharacter(c) && row.Answer.size() < AnswerMaxLength)
            row.Answer += c;
    if (!row.QuestionValid)
        row.AnswerMark = TMark::mkHidden;
    else
        TestAnswer(aRow);
    Changed();
}

void TBaseSecurityDetailsModel::EnterAnswer(int aRow)
{
    TRow &row = Row(aRow);
    if (row.QuestionValid) {
        TestAnswer(aRow);
        Changed();
        return;
    }
    // An invalid question other than 0 is a duplicate and already carries its wrong mark from
    // SelectQuestion. A placeholder nobody has touched has no mark yet, so the other branch sets
    // it.
    if (row.Question != 0) {
        fSecurityMsg = LogonMsg::Text(LogonMsg::DuplicateQuestion);
    } else {
        fSecurityMsg = LogonMsg::Text(LogonMsg::SelectQuestion);
        row.QuestionMark = TMark::mkWrong;
    }
    Changed();
    Focus(QuestionBoxName(aRow));
}

void TBaseSecurityDetailsModel::LeaveAnswer(int aRow)
{
    if (Row(aRow).QuestionValid && Row(aRow).Answer.size() < AnswerMinLength) {
        TestAnswer(aRow);
        Changed();
    }
}

void TBaseSecurityDetailsModel::UpdateSecurityOk()
{
    // The two flags are not opposites: five untouched rows are neither all valid nor marked wrong,
    // so OK is off and no text is shown.
    bool all = true;
    bool marked = false;
    for (const TRow &row : fRows) {
        all = all && row.QuestionValid && row.AnswerValid;
        marked = marked || row.QuestionMark == TMark::mkWrong || row.AnswerMark == TMark::mkWrong;
    }
    fSecurityOk = all;
    // The red text explains a wrong mark; with none left it goes.
    if (!marked)
        fSecurityMsg.clear();
}

void TBaseSecurityDetailsModel::LoadSecurityRows(const QStringList &aSecurityDetails)
{
    const QStringList questions = Questions();
    // Stops at the shorter of the two counts; rows without a line keep what they held.
    for (int i = 0; i < RowCount && i < aSecurityDetails.size(); ++i) {
        const QString &line = aSecurityDetails.at(i);
        // Splits at the first equals sign, so "3=a=b" gives question 3 and answer "a=b". Without
        // one, left(-1) returns the whole line as the number and the answer stays empty.
        const qsizetype at = line.indexOf(QLatin1Char('='));
        bool ok = false;
        const int number = line.left(at).toInt(&ok);
        TRow &row = Row(i + 1);
        // An unreadable number or one outside 1 to 15 becomes 0, which keeps the lookup on the
        // next line in range.
        row.Question = ok && number > 0 && number < questions.size() ? number : 0;
        row.QuestionHint = questions.at(row.Question);
        row.Answer = at < 0 ? QString() : line.mid(at + 1);
        row.QuestionValid = row.AnswerValid = true;
        row.QuestionMark = row.AnswerMark = TMark::mkCorrect;
    }
    UpdateSecurityOk();
    Changed();
}

void TBaseSecurityDetailsModel::SaveSecurityDetailsToList(QStringList &aList, bool IsSecurityQuestionComboBox)
{
    Q_UNUSED(IsSecurityQuestionComboBox);
    // Row order is line order, so LoadSecurityRows puts each pair back in its row. The number is
    // written, not the text, which keeps the lines independent of the language.
    for (const TRow &row : fRows)
        aList << QString::number(row.Question) + QLatin1Char('=') + row.Answer;
}
