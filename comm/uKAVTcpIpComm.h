#pragma once
// The TCP/IP link (ctTcpIp): datagrams without the serial frame (no start and end bytes, no
// escaping, no CRC) on a TCP connection to "%d.%d.%d.%d" of IP1-IP4 at TCP_IP_Port. The reply time-out
// stays at 20000 ms.
//
// Received bytes are a stream: datagrams are cut out of it by their length field whatever the
// split or merge (TKAVTcpGatherer); in an enciphered session by whole cipher blocks. A reply cut
// short, or one whose length field says more than it holds, leaves bytes behind: they are dropped at
// the reply time-out, so the reply to the retransmission is read from its own first byte.
// A connection that fails, or is not made within TcpConnectTimeOut, reports etConnectError.
#include "comm/KAVCipher.h"
#include "comm/uKAVCommunication.h"

class TKAVTcpIpCommunication : public TKAVBaseCommunication
{
public:
    TKAVTcpIpCommunication(TKAVPort *AComPort, TKAVLinkEnvironment Env);
    ~TKAVTcpIpCommunication() override;

    void RePack() override;
    // Starts the connection; OnConnected fires once it is made.
    void Connect() override;
    void Initialize() override;
    TConnectionType GetConnectionType() const override { return ctTcpIp; }
    void Pack() override;
    bool UnPack() override;
    void DataTrigger(qsizetype Count) override;
    // Also gives up a connection still being made: its time-out and the socket's events are
    // dropped, so an abandoned attempt cannot report or close the shared port later.
    void ClosePort() override;

protected:
    bool FramedLink() const override { return false; }
    // Names the request whose reply came incomplete, and empties the datagram gatherer.
    void DropGathered() override;

private:
    void ConnectFailed(const QString &Reason);

    TKAVTcpGatherer fTcpGatherer;
    std::unique_ptr<TIntervalTimer> fConnectTimer;
};
