#pragma once
// The actual/expected comparison ("Actual vs Expected Data") and the Select Expected dialog: thin
// forms over TComparisonPresenter. The comparison stays on top beside the map and can be docked into
// the map's dock panel by dragging it to the left edge.
#include "diagnostics/ComparisonPresenter.h"

#include <QDialog>

#include <functional>

class QPushButton;
class QTableWidget;
class TNRVColorStringGrid;

class TFormActualExpected final : public QDialog
{
public:
    // The left edge at or under which a dragged window docks.
    static constexpr int DockLeft = 9;

    explicit TFormActualExpected(TComparisonPresenter &aPresenter, QWidget *aParent = nullptr);

    // Shows the presenter's pair.
    void Refresh();
    // The window was dragged to x ≤ DockLeft (the map docks it); set by the map window.
    std::function<void(TFormActualExpected &aWindow)> OnDockRequest;
    // A device changed colour on the map (the map repaints).
    std::function<void()> OnChanged;
    std::function<void(int aHelpContext)> ShowHelp;

    QTableWidget *Table() const { return fTable; }
    QPushButton *AcceptButton() const { return fAccept; }
    QPushButton *SelectButton() const { return fSelect; }
    bool Docked() const { return fDocked; }
    void SetDocked(bool aDocked) { fDocked = aDocked; }

protected:
    void moveEvent(QMoveEvent *aEvent) override;

private:
    void Edited(int aRow, int aCol);
    void SelectExpected();

    TComparisonPresenter &fPresenter;
    QTableWidget *fTable = nullptr;
    QPushButton *fAccept = nullptr;
    QPushButton *fSelect = nullptr;
    bool fFilling = false;
    bool fDocked = false;
};

class TFormSelectExpected final : public QDialog
{
public:
    explicit TFormSelectExpected(TComparisonPresenter &aPresenter, QWidget *aParent = nullptr);
    TNRVColorStringGrid *Grid() const { return fGrid; }

    void done(int aResult) override;

private:
    TComparisonPresenter &fPresenter;
    std::vector<TExpectedCandidate> fCandidates;
    TNRVColorStringGrid *fGrid = nullptr;
};
