// The diagnostics window's widgets and their rendering.
#include "diagnostics/forms/DiagnosticsForm.h"

#include "diagnostics/forms/ListViewWidgets.h"
#include "foundation/forms/TranslateListview.h"
#include "foundation/StringResource.h"
#include "foundation/UserPrompt.h"
#include "foundation/forms/ALed.h"
#include "foundation/forms/WindowExtras.h"
#include "foundation/forms/WindowStack.h"

#include <QCheckBox>
#include <algorithm>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Translation happens at the call, so the static tables below can hold plain literals and be
// translated when the widgets are built.
QString Tr(const char *aText)
{
    return TranslateText(QString::fromUtf8(aText)); // QELT_TR_NOOP: marked where written
}

// The time axis of an analog chart: a point's x is its number, its label the reading's time; a few
// readings spread over the chart label the axis where they lie (one label per time shown).
void LabelTimeAxis(IExtraLineChart &aChart, const TAnalogSeries &aData)
{
    // The shorter of the two lists sets the bound, so an index taken below is valid in both.
    const std::size_t count = std::min(aData.X.size(), std::size_t(aData.Labels.size()));
    constexpr std::size_t kLabels = 5;
    QList<std::pair<QString, double>> labels;
    QStringList used;
    // Needs at least one reading, which Refresh checks before it calls. Starting half a step below
    // the first x lets the first reading pass the "above the last label" test in the loop.
    double last = aData.X.front() - 0.5;
    for (std::size_t n = 0; n < std::min(count, kLabels); ++n) {
        // Spreads the picks evenly and includes both the first and the last reading: with 11
        // readings, n * 10 / 4 gives the indexes 0, 2, 5, 7 and 10. With fewer than five readings
        // each is picked once. A single reading is taken as index 0, because the divisor would be
        // zero.
        const std::size_t i = count <= 1 ? 0 : n * (count - 1) / (std::min(count, kLabels) - 1);
        const QString label = aData.Labels.at(qsizetype(i));
        // A pick with no text, a time already on the axis or an x not above the previous label is
        // dropped, so the axis may carry fewer than five labels.
        if (label.isEmpty() || used.contains(label) || aData.X[i] <= last)
            continue;
        labels.append({label, aData.X[i]});
        used << label;
        last = aData.X[i];
    }
    aChart.SetXLabels(aData.X.front() - 0.5, labels); // a category ends above its start: the first reading's too
}

} // namespace

