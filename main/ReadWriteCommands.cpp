#include "main/ReadWriteCommands.h"

#include "comm/KAVCommStatusLog.h"
#include "comm/KAVReadChain.h"
#include "comm/uKAVSessionManager.h"
#include "devices/MappingFunctions.h"
#include "editors/ValidateProject.h"
#include "foundation/DeferredDispatcher.h"
#include "foundation/KAVFiles.h"
#include "foundation/QeltError.h"
#include "foundation/StringResource.h"
#include "foundation/UserPrompt.h"
#include "foundation/WindowMessages.h"
#include "main/ConnectionControl.h"
#include "main/ReadNotices.h"
#include "facia/UL864DeviceRules.h"
#include "panels/DataCompatibilityTexts.h"
#include "panels/KAVPanel.h"
#include "panels/PanelSaving.h"

using namespace FormQELTMessages;

namespace {

constexpr char kReadComplete[] = "Read from panel complete";
constexpr char kWriteComplete[] = "Write to panel complete";
constexpr char kOverwriteQuestion[] = "Overwrite TOLC data with panel data?";
constexpr char kNoErrors[] = "No errors found in project";
constexpr char kNoWarnings[] = "No warnings found in project";
constexpr char kNoCorrelation[] = "Each REL pre-release circuit should be properly configured in correlations.\r\n"
                                  "Please refer to Releasing Modules topics in the Help System for more details.";
constexpr char kCorrelationWrong[] =
    "Each REL pre-release circuit in a correlation must be a member of a\r\n"
    " correlation that has a Reset-Restore input.\r\n"
    "Please refer to Releasing Modules topics in the Help System for more details.";
constexpr char kReadNotTaken[] = "The panel file %1 could not be replaced by the data read: %2";
constexpr char kNotForVisitor[] = "A Visitor cannot read from or write to a panel.";
// The operations' names, which a failure's box puts before its words.
constexpr char kReadOperation[] = "Read from panel";
constexpr char kWriteOperation[] = "Write to panel";
constexpr char kReadPanelGone[] =
    "The panel the read was asked for is no longer open: nothing of the read was taken into another panel.";

QString Text(const char *aText)
{
    return QString::fromLatin1(aText);
}

QString Tr(const char *aText)
{
    return TranslateText(QString::fromLatin1(aText)); // QELT_TR_NOOP texts
}

QString JoinedErrors(const std::vector<std::unique_ptr<TRELError>> &aList)
{
    QString text;
    for (const auto &e : aList)
        text += e->m_strErrorMsg;
    return text;
}

// The panel read keeps the configuration's contact and its three connection groups (modem dialer,
// COM port, TCP/IP): how to reach the panel is the project's, not the panel's.
void TakeConnectionGroups(TKAVPanel &aRead, TKAVPanel &aConfigured)
{
    aRead.PropPanelContact()->Clone(aConfigured.PropPanelContact());
    aRead.GetPropTOLCDialer()->Clone(aConfigured.GetPropTOLCDialer());
    aRead.GetPropComPort()->Clone(aConfigured.GetPropComPort());
    aRead.GetPropTCPIP()->Clone(aConfigured.GetPropTCPIP());
}

} // namespace

TReadWriteCommands::TReadWriteCommands(TReadWriteEnv aEnv) : fEnv(std::move(aEnv))
{
    if (!fEnv.Manager || !fEnv.Control || !fEnv.StatusLog || !fEnv.Prompt || !fEnv.Files || !fEnv.Messages
        || !fEnv.ReadChain)
        throw EQeltError(QStringLiteral("The read and write commands need the session, its parts and the window"));
    TDeferredDispatcher &m = *fEnv.Messages;
    m.SetHandler(WM_REFRESH_INSPECTOR, [this] {
        if (fEnv.RefreshInspector)
            fEnv.RefreshInspector();
    });
    m.SetHandler(WM_KAV_READ_COMPLETE, [this] { WMKAVReadComplete(); });
    m.SetHandler(WM_KAV_WRITE_COMPLETE, [this] { WMKAVWriteComplete(); });
    m.SetHandler(WM_KAV_READ_FOR_COMPARE_COMPLETE, [this] { WMKAVReadForCompareComplete(); });
    fEnv.Manager->Turns().OnOperationUnfinished = [this, life = std::weak_ptr<char>(fLife)](TKAVOperation aOp,
                                                                                            TOperationEnd aEnd) {
        if (!life.expired())
            OperationUnfinished(aOp, aEnd);
    };
}

