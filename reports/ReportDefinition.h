#pragma once
// A report declared as data: its page, its bands and, in each band, the captions, data fields, lines
// and shapes at their positions. The layout pass (ReportLayout.h) runs a definition over the data
// sets of a report (ReportDataSets.h) and builds the printed pages once; preview, printing and every
// export render those pages. A report form (BandReport.h) holds one definition.
//
// Positions and sizes are layout units of 1/96 inch, measured from the band's top left corner, which
// sits on the page's left margin. Letter paper is 816 × 1056 units upright.
//
// Bands, by kind:
//   bkPageHeader   at the top of every page (the first one too)
//   bkTitle        once, on the first page, below the page header
//   bkColumnHeader on every page, below the page header (and the title)
//   bkDetail       once for each row of the report's own data set (TReportDefinition::DataSet), or once
//                  when the report has none; then the sub-details whose master is the report
//   bkSubDetail    under its Master (a detail or sub-detail band's name, or "" for the report): once for
//                  each row of its DataSet, or once for each pass of its master when it names none.
//                  After each of its own passes come the sub-details whose master it is.
//   bkHeader       before the rows of its Master (a data band), once for each of that band's passes,
//                  also when there are no rows: column captions above rows
//   bkFooter       after the rows of its Master, likewise
//   bkGroupHeader  before a row of its Master whose GroupKey differs from the row before it (and
//                  before the first row)
//   bkGroupFooter  after the last row of such a group
//   bkChild        right after each print of its Master band (a continuation of it)
//   bkSummary      once, after everything else (the closing band)
//   bkPageFooter   at the bottom of every page (the last one too)
//   bkContinued    at the top of every page a section goes on to, below the page and column headers:
//                  Master a header band (printed there in place of that header, "Detectors
//                  (continued)") or a data band whose current row's sub-details go on ("Zone 3
//                  (continued)"); never printed in the walk itself
//
// Page breaks keep a report readable:
//   - A heading stays with the band after it: when the two do not both fit below the last band, the
//     heading goes to the next page with it (unless together they would not fit an empty page
//     either). Headings are headers, group headers, data bands that head sub-detail bands, and the
//     bands marked KeepWithNext. A band and its child bands likewise stay together.
//   - A data band's header repeats at the top of every page its rows go on to (or its bkContinued
//     band does), and so does the bkContinued band of a data band whose row's sub-details go on;
//     enclosing sections first. The rows go on while the data band is printing them: its footer and
//     what comes after it start no repetition.
//
//   - A band of rules only (no text: a section's closing rule) never starts a page: where it does not
//     fit below the last band, it is drawn there all the same, over the margin above the page footer.
//     Where its rule would lie closer than a line of text to a rule the page footer opens with (one
//     at least as long), the footer's rule closes the page alone: the band keeps its place, without
//     that line, so the foot of a page never shows a doubled rule.
//   - A header repeated at the top of a page, where it has no bkContinued band of its own, carries
//     "(continued)" after its first line (or on a line of its own above it when the line is full).
//
// Sections of rows worked out in code (a report whose detail bands each print the rows of one kind,
// ReportRowTable.h): a band with a Section level opens a section of that level (1 the outermost) each
// time it prints (OpensSection, when set, decides each time), which ends the open sections of its
// level and deeper. While a section is open, every page it goes on to repeats its bkContinued band
// (Master: the band that opened it) below the page and column headers, the outer section's first;
// that band is built from the row that opened the section. A band with EndsSection ends the open
// sections of that level and deeper (kInnermostSection: only the innermost one) when it prints.
//
// A band whose BeforePrint returns false is not printed; the bands that depend on it still run: a
// suppressed data band's sub-details print for each of its rows all the same, its child bands do not.
// A data band over a data set with no rows prints none, while its header and footer still print.
//
// A band stretches to hold its elements: an element whose text holds line breaks (a field's value, a
// print handler's result) prints one line under the other.
#include <QColor>
#include <QDateTime>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <deque>
#include <functional>
#include <span>
#include <vector>

class QFont;
class TClientDataSet;
struct TReportBand;
struct TReportElement;

inline constexpr double kLayoutUnitsPerInch = 96.0;

enum class TReportOrientation { roPortrait, roLandscape };

struct TReportFont
{
    QString Family = QStringLiteral("Arial");
    double PointSize = 10;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;

    // The height of one printed line in layout units: 1.25 × the font's height at 96 dpi. Fixed from
    // the size, so page breaks never depend on the fonts a machine has.
    double LineHeight() const { return PointSize * kLayoutUnitsPerInch / 72.0 * 1.25; }
    QFont ToQFont() const;
    // The width of text in this font, in layout units.
    double TextWidth(const QString &text) const;
    bool operator==(const TReportFont &) const = default;
};

// What a print handler and a band's BeforePrint can see and change while the report is laid out.
class TReportPrintContext
{
public:
    virtual ~TReportPrintContext() = default;
    // The data set of that name (its current row is the row being printed). Raises EQeltError for a
    // name the report does not hold.
    virtual TClientDataSet &DataSet(const QString &name) = 0;
    // 1 on the first page.
    virtual int PageNumber() const = 0;
    virtual const TReportBand &Band() const = 0;
    // The clock of the report (the date on its pages).
    virtual QDateTime Now() const = 0;
    // The row-shading count: rows printed by shaded bands since the report started or since the last
    // ResetShading; the first shaded row is 1.
    virtual int ShadeCount() const = 0;
    virtual void ResetShading() = 0;
};

