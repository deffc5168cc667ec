#pragma once
// Model names without their family prefix, as the relation editors and the configuration report
// show them.
#include "foundation/PropertyType.h"

#include <QString>

// aText with the first occurrence of aWhat removed, letter case ignored; aText itself when it has none.
QString RemoveFirstIgnoringCase(QString aText, QLatin1StringView aWhat);

// The model name without its family prefix: the first "KOVA_", then the first "KOVB_", then the
// first "QYX_" removed (each search ignoring letter case), then edition aEdition's device-type name
// (ChannelDeviceTypeName): in the KAV_DRL edition "VQ33" reads "VQ42".
QString StripModelFamilyPrefix(const QString &aName, TChannel aEdition);
