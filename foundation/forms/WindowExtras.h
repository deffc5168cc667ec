#pragma once
// Charts, the print preview and printing, speech and sound: the windows reach them only through the
// interfaces below, which the module libqelt_extras.so (foundation/forms/extras) implements over Qt
// Charts, Qt PrintSupport, Qt TextToSpeech and Qt Multimedia. The program does not link those Qt
// modules, so none of them (nor the sound, OpenGL and codec libraries they bring) is loaded at start-up:
// the module is loaded when a window first needs one of them. It is looked for beside the program,
// in the folder above it (the tests and benchmarks run from subfolders of the build folder) and in
// the library folder it is installed to. When it cannot be loaded, WindowExtras() is null and
// WindowExtrasError() says why; the window shows that where the feature would be.
#include <QList>
#include <QColor>
#include <QPageLayout>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>

class QDialog;
class QPagedPaintDevice;
class QWidget;

// One line of readings on a chart. The object is its widget (View()): it goes with the widget, so
// whoever owns the widget (its parent) owns the chart.
class IExtraLineChart
{
public:
    virtual ~IExtraLineChart() = default;
    virtual QWidget *View() = 0;
    virtual QList<QPointF> Points() const = 0;
    virtual void SetPoints(const QList<QPointF> &aPoints) = 0;
    // On a date axis x is milliseconds since the epoch (UTC).
    virtual void SetXRange(double aLow, double aHigh) = 0;
    virtual void SetYRange(double aLow, double aHigh) = 0;
    // A time chart's axis labels (text, x) from aStart on; the labels before are removed.
    virtual void SetXLabels(double aStart, const QList<std::pair<QString, double>> &aLabels) = 0;
};

// A chart of readings by their number, the axis labelled with their times (SetXLabels); zooms by a
// dragged rectangle and unzooms on a double click.
struct TTimeChartSpec
{
    QColor Color;
    QString XTitle;
    QString YTitle;
    double YMaximum = 1; // the value axis starts at 0..YMaximum
    QString ToolTip;
};

// A titled chart of readings by date and time, in small fonts, hidden until shown.
struct TDateChartSpec
{
    QColor Color;
    QString Title;
    QString XTitle;
    QString YTitle;
    QString DateFormat;
    int LabelAngle = 0; // the date labels' angle, degrees clockwise
    double YMaximum = 1;
    int YTicks = 2; // ticks on the value axis, 0..YMaximum, labelled as whole numbers
};

// The paper a document is printed on: the whole page, this layout, under this document name.
struct TPrintPaper
{
    QPageLayout Layout;
    QString DocName;
};

// Paints every page of a document on aPrinter (its paper already set); false when it cannot.
using TPaintPages = std::function<bool(QPagedPaintDevice &aPrinter)>;

// The pages of a document on screen, on the paper of a PDF printer that never prints. The object is
// its widget (View()), owned like a chart. It opens on the top of its page, and SetCurrentPage shows
// the page from its top; so does every fitting until the user moves the view.
class IExtraPrintPreview
{
public:
    virtual ~IExtraPrintPreview() = default;
    virtual QWidget *View() = 0;
    virtual void FitToWidth() = 0;
    virtual void FitInView() = 0;
    virtual void SetZoomFactor(double aFactor) = 0;
    virtual double ZoomFactor() const = 0;
    virtual int CurrentPage() const = 0;
    virtual void SetCurrentPage(int aPage) = 0;
};

enum class TPrintResult { prCancelled, prPrinted, prFailed };

// Spoken text and sound files, as training mode uses them (training/TrainingMode.h ISpeech and
// ISoundPlayer): one at a time; aDone runs once at the end, on a stop or on an error.
class IExtraSpeech
{
public:
    virtual ~IExtraSpeech() = default;
    virtual bool Available() const = 0;
    virtual void Say(const QString &aText, std::function<void()> aDone) = 0;
    virtual void Stop() = 0;
};

class IExtraSoundPlayer
{
public:
    virtual ~IExtraSoundPlayer() = default;
    virtual bool Available() const = 0;
    virtual void Play(const QString &aFile, std::function<void()> aDone) = 0;
    virtual void Stop() = 0;
};

class IWindowExtras
{
public:
    // Raised whenever an interface above changes: a module of another version is refused.
    static constexpr int kVersion = 1;

    virtual IExtraLineChart *NewTimeChart(const TTimeChartSpec &aSpec) = 0;
    virtual IExtraLineChart *NewDateChart(const TDateChartSpec &aSpec) = 0;
    // aPaint paints the pages whenever the preview needs them; aChanged runs when the user scrolls
    // or zooms the preview.
    virtual IExtraPrintPreview *NewPrintPreview(const TPrintPaper &aPaper, TPaintPages aPaint,
                                                std::function<void()> aChanged, QWidget *aParent) = 0;
    // The print dialog ("dlgPrint", run by aRun) over a printer set to aPaper, then the pages on the
    // printer chosen, on aPaper again (the dialog may have changed it).
    virtual TPrintResult Print(const TPrintPaper &aPaper, const TPaintPages &aPaint,
                               const std::function<int(QDialog &)> &aRun, QWidget *aParent) = 0;
    virtual std::unique_ptr<IExtraSpeech> NewSpeech() = 0;
    virtual std::unique_ptr<IExtraSoundPlayer> NewSoundPlayer() = 0;

protected:
    ~IWindowExtras() = default; // the module's own, never deleted
};

// The module's file name and the function it exports: IWindowExtras *QeltWindowExtras(int aVersion),
// null when aVersion is not the module's.
inline constexpr const char *kWindowExtrasFile = "libqelt_extras.so";
inline constexpr const char *kWindowExtrasEntry = "QeltWindowExtras";

// The module, loaded on the first call from WindowExtrasFolders(); null when it cannot be loaded.
IWindowExtras *WindowExtras();
// Why WindowExtras() is null ("" while it is not).
QString WindowExtrasError();
// Where the module is looked for, in order: beside the program, the folder above it, and the library
// folder it is installed to.
QStringList WindowExtrasFolders();
// Loads the module from the first of aFolders that holds one; null, with aError saying why, when none
// does or the one found cannot be used. A module once loaded stays loaded.
IWindowExtras *LoadWindowExtras(const QStringList &aFolders, QString &aError);

// What stands where a feature of the module would be when the module cannot be loaded: a label
// "<aFeature> unavailable: <why>" (aFeature: "Charts", "Print preview" …).
QString WindowExtrasUnavailable(const QString &aFeature);
QWidget *NewWindowExtrasUnavailableLabel(const QString &aFeature);
