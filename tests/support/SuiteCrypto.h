#pragma once
// The ciphers started with a key file in a temporary folder of their own, for one test suite: call
// Start from SetUpTestSuite and Stop from TearDownTestSuite.
#include "foundation/Crypto.h"

#include <QTemporaryDir>

#include <memory>

namespace qelttest {

class TSuiteCrypto
{
public:
    static void Start()
    {
        KeyDir() = std::make_unique<QTemporaryDir>();
        InitCrypto(KeyDir()->path());
    }
    static void Stop()
    {
        FreeCrypto();
        KeyDir().reset();
    }

private:
    static std::unique_ptr<QTemporaryDir> &KeyDir()
    {
        static std::unique_ptr<QTemporaryDir> dir;
        return dir;
    }
};

} // namespace qelttest
