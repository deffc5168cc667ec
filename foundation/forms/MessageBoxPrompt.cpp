#include "foundation/forms/MessageBoxPrompt.h"

#include "foundation/ProgramTitle.h"
#include "foundation/StringResource.h"
#include "foundation/forms/MessageBoxText.h"
#include "foundation/forms/WindowStack.h"

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>
#include <QPushButton>

#include <algorithm>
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

QMessageBox::Icon IconOf(TPromptNotice aKind)
{
    return IconOf(aKind == TPromptNotice::pnWarn, aKind == TPromptNotice::pnError);
}

// Whether a button of a choice is its Cancel: captioned "Cancel" as the program's language has it
// (its mnemonic left out).
bool IsCancelCaption(QString aCaption)
{
    aCaption.remove(QLatin1Char('&'));
    return aCaption == TranslateText(QStringLiteral("Cancel"));
}

} // namespace

TMessageBoxPrompt::~TMessageBoxPrompt()
{
    // Waiting Ask and Choose calls are let go (they show nothing more: the life below has gone).
    for (const std::shared_ptr<TTurn> &turn : fWaiting)
        if (turn->Loop)
            turn->Loop->quit();
    fQueue.clear();
}

void TMessageBoxPrompt::Track(QMessageBox *aBox, TPromptContinuation aThen, bool aAllowCancel)
{
    // A box opened while another modal window is up (the diagnostics window, which stays above the
    // others) stands over that window, not only over its owner: the window system would keep it under
    // the modal window, out of sight, while it waits for an answer. A menu left open goes.
    CloseOpenMenus();
    StandAnswerWindow(*aBox);
    fOpen = aBox;
    QObject::connect(aBox, &QMessageBox::finished, aBox,
                     [this, aBox, aAllowCancel, aThen = std::move(aThen), life = std::weak_ptr<char>(fLife)](int) {
                         const bool mine = !life.expired() && fOpen == aBox;
                         const TPromptAnswer answer =
                             mine && fDismissing
                                 ? TPromptAnswer::paCancel
                                 : AnswerOf(aBox->standardButton(aBox->clickedButton()), aAllowCancel);
                         if (mine) {
                             fOpen = nullptr;
                             fOpenIsQuestion = false;
                         }
                         // What the answer asks or tells comes after what waits already.
                         if (aThen)
                             aThen(answer);
                         if (mine && !life.expired()) {
                             ShowNext();
                             RunWhenIdleLater();
                         }
                     });
}

void TMessageBoxPrompt::WhenIdle(std::function<void()> aThen)
{
    if (!aThen)
        return;
    if (Idle() && fWhenIdle.empty()) {
        aThen();
        return;
    }
    fWhenIdle.push_back(std::move(aThen));
}

void TMessageBoxPrompt::RunWhenIdleLater()
{
    if (fWhenIdle.empty())
        return;
    QTimer::singleShot(0, [this, life = std::weak_ptr<char>(fLife)] {
        // One at a time, each once the prompt is idle again (what one opens is answered first).
        if (life.expired() || !Idle() || fWhenIdle.empty())
            return;
        const std::function<void()> next = fWhenIdle.front();
        fWhenIdle.erase(fWhenIdle.begin());
        next();
        RunWhenIdleLater();
    });
}

void TMessageBoxPrompt::Grant(const std::shared_ptr<TTurn> &aTurn)
{
    aTurn->Go = true;
    fGranted = aTurn;
    if (aTurn->Loop)
        aTurn->Loop->quit();
}

void TMessageBoxPrompt::ShowNext()
{
    while (!fQueue.empty() && !Busy()) {
        if (fQueue.front().Kind == TKind::kTurn) {
            // A waiting call shows its own box once its loop has returned; nothing else opens
            // meanwhile. The innermost waiting call goes first: the others run its loop.
            std::shared_ptr<TTurn> turn = fWaiting.empty() ? fQueue.front().Turn : fWaiting.back();
            const auto it = std::find_if(fQueue.begin(), fQueue.end(),
                                         [&turn](const TItem &aItem) { return aItem.Turn == turn; });
            if (it == fQueue.end()) {
                turn = fQueue.front().Turn;
                fQueue.pop_front();
            } else {
                fQueue.erase(it);
            }
            Grant(turn);
            return;
        }
        TItem item = std::move(fQueue.front());
        fQueue.pop_front();
        if (item.Kind == TKind::kQuestion)
            OpenQuestion(item.Question, std::move(item.Then));
        else
            OpenNotice(item);
    }
}

bool TMessageBoxPrompt::Busy() const
{
    return !fOpen.isNull() || fGranted;
}

