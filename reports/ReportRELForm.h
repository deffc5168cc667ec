#pragma once
// TFormReportREL: the releasing report of an addressable panel ("REL Report"), Letter, portrait. A
// releasing module (the six-address model, KOVA_REL) takes six addresses from its StartAddress; each address has a
// role by its offset and device type (Abort, Manual, Release1, Release2, Prerelease1, Prerelease2;
// "Device:" when they match no role). Per loop that holds such modules, on a page of its own: the
// module header ("REL", the loop, "Address Range:" first-last) on the module's first address, then
// each address with its role, address and device type, the correlation groups it feeds or is fed by
// (number, count, delay, reset option, the address's messages), and a closing rule. Correlation 200
// never prints. The reset option is system event 3003's: "Activate" through its first input,
// "Restore" through its second, else "None".
//
// A panel without releasing modules refuses with "No Rel Devices" from Fill: the host then shows the
// message, closes the please-wait box and previews nothing; the run counts as done.
#include "reports/BandReport.h"

class TPanelBase;

class TFormReportREL final : public TBandReport
{
public:
    explicit TFormReportREL(TReportContext &aContext);

    void SetPanel(TPanelBase *aPanel) { fPanel = aPanel; }
    // Reads the panel document through "KAVPanel.xtr" and works out the rows; HasRelDevices then
    // tells whether any loop holds a releasing module.
    void SetFileName(const QString &aFileName) override;
    void Fill(const TReportRequest &aRequest) override;

    bool HasRelDevices() const { return fHasRelDevices; }
    void SetHasRelDevices(bool aValue) { fHasRelDevices = aValue; }

private:
    void BuildRows();

    TPanelBase *fPanel = nullptr;
    bool fHasRelDevices = false;
};
