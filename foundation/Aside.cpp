/*
 * Runs work on its own thread through std::async; AwaitAside's get() empties the future, so
 * waiting again does nothing.
 */
#include "foundation/Aside.h"

#include <system_error>

std::future<void> StartAside(std::function<void()> aWork)
{
    try {
        return std::async(std::launch::async, std::move(aWork));
    } catch (const std::system_error &) {
        return {};
    }
}

void AwaitAside(std::future<void> &aWork)
{
    if (aWork.valid())
        aWork.get();
}