std::shared_ptr<TMessageBoxPrompt::TTurn> TMessageBoxPrompt::WaitForTurn()
{
    // A call given the turn whose loop has not returned yet runs this call: it cannot show its box
    // before this call has returned. This call goes first; that one waits for the turn again.
    if (fGranted) {
        std::shared_ptr<TTurn> outer = std::exchange(fGranted, nullptr);
        outer->Go = false;
        TItem item;
        item.Kind = TKind::kTurn;
        item.Turn = std::move(outer);
        fQueue.push_front(std::move(item));
    }
    const std::weak_ptr<char> life = fLife;
    auto turn = std::make_shared<TTurn>();
    TItem item;
    item.Kind = TKind::kTurn;
    item.Turn = turn;
    fQueue.push_back(std::move(item));
    fWaiting.push_back(turn);
    // Nothing open: the boxes ahead of this one open now (without loops of their own).
    ShowNext();
    while (!turn->Go && !life.expired()) {
        QEventLoop loop;
        turn->Loop = &loop;
        loop.exec();
        turn->Loop = nullptr;
    }
    if (!life.expired())
        std::erase(fWaiting, turn);
    return turn;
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
    QMessageBox box(IconOf(aKind == TKind::kWarning, aKind == TKind::kError), Title(), QString(), QMessageBox::Ok,
                    fParent);
    SetMessageBoxText(box, aText);
    Exec(box, nullptr);
}

void TMessageBoxPrompt::NotifyLater(TPromptNotice aKind, const QString &aText)
{
    NotifyThen(aKind, aText, nullptr);
}

void TMessageBoxPrompt::NotifyThen(TPromptNotice aKind, const QString &aText, std::function<void()> aClosed)
{
    TItem item;
    item.Kind = aKind == TPromptNotice::pnError  ? TKind::kError
                : aKind == TPromptNotice::pnWarn ? TKind::kWarning
                                                 : TKind::kNotice;
    item.Text = aText;
    if (aClosed)
        item.Then = [aClosed = std::move(aClosed)](TPromptAnswer) { aClosed(); };
    if (Busy() || !fQueue.empty())
        fQueue.push_back(std::move(item));
    else
        OpenNotice(item);
}

void TMessageBoxPrompt::OpenNotice(const TItem &aItem)
{
    auto *box = new QMessageBox(IconOf(aItem.Kind == TKind::kWarning, aItem.Kind == TKind::kError), Title(),
                                QString(), QMessageBox::Ok, fParent);
    SetMessageBoxText(*box, aItem.Text);
    box->setAttribute(Qt::WA_DeleteOnClose);
    Track(box, aItem.Then, false);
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

void TMessageBoxPrompt::Exec(QMessageBox &aBox, const std::shared_ptr<TTurn> &aTurn)
{
    if (aTurn) {
        aTurn->Shown = true;
        if (fGranted == aTurn)
            fGranted = nullptr;
    }
    Track(&aBox, nullptr, false);
    aBox.exec();
}

TPromptAnswer TMessageBoxPrompt::Ask(const QString &aText, bool aAllowCancel)
{
    const std::weak_ptr<char> life = fLife;
    const std::shared_ptr<TTurn> turn = WaitForTurn();
    if (life.expired())
        return aAllowCancel ? TPromptAnswer::paCancel : TPromptAnswer::paNo;
    QMessageBox box(QMessageBox::Question, Title(), QString(), QuestionButtons(aAllowCancel), fParent);
    SetMessageBoxText(box, aText);
    Exec(box, turn);
    return AnswerOf(box.standardButton(box.clickedButton()), aAllowCancel);
}

int TMessageBoxPrompt::Choose(const QString &aText, const QStringList &aButtons, TPromptNotice aKind)
{
    const std::weak_ptr<char> life = fLife;
    const std::shared_ptr<TTurn> turn = WaitForTurn();
    if (life.expired())
        return -1;
    QMessageBox box(IconOf(aKind), Title(), QString(), QMessageBox::NoButton, fParent);
    SetMessageBoxText(box, aText);
    QList<QAbstractButton *> buttons;
    for (const QString &caption : aButtons) {
        // Escape and the close box press the choice's Cancel, as they do a question's.
        const bool cancel = IsCancelCaption(caption);
        buttons << box.addButton(caption, cancel ? QMessageBox::RejectRole : QMessageBox::AcceptRole);
        if (cancel)
            box.setEscapeButton(buttons.constLast());
    }
    Exec(box, turn);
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
    auto *box = new QMessageBox(QMessageBox::Question, Title(), QString(), QuestionButtons(aQuestion.AllowCancel),
                                fParent);
    SetMessageBoxText(*box, aQuestion.Text);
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
    // No button was pressed: the answer is the user's Cancel, whatever buttons the box has.
    fDismissing = true;
    fOpen->done(QMessageBox::Cancel);
    fDismissing = false;
    return true;
}
