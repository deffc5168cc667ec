#include "main/ReportCommands.h"

#include "comm/KAVReportChain.h"
#include "comm/uKAVSessionManager.h"
#include "foundation/DeferredDispatcher.h"
#include "foundation/HelpViewer.h"
#include "foundation/KAVFiles.h"
#include "foundation/QeltError.h"
#include "foundation/StringResource.h"
#include "foundation/UserPrompt.h"
#include "foundation/WindowMessages.h"
#include "main/MainWindowModel.h"
#include "main/ReportLaunchers.h"
#include "panels/KAVPanel.h"
#include "reports/ReportDataObjects.h"
#include "reports/uReports_History.h"
#include "reports/uReports_Sensitivity.h"
#include "reports/uReports_Status.h"

#include <QPointer>

#include <optional>

namespace {

constexpr char kUploadQuestion[] = QELT_TR_NOOP("Would you like to upload new data from panel?");

// The filters of the device reports' requests: all sensitivity, all devices.
constexpr uint8_t kAllSensitivity = 0;
constexpr uint8_t kAllDevices = 3;

} // namespace

// One addressable data report: its data object, file, chain slot, request and Ready event.
struct TReportCommands::TDataReport
{
    TKAVReportData &(*Data)(TKAVFiles &Files, TKAVPanel &Panel);
    TKAVReportData *TKAVReportChainEnvironment::*Slot;
    TKAVOperation Op;
    std::optional<uint8_t> Filter;
    void (TReportCommands::*Ready)();
};

namespace {

// Each object gets the file of the panel's own name (and the history objects the panel) before the
// chain that fills it starts.
TKAVReportData &HistoryData(TKAVFiles &aFiles, TKAVPanel &aPanel)
{
    TReports_History &data = HistoryReportData();
    data.FKAVPanel = &aPanel;
    data.SetFilename(aFiles.GetPanelHistoryFileName(aPanel.PanelName()));
    return data;
}

TKAVReportData &WalkTestData(TKAVFiles &aFiles, TKAVPanel &aPanel)
{
    TReports_History &data = WalkTestReportData();
    data.FKAVPanel = &aPanel;
    data.SetFilename(aFiles.GetWalkTestFileName(aPanel.PanelName()));
    return data;
}

TKAVReportData &SensitivityData(TKAVFiles &aFiles, TKAVPanel &aPanel)
{
    TReports_Sensitivity &data = SensitivityReportData();
    data.SetFilename(aFiles.GetDeviceSensitivityFileName(aPanel.PanelName()));
    return data;
}

TKAVReportData &DeviceStatusData(TKAVFiles &aFiles, TKAVPanel &aPanel)
{
    TReports_DeviceStatus &data = DeviceStatusReportData();
    data.SetFilename(aFiles.GetDeviceStatusFileName(aPanel.PanelName()));
    return data;
}

} // namespace

TReportCommands::TReportCommands(TReportCommandsEnv aEnv) : fEnv(std::move(aEnv))
{
    fEnv.Messages.SetHandler(FormQELTMessages::WM_KAV_HISTORY_READY,
                             [this] { ShowReady(&TReportLaunchers::ReportPanelHistory, false); });
    fEnv.Messages.SetHandler(FormQELTMessages::WM_KAV_WALK_TEST_READY,
                             [this] { ShowReady(&TReportLaunchers::ReportPanelWalkTest, false); });
    fEnv.Messages.SetHandler(FormQELTMessages::WM_KAV_SENSITIVITY_READY,
                             [this] { ShowReady(&TReportLaunchers::ReportDeviceSensitivity, true); });
    fEnv.Messages.SetHandler(FormQELTMessages::WM_KAV_DEVICE_STATUS_READY,
                             [this] { ShowReady(&TReportLaunchers::ReportPanelDeviceStatus, false); });
}

