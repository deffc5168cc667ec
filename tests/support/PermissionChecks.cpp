#include "support/PermissionChecks.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace qelttest {

namespace {

// Both overrides are among the first 32 capabilities: the first word of each set holds them.
constexpr std::uint32_t kOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

struct TCapabilities
{
    __user_cap_header_struct Header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct Data[_LINUX_CAPABILITY_U32S_3]{};
};

// This thread's capabilities (pid 0: the calling thread).
bool Get(TCapabilities &aCaps)
{
    aCaps.Header = {_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capget, &aCaps.Header, aCaps.Data) == 0;
}

bool Set(TCapabilities &aCaps)
{
    aCaps.Header = {_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capset, &aCaps.Header, aCaps.Data) == 0;
}

} // namespace

TScopedPermissionChecks::TScopedPermissionChecks()
{
    TCapabilities caps;
    if (!Get(caps) || (caps.Data[0].effective & kOverrides) == 0)
        return;
    fSavedEffective = caps.Data[0].effective;
    // Lowering the effective set needs no privilege; raising it again needs the permitted set, which
    // keeps both.
    caps.Data[0].effective &= ~kOverrides;
    fDropped = Set(caps);
}

TScopedPermissionChecks::~TScopedPermissionChecks()
{
    if (!fDropped)
        return;
    TCapabilities caps;
    if (Get(caps)) {
        caps.Data[0].effective = fSavedEffective;
        Set(caps);
    }
}

bool TScopedPermissionChecks::Active()
{
    TCapabilities caps;
    return Get(caps) && (caps.Data[0].effective & kOverrides) == 0;
}

} // namespace qelttest
