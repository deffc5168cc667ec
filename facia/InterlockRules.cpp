// The pair and link rules of the conventional panels (see Interlocks.h).
#include "facia/InterlockProps.h"
#include "facia/Interlocks.h"
#include "panels/ConvPanel.h"
#include "panels/PLMPanel.h"

#include <algorithm>

#include <QStringList>

using namespace Interlock;

namespace {

const QString kZoneType = QStringLiteral("Zone_Type");
const QString kIDCClass = QStringLiteral("IDC_Class");
const QString kNACClass = QStringLiteral("NAC_Class");
const QString kOutputType = QStringLiteral("Output_Type");
const QString kSilenceable = QStringLiteral("Silenceable");
const QString kNonLatching = QStringLiteral("Non_Latching");

QString Link(int aNAC)
{
    return QStringLiteral("NAC_Zone_%1").arg(aNAC);
}

// KRO groups spell the class "A" and PLM groups "ppA"; testing both lets one helper serve the two
// families. "ppParallel" does not count.
bool IsClassA(const QString &aClass)
{
    return aClass == QLatin1String("A") || aClass == QLatin1String("ppA");
}

// A PLM NAC wired over two circuits.
bool IsPLMPairedNAC(const QString &aClass)
{
    return aClass == QLatin1String("ppA") || aClass == QLatin1String("ppParallel");
}

bool IsCoderOutput(const QString &aOutput)
{
    return aOutput == QLatin1String("ppCoder") || aOutput == QLatin1String("ppCity_Tie");
}

const QString kCrossZone = QStringLiteral("ppCross_Zone_Alarm");

} // namespace

// ---- The open panel's zones and NACs ----

bool TInterlocks::IsPLM() const
{
    return dynamic_cast<TPLMPanel *>(fPanel) != nullptr;
}

// 0 stands for no panel or one of another class; loops over the zones then do nothing and IDC
// gives null for any number.
int TInterlocks::Zones() const
{
    if (auto *kro = dynamic_cast<TConvPanel *>(fPanel))
        return kro->IDCZoneCount();
    if (auto *plm = dynamic_cast<TPLMPanel *>(fPanel))
        return plm->IDCZoneCount();
    return 0;
}

int TInterlocks::NACs() const
{
    if (auto *kro = dynamic_cast<TConvPanel *>(fPanel))
        return kro->NACCount();
    if (auto *plm = dynamic_cast<TPLMPanel *>(fPanel))
        return plm->NACCount();
    return 0;
}

TPropBase *TInterlocks::IDC(int aZone) const
{
    if (aZone < 1 || aZone > Zones())
        return nullptr;
    if (auto *kro = dynamic_cast<TConvPanel *>(fPanel))
        return kro->GetPropIDCZone(aZone);
    // Zones() is above 0 only for these two classes, so a panel that passed the range check and is
    // no TConvPanel must be a TPLMPanel; the unchecked cast relies on that.
    return static_cast<TPLMPanel *>(fPanel)->GetPropIDCZone(aZone);
}

TPropBase *TInterlocks::NAC(int aNAC) const
{
    if (aNAC < 1 || aNAC > NACs())
        return nullptr;
    return fPanel->GetPropNACZone(aNAC);
}

// ---- What is copied into a partner ----

void TInterlocks::CopyIDCZoneToPartner(int aFrom, int aTo)
{
    // Copies in either direction: the second zone is the source when it is the one being set to
    // class A. "Description" is not in the list, so this copy leaves it alone.
    TPropBase *from = IDC(aFrom);
    TPropBase *to = IDC(aTo);
    if (!from || !to)
        return;
    // The partner's hook is off while Put writes; otherwise a written value could start the
    // partner's own rule, which could copy back into the source.
    const TSuspendHook suspended(to);
    const bool plm = IsPLM();
    // With 4 NACs a KRO zone passes on 8 properties: these 4 and the links NAC_Zone_1 to
    // NAC_Zone_4. A PLM zone adds 7 more, 15 in all.
    QStringList props = {kZoneType, kIDCClass, QStringLiteral("Act_Reporting"), QStringLiteral("Trbl_Reporting")};
    for (int nac = 1; nac <= NACs(); ++nac)
        props << Link(nac);
    if (plm)
        props << QStringLiteral("Service_Detector_Enable") << QStringLiteral("Matrix_DZW_Relay") << kNonLatching
              << QStringLiteral("Coder1") << QStringLiteral("Coder2") << QStringLiteral("Coder3")
              << QStringLiteral("Coder4");
    for (const QString &prop : std::as_const(props)) {
        // A KRO partner is set to class A whatever the source says; a PLM partner copies it.
        const QString value = (!plm && prop == kIDCClass) ? QStringLiteral("A") : Val(from, prop);
        Put(to, prop, value);
    }
}

