#pragma once
// The DZQ device family tests of the loop-device rules. A DZQ module fills 18 addresses of a loop:
// 16 addresses of an input model followed by 2 of an output model, every address a device of its
// own. The panel model's device loading and the loop-map diagnostics use these tests too.
//
// Each takes a TDeviceModel ordinal and is pure.
#include "devices/DeviceRecordConversions.h" // IsDZQModel: 73, 74, 76, 77, 78, 79, 85, 86 (not 75)

// The input models of a DZQ module: 76, 77, 85, 86.
bool IsDZQInputModel(int Model);
// The output models of a DZQ module: 73, 74, 78, 79.
bool IsDZQOutputModel(int Model);
