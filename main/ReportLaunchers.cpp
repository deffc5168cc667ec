/*
 * Shows the reports of the open panel and of the whole system, and writes an activity entry for a
 * report that was really shown. The panel launchers describe their report in a TPanelReport and
 * leave the work to ShowPanelReport; the system launchers go through ShowSystemReport. The
 * difference report has its own path, as it needs two files and the shared report context. The
 * report work itself runs inside Guarded, which turns an error into a message, so logging comes
 * only after both the absence of an error and the report's own result are known.
 */
#include "main/ReportLaunchers.h"

#include "foundation/DeferredDispatcher.h"
#include "foundation/KAVFiles.h"
#include "foundation/QeltError.h"
#include "foundation/StringResource.h"
#include "foundation/UserPrompt.h"
#include "foundation/WindowMessages.h"
#include "panels/KAVPanel.h"
#include "panels/PanelBase.h"
#include "panels/PanelReports.h"
#include "property_model/PropertyProject.h"
#include "reports/ReportRegistry.h"

#include <QFileInfo>

namespace {

// ---- Missing-file messages: display texts; "%s" is the panel's name ----
constexpr char kHistoryNotFound[] = QELT_TR_NOOP("%s history file not found!");
constexpr char kStatusNotFound[] = QELT_TR_NOOP("%s status file not found!");
constexpr char kWalkTestNotFound[] = QELT_TR_NOOP("%s walk test file not found!");
constexpr char kSensitivityNotFound[] = QELT_TR_NOOP("%s Device Sensitivity file not found!");
constexpr char kDeviceStatusNotFound[] = QELT_TR_NOOP("%s Device Status file not found!");
constexpr char kDifferenceNotFound[] = QELT_TR_NOOP(" File not found"); // with its leading blank

// ---- Activity-log texts, stored as they stand (odd blanks included) ----
constexpr char kDifferenceActivity[] = "Difference Report ";
constexpr char kProjectActivity[] = "Project Report: ";
constexpr char kUserActivity[] = "User Report";
constexpr char kActivityActivity[] = "Activity Report";

// A folder of that name does not count as the file.
bool Exists(const QString &aFileName)
{
    return QFileInfo(aFileName).isFile();
}

} // namespace

// Missing is read only after the DataFile test has failed, so it may be nullptr exactly when
// DataFile is nullptr.
struct TReportLaunchers::TPanelReport
{
    // The data file tested first (of the panel's name); nullptr: none, the panel file is shown.
    QString (TKAVFiles::*DataFile)(const QString &) const;
    bool (TPanelBase::*Show)(const QString &); // true when the report was shown
    // Nothing is inserted after this text, so it carries its own colon and blank: "Status Report:
    // " with project Site and panel P1 is logged as "Status Report: Site\P1".
    const char *Activity;                      // followed by project "\" panel
    const char *Missing;                       // the message when the data file is missing
    bool Deferred;                             // the message goes through the window's dispatcher
};

TReportLaunchers::TReportLaunchers(TReportLauncherDeps aDeps) : fDeps(std::move(aDeps)) {}

QString TReportLaunchers::ProjectName() const
{
    return fDeps.ProjectName ? fDeps.ProjectName() : QString();
}

// Without a ProjectName callback the project part is empty and the path starts with the backslash.
QString TReportLaunchers::PanelPath(TPanelBase &aPanel) const
{
    return ProjectName() + QLatin1Char('\\') + aPanel.PanelName();
}

void TReportLaunchers::AddActivity(const QString &aText)
{
    fDeps.Project.AddActivity(fDeps.UserName ? fDeps.UserName() : QString(), aText);
}

// The result says only that aShow ended without an error. Whether a report was shown, or its file
// was missing, the callers keep in flags of their own, since an early return inside aShow also
// counts as success here.
bool TReportLaunchers::Guarded(const std::function<void()> &aShow)
{
    QString error;
    const bool ran = FalseOnError(error, [&] {
        aShow();
        return true;
    });
    if (!ran) {
        // The waiting box goes first, so that it does not stay up beside the error message when
        // the report failed before closing it.
        fDeps.Windows.CloseWaitingBox();
        fDeps.Prompt.Error(error);
    }
    return ran;
}

