// The module libqelt_extras.so: charts over Qt Charts, the print preview and printing over Qt
// PrintSupport, speech over Qt TextToSpeech (the flite engine) and sound over Qt Multimedia, behind
// the interfaces of foundation/forms/WindowExtras.h. Loaded by the program when a window first needs
// one; it holds no state of the program's own.
#include "foundation/forms/WindowExtras.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QDateTime>
#include <QGraphicsItem>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScrollBar>
#include <QTextToSpeech>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChartView>
#include <QtCharts/QDateTimeAxis>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include <algorithm>

namespace {

// A chart view with one line series on a bottom and a left axis.
class TLineChartView : public QChartView, public IExtraLineChart
{
public:
    TLineChartView(QColor aColor, QAbstractAxis *aAxisX, QValueAxis *aAxisY) : fAxisX(aAxisX), fAxisY(aAxisY)
    {
        fSeries = new QLineSeries;
        fSeries->setColor(aColor);
        auto *plot = new QChart;
        plot->addSeries(fSeries);
        plot->legend()->hide();
        plot->addAxis(aAxisX, Qt::AlignBottom);
        plot->addAxis(aAxisY, Qt::AlignLeft);
        fSeries->attachAxis(aAxisX);
        fSeries->attachAxis(aAxisY);
        // The view made a chart of its own, which it gives up here without freeing it.
        QChart *made = chart();
        setChart(plot);
        delete made;
    }

    QWidget *View() override { return this; }
    QList<QPointF> Points() const override { return fSeries->points(); }
    void SetPoints(const QList<QPointF> &aPoints) override { fSeries->replace(aPoints); }
    void SetYRange(double aLow, double aHigh) override { fAxisY->setRange(aLow, aHigh); }
    void SetXRange(double aLow, double aHigh) override
    {
        if (auto *dates = qobject_cast<QDateTimeAxis *>(fAxisX))
            dates->setRange(QDateTime::fromMSecsSinceEpoch(qint64(aLow)),
                            QDateTime::fromMSecsSinceEpoch(qint64(aHigh)));
        else
            fAxisX->setRange(aLow, aHigh);
    }
    void SetXLabels(double aStart, const QList<std::pair<QString, double>> &aLabels) override
    {
        auto *axis = qobject_cast<QCategoryAxis *>(fAxisX);
        if (!axis)
            return;
        for (const QString &label : axis->categoriesLabels())
            axis->remove(label);
        axis->setStartValue(aStart);
        for (const auto &[label, x] : aLabels)
            axis->append(label, x);
    }

protected:
    void mouseDoubleClickEvent(QMouseEvent *aEvent) override
    {
        if (rubberBand() != QChartView::NoRubberBand)
            chart()->zoomReset();
        else
            QChartView::mouseDoubleClickEvent(aEvent);
    }

private:
    QLineSeries *fSeries;
    QAbstractAxis *fAxisX;
    QValueAxis *fAxisY;
};

// The preview's printer, made before the preview widget and removed after it.
struct TPreviewPaper
{
    explicit TPreviewPaper(const TPrintPaper &aPaper) : Printer(QPrinter::HighResolution)
    {
        Printer.setOutputFormat(QPrinter::PdfFormat); // the preview's paper only: no printer is asked
        Printer.setFullPage(true);
        Printer.setPageLayout(aPaper.Layout);
        Printer.setDocName(aPaper.DocName);
    }
    QPrinter Printer;
};

// The page on show is shown from its top (its title and first lines) as the preview opens and after
// every page change, and stays so while the view is fitted again (the window maximised, resized),
// until the user moves the view. Fitting a page taller than the view to its width keeps the view's
// centre, which left the top of a portrait page above the view.
class TPrintPreview final : private TPreviewPaper, public QPrintPreviewWidget, public IExtraPrintPreview
{
public:
    TPrintPreview(const TPrintPaper &aPaper, TPaintPages aPaint, std::function<void()> aChanged, QWidget *aParent)
        : TPreviewPaper(aPaper), QPrintPreviewWidget(&Printer, aParent), fView(findChild<QGraphicsView *>())
    {
        connect(this, &QPrintPreviewWidget::paintRequested, this,
                [paint = std::move(aPaint)](QPrinter *aPrinter) { paint(*aPrinter); });
        connect(this, &QPrintPreviewWidget::previewChanged, this, [this, changed = std::move(aChanged)] {
            if (fKeepPageTop)
                ShowPageTop();
            if (changed)
                changed();
        });
        if (fView) {
            // The user's own moves: the scroll bar, the wheel and the keys act through the bar; a drag
            // of the page starts with a press on the view.
            connect(fView->verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
                    [this] { fKeepPageTop = false; });
            fView->viewport()->installEventFilter(this);
        }
    }

