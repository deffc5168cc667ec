#pragma once
// The actual/expected comparison ("Actual vs Expected Data") and the Select Expected dialog: thin
// forms over TComparisonPresenter and its grid state (TComparisonGrid). The comparison stays on top
// beside the map and can be docked into the map's dock panel by dragging it to the left edge.
//
// Layout, left to right: the description grid "DrawGridPropDesc", a splitter, the value panel
// "pnlActualExpectedValue" (the grids "DrawGridActualValue" and "DrawGridExpectedValue" with a
// splitter between them), one vertical scroll bar for all three; the in-place editors and the "..."
// or "C" button "ButtonInvoke" lie over the current expected value. Below: the help pane of the
// current property (when the window was given one) and the buttons.
#include "diagnostics/ComparisonPresenter.h"
#include "diagnostics/ComparisonGrid.h"

#include <QDialog>

#include <functional>
#include <map>

class QPushButton;
class QScrollBar;
class QSplitter;
class QTableWidget;
class TFormWebHelp;
class TNRVColorStringGrid;

class TFormActualExpected final : public QDialog
{
public:
    // The left edge at or under which a dragged window docks.
    static constexpr int DockLeft = 9;

    // aHelpPane, when given, is the help window whose viewer the presenter shows the current
    // property's help in; the form docks it under the grids and owns it.
    explicit TFormActualExpected(TComparisonPresenter &aPresenter, QWidget *aParent = nullptr,
                                 TFormWebHelp *aHelpPane = nullptr);
    ~TFormActualExpected() override;

    // Shows the presenter's pair and sizes the window to its rows.
    void Refresh();
    // The window was dragged to x ≤ DockLeft (the map docks it); set by the map window.
    std::function<void(TFormActualExpected &aWindow)> OnDockRequest;
    // A device changed colour on the map (the map repaints).
    std::function<void()> OnChanged;
    std::function<void(int aHelpContext)> ShowHelp;

    QTableWidget *Grid(int aTag) const; // 0 description, csActual, csExpected
    QScrollBar *ScrollBar() const { return fScrollBar; }
    QPushButton *InvokeButton() const { return fInvoke; }
    QWidget *EditorWidget(TPropEditorKind aKind) const;
    QPushButton *AcceptButton() const { return fAccept; }
    QPushButton *SelectButton() const { return fSelect; }
    bool Docked() const { return fDocked; }
    void SetDocked(bool aDocked) { fDocked = aDocked; }

protected:
    bool eventFilter(QObject *aWatched, QEvent *aEvent) override;
    void moveEvent(QMoveEvent *aEvent) override;
    void resizeEvent(QResizeEvent *aEvent) override;
    void showEvent(QShowEvent *aEvent) override;
    void changeEvent(QEvent *aEvent) override;

private:
    void Build(TFormWebHelp *aHelpPane);
    // Renders the rows, the current row and the buttons; PlaceEditors puts the editor over its cell.
    void Render();
    void PlaceEditors();
    // After a command or an edit: the rows again and the map repainted.
    void Changed();
    void SelectExpected();
    void SplitValues();

    TComparisonPresenter &fPresenter;
    TComparisonGrid &fGrid;
    QSplitter *fSplitter = nullptr;
    QSplitter *fValueSplitter = nullptr;
    QWidget *fValuePanel = nullptr;
    QTableWidget *fDesc = nullptr;
    QTableWidget *fActual = nullptr;
    QTableWidget *fExpected = nullptr;
    QScrollBar *fScrollBar = nullptr;
    QPushButton *fInvoke = nullptr;
    QPushButton *fAccept = nullptr;
    QPushButton *fSelect = nullptr;
    QWidget *fButtons = nullptr;
    TFormWebHelp *fHelpPane = nullptr;
    std::map<TPropEditorKind, QWidget *> fEditors;
    bool fRendering = false;
    bool fDocked = false;
    // The placement rendered last (an editor's widget follows its model only when this changes).
    int fPlacedAt = -1;
    TPropEditorKind fPlacedKind = TPropEditorKind::ekNone;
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
