#pragma once
// What the addressable-panel link asks of the main window: the window messages it posts and the
// few window operations it calls. The main window's session host implements it (TMainSessionHost),
// the one host of the program; the tests that run a link without the window take it too.
//
// A posted message is a queued call: it runs from the event loop after the handler that posted it
// has returned, never inside it. That is also the "let pending messages run" of packet processing:
// ProcessPacket is reached through the posted WM_KAV_PACKET_RECEIVED, so whatever was queued
// before it has run. No nested event loop is started anywhere in the link.
#include "foundation/DeferredDispatcher.h"

// Window messages of the addressable links, posted with parameters 0.
inline constexpr int WM_KAV_AUTO_ANSWER = 1034;     // the panel waits for a call back
inline constexpr int WM_KAV_PACKET_RECEIVED = 1040; // a checked reply is in the receive buffer
inline constexpr int WM_KAV_HANG_UP = 1041;         // the session manager's hang-up

class TKAVLinkHost
{
public:
    virtual ~TKAVLinkHost() = default;
    // Queues the message; it is handled after the caller has returned to the event loop.
    virtual void PostKAVMessage(int Msg) = 0;
    // TFormQELT.ConnectToPanelFailed: the connection attempt has ended without a session.
    virtual void ConnectToPanelFailed() = 0;
    // TFormQELT.PanelMigration (Msg) and TFormQELT.Connect_Disconnect: after an accepted model
    // migration, in this order.
    virtual void PanelMigration(bool Msg) = 0;
    virtual void Connect_Disconnect() = 0;
    // Whether the project's panel may become the model the connected panel reports (the change
    // writes the project): not for a role that may not save, whose session then ends on the
    // mismatch without the question. Every host answers; one that is not told says no.
    virtual bool MayChangePanelType() = 0;
    // TFormQELT.UpdatingGUIsOnTryingToConnect.
    virtual void UpdatingGUIsOnTryingToConnect() = 0;
    // Enables the main window's connection-method selector (rgKAVConnectionMethod).
    virtual void EnableConnectionMethod() = 0;
    // The communication-status window stays on top; the panel check sends it back while its boxes
    // show (OnTop false) and brings it forward afterwards.
    virtual void SetCommStatusOnTop(bool OnTop) = 0;
};
