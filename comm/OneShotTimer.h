#pragma once
// A one-shot timer a model starts and stops (the firmware window's refresh, the conventional
// hang-up pause). Models take it through their constructor; tests put in one driven by their own
// clock.
#include <QtGlobal>

#include <functional>
#include <memory>

class QTimer;

class TOneShotTimer
{
public:
    virtual ~TOneShotTimer() = default;
    // (Re)starts the timer: OnTimer fires once, Interval milliseconds from now.
    virtual void Start(int Interval) = 0;
    virtual void Stop() = 0;
    virtual bool IsActive() const = 0;

    std::function<void()> OnTimer;
};

// The real one: a QTimer on the owning thread.
class TQtOneShotTimer final : public TOneShotTimer
{
public:
    TQtOneShotTimer();
    ~TQtOneShotTimer() override;
    void Start(int Interval) override;
    void Stop() override;
    bool IsActive() const override;

private:
    std::unique_ptr<QTimer> fTimer;
};
