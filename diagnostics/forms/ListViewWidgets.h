#pragma once
// Widget helpers of the diagnostics windows and the relation editors: setting a check box from code
// without firing its handlers, showing a list model and its sort marks in a report-style list.
#include "diagnostics/ListViewModel.h"

class QCheckBox;
class QHeaderView;
class QIcon;
class QTreeWidget;

// Sets the check box's state with its signals blocked, so that no clicked, toggled or stateChanged
// handler runs for a change made in code.
void SetCheckedSilently(QCheckBox *CheckBox, bool Checked);

// The header's sort indicator on column ColumnIndex: ImageIndex 0 ascending, 1 descending; without
// ShowImage the indicator is hidden.
void SetHeaderSortImage(QHeaderView *Header, int ColumnIndex, int ImageIndex, bool ShowImage);
void ClearHeaderSortImages(QHeaderView *Header);
// The marks of a list model (HeaderImage of its columns) shown on a header.
void ShowHeaderSortImages(const TListViewModel &ListView, QHeaderView *Header);

// The row picture of a list item (the diagnostics windows' image list: 2 green, 3 yellow, 4 red,
// 5 grey); a null icon for any other index.
QIcon ListImageIcon(int aImage);
// A report-style list named and captioned after aModel; column aFill (when not -1) takes the width
// the others leave, and keeps at least aFillMinimum pixels.
QTreeWidget *MakeList(const TListViewModel &aModel, int aFill = -1, int aFillMinimum = 100);
// The model's rows into the list, with their pictures and the header's sort marks.
void ShowList(QTreeWidget *aList, const TListViewModel &aModel);
