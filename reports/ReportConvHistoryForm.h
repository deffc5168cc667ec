#pragma once
// TFormReportConvHistory: the event history read from a conventional panel ("Conventional Panel
// History Report"), Letter, upright. Every page's header holds the title, "(Project : " + name + ")",
// the date and time, the page, "Panel Name:" with the history file's name, "Panel Version:" and the
// column heads on a button-face bar; then one line per entry of the history (through "History.xtr").
//
// Shading: before each line the form's count goes up by one; after an odd count the line's
// background is button-face and its seven values sit on white, after an even count the reverse. The
// count starts at 0 only when the history file is set, so a second print of the same form goes on
// counting.
#include "reports/BandReport.h"

class TFormReportConvHistory final : public TBandReport
{
public:
    explicit TFormReportConvHistory(TReportContext &aContext);

    // HistoryFileName: resets the count, reads the file, shows its name after "Panel Name:".
    void SetFileName(const QString &aFileName) override;
    int Count() const { return cnt; }
};
