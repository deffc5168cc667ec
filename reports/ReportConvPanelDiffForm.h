#pragma once
// The conventional difference reports: TFormDiffReportConvPanel ("Conventional Panel Difference
// Report", KRO series) and TFormDiffReportPLMPanel ("Panel Difference Report", PLM series), Letter,
// upright. Each sets a panel's document as read from the panel (the "Panel Data" column) against its
// ".ORG" copy (the "QELT Data" column) and prints, section by section, only the settings that differ
// (ReportConvDiff.h holds the rules).
//
// Title band (first page): the title, "Project :" the project name, "Panel :" the panel name,
// "Date :" the date and time. Each section prints its heading and the column heads "Attribute",
// "Panel Data", "QELT Data" (list sections with the head of their first column: "Zone", "Zone
// Number", "Account Number" or "Event"); each zone, account or event its number or name; each
// differing setting its caption and both values; a section or entry without any "There are no
// differences"; and a rule. OnStartReport fires at the series' last section, printed or not.
//
// The data file is the panel's name: both documents are read in full when it is set, the panel side
// from TKAVFiles::GetPanelFileName, the utility side from GetOrigPanelFileName, through the series'
// transform; a document that cannot be read raises EQeltError naming it.
#include "reports/BandReport.h"
#include "reports/ReportConvDiff.h"

class TConvDiffReport : public TBandReport
{
public:
    TConvDiffReport(TReportContext &aContext, TConvSeries aSeries);

    // PanelFileName: the panel's name; the panel caption shows its file-name part.
    void SetFileName(const QString &aPanelName) override;

private:
    TConvSeries fSeries;
};

class TFormDiffReportConvPanel final : public TConvDiffReport
{
public:
    explicit TFormDiffReportConvPanel(TReportContext &aContext) : TConvDiffReport(aContext, TConvSeries::csKRO) {}
};

class TFormDiffReportPLMPanel final : public TConvDiffReport
{
public:
    explicit TFormDiffReportPLMPanel(TReportContext &aContext) : TConvDiffReport(aContext, TConvSeries::csPLM) {}
};
