#pragma once
// Where the tests find the help pages the build made (the build's folder "help", beside the program).
#include <QString>

namespace qelttest {

// $QELT_HELP_DIR when set, otherwise the nearest "help" folder holding the index page above the test
// program's folder. None found is a test failure, and gives an empty text.
QString HelpDir();

} // namespace qelttest
