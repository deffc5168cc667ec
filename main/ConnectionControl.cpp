/*
 * Drives connecting to and disconnecting from the panel, and keeps what the main window shows
 * about it in fControls. The constructor hooks this object into the host and the session manager,
 * which then call back into it. A click passes through ToggleOnceEnded to Connect_Disconnect,
 * which picks ConnectToPanel or DisconnectFromPanel by the session's state; both set the controls
 * first and then hand over to the manager. The ready and failure callbacks enable the controls
 * again, and Changed tells the window to read them.
 */
#include "main/ConnectionControl.h"

#include "comm/KAVCommStatusLog.h"
#include "comm/KAVSessionTexts.h"
#include "comm/uKAVSessionManager.h"
#include "foundation/QeltError.h"
#include "foundation/UserPrompt.h"
#include "main/MainSession.h"
#include "panels/KAVPanel.h"

#include <QObject>
#include <QPointer>

namespace {

// Set while it lives.
class TScopedFlag
{
public:
    explicit TScopedFlag(bool &aFlag) : fFlag(aFlag) { fFlag = true; }
    // Clears the flag rather than restoring its earlier value, so two of these must not be nested
    // on the same flag.
    ~TScopedFlag() { fFlag = false; }
    TScopedFlag(const TScopedFlag &) = delete;
    TScopedFlag &operator=(const TScopedFlag &) = delete;

private:
    bool &fFlag;
};

constexpr char kConnectCaption[] = "Connect";
constexpr char kDisconnectCaption[] = "Disconnect";
constexpr char kRS232Hint[] = "Set \"Printer/VQB\" type to option \"None/QELT\" on the Panel and in TOLC.\r\n"
                              "Set the \"RS232 TOLC Enable\" option on the panel before communicating";

QString Text(const char *aText)
{
    return QString::fromLatin1(aText);
}

} // namespace

TConnectionControl::TConnectionControl(TConnectionControlEnv aEnv, TMainSessionHost &aHost)
    : fEnv(std::move(aEnv)), fHost(aHost)
{
    // Checked before the first callback is set: a throwing constructor runs no destructor, and
    // callbacks set by then would keep a dangling this.
    if (!fEnv.Manager || !fEnv.StatusLog || !fEnv.Prompt)
        throw EQeltError(QStringLiteral("The connection control needs the session, its log and the prompt"));
    fControls.ConnectCaption = Text(kConnectCaption);
    fHost.OnConnectToPanel = [this](std::function<void()> e) { ConnectToPanel(std::move(e)); };
    fHost.OnDisconnectFromPanel = [this](std::function<void()> e) { DisconnectFromPanel(std::move(e)); };
    fHost.OnConnectToPanelFailed = [this] { ConnectToPanelFailed(); };
    fHost.OnConnect_Disconnect = [this] { Connect_Disconnect(); };
    fHost.OnUpdatingGUIsOnTryingToConnect = [this] { UpdatingGUIsOnTryingToConnect(); };
    fHost.OnEnableDisableItems = [this](bool e) { EnableDisableItems(e); };
    fHost.OnEnableCommunicationGUI = [this](bool e) { EnableCommunicationGUI(e); };
    // The connection method changes only inside EnableCommunicationGUI. The session asks for it to
    // be disabled once connected, but a connected session keeps it enabled (choosing another method
    // then disconnects first, rgKAVConnectionMethodClick): the request leaves the state as the last
    // EnableCommunicationGUI set it.
    fHost.OnEnableConnectionMethod = [this] { EnableCommunicationGUI(true); };
    fHost.OnDisableConnectionMethod = [this] { EnableCommunicationGUI(fControls.ConnectEnabled); };
    fHost.OnDisplayedConnectionType = [this] {
        // Without a panel the answer is the method currently shown in the window.
        TKAVPanel *p = Panel();
        return p ? p->Connection_Type() : TConnectionType(fControls.MethodIndex);
    };
    fHost.OnSecondsSinceLastInput = [this] {
        return fEnv.SecondsSinceLastInput ? fEnv.SecondsSinceLastInput() : 0;
    };
    fEnv.Manager->OnCloseCommnunication = [this] { OnCommunicationWindowClose(); };
    EnableCommunicationGUI(true);
}

