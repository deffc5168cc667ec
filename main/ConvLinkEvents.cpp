#include "main/ConvLinkEvents.h"

#include "comm/Comm.h"
#include "comm/ConvBlock.h"
#include "comm/CommunicationModel.h"
#include "diagnostics/uDiagnostics_SystemStatus.h"
#include "foundation/DeferredDispatcher.h"
#include "foundation/KAVFiles.h"
#include "foundation/QeltError.h"
#include "foundation/SafeWrite.h"
#include "foundation/SessionFolder.h"
#include "foundation/StringResource.h"
#include "foundation/UserPrompt.h"
#include "foundation/WindowMessages.h"
#include "main/ConvCommunicationMenu.h"
#include "main/EditRefusal.h"
#include "main/MainWindowModel.h"
#include "main/ReadNotices.h"
#include "facia/StatusFacia.h"
#include "panels/ConvPanel.h"
#include "panels/PLMPanel.h"
#include "panels/PanelBase.h"
#include "panels/PanelSaving.h"
#include "property_model/PropertyComPort.h"
#include "property_model/PropertyConvItems.h"
#include "property_model/StatusComponent.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <optional>

using namespace FormQELTMessages;

// What the panel said of itself during a read, which the panel keeps whatever becomes of the read:
// its remote modules and versions.
struct TSaidOfItself
{
    QList<QPair<QString, QString>> Modules, Versions;
};

namespace {

constexpr char kPleaseEnterPhoneNumber[] = QELT_TR_NOOP("Please enter phone number");
constexpr char kOverwriteQuestion[] = QELT_TR_NOOP("Overwrite TOLC data with panel data?");
constexpr char kNoOrigCopy[] =
    QELT_TR_NOOP("The copy of the panel made before the read cannot be read; the panel keeps the data read: %1");
// The end of an operation whose panel was closed before it: %1 the panel's name.
constexpr char kPanelGone[] =
    QELT_TR_NOOP("%1 was closed before its operation ended: nothing of it went into any panel.");

// The write's completion and a read's short end, queued on the presenter's own dispatcher (they run
// after the link's event).
constexpr int kWriteComplete = 1;
constexpr int kReadEndedShort = 2;
// The inspector shown again once the panel's values take edits again, or no longer do.
constexpr int kEditsChanged = 3;
// The write's completion that waited for the question on leaving, answered No: told as it runs.
constexpr int kHeldWriteComplete = 4;
// The second line of the overwrite question asked as its panel is being left: %1 the panel's name.
constexpr char kReadFromPanel[] = QELT_TR_NOOP("The data were read from %1.");

// The values of the panel group that a read keeps whatever the answer.
const char *const kKeptPanelValues[] = {"Version", "Revision_Level", "Dialer_Version"};

// The panel document's time of its last save, which a save under another name (the copy before a
// read) stamps in the document too.
constexpr char kLastModified[] = "LastModified";

// The message each upload event posts.
struct TUploadEvent
{
    TArmedEvent Event;
    int Msg;
};
constexpr TUploadEvent kUploadEvents[] = {
    {TArmedEvent::StatusUploaded, WM_CONV_STATUS_READY},
    {TArmedEvent::AnalogStatusUploaded, WM_CONV_ANALOG_STATUS_READY},
    {TArmedEvent::HistoryUploaded, WM_CONV_HISTORY_READY},
    {TArmedEvent::SensitivityUploaded, WM_CONV_SENSITIVITY_READY},
    {TArmedEvent::DeviceStatusUploaded, WM_CONV_DEVICE_STATUS_READY},
    {TArmedEvent::WalkTestUploaded, WM_CONV_WALK_TEST_READY},
};

// Only the modules the panel's block reports for its series: the group has properties a KRO panel
// never reports and its document never holds (the DZW3 pair), whose values are the group's defaults.
TSaidOfItself SaidOfItself(TConvLinkPanel &aConv)
{
    TSaidOfItself said;
    for (const QString &name : ConvRemoteModuleNames(aConv.Family()))
        said.Modules.append({name, aConv.Value(TConvGroup::RemoteModule, 0, name)});
    for (const char *name : kKeptPanelValues)
        said.Versions.append(
            {QString::fromLatin1(name), aConv.Value(TConvGroup::Panel, 0, QString::fromLatin1(name))});
    return said;
}

void TakeBack(TConvLinkPanel &aConv, const TSaidOfItself &aSaid)
{
    for (const auto &[prop, value] : aSaid.Modules)
        aConv.SetValue(TConvGroup::RemoteModule, 0, prop, value, true);
    for (const auto &[prop, value] : aSaid.Versions)
        aConv.SetValue(TConvGroup::Panel, 0, prop, value, true);
}

// The root element of a conventional panel's document; null when none is open.
TXMLNode *DocumentRoot(TPanelBase &aPanel)
{
    if (auto *kro = dynamic_cast<TConvPanel *>(&aPanel))
        return kro->XMLConvPanel().get();
    if (auto *plm = dynamic_cast<TPLMPanel *>(&aPanel))
        return plm->XMLPLMPanel().get();
    return nullptr;
}

// A conventional panel opened from another file (a copy of it) takes its own file's name back, so
// that its saves go there.
void NameItsFile(TPanelBase &aPanel, const QString &aFile)
{
    if (TXMLNode *root = DocumentRoot(aPanel))
        root->OwnerDocument().SetFileName(aFile);
}

// The time of the panel document's last save as the document holds it (none: it holds none).
std::optional<QString> LastModifiedOf(TPanelBase &aPanel)
{
    TXMLNode *root = DocumentRoot(aPanel);
    if (!root || !root->HasAttribute(kLastModified))
        return std::nullopt;
    return root->GetTextByName(kLastModified);
}

// The panel document's time of last save put back to aStamp (taken by LastModifiedOf).
void SetLastModified(TPanelBase &aPanel, const std::optional<QString> &aStamp)
{
    TXMLNode *root = DocumentRoot(aPanel);
    if (!root)
        return;
    if (aStamp)
        root->SetByName(kLastModified, *aStamp);
    else
        root->RemoveAttribute(kLastModified);
}

// The messages the main window takes here.
constexpr int kHandled[] = {WM_CONV_AUTO_ANSWER,   WM_CONV_HANG_UP,       WM_CONV_READ_COMPLETE,
                            WM_CONV_STATUS_UPDATE, WM_CONV_HISTORY_READY, WM_CONV_STATUS_READY};

QString Tr(const char *aText)
{
    return TranslateText(QString::fromLatin1(aText)); // QELT_TR_NOOP
}

// The link's error handler while a dialer command runs: the handler it had (the communication
// window's log), then the panel's updates back on.
struct TErrorWatch
{
    TCommunication::TOnError Previous;
    std::function<void()> Restore;
    void operator()(int aErrNum, const QString &aErrMsg, bool aPopUp) const
    {
        if (Previous)
            Previous(aErrNum, aErrMsg, aPopUp);
        Restore();
    }
};

// The panel node of the tree whose numbers are aNumbers; null when none.
TProjectNode *FindPanelByNumbers(TProjectNode &aNode, const TNodeNumbers &aNumbers)
{
    const std::optional<int> code = aNode.NodeCode();
    if (code && *code >= 3 && *code <= 11 && GetNodeNumbers(&aNode) == aNumbers)
        return &aNode;
    for (const auto &child : aNode.Children)
        if (TProjectNode *found = FindPanelByNumbers(*child, aNumbers))
            return found;
    return nullptr;
}

} // namespace

