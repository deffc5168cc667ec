/*
 * Lays out every page band once, in the constructor, then prints from a single data set whose
 * lines choose their band by kind. Fill takes the two panel objects first and the names after,
 * because setting the file name runs the whole comparison at once and needs both panels. The
 * comparison result becomes a table of ready texts, opened under the data set name the bands are
 * bound to. The bands only place those texts, so what prints and in which order is settled before
 * the first page.
 */
#include "reports/DifferenceReportForm.h"

#include "foundation/KAVFiles.h"
#include "foundation/QeltError.h"
#include "foundation/StringResource.h"
#include "panels/KAVPanel.h"
#include "reports/DifferenceDocuments.h"
#include "reports/DifferencePrint.h"
#include "reports/ReportCommonBands.h"
#include "reports/ReportLayout.h"
#include "reports/ReportRegistry.h"

namespace {

// The one name that ties the definition, its line bands and the opened table together; closing and
// opening must both use it.
const QString kLines = QStringLiteral("Diff");

// Value columns are 150 wide, so the panel column ends at 340 + 150 = 490, ten short of the
// expected column at 500.
constexpr double kAttributeX = 150;
constexpr double kPanelX = 340;
constexpr double kExpectedX = 500;
constexpr double kValueWidth = 150;
constexpr double kLine = 16;

// Only marked for translation here; the lookup happens where it is thrown, after a Latin-1
// conversion, so keep the text within Latin-1.
constexpr char kNoPanels[] = QELT_TR_NOOP("The panel read back and the configured panel must both be open");

TReportBand &LineBand(TReportDefinition &def, const char *kind, const QString &name, double height)
{
    return AddLineKindBand(def, kLines, kind, name, height);
}

} // namespace

TFormDiffReportKAVPanel::TFormDiffReportKAVPanel(TReportContext &aContext) : TBandReport(aContext)
{
    TReportDefinition &def = fDefinition;
    def.Title = QStringLiteral(QELT_TR_NOOP("Difference Report"));
    def.Orientation = TReportOrientation::roPortrait;
    def.DataSet = kLines;
    def.StartReport = TStartReport::srBand;
    // Must equal the name given to the section title band below; rename both together.
    def.StartBand = QStringLiteral("QRBandSection");
    const double width = def.BodyWidth();

    TReportBand &title = def.AddBand(TBandKind::bkTitle, QStringLiteral("QRBandTitle"), 84);
    title.Label(0, 4, QStringLiteral(QELT_TR_NOOP("Panel Difference Report"))).Bold().Size(16);
    title.Label(0, 40, QStringLiteral(QELT_TR_NOOP("Project :"))).Bold();
    title.Label(80, 40, QString()).Named(QStringLiteral("QRlblProjectName"));
    title.Label(0, 58, QStringLiteral(QELT_TR_NOOP("Panel :"))).Bold();
    // SetFileName finds this label by its name and skips the caption silently when it finds none,
    // so a rename here would leave it blank.
    title.Label(80, 58, QString()).Named(QStringLiteral("QRlblPanelName"));
    title.Label(width - 200, 40, QStringLiteral(QELT_TR_NOOP("Date :"))).Bold();
    title.System(width - 150, 40, TSystemData::sdDateTime);
    title.Line(0, 80, width, 80);

    // A section's title and an entry in it (a zone, an account, an event) open sections of the page
    // layout: a page they go on to repeats them with "(continued)", the title with the column heads;
    // a rule closes the entry.
    const auto columnHeads = [width](TReportBand &band, double y) {
        // The y passed in is the top of the heads within the band. The line falls at y + 17: at 17
        // in the 20 high heads band, at 43 in the 46 high continued band.
        band.Label(kAttributeX, y + 1, QStringLiteral(QELT_TR_NOOP("Attribute"))).Bold();
        band.Label(kPanelX, y + 1, QStringLiteral(QELT_TR_NOOP("Panel Data"))).Bold();
        band.Label(kExpectedX, y + 1, QStringLiteral(QELT_TR_NOOP("KAV TOLC Data"))).Bold();
        band.Line(kAttributeX, y + kLine + 1, width, y + kLine + 1);
    };
    TReportBand &section = LineBand(def, difflines::Title, QStringLiteral("QRBandSection"), 26);
    section.KeepWithNext = true;
    // Level 1 encloses the entries, which open level 2 inside it.
    section.Section = 1;
    section.Field(0, 8, QStringLiteral("Caption")).Bold().Size(12);
    TReportBand &sectionGoesOn =
        def.AddBand(TBandKind::bkContinued, QStringLiteral("QRBandSectionContinued"), 26 + kLine + 4);
    sectionGoesOn.Master = section.Name;
    // The suffix is added to the value while printing, so the caption in the data set stays as it
    // is and the first title prints without it.
    sectionGoesOn.Field(0, 8, QStringLiteral("Caption"))
        .Bold()
        .Size(12)
        .Printed([](TReportPrintContext &, QString &v) { v += QLatin1Char(' ') + ContinuedText(); });
    columnHeads(sectionGoesOn, 26);

    TReportBand &heads = LineBand(def, difflines::Heads, QStringLiteral("QRBandColumnHeads"), kLine + 4);
    heads.KeepWithNext = true;
    columnHeads(heads, 0);

    TReportBand &entry = LineBand(def, difflines::Entry, QStringLiteral("QRBandEntry"), kLine);
    entry.KeepWithNext = true; // an entry's name heads its rows
    entry.Section = 2;
    entry.Field(0, 1, QStringLiteral("Caption")).Bold().Width(kAttributeX - 4);
    entry.Field(kAttributeX, 1, QStringLiteral("Panel")).Bold().Width(width - kAttributeX);
    TReportBand &entryGoesOn = def.AddBand(TBandKind::bkContinued, QStringLiteral("QRBandEntryContinued"), kLine);
    entryGoesOn.Master = entry.Name;
    entryGoesOn.Field(0, 1, QStringLiteral("Caption")).Bold().Width(kAttributeX - 4);
    // The suffix follows the number, not the caption, so it ends the line: "Zone Number", then "3
    // (continued)".
    entryGoesOn.Field(kAttributeX, 1, QStringLiteral("Panel"))
        .Bold()
        .Printed([](TReportPrintContext &, QString &v) { v += QLatin1Char(' ') + ContinuedText(); });

    TReportBand &row = LineBand(def, difflines::Row, QStringLiteral("QRBandDifference"), kLine);
    row.Field(kAttributeX, 1, QStringLiteral("Caption")).Width(kPanelX - kAttributeX - 4);
    // Long values wrap inside their own column instead of running into the next one.
    row.Field(kPanelX, 1, QStringLiteral("Panel")).Wrapped(kValueWidth);
    row.Field(kExpectedX, 1, QStringLiteral("Expected")).Wrapped(kValueWidth);

    TReportBand &note = LineBand(def, difflines::Note, QStringLiteral("QRBandNote"), kLine);
    note.Field(kAttributeX, 1, QStringLiteral("Caption")).Bold().Wrapped(width - kAttributeX);

    TReportBand &none = LineBand(def, difflines::None, QStringLiteral("QRBandNoDifferences"), kLine);
    none.Field(kAttributeX, 1, QStringLiteral("Caption"));

    TReportBand &rule = LineBand(def, difflines::Rule, QStringLiteral("QRBandRule"), 8);
    rule.Line(0, 4, width, 4);
    // Closes level 2 only; the section's title stays open and still repeats on later pages.
    rule.EndsSection = 2;

    AddPageNumberFooter(def);
}