TFormDiagnostics::TFormDiagnostics(TDiagnosticsPresenter &aPresenter, QWidget *aParent)
    : QDialog(aParent), fPresenter(aPresenter)
{
    setObjectName(QStringLiteral("FormDiagnostics"));
    // These flags replace the default set, so the title bar offers the buttons named here, and the
    // window stays above the others.
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowStaysOnTopHint
                   | Qt::WindowCloseButtonHint);
    setMinimumSize(640, 480);
    resize(969, 634);
    // The windows of an operation asked here stand over it (foundation/forms/WindowStack.h).
    MarkToolWindow(*this);

    fTabs = new QTabWidget;
    fTabs->setObjectName(QStringLiteral("PageControl"));
    // The order of these calls fixes the tab indexes, and those indexes are what the presenter
    // receives in TabChanged and Help and is asked about in TabVisible. A tab inserted or moved
    // here has to be moved in the presenter's numbering too.
    fTabs->addTab(BuildLoopStatusTab(), Tr(QELT_TR_NOOP("Loop Status")));
    fTabs->addTab(BuildDeviceFaultsTab(), Tr(QELT_TR_NOOP("Device Faults")));
    fTabs->addTab(BuildAnalogTab(), Tr(QELT_TR_NOOP("Analog Status")));
    fTabs->addTab(BuildMappingTab(), Tr(QELT_TR_NOOP("Mapping Errors")));
    fTabs->addTab(BuildCountersTab(), Tr(QELT_TR_NOOP("Advanced Counters")));
    fTabs->addTab(BuildDeviceHistoryTab(), Tr(QELT_TR_NOOP("Device History")));
    // Connected only after the tabs are added. The first addTab already changes the current index,
    // and the Refresh it would start reaches for labels and pages that do not exist yet.
    connect(fTabs, &QTabWidget::currentChanged, this, [this](int aTab) {
        fPresenter.TabChanged(aTab);
        Refresh();
    });

    fCommLed = new ThhALed;
    // The communication LED is also entered in the array, so Refresh lights it in the same loop as
    // the LEDs of the tabs.
    fLeds[TDiagnosticsPresenter::ledCommStatus] = fCommLed;
    fCommStatus = new QLabel(QStringLiteral("N/A"));
    fCommStatus->setObjectName(QStringLiteral("lblCommStatusValue"));
    fRefreshRate = new QLabel(fPresenter.RefreshRateText());
    fRefreshRate->setObjectName(QStringLiteral("lblRefreshRate"));
    fConnect = new QPushButton(Tr(QELT_TR_NOOP("Connect")));
    fConnect->setObjectName(QStringLiteral("btnConnect"));
    auto *help = new QPushButton(Tr(QELT_TR_NOOP("&Help")));
    auto *close = new QPushButton(Tr(QELT_TR_NOOP("Close")));
    close->setObjectName(QStringLiteral("btnClose"));
    connect(fConnect, &QPushButton::clicked, this, [this] {
        fPresenter.ConnectClicked();
        Refresh();
    });
    connect(help, &QPushButton::clicked, this, [this] { fPresenter.Help(fTabs->currentIndex()); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    auto *strip = new QHBoxLayout;
    strip->addWidget(fCommLed);
    strip->addWidget(new QLabel(Tr(QELT_TR_NOOP("Comm Status:"))));
    strip->addWidget(fCommStatus);
    strip->addSpacing(20);
    strip->addWidget(fRefreshRate);
    strip->addStretch();
    strip->addWidget(fConnect);
    strip->addWidget(help);
    strip->addWidget(close);
    // Starts hidden and takes no room; Refresh shows it for as long as the presenter has a notice
    // text.
    fReadNotice = new QLabel;
    fReadNotice->setObjectName(QStringLiteral("lblReadNotice"));
    fReadNotice->setWordWrap(true);
    fReadNotice->setStyleSheet(QStringLiteral("QLabel { color: #b00000; font-weight: bold; }"));
    fReadNotice->hide();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fTabs);
    layout->addWidget(fReadNotice);
    layout->addLayout(strip);

    // Each second the presenter handles the tick first and the window is redrawn from it
    // afterwards, so LedLit is read in its new state. The same redraw brings in other data that
    // changed since the last tick. The timer is a member because done has to stop it.
    fLedTimer = new QTimer(this);
    fLedTimer->setObjectName(QStringLiteral("ledTimer"));
    fLedTimer->setInterval(1000);
    connect(fLedTimer, &QTimer::timeout, this, [this] {
        fPresenter.LedTimerTick();
        Refresh();
    });
    fLedTimer->start();
    // Saving runs on a period of its own, apart from the redraw tick.
    auto *saveTimer = new QTimer(this);
    saveTimer->setInterval(TDiagnosticsPresenter::PeriodicSaveMs);
    connect(saveTimer, &QTimer::timeout, this, [this] { fPresenter.SaveReadings(); });
    saveTimer->start();
    // Both this loop and NameLeds work on widgets that the tab builders create, so they come after
    // all the tabs.
    for (QTreeWidget *list : {fDeviceStatus, fLoopStatus, fDevices, fDeviceHistory})
        TranslateListview(list);
    NameLeds();
}

