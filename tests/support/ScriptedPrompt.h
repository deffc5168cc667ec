#pragma once
// A user prompt for tests: records every message and answers questions from a queue.
// A question with no queued answer fails the test and is answered "Cancel"/"No".
#include "foundation/UserPrompt.h"

#include <QStringList>
#include <deque>
#include <gtest/gtest.h>

class TScriptedPrompt final : public TUserPrompt
{
public:
    TScriptedPrompt() { fPrevious = SetUserPrompt(this); }
    ~TScriptedPrompt() override { SetUserPrompt(fPrevious); }

    void Inform(const QString &text) override { Informed << text; }
    void Warn(const QString &text) override { Warned << text; }
    void Error(const QString &text) override { Errors << text; }
    TPromptAnswer Ask(const QString &text, bool allowCancel) override
    {
        Asked << text;
        if (Answers.empty()) {
            ADD_FAILURE() << "unexpected question: " << text.toStdString();
            return allowCancel ? TPromptAnswer::paCancel : TPromptAnswer::paNo;
        }
        const TPromptAnswer a = Answers.front();
        Answers.pop_front();
        return a;
    }

    TPromptAnswer AskWithHints(const QString &text, const QString &yesHint, const QString &otherHint) override
    {
        Hints << yesHint + QLatin1Char('|') + otherHint;
        return Ask(text, false);
    }

    std::deque<TPromptAnswer> Answers;
    // The hints of each AskWithHints, as "yes hint|other hint".
    QStringList Hints;
    QStringList Informed, Warned, Errors, Asked;

private:
    TUserPrompt *fPrevious = nullptr;
};
