/*
 * Maps report forms to the functions that build them and runs a report from request to preview.
 * ShowReport asks any questions first, then shows the waiting signs, fills and prepares the
 * report, and hands the pages to the window layer. PrepareReport takes the short way: it builds,
 * fills and returns the pages without touching the windows. Both create a new report object
 * through MakeReport for each run.
 */
#include "reports/ReportRegistry.h"

#include "foundation/QELTGlobal.h"
#include "foundation/QeltError.h"
#include "foundation/StringResource.h"
#include "reports/BandReport.h"
#include "reports/ReportExport.h"
#include "reports/ReportTexts.h"

#include <QCoreApplication>

// An Edition callback takes precedence; without one the edition is derived from the program's file
// name.
TChannel TReportContext::CurrentEdition() const
{
    return Edition ? Edition() : GetChannelFromExeName(QCoreApplication::applicationFilePath());
}

TReportRegistry::TReportRegistry(TReportWindows &aWindows, TReportContext aContext)
    : fWindows(aWindows), fContext(std::move(aContext))
{}

TReportRegistry::~TReportRegistry() = default;

// Registering a form again replaces its earlier builder.
void TReportRegistry::Register(TReportForm aForm, TReportBuilder aBuilder)
{
    fBuilders[aForm] = std::move(aBuilder);
}

void TReportRegistry::RegisterAsk(TReportForm aForm, TReportAsk aAsk)
{
    fAsks[aForm] = std::move(aAsk);
}

bool TReportRegistry::IsRegistered(TReportForm aForm) const
{
    return fBuilders.count(aForm) != 0;
}

// Never returns null: a missing entry, an empty builder and a builder that yields nothing all
// throw the same error.
std::unique_ptr<TBandReport> TReportRegistry::MakeReport(const TReportRequest &aRequest)
{
    const auto it = fBuilders.find(aRequest.Form);
    if (it == fBuilders.end() || !it->second)
        throw EQeltError(QString::fromLatin1(ReportMsg::NotRegistered).arg(int(aRequest.Form)));
    std::unique_ptr<TBandReport> report = it->second(fContext);
    if (!report)
        throw EQeltError(QString::fromLatin1(ReportMsg::NotRegistered).arg(int(aRequest.Form)));
    return report;
}

TReportPages TReportRegistry::PrepareReport(const TReportRequest &aRequest, const std::function<void()> &aOnStart)
{
    std::unique_ptr<TBandReport> report = MakeReport(aRequest);
    // The callback is captured by copy, and an empty one is allowed.
    report->OnStartReport = [aOnStart](TBandReport *) {
        if (aOnStart)
            aOnStart();
    };
    // No refusal is handled here, so an error thrown by Fill goes on to the caller.
    report->Fill(aRequest);
    return report->Prepare();
}

bool TReportRegistry::ShowReport(const TReportRequest &aRequest)
{
    TReportAnswer answer;
    // The questions come before the waiting box and the hourglass, so a cancelled run has nothing
    // to undo.
    if (const auto ask = fAsks.find(aRequest.Form); ask != fAsks.end() && ask->second) {
        std::optional<TReportAnswer> given = ask->second(fContext);
        if (!given)
            return false; // cancelled: nothing is shown
        answer = std::move(*given);
    }

    // However the steps end, the hourglass goes back and no box is left standing.
    struct TRestore
    {
        TReportWindows &Windows;
        bool Hourglass = false;
        ~TRestore()
        {
            if (Hourglass)
                Windows.SetHourglass(false);
            // Runs even when no box was shown or it is closed already, so CloseWaitingBox must
            // tolerate repeated calls.
            Windows.CloseWaitingBox();
        }
    } restore{fWindows};

    if (aRequest.WaitBox)
        fWindows.ShowWaitingBox(TranslateText(QString::fromLatin1(ReportMsg::PreparingReport))); // QELT_TR_NOOP
    if (aRequest.Hourglass) {
        fWindows.SetHourglass(true);
        restore.Hourglass = true;
    }
    // Fills aReport; false when it refused, its message shown.
    const auto fill = [&](TBandReport &aReport) {
        try {
            aReport.Fill(aRequest);
        } catch (const EQeltError &e) {
            // Refused separates a report that declines, as the REL report does without releasing
            // modules, from a real error, which is passed on.
            if (!aReport.Refused())
                throw;
            fWindows.ShowRefusal(e.Message());
            return false;
        }
        return true;
    };
    if (!aRequest.PagesFileName.isEmpty()) {
        // The prepared pages are kept in the report's page file first, by a form of their own.
        std::unique_ptr<TBandReport> saved = MakeReport(aRequest);
        saved->OnStartReport = [this](TBandReport *) { fWindows.CloseWaitingBox(); };
        if (!fill(*saved))
            return false;
        // Applied after Fill, and again to the second report below, because that one is a new
        // object.
        if (answer)
            answer(*saved);
        QString error;
        // A failed write throws, so no preview follows.
        if (!SaveReportPages(saved->Prepare(), aRequest.PagesFileName, TReportFileFormat::rffQRP, error))
            throw EQeltError(error);
    }
    std::unique_ptr<TBandReport> report = MakeReport(aRequest);
    report->OnStartReport = [this](TBandReport *) { fWindows.CloseWaitingBox(); };
    if (!fill(*report))
        return false;
    if (answer)
        answer(*report);
    const TReportPages pages = report->Prepare();
    // The hourglass goes back before the preview opens; clearing the flag keeps the destructor
    // from doing it a second time.
    if (restore.Hourglass) {
        fWindows.SetHourglass(false);
        restore.Hourglass = false;
    }
    fWindows.Preview(pages);
    report.reset();
    return true;
}
