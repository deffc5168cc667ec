// Feeds arbitrary bytes to the XML loader and, when they load, walks and changes the document through
// the panel-extension binding and saves it to memory. Any crash, leak or sanitizer report is a fault;
// EQeltError is the expected answer to bad input.
#include "file_formats/IKAVPanelExtension.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace IKAVPanelExtension;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        std::shared_ptr<TXMLDocument> doc = TXMLDocument::LoadFromXML(bytes, QStringLiteral("fuzz.EXT"));
        const QByteArray saved = doc->SaveToXML();
        // What the layer wrote must load again.
        TXMLDocument::LoadFromXML(saved);
        IXMLKAVPanelExtensionType root = doc->GetDocBinding<TXMLKAVPanelExtensionType>();
        IXMLZonesType zones = root->Get_Zones();
        for (int i = 0; i < zones->Count(); ++i) {
            IXMLZoneType zone = zones->Zone(i);
            zone->Set_ZoneName(zone->Get_ZoneName() + zone->Get_Number());
        }
        IXMLCorrelationsType correlations = root->Get_Correlations();
        if (correlations->Count() > 0)
            correlations->Delete(0);
        FillKAVPanelExtension(*root, 4, QStringLiteral("Zone"), 4, QStringLiteral("Correlation"));
        TXMLDocument::LoadFromXML(doc->SaveToXML());
    } catch (const EQeltError &) {
    }
    return 0;
}
