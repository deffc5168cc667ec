#pragma once
// TFormReportConvPanel: the configuration report of a KRO-series panel ("Conventional Panel
// Configuration Report"; the pages print "Panel Configuration Report"), Letter, upright. Its data set
// "Panel" is the panel document's one root row (through "ConvPanel.xtr") with its lists nested.
//
// In print order: the panel's data (info, operation, contact, comment); its IDC zones and NAC zones;
// the dialer sections of the panel's dialer model (Dialer_Model upper-cased): "KRODACT" the own
// dialer, its accounts and its system, IDC, NAC and restore events; "PLMDACT" the PLM dialer with its
// daylight saving, its accounts and its three event lists; any other neither; the peripherals, where
// OnStartReport fires. "Dialer Mode" reads "KRODACT" for the own dialer, else "Y-DACT". The IDC zones'
// NAC columns "3" and "4" print "n/a" unless the panel has exactly 10 IDC zones.
#include "reports/BandReport.h"

class TFormReportConvPanel final : public TBandReport
{
public:
    explicit TFormReportConvPanel(TReportContext &aContext);

    // PanelFileName: the panel document's full path, read through "ConvPanel.xtr".
    void SetFileName(const QString &aFileName) override;
};
