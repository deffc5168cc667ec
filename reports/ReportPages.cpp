/*
 * Turns finished pages back into text without changing them, either band by band in the order of
 * printing or regrouped by position on the page.
 */
#include "reports/ReportPages.h"

#include <algorithm>
#include <cmath>

QStringList TReportPage::BandTexts(const TPrintedBand &band) const
{
    QStringList texts;
    // The second test ends the loop at the last text should the band's range reach past it.
    for (int i = band.FirstText; i < band.FirstText + band.TextCount && i < int(Texts.size()); ++i)
        texts << Texts[std::size_t(i)].Text;
    return texts;
}

std::vector<std::vector<int>> TReportPage::TextLines() const
{
    std::vector<int> order(Texts.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    // Tops closer than half a unit count as level (positions come from sums of heights).
    const auto level = [this](int i) { return std::lround(Texts[std::size_t(i)].Rect.top() * 2); };
    // Rounding to half units gives whole numbers to compare: tops of 10.1 and 10.2 both give 20,
    // 10.3 gives 21. Comparing by a tolerance instead would not be a consistent order for the
    // sort. Texts with the same level and left edge keep their element order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const long la = level(a), lb = level(b);
        if (la != lb)
            return la < lb;
        return Texts[std::size_t(a)].Rect.left() < Texts[std::size_t(b)].Rect.left();
    });
    std::vector<std::vector<int>> lines;
    for (int i : order) {
        if (lines.empty() || level(lines.back().front()) != level(i))
            lines.emplace_back();
        lines.back().push_back(i);
    }
    return lines;
}

QString TReportPages::Dump() const
{
    QStringList out;
    for (std::size_t p = 0; p < Pages.size(); ++p) {
        out << QStringLiteral("--- page %1 ---").arg(p + 1);
        const TReportPage &page = Pages[p];
        for (const TPrintedBand &band : page.Bands)
            out << band.Name + (band.Shaded ? QStringLiteral("*") : QString()) + QStringLiteral(": ")
                       + page.BandTexts(band).join(QStringLiteral(" | "));
    }
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
