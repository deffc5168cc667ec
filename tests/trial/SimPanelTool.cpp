// qelt_sim_panel: the simulated addressable panel as a program of its own, for trying the real
// program against it by hand (under Xvfb, with keys and clicks). It listens on loopback (or on a
// pseudo-terminal), answers as the tests' simulated panel does, and prints what it was sent.
//
// Usage: qelt_sim_panel [--pty | --modem] [--listen ADDRESS] [--model QYXF] [--db 22] [--delay MS] [--channel N]
//                       [--silent] [--full]
//   --pty        a pseudo-terminal instead of a loopback port (the name to open it by is printed)
//   --modem      a pseudo-terminal with a simulated Hayes modem before the panel (dial any number)
//   --listen A   TCP/IP: listen on address A instead of 127.0.0.1 (an address of the machine's network)
//   --model M    the panel model it reports (default QYXF)
//   --db N       its database version (default 22)
//   --delay MS   every reply leaves MS milliseconds after its request (a slow panel)
//   --channel N  the edition it belongs to: the daily date code it expects and the brand it reports
//                (TChannel: 3 KAV_QYX, the default; 4 KAV_NRV for the WXL edition)
//   --silent     a port that accepts the connection and never answers (the panel frozen from the start)
//   --full       a WXLC of the WXL edition at database version 22 holding a whole configuration (one
//                loop of three detectors and three modules), so that a read completes (without it a
//                configuration read is refused, NACK 1)
//   --conv M     a conventional panel of model M (KROA … KROC, PLMA … PLMC) on a pseudo-terminal, with
//                the passcode a new panel of its series has; --modem puts it behind a simulated Hayes
//                modem (echoing in command mode, as modems do; the panel ends the call once it has
//                answered the terminate, since the program's DTR cannot reach the modem through the
//                pseudo-terminal), --passcode P gives it another passcode. Its event history holds
//                two events. It prints "requests N" as they come, and takes its own commands
//                (below).
// It prints "tcp ADDRESS PORT" or "pty PATH" (a link to the pseudo-terminal) once ready, then one
// line each time the number of requests or configuration blocks it received changes. It runs until
// it is killed.
//
// Commands on its standard input, one a line, make the ends a technician meets:
//   freeze   the panel stops answering and reading, the connection kept (as a stopped process)
//   wake     it goes on: what it had ready goes out, then it handles what came meanwhile
//   close    its program ends: the connection is closed and no new one is taken (TCP/IP)
//   drop     it handles each request (a block is stored) but its replies are lost on the way back
//   keep     its replies come back again
//   delay MS every later reply leaves MS milliseconds after its request
//   shift N  every later reply carries its request's tag plus N (0: its own tag again)
//   terminate HEX   the end of the session is answered with these bytes (status, detail), e.g.
//            "terminate 01" or "terminate ff0100"; "terminate empty": a reply without a byte;
//            "terminate never": not answered; "terminate 00": as usual
//   blocks   prints the blocks it stored, by kind, loop and id, in order
// A conventional panel's commands, N counting the requests from the next one (1) on:
//   echo     the block of the next write (the session's third request) is taken and echoed with a
//            byte spoiled
//   silence N  the N-th request is taken and its reply lost
//   refuse N   the N-th request is refused (NAK 2), as by a panel whose session went (a record sent
//            again after its line was unplugged and plugged back)
//   drop N   the panel goes away at the N-th request: behind the modem the carrier drops and the
//            modem says NO CARRIER; on a pseudo-terminal it answers nothing more
#include "comm/KAVPanelCodes.h"
#include "foundation/EnumInfo.h"
#include "sim/SimConvPanel.h"
#include "sim/SimFullPanel.h"
#include "sim/SimPanelServer.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

