#pragma once
// TFormReportActivity: the activity report ("Activity Report", across the page): a title band on the
// first page with the column captions, one shaded line per entry of the activity log, newest first
// as the log keeps them, the user name deciphered, and "Page:" at the foot of every page. The
// "Activity" caption and column sit 225 layout units right of the "User Name" caption, whose width
// follows its (translated) text.
#include "reports/BandReport.h"

class TFormReportActivity final : public TBandReport
{
public:
    explicit TFormReportActivity(TReportContext &aContext);

    void SetFileName(const QString &aFileName) override;
};
