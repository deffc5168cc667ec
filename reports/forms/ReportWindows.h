#pragma once
// The program's window side of showing a report (TReportWindows of reports/ReportRegistry.h): the
// please-wait box (TFormWaiting), the hourglass cursor and the modal preview (TFormReportPreview,
// through the dialog runner). It holds the one box reference, FormWaiting.
#include "reports/ReportRegistry.h"

class TFormWaiting;

class TReportWindowsUi final : public TReportWindows
{
public:
    TReportWindowsUi() = default;
    ~TReportWindowsUi() override;
    TReportWindowsUi(const TReportWindowsUi &) = delete;
    TReportWindowsUi &operator=(const TReportWindowsUi &) = delete;

    void ShowWaitingBox(const QString &Title) override;
    void CloseWaitingBox() override;
    bool WaitingBoxExists() const override { return FormWaiting != nullptr; }
    void SetHourglass(bool On) override;
    void Preview(const TReportPages &Pages) override;
    void ShowRefusal(const QString &Text) override;

    // The box on show, or nullptr; the box empties it when it goes.
    TFormWaiting *FormWaiting = nullptr;

private:
    int fHourglass = 0;
};