// The copy of the panel taken just before a read, which a read answered No or ended short takes the
// panel back from: the ".ORG" copy; for a role that may not save, one in a scratch folder of the
// system's temporary folder; when the ".ORG" cannot be written, a private one in a scratch folder
// of the data folder's own (TScratchFolder: a copy killed meanwhile leaves it to the next start).
// Either folder also takes the panel as read, for the difference report.
struct TReadCopy
{
    QString Copy; // the copy's file; empty: none could be made
    std::unique_ptr<QTemporaryDir> Scratch;
    std::unique_ptr<TScratchFolder> Private;
    // The panel document's time of last save before the copy stamped it (none: it held none).
    std::optional<QString> Stamp;
    // What the panel's file held when the read started (empty: none could be read).
    QByteArray FileBefore;

    // The folder that holds the copy apart from the project ("/"-terminated); empty: ".ORG".
    QString Folder() const
    {
        if (Copy.isEmpty())
            return {};
        if (Scratch)
            return Scratch->path() + QLatin1Char('/');
        return Private ? Private->Path() : QString();
    }
};

TConvLinkEvents::TConvLinkEvents(TConvLinkEventsEnvironment aEnv, TConvLinkViewHooks aHooks)
    : fEnv(aEnv),
      fHooks(std::move(aHooks)),
      fOwn(std::make_unique<TDeferredDispatcher>()),
      fAlive(std::make_shared<bool>(true))
{
    TDeferredDispatcher &messages = fEnv.Window.Messages();
    messages.SetHandler(WM_CONV_AUTO_ANSWER, [this] { WMConvAutoAnswer(); });
    messages.SetHandler(WM_CONV_HANG_UP, [this] { WMConvHangUp(); });
    messages.SetHandler(WM_CONV_READ_COMPLETE, [this] { WMConvReadComplete(); });
    messages.SetHandler(WM_CONV_STATUS_UPDATE, [this] { WMConvStatusUpdate(); });
    messages.SetHandler(WM_CONV_HISTORY_READY, [this] { WMConvHistoryReady(); });
    messages.SetHandler(WM_CONV_STATUS_READY, [this] { WMConvStatusReady(); });
    fOwn->SetHandler(kWriteComplete, [this] {
        if (!Held(kWriteComplete))
            ConvWriteComplete();
    });
    fOwn->SetHandler(kHeldWriteComplete, [this] {
        // Its end is seen once the question it waited for is answered, as a read's is, also when
        // the window had been left by its Exit (on its own panel, which the tree is built around).
        const bool ownPanel = OpPanel() != nullptr;
        ConvWriteComplete();
        if (ownPanel)
            Call(fHooks.ShowCommWindow);
    });
    fOwn->SetHandler(kEditsChanged, [this] { Call(fHooks.RefreshInspector); });
    // Every line the link logs may follow a change of the operation under way.
    fEnv.Comm.OnLogChanged = [this] { EditsMayHaveChanged(); };
    fOwn->SetHandler(kReadEndedShort, [this] {
        // Taken already when the session was ended from here (EndSession, Hang Up).
        if (fShortEndDue)
            ReadEndedShort();
    });
    fEnv.Window.ConvSession = {.UnderWay = [this] { return SessionUnderWay(); },
                               .End = [this] { EndSession(); },
                               .EndOperation = [this] { EndOperation(); },
                               .EndBeforeExit = [this] { EndBeforeExit(); },
                               .HoldEnds = [this] { return HoldEnds(); },
                               .EditRefusal = [this] { return EditRefusal(); }};
}

