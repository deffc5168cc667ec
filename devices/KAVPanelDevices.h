#pragma once
// The loop devices of an addressable panel, as the device routines (short-address allocation, device
// matching, the inspector helpers) reach them. The addressable panel object implements it over its
// device lists; tests hand in their own. The panel owns its devices: a pointer handed out stays
// valid until the panel's devices are rebuilt or freed.
#include <QString>

class TPropDevice;

class TKAVPanelDevices
{
public:
    virtual ~TKAVPanelDevices() = default;

    // The number of loops, 1 to 4.
    virtual int GetNumOfLoop() = 0;
    // The number of devices on loop aLoop (from 1); 0 for a loop the panel does not have.
    virtual int GetNumDevices(int aLoop) = 0;
    // The device at position Idx of loop aLoop, positions in ascending device address; null when Idx
    // is -1 or not below GetNumDevices(aLoop).
    virtual TPropDevice *GetDevice(int aLoop, int Idx) = 0;
    // The device at device address aAddress of loop aLoop, or null.
    virtual TPropDevice *GetDeviceByAddr(int aLoop, int aAddress) = 0;
    // The first device of loop aLoop, in position order, whose Serial_Number equals aSerialNumber
    // exactly; null when there is none.
    virtual TPropDevice *GetDeviceBySerialNum(int aLoop, const QString &aSerialNumber) = 0;
};
