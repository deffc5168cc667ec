/*
 * Holds the decisions that depend on event ID ranges. ReadPanelFacts gathers loops, database
 * version and model once, SystemEventPresent tests an event against them, and SystemEventZone and
 * ContactIDCode supply the parts of the code that is sent.
 */
#include "reports/DialerRules.h"

#include "devices/InternalPoints.h"
#include "file_formats/ClientDataSet.h"
#include "foundation/EnumInfo.h"
#include "panels/KAVPanel.h"
#include "foundation/QELTGlobalConvert.h"

#include <span>

namespace dialer {

namespace {

// Left out below this many loops.
struct TLoopRange
{
    // Low and High are both inclusive.
    int Low, High, MinLoops;
};
// On a two-loop panel 12005 is left out by both tables, but 12000 only by the report's, whose
// range starts one lower.
constexpr TLoopRange kExportLoops[] = {{2000, 2999, 2}, {12001, 12010, 3}, {13001, 13010, 4}};
constexpr TLoopRange kReportLoops[] = {{2000, 2999, 2}, {12000, 12012, 3}, {13000, 13012, 4}};

// Left out below this database version, unless the model has every event.
struct TVersionRange
{
    int Low, High, FirstVersion;
};
constexpr TVersionRange kVersioned[] = {{6018, 6043, 21}, {3029, 3029, 19}, {14001, 14004, 18}};

bool ModelHasEveryEvent(TPanelType model)
{
    return model == QYXE || model == WXLB || model == PVNB;
}

} // namespace

QString ContactIDCode(const QString &cid, const QString &group, const QString &zone)
{
    return QLatin1Char('1') + cid + PadLeft(group, 2, QLatin1Char('0')) + PadLeft(zone, 3, QLatin1Char('0'));
}

bool IsInternalPointEventID(int id)
{
    return (id >= 6018 && id <= 6043) || (id >= 15001 && id <= 15003);
}

bool SystemEventPresent(const TPanelFacts &facts, int id, TEventTable table)
{
    const auto loops = table == TEventTable::etExport ? std::span<const TLoopRange>(kExportLoops)
                                                      : std::span<const TLoopRange>(kReportLoops);
    // Comes before the model test, so a model with every event still lacks those of loops it does
    // not have.
    for (const TLoopRange &r : loops)
        if (id >= r.Low && id <= r.High && facts.Loops < r.MinLoops)
            return false;
    bool ok = false;
    const int version = facts.DatabaseVersion.trimmed().toInt(&ok);
    if (table == TEventTable::etReport && id == 3028 && ok && version == 13)
        return false;
    if (ModelHasEveryEvent(facts.Model))
        return true;
    // The first range holding the id decides: 6020 is absent at version 20 and present at 21. An
    // unreadable version is replaced by the range's own minimum, so it passes.
    for (const TVersionRange &r : kVersioned)
        if (id >= r.Low && id <= r.High)
            return (ok ? version : r.FirstVersion) >= r.FirstVersion;
    return true;
}

QString SystemEventZone(TXMLInternalPointsType *points, int id)
{
    if (!points || !IsInternalPointEventID(id))
        return QStringLiteral("000");
    return InternalPointNumberText(*points, id);
}

TPanelFacts ReadPanelFacts(TClientDataSet &aRoot, const TKAVPanel *aOpen)
{
    TPanelFacts facts;
    bool ok = false;
    facts.Loops = aRoot.AsString(QStringLiteral("NumberOfLoop")).toInt(&ok);
    // A failed toInt yields 0, which would drop every loop-bound event and every device loop.
    if (!ok)
        facts.Loops = 1;
    facts.DatabaseVersion = aRoot.AsString(QStringLiteral("DatabaseVersion"));
    TryEnumValue(aRoot.AsString(QStringLiteral("Model")).toUpper(), facts.Model);
    // Must follow the document's Model, which it overrides.
    if (aOpen && aOpen->GetPropPanel())
        facts.Model = aOpen->GetPropPanel()->GetModel();
    return facts;
}

} // namespace dialer