void TReportCommands::Register(TMainWindowModel &aWindow)
{
    const struct
    {
        const char *Item;
        void (TReportCommands::*Handler)();
    } commands[] = {
        {"mnuReportPanelHistory", &TReportCommands::mnuReportPanelHistoryClick},
        {"mnuReportPanelWalkTest", &TReportCommands::mnuReportPanelWalkTestClick},
        {"mnuReportDeviceSensitivity", &TReportCommands::mnuReportDeviceSensitivityClick},
        {"mnuReportPanelDeviceStatus", &TReportCommands::mnuReportPanelDeviceStatusClick},
        {"mnuReportPanelStatus", &TReportCommands::mnuReportPanelStatusClick},
        {"mnuReportPanelConfiguration", &TReportCommands::mnuPanelConfigurationClick},
        {"mnuReportREL", &TReportCommands::mnuReportRELClick},
        {"mnuDialerReport", &TReportCommands::mnuDialerReportClick},
        {"mnuReportSystemProject", &TReportCommands::mnuReportSystemProjectClick},
        {"mnuReportSystemUser", &TReportCommands::mnuReportSystemUserClick},
        {"mnuReportSystemActivity", &TReportCommands::mnuReportSystemActivityClick},
        {"mnuHelpTopic", &TReportCommands::mnuHelpTopicClick},
    };
    for (const auto &c : commands)
        aWindow.SetCommand(QString::fromLatin1(c.Item), [this, h = c.Handler] { (this->*h)(); });
    // The history and walk-test data objects, kept for the run, decode against the panel they were
    // given while their request runs: not once that panel goes.
    fPanelGuard = aWindow.GuardPanel([](TPanelBase &aGoing) {
        auto *going = dynamic_cast<TKAVPanel *>(&aGoing);
        if (!going)
            return;
        for (TReports_History *data : {&HistoryReportData(), &WalkTestReportData()})
            if (data->FKAVPanel == going)
                data->FKAVPanel = nullptr;
    });
}

void TReportCommands::Call(const std::function<void()> &aHook)
{
    if (aHook)
        aHook();
}

// ---- The addressable data reports ----

void TReportCommands::RunDataReport(const TDataReport &aReport)
{
    auto *panel = dynamic_cast<TKAVPanel *>(fEnv.Panel ? fEnv.Panel() : nullptr);
    if (!panel)
        return; // only with an open addressable panel
    TKAVSessionManager *manager = fEnv.Manager ? fEnv.Manager() : nullptr;
    const std::function<void()> ready = [this, ready = aReport.Ready] { (this->*ready)(); };
    if (!manager) {
        // No session: whatever the answer, the report of the last stored data.
        if (Prepared(aReport, *panel)) {
            fEnv.Prompt.Ask(TranslateText(QString::fromLatin1(kUploadQuestion)), false); // QELT_TR_NOOP
            ready();
        }
        return;
    }
    // Asked of the session first: a refusal comes before any question. The report's data object, its
    // file and the question are its preparation, run when it starts (now, or once the operation under
    // way has ended), for the panel it was asked for.
    const QPointer<TKAVPanel> askedFor(panel);
    TKAVSessionManager::TOperationAsk ask;
    ask.Op = aReport.Op;
    ask.Filter = aReport.Filter;
    ask.Ready = ready;
    ask.Prepare = [this, aReport, askedFor, ready, manager] {
        if (!askedFor || askedFor != fEnv.Panel())
            return false; // its panel is no longer on show: nothing of it runs for another
        if (!Prepared(aReport, *askedFor))
            return false;
        const TPromptAnswer answer =
            fEnv.Prompt.Ask(TranslateText(QString::fromLatin1(kUploadQuestion)), false); // QELT_TR_NOOP
        // The session ended while the question stood: the read did not start (the session has said
        // so), and the answer ends it without a further word or window.
        if (!manager->PreparationStands())
            return false;
        if (answer == TPromptAnswer::paYes)
            return true;
        ready(); // No: the report of the last stored data
        return false;
    };
    ask.Failed = [this](const QString &aMessage) { fEnv.Prompt.Error(aMessage); };
    manager->Ask(std::move(ask));
}

bool TReportCommands::Prepared(const TDataReport &aReport, TKAVPanel &aPanel)
{
    TKAVReportData *data = nullptr;
    QString error;
    if (!FalseOnError(error, [&] {
            data = &aReport.Data(fEnv.Files, aPanel);
            return true;
        })) {
        fEnv.Prompt.Error(error);
        return false;
    }
    if (TKAVReportChain *chain = fEnv.Chain ? fEnv.Chain() : nullptr)
        chain->Environment().*aReport.Slot = data;
    return true;
}

void TReportCommands::mnuReportPanelHistoryClick()
{
    TPanelBase *panel = fEnv.Panel ? fEnv.Panel() : nullptr;
    if (!panel)
        return;
    if (!dynamic_cast<TKAVPanel *>(panel)) {
        fEnv.Launchers.ReportPanelHistory(); // a conventional panel: its report at once
        return;
    }
    RunDataReport({&HistoryData,
                   &TKAVReportChainEnvironment::History,
                   TKAVOperation::opHistoryReport,
                   {},
                   &TReportCommands::OnReportPanelHistoryReady});
}

