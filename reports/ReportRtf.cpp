// The pages as Rich Text: a font and a colour table, then page by page one paragraph per printed
// line, each text at a tab stop of its own position (right-aligned and centred texts at right and
// centre stops), bold, italic, underline and colour as runs, and a page break between pages.
// Positions: 15 twips per layout unit (1/96 inch), measured from the left margin.
#include "reports/ReportExport.h"

#include <QList>

#include <cmath>

namespace {

constexpr int kTwipsPerUnit = 15;

int Twips(double units)
{
    return int(std::lround(units * kTwipsPerUnit));
}

// Text in RTF: \, { and } escaped; Latin-1 letters as \'hh; anything beyond as \uN? (N the UTF-16
// code unit as a signed 16-bit number); control characters dropped.
QByteArray Escape(const QString &text)
{
    QByteArray out;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u >= 0x20 && u < 0x7F) {
            out += char(u);
        } else if (u >= 0xA0 && u <= 0xFF) {
            out += "\\'" + QByteArray::number(u, 16).rightJustified(2, '0');
        } else if (u >= 0x80 && u != 0x7F) {
            out += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
    return out;
}

struct TTables
{
    QStringList Fonts;
    QList<QColor> Colors; // \cf1 is the first; \cf0 the reader's default

    int Font(const QString &family)
    {
        if (!Fonts.contains(family))
            Fonts << family;
        return int(Fonts.indexOf(family));
    }
    int Color(const QColor &color)
    {
        const QColor rgb = color.toRgb();
        if (!Colors.contains(rgb))
            Colors << rgb;
        return int(Colors.indexOf(rgb)) + 1;
    }
};

QByteArray Line(const TReportPage &page, const std::vector<int> &line, double margin, TTables &tables)
{
    QByteArray stops;
    QByteArray runs;
    for (int index : line) {
        const TPageText &t = page.Texts[std::size_t(index)];
        const double left = t.Rect.left() - margin;
        if (t.Align & Qt::AlignRight)
            stops += "\\tqr\\tx" + QByteArray::number(Twips(t.Rect.right() - margin));
        else if (t.Align & Qt::AlignHCenter)
            stops += "\\tqc\\tx" + QByteArray::number(Twips(t.Rect.center().x() - margin));
        else if (Twips(left) > 0)
            stops += "\\tx" + QByteArray::number(Twips(left));
        const bool tab = (t.Align & (Qt::AlignRight | Qt::AlignHCenter)) || Twips(left) > 0;
        if (tab)
            runs += "\\tab";
        runs += "{\\f" + QByteArray::number(tables.Font(t.Font.Family)) + "\\fs"
                + QByteArray::number(int(std::lround(t.Font.PointSize * 2)));
        if (t.Font.Bold)
            runs += "\\b";
        if (t.Font.Italic)
            runs += "\\i";
        if (t.Font.Underline)
            runs += "\\ul";
        runs += "\\cf" + QByteArray::number(tables.Color(t.Color)) + ' ' + Escape(t.Text) + '}';
    }
    return "\\pard\\plain" + stops + ' ' + runs + "\\par\n";
}

} // namespace

QByteArray ReportToRtf(const TReportPages &pages)
{
    TTables tables;
    QByteArray body;
    for (int p = 0; p < pages.PageCount(); ++p) {
        const TReportPage &page = pages.Pages[std::size_t(p)];
        if (p > 0)
            body += "\\page\n";
        for (const std::vector<int> &line : page.TextLines())
            body += Line(page, line, pages.Margin, tables);
    }

    QByteArray out = "{\\rtf1\\ansi\\deff0\n{\\fonttbl";
    if (tables.Fonts.isEmpty())
        tables.Fonts << QStringLiteral("Arial");
    for (int i = 0; i < tables.Fonts.size(); ++i)
        out += "{\\f" + QByteArray::number(i) + "\\fswiss " + Escape(tables.Fonts[i]) + ";}";
    out += "}\n{\\colortbl;";
    for (const QColor &c : tables.Colors)
        out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue"
               + QByteArray::number(c.blue()) + ';';
    out += "}\n";
    const QSizeF paper = pages.PageSize;
    out += "\\paperw" + QByteArray::number(Twips(paper.width())) + "\\paperh"
           + QByteArray::number(Twips(paper.height()));
    const QByteArray margin = QByteArray::number(Twips(pages.Margin));
    out += "\\margl" + margin + "\\margr" + margin + "\\margt" + margin + "\\margb" + margin;
    if (pages.Orientation == TReportOrientation::roLandscape)
        out += "\\landscape";
    out += '\n' + body + "}\n";
    return out;
}