TReadWriteCommands::~TReadWriteCommands()
{
    for (int msg :
         {WM_KAV_READ_COMPLETE, WM_KAV_WRITE_COMPLETE, WM_KAV_READ_FOR_COMPARE_COMPLETE, WM_REFRESH_INSPECTOR})
        fEnv.Messages->SetHandler(msg, nullptr);
}

TKAVPanel *TReadWriteCommands::Panel() const
{
    return fEnv.Panel ? fEnv.Panel() : nullptr;
}

TKAVPanel *TReadWriteCommands::Actual() const
{
    return fEnv.ActualPanel ? fEnv.ActualPanel() : nullptr;
}

TKAVPanel *TReadWriteCommands::ActualMap() const
{
    return fEnv.ActualMapPanel ? fEnv.ActualMapPanel() : nullptr;
}

bool TReadWriteCommands::Saved(TKAVPanel &aPanel, bool aDeferred)
{
    QString text;
    if (SavePanelOrSay(aPanel, QString::fromLatin1(PanelSaveNext::KeptInWindow), text))
        return true;
    if (aDeferred)
        fEnv.Messages->PostText(WM_SHOW_ERROR_TEXT, text);
    else
        fEnv.Prompt->Error(text);
    return false;
}

bool TReadWriteCommands::ReadReachedEnd() const
{
    return fEnv.ReadChain->ReachedLastStep();
}

bool TReadWriteCommands::Ask(TKAVOperation aOp, bool (TReadWriteCommands::*aPrepare)(),
                             void (TReadWriteCommands::*aReady)())
{
    const std::weak_ptr<char> life = fLife;
    TKAVSessionManager::TOperationAsk ask;
    ask.Op = aOp;
    ask.Prepare = [this, life, aPrepare] { return !life.expired() && (this->*aPrepare)(); };
    ask.Ready = [this, life, aReady] {
        if (!life.expired())
            (this->*aReady)();
    };
    ask.Failed = [this, life, aOp](const QString &aMessage) {
        if (life.expired())
            return;
        if (aOp == TKAVOperation::opConfigurationDownload)
            fWriteInProgress = false;
        else
            fReadInProgress = false;
        fEnv.Control->EnableDisableItems(true);
        // The operation's name, then the failure's own words.
        fEnv.Prompt->Inform(Text(aOp == TKAVOperation::opConfigurationDownload ? kWriteOperation : kReadOperation)
                            + QStringLiteral(": ") + aMessage);
    };
    return fEnv.Manager->Ask(std::move(ask));
}

// ---- Tool windows and deferred boxes ----

void TReadWriteCommands::HideToolWindows()
{
    const TToolWindowHooks &t = fEnv.Tools;
    fOIV = t.InspectorVisible && t.InspectorVisible();
    fEV = t.EventsVisible && t.EventsVisible();
    fCS = t.CommStatusVisible && t.CommStatusVisible();
    for (const auto &set : {t.SetInspectorVisible, t.SetEventsVisible, t.SetCommStatusVisible})
        if (set)
            set(false);
    if (t.SetHelpVisible && !(t.HelpDocked && t.HelpDocked()))
        t.SetHelpVisible(false);
}

void TReadWriteCommands::RestoreToolWindows()
{
    const TToolWindowHooks &t = fEnv.Tools;
    if (t.SetHelpVisible && !(t.HelpDocked && t.HelpDocked()))
        t.SetHelpVisible(true);
    if (t.SetInspectorVisible)
        t.SetInspectorVisible(fOIV);
    if (t.SetEventsVisible)
        t.SetEventsVisible(fEV);
    if (t.SetCommStatusVisible)
        t.SetCommStatusVisible(fCS);
}

void TReadWriteCommands::InspectorBack()
{
    const TToolWindowHooks &t = fEnv.Tools;
    if (fOIV && t.SetInspectorVisible && !(t.InspectorVisible && t.InspectorVisible()))
        t.SetInspectorVisible(true);
}

