// The internal-points table: rebuild from panel ranges, lookup and map.
#include "devices/InternalPoints.h"

#include "foundation/KAVFiles.h"
#include "foundation/QeltError.h"
#include "foundation/XMLTemplates.h"
#include "foundation/XMLTemplatesCatalog.h"

namespace {

const char *const SRangeTooLarge =
    "Internal point category %1 reports %2 points (%3 to %4); at most %5 are allowed";
const char *const SDuplicatePoint = "Internal point %1 is listed more than once";

// The number of points of a range; 0 for a category without points or an inverted range.
qint64 PointCount(const TInternalPointRangeRecord &range)
{
    // The marker is tested by itself because a range of 0xFFFF to 0xFFFF is not inverted and would
    // otherwise count as one point.
    if (range.StartAddress == TInternalPointRangeRecord::NoPoints || range.EndAddress < range.StartAddress)
        return 0;
    // Both ends belong to the range: 5 to 5 gives 1, and 0 to 65535 gives 65536, which 16 bits
    // could not hold.
    return qint64(range.EndAddress) - qint64(range.StartAddress) + 1;
}

} // namespace

bool RebuildInternalPoints(const TKAVFiles &files, std::span<const TInternalPointRangeRecord> ranges,
                           QString &errorText)
{
    errorText.clear();
    // The ranges come from a panel: check them all before the file is touched.
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        const qint64 count = PointCount(ranges[i]);
        // The limit keeps the numbers of neighbouring categories apart: point 1000 of category 1
        // gets 2000, and category 2 starts at 2001. A point 1001 would take that same 2001.
        if (count > MaxInternalPointsPerCategory) {
            errorText = QString::fromLatin1(SRangeTooLarge)
                            .arg(i + 1)
                            .arg(count)
                            .arg(ranges[i].StartAddress)
                            .arg(ranges[i].EndAddress)
                            .arg(MaxInternalPointsPerCategory);
            return false;
        }
    }
    const QString fileName = files.InternalPointsFile();
    // Loading fails on a missing file, so one must exist first; its items are discarded below.
    if (!WriteFileIfMissing(fileName, GetInternalPointsXML(), errorText))
        return false;
    try {
        const IXMLInternalPoints points = LoadInternalPoints(fileName);
        points->Clear();
        for (std::size_t i = 0; i < ranges.size(); ++i) {
            const qint64 count = PointCount(ranges[i]);
            // A category without points adds nothing but still uses up its position, so the
            // categories after it keep their numbers.
            for (qint64 k = 1; k <= count; ++k) {
                const IXMLInternalPoint point = points->Add();
                // For the second range starting at 301, k = 3 gives TOLC_ID 2003 and PANEL_ID 303.
                point->Set_TOLC_ID(qint32(i + 1) * 1000 + qint32(k));
                point->Set_PANEL_ID(qint32(ranges[i].StartAddress + k - 1));
            }
        }
        // A failed save reports through its result and errorText, while loading and item access
        // throw; both ways end in false.
        return points->OwnerDocument().Save(errorText);
    } catch (const EQeltError &e) {
        errorText = e.Message();
        return false;
    }
}

QString FormatPointNumber(qint32 number)
{
    // Widened before negation, since the lowest qint32 has no positive counterpart in 32 bits.
    const qint64 magnitude = number < 0 ? -qint64(number) : qint64(number);
    // The sign stays out of the padding width: 7 gives "007", -5 gives "-005", and 1234 stays
    // whole.
    const QString digits = QStringLiteral("%1").arg(magnitude, 3, 10, QLatin1Char('0'));
    return number < 0 ? QLatin1Char('-') + digits : digits;
}

QString InternalPointNumberText(TXMLInternalPointsType &points, qint32 id)
{
    const int count = points.Count();
    for (int i = 0; i < count; ++i) {
        const IXMLInternalPoint point = points.InternalPoint(i);
        // The scan stops at the first match, so an unreadable number in a later item goes
        // unnoticed here.
        if (point->Get_TOLC_ID() == id)
            return FormatPointNumber(point->Get_PANEL_ID());
    }
    return FormatPointNumber(id);
}

bool BuildInternalPointMap(TXMLInternalPointsType &points, QHash<qint32, qint32> &map, QString &errorText)
{
    map.clear();
    errorText.clear();
    try {
        const int count = points.Count();
        map.reserve(count);
        for (int i = 0; i < count; ++i) {
            const IXMLInternalPoint point = points.InternalPoint(i);
            const qint32 id = point->Get_TOLC_ID();
            // Checked before inserting because QHash::insert would silently replace the earlier
            // value.
            if (map.contains(id)) {
                errorText = QString::fromLatin1(SDuplicatePoint).arg(id);
                map.clear();
                return false;
            }
            map.insert(id, point->Get_PANEL_ID());
        }
        return true;
    } catch (const EQeltError &e) {
        errorText = e.Message();
        map.clear();
        return false;
    }
}
