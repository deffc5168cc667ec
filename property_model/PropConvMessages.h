/*
 * Holds untranslated literals that reach the user through PropReg::Length and PropReg::Range.
 * Those helpers translate the text with its "%d" marks still in place and only then fill in the
 * numbers, so a translation has to keep the marks in the same order. Nothing checks the count of
 * marks against the arguments: a mark without an argument stays visible as "%d", and a surplus
 * argument is dropped.
 */
#pragma once
// Error texts of the conventional-panel property classes. Each is registered translated and
// formatted once, in the constructor, with its numbers ("%d", left to right).
#include "property_model/PropRegister.h"

namespace PropConvMsg {

// Panel
inline constexpr const char *PanelNameLength = QELT_TR_NOOP("Panel name must be less than 33 characters");
// The digit count is part of the text, so a changed length limit does not show here by itself.
inline constexpr const char *KROAccessCodeLength = QELT_TR_NOOP("Access code must be 7 digits long");
inline constexpr const char *PLMAccessCodeLength = QELT_TR_NOOP("Access code must be 4 digits long");
inline constexpr const char *ACFailDelayRange = QELT_TR_NOOP("AC Fail Delay value must be between %d and %d");
inline constexpr const char *AutoSignalSilenceRange =
    QELT_TR_NOOP("Auto Signal Silence value must be between %d and %d");

// Dialer and its advanced configuration
inline constexpr const char *LineCutRange = QELT_TR_NOOP("Line %d Cut Duration value must be between %d and %d");
// With two marks, PropReg::Range can fill in the limits itself: limits 5 and 60 with no arguments
// end in "between 5 and 60".
inline constexpr const char *CallingPartyRange =
    QELT_TR_NOOP("Calling Party Disconnect value must be between %d and %d");
inline constexpr const char *DialToneRange = QELT_TR_NOOP("Dial tone timeout value must be between %d and %d");
inline constexpr const char *RingsRange = QELT_TR_NOOP("Rings to answer must be between %d and %d");
inline constexpr const char *SwingerRange = QELT_TR_NOOP("Swinger Shutdown must be between %d and %d");
inline constexpr const char *TestFrequencyRange = QELT_TR_NOOP("Test Frequency must be between %d and %d");
inline constexpr const char *TestMessageRange =
    QELT_TR_NOOP("Test message frequency value must be between %d and %d");
// The single mark takes the first argument, so the maximum must be passed explicitly. With limits
// 0 and 59 and no arguments, Range would produce "from 0 to 0".
inline constexpr const char *AdjustmentMax = QELT_TR_NOOP("Adjustment value must be from 0 to %d");
inline constexpr const char *HourRange = QELT_TR_NOOP("value must be between %d and %d");

// Accounts
inline constexpr const char *AccountCodeLength = QELT_TR_NOOP("Account Code Length must be equal to %d");
inline constexpr const char *RetryCountRange = QELT_TR_NOOP("Retry Count value must be between %d and %d");
inline constexpr const char *RetryTimeRange = QELT_TR_NOOP("Retry Time value must be between %d and %d");

// Zones
inline constexpr const char *CoderRange = QELT_TR_NOOP("Value must be between %d and %d");
inline constexpr const char *MatrixRelayRange = QELT_TR_NOOP("Matrix DZW Relay value must be between %d and %d");

// Event rows
inline constexpr const char *CIDLength = QELT_TR_NOOP("CID must have a length of 3 digits");
inline constexpr const char *Digit1Length = QELT_TR_NOOP("4/2 event digit 1 must have a length of 1 digit");
inline constexpr const char *Digit2Length = QELT_TR_NOOP("4/2 Event digit 2 must have a length of 1 digit");

} // namespace PropConvMsg