// Gives each LED its object name and tooltip from one table instead of in the tab builders. A slot
// whose LED was not created is skipped, and a LED missing from the table would stay without name
// and hint.
void TFormDiagnostics::NameLeds()
{
    using P = TDiagnosticsPresenter;
    struct TLedText
    {
        P::TLed Led;
        const char *Name;
        const char *Hint;
    };
    static constexpr TLedText kLeds[] = {
        {P::ledCommStatus, "ledCommStatus", QELT_TR_NOOP("New data received")},
        {P::ledLoopStatus, "ledLoopStatus", QELT_TR_NOOP("Refresh on loop status")},
        {P::ledLoopProgress, "ledLoopProgress", QELT_TR_NOOP("Refresh on loop progress")},
        {P::ledDeviceStatus, "ledDeviceStatus", QELT_TR_NOOP("Refresh on device status")},
        {P::ledAnalogStatus, "ledAnalogStatus", QELT_TR_NOOP("Refresh on analog status")},
        {P::ledMappingErrors, "ledMappingErrors", QELT_TR_NOOP("Refresh on mapping errors")},
        {P::ledMessageCounters, "ledMessageCounters", QELT_TR_NOOP("Refresh on message counters")},
    };
    for (const TLedText &led : kLeds)
        if (ThhALed *widget = fLeds[std::size_t(led.Led)]) {
            widget->setObjectName(QString::fromLatin1(led.Name));
            widget->setToolTip(Tr(led.Hint));
        }
}

// Makes the four loop check boxes of one tab and returns the row holding them. The prefix and the
// loop number form the object name, such as ACLoop1 to ACLoop4. aGroup goes back to the presenter
// with each toggle, so that it can tell which tab's selection changed. Loops count from 1 towards
// the presenter and from 0 in aBoxes.
QWidget *TFormDiagnostics::LoopBoxes(const char *aPrefix, char aGroup, std::array<QCheckBox *, 4> &aBoxes)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(Tr(QELT_TR_NOOP("Loops :"))));
    for (int loop = 1; loop <= 4; ++loop) {
        auto *box = new QCheckBox(QString::number(loop));
        box->setObjectName(QString::fromLatin1(aPrefix) + QString::number(loop));
        // The group and the loop are captured by value, since the handler runs long after the loop
        // variable is gone.
        connect(box, &QCheckBox::toggled, this, [this, aGroup, loop](bool checked) {
            fPresenter.LoopCheckBoxChanged(aGroup, loop, checked);
            Refresh();
        });
        aBoxes[std::size_t(loop - 1)] = box;
        layout->addWidget(box);
    }
    layout->addStretch();
    return row;
}

