// Feeds arbitrary bytes to the KRO-series panel document (see ConvPanelFuzz.h). Dialer_Model keeps
// the input's text, so the dialer groups meet the section it names; they also try the keys of the
// other section.
#include "fuzz/ConvPanelFuzz.h"

namespace {

using G = TKROGroup;
const convfuzz::TGroupCase<G> kGroups[] = {
    {G::Panel, 1, KROPanelKeys()},
    {G::Banner, 2, KROBannerKeys()},
    {G::Contact, 1, KROContactKeys()},
    {G::Comment, 1, KROCommentKeys()},
    {G::Dialer, 1, KRODialerKeys(), KROPLMDialerKeys()},
    {G::DialerConfig, 1, KROAdvancedConfigurationKeys()},
    {G::Account, 3, KROAccountKeys()},
    {G::PLMDialer, 1, KROPLMDialerKeys(), KRODialerKeys()},
    {G::PLMDialerConfig, 1, KROPLMAdvancedConfigurationKeys()},
    {G::PLMAccount, 3, KROPLMAccountKeys()},
    {G::IDCZone, 11, KROIDCZoneKeys()},
    {G::NACZone, 5, KRONACZoneKeys()},
    {G::SystemEvent, 22, KROSystemEventKeys()},
    {G::IDCEvent, 6, KROIDCEventKeys()},
    {G::NACEvent, 2, KRONACEventKeys()},
    {G::RestoreEvent, 1, KRORestoreKeys()},
    {G::PLMSystemEvent, 23, KROPLMSystemEventKeys(), KROSystemEventKeys()},
    {G::PLMIDCEvent, 7, KROPLMIDCEventKeys()},
    {G::PLMNACEvent, 3, KROPLMNACEventKeys()},
    {G::RemoteModule, 1, KROPeripheralsKeys()},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    return convfuzz::Run<IConvPanel::TXMLPanelType, G>(data, size, kGroups, KROReadByKey, KROStoreByKey,
                                                       "Dialer_Model");
}
