/*
 * Numbers the device types and models by position and fixes that numbering at build time.
 * QELT_ENUMERATION declares each list in a form EnumCount can count; no value is written out, so
 * an enumerator's ordinal is its place in the list, from 0. Other code leans on runs of
 * neighbours: the event routing takes spans such as dtHeat_Smoke_Alarm to
 * dtHeat_Supv_Smoke_Non_Latching (102 to 104), so a shifted list would route types wrongly. The
 * assertions after the lists stop the build when a count or an anchor ordinal moves.
 */
#pragma once
// The two enumerations of a loop device: its device type and its device model. Both are stored by
// ordinal in the device catalogue and by name in panel documents, so neither spelling nor order may
// change. The catalogue's DeviceTypeID numbers are the TDeviceTypes ordinals, and its PanelModelID
// numbers the TDeviceModel ordinals.
#include "property_model/EnumInfo.h"

// The device types 0 to 146. Value 39 is spelled dtRealy_Silence, as documents store it.
QELT_ENUMERATION(
    TDeviceTypes, dtZone_Alarm, dtZone_Water_Flow, dtZone_Supervisory, dtZone_Monitor, dtSmoke, dtSmoke_Heat,
    dtSmoke_Verified, dtHeat, dtHeat_ROR, dtDuct_Alarm, dtDuct_Supervisory_Latching,
    dtDuct_Supervisory_Non_Latching, dtPull_Station, dtWater_Flow, dtWater_Flow_Retard, dtSupervisory_Latching,
    dtSupervisory_Non_Latching, dtMonitor, dtRemote_Reset, dtRemote_Drill, dtRemote_Signal_Silence,
    dtRemote_ACFail, dtAlarm, dt2Wire_Alarm, dt2Wire_Alarm_Verify, dt2Wire_Alarm_Class_A,
    dt2Wire_Alarm_Verify_Class_A, dtAlarm_Class_A, dtPull_Station_Class_A, dtHeat_Class_A, dtSmoke_Class_A,
    dtWater_Flow_Class_A, dtSupervisory_Latching_Class_A, dtSupervisory_Non_Latching_Class_A, dtMonitor_Class_A,
    dtRemote_AC_Fail_Class_A, dtNone, dtRemote_Test_Station, dtRelay_Non_Silenceable, dtRealy_Silence,
    dtRelay_Silence_NC, dtRelay_Silence_NO, dtRelay_Non_Silence_NC, dtRelay_Non_Silence_NO, dtSupervised_Output,
    dtSupervised_Output_Class_A, dtContinuous_Non_Silenceable_Class_A, dtContinuous_Silenceable_Class_A,
    dtContinuous_Non_Silenceable, dtContinuous_Silenceable, dtLumora_Non_Silenceable,
    dtLumora_Audible_Visible_Silence, dtLumora_Audible_Silence, dtTemporal_Non_Silenceable, dtTemporal_Silenceable,
    dtCoder_Basic, dtCoder_Continuous, dtCoder_120_SPM, dtCoder_Temporal, dtCity_Tie, dtPrinter_Supervised,
    dtPrinter_Unsupervised, dtPrinter_None_QELT, dtAnnunciator_OFF, dtAnnunciator_LCD_CC,
    dtAnnunciator_LCD_CC1_LED_24X, dtAnnunciator_LCD_CC2_LED_24X, dtAnnunciator_LCD, dtAnnunciator_LCD_1_LED_24X,
    dtAnnunciator_LCD_2_LED_24X, dtAnnunciator_LED_CC, dtAnnunciator_LED_CC_1_LED_24X,
    dtAnnunciator_LED_CC_2_LED_24X, dtAnnunciator_DZN, dtAnnunciator_DZN_1_LED_24X, dtAnnunciator_DZN_2_LED_24X,
    dtPanel_Event, dtPanel_Event_Alarm, dtPanel_Event_Monitor, dtPanel_Event_Supervisory, dtUnlatchOutputs,
    dtContinuous_Non_Silenceable_Latched, dtSupervised_Outputs_Latched,
    dtContinuous_Non_Silenceable_Latched_Class_A, dtSupervised_Outputs_Latched_Class_A,
    dtRelay_Non_Silenceable_Latched, dtRelay_Non_Silence_NO_Latched, dtRelay_Non_Silence_NC_Latched,
    dtAuto_Synch_Silenceable, dtAuto_Synch_Non_Silenceable, dtVQB_Unsupervised, dtOutput_Future_Use4,
    dtOutput_Future_Use5, dtOutput_Future_Use6, dtOutput_Future_Use7, dtOutput_Future_Use8, dtOutput_Future_Use9,
    dtOutput_Future_Use10, dtOutput_Future_Use11, dtOutput_Future_Use12, dtOutput_Future_Use13,
    dtOutput_Future_Use14, dtHeat_Smoke_Alarm, dtHeat_Supv_Smoke_Latching, dtHeat_Supv_Smoke_Non_Latching,
    dtCO_Alarm, dtCO_Supv_Latching, dtCO_Supv_Non_Latching, dtCO_Monitor_Latching, dtCO_Monitor_Non_Latching,
    dtSmokeHeat_CO_Alarm, dtSmokeHeat_CO_Monitor_Latching, dtSmokeHeat_CO_Monitor_Non_Latching,
    dtSmokeHeat_CO_Supv_Latching, dtSmokeHeat_CO_Supv_Non_Latching, dtSmoke_CO_Alarm, dtSmoke_CO_Monitor_Latching,
    dtSmoke_CO_Monitor_Non_Latching, dtSmoke_CO_Supv_Latching, dtSmoke_CO_Supv_Non_Latching,
    dtHeat_Fixed_CO_Supv_Latching, dtHeat_Fixed_CO_Supv_Non_Latching, dtHeat_ROR_CO_Supv_Latching,
    dtHeat_ROR_CO_Supv_Non_Latching, dtHeat_Fixed_CO_Alarm, dtHeat_ROR_CO_Alarm, dtHeat_Fixed_CO_Monitor_Latching,
    dtHeat_Fixed_CO_Monitor_Non_Latching, dtHeat_ROR_CO_Monitor_Latching, dtHeat_ROR_CO_Monitor_Non_Latching,
    dtWaterFlow_NoDelay, dtWaterFlow_NoDelay_ClsA, dtSmokeSupvLatch_COAlarm, dtSmokeSupvLatch_COSupvLatch,
    dtSmokeSupvLatch_COSupvNonLatch, dtSmokeSupvLatch_COMonitorLatch, dtSmokeSupvLatch_COMonitorNonLatch,
    dtSmokeSupvNonLatch_COAlarm, dtSmokeSupvNonLatch_COSupvLatch, dtSmokeSupvNonLatch_COSupvNonLatch,
    dtSmokeSupvNonLatch_COMonitorLatch, dtSmokeSupvNonLatch_COMonitorNonLatch, dtSmoke_Verified_COAlarm,
    dtSmoke_Verified_COSupvLatch, dtSmoke_Verified_COSupvNonLatch, dtSmoke_Verified_COMonitorLatch,
    dtSmoke_Verified_COMonitorNonLatch);

