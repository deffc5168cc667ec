#pragma once
// What the session manager asks of the main window, beyond what the links ask (TKAVLinkHost), and
// of the diagnostics. The main window implements both later; tests hand in their own.
//
// The main window's handlers of the addressable-panel messages are TKAVSessionManager::
// DispatchKAVMessage; a window posts the message (a queued call) and hands it there.
#include "comm/KAVLinkHost.h"
#include "property_model/PropertyType.h"

#include <QByteArray>

#include <functional>

// Posted by the session manager, parameters 0.
inline constexpr int WM_KAV_DISCONNECT_AFTER_READ = 1035; // disconnect, then the read's final step
inline constexpr int WM_KAV_DISCONNECT = 1036;            // disconnect, then the write's final step

class TKAVSessionHost : public TKAVLinkHost
{
public:
    using TNotifyEvent = std::function<void()>;

    // TFormQELT.ConnectToPanel: when the session is ctDisconnected, the window's controls go into
    // the connecting state and the session manager's ConnectToPanel runs with the window's four
    // panels, its display-information handler and aEvent as the Ready event; otherwise nothing.
    virtual void ConnectToPanel(TNotifyEvent aEvent) = 0;
    // TFormQELT.DisconnectFromPanel: unless the session is ctDisconnected or ctTryingToDisconnect,
    // the controls go into the disconnecting state and the session manager's DisconnectFromPanel
    // runs with aEvent.
    virtual void DisconnectFromPanel(TNotifyEvent aEvent) = 0;
    // Enables or disables the read, write and connect items.
    virtual void EnableDisableItems(bool Enable) = 0;
    // Sets the communication menus and buttons by connection state and role.
    virtual void EnableCommunicationGUI(bool Enable) = 0;
    // Disables the connection-method selector while a session is connected.
    virtual void DisableConnectionMethod() = 0;
    // The connection kind of the panel the window shows (the connect question's hint).
    virtual TConnectionType DisplayedConnectionType() const = 0;
    // Seconds since the last keyboard or mouse input (the idle clock).
    virtual qint64 SecondsSinceLastInput() const = 0;
    // ConnectToPanelFailed (from TKAVLinkHost) is the window's own part: the connect button and
    // items. The session manager stops its timers and the reply timer and resets its state before
    // it calls it.
};

// The diagnostics subsystem's dispatcher: decodes a record of the given kind (1: panel status)
// into its object and refreshes what shows it.
class TKAVDiagnosticsSink
{
public:
    virtual ~TKAVDiagnosticsSink() = default;
    virtual void DispatchDiagnosticsRecord(int Kind, const QByteArray &Stream) = 0;
};
