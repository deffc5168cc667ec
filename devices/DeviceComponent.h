#pragma once
// The addressable loop devices: the device types and models (DeviceTypes.h), the device object
// TPropDevice and its two kinds TPropDetector and TPropModule, and how a panel stores them
// (DeviceStorage.h).
#include "devices/DeviceTypes.h"
#include "devices/PropDetector.h"
#include "devices/PropDevice.h"
#include "devices/PropModule.h"
