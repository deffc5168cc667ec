#pragma once
// The enumerations moved to the foundation; new code includes foundation/PropertyType.h.
#include "foundation/PropertyType.h"
