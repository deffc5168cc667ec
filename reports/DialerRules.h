#pragma once
// The rules the dialer report and the dialer-event export share: the Contact ID code of an event,
// the internal point number of a system event, and which system events a panel does not have.
#include "property_model/PropertyType.h"

#include <QString>

namespace IInternalPoints {
class TXMLInternalPointsType;
}
using IInternalPoints::TXMLInternalPointsType;
class TClientDataSet;
class TKAVPanel;

namespace dialer {

// "1" + cid + group padded to 2 + zone padded to 3 (padding only lengthens).
QString ContactIDCode(const QString &cid, const QString &group, const QString &zone);

// The 29 system events reported with their internal point number: 6018-6043 and 15001-15003.
bool IsInternalPointEventID(int id);

// What decides which system events a panel has.
struct TPanelFacts
{
    TPanelType Model = KROA;
    int Loops = 1;
    QString DatabaseVersion; // the document's; text that is no number counts as new enough
};

// The facts of the panel document's root record: NumberOfLoop (1 when it is no number),
// DatabaseVersion and Model, the open panel's own model (when there is one) in place of the
// document's.
TPanelFacts ReadPanelFacts(TClientDataSet &aRoot, const TKAVPanel *aOpen);

// Which table is asked: the export's, or the dialer report's (wider loop ranges, 3028 on database 13).
enum class TEventTable { etExport, etReport };

// False when the panel has no such event: loops it lacks, firmware older than the event (unless the
// model has every event).
bool SystemEventPresent(const TPanelFacts &facts, int id, TEventTable table);

// The zone part of a system event's code: its internal point number (first table entry of the id;
// the id itself when the table lacks it) for the internal-point events, "000" for the others.
QString SystemEventZone(TXMLInternalPointsType *points, int id);

} // namespace dialer
