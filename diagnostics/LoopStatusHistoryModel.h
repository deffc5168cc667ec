#pragma once
// The loop-status history window's presenter: caption, the five columns, the rows the panel-status
// object gives for every condition that came or went between two stored items, sorting by a header
// click, and "Clear" (every stored item but the newest and the oldest removed and saved, the list
// emptied). The form renders the list; every error is kept for it to show.
#include "diagnostics/ListViewModel.h"

#include <QString>

class TLoopStatusHistoryModel
{
public:
    struct TColumnLimits
    {
        int Min = 0, Max = 0; // 0: none
    };
    // aPanelName: the main window's current panel; empty keeps the caption "LoopStatus History".
    explicit TLoopStatusHistoryModel(QString aPanelName);

    QString Caption() const;
    // The list resized: "Description" takes what the others leave (at least 100).
    void ListResized(int aClientWidth);
    TListViewModel &List() { return fList; }
    const TListViewModel &List() const { return fList; }
    static TColumnLimits Limits(int aColumn);

    // The rows from the panel-status object. False with Error() when it does not exist.
    bool Fill();
    void Sort(int aColumn);
    // False with Error() when the document could not be saved; the list is emptied only on success.
    bool Clear();
    const QString &Error() const { return fError; }

private:
    QString fPanelName;
    TListViewModel fList;
    QString fError;
};
