#pragma once
// TFormReportPreview: the report preview, the view of TReportPreviewModel. It opens maximised,
// without a minimise button, its pages in a print preview ("pvPreview", a QPrintPreviewWidget from
// foundation/forms/WindowExtras.h; a label saying why where it is unavailable) zoomed to the page
// width, with buttons for the pages (btnFirstPage, btnPriorPage, btnNextPage, btnLastPage, and
// lblPage "Page 1 of 3"), the zoom (btnPageWidth, btnWholePage, btnZoomIn, btnZoomOut), printing
// (btnPrint: the print dialog "dlgPrint", then the pages to the printer chosen, through CUPS where
// there is one), saving (btnSave: the save dialog "dlgSave" offering the layer's formats, its own
// first) and btnClose. Dialogs run through the dialog runner; a failed save is told through the
// prompt.
#include "foundation/forms/WindowExtras.h"

#include <QDialog>

class QLabel;
class QPagedPaintDevice;
class QToolButton;
class TReportPreviewModel;
struct TReportPages;

// Paints every page to a printer (its page layout set to the report's paper, full page), from the
// first page on. False when the printer cannot be painted on.
bool PrintReportPages(const TReportPages &Pages, QPagedPaintDevice &Printer);
// The pages' paper: Letter, their orientation, no margins; the document named by the report's title.
TPrintPaper ReportPaper(const TReportPages &Pages);
// Sets a printer (QPrinter) to the pages' paper, full page.
template <class TPrinter>
void SetReportPaper(const TReportPages &Pages, TPrinter &Printer)
{
    const TPrintPaper paper = ReportPaper(Pages);
    Printer.setFullPage(true);
    Printer.setPageLayout(paper.Layout);
    Printer.setDocName(paper.DocName);
}

class TFormReportPreview final : public QDialog
{
public:
    explicit TFormReportPreview(TReportPreviewModel &Model, QWidget *parent = nullptr);
    ~TFormReportPreview() override;

    TReportPreviewModel &Model() { return fModel; }
    void Refresh();

    // The user's commands.
    void Print();
    void Save();

private:
    QToolButton *Button(const char *name, const char *text);

    TReportPreviewModel &fModel;
    IExtraPrintPreview *pvPreview = nullptr; // null where the print preview is unavailable
    QLabel *lblPage;
    QToolButton *btnFirstPage, *btnPriorPage, *btnNextPage, *btnLastPage;
    QToolButton *btnPageWidth, *btnWholePage, *btnZoomIn, *btnZoomOut;
    QToolButton *btnPrint, *btnSave, *btnClose;
    bool fRefreshing = false;
};

// An open report preview brought to the front: the first top-level window that is one, in the
// application's order. False when none is open. The main window calls it whenever it is activated,
// so that an open preview is never hidden behind it.
bool BringReportPreviewToFront();
