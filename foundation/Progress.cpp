/*
 * Forwards the progress calls to one current sink, either an installed one or the built-in
 * headless one. The headless sink runs the job at once and ignores the figures. RunProgressJob
 * turns an exception into an error notice.
 */
#include "foundation/Progress.h"

#include "foundation/QeltError.h"
#include "foundation/UserPrompt.h"

namespace {

class THeadlessProgress final : public TProgressSink
{
public:
    void ShowProgress(const QString &, bool, const TExecuteEvent &Execute) override { RunProgressJob(Execute); }
    void SetProgressInfo(const QString &) override {}
    void SetProgressMax(int) override {}
    void SetProgressPosition(int) override {}
};

THeadlessProgress gHeadless;
// Never null, so the forwarding functions need no test.
TProgressSink *gSink = &gHeadless;

} // namespace

TProgressSink *SetProgressSink(TProgressSink *Sink)
{
    // The headless sink is reported as nullptr, so handing the result back to SetProgressSink
    // restores the earlier state.
    TProgressSink *old = gSink == &gHeadless ? nullptr : gSink;
    gSink = Sink ? Sink : &gHeadless;
    return old;
}

void ShowProgress(const QString &Text, bool ShowBar, const TExecuteEvent &Execute)
{
    gSink->ShowProgress(Text, ShowBar, Execute);
}

void SetProgressInfo(const QString &Text)
{
    gSink->SetProgressInfo(Text);
}

void SetProgressMax(int Value)
{
    gSink->SetProgressMax(Value);
}

void SetProgressPosition(int Value)
{
    gSink->SetProgressPosition(Value);
}

bool RunProgressJob(const TExecuteEvent &Execute)
{
    QString error;
    if (FalseOnError(error, [&] {
            // Calling an empty std::function would throw, so a missing job counts as success.
            if (Execute)
                Execute();
            return true;
        }))
        return true;
    UserPrompt().Error(error);
    return false;
}
