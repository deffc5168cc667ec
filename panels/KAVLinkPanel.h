#pragma once
// What the addressable-panel link reads of the configured panel (the link's KAVPanel).
//
// The addressable panel object implements this interface over its property groups; tests hand in a
// small fake. The link reads every value afresh when it needs it: the connection settings at each
// Initialize, the access code when an initiate request is built, the model when the connected panel
// is checked. The link never writes the panel.
#include "foundation/PropertyType.h"

#include <QString>

class TKAVLinkPanel
{
public:
    virtual ~TKAVLinkPanel() = default;

    // "PANEL" group (TPropKAVPanel).
    virtual TConnectionType Connection_Type() const = 0;
    // The access code in plain (the group's Password; the panel block encoder sets it to
    // Level_2_Password). Never logged or shown by the link.
    virtual QString Password() const = 0;
    // The configured model; its name (EnumName) is the model name of the mismatch messages.
    virtual TPanelType PanelType() const = 0;

    // COM port group (TPropKAVComPort): the number n of the port "COMn" (0: none) and its rate.
    virtual int Com_Port_Number() const = 0;
    virtual TBaudRate Baud() const = 0;

    // TCP/IP connection group (TPropTCPIP): the address parts, IP1 first, and the service port.
    virtual int IP1() const = 0;
    virtual int IP2() const = 0;
    virtual int IP3() const = 0;
    virtual int IP4() const = 0;
    virtual int TCP_IP_Port() const = 0;

    // Modem group (TPropKAVTOLCDialer).
    virtual QString Phone_Number() const = 0;
};
