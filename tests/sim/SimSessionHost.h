#pragma once
// The main window as a session against the simulated panel needs it: it connects with the four
// panels it is given, hands the session's posted messages back from the event loop, and counts the
// times it was told that a session ended (a failure, or a check that refused the operation).
#include "comm/uKAVSessionManager.h"

#include <QList>
#include <QMetaObject>
#include <QObject>

namespace sim {

class TSessionHost final : public TKAVSessionHost
{
public:
    void PostKAVMessage(int Msg) override
    {
        Posted << Msg;
        QMetaObject::invokeMethod(
            &fContext,
            [this, Msg] {
                if (Session)
                    Session->DispatchKAVMessage(Msg);
            },
            Qt::QueuedConnection);
    }
    void ConnectToPanelFailed() override { ++Ended; }
    void PanelMigration(bool) override {}
    bool MayChangePanelType() override { return true; } // a role that may save
    void Connect_Disconnect() override
    {
        ++Ended;
        if (Session && Session->SMConnectionStatus() == ctConnected)
            DisconnectFromPanel([] {});
    }
    void UpdatingGUIsOnTryingToConnect() override {}
    void EnableConnectionMethod() override {}
    void SetCommStatusOnTop(bool) override {}
    void ConnectToPanel(TNotifyEvent aEvent) override
    {
        if (Session && Session->SMConnectionStatus() == ctDisconnected)
            Session->ConnectToPanel(Mapping, Actual, Diagnostic, Expected, DisplayInfo, std::move(aEvent));
    }
    void DisconnectFromPanel(TNotifyEvent aEvent) override
    {
        if (!Session)
            return;
        const TConnectionStatusType s = Session->SMConnectionStatus();
        if (s != ctDisconnected && s != ctTryingToDisconnect)
            Session->DisconnectFromPanel(std::move(aEvent));
    }
    void EnableDisableItems(bool) override {}
    void EnableCommunicationGUI(bool) override {}
    void DisableConnectionMethod() override {}
    TConnectionType DisplayedConnectionType() const override { return Expected->Connection_Type(); }
    qint64 SecondsSinceLastInput() const override { return 0; }

    // Connects the session with the host's panels (Ready: aEvent).
    void Connect(TNotifyEvent aEvent)
    {
        Session->ConnectToPanel(Mapping, Actual, Diagnostic, Expected, DisplayInfo, std::move(aEvent));
    }

    TKAVSessionManager *Session = nullptr;
    TKAVSessionPanel *Expected = nullptr, *Actual = nullptr, *Mapping = nullptr, *Diagnostic = nullptr;
    TKAVBaseCommunication::TDisplayInfoEvent DisplayInfo;
    int Ended = 0;
    QList<int> Posted; // the messages the session posted, in order

private:
    QObject fContext;
};

} // namespace sim
