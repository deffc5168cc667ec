/*
 * Shows a report's pages in a preview window and sends the same pages to a printer or a file. The
 * buttons call the model, whose OnChange runs Refresh to update the page text, the buttons, the
 * zoom and the page on show; scrolling in the preview goes the other way, into the model.
 * PrintReportPages does the painting for both the preview and the printer. The preview widget can
 * be unavailable, so pvPreview is tested for null before the form uses it in Refresh or for
 * zooming.
 */
#include "reports/forms/ReportPreviewForm.h"

#include <QApplication>

#include "foundation/StringResource.h"
#include "foundation/UserPrompt.h"
#include "foundation/forms/DialogRunner.h"
#include "reports/ReportExport.h"
#include "reports/ReportPreviewModel.h"
#include "reports/ReportTexts.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageLayout>
#include <QPainter>
#include <QPagedPaintDevice>
#include <QToolButton>
#include <QVBoxLayout>

// Shared by the preview and Print, so both lay the pages out on the same paper. Any orientation
// other than roPortrait gives landscape.
TPrintPaper ReportPaper(const TReportPages &Pages)
{
    return {QPageLayout(QPageSize(QPageSize::Letter),
                        Pages.Orientation == TReportOrientation::roPortrait ? QPageLayout::Portrait
                                                                            : QPageLayout::Landscape,
                        QMarginsF(0, 0, 0, 0)),
            Pages.Title};
}

bool PrintReportPages(const TReportPages &Pages, QPagedPaintDevice &Printer)
{
    QPainter painter;
    if (!painter.begin(&Printer))
        return false;
    // newPage is called between pages and not after the last, so three pages call it twice, before
    // p = 1 and p = 2, and no blank sheet follows. If it fails, the pages already painted stay
    // with the device and the result is false.
    for (int p = 0; p < Pages.PageCount(); ++p) {
        if (p > 0 && !Printer.newPage())
            return false;
        PaintReportPage(painter, Pages.Pages[std::size_t(p)], Printer.logicalDpiY()); // a printer's resolution
    }
    return painter.end();
}

