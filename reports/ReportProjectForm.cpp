/*
 * Lays out the project report as bands and opens the nested project, region, site and panel rows
 * they print from. The constructor builds the whole definition; SetFileName later supplies the
 * data sets that the bands refer to by name. BeforePrint conditions sort the rows by whether the
 * region and the site have names, and the four panel lists cover the four combinations, so a given
 * region and site pair matches one list at most. NodeBlock and PanelList hold the layout that the
 * blocks share.
 */
#include "reports/ReportProjectForm.h"

#include "file_formats/ClientDataSet.h"
#include "foundation/KAVFiles.h"
#include "foundation/QELTGlobalConvert.h"
#include "foundation/StringResource.h"
#include "reports/ReportCommonBands.h"
#include "reports/ReportRegistry.h"

namespace {

using TRow = TReportBand::TCaptionField;

// clang-format off
constexpr TRow kVersionRow[] = {{QELT_TR_NOOP("Version:"), "Version"}};
// The lines a project, region and site have in common, in the order they print.
constexpr TRow kNodeRows[] = {
    {QELT_TR_NOOP("Start Date:"), "StartDate"}, {QELT_TR_NOOP("Contact Name:"), "ContactName"},
    {QELT_TR_NOOP("Address 1:"), "Address1"},   {QELT_TR_NOOP("Address 2:"), "Address2"},
    {QELT_TR_NOOP("City:"), "City"},            {QELT_TR_NOOP("State:"), "State"},
    {QELT_TR_NOOP("Postal Code:"), "PostalCode"}, {QELT_TR_NOOP("Country:"), "Country"},
    {QELT_TR_NOOP("Phone:"), "Phone"},          {QELT_TR_NOOP("Fax:"), "FAX"},
    {QELT_TR_NOOP("E-Mail:"), "EMail"},         {QELT_TR_NOOP("Comment:"), "Comment"},
};
// clang-format on

constexpr double kLine = 17;         // one caption line
constexpr double kValueOffset = 120; // values right of their captions
constexpr double kPanelTypeOffset = 236;
const QString kCommentBreak = QStringLiteral("&#13;&#10;");

// A region's or site's rows exist and its Name is not empty.
bool Named(TReportPrintContext &c, const char *dataSet)
{
    TClientDataSet &set = c.DataSet(QString::fromLatin1(dataSet));
    return !set.IsEmpty() && !set.AsString(QStringLiteral("Name")).isEmpty();
}

// Unlike Named, this also counts a row whose Name is empty. The conditions below combine the two
// to tell "exists but unnamed" from "not there".
bool HasRows(TReportPrintContext &c, const char *dataSet)
{
    return !c.DataSet(QString::fromLatin1(dataSet)).IsEmpty();
}

// The heading line ("Region" and the name) and the common lines of a project, region or site block.
void NodeBlock(TReportBand &band, double x, const char *heading, int commentWidth, double headingSize,
               bool withVersion = false)
{
    band.Label(x, 6, QString::fromUtf8(heading)).Bold().Size(headingSize);
    band.Field(x + 84, 6, QStringLiteral("Name")).Bold().Size(headingSize).Named(QStringLiteral("QRDBTextName"));
    // The heading starts at 6, so the first caption line begins 6 below its line height, whatever
    // the heading size.
    double y = 12 + TReportFont{QStringLiteral("Arial"), headingSize}.LineHeight();
    if (withVersion)
        y = band.CaptionFields(x + 16, x + 16 + kValueOffset, y, kLine, kVersionRow);
    y = band.CaptionFields(x + 16, x + 16 + kValueOffset, y, kLine, kNodeRows);
    // Callers add these bands with height 0; the real height follows from where the last caption
    // line ended.
    band.Height = y + 6;
    // This lookup and the one for the comment depend on the StartDate and Comment rows of
    // kNodeRows. Removing or renaming either row there means changing the matching lookup here.
    band.Find(QStringLiteral("QRDBTextStartDate"))->Printed([](TReportPrintContext &, QString &value) {
        value = DateTextToLocal(value); // OnDateFormat
    });
    band.Find(QStringLiteral("QRDBTextComment"))->Printed([commentWidth](TReportPrintContext &, QString &value) {
        value = ProjectCommentLines(value, commentWidth);
    });
}

// A panel list: its caption band (header) and one line per panel, both printing while when holds.
void PanelList(TReportDefinition &def, const QString &name, const QString &master, const QString &dataSet,
               double x, std::function<bool(TReportPrintContext &)> when)
{
    TReportBand &title = def.AddBand(TBandKind::bkHeader, name + QStringLiteral("Title"), 30);
    // Ties the caption band to the panel lines below by their band name, so the two names must
    // stay in step.
    title.Master = name;
    title.Label(x, 8, QStringLiteral(QELT_TR_NOOP("Panel Name"))).Bold();
    title.Label(x + kPanelTypeOffset, 8, QStringLiteral(QELT_TR_NOOP("Panel Type"))).Bold();
    title.Line(x, 26, x + 2 * kPanelTypeOffset, 26);
    // Copied here because the same condition is moved into the rows band at the end. Moving it
    // already at this point would leave the rows without a condition.
    title.BeforePrint = when;

    TReportBand &rows = def.AddBand(TBandKind::bkSubDetail, name, 18);
    rows.Master = master;
    rows.DataSet = dataSet;
    rows.Field(x, 1, QStringLiteral("Name"), QStringLiteral("Panel"));
    rows.Field(x + kPanelTypeOffset, 1, QStringLiteral("PanelType"), QStringLiteral("Panel"));
    rows.BeforePrint = std::move(when);
}

} // namespace

