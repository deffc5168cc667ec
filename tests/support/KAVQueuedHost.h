#pragma once
// The main window's session host (TMainSessionHost) with a dispatcher of its own, for the tests and
// benchmarks that run a link without the window: a posted message becomes a queued call of the
// handler set for it (none: dropped), and the window operations call the hooks that are set (a
// panel-type change: only when OnMayChangePanelType says yes).
#include "foundation/DeferredDispatcher.h"
#include "main/MainSession.h"

#include <functional>
#include <utility>

// The dispatcher, made before the host that posts to it and gone after it.
struct TKAVQueuedHostMessages
{
    TDeferredDispatcher Messages;
};

class TKAVQueuedHost : private TKAVQueuedHostMessages, public TMainSessionHost
{
public:
    TKAVQueuedHost() : TMainSessionHost(Messages) {}

    // The handler of a posted message; replaces any earlier one.
    void SetHandler(int Msg, std::function<void()> Handler) { Messages.SetHandler(Msg, std::move(Handler)); }
};
