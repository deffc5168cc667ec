/*
 * Carries a report from request to printed pages. Fill stores the captions and has the subclass
 * read its data file, and Prepare then lays out the definition over the data sets. Both work on
 * the same fDefinition and fData, so Fill has to come before Prepare.
 */
#include "reports/BandReport.h"

#include "foundation/QeltError.h"
#include "reports/ReportLayout.h"
#include "reports/ReportRegistry.h"

TBandReport::TBandReport(TReportContext &aContext) : fContext(aContext) {}

TBandReport::~TBandReport() = default;

void TBandReport::SetProjectName(const QString &aProjectName)
{
    fProjectName = aProjectName;
    // The text is kept in the field even when the form has no such label.
    if (TReportElement *label = fDefinition.FindElement(QStringLiteral("QRlblProjectName")))
        label->Text = aProjectName;
}

void TBandReport::SetPanelVersion(const QString &aPanelVersion)
{
    fPanelVersion = aPanelVersion;
    if (TReportElement *label = fDefinition.FindElement(QStringLiteral("QRlblPanelVersion")))
        label->Text = aPanelVersion;
}

void TBandReport::SetFileName(const QString &aFileName)
{
    throw EQeltError(QStringLiteral("The report %1 reads no data file (%2)").arg(fDefinition.Title, aFileName));
}

void TBandReport::Fill(const TReportRequest &aRequest)
{
    SetProjectName(aRequest.ProjectName);
    // This virtual call reaches the subclass's reader. If it raises, the panel version is not set.
    SetFileName(aRequest.FileName);
    SetPanelVersion(aRequest.PanelVersion);
}

void TBandReport::Refuse(const QString &aText)
{
    // Set before the throw, so that whoever catches the error can tell a refusal from a failure
    // through Refused().
    fRefused = true;
    throw EQeltError(aText);
}

void TBandReport::BeginDataFile(const QString &aFileName)
{
    cnt = 0;
    fFileName = aFileName;
}

TReportPages TBandReport::Prepare()
{
    TReportLayoutOptions options;
    options.Now = fContext.CurrentTime();
    // The event is looked up when the layout calls this, not when the options are built.
    options.OnStartReport = [this] {
        if (OnStartReport)
            OnStartReport(this);
    };
    return LayoutReport(fDefinition, fData, options);
}
