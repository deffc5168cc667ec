// The diagnostics window's Device Faults and Device History tabs: their widgets, and their rendering
// of the presenter's device state.
#include "diagnostics/forms/DiagnosticsForm.h"

#include "diagnostics/forms/ListViewWidgets.h"
#include "foundation/QELTGlobalConvert.h"
#include "foundation/StringResource.h"
#include "foundation/forms/ALed.h"
#include "foundation/forms/WindowExtras.h"

#include <QCheckBox>
#include <QGraphicsLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The result is a plain string fetched at the moment of the call, so a caption set from it does
// not change by itself afterwards.
QString Tr(const char *aText)
{
    return TranslateText(QString::fromUtf8(aText)); // QELT_TR_NOOP: marked where written
}

// Each row carries its image index under this role, because a picture already set on an item
// cannot be compared with the model's number.
constexpr int kImageRole = Qt::UserRole + 1;

// The list shows the model's rows already: same texts and pictures in the same order.
bool ShowsRows(QTreeWidget *aList, const TListViewModel &aModel)
{
    // Comparing the counts first also makes the indexing below valid: from here on, row i exists
    // in both the widget and the model.
    if (aList->topLevelItemCount() != int(aModel.Items.size()))
        return false;
    for (int i = 0; i < aList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = aList->topLevelItem(i);
        const TListItemModel &item = aModel.Items[std::size_t(i)];
        if (row->data(0, kImageRole).toInt() != item.ImageIndex || row->text(0) != item.Caption)
            return false;
        // The caption sits in column 0, so sub-item c is found in column c + 1.
        for (int c = 0; c < item.SubItems.size(); ++c)
            if (row->text(c + 1) != item.SubItems[c])
                return false;
    }
    return true;
}

// The model's rows into the list when they changed (so that a refresh keeps the selection and the
// scroll position), the columns fitted to their texts with aFitColumns, and the current row aCurrent
// when given (-2: left as it is).
void SyncList(QTreeWidget *aList, const TListViewModel &aModel, int aCurrent = -2, bool aFitColumns = false)
{
    // Filling the list or moving its current row would emit currentItemChanged, whose handlers
    // select in the presenter and call Refresh again. Blocking the list's signals keeps a refresh
    // from being taken for a user's choice.
    const QSignalBlocker blocker(aList);
    if (!ShowsRows(aList, aModel)) {
        ShowList(aList, aModel);
        // The index has to be stored after the rows are made. Without it ShowsRows would read 0
        // back, and any row with another picture would have the list rebuilt at each refresh,
        // losing selection and scroll position.
        for (int i = 0; i < aList->topLevelItemCount(); ++i)
            aList->topLevelItem(i)->setData(0, kImageRole, aModel.Items[std::size_t(i)].ImageIndex);
        // Fitting happens only when the rows were replaced, so column widths the user dragged
        // survive refreshes that change nothing.
        if (aFitColumns)
            for (int c = 0; c < aList->columnCount(); ++c)
                aList->resizeColumnToContents(c);
    }
    // Done even when the rows are unchanged: sorting a list of one row, or of equal values, moves
    // the sort mark without changing any text.
    ShowHeaderSortImages(aModel, aList->header());
    if (aCurrent == -2)
        return;
    // From here -1, or a position past the last row, gives a null item, which means no current
    // row. That differs from -2, which has returned already.
    QTreeWidgetItem *item = aCurrent >= 0 ? aList->topLevelItem(aCurrent) : nullptr;
    // An item can be current without being selected, so both are tested. When both are right
    // nothing is done, since scrolling to the row at each refresh would undo the user's own
    // scrolling.
    if (item != aList->currentItem() || (item && !item->isSelected())) {
        aList->setCurrentItem(item);
        if (item)
            aList->scrollToItem(item);
        else
            aList->clearSelection();
    }
}

// A row's position in its list, -1 for none.
int RowOf(QTreeWidget *aList, QTreeWidgetItem *aItem)
{
    // currentItemChanged passes a null item when the list loses its current row, so the presenter
    // is told -1 in that case.
    return aItem ? aList->indexOfTopLevelItem(aItem) : -1;
}

