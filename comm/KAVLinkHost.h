#pragma once
// What the addressable-panel link asks of the main window: the window messages it posts and the
// few window operations it calls. The main window implements it; until it exists, and in tests,
// TKAVQueuedHost stands in.
//
// A posted message is a queued call: it runs from the event loop after the handler that posted it
// has returned, never inside it. That is also the "let pending messages run" of packet processing:
// ProcessPacket is reached through the posted WM_KAV_PACKET_RECEIVED, so whatever was queued
// before it has run. No nested event loop is started anywhere in the link.
#include "foundation/DeferredDispatcher.h"

#include <functional>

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
    // mismatch without the question.
    virtual bool MayChangePanelType() { return true; }
    // TFormQELT.UpdatingGUIsOnTryingToConnect.
    virtual void UpdatingGUIsOnTryingToConnect() = 0;
    // Enables the main window's connection-method selector (rgKAVConnectionMethod).
    virtual void EnableConnectionMethod() = 0;
    // The communication-status window stays on top; the panel check sends it back while its boxes
    // show (OnTop false) and brings it forward afterwards.
    virtual void SetCommStatusOnTop(bool OnTop) = 0;
};

// A headless host: messages become queued calls of the handlers set for them (none: dropped),
// the window operations call the matching function when one is set.
class TKAVQueuedHost : public TKAVLinkHost
{
public:
    using THandler = std::function<void()>;

    // The handler of a posted message; replaces any earlier one.
    void SetHandler(int Msg, THandler Handler) { fMessages.SetHandler(Msg, std::move(Handler)); }

    void PostKAVMessage(int Msg) override;
    void ConnectToPanelFailed() override { Call(OnConnectToPanelFailed); }
    void PanelMigration(bool Msg) override
    {
        if (OnPanelMigration)
            OnPanelMigration(Msg);
    }
    void Connect_Disconnect() override { Call(OnConnect_Disconnect); }
    void UpdatingGUIsOnTryingToConnect() override { Call(OnUpdatingGUIsOnTryingToConnect); }
    void EnableConnectionMethod() override { Call(OnEnableConnectionMethod); }
    void SetCommStatusOnTop(bool OnTop) override
    {
        if (OnSetCommStatusOnTop)
            OnSetCommStatusOnTop(OnTop);
    }

    std::function<void()> OnConnectToPanelFailed;
    std::function<void(bool)> OnPanelMigration;
    std::function<void()> OnConnect_Disconnect;
    std::function<void()> OnUpdatingGUIsOnTryingToConnect;
    std::function<void()> OnEnableConnectionMethod;
    std::function<void(bool)> OnSetCommStatusOnTop;

private:
    static void Call(const std::function<void()> &f)
    {
        if (f) {
            const std::function<void()> copy = f; // the call may replace the slot
            copy();
        }
    }

    // The posted messages, as a window's: a host that is gone drops the ones still queued.
    TDeferredDispatcher fMessages;
};
