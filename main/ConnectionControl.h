#pragma once
// TConnectionControl: the main window's side of a session with an addressable panel, headless. It
// holds the state of every control that starts panel communication (the Communication page's
// buttons and connection method, the addressable Communication menu), connects and disconnects
// through the session manager with the window's four panels, takes the session's calls back into
// the window (it fills the session host's hooks), and polls the idle clock.
//
// The panels go to the session manager by role: the actual-map panel as mapping, the actual panel
// as actual, the configured panel as expected, the diagnostic panel as diagnostic.
//
// The panel's COM port is the technician's choice: nothing here changes it, whether its device is
// present or not (the inspector marks a port that is absent, and a session that needs it fails with
// the port's own message), and it is never matched against the machine's ports while another method
// is chosen.
//
// A Visitor never gets the read button, the write button or the addressable Communication menu
// enabled, whatever sets them (EnableCommunicationGUI or EnableDisableItems); the menu's Connect and
// Disconnect are refused for a Visitor here too, not only by the disabled menu. The Connect button
// and the connection method follow the session alone.
//
// Everything runs on the user-interface thread.
#include "comm/KAVCommTypes.h"
#include "property_model/PropertyType.h"

#include <QString>

#include <functional>
#include <memory>

class QObject;

class TKAVCommStatusLog;
class TKAVPanel;
class TKAVSessionManager;
class TMainSessionHost;
class TPropBase;
class TUserPrompt;

// What the controls show.
struct TCommControls
{
    QString ConnectCaption;            // btnConnect: "Connect" / "Disconnect"
    bool ConnectEnabled = true;        // btnConnect
    bool ReadEnabled = true;           // btnReadFromPanel
    bool WriteEnabled = true;          // btnWriteToPanel
    bool KAVMenuEnabled = true;        // mnuKAVCommunication
    bool ConvMenuEnabled = true;       // mnuCommunication
    bool MethodEnabled = true;         // rgKAVConnectionMethod
    bool KAVConnectEnabled = true;     // KAVConnect
    bool KAVDisconnectEnabled = false; // KAVDisconnect
    int MethodIndex = ctComPort;       // the TConnectionType ordinal
    bool PasswordHintVisible = false;  // lblKAVCommPassword
    bool RS232HintVisible = false;     // lblKAVCommRS232Enable
    bool FirmwareSeparatorVisible = false;
    QString StatusText; // the status bar's simple text
};

// The window parts this presenter reaches; each empty hook does nothing (a getter: none, false).
struct TConnectionControlEnv
{
    TKAVSessionManager *Manager = nullptr;  // required
    TKAVCommStatusLog *StatusLog = nullptr; // required
    TUserPrompt *Prompt = nullptr;          // required
    // The open panels (fPanel when it is addressable, fActualPanel, fActualMapPanel, fDiagnosticPanel).
    std::function<TKAVPanel *()> Panel, ActualPanel, ActualMapPanel, DiagnosticPanel;
    std::function<TAuthority()> Role; // none: Visitor
    std::function<void(const QString &)> ShowInfoDeferred;
    // The object inspector shows aGroup alone (ShowPropInInspector without adding), then is shown.
    std::function<void(TPropBase *aGroup)> ShowPropInInspector;
    std::function<void()> ShowInspector;
    std::function<void()> ValidateInspector; // pcKAVChanging
    // The open panel's tree node of that code selected, without adding to a selection; nothing when
    // it is the selected node already.
    std::function<void(int aNodeCode)> SelectPanelNode;
    std::function<void()> ResetKAVFacia;
    std::function<void()> HideCommStatus;     // the communication-status window hidden
    std::function<void()> RestoreToolWindows; // the status window closed: the others come back
    // The diagnostics window, when it exists: its controls enabled, its Connect caption, its status.
    std::function<void(bool)> DiagnosticsEnable;
    std::function<void(const QString &)> DiagnosticsConnectCaption;
    std::function<void(const QString &)> ShowDiagnosticsCommStatus;
    // EnableDisableItems ran (a declined connect ends an operation so).
    std::function<void(bool)> ItemsEnabled;
    std::function<bool()> Firmware; // settings "Firmware"
    // Seconds since the last key or mouse input (the idle clock).
    std::function<qint64()> SecondsSinceLastInput;
};

