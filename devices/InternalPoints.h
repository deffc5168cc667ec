#pragma once
// The internal-points table: the map from the program's number of a panel point (category x 1000 +
// position within the category, the ID of a system event) to the panel's own point number.
//
// "InternatlPoints.XML" is rebuilt from the ranges a panel reports after each read and write of its
// configuration; the reports map through "InternalPoints_Lookup.XML", which always holds the
// built-in table.
#include "devices/IInternalPoints.h"

#include <QHash>
#include <QString>

#include <span>

class TKAVFiles;

// The internal-point range of one category as a panel reports it (5 bytes on the wire: the category
// byte, then the first and the last panel point number, big-endian; held here in host order).
struct TInternalPointRangeRecord
{
    static constexpr int Size = 5;
    // A StartAddress that marks a category without points.
    static constexpr quint16 NoPoints = 0xFFFF;

    quint8 Category = 0; // as the panel reports it; the rebuild numbers categories by position
    quint16 StartAddress = NoPoints;
    quint16 EndAddress = 0;
};

// The most points one category may have; a range reporting more is refused.
inline constexpr int MaxInternalPointsPerCategory = 1000;

// Rebuilds "InternatlPoints.XML" (files.InternalPointsFile()) from the ranges of the categories in
// order: the built-in table is written first when the file is missing; then every item is removed and,
// for the category at position i with StartAddress <= EndAddress (unsigned) and StartAddress not
// NoPoints, items TOLC_ID (i + 1) x 1000 + k, PANEL_ID StartAddress + k - 1 are appended for
// k = 1 .. EndAddress - StartAddress + 1; the file is saved. Returns false with errorText, the file
// as it was, when a range holds more than MaxInternalPointsPerCategory points, or when the file
// cannot be written, loaded or saved.
bool RebuildInternalPoints(const TKAVFiles &files, std::span<const TInternalPointRangeRecord> ranges,
                           QString &errorText);

// The panel point number of the first item whose TOLC_ID is id, formatted "%3.3d"; id itself so
// formatted when no item has it. Fails (EQeltError) on an item whose numbers cannot be read.
QString InternalPointNumberText(TXMLInternalPointsType &points, qint32 id);

// Fills map with TOLC_ID -> PANEL_ID over all items. False with errorText, map left empty, when a
// TOLC_ID occurs twice or a number cannot be read.
bool BuildInternalPointMap(TXMLInternalPointsType &points, QHash<qint32, qint32> &map, QString &errorText);

// A number as C's "%3.3d" writes it: at least three digits, zero-padded, the sign in front.
QString FormatPointNumber(qint32 number);