TConnectionControl::~TConnectionControl()
{
    // The callbacks hold this, so each one set in the constructor has to be cleared here; a new
    // hook there needs its line here. Host and manager must outlive this object.
    fHost.OnConnectToPanel = nullptr;
    fHost.OnDisconnectFromPanel = nullptr;
    fHost.OnConnectToPanelFailed = nullptr;
    fHost.OnConnect_Disconnect = nullptr;
    fHost.OnUpdatingGUIsOnTryingToConnect = nullptr;
    fHost.OnEnableDisableItems = nullptr;
    fHost.OnEnableCommunicationGUI = nullptr;
    fHost.OnEnableConnectionMethod = nullptr;
    fHost.OnDisableConnectionMethod = nullptr;
    fHost.OnDisplayedConnectionType = nullptr;
    fHost.OnSecondsSinceLastInput = nullptr;
    fEnv.Manager->OnCloseCommnunication = nullptr;
}

TKAVPanel *TConnectionControl::Panel() const
{
    return fEnv.Panel ? fEnv.Panel() : nullptr;
}

bool TConnectionControl::IsVisitor() const
{
    // With no Role callback the user counts as a visitor, so reading and writing stay disabled.
    return !fEnv.Role || fEnv.Role() == Visitor;
}

void TConnectionControl::Changed()
{
    if (OnChange)
        OnChange();
}

// Starts a connection from ctDisconnected only; in any other state it returns and aReadyEvent is
// dropped without being called.
void TConnectionControl::ConnectToPanel(std::function<void()> aReadyEvent)
{
    if (fEnv.Manager->SMConnectionStatus() != ctDisconnected)
        return;
    // Done before the manager is called, so that a result reported during that call is not
    // overwritten by the "trying" state.
    UpdatingGUIsOnTryingToConnect();
    // An unset callback becomes a null panel, and the pointer is converted to the session's panel
    // type.
    auto panel = [](const std::function<TKAVPanel *()> &f) -> TKAVSessionPanel * { return f ? f() : nullptr; };
    fEnv.Manager->ConnectToPanel(
        panel(fEnv.ActualMapPanel), panel(fEnv.ActualPanel), panel(fEnv.DiagnosticPanel), panel(fEnv.Panel),
        [this](const QString &t, bool p) { KAVCommunicationDisplayInfo(t, p); }, std::move(aReadyEvent));
}

void TConnectionControl::DisconnectFromPanel(std::function<void()> aReadyEvent)
{
    // ctTryingToConnect is let through, so an attempt under way can be broken off. In the two
    // states that return here, aReadyEvent is not called.
    const TConnectionStatusType s = fEnv.Manager->SMConnectionStatus();
    if (s == ctDisconnected || s == ctTryingToDisconnect)
        return;
    UpdatingGUIsOnTryingToDisConnect();
    if (fEnv.ResetKAVFacia)
        fEnv.ResetKAVFacia();
    fEnv.Manager->DisconnectFromPanel(std::move(aReadyEvent));
}

void TConnectionControl::Connect_Disconnect()
{
    // While a change is under way, the user is merely informed and nothing is started.
    switch (fEnv.Manager->SMConnectionStatus()) {
    case ctTryingToConnect: fEnv.Prompt->Inform(Text(kTryingToConnectInfo)); break;
    case ctConnected: DisconnectFromPanel([this] { OnDisconnectedFromPanelReady(); }); break;
    case ctTryingToDisconnect: fEnv.Prompt->Inform(Text(kTryingToDisconnectInfo)); break;
    case ctDisconnected: ConnectToPanel([this] { OnConnectedToPanelReady(); }); break;
    default: break;
    }
}

void TConnectionControl::btnConnectClick()
{
    // The wish is fixed at the moment of the click: disconnect when connected, connect in every
    // other state. It is passed along because the state may differ by the time the click takes
    // effect.
    ToggleOnceEnded(fEnv.Manager->SMConnectionStatus() == ctConnected);
}

void TConnectionControl::ToggleOnceEnded(bool aDisconnect)
{
    // An operation ending (its question or window open, its own disconnect on its way): its end comes
    // first, and is told, before the session is ended or another begun; the click takes effect then.
    if (fEnv.Manager->EndingOperation()) {
        // The callback may come late. QPointer turns null once the object held by fContext is
        // deleted, and the click is then dropped before this is used. Otherwise the method starts
        // over, as another operation may be ending by then.
        fEnv.Manager->WhenEnded([this, context = QPointer<QObject>(fContext.get()), aDisconnect] {
            if (context)
                ToggleOnceEnded(aDisconnect);
        });
        return;
    }
    // What the click asked for may be done already (the end closed the session it asked to close).
    const TConnectionStatusType state = fEnv.Manager->SMConnectionStatus();
    // Connect_Disconnect only toggles, so without this test a click on Disconnect would connect
    // again if the ending operation had already closed the session.
    if ((aDisconnect && state == ctDisconnected) || (!aDisconnect && state == ctConnected))
        return;
    if (state == ctConnected)
        fEnv.Manager->StopByUser();
    Connect_Disconnect();
}

