/*
 * Prints the settings in which two copies of one panel's document differ. The constructor lays out
 * the bands once; SetFileName then reads both copies through the same transform and has
 * ConvDiffLines turn them into one flat list of lines. The bands made by LineBand are each tied to
 * one kind of line, so the order of the list, not that of the bands, decides what follows what on
 * paper. SetFileName also fills in the panel caption, which it finds by its element name.
 */
#include "reports/ReportConvPanelDiffForm.h"

#include "foundation/KAVFiles.h"
#include "foundation/StringResource.h"
#include "reports/ReportCommonBands.h"
#include "reports/ReportLayout.h"
#include "reports/ReportRegistry.h"

#include <QFileInfo>

namespace {

const QString kLines = QStringLiteral("Diff");
const QString kPanel = QStringLiteral("Panel");
const QString kUtility = QStringLiteral("Orig");

// The columns: entry, attribute, panel value, utility value.
constexpr double kAttributeX = 130;
// The panel value ends at 400 + 150 = 550, which leaves a gap of 15 before the utility value at
// 565; that one ends at 715.
constexpr double kPanelX = 400;
constexpr double kUtilityX = 565;
constexpr double kValueWidth = 150;
constexpr double kLine = 18;

// A value as the line's Shown says: translated, or the account format "42" as "4/2".
void OnShown(TReportPrintContext &c, QString &value)
{
    // Shown belongs to the current line, so one handler serves entry names and both value columns.
    // Under the mark "42" only the value "42" becomes "4/2" and other values stay as they are; a
    // plain 42 on a line without that mark is not touched.
    const QString shown = c.DataSet(kLines).AsString(QStringLiteral("Shown"));
    if (shown == QLatin1String("tr"))
        value = OnTranslate(value);
    else if (shown == QLatin1String("42") && value == QLatin1String("42"))
        value = QStringLiteral("4/2");
}

TReportBand &LineBand(TReportDefinition &def, const char *kind, const QString &name, double height)
{
    return AddLineKindBand(def, kLines, kind, name, height);
}

} // namespace

