#pragma once
// Which system events of an addressable panel are offered to the user. A panel lists every event
// its firmware family knows; events of loops it does not have, of NAC circuits it has not got or
// wired class A, and of firmware newer than its database are left out of the lists that show
// events (the notification multi-select, the facia's event lists).
//
// KAVSystemEventFacts reads what the rule needs from the panel once; KAVSystemEventShown is the
// rule itself, pure.
#include "property_model/PropertyType.h"

#include <QString>

class TKAVPanel;

struct TKAVSystemEventFacts
{
    TPanelType Model = KROA;
    int Loops = 1;
    int NACCircuits = 0;
    bool NAC1ClassA = false;
    bool NAC2ClassA = false;
    QString DatabaseVersion; // as the panel stores it; text that is no number counts as new enough
};

TKAVSystemEventFacts KAVSystemEventFacts(TKAVPanel &aPanel);

// True when the event with the given ID (the event's ID text; no number counts 0) is listed.
bool KAVSystemEventShown(const TKAVSystemEventFacts &aFacts, const QString &aEventID);
