#pragma once
// The fixed texts of the report layer, its please-wait box and its preview, in one place. Those shown
// to the user are display texts, translated when shown.
#include "foundation/StringResource.h"

namespace ReportMsg {

// ---- The please-wait box ----
inline constexpr char PreparingReport[] = QELT_TR_NOOP("Preparing Report . . .");
// The main window's title for the box while it opens a panel.
inline constexpr char LoadingPanelData[] = QELT_TR_NOOP("Loading panel data. . .");

// ---- The preview ----
inline constexpr char PreviewPrint[] = QELT_TR_NOOP("Print");
inline constexpr char PreviewSave[] = QELT_TR_NOOP("Save");
inline constexpr char PreviewClose[] = QELT_TR_NOOP("Close");
inline constexpr char PreviewFirstPage[] = QELT_TR_NOOP("First Page");
inline constexpr char PreviewPriorPage[] = QELT_TR_NOOP("Previous Page");
inline constexpr char PreviewNextPage[] = QELT_TR_NOOP("Next Page");
inline constexpr char PreviewLastPage[] = QELT_TR_NOOP("Last Page");
inline constexpr char PreviewPageWidth[] = QELT_TR_NOOP("Page Width");
inline constexpr char PreviewWholePage[] = QELT_TR_NOOP("Whole Page");
inline constexpr char PreviewZoomIn[] = QELT_TR_NOOP("Zoom In");
inline constexpr char PreviewZoomOut[] = QELT_TR_NOOP("Zoom Out");
// %d the page shown, %d the page count.
inline constexpr char PreviewPageOf[] = QELT_TR_NOOP("Page %d of %d");
inline constexpr char PreviewSaveTitle[] = QELT_TR_NOOP("Save Report");
inline constexpr char PrintFailed[] = QELT_TR_NOOP("The report could not be printed.");

// ---- Not shown as they stand: the error's text reaches the user through the caller ----
// %1 the report form's number.
inline constexpr char NotRegistered[] = "No report is registered for the report form %1";

} // namespace ReportMsg
