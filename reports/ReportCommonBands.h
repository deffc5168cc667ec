#pragma once
// Bands and elements most reports share: the report's title with "Date:" and the current date and
// time at the right, and a page footer with a rule and "Page:" and the page number.
#include "reports/ReportDefinition.h"

// Into band: the title (16 points, bold, named QRlblTitle) at the top left, "Date:" and the date and
// time at dateY, right of the middle of the body.
void AddTitleAndDate(TReportBand &band, double bodyWidth, double dateY);
// The report's page footer "QRBandPageFooter": a rule, then "Page:" and the page number at the right.
TReportBand &AddPageNumberFooter(TReportDefinition &definition);
// A detail band over a data set of lines that prints only on the lines whose field "Kind" is kind
// (the difference reports: one band per kind of line).
TReportBand &AddLineKindBand(TReportDefinition &definition, const QString &dataSet, const char *kind,
                             const QString &name, double height);
