#pragma once
// Property groups of a conventional panel of the KRO series, panel level: the panel's settings, the
// site contact (every panel family carries one), the dialer's basic configuration and its advanced
// timing. The owner (the panel object) binds OnSetProperty/OnGetProperty to its document.
#include "property_model/PropertyComponent.h"

class TPropPanel : public TPropBase
{
    QELT_PROP_CLASS(TPropPanel)
public:
    explicit TPropPanel(QObject *aOwner = nullptr);

    QELT_PUBLISHED(TPanelType, Model, KROA);
    QELT_PUBLISHED(QString, Panel_Name);
    QELT_PUBLISHED(QString, Version, QStringLiteral("1"));
    QELT_PUBLISHED(QString, Dialer_Version, QStringLiteral("1"));
    QELT_PUBLISHED(QString, Revision_Level, QStringLiteral("1"));
    QELT_PUBLISHED(TCountry, Marketplace, US);
    QELT_PUBLISHED(TNoYes, Daylight_Saving_Time, Yes);
    QELT_PUBLISHED(TAutoSignalSilence, Auto_Signal_Silence, asOff);
    QELT_PUBLISHED(TNoYes, Aux_Power_Reset, No);
    QELT_PUBLISHED(QString, Start_Date);
    QELT_PUBLISHED(QString, Last_Modified);
    QELT_PUBLISHED(TResetInhibit, Reset_Inhibit, ssOff);
    // The access code travels in clear between this object and its owner; the owner stores it
    // only enciphered.
    QELT_PUBLISHED(QString, Passcode);
    QELT_PUBLISHED(QString, Old_Passcode);
    QELT_PUBLISHED(TDialerModel, Dialer_Model, KRODACT);
};

class TPropPanelContact : public TPropBase
{
    QELT_PROP_CLASS(TPropPanelContact)
public:
    explicit TPropPanelContact(QObject *aOwner = nullptr);

    QELT_PUBLISHED(QString, Contact_Name);
    QELT_PUBLISHED(QString, Address_Line_1);
    QELT_PUBLISHED(QString, Address_Line_2);
    QELT_PUBLISHED(QString, City);
    QELT_PUBLISHED(QString, State);
    QELT_PUBLISHED(QString, Postal_Code);
    QELT_PUBLISHED(TCountry, Country, US);
    QELT_PUBLISHED(QString, Phone);
    QELT_PUBLISHED(QString, Fax);
    QELT_PUBLISHED(QString, E_Mail_Address);
    QELT_PUBLISHED(QString, Comment);
};

class TPropDialerConfig : public TPropBase
{
    QELT_PROP_CLASS(TPropDialerConfig)
public:
    explicit TPropDialerConfig(QObject *aOwner = nullptr);

    QELT_PUBLISHED(qint32, Line_1_Cut_Duration, 3);
    QELT_PUBLISHED(qint32, Line_2_Cut_Duration, 3);
    QELT_PUBLISHED(qint32, Calling_Party_Disconnect, 20);
    QELT_PUBLISHED(qint32, Dial_Tone_TimeOut, 20);

protected:
    // The limits and error texts of the two call-handling times, registered again by descendants
    // with their own limits.
    void RegisterCallTimes(int aDisconnectMin, int aDisconnectMax, int aDialToneMin, int aDialToneMax);
};

class TPropDialer : public TPropBase
{
    QELT_PROP_CLASS(TPropDialer)
public:
    explicit TPropDialer(QObject *aOwner = nullptr);

    QELT_PUBLISHED(TDialerMode, Dialer_Mode, Dual_Line_Dialer);
    QELT_PUBLISHED(QString, Phone_Number);
    // Enables CallBack_Number when Yes, makes it read-only otherwise; also on a refresh.
    QELT_PUBLISHED_RW(TNoYes, CallBack_Enable);
    QELT_PUBLISHED(QString, CallBack_Number);
    QELT_PUBLISHED(TTransmissionTestFrequency, Transmission_Test_Frequency, tfDaily);
    QELT_PUBLISHED(QString, Transmission_Test_Time, QStringLiteral("12:00"));
    QELT_PUBLISHED(TRingType, Ring_Type, Any);
    QELT_PUBLISHED(qint32, Rings_To_Answer, 5);
    QELT_PUBLISHED(TACFailDelay, AC_Fail_Delay, ac6_hours);
    QELT_PUBLISHED(TAddrACFailDelay, Addr_AC_Fail_Delay, TAddrACFailDelay(3)); // 3 hours
    QELT_PUBLISHED(TDialType, Line_1_Dialing, Tone);
    QELT_PUBLISHED(TDialType, Line_2_Dialing, Tone);
    QELT_PUBLISHED(qint32, Swinger_Shutdown, 0);
    QELT_PUBLISHED(qint32, Addr_Transmission_Test_Frequency, 0);

private:
    TNoYes ReadCallBack_Enable() const { return fCallBack_Enable; }
    void WriteCallBack_Enable(TNoYes aValue, TPropSetHook &aHook);

    TNoYes fCallBack_Enable = No;
};
