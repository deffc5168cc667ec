#pragma once
// TFormDiffReportKAVPanel: the difference report of an addressable panel ("Difference Report"; the
// pages print "Panel Difference Report"), Letter, upright. It sets the panel read back (".ACT", the
// "Panel Data" column) against the project's configuration (".XML", the "KAV TOLC Data" column) and
// prints only what differs (DifferenceComparison.h, DifferencePrint.h).
//
// The two panel objects come from the report context (DiffReportActualPanel and
// DiffReportConfiguredPanel, handed over by the main window); the configured one may also come as the
// request's Panel. The data file is the panel's name: setting it writes the comparison documents into
// the project folder and runs the whole comparison once; printing then walks what is left.
// OnStartReport fires when the first section prints.
#include "reports/BandReport.h"

class TKAVPanel;
class TReportRegistry;

class TFormDiffReportKAVPanel final : public TBandReport
{
public:
    explicit TFormDiffReportKAVPanel(TReportContext &aContext);

    // The panel's name: the whole comparison (raises EQeltError naming a file that cannot be read or
    // written, or when a panel object is missing).
    void SetFileName(const QString &aPanelName) override;
    void SetPanelName(const QString &aPanelName) { SetFileName(aPanelName); }
    void Fill(const TReportRequest &aRequest) override;

private:
    TKAVPanel *fActual = nullptr;
    TKAVPanel *fConfigured = nullptr;
};

// Registers the form as rfKAVDiff.
void RegisterDifferenceReport(TReportRegistry &aRegistry);
