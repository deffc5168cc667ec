/*
 * Keeps the state behind a preview of finished report pages: the current page, the zoom, and the
 * result of saving. Page moves, zoom changes and successful saves end in Changed, which calls the
 * window's OnChange if one is set. The pages are held by reference and read afresh for counts and
 * saving. The folder of the last save is shared by all models, so a later preview starts where an
 * earlier one saved.
 */
#include "reports/ReportPreviewModel.h"

#include "foundation/ExportFolder.h"
#include "foundation/StringResource.h"
#include "reports/ReportTexts.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

TReportPreviewModel::TReportPreviewModel(const TReportPages &Pages) : fPages(Pages) {}

QString TReportPreviewModel::PageText() const
{
    // The loop fills the first "%d" with the current page and the next with the count. A
    // translation that lacks a placeholder simply loses that number.
    QString text = TranslateText(QString::fromLatin1(ReportMsg::PreviewPageOf)); // QELT_TR_NOOP
    for (const int value : {fPage, PageCount()}) {
        const qsizetype at = text.indexOf(QLatin1String("%d"));
        if (at >= 0)
            text.replace(at, 2, QString::number(value));
    }
    return text;
}

void TReportPreviewModel::SetCurrentPage(int Page)
{
    // The inner max keeps the upper bound at 1 or more, because std::clamp needs ordered bounds; a
    // report without pages stays on page 1.
    const int page = std::clamp(Page, 1, std::max(1, PageCount()));
    if (page == fPage)
        return;
    fPage = page;
    Changed();
}

void TReportPreviewModel::FitWidth()
{
    fZoom = TPreviewZoom::pzPageWidth;
    Changed();
}

void TReportPreviewModel::FitPage()
{
    fZoom = TPreviewZoom::pzWholePage;
    Changed();
}

void TReportPreviewModel::ZoomIn(double Current)
{
    fZoom = TPreviewZoom::pzFactor;
    // A step from 1.0 gives 1.25; from 7.0 it would give 8.75 and stops at 8.0.
    fFactor = std::min(MaxZoom, Current * ZoomStep);
    Changed();
}

void TReportPreviewModel::ZoomOut(double Current)
{
    fZoom = TPreviewZoom::pzFactor;
    fFactor = std::max(MinZoom, Current / ZoomStep);
    Changed();
}

QStringList TReportPreviewModel::SaveFilters() const
{
    QStringList filters;
    for (const TReportFileFormatInfo &f : ReportFileFormats())
        filters << QStringLiteral("%1 (*.%2)")
                       .arg(TranslateText(QString::fromUtf8(f.Description)), // QELT_TR_NOOP
                            QString::fromLatin1(f.Extension));
    return filters;
}

namespace {

// The folder of the last report saved, for the rest of the run.
QString &LastSaveFolder()
{
    static QString folder;
    return folder;
}

} // namespace

bool TReportPreviewModel::Save(const QString &FileName, int FilterIndex)
{
    const auto formats = ReportFileFormats();
    if (FilterIndex < 0 || FilterIndex >= int(formats.size()))
        FilterIndex = 0;
    const TReportFileFormatInfo &format = formats[std::size_t(FilterIndex)];
    QString name = FileName;
    if (QFileInfo(name).suffix().isEmpty())
        name += QLatin1Char('.') + QString::fromLatin1(format.Extension);
    fError.clear();
    if (!SaveReportPages(fPages, name, format.Format, fError))
        return false;
    fSaved = name;
    LastSaveFolder() = QFileInfo(name).absolutePath();
    Changed();
    return true;
}

QString TReportPreviewModel::SaveFolder()
{
    return ExportStartFolder(LastSaveFolder());
}

void TReportPreviewModel::Changed()
{
    if (OnChange)
        OnChange();
}
