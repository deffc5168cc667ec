#pragma once
// The enumerated types of the configurable settings: one type per kind of choice a setting offers. They
// sit in the foundation, below every other layer, because paths, settings and translation name them too.
//
// Ordinals count from 0 in the order written here; documents store the identifiers as text and other code
// compares and indexes by ordinal, so neither the spelling (letter case and prefixes included) nor the order
// may change. Names by value and values by name: see EnumInfo.h (EnumName, EnumValue, TryEnumValue).
//
// The enumerations are plain (unscoped) enums with a one-byte underlying type (two bytes for TComPort),
// so their identifiers are used unqualified, as everywhere in the system (`KAV_DRL`, `ctModem`). Some are
// plain words (`None`, `Off`, `A`, `B`): no header that defines such a macro (Xlib's `None`) may come first.
// Numbered families (COM1 .. COM256, wd0 .. wd150, ...) name only their first and last members here;
// the names of all members come from one rule each (TEnumFamily).
#include "foundation/EnumInfo.h"

// Every enumeration below, and one of them by its type name (letter case ignored; nullptr when unknown),
// for code that handles a property of any enumerated type by ordinal and name.
const QList<const TEnumInfo *> &AllEnumInfos();
const TEnumInfo *FindEnumInfo(const QString &typeName);

// ---- Types shared across subsystems ----

// The edition of the program; 0-2 the conventional editions, 3-6 the addressable ones.
QELT_ENUMERATION(TChannel, ZMB, NRV, QYX, KAV_QYX, KAV_NRV, KAV_DRL, KAV_WRT);

// The panel model; the identifier is the model name stored in project and panel documents.
// 0-2 KRO, 3-5 and 9-11 the same series under the QYX and QNT brands, 6-8 PLM, 12-22 addressable
// (QYX 12-14, WXL 15-17, PVN 18-20, ZFR 21-22); 14, 17 and 20 are the four-loop models.
QELT_ENUMERATION(TPanelType, KROA, KROB, KROC, QYXA, QYXB, QYXC, PLMA, PLMB, PLMC, QNTA, QNTB, QNTC, QYXD, QYXE,
                 QYXF, WXLA, WXLB, WXLC, PVNA, PVNB, PVNC, ZFRA, ZFRB);

QELT_ENUMERATION(TConnectionType, ctModem, ctComPort, ctTcpIp);
QELT_ENUMERATION(TNoYes, No, Yes);
QELT_ENUMERATION(TAuthority, Administrator, Owner, Editor, auOperator, Visitor);
QELT_ENUMERATION(TLanguage, EN_US, FR_CA, ES_CO, PT_BR);
QELT_ENUMERATION(TCountry, US, Canada, International);

// Serial port choice: ordinal n is COMn.
enum TComPort : std::uint16_t { No_Active_ComPort = 0, COM1 = 1, COM256 = 256 };
template <>
struct TEnumTraits<TComPort>
{
    static constexpr std::string_view TypeName = "TComPort";
    static constexpr TEnumFamily Family{"No_Active_ComPort", "COM", 1, 0, "", 257};
    static constexpr int Count = Family.Count;
};
static_assert(COM256 == EnumCount<TComPort>() - 1);

QELT_ENUMERATION(TBaudRate, br9600, br19200, br115200);
QELT_ENUMERATION(TParity, prNone, prOdd, prEven);
QELT_ENUMERATION(TMonth, January, February, March, April, May, June, July, August, September, October, November,
                 December);
QELT_ENUMERATION(TWeekDay, Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday);
QELT_ENUMERATION(TDSTWeek, First, Second, Third, Fourth, Last);
QELT_ENUMERATION(TUpdateType, utNone, utBothPasswordAndSecurityDetails, utPassword, utSecurityDetails);

// ---- Conventional panels of the KRO series ----

QELT_ENUMERATION(TResetInhibit, ssOff, ss1Minute);
QELT_ENUMERATION(TAutoSignalSilence, asOff, as20Minutes);
QELT_ENUMERATION(TDialerModel, KRODACT, PLMDACT);
QELT_ENUMERATION(TZoneType, Alarm_unverified, Alarm_verified, Monitor_nonLatching, Supervisory_Latching,
                 WaterFlow_No_Retard, WaterFlow_Retard, WaterFlow_Retard_Supervisory, WaterFlow_Supervisory);
// Class B is ordinal 0: a zero-initialised circuit is class B.
QELT_ENUMERATION(TClassType, B, A);
QELT_ENUMERATION(TOutputType, Continuous, Lumora_with_Horn_Silence, Temporal);
QELT_ENUMERATION(TAccountType, None, Account_1, Account_2, Both);
QELT_ENUMERATION(TEventFormat, rfCID, rf42);
QELT_ENUMERATION(TDialerMode, Single_Line_Dialer, Dual_Line_Dialer, Modem_Only, LCD_Only);
QELT_ENUMERATION(TACFailDelay, ac6_hours, ac15_hours);

