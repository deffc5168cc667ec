// Painting the pages, PDF and the save service; the other formats have their own files.
#include "reports/ReportExport.h"

#include "foundation/SafeWrite.h"
#include "foundation/StringResource.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace {

// clang-format off
constexpr TReportFileFormatInfo kFormats[] = {
    {TReportFileFormat::rffQRP, "QRP", QELT_TR_NOOP("Report Files")},
    {TReportFileFormat::rffPDF, "pdf", QELT_TR_NOOP("Adobe PDF Files")},
    {TReportFileFormat::rffRTF, "rtf", QELT_TR_NOOP("Rich Text Format")},
    {TReportFileFormat::rffXLSX, "xlsx", QELT_TR_NOOP("Microsoft Excel Workbook")},
};
// clang-format on

} // namespace

// The span views an array with static storage, so callers may keep it.
std::span<const TReportFileFormatInfo> ReportFileFormats()
{
    return kFormats;
}

// Fills go down first, then lines, then texts, so a background never covers the rules or text of
// its page. The save and restore calls give the caller back its own pen and font.
void PaintReportPage(QPainter &painter, const TReportPage &page, double dotsPerInch)
{
    // At 600 dpi the factor is 6.25, so a position of 48 units lands on dot 300.
    const double scale = dotsPerInch / kLayoutUnitsPerInch;
    const auto scaled = [scale](const QRectF &r) {
        return QRectF(r.left() * scale, r.top() * scale, r.width() * scale, r.height() * scale);
    };
    painter.save();
    for (const TPageFill &f : page.Fills)
        painter.fillRect(scaled(f.Rect), f.Color);
    for (const TPageLine &l : page.Lines) {
        painter.setPen(QPen(l.Color, l.Width * scale));
        painter.drawLine(QLineF(l.Line.p1() * scale, l.Line.p2() * scale));
    }
    for (const TPageText &t : page.Texts) {
        if (t.Text.isEmpty())
            continue;
        // Point sizes scale with the device's own resolution, as the layout's line height does.
        QFont font = t.Font.ToQFont();
        // A 10 pt font at 600 dpi becomes 83 pixels; the floor of 1 is there because Qt refuses a
        // pixel size of 0.
        font.setPixelSize(qMax(1, qRound(t.Font.PointSize / 72.0 * dotsPerInch)));
        painter.setFont(font);
        painter.setPen(t.Color);
        // TextDontClip prints a text in full even when it is wider than its rectangle, and
        // TextSingleLine treats a line break as a space, so each text must already be one line.
        painter.drawText(scaled(t.Rect), int(t.Align | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine),
                         t.Text);
    }
    painter.restore();
}

QByteArray ReportToPdf(const TReportPages &pages)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(pages.Title);
        writer.setCreator(QStringLiteral("QELT"));
        writer.setResolution(600);
        // Positions count from the paper's corner, so the writer must add no margin of its own.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter),
                                         pages.Orientation == TReportOrientation::roPortrait
                                             ? QPageLayout::Portrait
                                             : QPageLayout::Landscape,
                                         QMarginsF(0, 0, 0, 0)));
        QPainter painter(&writer);
        for (int p = 0; p < pages.PageCount(); ++p) {
            // The writer starts with its first page open, so a break is needed only before the
            // later ones.
            if (p > 0)
                writer.newPage();
            PaintReportPage(painter, pages.Pages[std::size_t(p)], writer.resolution());
        }
        // Ending the painter finishes the PDF while writer and buffer still exist; data is
        // complete only after that.
        painter.end();
    }
    return data;
}

bool SaveReportPages(const TReportPages &pages, const QString &fileName, TReportFileFormat format, QString &error)
{
    QByteArray data;
    switch (format) {
    case TReportFileFormat::rffQRP: data = ReportToQrp(pages); break;
    case TReportFileFormat::rffPDF: data = ReportToPdf(pages); break;
    case TReportFileFormat::rffRTF: data = ReportToRtf(pages); break;
    case TReportFileFormat::rffXLSX:
        // The only format here that reports a failure while it is built; returning now leaves
        // fileName untouched.
        if (!ReportToXlsx(pages, data, error))
            return false;
        break;
    }
    return SafeWriteFile(fileName, data, error);
}
