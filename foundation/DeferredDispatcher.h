#pragma once
// TDeferredDispatcher: the posted window messages of one window.
//
// A completion that fires inside a link event (or any handler that must not do user-interface
// work where it stands) posts a message number instead; the handler set for that number runs later
// from the event loop, after the poster has returned. Numbers belong to a window, not to the
// program: one dispatcher per window, numbered as that window's family numbers them
// (foundation/WindowMessages.h), so 1025 may mean one thing to the main window and another to the
// loop map.
//
//   TDeferredDispatcher fMessages;                    // member of the window (or its presenter)
//   fMessages.SetHandler(FormQELTMessages::WM_KAV_DISCONNECT, [this] { ... });
//   fMessages.Post(FormQELTMessages::WM_KAV_DISCONNECT);   // from a link event
//
// Post(n) queues one event per call: two posts, two handler calls. PostText(n, text) keeps one text
// slot per number and queues only while no n is pending, so the handler runs once with the last
// text stored before it ran. A message without a handler is dropped when it comes up. A dispatcher
// that is destroyed drops what it still has queued.
#include <QEvent>
#include <QObject>
#include <QString>

#include <functional>
#include <map>

class TDeferredDispatcher final : public QObject
{
public:
    using THandler = std::function<void()>;
    using TTextHandler = std::function<void(const QString &Text)>;

    // The highest number that fits the range of user event types (QEvent::User + n).
    static constexpr int MaxMessage = QEvent::MaxUser - QEvent::User;

    explicit TDeferredDispatcher(QObject *parent = nullptr) : QObject(parent) {}

    // The handler of message Msg (plain posts); replaces any earlier one.
    void SetHandler(int Msg, THandler Handler);
    // The handler of message Msg posted with a text; replaces any earlier one.
    void SetTextHandler(int Msg, TTextHandler Handler);

    // Queues Msg: QCoreApplication::postEvent of type QEvent::User + Msg to this object. Throws
    // EQeltError for a number outside 0 … MaxMessage.
    void Post(int Msg);
    // Stores Text in Msg's slot and queues Msg unless it is already pending.
    void PostText(int Msg, const QString &Text);
    // True while a PostText of Msg waits for its handler.
    bool IsTextPending(int Msg) const;

protected:
    bool event(QEvent *e) override;

private:
    struct TSlot
    {
        THandler Handler;
        TTextHandler TextHandler;
        QString Text;
        bool TextPending = false;
    };
    void Queue(int Msg);
    void Handle(int Msg);

    std::map<int, TSlot> fSlots;
};
