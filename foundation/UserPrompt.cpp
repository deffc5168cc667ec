#include "foundation/UserPrompt.h"

#include <QDebug>

namespace {

class THeadlessPrompt final : public TUserPrompt
{
public:
    void Inform(const QString &text) override { qInfo().noquote() << text; }
    void Warn(const QString &text) override { qWarning().noquote() << text; }
    void Error(const QString &text) override { qCritical().noquote() << text; }
    TPromptAnswer Ask(const QString &text, bool allowCancel) override
    {
        qWarning().noquote() << "unanswered question:" << text;
        return allowCancel ? TPromptAnswer::paCancel : TPromptAnswer::paNo;
    }
};

THeadlessPrompt gHeadless;
TUserPrompt *gPrompt = &gHeadless;

} // namespace

TUserPrompt &UserPrompt()
{
    return *gPrompt;
}

TUserPrompt *SetUserPrompt(TUserPrompt *prompt)
{
    TUserPrompt *old = gPrompt == &gHeadless ? nullptr : gPrompt;
    gPrompt = prompt ? prompt : &gHeadless;
    return old;
}
