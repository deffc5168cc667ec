#pragma once
// The fixed texts of the check that runs before a configuration is written to an addressable
// panel. Texts are used exactly as they stand (UTF-8 here, QString::fromUtf8 at use): "\r\n" is a
// line break of CR and LF, blanks before a line break belong to the text, and "%1" places are
// filled with QString::arg.

// ---- The start step's lines and captions ----
inline constexpr char kConnectionCompleteInfo[] = "Connection Complete";
inline constexpr char kConfigurationErrorsCaption[] = "Configuration Errors";
inline constexpr char kValidationProcessingInfo[] = "Please wait Validation Processing... ";
inline constexpr char kValidationCompletedInfo[] = "Validation is completed.";
// The numbered line before each failed rule's text: two blanks after the colon.
inline constexpr char kConfigurationErrorNumber[] = "Error :  %1";
// The check itself could not be completed (a raised error, or no panel configuration to check):
// it counts as a failed rule, so nothing is written.
inline constexpr char kValidationNotCompletedText[] = "The configuration could not be checked: %1";
inline constexpr char kNoPanelConfigurationText[] = "no panel configuration";
inline constexpr char kUnexpectedErrorText[] = "an unexpected error";
inline constexpr char kDatabaseVersionNotNumberText[] = "the panel database version \"%1\" is not a number";

// ---- Rules by database version ----
inline constexpr char kTooManyCorrelationGroupsText[] =
    "Panel firmware does not support more than 32 correlation groups.Use only the first 32 correlation "
    "groups and try again.";
// Formatted with "Device" or "NAC" for both places.
inline constexpr char kLatchingTypesText[] =
    "Your TOLC panel configuration is using (Latching) %1 Types that are not compatible with the firmware on "
    "your physical panel.Either update your panel firmware or remove the latching %1 types and try again.";
inline constexpr char kLatchingDeviceWord[] = "Device";
inline constexpr char kLatchingNACWord[] = "NAC";
inline constexpr char kNACTypeErrorText[] = "Error: NAC type error";
inline constexpr char kResetEventCorrelationText[] =
    "Panel firmware does not allow RESET System Event to be a member of a Correlation.Remove it from its "
    "Correlation membership then try again.";
inline constexpr char kStandaloneModeText[] = "Standalone Mode operation is not available.";
inline constexpr char kAlarmOnKeyText[] = "Alarm ON functionality is not supported for current FW version.";
inline constexpr char kEncryptionKeyText[] = "Encryption Key is not valid for IP Account %1.";
inline constexpr char kDuplicateReceiverAccountCodeText[] =
    "Configuring duplicate Receiver Account Codes are not allowed \r\nfor active Sur-Gard IP Accounts. Please "
    "enter a unique Receiver \r\nAccount Code and try again.";
inline constexpr char kCMSPathText[] =
    "Panels with FW version 4.20 or lower do not support Telco Only, \r\nTelco/IP, IP/Telco, and IP Only CMS "
    "Path configuration. \r\nPlease configure Telco and IP selection and try again.";
inline constexpr char kBaudRateText[] =
    "Panels with FW version 4.20 or lower do not support 9600 \r\nand 19200 Baud Rates. Please configure 115200 "
    "and try again.";
inline constexpr char kDHCPText[] =
    "Panels with FW version 4.20 or lower do not support DHCP. \r\nPlease select Static IP configuration and try "
    "again.\r\nFor support of DHCP for panel firmware V4.00 - V4.20, upgrade \r\nto panel firmware V4.30 or "
    "later. For support of DHCP for panel \r\nfirmware earlier than V4.00 requires replacement of the panel "
    "\r\nelectronics with panel firmware V4.30 and later.";
// The three pieces are joined, then formatted with the account list.
inline constexpr char kSecondaryReceiverText1[] = "Secondary Receiver is enabled for IP Account %1.\r\n";
inline constexpr char kSecondaryReceiverText2[] =
    "Panels with FW version 4.20 or lower do not support a Secondary Receiver.\r\n";
inline constexpr char kSecondaryReceiverText3[] =
    "Please disable Secondary Receiver and try again.\r\nFor support of this Receiver for panel firmware V4.00 - "
    "V4.20, \r\nupgrade to panel firmware V4.30 or later. For support of this \r\nReceiver for panel firmware "
    "earlier than V4.00 requires replacement \r\nof the panel electronics with panel firmware V4.30 and later.";
