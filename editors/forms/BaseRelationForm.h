#pragma once
// TFormBaseRelation: the common window of the relation editors ("Base Relation", 811 × 562, at
// least 640 × 480), a thin view over a TRelationModel. Left the source lists with their filter
// boxes and loop boxes, right the current relation (lvSelectedCorr with its drop-down lvRelations
// and the name editor edEditor) and its destination lists, below the command panel. Every action
// is one presenter call; Refresh renders the presenter.
//
// Drag and drop: a source list drags its selection as the format kRelationDragFormat naming the
// window and the list; a destination list takes a drop only of its own window's matching source
// list, and only while the presenter accepts it.
#include "editors/RelationModel.h"
#include "foundation/forms/DialogRunner.h"

#include <QDialog>
#include <QTreeWidget>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QToolButton;
class QVBoxLayout;

class IHelpViewer;
class TFormEventNotification;
class TUserPrompt;
enum class TRelationListType;

// What an editor window over the relation base is opened with.
struct TRelationEditorContext
{
    TKAVPanel &Panel;
    TAuthority Role;
    TChannel Edition;
    int LastSelected;     // the registry's last selected relation of the editor
    QString FormsIniFile; // the data folder's "FORMS.INI"
    int HelpContext;      // the editor's help context (HelpTopics.h)
    IHelpViewer &Help;
    TUserPrompt &Prompt;
};

inline constexpr char kRelationDragFormat[] = "application/x-qelt-relation-rows";

// One device list of the window.
class TRelationListView final : public QTreeWidget
{
public:
    TRelationListView(TRelationView aView, QWidget *aParent);
    TRelationView View() const { return fView; }
    // The data a drag of this list carries (owned by the caller).
    QMimeData *DragData() const;
    // What a drop of aMime on this list would add: the source list it names, or -1.
    int DropSource(const QMimeData *aMime) const;

    std::function<bool(TRelationView aSource)> OnAccept;
    std::function<void(TRelationView aSource)> OnDrop;
    std::function<void()> OnDeleteKey;

    // The least width of the second column ("Description"): 100, or what its texts need.
    int DescriptionLeast = 100;
    // lvResize: the second column takes what the others leave of the list's width (at least
    // DescriptionLeast); when the columns are wider than the list, it takes the room up to the edge
    // of the last column the list shows whole, so that the list's edge cuts no column's text.
    void FitColumns();
    // The width the list needs to show its first aColumns columns whole, the last of them at least
    // aLastLeast wide (the second at DescriptionLeast), with its frame and vertical scroll bar.
    int WidthFor(int aColumns, int aLastLeast) const;

protected:
    void resizeEvent(QResizeEvent *aEvent) override;
    void startDrag(Qt::DropActions aActions) override;
    void dragEnterEvent(QDragEnterEvent *aEvent) override;
    void dragMoveEvent(QDragMoveEvent *aEvent) override;
    void dropEvent(QDropEvent *aEvent) override;
    void keyPressEvent(QKeyEvent *aEvent) override;

private:
    TRelationView fView;
};

class TFormBaseRelation : public QDialog
{
public:
    // aContext: what the editor was opened with; the Help button opens its help page.
    TFormBaseRelation(TRelationModel &aModel, const TRelationEditorContext &aContext, QWidget *aParent = nullptr);
    ~TFormBaseRelation() override;

    TRelationModel &Model() const { return fModel; }
    const TRelationEditorContext &Context() const { return fContext; }
    TRelationListView &List(TRelationView aView) const { return *fLists[aView]; }
    // Shows the window's data: the presenter's Show (behind the progress text), then Refresh.
    virtual void Start();
    virtual void Refresh();

protected:
    // The panel below the lists (pnlCommand) and its layout, for the editors' own controls.
    QWidget *CommandPanel() const { return fCommand; }
    QVBoxLayout *CommandLayout() const { return fCommandLayout; }
    // The Multi-Select button opens the multi-select window of aListType with the model's current
    // relation preselected; when it was applied, aGrid shows the relation's notifications again.
    void WireMultiSelect(TRelationListType aListType, TFormEventNotification &aGrid);
    // The docked event-notification grid of the current relation in a new panel
    // (pnlEventNotifications, aPanel) under aParent; the grid is returned.
    TFormEventNotification *AddNotificationGrid(QWidget *aParent, QWidget *&aPanel);
    // The window's layout kept in FORMS.INI under aClassName: the built-in split (the command panel
    // at aCommandHeight, when given) and then the stored layout now, the layout stored at the close.
    void KeepLayout(const QString &aClassName, int aCommandHeight = 0);
    // Widens the window and its source or destination side where their lists cannot show their key
    // columns whole: at the first show, when no layout of the window was kept from a last session.
    void RoomForKeyColumns();
    // Closing by any way (the close button, Escape, the window's close box): the layout stored,
    // then the presenter's Close.
    void done(int aResult) override;
    void showEvent(QShowEvent *aEvent) override;
    bool eventFilter(QObject *aWatched, QEvent *aEvent) override;
    // Widens every shown column of aList that is narrower than its title or one of its texts needs.
    static void WidenColumnsToTexts(QTreeWidget &aList);

private:
    QWidget *BuildSourcePanel(QWidget *aParent);
    QWidget *BuildDestinationPanel(QWidget *aParent);
    void RenderList(TRelationView aView);
    void RenderRelations();
    void ListSelectionChanged(TRelationView aView);
    void StartNameEdit();
    void EndNameEdit(bool aCancel);

    TRelationModel &fModel;
    TRelationEditorContext fContext;
    QString fLayoutClass;
    std::array<TRelationListView *, kRelationViews> fLists{};
    std::array<QCheckBox *, kRelationFilters> fFilters{};
    std::array<QCheckBox *, 6> fLoopBoxes{};
    std::array<QCheckBox *, kRelationViews> fSelectAll{};
    QLabel *fSourceName = nullptr, *fReportingValue = nullptr, *fDragHint = nullptr, *fDestinationName = nullptr;
    QLabel *fLoopLabel = nullptr;
    QTreeWidget *fSelected = nullptr;
    QTreeWidget *fRelations = nullptr;
    QToolButton *fExpand = nullptr;
    QLineEdit *fEditor = nullptr;
    QPushButton *fAddInput = nullptr, *fDeleteInput = nullptr, *fAddOutput = nullptr, *fDeleteOutput = nullptr;
    QPushButton *fMultiSelect = nullptr, *fHelp = nullptr, *fClose = nullptr;
    QWidget *fCommand = nullptr;
    QVBoxLayout *fCommandLayout = nullptr;
    QSplitter *fBottomSplitter = nullptr;
    bool fRoomForKeyColumns = false;
    QWidget *fBottomLeft = nullptr, *fBottomRight = nullptr;
    bool fRendering = false;
    bool fEditing = false;
};

// Opens the editor TForm over a fresh TModel for aContext.Panel (modal, through the dialog runner)
// and returns the relation current at its close, for the registry's last selection.
template <class TModel, class TForm>
int RunRelationEditor(const TRelationEditorContext &aContext)
{
    TModel model(aContext.Panel, TRelationModel::MayEdit(aContext.Role), aContext.Edition, aContext.Prompt,
                 aContext.LastSelected);
    TForm form(model, aContext);
    form.Start();
    DialogRunner().Run(form);
    return model.RelationNum();
}
