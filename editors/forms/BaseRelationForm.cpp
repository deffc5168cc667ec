/*
 * Draws a relation editor from a model it does not own: two source lists on the left, two
 * destination lists and a relation drop-down on the right, buttons below. User actions are passed
 * to the model, whose OnChange callback runs Refresh, and that copies the model's state back into
 * the widgets while fRendering mutes the selection signals this causes. The source panel has to be
 * built before the destination panel, which connects widgets of both. KeepLayout belongs before
 * the first show, and Start runs the model's Show under a progress display. Every way of closing
 * the dialog ends in done, which stores the layout and closes the model.
 */
#include "editors/forms/BaseRelationForm.h"

#include "editors/EditorLayout.h"
#include "editors/forms/EditorLayoutWidgets.h"
#include "editors/forms/EvNotificationMultiSelectForm.h"
#include "editors/forms/EventNotificationForm.h"
#include "foundation/HelpViewer.h"
#include "foundation/Progress.h"
#include "foundation/StringResource.h"

#include <QApplication>
#include <QCheckBox>
#include <QDrag>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The pictures of the image list: a coloured tile per row kind, a dot for a relation with members,
// a ring for the relation holding the selected object, arrows for the drop-down.
QIcon RelationIcon(int aImage)
{
    // A negative number means no picture: the null icon takes no room when WidenColumnsToTexts
    // measures the cell.
    if (aImage < 0)
        return {};
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The table is indexed by the image number itself, so its order must follow the enumeration,
    // and the range riDetector to riZone must stay within these seven entries.
    static const QColor kColours[] = {Qt::black,           Qt::black,
                                      QColor(200, 60, 40), QColor(40, 110, 200),
                                      QColor(60, 150, 60), QColor(180, 120, 20),
                                      QColor(120, 60, 160)};
    switch (aImage) {
    case riListClosed:
    case riListOpen: {
        const QPolygon down({QPoint(3, 5), QPoint(13, 5), QPoint(8, 11)});
        const QPolygon up({QPoint(3, 11), QPoint(13, 11), QPoint(8, 5)});
        p.setBrush(Qt::black);
        p.drawPolygon(aImage == riListClosed ? down : up);
        break;
    }
    case riHasMembers:
        p.setBrush(QColor(40, 140, 40));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRect(4, 4, 8, 8));
        break;
    case riHoldsSelected:
        p.setPen(QPen(QColor(220, 120, 0), 3));
        p.drawEllipse(QRect(3, 3, 10, 10));
        break;
    case riUserKeyItem:
        p.setBrush(QColor(90, 90, 180));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRect(2, 4, 12, 8), 2, 2);
        break;
    // A number outside the known ranges still gives an icon, fully transparent, so the row's text
    // stays aligned with those of rows that have a picture.
    default:
        if (aImage >= riDetector && aImage <= riZone) {
            p.setBrush(kColours[aImage]);
            p.setPen(Qt::NoPen);
            p.drawRoundedRect(QRect(2, 2, 12, 12), 3, 3);
        }
        break;
    }
    return QIcon(pixmap);
}

// The panels' layouts keep close margins and spacing: the room goes to the lists.
void CloseSpacing(QBoxLayout &aLayout)
{
    aLayout.setContentsMargins(6, 4, 6, 4);
    aLayout.setSpacing(3);
}

// The width of a list column that names none (the platform's own default).
constexpr int kDefaultColumnWidth = 50;

// Makes the two-column tree shared by the one-line display of the selected relation and the
// drop-down list under it, so that both show number and name in the same way.
QTreeWidget *NewRelationTree(QWidget *aParent, const char *aName)
{
    auto *tree = new QTreeWidget(aParent);
    tree->setObjectName(QString::fromLatin1(aName));
    tree->setRootIsDecorated(false);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setColumnCount(2);
    return tree;
}

} // namespace

// ---- TRelationListView ---------------------------------------------------------------------------

TRelationListView::TRelationListView(TRelationView aView, QWidget *aParent) : QTreeWidget(aParent), fView(aView)
{
    // Indexed by the view number, so the order must match TRelationView.
    static const char *const kNames[] = {"lvSourceInputs", "lvSourceOutputs", "lvDestinationInputs",
                                         "lvDestinationOutputs"};
    setObjectName(QString::fromLatin1(kNames[aView]));
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setMouseTracking(true);
    // Rows travel one way, from a source list to a destination list: source lists can only start a
    // drag and destination lists can only receive one.
    const bool source = aView == rvSourceInputs || aView == rvSourceOutputs;
    setDragEnabled(source);
    setAcceptDrops(!source);
    // An item view gets its drag events through the viewport, so the viewport has to accept drops
    // as well as the list.
    viewport()->setAcceptDrops(!source);
    setDragDropMode(source ? QAbstractItemView::DragOnly : QAbstractItemView::DropOnly);
    setHeaderLabels(TRelationModel::DeviceColumns());
    header()->setStretchLastSection(false); // the second column fills the list (FitColumns)
    const QList<int> widths = TRelationModel::DeviceColumnWidths();
    for (int c = 0; c < widths.size(); ++c)
        setColumnWidth(c, widths[c] > 0 ? widths[c] : kDefaultColumnWidth);
    // The least width of the second column is kept apart from its actual width, because FitColumns
    // stretches the column and could not otherwise tell how far it may shrink again.
    DescriptionLeast = columnWidth(1);
}

void TRelationListView::resizeEvent(QResizeEvent *aEvent)
{
    QTreeWidget::resizeEvent(aEvent);
    FitColumns();
}

