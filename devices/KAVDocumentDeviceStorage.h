#pragma once
// TKAVDocumentDeviceStorage: the storage of the loop devices of one addressable-panel document.
//
// Each device keeps a reference to its own element (TPropDetector::XMLDetector,
// TPropModule::XMLModule); every store and read of the device goes to that element by the storage
// tables (SetXMLDetector / GetXMLDetector and the module pair), never through a search, so a device
// moved to another address keeps its element. A notification row is found through the panel's
// device at the row's loop and address (the FindDevice given), as item NotificationNum - 1 of the
// device element's "Events". Every store resynchronises the document and reports its result through
// OnStored (the panel's changed mark).
#include "devices/DeviceStorage.h"
#include "file_formats/IKAVPanel.h"

#include <functional>

class TPropDetector;
class TPropModule;

class TKAVDocumentDeviceStorage : public TDeviceStorage
{
public:
    // The panel's device at a loop (from 1) and address, or null.
    using TFindDevice = std::function<TPropDevice *(int aLoop, int aAddress)>;

    // aRoot: the panel document (kept open by this object). aRouting: the default routings of a new
    // device's rows (the editors' KAVEventNotificationRouting). aFindDevice: the panel's devices.
    TKAVDocumentDeviceStorage(IKAVPanel::IXMLKAVPanel aRoot, TKAVDefaultRouting aRouting, TFindDevice aFindDevice);

    // Called after every store (device value or row value) with its result.
    std::function<void(bool aDone)> OnStored;

    IKAVPanel::TXMLKAVPanelType &Root() const { return *fRoot; }

    // Binds a device built from an existing element (a panel being opened): the element becomes the
    // device's, and the device is bound to this storage (BindDeviceStorage). Nothing is written.
    void BindDetector(TPropDetector &aDetector, IKAVPanel::IXMLDetector aElement);
    void BindModule(TPropModule &aModule, IKAVPanel::IXMLModule aElement);

    // A device without an element reads empty text and stores nothing (False).
    QString GetDetectorFromStorage(TPropDevice &Sender, int aLoop, int aDeviceAddress,
                                   const QString &aPropName) override;
    QString GetModuleFromStorage(TPropDevice &Sender, int aLoop, int aDeviceAddress,
                                 const QString &aPropName) override;
    bool SetDetectorToStorage(TPropDevice &Sender, int aLoop, int aDeviceAddress, const QString &aPropName,
                              const QString &aPropValue) override;
    bool SetModuleToStorage(TPropDevice &Sender, int aLoop, int aDeviceAddress, const QString &aPropName,
                            const QString &aPropValue) override;
    // No device at the row's loop and address: a read is empty, a store writes nothing and is done
    // (True). A row beyond the element's "Events" raises the list-index error.
    QString GetDeviceNotification(TPropNotification &Sender, const QString &aPropName) override;
    bool SetDeviceNotification(TPropNotification &Sender, const QString &aPropName,
                               const QString &aPropValue) override;
    // The last item of loop aLoop's "Detectors" (a TPropDetector or descendant) or "Modules" (any other
    // device), written by KAVAddDetectorElement / KAVAddModuleElement from KAVDeviceValuesOf(aDevice).
    // aAddr is the device's address, which its values carry already.
    bool AddDeviceToStorage(int aLoop, int aAddr, TPropDevice &aDevice, QString &aError) override;

private:
    bool Stored(bool aDone);
    // The "Events" item of a device row, or null when no device is at the row's loop and address.
    IKAVPanel::IXMLEvent RowElement(const TPropNotification &aRow);

    IKAVPanel::IXMLKAVPanel fRoot;
    TKAVDefaultRouting fRouting;
    TFindDevice fFindDevice;
};
