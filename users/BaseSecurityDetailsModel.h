#pragma once
// The presenter of the security-questions page (users/forms/BaseSecurityDetailsForm.h) and the base of
// the "Add Administrator" and "Update Account Security" presenters: five rows of a question chosen
// from the fixed list and its answer, each with a mark, the red status text and the OK button's state.
//
// Rows are numbered 1 to 5. A question is its position in Questions(): 0 is the placeholder, 1 to 15
// the questions the users file stores by number. Security details travel as "number=answer" lines.
//
// The rules, as the rows are used:
//   - choosing the placeholder, or a question another row holds, marks the question wrong, empties the
//     answer and disables OK; any other question is marked right, the answer emptied and focused;
//   - an answer of a valid question is right from 3 characters on; shorter is wrong, with the rule
//     in the status; OK is enabled exactly when all five rows hold a right question and answer;
//   - entering an answer whose question is not valid sends the focus back to the question;
//   - the status text goes once no row shows a wrong mark;
//   - answers take only the full stop, digits and the letters A to Z and a to z (AcceptsAnswerCharacter),
//     at most 40 characters.
// Focus requests name the component to focus ("edtSecurityAnswer2_SD").
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

// The mark beside a question or an answer.
enum class TMark { mkHidden, mkCorrect, mkWrong };

class TBaseSecurityDetailsModel
{
public:
    static constexpr int RowCount = 5;
    static constexpr int AnswerMaxLength = 40;
    static constexpr int AnswerMinLength = 3;

    TBaseSecurityDetailsModel();
    virtual ~TBaseSecurityDetailsModel() = default;
    TBaseSecurityDetailsModel(const TBaseSecurityDetailsModel &) = delete;
    TBaseSecurityDetailsModel &operator=(const TBaseSecurityDetailsModel &) = delete;

    // The 16 items of every question box, translated: the placeholder, then questions 1 to 15.
    static QStringList Questions();
    // "Security Question 1:" to "Security Question 5:", translated.
    static QString RowLabel(int aRow);
    // The number of a question's text as Questions() shows it; -1 for none.
    static int QuestionNumber(const QString &aText);
    // Whether an answer field takes the character (Backspace is a key, not a character).
    static bool AcceptsAnswerCharacter(QChar aChar);

    // The four lines of the password policy, one a line; aInBox: the third as the error box shows it.
    static QString PolicyLines(bool aInBox);

    // The component names of row aRow's controls.
    static QString QuestionBoxName(int aRow);
    static QString AnswerFieldName(int aRow);

    // ---- Row state (aRow 1 to 5) ----
    int Question(int aRow) const { return Row(aRow).Question; }
    const QString &Answer(int aRow) const { return Row(aRow).Answer; }
    bool QuestionValid(int aRow) const { return Row(aRow).QuestionValid; }
    bool AnswerValid(int aRow) const { return Row(aRow).AnswerValid; }
    TMark QuestionMark(int aRow) const { return Row(aRow).QuestionMark; }
    TMark AnswerMark(int aRow) const { return Row(aRow).AnswerMark; }
    // The question box's hint: the chosen question's text.
    const QString &QuestionHint(int aRow) const { return Row(aRow).QuestionHint; }
    // Every answer field's hint (set when the rows are prepared).
    const QString &AnswerHint() const { return fAnswerHint; }
    // The security page's status text.
    const QString &SecurityValidationMsg() const { return fSecurityMsg; }
    bool SecurityOkEnabled() const { return fSecurityOk; }

    // ---- What the user does on the security page ----
    // The rows as the page is shown: placeholders, no answers, nothing valid, OK disabled, hints set.
    void PrepareSecurityRows();
    void SelectQuestion(int aRow, int aQuestion);
    // The answer's text changed (typed or pasted): characters an answer does not take are dropped
    // first, and the answer is cut at 40 characters.
    void AnswerChanged(int aRow, const QString &aText);
    void EnterAnswer(int aRow);
    void LeaveAnswer(int aRow);
    // Fills the rows from "number=answer" lines: row i from line i, question and answer right.
    void LoadSecurityRows(const QStringList &aSecurityDetails);
    // Appends one "number=answer" line per row to aList. IsSecurityQuestionComboBox: from the security
    // page's rows (here always).
    virtual void SaveSecurityDetailsToList(QStringList &aList, bool IsSecurityQuestionComboBox);

    // Fired after any value above changed.
    std::function<void()> OnChange;
    // The focus must go to the component of that name.
    std::function<void(const QString &aName)> OnFocus;

protected:
    struct TRow
    {
        int Question = 0;
        QString Answer;
        bool QuestionValid = false;
        bool AnswerValid = false;
        TMark QuestionMark = TMark::mkHidden;
        TMark AnswerMark = TMark::mkHidden;
        QString QuestionHint;
    };

    void Changed();
    void Focus(const QString &aName);
    const TRow &Row(int aRow) const;
    TRow &Row(int aRow);

private:
    // The answer of a valid question, tested: right from 3 characters, else the rule in the status.
    void TestAnswer(int aRow);
    void UpdateSecurityOk();
    bool QuestionHeldElsewhere(int aRow, int aQuestion) const;

    std::array<TRow, RowCount> fRows;
    QString fAnswerHint;
    QString fSecurityMsg;
    bool fSecurityOk = false;
};
