#pragma once
// TFormReportPLMPanel: the configuration report of a PLM-series panel ("Panel Configuration Report",
// translated), Letter, upright. Its data set "Panel" is the panel document's one root row (through
// "PLMPanel.xtr") with its lists nested.
//
// In print order: the panel's data (info, operation, contact, comment); its NAC zones; its IDC zones,
// two lines each (the second with the service detector, latching, matrix relay and the four coders
// joined by "-"); the dialer with its daylight saving; the accounts; the system, IDC and NAC events;
// the peripherals, where OnStartReport fires.
#include "reports/BandReport.h"

class TFormReportPLMPanel final : public TBandReport
{
public:
    explicit TFormReportPLMPanel(TReportContext &aContext);

    // PanelFileName: the panel document's full path, read through "PLMPanel.xtr".
    void SetFileName(const QString &aFileName) override;
};
