#pragma once
// TFormReportPanelStatus: the status read from a conventional panel ("Conventional Panel Status
// Report"), Letter, upright, through "PanelStatus.xtr". A title band on the first page (the title,
// the resource text "(Project : %s)" with the project's name, the date and time); the panel block
// ("Panel Name:" the status file's name, the firmware and dialer versions, the revision level, the
// programming jumper and unattended download, translated), its values aligned right of the widest
// (translated) caption; the "System" components; the first NumNAC NAC entries and the first NumIDC
// IDC entries of the document. Every status value upper-cased equal to "YES" prints on red, any other
// on white, then translated. The NAC and IDC counts start afresh at every print; OnStartReport fires
// when printing starts.
#include "reports/BandReport.h"

class TFormReportPanelStatus final : public TBandReport
{
public:
    explicit TFormReportPanelStatus(TReportContext &aContext);

    // StatusFileName: reads the file, shows its name after "Panel Name:".
    void SetFileName(const QString &aFileName) override;
    void SetNumNAC(int aNumNAC) { fNumNAC = aNumNAC; }
    void SetNumIDC(int aNumIDC) { fNumIDC = aNumIDC; }
    // Project name, status file, NumNAC, NumIDC.
    void Fill(const TReportRequest &aRequest) override;

private:
    int fNumNAC = 0;
    int fNumIDC = 0;
    int NACCnt = 0;
    int IDCCnt = 0;
};
