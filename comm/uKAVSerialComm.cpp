/*
 * Takes baud rate, port number and reply time-out from the panel, opens the port with them and
 * then calls OnConnected; an EQeltError on the way is shown and ends as etConnectError.
 */
#include "comm/uKAVSerialComm.h"

#include "foundation/QeltError.h"

#include <QTimer>

int TKAVSerialCommunication::BaudOf(TBaudRate Baud)
{
    switch (Baud) {
    case br19200: return 19200;
    case br115200: return 115200;
    // Any other value, br9600 or not, runs at 9600.
    default: return 9600;
    }
}

int TKAVSerialCommunication::ReplyTimeOutOf(TBaudRate Baud) const
{
    const int index = int(Baud);
    // The enum value is the table index; one outside the table takes entry 0, so the table must
    // never be empty.
    return index >= 0 && index < int(Timings().SerialReplyTimeOut.size()) ? Timings().SerialReplyTimeOut[index]
                                                                          : Timings().SerialReplyTimeOut[0];
}

void TKAVSerialCommunication::Initialize()
{
    TKAVBaseCommunication::Initialize();
    if (!KAVPanel())
        throw EQeltError("No panel is set for the link");
    const TBaudRate baud = KAVPanel()->Baud();
    fApdComPort->Settings.DeviceLayer = TDeviceLayer::dlSerial;
    fApdComPort->Settings.Baud = BaudOf(baud);
    fApdComPort->Settings.ComNumber = KAVPanel()->Com_Port_Number();
    KAVTOLCTimeOutTimer().SetInterval(ReplyTimeOutOf(baud));
    fApdComPort->OnDataAvailable = [this] { DataTrigger(fApdComPort->BytesAvailable()); };
}

void TKAVSerialCommunication::Connect()
{
    fGatherer.Reset();
    try {
        Initialize();
        QString error;
        if (!fApdComPort->Open(error))
            throw EQeltError(error);
    } catch (const EQeltError &e) {
        DoInfo(e.Message());
        ComErrorHandler(etConnectError);
        return;
    }
    fConnected = true;
    fConnectionStatus = ctConnected;
    if (OnConnected) {
        // Calling a copy keeps the handler alive even if it replaces or clears OnConnected while
        // running.
        const TNotifyEvent handler = OnConnected;
        handler();
    }
}