// Sets the width of column 1 so that the list is filled without cutting a column at the right edge
// where that can be avoided. The other columns keep their widths. It runs after a resize and after
// the texts have been measured.
void TRelationListView::FitColumns()
{
    const int room = viewport()->width();
    if (room <= 0 || columnCount() < 2)
        return;
    // Column 1 is left out of the sum because it may still be stretched from an earlier call;
    // DescriptionLeast stands in for it.
    int others = 0;
    for (int c = 0; c < columnCount(); ++c)
        if (c != 1 && !isColumnHidden(c))
            others += columnWidth(c);
    int description = DescriptionLeast;
    if (others + DescriptionLeast <= room) {
        // Everything fits, so column 1 takes the rest: with 500 pixels of room and 250 for the
        // others, it becomes 250 wide if its least width is no more than that.
        description = room - others;
    } else {
        // Not everything fits, so count the whole columns that do, from the left, and give column
        // 1 what they leave over. With widths 60, 150, 50, 70 and 200 in 300 pixels, the first
        // three take 260; column 1 grows from 150 to 190 and the fourth column starts exactly at
        // the edge.
        int shown = 0;
        for (int c = 0; c < columnCount(); ++c) {
            const int width = isColumnHidden(c) ? 0 : c == 1 ? DescriptionLeast : columnWidth(c);
            if (shown + width > room)
                break;
            shown += width;
        }
        // If column 1 does not fit even at its least width, it stays at that width and the list
        // scrolls sideways.
        if (shown >= columnWidth(0) + DescriptionLeast)
            description += room - shown;
    }
    // Setting the width only when it differs spares the header a needless layout pass on each
    // resize.
    if (columnWidth(1) != description)
        setColumnWidth(1, description);
}

// Gives the outer width the list needs to show its first aColumns columns in full, with both frame
// edges and a vertical scroll bar included, so it compares directly with width(). Column 1 counts
// at its least width and the last column at no less than aLastLeast: WidthFor(5, 200) counts a
// fifth column of 120 pixels as 200.
int TRelationListView::WidthFor(int aColumns, int aLastLeast) const
{
    int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < aColumns && c < columnCount(); ++c)
        width += c == 1              ? DescriptionLeast
                 : c + 1 == aColumns ? std::max(columnWidth(c), aLastLeast)
                                     : columnWidth(c);
    return width;
}

// Reads the payload written by DragData, the window's address in hexadecimal, a space and the view
// number, and returns the source view or -1. Comparing the window keeps a drag that began in
// another editor window from being taken for rows of this one.
int TRelationListView::DropSource(const QMimeData *aMime) const
{
    if (!aMime || !aMime->hasFormat(QString::fromLatin1(kRelationDragFormat)))
        return -1;
    const QList<QByteArray> parts = aMime->data(QString::fromLatin1(kRelationDragFormat)).split(' ');
    if (parts.size() != 2 || parts[0] != QByteArray::number(quintptr(window()), 16))
        return -1;
    // The text must be a number and name one of the two source views; only then may callers cast
    // the result to TRelationView.
    bool ok = false;
    const int view = parts[1].toInt(&ok);
    return ok && (view == rvSourceInputs || view == rvSourceOutputs) ? view : -1;
}

// The payload names the list and not its rows: the model already knows which rows are selected,
// and the drop works on that selection. The caller takes ownership of the returned object.
QMimeData *TRelationListView::DragData() const
{
    auto *mime = new QMimeData;
    mime->setData(QString::fromLatin1(kRelationDragFormat),
                  QByteArray::number(quintptr(window()), 16) + ' ' + QByteArray::number(int(fView)));
    return mime;
}

// Replaces the tree's own drag, which would pack the items themselves into the mime data. The drag
// object takes over the data, and nothing is done with the result of exec because the receiving
// list reports the drop to the model.
void TRelationListView::startDrag(Qt::DropActions)
{
    auto *drag = new QDrag(this);
    drag->setMimeData(DragData());
    drag->exec(Qt::CopyAction);
}

// A list without an OnAccept callback refuses every drag, which is the case for the source lists.
// Otherwise the callback decides by the source view.
void TRelationListView::dragEnterEvent(QDragEnterEvent *aEvent)
{
    const int source = DropSource(aEvent->mimeData());
    if (source >= 0 && OnAccept && OnAccept(TRelationView(source)))
        aEvent->acceptProposedAction();
    else
        aEvent->ignore();
}

// The same question is asked again on each move, in place of the tree's own check, which would
// judge the drop by the item under the mouse. The whole list is one target here.
void TRelationListView::dragMoveEvent(QDragMoveEvent *aEvent)
{
    const int source = DropSource(aEvent->mimeData());
    if (source >= 0 && OnAccept && OnAccept(TRelationView(source)))
        aEvent->acceptProposedAction();
    else
        aEvent->ignore();
}

// The tree's own drop handling is not called, since it would insert items that the model does not
// know. The rows appear when the model's new state is rendered.
void TRelationListView::dropEvent(QDropEvent *aEvent)
{
    const int source = DropSource(aEvent->mimeData());
    if (source < 0 || !OnAccept || !OnAccept(TRelationView(source))) {
        aEvent->ignore();
        return;
    }
    aEvent->acceptProposedAction();
    if (OnDrop)
        OnDrop(TRelationView(source));
}

// Delete goes to the callback where one is set, which BuildDestinationPanel does for the
// destination lists; other keys keep the tree's behaviour.
void TRelationListView::keyPressEvent(QKeyEvent *aEvent)
{
    if (aEvent->key() == Qt::Key_Delete && OnDeleteKey) {
        OnDeleteKey();
        return;
    }
    QTreeWidget::keyPressEvent(aEvent);
}

