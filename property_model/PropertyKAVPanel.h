#pragma once
// TPropKAVPanel: the panel-level settings of one addressable panel — names and versions, passwords,
// timers, daylight saving, the panel's own IP and DNS settings, user-key switches, mains voltage and
// serial speed. The panel object creates one, names it "PANEL" and binds OnSetProperty and
// OnGetProperty to its set and get operations for the panel element, which match the keys with
// letter case: three keys have spellings of their own ("MarketPlace", "Reset_inhibit",
// "PANEL_LOCK_REMOTE_READ").
//
// The five passwords are secrets: the object holds them only as the owner hands them (deciphered by
// the key store) and puts them in no error text or trace.
#include "property_model/PropertyComponent.h"

class TPropKAVCorrelation;

// What the panel object offers its panel-level group: its correlation groups.
class IKAVPanelCorrelations
{
public:
    virtual ~IKAVPanelCorrelations() = default;
    // The number of correlation groups (199 on every addressable model).
    virtual int GetNumCorrelation() = 0;
    // The group at position aIdx, counted from 0.
    virtual TPropKAVCorrelation *GetCorrelation(int aIdx) = 0;
};

class TPropKAVPanel : public TPropBase
{
    QELT_PROP_CLASS(TPropKAVPanel)
public:
    // The panel object hands in its correlation groups (null: none is ever touched; they must
    // outlive this object) and whether the model is a four-loop one (read here, once).
    TPropKAVPanel(IKAVPanelCorrelations *aCorrelations, bool aFourLoopPanel, QObject *aOwner = nullptr);
    // No correlation groups, and not a four-loop model (loops 3 and 4 not offered).
    explicit TPropKAVPanel(QObject *aOwner = nullptr);

    void SetCorrelations(IKAVPanelCorrelations *aCorrelations) { fCorrelations = aCorrelations; }

