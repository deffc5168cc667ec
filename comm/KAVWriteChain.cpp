#include "comm/KAVWriteChain.h"

#include "foundation/QeltError.h"

TKAVWriteChain::TKAVWriteChain(TKAVSessionManager &Manager, TKAVWriteChainEnvironment Env)
    : fManager(Manager), fEnv(Env)
{
    if (!fEnv.Copies || !fEnv.Records || !fEnv.Files)
        throw EQeltError("The write chain needs the block copies, the record catalogue and the program files");
}

void TKAVWriteChain::Start() {}