class TConnectionControl
{
public:
    // Fills the session host's hooks with this object's operations. Throws EQeltError when a
    // required part is missing.
    TConnectionControl(TConnectionControlEnv aEnv, TMainSessionHost &aHost);
    ~TConnectionControl();
    TConnectionControl(const TConnectionControl &) = delete;
    TConnectionControl &operator=(const TConnectionControl &) = delete;

    const TCommControls &Controls() const { return fControls; }
    // The controls changed (the page renders them).
    std::function<void()> OnChange;
    bool IsVisitor() const;

    // ---- Operations other parts call ----
    // Connects unless the session is other than ctDisconnected (then nothing).
    void ConnectToPanel(std::function<void()> aReadyEvent);
    // Disconnects unless the session is ctDisconnected or ctTryingToDisconnect.
    void DisconnectFromPanel(std::function<void()> aReadyEvent);
    // The toggle: a notice while connecting or disconnecting, else disconnect or connect.
    void Connect_Disconnect();
    void UpdatingGUIsOnTryingToConnect();
    void UpdatingGUIsOnTryingToDisConnect();
    void OnConnectedToPanelReady();
    void OnDisconnectedFromPanelReady();
    void EnableDisableItems(bool aEnable);
    void EnableCommunicationGUI(bool aAllow);
    void ConnectToPanelFailed();
    void KAVCommunicationDisplayInfo(const QString &DisplayInfo, bool aPopupMsg);

    // ---- Handlers of the controls ----
    // The user's Connect/Disconnect (the main window's and the diagnostics window's button): the
    // toggle; an operation the disconnect ends under it is told as stopped by the user. Asked while an
    // operation ends (its question or window open, its own disconnect on its way), it waits for that
    // end, then connects or disconnects as the button offered when it was clicked (nothing when that is
    // done by then).
    void btnConnectClick();
    // The menu's Connect and Disconnect (refused for a Visitor).
    void KAVConnectClick();
    void KAVDisconnectClick() { KAVConnectClick(); }
    // The radio group's click with its new index: the method shown, the session ended first when
    // another method is chosen while connected, the panel's connection type stored, and the
    // method's tree node selected (unless it is the selected one). A click that this one sets off
    // (the node's selection sets the radio group) does nothing.
    void rgKAVConnectionMethodClick(int aIndex);
    // A picture (or its background) of method aIndex clicked.
    void ImgMethodMouseDown(int aIndex);
    // The Communication page shown.
    void tsKAVCommunicationShow();
    void ShowConnectionMethod(int aType);
    void btnWriteToPanelMouseMove();
    void pnlKAVCommunicationMouseMove();
    // The addressable Communication menu opened.
    void mnuKAVCommunicationClick();
    void pcKAVChanging();
    // The session manager's OnCloseCommnunication (bound here); the disconnect messages 1035 and
    // 1036 reach the session manager's DispatchKAVMessage, which disconnects through the hooks.
    void OnCommunicationWindowClose();

private:
    TKAVPanel *Panel() const;
    void ToggleOnceEnded(bool aDisconnect);
    void SetConnectCaptions(const QString &aCaption);
    void Changed();

    TConnectionControlEnv fEnv;
    TMainSessionHost &fHost;
    TCommControls fControls;
    bool fInMethodClick = false;
    std::unique_ptr<QObject> fContext = std::make_unique<QObject>(); // a waiting click dies with this object
};

// The node codes of the three connection groups (modem, serial, TCP/IP) under an addressable panel.
inline constexpr int kConnectionNodeCodes[] = {951, 952, 953};
