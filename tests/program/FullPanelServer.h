#pragma once
// The simulated panel the program suite's sessions talk to: the WXL edition's WXLC at database
// version 22 holding a whole configuration (one loop of three detectors and three modules), over
// TCP/IP (or another transport).
#include "ProgramFixture.h"

#include "main/MainWindowModel.h"
#include "panels/KAVPanel.h"
#include "sim/SimFullPanel.h"
#include "sim/SimPanelServer.h"

#include <QHostAddress>

#include <memory>

namespace qeltprogram {

// Makes the panel's world in aWorld (it keeps the cipher set-up that the program's start-up sets up
// again: it lives as long as the run) and starts the panel in aServer, every reply aReplyDelayMs
// late, listening on aListen (TCP/IP) or behind aTransport. False with the reason.
inline bool StartFullPanel(std::unique_ptr<sim::TKAVWorld> &aWorld, std::unique_ptr<sim::TPanelServer> &aServer,
                           QString &aError, int aReplyDelayMs = 0,
                           const QHostAddress &aListen = QHostAddress(QHostAddress::LocalHost),
                           sim::TTransport aTransport = sim::TTransport::Tcp)
{
    aWorld = std::make_unique<sim::TKAVWorld>(KAV_NRV);
    sim::TFullPanel full;
    if (!aWorld->Valid(aError) || !sim::BuildFullPanel(*aWorld, full, aError, 1, 3, 3))
        return false;
    sim::TPanelConfig config;
    config.Channel = uint8_t(KAV_NRV);
    config.TypeCode = 103; // WXLC
    config.Brand = 2;
    config.ReplyDelayMs = aReplyDelayMs;
    aServer = std::make_unique<sim::TPanelServer>(aTransport, config);
    aServer->SetListenAddress(aListen);
    if (!aServer->Start(aError))
        return false;
    aServer->Panel().SetContent(full.Content);
    aServer->Panel().SetDatabaseVersion(22);
    return true;
}

// A case of the WXL edition against the full panel: its first start with project "Alpha" and a
// WXLC reached over TCP/IP at the panel (its passcode and database version), saved.
class FullPanelTest : public ProgramTest
{
protected:
    void WXLCAtTheFullPanel(int aReplyDelayMs = 0)
    {
        QString error;
        ASSERT_TRUE(StartFullPanel(fWorld, fServer, error, aReplyDelayMs)) << error.toStdString();
        Edition(QStringLiteral("WXL-TOLC"));
        ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
        AddPanel({"Alpha"}, QStringLiteral("WXLC"));
        auto *panel = dynamic_cast<TKAVPanel *>(Model().Panel());
        ASSERT_NE(panel, nullptr);
        ConnectOverLoopback(*panel, fServer->TcpPort());
        panel->GetPropPanel()->SetPassword(QStringLiteral("8695"));
        panel->GetPropPanel()->SetDatabase_Version(QStringLiteral("22"));
        Menu({"Project", "Save"});
    }
    // Freed with the fixture, after TearDown has ended the run.
    std::unique_ptr<sim::TKAVWorld> fWorld;
    std::unique_ptr<sim::TPanelServer> fServer;
};

} // namespace qeltprogram
