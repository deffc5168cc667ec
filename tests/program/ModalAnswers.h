#pragma once
// Answers the program's own modal dialogs and message boxes while the program runs them as it
// always does (DialogRunner's exec(), the message boxes of TMessageBoxPrompt): nothing of the
// program is replaced. When a modal dialog shows, its answer runs from the event loop the dialog
// runs (exec()'s own, or the caller's for a box opened with open()).
//
//  - a dialog (by objectName) takes the next step queued for it with On(); the step drives it by
//    keys and clicks (TFormDriver) and ends it. A dialog without a step, or left open by its step,
//    fails the case and is rejected, so a case never hangs on it; Pass() names the dialogs the program closes itself
//    (please-wait boxes);
//  - a message box with one button (a notice, a warning, an error) is recorded in Boxes and closed
//    with that button;
//  - a message box with a choice (a question) is recorded in Boxes and Asked and answered with the
//    next of Answer()'s buttons (a standard button, or a caption for a choice among named buttons).
//    A question with no answer queued fails the case and is answered with its escape button. An
//    answer may also be a step that gets the box: it may press a button, or leave the box open and
//    act elsewhere (a Cancel in another window) while the question stands;
//  - a notice queued with OnNotice (by its text) runs its step instead of being closed: the step may
//    act elsewhere while the notice stands, and closes it.
#include "foundation/forms/MessageBoxText.h"
#include "support/FormDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <variant>

namespace qeltprogram {

class TModalAnswers final : public QObject
{
public:
    using TStep = std::function<void(QDialog &Dialog)>;
    using TBoxStep = std::function<void(QMessageBox &Box)>;
    using TButton = std::variant<QMessageBox::StandardButton, QString, TBoxStep>;

    TModalAnswers() { qApp->installEventFilter(this); }
    ~TModalAnswers() override
    {
        qApp->removeEventFilter(this);
        for (const auto &[name, steps] : fSteps)
            if (!steps.empty())
                ADD_FAILURE() << steps.size() << " step(s) for dialog " << name.toStdString() << " never ran";
        for (const auto &[text, steps] : fNoticeSteps)
            if (!steps.empty())
                ADD_FAILURE() << "the notice \"" << text.toStdString() << "\" never came";
        if (!fAnyNoticeSteps.empty())
            ADD_FAILURE() << fAnyNoticeSteps.size() << " notice step(s) never ran";
        if (!fAnswers.empty())
            ADD_FAILURE() << fAnswers.size() << " answer(s) never given; boxes shown: "
                          << Boxes.join(QStringLiteral(" | ")).toStdString();
        for (const auto &[text, answers] : fAnswersTo)
            if (!answers.empty())
                ADD_FAILURE() << "the question \"" << text.toStdString() << "\" was never asked";
    }
    TModalAnswers(const TModalAnswers &) = delete;
    TModalAnswers &operator=(const TModalAnswers &) = delete;

    // Queues Step for the next modal dialog named Name.
    void On(const QString &Name, TStep Step) { fSteps[Name].push_back(std::move(Step)); }
    // The next notice (a box with one button) whose text is Text runs Step; the step closes it.
    void OnNotice(const QString &Text, TBoxStep Step) { fNoticeSteps[Text].push_back(std::move(Step)); }
    // The next notice, whatever its text, runs Step (after the ones queued by text).
    void OnNextNotice(TBoxStep Step) { fAnyNoticeSteps.push_back(std::move(Step)); }
    // The next question is answered with Button.
    void Answer(TButton Button) { fAnswers.push_back(std::move(Button)); }
    // The next question whose text is Text is answered with Button (before the answers queued with
    // Answer): for a question whose moment the case does not fix (asked as an operation that waited
    // starts).
    void AnswerTo(const QString &Text, TButton Button) { fAnswersTo[Text].push_back(std::move(Button)); }
    int AnswersLeft() const { return int(fAnswers.size()); }
    // Dialogs that close themselves: let through untouched.
    void Pass(const QString &Name) { fPassed << Name; }

    // The objectName of every modal dialog shown (message boxes as "QMessageBox").
    QStringList Ran;
    // The text of every message box shown, and of the questions alone: the text as the program gave
    // it (a long path the box shows shortened is recorded whole).
    QStringList Boxes, Asked;
    // Looks at every message box (its size, its label) before it is recorded and answered.
    std::function<void(QMessageBox &Box)> LookAtBox;

