#pragma once
// The presenter of the report preview (reports/forms/ReportPreviewForm.h): the pages on show, the
// page the user is on, the zoom, and saving in the layer's formats. The window renders these values
// and turns each button into one call.
//
// The preview opens on the first page, zoomed to the page width. Its save offers the formats of
// ReportFileFormats() in their order, the layer's own first and chosen by default.
#include "reports/ReportExport.h"
#include "reports/ReportPages.h"

#include <QString>
#include <QStringList>

#include <functional>

enum class TPreviewZoom { pzPageWidth, pzWholePage, pzFactor };

class TReportPreviewModel
{
public:
    static constexpr double ZoomStep = 1.25;
    static constexpr double MinZoom = 0.1;
    static constexpr double MaxZoom = 8.0;

    // The pages must outlive the model.
    explicit TReportPreviewModel(const TReportPages &Pages);

    const TReportPages &Pages() const { return fPages; }
    // The window's caption: the report's title.
    QString Caption() const { return fPages.Title; }
    int PageCount() const { return fPages.PageCount(); }
    // 1-based.
    int CurrentPage() const { return fPage; }
    // "Page 2 of 5", translated.
    QString PageText() const;
    bool CanGoBack() const { return fPage > 1; }
    bool CanGoForward() const { return fPage < PageCount(); }
    void SetCurrentPage(int Page); // clamped to the pages there are
    void FirstPage() { SetCurrentPage(1); }
    void PriorPage() { SetCurrentPage(fPage - 1); }
    void NextPage() { SetCurrentPage(fPage + 1); }
    void LastPage() { SetCurrentPage(PageCount()); }

    TPreviewZoom Zoom() const { return fZoom; }
    // The factor while Zoom is pzFactor.
    double ZoomFactor() const { return fFactor; }
    void FitWidth();
    void FitPage();
    // From Current (the factor the window shows now) one step in or out, within the bounds.
    void ZoomIn(double Current);
    void ZoomOut(double Current);

    // The save dialog's filters, "Adobe PDF Files (*.pdf)" and the like, in format order.
    QStringList SaveFilters() const;
    // Saves the pages in the format of filter FilterIndex; the format's extension is added when the
    // name has none. False with Error() when the file could not be written.
    bool Save(const QString &FileName, int FilterIndex);
    // The file name Save wrote last.
    const QString &SavedFileName() const { return fSaved; }
    // Where the save dialog opens: the folder of the last report saved in this run while a file
    // can be made there, else the user's documents folder (the home folder when there is none).
    static QString SaveFolder();
    const QString &Error() const { return fError; }

    // Fired after any value above changed.
    std::function<void()> OnChange;

private:
    void Changed();

    const TReportPages &fPages;
    int fPage = 1;
    TPreviewZoom fZoom = TPreviewZoom::pzPageWidth;
    double fFactor = 1.0;
    QString fSaved;
    QString fError;
};
