#pragma once
// TBandReport: the base of every report form. A report form is never shown itself: it holds a banded
// report definition (ReportDefinition.h) and the data sets that feed it (ReportDataSets.h); its caller
// fills it (captions, data file), lays it out into pages and previews them (ReportRegistry.h).
//
// The setter pattern every form follows for its data file: reset the row counter, close the data
// set, store the name, read the file through the form's transform (TReportData::OpenFile), which
// opens the data set on a snapshot of the file. A file or transform that cannot be read raises
// EQeltError naming it.
//
// A new report is a subclass whose constructor declares the bands (fDefinition) and whose
// SetFileName reads its data:
//
//   TFormReportActivity::TFormReportActivity(TReportContext &c) : TBandReport(c)
//   {
//       fDefinition.Title = QELT_TR_NOOP("Activity Report");
//       TReportBand &rows = fDefinition.AddBand(TBandKind::bkSubDetail, "QRSubDetailActivity", 18);
//       rows.DataSet = "Activity";
//       rows.Field(0, 2, "Date");
//       ...
//   }
//   void TFormReportActivity::SetFileName(const QString &f)
//   {
//       BeginDataFile(f);
//       fData.OpenFile("Activity", fContext.Files.ActivityTransformFile(), f);
//   }
#include "reports/ReportDataSets.h"
#include "reports/ReportDefinition.h"
#include "reports/ReportPages.h"

#include <QString>

#include <functional>

struct TReportContext;
struct TReportRequest;

class TBandReport
{
public:
    explicit TBandReport(TReportContext &aContext);
    virtual ~TBandReport();
    TBandReport(const TBandReport &) = delete;
    TBandReport &operator=(const TBandReport &) = delete;

    // fOnStartReport: fired, with the form as sender, where the definition's StartReport says.
    std::function<void(TBandReport *Sender)> OnStartReport;

    // The caption writers: store the text and show it in the label QRlblProjectName or
    // QRlblPanelVersion (when the form has one).
    void SetProjectName(const QString &aProjectName);
    void SetPanelVersion(const QString &aPanelVersion);
    // The data-file writer (the form's own setter pattern). The base holds no data and raises.
    virtual void SetFileName(const QString &aFileName);
    // Fills the form from a request in the fixed order: project name, data file, panel version.
    // A form that takes more from the request (the panel, zone counts) adds it here.
    virtual void Fill(const TReportRequest &aRequest);
    // Whether Fill raised because the report has nothing to show (its message is the refusal the
    // host shows; the run itself did not fail).
    bool Refused() const { return fRefused; }

    const QString &ProjectName() const { return fProjectName; }
    const QString &PanelVersion() const { return fPanelVersion; }
    const QString &FileName() const { return fFileName; }
    TReportDefinition &Definition() { return fDefinition; }
    TReportData &Data() { return fData; }

    // The layout pass over the data read so far: the printed pages. Raises EQeltError.
    TReportPages Prepare();

protected:
    // Steps 1 and 3 of the setter pattern (the counter and the name); the form then reads its file.
    void BeginDataFile(const QString &aFileName);
    // Ends Fill with the refusal aText: nothing to show.
    [[noreturn]] void Refuse(const QString &aText);

    TReportContext &fContext;
    TReportDefinition fDefinition;
    TReportData fData;
    int cnt = 0; // the printed detail rows, for forms that shade by hand
    QString fProjectName;
    QString fPanelVersion;
    QString fFileName;

private:
    bool fRefused = false;
};
