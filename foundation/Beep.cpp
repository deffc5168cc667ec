/*
 * Keeps one replaceable sink in a function-local static; SystemBeep calls a copy, so a sink may
 * replace itself while sounding.
 */
#include "foundation/Beep.h"

namespace {
TBeepSink &Sink()
{
    static TBeepSink sink;
    return sink;
}
} // namespace

void SystemBeep()
{
    if (const TBeepSink sink = Sink())
        sink();
}

TBeepSink SetBeepSink(TBeepSink Sink_)
{
    TBeepSink old = std::move(Sink());
    Sink() = std::move(Sink_);
    return old;
}