    QWidget *View() override { return this; }
    void FitToWidth() override { fitToWidth(); }
    void FitInView() override { fitInView(); }
    void SetZoomFactor(double aFactor) override { setZoomFactor(aFactor); }
    double ZoomFactor() const override { return zoomFactor(); }
    int CurrentPage() const override { return currentPage(); }
    void SetCurrentPage(int aPage) override
    {
        setCurrentPage(aPage);
        fKeepPageTop = true;
        ShowPageTop();
    }

protected:
    bool eventFilter(QObject *aWatched, QEvent *aEvent) override
    {
        if (fView && aWatched == fView->viewport() && aEvent->type() == QEvent::MouseButtonPress)
            fKeepPageTop = false;
        return QPrintPreviewWidget::eventFilter(aWatched, aEvent);
    }

private:
    // The top of the page on show at the top of the view (as a page change shows it).
    void ShowPageTop()
    {
        if (!fView || !fView->scene())
            return;
        QList<QGraphicsItem *> pages;
        for (QGraphicsItem *item : fView->scene()->items())
            if (!item->parentItem())
                pages.append(item);
        std::sort(pages.begin(), pages.end(), [](const QGraphicsItem *a, const QGraphicsItem *b) {
            return a->pos().y() < b->pos().y() || (a->pos().y() == b->pos().y() && a->pos().x() < b->pos().x());
        });
        const int page = currentPage();
        if (page < 1 || page > pages.size())
            return;
        const QPointF top = fView->transform().map(pages.at(page - 1)->pos());
        fView->verticalScrollBar()->setValue(int(top.y()) - kPageTopMargin);
    }

    static constexpr int kPageTopMargin = 10; // pixels of the view above the page, as a page change leaves
    QGraphicsView *fView;
    bool fKeepPageTop = true;
};

void SetPaper(QPrinter &aPrinter, const TPrintPaper &aPaper)
{
    aPrinter.setFullPage(true);
    aPrinter.setPageLayout(aPaper.Layout);
    aPrinter.setDocName(aPaper.DocName);
}

// One completion at a time: a new start or a stop ends the one before.
class TCompletion
{
public:
    void Start(std::function<void()> aDone)
    {
        Finish();
        fDone = std::move(aDone);
    }
    void Finish()
    {
        if (std::function<void()> done = std::move(fDone)) {
            fDone = nullptr;
            done();
        }
    }

private:
    std::function<void()> fDone;
};

class TQtSpeech final : public IExtraSpeech
{
public:
    TQtSpeech()
    {
        if (!QTextToSpeech::availableEngines().contains(QStringLiteral("flite")))
            return;
        fSpeech = std::make_unique<QTextToSpeech>(QStringLiteral("flite"));
        QObject::connect(fSpeech.get(), &QTextToSpeech::stateChanged, [this](QTextToSpeech::State aState) {
            if (aState == QTextToSpeech::Ready || aState == QTextToSpeech::Error)
                fDone.Finish();
        });
    }
    bool Available() const override { return fSpeech && fSpeech->state() != QTextToSpeech::Error; }
    void Say(const QString &aText, std::function<void()> aDone) override
    {
        fDone.Start(std::move(aDone));
        if (Available())
            fSpeech->say(aText);
        else
            fDone.Finish();
    }
    void Stop() override
    {
        if (fSpeech)
            fSpeech->stop();
        fDone.Finish();
    }

private:
    std::unique_ptr<QTextToSpeech> fSpeech;
    TCompletion fDone;
};

class TQtSoundPlayer final : public IExtraSoundPlayer
{
public:
    bool Available() const override { return !QMediaDevices::audioOutputs().isEmpty(); }
    void Play(const QString &aFile, std::function<void()> aDone) override
    {
        fDone.Start(std::move(aDone));
        if (!fPlayer) {
            fPlayer = std::make_unique<QMediaPlayer>();
            fOutput = std::make_unique<QAudioOutput>();
            fPlayer->setAudioOutput(fOutput.get());
            QObject::connect(fPlayer.get(), &QMediaPlayer::mediaStatusChanged,
                             [this](QMediaPlayer::MediaStatus s) {
                                 if (s == QMediaPlayer::EndOfMedia || s == QMediaPlayer::InvalidMedia)
                                     fDone.Finish();
                             });
            QObject::connect(fPlayer.get(), &QMediaPlayer::errorOccurred, [this] { fDone.Finish(); });
        }
        fPlayer->setSource(QUrl::fromLocalFile(aFile));
        fPlayer->play();
    }
    void Stop() override
    {
        if (fPlayer)
            fPlayer->stop();
        fDone.Finish();
    }

private:
    std::unique_ptr<QMediaPlayer> fPlayer;
    std::unique_ptr<QAudioOutput> fOutput;
    TCompletion fDone;
};

class TWindowExtras final : public IWindowExtras
{
public:
    IExtraLineChart *NewTimeChart(const TTimeChartSpec &aSpec) override
    {
        auto *axisX = new QCategoryAxis;
        axisX->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        axisX->setTitleText(aSpec.XTitle);
        auto *axisY = new QValueAxis;
        axisY->setTitleText(aSpec.YTitle);
        axisY->setRange(0, aSpec.YMaximum);
        auto *view = new TLineChartView(aSpec.Color, axisX, axisY);
        view->setRubberBand(QChartView::RectangleRubberBand);
        view->setToolTip(aSpec.ToolTip);
        return view;
    }