// The date-time format of the charts' bottom axes: the short date and the long time of the locale.
QString ChartDateTimeFormat()
{
    const QLocale locale;
    QString time = locale.timeFormat(QLocale::LongFormat);
    // In Qt's format strings "t" stands for the time zone, which would only lengthen the axis
    // labels. "HH:mm:ss t" becomes "HH:mm:ss" once the space left behind is trimmed.
    time.remove(QLatin1Char('t'));
    return LocalShortDatePattern() + QLatin1Char(' ') + time.trimmed();
}

// A day number as the axis counts time: milliseconds of the same wall-clock time in local time.
qint64 AxisTime(double aDayNumber)
{
    QDateTime stamp;
    // A day number that cannot be converted lands on 0, the start of the epoch, rather than
    // stopping the chart.
    if (!DayNumberToDateTime(aDayNumber, stamp))
        return 0;
    // Rebuilding the stamp from its date and time drops whatever time zone it carried and reads
    // the same clock time as local.
    return QDateTime(stamp.date(), stamp.time()).toMSecsSinceEpoch();
}

// At most about five intervals on a left axis of 0..aMaximum, at a multiple of aStep.
double TickInterval(double aMaximum, double aStep)
{
    // The factors walk the interval through 1, 2, 5, 10, 20, 50 times aStep. For a maximum of 100
    // and a step of 1 the interval count falls from 100 to 50, 20, 10 and then 5, which ends the
    // loop at 20. aStep must be above zero, or the loop would not end.
    static constexpr double kFactors[] = {2, 2.5, 2};
    double interval = aStep;
    for (int i = 0; aMaximum / interval > 5; ++i)
        interval *= kFactors[i % 3];
    return interval;
}

// The height of a list showing aRows rows under its header (rows with a picture are the picture's height).
// The height in which aList shows aRows whole rows, below its header and above a sideways scroll bar
// (a list's text can be wider than the list).
int RowsHeight(const QTreeWidget &aList, int aRows, bool aPictures = false)
{
    // A row is as high as the taller of text and picture, plus 2 pixels. With a 15 pixel text line
    // and a 16 pixel picture that is 18, so five rows take 90.
    const int row = std::max(aList.fontMetrics().height(), aPictures ? aList.iconSize().height() : 0) + 2;
    // Room for the sideways scroll bar is kept even while it is not showing, so that its
    // appearance does not cover the last row.
    const int scrollBar = aList.horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
                              ? 0
                              : aList.horizontalScrollBar()->sizeHint().height();
    return aList.header()->sizeHint().height() + aRows * row + scrollBar + 2 * aList.frameWidth();
}

} // namespace