// ---- TFormBaseRelation ---------------------------------------------------------------------------

TFormBaseRelation::TFormBaseRelation(TRelationModel &aModel, const TRelationEditorContext &aContext,
                                     QWidget *aParent)
    : QDialog(aParent), fModel(aModel), fContext(aContext)
{
    setObjectName(QStringLiteral("FormBaseRelation"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setWindowTitle(fModel.Caption());
    resize(811, 562);
    setMinimumSize(640, 480);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    fBottomSplitter = new QSplitter(Qt::Vertical, this);
    fBottomSplitter->setObjectName(QStringLiteral("splBottom"));
    fBottomSplitter->setChildrenCollapsible(false);
    outer->addWidget(fBottomSplitter);

    auto *splitter = new QSplitter(Qt::Horizontal, fBottomSplitter);
    splitter->setObjectName(QStringLiteral("Splitter"));
    splitter->setChildrenCollapsible(false);
    // The order matters: the destination panel connects the source lists' Select All boxes and
    // then walks through all four lists, so the source lists must exist by then.
    BuildSourcePanel(splitter);
    BuildDestinationPanel(splitter);

    fCommand = new QWidget(fBottomSplitter);
    fCommand->setObjectName(QStringLiteral("pnlCommand"));
    fCommandLayout = new QVBoxLayout(fCommand);
    CloseSpacing(*fCommandLayout);
    auto *buttons = new QHBoxLayout;
    fMultiSelect = new QPushButton(TranslateText(QStringLiteral("Multi-Select Event Notifications")), fCommand);
    fMultiSelect->setObjectName(QStringLiteral("btnMultiSelectEvents"));
    fHelp = new QPushButton(TranslateText(QStringLiteral("&Help")), fCommand);
    fHelp->setObjectName(QStringLiteral("btnHelp"));
    fClose = new QPushButton(TranslateText(QStringLiteral("&Close")), fCommand);
    fClose->setObjectName(QStringLiteral("BitBtnClose"));
    buttons->addWidget(fMultiSelect);
    buttons->addStretch();
    buttons->addWidget(fHelp);
    buttons->addWidget(fClose);
    fCommandLayout->addLayout(buttons);
    // When the dialog grows in height, the lists take the gain and the command area keeps its
    // size.
    fBottomSplitter->setStretchFactor(0, 1);
    // The Close button, Escape and the window's close button all go through reject and so reach
    // done, where the layout is saved.
    connect(fClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(fHelp, &QPushButton::clicked, this, [this] { fContext.Help.ShowHelpContext(fContext.HelpContext); });

    // Set last, because Refresh touches widgets from both panels and from the command area.
    fModel.OnChange = [this] { Refresh(); };
}

TFormBaseRelation::~TFormBaseRelation()
{
    // The model can outlive the form, and its callback holds a pointer to this form, so it must be
    // cleared before the form is gone.
    fModel.OnChange = nullptr;
}

// Builds the left side: title, reporting line, loop boxes and the two source groups with their
// filters and add and remove buttons. It fills fLoopBoxes, fFilters and the source entries of
// fLists and fSelectAll, which Refresh later uses without checking them.
QWidget *TFormBaseRelation::BuildSourcePanel(QWidget *aParent)
{
    auto *panel = new QWidget(aParent);
    panel->setObjectName(QStringLiteral("pnlInputSelector"));
    auto *layout = new QVBoxLayout(panel);
    CloseSpacing(*layout);
    fSourceName = new QLabel(panel);
    fSourceName->setObjectName(QStringLiteral("lblSourceName"));
    QFont bold = fSourceName->font();
    bold.setBold(true);
    fSourceName->setFont(bold);
    layout->addWidget(fSourceName);
    auto *reporting = new QHBoxLayout;
    auto *reportingLabel = new QLabel(TranslateText(QStringLiteral("Panel reporting:")), panel);
    reportingLabel->setObjectName(QStringLiteral("lblPanelReporting"));
    fReportingValue = new QLabel(panel);
    fReportingValue->setObjectName(QStringLiteral("lblPanelReportingValue"));
    reporting->addWidget(reportingLabel);
    reporting->addSpacing(10);
    reporting->addWidget(fReportingValue);
    reporting->addStretch();
    layout->addLayout(reporting);
    fDragHint = new QLabel(panel);
    fDragHint->setObjectName(QStringLiteral("lblDragAndDrop"));
    layout->addWidget(fDragHint);
    auto *loops = new QHBoxLayout;
    fLoopLabel = new QLabel(TranslateText(QStringLiteral("Loops :")), panel);
    fLoopLabel->setObjectName(QStringLiteral("lblLoop"));
    fLoopLabel->hide();
    loops->addWidget(fLoopLabel);
    for (int l = 1; l <= 6; ++l) {
        auto *box = new QCheckBox(QString::number(l), panel);
        box->setObjectName(QStringLiteral("CheckBox%1").arg(l));
        box->hide();
        // The clicked signal comes only from the user, not from setChecked, so Refresh can set the
        // boxes without sending the value back to the model. The filter and Select All boxes rely
        // on the same thing.
        connect(box, &QCheckBox::clicked, this, [this, l](bool checked) { fModel.SelectLoop(l, checked); });
        fLoopBoxes[size_t(l - 1)] = box;
        loops->addWidget(box);
    }
    loops->addStretch();
    layout->addLayout(loops);

    // Builds one source group and hands its two buttons back through aAdd and aDelete, so that
    // they land in the form's members. The filters are stored under their filter number, and those
    // of both groups together must cover every filter, because Refresh goes through the whole
    // array.
    const auto group = [&](const char *aName, const QString &aTitle,
                           std::initializer_list<TRelationFilter> aFilters, TRelationView aView,
                           QPushButton *&aAdd, QPushButton *&aDelete, const QString &aAddHint,
                           const QString &aDeleteHint, const char *aSelectAll) {
        auto *box = new QGroupBox(aTitle, panel);
        box->setObjectName(QString::fromLatin1(aName));
        auto *v = new QVBoxLayout(box);
        CloseSpacing(*v);
        auto *filters = new QHBoxLayout;
        // Indexed by the filter number, so the order must match TRelationFilter.
        static const char *const kFilterNames[] = {"cbxInputDetector", "cbxInputModule",  "cbxInputEvent",
                                                   "cbxInputZone",     "cbxOutputModule", "cbxOutputNAC",
                                                   "cbxRelaySounders"};
        for (TRelationFilter f : aFilters) {
            auto *check = new QCheckBox(TRelationModel::FilterCaption(f), box);
            check->setObjectName(QString::fromLatin1(kFilterNames[f]));
            check->setToolTip(TRelationModel::FilterHint(f));
            check->setChecked(true);
            connect(check, &QCheckBox::clicked, this, [this, f](bool checked) { fModel.SetFilter(f, checked); });
            fFilters[f] = check;
            filters->addWidget(check);
        }
        filters->addStretch();
        auto *selectAll = new QCheckBox(TranslateText(QStringLiteral("Select All")), box);
        selectAll->setObjectName(QString::fromLatin1(aSelectAll));
        selectAll->hide();
        // The box is only stored here; BuildDestinationPanel connects it together with that of the
        // other source list.
        fSelectAll[aView] = selectAll;
        filters->addWidget(selectAll);
        v->addLayout(filters);
        auto *row = new QHBoxLayout;
        auto *list = new TRelationListView(aView, box);
        fLists[aView] = list;
        row->addWidget(list, 1);
        auto *buttons = new QVBoxLayout;
        aAdd = new QPushButton(QStringLiteral(">"), box);
        aAdd->setToolTip(aAddHint);
        aDelete = new QPushButton(QStringLiteral("<"), box);
        aDelete->setToolTip(aDeleteHint);
        for (QPushButton *b : {aAdd, aDelete}) {
            b->setFixedWidth(28);
            buttons->addWidget(b);
        }
        buttons->addStretch();
        row->addLayout(buttons);
        v->addLayout(row);
        layout->addWidget(box, 1);
        return box;
    };
    group("pnlTopLeft", TranslateText(QStringLiteral("Inputs")),
          {rfInputDetector, rfInputModule, rfInputEvent, rfInputZone}, rvSourceInputs, fAddInput, fDeleteInput,
          TranslateText(QStringLiteral("Add Input")), TranslateText(QStringLiteral("Remove Input")),
          "cbSourceInputsSelectAll");
    fBottomLeft = group("pnlBottomLeft", TranslateText(QStringLiteral("Outputs")),
                        {rfOutputModule, rfOutputNAC, rfRelaySounders}, rvSourceOutputs, fAddOutput, fDeleteOutput,
                        TranslateText(QStringLiteral("Add Output")),
                        TranslateText(QStringLiteral("Remove Output")), "cbSourceOutputsSelectAll");
    fAddInput->setObjectName(QStringLiteral("btnAddInput"));
    fDeleteInput->setObjectName(QStringLiteral("btnDeleteInput"));
    fAddOutput->setObjectName(QStringLiteral("btnAddOutput"));
    fDeleteOutput->setObjectName(QStringLiteral("btnDeleteOutput"));
    // After the click the focus moves from the button to the list that was worked on, so the
    // keyboard can be used there straight away.
    connect(fAddInput, &QPushButton::clicked, this, [this] {
        fModel.AddButton(rvSourceInputs);
        fLists[rvSourceInputs]->setFocus();
    });
    connect(fAddOutput, &QPushButton::clicked, this, [this] {
        fModel.AddButton(rvSourceOutputs);
        fLists[rvSourceOutputs]->setFocus();
    });
    // The remove buttons stand beside the source lists but act on the destination lists. Those do
    // not exist yet at this point, which is harmless because the lambda looks them up at the
    // click.
    connect(fDeleteInput, &QPushButton::clicked, this, [this] {
        fModel.RemoveButton(rvDestinationInputs);
        fLists[rvDestinationInputs]->setFocus();
    });
    connect(fDeleteOutput, &QPushButton::clicked, this, [this] {
        fModel.RemoveButton(rvDestinationOutputs);
        fLists[rvDestinationOutputs]->setFocus();
    });
    for (TRelationView v : {rvSourceInputs, rvSourceOutputs})
        connect(fLists[v], &QTreeWidget::itemDoubleClicked, this, [this, v] {
            // A double click takes the same path as a drop but without asking AcceptsDrop first,
            // and the list stays enabled in a read-only editor, so the check has to be made here.
            if (!fModel.ReadOnly())
                fModel.Drop(v);
        });
    return panel;
}

// Builds the right side: the selected relation with its drop-down and name editor, then the two
// destination groups. The name editor and the drop-down are children of the panel but not in its
// layout, so they can be placed over other widgets by coordinates.
QWidget *TFormBaseRelation::BuildDestinationPanel(QWidget *aParent)
{
    auto *panel = new QWidget(aParent);
    panel->setObjectName(QStringLiteral("pnlInputRelations"));
    auto *layout = new QVBoxLayout(panel);
    CloseSpacing(*layout);
    fDestinationName = new QLabel(panel);
    fDestinationName->setObjectName(QStringLiteral("lblDestinationName"));
    QFont bold = fDestinationName->font();
    bold.setBold(true);
    fDestinationName->setFont(bold);
    layout->addWidget(fDestinationName);

    auto *selectedRow = new QHBoxLayout;
    fSelected = NewRelationTree(panel, "lvSelectedCorr");
    fSelected->setHeaderHidden(true);
    // The tree serves as a one-line display. The columns of 80 and 268 pixels fit within the 370,
    // and RenderRelations gives the drop-down the same widths so that the two line up.
    fSelected->setFixedSize(370, 24);
    fSelected->setColumnWidth(0, 80);
    fSelected->setColumnWidth(1, 268);
    fSelected->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fSelected->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fExpand = new QToolButton(panel);
    fExpand->setObjectName(QStringLiteral("btnExpandList"));
    fExpand->setIcon(RelationIcon(riListClosed));
    selectedRow->addWidget(fSelected);
    selectedRow->addWidget(fExpand);
    selectedRow->addStretch();
    layout->addLayout(selectedRow);
    connect(fExpand, &QToolButton::clicked, this,
            [this] { fModel.ShowRelationList(!fModel.RelationListShown()); });
    connect(fSelected, &QTreeWidget::itemDoubleClicked, this, [this] { StartNameEdit(); });

    fEditor = new QLineEdit(panel);
    fEditor->setObjectName(QStringLiteral("edEditor"));
    fEditor->setMaxLength(TRelationModel::kNameLength);
    fEditor->hide();
    // The filter lets the form see Enter, Escape, refused characters and the loss of focus before
    // the line edit handles them.
    fEditor->installEventFilter(this);

    // The drop-down list lies over the destination lists while it is open.
    fRelations = NewRelationTree(panel, "lvRelations");
    fRelations->setSelectionMode(QAbstractItemView::SingleSelection);
    fRelations->hide();
    fRelations->installEventFilter(this);
    fRelations->header()->setSectionsClickable(true);
    // A click on the first column's title reverses the order and a click on the name column does
    // nothing. The model does the sorting; the tree must not sort by itself, since item positions
    // stand for model rows.
    connect(fRelations->header(), &QHeaderView::sectionClicked, this, [this](int aColumn) {
        if (aColumn != 1)
            fModel.SortRelations(!fModel.RelationsDescending());
    });
    // The item's position is the model's row number, because RenderRelations writes row r into
    // item r. The choice is passed on before the list is closed.
    connect(fRelations, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *aItem) {
        fModel.SelectRelationRow(fRelations->indexOfTopLevelItem(aItem));
        fModel.ShowRelationList(false);
    });

    const auto group = [&](const char *aName, TRelationView aView, const char *aSelectAll) {
        auto *box = new QGroupBox(aView == rvDestinationInputs ? TranslateText(QStringLiteral("Inputs"))
                                                               : TranslateText(QStringLiteral("Outputs")),
                                  panel);
        box->setObjectName(QString::fromLatin1(aName));
        auto *v = new QVBoxLayout(box);
        CloseSpacing(*v);
        auto *selectAll = new QCheckBox(TranslateText(QStringLiteral("Select All")), box);
        selectAll->setObjectName(QString::fromLatin1(aSelectAll));
        fSelectAll[aView] = selectAll;
        connect(selectAll, &QCheckBox::clicked, this, [this, aView](bool checked) {
            fModel.SelectAll(aView, checked);
            fLists[aView]->setFocus();
        });
        v->addWidget(selectAll);
        auto *list = new TRelationListView(aView, box);
        fLists[aView] = list;
        // The model is asked with both views, so it can refuse a pairing such as source outputs
        // onto destination inputs.
        list->OnAccept = [this, aView](TRelationView aSource) { return fModel.AcceptsDrop(aSource, aView); };
        list->OnDrop = [this](TRelationView aSource) { fModel.Drop(aSource); };
        list->OnDeleteKey = [this, aView] { fModel.DeleteKey(aView); };
        v->addWidget(list, 1);
        layout->addWidget(box, 1);
        return box;
    };
    group("pnlTopRight", rvDestinationInputs, "cbDestinationInputsSelectAll");
    fBottomRight = group("pnlBottomRight", rvDestinationOutputs, "cbDestinationOutputsSelectAll");
    for (TRelationView v : {rvSourceInputs, rvSourceOutputs}) {
        connect(fSelectAll[v], &QCheckBox::clicked, this, [this, v](bool checked) {
            fModel.SelectAll(v, checked);
            fLists[v]->setFocus();
        });
    }
    // One handler serves all four lists, which is why this loop has to wait until both panels have
    // filled fLists.
    for (TRelationListView *list : fLists)
        connect(list, &QTreeWidget::itemSelectionChanged, this,
                [this, list] { ListSelectionChanged(list->View()); });
    return panel;
}

// The explicit Refresh after loading makes sure the widgets show the loaded state, whether or not
// the model reported a change on the way.
void TFormBaseRelation::Start()
{
    ShowProgress(TRelationModel::InitializingText(), false, [this] { fModel.Show(); });
    Refresh();
}

// Passes the tree's selection on to the model row by row, sending only the rows whose state
// differs.
void TFormBaseRelation::ListSelectionChanged(TRelationView aView)
{
    // RenderList also changes the selection, when it clears a tree or selects items. Without this
    // return, a half-rendered list would be written back into the model.
    if (fRendering)
        return;
    TRelationListView *list = fLists[aView];
    const auto &rows = fModel.Rows(aView);
    // Both limits are tested on each pass because the tree and the model may differ in length for
    // a moment.
    for (int i = 0; i < list->topLevelItemCount() && i < rows.size(); ++i) {
        const bool selected = list->topLevelItem(i)->isSelected();
        if (selected != rows[i].Selected)
            fModel.SelectRow(aView, i, selected);
    }
}

// Makes one list match the model, with item i showing row i. It must run with fRendering set, as
// Refresh does, because selecting the items raises the selection signal.
void TFormBaseRelation::RenderList(TRelationView aView)
{
    TRelationListView *list = fLists[aView];
    const auto &rows = fModel.Rows(aView);
    // The items are recreated only when the number of rows changes. Otherwise they are rewritten
    // in place, which keeps the scroll position and the current item when, for instance, only the
    // selection has changed.
    if (list->topLevelItemCount() != rows.size()) {
        list->clear();
        QList<QTreeWidgetItem *> items;
        for (qsizetype i = 0; i < rows.size(); ++i)
            items << new QTreeWidgetItem;
        list->addTopLevelItems(items);
    }
    for (int i = 0; i < rows.size(); ++i) {
        QTreeWidgetItem *item = list->topLevelItem(i);
        const TRelationListRow &row = rows[i];
        for (int c = 0; c < 7; ++c)
            item->setText(c, row.Cell(c));
        item->setIcon(0, RelationIcon(row.Image));
        item->setToolTip(0, fModel.RowHint(aView, i));
        item->setSelected(row.Selected);
    }
    // This comes after the texts and icons are set, since it measures them.
    WidenColumnsToTexts(*list);
}

// Widens the columns until titles and cells fit. Ordinary columns only grow, so a width the user
// has enlarged is kept. In a device list, column 1 gets a new least width instead, and FitColumns
// decides its actual one.
void TFormBaseRelation::WidenColumnsToTexts(QTreeWidget &aList)
{
    // A cell's text with the cell's margins (and the first column's picture); the widths of the texts
    // met once are kept for the rows that repeat them.
    const QFontMetrics metrics = aList.fontMetrics();
    const QFontMetrics titles = aList.header()->fontMetrics();
    const int margin = 2 * (aList.style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1) + 4;
    const int headerMargin = 2 * aList.style()->pixelMetric(QStyle::PM_HeaderMargin) + 8;
    // Measuring text is slow for long lists, and many cells repeat the same few texts, so each
    // text is measured once per call.
    QHash<QString, int> advances;
    const auto advance = [&](const QString &aText) {
        auto it = advances.find(aText);
        if (it == advances.end())
            it = advances.insert(aText, metrics.horizontalAdvance(aText));
        return *it;
    };
    for (int c = 0; c < aList.columnCount(); ++c) {
        if (aList.isColumnHidden(c))
            continue;
        // The title is measured with the header's own font and margin, so a column of short or
        // empty cells still shows its title.
        int need = titles.horizontalAdvance(aList.headerItem()->text(c)) + headerMargin;
        for (int r = 0; r < aList.topLevelItemCount(); ++r) {
            const QTreeWidgetItem *item = aList.topLevelItem(r);
            const int picture = item->icon(c).isNull() ? 0 : aList.iconSize().width() + 4;
            need = std::max(need, advance(item->text(c)) + picture + margin);
        }
        // The least width can also fall again: with a configured width of 150, a text needing 180
        // raises it to 180, and once that text is gone it returns to 150.
        if (auto *view = dynamic_cast<TRelationListView *>(&aList); view && c == 1)
            view->DescriptionLeast = std::max(TRelationModel::DeviceColumnWidths().at(1), need);
        else if (aList.columnWidth(c) < need)
            aList.setColumnWidth(c, need);
    }
    // The other columns and the least width may both have changed, so the room has to be shared
    // out anew.
    if (auto *view = dynamic_cast<TRelationListView *>(&aList))
        view->FitColumns();
}

// Brings the drop-down, its arrow and the one-line display in step with the model. As in
// RenderList, item r stands for row r, which the click handler depends on.
void TFormBaseRelation::RenderRelations()
{
    fRelations->setHeaderLabels(fModel.RelationColumns());
    if (fRelations->topLevelItemCount() != fModel.RelationRowCount()) {
        fRelations->clear();
        for (int r = 0; r < fModel.RelationRowCount(); ++r)
            new QTreeWidgetItem(fRelations);
    }
    for (int r = 0; r < fModel.RelationRowCount(); ++r) {
        const TRelationEntry &e = fModel.RelationRow(r);
        QTreeWidgetItem *item = fRelations->topLevelItem(r);
        item->setText(0, e.Caption());
        item->setText(1, e.Name);
        item->setIcon(0, RelationIcon(e.Image));
        item->setSelected(r == fModel.SelectedRelationRow());
    }
    fRelations->setColumnWidth(0, 80);
    fRelations->setColumnWidth(1, 268);
    fRelations->setVisible(fModel.RelationListShown());
    if (fModel.RelationListShown()) {
        // The list opens directly below the one-line display. Its place is computed in the
        // coordinates of the common panel each time, because the display moves when the layout
        // changes.
        const QPoint at = fSelected->mapTo(fRelations->parentWidget(), QPoint(0, fSelected->height()));
        fRelations->setGeometry(at.x(), at.y(), 370, 240);
        // Without raising it, the list would open behind the destination groups, which were
        // created later in the same panel.
        fRelations->raise();
    }
    fExpand->setIcon(RelationIcon(fModel.RelationListShown() ? riListOpen : riListClosed));

    // The display is rebuilt with one row, or stays empty when no relation is selected.
    fSelected->clear();
    if (const TRelationEntry *e = fModel.SelectedRelation()) {
        auto *item = new QTreeWidgetItem(fSelected, {e->Caption(), e->Name});
        item->setIcon(0, RelationIcon(fModel.SelectedRelationImage()));
    }
}

// Renders the model's whole state, whatever has changed, so callers need not know which part is
// affected. It is the model's OnChange handler and is also called directly after loading and after
// a name edit.
void TFormBaseRelation::Refresh()
{
    // From here to the end of the method, selection signals are ignored by ListSelectionChanged;
    // anything that fills the lists belongs between the two assignments.
    fRendering = true;
    setWindowTitle(fModel.Caption());
    fSourceName->setText(fModel.SourceTitle());
    fDragHint->setText(fModel.DragAndDropHint());
    fDestinationName->setText(fModel.DestinationTitle());
    fReportingValue->setText(fModel.PanelReportingText());
    fLoopLabel->setVisible(fModel.LoopBoxCount() > 0);
    for (int l = 1; l <= 6; ++l) {
        QCheckBox *box = fLoopBoxes[size_t(l - 1)];
        // With a count of 4, boxes 1 to 4 are shown and 5 and 6 hidden; with 0 the label
        // disappears too.
        box->setVisible(l <= fModel.LoopBoxCount());
        box->setChecked(fModel.GetLoopsSelected(l));
    }
    for (int f = 0; f < kRelationFilters; ++f) {
        fFilters[size_t(f)]->setChecked(fModel.Filter(TRelationFilter(f)));
        fFilters[size_t(f)]->setVisible(fModel.FilterVisible(TRelationFilter(f)));
    }
    for (int v = 0; v < kRelationViews; ++v)
        RenderList(TRelationView(v));
    const bool enabled = fModel.DestinationsEnabled();
    for (TRelationView v : {rvDestinationInputs, rvDestinationOutputs}) {
        TRelationListView *list = fLists[v];
        list->setEnabled(enabled);
        // The background is set explicitly to grey so that a locked list is plain to see. When the
        // list is enabled again, the colour is taken from the application's palette, since the
        // list's own has been overwritten.
        QPalette palette = list->palette();
        palette.setColor(QPalette::Base,
                         enabled ? QApplication::palette().color(QPalette::Base) : QColor(192, 192, 192));
        list->setPalette(palette);
    }
    const bool editable = !fModel.ReadOnly();
    for (QPushButton *b : {fAddInput, fDeleteInput, fAddOutput, fDeleteOutput, fMultiSelect})
        b->setEnabled(editable);
    // A disabled Outputs pane (an editor without outputs) shrinks to its title and boxes: the lists in
    // use take the room.
    for (auto [pane, view] :
         {std::pair{fBottomLeft, rvSourceOutputs}, std::pair{fBottomRight, rvDestinationOutputs}}) {
        // The cast relies on each pane being a direct child of its panel and on that panel having
        // a box layout, as both build methods arrange.
        auto *column = static_cast<QBoxLayout *>(pane->parentWidget()->layout());
        column->setStretchFactor(pane, pane->isEnabled() ? 1 : 0);
        fLists[view]->setVisible(pane->isEnabled());
    }
    fAddOutput->setVisible(fBottomLeft->isEnabled());
    fDeleteOutput->setVisible(fBottomLeft->isEnabled());
    RenderRelations();
    fRendering = false;
}

// Opens the line edit over the name of the selected relation, provided the model allows renaming
// and supplies the text to start with.
void TFormBaseRelation::StartNameEdit()
{
    QString name;
    if (!fModel.BeginRename(name))
        return;
    fEditor->setText(name);
    // The name column begins at 80, so 83 puts the editor 3 pixels inside it. At 280 wide it ends
    // at 363, within the display's 370, and the display's height of 24 leaves 20 for it.
    const QPoint at = fSelected->mapTo(fEditor->parentWidget(), QPoint(83, 3));
    fEditor->setGeometry(at.x(), at.y(), 280, fSelected->height() - 4);
    fEditor->show();
    fEditor->raise();
    fEditor->setFocus();
    fEditing = true;
}

// Ends the edit once, whether through Enter, Escape or loss of focus, and lets the model take or
// drop the text.
void TFormBaseRelation::EndNameEdit(bool aCancel)
{
    if (!fEditing)
        return;
    // The flag must be cleared before the editor is hidden. Hiding it takes the focus away, so the
    // event filter calls this method again, and a cancelled edit would then be stored as an
    // accepted one.
    fEditing = false;
    fEditor->hide();
    fModel.EndNameEdit(aCancel, fEditor->text());
    // Shows the name the model now holds, which need not be the typed one if the edit was
    // cancelled or the name refused.
    Refresh();
}

bool TFormBaseRelation::eventFilter(QObject *aWatched, QEvent *aEvent)
{
    if (aWatched == fEditor) {
        if (aEvent->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(aEvent);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                EndNameEdit(false);
                // The key is consumed here because the dialog would otherwise act on it too: Enter
                // could press a button and Escape would close the editor window.
                return true;
            }
            if (key->key() == Qt::Key_Escape) {
                EndNameEdit(true);
                return true;
            }
            // Keys without text, such as the arrows, pass through, and so does Backspace although
            // it carries a control character. For other keys, one character the model does not
            // allow is enough to swallow the key.
            const QString text = key->text();
            if (!text.isEmpty() && key->key() != Qt::Key_Backspace
                && !std::all_of(text.cbegin(), text.cend(),
                                [](QChar c) { return TRelationModel::NameKeyAllowed(c); }))
                return true;
        } else if (aEvent->type() == QEvent::FocusOut) {
            // Leaving the field counts as accepting the name. After Enter or Escape this call has
            // no effect, since the edit has already ended.
            EndNameEdit(false);
        }
    } else if (aWatched == fRelations) {
        if (aEvent->type() == QEvent::KeyRelease) {
            const int key = static_cast<QKeyEvent *>(aEvent)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)
                fModel.ShowRelationList(false);
        } else if (aEvent->type() == QEvent::FocusOut && fModel.RelationListShown()) {
            fModel.ShowRelationList(false);
        }
    }
    return QDialog::eventFilter(aWatched, aEvent);
}