void TInterlocks::CopyNACZoneToPartner(int aFrom, int aTo)
{
    TPropBase *from = NAC(aFrom);
    TPropBase *to = NAC(aTo);
    if (!from || !to)
        return;
    const TSuspendHook suspended(to);
    const bool plm = IsPLM();
    for (const QString &prop : {kOutputType, kSilenceable, kNACClass, QStringLiteral("Trbl_Reporting")}) {
        const QString value = (!plm && prop == kNACClass) ? QStringLiteral("A") : Val(from, prop);
        Put(to, prop, value);
    }
}

// ---- IDC-to-NAC links ----

void TInterlocks::ApplyIDCNACLinks(int aZone, const QString &aPropName)
{
    // A zone type change either clears and closes the links or leaves them alone; any other
    // property name recomputes which links are enabled from the NAC classes and the zone's own
    // class.
    TPropBase *zone = IDC(aZone);
    if (!zone || IsPLM())
        return;
    const int nacs = NACs();
    if (aPropName == kZoneType) {
        if (Val(zone, kZoneType) != QLatin1String("Monitor_nonLatching"))
            return;
        for (int nac = 1; nac <= nacs; ++nac) {
            Put(zone, Link(nac), QStringLiteral("No"));
            SetEnabled(zone, Link(nac), false);
        }
        if (fEvents.RefreshInspector)
            fEvents.RefreshInspector();
        return;
    }
    // Links to the first NAC of each pair are free; to the second, free unless that NAC is class A.
    for (int nac = 1; nac <= nacs; ++nac)
        SetEnabled(zone, Link(nac), nac % 2 == 1 || !IsClassA(Val(NAC(nac), kNACClass)));
    // Must follow the loop above, which has just enabled links: the second zone of a class-A pair
    // takes its links from the first and may edit none.
    if (aZone % 2 == 0 && IsClassA(Val(zone, kIDCClass)))
        for (int nac = 1; nac <= nacs; ++nac)
            SetEnabled(zone, Link(nac), false);
}

// PLM counterpart of ApplyIDCNACLinks. It looks at the zone's present type instead of at which
// property changed, so any call on a "ppMonitor" zone clears and closes its links.
void TInterlocks::ApplyPLMIDCNACLinks(int aZone)
{
    TPropBase *zone = IDC(aZone);
    if (!zone || !IsPLM())
        return;
    const int nacs = NACs();
    if (Val(zone, kZoneType) == QLatin1String("ppMonitor")) {
        for (int nac = 1; nac <= nacs; ++nac) {
            Put(zone, Link(nac), QStringLiteral("No"));
            SetEnabled(zone, Link(nac), false);
        }
        return;
    }
    for (int nac = 1; nac <= nacs; ++nac)
        SetEnabled(zone, Link(nac), nac % 2 == 1 || !IsPLMPairedNAC(Val(NAC(nac), kNACClass)));
    if (aZone % 2 == 0 && IsClassA(Val(zone, kIDCClass)))
        for (int nac = 1; nac <= nacs; ++nac)
            SetEnabled(zone, Link(nac), false);
}

// ---- KRO pair rules ----

void TInterlocks::LockClassAPartnerKRO(int aZone)
{
    // Zones 3 and 4 form a pair: called with either one, this locks zone 4 if the given zone is
    // class A.
    TPropBase *zone = IDC(aZone);
    const int partner = Partner(aZone);
    if (zone && IDC(partner) && IsClassA(Val(zone, kIDCClass)))
        Lock(IDC(aZone % 2 == 1 ? partner : aZone));
}

void TInterlocks::ApplyIDCPairRule(int aZone, const QString &aPropName)
{
    const int m = Partner(aZone);
    TPropBase *zone = IDC(aZone);
    TPropBase *partner = IDC(m);
    if (!zone || !partner)
        return;
    const TSuspendHook suspended(partner);
    const bool classA = IsClassA(Val(zone, kIDCClass));
    if (aPropName == kIDCClass) {
        if (!classA) {
            EnableAll(zone);
            EnableAll(partner);
            // Written before ApplyIDCNACLinks(m), which reads the partner's class: with "A" still
            // there, an even partner would have its links closed again.
            Put(partner, kIDCClass, QStringLiteral("B"));
            // EnableAll has opened links 2 and 4 too, so the edited zone's even links are set
            // again from the NAC classes; the call after this does the same for the partner.
            if (NACs() == 4)
                for (int nac : {2, 4})
                    SetEnabled(zone, Link(nac), !IsClassA(Val(NAC(nac), kNACClass)));
            ApplyIDCNACLinks(m, aPropName);
        } else {
            // The slave is the even zone whichever one was edited, while the values come from the
            // edited zone. Setting zone 4 to "A" locks zone 4 and copies it into zone 3; setting
            // zone 3 locks and fills zone 4.
            const int slave = aZone % 2 == 1 ? m : aZone;
            Lock(IDC(slave));
            CopyIDCZoneToPartner(aZone, m);
            // After the copy the slave is class A in either case, so this call closes all its
            // links.
            ApplyIDCNACLinks(slave, aPropName);
        }
        return;
    }
    ApplyIDCNACLinks(aZone, aPropName);
    if (aZone % 2 == 1 && classA)
        CopyIDCZoneToPartner(aZone, m);
}