QWidget *TFormDiagnostics::BuildLoopStatusTab()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *panels = new QHBoxLayout;
    // The position in this table is the row index of fGauges and of the presenter's gauge rows, so
    // the order has to match theirs.
    static const char *const kRows[] = {QELT_TR_NOOP("Communicating"), QELT_TR_NOOP("Device Information"),
                                        QELT_TR_NOOP("Mapping"), QELT_TR_NOOP("Checking EOL")};
    for (int loop = 0; loop < 4; ++loop) {
        auto *box = new QGroupBox(QStringLiteral("LOOP %1").arg(loop + 1));
        box->setObjectName(QStringLiteral("pnlLoop%1").arg(loop + 1));
        auto *grid = new QGridLayout(box);
        grid->addWidget(new QLabel(Tr(QELT_TR_NOOP("Actual/Expected Devices"))), 0, 0, 1, 3);
        for (int row = 0; row < 4; ++row) {
            // The caption over its gauge and count, so that neither is cut in a loop's narrow box.
            auto *line = new QWidget;
            auto *lineLayout = new QVBoxLayout(line);
            lineLayout->setContentsMargins(0, 0, 0, 0);
            lineLayout->setSpacing(1);
            lineLayout->addWidget(new QLabel(Tr(kRows[row])));
            auto *gaugeLine = new QHBoxLayout;
            auto *gauge = new QProgressBar;
            gauge->setTextVisible(false);
            gauge->setMaximumHeight(16);
            auto *text = new QLabel(QStringLiteral("000/000"));
            // The width is fixed at that of "000/000", so the gauge beside it keeps its length
            // when the count changes from, say, 5/9 to 120/127.
            text->setFixedWidth(text->sizeHint().width());
            gaugeLine->addWidget(gauge, 1);
            gaugeLine->addWidget(text);
            lineLayout->addLayout(gaugeLine);
            grid->addWidget(line, row + 1, 0, 1, 3);
            fGauges[std::size_t(loop)][std::size_t(row)] = gauge;
            fGaugeTexts[std::size_t(loop)][std::size_t(row)] = text;
            // Rows 2 and 3, the mapping and EOL ones, are kept as entries 0 and 1. The whole line
            // widget is stored, so Refresh hides caption, gauge and count together.
            if (row >= 2)
                fMappingRows[std::size_t(loop)][std::size_t(row - 2)] = line;
        }
        fLoopPanels[std::size_t(loop)] = box;
        panels->addWidget(box);
    }
    fLeds[TDiagnosticsPresenter::ledLoopProgress] = new ThhALed;
    panels->addWidget(fLeds[TDiagnosticsPresenter::ledLoopProgress], 0, Qt::AlignTop);
    layout->addLayout(panels);
    fLoopStatus = MakeList(fPresenter.LoopStatusList(), 2);
    // Column 3 is made wide enough for a full date and time in the list's font, with 24 pixels to
    // spare.
    fLoopStatus->header()->resizeSection(
        3, fLoopStatus->fontMetrics().horizontalAdvance(QStringLiteral("30 Sep 2024 09:36:00")) + 24);
    // The sort is applied to the presenter's list rather than to the widget, and Refresh then
    // shows the new order. Sorting the widget alone would leave the two out of step. The counters
    // list works the same way.
    connect(fLoopStatus->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        fPresenter.SortList(fPresenter.LoopStatusList(), column);
        Refresh();
    });
    layout->addWidget(fLoopStatus, 1);
    auto *bottom = new QHBoxLayout;
    fLeds[TDiagnosticsPresenter::ledLoopStatus] = new ThhALed;
    bottom->addWidget(new QLabel(Tr(QELT_TR_NOOP("STATUS"))));
    bottom->addWidget(fLeds[TDiagnosticsPresenter::ledLoopStatus]);
    fLoopStatusUpdate = new QLabel;
    fLoopProgressUpdate = new QLabel;
    bottom->addWidget(new QLabel(Tr(QELT_TR_NOOP("Last Update:"))));
    bottom->addWidget(fLoopStatusUpdate);
    bottom->addSpacing(20);
    bottom->addWidget(fLoopProgressUpdate);
    bottom->addStretch();
    auto *history = new QPushButton(Tr(QELT_TR_NOOP("Show History")));
    history->setObjectName(QStringLiteral("btnShowHistory"));
    connect(history, &QPushButton::clicked, this, [this] {
        if (OnShowHistory)
            OnShowHistory();
    });
    bottom->addWidget(history);
    layout->addLayout(bottom);
    return page;
}

