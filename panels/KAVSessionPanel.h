#pragma once
// What the session manager reads and writes of an addressable panel object: everything the link
// reads (TKAVLinkPanel), the panel's name, the status-read interval of each connection kind, and
// the versions the status reply reports. The addressable panel object implements it; tests hand in
// a small fake. The chains of the operations reach the panel's blocks through their own interfaces.
#include "panels/KAVLinkPanel.h"

class TKAVPanel;

class TKAVSessionPanel : public TKAVLinkPanel
{
public:
    // The whole addressable panel object, for the request chains (its blocks, devices, keys and
    // checks); null for a panel that is only a session's end (the session core's test fakes).
    virtual TKAVPanel *KAVPanel() { return nullptr; }
    // "PANEL" group.
    virtual QString Panel_Name() const = 0;
    virtual QString Database_Version() const = 0;
    virtual void SetDatabase_Version(const QString &Value) = 0;
    virtual void SetFirmware_Version(const QString &Value) = 0;
    // Seconds between status reads while a session is connected: Refresh_Rate of the modem group
    // (ctModem), the COM port group (ctComPort) or the TCP/IP group (ctTcpIp).
    virtual int Refresh_Rate(TConnectionType Connection) const = 0;
};
