// Feeds arbitrary bytes to the PLM-series panel document (see ConvPanelFuzz.h).
#include "fuzz/ConvPanelFuzz.h"

namespace {

using G = TPLMGroup;
// Each row joins a group with a number and the key table for that group. The shared runner learns
// of groups through this array, so a new group needs its own row here.
const convfuzz::TGroupCase<G> kGroups[] = {
    {G::Panel, 1, PLMPanelKeys()},
    {G::Banner, 2, PLMBannerKeys()},
    {G::Contact, 1, PLMContactKeys()},
    {G::Comment, 1, PLMCommentKeys()},
    {G::Dialer, 1, PLMDialerKeys()},
    {G::DialerConfig, 1, PLMAdvancedConfigurationKeys()},
    {G::Account, 3, PLMAccountKeys()},
    {G::IDCZone, 11, PLMIDCZoneKeys()},
    {G::NACZone, 5, PLMNACZoneKeys()},
    {G::SystemEvent, 23, PLMSystemEventKeys()},
    {G::IDCEvent, 7, PLMIDCEventKeys()},
    {G::NACEvent, 3, PLMNACEventKeys()},
    {G::RemoteModule, 1, PLMPeripheralsKeys()},
};

} // namespace

// Passes the input on whole, with no selector byte taken off the front.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    return convfuzz::Run<IPLMPanel::TXMLPanelType, G>(data, size, kGroups, PLMReadByKey, PLMStoreByKey);
}
