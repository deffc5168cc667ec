#pragma once
// Widget helpers of the diagnostics windows and the relation editors: setting a check box from code
// without firing its handlers, and showing a list model's sort mark in a header.
#include "diagnostics/ListViewModel.h"

class QCheckBox;
class QHeaderView;

// Sets the check box's state with its signals blocked, so that no clicked, toggled or stateChanged
// handler runs for a change made in code.
void SetCheckedSilently(QCheckBox *CheckBox, bool Checked);

// The header's sort indicator on column ColumnIndex: ImageIndex 0 ascending, 1 descending; without
// ShowImage the indicator is hidden.
void SetHeaderSortImage(QHeaderView *Header, int ColumnIndex, int ImageIndex, bool ShowImage);
void ClearHeaderSortImages(QHeaderView *Header);
// The marks of a list model (HeaderImage of its columns) shown on a header.
void ShowHeaderSortImages(const TListViewModel &ListView, QHeaderView *Header);
