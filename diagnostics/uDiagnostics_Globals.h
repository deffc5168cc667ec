#pragma once
// What the diagnostics share with the rest of the system: the kinds of loop-status conditions, the
// lookup tables (small XML tables in the program's folder read into data sets through their
// transforms), bit helpers, a hexadecimal dump of a stream, and the sorting and sizing of list views
// (on their headless models, diagnostics/ListViewModel.h).
#include "diagnostics/ListViewModel.h"
#include "file_formats/ClientDataSet.h"
#include "foundation/BitValue.h"

#include <QIODevice>
#include <QString>
#include <QtGlobal>

#include <optional>

// ---- Condition kinds ----

// The kind of a loop-status condition; lookup rows carry it as text in "StatusType".
enum class TStatusType : quint8 { Normal, Trouble, Fault, Active, Undef };

// "Normal", "Trouble", "Fault", "Active", "Undef".
QString StatusTypeName(TStatusType aType);
// The kind a text names, letter case ignored ("undef" is Undef); none for any other text.
std::optional<TStatusType> StatusTypeFromName(const QString &aName);

// The row pictures of the diagnostics lists by kind (image list of the diagnostics window): Normal
// 5 (grey), Trouble 3 (yellow), Fault 4 (red), Active 2 (green); Undef has none (-1).
int StatusTypeImageIndex(TStatusType aType);

// ---- Lookup tables ----

// Reads the lookup table aName (base name without folder or extension: "LoopStatus_Lookup") from
// aDataFolder: the data aName + ".XML" through the transform aName + "_FromXML.XTR". With an
// aIndexField, the rows are ordered by a primary index on it (AddFieldIndex). aReadOnly makes the set
// refuse changes of its rows. The data set belongs to aOwner (a QObject), or to the caller when aOwner
// is null. Raises EQeltError naming the file for a missing or malformed file or transform.
TClientDataSet *LoadLookupDataSet(QObject *aOwner, const QString &aDataFolder, const QString &aName,
                                  const QString &aIndexField, bool aReadOnly);

// When the data set has a field aFieldName, adds the index named after it over that field
// (ascending, case-sensitive, primary) and makes it current; otherwise does nothing.
void AddFieldIndex(TClientDataSet &aDataSet, const QString &aFieldName);

// ---- Bits and bytes (IsBitOn and SetBitValue: foundation/BitValue.h) ----

// Appends every byte of the stream to aText as "[" + two upper-case hexadecimal digits + "]"
// (7E 00 1A gives "[7E][00][1A]"). The stream's position is 0 before and after.
void StreamToHexText(QIODevice &aStream, QString &aText);

// ---- Sorting and sizing list views ----

// The sort remembered for the diagnostics window's device list ("lvDevices"), which it applies again
// after refreshing the list.
struct TDeviceSortMemory
{
    int DeviceSortColumn = 0;
    bool DeviceSortAscending = true;
    bool DeviceSortRemembered = false;
};

// Sorts the items of aListView by column aColumn and marks that column's header: the column's Tag
// toggles between 0 and 1, and 1 sorts ascending (the first click on a column ascends, the next
// descends). Columns captioned "Device" or "% Dirty" (in the user-interface language) compare as
// numbers in columns 0, 3 and 11 (CompareListItemsAsNumbers); all others as text. The header mark is
// image 0 (ascending) or 1 (descending) on this column and none on the others. For the list named
// "lvDevices" the direction is also remembered in aDeviceSort (when given). Returns the direction,
// true for ascending. A column outside the list does nothing and returns true.
bool SortListViewByColumn(int aColumn, TListViewModel &aListView, TDeviceSortMemory *aDeviceSort = nullptr);

// Column 0 compares the captions, column n > 0 sub-item n - 1 (a missing one is empty). The result is
// -1, 0 or 1 for an ascending sort and reversed for a descending one.
// Text: letter case ignored, in the user's locale.
int CompareListItemsAsText(const TListItemModel &aItem1, const TListItemModel &aItem2, int aColumn,
                           bool aAscending);
// Numbers for columns 0, 3 and 11 (a text that is no integer compares as text); text elsewhere.
int CompareListItemsAsNumbers(const TListItemModel &aItem1, const TListItemModel &aItem2, int aColumn,
                              bool aAscending);

// The header mark of column aColumnIndex: with aShowImage image aImageIndex, else none (-1).
void SetHeaderSortImage(TListViewModel &aListView, int aColumnIndex, int aImageIndex, bool aShowImage);
// No column shows a mark.
void ClearHeaderSortImages(TListViewModel &aListView);

// Sets column aIndex to aWidth; when the columns would then not fill the list's client width, that
// column takes all the width the others leave.
void FitListColumnWidth(int aIndex, int aWidth, TListViewModel &aListView);
