#pragma once
// TFormReportKAVPanel: the configuration report of an addressable panel ("Panel Configuration
// Report"; the pages print "KAV Panel Configuration Report"), Letter, landscape. Its data set "Panel"
// is the panel document's one root row (through "KAVPanel.xtr") with its lists nested; the
// correlation document it builds (ReportKAVCorrelations.h) gives the correlations with their members.
//
// In print order: panel data, the panel's IP settings, the CMS path, the telco dialer and its
// accounts, the IP dialers with their accounts (other receivers first, then SurGard), off-premises
// defaults, the loops with their detectors and modules, the zones with their devices, the user keys
// with their correlations, the correlations with their members, annunciators, printer and NACs. A
// section broken by a page repeats its heading with "(continued)" below the next page header.
//
// The panel object (the request's Panel, ExpectedPanel) gives the device, printer and CMS path texts
// and the correlations' input counts; without one those columns print the stored values.
#include "reports/BandReport.h"
#include "reports/ReportKAVRules.h"

#include <set>

class TKAVPanel;

namespace kavreport {
// The panel document's root row; its lists are nested data sets of their element names ("Zone",
// "Loop" ...), a loop row's devices "Detector" and "Module".
inline const QString kPanelSet = QStringLiteral("Panel");
} // namespace kavreport

class TFormReportKAVPanel final : public TBandReport
{
public:
    explicit TFormReportKAVPanel(TReportContext &aContext);

    // The panel object (not owned; it must outlive the report).
    void SetExpectedPanel(TKAVPanel *aPanel) { fPanel = aPanel; }
    // PanelFileName: reads the panel document through "KAVPanel.xtr", takes the context's edition and builds the correlation document (which needs the panel).
    // Raises EQeltError naming the file.
    void SetFileName(const QString &aFileName) override;
    // The project name, the panel, then the file.
    void Fill(const TReportRequest &aRequest) override;

private:
    // The sections (ReportKAVPanelBands.cpp).
    void AddPageHeader();
    void AddPanelSections();
    void AddLoopSections();
    void AddZoneSection();
    void AddUserKeySection();
    void AddCorrelationSection();
    void AddClosingSections();

    // Before every run: the NAC classes and the zones with devices read.
    void BeforeRun();
    // The models without mapping and serial numbers: their lines taken out of the bands.
    void ApplyPanelModel();

    // The value rules that need the panel object (the others are ReportKAVRules.h).
    QString DeviceTypeText(TReportPrintContext &c, const QString &deviceSet);
    QString DevicePropertyText(TReportPrintContext &c, const QString &deviceSet, const char *prefix,
                               const char *property, const QString &value);
    QString PrinterTypeText(const QString &value) const;
    QString CMSPathText(const QString &value) const;

    TKAVPanel *fPanel = nullptr;
    // The edition the model names are printed in: the context's, read with the data file.
    TChannel fEdition = ZMB;
    // The single-bit zone values some device on loops 1 to 4 is in (Zone, or a detector's SecZone).
    std::set<quint64> fZonesWithDevices;
    // NAC 1 and NAC 2 of class "A": NAC 3 and NAC 4 are not printed.
    bool fNAC1ClassA = false;
    bool fNAC2ClassA = false;
    // System event 3003's input sets (the correlations' reset option).
    TCorrelationBits fResetActivate;
    TCorrelationBits fResetRestore;
    // The current user key's sets.
    TCorrelationBits fKeyGroups;
    TCorrelationBits fKeyDevices;
};