namespace {

// The whole lines typed on the standard input since the last call, as words (empty lines left out);
// at its end the notifier is switched off and the panel goes on as it is.
QList<QStringList> TypedLines(QSocketNotifier &aInput, QByteArray &aTyped)
{
    QList<QStringList> lines;
    char buf[256];
    const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
    if (n <= 0) {
        aInput.setEnabled(false);
        return lines;
    }
    aTyped.append(buf, int(n));
    for (qsizetype end; (end = aTyped.indexOf('\n')) >= 0; aTyped.remove(0, end + 1)) {
        const QString line = QString::fromLatin1(aTyped.left(end)).simplified();
        if (!line.isEmpty())
            lines << line.split(QLatin1Char(' '));
    }
    return lines;
}

// The conventional panel of model aModel on a pseudo-terminal (behind a modem when aModem), until
// killed.
int ServeConventional(QCoreApplication &aApp, const QString &aModel, bool aModem, const QString &aPasscode)
{
    static const std::map<QString, uint8_t> kCodes = {{"KROA", 3}, {"KROB", 5}, {"KROC", 10},
                                                      {"PLMA", 4}, {"PLMB", 6}, {"PLMC", 11}};
    const auto code = kCodes.find(aModel);
    if (code == kCodes.end()) {
        std::fprintf(stderr, "not a conventional model: %s\n", qPrintable(aModel));
        return 2;
    }
    sim::TConvPanelConfig config;
    config.TypeCode = code->second;
    const bool kro = aModel.startsWith(QLatin1String("KRO"));
    config.Passcode = !aPasscode.isEmpty() ? aPasscode : kro ? QStringLiteral("4960327") : QStringLiteral("7581");
    if (!kro)
        config.DialerVersion = {2, 1, 0}; // the second series' dialer
    // The program's hang-up drops DTR, which a pseudo-terminal does not carry: behind the modem the
    // panel ends the call itself once it has answered the terminate.
    config.HangsUpAfterTerminate = aModem;
    // Two events in its history (01/02/2004 04:05 and 11/12/2020 13:14), so that a history read has
    // a report to show.
    config.History = {QByteArray::fromHex("0102030405060708"), QByteArray::fromHex("0B0C130D0E161718")};
    auto panel = std::make_shared<sim::TConvPanelSim>(config);
    if (kro)
        panel->SetMemory(1, 259, QByteArray(1, '\x0D')); // the system restore digit, as a new panel has it
    sim::TModemScript script;
    script.Echo = true;
    sim::TPanelServer server(panel, aModem ? sim::TTransport::Modem : sim::TTransport::Pty, script);
    QString error;
    if (!server.Start(error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::printf("pty %s\n", qPrintable(server.DevicePath()));
    std::fflush(stdout);
    int requests = -1;
    QTimer report;
    QObject::connect(&report, &QTimer::timeout, [&] {
        const int r = panel->RequestCount();
        if (r == requests)
            return;
        requests = r;
        std::printf("requests %d\n", r);
        std::fflush(stdout);
    });
    report.start(100);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray typed;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        for (const QStringList &words : TypedLines(input, typed)) {
            const QString &command = words.constFirst();
            const int at = panel->RequestCount() + (words.size() > 1 ? std::max(1, words.at(1).toInt()) : 1);
            if (command == QStringLiteral("echo"))
                panel->AddFault({sim::TConvFaultKind::EchoMismatch, 0, panel->RequestCount() + 3});
            else if (command == QStringLiteral("silence"))
                panel->AddFault({sim::TConvFaultKind::Silence, 0, at});
            else if (command == QStringLiteral("drop"))
                panel->AddFault({sim::TConvFaultKind::DroppedLine, 0, at});
            else if (command == QStringLiteral("refuse"))
                panel->AddFault({sim::TConvFaultKind::Nak, 2, at});
            else
                std::printf("unknown command %s\n", qPrintable(command));
            std::printf("%s\n", qPrintable(words.join(QLatin1Char(' '))));
            std::fflush(stdout);
        }
    });
    return aApp.exec();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    sim::TTransport transport = sim::TTransport::Tcp;
    sim::TPanelConfig config;
    TPanelType model = QYXF;
    int database = 22;
    QHostAddress listen(QHostAddress::LocalHost);
    bool silent = false;
    QString conv, passcode;
    bool modem = false;
    bool full = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        const QString value = i + 1 < args.size() ? args.at(i + 1) : QString();
        if (a == QStringLiteral("--pty")) {
            transport = sim::TTransport::Pty;
        } else if (a == QStringLiteral("--silent")) {
            silent = true;
        } else if (a == QStringLiteral("--modem")) {
            modem = true;
        } else if (a == QStringLiteral("--full")) {
            full = true;
        } else if (a == QStringLiteral("--conv") && !value.isEmpty()) {
            conv = value;
            ++i;
        } else if (a == QStringLiteral("--passcode") && !value.isEmpty()) {
            passcode = value;
            ++i;
        } else if (a == QStringLiteral("--listen") && !value.isEmpty()) {
            if (!listen.setAddress(value)) {
                std::fprintf(stderr, "not an address: %s\n", qPrintable(value));
                return 2;
            }
            ++i;
        } else if (a == QStringLiteral("--model") && !value.isEmpty()) {
            if (!TryEnumValue(value, model)) {
                std::fprintf(stderr, "unknown model %s\n", qPrintable(value));
                return 2;
            }
            ++i;
        } else if (a == QStringLiteral("--db") && !value.isEmpty()) {
            database = value.toInt();
            ++i;
        } else if (a == QStringLiteral("--channel") && !value.isEmpty()) {
            config.Channel = uint8_t(value.toInt());
            config.Brand = ExpectedPanelBrand(TChannel(config.Channel));
            ++i;
        } else if (a == QStringLiteral("--delay") && !value.isEmpty()) {
            config.ReplyDelayMs = value.toInt();
            ++i;
        } else {
            std::fprintf(
                stderr,
                "usage: qelt_sim_panel [--pty | --modem] [--listen ADDRESS] [--model QYXF] [--db 22] [--delay MS] "
                "[--channel N] [--silent] [--full] | --conv KROC [--modem] [--passcode P]\n");
            return 2;
        }
    }
    if (!conv.isEmpty())
        return ServeConventional(app, conv, modem, passcode);
    if (modem)
        transport = sim::TTransport::Modem;
    // The whole configuration is encoded by a panel object of the WXL edition's own.
    std::unique_ptr<sim::TKAVWorld> world;
    sim::TFullPanel whole;
    if (full) {
        model = WXLC;
        database = 22;
        config.Channel = uint8_t(KAV_NRV);
        config.Brand = ExpectedPanelBrand(KAV_NRV);
        world = std::make_unique<sim::TKAVWorld>(KAV_NRV);
        QString error;
        if (!world->Valid(error) || !sim::BuildFullPanel(*world, whole, error, 1, 3, 3)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }
    config.TypeCode = ExpectedPanelTypeCode(model);
    sim::TPanelServer server(transport, config);
    server.SetListenAddress(listen);
    QString error;
    if (!server.Start(error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    server.Panel().SetDatabaseVersion(database);
    if (full)
        server.Panel().SetContent(whole.Content);
    if (silent)
        server.Freeze(true);
    if (transport == sim::TTransport::Tcp)
        std::printf("tcp %s %u\n", qPrintable(listen.toString()), unsigned(server.TcpPort()));
    else
        std::printf("pty %s\n", qPrintable(server.DevicePath()));
    std::fflush(stdout);

    int requests = -1, blocks = -1;
    QTimer report;
    QObject::connect(&report, &QTimer::timeout, [&] {
        const int r = server.Panel().RequestCount();
        const int b = int(server.Panel().Writes().size());
        if (r == requests && b == blocks)
            return;
        requests = r;
        blocks = b;
        std::printf("requests %d blocks %d\n", r, b);
        std::fflush(stdout);
    });
    report.start(100);

    QByteArray typed;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        for (const QStringList &words : TypedLines(input, typed)) {
            const QString &command = words.constFirst();
            if (command == QStringLiteral("freeze") || command == QStringLiteral("wake")) {
                server.Freeze(command == QStringLiteral("freeze"));
            } else if (command == QStringLiteral("close")) {
                server.CloseLink();
            } else if (command == QStringLiteral("drop") || command == QStringLiteral("keep")) {
                server.Panel().SetDropReplies(command == QStringLiteral("drop"));
            } else if (command == QStringLiteral("delay") && words.size() > 1) {
                server.Panel().SetReplyDelay(words.at(1).toInt());
            } else if (command == QStringLiteral("shift") && words.size() > 1) {
                server.Panel().SetTagShift(words.at(1).toInt());
            } else if (command == QStringLiteral("terminate") && words.size() > 1) {
                const QString how = words.at(1);
                if (how == QStringLiteral("never"))
                    server.Panel().SetTerminateSilent();
                else if (how == QStringLiteral("00"))
                    server.Panel().ResetTerminateReply();
                else if (how == QStringLiteral("empty"))
                    server.Panel().SetTerminateReply(QByteArray());
                else
                    server.Panel().SetTerminateReply(QByteArray::fromHex(how.toLatin1()));
            } else if (command == QStringLiteral("blocks")) {
                for (const sim::TWriteRecord &r : server.Panel().Writes())
                    std::printf("block kind %u loop %u id %u%s\n", unsigned(r.Kind), unsigned(r.Index),
                                unsigned(r.Id), r.Delete ? " (delete)" : "");
            } else {
                std::printf("unknown command %s\n", qPrintable(command));
            }
            std::printf("%s\n", qPrintable(command));
            std::fflush(stdout);
        }
    });
    return app.exec();
}