// Builds three chart panels and a fourth panel with the update time as direct children of
// fAnalogPage, which gets no layout of its own. Their places come from LayoutAnalogPanels, which
// runs through the event filter whenever the page is resized. That function walks the whole panel
// array, so each slot has to be filled before the first resize is handled.
QWidget *TFormDiagnostics::BuildAnalogTab()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    fAnalogPage = new QWidget;
    fAnalogPage->installEventFilter(this);
    layout->addWidget(fAnalogPage, 1);
    static const char *const kTitles[] = {QELT_TR_NOOP("AC Voltage"), QELT_TR_NOOP("Battery Voltage"),
                                          QELT_TR_NOOP("Charge Current")};
    static const char *const kUnits[] = {QELT_TR_NOOP("Volt"), QELT_TR_NOOP("Volt"), QELT_TR_NOOP("mA")};
    static const char *const kAxes[] = {QELT_TR_NOOP("Voltage(V)"), QELT_TR_NOOP("Voltage(V)"),
                                        QELT_TR_NOOP("Current(mA)")};
    for (std::size_t chart = 0; chart < 3; ++chart) {
        auto *panel = new QWidget(fAnalogPage);
        auto *panelLayout = new QVBoxLayout(panel);
        panelLayout->setContentsMargins(0, 0, 0, 0);
        auto *title = new QHBoxLayout;
        title->addWidget(new QLabel(Tr(kTitles[chart])));
        fLatest[chart] = new QLabel;
        title->addWidget(fLatest[chart]);
        title->addWidget(new QLabel(Tr(kUnits[chart])));
        title->addStretch();
        // One LED serves all three charts and sits in the title of the first.
        if (chart == 0) {
            fLeds[TDiagnosticsPresenter::ledAnalogStatus] = new ThhALed;
            title->addWidget(fLeds[TDiagnosticsPresenter::ledAnalogStatus]);
        }
        panelLayout->addLayout(title);
        // The charts come from an optional component. Without it a label takes the chart's place
        // and fCharts keeps no chart for that index, which Refresh tests before drawing; the
        // latest value is shown either way.
        if (IWindowExtras *extras = WindowExtras()) {
            TTimeChartSpec spec;
            spec.Color = Qt::green;
            spec.XTitle = Tr(QELT_TR_NOOP("Time(hh:mm:ss)"));
            spec.YTitle = Tr(kAxes[chart]);
            // A starting scale for the empty chart; Refresh replaces it with the axis maximum of
            // the data.
            spec.YMaximum = TDiagnosticsPresenter::InitialAnalogSpan[chart];
            spec.ToolTip = Tr(QELT_TR_NOOP("Create rectangle to zoom. Double click to unzoom"));
            fCharts[chart] = extras->NewTimeChart(spec);
            panelLayout->addWidget(fCharts[chart]->View(), 1);
        } else {
            panelLayout->addWidget(NewWindowExtrasUnavailableLabel(QStringLiteral("Charts")), 1);
        }
        fAnalogPanels[chart] = panel;
    }
    auto *last = new QWidget(fAnalogPage);
    auto *lastLayout = new QHBoxLayout(last);
    lastLayout->addWidget(new QLabel(Tr(QELT_TR_NOOP("Last Update:"))), 0, Qt::AlignTop);
    fAnalogUpdate = new QLabel;
    lastLayout->addWidget(fAnalogUpdate, 1, Qt::AlignTop | Qt::AlignLeft);
    fAnalogPanels[3] = last;
    auto *clear = new QPushButton(Tr(QELT_TR_NOOP("&Clear")));
    clear->setObjectName(QStringLiteral("btnClearAnalog"));
    connect(clear, &QPushButton::clicked, this, [this] {
        fPresenter.ClearAnalog();
        Refresh();
    });
    layout->addWidget(clear, 0, Qt::AlignRight);
    return page;
}

// Acts on two events of watched children. A resize of the analog page places its panels and is
// then passed on, so the page still handles it. For a tooltip over the device status list, the
// hint method's result decides whether the event is consumed. The list pointer is tested first
// because events can arrive before that list is made.
bool TFormDiagnostics::eventFilter(QObject *aWatched, QEvent *aEvent)
{
    if (aWatched == fAnalogPage && aEvent->type() == QEvent::Resize)
        LayoutAnalogPanels();
    if (fDeviceStatus && aWatched == fDeviceStatus->viewport() && aEvent->type() == QEvent::ToolTip)
        return ShowDeviceStatusHint(static_cast<QHelpEvent *>(aEvent));
    return QDialog::eventFilter(aWatched, aEvent);
}

