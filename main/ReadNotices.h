#pragma once
// What a read from a panel tells a role that may not save, after the read's completion: the
// addressable read's notice and the conventional read's overwrite question end with it.
#include "foundation/StringResource.h"

inline constexpr char kReadServesTheSessionOnly[] = QELT_TR_NOOP(
    "Your role may not save: the panel data serve this session only, and nothing is written to the "
    "project.");