// A field's print handler: may rewrite the text about to be printed.
using TFieldPrintHandler = std::function<void(TReportPrintContext &Context, QString &Value)>;
// A band's before-print handler: false suppresses the band this time.
using TBandBeforePrint = std::function<bool(TReportPrintContext &Context)>;

enum class TElementKind {
    ekLabel,  // a caption: Text, translated when printed
    ekField,  // a data field: Text is the field's name in DataSet (the band's data set when empty)
    ekSystem, // a value of the run: System
    ekLine,   // a line from (left, top) to (right, bottom) of Rect
    ekShape,  // a rectangle filled with Color
};

enum class TSystemData { sdDate, sdTime, sdDateTime, sdPageNumber, sdReportTitle };

struct TReportElement
{
    TElementKind Kind = TElementKind::ekLabel;
    QString Name; // the component's name, for the reader of the dump and the hooks
    QRectF Rect;  // in the band; a text's width 0 means as wide as its text
    QString Text;
    QString DataSet;
    TSystemData System = TSystemData::sdDate;
    TReportFont Font;
    QColor Color = QColor(Qt::black);
    // A text's background, filled behind it (its width, or its text's, by its lines); none when
    // invalid. A band's BeforePrint may set it for the print that follows.
    QColor Background;
    Qt::Alignment Align = Qt::AlignLeft;
    bool Translate = false; // a field's value: "_" becomes a blank, then the value is translated
    bool WordWrap = false;  // a text also breaks where it would pass the element's width
    TFieldPrintHandler OnPrint;

    // Fluent settings, so a definition reads as a list.
    TReportElement &Named(const QString &name);
    TReportElement &Bold(bool on = true);
    TReportElement &Size(double pointSize);
    TReportElement &Colored(const QColor &color);
    TReportElement &Filled(const QColor &background);
    TReportElement &Width(double width);
    TReportElement &AlignRight(double width);
    TReportElement &Centered(double width);
    TReportElement &Translated(bool on = true);
    TReportElement &Wrapped(double width);
    TReportElement &Printed(TFieldPrintHandler handler);
};

enum class TBandKind {
    bkPageHeader,
    bkTitle,
    bkColumnHeader,
    bkDetail,
    bkSubDetail,
    bkHeader,
    bkFooter,
    bkGroupHeader,
    bkGroupFooter,
    bkChild,
    bkSummary,
    bkPageFooter,
    bkContinued,
};

// EndsSection: only the innermost open section.
inline constexpr int kInnermostSection = -1;

struct TReportBand
{
    TBandKind Kind = TBandKind::bkSubDetail;
    QString Name;
    double Height = 0;
    QString Master;  // see the kinds above
    QString DataSet; // the rows of a sub-detail
    bool Shaded = false;
    // Each print starts on a new page, unless nothing has been placed below the page's headers yet.
    bool ForceNewPage = false;
    // A heading of what follows it (a section's title, an entry's name): never the last band of a
    // page (see above; headers, group headers and data bands over sub-details are headings anyway).
    bool KeepWithNext = false;
    // The level of the section each print of the band opens (0: none; see above), and the print
    // that opens one when not every print does.
    int Section = 0;
    std::function<bool(TReportPrintContext &)> OpensSection;
    // The level of the open sections each print of the band ends, with the deeper ones (0: none).
    int EndsSection = 0;
    std::function<QString(TReportPrintContext &)> GroupKey;
    TBandBeforePrint BeforePrint;
    std::vector<TReportElement> Elements;

    // Adders: each returns the new element for its fluent settings.
    TReportElement &Label(double x, double y, const QString &caption);
    TReportElement &Field(double x, double y, const QString &field, const QString &dataSet = {});
    TReportElement &System(double x, double y, TSystemData what);
    TReportElement &Line(double x1, double y1, double x2, double y2);
    TReportElement &Shape(const QRectF &rect, const QColor &color);
    // A block of caption and value lines, one pair a line from y down by step: the caption at
    // captionX (named "QRLabel" + field), the field at valueX (named "QRDBText" + field). Returns the
    // top of the line below the block.
    struct TCaptionField
    {
        const char *Caption; // a display text
        const char *Field;
    };
    double CaptionFields(double captionX, double valueX, double y, double step,
                         std::span<const TCaptionField> rows, const QString &dataSet = {});
    // The element of that Name, or nullptr.
    TReportElement *Find(const QString &name);
};

// Where the report's OnStartReport fires.
enum class TStartReport {
    srRunStart,  // once, when the layout starts (the default)
    srBand,      // the first time the band StartBand prints
    srEveryPage, // at every page header
};

struct TReportDefinition
{
    QString Title; // the report's name: preview caption, document title (translated)
    TReportOrientation Orientation = TReportOrientation::roPortrait;
    double Margin = 48; // on every side
    QString DataSet;    // the rows of the detail bands; empty: one pass
    TStartReport StartReport = TStartReport::srRunStart;
    QString StartBand;
    // Runs when the layout starts, before anything is placed: the report may adjust its own bands
    // (widths measured from translated captions, positions that follow them).
    std::function<void(TReportDefinition &)> BeforePrint;
    std::deque<TReportBand> Bands; // a deque: references from AddBand stay valid

    TReportBand &AddBand(TBandKind kind, const QString &name, double height);
    TReportBand *FindBand(const QString &name);
    const TReportBand *FindBand(const QString &name) const;
    // The element of that name in any band, or nullptr.
    TReportElement *FindElement(const QString &name);

    // Letter paper in layout units, upright or across.
    QSizeF PageSize() const;
    // The width between the margins.
    double BodyWidth() const { return PageSize().width() - 2 * Margin; }
};