void TConnectionControl::KAVConnectClick()
{
    // The visitor check is made here alone; btnConnectClick does not look at the role.
    if (!IsVisitor())
        btnConnectClick();
}

void TConnectionControl::SetConnectCaptions(const QString &aCaption)
{
    fControls.ConnectCaption = aCaption;
    if (fEnv.DiagnosticsConnectCaption)
        fEnv.DiagnosticsConnectCaption(aCaption);
}

// The caption turns to "Disconnect" as soon as the attempt starts, but the button itself stays
// disabled until the controls are enabled again. KAVDisconnectEnabled is on meanwhile.
void TConnectionControl::UpdatingGUIsOnTryingToConnect()
{
    EnableCommunicationGUI(false);
    fControls.KAVConnectEnabled = false;
    fControls.KAVDisconnectEnabled = true;
    SetConnectCaptions(Text(kDisconnectCaption));
    Changed();
}

// The reverse of UpdatingGUIsOnTryingToConnect: the caption is back to "Connect" before the
// session has really ended.
void TConnectionControl::UpdatingGUIsOnTryingToDisConnect()
{
    EnableCommunicationGUI(false);
    SetConnectCaptions(Text(kConnectCaption));
    fControls.KAVConnectEnabled = true;
    fControls.KAVDisconnectEnabled = false;
    Changed();
}

void TConnectionControl::OnConnectedToPanelReady()
{
    if (fEnv.HideCommStatus)
        fEnv.HideCommStatus();
    // The caption needs no change here, as it was set when the attempt began.
    EnableCommunicationGUI(true);
}

void TConnectionControl::OnDisconnectedFromPanelReady()
{
    EnableCommunicationGUI(true);
}

// Differs from EnableCommunicationGUI in that it covers ConvMenuEnabled and leaves MethodEnabled
// alone. A visitor called with true gets the connect button but no read, write or KAV menu.
// ItemsEnabled receives aEnable itself, not the value reduced by the role.
void TConnectionControl::EnableDisableItems(bool aEnable)
{
    const bool operations = aEnable && !IsVisitor();
    fControls.WriteEnabled = operations;
    fControls.ReadEnabled = operations;
    fControls.ConnectEnabled = aEnable;
    fControls.ConvMenuEnabled = aEnable;
    fControls.KAVMenuEnabled = operations;
    Changed();
    if (fEnv.ItemsEnabled)
        fEnv.ItemsEnabled(aEnable);
}

void TConnectionControl::EnableCommunicationGUI(bool aAllow)
{
    fControls.KAVMenuEnabled = aAllow && !IsVisitor();
    // Also serves as memory: OnDisableConnectionMethod passes this value back in to keep the
    // current state.
    fControls.ConnectEnabled = aAllow;
    fControls.ReadEnabled = fControls.KAVMenuEnabled;
    fControls.WriteEnabled = fControls.KAVMenuEnabled;
    fControls.MethodEnabled = aAllow;
    if (fEnv.DiagnosticsEnable)
        fEnv.DiagnosticsEnable(aAllow);
    Changed();
}

void TConnectionControl::ConnectToPanelFailed()
{
    // The session manager has already stopped its timers and the reply timer and left
    // ctTryingToConnect; what is left is the window's part.
    fControls.KAVConnectEnabled = true;
    fControls.KAVDisconnectEnabled = false;
    SetConnectCaptions(Text(kConnectCaption));
    // Comes last because its Changed call also reports the fields and caption set above;
    // SetConnectCaptions does not notify the window.
    EnableCommunicationGUI(true);
}

// Given to the manager in ConnectToPanel as its display callback. Each message replaces the status
// text and is added to the log; a popup appears only when aPopupMsg asks for it.
void TConnectionControl::KAVCommunicationDisplayInfo(const QString &DisplayInfo, bool aPopupMsg)
{
    fControls.StatusText = DisplayInfo;
    fEnv.StatusLog->AddCommStatusLog(DisplayInfo);
    if (fEnv.ShowDiagnosticsCommStatus)
        fEnv.ShowDiagnosticsCommStatus(DisplayInfo);
    if (aPopupMsg && fEnv.ShowInfoDeferred)
        fEnv.ShowInfoDeferred(DisplayInfo);
    Changed();
}

// ---- Connection method ----

