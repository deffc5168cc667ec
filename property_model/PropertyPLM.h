#pragma once
// Property groups of a PLM-series conventional panel, and of the PLM-series dialer that a KRO
// panel can carry (dialer model PLMDACT). Most are twins of the KRO groups, told by their
// differences; all use the help folder "KRO_PLUS/".
//
// "Second update": the setters of Panel_Operating_Mode, DZW_Mode (panel), Output_Type and NAC_Class
// (NAC) fire DoUpdate once more after the hooks, whatever EnableUpdate says, so the main window can
// re-apply interlocks that span groups; a refresh from the owner fires neither.
#include "property_model/PropertyAccount.h"
#include "property_model/PropertyConvPanel.h"
#include "property_model/PropertyEventRow.h"

class TPropPLMPanel : public TPropPanel
{
    QELT_PROP_CLASS(TPropPLMPanel)
public:
    // Registers a display order of 20 names; 17 of them are listed at creation.
    explicit TPropPLMPanel(QObject *aOwner = nullptr);

    QELT_PUBLISHED(qint32, AC_Fail_Delay, 3);
    QELT_PUBLISHED_RW(TPanelOperatingMode, Panel_Operating_Mode);
    QELT_PUBLISHED(TNoYes, Enable_Passcode, No);
    QELT_PUBLISHED(qint32, Auto_NAC_Silence, 0);
    QELT_PUBLISHED_RW(TDZWCommonMode, DZW_Mode);
    QELT_PUBLISHED(TppWaterFlowDelay, WaterFlow_Delay, wd0);
    QELT_PUBLISHED(TDisableLockOut, Disable_Lockout, loNone);

private:
    TPanelOperatingMode ReadPanel_Operating_Mode() const { return fPanel_Operating_Mode; }
    void WritePanel_Operating_Mode(TPanelOperatingMode aValue, TPropSetHook &aHook);
    TDZWCommonMode ReadDZW_Mode() const { return fDZW_Mode; }
    void WriteDZW_Mode(TDZWCommonMode aValue, TPropSetHook &aHook);

    TPanelOperatingMode fPanel_Operating_Mode = FACP;
    TDZWCommonMode fDZW_Mode = Common_Alarm;
};

class TPropPLMIDCZone : public TPropBase
{
    QELT_PROP_CLASS(TPropPLMIDCZone)
public:
    explicit TPropPLMIDCZone(QObject *aOwner = nullptr);

    QELT_PUBLISHED(QString, Description, QStringLiteral("Description"));
    QELT_PUBLISHED(TPLMZoneType, Zone_Type, ppAlarm_unverified);
    QELT_PUBLISHED_RW(TClassType, IDC_Class);
    QELT_PUBLISHED(TAccountType, Act_Reporting, Account_1);
    QELT_PUBLISHED(TAccountType, Trbl_Reporting, Account_1);
    QELT_PUBLISHED(TNoYes, NAC_Zone_1, No);
    QELT_PUBLISHED(TNoYes, NAC_Zone_2, No);
    QELT_PUBLISHED(TNoYes, NAC_Zone_3, No);
    QELT_PUBLISHED(TNoYes, NAC_Zone_4, No);
    // The four digits of the zone's coder code; the inspector edits them together in Coder1's row.
    QELT_PUBLISHED(qint32, Coder1, 0);
    QELT_PUBLISHED(qint32, Coder2, 0);
    QELT_PUBLISHED(qint32, Coder3, 0);
    QELT_PUBLISHED(qint32, Coder4, 0);
    QELT_PUBLISHED(qint32, Matrix_DZW_Relay, 0);
    QELT_PUBLISHED(TNoYes, Service_Detector_Enable, No);
    QELT_PUBLISHED(TNoYes, Non_Latching, No);

    int ZoneNum = 0; // from 1
    TSetIDCZoneProperty OnSetIDCZone;
    TGetIDCZoneProperty OnGetIDCZone;

    void DoSetProperty(const QString &PropName) override;
    bool DoGetProperty(const QString &PropName, QString &Text) override;

protected:
    TClassType ReadIDC_Class() const { return fIDC_Class; }
    virtual void WriteIDC_Class(TClassType aValue) { fIDC_Class = aValue; }
    TClassType fIDC_Class = B;
};

class TPropPLMNACZone : public TPropBase
{
    QELT_PROP_CLASS(TPropPLMNACZone)
public:
    explicit TPropPLMNACZone(QObject *aOwner = nullptr);

    QELT_PUBLISHED(QString, Description);
    // Every read: a coder or city-tie output sets Silenceable to No and makes it read-only; any other
    // output on class B makes it editable again.
    QELT_PUBLISHED_RW(TPLMOutputType, Output_Type);
    QELT_PUBLISHED_RW(TPLMClassType, NAC_Class);
    QELT_PUBLISHED(TAccountType, Trbl_Reporting, None);
    QELT_PUBLISHED(TNoYes, Silenceable, No);

    int ZoneNum = 0; // from 1
    TSetNACZoneProperty OnSetNACZone;
    TGetNACZoneProperty OnGetNACZone;

    void DoSetProperty(const QString &PropName) override;
    bool DoGetProperty(const QString &PropName, QString &Text) override;

private:
    TPLMOutputType ReadOutput_Type();
    void WriteOutput_Type(TPLMOutputType aValue, TPropSetHook &aHook);
    TPLMClassType ReadNAC_Class() const { return fNAC_Class; }
    void WriteNAC_Class(TPLMClassType aValue, TPropSetHook &aHook);

    TPLMOutputType fOutput_Type = ppContinuous;
    TPLMClassType fNAC_Class = ppB;
};