    IExtraLineChart *NewDateChart(const TDateChartSpec &aSpec) override
    {
        auto *axisX = new QDateTimeAxis;
        axisX->setTitleText(aSpec.XTitle);
        axisX->setFormat(aSpec.DateFormat);
        axisX->setLabelsAngle(360 - aSpec.LabelAngle);
        axisX->setTickCount(3);
        auto *axisY = new QValueAxis;
        axisY->setTitleText(aSpec.YTitle);
        axisY->setRange(0, aSpec.YMaximum);
        axisY->setTickCount(aSpec.YTicks);
        axisY->setLabelFormat(QStringLiteral("%.0f"));
        auto *view = new TLineChartView(aSpec.Color, axisX, axisY);
        QChart *plot = view->chart();
        plot->setTitle(aSpec.Title);
        plot->setMargins(QMargins(2, 2, 2, 2));
        plot->layout()->setContentsMargins(0, 0, 0, 0);
        plot->setBackgroundRoundness(0);
        // Small fonts: the chart's own title font, two points smaller.
        QFont small = plot->titleFont();
        small.setPointSizeF(std::max(6.0, small.pointSizeF() - 2));
        QFont bold = small;
        bold.setBold(true);
        plot->setTitleFont(bold);
        axisX->setLabelsFont(small);
        axisX->setTitleFont(small);
        axisY->setTitleFont(small);
        view->setRenderHint(QPainter::Antialiasing);
        view->setMinimumHeight(150);
        view->hide();
        return view;
    }

    IExtraPrintPreview *NewPrintPreview(const TPrintPaper &aPaper, TPaintPages aPaint,
                                        std::function<void()> aChanged, QWidget *aParent) override
    {
        return new TPrintPreview(aPaper, std::move(aPaint), std::move(aChanged), aParent);
    }

    TPrintResult Print(const TPrintPaper &aPaper, const TPaintPages &aPaint,
                       const std::function<int(QDialog &)> &aRun, QWidget *aParent) override
    {
        QPrinter printer(QPrinter::HighResolution);
        SetPaper(printer, aPaper);
        QPrintDialog dialog(&printer, aParent);
        dialog.setObjectName(QStringLiteral("dlgPrint"));
        if (aRun(dialog) != QDialog::Accepted)
            return TPrintResult::prCancelled;
        SetPaper(printer, aPaper); // the dialog may have changed the paper
        return aPaint(printer) ? TPrintResult::prPrinted : TPrintResult::prFailed;
    }

    std::unique_ptr<IExtraSpeech> NewSpeech() override { return std::make_unique<TQtSpeech>(); }
    std::unique_ptr<IExtraSoundPlayer> NewSoundPlayer() override { return std::make_unique<TQtSoundPlayer>(); }
};

} // namespace

extern "C" Q_DECL_EXPORT IWindowExtras *QeltWindowExtras(int aVersion)
{
    if (aVersion != IWindowExtras::kVersion)
        return nullptr;
    static TWindowExtras extras;
    return &extras;
}
