// TKAVPanel: the binary configuration blocks, each through its codec over the panel's groups.
#include "panels/KAVPanel.h"

#include "foundation/QeltError.h"
#include "panels/KAVBlockPanelAdapter.h"
#include "panels/KAVDialerBlock.h"
#include "panels/KAVInternalPoint.h"
#include "panels/KAVPanelBlock.h"

namespace {

// Runs one codec call over the panel; False with the error text when it raises.
template <class F>
bool RunBlock(TKAVPanel &aPanel, TBlockCopies &aCopies, QString &aError, F &&aCodec)
{
    // The adapter is built before the context that takes it and, as a local, is destroyed after
    // it. Both live just for this one call, so a codec must not keep the context beyond its
    // return.
    TKAVPanelBlockAccess access(aPanel);
    // The caller's aCopies travels inside the context, which is why the codec lambdas below do not
    // mention it.
    TKAVBlockContext context(access, aCopies);
    UsePanelEnvironment(context, aPanel);
    // The codec's own result is not looked at: returning normally counts as success and yields
    // True. RunBlock undoes nothing after a raise, so whatever a codec changed or wrote before it
    // stays as the codec left it.
    return FalseOnError(aError, [&] {
        aCodec(context);
        return true;
    });
}

} // namespace

// The lambda captures the stream by reference, which holds because RunBlock calls the codec before
// it returns and stores nothing of it.
bool TKAVPanel::SaveToStream(QIODevice &aStream, TBlockCopies &aCopies, QString &aError)
{
    return RunBlock(*this, aCopies, aError, [&](TKAVBlockContext &c) { SavePanelBlockToStream(c, aStream); });
}

bool TKAVPanel::LoadFromStream(QIODevice &aStream, TBlockCopies &aCopies, QString &aError)
{
    return RunBlock(*this, aCopies, aError, [&](TKAVBlockContext &c) { LoadPanelBlockFromStream(c, aStream); });
}

bool TKAVPanel::SaveDACTConfigToStream(QIODevice &aStream, TBlockCopies &aCopies, QString &aError)
{
    // The leading :: is needed. Inside the member, the plain name finds TKAVPanel's own method and
    // hides the free codec of the same name. The whole-panel codecs above have names of their own
    // and do without it.
    return RunBlock(*this, aCopies, aError, [&](TKAVBlockContext &c) { ::SaveDACTConfigToStream(c, aStream); });
}

bool TKAVPanel::LoadDACTConfigFromStream(QIODevice &aStream, TBlockCopies &aCopies, QString &aError)
{
    return RunBlock(*this, aCopies, aError, [&](TKAVBlockContext &c) { ::LoadDACTConfigFromStream(c, aStream); });
}

bool TKAVPanel::SaveOPConfigToStream(QIODevice &aStream, TBlockCopies &aCopies, QString &aError)
{
    return RunBlock(*this, aCopies, aError, [&](TKAVBlockContext &c) { ::SaveOPConfigToStream(c, aStream); });
}

bool TKAVPanel::LoadOPConfigFromStream(QIODevice &aStream, TBlockCopies &aCopies, QString &aError)
{
    return RunBlock(*this, aCopies, aError, [&](TKAVBlockContext &c) { ::LoadOPConfigFromStream(c, aStream); });
}

bool TKAVPanel::SaveOHConfigToStream(QIODevice &aStream, int Index, TBlockCopies &aCopies, QString &aError)
{
    // Index is handed on as it came, with no range check at this level. It moves from second place
    // in the method to last in the codec.
    return RunBlock(*this, aCopies, aError,
                    [&](TKAVBlockContext &c) { ::SaveOHConfigToStream(c, aStream, Index); });
}

bool TKAVPanel::LoadOHConfigFromStream(QIODevice &aStream, int Index, TBlockCopies &aCopies, QString &aError)
{
    return RunBlock(*this, aCopies, aError,
                    [&](TKAVBlockContext &c) { ::LoadOHConfigFromStream(c, aStream, Index); });
}

bool TKAVPanel::SaveOHorQuorvelConfigToStream(QIODevice &aStream, int aIndex, TBlockCopies &aCopies,
                                              QString &aError)
{
    return RunBlock(*this, aCopies, aError,
                    [&](TKAVBlockContext &c) { ::SaveOHorQuorvelConfigToStream(c, aStream, aIndex); });
}

bool TKAVPanel::LoadOHorQuorvelConfigFromStream(QIODevice &aStream, int aIndex, TBlockCopies &aCopies,
                                                QString &aError)
{
    return RunBlock(*this, aCopies, aError,
                    [&](TKAVBlockContext &c) { ::LoadOHorQuorvelConfigFromStream(c, aStream, aIndex); });
}

// Here the codec takes the device's category, address and index before the stream, the reverse of
// the OH calls above. IsFirstDevice exists for saving; the loading counterpart has no such
// argument.
bool TKAVPanel::SaveLoop0DeviceToStream(int Category, int Address, int Index, QIODevice &aStream,
                                        bool IsFirstDevice, TBlockCopies &aCopies, QString &aError)
{
    return RunBlock(*this, aCopies, aError, [&](TKAVBlockContext &c) {
        ::SaveLoop0DeviceToStream(c, Category, Address, Index, aStream, IsFirstDevice);
    });
}

bool TKAVPanel::LoadLoop0DeviceFromStream(int Category, int Address, int Index, QIODevice &aStream,
                                          TBlockCopies &aCopies, QString &aError)
{
    return RunBlock(*this, aCopies, aError, [&](TKAVBlockContext &c) {
        ::LoadLoop0DeviceFromStream(c, Category, Address, Index, aStream);
    });
}
