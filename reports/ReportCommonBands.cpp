/*
 * Adds the pieces that several reports share: title with date, page footer, and detail bands
 * limited to one kind of line. The captions and values at the right are placed back from the
 * body's right edge, so the same code fits bodies of different width.
 */
#include "reports/ReportCommonBands.h"

#include "file_formats/ClientDataSet.h"
#include "foundation/StringResource.h"

namespace {

constexpr double kCaptionFromRight = 200; // "Date:" and "Page:" captions
constexpr double kValueFromRight = 150;   // their values

} // namespace

void AddTitleAndDate(TReportBand &band, double bodyWidth, double dateY)
{
    band.System(0, 4, TSystemData::sdReportTitle).Bold().Size(16).Named(QStringLiteral("QRlblTitle"));
    band.Label(bodyWidth - kCaptionFromRight, dateY, QStringLiteral(QELT_TR_NOOP("Date:"))).Bold();
    band.System(bodyWidth - kValueFromRight, dateY, TSystemData::sdDateTime);
}

TReportBand &AddPageNumberFooter(TReportDefinition &definition)
{
    const double width = definition.BodyWidth();
    TReportBand &footer = definition.AddBand(TBandKind::bkPageFooter, QStringLiteral("QRBandPageFooter"), 28);
    footer.Line(0, 4, width, 4);
    footer.Label(width - kCaptionFromRight, 8, QStringLiteral(QELT_TR_NOOP("Page:"))).Bold();
    footer.System(width - kValueFromRight, 8, TSystemData::sdPageNumber);
    return footer;
}

TReportBand &AddLineKindBand(TReportDefinition &definition, const QString &dataSet, const char *kind,
                             const QString &name, double height)
{
    TReportBand &band = definition.AddBand(TBandKind::bkDetail, name, height);
    const QString wanted = QString::fromLatin1(kind);
    // Captures copies of both strings, because the hook runs after this function has returned. A
    // false result leaves the band out for the current line, so several such bands can take turns
    // over one data set.
    band.BeforePrint = [dataSet, wanted](TReportPrintContext &c) {
        return c.DataSet(dataSet).AsString(QStringLiteral("Kind")) == wanted;
    };
    return band;
}
