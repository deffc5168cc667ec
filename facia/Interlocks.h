#pragma once
// TInterlocks: the update hooks the main window puts on an open panel's property groups, and the
// rules they run. A conventional panel's zones and NACs come in pairs (1, 2), (3, 4) …: when one of a
// class-A (or, on the PLM series, cross-zone) pair changes, its partner follows and the second circuit
// of the pair (the slave) is locked but for "Description"; the NAC links of the IDC zones follow the
// class of the NACs; a few panel settings force zone settings. On an addressable panel the hooks keep
// the tree caption, the loop count's devices and user key 1's function in step.
//
// Every rule works on the panel given to Install, by property name: a group that lacks a property a
// rule names leaves that step out (with a line in the debug log) and never raises inside the setter
// that ran the hook. A rule that writes into a partner suspends the partner's own hook meanwhile, so
// nothing re-enters (the edited object's own hook is already quiet while it runs).
//
// A pair rule handles every zone whose partner exists: zone 10 of a ten-zone panel (partner 9) is
// interlocked like the others; zone 5 of a five-zone panel (no zone 6) is left alone.
#include "facia/FaciaTree.h"
#include "property_model/PropertyType.h"

#include <QString>

#include <functional>

class TPanelBase;
class TPropBase;
class TUserPrompt;

class TInterlocks
{
public:
    // What the rules ask of the window.
    struct TEvents
    {
        // Posts an inspector refresh (WM_REFRESH_INSPECTOR) through the window's dispatcher.
        std::function<void()> RefreshInspector = {};
        // The KRO dialer event lists refill (RefreshKROEventLists), after a Dialer_Model change.
        std::function<void()> RefreshKROEventLists = {};
        // The addressable page's event list refills (FillKAVEventList), after a loop-count change.
        std::function<void()> RefreshKAVEventList = {};
        // A tree node's caption changed (the window redraws the tree).
        std::function<void()> TreeTextChanged = {};
    };

    TInterlocks(IFaciaTree &aTree, TUserPrompt &aPrompt, TEvents aEvents);

    // Installs the hooks on aPanel's groups (none on KROA's zones and NACs) and makes it the panel the
    // rules work on. The panel must outlive its hooks; Detach (or another Install) forgets it.
    void Install(TPanelBase &aPanel);
    void Detach();
    TPanelBase *Panel() const { return fPanel; }
    // The hook that keeps the tree caption of the project, a region or a site in step with ItemName.
    void InstallProjectItem(TPropBase &aItem);

    // ---- The hooks ----
    bool OnKROPanelUpdate(TPropBase *aSender, const QString &aPropName);
    bool OnProjectItemUpdate(TPropBase *aSender, const QString &aPropName);
    bool OnKROIDCZoneUpdate(TPropBase *aSender, const QString &aPropName);
    bool OnKRONACZoneUpdate(TPropBase *aSender, const QString &aPropName);
    bool OnPLMPanelUpdate(TPropBase *aSender, const QString &aPropName);
    bool OnPLMIDCZoneUpdate(TPropBase *aSender, const QString &aPropName);
    bool OnPLMNACZoneUpdate(TPropBase *aSender, const QString &aPropName);
    bool OnKAVPanelUpdate(TPropBase *aSender, const QString &aPropName);

    // ---- The rules (also run from the tree selection) ----
    // KRO: the NAC links of IDC zone n after a change of aPropName ("Zone Type", which names no
    // property, takes the enabling branch).
    void ApplyIDCNACLinks(int aZone, const QString &aPropName);
    // PLM: the NAC links of IDC zone n.
    void ApplyPLMIDCNACLinks(int aZone);
    void ApplyIDCPairRule(int aZone, const QString &aPropName);
    void ApplyNACPairRule(int aNAC, const QString &aPropName);
    void ApplyPLMIDCPairRule(int aZone, const QString &aPropName);
    void ApplyPLMNACRule(int aNAC, const QString &aPropName);
    // "Coder1" enabled on every IDC zone linked to NAC n when NAC n is a coder output.
    void EnableCoderInputs(int aNAC);
    void ApplyPLMOperatingMode();
    void ApplyPLMDZWMode();
    // Locks the slave of zone n's class-A pair (KRO), as the tree selection does for a zone node.
    void LockClassAPartnerKRO(int aZone);

private:
    TPropBase *IDC(int aZone) const;
    TPropBase *NAC(int aNAC) const;
    int Zones() const;
    int NACs() const;
    bool IsPLM() const;
    void CopyIDCZoneToPartner(int aFrom, int aTo);
    void CopyNACZoneToPartner(int aFrom, int aTo);
    void EnableLinkOnEveryZone(int aNAC);
    void SetNonLatching(const std::function<bool(const QString &aZoneType)> &aWhich, const QString &aValue);
    void RenamePanelNode(const QString &aName);
    void ApplyKAVLoops();
    void ApplyKAVMarketplace();

    IFaciaTree &fTree;
    TUserPrompt &fPrompt;
    TEvents fEvents;
    TPanelBase *fPanel = nullptr;
};
