#pragma once
// The layout pass: runs a report definition over its data sets and builds the printed pages. It walks
// the bands as ReportDefinition.h describes them, asks each band's BeforePrint, runs the print handlers
// of its fields, translates captions and the fields marked for it, shades rows, stretches bands to
// their text, and breaks pages: a band that does not fit below the last one starts a new page (after
// the page footer of the old one and the page and column headers of the new one, then the headers of
// the sections that go on); a heading goes with the band after it and a band with its child bands
// (ReportDefinition.h); a band taller than a whole page is cut between its lines.
//
// Captions are translated with TranslateText; a field marked Translated prints its value with every
// "_" replaced by a blank, then translated (an unknown text comes back unchanged). Row shading: a
// band marked Shaded counts its printed rows; the first and every second one get the palette's
// button-face colour behind them, the others stay white.
#include "reports/ReportDefinition.h"
#include "reports/ReportPages.h"

#include <functional>

class TReportData;

// "_" → blank, then TranslateText: the print-time translation of report data.
QString OnTranslate(const QString &value);
// "(continued)" in the user's language: what a heading repeated on the next page adds.
QString ContinuedText();

struct TReportLayoutOptions
{
    // The date and time the pages show.
    QDateTime Now;
    // Fired where the definition's StartReport says (may run any number of times).
    std::function<void()> OnStartReport;
    // The colour of shaded rows; the palette's button face when invalid.
    QColor ShadeColor;
};

// Lays out definition over data (its data sets are moved while it runs). Raises EQeltError when a
// band names a data set or field the data does not hold, or a handler raises.
TReportPages LayoutReport(TReportDefinition &definition, TReportData &data, const TReportLayoutOptions &options);
