// The loop rules that need no panel object.
#include "devices/LoopDeviceRules.h"

#include "devices/DeviceTypes.h"
#include "devices/KAVPanelDevices.h"
#include "devices/PropDevice.h"

#include <algorithm>

bool IsDZQInputModel(int Model)
{
    return Model == QYX_DZQ_IPT || Model == QYX_DZQ_ACT || Model == KOVA_DZQ_IPT || Model == KOVA_DZQ_ACT;
}

// Shares no model with IsDZQInputModel; together the two cover exactly the models IsDZQModel
// accepts.
bool IsDZQOutputModel(int Model)
{
    return Model == QYX_DZQ_NAC || Model == QYX_DZQ_OPT || Model == KOVA_DZQ_NAC || Model == KOVA_DZQ_OPT;
}

int DZQModuleStart(TKAVPanelDevices &aPanel, int aLoop, TPropDevice &aDevice)
{
    TPropDevice *current = &aDevice;
    int outputs = IsDZQOutputModel(aDevice.GetModel()) ? 1 : 0;
    // Bounded by the addresses of one module plus the two outputs of the walk's own start.
    for (int steps = 0; steps < kDZQModuleAddresses + 2; ++steps) {
        TPropDevice *lower = aPanel.GetDeviceByAddr(aLoop, current->GetDevice_Address() - 1);
        if (!lower)
            break;
        const bool lowerIsOutput = IsDZQOutputModel(lower->GetModel());
        // Ends the walk at a module boundary. With inputs at 1-16, outputs at 17-18 and the next
        // module from 19, a start at 19 stops at once and gives 19, while a start at 18 walks down
        // to 1.
        if (IsDZQInputModel(current->GetModel()) && lowerIsOutput)
            break;
        if (lowerIsOutput)
            ++outputs;
        // A third output is counted but not stepped onto, so current stays on the last address
        // that belongs to the module.
        if (outputs > 2 || !IsDZQModel(lower->GetModel()))
            break;
        current = lower;
    }
    return current->GetDevice_Address();
}

QString GetCorrelationGroupList(const QString &Value)
{
    constexpr int kMaxLine = 75;
    QString result;
    int lineLength = 0;
    for (int i = 0; i < Value.length(); ++i) {
        if (Value.at(i) != u'1')
            continue;
        const QString number = QString::number(i + 1);
        if (!result.isEmpty()) {
            result += u',';
            ++lineLength;
            // The next number and the comma after it must fit on the line.
            if (lineLength + number.length() + 1 > kMaxLine) {
                result += QStringLiteral("\r\n");
                lineLength = 0;
            }
        }
        result += number;
        lineLength += int(number.length());
    }
    return result;
}

namespace {

bool IsFullSizeModel(TPanelType aModel)
{
    switch (aModel) {
    case QYXD:
    case QYXE:
    case QYXF:
    case ZFRA:
    case ZFRB:
    case WXLA:
    case PVNA: return true;
    // A model not listed above counts as half size, which affects the row count, the module
    // addresses and SingleGridPerLoop.
    default: return false;
    }
}

} // namespace

int GridDeviceCount(TPanelType aModel, int aMaxDevicePerLoop)
{
    return IsFullSizeModel(aModel) ? aMaxDevicePerLoop : aMaxDevicePerLoop / 2;
}

int GridRowAddress(TPanelType aModel, int aMaxDevicePerLoop, int aGrid, int aRow)
{
    if (!IsModuleGrid(aGrid))
        return aRow;
    return aModel == QYXF ? aRow + 200 : aRow + GridDeviceCount(aModel, aMaxDevicePerLoop);
}

int GridAddressRow(TPanelType aModel, int aMaxDevicePerLoop, int aGrid, int aAddress)
{
    const int rows = GridDeviceCount(aModel, aMaxDevicePerLoop);
    // Row 0 gives the address just before the grid's first row. For a half-size model with a
    // maximum of 100, module grids start after 50: address 51 is row 1, 100 is row 50, and 50 or
    // 101 gives 0.
    const int row = aAddress - GridRowAddress(aModel, aMaxDevicePerLoop, aGrid, 0);
    return row >= 1 && row <= rows ? row : 0;
}

bool SingleGridPerLoop(TPanelType aModel)
{
    return IsFullSizeModel(aModel) && aModel != QYXF;
}

bool ModelExcludedOnPanel(TPanelType aModel, int aDeviceModel)
{
    static constexpr int kQYXE[] = {73, 74, 76, 77, 88, 89, 90, 91, 92};
    static constexpr int kWXLB[] = {78, 79, 85, 86};
    static constexpr int kPVNB[] = {78, 79, 85, 86, 80, 82, 84};
    const auto in = [aDeviceModel](const auto &aList) {
        return std::find(std::begin(aList), std::end(aList), aDeviceModel) != std::end(aList);
    };
    switch (aModel) {
    case QYXE: return in(kQYXE);
    case WXLB: return in(kWXLB);
    case PVNB: return in(kPVNB);
    default: return false;
    }
}

QList<int> DeviceGridColumnWidths(int W)
{
    const int c0 = W / 15 - 5;
    const int c1 = W / 10 - 10;
    const int c3 = W / 5;
    const int c4 = W / 5;
    // The third column takes what the others leave, rounding included, so the widths add up to W -
    // 25. For W = 600 they are 35, 50, 250, 120 and 120.
    return {c0, c1, W - c0 - c1 - c3 - c4 - 25, c3, c4};
}
