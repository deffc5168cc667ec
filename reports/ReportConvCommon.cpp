/*
 * Builds the bands shared by a family of panel reports, mostly from tables of captions and field
 * names. Layout runs from top to bottom: the block and row helpers take a y, place their elements
 * and return the y below them, which the caller uses to place the next block or to set the band's
 * height. AddConvBlock puts a heading above AddConvRows, and SetShown adds the conversion a field
 * needs when it is printed.
 */
#include "reports/ReportConvCommon.h"

#include "foundation/QELTGlobalConvert.h"
#include "foundation/StringResource.h"
#include "reports/ReportCommonBands.h"
#include "reports/ReportProjectForm.h"

namespace {

constexpr double kLine = 17;
constexpr int kCommentWidth = 90;

QString Text(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

void AddConvPageHeader(TReportDefinition &def, const char *printedTitle, const char *dateCaption,
                       bool translateTitle)
{
    const double width = def.BodyWidth();
    TReportBand &header = def.AddBand(TBandKind::bkPageHeader, QStringLiteral("QRBandPageHeader"), 80);
    TReportElement &title =
        header.Label(0, 4, Text(printedTitle)).Bold().Size(16).Named(QStringLiteral("QRlblTitle"));
    // The hook puts the source text back at print time, so a translated title does not reach the
    // page. It holds its own copy of the text, as it runs after this function has returned.
    if (!translateTitle) // printed as it stands
        title.Printed([text = Text(printedTitle)](TReportPrintContext &, QString &value) { value = text; });
    header.Label(width - 200, 8, Text(dateCaption)).Bold();
    header.System(width - 150, 8, TSystemData::sdDateTime);
    header.Label(0, 38, QStringLiteral(QELT_TR_NOOP("Project :"))).Bold();
    header.Label(80, 38, QString()).Named(QStringLiteral("QRlblProjectName"));
    header.Label(0, 56, QStringLiteral(QELT_TR_NOOP("Panel :"))).Bold();
    header.Field(80, 56, QStringLiteral("PanelName")).Named(QStringLiteral("QRDBTextPanelName"));
    header.Line(0, 76, width, 76);
}

// The bits of shown are tested one by one, so translation can be combined with a conversion. The
// conversions change only the printed value, not the data set.
void SetShown(TReportElement &element, unsigned shown)
{
    if (shown & cvTr)
        element.Translated();
    if (shown & cvDate)
        element.Printed([](TReportPrintContext &, QString &value) { value = DateTextToLocal(value); });
    if (shown & cvFormat)
        element.Printed([](TReportPrintContext &, QString &value) {
            // Only the exact text "42" is rewritten, to "4/2"; other values print as they are.
            if (value == QLatin1String("42"))
                value = QStringLiteral("4/2");
        });
}

// Places the heading at y and the rows from y + 19, and returns the y below the last row. With y =
// 34 and seven rows, the rows start at 53 and the result is 53 + 7 * 17 = 172.
double AddConvBlock(TReportBand &band, double x, double valueX, double y, const char *heading,
                    std::span<const TConvCaptionField> rows)
{
    band.Label(x, y, Text(heading)).Bold();
    return AddConvRows(band, x, valueX, y + kLine + 2, rows);
}

// Returns y unchanged when rows is empty. Captions are indented by 8 units and values are not.
// Element names are built from the field name, so showing a field twice in one report gives two
// elements the same name.
double AddConvRows(TReportBand &band, double x, double valueX, double y, std::span<const TConvCaptionField> rows)
{
    for (const TConvCaptionField &row : rows) {
        band.Label(x + 8, y, Text(row.Caption)).Named(QStringLiteral("QRLabel") + Text(row.Field));
        SetShown(band.Field(valueX, y, Text(row.Field)).Named(QStringLiteral("QRDBText") + Text(row.Field)),
                 row.Shown);
        y += kLine;
    }
    return y;
}

TReportBand &AddConvTable(TReportDefinition &def, const QString &name, const QString &dataSet,
                          std::span<const char *const> headings, std::span<const TConvColumn> columns,
                          TBandBeforePrint when)
{
    const double width = def.BodyWidth();
    // Created with height 0; the real height is set further down, once the headings and caption
    // lines have been placed.
    TReportBand &header = def.AddBand(TBandKind::bkHeader, name + QStringLiteral("Header"), 0);
    header.Master = name;
    // Copied here and moved into the row band later, so the header and its rows follow the same
    // condition. Moving it here already would leave the rows without one.
    header.BeforePrint = when;
    double y = 8;
    for (std::size_t i = 0; i < headings.size(); ++i) {
        // The first heading is larger and takes 22 units, each further one 20, so two headings
        // bring y from 8 to 50.
        header.Label(0, y, Text(headings[i])).Bold().Size(i == 0 ? 12 : 11);
        y += i == 0 ? 22 : 20;
    }
    bool over = false;
    // One column with an upper caption is enough to make the caption area two lines high. The
    // ordinary captions of all columns then go on the lower line, so that they stay level.
    for (const TConvColumn &column : columns)
        over = over || column.Over;
    for (const TConvColumn &column : columns) {
        if (column.Over)
            header.Label(column.X, y, Text(column.Over)).Bold().Size(9);
        // Caption must point to a string, which may be empty for a column without a caption; Over
        // may be null.
        if (*column.Caption)
            header.Label(column.X, over ? y + kLine : y, Text(column.Caption)).Bold().Size(9);
    }
    y += over ? 2 * kLine : kLine;
    header.Line(0, y + 1, width, y + 1);
    header.Height = y + 4;

    TReportBand &rows = def.AddBand(TBandKind::bkSubDetail, name, kLine + 1);
    rows.DataSet = dataSet;
    // The last use of when, so it can be moved.
    rows.BeforePrint = std::move(when);
    for (const TConvColumn &column : columns) {
        TReportElement &field =
            rows.Field(column.X, 1, Text(column.Field)).Named(QStringLiteral("QRDBText") + Text(column.Field));
        if (column.Width > 0)
            field.Wrapped(column.Width);
        SetShown(field, column.Shown);
    }
    return rows;
}

TReportBand &AddConvPeripherals(TReportDefinition &def, bool withMatrix)
{
    // clang-format off
    static constexpr TConvCaptionField kGroup1[] = {
        {QELT_TR_NOOP("DZK"), "DZK_A", cvTr}, {QELT_TR_NOOP("DZQ (Zone 1 - 5)"), "DZQ1_A", cvTr},
        {QELT_TR_NOOP("DZQ (zone 6 - 10)"), "DZQ2_A", cvTr}, {QELT_TR_NOOP("DZW (zone 1 - 5)"), "DZW1_A", cvTr},
        {QELT_TR_NOOP("DZW (zone 6 - 10)"), "DZW2_A", cvTr}, {QELT_TR_NOOP("DZW Matrix"), "DZW3_A", cvTr},
        {QELT_TR_NOOP("DZW Common"), "DZW4_A", cvTr},
    };
    static constexpr TConvCaptionField kGroup2[] = {
        {QELT_TR_NOOP("DZK"), "DZK_B", cvTr}, {QELT_TR_NOOP("DZQ (Zone 1 - 5)"), "DZQ1_B", cvTr},
        {QELT_TR_NOOP("DZQ (zone 6 - 10)"), "DZQ2_B", cvTr}, {QELT_TR_NOOP("DZW (zone 1 - 5)"), "DZW1_B", cvTr},
        {QELT_TR_NOOP("DZW (zone 6 - 10)"), "DZW2_B", cvTr}, {QELT_TR_NOOP("DZW Matrix"), "DZW3_B", cvTr},
        {QELT_TR_NOOP("DZW Common"), "DZW4_B", cvTr},
    };
    // clang-format on
    TReportBand &band = def.AddBand(TBandKind::bkSubDetail, QStringLiteral("QRSubDetailPeripherals"), 0);
    band.Label(0, 8, QStringLiteral(QELT_TR_NOOP("Peripherals"))).Bold().Size(12);
    // Filters by the caption's source text, so a change to "DZW Matrix" in the tables above must
    // be repeated here. Rows are placed after filtering, so those below a dropped row move up and
    // leave no gap.
    const auto group = [withMatrix](std::span<const TConvCaptionField> rows) {
        std::vector<TConvCaptionField> kept;
        for (const TConvCaptionField &row : rows)
            if (withMatrix || QLatin1String(row.Caption) != QLatin1String("DZW Matrix"))
                kept.push_back(row);
        return kept;
    };
    const std::vector<TConvCaptionField> rows1 = group(kGroup1);
    const std::vector<TConvCaptionField> rows2 = group(kGroup2);
    const double y1 = AddConvBlock(band, 0, 180, 34, QELT_TR_NOOP("Group 1"), rows1);
    const double y2 = AddConvBlock(band, 370, 550, 34, QELT_TR_NOOP("Group 2"), rows2);
    // The taller group decides the height: 172 + 6 = 178 with the matrix rows, and 155 + 6 = 161
    // without them.
    band.Height = std::max(y1, y2) + 6;
    // StartBand refers to the band by name, so the two settings belong together.
    def.StartReport = TStartReport::srBand;
    def.StartBand = band.Name;
    return band;
}

QString ConvCommentLines(const QString &comment)
{
    return ProjectCommentLines(comment, kCommentWidth);
}

TReportBand &AddConvPanelData(TReportDefinition &def, std::span<const TConvCaptionField> info,
                              std::span<const TConvCaptionField> operation,
                              std::span<const TConvCaptionField> contact)
{
    TReportBand &band = def.AddBand(TBandKind::bkDetail, QStringLiteral("QRBandPanelData"), 0);
    band.Label(0, 8, QStringLiteral(QELT_TR_NOOP("Panel Data"))).Bold().Size(12);
    const double infoBottom = AddConvBlock(band, 0, 130, 34, QELT_TR_NOOP("Info"), info);
    const double operationBottom = AddConvBlock(band, 370, 520, 34, QELT_TR_NOOP("Operation"), operation);
    // Contact starts below the longer of the two blocks above it, which stand side by side, so it
    // overlaps neither.
    double y =
        AddConvBlock(band, 0, 130, std::max(infoBottom, operationBottom) + 8, QELT_TR_NOOP("Contact"), contact);
    band.Label(0, y + 8, QStringLiteral(QELT_TR_NOOP("Comment"))).Bold();
    band.Field(8, y + 8 + kLine + 2, QStringLiteral("Comment"))
        .Named(QStringLiteral("QRDBTextComment"))
        .Printed([](TReportPrintContext &, QString &value) { value = ConvCommentLines(value); });
    // The comment's caption is at y + 8 and its text at y + 27, so a height of y + 50 leaves 23
    // units for the text.
    band.Height = y + 8 + 2 * kLine + 8;
    return band;
}

double AddConvDialerRows(TReportBand &band, double y, std::span<const TConvCaptionField> rows)
{
    band.Label(0, y, QStringLiteral(QELT_TR_NOOP("Dialer"))).Bold().Size(12);
    // Rounds up, so an odd row goes to the left column: seven rows are split into four and three.
    // With no rows, both halves are empty.
    const std::size_t half = (rows.size() + 1) / 2;
    const double left = AddConvBlock(band, 0, 200, y + 24, QELT_TR_NOOP("Operation"), rows.first(half));
    // The right column has no heading of its own. It starts at y + 43, the height at which
    // AddConvBlock places the first row of the left column.
    double right = y + 24 + kLine + 2;
    for (const TConvCaptionField &row : rows.subspan(half)) {
        band.Label(378, right, Text(row.Caption)).Named(QStringLiteral("QRLabel") + Text(row.Field));
        SetShown(band.Field(570, right, Text(row.Field)).Named(QStringLiteral("QRDBText") + Text(row.Field)),
                 row.Shown);
        right += kLine;
    }
    return std::max(left, right);
}

double AddConvDaylightSaving(TReportBand &band, double y, unsigned hoursShown)
{
    static constexpr TConvCaptionField kAdjustment[] = {{QELT_TR_NOOP("Adjustment"), "DSTAdjustment"}};
    // From here on y is the bottom of the adjustment block, 8 + 19 + 17 = 44 units below the value
    // passed in, and the grid is placed from there.
    y = AddConvBlock(band, 0, 200, y + 8, QELT_TR_NOOP("Daylight Saving"), kAdjustment);
    constexpr double kColumns[] = {100, 250, 400, 550};
    const char *const heads[] = {QELT_TR_NOOP("Month"), QELT_TR_NOOP("Week"), QELT_TR_NOOP("Day"),
                                 QELT_TR_NOOP("Hour")};
    for (int c = 0; c < 4; ++c)
        band.Label(kColumns[c], y + 2, Text(heads[c])).Bold();
    // Pieces of field names, kept apart from the captions above although the words are the same:
    // captions can be translated, field names must not be.
    const char *const parts[] = {"Month", "Week", "Day", "Hour"};
    const char *const ends[] = {"Start", "End"};
    for (int r = 0; r < 2; ++r) {
        // The first line of the grid holds the column captions, so Start is one line below it and
        // End two.
        const double rowY = y + 2 + (r + 1) * kLine;
        band.Label(8, rowY, Text(r == 0 ? QELT_TR_NOOP("Start") : QELT_TR_NOOP("End")));
        // Field names are put together from both indexes: r = 0, c = 0 gives "DSTStartMonth" and r
        // = 1, c = 3 gives "DSTEndHour". Only the hour column uses the caller's flags; the other
        // three are translated.
        for (int c = 0; c < 4; ++c)
            SetShown(band.Field(kColumns[c], rowY, QStringLiteral("DST%1%2").arg(Text(ends[r]), Text(parts[c]))),
                     c == 3 ? hoursShown : cvTr);
    }
    // Three lines: the captions, Start and End.
    return y + 2 + 3 * kLine;
}

TReportBand &AddConvAccounts(TReportDefinition &def, const QString &name, const QString &dataSet,
                             TBandBeforePrint when)
{
    // clang-format off
    static constexpr TConvColumn kColumns[] = {
        {QELT_TR_NOOP("#"), "Number", 0, 28}, {QELT_TR_NOOP("Format"), "Format", 32, 60, cvFormat},
        {QELT_TR_NOOP("Code"), "AccountCode", 96, 60, cvPlain, QELT_TR_NOOP("Account")},
        {QELT_TR_NOOP("Phone Number 1"), "PrimaryPhone", 160, 135}, {QELT_TR_NOOP("Phone Number 2"), "SecondaryPhone", 300, 135},
        {QELT_TR_NOOP("Retry Count"), "RetryCount", 440, 85}, {QELT_TR_NOOP("Retry Time"), "RetryTime", 532, 85},
        {QELT_TR_NOOP("Restore"), "EventRestore", 625, 90, cvTr, QELT_TR_NOOP("Event")},
    };
    // clang-format on
    static constexpr const char *kHeadings[] = {QELT_TR_NOOP("Accounts")};
    // The upper captions "Account" and "Event" make the header two lines high, so y goes from 8 to
    // 30 after the heading and to 64 after the captions, for a band height of 68.
    return AddConvTable(def, name, dataSet, kHeadings, kColumns, std::move(when));
}