// Builds the widgets and connects them; the counters, the update time and the rows are filled in
// by RefreshDeviceTabs. The page is returned without a parent, so it gets its owner where it is
// inserted.
QWidget *TFormDiagnostics::BuildDeviceFaultsTab()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(Tr(QELT_TR_NOOP("Device Faults"))));
    fLeds[TDiagnosticsPresenter::ledDeviceStatus] = new ThhALed;
    top->addWidget(fLeds[TDiagnosticsPresenter::ledDeviceStatus]);
    top->addWidget(new QLabel(Tr(QELT_TR_NOOP("Total/Faults/Warnings"))));
    fDeviceCounters = new QLabel(QStringLiteral("0/0/0"));
    fDeviceCounters->setObjectName(QStringLiteral("lblDeviceCounters"));
    top->addSpacing(12);
    top->addWidget(fDeviceCounters);
    top->addSpacing(12);
    top->addWidget(LoopBoxes("DFLoop", 'D', fDFLoops));
    top->addStretch();
    top->addWidget(new QLabel(Tr(QELT_TR_NOOP("Last Update:"))));
    fDeviceStatusUpdate = new QLabel;
    fDeviceStatusUpdate->setObjectName(QStringLiteral("lblDeviceStatusUpdate"));
    top->addWidget(fDeviceStatusUpdate);
    top->addWidget(RefreshButton("btnRefreshDeviceStatus"));
    layout->addLayout(top);
    fDeviceStatus = MakeList(fPresenter.DeviceStatusList(), 1); // "Condition" takes the room left
    // In an item view the viewport receives the tooltip events, and their positions are then in
    // the coordinates that itemAt expects.
    fDeviceStatus->viewport()->installEventFilter(this);
    // The presenter sorts its model and the refresh redraws it; the widget does not sort by
    // itself. Row positions therefore stay equal to model positions, which the calls passing RowOf
    // to the presenter depend on.
    connect(fDeviceStatus->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        fPresenter.SortList(fPresenter.DeviceStatusList(), column);
        Refresh();
    });
    connect(fDeviceStatus, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        // False means that the double click led nowhere, and the focus stays here. Otherwise the
        // focus moves to the device list, which BuildDeviceHistoryTab creates, so both tabs must
        // be built before a double click can arrive.
        if (!fPresenter.DeviceStatusDoubleClicked(RowOf(fDeviceStatus, item)))
            return;
        Refresh();
        fDevices->setFocus();
    });
    layout->addWidget(fDeviceStatus, 1);
    return page;
}

// Shows the hint of the row under the mouse and reports the event as handled in either case, so no
// default tooltip follows.
bool TFormDiagnostics::ShowDeviceStatusHint(QHelpEvent *aEvent)
{
    // Below the last row itemAt finds nothing and the presenter is asked about row -1.
    const int row = RowOf(fDeviceStatus, fDeviceStatus->itemAt(aEvent->pos()));
    QString hint = fPresenter.DeviceStatusHint(row);
    if (hint.isEmpty()) {
        // Moving from a row with a hint to one without would otherwise leave the old text on
        // screen.
        QToolTip::hideText();
        return true;
    }
    // Carriage returns are turned into line feeds, which the tooltip shows as line breaks.
    hint.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QToolTip::showText(aEvent->globalPos(), hint, fDeviceStatus);
    return true;
}

