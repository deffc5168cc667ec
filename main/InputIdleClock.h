#pragma once
// TInputIdleClock: when the user last pressed a key or used the mouse, for the idle disconnect. An
// event filter installed on the application stamps every key and mouse event with a monotonic
// clock (injectable for tests); SecondsSinceLastInput gives the whole seconds since the last stamp.
#include <QObject>

#include <functional>

class TInputIdleClock final : public QObject
{
public:
    // aNowMs: a monotonic clock in milliseconds; none: QElapsedTimer's. The clock starts stamped.
    explicit TInputIdleClock(std::function<qint64()> aNowMs = {}, QObject *aParent = nullptr);
    // Installs the filter on the running application (nothing without one).
    void Install();

    qint64 SecondsSinceLastInput() const;
    // Stamps now (what the filter does on input).
    void Stamp();

protected:
    bool eventFilter(QObject *aWatched, QEvent *aEvent) override;

private:
    std::function<qint64()> fNowMs;
    qint64 fLastInput = 0;
};
