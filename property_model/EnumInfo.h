#pragma once
// The enumeration names moved to the foundation; new code includes foundation/EnumInfo.h.
#include "foundation/EnumInfo.h"
