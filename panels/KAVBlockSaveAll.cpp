// The hidden test routine: every block of the panel encoded once, for the copies.
#include "panels/KAVBlockSaveAll.h"

#include "devices/PropDevice.h"
#include "foundation/QeltError.h"
#include "panels/KAVBlockPanelAdapter.h"
#include "panels/KAVDialerBlock.h"
#include "panels/KAVInternalPoint.h"
#include "panels/KAVPanel.h"
#include "panels/KAVPanelBlock.h"

#include <QBuffer>

namespace {
// Runs the block encoders of a panel over one in-memory buffer, which is dropped when the routine
// returns. One function expands these counts into the list of internal points, the other calls the
// encoders in a fixed order. The order matters: the version is changed between the off-premises
// and the receiver blocks, and the correlation input counts are rebuilt from the devices before
// the internal points are encoded.
constexpr int kPointCounts[] = {10, 10, 23, 2, 7, 8, 4, 1, 8, 32, 199, 10, 10, 4, 3};
}

std::vector<TInternalPointEntry> TestRoutineInternalPoints()
{
    std::vector<TInternalPointEntry> entries;
    int running = 0;
    // Running goes on across the categories while Index restarts in each: the eleventh entry is
    // category 1, running number 10, index 0.
    for (int category = 0; category < int(std::size(kPointCounts)); ++category)
        for (int index = 0; index < kPointCounts[category]; ++index)
            entries.push_back({category, running++, index});
    return entries;
}

void SaveAllDataToTestTranformProcedures(TKAVPanel &aPanel, TBlockCopies &aCopies,
                                         const TWriteDeviceRecord &aWriteDevice)
{
    const std::vector<TInternalPointEntry> points = TestRoutineInternalPoints();
    TKAVPanelBlockAccess access(aPanel);
    TKAVBlockContext context(access, aCopies);
    UsePanelEnvironment(context, aPanel);
    QBuffer stream;
    stream.open(QIODevice::ReadWrite);

    SavePanelBlockToStream(context, stream);
    SaveDACTConfigToStream(context, stream);
    SaveOPConfigToStream(context, stream);
    aPanel.GetPropPanel()->SetDatabase_Version(QStringLiteral("15"));
    for (int n = 1; n <= aPanel.NumOfIPAccount(); ++n)
        SaveOHConfigToStream(context, stream, n);

    // Zeroed before the device loop counts into them, so a second run does not add to the totals
    // of the first.
    for (int i = 0; i < aPanel.GetNumCorrelation(); ++i)
        aPanel.GetCorrelation(i)->InputCount = 0;
    QByteArray records;
    for (int loop = 1; loop <= aPanel.NumOfLoop(); ++loop)
        for (int i = 0; i < aPanel.GetNumDevices(loop); ++i) {
            TPropDevice *device = aPanel.GetDevice(loop, i);
            aWriteDevice(*device, records);
            aPanel.UpdateCorrelationInputCount(*device);
        }

    for (const TInternalPointEntry &e : points)
        SaveLoop0DeviceToStream(context, e.Category, e.Running, e.Index, stream, e.Running == 0);

    for (int key = 0; key < aPanel.GetNumUserKey(); ++key) {
        QString error;
        // Failure arrives as false with a text and is turned into the exception the caller
        // expects.
        if (!aPanel.SaveUserKeyConfigToStream(key, records, aCopies, error))
            throw EQeltError(error);
    }
}
