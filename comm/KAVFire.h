#pragma once
// Fires an event only when it is assigned. The handler is copied first: a handler may assign the
// event it was called through (a continuation setting the next one), which must not destroy the
// function while it runs.
#include <utility>

template <class F, class... A>
void FireEvent(const F &Event, A &&...Args)
{
    if (Event) {
        const F handler = Event;
        handler(std::forward<A>(Args)...);
    }
}