void TFormDiffReportKAVPanel::Fill(const TReportRequest &aRequest)
{
    // The cast gives null for a missing panel or one of another kind. The actual panel has no
    // fallback, so SetFileName then raises.
    fActual = dynamic_cast<TKAVPanel *>(fContext.DiffReportActualPanel);
    fConfigured = dynamic_cast<TKAVPanel *>(fContext.DiffReportConfiguredPanel);
    if (!fConfigured)
        fConfigured = dynamic_cast<TKAVPanel *>(aRequest.Panel);
    SetProjectName(aRequest.ProjectName);
    SetFileName(aRequest.FileName);
    SetPanelVersion(aRequest.PanelVersion);
}

void TFormDiffReportKAVPanel::SetFileName(const QString &aPanelName)
{
    // Closed before anything can raise, so a failed run leaves no lines of an earlier panel open.
    fData.Close(kLines);
    if (TReportElement *caption = fDefinition.FindElement(QStringLiteral("QRlblPanelName")))
        caption->Text = aPanelName;
    BeginDataFile(aPanelName);
    if (!fActual || !fConfigured)
        throw EQeltError(TranslateText(QString::fromLatin1(kNoPanels))); // QELT_TR_NOOP
    const TKAVFiles &files = fContext.Files;
    // Actual comes before configured in both the file names and the panel objects. Swapping one
    // pair would set values against the wrong side.
    const diffreport::TComparison comparison =
        diffreport::ProcessData(diffreport::DifferenceFiles(files, aPanelName), files.KAVPanelTransformFile(),
                                files.GetActualPanelFileName(aPanelName), files.GetPanelFileName(aPanelName),
                                *fActual, *fConfigured);
    fData.Open(kLines, diffreport::DifferenceLines(comparison, fActual, fConfigured));
}

void RegisterDifferenceReport(TReportRegistry &aRegistry)
{
    // Each call builds a new form, with its own layout, data and panel pointers.
    aRegistry.Register(TReportForm::rfKAVDiff, [](TReportContext &context) -> std::unique_ptr<TBandReport> {
        return std::make_unique<TFormDiffReportKAVPanel>(context);
    });
}