void TReportLaunchers::ShowPanelReport(const TPanelReport &aReport)
{
    TPanelBase *panel = fDeps.Panel ? fDeps.Panel() : nullptr;
    if (!panel)
        return;
    QString file;
    bool missing = false;
    bool shown = false;
    const bool ran = Guarded([&] {
        const QString name = panel->PanelName();
        if (aReport.DataFile) {
            // The name comes from the panel at the time of the call, through the member function
            // the launcher chose.
            file = (fDeps.Files.*aReport.DataFile)(name);
            if (!Exists(file)) {
                missing = true;
                return;
            }
        } else {
            // No existence test on this branch: the panel's file name is handed on as it is.
            file = fDeps.Files.GetPanelFileName(name);
        }
        shown = (panel->*aReport.Show)(file);
    });
    if (!ran)
        return;
    if (missing) {
        QString message = TranslateText(QString::fromLatin1(aReport.Missing)); // QELT_TR_NOOP
        // The name is put in after the translation, because the text is looked up with its "%s"
        // still in place: "%s status file not found!" becomes "P1 status file not found!" for
        // panel P1.
        message.replace(QStringLiteral("%s"), panel->PanelName());
        if (aReport.Deferred)
            fDeps.Messages.PostText(FormQELTMessages::WM_SHOW_ERROR_TEXT, message);
        else
            fDeps.Prompt.Inform(message);
        return;
    }
    if (shown) // a panel without such a report, or a report cancelled or refused, is not logged
        AddActivity(QString::fromLatin1(aReport.Activity) + PanelPath(*panel));
}

void TReportLaunchers::ReportPanelHistory()
{
    ShowPanelReport({&TKAVFiles::GetPanelHistoryFileName, &TPanelBase::ShowHistoryReport,
                     "History Report: ", kHistoryNotFound, false});
}

void TReportLaunchers::ReportPanelConfiguration()
{
    // The adjacent literals join, so the stored text has two blanks after the colon.
    ShowPanelReport({nullptr, &TPanelBase::ShowPanelReport,
                     "Configuration Report: "
                     " ",
                     nullptr, false});
}

void TReportLaunchers::ReportPanelREL()
{
    ShowPanelReport({nullptr, &TPanelBase::ShowRELReport,
                     "REL Report: "
                     " ",
                     nullptr, false});
}

void TReportLaunchers::ReportPanelDialer()
{
    ShowPanelReport({nullptr, &TPanelBase::ShowDialerReport,
                     "Dialer Report"
                     " ",
                     nullptr, false});
}

void TReportLaunchers::ReportPanelStatus()
{
    ShowPanelReport(
        {&TKAVFiles::GetStatusFileName, &TPanelBase::ShowStatusReport, "Status Report: ", kStatusNotFound, true});
}

void TReportLaunchers::ReportPanelWalkTest()
{
    ShowPanelReport({&TKAVFiles::GetWalkTestFileName, &TPanelBase::ShowWalkTestReport,
                     "Walk Test Report: ", kWalkTestNotFound, false});
}

void TReportLaunchers::ReportDeviceSensitivity()
{
    ShowPanelReport({&TKAVFiles::GetDeviceSensitivityFileName, &TPanelBase::ShowDeviceSensitivityReport,
                     "Device Sensitivity Report: ", kSensitivityNotFound, false});
}

void TReportLaunchers::ReportPanelDeviceStatus()
{
    ShowPanelReport({&TKAVFiles::GetDeviceStatusFileName, &TPanelBase::ShowDeviceStatusReport,
                     "Device Status Report: ", kDeviceStatusNotFound, false});
}