    QELT_PUBLISHED(TPanelType, Model, KROA);
    QELT_PUBLISHED(QString, Panel_Name);
    QELT_PUBLISHED(QString, Firmware_Version);
    QELT_PUBLISHED(QString, Database_Version);
    QELT_PUBLISHED(QString, Version, QStringLiteral("1"));
    QELT_PUBLISHED(QString, TOLCDBVersion);
    QELT_PUBLISHED(QString, Start_Date);
    QELT_PUBLISHED(QString, Last_Modified);
    QELT_PUBLISHED(TKAVACFailDelay, AC_Fail_Delay, sa15_hours);
    QELT_PUBLISHED(TClassType, Annunciator_Class, B);
    QELT_PUBLISHED(TKAVAutoSignalSilence, Auto_Signal_Silence, si30);
    // isssOff clears InSuite_Signal_Silence on every correlation group, after the owner was told.
    QELT_PUBLISHED_RW(TKAVInSuiteAutoSignalSilenceTimer, In_Suite_Auto_Signal_Silence_Timer);
    QELT_PUBLISHED(TNoYes, Aux_Reset, No);
    // Shows DST while Yes, on a read and on a set.
    QELT_PUBLISHED_RW(TNoYes, Daylight_Saving_Time);
    // The daylight-saving editor's row: no hook, nothing writes it.
    QELT_PUBLISHED_READONLY(TNoYes, DST);
    QELT_PUBLISHED(qint32, DST_ADjustment, 0);
    QELT_PUBLISHED(TMonth, DST_Start_Month, January);
    QELT_PUBLISHED(TMonth, DST_End_Month, January);
    QELT_PUBLISHED(TDSTWeek, DST_Start_Week, First);
    QELT_PUBLISHED(TDSTWeek, DST_End_Week, First);
    QELT_PUBLISHED(TWeekDay, DST_Start_Weekday, Sunday);
    QELT_PUBLISHED(TWeekDay, DST_End_Weekday, Sunday);
    QELT_PUBLISHED(qint32, DST_Start_Hour, 0);
    QELT_PUBLISHED(qint32, DST_End_Hour, 0);
    QELT_PUBLISHED(QString, Day_Start, QStringLiteral("06:00"));
    QELT_PUBLISHED(QString, Night_Start, QStringLiteral("00:01"));
    QELT_PUBLISHED(TEventNotification, Event_Notification, enZoneDevice);
    QELT_PUBLISHED(qint32, Gateway1, 0);
    QELT_PUBLISHED(qint32, Gateway2, 0);
    QELT_PUBLISHED(qint32, Gateway3, 0);
    QELT_PUBLISHED(qint32, Gateway4, 0);
    QELT_PUBLISHED(qint32, IP1, 0);
    QELT_PUBLISHED(qint32, IP2, 0);
    QELT_PUBLISHED(qint32, IP3, 0);
    QELT_PUBLISHED(qint32, IP4, 0);
    QELT_PUBLISHED(qint32, SubNetMask1, 0);
    QELT_PUBLISHED(qint32, SubNetMask2, 0);
    QELT_PUBLISHED(qint32, SubNetMask3, 0);
    QELT_PUBLISHED(qint32, SubNetMask4, 0);
    QELT_PUBLISHED(QString, IPSettings);
    QELT_PUBLISHED(TLanguage, Language, EN_US);
    QELT_PUBLISHED_KEY(TCountry, Marketplace, "MarketPlace", US);
    QELT_PUBLISHED(TNumLoop, Number_of_Loops, nl1);
    QELT_PUBLISHED(TNoYes, Positive_Alarm, No);
    QELT_PUBLISHED(QString, Password);
    QELT_PUBLISHED(QString, Old_Password);
    QELT_PUBLISHED(QString, Level_1_Password);
    QELT_PUBLISHED(QString, Level_2_Password);
    QELT_PUBLISHED(QString, Annunciator_Password);
    QELT_PUBLISHED_KEY(TKAVResetInhibit, Reset_Inhibit, "Reset_inhibit", ri1_Minute);
    QELT_PUBLISHED(TConnectionType, Connection_Type, ctModem);
    QELT_PUBLISHED(TNoYes, Zone_Resound, Yes);
    QELT_PUBLISHED(TUserKeyType, User_Key_1_Type, NACs);
    QELT_PUBLISHED(TUserKeyType, User_Key_2_Type, NACs);
    QELT_PUBLISHED(TNoYes, User_Key_1_Enabled, No);
    QELT_PUBLISHED(TNoYes, User_Key_2_Enabled, No);
    QELT_PUBLISHED(QString, Byte_Pool);
    QELT_PUBLISHED_KEY(TNoYes, Panel_Lock_Remote_Read, "PANEL_LOCK_REMOTE_READ", No);
    QELT_PUBLISHED(TKAVVoltage, Voltage, vo120);
    QELT_PUBLISHED(TNoYes, StandAlone, No);
    QELT_PUBLISHED(TMode, IPMode, mStatic);
    QELT_PUBLISHED(TNoYes, Supervised_DHCP, No);
    QELT_PUBLISHED(TMode, DNSMode, mStatic);
    QELT_PUBLISHED(qint32, Preffered_DNS_Server_IP1, 0);
    QELT_PUBLISHED(qint32, Preffered_DNS_Server_IP2, 0);
    QELT_PUBLISHED(qint32, Preffered_DNS_Server_IP3, 0);
    QELT_PUBLISHED(qint32, Preffered_DNS_Server_IP4, 0);
    QELT_PUBLISHED(qint32, Alternate_DNS_Server_IP1, 0);
    QELT_PUBLISHED(qint32, Alternate_DNS_Server_IP2, 0);
    QELT_PUBLISHED(qint32, Alternate_DNS_Server_IP3, 0);
    QELT_PUBLISHED(qint32, Alternate_DNS_Server_IP4, 0);
    QELT_PUBLISHED(TNoYes, Supervised_DNS, No);
    QELT_PUBLISHED(TBaudRate, Baud, br9600);
    QELT_PUBLISHED(TNoYes, Cloud_Connectivity, No);

    // Kept for the panel model; no property carries them.
    QString DialerVersion() const { return fDialerVersion; }
    QString RevisionLevel() const { return fRevisionLevel; }
    QString Date() const { return fDate; }

private:
    void Register(bool aFourLoopPanel);

    TKAVInSuiteAutoSignalSilenceTimer ReadIn_Suite_Auto_Signal_Silence_Timer() const { return fInSuiteTimer; }
    void WriteIn_Suite_Auto_Signal_Silence_Timer(TKAVInSuiteAutoSignalSilenceTimer aValue, TPropSetHook &aHook);
    TNoYes ReadDaylight_Saving_Time();
    void WriteDaylight_Saving_Time(TNoYes aValue, TPropSetHook &aHook);
    TNoYes ReadDST() const { return fDST; }

    IKAVPanelCorrelations *fCorrelations = nullptr;
    TKAVInSuiteAutoSignalSilenceTimer fInSuiteTimer = isss10;
    TNoYes fDaylightSavings = No;
    TNoYes fDST = No;
    QString fDialerVersion = QStringLiteral("1");
    QString fRevisionLevel = QStringLiteral("1");
    QString fDate;
};