// Stacks the device list over the details, lists and charts in a vertical splitter. Selections
// work one way: a list handler passes the row to the presenter and then calls Refresh, and
// SyncList sets rows with signals blocked, so the two do not call each other endlessly.
QWidget *TFormDiagnostics::BuildDeviceHistoryTab()
{
    // Close margins and rows: at the window's built-in size the device list shows six rows, the
    // status history five and the trouble bits three, with the charts below.
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    auto *splitter = new QSplitter(Qt::Vertical);
    auto *upper = new QWidget;
    auto *upperLayout = new QVBoxLayout(upper);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    auto *title = new QHBoxLayout;
    title->addWidget(
        new QLabel(Tr(QELT_TR_NOOP("History of all devices that have been or are a part of this panel"))));
    title->addWidget(LoopBoxes("DHLoop", 'H', fDHLoops));
    title->addStretch();
    auto *refresh = new QPushButton(Tr(QELT_TR_NOOP("Refresh")));
    refresh->setObjectName(QStringLiteral("btnRefreshDeviceHistory"));
    // The presenter's call comes first because Refresh redraws what the presenter holds at that
    // moment.
    connect(refresh, &QPushButton::clicked, this, [this] {
        fPresenter.RefreshDeviceHistoryFromPanel();
        Refresh();
    });
    title->addWidget(refresh);
    upperLayout->addLayout(title);
    fDevices = MakeList(fPresenter.DeviceList(), 4, 200);
    connect(fDevices->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        fPresenter.SortList(fPresenter.DeviceList(), column);
        Refresh();
    });
    connect(fDevices, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        fPresenter.SelectDevice(RowOf(fDevices, item));
        Refresh();
    });
    upperLayout->addWidget(fDevices, 1);
    splitter->addWidget(upper);

    auto *lower = new QWidget;
    auto *lowerLayout = new QHBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    auto *labels = new QGridLayout;
    labels->setVerticalSpacing(0);
    // The order is shared with the values array in RefreshDeviceTabs: caption i and value i
    // describe the same label. A detail added or moved here must be added or moved there too.
    static const char *const kCaptions[] = {QELT_TR_NOOP("Device:"),
                                            QELT_TR_NOOP("Model:"),
                                            QELT_TR_NOOP("Loop:"),
                                            QELT_TR_NOOP("S/N:"),
                                            QELT_TR_NOOP("Message 1:"),
                                            QELT_TR_NOOP("Message 2:"),
                                            QELT_TR_NOOP("Prod. Date:"),
                                            QELT_TR_NOOP("Current Sensitivity:"),
                                            QELT_TR_NOOP("Current % Dirty:"),
                                            QELT_TR_NOOP("Current Quality:"),
                                            QELT_TR_NOOP("CO Running Days:"),
                                            QELT_TR_NOOP("Last Update:")};
    // The loop runs over the labels, not the captions, so fDetailLabels may hold at most as many
    // entries as there are captions.
    for (int i = 0; i < int(fDetailLabels.size()); ++i) {
        labels->addWidget(new QLabel(Tr(kCaptions[i])), i, 0);
        fDetailLabels[std::size_t(i)] = new QLabel(QStringLiteral("_"));
        fDetailLabels[std::size_t(i)]->setObjectName(QStringLiteral("lblDetail%1").arg(i));
        labels->addWidget(fDetailLabels[std::size_t(i)], i, 1);
    }
    // The empty row under the last label takes the spare height and keeps the labels close
    // together at the top.
    labels->setRowStretch(int(fDetailLabels.size()), 1);
    lowerLayout->addLayout(labels);

    auto *lists = new QVBoxLayout;
    lists->setSpacing(2); // each caption close over its list: the two lists keep their rows at the built-in size
    lists->addWidget(new QLabel(Tr(QELT_TR_NOOP("Device Status History"))));
    fDeviceHistory = MakeList(fPresenter.DeviceHistoryList(), 1);
    connect(fDeviceHistory, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        fPresenter.SelectDeviceHistoryRow(RowOf(fDeviceHistory, item));
        Refresh();
    });
    connect(fDeviceHistory->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        fPresenter.SortList(fPresenter.DeviceHistoryList(), column);
        Refresh();
    });
    fDeviceHistory->setMinimumHeight(RowsHeight(*fDeviceHistory, 5, true));
    lists->addWidget(fDeviceHistory, 3);
    lists->addWidget(new QLabel(Tr(QELT_TR_NOOP("Internal Trouble Bits"))));
    fTroubleBits = MakeList(fPresenter.TroubleBitList(), 0, 0);
    connect(fTroubleBits, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        fPresenter.SelectTroubleBit(RowOf(fTroubleBits, item));
        Refresh();
    });
    fTroubleBits->setMinimumHeight(RowsHeight(*fTroubleBits, 3, true));
    lists->addWidget(fTroubleBits, 1);
    lowerLayout->addLayout(lists, 2);

    // Beside the lists: the description of the chosen trouble bit, the comments and "Clear".
    auto *side = new QVBoxLayout;
    auto *descriptionBox = new QGroupBox(Tr(QELT_TR_NOOP("Internal Trouble Bit Description")));
    auto *descriptionLayout = new QVBoxLayout(descriptionBox);
    descriptionLayout->setContentsMargins(6, 2, 6, 4);
    fTroubleDescription = new QLabel;
    fTroubleDescription->setObjectName(QStringLiteral("lblTroubleDescription"));
    fTroubleDescription->setWordWrap(true);
    descriptionLayout->addWidget(fTroubleDescription);
    side->addWidget(descriptionBox);
    auto *commentBox = new QGroupBox(Tr(QELT_TR_NOOP("Comments")));
    auto *commentLayout = new QVBoxLayout(commentBox);
    commentLayout->setContentsMargins(6, 2, 6, 4);
    fComment = new QPlainTextEdit;
    fComment->setObjectName(QStringLiteral("memComments"));
    commentLayout->addWidget(fComment);
    auto *update = new QPushButton(Tr(QELT_TR_NOOP("Update")));
    update->setObjectName(QStringLiteral("btnUpdateComment"));
    // Refresh refills the comment box only if the presenter's comment or the selected device
    // changed. If an update leaves the stored comment as it was, the typed text therefore stays in
    // the box for another try.
    connect(update, &QPushButton::clicked, this, [this] {
        fPresenter.UpdateDeviceComment(fComment->toPlainText());
        ShowPresenterError();
        Refresh();
    });
    commentLayout->addWidget(update, 0, Qt::AlignRight);
    side->addWidget(commentBox, 1);
    fClearHistory = new QPushButton(Tr(QELT_TR_NOOP("Clear")));
    fClearHistory->setObjectName(QStringLiteral("btnClearDeviceHistory"));
    connect(fClearHistory, &QPushButton::clicked, this, [this] {
        fPresenter.ClearDeviceHistory();
        ShowPresenterError();
        Refresh();
    });
    side->addWidget(fClearHistory, 0, Qt::AlignRight);
    lowerLayout->addLayout(side, 1);
    fDevices->setMinimumHeight(RowsHeight(*fDevices, 6));

    auto *charts = new QHBoxLayout;
    // Titles, axis captions, object names and the presenter's maximum, step and chart data are all
    // matched by the index k, so their order must agree.
    static const char *const kTitles[] = {QELT_TR_NOOP("% Dirty Analysis"), QELT_TR_NOOP("Quality Analysis"),
                                          QELT_TR_NOOP("CO Running Days")};
    static const char *const kAxes[] = {QELT_TR_NOOP("% Dirty"), QELT_TR_NOOP("Quality"), QELT_TR_NOOP("Days")};
    static const char *const kNames[] = {"chDirty", "chQuality", "ChCoLife"};
    for (std::size_t k = 0; k < 3; ++k) {
        QWidget *view = nullptr;
        if (IWindowExtras *extras = WindowExtras()) {
            TDateChartSpec spec;
            spec.Color = Qt::red;
            spec.Title = Tr(kTitles[k]);
            spec.XTitle = Tr(QELT_TR_NOOP("Date Time"));
            spec.YTitle = Tr(kAxes[k]);
            spec.DateFormat = ChartDateTimeFormat();
            spec.LabelAngle = TDiagnosticsPresenter::DeviceChartLabelAngle;
            const double top = TDiagnosticsPresenter::DeviceChartMaximum[k];
            spec.YMaximum = top;
            // An axis has one tick more than it has intervals: 0 to 100 at an interval of 20 gives
            // 5 intervals and 6 ticks.
            spec.YTicks = int(top / TickInterval(top, TDiagnosticsPresenter::DeviceChartStep[k])) + 1;
            fDeviceCharts[k] = extras->NewDateChart(spec);
            view = fDeviceCharts[k]->View();
        } else {
            // Without the window extras a label takes the chart's place in the layout. It starts
            // hidden, and RefreshDeviceTabs shows it when the presenter marks that chart visible.
            view = NewWindowExtrasUnavailableLabel(QStringLiteral("Charts"));
            view->hide();
        }
        view->setObjectName(QString::fromLatin1(kNames[k]));
        charts->addWidget(view, 1);
        // Holds the chart's view or the label, so visibility can be switched without knowing which
        // one it is.
        fDeviceChartViews[k] = view;
    }
    auto *bottom = new QWidget;
    auto *bottomLayout = new QVBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    bottomLayout->addWidget(lower, 3);
    bottomLayout->addLayout(charts, 2);
    splitter->addWidget(bottom);
    // Height gained by enlarging the window goes to the lower part; the device list grows only
    // when the splitter is dragged.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    // With collapsing allowed, the size 0 given next would hide the device list. Without it the
    // list is held at its minimum height, set above from six rows.
    splitter->setChildrenCollapsible(false);
    splitter->setSizes({0, 1}); // the device list starts at its six rows
    layout->addWidget(splitter, 1);
    return page;
}

