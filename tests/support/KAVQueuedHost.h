#pragma once
// A headless host of the addressable links for tests and benchmarks: messages become queued calls of
// the handlers set for them (none: dropped), the window operations call the matching function when
// one is set. Like the main window's host it says no to a panel-type change unless told yes.
#include "comm/KAVLinkHost.h"
#include "foundation/DeferredDispatcher.h"

#include <functional>

class TKAVQueuedHost : public TKAVLinkHost
{
public:
    using THandler = std::function<void()>;

    // The handler of a posted message; replaces any earlier one.
    void SetHandler(int Msg, THandler Handler) { fMessages.SetHandler(Msg, std::move(Handler)); }

    void PostKAVMessage(int Msg) override { fMessages.Post(Msg); }
    void ConnectToPanelFailed() override { Call(OnConnectToPanelFailed); }
    void PanelMigration(bool Msg) override
    {
        if (OnPanelMigration)
            OnPanelMigration(Msg);
    }
    void Connect_Disconnect() override { Call(OnConnect_Disconnect); }
    bool MayChangePanelType() override { return OnMayChangePanelType && OnMayChangePanelType(); }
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
    std::function<bool()> OnMayChangePanelType; // empty: it may not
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