void TReadWriteCommands::CommunicationWindowClosed()
{
    fCS = false;
    RestoreToolWindows();
}

void TReadWriteCommands::ShowErrorDeferred(const QByteArray &aText)
{
    fEnv.Messages->PostText(WM_SHOW_ERROR_TEXT, QString::fromLatin1(aText));
}

void TReadWriteCommands::ShowInfoDeferred(const QString &aText)
{
    fEnv.Messages->PostText(WM_SHOW_INFO_TEXT, aText);
}

void TReadWriteCommands::RefreshInspectorDeferred()
{
    fEnv.Messages->Post(WM_REFRESH_INSPECTOR);
}

void TReadWriteCommands::ShowRELErrors(const TRELErrors &aErrors)
{
    if (!aErrors.m_listNoCoorelation.empty())
        fEnv.Prompt->Warn(JoinedErrors(aErrors.m_listNoCoorelation) + QStringLiteral("\r\n")
                          + Text(kNoCorrelation));
    if (!aErrors.m_listCoorelationWrong.empty())
        fEnv.Prompt->Error(JoinedErrors(aErrors.m_listCoorelationWrong) + QStringLiteral("\r\n")
                           + Text(kCorrelationWrong));
}

// ---- Read ----

void TReadWriteCommands::btnReadFromPanelClick()
{
    if (fEnv.Control->IsVisitor()) {
        fEnv.Prompt->Inform(Text(kNotForVisitor));
        return;
    }
    // While another operation is under way the read waits for it whole, and is prepared only then.
    Ask(TKAVOperation::opConfigurationUpload, &TReadWriteCommands::PrepareRead,
        &TReadWriteCommands::OnReadFromPanelReady);
}

bool TReadWriteCommands::PrepareRead()
{
    HideToolWindows();
    fEnv.Control->EnableDisableItems(false);
    if (fIsPnlRnmd && fEnv.ReloadRenamedPnl)
        fEnv.ReloadRenamedPnl();
    fIsPnlRnmd = false;
    return BeginRead();
}

bool TReadWriteCommands::BeginRead()
{
    if (TKAVPanel *actual = Actual()) {
        actual->DeleteAllDevices();
        actual->UserKeyObjectLists().Clear();
    }
    // The read belongs to the panel on show now: its end acts on that panel alone.
    fReadPanel = Panel();
    fReadInProgress = true;
    return true;
}

void TReadWriteCommands::OnReadFromPanelReady()
{
    if (!ReadReachedEnd()) {
        FinishFailedRead();
        return;
    }
    fEnv.StatusLog->ProcessComplete(Text(kReadComplete));
    fEnv.Messages->Post(WM_KAV_READ_COMPLETE);
    fEnv.Control->EnableDisableItems(true);
    const TToolWindowHooks &t = fEnv.Tools;
    if (t.SetCommStatusVisible && !(t.CommStatusActive && t.CommStatusActive()))
        t.SetCommStatusVisible(true);
}

void TReadWriteCommands::MappingReadStarting(std::function<void(bool aPutBack)> aUnfinished)
{
    fMappingUnfinished = std::move(aUnfinished);
    fMapPutBack.clear();
}

bool TReadWriteCommands::MappingReadPutBack(const TKAVPanel *aActualMap) const
{
    return aActualMap && fMapPutBack.data() == aActualMap;
}

void TReadWriteCommands::OperationUnfinished(TKAVOperation aOp, TOperationEnd aEnd)
{
    if (aOp == TKAVOperation::opMappingUpload) {
        // A read that had begun (failed or stopped under way) may have emptied the actual map and
        // filled part of it: that is no panel's map, and no later save (the map's close, a panel
        // type change) may write it. One that never started changed nothing.
        const bool putBack = aEnd != TOperationEnd::oeNotStarted && fEnv.ReloadMapPanel;
        if (putBack) {
            fEnv.ReloadMapPanel();
            // Told by the map's line whenever the map opens, until the next mapping read starts.
            fMapPutBack = ActualMap();
        }
        if (const std::function<void(bool)> unfinished = std::exchange(fMappingUnfinished, nullptr))
            unfinished(putBack);
    } else if (aOp == TKAVOperation::opConfigurationUpload && fReadInProgress) {
        FinishFailedRead();
    } else if (aOp == TKAVOperation::opConfigurationDownload && fWriteInProgress) {
        // The session has told how the write ended; the window takes the items back, and keeps the
        // tool windows hidden as after any write that did not go through.
        fWriteInProgress = false;
        fEnv.Control->EnableDisableItems(true);
        fEnv.Control->EnableCommunicationGUI(true);
    }
}

