#pragma once
// What the conventional panels' configuration reports share: the page header, caption and value
// blocks, list sections (a heading with column heads over one line per entry), the value rules
// (dates, the account format, the comment's lines) and the peripherals section.
#include "reports/ReportDefinition.h"

#include <span>

// How a value prints.
enum : unsigned {
    cvPlain = 0,
    cvTr = 1,     // "_" → blank, then translated
    cvDate = 2,   // a stored day number as the local short date ("N/A" kept)
    cvFormat = 4, // the account format: "42" as "4/2"
};

struct TConvCaptionField
{
    const char *Caption; // a display text
    const char *Field;
    unsigned Shown = cvPlain;
};

struct TConvColumn
{
    const char *Caption; // the column's head (a display text; "" none)
    const char *Field;
    double X;
    double Width; // 0: as wide as the text
    unsigned Shown = cvPlain;
    const char *Over = nullptr; // a head printed above Caption
};

// The page header: the printed title (bold, 16 points), "Date:" (dateCaption) with the date and
// time, "Project :" with the project name (QRlblProjectName), "Panel :" with PanelName.
void AddConvPageHeader(TReportDefinition &def, const char *printedTitle, const char *dateCaption,
                       bool translateTitle);
// Sets how a value element prints.
void SetShown(TReportElement &element, unsigned shown);
// One caption (at x + 8) and value (at valueX) line per row from y down; the top of the line below.
double AddConvRows(TReportBand &band, double x, double valueX, double y, std::span<const TConvCaptionField> rows);
// A bold heading at (x, y), then one caption and value line per row below it; the top of the line
// below the block.
double AddConvBlock(TReportBand &band, double x, double valueX, double y, const char *heading,
                    std::span<const TConvCaptionField> rows);
// A list section: its header band (the headings, the column heads and a rule) and the row band over
// dataSet (once when dataSet is empty), both printing only while when holds. Returns the row band.
TReportBand &AddConvTable(TReportDefinition &def, const QString &name, const QString &dataSet,
                          std::span<const char *const> headings, std::span<const TConvColumn> columns,
                          TBandBeforePrint when = {});
// The "Peripherals" section (OnStartReport fires when it starts): "Group 1" on the "_A" fields,
// "Group 2" on the "_B" fields; withMatrix adds "DZW Matrix" (DZW3).
TReportBand &AddConvPeripherals(TReportDefinition &def, bool withMatrix);
// The comment as printed: its "&#13;&#10;" runs as line breaks, or a break after every 90 characters.
QString ConvCommentLines(const QString &comment);

// The detail band "QRBandPanelData" over the root row: "Panel Data", then "Info" and "Operation" side
// by side, "Contact", and "Comment" (its lines as ConvCommentLines gives them).
TReportBand &AddConvPanelData(TReportDefinition &def, std::span<const TConvCaptionField> info,
                              std::span<const TConvCaptionField> operation,
                              std::span<const TConvCaptionField> contact);
// A dialer block: "Dialer" and "Operation" headings, then the rows in two columns; the top of the
// line below it.
double AddConvDialerRows(TReportBand &band, double y, std::span<const TConvCaptionField> rows);
// The "Daylight Saving" block: "Adjustment", and the grid of "Start" and "End" by "Month", "Week",
// "Day" and "Hour" (fields DSTStartMonth ... DSTEndHour); hoursShown how the hours print.
double AddConvDaylightSaving(TReportBand &band, double y, unsigned hoursShown);
// An accounts section over dataSet ("Accounts", one line per account).
TReportBand &AddConvAccounts(TReportDefinition &def, const QString &name, const QString &dataSet,
                             TBandBeforePrint when = {});
