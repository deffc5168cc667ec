#pragma once
// The application object of the programs that show windows. Qt cannot carry an exception through its
// event loop: one that leaves a slot or an event handler unwinds through the loop's frames and
// destroys dialogs inside their own exec. Here every event is delivered under a guard: an error that
// escapes its handler stops at the loop's door, is told to the user as a warning (after the event, from
// the loop), and the program goes on. A refusal equal to one still on screen (or waiting to be shown)
// is not told again: a timer that fails at every tick brings one box, not a box a tick. An error that
// is not one of the program's own (EQeltError) is told as an internal error with its text. It is the
// last line, not the rule: Qt's own frames are left without their clean-up when an error passes
// through them (a signal's guard keeps its few bytes), so a window's step catches what it can refuse
// and tells it itself.
#include <QApplication>
#include <QString>

#include <functional>

// An error that is not the program's own, as it is told: %1 its text.
inline constexpr char kInternalErrorText[] = "Internal error: %1";

class TGuardedApplication final : public QApplication
{
    Q_OBJECT
public:
    // Tells aText; aClosed runs once the user has dismissed it (until then an equal text is not told
    // again).
    using TRefusalSink = std::function<void(const QString &aText, std::function<void()> aClosed)>;
    // Sees every error the guard stops, at once, told or not (the tests fail on it).
    using TEscapeWitness = std::function<void(const QString &aText)>;

    TGuardedApplication(int &argc, char **argv);

    // Where an escaped error is told; without a sink (before the program's prompt exists, or after it
    // is gone) it goes to the log alone. Returns the sink it replaces; what the old sink still shows
    // no longer holds a new refusal back.
    static TRefusalSink SetRefusalSink(TRefusalSink aSink);
    static TEscapeWitness SetEscapeWitness(TEscapeWitness aWitness);

    bool notify(QObject *aReceiver, QEvent *aEvent) override;

private:
    void Tell(const QString &aText);
};

// Installs a sink for its lifetime and puts the previous one back.
class TRefusalSinkScope
{
public:
    explicit TRefusalSinkScope(TGuardedApplication::TRefusalSink aSink)
        : fPrevious(TGuardedApplication::SetRefusalSink(std::move(aSink)))
    {}
    ~TRefusalSinkScope() { TGuardedApplication::SetRefusalSink(std::move(fPrevious)); }
    TRefusalSinkScope(const TRefusalSinkScope &) = delete;
    TRefusalSinkScope &operator=(const TRefusalSinkScope &) = delete;

private:
    TGuardedApplication::TRefusalSink fPrevious;
};
