#pragma once
// The column captions of a report-style list in the user-interface language.
class QTreeWidget;

// Every column caption of aListView is replaced by its translation (TranslateText). The caption as
// first given is kept with the column, so a second call translates from it again instead of from
// its translation. A null list does nothing.
void TranslateListview(QTreeWidget *aListView);