    // Boxes shown since the last call, taken out.
    QStringList TakeBoxes() { return std::exchange(Boxes, {}); }

protected:
    bool eventFilter(QObject *aWatched, QEvent *aEvent) override
    {
        if (aEvent->type() == QEvent::Show && aWatched->isWidgetType()) {
            auto *dialog = qobject_cast<QDialog *>(aWatched);
            if (dialog && dialog->isWindow() && dialog->isModal() && !fSeen.contains(dialog)) {
                fSeen.insert(dialog);
                QPointer<QDialog> guarded(dialog);
                QTimer::singleShot(0, this, [this, guarded] {
                    if (guarded && guarded->isVisible())
                        Handle(*guarded);
                    fSeen.remove(guarded.data());
                });
            }
        }
        return QObject::eventFilter(aWatched, aEvent);
    }

private:
    void Handle(QDialog &aDialog)
    {
        if (auto *box = qobject_cast<QMessageBox *>(&aDialog)) {
            HandleBox(*box);
            return;
        }
        Ran << aDialog.objectName();
        if (fPassed.contains(aDialog.objectName()))
            return;
        std::deque<TStep> &steps = fSteps[aDialog.objectName()];
        if (steps.empty()) {
            ADD_FAILURE() << "unexpected dialog: " << aDialog.objectName().toStdString() << " \""
                          << aDialog.windowTitle().toStdString() << "\"";
            aDialog.reject();
            return;
        }
        const TStep step = std::move(steps.front());
        steps.pop_front();
        QPointer<QDialog> dialog(&aDialog);
        step(aDialog);
        // A step ends its dialog; one left open fails the case instead of holding it.
        if (dialog && dialog->isVisible()) {
            ADD_FAILURE() << "the step left dialog " << dialog->objectName().toStdString() << " open";
            dialog->reject();
        }
    }

    void HandleBox(QMessageBox &aBox)
    {
        Ran << QStringLiteral("QMessageBox");
        if (LookAtBox)
            LookAtBox(aBox);
        Boxes << WholeMessageBoxText(aBox);
        const QList<QAbstractButton *> buttons = aBox.buttons();
        if (buttons.size() <= 1) {
            for (std::deque<TBoxStep> *steps : {&fNoticeSteps[aBox.text()], &fAnyNoticeSteps}) {
                if (steps->empty())
                    continue;
                const TBoxStep step = std::move(steps->front());
                steps->pop_front();
                step(aBox);
                return;
            }
            if (buttons.isEmpty())
                aBox.accept();
            else
                buttons.first()->click();
            return;
        }
        Asked << WholeMessageBoxText(aBox);
        std::deque<TButton> &queue = fAnswersTo[aBox.text()].empty() ? fAnswers : fAnswersTo[aBox.text()];
        if (queue.empty()) {
            ADD_FAILURE() << "unexpected question: " << WholeMessageBoxText(aBox).toStdString();
            if (aBox.escapeButton())
                aBox.escapeButton()->click();
            else
                aBox.reject();
            return;
        }
        const TButton answer = std::move(queue.front());
        queue.pop_front();
        if (const auto *step = std::get_if<TBoxStep>(&answer)) {
            (*step)(aBox);
            return;
        }
        QAbstractButton *button = nullptr;
        if (const auto *standard = std::get_if<QMessageBox::StandardButton>(&answer)) {
            button = aBox.button(*standard);
        } else {
            for (QAbstractButton *b : buttons)
                if (b->text().remove(QLatin1Char('&')) == std::get<QString>(answer))
                    button = b;
        }
        if (!button) {
            ADD_FAILURE() << "the question has no such button: " << WholeMessageBoxText(aBox).toStdString();
            button = aBox.escapeButton() ? aBox.escapeButton() : buttons.last();
        }
        button->click();
    }

    std::map<QString, std::deque<TStep>> fSteps;
    std::map<QString, std::deque<TBoxStep>> fNoticeSteps;
    std::deque<TBoxStep> fAnyNoticeSteps;
    std::deque<TButton> fAnswers;
    std::map<QString, std::deque<TButton>> fAnswersTo;
    QSet<QString> fPassed;
    QSet<QDialog *> fSeen;
};

} // namespace qeltprogram