TConvLinkEvents::~TConvLinkEvents()
{
    fEnv.Window.ConvSession = {};
    fEnv.Comm.OnLogChanged = nullptr;
    fOpGuard.reset();
    fReadCopy.reset();
    *fAlive = false;
    for (int msg : kHandled)
        fEnv.Window.Messages().SetHandler(msg, nullptr);
    if (TCommunication *link = Link()) {
        link->OnUpdate = nullptr;
        link->OnUpLoad = nullptr;
        link->OnDownLoad = nullptr;
        link->OnEndedShort = nullptr;
        if (const auto *watch = link->OnError.target<TErrorWatch>())
            link->OnError = TCommunication::TOnError(watch->Previous);
    }
}

TCommunication *TConvLinkEvents::Link() const
{
    return fEnv.Link ? fEnv.Link : fEnv.Window.Communication();
}

TPanelBase *TConvLinkEvents::Panel() const
{
    return fEnv.Window.Panel();
}

TConvLinkPanel *TConvLinkEvents::ConvPanel() const
{
    auto *panel = dynamic_cast<TConvLinkPanel *>(Panel());
    return panel && panel->Family() != TConvFamily::Other ? panel : nullptr;
}

TPanelBase *TConvLinkEvents::OpPanel() const
{
    TPanelBase *panel = fOp.Panel;
    return panel && panel == Panel() && panel->PanelName() == fOp.Name ? panel : nullptr;
}

TConvLinkPanel *TConvLinkEvents::OpConvPanel() const
{
    auto *panel = dynamic_cast<TConvLinkPanel *>(OpPanel());
    return panel && panel->Family() != TConvFamily::Other ? panel : nullptr;
}

void TConvLinkEvents::BindOperation()
{
    TPanelBase *panel = Panel();
    const int id = fOp.Id + 1;
    fOp = TOperationPanel();
    fOp.Id = id;
    if (!panel)
        return;
    fOp.Panel = panel;
    fOp.Name = panel->PanelName();
    fOp.File = fEnv.Files.GetPanelFileName(fOp.Name);
    fOp.Numbers = fHooks.PanelNumbers
                      ? fHooks.PanelNumbers()
                      : GetNodeNumbers(TProjectTreeModel::FindPanelNode(fEnv.Window.Tree().Selected()));
    if (!fOpGuard)
        fOpGuard = fEnv.Window.GuardPanel([this](TPanelBase &aGoing) {
            if (&aGoing == fOp.Panel)
                OperationPanelGoing(aGoing);
        });
}

void TConvLinkEvents::OperationPanelGoing(TPanelBase &aGoing)
{
    // Every road that leaves the panel on purpose has ended its operation already (the question on
    // leaving, the save before it). One that frees it unsaved (a discard, a delete) stops the
    // operation here: nothing of it may reach the panel opened next.
    if (OperationRunning())
        StopLink();
    fOp.Panel = nullptr;
    if (fEnv.Comm.Panel() && fEnv.Comm.Panel() == dynamic_cast<TConvLinkPanel *>(&aGoing))
        fEnv.Comm.SetPanel(nullptr);
}

void TConvLinkEvents::StopLink()
{
    // As the communication window's Hang Up ends it: the operation stops now, the panel is told
    // the session ends where the line is up (it leaves its session), and a modem call is hung up
    // after the terminate's reply or the hang-up pause, so that the next dial finds the modem idle.
    fEnv.Comm.EndSession();
    Call(fHooks.StopModemLight);
}

bool TConvLinkEvents::OperationRunning() const
{
    const TCommunication *link = Link();
    return link && link->OperationUnderWay() && !link->SessionEnding();
}

bool TConvLinkEvents::SessionUnderWay() const
{
    const TCommunication *link = Link();
    // A session that is ending (its terminate waiting for the reply, a modem call in its hang-up
    // pause) needs no ending any more.
    return link && link->SessionUnderWay() && !link->SessionEnding() && !fEnv.Comm.HangUpPending();
}

void TConvLinkEvents::EndSession()
{
    // The ends that waited for the question on leaving the panel are taken first, over their own
    // panel, before it is saved and left.
    TakeHeldEnds();
    // The session asked about ends now as Hang Up ends it, whatever became of its operation while the
    // question stood (ended, failed): on a serial line the panel stays in its session after an
    // operation until it is told the session ends. One ending already, or hung up, needs nothing.
    const TCommunication *link = Link();
    if (!link || link->SessionEnding() || link->HungUp() || fEnv.Comm.HangUpPending())
        return;
    const bool operation = OperationRunning();
    StopLink();
    // The end is taken now, before anything else happens to the panel (it may be left next); the
    // end the link posted then finds nothing left to do.
    if (fShortEndDue)
        ReadEndedShort();
    RestoreUpdates();
    // The stop is told where the user sees it, whatever road stopped it: its closing line (a write's
    // with what the panel may hold) in the communication window, shown again.
    if (operation)
        Call(fHooks.ShowCommWindow);
    EditsMayHaveChanged();
}

