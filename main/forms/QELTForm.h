#pragma once
// The main window (TFormQELT): the menus, the project tree with its pop-up menu, the place the
// object inspector docks under the tree, and the client area with the addressable facia's brand
// tabs. A thin form over TMainWindowModel: Refresh() renders the menu states and the tree, and every
// menu action is one Command(item name) of the model.
#include <QHash>
#include <QMainWindow>
#include <QRect>
#include <QString>

class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QToolButton;
class TFaciaPages;
class TMainWindowHelp;
class TMainWindowModel;
class TPanelBase;
struct TProjectNode;

class TFormQELT : public QMainWindow
{
    Q_OBJECT
public:
    explicit TFormQELT(TMainWindowModel &aModel, QWidget *parent = nullptr);
    ~TFormQELT() override;

    TMainWindowModel &Model() const { return fModel; }
    // Renders the menu states and the project view.
    void Refresh();
    // Rebuilds the tree's items from the model's nodes.
    void RefreshTree();
    // The place under the tree where the object inspector docks (it becomes the child of pnlDock).
    QWidget *InspectorDock() const { return pnlDock; }
    // The line that stands in the dock in the inspector's place while an operation has put the
    // docked inspector away (made at the first call, hidden; never the docked control).
    QLabel *InspectorWithheldLine();
    // The client area the facia pages and the event-notification window are shown in.
    QWidget *ClientArea() const { return pnlClient; }
    // The tree item that shows aNode; null when none.
    QTreeWidgetItem *ItemOf(const TProjectNode *aNode) const;

    // ---- The panel facias (facia/forms/FaciaPages.h) ----
    // Shows the facia page of aPanel's type (its page control alone, its lists filled); null hides
    // them all. The panel must stay open while it is shown (freeing it through the model hides it).
    void ShowFaciaPage(TPanelBase *aPanel);
    // ShowFaciaPages(False): every facia page hidden.
    void HideFaciaPages();
    TFaciaPages &FaciaPages() const { return *fFaciaPages; }
    // Moves the inspector window aInspector to the top left of the client area and shows it.
    void ShowInspectorAtOrigin(QWidget *aInspector);

    // ---- The pane docked under the tree ----
    // The inspector's dock callback: aControl, floating, is docked under the tree unless it was let
    // go over the client area (right of the project pane) or the dock already holds a control;
    // aDocked tells which.
    void DockInspector(QWidget &aControl, bool &aDocked);
    // The docked control floats again as its own window: where it was before it docked (at first,
    // where the dock is), its top at half the project pane (aHalfway) or where it was.
    void FloatDocked(bool aHalfway = true);
    // The control docked under the tree; null when none is.
    QWidget *DockedControl() const;

    // ---- The status bar ----
    // The bar's standing text (the node or panel on show, the session's last line), shown now and
    // again whenever a hovered entry without a tip of its own would empty the bar.
    void ShowStatus(const QString &aText);

    // ---- Help and keys (main/MainWindowHelp.h) ----
    // The keys no control took and the docked pane's caption buttons go to aHelp (null: none).
    void SetHelp(TMainWindowHelp *aHelp) { fHelp = aHelp; }

protected:
    bool event(QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void changeEvent(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *aWatched, QEvent *aEvent) override;

private:
    QMenu *AddMenu(QMenu *aParent, const char *aName);
    QAction *AddAction(QMenu *aMenu, const char *aName, const QKeySequence &aShortcut = {});
    void BuildMenus();
    void BuildPopupMenu();
    void BuildClient();
    // aItem and the items below it made to show aNode and its children, each item kept for the node
    // it showed before.
    void SyncItem(QTreeWidgetItem *aItem, const TProjectNode &aNode);
    void ShowSelection();
    QWidget *BuildTreeButtons();
    QWidget *BuildHelpCaption();
    // Every item takes its node's expanded state, with the tree's updates suspended meanwhile.
    void ShowExpansion();
    void SetHelpPaneHeight(bool aMinimize);

    TMainWindowModel &fModel;
    QHash<QString, QAction *> fActions;
    QHash<const TProjectNode *, QTreeWidgetItem *> fItems;
    bool fRendering = false;
    QString fStatus;            // the status bar's standing text
    int fActiveTabRequests = 0; // the brand-tab requests already shown

    QMenu *PopupMenuAdd = nullptr;
    QSplitter *SplitterPanel = nullptr;
    QWidget *pnlProject = nullptr;
    QLabel *pnlProjectDesc = nullptr;
    QTreeWidget *fcTVProject = nullptr;
    QWidget *pnlTreeButtons = nullptr;
    QWidget *pnlHelpDesc = nullptr;
    QToolButton *sbMinimize = nullptr;
    QToolButton *sbMaxRestore = nullptr;
    QWidget *pnlDock = nullptr;
    QLabel *lblInspectorWithheld = nullptr;
    QRect fDockRect; // the floating control's bounds before it docked
    QWidget *pnlClient = nullptr;
    QLabel *imgNarrator = nullptr; // training mode's narrator, at the client area's bottom right
    void PlaceNarratorPicture();
    QTabWidget *pcKAV = nullptr;
    TFaciaPages *fFaciaPages = nullptr;
    TMainWindowHelp *fHelp = nullptr;
};