void TInterlocks::EnableLinkOnEveryZone(int aNAC)
{
    // A NAC's class does not close links to the first NAC of a pair, so only 2 and 4 need
    // reopening. On KRO panels OnKRONACZoneUpdate recomputes the links afterwards and closes them
    // again where the NAC is class A.
    if (aNAC != 2 && aNAC != 4)
        return;
    for (int zone = 1; zone <= Zones(); ++zone)
        SetEnabled(IDC(zone), Link(aNAC), true);
}

void TInterlocks::ApplyNACPairRule(int aNAC, const QString &aPropName)
{
    const int m = Partner(aNAC);
    TPropBase *nac = NAC(aNAC);
    TPropBase *partner = NAC(m);
    if (!nac || !partner)
        return;
    const TSuspendHook suspended(partner);
    const bool classA = IsClassA(Val(nac, kNACClass));
    if (aPropName == kNACClass) {
        if (!classA) {
            EnableAll(nac);
            EnableAll(partner);
            Put(partner, kNACClass, QStringLiteral("B"));
        } else {
            // The even NAC is locked whichever was edited, and the copy brings the class to the
            // other one, so both end as class A.
            Lock(NAC(aNAC % 2 == 1 ? m : aNAC));
            CopyNACZoneToPartner(aNAC, m);
        }
        EnableLinkOnEveryZone(aNAC);
        return;
    }
    if (aNAC % 2 == 1 && classA)
        CopyNACZoneToPartner(aNAC, m);
}

// ---- PLM rules ----

void TInterlocks::ApplyPLMIDCPairRule(int aZone, const QString &aPropName)
{
    const int m = Partner(aZone);
    TPropBase *zone = IDC(aZone);
    TPropBase *partner = IDC(m);
    if (!zone || !partner)
        return;
    const TSuspendHook suspended(partner);
    const int slave = aZone % 2 == 1 ? m : aZone;
    // With three zones only 1 and 2 form a pair; zone 3 has no partner and has returned above. The
    // class steps are skipped on such a panel, the cross-zone steps are not.
    const bool fixedClass = Zones() == 3; // PLMA: the class cannot be chosen
    if (aPropName == kZoneType) {
        if (Val(zone, kZoneType) == kCrossZone) {
            CopyIDCZoneToPartner(aZone, m);
            Lock(IDC(slave));
        } else if (Val(partner, kZoneType) == kCrossZone) {
            // The edited zone has left cross-zone while its partner still holds it: the partner
            // takes the new type too, so the pair leaves together and both unlock.
            Put(partner, kZoneType, Val(zone, kZoneType));
            EnableAll(zone);
            EnableAll(partner);
        }
        // Comes after the unlock above, so a class-A pair whose first zone leaves cross-zone still
        // ends with its second zone closed.
        if (!fixedClass && aZone % 2 == 1 && IsClassA(Val(zone, kIDCClass))) {
            CopyIDCZoneToPartner(aZone, m);
            partner->DisableAll();
        }
    } else if (!fixedClass && aPropName == kIDCClass) {
        if (!IsClassA(Val(zone, kIDCClass))) {
            EnableAll(zone);
            EnableAll(partner);
            Put(partner, kIDCClass, QStringLiteral("B"));
            if (NACs() == 4)
                for (int nac : {2, 4})
                    SetEnabled(zone, Link(nac), Val(NAC(nac), kNACClass) != QLatin1String("ppA"));
            ApplyPLMIDCNACLinks(m);
        } else {
            Lock(IDC(slave));
            CopyIDCZoneToPartner(aZone, m);
            ApplyPLMIDCNACLinks(slave);
        }
    } else if (!fixedClass) {
        ApplyPLMIDCNACLinks(aZone);
        if (aZone % 2 == 1 && IsClassA(Val(zone, kIDCClass)))
            CopyIDCZoneToPartner(aZone, m);
    }
    // In a cross-zone pair the edited property itself follows to the second zone, even one missing
    // from the copy list. On a three-zone panel this carries the edits that the branch above
    // skips. FindProp keeps out names the zone does not have.
    if (aZone % 2 == 1 && Val(zone, kZoneType) == kCrossZone && zone->FindProp(aPropName))
        Put(partner, aPropName, Val(zone, aPropName));
}

