#pragma once
// Runs one case of the running test program again from a folder that holds no module of
// foundation/forms/WindowExtras.h (a link to the program in a fresh folder below its own), as the
// program runs where the module is missing. Success when the case ran and passed there.
#include <gtest/gtest.h>

namespace qelttest {

::testing::AssertionResult RunCaseWithoutWindowExtras(const char *aCase);

} // namespace qelttest
