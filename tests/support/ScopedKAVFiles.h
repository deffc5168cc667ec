#pragma once
// The program's file-naming object (KAVFiles) for one scope, on a data folder the test names and
// nothing writes to: for code that builds names from the running program's object, such as the
// properties' help topics. The previous object is back when the scope ends.
#include "foundation/KAVFiles.h"
#include "support/ScopedValue.h"

namespace qelttest {

class TScopedKAVFiles
{
public:
    explicit TScopedKAVFiles(const QString &appPath = QStringLiteral("/opt/halvorn/")) : fFiles(appPath) {}

    TKAVFiles &Files() { return fFiles; }

private:
    TKAVFiles fFiles;
    TScopedValue<TKAVFiles *> fInstalled{KAVFiles, &fFiles};
};

} // namespace qelttest
