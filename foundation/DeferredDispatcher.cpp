#include "foundation/DeferredDispatcher.h"

#include "foundation/QeltError.h"

#include <QCoreApplication>

void TDeferredDispatcher::SetHandler(int Msg, THandler Handler)
{
    fSlots[Msg].Handler = std::move(Handler);
}

void TDeferredDispatcher::SetTextHandler(int Msg, TTextHandler Handler)
{
    fSlots[Msg].TextHandler = std::move(Handler);
}

void TDeferredDispatcher::Queue(int Msg)
{
    if (Msg < 0 || Msg > MaxMessage)
        throw EQeltError(QStringLiteral("Window message %1 is out of range").arg(Msg));
    QCoreApplication::postEvent(this, new QEvent(QEvent::Type(QEvent::User + Msg)));
}

void TDeferredDispatcher::Post(int Msg)
{
    Queue(Msg);
}

void TDeferredDispatcher::PostText(int Msg, const QString &Text)
{
    TSlot &slot = fSlots[Msg];
    slot.Text = Text;
    if (slot.TextPending)
        return;
    Queue(Msg);
    slot.TextPending = true;
}

bool TDeferredDispatcher::IsTextPending(int Msg) const
{
    const auto it = fSlots.find(Msg);
    return it != fSlots.end() && it->second.TextPending;
}

bool TDeferredDispatcher::event(QEvent *e)
{
    const int type = int(e->type());
    if (type < QEvent::User || type > QEvent::MaxUser)
        return QObject::event(e);
    Handle(type - QEvent::User);
    return true;
}

void TDeferredDispatcher::Handle(int Msg)
{
    const auto it = fSlots.find(Msg);
    if (it == fSlots.end())
        return;
    TSlot &slot = it->second;
    // Copies: a handler may replace itself or post again.
    if (slot.TextPending) {
        slot.TextPending = false;
        const QString text = slot.Text;
        if (const TTextHandler handler = slot.TextHandler)
            handler(text);
        return;
    }
    if (const THandler handler = slot.Handler)
        handler();
}
