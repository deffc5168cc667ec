#include "foundation/forms/MessageBoxPrompt.h"

#include "foundation/ProgramTitle.h"

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QPushButton>

#include <utility>

namespace {
QString Title()
{
    const QString name = ProgramTitle();
    return name.isEmpty() ? QApplication::applicationName() : name;
}

QMessageBox::StandardButtons QuestionButtons(bool aAllowCancel)
{
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (aAllowCancel)
        buttons |= QMessageBox::Cancel;
    return buttons;
}

// A box closed by any other way than Yes or No answers as its escape button does.
TPromptAnswer AnswerOf(QMessageBox::StandardButton aButton, bool aAllowCancel)
{
    switch (aButton) {
    case QMessageBox::Yes: return TPromptAnswer::paYes;
    case QMessageBox::No: return TPromptAnswer::paNo;
    default: return aAllowCancel ? TPromptAnswer::paCancel : TPromptAnswer::paNo;
    }
}

QMessageBox::Icon IconOf(bool aWarning, bool aError)
{
    return aError ? QMessageBox::Critical : aWarning ? QMessageBox::Warning : QMessageBox::Information;
}
} // namespace

TMessageBoxPrompt::~TMessageBoxPrompt()
{
    // Waiting Ask and Choose calls are let go (they show nothing more: the life below has gone).
    for (TItem &item : fQueue)
        if (item.Turn && item.Turn->Loop)
            item.Turn->Loop->quit();
    fQueue.clear();
}

void TMessageBoxPrompt::Track(QMessageBox *aBox, TPromptContinuation aThen, bool aAllowCancel)
{
    fOpen = aBox;
    QObject::connect(aBox, &QMessageBox::finished, aBox,
                     [this, aBox, aAllowCancel, aThen = std::move(aThen), life = std::weak_ptr<char>(fLife)](int) {
                         const TPromptAnswer answer =
                             AnswerOf(aBox->standardButton(aBox->clickedButton()), aAllowCancel);
                         const bool mine = !life.expired() && fOpen == aBox;
                         if (mine) {
                             fOpen = nullptr;
                             fOpenIsQuestion = false;
                         }
                         // What the answer asks or tells comes after what waits already.
                         if (aThen)
                             aThen(answer);
                         if (mine && !life.expired())
                             ShowNext();
                     });
}

void TMessageBoxPrompt::ShowNext()
{
    while (!fQueue.empty() && !Busy()) {
        TItem item = std::move(fQueue.front());
        fQueue.pop_front();
        switch (item.Kind) {
        case TKind::kTurn:
            // The waiting call shows its own box once its loop has returned; nothing else opens
            // meanwhile.
            item.Turn->Go = true;
            fOpenTurn = item.Turn;
            if (item.Turn->Loop)
                item.Turn->Loop->quit();
            return;
        case TKind::kQuestion: OpenQuestion(item.Question, std::move(item.Then)); break;
        default: OpenNotice(item); break;
        }
    }
}

bool TMessageBoxPrompt::Busy() const
{
    return !fOpen.isNull() || (fOpenTurn && fOpenTurn->Go && !fOpenTurn->Shown);
}

void TMessageBoxPrompt::WaitForTurn()
{
    if (!Busy() && fQueue.empty())
        return;
    auto turn = std::make_shared<TTurn>();
    TItem item;
    item.Kind = TKind::kTurn;
    item.Turn = turn;
    fQueue.push_back(std::move(item));
    // Nothing open: the boxes ahead of this one open now (without loops of their own).
    ShowNext();
    if (turn->Go)
        return;
    QEventLoop loop;
    turn->Loop = &loop;
    loop.exec();
    turn->Loop = nullptr;
}

