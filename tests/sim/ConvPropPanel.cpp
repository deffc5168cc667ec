/*
 * Builds a conventional panel from property group objects and finds them again by role and index.
 * The constructor picks the KRO or PLM classes from the model and files each object in a table
 * through Add; Group later reads that table for the base class. Slots that were not filled stay
 * null, which is how an absent group is reported.
 */
#include "sim/ConvPropPanel.h"

#include "property_model/PropertyAccount.h"
#include "property_model/PropertyConvItems.h"
#include "property_model/PropertyConvPanel.h"
#include "property_model/PropertyPLM.h"

namespace sim {

namespace {

// These counts are also the highest event IDs, since IDs start at 1 and serve as table indexes.
// The largest, 22, takes the last slot of a row of kIndexes (23); a higher count needs a larger
// kIndexes, because Add doesn't check the index.
constexpr int kKROSystemEvents = 21;
constexpr int kSecondSystemEvents = 22;
constexpr int kKROIDCEvents = 5;
constexpr int kSecondIDCEvents = 6;
constexpr int kSecondNACEvents = 2;

} // namespace

// The object is parented to fOwner, so the table holds plain pointers and frees nothing. The
// concrete type is returned so that the caller can set its number at once.
template <class T>
T *TConvPropPanel::Add(TConvGroup Group, int Index)
{
    T *g = new T(&fOwner);
    fGroups[size_t(Group)][size_t(Index)] = g;
    return g;
}

TConvPropPanel::TConvPropPanel(TPanelType Model, TDialerModel Dialer)
{
    const bool kro = Model == KROA || Model == KROB || Model == KROC;
    fFamily = kro ? TConvFamily::KRO : TConvFamily::PLM;
    fZones = Model == KROA || Model == PLMA ? 3 : Model == KROB || Model == PLMB ? 5 : 10;
    fNACs = fZones == 10 ? 4 : 2;
    using G = TConvGroup;
    Add<TPropRemoteModule>(G::RemoteModule, 0);
    if (kro) {
        TPropPanel *panel = Add<TPropPanel>(G::Panel, 0);
        panel->SetModel(Model);
        panel->SetDialer_Model(Dialer);
        // All ten zones and four NACs are created even for a small model. KROA reports 3 zones
        // through IDCZoneCount, yet zone 7 still has an object.
        for (int z = 1; z <= 10; ++z)
            Add<TPropIDCZone>(G::IDCZone, z)->ZoneNum = z;
        for (int n = 1; n <= 4; ++n)
            Add<TPropNACZone>(G::NACZone, n)->ZoneNum = n;
        Add<TPropDialer>(G::Dialer, 0);
        Add<TPropDialerConfig>(G::DialerConfig, 0);
        Add<TPropConvPLMDialer>(G::ConvPLMDialer, 0);
        Add<TPropConvPLMDialerConfig>(G::ConvPLMDialerConfig, 0);
        for (int a = 1; a <= 2; ++a) {
            Add<TPropAccount>(G::Account, a)->AccountNum = a;
            Add<TPropConvPLMDialerAccount>(G::ConvPLMDialerAccount, a)->AccountNum = a;
        }
        Add<TPropBanner>(G::Banner, 0);
        Add<TPropRestoreEvent>(G::RestoreEvent, 1)->EventID = 1;
        for (int id = 1; id <= kKROSystemEvents; ++id)
            Add<TPropSystemEvent>(G::SystemEvent, id)->EventID = id;
        for (int id = 1; id <= kKROIDCEvents; ++id)
            Add<TPropIDCEvent>(G::IDCEvent, id)->EventID = id;
        Add<TPropNACEvent>(G::NACEvent, 1)->EventID = 1;
    } else {
        TPropPLMPanel *panel = Add<TPropPLMPanel>(G::Panel, 0);
        panel->SetModel(Model);
        // The Dialer argument has no effect in this branch; a PLM panel gets PLMDACT.
        panel->SetDialer_Model(PLMDACT);
        for (int z = 1; z <= 10; ++z)
            Add<TPropPLMIDCZone>(G::IDCZone, z)->ZoneNum = z;
        for (int n = 1; n <= 4; ++n)
            Add<TPropPLMNACZone>(G::NACZone, n)->ZoneNum = n;
        Add<TPropPLMDialer>(G::Dialer, 0);
        Add<TPropPLMDialerConfig>(G::DialerConfig, 0);
        for (int a = 1; a <= 2; ++a)
            Add<TPropPLMAccount>(G::Account, a)->AccountNum = a;
        Add<TPropPLMBanner>(G::Banner, 0);
    }
    // Filled for both families, so a KRO panel carries these events beside its own.
    for (int id = 1; id <= kSecondSystemEvents; ++id)
        Add<TPropPLMSystemEvent>(G::PLMSystemEvent, id)->EventID = id;
    for (int id = 1; id <= kSecondIDCEvents; ++id)
        Add<TPropPLMIDCEvent>(G::PLMIDCEvent, id)->EventID = id;
    for (int id = 1; id <= kSecondNACEvents; ++id)
        Add<TPropPLMNACEvent>(G::PLMNACEvent, id)->EventID = id;
}

TConvPropPanel::~TConvPropPanel() = default;

// Numbered groups start at 1, so index 0 of IDCZone gives null just as an index outside the table
// does.
TPropBase *TConvPropPanel::Group(TConvGroup Group, int Index)
{
    if (Index < 0 || Index >= kIndexes)
        return nullptr;
    return fGroups[size_t(Group)][size_t(Index)];
}

} // namespace sim