void TReportCommands::mnuReportPanelWalkTestClick()
{
    RunDataReport({&WalkTestData,
                   &TKAVReportChainEnvironment::WalkTest,
                   TKAVOperation::opWalkTestReport,
                   {},
                   &TReportCommands::OnWalkTestReportReady});
}

void TReportCommands::mnuReportDeviceSensitivityClick()
{
    RunDataReport({&SensitivityData, &TKAVReportChainEnvironment::Sensitivity,
                   TKAVOperation::opDeviceSensitivityReport, kAllSensitivity,
                   &TReportCommands::OnDeviceSensitivityReady});
}

void TReportCommands::mnuReportPanelDeviceStatusClick()
{
    RunDataReport({&DeviceStatusData, &TKAVReportChainEnvironment::DeviceStatus,
                   TKAVOperation::opDeviceStatusReport, kAllDevices,
                   &TReportCommands::OnReportPanelDeviceStatusReady});
}

void TReportCommands::OnReportPanelHistoryReady()
{
    fEnv.Messages.Post(FormQELTMessages::WM_KAV_HISTORY_READY);
}

void TReportCommands::OnWalkTestReportReady()
{
    fEnv.Messages.Post(FormQELTMessages::WM_KAV_WALK_TEST_READY);
}

void TReportCommands::OnDeviceSensitivityReady()
{
    fEnv.Messages.Post(FormQELTMessages::WM_KAV_SENSITIVITY_READY);
}

void TReportCommands::OnReportPanelDeviceStatusReady()
{
    fEnv.Messages.Post(FormQELTMessages::WM_KAV_DEVICE_STATUS_READY);
}

void TReportCommands::ShowReady(void (TReportLaunchers::*aShow)(), bool aLeftToRight)
{
    // The report read is not over until its report has been shown (a filter asked, the preview
    // opened): an operation asked meanwhile waits for that.
    TKAVSessionManager *manager = fEnv.Manager ? fEnv.Manager() : nullptr;
    TOperationHold hold = manager ? manager->HoldOperation() : nullptr;
    // Its window comes over a question that stands (the leaving question, another box) only once
    // that is answered: it never opens under it, nor takes the click meant for it.
    fEnv.Prompt.WhenIdle([this, life = std::weak_ptr<char>(fLife), hold = std::move(hold), aShow, aLeftToRight] {
        if (life.expired())
            return;
        Call(fEnv.HideToolWindows);
        (fEnv.Launchers.*aShow)();
        Call(fEnv.RestoreToolWindows);
        if (aLeftToRight)
            Call(fEnv.SetLeftToRightReading);
        Call(fEnv.HideCommStatus);
    });
}

// ---- The other report entries ----

void TReportCommands::mnuReportPanelStatusClick()
{
    fEnv.Launchers.ReportPanelStatus();
}

void TReportCommands::StepA()
{
    Call(fEnv.HideToolWindows);
    if (fEnv.SetHourglass)
        fEnv.SetHourglass(true);
    if (fEnv.SaveProject)
        fEnv.SaveProject();
    if (fEnv.SaveOpenPanels)
        fEnv.SaveOpenPanels(TAfterSave::KeepOpen);
    if (fEnv.SetHourglass)
        fEnv.SetHourglass(false);
}

void TReportCommands::StepB()
{
    Call(fEnv.RestoreToolWindows);
}

void TReportCommands::mnuPanelConfigurationClick()
{
    StepA();
    fEnv.Launchers.ReportPanelConfiguration();
    StepB();
}

void TReportCommands::mnuReportRELClick()
{
    StepA();
    fEnv.Launchers.ReportPanelREL();
    StepB();
}

void TReportCommands::mnuDialerReportClick()
{
    StepA();
    fEnv.Launchers.ReportPanelDialer();
    StepB();
}

void TReportCommands::HiddenTools(void (TReportLaunchers::*aShow)())
{
    Call(fEnv.HideToolWindows);
    (fEnv.Launchers.*aShow)();
    Call(fEnv.RestoreToolWindows);
}

void TReportCommands::mnuReportSystemProjectClick()
{
    HiddenTools(&TReportLaunchers::ReportSystemProject);
}

void TReportCommands::mnuReportSystemUserClick()
{
    HiddenTools(&TReportLaunchers::ReportSystemUser);
}

void TReportCommands::mnuReportSystemActivityClick()
{
    HiddenTools(&TReportLaunchers::ReportSystemActivity);
}

void TReportCommands::mnuHelpTopicClick()
{
    if (fEnv.Help)
        fEnv.Help->ShowHelp(fEnv.Files.HelpFile());
}
