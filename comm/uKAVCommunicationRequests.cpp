// The requests of the addressable link and the replies that steer the session.
#include "comm/KAVCipher.h"
#include "comm/KAVCommTexts.h"
#include "comm/KAVFire.h"
#include "comm/uKAVCommunication.h"
#include "foundation/QELTGlobalConvert.h"

#include <QTimer>

namespace {

// Two argument bytes, high byte first.
QByteArray Word(uint16_t value)
{
    QByteArray b;
    b.append(char(value >> 8));
    b.append(char(value & 0xFF));
    return b;
}

QByteArray Bytes(std::initializer_list<uint8_t> values)
{
    QByteArray b;
    for (const uint8_t v : values)
        b.append(char(v));
    return b;
}

int HexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return 0;
}

// Two characters a byte, the first in the low four bits; a character that is not a hexadecimal
// digit counts as 0; an odd last character is dropped.
QByteArray StrAsBCD(const QString &code)
{
    QByteArray out;
    for (qsizetype i = 0; i + 1 < code.size(); i += 2)
        out.append(char(HexDigit(code[i]) | HexDigit(code[i + 1]) << 4));
    return out;
}

} // namespace

// ---- Senders ----

void TKAVBaseCommunication::StatusRequest()
{
    SendRequest(KAVCmd::StatusRequest, {},
                {QString::fromLatin1(kBlankInfoLine), QString::fromLatin1(kStatusRequestInfo)});
}

void TKAVBaseCommunication::KAVEventHistory(uint16_t Offset)
{
    SendRequest(KAVCmd::EventHistoryReport, Word(Offset) + Bytes({3}),
                {QString::fromLatin1(kBlankInfoLine), QString::fromLatin1(kEventHistoryInfo)});
}

void TKAVBaseCommunication::ConfigurationDownload(uint8_t toDest, const QByteArray &ConfigData, uint8_t LoopNum,
                                                  uint16_t DeviceID)
{
    fWriteToPanel = true;
    fPendingDestination = toDest;
    SendRequest(KAVCmd::ConfigurationDownload, Bytes({toDest, LoopNum}) + Word(DeviceID) + ConfigData);
}

void TKAVBaseCommunication::ConfigurationUpload(uint8_t fromDest, uint8_t LoopNum, uint16_t DeviceID)
{
    fPendingDestination = fromDest;
    SendRequest(KAVCmd::ConfigurationUpload, Bytes({fromDest, LoopNum}) + Word(DeviceID));
}

void TKAVBaseCommunication::TerminateCommunications(uint8_t RebootPanel)
{
    if (!fConnected)
        return;
    SendRequest(KAVCmd::TerminateCommunications, Bytes({RebootPanel}));
}

void TKAVBaseCommunication::InitiateSession()
{
    const QString code = PadRight(fKAVPanel ? fKAVPanel->Password() : QString(), 8, QLatin1Char('0'));
    SessionEncrypted = false;
    SendRequest(KAVCmd::InitiateSession, StrAsBCD(code));
}

void TKAVBaseCommunication::InitiateSessionEncrypted()
{
    const QString code = fKAVPanel ? fKAVPanel->Password() : QString();
    fAccessCodeHashStr = KAVSessionKey(code);
    const QByteArray proof = KAVInitiateProof(code, DailyDateCode());
    SessionEncrypted = true;
    SendRequest(KAVCmd::InitiateSessionEncrypted, proof);
}

void TKAVBaseCommunication::WalkTestReport(uint16_t EventID)
{
    SendRequest(KAVCmd::WalkTestReport, Word(EventID) + Bytes({3}));
}

void TKAVBaseCommunication::DeviceStatusUpload(uint8_t Filter, uint8_t LoopNumber, uint16_t DeviceID)
{
    SendRequest(KAVCmd::DeviceStatusReport, Bytes({Filter, LoopNumber}) + Word(DeviceID) + Bytes({4}));
}

