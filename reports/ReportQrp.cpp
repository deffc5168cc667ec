// The layer's own page file (".QRP"): the printed pages serialised with QDataStream (Qt 6.0 stream
// format, big-endian), after the magic "QELT-QRP" and a format version, so that a later reader can
// tell the layouts apart. Nothing in the program reads it back.
//
// Version 1: title, orientation (0 upright, 1 across), page size, margin, page count; per page the
// fills (rectangle, colour), lines (line, colour, width), texts (rectangle, text, font family, point
// size, bold, italic, underline, colour, alignment) and bands (name, first text, text count, shaded).
#include "reports/ReportExport.h"

#include <QDataStream>
#include <QIODevice>

namespace {

constexpr quint16 kQrpVersion = 1;

} // namespace

QByteArray ReportToQrp(const TReportPages &pages)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out.writeRawData("QELT-QRP", 8);
    out << kQrpVersion << pages.Title << qint32(pages.Orientation == TReportOrientation::roLandscape ? 1 : 0)
        << pages.PageSize << pages.Margin << qint32(pages.PageCount());
    for (const TReportPage &page : pages.Pages) {
        out << qint32(page.Fills.size());
        for (const TPageFill &f : page.Fills)
            out << f.Rect << f.Color;
        out << qint32(page.Lines.size());
        for (const TPageLine &l : page.Lines)
            out << l.Line << l.Color << l.Width;
        out << qint32(page.Texts.size());
        for (const TPageText &t : page.Texts)
            out << t.Rect << t.Text << t.Font.Family << t.Font.PointSize << t.Font.Bold << t.Font.Italic
                << t.Font.Underline << t.Color << qint32(t.Align);
        out << qint32(page.Bands.size());
        for (const TPrintedBand &b : page.Bands)
            out << b.Name << qint32(b.FirstText) << qint32(b.TextCount) << b.Shaded;
    }
    return data;
}