// Ordinal n is n hours, 0 is off.
enum TAddrACFailDelay : std::uint8_t { fdOff = 0, fd1_hour = 1, fd2_hours = 2, fd15_hours = 15 };
template <>
struct TEnumTraits<TAddrACFailDelay>
{
    static constexpr std::string_view TypeName = "TAddrACFailDelay";
    static constexpr TEnumFamily Family{"fdOff, fd1_hour", "fd", 1, 0, "_hours", 16};
    static constexpr int Count = Family.Count;
};
static_assert(fd15_hours == EnumCount<TAddrACFailDelay>() - 1);

QELT_ENUMERATION(TDialType, Pulse, Tone);
QELT_ENUMERATION(TRingType, Any, Normal);
QELT_ENUMERATION(TTransmissionTestFrequency, tfNone, tfDaily, tfMonthly);
QELT_ENUMERATION(TRemoteModule, Unknown, Not_Present, Present);

// ---- Conventional panels of the PLM series ----

QELT_ENUMERATION(TPLMZoneType, ppAlarm_unverified, ppAlarm_verified, ppWaterFlow_Retard, ppWaterFlow_No_Retard,
                 ppWaterFlow_Retard_with_Supervisory, ppWaterFlow_with_Supervisory, ppSupervisory, ppMonitor,
                 ppRemote_Silence_Drill, ppRemote_AC_Fail, ppCross_Zone_Alarm);
QELT_ENUMERATION(TPLMClassType, ppB, ppA, ppParallel);
QELT_ENUMERATION(TPLMOutputType, ppContinuous, ppTemporal, ppLumora, ppLumora_AV_Silence, ppCoder, ppCity_Tie);
QELT_ENUMERATION(TPanelOperatingMode, FACP, FACom, Sprinkler_Supervisory);
QELT_ENUMERATION(TDZWCommonMode, Common_Alarm, Matrix);
QELT_ENUMERATION(TDisableLockOut, loNone, loIDC_NAC, loRemote_Disconnect, loAll);

// Ordinal n is a delay of 5 * n seconds: wd0, wd5, ..., wd150.
enum TppWaterFlowDelay : std::uint8_t { wd0 = 0, wd150 = 30 };
template <>
struct TEnumTraits<TppWaterFlowDelay>
{
    static constexpr std::string_view TypeName = "TppWaterFlowDelay";
    static constexpr TEnumFamily Family{"", "wd", 5, 0, "", 31};
    static constexpr int Count = Family.Count;
};
static_assert(wd150 == EnumCount<TppWaterFlowDelay>() - 1);

// ---- Addressable panels of the KAV family ----

QELT_ENUMERATION(TKAVNACType, ntContinuous_Non_Silenceable, ntContinuous_Silenceable, ntLumora_Non_Silenceable,
                 ntLumora_Audible_Visible_Silence, ntLumora_Audible_Silence, ntTemporal_Non_Silenceable,
                 ntTemporal_Silenceable, ntCoder_Basic, ntCoder_Continuous, ntCoder_120_SPM, ntCoder_Temporal,
                 ntCity_Tie, ntContinuous_Non_Silenceable_Latched);
QELT_ENUMERATION(TKAVZoneType, szAlarm, szMonitor, szSupervisory, szWaterFlow);
QELT_ENUMERATION(TKAVAccountType, atNone, atAccount_1, atAccount_2, atAccount_1_2);
// The columns of an event-notification row.
QELT_ENUMERATION(TNotificationProp, noEventType, noPrinter, noTelcoAccount, noIPAccount, noCID);
QELT_ENUMERATION(TEventNotification, enZone, enZoneDevice, enDevice);
QELT_ENUMERATION(TAccountNotification, Device, Zone, Event);
QELT_ENUMERATION(TKAVDialerMode, sdSingle_Line, sdDual_Line, sdModem, sdNone);

// Ordinal n is level n.
enum TDTMLLevel : std::uint8_t { ml0 = 0, ml10 = 10 };
template <>
struct TEnumTraits<TDTMLLevel>
{
    static constexpr std::string_view TypeName = "TDTMLLevel";
    static constexpr TEnumFamily Family{"", "ml", 1, 0, "", 11};
    static constexpr int Count = Family.Count;
};
static_assert(ml10 == EnumCount<TDTMLLevel>() - 1);

// Ordinal n is level n.
enum TDTMTLevel : std::uint8_t { mt0 = 0, mt10 = 10 };
template <>
struct TEnumTraits<TDTMTLevel>
{
    static constexpr std::string_view TypeName = "TDTMTLevel";
    static constexpr TEnumFamily Family{"", "mt", 1, 0, "", 11};
    static constexpr int Count = Family.Count;
};
static_assert(mt10 == EnumCount<TDTMTLevel>() - 1);

