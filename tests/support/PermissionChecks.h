#pragma once
// File permissions held against this thread, root included, while the object lives.
//
// Root passes every permission check through two capabilities: CAP_DAC_OVERRIDE (read, write and
// enter anything) and CAP_DAC_READ_SEARCH (read anything, enter any folder). While the object lives
// both are out of this thread's effective set, so a file made unreadable or a folder made read-only
// refuses root as it refuses its owner: a test of what a refused read or write does runs the same,
// on a real disk with real permissions, for a user and for root (as CI runs), and is never skipped.
// They come back when the object goes. Capabilities belong to a thread: what the test checks must run
// on the thread that made the object. access() and QFileInfo's isReadable()/isWritable() still judge
// by root's permitted set; an open, a create or a rename is refused.
#include <cstdint>

namespace qelttest {

class TScopedPermissionChecks
{
public:
    TScopedPermissionChecks();
    ~TScopedPermissionChecks();
    TScopedPermissionChecks(const TScopedPermissionChecks &) = delete;
    TScopedPermissionChecks &operator=(const TScopedPermissionChecks &) = delete;

    // True when neither override is in this thread's effective set now (a test should ASSERT_TRUE
    // on it).
    static bool Active();

private:
    std::uint32_t fSavedEffective = 0;
    bool fDropped = false;
};

} // namespace qelttest