void TReadWriteCommands::FinishFailedRead()
{
    fReadInProgress = false;
    fEnv.Manager->OnConfiguration_UploadReady() = nullptr;
    // What the read had begun to fill (the actual panel, emptied before the read, and the devices
    // it found) is not what the panel holds: it goes back to what the files hold, and no later save
    // (a tree selection, Exit) writes a half-read panel.
    if (fEnv.ReloadReadPanels)
        fEnv.ReloadReadPanels();
    fEnv.Control->EnableDisableItems(true);
    fEnv.Control->EnableCommunicationGUI(true);
}

void TReadWriteCommands::WMKAVReadComplete()
{
    // The guard again: a read that did not reach its end never becomes "Read".
    if (!fReadInProgress || !ReadReachedEnd()) {
        FinishFailedRead();
        return;
    }
    fReadInProgress = false;
    if (!ReadPanelOnShow())
        return;
    // The read is not over until the technician has answered: the next operation waits for that.
    // (One slot for every copy the prompt makes of the answer's handler.)
    const auto hold = std::make_shared<TOperationHold>(fEnv.Manager->HoldOperation());
    try {
        if (fEnv.MarkPanelRead)
            fEnv.MarkPanelRead();
        fEnv.Control->EnableCommunicationGUI(true);
    } catch (const std::exception &e) {
        fEnv.Prompt->Inform(QString::fromUtf8(e.what()));
        return;
    }
    // Every role is asked; one that may not save is told that the answer serves this session only.
    TPromptQuestion question;
    question.Text = Text(kOverwriteQuestion);
    if (!MaySave())
        question.Text += QStringLiteral("\n\n") + Tr(kReadServesTheSessionOnly);
    std::weak_ptr<char> life = fLife;
    fEnv.Prompt->AskLater(question, [this, life, hold](TPromptAnswer aAnswer) {
        // Answered: the read is over once its answer has been taken, whenever the prompt lets go of
        // this handler.
        const TOperationHold answered = std::exchange(*hold, {});
        if (life.expired())
            return;
        if (aAnswer == TPromptAnswer::paYes)
            OverwriteWithRead();
        else if (!MaySave())
            fEnv.Prompt->Inform(Tr(fTookReadForSession && fTookReadForSession == Panel()
                                       ? kEarlierReadKeptForTheSession
                                       : kProjectDataKeptForTheSession));
        else if (TKAVPanel *actual = Actual())
            Saved(*actual, false);
        // The notice is this read's: the next read starts without it.
        if (TKAVPanel *actual = Actual())
            actual->DecodeNotices().TestFrequencyDefaulted = false;
    });
    // After the question, the notice; it is the read's too: the next operation waits until it has
    // been answered.
    if (!fEnv.Manager->SessionError())
        fEnv.Prompt->NotifyThen(TPromptNotice::pnInform, Text(kReadComplete),
                                [notice = fEnv.Manager->HoldOperation()] {});
}

bool TReadWriteCommands::ReadPanelOnShow()
{
    if (fReadPanel && fReadPanel == Panel())
        return true;
    // What was read stays out of any other panel: the actual panel and the map go back to their files.
    FinishFailedRead();
    fEnv.Prompt->Inform(Text(kReadPanelGone));
    return false;
}