void TKAVBaseCommunication::DeviceSensitivityUpload(uint8_t Filter, uint8_t LoopNumber, uint16_t DeviceID)
{
    SendRequest(KAVCmd::DeviceSensitivityReport, Bytes({Filter, LoopNumber}) + Word(DeviceID) + Bytes({4}));
}

void TKAVBaseCommunication::AnalogStatusRequest()
{
    SendRequest(KAVCmd::AnalogSystemStatusReport, {});
}

void TKAVBaseCommunication::DeviceActualConfiguration(uint8_t LoopNumber, uint16_t DeviceID)
{
    SendRequest(KAVCmd::DeviceActualConfiguration, Bytes({LoopNumber}) + Word(DeviceID));
}

void TKAVBaseCommunication::LoopProgressRecord(uint8_t LoopNumber)
{
    SendRequest(KAVCmd::LoopProgressReport, Bytes({LoopNumber}));
}

void TKAVBaseCommunication::MappingErrorsRecord(uint8_t LoopNumber)
{
    SendRequest(KAVCmd::MappingErrorsReport, Bytes({LoopNumber}));
}

void TKAVBaseCommunication::MessageCountersRecord(uint8_t LoopNumber, uint8_t MessageID)
{
    SendRequest(KAVCmd::MessageCountersReport, Bytes({LoopNumber, MessageID}));
}

void TKAVBaseCommunication::GetValidDeviceList(uint8_t LoopNumber)
{
    SendRequest(KAVCmd::ValidDeviceListReport, Bytes({LoopNumber}));
}

void TKAVBaseCommunication::LoopDeviceStatus(uint8_t LoopNumber, uint16_t DeviceID)
{
    SendRequest(KAVCmd::LoopDeviceStatusReport, Bytes({LoopNumber}) + Word(DeviceID));
}

void TKAVBaseCommunication::InternalPointRange(uint8_t CategoryID)
{
    SendRequest(KAVCmd::InternalPointRange, Bytes({CategoryID}));
}

void TKAVBaseCommunication::GetPanelDBVersion()
{
    SendRequest(KAVCmd::GetPanelDBVersion, {});
}

// ---- Session operations ----

void TKAVBaseCommunication::Do_Initiate_Session()
{
    if (fKAVPanel && fKAVPanel->Connection_Type() == ctModem)
        InitiateSession();
    else
        InitiateSessionEncrypted();
}

void TKAVBaseCommunication::Get_Status_Request()
{
    fCommunicationError = false;
    try {
        StatusRequest(); // a write the port refuses is reported as etCableError there
    } catch (...) {
        ReportComError(etCableError);
    }
}

void TKAVBaseCommunication::Get_Loop_Progress_Record(uint8_t LoopNum)
{
    LoopProgressRecord(LoopNum);
}

void TKAVBaseCommunication::Get_Mapping_Errors_Record(uint8_t LoopNum)
{
    MappingErrorsRecord(LoopNum);
}

void TKAVBaseCommunication::Get_Message_Counters_Record(uint8_t LoopNum, uint8_t MsgID)
{
    MessageCountersRecord(LoopNum, MsgID);
}

void TKAVBaseCommunication::Get_Valid_Device_List(uint8_t Loop)
{
    GetValidDeviceList(Loop);
}

void TKAVBaseCommunication::Get_Device_Actual_Configuration(uint8_t Loop, uint16_t DeviceID)
{
    DeviceActualConfiguration(Loop, DeviceID);
}

void TKAVBaseCommunication::PanelConfiguration_Upload(uint8_t Dest, uint8_t Loop, uint16_t Address)
{
    ConfigurationUpload(Dest, Loop, Address);
}

void TKAVBaseCommunication::Terminate_Communications()
{
    SetCommand(KAVCmd::TerminateCommunications);
    if (!fConnected) {
        EndTerminate(); // nothing can go out, and nothing can answer: the end goes on at once
        return;
    }
    TerminateCommunications(0);
    if (fCommunicationError)
        EndTerminate(); // the port refused the request (reported)
}

// ---- Replies ----