// The PLM-series dialer. Its own properties 16 to 29 are registered, and handed to the hooks, under
// their names in capitals ("GROUND_FAULT"); the inherited fourteen keep their names.
class TPropPLMDialer : public TPropDialer
{
    QELT_PROP_CLASS(TPropPLMDialer)
public:
    explicit TPropPLMDialer(QObject *aOwner = nullptr);

    QELT_PUBLISHED_KEY(TNoYes, Account_1_Restore, "ACCOUNT_1_RESTORE", Yes);
    QELT_PUBLISHED_KEY(TNoYes, Account_2_Restore, "ACCOUNT_2_RESTORE", Yes);
    QELT_PUBLISHED_KEY(TNoYes, Ground_Fault, "GROUND_FAULT", Yes);
    QELT_PUBLISHED_KEY(TNoYes, Blind_Call_Dial, "BLIND_CALL_DIAL", Yes);
    QELT_PUBLISHED_KEY(qint32, Test_Message_Frequency, "TEST_MESSAGE_FREQUENCY", 1);
    // The daylight-saving rule: first Sunday of April to last Sunday of October, at hour 2, shift 60.
    QELT_PUBLISHED_KEY(qint32, DST_ADjustment, "DST_ADJUSTMENT", 60);
    QELT_PUBLISHED_KEY(TMonth, DST_Start_Month, "DST_START_MONTH", April);
    QELT_PUBLISHED_KEY(TMonth, DST_End_Month, "DST_END_MONTH", October);
    QELT_PUBLISHED_KEY(TDSTWeek, DST_Start_Week, "DST_START_WEEK", First);
    QELT_PUBLISHED_KEY(TDSTWeek, DST_End_Week, "DST_END_WEEK", Last);
    QELT_PUBLISHED_KEY(TWeekDay, DST_Start_Weekday, "DST_START_WEEKDAY", Sunday);
    QELT_PUBLISHED_KEY(TWeekDay, DST_End_Weekday, "DST_END_WEEKDAY", Sunday);
    QELT_PUBLISHED_KEY(qint32, DST_Start_Hour, "DST_START_HOUR", 2);
    QELT_PUBLISHED_KEY(qint32, DST_End_Hour, "DST_END_HOUR", 2);
    // The daylight-saving editor's row: a plain field; reading and writing it fire nothing.
    QELT_PUBLISHED_UNHOOKED(QString, Daylight_Saving_Time);

private:
    QString ReadDaylight_Saving_Time() const { return fDaylight_Saving_Time; }
    void WriteDaylight_Saving_Time(const QString &aValue) { fDaylight_Saving_Time = aValue; }

    QString fDaylight_Saving_Time;
};

class TPropPLMDialerConfig : public TPropDialerConfig
{
    QELT_PROP_CLASS(TPropPLMDialerConfig)
public:
    explicit TPropPLMDialerConfig(QObject *aOwner = nullptr);
};

// The reporting codes of one IDC event of the PLM-series dialer: a 4/2 code for the activation and
// one for the restoral.
class TPropPLMIDCEvent : public TPropEventRow
{
    QELT_PROP_CLASS(TPropPLMIDCEvent)
public:
    explicit TPropPLMIDCEvent(QObject *aOwner = nullptr);

    QELT_PUBLISHED(QString, Event);
    QELT_PUBLISHED(QString, CID, QStringLiteral("110"));
    QELT_PUBLISHED(QString, Act_42_Digit_1, QStringLiteral("1"));
    QELT_PUBLISHED(QString, Act_42_Digit_2, QStringLiteral("1"));
    QELT_PUBLISHED(QString, Res_42_Digit_1, QStringLiteral("1"));
    QELT_PUBLISHED(QString, Res_42_Digit_2, QStringLiteral("1"));
};

class TPropPLMSystemEvent : public TPropPLMIDCEvent
{
    QELT_PROP_CLASS(TPropPLMSystemEvent)
public:
    explicit TPropPLMSystemEvent(QObject *aOwner = nullptr);

    QELT_PUBLISHED(TAccountType, Account, Account_1);

    TSetSystemEventProperty &OnSetSystemEvent = OnSetIDCEvent; // the row's pair
    TGetSystemEventProperty &OnGetSystemEvent = OnGetIDCEvent;
};

class TPropPLMNACEvent : public TPropPLMIDCEvent
{
    QELT_PROP_CLASS(TPropPLMNACEvent)
public:
    explicit TPropPLMNACEvent(QObject *aOwner = nullptr);

    TSetNACEventProperty &OnSetNACEvent = OnSetIDCEvent; // the row's pair
    TGetNACEventProperty &OnGetNACEvent = OnGetIDCEvent;
};

// The PLM-series dialer fitted to a KRO panel, with its two accounts and its advanced timing.
class TPropConvPLMDialer : public TPropPLMDialer
{
    QELT_PROP_CLASS(TPropConvPLMDialer)
public:
    explicit TPropConvPLMDialer(QObject *aOwner = nullptr);

    QELT_PUBLISHED(qint32, Conv_PLM_AC_Fail_Delay, 0);
};

class TPropConvPLMDialerAccount : public TPropAccount
{
    QELT_PROP_CLASS(TPropConvPLMDialerAccount)
public:
    explicit TPropConvPLMDialerAccount(QObject *aOwner = nullptr);
};

class TPropConvPLMDialerConfig : public TPropDialerConfig
{
    QELT_PROP_CLASS(TPropConvPLMDialerConfig)
public:
    explicit TPropConvPLMDialerConfig(QObject *aOwner = nullptr);
};