// The presenter works out the arrangement from the page's size alone; all panels share one width
// and height and differ only in position.
void TFormDiagnostics::LayoutAnalogPanels()
{
    const TAnalogLayout layout = TDiagnosticsPresenter::AnalogLayout(fAnalogPage->width(), fAnalogPage->height());
    for (std::size_t panel = 0; panel < fAnalogPanels.size(); ++panel)
        fAnalogPanels[panel]->setGeometry(QRect(layout.Positions[panel], QSize(layout.Width, layout.Height)));
}

QWidget *TFormDiagnostics::BuildMappingTab()
{
    // The loops two by two, so that each list is wide enough for its error names.
    auto *page = new QWidget;
    auto *layout = new QHBoxLayout(page);
    auto *loops = new QGridLayout;
    layout->addLayout(loops, 1);
    for (int loop = 0; loop < 4; ++loop) {
        auto *box = new QGroupBox(QStringLiteral("LOOP %1").arg(loop + 1));
        box->setObjectName(QStringLiteral("pnlMapping%1").arg(loop + 1));
        auto *boxLayout = new QVBoxLayout(box);
        boxLayout->addWidget(new QLabel(Tr(QELT_TR_NOOP("Map Error History"))));
        auto *list = new QListWidget;
        list->setObjectName(QStringLiteral("lvMappingErrorLoop%1").arg(loop + 1));
        // Selecting a row updates the description only, without a full Refresh. Clearing a list
        // that has a current row also arrives here, with row -1, so the presenter has to accept
        // that as "nothing selected".
        connect(list, &QListWidget::currentRowChanged, this, [this, loop](int row) {
            fPresenter.SelectMappingError(loop + 1, row);
            fMappingDescription->setText(fPresenter.MappingErrorDescription());
        });
        boxLayout->addWidget(list);
        fMappingPanels[std::size_t(loop)] = box;
        fMappingLists[std::size_t(loop)] = list;
        // Fills the grid row by row: index 2, shown as LOOP 3, goes to row 1, column 0.
        loops->addWidget(box, loop / 2, loop % 2);
    }
    auto *side = new QVBoxLayout;
    fMappingDescription = new QLabel;
    fMappingDescription->setWordWrap(true);
    fMappingDescription->setFrameShape(QFrame::Box);
    fMappingDescription->setMinimumSize(160, 120);
    side->addWidget(fMappingDescription);
    fLeds[TDiagnosticsPresenter::ledMappingErrors] = new ThhALed;
    side->addWidget(fLeds[TDiagnosticsPresenter::ledMappingErrors]);
    side->addWidget(new QLabel(Tr(QELT_TR_NOOP("Last Update:"))));
    fMappingUpdate = new QLabel;
    side->addWidget(fMappingUpdate);
    side->addStretch();
    side->addWidget(RefreshButton("btnRefreshMappingErrors"));
    layout->addLayout(side);
    return page;
}

QWidget *TFormDiagnostics::BuildCountersTab()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(Tr(QELT_TR_NOOP("Message Counters"))));
    fLeds[TDiagnosticsPresenter::ledMessageCounters] = new ThhALed;
    top->addWidget(fLeds[TDiagnosticsPresenter::ledMessageCounters]);
    top->addWidget(new QLabel(Tr(QELT_TR_NOOP("Last Update:"))));
    fCountersUpdate = new QLabel;
    top->addWidget(fCountersUpdate);
    top->addWidget(LoopBoxes("ACLoop", 'A', fACLoops));
    top->addWidget(RefreshButton("btnRefreshMessageCounters"));
    layout->addLayout(top);
    fCounters = MakeList(fPresenter.MessageCounterList(), 0);
    connect(fCounters->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        fPresenter.SortList(fPresenter.MessageCounterList(), column);
        Refresh();
    });
    layout->addWidget(fCounters, 1);
    return page;
}

// Shared by the tabs that offer a read from the panel; aName keeps their object names apart. The
// window is redrawn as soon as the read call returns.
QPushButton *TFormDiagnostics::RefreshButton(const char *aName)
{
    auto *button = new QPushButton(Tr(QELT_TR_NOOP("Refresh")));
    button->setObjectName(QString::fromLatin1(aName));
    connect(button, &QPushButton::clicked, this, [this] {
        fPresenter.ReadDiagnosticsFromPanel();
        Refresh();
    });
    return button;
}

