#pragma once
// A user prompt for tests: records every message and answers questions from a queue.
// A question with no queued answer fails the test and is answered "Cancel"/"No".
//
// Ask answers at once. AskLater records the question at once and, as the program's box does, runs
// its continuation from the event loop: in the default mode with the next queued answer as soon as
// the loop runs; with HoldQuestions set the question stays open, the test runs the event loop
// (replies, timers and port reads go on meanwhile) and answers it with AnswerOpen. A synchronous
// Ask while HoldQuestions is set fails the test: the code under test asked a modal question where
// it must not wait.
#include "foundation/UserPrompt.h"

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <gtest/gtest.h>

class TScriptedPrompt final : public TUserPrompt
{
public:
    // Installed: the prompt in force while it lives (UserPrompt()). Local: heard only by the code it
    // is handed to; the prompt in force stays as it is, so a message sent there instead fails to
    // show up here.
    enum TScope { psInstalled, psLocal };
    explicit TScriptedPrompt(TScope aScope = psInstalled) : fInstalled(aScope == psInstalled)
    {
        if (fInstalled)
            fPrevious = SetUserPrompt(this);
    }
    ~TScriptedPrompt() override
    {
        if (fInstalled)
            SetUserPrompt(fPrevious);
    }

    void Inform(const QString &aText) override { Informed << aText; }
    void Warn(const QString &aText) override { Warned << aText; }
    void Error(const QString &aText) override { Errors << aText; }
    // Recorded at once, as the others (a notice never waits here); counted in NotifiedLater.
    void NotifyLater(TPromptNotice aKind, const QString &aText) override
    {
        ++NotifiedLater;
        switch (aKind) {
        case TPromptNotice::pnInform: Inform(aText); break;
        case TPromptNotice::pnWarn: Warn(aText); break;
        case TPromptNotice::pnError: Error(aText); break;
        }
    }
    TPromptAnswer Ask(const QString &aText, bool aAllowCancel) override
    {
        if (HoldQuestions)
            ADD_FAILURE() << "a modal question while questions are held: " << aText.toStdString();
        return Record(aText, aAllowCancel);
    }

    TPromptAnswer AskWithHints(const QString &aText, const QString &aYesHint, const QString &aOtherHint) override
    {
        Hints << aYesHint + QLatin1Char('|') + aOtherHint;
        return Ask(aText, false);
    }

    // A choice among named buttons: recorded in Asked (its buttons in ChoiceButtons, its kind in
    // ChoiceKinds), answered with the next of Choices (an unexpected choice fails the test and
    // answers -1).
    using TUserPrompt::Choose;
    int Choose(const QString &aText, const QStringList &aButtons, TPromptNotice aKind) override
    {
        Asked << aText;
        ChoiceButtons << aButtons;
        ChoiceKinds.push_back(aKind);
        if (Choices.empty()) {
            ADD_FAILURE() << "unexpected choice: " << aText.toStdString();
            return -1;
        }
        const int c = Choices.front();
        Choices.pop_front();
        return c;
    }

    void AskLater(const TPromptQuestion &aQuestion, TPromptContinuation aThen) override
    {
        ++AskedLater;
        if (aQuestion.WithHints)
            Hints << aQuestion.YesHint + QLatin1Char('|') + aQuestion.OtherHint;
        if (HoldQuestions) {
            Asked << aQuestion.Text;
            fOpen.push_back({aQuestion.Text, aQuestion.AllowCancel, std::move(aThen)});
            return;
        }
        const TPromptAnswer answer = Record(aQuestion.Text, aQuestion.AllowCancel);
        Later(std::move(aThen), answer);
    }

    // The questions asked with AskLater that wait for AnswerOpen.
    int OpenQuestions() const { return int(fOpen.size()); }
    // Answers the oldest open question with the next queued answer; its continuation runs from the
    // event loop. False when none is open.
    bool AnswerOpen()
    {
        if (fOpen.empty())
            return false;
        TOpen q = std::move(fOpen.front());
        fOpen.pop_front();
        Later(std::move(q.Then), Next(q.Text, q.AllowCancel));
        return true;
    }

    // The oldest open question is answered paCancel (the user's Cancel), without taking a queued
    // answer; recorded in Dismissed.
    bool DismissOpenQuestion() override
    {
        if (fOpen.empty())
            return false;
        TOpen q = std::move(fOpen.front());
        fOpen.pop_front();
        Dismissed << q.Text;
        Later(std::move(q.Then), TPromptAnswer::paCancel);
        return true;
    }

    std::deque<TPromptAnswer> Answers;
    QStringList Dismissed;
    std::deque<int> Choices;
    QList<QStringList> ChoiceButtons;
    QList<TPromptNotice> ChoiceKinds;
    // The hints of each AskWithHints and of each question with hints, as "yes hint|other hint".
    QStringList Hints;
    QStringList Informed, Warned, Errors, Asked;
    // How many of the questions were asked with AskLater, and of the notices given with NotifyLater.
    int AskedLater = 0;
    int NotifiedLater = 0;
    // While set, AskLater leaves its question open until AnswerOpen.
    bool HoldQuestions = false;

private:
    struct TOpen
    {
        QString Text;
        bool AllowCancel = false;
        TPromptContinuation Then;
    };

    TPromptAnswer Record(const QString &aText, bool aAllowCancel)
    {
        Asked << aText;
        return Next(aText, aAllowCancel);
    }
    TPromptAnswer Next(const QString &aText, bool aAllowCancel)
    {
        if (Answers.empty()) {
            ADD_FAILURE() << "unexpected question: " << aText.toStdString();
            return aAllowCancel ? TPromptAnswer::paCancel : TPromptAnswer::paNo;
        }
        const TPromptAnswer a = Answers.front();
        Answers.pop_front();
        return a;
    }
    // The continuation runs from the event loop, and not once this prompt is gone.
    void Later(TPromptContinuation aThen, TPromptAnswer aAnswer)
    {
        QTimer::singleShot(0, &fContext, [aThen = std::move(aThen), aAnswer] {
            if (aThen)
                aThen(aAnswer);
        });
    }

    bool fInstalled;
    TUserPrompt *fPrevious = nullptr;
    std::deque<TOpen> fOpen;
    QObject fContext;
};