QString ProjectCommentLines(const QString &aComment, int aWidth)
{
    // One break anywhere means the comment has its own layout, so the width is then ignored, even
    // for very long lines.
    if (aComment.contains(kCommentBreak) || aComment.contains(QLatin1Char('\n'))
        || aComment.contains(QLatin1Char('\r'))) {
        QString text = aComment;
        text.replace(kCommentBreak, QStringLiteral("\n"));
        // "\r\n" must be replaced before a lone "\r", or one break would become two. "a\r\nb\rc"
        // comes out as three lines.
        return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
            .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    }
    // A step of zero or less would keep the loop below from ever reaching the end.
    if (aWidth <= 0)
        return aComment;
    QString text;
    // With width 60, a text of 130 characters is cut into 60, 60 and 10, with a break after the
    // first two pieces. An empty text gives an empty result.
    for (qsizetype at = 0; at < aComment.size(); at += aWidth) {
        const QString part = aComment.mid(at, aWidth);
        text += part;
        if (part.size() == aWidth)
            text += QLatin1Char('\n');
    }
    return text;
}

TFormReportProject::TFormReportProject(TReportContext &aContext) : TBandReport(aContext)
{
    TReportDefinition &def = fDefinition;
    def.Title = QStringLiteral(QELT_TR_NOOP("Project Report"));
    def.Orientation = TReportOrientation::roPortrait;
    const double width = def.BodyWidth();

    TReportBand &header = def.AddBand(TBandKind::bkPageHeader, QStringLiteral("QRBandPageHeader"), 44);
    AddTitleAndDate(header, width, 12);
    header.Line(0, 38, width, 38);

    // The height of 0 is provisional; NodeBlock sets it once the lines are placed.
    TReportBand &project = def.AddBand(TBandKind::bkSubDetail, QStringLiteral("QRSubDetailProject"), 0);
    project.DataSet = QStringLiteral("Project");
    NodeBlock(project, 0, QELT_TR_NOOP("Project: "), 60, 12, true);

    TReportBand &region = def.AddBand(TBandKind::bkSubDetail, QStringLiteral("QRSubDetailRegion"), 0);
    region.DataSet = QStringLiteral("Region");
    NodeBlock(region, 16, QELT_TR_NOOP("Region"), 60, 11);
    region.BeforePrint = [](TReportPrintContext &c) { return Named(c, "Region"); };

    TReportBand &site = def.AddBand(TBandKind::bkSubDetail, QStringLiteral("QRSubDetailSite"), 0);
    site.Master = region.Name;
    site.DataSet = QStringLiteral("Site");
    NodeBlock(site, 32, QELT_TR_NOOP("Site"), 40, 10);
    // The region is checked as well, since a named site in an unnamed region belongs to the
    // stand-alone block further down.
    site.BeforePrint = [](TReportPrintContext &c) { return Named(c, "Region") && Named(c, "Site"); };

    PanelList(def, QStringLiteral("QRSubDetailPanel"), site.Name, QStringLiteral("Panel"), 64,
              [](TReportPrintContext &c) {
                  return Named(c, "Region") && Named(c, "Site") && HasRows(c, "Panel");
              });
    // A panel of a region but of no site: one line, the site's (only) panel.
    PanelList(def, QStringLiteral("QRSubDetailRegionPanel"), site.Name, QString(), 48, [](TReportPrintContext &c) {
        return Named(c, "Region") && HasRows(c, "Site") && !Named(c, "Site") && HasRows(c, "Panel");
    });

    // A site of no region: the region's (only) site, printed once per region.
    TReportBand &standAlone = def.AddBand(TBandKind::bkSubDetail, QStringLiteral("QRSubDetailStandAloneSite"), 0);
    // The band follows the region and has no data set of its own, which is what makes it print
    // once instead of once per site row.
    standAlone.Master = region.Name;
    NodeBlock(standAlone, 16, QELT_TR_NOOP("Site"), 40, 10);
    // NodeBlock creates fields without a data set, so they are pointed at the site here. This has
    // to come after NodeBlock, when the elements exist; labels need no source and are left alone.
    for (TReportElement &e : standAlone.Elements)
        if (e.Kind == TElementKind::ekField)
            e.DataSet = QStringLiteral("Site");
    standAlone.BeforePrint = [](TReportPrintContext &c) {
        // A region row must exist with an empty Name. Testing the name alone would also match a
        // project that has no region row.
        return HasRows(c, "Region") && !Named(c, "Region") && Named(c, "Site");
    };
    PanelList(def, QStringLiteral("QRSubDetailStandAloneSitePanel"), standAlone.Name, QStringLiteral("Panel"), 48,
              [](TReportPrintContext &c) {
                  return HasRows(c, "Region") && !Named(c, "Region") && Named(c, "Site") && HasRows(c, "Panel");
              });
    // A panel of neither region nor site.
    PanelList(def, QStringLiteral("QRSubDetailStandAlonePanel"), region.Name, QStringLiteral("Panel"), 16,
              [](TReportPrintContext &c) {
                  return HasRows(c, "Region") && HasRows(c, "Site") && !Named(c, "Region") && !Named(c, "Site");
              });

    AddPageNumberFooter(def);
}

void TFormReportProject::SetFileName(const QString &aFileName)
{
    BeginDataFile(aFileName);
    // Closes the data of an earlier file first, so that the name is free when this method is
    // called again.
    fData.Close(QStringLiteral("Project"));
    fData.OpenFile(QStringLiteral("Project"), fContext.Files.ProjectTransformFile(), aFileName);
    // The nesting goes from the outside in, because each call names as its parent a data set set
    // up just before. The names must match those used by the bands and conditions in the
    // constructor.
    fData.Nest(QStringLiteral("Region"), QStringLiteral("Project"), QStringLiteral("Region"));
    fData.Nest(QStringLiteral("Site"), QStringLiteral("Region"), QStringLiteral("Site"));
    fData.Nest(QStringLiteral("Panel"), QStringLiteral("Site"), QStringLiteral("Panel"));
}