// The device models, ordinals 0 to 92 (0 is no model). A model's name is its family prefix
// ("KOVA_", "KOVB_" or "QYX_") followed by its catalogue name.
QELT_ENUMERATION(TDeviceModel, ILLEGAL, KOVA_VQ11, KOVA_VQ12, KOVA_VQ13, KOVA_M04, KOVA_M05, KOVA_M06, KOVA_M07,
                 KOVA_VQ18, KOVA_M09, KOVA_M10, KOVA_M11, KOVA_M12, KOVA_M13, KOVA_M14, KOVA_M15, KOVA_M16,
                 KOVA_M17, KOVA_M18, KOVA_M19, KOVA_M20, KOVA_M21, KOVA_M22, KOVA_M23, KOVA_M24, KOVA_M25,
                 KOVA_M26, KOVA_M27, KOVA_M28, KOVA_VM29, KOVA_VM30, KOVA_M31, KOVA_M32, KOVA_M33, KOVA_M34,
                 KOVA_M35, KOVA_M36, KOVA_M37, KOVA_M38, KOVA_M39, KOVA_M40, KOVA_M41, KOVA_M42, KOVA_VM43,
                 KOVA_M44, KOVA_M45, KOVA_M46, KOVA_M47, KOVA_M48, QYX_VQ22_ALM, QYX_VQ22_ACT, QYX_VQ23, QYX_M52,
                 QYX_M53, QYX_M54, QYX_M55, QYX_M56, QYX_VM33, QYX_VM34, QYX_M59, QYX_M60, QYX_M61, QYX_M62,
                 QYX_M63, QYX_M64, QYX_M65, QYX_M66, QYX_M67, QYX_M68, QYX_M69, QYX_M70, QYX_M71, QYX_M72,
                 QYX_DZQ_NAC, QYX_DZQ_OPT, QYX_DZQ_CR, QYX_DZQ_IPT, QYX_DZQ_ACT, KOVA_DZQ_NAC, KOVA_DZQ_OPT,
                 KOVB_VQ31, KOVB_VM35, KOVB_VQ32, KOVB_VQ33, KOVB_VQ34, KOVA_DZQ_IPT, KOVA_DZQ_ACT, KOVA_M87,
                 QYX_VQ41, QYX_VQ42, QYX_VQ43, QYX_VQ44, QYX_VM36);

// Ordinals run from 0 without gaps, so the count is the last ordinal plus one: 146 + 1 = 147. A
// name inserted before dtRealy_Silence would move it to 40 and make the count 148; one removed
// after it would leave 39 but bring the last type to 145. Exchanging two other types changes none
// of the three values, so their order must be kept by hand. The Active3 rows in
// EventNotification.cpp give types as bare numbers (102, 124 to 125) and would not follow a moved
// name. A type appended at the end is routed as a trouble until it gets a row there.
static_assert(EnumCount<TDeviceTypes>() == 147 && dtRealy_Silence == 39
              && dtSmoke_Verified_COMonitorNonLatch == 146);
// The anchors split the list into stretches: 43 also backs the alias constants that follow, 87
// closes the mixed QYX, KOVB and KOVA stretch after it, and 92 is the end. Digits in a name are
// not a guide to the ordinal: KOVA_VQ11 is 1 and QYX_VM33 is 57, while KOVA_M44 happens to be 44.
// Take the number from the position in the list.
static_assert(EnumCount<TDeviceModel>() == 93 && KOVA_VM43 == 43 && KOVA_M87 == 87 && QYX_VM36 == 92);

// Other names under which the releasing module (the six-address module) is known.
inline constexpr TDeviceModel KOVA_REL = KOVA_VM43;
// A constant equal to 43, not a further enumerator, so the count stays 93 and no later ordinal
// moves. At run time the value cannot be told from KOVA_VM43, and a switch that has a case for
// both names does not compile.
inline constexpr TDeviceModel KOVA_VM37 = KOVA_VM43;
