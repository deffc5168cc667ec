#pragma once
// The telephone-side groups of an addressable panel: its built-in dialer (TPropKAVDialer) and the
// modem settings with which this tool dials the panel (TPropKAVTOLCDialer). The panel object owns
// one of each and binds OnSetProperty/OnGetProperty to its document. The dialer's two reporting
// accounts (TPropKAVAccount) fire their indexed pair OnSetAccount(AccountNum, …) instead.
#include "property_model/PropertyAccount.h"

class TPropKAVDialer : public TPropBase
{
    QELT_PROP_CLASS(TPropKAVDialer)
public:
    explicit TPropKAVDialer(QObject *aOwner = nullptr);

    QELT_PUBLISHED(TKAVDialerMode, Dialer_Mode, sdSingle_Line);
    QELT_PUBLISHED(QString, Transmission_Test_Time);
    QELT_PUBLISHED(qint32, Transmission_Test_Frequency, 0);
    QELT_PUBLISHED(TRingType, Ring_Type, Any);
    QELT_PUBLISHED(qint32, Rings_To_Answer, 0);
    QELT_PUBLISHED(TDialType, Line_1_Dialing, Pulse);
    QELT_PUBLISHED(TDialType, Line_2_Dialing, Pulse);
    // The owner's document knows these two under their capital names.
    QELT_PUBLISHED_KEY(TNoYes, Ground_Fault, "GROUND_FAULT", No);
    QELT_PUBLISHED_KEY(TNoYes, Blind_Call_Dial, "BLIND_CALL_DIAL", No);
    // Both start at 3, below their lower limit, until the owner supplies the document's values.
    QELT_PUBLISHED(qint32, Line_1_Cut_Duration, 3);
    QELT_PUBLISHED(qint32, Line_2_Cut_Duration, 3);
    QELT_PUBLISHED(qint32, Calling_Party_Disconnect, 20);
    QELT_PUBLISHED(qint32, Dial_Tone_TimeOut, 20);
    // Yes shows the two tone levels, No hides them; on a refresh from the owner too.
    QELT_PUBLISHED_RW(TNoYes, Advance_Configuration);
    QELT_PUBLISHED(TDTMLLevel, DTML_Level, ml0);
    QELT_PUBLISHED(TDTMTLevel, DTMT_Level, mt0);
    QELT_PUBLISHED(QString, Byte_Pool);

private:
    TNoYes ReadAdvance_Configuration() const { return fAdvanceConfiguration; }
    void WriteAdvance_Configuration(TNoYes aValue, TPropSetHook &aHook);

    TNoYes fAdvanceConfiguration = No;
};

class TPropKAVTOLCDialer : public TPropBase
{
    QELT_PROP_CLASS(TPropKAVTOLCDialer)
public:
    explicit TPropKAVTOLCDialer(QObject *aOwner = nullptr);

    QELT_PUBLISHED(QString, Phone_Number);
    // Yes enables CallBack_Number, No makes it read-only; on a refresh from the owner too.
    QELT_PUBLISHED_RW(TNoYes, CallBack_Enable);
    QELT_PUBLISHED(QString, CallBack_Number);
    // Seconds between status reads while a modem session is connected.
    QELT_PUBLISHED(qint32, Refresh_Rate, 0);

private:
    TNoYes ReadCallBack_Enable() const { return fCallBackEnable; }
    void WriteCallBack_Enable(TNoYes aValue, TPropSetHook &aHook);

    TNoYes fCallBackEnable = No;
};

// One reporting account of the addressable panel's dialer: the conventional account with the way
// it reports (device, zone or event), its own help topics and its own limits.
class TPropKAVAccount : public TPropAccount
{
    QELT_PROP_CLASS(TPropKAVAccount)
public:
    explicit TPropKAVAccount(QObject *aOwner = nullptr);

    QELT_PUBLISHED(TAccountNotification, Account_Reporting, Device);
};
