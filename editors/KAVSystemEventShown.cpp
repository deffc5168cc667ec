/*
 * Decides whether one event is listed by testing its number against tables of ranges. The facts
 * are gathered from the panel first, then the rule drops an event at the first test that fails:
 * loops, NAC circuits, database version. A number found in no range is shown.
 */
#include "editors/KAVSystemEventShown.h"

#include "panels/KAVPanel.h"

namespace {

// The database version as a number; text that is no number stands for aBound (the event is kept).
int VersionOr(const QString &aVersion, int aBound)
{
    bool ok = false;
    const int v = aVersion.trimmed().toInt(&ok);
    return ok ? v : aBound;
}

bool Within(int aID, int aLow, int aHigh)
{
    return aID >= aLow && aID <= aHigh;
}

// Models whose firmware has every event regardless of database version (but 15001-15003).
bool VersionFree(TPanelType aModel)
{
    return aModel == QYXE || aModel == WXLB || aModel == PVNB;
}

// EveryModel applies the version test even to the models that VersionFree exempts.
struct TVersionedRange
{
    int Low, High, FirstVersion;
    bool EveryModel;
};

// Event 6020 with database version 20 is dropped, since 20 is below 21, and shown from 21 on. On a
// QYXE it is shown with either.
const TVersionedRange kVersioned[] = {
    {14001, 14004, 18, false},
    {3029, 3029, 19, false},
    {6018, 6043, 21, false},
    {15001, 15003, 22, true},
};

struct TLoopRange
{
    int Low, High, MinLoops;
};

// On a panel with one loop event 2500 is dropped; with two it stays.
const TLoopRange kLoopRanges[] = {
    {2000, 2999, 2},
    {12001, 12010, 3},
    {13001, 13010, 4},
};

} // namespace

TKAVSystemEventFacts KAVSystemEventFacts(TKAVPanel &aPanel)
{
    TKAVSystemEventFacts facts;
    facts.Model = aPanel.PanelType();
    facts.Loops = aPanel.NumOfLoop();
    facts.NACCircuits = aPanel.NumNACZones();
    // The count is tested first so that no circuit beyond it is asked for. A missing one leaves
    // the class A fact False.
    if (TPropKAVNACZone *nac = facts.NACCircuits >= 1 ? aPanel.GetPropKAVNACZone(1) : nullptr)
        facts.NAC1ClassA = nac->GetNAC_Class() == A;
    if (TPropKAVNACZone *nac = facts.NACCircuits >= 2 ? aPanel.GetPropKAVNACZone(2) : nullptr)
        facts.NAC2ClassA = nac->GetNAC_Class() == A;
    facts.DatabaseVersion = aPanel.Database_Version();
    return facts;
}

bool KAVSystemEventShown(const TKAVSystemEventFacts &aFacts, const QString &aEventID)
{
    bool ok = false;
    // Text that is no number becomes 0, which lies in no range, so such an event is shown.
    int id = aEventID.trimmed().toInt(&ok);
    if (!ok)
        id = 0;
    for (const TLoopRange &r : kLoopRanges)
        if (Within(id, r.Low, r.High) && aFacts.Loops < r.MinLoops)
            return false;
    if (id == 7003 || id == 7004) {
        if (aFacts.NACCircuits == 2)
            return false;
        if (id == 7003 && aFacts.NAC1ClassA)
            return false;
        if (id == 7004 && aFacts.NAC2ClassA)
            return false;
    }
    // VersionOr returns the bound itself for an unreadable version, and the bound is not below
    // itself, so the event stays.
    for (const TVersionedRange &r : kVersioned)
        if (Within(id, r.Low, r.High) && (r.EveryModel || !VersionFree(aFacts.Model))
            && VersionOr(aFacts.DatabaseVersion, r.FirstVersion) < r.FirstVersion)
            return false;
    return true;
}