// Connects the multi-select button for a derived editor. The item is asked from the model at the
// click, so it fits the relation selected then. The grid is captured by reference and must live as
// long as the button; it is reloaded only when the dialog returns 1.
void TFormBaseRelation::WireMultiSelect(TRelationListType aListType, TFormEventNotification &aGrid)
{
    connect(fMultiSelect, &QPushButton::clicked, this, [this, aListType, &aGrid] {
        if (TFormEvNotificationMultiSelect::ShowForm(fContext.Panel, aListType, fModel.MultiSelectItem(),
                                                     fContext.Role, fContext.Help, fContext.Prompt)
            == 1)
            aGrid.Refresh();
    });
}

// Creates a panel under aParent, returns it through aPanel and puts a notification grid into it.
// The layout makes the panel the grid's parent, so the returned pointer is not for the caller to
// delete.
TFormEventNotification *TFormBaseRelation::AddNotificationGrid(QWidget *aParent, QWidget *&aPanel)
{
    aPanel = new QWidget(aParent);
    aPanel->setObjectName(QStringLiteral("pnlEventNotifications"));
    auto *layout = new QVBoxLayout(aPanel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *grid = new TFormEventNotification(fContext.Help, fContext.Prompt);
    grid->Embed(aPanel);
    layout->addWidget(grid);
    return grid;
}

// Gives the dialog its default split and then restores the layout stored under aClassName, which
// done also uses for saving. Call it once the derived form has built its widgets, since the
// restore works on those present, and before the first show, which reads fRoomForKeyColumns.
void TFormBaseRelation::KeepLayout(const QString &aClassName, int aCommandHeight)
{
    fLayoutClass = aClassName;
    TFormsIniFile stored;
    QString error;
    // Without a readable file or a section for this class there is no layout of the user's to
    // respect, so the first show may widen the dialog.
    fRoomForKeyColumns = !stored.Load(fContext.FormsIniFile, error) || !stored.HasSection(aClassName);
    if (aCommandHeight > 0) {
        // The layout has to be carried out first so that the splitter's height is the real one.
        // With a height of 562 and a command area of 150, the lists then get 412.
        layout()->activate();
        fBottomSplitter->setSizes({fBottomSplitter->height() - aCommandHeight, aCommandHeight});
    }
    // Done last, so that stored sizes replace the defaults set above.
    RestoreWidgetLayout(*this, fLayoutClass, fContext.FormsIniFile);
}

// The widening waits for the show because the lists have their real widths only then. The flag is
// cleared first, so it happens once and not again each time the dialog is shown.
void TFormBaseRelation::showEvent(QShowEvent *aEvent)
{
    QDialog::showEvent(aEvent);
    if (fRoomForKeyColumns) {
        fRoomForKeyColumns = false;
        RoomForKeyColumns();
    }
}

void TFormBaseRelation::RoomForKeyColumns()
{
    // The sources show their rows up to the address, the destinations up to the type (at the width
    // the usual type texts take), so that devices of one model stay apart without scrolling sideways.
    auto *splitter = fBottomSplitter->findChild<QSplitter *>(QStringLiteral("Splitter"));
    if (!splitter || splitter->count() != 2)
        return;
    constexpr int kSourceColumns = 4;      // Group, Description, Loop, Address
    constexpr int kDestinationColumns = 5; // and Type
    constexpr int kTypeRoom = 200;
    const TRelationListView &source = *fLists[rvSourceInputs];
    const TRelationListView &destination = *fLists[rvDestinationInputs];
    // The shortfall of each side, or 0 where the list is already wide enough. A list of 380 pixels
    // that needs 430 gives 50.
    const int left = std::max(0, source.WidthFor(kSourceColumns, 0) - source.width());
    const int right = std::max(0, destination.WidthFor(kDestinationColumns, kTypeRoom) - destination.width());
    if (left == 0 && right == 0)
        return;
    QList<int> sizes = splitter->sizes();
    // The dialog grows by both shortfalls together: 811 with 50 on the left and 40 on the right
    // becomes 901. Neither side is narrowed for the other.
    const int whole = width() + left + right;
    if (const QScreen *screen = this->screen(); screen && whole > screen->availableGeometry().width())
        return; // no room on this screen: the lists scroll sideways
    sizes[0] += left;
    sizes[1] += right;
    // The resize comes before setSizes because the splitter shares out the width it has at that
    // moment; in the other order the resize would spread the gain by its own rule. The sizes were
    // read before the resize for the same reason.
    resize(whole, height());
    splitter->setSizes(sizes);
}

// The common end of the dialog for any result. The layout is saved first, while the window is
// still open at its final size, then the model is closed, and the base class hides the dialog
// last. An editor that never called KeepLayout has no class name and saves nothing.
void TFormBaseRelation::done(int aResult)
{
    if (!fLayoutClass.isEmpty())
        SaveWidgetLayout(*this, fLayoutClass, fContext.FormsIniFile);
    fModel.Close();
    QDialog::done(aResult);
}