void TReadWriteCommands::OverwriteWithRead()
{
    TKAVPanel *panel = Panel();
    if (panel != fReadPanel)
        return;
    TKAVPanel *actual = Actual();
    if (!panel || !actual)
        return; // nothing was read into
    try {
        TPropKAVPanel &settings = *panel->GetPropPanel();
        if (actual->DecodeNotices().TestFrequencyDefaulted && actual->GetPropKAVDialer()
            && actual->GetPropKAVDialer()->GetTransmission_Test_Frequency() == 6)
            fEnv.Prompt->Inform(QString(DataCompatMsg::TestFrequencyDefaulted));
        const QString name = settings.GetPanel_Name();
        const QString password = settings.GetPassword();
        const TConnectionType connection = settings.GetConnection_Type();
        const TPanelType model = settings.GetModel();
        panel->MatchDualAddressDevices();
        actual->MatchDualAddressDevices();
        TakeConnectionGroups(*actual, *panel);
        // The window takes what was read first, whatever the files then allow: a file that cannot be
        // written leaves the panel changed, and its next save writes what the technician accepted.
        if (!panel->TakeConfigurationOf(*actual)) {
            fEnv.Prompt->Error(Text(kReadNotTaken).arg(fEnv.Files->GetPanelFileName(name), panel->GetLastError()));
            return;
        }
        settings.SetPassword(password);
        settings.SetConnection_Type(connection);
        settings.SetPanel_Name(name);
        settings.SetModel(model);
        if (fEnv.ShowLCDs && panel->GetPropBanner())
            fEnv.ShowLCDs(panel->GetPropBanner()->GetLine_1(), panel->GetPropBanner()->GetLine_2());
        ApplyUL864();
        if (fEnv.RefreshInspector)
            fEnv.RefreshInspector();
        if (!MaySave()) {
            fTookReadForSession = panel;
            fEnv.Prompt->Inform(Tr(kReadTakenForTheSession));
            return;
        }
        QStringList failures;
        if (!actual->SavePanelAs(fEnv.Files->GetActualPanelFileName(name)))
            failures << actual->GetLastError();
        if (!panel->SavePanel())
            failures << panel->GetLastError();
        if (!failures.isEmpty())
            fEnv.Prompt->Error(
                PanelNotSavedText(name, failures, QString::fromLatin1(PanelSaveNext::KeptInWindow)));
    } catch (const std::exception &e) {
        fEnv.Prompt->Inform(QString::fromUtf8(e.what()));
    }
}

void TReadWriteCommands::ApplyUL864()
{
    if (TKAVPanel *panel = Panel())
        ApplyUL864DeviceRules(*panel, Actual(), fEnv.Devices, fEnv.DisplayMsg);
}

// ---- Write ----

void TReadWriteCommands::btnWriteToPanelClick()
{
    if (fEnv.Control->IsVisitor()) {
        fEnv.Prompt->Inform(Text(kNotForVisitor));
        return;
    }
    // While another operation is under way the write waits for it whole; it is checked and prepared
    // only then, from the configuration as it is then.
    Ask(TKAVOperation::opConfigurationDownload, &TReadWriteCommands::PrepareWrite,
        &TReadWriteCommands::OnWriteToPanelReady);
}

bool TReadWriteCommands::PrepareWrite()
{
    TRELErrors rel;
    HideToolWindows();
    fEnv.Control->EnableDisableItems(false);
    fCS = true;
    TKAVPanel *panel = Panel();
    if (!panel) {
        fEnv.Control->EnableDisableItems(true);
        return false;
    }
    const bool relOk = panel->Check_REL_Configuration(rel);
    ShowRELErrors(rel);
    if (!relOk) {
        fEnv.Control->EnableDisableItems(true);
        return false;
    }
    // Once the session ends under the validation (its preview or a question standing), the write
    // does not start, and nothing more of it is asked.
    TGatedPrompt prompt(*fEnv.Prompt, [manager = fEnv.Manager] { return !manager->PreparationStands(); });
    const TValidationContext context{*fEnv.Files, prompt, fEnv.Channel};
    if (!CanWriteToPanel(panel, ActualMap(), context) || !fEnv.Manager->PreparationStands()) {
        fEnv.Control->EnableDisableItems(true);
        return false;
    }
    if (TKAVPanel *map = ActualMap())
        CopyMappingInfoToPanel(map, panel, fEnv.Channel);
    AllocateShortAddresses(panel);
    fConnectionStatusBeforeWrite = fEnv.Manager->SMConnectionStatus();
    fWriteInProgress = true;
    return true;
}