// Copies the presenter's state into both tabs, which must have been built. It can run after any
// small change, because lists, comment box and charts are compared with what they show before
// being touched.
void TFormDiagnostics::RefreshDeviceTabs()
{
    fDeviceCounters->setText(fPresenter.DeviceCountersText());
    fDeviceStatusUpdate->setText(fPresenter.DeviceStatusLastUpdate());
    SyncList(fDeviceStatus, fPresenter.DeviceStatusList(), -2, true);

    // Here the current row follows the presenter, so a device selected by other means than a click
    // in this list is still highlighted and scrolled into view.
    SyncList(fDevices, fPresenter.DeviceList(), fPresenter.SelectedDevice());
    const TDeviceDetails &d = fPresenter.DeviceDetails();
    // Same order as kCaptions in BuildDeviceHistoryTab, one value for each label.
    const QString values[] = {d.Device,         d.Model,       d.Loop,  d.Serial,  d.Message1, d.Message2,
                              d.ProductionDate, d.Sensitivity, d.Dirty, d.Quality, d.CoDays,   d.LastUpdate};
    for (std::size_t i = 0; i < fDetailLabels.size(); ++i)
        fDetailLabels[i]->setText(values[i]);
    SyncList(fDeviceHistory, fPresenter.DeviceHistoryList(), -2, true);
    SyncList(fTroubleBits, fPresenter.TroubleBitList());
    fTroubleDescription->setText(fPresenter.TroubleBitDescription());
    // The comment box follows the presenter only when the picked device changes, never over typing.
    if (fPresenter.DeviceComment() != fShownComment || fPresenter.SelectedDevice() != fCommentDevice) {
        // fShownComment keeps what the presenter last gave, not what is typed, so typing alone
        // does not trigger a refill. The device is compared as well because two devices can have
        // equal comments, for example both empty, and text typed for one must not stay in the box
        // for the other. A changed stored comment replaces the text even for the same device.
        fShownComment = fPresenter.DeviceComment();
        fCommentDevice = fPresenter.SelectedDevice();
        fComment->setPlainText(fShownComment);
    }
    fClearHistory->setEnabled(fPresenter.ClearDeviceHistoryEnabled());

    for (std::size_t k = 0; k < fDeviceCharts.size(); ++k) {
        const TDeviceChart &chart = fPresenter.DeviceCharts()[k];
        // Set before the null test below, so that the label standing in for a chart is shown and
        // hidden too.
        fDeviceChartViews[k]->setVisible(chart.Visible);
        IExtraLineChart *shown = fDeviceCharts[k];
        if (!shown)
            continue;
        // X values are converted from day numbers to the axis's milliseconds, while Y values pass
        // unchanged. Each X needs a Y at the same index.
        QList<QPointF> points;
        points.reserve(qsizetype(chart.X.size()));
        for (std::size_t i = 0; i < chart.X.size(); ++i)
            points.append(QPointF(double(AxisTime(chart.X[i])), chart.Y[i]));
        // Equal points leave the chart alone, its X range included.
        if (points == shown->Points())
            continue;
        shown->SetPoints(points);
        // An empty series has cleared the chart by now. It must stop here, since there is no
        // smallest or largest X to read, and the axis keeps its earlier range.
        if (points.isEmpty())
            continue;
        // The extremes are searched for rather than taken from the ends, so the readings need not
        // be in time order.
        const auto [low, high] = std::minmax_element(chart.X.begin(), chart.X.end());
        // A single reading (or readings of one time) still gets a span around it.
        const double pad = *high - *low > 0 ? 0 : 1.0 / 24;
        // The padding is in days and is applied before the conversion: 1/24 is one hour, so a
        // single reading at 10:00 gets an axis from 09:00 to 11:00. Readings that span some time
        // get no padding.
        shown->SetXRange(double(AxisTime(*low - pad)), double(AxisTime(*high + pad)));
    }
}