void TMessageBoxPrompt::Notice(TKind aKind, const QString &aText)
{
    if (Busy() || !fQueue.empty()) {
        TItem item;
        item.Kind = aKind;
        item.Text = aText;
        fQueue.push_back(std::move(item));
        return;
    }
    QMessageBox box(IconOf(aKind == TKind::kWarning, aKind == TKind::kError), Title(), aText, QMessageBox::Ok,
                    fParent);
    Exec(box);
}

void TMessageBoxPrompt::OpenNotice(const TItem &aItem)
{
    auto *box = new QMessageBox(IconOf(aItem.Kind == TKind::kWarning, aItem.Kind == TKind::kError), Title(),
                                aItem.Text, QMessageBox::Ok, fParent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    Track(box, nullptr, false);
    if (fParent) {
        box->open();
    } else {
        box->setWindowModality(Qt::ApplicationModal);
        box->show();
    }
}

void TMessageBoxPrompt::Inform(const QString &aText)
{
    Notice(TKind::kNotice, aText);
}

void TMessageBoxPrompt::Warn(const QString &aText)
{
    Notice(TKind::kWarning, aText);
}

void TMessageBoxPrompt::Error(const QString &aText)
{
    Notice(TKind::kError, aText);
}

void TMessageBoxPrompt::Exec(QMessageBox &aBox)
{
    const std::shared_ptr<TTurn> turn = std::exchange(fOpenTurn, nullptr);
    if (turn)
        turn->Shown = true;
    Track(&aBox, nullptr, false);
    aBox.exec();
}

TPromptAnswer TMessageBoxPrompt::Ask(const QString &aText, bool aAllowCancel)
{
    const std::weak_ptr<char> life = fLife;
    WaitForTurn();
    if (life.expired())
        return aAllowCancel ? TPromptAnswer::paCancel : TPromptAnswer::paNo;
    QMessageBox box(QMessageBox::Question, Title(), aText, QuestionButtons(aAllowCancel), fParent);
    Exec(box);
    return AnswerOf(box.standardButton(box.clickedButton()), aAllowCancel);
}

int TMessageBoxPrompt::Choose(const QString &aText, const QStringList &aButtons)
{
    const std::weak_ptr<char> life = fLife;
    WaitForTurn();
    if (life.expired())
        return -1;
    QMessageBox box(QMessageBox::Information, Title(), aText, QMessageBox::NoButton, fParent);
    QList<QAbstractButton *> buttons;
    for (const QString &caption : aButtons)
        buttons << box.addButton(caption, QMessageBox::AcceptRole);
    Exec(box);
    return int(buttons.indexOf(box.clickedButton()));
}

void TMessageBoxPrompt::AskLater(const TPromptQuestion &aQuestion, TPromptContinuation aThen)
{
    if (Busy() || !fQueue.empty()) {
        TItem item;
        item.Kind = TKind::kQuestion;
        item.Question = aQuestion;
        item.Then = std::move(aThen);
        fQueue.push_back(std::move(item));
        return;
    }
    OpenQuestion(aQuestion, std::move(aThen));
}

void TMessageBoxPrompt::OpenQuestion(const TPromptQuestion &aQuestion, TPromptContinuation aThen)
{
    auto *box = new QMessageBox(QMessageBox::Question, Title(), aQuestion.Text,
                                QuestionButtons(aQuestion.AllowCancel), fParent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    if (aQuestion.WithHints) {
        for (QAbstractButton *button : box->buttons())
            button->setToolTip(box->standardButton(button) == QMessageBox::Yes ? aQuestion.YesHint
                                                                               : aQuestion.OtherHint);
    }
    Track(box, std::move(aThen), aQuestion.AllowCancel);
    fOpenIsQuestion = true;
    if (fParent) {
        box->open();
    } else {
        box->setWindowModality(Qt::ApplicationModal);
        box->show();
    }
}

bool TMessageBoxPrompt::DismissOpenQuestion()
{
    if (!Busy() || !fOpenIsQuestion)
        return false;
    // No button was pressed: the answer is the escape button's.
    fOpen->done(QMessageBox::Cancel);
    return true;
}