void TConvLinkEvents::EndOperation()
{
    if (OperationRunning() && SessionUnderWay())
        EndSession();
}

void TConvLinkEvents::EndBeforeExit()
{
    if (!OperationRunning() || !SessionUnderWay())
        return;
    EndSession();
    // The program ends with its windows: the stop is told in a box before it does.
    if (const TCommunication *link = Link(); link && !link->ClosingLine().isEmpty())
        fEnv.Prompt.Inform(link->ClosingLine());
}

// ---- The ends held while the question on leaving the panel stands ----

std::shared_ptr<void> TConvLinkEvents::HoldEnds()
{
    ++fHolds;
    std::weak_ptr<bool> alive = fAlive;
    return std::shared_ptr<void>(nullptr, [this, alive](void *) {
        if (const auto a = alive.lock(); a && *a)
            ReleaseEnds();
    });
}

bool TConvLinkEvents::Held(int aEnd)
{
    if (fHolds == 0)
        return false;
    if (std::find(fHeld.begin(), fHeld.end(), aEnd) == fHeld.end())
        fHeld.push_back(aEnd);
    return true;
}

void TConvLinkEvents::ReleaseEnds()
{
    if (--fHolds > 0)
        return;
    // The question was answered No (the panel stays): what waited runs now, from the event loop.
    for (const int end : std::exchange(fHeld, {})) {
        if (end == kWriteComplete)
            fOwn->Post(kHeldWriteComplete);
        else
            Post(end);
    }
}

void TConvLinkEvents::TakeHeldEnds()
{
    for (const int end : std::exchange(fHeld, {})) {
        switch (end) {
        case WM_CONV_READ_COMPLETE:
            // Its question is asked now, over its own panel, and answered before the panel goes.
            ReadComplete(true);
            break;
        case WM_CONV_HISTORY_READY: ReportDone(fHooks.ReportPanelHistory, true); break;
        case WM_CONV_STATUS_READY: ReportDone(fHooks.ReportPanelStatus, false); break;
        default:
            // The write's end rebuilds the tree around its panel, which is being left: the leaving
            // saves the panel as that end would have. Its end is seen, over its own panel, before
            // the session ends and the panel is left.
            if (OpPanel())
                Call(fHooks.ShowCommWindow);
            break;
        }
    }
}

// ---- Edits while an operation runs ----

QString TConvLinkEvents::EditRefusal() const
{
    // The panel's values take no edit from the start of its operation until its end has been taken
    // (a read's question answered): a read would put back or replace what was typed.
    TPanelBase *panel = fOp.Name.isEmpty() ? nullptr : OpPanel();
    if (!panel || !(OperationRunning() || fReading))
        return {};
    return EditsRefusedText(panel->PanelName());
}

void TConvLinkEvents::EditsMayHaveChanged()
{
    const bool refused = !EditRefusal().isEmpty();
    if (refused == fEditsRefused)
        return;
    fEditsRefused = refused;
    // From the event loop: this may run inside one of the link's events.
    fOwn->Post(kEditsChanged);
}

void TConvLinkEvents::TellPanelGone()
{
    fEnv.Comm.CommInfo(Tr(kPanelGone).arg(fOp.Name));
    Call(fHooks.ShowCommWindow);
}

void TConvLinkEvents::Post(int aMsg)
{
    fEnv.Window.Messages().Post(aMsg);
    EditsMayHaveChanged();
}

void TConvLinkEvents::Call(const std::function<void()> &aHook) const
{
    if (aHook)
        aHook();
}

void TConvLinkEvents::RestoreUpdates()
{
    // The operation's panel, when one was asked for; another panel open by then is left alone.
    if (TPanelBase *panel = fOp.Name.isEmpty() ? Panel() : OpPanel())
        panel->EnableUpdate(true);
}

// ---- Commands ----

void TConvLinkEvents::DialerCommand(const TDialerItem &aItem)
{
    fEnv.Window.TakeInOpenEdit(); // an edit left open in the inspector, before the read's copy or what is sent
    if (aItem.Light == TModemLight::On)
        Call(fHooks.StartModemLight);
    else if (aItem.Light == TModemLight::Off)
        Call(fHooks.StopModemLight);
    TCommunication *link = Link();
    if (link && aItem.Filter == TDialerFilter::Sensitivity)
        link->DeviceSensitivity = TKAVDeviceSensitivity(aItem.FilterValue);
    else if (link && aItem.Filter == TDialerFilter::DeviceStatus)
        link->DeviceStatus = TKAVDeviceStatus(aItem.FilterValue);
    if (aItem.Action == TDialerAction::Read || aItem.Action == TDialerAction::Dial)
        BindOperation();
    switch (aItem.Action) {
    case TDialerAction::Read: ReadFromPanel(); [[fallthrough]];
    case TDialerAction::Dial:
        if (!RunDialerCommand(aItem.Code) && std::exchange(fReading, false)) {
            // No read started: the panel keeps the time of its last save that the copy before the
            // read had stamped in it.
            if (TPanelBase *panel = Panel(); panel && fReadCopy)
                SetLastModified(*panel, fReadCopy->Stamp);
            fReadCopy.reset();
        }
        Arm(aItem);
        break;
    case TDialerAction::Settings: Call(fHooks.ShowComportDialog); break;
    case TDialerAction::HangUp: HangUp(); break;
    }
}

