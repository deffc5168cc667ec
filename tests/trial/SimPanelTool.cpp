// qelt_sim_panel: the simulated addressable panel as a program of its own, for trying the real
// program against it by hand (under Xvfb, with keys and clicks). It listens on loopback (or on a
// pseudo-terminal), answers as the tests' simulated panel does, and prints what it was sent.
//
// Usage: qelt_sim_panel [--pty] [--model QYXF] [--db 22] [--delay MS]
//   --pty        a pseudo-terminal instead of a loopback port (its device is printed)
//   --model M    the panel model it reports (default QYXF)
//   --db N       its database version (default 22)
//   --delay MS   every reply leaves MS milliseconds after its request (a slow panel)
// It prints "tcp 127.0.0.1 PORT" or "pty DEVICE" once ready, then one line each time the number of
// requests or configuration blocks it received changes. It runs until it is killed.
#include "comm/KAVPanelCodes.h"
#include "foundation/EnumInfo.h"
#include "sim/SimPanelServer.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    sim::TTransport transport = sim::TTransport::Tcp;
    sim::TPanelConfig config;
    TPanelType model = QYXF;
    int database = 22;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        const QString value = i + 1 < args.size() ? args.at(i + 1) : QString();
        if (a == QStringLiteral("--pty")) {
            transport = sim::TTransport::Pty;
        } else if (a == QStringLiteral("--model") && !value.isEmpty()) {
            if (!TryEnumValue(value, model)) {
                std::fprintf(stderr, "unknown model %s\n", qPrintable(value));
                return 2;
            }
            ++i;
        } else if (a == QStringLiteral("--db") && !value.isEmpty()) {
            database = value.toInt();
            ++i;
        } else if (a == QStringLiteral("--delay") && !value.isEmpty()) {
            config.ReplyDelayMs = value.toInt();
            ++i;
        } else {
            std::fprintf(stderr, "usage: qelt_sim_panel [--pty] [--model QYXF] [--db 22] [--delay MS]\n");
            return 2;
        }
    }
    config.TypeCode = ExpectedPanelTypeCode(model);
    sim::TPanelServer server(transport, config);
    QString error;
    if (!server.Start(error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    server.Panel().SetDatabaseVersion(database);
    if (transport == sim::TTransport::Tcp)
        std::printf("tcp 127.0.0.1 %u\n", unsigned(server.TcpPort()));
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
    return app.exec();
}
