#pragma once
// A WXLC of the WXL edition reached over a serial adapter, a modem or TCP/IP, whose line a case
// takes away in the middle of an operation: the adapter or the modem pulled out (its device and
// its name gone), or the panel's program ended.
#include "FolderState.h"
#include "FullPanelServer.h"
#include "PortBench.h"

#include "support/PluggedModemLine.h"

#include <QTreeWidget>

#include <algorithm>
#include <ostream>

namespace qeltprogram {

constexpr int kReplyTimeOut = 1500; // ms: a request the panel leaves unanswered is given up in seconds
constexpr int kSilentAt = 12;       // the request a read's line goes under (an internal point range)

enum class TLine { Serial, Modem, Tcp };

struct TGoneRow
{
    const char *Name;
    TLine Line;
    bool LeavesThePanel; // the project node clicked while the read waits
};

inline void PrintTo(const TGoneRow &aRow, std::ostream *aOut)
{
    *aOut << aRow.Name;
}

class LineGoneBench : public PortBench
{
protected:
    // A WXLC of the WXL edition's project "Alpha" reached over aLine (serial on COM3, the modem on
    // COM2, TCP/IP), saved, with the panel on show; the simulated panel behind it leaves request
    // aSilentAt unanswered (0: none).
    void PanelBehind(TLine aLine, int aSilentAt = kSilentAt)
    {
        LinkTimings().ReplyTimeOut = kReplyTimeOut;
        LinkTimings().SerialReplyTimeOut = {kReplyTimeOut, kReplyTimeOut, kReplyTimeOut};
        const sim::TTransport transport = aLine == TLine::Serial  ? sim::TTransport::Pty
                                          : aLine == TLine::Modem ? sim::TTransport::Modem
                                                                  : sim::TTransport::Tcp;
        QString error;
        ASSERT_TRUE(StartFullPanel(fWorld, fServer, error, 0, QHostAddress(QHostAddress::LocalHost), transport))
            << error.toStdString();
        if (aSilentAt > 0)
            fServer->Panel().AddFault({sim::TFaultKind::Silence, 0, aSilentAt});
        fCom = aLine == TLine::Modem ? 2 : 3;
        if (aLine != TLine::Tcp) {
            NameAdapters({fCom});
            ASSERT_TRUE(QFile::link(fServer->DevicePath(), Link(fCom)));
        }
        Edition(QStringLiteral("WXL-TOLC"));
        ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
        fName = AddPanel({"Alpha"}, QStringLiteral("WXLC"));
        TKAVPanel *panel = Panel();
        ASSERT_NE(panel, nullptr);
        panel->GetPropPanel()->SetDatabase_Version(QStringLiteral("22"));
        panel->GetPropPanel()->SetPassword(QStringLiteral("8695"));
        // The status poll every second: it falls due while a request waits for its reply.
        for (TPropBase *group :
             {static_cast<TPropBase *>(panel->GetPropTOLCDialer()),
              static_cast<TPropBase *>(panel->GetPropComPort()), static_cast<TPropBase *>(panel->GetPropTCPIP())})
            group->SetPropValue(u"Refresh_Rate", QStringLiteral("1"));
        switch (aLine) {
        case TLine::Serial:
            panel->GetPropPanel()->SetConnection_Type(ctComPort);
            panel->GetPropComPort()->SetCom_Port_Number(TComPort(fCom));
            break;
        case TLine::Modem:
            panel->GetPropPanel()->SetConnection_Type(ctModem);
            panel->GetPropTOLCDialer()->SetPhone_Number(QStringLiteral("5551234"));
            Model().Session()->Manager().ComPortDACT().SetLine(&fPlugged);
            break;
        case TLine::Tcp: ConnectOverLoopback(*panel, fServer->TcpPort()); break;
        }
        Menu({"Project", "Save"});
        // The panel's companions as the program writes them once it has opened them (the project
        // node saves the open panels): what a read that does not go through must leave there.
        ASSERT_NE(Model().ActualPanel(), nullptr);
        ClickNode({"Alpha"});
        ClickNode({"Alpha", fName});
    }
    // The line's device goes: the adapter or the modem pulled out (its device and its name gone),
    // or the panel's program ends (TCP/IP).
    void LineGoes(TLine aLine)
    {
        if (aLine == TLine::Tcp) {
            fServer->CloseLink();
            return;
        }
        fServer.reset();
        QFile::remove(Link(fCom));
    }
    QString Selected() const
    {
        const auto *item = Driver().Find<QTreeWidget>(QStringLiteral("fcTVProject")).currentItem();
        return item ? item->text(0) : QString();
    }
    bool Ended() const
    {
        return Log().MultiButton() == TMultiButton::mbClose
               && Model().Session()->Manager().SMConnectionStatus() == ctDisconnected;
    }
    // The files of aAll whose names end in one of aEndings.
    static TFolderState FilesEndingIn(const TFolderState &aAll, const QStringList &aEndings)
    {
        TFolderState files;
        for (const auto &[name, state] : aAll)
            if (std::any_of(aEndings.cbegin(), aEndings.cend(),
                            [&](const QString &e) { return name.endsWith(e); }))
                files[name] = state;
        return files;
    }
    // The files of the panel that a read fills: the actual panel and the actual map.
    static TFolderState ReadFiles(const TFolderState &aAll)
    {
        return FilesEndingIn(aAll, {QStringLiteral(".ACT"), QStringLiteral(".AMP")});
    }
    // The actual map's file, which a mapping read fills.
    static TFolderState MapFile(const TFolderState &aAll) { return FilesEndingIn(aAll, {QStringLiteral(".AMP")}); }

    std::unique_ptr<sim::TKAVWorld> fWorld;
    std::unique_ptr<sim::TPanelServer> fServer;
    QString fName;
    TPluggedModemLine fPlugged{fServer};
    int fCom = 3;
};

} // namespace qeltprogram
