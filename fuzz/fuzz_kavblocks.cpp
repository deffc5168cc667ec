// Settings blocks and loop-0 records arrive from panels: any bytes, of any length, decoded as the
// panel, dialer, off-premises or either receiver block, or as the internal point of any category and
// index at database versions 13 to 23, must give values, notes or EQeltError, never a crash or a
// read outside the block. Byte 0 picks the version, byte 1 the decoder, bytes 2 and 3 the point's
// category and index; the rest is the block.
#include "FuzzSupport.h"

#include "devices/BlockCopy.h"
#include "foundation/QeltError.h"
#include "panels/KAVDialerBlock.h"
#include "panels/KAVInternalPoint.h"
#include "panels/KAVPanelBlock.h"
#include "tests/support/KAVBlockFakePanel.h"

namespace {

struct TWorld
{
    TWorld() : Copies(qeltfuzz::Folder().filePath("data"))
    {
        for (int id : {1001, 1005, 3003, 6002, 6009, 7001, 8001, 9001})
            Panel.AddEvent(id, {"Active", "Trouble", "alarm verify"});
    }
    qelttest::TFakeBlockPanel Panel;
    TBlockCopies Copies;
};

TWorld *World = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    if (qeltfuzz::Start(argc, argv, false) != 0)
        return 1;
    static TWorld world;
    World = &world;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 4)
        return 0;
    const int version = 13 + data[0] % 11;
    const QByteArrayView block(reinterpret_cast<const char *>(data + 4), qsizetype(size - 4));
    World->Panel.Panel.SetDatabase_Version(QString::number(version));
    World->Panel.Lists.Clear();
    TKAVBlockContext context(World->Panel, World->Copies);
    context.OnLog = [](const QString &) {};
    try {
        switch (data[1] % 6) {
        case 0: DecodePanelBlock(context, block); break;
        case 1: DecodeDialerBlock(context, block); break;
        case 2: DecodeOffPremisesBlock(context, block); break;
        case 3: DecodeReceiverBlock(context, 1 + data[2] % 8, false, block); break;
        case 4: DecodeReceiverBlock(context, 1 + data[2] % 8, true, block); break;
        default: DecodeInternalPoint(context, data[2] % 17, 1, data[3], block); break;
        }
    } catch (const EQeltError &) {
    }
    return 0;
}
