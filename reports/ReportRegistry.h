#pragma once
// How a report is shown. TReportRegistry is the program's report host (panels/PanelReports.h): it
// maps each report form (TReportForm) to the builder that makes that report, and shows a request in
// the system's fixed steps:
//
//   1. the please-wait box ("Preparing Report . . .") when the request asks for it, and the hourglass
//      when it asks for that;
//   2. the report is made (its builder) and filled: project-name caption, data file, panel-version
//      caption, in that order; the data file is read then (a snapshot); when the request names a
//      PagesFileName, a first report is made, filled, laid out, saved there in the layer's own page
//      format (".QRP") and freed, and a second one goes on;
//   3. its OnStartReport is set to close the box; the layout pass builds the pages and fires it;
//   4. the hourglass goes back; the pages are previewed modally;
//   5. the report is freed and the box reference emptied.
//
// A form registered with a question (RegisterAsk: the filter dialogs) asks it first, before the box;
// a cancelled question ends the request there, and the answer is handed to the form after step 2.
//
// Every error raised on the way (an unregistered form, a transform or data file that cannot be read)
// first closes the box and restores the cursor, then reaches the caller as EQeltError; nothing is
// previewed then. A report that refuses in step 2 (nothing to show: Refused) is no error: its message
// is shown (ShowRefusal), then the box closes and the request ends normally, previewing nothing.
// Recording the report in the activity log is the caller's.
//
// The windows themselves (box, cursor, preview) are behind TReportWindows, which the program fills
// with its forms (reports/forms/ReportWindows.h) and tests with a recorder. Each report family
// registers its builders (SystemReports.h for the project, user and activity reports).
#include "foundation/PropertyType.h"
#include "panels/PanelReports.h"
#include "reports/ReportPages.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class TBandReport;
class TKAVFiles;
class TReportFilterDialogs;
class TPanelBase;
class TUsersDocumentProvider;

// What the report builders take in.
struct TReportContext
{
    TKAVFiles &Files; // the transforms' and data files' names
    // The users document for the user report, read without touching the file; without it the
    // report reads the users file itself (also without writing it).
    TUsersDocumentProvider *Users = nullptr;
    // The clock of the reports' dates; the local time when not given.
    std::function<QDateTime()> Now = {};
    // The addressable difference report's two panels, handed over by the main window before it asks
    // the panel for the report (the actual panel read for the comparison and the configured one).
    TPanelBase *DiffReportActualPanel = nullptr;
    TPanelBase *DiffReportConfiguredPanel = nullptr;
    // The edition the reports print for (the sensitivity report's CO-life column, the model names
    // of the configuration report); the program file's name decides when not given.
    std::function<TChannel()> Edition = {};
    // The filter dialogs of the addressable panel's data reports; none: each report shows what its
    // dialog offers first (every row).
    TReportFilterDialogs *FilterDialogs = nullptr;

    QDateTime CurrentTime() const { return Now ? Now() : QDateTime::currentDateTime(); }
    // Edition(), or the edition of the program file's name (GetChannelFromExeName).
    TChannel CurrentEdition() const;
};

// The window side of showing a report.
class TReportWindows
{
public:
    virtual ~TReportWindows() = default;
    // Shows the please-wait box with Title (making it when there is none), painted before this
    // returns; the one box there may be at a time.
    virtual void ShowWaitingBox(const QString &Title) = 0;
    // Closes the box when there is one; nothing otherwise. Safe any number of times.
    virtual void CloseWaitingBox() = 0;
    virtual bool WaitingBoxExists() const = 0;
    // The hourglass cursor on (true) or back to what it was (false).
    virtual void SetHourglass(bool On) = 0;
    // Previews the pages modally and returns when the preview has closed.
    virtual void Preview(const TReportPages &Pages) = 0;
    // The message of a report that has nothing to show, in an error box with OK; returns when the
    // box has closed.
    virtual void ShowRefusal(const QString &Text) = 0;
};

// No windows: the box only exists between show and close, and nothing is previewed.
class THeadlessReportWindows : public TReportWindows
{
public:
    void ShowWaitingBox(const QString &) override { fBox = true; }
    void CloseWaitingBox() override { fBox = false; }
    bool WaitingBoxExists() const override { return fBox; }
    void SetHourglass(bool) override {}
    void Preview(const TReportPages &) override {}
    void ShowRefusal(const QString &) override {}

private:
    bool fBox = false;
};

using TReportBuilder = std::function<std::unique_ptr<TBandReport>(TReportContext &Context)>;
// What a report asks before it is made (its filter dialog): the step that hands the answer to the
// form once it is filled, or no value when the user cancelled (nothing is shown then).
using TReportAnswer = std::function<void(TBandReport &Report)>;
using TReportAsk = std::function<std::optional<TReportAnswer>(TReportContext &Context)>;

class TReportRegistry final : public TReportHost
{
public:
    // aWindows and the context's references must outlive the registry.
    TReportRegistry(TReportWindows &aWindows, TReportContext aContext);
    ~TReportRegistry() override;

    // The builder of aForm (replacing one registered before).
    void Register(TReportForm aForm, TReportBuilder aBuilder);
    // The question asked before aForm is shown (ShowReport only; PrepareReport asks nothing).
    void RegisterAsk(TReportForm aForm, TReportAsk aAsk);
    bool IsRegistered(TReportForm aForm) const;

    TReportContext &Context() { return fContext; }
    TReportWindows &Windows() { return fWindows; }

    // The steps above. Raises EQeltError.
    bool ShowReport(const TReportRequest &aRequest) override;
    // Steps 2 and 3 alone: the report made, filled and laid out, without box, cursor or preview (the
    // export of a report without showing it, and tests). Raises EQeltError.
    TReportPages PrepareReport(const TReportRequest &aRequest, const std::function<void()> &aOnStart = {});
    // The report form of the request, made by its builder and not filled (a reader of the form's
    // bands besides its pages). Raises EQeltError for an unregistered form.
    std::unique_ptr<TBandReport> MakeReport(const TReportRequest &aRequest);

private:
    TReportWindows &fWindows;
    TReportContext fContext;
    std::map<TReportForm, TReportBuilder> fBuilders;
    std::map<TReportForm, TReportAsk> fAsks;
};
