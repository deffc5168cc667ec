#pragma once
// The printed pages of a report, built once by the layout pass (ReportLayout.h): per page the shaded
// rectangles, the lines and the positioned texts (one line of text each, with its font, colour and
// alignment), and the bands printed on it. Everything the user sees renders from these pages: the
// preview, the printout, and each export (ReportExport.h). Coordinates are layout units (1/96 inch)
// from the page's top left corner.
#include "reports/ReportDefinition.h"

#include <QColor>
#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <vector>

struct TPageText
{
    QRectF Rect; // one line high; the text's width (or the element's) wide
    QString Text;
    TReportFont Font;
    QColor Color;
    Qt::Alignment Align = Qt::AlignLeft;
};

struct TPageLine
{
    QLineF Line;
    QColor Color;
    double Width = 1;
};

struct TPageFill
{
    QRectF Rect;
    QColor Color;
};

// One band as printed: its name, its texts (a range of the page's Texts, in element order), whether
// the row shading coloured it, and where it stands on the page (its top and height; the part of it
// this page holds when a band taller than a page was cut), and the level of the section this print
// opened (0: none; ReportDefinition.h).
struct TPrintedBand
{
    QString Name;
    int FirstText = 0;
    int TextCount = 0;
    bool Shaded = false;
    double Top = 0;
    double Height = 0;
    int Section = 0;
};

struct TReportPage
{
    std::vector<TPageFill> Fills;
    std::vector<TPageLine> Lines;
    std::vector<TPageText> Texts;
    std::vector<TPrintedBand> Bands;

    // The texts of one band of this page.
    QStringList BandTexts(const TPrintedBand &band) const;
    // The page's texts as printed lines: texts whose tops are level make one line, lines from the top
    // of the page down, each line's texts from left to right (indexes into Texts).
    std::vector<std::vector<int>> TextLines() const;
};

struct TReportPages
{
    QString Title; // the report's title as printed (translated)
    TReportOrientation Orientation = TReportOrientation::roPortrait;
    QSizeF PageSize;
    double Margin = 0;
    std::vector<TReportPage> Pages;

    int PageCount() const { return int(Pages.size()); }
    // The band dump, the report's text form for tests and review: "--- page N ---" before each page,
    // then one line per printed band: its name, ":" and its texts joined by " | " ("*" after the name
    // of a shaded band).
    QString Dump() const;
};
