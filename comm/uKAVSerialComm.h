#pragma once
// The serial link (ctComPort): the framed link over a serial line, port "COM" + Com_Port_Number of
// the panel's COM port group, always 8 data bits, no parity, 1 stop bit; the reply time-out follows
// the baud rate.
#include "comm/uKAVCommunication.h"

class TKAVSerialCommunication : public TKAVBaseCommunication
{
public:
    using TKAVBaseCommunication::TKAVBaseCommunication;
    // Opens the port; when it cannot be opened, its message goes out as information and
    // etConnectError follows; the link stays not connected.
    void Connect() override;
    void Initialize() override;
    TConnectionType GetConnectionType() const override { return ctComPort; }

    // The baud rate and the reply time-out of a TBaudRate value.
    static int BaudOf(TBaudRate Baud);
    int ReplyTimeOutOf(TBaudRate Baud) const;
};
