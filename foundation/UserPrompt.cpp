/*
 * Carries notices and questions from model code to the one prompt in force, falling back to a
 * headless one that writes to the log and answers without approving anything. The base class
 * supplies the deferred forms: they post a lambda to the application object, which calls the
 * blocking virtuals of the same prompt from the event loop. A gated prompt forwards to an inner
 * one until its predicate says it is withdrawn, then gives the refusing answer itself. The
 * installed pointer is shared state that is never null and owns nothing.
 */
#include "foundation/UserPrompt.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMetaObject>

namespace {

class THeadlessPrompt final : public TUserPrompt
{
public:
    void Inform(const QString &aText) override { qInfo().noquote() << aText; }
    void Warn(const QString &aText) override { qWarning().noquote() << aText; }
    void Error(const QString &aText) override { qCritical().noquote() << aText; }
    TPromptAnswer Ask(const QString &aText, bool aAllowCancel) override
    {
        // Yes is never returned here, so a caller without a user behind it takes its refusing
        // branch.
        qWarning().noquote() << "unanswered question:" << aText;
        return aAllowCancel ? TPromptAnswer::paCancel : TPromptAnswer::paNo;
    }
};

THeadlessPrompt gHeadless;
TUserPrompt *gPrompt = &gHeadless;

} // namespace

int TUserPrompt::Choose(const QString &aText, const QStringList &aButtons, TPromptNotice aKind)
{
    Q_UNUSED(aKind);
    qWarning().noquote() << "unanswered choice:" << aText << aButtons.join(QLatin1Char('/'));
    // -1 lies outside the button indexes: two captions give 0 or 1 when one is pressed, so callers
    // must test for it before indexing.
    return -1;
}

void TUserPrompt::AskLater(const TPromptQuestion &aQuestion, TPromptContinuation aThen)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app) {
        // No event loop will ever run the continuation: the question stays unasked.
        qWarning().noquote() << "question without an event loop:" << aQuestion.Text;
        return;
    }
    // The lambda holds copies of the question and the continuation because the caller's objects
    // may be gone when the queued call runs.
    QMetaObject::invokeMethod(
        app,
        [this, life = std::weak_ptr<char>(fLife), aQuestion, aThen = std::move(aThen)] {
            // The weak pointer expires with the prompt, so this test must come before any virtual
            // call through this. A dropped question also drops aThen, which then never runs.
            if (life.expired())
                return;
            const TPromptAnswer answer = aQuestion.WithHints
                                             ? AskWithHints(aQuestion.Text, aQuestion.YesHint, aQuestion.OtherHint)
                                             : Ask(aQuestion.Text, aQuestion.AllowCancel);
            if (aThen)
                aThen(answer);
        },
        Qt::QueuedConnection);
}

void TUserPrompt::NotifyLater(TPromptNotice aKind, const QString &aText)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app) {
        qWarning().noquote() << aText;
        return;
    }
    QMetaObject::invokeMethod(
        app,
        [this, life = std::weak_ptr<char>(fLife), aKind, aText] {
            if (life.expired())
                return;
            switch (aKind) {
            case TPromptNotice::pnInform: Inform(aText); break;
            case TPromptNotice::pnWarn: Warn(aText); break;
            case TPromptNotice::pnError: Error(aText); break;
            }
        },
        Qt::QueuedConnection);
}

void TUserPrompt::NotifyThen(TPromptNotice aKind, const QString &aText, std::function<void()> aClosed)
{
    NotifyLater(aKind, aText);
    if (!aClosed)
        return;
    // Posted after the notice to the same object, and Qt delivers such events in posting order, so
    // aClosed gets its turn second.
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(aClosed), Qt::QueuedConnection);
    else
        aClosed();
}

TUserPrompt &UserPrompt()
{
    return *gPrompt;
}

TUserPrompt *SetUserPrompt(TUserPrompt *aPrompt)
{
    // The headless prompt is reported as nullptr, so passing the result back restores whatever was
    // in force: installing A over the default returns nullptr, and SetUserPrompt(nullptr) brings
    // the default back.
    TUserPrompt *old = gPrompt == &gHeadless ? nullptr : gPrompt;
    gPrompt = aPrompt ? aPrompt : &gHeadless;
    return old;
}

// ---- TGatedPrompt ----

void TGatedPrompt::Inform(const QString &aText)
{
    if (!Withdrawn())
        fInner.Inform(aText);
}

void TGatedPrompt::Warn(const QString &aText)
{
    if (!Withdrawn())
        fInner.Warn(aText);
}

void TGatedPrompt::Error(const QString &aText)
{
    if (!Withdrawn())
        fInner.Error(aText);
}

void TGatedPrompt::NotifyLater(TPromptNotice aKind, const QString &aText)
{
    if (!Withdrawn())
        fInner.NotifyLater(aKind, aText);
}

void TGatedPrompt::NotifyThen(TPromptNotice aKind, const QString &aText, std::function<void()> aClosed)
{
    // Withdrawal drops the notice but not aClosed, so a caller that continues its work there is
    // not left waiting.
    if (!Withdrawn()) {
        fInner.NotifyThen(aKind, aText, std::move(aClosed));
        return;
    }
    // Never inside this call, as a notice shown would be.
    if (aClosed && QCoreApplication::instance())
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(aClosed), Qt::QueuedConnection);
}

TPromptAnswer TGatedPrompt::Ask(const QString &aText, bool aAllowCancel)
{
    if (Withdrawn())
        return aAllowCancel ? TPromptAnswer::paCancel : TPromptAnswer::paNo;
    return fInner.Ask(aText, aAllowCancel);
}

TPromptAnswer TGatedPrompt::AskWithHints(const QString &aText, const QString &aYesHint, const QString &aOtherHint)
{
    if (Withdrawn())
        return TPromptAnswer::paNo;
    return fInner.AskWithHints(aText, aYesHint, aOtherHint);
}

int TGatedPrompt::Choose(const QString &aText, const QStringList &aButtons, TPromptNotice aKind)
{
    if (Withdrawn())
        return -1;
    return fInner.Choose(aText, aButtons, aKind);
}

void TGatedPrompt::AskLater(const TPromptQuestion &aQuestion, TPromptContinuation aThen)
{
    // The gate is read once, at the time of asking; a question already handed to the inner prompt
    // is not taken back here by a later withdrawal.
    if (!Withdrawn()) {
        fInner.AskLater(aQuestion, std::move(aThen));
        return;
    }
    // Answered from the event loop, never inside this call, as a question asked would be.
    const TPromptAnswer answer = aQuestion.AllowCancel ? TPromptAnswer::paCancel : TPromptAnswer::paNo;
    if (aThen && QCoreApplication::instance())
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [aThen = std::move(aThen), answer] { aThen(answer); },
            Qt::QueuedConnection);
}
