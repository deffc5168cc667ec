/*
 * Lays out and fills the project validation report. The constructor builds the page header, with
 * empty captions for project, panel and version, and a detail band that prints the Description of
 * each row. Fill then checks the panel, sets those captions and passes the panel's result file to
 * SetFileName, which opens it as the data set the detail band reads.
 */
#include "reports/ProjectValidationReport.h"

#include "foundation/KAVFiles.h"
#include "foundation/QeltError.h"
#include "foundation/StringResource.h"
#include "panels/KAVPanel.h"
#include "reports/ReportCommonBands.h"
#include "reports/ReportRegistry.h"

#include <QFileInfo>

namespace {

const QString kDataSet = QStringLiteral("ProjectValidation");
constexpr char kNotFound[] = "%1 Project Validation file not found!";

} // namespace

TFormProjectValidationReport::TFormProjectValidationReport(TReportContext &aContext) : TBandReport(aContext)
{
    TReportDefinition &def = fDefinition;
    def.Title = QStringLiteral(QELT_TR_NOOP("Project Validation Report"));
    def.Orientation = TReportOrientation::roPortrait;
    def.DataSet = kDataSet;
    const double width = def.BodyWidth();

    TReportBand &header = def.AddBand(TBandKind::bkPageHeader, QStringLiteral("QRBandPageHeader"), 92);
    AddTitleAndDate(header, width, 6);
    header.Label(width - 200, 24, QStringLiteral(QELT_TR_NOOP("Page:"))).Bold();
    header.System(width - 150, 24, TSystemData::sdPageNumber);
    header.Label(0, 44, QStringLiteral(QELT_TR_NOOP("Project:"))).Bold();
    header.Label(90, 44, QString()).Named(QStringLiteral("QRlblProjectName"));
    header.Label(0, 60, QStringLiteral(QELT_TR_NOOP("Panel:"))).Bold();
    header.Label(90, 60, QString()).Named(QStringLiteral("QRlblPanelName"));
    header.Label(width - 200, 60, QStringLiteral(QELT_TR_NOOP("Version:"))).Bold();
    header.Label(width - 130, 60, QString()).Named(QStringLiteral("QRlblPanelVersion"));
    header.Line(0, 84, width, 84);

    TReportBand &detail = def.AddBand(TBandKind::bkDetail, QStringLiteral("QRBandDetail"), 18);
    // Starts 8 units in and is 16 units narrower than the body, which leaves a margin of 8 on both
    // sides.
    detail.Field(8, 1, QStringLiteral("Description")).Wrapped(width - 16);
}

void TFormProjectValidationReport::Fill(const TReportRequest &aRequest)
{
    // The cast gives null for a missing panel as well as for one of another type, so the single
    // test below covers both.
    auto *panel = dynamic_cast<TKAVPanel *>(aRequest.Panel);
    if (!panel)
        throw EQeltError(QStringLiteral("No KAV Panel Selected"));
    const QString name = panel->Panel_Name();
    SetProjectName(aRequest.ProjectName);
    // front() is the page header only as long as the constructor adds that band first. If the
    // caption is not found there, the panel name stays blank and no error is raised.
    if (TReportElement *e = fDefinition.Bands.front().Find(QStringLiteral("QRlblPanelName")))
        e->Text = name;
    SetFileName(fContext.Files.GetKAVProjectValidationFileName(name));
    SetPanelVersion(panel->GetPropPanel()->GetFirmware_Version());
}

void TFormProjectValidationReport::SetFileName(const QString &aFileName)
{
    BeginDataFile(aFileName);
    // Checked before opening so that a missing file gets its own message. completeBaseName drops
    // the folder and only the last extension, so "A.1.VAL" is reported as "A.1".
    if (!QFileInfo::exists(aFileName))
        throw EQeltError(QString::fromLatin1(kNotFound).arg(QFileInfo(aFileName).completeBaseName()));
    // Closed first so that a repeated call replaces the data of the previous file.
    fData.Close(kDataSet);
    fData.OpenFile(kDataSet, fContext.Files.KAVProjectValidationFile(), aFileName);
}

void RegisterProjectValidationReport(TReportRegistry &aRegistry)
{
    aRegistry.Register(TReportForm::rfKAVProjectValidation,
                       [](TReportContext &context) -> std::unique_ptr<TBandReport> {
                           return std::make_unique<TFormProjectValidationReport>(context);
                       });
}