TFormReportPreview::TFormReportPreview(TReportPreviewModel &Model, QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      fModel(Model)
{
    setObjectName(QStringLiteral("FormReportPreview"));
    setWindowTitle(fModel.Caption());

    auto *bar = new QHBoxLayout;
    btnFirstPage = Button("btnFirstPage", ReportMsg::PreviewFirstPage);
    btnPriorPage = Button("btnPriorPage", ReportMsg::PreviewPriorPage);
    lblPage = new QLabel(this);
    lblPage->setObjectName(QStringLiteral("lblPage"));
    btnNextPage = Button("btnNextPage", ReportMsg::PreviewNextPage);
    btnLastPage = Button("btnLastPage", ReportMsg::PreviewLastPage);
    btnPageWidth = Button("btnPageWidth", ReportMsg::PreviewPageWidth);
    btnWholePage = Button("btnWholePage", ReportMsg::PreviewWholePage);
    btnZoomIn = Button("btnZoomIn", ReportMsg::PreviewZoomIn);
    btnZoomOut = Button("btnZoomOut", ReportMsg::PreviewZoomOut);
    btnPrint = Button("btnPrint", ReportMsg::PreviewPrint);
    btnSave = Button("btnSave", ReportMsg::PreviewSave);
    btnClose = Button("btnClose", ReportMsg::PreviewClose);
    // The casts give the list one element type: a label and tool buttons would not deduce to a
    // common pointer type.
    for (QWidget *w : {static_cast<QWidget *>(btnFirstPage), static_cast<QWidget *>(btnPriorPage),
                       static_cast<QWidget *>(lblPage), static_cast<QWidget *>(btnNextPage),
                       static_cast<QWidget *>(btnLastPage)})
        bar->addWidget(w);
    bar->addSpacing(16);
    for (QToolButton *b : {btnPageWidth, btnWholePage, btnZoomIn, btnZoomOut})
        bar->addWidget(b);
    bar->addStretch(1);
    for (QToolButton *b : {btnPrint, btnSave, btnClose})
        bar->addWidget(b);

    QWidget *preview = nullptr;
    // Without window extras a label takes the preview's place and pvPreview stays null; the rest
    // of the window is built the same way.
    if (IWindowExtras *extras = WindowExtras()) {
        pvPreview = extras->NewPrintPreview(
            ReportPaper(fModel.Pages()),
            [this](QPagedPaintDevice &aPrinter) { return PrintReportPages(fModel.Pages(), aPrinter); },
            [this] { // the user scrolled: the page on show follows
                // While Refresh drives the preview, page changes it reports are not the user's.
                // Taking them would overwrite the model's page before Refresh has applied it.
                if (!fRefreshing)
                    fModel.SetCurrentPage(pvPreview->CurrentPage());
            },
            this);
        preview = pvPreview->View();
    } else {
        preview = NewWindowExtrasUnavailableLabel(QStringLiteral("Print preview"));
        preview->setParent(this);
    }
    preview->setObjectName(QStringLiteral("pvPreview"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(bar);
    layout->addWidget(preview, 1);

    connect(btnFirstPage, &QToolButton::clicked, this, [this] { fModel.FirstPage(); });
    connect(btnPriorPage, &QToolButton::clicked, this, [this] { fModel.PriorPage(); });
    connect(btnNextPage, &QToolButton::clicked, this, [this] { fModel.NextPage(); });
    connect(btnLastPage, &QToolButton::clicked, this, [this] { fModel.LastPage(); });
    connect(btnPageWidth, &QToolButton::clicked, this, [this] { fModel.FitWidth(); });
    connect(btnWholePage, &QToolButton::clicked, this, [this] { fModel.FitPage(); });
    // Zooming starts from the factor on show, since in the page-width and whole-page modes the
    // preview works out the scale itself. If fitting the width gives 1.4, the model is handed 1.4;
    // with no preview it is handed 1.
    connect(btnZoomIn, &QToolButton::clicked, this,
            [this] { fModel.ZoomIn(pvPreview ? pvPreview->ZoomFactor() : 1); });
    connect(btnZoomOut, &QToolButton::clicked, this,
            [this] { fModel.ZoomOut(pvPreview ? pvPreview->ZoomFactor() : 1); });
    connect(btnPrint, &QToolButton::clicked, this, [this] { Print(); });
    connect(btnSave, &QToolButton::clicked, this, [this] { Save(); });
    connect(btnClose, &QToolButton::clicked, this, [this] { accept(); });

    // This is the size the window returns to when the user restores it from maximised.
    resize(900, 700);
    setWindowState(windowState() | Qt::WindowMaximized);
    // Hooked up once all the controls exist, as Refresh touches them; the direct call then fills
    // them for the first time.
    fModel.OnChange = [this] { Refresh(); };
    Refresh();
}

TFormReportPreview::~TFormReportPreview()
{
    // The model outlives the form, and the callback captures the form, so it must not stay behind.
    fModel.OnChange = nullptr;
    delete pvPreview; // while the model it paints is still in reach
}

QToolButton *TFormReportPreview::Button(const char *name, const char *text)
{
    auto *button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(TranslateText(QString::fromLatin1(text))); // the preview's captions (QELT_TR_NOOP)
    button->setAutoRaise(true);
    return button;
}

void TFormReportPreview::Refresh()
{
    fRefreshing = true;
    lblPage->setText(fModel.PageText());
    btnFirstPage->setEnabled(fModel.CanGoBack());
    btnPriorPage->setEnabled(fModel.CanGoBack());
    btnNextPage->setEnabled(fModel.CanGoForward());
    btnLastPage->setEnabled(fModel.CanGoForward());
    if (pvPreview) {
        // The zoom is applied before the page, because rescaling can change which page is in view;
        // the check below then puts the model's page back.
        switch (fModel.Zoom()) {
        case TPreviewZoom::pzPageWidth: pvPreview->FitToWidth(); break;
        case TPreviewZoom::pzWholePage: pvPreview->FitInView(); break;
        case TPreviewZoom::pzFactor: pvPreview->SetZoomFactor(fModel.ZoomFactor()); break;
        }
        // Set only when it differs: after the user scrolls, model and preview already agree, and
        // setting the page again could shift the view under the user's hand.
        if (pvPreview->CurrentPage() != fModel.CurrentPage())
            pvPreview->SetCurrentPage(fModel.CurrentPage());
    }
    fRefreshing = false;
}

void TFormReportPreview::Print()
{
    IWindowExtras *extras = WindowExtras();
    if (!extras) {
        UserPrompt().Error(WindowExtrasUnavailable(QStringLiteral("Printing")));
        return;
    }
    // The print dialog is run through the callback, so it goes through the dialog runner like the
    // others. Only prFailed brings up a message; any other result returns silently.
    const TPrintResult result = extras->Print(
        ReportPaper(fModel.Pages()),
        [this](QPagedPaintDevice &aPrinter) { return PrintReportPages(fModel.Pages(), aPrinter); },
        [](QDialog &aDialog) { return DialogRunner().Run(aDialog); }, this);
    if (result == TPrintResult::prFailed)
        UserPrompt().Error(TranslateText(QString::fromLatin1(ReportMsg::PrintFailed))); // QELT_TR_NOOP
}

void TFormReportPreview::Save()
{
    const QStringList filters = fModel.SaveFilters();
    QFileDialog dialog(this, TranslateText(QString::fromLatin1(ReportMsg::PreviewSaveTitle))); // QELT_TR_NOOP
    dialog.setObjectName(QStringLiteral("dlgSave"));
    // Qt's own dialog is a real widget, so it can be found by its object name; a native one is
    // drawn by the platform.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDirectory(TReportPreviewModel::SaveFolder());
    dialog.setNameFilters(filters);
    // value(0) gives an empty string for an empty list, where indexing would be invalid.
    dialog.selectNameFilter(filters.value(0));
    if (DialogRunner().Run(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // The format is passed as the position of the chosen filter in SaveFilters, so the third
    // filter gives 2; a filter text not in the list gives -1.
    if (!fModel.Save(dialog.selectedFiles().constFirst(), int(filters.indexOf(dialog.selectedNameFilter()))))
        UserPrompt().Error(fModel.Error());
}

bool BringReportPreviewToFront()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("FormReportPreview") && dynamic_cast<TFormReportPreview *>(w)
            && w->isVisible()) {
            // raise changes the stacking order and activateWindow asks for the keyboard focus;
            // neither does the work of the other.
            w->raise();
            w->activateWindow();
            return true;
        }
    return false;
}
