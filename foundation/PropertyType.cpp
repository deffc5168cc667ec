/*
 * Gathers the descriptors of the setting enumerations in one list, so that code holding only a
 * type name can reach the ordinals and names. FindEnumInfo searches the list that AllEnumInfos
 * builds. The list is filled by hand, so a new enumeration is found by name only once it is added
 * here.
 */
#include "foundation/PropertyType.h"

const QList<const TEnumInfo *> &AllEnumInfos()
{
    // Built on the first call and shared by all later ones. It holds pointers to the descriptors,
    // not copies, so callers must not delete them.
    static const QList<const TEnumInfo *> all{
        // shared across subsystems
        &EnumInfo<TChannel>(),
        &EnumInfo<TPanelType>(),
        &EnumInfo<TConnectionType>(),
        &EnumInfo<TNoYes>(),
        &EnumInfo<TAuthority>(),
        &EnumInfo<TLanguage>(),
        &EnumInfo<TCountry>(),
        &EnumInfo<TComPort>(),
        &EnumInfo<TBaudRate>(),
        &EnumInfo<TParity>(),
        &EnumInfo<TMonth>(),
        &EnumInfo<TWeekDay>(),
        &EnumInfo<TDSTWeek>(),
        &EnumInfo<TUpdateType>(),
        // KRO series
        &EnumInfo<TResetInhibit>(),
        &EnumInfo<TAutoSignalSilence>(),
        &EnumInfo<TDialerModel>(),
        &EnumInfo<TZoneType>(),
        &EnumInfo<TClassType>(),
        &EnumInfo<TOutputType>(),
        &EnumInfo<TAccountType>(),
        &EnumInfo<TEventFormat>(),
        &EnumInfo<TDialerMode>(),
        &EnumInfo<TACFailDelay>(),
        &EnumInfo<TAddrACFailDelay>(),
        &EnumInfo<TDialType>(),
        &EnumInfo<TRingType>(),
        &EnumInfo<TTransmissionTestFrequency>(),
        &EnumInfo<TRemoteModule>(),
        // PLM series
        &EnumInfo<TPLMZoneType>(),
        &EnumInfo<TPLMClassType>(),
        &EnumInfo<TPLMOutputType>(),
        &EnumInfo<TPanelOperatingMode>(),
        &EnumInfo<TDZWCommonMode>(),
        &EnumInfo<TDisableLockOut>(),
        &EnumInfo<TppWaterFlowDelay>(),
        // KAV family
        &EnumInfo<TKAVNACType>(),
        &EnumInfo<TKAVZoneType>(),
        &EnumInfo<TKAVAccountType>(),
        &EnumInfo<TNotificationProp>(),
        &EnumInfo<TEventNotification>(),
        &EnumInfo<TAccountNotification>(),
        &EnumInfo<TKAVDialerMode>(),
        &EnumInfo<TDTMLLevel>(),
        &EnumInfo<TDTMTLevel>(),
        &EnumInfo<TKAVACFailDelay>(),
        &EnumInfo<TKAVAutoSignalSilence>(),
        &EnumInfo<TKAVInSuiteAutoSignalSilenceTimer>(),
        &EnumInfo<TKAVVoltage>(),
        &EnumInfo<TKAVResetInhibit>(),
        &EnumInfo<TMode>(),
        &EnumInfo<TNumLoop>(),
        &EnumInfo<TLoopFastGroupRange>(),
        &EnumInfo<TLCRAType>(),
        &EnumInfo<TNumExpanders>(),
        &EnumInfo<TDeviceType>(),
        &EnumInfo<TUserKeyType>(),
        &EnumInfo<TUserKeyFunction>(),
        &EnumInfo<TReceiverType>(),
        &EnumInfo<TIPReceiverType>(),
        &EnumInfo<TProtocolType>(),
        &EnumInfo<TCMSPathType>(),
        // addressable devices
        &EnumInfo<TKovaSensitivity>(),
        &EnumInfo<TKovaBaseType>(),
        &EnumInfo<TKovaBaseFollowOption>(),
        &EnumInfo<TKovaPreAlarm>(),
    };
    return all;
}

const TEnumInfo *FindEnumInfo(const QString &typeName)
{
    // A linear search over whole names: "tnoyes" finds TNoYes, but "NoYes" finds nothing. The
    // first match wins, so two type names that differ only in letter case would leave the later
    // one unreachable.
    for (const TEnumInfo *info : AllEnumInfos())
        if (info->TypeName().compare(typeName, Qt::CaseInsensitive) == 0)
            return info;
    // An unknown name is an ordinary result and not an error here; callers must test for nullptr
    // before using the descriptor.
    return nullptr;
}
