// Feeds arbitrary bytes to the XML loader and, when they load, walks and changes the document through
// the panel-extension binding and saves it to memory. Any crash, leak or sanitizer report is a fault;
// EQeltError is the expected answer to bad input.
#include "file_formats/IKAVPanelExtension.h"

#include <cstddef>
#include <cstdio>
#include <cstdint>

namespace {

// What the layer wrote must load again: a save that cannot be read back would lose a panel's data.
void MustReload(const QByteArray &saved)
{
    try {
        TXMLDocument::LoadFromXML(saved);
    } catch (const EQeltError &e) {
        fprintf(stderr, "saved document does not load: %s\n%s\n", qPrintable(e.Message()), saved.constData());
        __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace IKAVPanelExtension;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        std::shared_ptr<TXMLDocument> doc = TXMLDocument::LoadFromXML(bytes, QStringLiteral("fuzz.EXT"));
        MustReload(doc->SaveToXML());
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
        MustReload(doc->SaveToXML());
    } catch (const EQeltError &) {
    }
    return 0;
}