void TConvLinkEvents::ReadFromPanel()
{
    TPanelBase *panel = Panel();
    if (!panel)
        return;
    panel->EnableUpdate(false);
    fReading = true;
    fReadCopy = std::make_shared<TReadCopy>();
    TReadCopy &copy = *fReadCopy;
    // The copy below stamps the document's time of last save: a put-back gives it back, so that the
    // panel equals its file again where it did before.
    copy.Stamp = LastModifiedOf(*panel);
    if (QFile file(fEnv.Files.GetPanelFileName(panel->PanelName()));
        fEnv.Window.MaySave() && file.open(QIODevice::ReadOnly))
        copy.FileBefore = file.readAll();
    if (TCommunication *link = Link())
        link->OnEndedShort = [this](bool aRead) {
            if (aRead) {
                fShortEndDue = true;
                fOwn->Post(kReadEndedShort);
            }
        };
    const QString orig = fEnv.Files.GetOrigPanelFileName(panel->PanelName());
    if (!fEnv.Window.MaySave()) {
        // A role that may not save writes nothing to the project: the copy before the read goes to
        // a scratch folder, for the difference report. A copy that cannot be made is told (the file,
        // or the folder, and the reason), and the read goes on without the report.
        copy.Scratch = std::make_unique<QTemporaryDir>();
        const QString own = copy.Scratch->filePath(QFileInfo(orig).fileName());
        if (!copy.Scratch->isValid()) {
            fEnv.Prompt.Error(PanelNotSavedText(panel->PanelName(),
                                                {CannotWriteText(QDir::tempPath(), copy.Scratch->errorString())},
                                                QString::fromLatin1(PanelSaveNext::ReportNotMade)));
            copy.Scratch.reset();
        } else if (!panel->SavePanelAs(own)) {
            fEnv.Prompt.Error(PanelNotSavedText(panel->PanelName(), {panel->GetLastError()},
                                                QString::fromLatin1(PanelSaveNext::ReportNotMade)));
            copy.Scratch.reset();
        } else {
            copy.Copy = own;
        }
        return;
    }
    // The difference report compares the panel file with this copy; a No to the overwrite question
    // puts it back.
    if (panel->SavePanelAs(orig)) {
        copy.Copy = orig;
        return;
    }
    fEnv.Prompt.Error(panel->GetLastError());
    // Without the copy the panel would go back to its file, and the changes not saved yet would go:
    // a private copy serves instead, in a scratch folder of the data folder.
    copy.Private = std::make_unique<TScratchFolder>(fEnv.Window.DataFolder());
    const QString own = copy.Private->Path() + QFileInfo(orig).fileName();
    if (copy.Private->IsMade() && panel->SavePanelAs(own))
        copy.Copy = own;
    else
        copy.Private.reset();
}

bool TConvLinkEvents::PutBack(TPanelBase &aPanel, const TReadCopy *aCopy, bool aFileServes,
                              const TSaidOfItself &aSaid)
{
    TPanelBase *panel = &aPanel;
    auto *conv = dynamic_cast<TConvLinkPanel *>(panel);
    if (!conv)
        return false;
    const QString file = fOp.File.isEmpty() ? fEnv.Files.GetPanelFileName(panel->PanelName()) : fOp.File;
    const bool fromCopy = aCopy && !aCopy->Copy.isEmpty() && QFileInfo(aCopy->Copy).isFile();
    if (!fromCopy && !aFileServes) {
        fEnv.Prompt.Error(Tr(kNoOrigCopy)
                              .arg(aCopy && !aCopy->Copy.isEmpty()
                                       ? aCopy->Copy
                                       : fEnv.Files.GetOrigPanelFileName(panel->PanelName())));
        return false;
    }
    if (!panel->OpenPanel(fromCopy ? aCopy->Copy : file)) {
        fEnv.Prompt.Error(panel->GetLastError());
        return false;
    }
    NameItsFile(*panel, file);
    // The copy carries the stamp it was saved with; the panel takes back its own.
    if (fromCopy)
        SetLastModified(*panel, aCopy->Stamp);
    TakeBack(*conv, aSaid);
    return true;
}

void TConvLinkEvents::GiveTheFileBack(TPanelBase &aPanel, const TReadCopy &aCopy)
{
    TXMLNode *root = DocumentRoot(aPanel);
    if (!root || aCopy.FileBefore.isEmpty())
        return;
    // The panel as put back is what its file held before the read (its time of last save too): the
    // file gets those very bytes back, where a save would stamp it anew. Otherwise the save that
    // follows writes what differs (a change not saved yet, a version the panel said).
    const QString file = fOp.File.isEmpty() ? fEnv.Files.GetPanelFileName(aPanel.PanelName()) : fOp.File;
    if (root->OwnerDocument().SaveToXML() != aCopy.FileBefore)
        return;
    QString error;
    if (!SafeWriteFileIfChanged(file, aCopy.FileBefore, error))
        fEnv.Prompt.Error(error);
}

