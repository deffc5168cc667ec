#pragma once
// How a loop device reaches the panel that keeps its values.
//
// TDeviceStorage is what a panel offers its devices: the four storage handlers that the device's
// OnGetDetector / OnSetDetector / OnGetModule / OnSetModule call, the two handlers of its
// notification rows, and the creation of a new device's element. The panel model implements it (or
// hands out TKAVDocumentDeviceStorage, which implements it over an addressable-panel document);
// BindDeviceStorage connects a device to it. Tests implement it with their own answers.
//
// Handlers run on the user-interface thread. Errors they raise (a value read of a missing attribute)
// reach the device's caller; the published properties' hooks swallow them.
#include "devices/KAVDeviceStorage.h"

#include <QString>

class TPropDevice;
class TPropNotification;

class TDeviceStorage
{
public:
    virtual ~TDeviceStorage() = default;

    // The stored text of aPropName (a storage name of the device object) for a detector or a
    // module: empty for a name its kind does not store. aLoop and aDeviceAddress are the device's
    // own; the storage finds the device's values through the device itself.
    virtual QString GetDetectorFromStorage(TPropDevice &Sender, int aLoop, int aDeviceAddress,
                                           const QString &aPropName) = 0;
    virtual QString GetModuleFromStorage(TPropDevice &Sender, int aLoop, int aDeviceAddress,
                                         const QString &aPropName) = 0;
    // Stores aPropValue under aPropName: True when done, False (nothing written) for a name the kind
    // does not store. The panel's changed mark takes the result.
    virtual bool SetDetectorToStorage(TPropDevice &Sender, int aLoop, int aDeviceAddress, const QString &aPropName,
                                      const QString &aPropValue) = 0;
    virtual bool SetModuleToStorage(TPropDevice &Sender, int aLoop, int aDeviceAddress, const QString &aPropName,
                                    const QString &aPropValue) = 0;

    // A value of a device's notification row; the row is found by its LoopNum and ParentNum (the
    // device's loop and address) and its NotificationNum (from 1). Names: "Event", "LCD", "Printer",
    // "Telco_Account", "IP_Account", "CID"; any other reads empty and is not stored (False).
    virtual QString GetDeviceNotification(TPropNotification &Sender, const QString &aPropName) = 0;
    virtual bool SetDeviceNotification(TPropNotification &Sender, const QString &aPropName,
                                       const QString &aPropValue) = 0;

    // Creates the element of a new device on loop aLoop (from 1) at address aAddr from the device's
    // current values, with its eight default notification rows, and binds the device to it
    // (BindDeviceStorage included). False with the reason in aError when anything fails: the
    // document is then as it was and the device is not bound.
    virtual bool AddDeviceToStorage(int aLoop, int aAddr, TPropDevice &aDevice, QString &aError) = 0;
};

// Sets the device's four storage callbacks to aStorage's handlers and its notification rows' events
// to aStorage's row handlers (each row numbered with the device's loop and address). aStorage must
// outlive the binding.
void BindDeviceStorage(TPropDevice &aDevice, TDeviceStorage &aStorage);

// The device's current values as a new element receives them (read through the device's getters:
// the published properties' texts, the public values' numbers).
TKAVDeviceValues KAVDeviceValuesOf(TPropDevice &aDevice);
