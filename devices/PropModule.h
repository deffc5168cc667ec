#pragma once
// TPropModule: an input or output module on the loop, with alarm verification. When its device type
// changes it moves its memberships between the input and the output side as the catalogue marks the
// previous type; it asks the catalogue through TDeviceIOCatalog.
#include "devices/DeviceIOCatalog.h"
#include "devices/PropDevice.h"
#include "file_formats/IKAVPanelDeviceElements.h"

class TPropModule : public TPropDevice
{
    QELT_PROP_CLASS(TPropModule)
public:
    // aCatalogue must outlive the module.
    explicit TPropModule(const TDeviceIOCatalog &aCatalogue, QObject *aOwner = nullptr);
    TPropModule(const TDeviceIOCatalog &&, QObject * = nullptr) = delete; // a temporary would not outlive it

    QELT_PUBLISHED(TNoYes, Verification, No);
    QELT_PUBLISHED(TNoYes, Alt_Verification, No);

public:
    // The element that keeps this module's values, for the storage's handlers (DeviceStorage.h).
    IKAVPanel::IXMLModule XMLModule;

    const TDeviceIOCatalog &Catalogue() const { return fCatalogue; }

    // The device's rule, then: with I and O whether the catalogue marks OldValue as an input and an
    // output of the module's PanelModelID, a module whose IsInput differs from I moves its input
    // correlations to the output side (an output also leaves its zone), and one whose IsOutput
    // differs from O moves its output correlations to the input side; a side the module does not
    // have is emptied.
    void DeviceTypeChanged(TDeviceTypes OldValue, TDeviceTypes NewValue) override;

protected:
    // The module's bytes of the records (DetectorRecordConversions.cpp).
    void LoadExpectedClassPart(const TConfiguredDevice &Data, int V, TDeviceRecordContext &aContext) override;
    void SaveExpectedClassPart(TConfiguredDevice &aRecord, int V, TDeviceRecordContext &aContext) override;
    void LoadActualClassPart(const TActualDeviceRecord &Data, int V, TDeviceRecordContext &aContext) override;
    void AcceptActualClassPart(TPropDevice &Expected, int V, TDeviceRecordContext &aContext) override;
    bool WritesRecordCopy() const override { return true; }

private:
    const TDeviceIOCatalog &fCatalogue;
};