// An empty error text means there is nothing to report, and no prompt appears.
void TFormDiagnostics::ShowPresenterError()
{
    if (!fPresenter.Error().isEmpty())
        fPresenter.Prompt().Error(fPresenter.Error());
}

// Redraws the whole window from the presenter's state. It runs after user actions and on each
// timer tick, so it has to leave selections alone where nothing changed and must not send its own
// changes back to the presenter as if the user had made them.
void TFormDiagnostics::Refresh()
{
    setWindowTitle(fPresenter.Caption());
    if (fPresenter.ActiveTab() != fTabs->currentIndex() && fPresenter.ActiveTab() >= 0) {
        // Without the blocker, setCurrentIndex would report the presenter's own tab back through
        // TabChanged and start a second Refresh inside this one. A negative active tab leaves the
        // current page as it is.
        const QSignalBlocker blocker(fTabs);
        fTabs->setCurrentIndex(fPresenter.ActiveTab());
    }
    fTabs->setEnabled(fPresenter.PageControlEnabled());
    fRefreshRate->setText(fPresenter.RefreshRateText());
    fReadNotice->setText(fPresenter.ReadNotice());
    fReadNotice->setVisible(!fPresenter.ReadNotice().isEmpty());
    for (std::size_t led = 0; led < fLeds.size(); ++led)
        if (fLeds[led])
            fLeds[led]->SetValue(fPresenter.LedLit(TDiagnosticsPresenter::TLed(led)));
    // Signals are no longer blocked here: if the current tab gets hidden, Qt moves to another one,
    // and that move does reach the presenter through currentChanged.
    for (int tab = 0; tab < TDiagnosticsPresenter::TabCount; ++tab)
        fTabs->setTabVisible(tab, fPresenter.TabVisible(tab));

    for (std::size_t loop = 0; loop < 4; ++loop) {
        const TLoopGauges &gauges = fPresenter.Loops()[loop];
        fLoopPanels[loop]->setVisible(gauges.PanelVisible);
        for (std::size_t row = 0; row < 4; ++row) {
            // A gauge of nothing expected stands empty: a range of 0 to 0 would make the bar the
            // style's busy indicator, which animates (repaints many times a second) for as long as
            // the window stands, idle or not.
            const int maximum = std::max(gauges.Rows[row].Maximum, 1);
            fGauges[loop][row]->setMaximum(maximum);
            // QProgressBar ignores a value outside its range and would keep the old bar, so the
            // position is clamped: 130 of 127 shows a full bar. The maximum is set first so that
            // the new value fits the range. The text beside it still shows the presenter's caption
            // unchanged.
            fGauges[loop][row]->setValue(std::clamp(gauges.Rows[row].Position, 0, maximum));
            fGaugeTexts[loop][row]->setText(gauges.Rows[row].Caption);
        }
        // One flag per loop governs both its mapping rows on the first tab and its box on the
        // mapping tab.
        for (QWidget *row : fMappingRows[loop])
            row->setVisible(gauges.MappingIndicatorsVisible);
        fMappingPanels[loop]->setVisible(gauges.MappingIndicatorsVisible);
        // Set silently because a toggled signal would hand the presenter its own selection back
        // through LoopCheckBoxChanged and call Refresh again.
        SetCheckedSilently(fDFLoops[loop], fPresenter.LoopsSelected()[loop]);
        SetCheckedSilently(fACLoops[loop], fPresenter.ACLoopsSelected()[loop]);
        SetCheckedSilently(fDHLoops[loop], fPresenter.DHLoopsSelected()[loop]);
        for (QCheckBox *box : {fDFLoops[loop], fACLoops[loop], fDHLoops[loop]})
            box->setVisible(fPresenter.LoopBoxVisible(int(loop) + 1));
    }
    ShowList(fLoopStatus, fPresenter.LoopStatusList());
    fLoopStatusUpdate->setText(fPresenter.LoopStatusLastUpdate());
    fLoopProgressUpdate->setText(fPresenter.LoopProgressLastUpdate());

    for (std::size_t chart = 0; chart < 3; ++chart) {
        const TAnalogSeries &data = fPresenter.AnalogSeries()[chart];
        IExtraLineChart *shown = fCharts[chart];
        if (!shown) {
            fLatest[chart]->setText(data.LatestValue);
            continue;
        }
        const QList<QPointF> before = shown->Points();
        // The points are replaced only when their number or the first x differs, which spares the
        // chart a rebuild on each tick. Comparing the first x catches a series that drops its
        // oldest reading as it gains one: 1 to 100 becoming 2 to 101 has the same length. A value
        // altered at an existing x is not noticed, so readings have to be added or dropped rather
        // than edited in place.
        if (before.size() != qsizetype(data.X.size()) || (!data.X.empty() && before.at(0).x() != data.X.front())) {
            QList<QPointF> points;
            points.reserve(qsizetype(data.X.size()));
            // X sets the count, so Y needs at least as many entries.
            for (std::size_t i = 0; i < data.X.size(); ++i)
                points.append(QPointF(data.X[i], data.Y[i]));
            shown->SetPoints(points);
        }
        shown->SetYRange(0, data.AxisMaximum);
        if (!data.X.empty()) {
            // The range is at least 1 wide: a single reading at x = 7 gives 7 to 8 instead of an
            // axis of no length. An empty series keeps the previous range and labels.
            shown->SetXRange(data.X.front(), std::max(data.X.back(), data.X.front() + 1));
            LabelTimeAxis(*shown, data);
        }
        fLatest[chart]->setText(data.LatestValue);
    }
    fAnalogUpdate->setText(fPresenter.AnalogLastUpdate());

    for (std::size_t loop = 0; loop < 4; ++loop) {
        QListWidget *list = fMappingLists[loop];
        const TListViewModel &model = fPresenter.MappingErrorLists()[loop];
        // Refilled only when the number of entries differs; otherwise each tick would clear the
        // list and lose the row the user selected.
        if (list->count() != int(model.Items.size())) {
            list->clear();
            for (const TListItemModel &item : model.Items)
                list->addItem(item.Caption);
        }
    }
    // Read after the lists are filled, because clearing one can change the selection that this
    // text belongs to.
    fMappingDescription->setText(fPresenter.MappingErrorDescription());
    fMappingUpdate->setText(fPresenter.MappingErrorsLastUpdate());
    ShowList(fCounters, fPresenter.MessageCounterList());
    RefreshDeviceTabs();
    fCountersUpdate->setText(fPresenter.MessageCountersLastUpdate());
}

// Refresh does not touch this caption or the communication text below, so both stand until the
// caller sets them again.
void TFormDiagnostics::SetConnectCaption(const QString &aCaption)
{
    fConnect->setText(aCaption);
}

void TFormDiagnostics::ShowCommStatus(const QString &aText)
{
    fCommStatus->setText(aText);
}

// Each showing starts on the loop status tab. The explicit Refresh is needed because no signal
// comes when that tab is already the current one.
void TFormDiagnostics::showEvent(QShowEvent *aEvent)
{
    QDialog::showEvent(aEvent);
    fTabs->setCurrentIndex(TDiagnosticsPresenter::tabLoopStatus);
    Refresh();
}

// The timer stops first, so no tick redraws the window while the presenter closes or an error
// prompt is open. A failed Close is reported but does not keep the window open: QDialog::done runs
// in either case.
void TFormDiagnostics::done(int aResult)
{
    fLedTimer->stop();
    if (!fPresenter.Close())
        ShowPresenterError();
    QDialog::done(aResult);
}
