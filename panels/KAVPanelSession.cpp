// What the session manager reads and writes of an addressable panel (TKAVSessionPanel): the
// PANEL group's name and versions, and the refresh rate of each link group.
#include "panels/KAVPanel.h"

QString TKAVPanel::Panel_Name() const
{
    return fPropPanel ? fPropPanel->GetPanel_Name() : QString();
}

QString TKAVPanel::Database_Version() const
{
    return fPropPanel ? fPropPanel->GetDatabase_Version() : QString();
}

void TKAVPanel::SetDatabase_Version(const QString &Value)
{
    if (fPropPanel)
        fPropPanel->SetDatabase_Version(Value);
}

void TKAVPanel::SetFirmware_Version(const QString &Value)
{
    if (fPropPanel)
        fPropPanel->SetFirmware_Version(Value);
}

int TKAVPanel::Refresh_Rate(TConnectionType Connection) const
{
    switch (Connection) {
    case ctModem: return fPropTOLCDialer ? fPropTOLCDialer->GetRefresh_Rate() : 0;
    case ctComPort: return fPropComPort ? fPropComPort->GetRefresh_Rate() : 0;
    case ctTcpIp: return fPropTCPIP ? fPropTCPIP->GetRefresh_Rate() : 0;
    }
    return 0;
}
