#pragma once
// The loop mapping window ("Map"): a thin form over TMapPresenter. Refresh() renders the presenter's
// state; every action goes to the presenter as one call.
#include "diagnostics/MappingPresenter.h"

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;
class TImageList;
class TNRVColorStringGrid;

class TFormMap final : public QDialog
{
public:
    explicit TFormMap(TMapPresenter &aPresenter, QWidget *aParent = nullptr);

    // Sizes and fills the grid, the status bar and the legend from the presenter.
    void Refresh();
    // A device pair was selected for comparison (the comparison window's hook).
    std::function<void(const TMapPresenter::TSelection &aSelection)> OnCompare;

    // Docks aWindow into the dock panel, which becomes its width + 5 wide; a mouse-up on the dock's
    // title floats it again where it was (at the left edge), and the dock panel closes.
    void DockWindow(QWidget &aWindow);
    void FloatWindow();
    QWidget *DockedWindow() const { return fDocked; }
    // Runs after the docked window floated again.
    std::function<void(QWidget &aWindow)> OnFloated;

    TNRVColorStringGrid *Grid() const { return fGrid; }
    QComboBox *LoopSelection() const { return fLoops; }
    QWidget *Legend() const { return fLegend; }
    QWidget *Dock() const { return fDock; }

protected:
    void showEvent(QShowEvent *aEvent) override;
    bool eventFilter(QObject *aWatched, QEvent *aEvent) override;

private:
    QWidget *BuildLegend();
    void BindGrid();
    void SizeGrid();
    // The width of a device column: the longest model name shown, at least "DZQ16_2".
    int DeviceColumnWidth() const;
    // Lays the map out again for its names when they need wider columns than it was laid out for.
    void BuildForNames();
    void CellSelected(int aRow, int aCol);

    TMapPresenter &fPresenter;
    QWidget *fDock = nullptr;
    QWidget *fLegend = nullptr;
    QComboBox *fLoops = nullptr;
    QGroupBox *fMatchBy = nullptr;
    QButtonGroup *fMatchButtons = nullptr;
    TNRVColorStringGrid *fGrid = nullptr;
    TImageList *fPictures = nullptr;
    QList<QLabel *> fStatus;
    QLabel *fReadNotice = nullptr;
    QProgressBar *fProgress = nullptr;
    QWidget *fDockTitle = nullptr;
    QWidget *fDocked = nullptr;
    QRect fOrigRect;
    bool fShown = false;
    bool fFilling = false;
};