void TKAVBaseCommunication::ProcessPacket()
{
    if (!fReplyPosted)
        return; // no accepted reply waits (the session was closed, or a newer request went out)
    fReplyPosted = false;
    fTimeOutTimer->Stop();
    switch (fCommand) {
    case KAVCmd::StatusRequest: ProcessStatusRequest(); break;
    case KAVCmd::TerminateCommunications: ProcessTerminateCommunications(); break;
    case KAVCmd::InitiateSession:
    case KAVCmd::InitiateSessionEncrypted: ProcessInitiateSession(); break;
    case KAVCmd::EventHistoryReport:
    case KAVCmd::ConfigurationDownload:
    case KAVCmd::ConfigurationUpload: HandReplyOn(); break;
    default:
        if ((fCommand >= KAVCmd::WalkTestReport && fCommand <= KAVCmd::LoopProgressReport)
            || (fCommand >= KAVCmd::MappingErrorsReport && fCommand <= KAVCmd::GetPanelDBVersion))
            HandReplyOn();
        break;
    }
}

void TKAVBaseCommunication::HandReplyOn()
{
    const QByteArray reply = fReceiveData;
    FireEvent(OnDataReady, reply);
}

void TKAVBaseCommunication::ProcessStatusRequest()
{
    DoInfo(QString::fromLatin1(kStatusRequestedInfo));
    HandReplyOn();
}

void TKAVBaseCommunication::ProcessInitiateSession()
{
    // Reply byte 0 is the status, byte 1 the detail. A reply that steers nothing (too short, or a
    // status the session cannot act on) leaves the request pending under its time-out, which
    // retransmits it and finally gives up: the session never waits for ever.
    bool steered = false;
    if (fReceiveData.size() >= 2) {
        const uint8_t status = uint8_t(fReceiveData[0]);
        const uint8_t detail = uint8_t(fReceiveData[1]);
        if (status == 0) {
            if (detail == 1) {
                steered = true;
                DoInfo(QString::fromLatin1(kSessionInitiatedInfo));
                FireEvent(OnSessionInitialized);
            } else if (detail == 2) {
                steered = true;
                DoInfo(QString::fromLatin1(kWaitingForCallbackInfo));
                fNumTry = 1;
                Host().PostKAVMessage(WM_KAV_AUTO_ANSWER);
            }
        } else if (status == kNakByte) {
            if (detail == 3) {
                steered = true;
                if (fOldAccessCode) {
                    fOldAccessCode = false;
                    InitiateSession();
                } else {
                    ReportComError(etWrongPassword);
                }
            } else if (detail == 2 && IsEncryptedInitiateCommand()) {
                steered = true;
                ReportComError(etConnectionAborted);
            } else {
                DoError(kErrNakBase + detail, QString::fromLatin1(kNackBText));
            }
        }
    }
    if (steered)
        fNumTry = 1;
    else if (fConnected)
        fTimeOutTimer->Start(); // its transmissions go on counting: the request is given up after three
}

void TKAVBaseCommunication::ProcessTerminateCommunications()
{
    // Every reply ends the terminate, whatever it says: the session is over either way, and what
    // waits for its end (a read whose blocks all came, a write whose blocks were all acknowledged)
    // goes on as after a time-out.
    const int status = fReceiveData.isEmpty() ? -1 : uint8_t(fReceiveData[0]);
    if (status == 0) {
        fConnected = false;
        Host().PostKAVMessage(WM_KAV_HANG_UP);
    } else if (status == kNakByte && fReceiveData.size() >= 2) {
        const int code = uint8_t(fReceiveData[1]);
        DoError(kErrNakBase + code, QString::fromLatin1(kNackBText));
        DoInfo(QString::fromLatin1(kTerminateRefusedText).arg(code));
    } else if (status < 0) {
        DoInfo(QString::fromLatin1(kTerminateEmptyReplyText));
    } else {
        DoInfo(QString::fromLatin1(kTerminateUnexpectedReplyText)
                   .arg(QString::fromLatin1(fReceiveData.toHex(' ').toUpper())));
    }
    EndTerminate();
}