void TConvLinkEvents::ReadEndedShort()
{
    fShortEndDue = false;
    const std::shared_ptr<TReadCopy> copy = std::exchange(fReadCopy, nullptr);
    if (std::exchange(fReading, false)) {
        if (OpConvPanel()) {
            // The read's records reached the panel in memory as they came: none of them is the
            // panel's configuration now, nor are the versions and modules it said of itself. Without
            // a copy the panel's own file serves (its file was not written).
            PutBack(*OpPanel(), copy.get(), true, TSaidOfItself());
            Call(fHooks.ShowDisplayLines);
            Call(fHooks.ShowPeripherals);
            // The closing line is seen, also when the window had been left by its Exit.
            Call(fHooks.ShowCommWindow);
        } else {
            // Its panel is no longer open: nothing is put into the one open now.
            TellPanelGone();
        }
    }
    RestoreUpdates();
    EditsMayHaveChanged();
}

bool TConvLinkEvents::RunDialerCommand(uint8_t aCommand)
{
    TConvLinkPanel *conv = ConvPanel();
    TCommunication *link = Link();
    if (!conv || !link)
        return false;
    bool useComPort = false;
    try {
        if (conv->Family() == TConvFamily::KRO)
            fEnv.ComPort.SetUseComPort(No);
        useComPort = fEnv.ComPort.GetUseComPort() == Yes;
    } catch (const EQeltError &e) {
        fEnv.Prompt.Error(e.Message());
        RestoreUpdates();
        return false;
    }
    if (fEnv.Comm.Panel() != conv)
        fEnv.Comm.SetPanel(conv);
    if (!link->PhoneNumExists() && !useComPort) {
        fEnv.Prompt.Inform(Tr(kPleaseEnterPhoneNumber));
        RestoreUpdates();
        return false;
    }
    link->OnUpdate = [this] { OnConvReadComplete(); };
    // A configuration read by a role that may not save leaves the panel's status file alone too.
    const bool configurationRead = aCommand == 3 || aCommand == 132 || aCommand == 65;
    link->StoreStatusFile = !configurationRead || fEnv.Window.MaySave();
    fEnv.Comm.SetCommand(aCommand);
    Call(fHooks.HideInspector);
    Call(fHooks.ShowCommWindow);
    WatchErrors();
    fEnv.Comm.Dial();
    return true;
}

void TConvLinkEvents::WatchErrors()
{
    TCommunication *link = Link();
    if (!link || link->OnError.target<TErrorWatch>())
        return;
    std::weak_ptr<bool> alive = fAlive;
    link->OnError = TErrorWatch{link->OnError, [this, alive] {
                                    if (const auto a = alive.lock(); a && *a) {
                                        RestoreUpdates();
                                        // The error is seen, also when the window had been left by
                                        // its Exit.
                                        Call(fHooks.ShowCommWindow);
                                        EditsMayHaveChanged();
                                    }
                                }};
}

void TConvLinkEvents::Arm(const TDialerItem &aItem)
{
    TCommunication *link = Link();
    if (!link)
        return;
    switch (aItem.Event) {
    case TArmedEvent::None: return;
    case TArmedEvent::ReadComplete: link->OnUpdate = [this] { OnConvReadComplete(); }; return;
    case TArmedEvent::WriteComplete:
        link->OnUpLoad = nullptr;
        link->OnUpdate = nullptr;
        link->OnDownLoad = [this] { OnConvWriteComplete(); };
        return;
    default: break;
    }
    for (const TUploadEvent &upload : kUploadEvents)
        if (upload.Event == aItem.Event) {
            const int msg = upload.Msg;
            link->OnUpLoad = [this, msg] { Post(msg); };
        }
}

void TConvLinkEvents::HangUp()
{
    const bool operation = OperationRunning();
    // As the communication window's Hang Up: the terminate, then a modem call hung up.
    fEnv.Comm.EndSession();
    // A read stopped here goes back into its panel now; its updates go on again whatever it was.
    if (fShortEndDue)
        ReadEndedShort();
    RestoreUpdates();
    // An operation stopped here is told in its closing line, in the window kept in sight; without
    // one the window goes.
    Call(operation ? fHooks.ShowCommWindow : fHooks.HideCommWindow);
    EditsMayHaveChanged();
}

// ---- Completion handlers ----