void TInterlocks::ApplyPLMNACRule(int aNAC, const QString &aPropName)
{
    // The partner may be null: the pair steps are then skipped, but the output rule still runs.
    // OnPLMNACZoneUpdate takes the hook off the whole NAC group before calling, so the partner is
    // not suspended here.
    const int m = Partner(aNAC);
    TPropBase *nac = NAC(aNAC);
    TPropBase *partner = NAC(m);
    if (!nac)
        return;
    const QString nacClass = Val(nac, kNACClass);
    if (aPropName == kNACClass && partner) {
        if (nacClass == QLatin1String("ppB")) {
            EnableAll(nac);
            EnableAll(partner);
            Put(partner, kNACClass, QStringLiteral("ppB"));
        } else if (IsPLMPairedNAC(nacClass)) {
            Lock(NAC(aNAC % 2 == 1 ? m : aNAC));
            CopyNACZoneToPartner(aNAC, m);
        }
        EnableLinkOnEveryZone(aNAC);
    } else if (aPropName != kNACClass && partner && aNAC % 2 == 1 && nacClass == QLatin1String("ppA")) {
        CopyNACZoneToPartner(aNAC, m);
        Lock(partner);
    }
    if (aPropName == kOutputType) {
        EnableCoderInputs(aNAC);
        const QString output = Val(nac, kOutputType);
        if (IsCoderOutput(output)) {
            Put(nac, kSilenceable, QStringLiteral("No"));
            SetEnabled(nac, kSilenceable, false);
        } else if (!IsPLMPairedNAC(Val(nac, kNACClass))) {
            // A paired NAC's field is left as it is, since enabling it could undo the slave's
            // lock.
            SetEnabled(nac, kSilenceable, true);
        }
        if (fEvents.RefreshInspector)
            fEvents.RefreshInspector();
    }
}

void TInterlocks::EnableCoderInputs(int aNAC)
{
    // Only adds permissions: a NAC with another output, or a zone that is not linked to this NAC,
    // leaves "Coder1" as it was.
    if (Val(NAC(aNAC), kOutputType) != QLatin1String("ppCoder"))
        return;
    for (int zone = 1; zone <= Zones(); ++zone)
        if (Val(IDC(zone), Link(aNAC)) == QLatin1String("Yes"))
            SetEnabled(IDC(zone), QStringLiteral("Coder1"), true);
}

void TInterlocks::SetNonLatching(const std::function<bool(const QString &aZoneType)> &aWhich,
                                 const QString &aValue)
{
    for (int zone = 1; zone <= Zones(); ++zone) {
        TPropBase *group = IDC(zone);
        if (aWhich(Val(group, kZoneType)))
            Put(group, kNonLatching, aValue);
    }
}

void TInterlocks::ApplyPLMOperatingMode()
{
    if (!IsPLM())
        return;
    const QString mode =
        Val(static_cast<TPLMPanel *>(fPanel)->PropPanel(), QStringLiteral("Panel_Operating_Mode"));
    // Modes other than the three tested here leave all zones alone, and so do zone types outside
    // the chosen set: in "FACP" mode types 2 and 3 keep their Non_Latching value.
    if (mode == QLatin1String("FACP")) {
        // Both alarm types, the two water-flow types with supervisory, and supervisory.
        const TPLMZoneType latching[] = {TPLMZoneType(0), TPLMZoneType(1), TPLMZoneType(4), TPLMZoneType(5),
                                         TPLMZoneType(6)};
        SetNonLatching(
            [&](const QString &aType) {
                return std::any_of(std::begin(latching), std::end(latching),
                                   [&](TPLMZoneType t) { return EnumName(t) == aType; });
            },
            QStringLiteral("No"));
    } else if (mode == QLatin1String("FACom")) {
        SetNonLatching([](const QString &) { return true; }, QStringLiteral("Yes"));
    } else if (mode == QLatin1String("Sprinkler_Supervisory")) {
        SetNonLatching([](const QString &aType) { return aType == EnumName(ppSupervisory); },
                       QStringLiteral("No"));
    }
}

void TInterlocks::ApplyPLMDZWMode()
{
    if (!IsPLM())
        return;
    const bool matrix =
        Val(static_cast<TPLMPanel *>(fPanel)->PropPanel(), QStringLiteral("DZW_Mode")) == QLatin1String("Matrix");
    // Only the enabled state follows the mode; the relay value stays, so it is still there when
    // "Matrix" is chosen again.
    for (int zone = 1; zone <= Zones(); ++zone)
        SetEnabled(IDC(zone), QStringLiteral("Matrix_DZW_Relay"), matrix);
}