void TReadWriteCommands::OnWriteToPanelReady()
{
    fWriteInProgress = false;
    // A write whose every block was acknowledged is complete, also when a reply had to be asked for
    // again on the way (the closing line then says " with Retries!"); one that did not reach its end
    // has been told by the session.
    if (fEnv.Manager->ReachedEnd(TKAVOperation::opConfigurationDownload))
        fEnv.StatusLog->ProcessComplete(Text(kWriteComplete));
    fEnv.Messages->Post(WM_KAV_WRITE_COMPLETE);
    fEnv.Control->EnableDisableItems(true);
}

void TReadWriteCommands::WMKAVWriteComplete()
{
    fEnv.Control->EnableCommunicationGUI(true);
    TKAVPanel *panel = Panel();
    // Connected again as it started, after a write that reached its end; after one that failed the
    // window keeps telling how it ended (a new connection would start its log afresh), and after the
    // user's Yes to disconnecting (the write's end came under that question) the session stays ended.
    if (fConnectionStatusBeforeWrite == ctConnected && panel && panel->Connection_Type() == ctTcpIp
        && fEnv.Manager->ReachedEnd(TKAVOperation::opConfigurationDownload) && !fEnv.Manager->EndedByUser())
        fEnv.Control->ConnectToPanel([c = fEnv.Control] { c->OnConnectedToPanelReady(); });
    if (!fEnv.Manager->SessionError())
        RestoreToolWindows();
    // The window shows how the write ended, unless the technician has closed it already (the
    // closing line comes before this message is handled, and a Close in between stays closed).
    const TToolWindowHooks &t = fEnv.Tools;
    if (fCS && t.SetCommStatusVisible && !(t.CommStatusActive && t.CommStatusActive()))
        t.SetCommStatusVisible(true);
}

// ---- Difference report's read ----

void TReadWriteCommands::ReadForDifference()
{
    Ask(TKAVOperation::opConfigurationUpload, &TReadWriteCommands::BeginRead,
        &TReadWriteCommands::OnReadForDifferenceReady);
}

void TReadWriteCommands::OnReadForDifferenceReady()
{
    if (!ReadReachedEnd()) {
        FinishFailedRead();
        return;
    }
    fEnv.StatusLog->ProcessComplete(Text(kReadComplete));
    if (TKAVPanel *panel = Panel(); panel && panel == fReadPanel && MaySave())
        Saved(*panel, true);
    fEnv.Messages->Post(WM_KAV_READ_FOR_COMPARE_COMPLETE);
}

void TReadWriteCommands::WMKAVReadForCompareComplete()
{
    if (!fReadInProgress || !ReadReachedEnd()) {
        FinishFailedRead();
        return;
    }
    fReadInProgress = false;
    if (!ReadPanelOnShow())
        return;
    // The next operation waits until the difference report has been shown.
    const TOperationHold hold = fEnv.Manager->HoldOperation();
    const TToolWindowHooks &t = fEnv.Tools;
    if (t.SetCommStatusVisible)
        t.SetCommStatusVisible(false);
    try {
        if (fEnv.MarkPanelRead)
            fEnv.MarkPanelRead();
        TKAVPanel *panel = Panel();
        if (TKAVPanel *actual = Actual(); actual && panel) {
            actual->MatchDualAddressDevices();
            TakeConnectionGroups(*actual, *panel);
            if (MaySave())
                Saved(*actual, false);
        }
    } catch (const std::exception &e) {
        fEnv.Prompt->Inform(QString::fromUtf8(e.what()));
    }
    HideToolWindows();
    if (fEnv.ReportPanelDifference)
        fEnv.ReportPanelDifference();
    RestoreToolWindows();
    if (t.SetCommStatusVisible)
        t.SetCommStatusVisible(false);
}

// ---- Validate Project ----

void TReadWriteCommands::mnuValidateProjectClick()
{
    HideToolWindows();
    if (TKAVPanel *panel = Panel()) {
        const TValidationContext context{*fEnv.Files, *fEnv.Prompt, fEnv.Channel};
        if (ValidateProjectPanel(panel, ActualMap(), context))
            fEnv.Prompt->Inform(panel->GetPropPanel()->GetMarketplace() == Canada ? Text(kNoErrors)
                                                                                  : Text(kNoWarnings));
    }
    RestoreToolWindows();
}