void TConvLinkEvents::OnConvReadComplete()
{
    Post(WM_CONV_READ_COMPLETE);
}
void TConvLinkEvents::OnConvStatusUpdate()
{
    Post(WM_CONV_STATUS_UPDATE);
}
void TConvLinkEvents::OnConvHistoryUploaded()
{
    Post(WM_CONV_HISTORY_READY);
}
void TConvLinkEvents::OnConvStatusUploaded()
{
    Post(WM_CONV_STATUS_READY);
}
void TConvLinkEvents::OnConvAnalogStatusUploaded()
{
    Post(WM_CONV_ANALOG_STATUS_READY);
}
void TConvLinkEvents::OnConvDeviceStatusUploaded()
{
    Post(WM_CONV_DEVICE_STATUS_READY);
}
void TConvLinkEvents::OnConvSensitivityUploaded()
{
    Post(WM_CONV_SENSITIVITY_READY);
}
void TConvLinkEvents::OnConvWalkTestUploaded()
{
    Post(WM_CONV_WALK_TEST_READY);
}
void TConvLinkEvents::OnConvWriteComplete()
{
    fOwn->Post(kWriteComplete);
    EditsMayHaveChanged();
}

// ---- Message handlers ----

void TConvLinkEvents::WMConvAutoAnswer()
{
    if (TCommunication *link = Link())
        link->AutoAnswer();
}

void TConvLinkEvents::WMConvHangUp()
{
    if (TCommunication *link = Link())
        link->HangUp();
    Call(fHooks.StartModemLight);
    EditsMayHaveChanged();
}

void TConvLinkEvents::WMConvReadComplete()
{
    // Under the question on leaving the panel, the read's end waits for its answer: nothing of it
    // is written, and its report and question do not come over that question.
    if (!Held(WM_CONV_READ_COMPLETE))
        ReadComplete(false);
}

void TConvLinkEvents::ReadComplete(bool aWait)
{
    // The copy taken before the read stays with the question until it is answered.
    const std::shared_ptr<TReadCopy> copy = std::exchange(fReadCopy, nullptr);
    const bool reading = std::exchange(fReading, false); // the read went through
    TConvLinkPanel *conv = OpConvPanel();
    TPanelBase *panel = OpPanel();
    if (!conv) {
        // Its panel is no longer open: the data read goes into no other one.
        if (reading)
            TellPanelGone();
        else
            Call(fHooks.HideCommWindow);
        return;
    }
    // What the panel said of itself stays whatever the answer: its remote modules and versions.
    const TSaidOfItself said = SaidOfItself(*conv);
    Call(fHooks.HideCommWindow);
    Call(fHooks.HideInspector);
    const bool maySave = fEnv.Window.MaySave();
    const QString apart = copy ? copy->Folder() : QString();
    if (!apart.isEmpty()) {
        // The copy lies apart from the project (a role that may not save, or a ".ORG" that could not
        // be written): the panel as read goes beside it for the difference report, and the panel
        // file keeps what it held until the answer.
        ReportFromFolder(*panel, apart);
    } else {
        // The panel file takes what was read, and the difference report compares it with ".ORG". A
        // role that may not save without its scratch copy writes nothing, and has no report.
        if (!fEnv.Window.SavePanelOnRoad(*panel, PanelSaveNext::KeptInWindow)) {
            RestoreUpdates();
            Call(fHooks.ShowCommWindow);
            return;
        }
        if (maySave)
            Call(fHooks.ReportPanelDifference);
    }
    const TOperationPanel op = fOp;
    std::weak_ptr<bool> alive = fAlive;
    TPromptQuestion question;
    question.Text = Tr(kOverwriteQuestion);
    // Asked as its panel is being left (the tree on the node chosen next): the question names it.
    if (aWait)
        question.Text += QStringLiteral("\n\n") + Tr(kReadFromPanel).arg(panel->PanelName());
    if (!maySave)
        question.Text += QStringLiteral("\n\n") + Tr(kReadServesTheSessionOnly);
    const auto answered = [this, alive, op, said, maySave, copy](TPromptAnswer aAnswer) {
        const auto a = alive.lock();
        if (!a || !*a)
            return;
        // The answer is the read's panel's: the user may have closed or switched the panel meanwhile
        // (or started another operation on it), and then it goes into no panel.
        TPanelBase *open = op.Id == fOp.Id ? OpPanel() : nullptr;
        TConvLinkPanel *conv = dynamic_cast<TConvLinkPanel *>(open);
        if (!open || !conv) {
            Call(fHooks.HideCommWindow);
            return;
        }
        // No: the panel goes back to the copy taken before the read, changes not saved yet included.
        // A role that may not save without its scratch copy opens the project's own configuration
        // (its file was not touched); otherwise a copy that cannot be read is told, and the panel
        // keeps what was read.
        if (aAnswer != TPromptAnswer::paYes && PutBack(*open, copy.get(), !maySave, said) && copy)
            GiveTheFileBack(*open, *copy);
        // Saved as every road saves: nothing for a role that may not save, and a panel that equals
        // its file is not written.
        fEnv.Window.SavePanelOnRoad(*open, PanelSaveNext::KeptInWindow);
        Call(fHooks.ShowDisplayLines);
        Call(fHooks.ShowPeripherals);
        Call(fHooks.RestoreMainWindow);
        Call(fHooks.ShowCommWindow);
        open->EnableUpdate(true);
        if (!maySave)
            fEnv.Prompt.Inform(
                Tr(aAnswer == TPromptAnswer::paYes ? kReadTakenForTheSession : kProjectDataKeptForTheSession));
        EditsMayHaveChanged();
    };
    if (aWait)
        answered(fEnv.Prompt.Ask(question.Text, false));
    else
        fEnv.Prompt.AskLater(question, answered);
}