// The series changes only the title here, as both series share the bands; it is kept because
// SetFileName picks the transform by it.
TConvDiffReport::TConvDiffReport(TReportContext &aContext, TConvSeries aSeries)
    : TBandReport(aContext), fSeries(aSeries)
{
    TReportDefinition &def = fDefinition;
    def.Title = aSeries == TConvSeries::csKRO
                    ? QStringLiteral(QELT_TR_NOOP("Conventional Panel Difference Report"))
                    : QStringLiteral(QELT_TR_NOOP("Panel Difference Report"));
    def.Orientation = TReportOrientation::roPortrait;
    def.DataSet = kLines;
    def.StartReport = TStartReport::srBand;
    def.StartBand = QStringLiteral("QRBandLastSection");
    const double width = def.BodyWidth();

    TReportBand &title = def.AddBand(TBandKind::bkTitle, QStringLiteral("QRBandTitle"), 84);
    title.System(0, 4, TSystemData::sdReportTitle).Bold().Size(16).Named(QStringLiteral("QRlblTitle"));
    title.Label(0, 40, QStringLiteral(QELT_TR_NOOP("Project :"))).Bold();
    title.Label(80, 40, QString()).Named(QStringLiteral("QRlblProjectName"));
    title.Label(0, 58, QStringLiteral(QELT_TR_NOOP("Panel :"))).Bold();
    // Empty until SetFileName looks the label up by this name and sets its text.
    title.Label(80, 58, QString()).Named(QStringLiteral("QRlblPanelName"));
    title.Label(width - 200, 40, QStringLiteral(QELT_TR_NOOP("Date :"))).Bold();
    title.System(width - 150, 40, TSystemData::sdDateTime);
    title.Line(0, 80, width, 80);

    // Has no height because it prints nothing: it is there for StartBand to name.
    LineBand(def, ConvDiffLine::Last, QStringLiteral("QRBandLastSection"), 0);

    // A section (its heading and column heads) and each zone, account or event in it open sections of
    // the page layout: a page they go on to repeats them with "(continued)"; the rule closes the
    // innermost.
    const auto heads = [width](TReportBand &band) {
        // This head comes from the line itself because it differs between sections, while the
        // other three are fixed.
        band.Field(0, 28, QStringLiteral("First")).Bold().Translated();
        band.Label(kAttributeX, 28, QStringLiteral(QELT_TR_NOOP("Attribute"))).Bold();
        band.Label(kPanelX, 28, QStringLiteral(QELT_TR_NOOP("Panel Data"))).Bold();
        band.Label(kUtilityX, 28, QStringLiteral(QELT_TR_NOOP("QELT Data"))).Bold();
        band.Line(0, 46, width, 46);
    };
    TReportBand &heading = LineBand(def, ConvDiffLine::Heading, QStringLiteral("QRBandSection"), 48);
    heading.KeepWithNext = true;
    // Level 1 encloses the entries' level 2, so a page break inside an entry falls within both.
    heading.Section = 1;
    heading.Field(0, 8, QStringLiteral("Caption")).Bold().Size(11).Translated();
    heads(heading);
    TReportBand &headingGoesOn = def.AddBand(TBandKind::bkContinued, QStringLiteral("QRBandSectionContinued"), 48);
    headingGoesOn.Master = heading.Name;
    // The caption is translated first and the suffix joined on afterwards, so the translation is
    // looked up for the bare caption and not for the joined text.
    headingGoesOn.Field(0, 8, QStringLiteral("Caption"))
        .Bold()
        .Size(11)
        .Printed(
            [](TReportPrintContext &, QString &v) { v = OnTranslate(v) + QLatin1Char(' ') + ContinuedText(); });
    heads(headingGoesOn);

    TReportBand &entry = LineBand(def, ConvDiffLine::Entry, QStringLiteral("QRBandEntry"), kLine);
    entry.KeepWithNext = true; // an entry's name heads its rows
    entry.Section = 2;
    entry.Field(0, 1, QStringLiteral("Caption")).Bold().Width(kAttributeX - 4).Printed(OnShown);
    TReportBand &entryGoesOn = def.AddBand(TBandKind::bkContinued, QStringLiteral("QRBandEntryContinued"), kLine);
    entryGoesOn.Master = entry.Name;
    entryGoesOn.Field(0, 1, QStringLiteral("Caption")).Bold().Width(kAttributeX - 4).Printed(OnShown);
    // The suffix stands in the attribute column, since the name's own field is only 130 - 4 = 126
    // wide.
    entryGoesOn.Label(kAttributeX, 1, QStringLiteral(QELT_TR_NOOP("(continued)"))).Bold();

    TReportBand &row = LineBand(def, ConvDiffLine::Row, QStringLiteral("QRBandDifference"), kLine);
    row.Field(kAttributeX, 1, QStringLiteral("Caption")).Width(kPanelX - kAttributeX - 4).Translated();
    // Panel is here a field of the difference line, not the data set of the same name. Both values
    // wrap within their 150, so a long one does not run into the next column.
    row.Field(kPanelX, 1, QStringLiteral("Panel")).Wrapped(kValueWidth).Printed(OnShown);
    row.Field(kUtilityX, 1, QStringLiteral("Utility")).Wrapped(kValueWidth).Printed(OnShown);

    TReportBand &none = LineBand(def, ConvDiffLine::None, QStringLiteral("QRBandNoDifferences"), kLine);
    none.Field(kAttributeX, 1, QStringLiteral("Caption")).Translated();

    TReportBand &rule = LineBand(def, ConvDiffLine::Rule, QStringLiteral("QRBandRule"), 8);
    rule.Line(0, 4, width, 4);
    rule.EndsSection = kInnermostSection;

    AddPageNumberFooter(def);
}

void TConvDiffReport::SetFileName(const QString &aPanelName)
{
    // All three sets go before anything is read, so a failed read cannot leave the former panel's
    // lines under the new panel's caption.
    fData.Close(kLines);
    fData.Close(kPanel);
    fData.Close(kUtility);
    if (TReportElement *caption = fDefinition.FindElement(QStringLiteral("QRlblPanelName")))
        caption->Text = QFileInfo(aPanelName).fileName();
    BeginDataFile(aPanelName);
    const QString transform = fSeries == TConvSeries::csKRO ? fContext.Files.ConvPanelTransformFile()
                                                            : fContext.Files.PLMPanelTransformFile();
    // This reference outlives the opening of the second set: the report data keeps each root set
    // in its own heap object.
    TClientDataSet &panel = fData.OpenFile(kPanel, transform, fContext.Files.GetPanelFileName(aPanelName));
    TClientDataSet &utility = fData.OpenFile(kUtility, transform, fContext.Files.GetOrigPanelFileName(aPanelName));
    // Must come last, as it needs both documents. The never-printed fields were already emptied on
    // both sides when these were opened, so a changed password does not show up as a difference.
    fData.Open(kLines, ConvDiffLines(fSeries, panel, utility));
}
