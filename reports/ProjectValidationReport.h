#pragma once
// TFormProjectValidationReport: the validation report ("Project Validation Report", letter, upright):
// title, date and page number, the project, the panel's name and its firmware version, then one line
// per Record of the panel's ".VAL" file showing its Description. It is read through
// "ProjectValidationKAV.xtr" into the data set "ProjectValidation".
//
// The request names no file: the form takes the panel (TReportRequest::Panel, an addressable one) and
// reads the result file of its name. RegisterProjectValidationReport adds it to a report host.
#include "reports/BandReport.h"

class TReportRegistry;

class TFormProjectValidationReport final : public TBandReport
{
public:
    explicit TFormProjectValidationReport(TReportContext &aContext);

    // The panel's name, the project and the panel's firmware version as captions; its result file.
    // Raises EQeltError without an addressable panel or when the file cannot be read.
    void Fill(const TReportRequest &aRequest) override;
    void SetFileName(const QString &aFileName) override;
};

void RegisterProjectValidationReport(TReportRegistry &aRegistry);