void TConvLinkEvents::ReportFromFolder(TPanelBase &aPanel, const QString &aFolder)
{
    const std::function<QString()> projectFolder = fEnv.Files.ProjectFolderSource();
    try {
        const QString read = aFolder + QFileInfo(fEnv.Files.GetPanelFileName(aPanel.PanelName())).fileName();
        if (!aPanel.SavePanelAs(read)) {
            fEnv.Prompt.Error(PanelNotSavedText(aPanel.PanelName(), {aPanel.GetLastError()},
                                                QString::fromLatin1(PanelSaveNext::ReportNotMade)));
            return;
        }
        // The report finds both documents, and leaves its pages, under the project folder: for its
        // length, that folder is the one apart.
        fEnv.Files.SetProjectFolderSource([aFolder] { return aFolder; });
        Call(fHooks.ReportPanelDifference);
    } catch (const std::exception &e) {
        fEnv.Prompt.Error(QString::fromUtf8(e.what()));
    }
    fEnv.Files.SetProjectFolderSource(projectFolder);
}

void TConvLinkEvents::ReportDone(const std::function<void()> &aReport, bool aSavePanel)
{
    // The report is of the panel the read was asked for, and of no other one open by then.
    if (!OpConvPanel()) {
        if (TCommunication *link = Link())
            link->OnUpLoad = nullptr;
        Call(fHooks.HideCommWindow);
        return;
    }
    Call(fHooks.HideCommWindow);
    Call(fHooks.HideInspector);
    // The panel keeps what the session read of it (its versions); it is saved as every road saves
    // it: only for a role that may save, and a file that cannot be written is told, with the panel
    // keeping it in memory.
    if (TPanelBase *panel = OpPanel(); aSavePanel && panel)
        fEnv.Window.SavePanelOnRoad(*panel, PanelSaveNext::KeptInWindow);
    Call(aReport);
    if (TCommunication *link = Link())
        link->OnUpLoad = nullptr;
    Call(fHooks.RestoreMainWindow);
    Call(fHooks.ShowCommWindow);
}

void TConvLinkEvents::WMConvHistoryReady()
{
    if (!Held(WM_CONV_HISTORY_READY))
        ReportDone(fHooks.ReportPanelHistory, true);
}

void TConvLinkEvents::WMConvStatusReady()
{
    if (!Held(WM_CONV_STATUS_READY))
        ReportDone(fHooks.ReportPanelStatus, false);
}

void TConvLinkEvents::WMConvStatusUpdate()
{
    TPanelBase *panel = Panel();
    if (!panel) {
        Call(fHooks.HideCommWindow);
        return;
    }
    if (fEnv.Window.PanelFamily() == TPanelFamily::pfKAV) {
        UpdateKAVFacia();
        return;
    }
    TConvLinkPanel *conv = ConvPanel();
    if (!conv || !fEnv.Status)
        return;
    fEnv.Facia.SetPanelType(panel->Panel_Type());
    fEnv.Facia.UpdateConvFacia(*fEnv.Status, conv->IDCZoneCount(), conv->NACCount(),
                               conv->Family() == TConvFamily::PLM);
}

void TConvLinkEvents::ConvWriteComplete()
{
    // The tree goes back to the written panel only while it is the one open.
    if (!OpPanel()) {
        Call(fHooks.HideCommWindow);
        return;
    }
    // A role that may not save keeps the panel as it is in memory: what it took from a read serves
    // the whole session, and opening the panel again from its file would drop it. So does a panel
    // whose file could not be written, when the user stays with it.
    if (!fEnv.Window.MaySave() || !fEnv.Window.SaveBeforeLeaving(TSaveScope::Panels, TAfterSave::KeepOpen)) {
        Call(fHooks.ShowFaciaPage);
        return;
    }
    TProjectTreeModel &tree = fEnv.Window.Tree();
    const TNodeNumbers numbers = fOp.Numbers;
    // The rebuild saves and frees the open panel: nothing may keep pointing at it.
    fEnv.Comm.SetPanel(nullptr);
    fEnv.Window.BuildProjectTree(fHooks.ProjectName ? fHooks.ProjectName() : QString());
    if (TProjectNode *node = FindPanelByNumbers(tree.Root(), numbers))
        tree.Select(node);
    Call(fHooks.ShowFaciaPage);
}

// ---- The addressable facia ----

void TConvLinkEvents::UpdateKAVFacia()
{
    TPanelBase *panel = Panel();
    if (!panel)
        return;
    try {
        UpdateKAVFacia(TPanelStatus::Instance().LedStatus());
    } catch (const EQeltError &e) {
        fEnv.Prompt.Error(e.Message());
    }
}

void TConvLinkEvents::UpdateKAVFacia(quint16 aLedStatus)
{
    if (TPanelBase *panel = Panel()) {
        fEnv.Facia.SetPanelType(panel->Panel_Type());
        fEnv.Facia.UpdateKAVFacia(aLedStatus);
    }
}

void TConvLinkEvents::ResetKAVFacia()
{
    if (TPanelBase *panel = Panel())
        fEnv.Facia.SetPanelType(panel->Panel_Type());
    fEnv.Facia.ResetKAVFacia();
}
