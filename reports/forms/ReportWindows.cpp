#include "reports/forms/ReportWindows.h"

#include "foundation/forms/DialogRunner.h"
#include "foundation/forms/MessageBoxPrompt.h"
#include "reports/ReportPreviewModel.h"
#include "reports/forms/ReportPreviewForm.h"
#include "reports/forms/WaitingForm.h"

#include <QApplication>

TReportWindowsUi::~TReportWindowsUi()
{
    delete FormWaiting;
    while (fHourglass > 0)
        SetHourglass(false);
}

void TReportWindowsUi::ShowWaitingBox(const QString &Title)
{
    if (!FormWaiting)
        FormWaiting = new TFormWaiting(&FormWaiting);
    FormWaiting->SetTitle(Title);
    FormWaiting->show();
    FormWaiting->repaint(); // painted now: the report is built before the event loop runs again
}

void TReportWindowsUi::CloseWaitingBox()
{
    // Freed at once (not on the next turn of the event loop), so that the reference is empty as
    // soon as the box is gone from the screen.
    delete FormWaiting;
}

void TReportWindowsUi::SetHourglass(bool On)
{
    if (On) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++fHourglass;
    } else if (fHourglass > 0) {
        QApplication::restoreOverrideCursor();
        --fHourglass;
    }
}

void TReportWindowsUi::Preview(const TReportPages &Pages)
{
    TReportPreviewModel model(Pages);
    TFormReportPreview form(model);
    DialogRunner().Run(form);
}

void TReportWindowsUi::ShowRefusal(const QString &Text)
{
    TMessageBoxPrompt().Error(Text);
}
