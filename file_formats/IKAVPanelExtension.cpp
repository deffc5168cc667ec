/*
 * Binds the panel-extension document to its classes, loads it from a file and tops up its two
 * lists. The Def objects tie each class to its element tag, and the loader works through the root
 * class. FillKAVPanelExtension() expects a root that is already open and changes it in memory; it
 * does not save.
 */
#include "file_formats/IKAVPanelExtension.h"

namespace IKAVPanelExtension {

// constinit makes the compiler reject a Def that needs run-time initialisation, so other static
// objects can use these during start-up.
constinit const TXMLElementDef TXMLCorrelationType::Def = XMLElement<TXMLCorrelationType>("Correlation");
constinit const TXMLElementDef TXMLCorrelationsType::Def =
    XMLList<TXMLCorrelationsType, TXMLCorrelationType>("Correlations", "Correlation");
constinit const TXMLElementDef TXMLZoneType::Def = XMLElement<TXMLZoneType>("Zone");
constinit const TXMLElementDef TXMLZonesType::Def = XMLList<TXMLZonesType, TXMLZoneType>("Zones", "Zone");
constinit const TXMLElementDef TXMLKAVPanelExtensionType::Def =
    XMLElement<TXMLKAVPanelExtensionType>("KAVPanelExtension");

IXMLKAVPanelExtensionType LoadKAVPanelExtension(const QString &fileName)
{
    return XMLLoadDocument<TXMLKAVPanelExtensionType>(fileName);
}

void FillKAVPanelExtension(TXMLKAVPanelExtensionType &root, int numZones, const QString &zoneWord,
                           int numCorrelations, const QString &correlationWord)
{
    const IXMLZonesType zones = root.Get_Zones();
    // Counting goes on after the last item: with 3 zones and numZones 5, zones 4 and 5 are added.
    // A list that is already long enough is not shortened.
    for (int n = zones->Count() + 1; n <= numZones; ++n) {
        const IXMLZoneType zone = zones->Add();
        zone->Set_Number(QString::number(n));
        zone->Set_ZoneName(zoneWord + QLatin1Char(' ') + QString::number(n));
    }
    const IXMLCorrelationsType correlations = root.Get_Correlations();
    for (int n = correlations->Count() + 1; n <= numCorrelations; ++n) {
        const IXMLCorrelationType correlation = correlations->Add();
        correlation->Set_Number(QString::number(n));
        correlation->Set_Description(correlationWord + QLatin1Char(' ') + QString::number(n));
    }
}

} // namespace IKAVPanelExtension