// Ordinal n is n hours, 0 is off.
enum TKAVACFailDelay : std::uint8_t { saOff = 0, sa1_hour = 1, sa2_hours = 2, sa15_hours = 15 };
template <>
struct TEnumTraits<TKAVACFailDelay>
{
    static constexpr std::string_view TypeName = "TKAVACFailDelay";
    static constexpr TEnumFamily Family{"saOff, sa1_hour", "sa", 1, 0, "_hours", 16};
    static constexpr int Count = Family.Count;
};
static_assert(sa15_hours == EnumCount<TKAVACFailDelay>() - 1);

// Ordinal n >= 1 is n + 4 minutes: siOff, si5, ..., si30.
enum TKAVAutoSignalSilence : std::uint8_t { siOff = 0, si5 = 1, si30 = 26 };
template <>
struct TEnumTraits<TKAVAutoSignalSilence>
{
    static constexpr std::string_view TypeName = "TKAVAutoSignalSilence";
    static constexpr TEnumFamily Family{"siOff", "si", 1, 4, "", 27};
    static constexpr int Count = Family.Count;
};
static_assert(si30 == EnumCount<TKAVAutoSignalSilence>() - 1);

// Ordinal n >= 1 is n minutes: isssOff, isss1, ..., isss10.
enum TKAVInSuiteAutoSignalSilenceTimer : std::uint8_t { isssOff = 0, isss1 = 1, isss10 = 10 };
template <>
struct TEnumTraits<TKAVInSuiteAutoSignalSilenceTimer>
{
    static constexpr std::string_view TypeName = "TKAVInSuiteAutoSignalSilenceTimer";
    static constexpr TEnumFamily Family{"isssOff", "isss", 1, 0, "", 11};
    static constexpr int Count = Family.Count;
};
static_assert(isss10 == EnumCount<TKAVInSuiteAutoSignalSilenceTimer>() - 1);

// Not in numeric order: ordinal 0 is 120 V, ordinal 1 is 110 V.
QELT_ENUMERATION(TKAVVoltage, vo120, vo110, vo115, vo220, vo230, vo240);
QELT_ENUMERATION(TKAVResetInhibit, riOff, ri1_Minute);
QELT_ENUMERATION(TMode, mStatic, mDynamic);
// Ordinal n is n + 1 loops.
QELT_ENUMERATION(TNumLoop, nl1, nl2, nl3, nl4);
QELT_ENUMERATION(TLoopFastGroupRange, grNone, gr1To25, gr101To125, gr126To150, gr151To175);
QELT_ENUMERATION(TLCRAType, Off, LCD_C, LCD, LED, Graphic_Driver);
QELT_ENUMERATION(TNumExpanders, ne0, ne1, ne2);
// What sits on the printer port.
QELT_ENUMERATION(TDeviceType, ptPrinterSupervised, ptPrinterUnsupervised, ptVQBUnsupervised, ptNone);
QELT_ENUMERATION(TUserKeyType, NACs, Devices, Zones);
QELT_ENUMERATION(TUserKeyFunction, ufNone, ufActivate, ufDisable, ufUnlatch, ufRestore, ufAlarmOn);
QELT_ENUMERATION(TReceiverType, Active, Inactive);
QELT_ENUMERATION(TIPReceiverType, rtSurGard, rtVorndal);
QELT_ENUMERATION(TProtocolType, ptCID);
// Reporting path to the central monitoring station.
QELT_ENUMERATION(TCMSPathType, cpTelcoOnly, cpIPPrimary_TelcoBackup, cpTelcoPrimary_IPBackup, cpIPOnly,
                 cpTelcoandIP);

// ---- Addressable devices ----

QELT_ENUMERATION(TKovaSensitivity, sgMost, sgMore, sgNormal, sgLess, sgLeast);
QELT_ENUMERATION(TKovaBaseType, Standard, Relay, Isolator, Sounder);
QELT_ENUMERATION(TKovaBaseFollowOption, foFollow_Head, foFollow_Alarm, foFollow_Alarm_Verify,
                 foFollow_Alarm_PreAlarm, foFollow_Riser, foFollow_None);

// Ordinal n >= 1 is 45 + 5 * n percent: paNone, pa50, pa55, ..., pa90.
enum TKovaPreAlarm : std::uint8_t { paNone = 0, pa50 = 1, pa90 = 9 };
template <>
struct TEnumTraits<TKovaPreAlarm>
{
    static constexpr std::string_view TypeName = "TKovaPreAlarm";
    static constexpr TEnumFamily Family{"paNone", "pa", 5, 45, "", 10};
    static constexpr int Count = Family.Count;
};
static_assert(pa90 == EnumCount<TKovaPreAlarm>() - 1);
