// The addressable link's costs:
//  - pack and unpack of an enciphered 255-byte datagram (encipher, frame, un-frame, CRC, decipher,
//    checks): target median under 10 µs;
//  - one status request and its reply with the simulated panel at the far end of a pseudo-terminal,
//    no panel delay: target median under 1 ms (counter "median_us").
#include "BenchMain.h"

#include "comm/uKAVSerialComm.h"
#include "comm/KAVCipher.h"
#include "foundation/ComPortMap.h"
#include "foundation/UserPrompt.h"
#include "sim/SimPanelServer.h"
#include "support/KAVQueuedHost.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

// Fixed connection settings that both benchmarks give their link. Two of them must agree with
// values set elsewhere: the password with the key that Prepare derives, and the port number with
// the settings entry that leads to the simulated panel.
class TBenchPanel final : public TKAVLinkPanel
{
public:
    TConnectionType Connection_Type() const override { return ctComPort; }
    QString Password() const override { return QStringLiteral("8695"); }
    TPanelType PanelType() const override { return QYXF; }
    int Com_Port_Number() const override { return 7; }
    TBaudRate Baud() const override { return br115200; }
    int IP1() const override { return 127; }
    int IP2() const override { return 0; }
    int IP3() const override { return 0; }
    int IP4() const override { return 1; }
    int TCP_IP_Port() const override { return 0; }
    QString Phone_Number() const override { return {}; }
};

// Reaches the link's buffers.
class TBenchLink : public TKAVSerialCommunication
{
public:
    using TKAVSerialCommunication::TKAVSerialCommunication;
    // Does the one-time work before timing starts: the session key and the command stay the same
    // for all the round trips that follow.
    void Prepare(const QByteArray &datagram)
    {
        // The pack benchmark never connects, so the key is derived here directly, from the same
        // text that TBenchPanel::Password returns.
        fAccessCodeHashStr = KAVSessionKey(QStringLiteral("8695"));
        SetCommand(KAVCmd::ConfigurationUpload);
        fDataStream = datagram;
    }
    // Hands the packed packet straight back as the received one, so a single link with a single
    // key acts as both ends. The result is false if UnPack refuses the packet or if the bytes
    // differ from those sent.
    bool RoundTrip(const QByteArray &datagram)
    {
        fDataStream = datagram;
        Pack();
        fReceivePacket = fCommandPacket;
        return UnPack() && fDataStream == datagram;
    }
};

void BM_PackUnpackEncipheredDatagram255(benchmark::State &state)
{
    TKAVQueuedHost host;
    TKAVLinkEnvironment env;
    env.Host = &host;
    env.Prompt = &UserPrompt();
    env.Channel = [] { return ZMB; };
    TBenchPanel panel;
    // A null port is enough because packets are only built and taken apart in memory.
    TBenchLink link(nullptr, env);
    link.SetKAVPanel(&panel);
    QByteArray datagram(255, '\x7e'); // every byte escaped on the wire, were it plain
    datagram[0] = 0;
    datagram[1] = char(255);
    datagram[2] = 9;
    link.Prepare(datagram);
    // This flag lives outside the link, so it outlasts this function; it is cleared after the loop
    // so that a later benchmark in the same process does not start as enciphered.
    SessionEncrypted = true;
    for (auto _ : state)
        if (!link.RoundTrip(datagram))
            state.SkipWithError("the datagram did not come back");
    SessionEncrypted = false;
}
BENCHMARK(BM_PackUnpackEncipheredDatagram255)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_StatusRequestOverPty(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("settings.ini"));
    sim::TPanelServer server(sim::TTransport::Pty, {});
    QString error;
    if (!server.Start(error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    // The temporary QSettings is destroyed at the end of this statement, which writes the entry to
    // disk before the port map is given the file. COM7 matches TBenchPanel::Com_Port_Number.
    QSettings(settings, QSettings::IniFormat).setValue(QStringLiteral("ComPorts/COM7"), server.DevicePath());
    TComPortMap ports(settings, [] { return QStringList(); });
    TKAVPort port(ports);
    TKAVQueuedHost host;
    TKAVLinkEnvironment env;
    env.Host = &host;
    env.Prompt = &UserPrompt();
    env.Channel = [] { return ZMB; };
    TBenchPanel panel;
    TKAVSerialCommunication link(&port, env);
    link.SetKAVPanel(&panel);
    // A received packet is announced to the host as a message; this handler passes it to
    // ProcessPacket, and the data callback then raises the count that the timed loop watches.
    host.SetHandler(WM_KAV_PACKET_RECEIVED, [&link] { link.ProcessPacket(); });
    int replies = 0;
    link.OnDataReady = [&replies](const QByteArray &) { ++replies; };
    link.Connect();
    if (!link.Connected()) {
        state.SkipWithError("no port");
        return;
    }
    std::vector<double> micros;
    QElapsedTimer clock;
    for (auto _ : state) {
        // Taken before the request goes out, so the wait below looks for a rise in the count and
        // not for a fixed total.
        const int before = replies;
        clock.start();
        link.StatusRequest();
        QDeadlineTimer deadline(5000);
        // Events must run here for the reply to be handled. The five-second limit turns a lost
        // reply into an error instead of an endless wait.
        while (replies == before && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        micros.push_back(double(clock.nsecsElapsed()) / 1000.0);
        if (replies == before)
            state.SkipWithError("no reply");
    }
    std::sort(micros.begin(), micros.end());
    // Takes the upper middle of the sorted times: with 2000 samples that is index 1000, the 1001st
    // smallest. The empty case is guarded because index 0 would not exist.
    state.counters["median_us"] = micros.empty() ? 0.0 : micros[micros.size() / 2];
    link.ClosePort();
}
BENCHMARK(BM_StatusRequestOverPty)->Unit(benchmark::kMicrosecond)->Iterations(2000);

} // namespace