// The two pieces are joined, then formatted with the account list.
inline constexpr char kSurGardReceiverText1[] = "Sur-Gard Receiver Type is configured for IP Account %1.\r\n";
inline constexpr char kSurGardReceiverText2[] =
    "Panels with FW version 4.20 or lower do not support IP Receiver \r\nSur-Gard. Please select Vorndal IP "
    "Receiver and try again.\r\nFor support of Sur-Gard receiver type for panel firmware V4.00- V4.20, "
    "\r\nupgrade to panel firmware V4.30 or later. For support of this receiver \r\ntype for panel firmware "
    "earlier than V4.00 requires replacement of the \r\npanel electronics with panel firmware V4.30 and later.";
inline constexpr char kDuplicatePortText[] =
    "Panels with FW version 4.20 or lower do not support duplicate Port \r\nnumbers for IP Accounts. Please "
    "configure unique Port numbers and \r\ntry again.";
inline constexpr char kVQBPrinterText[] =
    "Panels with FW version 4.20 or lower do not support VQB device type. \r\nPlease configure a printer device "
    "type and try again.";
inline constexpr char kTwoLoopModelText[] =
    "Panels with 2 loop FW version 2.0x or lower do not support from TOLC version 4.30.\r\nPlease "
    "upgrade/migrate a 2 loop panel to 4 loop version and try again.";
inline constexpr char kCloudConnectivityText[] =
    "Panels with FW version 4.30 or lower do not support Cloud Connectivity configuration.\r\nPlease select Cloud "
    "Connectivity option \"No\" and try again.\r\nFor support of Cloud connectivity for panel firmware V4.0 "
    "\u2013 V4.30\r\n, upgrade to panel firmware V4.40 or later. \r\nFor support of Cloud connectivity for panel "
    "firmware earlier than V4.0\r\n requires replacement of the panel electronics with panel firmware V4.40 and "
    "later.";

// ---- Device rules (each reported at most once per check) ----
inline constexpr char kSmokeCOTypesText[] =
    "Your TOLC panel configuration is using either VQ32 or VQ33/VQ42 Device Types that are not compatible with "
    "the firmware on your physical panel.Either update your panel firmware or remove the incompatible VQ32 or "
    "VQ33/VQ42 Device types and try again.";
inline constexpr char kFollowCOText[] = " Follow CO is not available.";
inline constexpr char kWaterflowNoDelayText[] =
    "Waterflow NoDelay Devicetype is not supported with current Firmware version. Remove Waterflow NoDelay "
    "Devicetype for successfull WRITE operation";
inline constexpr char kDZQModuleText[] =
    "DZQ Module is not supported with current Firmware version. Remove DZQ Module for successfull WRITE "
    "operation";
inline constexpr char kQYXNewDetectorsText[] =
    "Your TOLC panel configuration is using VQ43 or VQ44 or VQ45 or VQ42 Devices that are not compatible with "
    "the firmware on your physical panel.Either update your panel firmware or remove the incompatible VQ43 or "
    "VQ44 or VQ41 or VQ42 Devices and try again.";
inline constexpr char kVM36Text[] =
    "Your TOLC panel configuration is using VM36 Device that is not compatible with the firmware on your "
    "physical panel.Either update your panel firmware or remove the incompatible VM36 Device and try again.";
inline constexpr char kKOVBNewDetectorsText[] =
    "Your TOLC panel configuration is using VQ43 or VQ44 or VQ41 Devices that are not compatible with the "
    "firmware on your physical panel.Either update your panel firmware or remove the incompatible VQ43 or VQ44 "
    "or VQ41 Devices and try again.";
inline constexpr char kVQ23TypesText[] =
    "Your TOLC panel configuration is using VQ23 Device types that are not compatible with the firmware on your "
    "physical panel.Either update your panel firmware or remove the incompatible VQ23 Device types and try "
    "again.";
inline constexpr char kVM33VM34Text[] =
    "Your TOLC panel configuration is using either VM33 or VM34 Device \r\nthat is not compatible with the "
    "firmware on your physical panel. \r\nPlease remove the incompatible devices and try again.";
