#pragma once
// A real addressable panel object as a session's panel, reached at the simulated panel's port: the
// link's settings (connection kind, port, access code, rates) from the test, everything else from
// the panel object.
#include "panels/KAVPanel.h"
#include "panels/KAVSessionPanel.h"
#include "panels/PanelReports.h"

#include <array>

namespace sim {

struct TLinkSettings
{
    TConnectionType ConnectionType = ctTcpIp;
    int TcpPort = 0;
    int ComPort = 7;
    TBaudRate Baud = br115200;
    QString Code = QStringLiteral("8695");
    std::array<int, 3> RefreshRates{4, 5, 6}; // modem, COM port, TCP/IP (seconds)
};

class TSessionPanel final : public TKAVSessionPanel
{
public:
    TSessionPanel(TKAVPanel &Panel, const TLinkSettings &Link) : fPanel(Panel), fLink(Link) {}
    TKAVPanel *KAVPanel() override { return &fPanel; }
    TConnectionType Connection_Type() const override { return fLink.ConnectionType; }
    QString Password() const override { return fLink.Code; }
    TPanelType PanelType() const override { return fPanel.PanelType(); }
    int Com_Port_Number() const override { return fLink.ComPort; }
    TBaudRate Baud() const override { return fLink.Baud; }
    int IP1() const override { return 127; }
    int IP2() const override { return 0; }
    int IP3() const override { return 0; }
    int IP4() const override { return 1; }
    int TCP_IP_Port() const override { return fLink.TcpPort; }
    QString Phone_Number() const override { return QStringLiteral("5551234"); }
    QString Panel_Name() const override { return fPanel.Panel_Name(); }
    QString Database_Version() const override { return fPanel.Database_Version(); }
    void SetDatabase_Version(const QString &Value) override { fPanel.SetDatabase_Version(Value); }
    void SetFirmware_Version(const QString &Value) override { fPanel.SetFirmware_Version(Value); }
    int Refresh_Rate(TConnectionType Connection) const override { return fLink.RefreshRates[size_t(Connection)]; }

private:
    TKAVPanel &fPanel;
    const TLinkSettings &fLink;
};

// A real panel object reached through another session panel's link settings (a session core test
// fake's: the simulated panel's address), everything else from the panel object.
class TLinkedSessionPanel final : public TKAVSessionPanel
{
public:
    TLinkedSessionPanel(TKAVSessionPanel &aLink, TKAVPanel &aPanel) : fLink(aLink), fPanel(aPanel) {}
    TKAVPanel *KAVPanel() override { return &fPanel; }
    TConnectionType Connection_Type() const override { return fLink.Connection_Type(); }
    QString Password() const override { return fLink.Password(); }
    TPanelType PanelType() const override { return fPanel.PanelType(); }
    int Com_Port_Number() const override { return fLink.Com_Port_Number(); }
    TBaudRate Baud() const override { return fLink.Baud(); }
    int IP1() const override { return fLink.IP1(); }
    int IP2() const override { return fLink.IP2(); }
    int IP3() const override { return fLink.IP3(); }
    int IP4() const override { return fLink.IP4(); }
    int TCP_IP_Port() const override { return fLink.TCP_IP_Port(); }
    QString Phone_Number() const override { return fLink.Phone_Number(); }
    QString Panel_Name() const override { return fPanel.Panel_Name(); }
    QString Database_Version() const override { return fPanel.Database_Version(); }
    void SetDatabase_Version(const QString &Value) override { fPanel.SetDatabase_Version(Value); }
    void SetFirmware_Version(const QString &Value) override { fPanel.SetFirmware_Version(Value); }
    int Refresh_Rate(TConnectionType Connection) const override { return fLink.Refresh_Rate(Connection); }

private:
    TKAVSessionPanel &fLink;
    TKAVPanel &fPanel;
};

// Panel objects need a report host; the chains' tests show no report.
class TNoReports final : public TReportHost
{
public:
    bool ShowReport(const TReportRequest &) override { return false; }
};

} // namespace sim
