// Work done on a thread of its own while the caller goes on: what a later step would otherwise do
// on first use, made ready ahead of it (the start-up's cipher library, font database and session
// bus). The caller keeps the future and waits on it (or lets it go out of scope) before what the
// work touches goes away.
#pragma once

#include <functional>
#include <future>

// aWork started on a new thread; an invalid future when no thread can be had, in which case nothing
// was done and the later step does the work itself, as it would without.
std::future<void> StartAside(std::function<void()> aWork);

// Waits for work started by StartAside, and lets its exception through; nothing for an invalid
// future.
void AwaitAside(std::future<void> &aWork);
