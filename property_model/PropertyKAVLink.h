#pragma once
// How this tool reaches an addressable panel — over TCP/IP (TPropTCPIP) or a serial line
// (TPropKAVComPort) — and the panel's own central-station reporting path (TPropKAVCMSPath). The
// panel object owns one of each and binds OnSetProperty/OnGetProperty to its document; the links
// and the session manager read the address, port, serial settings and refresh rates.
#include "property_model/PropertyComponent.h"

class TPropTCPIP : public TPropBase
{
    QELT_PROP_CLASS(TPropTCPIP)
public:
    explicit TPropTCPIP(QObject *aOwner = nullptr);

    QELT_PUBLISHED(qint32, IP1, 0);
    QELT_PUBLISHED(qint32, IP2, 0);
    QELT_PUBLISHED(qint32, IP3, 0);
    QELT_PUBLISHED(qint32, IP4, 0);
    // Limits 1025 … 65535, without an error text.
    QELT_PUBLISHED(qint32, TCP_IP_Port, 0);
    // Seconds between status reads while a TCP/IP session is connected.
    QELT_PUBLISHED(qint32, Refresh_Rate, 0);
};

class TPropKAVComPort : public TPropBase
{
    QELT_PROP_CLASS(TPropKAVComPort)
public:
    // Named "Com_Port_Or_USB" (the owner may rename it).
    explicit TPropKAVComPort(QObject *aOwner = nullptr);

    QELT_PUBLISHED(TComPort, Com_Port_Number, No_Active_ComPort);
    QELT_PUBLISHED(TBaudRate, Baud, br9600);
    QELT_PUBLISHED(qint32, DataBits, 8);
    QELT_PUBLISHED(TParity, Parity, prNone);
    QELT_PUBLISHED(qint32, StopBits, 1);
    // Seconds between status reads while a serial session is connected.
    QELT_PUBLISHED(qint32, Refresh_Rate, 0);
};

class TPropKAVCMSPath : public TPropBase
{
    QELT_PROP_CLASS(TPropKAVCMSPath)
public:
    // Named "CMS_Path".
    explicit TPropKAVCMSPath(QObject *aOwner = nullptr);

    QELT_PUBLISHED(TCMSPathType, CMS_Path, cpTelcoOnly);
};