void TReportLaunchers::ReportPanelDifference()
{
    TPanelBase *panel = fDeps.Panel ? fDeps.Panel() : nullptr;
    if (!panel)
        return;
    bool missing = false;
    bool shown = false;
    const bool ran = Guarded([&] {
        const QString name = panel->PanelName();
        QString copy;
        if (dynamic_cast<TKAVPanel *>(panel)) {
            // The addressable report compares with the panel read for the comparison.
            fDeps.Context.DiffReportActualPanel = fDeps.ActualPanel ? fDeps.ActualPanel() : nullptr;
            fDeps.Context.DiffReportConfiguredPanel = panel;
            copy = fDeps.Files.GetActualPanelFileName(name);
        } else {
            // Other panels compare with this copy and leave the context pointers alone.
            copy = fDeps.Files.GetOrigPanelFileName(name);
        }
        // Both files are needed; one message, without the panel's name, covers either being
        // absent.
        if (!Exists(fDeps.Files.GetPanelFileName(name)) || !Exists(copy)) {
            missing = true;
            return;
        }
        // Takes the panel's name, where the other Show methods take a file name.
        shown = panel->ShowPanelDiffReport(name);
    });
    // The report context outlives the report: it keeps no panel once the report is over.
    fDeps.Context.DiffReportActualPanel = nullptr;
    // Cleared before the tests below, so the early returns for an error or a missing file leave no
    // pointer behind either.
    fDeps.Context.DiffReportConfiguredPanel = nullptr;
    if (!ran)
        return;
    if (missing) {
        fDeps.Prompt.Inform(TranslateText(QString::fromLatin1(kDifferenceNotFound))); // QELT_TR_NOOP
        return;
    }
    if (shown)
        AddActivity(QString::fromLatin1(kDifferenceActivity) + PanelPath(*panel));
}

// Needs no open panel. The file is not tested here; aActivity is logged as given.
void TReportLaunchers::ShowSystemReport(TReportForm aForm, const QString &aFileName, const QString &aActivity,
                                        bool aHourglass)
{
    TReportRequest request;
    request.Form = aForm;
    request.ProjectName = ProjectName();
    request.FileName = aFileName;
    request.WaitBox = true;
    request.Modal = true;
    request.Hourglass = aHourglass;
    bool shown = false;
    if (Guarded([&] { shown = fDeps.Reports.ShowReport(request); }) && shown)
        AddActivity(aActivity);
}

void TReportLaunchers::ReportSystemProject()
{
    QString file;
    const bool saved = Guarded([&] {
        // A failed save is thrown so that Guarded tells it like any other error; the report is
        // then neither opened nor logged.
        if (!fDeps.Project.SaveProject())
            throw EQeltError(fDeps.Project.LastError());
        // Asked for after the save, so the name and version are those the project has once saved.
        file = fDeps.Files.GetProjectFileName(fDeps.Project.GetProject_Name(), fDeps.Project.GetVersion());
    });
    if (saved)
        ShowSystemReport(TReportForm::rfProject, file, QString::fromLatin1(kProjectActivity) + ProjectName(),
                         false);
}

void TReportLaunchers::ReportSystemUser()
{
    ShowSystemReport(TReportForm::rfUser, fDeps.Files.UserFileName(), QString::fromLatin1(kUserActivity), true);
}

void TReportLaunchers::ReportSystemActivity()
{
    // This showing's own entry is added only after ShowReport has returned.
    ShowSystemReport(TReportForm::rfActivity, fDeps.Files.ActivityFileName(),
                     QString::fromLatin1(kActivityActivity), true);
}

// Closes the box on the normal path, as Guarded does after an error.
void TReportLaunchers::OnSystemReportStart()
{
    fDeps.Windows.CloseWaitingBox();
}

// False as long as a waiting box is up, which lets the caller hold the tree selection still
// meanwhile.
bool TReportLaunchers::TreeSelectionAllowed() const
{
    return !fDeps.Windows.WaitingBoxExists();
}
