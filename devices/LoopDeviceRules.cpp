// The DZQ device family tests.
#include "devices/LoopDeviceRules.h"

#include "devices/DeviceTypes.h"

bool IsDZQInputModel(int Model)
{
    return Model == QYX_DZQ_IPT || Model == QYX_DZQ_ACT || Model == KOVA_DZQ_IPT || Model == KOVA_DZQ_ACT;
}

bool IsDZQOutputModel(int Model)
{
    return Model == QYX_DZQ_NAC || Model == QYX_DZQ_OPT || Model == KOVA_DZQ_NAC || Model == KOVA_DZQ_OPT;
}
