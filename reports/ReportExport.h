#pragma once
// The report layer's export service: the printed pages (ReportPages.h) rendered to a painter (preview,
// printer, PDF) and written as files in the formats the preview's save offers, its own first:
//
//   ".QRP"  the pages themselves, serialised and versioned (nothing in the program reads it back)
//   ".pdf"  "Adobe PDF Files": one PDF page per page, through QPdfWriter
//   ".rtf"  "Rich Text Format": one paragraph per printed line, tab stops at the texts' positions,
//           bold and colour runs, a page break between pages
//   ".xlsx" "Microsoft Excel Workbook": one sheet, one row per printed line, one cell per text
//
// Every file is built whole in memory and written through SafeWriteFile.
#include "reports/ReportPages.h"

#include <QByteArray>
#include <QString>

#include <span>

class QPainter;

enum class TReportFileFormat { rffQRP, rffPDF, rffRTF, rffXLSX };

struct TReportFileFormatInfo
{
    TReportFileFormat Format;
    const char *Extension;   // without the dot
    const char *Description; // the save dialog's text, translated when shown
};

// The formats in the order the save dialog offers them; the first is the default.
std::span<const TReportFileFormatInfo> ReportFileFormats();

// Draws one page with painter, whose device has dotsPerInch (layout units are scaled to it; the
// page's top left corner is the device's origin).
void PaintReportPage(QPainter &painter, const TReportPage &page, double dotsPerInch);

// The file contents of each format. ReportToXlsx returns false with error when libxlsxwriter fails.
QByteArray ReportToPdf(const TReportPages &pages);
QByteArray ReportToRtf(const TReportPages &pages);
QByteArray ReportToQrp(const TReportPages &pages);
bool ReportToXlsx(const TReportPages &pages, QByteArray &data, QString &error);

// Writes the pages to fileName in format. False with a readable error when the content cannot be
// made or the file cannot be written (an existing file is then unchanged).
bool SaveReportPages(const TReportPages &pages, const QString &fileName, TReportFileFormat format, QString &error);
