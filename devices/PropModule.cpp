// TPropModule: the move of a module's memberships when its device type changes.
#include "devices/PropModule.h"

QELT_PROP_DEFINE(TPropModule);

TPropModule::TPropModule(const TDeviceIOCatalog &aCatalogue, QObject *aOwner)
    : TPropDevice(aOwner), fCatalogue(aCatalogue)
{}

void TPropModule::DeviceTypeChanged(TDeviceTypes OldValue, TDeviceTypes NewValue)
{
    TPropDevice::DeviceTypeChanged(OldValue, NewValue);
    const qint32 panelModel = GetPanelModelID();
    const bool wasInput = fCatalogue.IsDeviceAnInput(panelModel, qint32(OldValue));
    const bool wasOutput = fCatalogue.IsDeviceAnOutput(panelModel, qint32(OldValue));
    // Both sides combined, over the panel's correlations, without leading zeros.
    const auto both = [this] { return Correlation(logOR, kCorrelationBits, false); };
    if (GetIsInput() != wasInput) {
        if (GetIsOutput()) {
            SetCorrelation_OUT(both());
            SetZone(0);
        }
        if (!GetIsInput())
            SetCorrelation_IN1(QStringLiteral("0"));
    }
    if (GetIsOutput() != wasOutput) {
        if (GetIsInput())
            SetCorrelation_IN1(both());
        if (!GetIsOutput())
            SetCorrelation_OUT(QStringLiteral("0"));
    }
}
