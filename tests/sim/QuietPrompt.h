#pragma once
// A prompt with nobody to ask: messages are dropped and every question gets the one answer it was
// made with (No unless told). The simulated worlds and the benchmarks use it.
#include "foundation/UserPrompt.h"

namespace sim {

class TQuietPrompt final : public TUserPrompt
{
public:
    explicit TQuietPrompt(TPromptAnswer aAnswer = TPromptAnswer::paNo) : fAnswer(aAnswer) {}
    void Inform(const QString &) override {}
    void Warn(const QString &) override {}
    void Error(const QString &) override {}
    TPromptAnswer Ask(const QString &, bool) override { return fAnswer; }

private:
    TPromptAnswer fAnswer;
};

} // namespace sim