void TConnectionControl::rgKAVConnectionMethodClick(int aIndex)
{
    TKAVPanel *panel = Panel();
    // Selecting the method's tree node sets the radio group again (the node's own action): that
    // click is this one, and runs once.
    if (!panel || fInMethodClick)
        return;
    const TScopedFlag inClick(fInMethodClick);
    fControls.MethodIndex = aIndex;
    // Read before SetConnection_Type below; afterwards it would equal aIndex and no change would
    // be noticed.
    const int stored = int(panel->Connection_Type());
    ShowConnectionMethod(aIndex);
    if (stored != aIndex && fEnv.Manager->SMConnectionStatus() == ctConnected) {
        // A read under way is stopped by it; one whose chain has ended is told as it ended.
        fEnv.Manager->StopByUser();
        // Unless a configuration upload is the operation now settling, its ready handler is
        // removed, so that it is not called for an upload that was stopped.
        if (fEnv.Manager->Slot().At(TSlotStage::ssSettling) != TKAVOperation::opConfigurationUpload)
            fEnv.Manager->OnConfiguration_UploadReady() = nullptr;
        // The event captures the manager and not this, so it does not depend on this object when
        // it runs.
        DisconnectFromPanel([m = fEnv.Manager] { m->OnCUDisconnectFromPanelReady(); });
        // A disconnect that goes ahead switches the controls off through
        // EnableCommunicationGUI(false). This turns the items on again but leaves MethodEnabled as
        // it is.
        EnableDisableItems(true);
    }
    // The range check also protects the index into kConnectionNodeCodes.
    if (aIndex >= ctModem && aIndex <= ctTcpIp) {
        panel->GetPropPanel()->SetConnection_Type(TConnectionType(aIndex));
        if (fEnv.SelectPanelNode)
            fEnv.SelectPanelNode(kConnectionNodeCodes[aIndex]);
    }
    Changed();
}

void TConnectionControl::ImgMethodMouseDown(int aIndex)
{
    // Setting the index in code fires the radio group's click, with the stored type already equal
    // only after it is stored: the click handler then disconnects when the type really changed.
    rgKAVConnectionMethodClick(aIndex);
}

// Copies the panel's stored type to the display. It neither stores anything nor disconnects,
// unlike a click on the method.
void TConnectionControl::tsKAVCommunicationShow()
{
    TKAVPanel *panel = Panel();
    if (!panel)
        return;
    fControls.MethodIndex = int(panel->Connection_Type());
    ShowConnectionMethod(fControls.MethodIndex);
    Changed();
}

// Hides both hints, then shows the property group of the method in the inspector. An unknown type
// leaves the inspector untouched. Without a panel, group is null and is still passed on, so
// ShowPropInInspector must accept null.
void TConnectionControl::ShowConnectionMethod(int aType)
{
    fControls.RS232HintVisible = false;
    fControls.PasswordHintVisible = false;
    TKAVPanel *panel = Panel();
    TPropBase *group = nullptr;
    switch (aType) {
    case ctModem: group = panel ? panel->GetPropTOLCDialer() : nullptr; break;
    case ctComPort:
        group = panel ? panel->GetPropComPort() : nullptr;
        fControls.RS232HintVisible = true;
        break;
    case ctTcpIp: group = panel ? panel->GetPropTCPIP() : nullptr; break;
    default: Changed(); return;
    }
    if (fEnv.ShowPropInInspector)
        fEnv.ShowPropInInspector(group);
    if (fEnv.ShowInspector)
        fEnv.ShowInspector();
    Changed();
}

void TConnectionControl::btnWriteToPanelMouseMove()
{
    // Mouse moves arrive in quick succession; the test limits Changed to the move that really
    // shows the hint. pnlKAVCommunicationMouseMove hides it in the same way.
    if (!fControls.PasswordHintVisible) {
        fControls.PasswordHintVisible = true;
        Changed();
    }
}

void TConnectionControl::pnlKAVCommunicationMouseMove()
{
    if (fControls.PasswordHintVisible) {
        fControls.PasswordHintVisible = false;
        Changed();
    }
}

void TConnectionControl::mnuKAVCommunicationClick()
{
    // Worked out anew at each click on the menu; without a Firmware callback the separator is
    // hidden.
    fControls.FirmwareSeparatorVisible = fEnv.Firmware && fEnv.Firmware();
    Changed();
}

void TConnectionControl::pcKAVChanging()
{
    if (fEnv.ValidateInspector)
        fEnv.ValidateInspector();
}

// Reached through the manager's OnCloseCommnunication, which the constructor sets and the
// destructor clears.
void TConnectionControl::OnCommunicationWindowClose()
{
    if (fEnv.RestoreToolWindows)
        fEnv.RestoreToolWindows();
}
