// The vocabulary itself, as data. Entry numbers are positions in kDisplayTexts: see DisplayText.h
// before changing anything here.
#include "foundation/DisplayText.h"

#include <iterator>

namespace {

// UTF-8 text, one entry per element. Laid out by hand, several entries a line in groups (the
// formatter would put each on a line of its own).
// clang-format off
constexpr const char *kDisplayTexts[] = {
    // Captions of tree nodes, property groups and panel parts
    "System", "Events", "IDC", "NAC", "Project", "Region ", "Site ", "NAC Zone 1", "Off Premises Defaults",
    "PRINTER", "Annunciator 1", "IP Account 1", "IP Dialer 1", "Telco Account", "Passcode",
    "Dialer Basic Configuration", "PLM Account 1", "Device Status",

    // Value captions of enumerations of the conventional panels and of shared choices
    "US", "Canada", "Other", "No_Active_ComPort", "COM1", "Account 1", "Both", "Alarm unverified",
    "WaterFlow w/ Supervisory", "No", "Yes", "Lumora with Horn Silence", "Single Line DIALER", "Pulse",
    "Tone", "Administrator", "Operator", "Not Present", "LCD_C", "Graphic Driver", "Coder - 120 SPM",
    "Zone Only Reporting", "XFMR 2 Trouble", "ForceDisable", "High Sensitivity", "Draft", "Archive", "In",
    "Out",

    // Captions of properties and of report columns
    "Site", "Model", "Market Code", "Daylight Savings Time", "Old_Access_Code", "DZW Mode",
    "E Mail Address", "CallBack Number", "Addr_AC_Fail_Delay", "Line 1 Cut_Duration",
    "Conv PLM AC Fail Delay", "Trbl Reporting", "DST START WEEKDAY", "4/2 Event Digit 1",
    "IDC 42 Restore First Digit", "DZK_A", "DZQ1_A", "DZW5_B", "ItemName", "Download Time", "Lamp Test",
    "LCRA", "User Type",

    // Value captions of the addressable family's enumerations
    "N/A", "Standard", "Isolator", "Sounder", "Smoke Verified", "Duct Supervisory Non-Latching",
    "2Wire Alarm Verify Class A", "Relay Silence NC", "City Tie", "Printer None QELT",
    "Annunciator LCD 1 LED 24X", "Panel Event Monitor", "Continuous Non-Silenceable (Latched)", "Abort",
    "Prerelease2", "Heat + Smoke Alarm", "-SMK/HEAT ", "Smoke/Heat + CO Supv Non Latching",
    "Water Flow NoDelay", "Alarm ON",

    // Loop-controller status texts (two-loop and four-loop)
    "Lim Fault", "Mapping in Progress", "A Balanced Map has been detected", "is powering Up",
    "Maximum devices has exeeded on Loop", "Loop 2 Available",
    "Loops (1,2,3,4) has a device ground fault or a System Ground Fault", "Spare",

    // Mapping errors: codes, descriptions and the captions of their data
    "NO ERROR", "No mapping error was detected.", "MAP CMD FAILURE",
    "Short Address of the device being mapped", "Offset into the chain that we are adding the device",
    "MAP EOL ERROR", "TODO",

    // Names of the device-protocol commands (message counters)
    "Query new Status Command", "Query Map Result", "Find New Active3", "Assign Short Address",
    "Move EEPROM to RAM", "LIM Send Signal Rate", "Disabe Visible LED",

    // System-status names in their stored form
    "AC_Failure", "Phone_Line_1_Trouble", "Xfrmr_2_Trouble", "Peripherals_Trouble", "DZW_Disable",
    "Transformer_2_Trouble",

    // Internal points of the addressable panels (short and long forms)
    "Loop 1 Initializing", "Loop 1 Uncfgrd Trbl", "Loop 1 Device 000", "Reset/Sil Inhibit", "Aux. Power 1",
    "Dialer Deliver Fail.", "Net Recvr Conf Fault", "Annunciator 8 Fault", "Loop 4 Map In Progress",

    // Device states and trouble bits, each with its explanation
    "PreAlarm", "Maintenance Alert", "Personality Fault", "THIRDWIRE TROUBLE", "VECTOR TOO BIG",
    "Static value for vector measurement too big.", "CO END OF LIFE", "DZQ AUX POWER FAILURE",
    "BIT 31 FATAL MODULE FAULT",

    // Status texts of the conventional panels
    "AC Brownout Active", "A.C. loss", "WALK TEST MODE activated", "ALARM SILENCE activated",

    // Event names of event notification
    "Loop 1 Unconfigured Alarm", "User Set Unattended Download", "Net Receiver 8 Configuration Trouble",
    "Event Loop 1 Map Fault", "Event System XFMR2 Trouble", "Event IDC WaterFlow",
    "PLM Event System DZW Disable", "PLM Even IDC Monitor", "Event Firmware Download Failed",
    "IP Dialer Account 3 Abnormal Test", "Event Cloud Communication Fault",

    // Pieces joined into composed texts
    " for ", " to ", " Done", " Loop ", " Device ", " Event ", "Loop %d Device %3.3d", "Migrate to ",
    " of Loop %d", " and ",

    // Messages
    "Port conflicts with Panel's port - should be unique", "Panel Name Cannot be Blank",
    "Validation is completed.", "Passwords do not match.", "What is your favorite book?",
    "You are left with %d more attempt(s).", "Encryption Key must be 32 digits.",
    "%s All System Events exported!", "You have exceeded the Maximum Path Length Limitation of %d.",

    // Other captions
    "VQ43", "VM36", "VM35", "Template", "Cancel", "OK", "Confirmation", "Information", "Warning",
    "% Dirty Analysis", "Primary Encryption Key", "Sur-Gard", "Vorndal", "CMS Path", "Telco/IP",
    "Printer/VQB", "ComPort Or USB", "Retries(24 Hours)",

    // Names of months and week days, and conversion texts of dates
    "January", "February", "March", "April", "May", "June", "July", "August", "September", "October",
    "November", "December", "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday",
    "Conversion Error",

    // Names and descriptions of the system events of the addressable panel document
    "Loop 1 Fault", "Loop 1 Map Fault", "Loop 1 Interface Card Fault",
    "Loop 1 Card Fault", "Loop 1 Uncfgrd Alarm", "Loop 1 Unconfigured Trouble", "Loop 1 Map Mismatch",
    "Loop 1 Device Limit Exceeded", "Loop 1 Over Limits", "Loop 1 Address Zero",
    "Loop 1 Map In Progress", "Loop 1 Mapping", "Loop 2 Initializing",
    "Loop 2 Fault", "Loop 2 Map Fault", "Loop 2 Interface Card Fault",
    "Loop 2 Card Fault", "Loop 2 Unconfigured Alarm", "Loop 2 Uncfgrd Alarm", "Loop 2 Unconfigured Trouble",
    "Loop 2 Uncfgrd Trbl", "Loop 2 Map Mismatch", "Loop 2 Device Limit Exceeded",
    "Loop 2 Over Limits", "Loop 2 Address Zero", "Loop 2 Device 000", "Loop 2 Map In Progress",
    "Loop 2 Mapping", "Loop 3 Initializing", "Loop 3 Fault",
    "Loop 3 Map Fault", "Loop 3 Interface Card Fault", "Loop 3 Card Fault",
    "Loop 3 Unconfigured Alarm", "Loop 3 Uncfgrd Alarm", "Loop 3 Unconfigured Trouble",
    "Loop 3 Uncfgrd Trbl", "Loop 3 Map Mismatch", "Loop 3 Device Limit Exceeded",
    "Loop 3 Over Limits", "Loop 3 Address Zero", "Loop 3 Device 000", "Loop 3 Map In Progress",
    "Loop 3 Mapping", "Loop 4 Initializing", "Loop 4 Fault",
    "Loop 4 Map Fault", "Loop 4 Interface Card Fault", "Loop 4 Card Fault",
    "Loop 4 Unconfigured Alarm", "Loop 4 Uncfgrd Alarm", "Loop 4 Unconfigured Trouble",
    "Loop 4 Uncfgrd Trbl", "Loop 4 Map Mismatch", "Loop 4 Device Limit Exceeded",
    "Loop 4 Over Limits", "Loop 4 Address Zero", "Loop 4 Device 000", "Loop 4 Mapping", "System Startup",
    "Program Mode", "Reset", "Reset Signal Silence Inhibit",
    "Panel Silence", "Signal Silence", "Drill", "Walk Test",
    "Test Fire", "Clear History", "User Set Time", "Time",
    "User Set Date", "Date", "Common Disable", "Common Trouble",
    "Ground Fault", "System Ground Fault", "Battery Charger", "Battery Low",
    "Battery Placement", "Battery Missing", "AC Power", "Local AC Power",
    "Auxiliary Power 1", "Auxiliary Power 2", "Aux. Power 2", "System AC Power", "System Wide AC Power",
    "Common Alarm", "Common Supervisory", "Common Monitor",
    "Common Trouble for Telco", "Common Trouble for Network",
    "Outputs Are Latched", "Internal Self Test Fault",
    "Self Test Fault", "Internal panel Fault", "Internal Fault", "Dialer Disable Remote Disconnect",
    "Dialer Dsbl/Rem Disc", "Dialer Telephone Line 1 Fault", "Dialer Line 1 Fault",
    "Dialer Telephone Line 2 Fault", "Dialer Line 2 Fault", "Dialer Delivery Failure", "Dialer Normal Test",
    "Dialer Abnormal Test", "Dialer Configuration Trouble",
    "Dialer Configuration", "IP Gateway Trouble", "DHCP Communication Fault",
    "DHCP Comm Fault", "DNS Communication Fault", "DNS Comm Fault",
    "Net Receiver 1 Primary Communication Trouble", "Net Recvr 1 Pry Comm Fault",
    "Net Receiver 2 Primary Communication Trouble", "Net Recvr 2 Pry Comm Fault",
    "Net Receiver 3 Primary Communication Trouble", "Net Recvr 3 Pry Comm Fault",
    "Net Receiver 4 Primary Communication Trouble", "Net Recvr 4 Pry Comm Fault",
    "Net Receiver 5 Primary Communication Trouble", "Net Recvr 5 Pry Comm Fault",
    "Net Receiver 6 Primary Communication Trouble", "Net Recvr 6 Pry Comm Fault",
    "Net Receiver 7 Primary Communication Trouble", "Net Recvr 7 Pry Comm Fault",
    "Net Receiver 8 Primary Communication Trouble", "Net Recvr 8 Pry Comm Fault",
    "Net Receiver 1 Configuration Trouble", "Net Recvr 1 Conf Fault",
    "Net Receiver 2 Configuration Trouble", "Net Recvr 2 Conf Fault",
    "Net Receiver 3 Configuration Trouble", "Net Recvr 3 Conf Fault",
    "Net Receiver 4 Configuration Trouble", "Net Recvr 4 Conf Fault",
    "Net Receiver 5 Configuration Trouble", "Net Recvr 5 Conf Fault",
    "Net Receiver 6 Configuration Trouble", "Net Recvr 6 Conf Fault",
    "Net Receiver 7 Configuration Trouble", "Net Recvr 7 Conf Fault", "Net Recvr 8 Conf Fault",
    "Net Receiver 1 Secondary Communication Trouble", "Net Recvr 1 Sec Comm Fault",
    "Net Receiver 2 Secondary Communication Trouble", "Net Recvr 2 Sec Comm Fault",
    "Net Receiver 3 Secondary Communication Trouble", "Net Recvr 3 Sec Comm Fault",
    "Net Receiver 4 Secondary Communication Trouble", "Net Recvr 4 Sec Comm Fault",
    "Net Receiver 5 Secondary Communication Trouble", "Net Recvr 5 Sec Comm Fault",
    "Net Receiver 6 Secondary Communication Trouble", "Net Recvr 6 Sec Comm Fault",
    "Net Receiver 7 Secondary Communication Trouble", "Net Recvr 7 Sec Comm Fault",
    "Net Receiver 8 Secondary Communication Trouble", "Net Recvr 8 Sec Comm Fault",
    "IP Dialer Account 1 Normal Test", "IP Dialer Account 2 Normal Test", "IP Dialer Account 3 Normal Test",
    "IP Dialer Account 4 Normal Test", "IP Dialer Account 5 Normal Test", "IP Dialer Account 6 Normal Test",
    "IP Dialer Account 7 Normal Test", "IP Dialer Account 8 Normal Test",
    "IP Dialer Account 1 Abnormal Test", "IP Dialer Account 2 Abnormal Test",
    "IP Dialer Account 4 Abnormal Test", "IP Dialer Account 5 Abnormal Test",
    "IP Dialer Account 6 Abnormal Test", "IP Dialer Account 7 Abnormal Test",
    "IP Dialer Account 8 Abnormal Test",

    // Loop-controller status texts (two-loop and four-loop)
    "Undefined", "Line Fault", "Map Fault", "Mapping Enabled",
    "Trouble from an unconfigured device", "Line Quality Fault",
    "Line Initialization", "Alarm from an unconfigured device",
    "One or more device(s) is(are) set to address zero",
    "Loop 1 or Loop 2 has a device ground fault or a system ground fault",
    "Device reset in progress on Loop 1 or Loop 2", "Aux Reset", "A Dirty Device has been detected",
    "Lim card is not communicating",
    "Mapping has been suspended", "The loop controller is in stand alone",
    "A stand alone alarm", "A device is in ground fault",
    "A line reset is in progress", "Device new starts are in progress",
    "Device supervision is in progress",
    "Sensor initialization is in progress",
    "Device reset is in progress",
    "Actual map does not match expected map",
    "LIM 1 is incompatible with current brand of panel",
    "LIM 2 is incompatible with current brand of panel",
    "Service Detector (Dirty Trouble or Fault on both Loops)", "Query ready comm current test in operation",
    "LIM Internal fault (OP AMP monitor fault)",
    "CRC Table fault",
    "EEPROM Fault", "EPROM Fault", "Device reset in progress on Loops (1,2,3,4)",
    "CRC Table Fault", "Service Detector", "The loop controller is in standalone", "A Standalone alarm",
    "Announciator Fault", "Loader Mode", "RAM Fault", "Stack Fault", "All New Starts",
    "Device reset in progress",
    "LIM 3 is incompatible with current brand of panel",
    "LIM 4 is incompatible with current brand of panel",
    "Loop 1 Available", "Loop 3 Available", "Loop 4 Available",
    "Device Configuration required", "Infm Bypass", "Lim Startup Fault", "Lim Smoke Power",

    // Status texts of the conventional panels
    "ground fault", "charger trouble 'charger\ttroub'", "battery placement troub 'batt missing'",
    "battery trouble 'battery bad'", "aux power overcurrent 'AUX   Power troub'", "Not Used",
    "Internal Comm Fail 'intcomm fail'", "DRILL MODE activated", "RESET MODE activated",
    "SIGNAL SILENCE activated", "TROUBLE SILENCE activated",

    // Mapping errors: codes, descriptions and the captions of their data
    "The actual mapping command failed, the device did not draw current, or it was not possible to obtain stable mapping data from the loop.",
    "UNMAPPED CMD FAILURE",
    "PROCESS CHAIN ERROR 1",
    "Unable to properly build a chain of devices from the loop controller. This would indicate that one or more devices are not operating consistently on the line.",
    "Short Address of the device we are processing the chain for. This is not nescessarily an EOL",
    "BUILD TABLES ERROR",
    "Map tables have not been built correctly. Read the current map and review the map against the expected map. Then write the expected map back to the panel.",
    "MAP MISMATCH",
    "Unable to correlate the expected map to the map obtained from the loop wiring. Read the current map and review the map against the expected map. Then write the expected map back to the panel or 'Accept' the map via the panel LCD.",
    "REASSIGNMENT ERROR", "Setting the Device Address in the device failed.",
    "Short Address of the device we are attempting to address", "MAP LIST LOOP ERROR",
    "This is a failure detected during map supervision. The map in use has invalid data. A rebuild of the map was scheduled.",
    "MAP LIST DIFF ERROR",
    "Mapping supervision detected a change on the loop. A rebuild of the map was scheduled.",
    "Short Address of the device being supervised", "MAP ADDR DIFF ERROR",
    "Mapping supervision detected that the Device Address or the Short Address of the Device being supervised has changed. A rebuild of the map was scheduled.",
    "MAP SUPV CMD ERROR",
    "The actual mapping command failed, the device did not draw current, or it was not possible to obtain stable mapping data from the loop. A rebuild of the map was scheduled.",
    "MAPPING ABORTED",
    "Mapping was aborted by an external event, such as a device restarting.", "MAP BAD TYPE ERROR",
    "Mapping supervision detected that the Device Type of the Device being supervised has changed. For example, a sensor was replaced with a module at the same location.",
    "MAP LINE FAULT ERROR",
    "Mapping was aborted because there is short or open on the loop wiring. An open or short on a Class A system will cause this. A short that takes the entire loop down will cause this on a Class B system.",
    "MAP INIT ERROR", "Unable to recreate current map at startup. The panel will rebuild the actual map.",
    "MAP ASSIGNMENT ERROR",
    "Assignment of a short address to a device failed. This could lead to duplicate short addresses and mapping failures.",
    "Short Address of the device that failed assignment", "MAP DISABLE ERROR",
    "Mapping has been configured to be disabled.", "MAP DUP ADDR ERROR", "Map Duplicate Address Error",
    "Greater than 125 End of Lines on the Loop.", "PROCESS CHAIN ERROR 2",
    "Unable to properly build a chain of devices from the loop controller. This is an indication that 2 devices appear to be in the same location in the chain. This would indicate that one or more devices are not operating consistently on the line.",
    "PROCESS CHAIN ERROR 3",
    "Short Address of the device we are attempting to add into the chain", "EOL CHECK ERROR",
    "The response list of devices at the end of lines do not match the currently built map. This would indicate that one or more devices are not operating consistently on the line.",
    "MAP CUR CHAIN TBL ERROR", "Current Map Chain Table Error(Fatal map construction error)",
    "MAP CFG CHAIN TBL ERROR", "Configured Map Chain Table Error (Bad database map, needs replaced)",

    // Names of the device-protocol commands (message counters)
    "Map Device", "Query End Of Line", "Query Isolator", "Query Status", "Pulse Visible LED",
    "Query Alarm Status", "Query PreAlarm Status", "Query Normal Status", "Query Trouble Status",
    "Query New Start Status", "Query Active Status", "Query Relay Status", "Ground Fault Check",
    "Query Additional Status", "Query Group Mask", "Module PFX", "Query Ready Comm", "Find Serial Number",
    "Find New Alarm", "Find New PreAlarm", "Find New Normal", "Find New Trouble", "Find New Start",
    "Find New Active", "Find New Normal3", "Get Device Info Command", "Reset Device", "Enable Device",
    "Disable Device", "Release Device", "Enable Visible LED", "Disable Visible LED",
    "Enable External Output", "Disable External Output", "Open Line Isolator", "Close Line Isolator",
    "Reset Device Status", "Assign Group Address", "Enter Service Mode", "Select Sensors",
    "Write Value to RAM", "Write Value to EEPROM", "Assign All Address", "Relay Control",
    "Read Software Version", "Read Device Status", "Read Sensor Values", "Read Specific Trouble",
    "Read Value From RAM", "Send Value to Visible LED", "Output Sync Pulse", "LIM Command Initiate Reset",
    "LIM Command Initiate Restart", "LIM Processor Status Query", "LIM Enable Loop", "LIM Disable Loop",
    "LIM Line Intialization Complete", "LIM Send a Device Message", "LIM Get a Device Reply",
    "LIM Configure Loop", "LIM Query Current Configuration", "LIM Query Signal Status",

    // Device states and trouble bits, each with its explanation
    "Alarm Verify", "Alarm", "Active", "Active3", "Relay Confirmation",
    "not used", "Device Generic Trouble",
    "Partition Complete", "Open Fault", "End of Life", "Local Status", "Communication Fault",
    "Short Fault", "Type Fault", "Unexpected(unconfigured) Fault",
    "Brand (Compatibility) Fault", "Internal Device Fault",
    "Test Fault", "Invalid Address Fault",
    "Duplicate Address Fault", "Riser Fault", "Dirty Fault",
    "Base Type Fault", "Device Init Fault",
    "Sensitivity Fault", "Configuration Fault",
    "Aux fault", "DZQSPI fault", "Interlock Feedback",
    "Unused", "EEPROM ERROR",
    "Error with EEPROM Id, EEProm not initialized.", "EE TIMEOUT", "Timeout with EEPROM-WRITE.",
    "TYPE ERROR", "In EEPROM data, non-existent device type.", "VERIFY ERROR",
    "Double failure by EEPROM WRITE Verify.", "AMBIENT LIGHT TOO HIGH",
    "Ambient light 4x in a row too high.", "OPTICAL QUIESCENT(8 filter) TOO HIGH",
    "Max. quiescent value threshold Optical sensor exceed  - dirtied.",
    "OPTICAL QUIESCENT (8 filter) TOO LOW",
    "Min. quiescent value threshold Optical sensor not met - dirtied.", "OPTICAL VALUE TOO HIGH",
    "Filtered Optical Test value too big.", "OPTICAL VALUE TOO LOW",
    "Filtered Optical Test value too small.", "ION SLOPE TOO STEEP",
    "Ion chamber test value slope was 2x too steep.", "ION QUIESCENT(filter 8) TOO HIGH",
    "Max. quiescent value threshold Ion sensor exceed  - dirtied.", "ION QUIESCENT(filter 8) TOO LOW",
    "Min. quiescent value threshold Ion sensor not met - dirtied.", "ION VALUE TOO LOW",
    "Filtered Ion Test value too small.", "THERMAL VALUE TOO HIGH", "Filtered Thermal Test value too big.",
    "THERMAL VALUE TOO LOW", "Filtered Thermal Test value too small.", "AD TIMEOUT",
    "A/D converter defect - no conversion end.", "AMP VALUE TOO SMALL",
    "Amplitude 1. test value during ESK test too small.", "AMP DECAY TOO HIGH",
    "Amplitude decay 2. test value during ESK too fast.", "AMP DECAY TOO LOW",
    "Amplitude decay 2. test value during ESK too slow.", "VECTOR TOO SMALL",
    "Static value for vector measurement too small.", "RELAY BASE SHORT", "Short circuit on relay base.",
    "RELAY TOGGLE FAULT", "External of isolator relay does not switch.", "RELAY TOGGLED",
    "External or isolator relay is toggled.", "EXTERNAL D LINE SHORT", "Short circuit on external D line.",
    "EXTERNAL D LINE OPEN", "Open circuit on external D line.", "LIGHT MEASUREMENT ERROR",
    "Error with transmitted light measurment.", "LINE SHORT",
    "Device has switched to a short circuit with the closing of the isolator relay.", "CO CHECKSUM FAILURE",
    "CO not calibrated", "CO end of life", "CO SENSOR FAILURE", "CO sensor failure", "CO UART FAILURE",
    "CO communication (UART) failure",
    "Error with EEProm Id, EEProm notinitialized. On older versions of the module firmware, this fault will latch the AD.",
    "Timeout with EEPROM-WRITE. On older versions of the module firmware, this fault will latch the AD.",
    "Timeout during A/D conversion. On older versions of the module firmware, this fault will latch the AD.",
    "Double failure by EEPROM WRITE Verify. On older versions of the module firmware, this fault will latch the AD.",
    "LINE MONITOR TROUBLE",
    "Measured voltage on the communications line monitor input circuit was outside the normal range.",
    "CLASS A TROUBLE", "Class A trouble",
    "Voltage Level trouble on third wire, for 2-wire smoke personality.", "MEMORY FAIL", "RAM Test Failure",
    "BIT 10", "BIT 10 Module Trouble",
    "BIT 11", "BIT 11 Module Trouble", "BIT 12", "BIT 12 Module Trouble", "BIT 13", "BIT 13 Module Trouble",
    "BIT 14", "BIT 14 Module Trouble", "BIT 15", "BIT 15 Module Trouble", "CH 1/CH2 OPEN CIRCUIT",
    "Open circuit on Channel 1. If bits are from the 2nd channel of a two channel device, than this is a Channel 2 open circuit fault.",
    "CH 1/CH2 SHORT CIRCUIT",
    "Short circuit on Channel 1. If bits are from the 2nd channel of a two channel device, than this is a Channel 2 short circuit fault.",
    "CH 1 RELAY TROUBLE", "Channel 1/alarm relay has toggled from its active state.",
    "CH 1/CH2 GROUND FAULT",
    "Channel 1 has a ground fault. If bits are from the 2nd channel of a two channel device, than this is a Channel 2 ground fault.",
    "BIT 20", "BIT 20 Module Trouble", "BIT 21", "BIT 21 Module Trouble", "BIT 22", "BIT 22 Module Trouble",
    "BIT 23", "BIT 23 Module Trouble", "DZQ SPI FAULT", "DZQ Internal Trouble", "DZQ Aux Power Failure",
    "BIT 26", "BIT 26 Module Trouble", "BIT 27", "BIT 27 Module Trouble", "BIT 28", "BIT 28 Module Trouble",
    "BIT 29", "BIT 29 Module Trouble", "BIT 30", "BIT 30 Module Trouble", "Fatal Fault",
    "BIT 31 Fatal Module Fault",

    // Captions, value captions and messages of the property classes
    "Panel Name", "Panel name must be less than 33 characters", "Off", "20 Minutes", "1 Minute",
    "Access code must be 7 digits long", "KRODACT", "Y-DACT", "State/Province", "E-Mail Address",
    "Line %d Cut Duration value must be between %d and %d",
    "Calling Party Disconnect value must be between %d and %d",
    "Dial tone timeout value must be between %d and %d", "Modem/LCD", "Modem_only", "None", "Daily",
    "Monthly", "Rings to answer must be between %d and %d", "6 hours", "15 hours", "1 hour",
    "2 hours", "3 hours", "4 hours", "5 hours", "7 hours", "8 hours", "9 hours", "10 hours",
    "11 hours", "12 hours", "13 hours", "14 hours",
    "Swinger Shutdown must be between %d and %d", "Test Frequency must be between %d and %d", "CID",
    "Account ID", "Account Code Length must be equal to %d", "Primary Phone", "Secondary Phone",
    "Retry Count value must be between %d and %d", "Retry Time value must be between %d and %d",
    "Send Restoral", "ComPort", "COM", "UseComport", "UseNetwork",
    "Description", "Account 1 & 2", "Temporal (3-3-3)",
    "CID must have a length of 3 digits", "4/2 event digit 1 must have a length of 1 digit",
    "4/2 Event Digit 2", "4/2 Event digit 2 must have a length of 1 digit",
    "NAC 4/2 Restore Digit 1", "IDC 4/2 Restore Digit 1", "System 4/2 Restore Digit 1",
    "AC Fail Delay value must be between %d and %d", "Auto Signal Silence",
    "Auto Signal Silence value must be between %d and %d", "%d Second", "%d Seconds", "All",
    "IDC/NAC", "Remote Disconnect", "Alarm verified", "WaterFlow Retard", "WaterFlow No Retard",
    "WaterFlow Retard w/ Supervisory", "Supervisory", "Monitor", "Remote Silence Drill", "Remote AC Fail",
    "Cross Zone Alarm", "Class", "Coder", "Value must be between %d and %d",
    "Matrix DZW Relay value must be between %d and %d", "Continuous", "Lumora",
    "Lumora AV Silence", "Parallel", "Force Dial", "Transmission Test Frequency",
    "Test message frequency value must be between %d and %d", "Adjustment value must be from 0 to %d",
    "First", "Second", "Third", "Fourth", "Last", "value must be between %d and %d",
    "Act 4/2 Digit 1",
    "Act 4/2 Digit 2",
    "Res 4/2 Digit 1",
    "Res 4/2 Digit 2",
    "AC Fail Delay",
    "Firmware Version", "DataBase Version", "TOLC DB Version",
    "Annunciator Class", "5 Minutes", "6 Minutes",
    "30 Minutes", "2 Minutes", "10 Minutes",
    "Day Start",
    "Night Start", "Event Notification", "Zone", "Zone/Device", "Device ", "Gateway", "IP", "Subnet Mask",
    "IP Settings", "Language", "English", "French", "Spanish", "Portuguese", "Market Place",
    "Number of Loops", "Password must be 4 digits long", "Level 1 Password",
    "Level 2 Password", "Annunciator Password",
    "Zone Resound", "Panel Lock Remote Read",
    "Voltage", "Standalone Mode", "Account 2",
    "OffPremiseDefaults", "Trouble", "Disable", "Pre Alarm", "Test",
    "Maintenance",
    "Dialer Type", "Single Line", "Dual Line", "Modem",
    "Transmission test frequency value must be between %d and %d",
    "Line 1 Cut Duration / Supv",
    "Line 2 Cut Duration / Supv",
    "Call Disconnect Seconds", "Dial Tone Wait",
    "Advance Configuration", "DTMF High Tone Level",
    "DTMF Twist Ratio", "Account Reporting",
    "Account Restorations", "Refresh Rate", "Refresh rate must be between %d and %d",
    "Receiver Type", "IP Receiver", "Receiver Number", "Line Number", "Protocol", "DNIS Number",
    "DNIS Number must be 10 digits.", "Maximum Attempts", "Maximum Attempts must be between %d and %d.",
    "Hello Time", "Hello time must be between %d and %d", "Time Out",
    "Time out value must be between %d and %d", "Test Message", "Normal Message",
    "Normal Message must be 9 digits.", "Abnormal Message", "Abnormal Message must be 9 digits.",
    "Mask Out Monitor Events",
    "Account ID must be 4 digits.", "Account Restoration", "Primary IP", "Primary Port",
    "Port value must be between %d and %d", "Primary Response Time",
    "Response Time must be between %d and %d.", "Primary Account Code", "Primary Secure Communication",
    "Secondary Receiver", "Secondary IP", "Secondary Port",
    "Secondary Response Time", "Secondary Account Code",
    "Secondary Secure Communication", "Secondary Encryption Key",
    "Com Port Number", "No Active COM Port", "Baud", "Data Bits",
    "Parity", "Odd", "Even", "Stop Bits",
    "Telco Only", "IP/Telco", "IP Only", "Telco and IP", "Version", "DialerVersion",
    "RevisionLevel", "Jumper", "UnattendedDownload", "DownLoadDate", "DownLoadTime", "XFRMR2Trouble",
    "ACFailure", "AnnunciatorSupervisionTrouble", "InternalCommFailure", "PanelSilenced", "GroundFault",
    "BatteryMissing", "AnnunciatorCommunicationTrouble", "AuxPowerTrouble", "ChargerTrouble", "BatteryBad",
    "AnnunciatorDisabled", "WalkTest", "SignalSilenced", "TroubleSilenced", "LampTest", "RemoteDisconnect",
    // System events of the built-in addressable-panel document.
    "NAC 1 Fault", "NAC 2 Fault", "NAC 3 Fault", "NAC 4 Fault", "Printer Fault", "Annunciator 1 Fault",
    "Annunciator 2 Fault", "Annunciator 3 Fault", "Annunciator 4 Fault", "Annunciator 5 Fault",
    "Annunciator 6 Fault", "Annunciator 7 Fault", "Firmware Download Progress", "Firmware Download Aborted",
    "Firmware Download Failed", "Firmware Download Completed", "Cloud Provision Fault",
    "Cloud Communication Fault", "Panel Certificate Fault",
    // System-event names of the built-in conventional-panel documents, in their stored form.
    "Annunciator_Trouble", "Aux_Power_Trouble", "Battery_Bad", "Battery_Missing", "Charger_Trouble",
    "CMS_Test_Abnormal", "CMS_Test_Normal", "Phone_Delivery_Failure", "Phone_Disabled", "Ground_Fault",
    "Internal_Comm_Trouble", "Phone_Line_2_Trouble", "Program_Mode", "Reset_Mode", "Signal_Silenced",
    "Trouble_Silenced", "Walk_Test", "Dialer_Delivery_Failure", "Dialer_Disabled", "Low_Battery",
    "Missing_Battery", "Dialer_Delivery_Trouble", "Alarm ON/Drill", "Panel_Reset", "Panel_Silenced",
    // Firmware transfer window: status texts and the close query.
    "Listening...", "Transferring: %s", "The file \"%s\" cannot be found at the specified location.",
    "Unexpected error!", "Transfer completed successfully", "Transfer failed!!",
    "A file transfer is in progress.  Are you sure that you want to exit?",
    // Device-type names of edition KAV_DRL (the panel's and the shown one; "VQ43" stands above).
    "VQ31", "VQ32", "VQ33", "VQ34", "VQ41", "VQ42", "VQ44",
    // The smoke-verified notice, line breaks and the no-break space included.
    "To comply with UL 864 10th\u00A0edition, VQ12/VQ23 and VQ32/VQ43 devices \r\n"
    "cannot be configured as a Smoke Verified device type.\r\n"
    "VQ12/VQ23 and VQ32/VQ43 devices that were previously configured for \r\n"
    "Smoke Verified will be automatically changed to their default setting.",
    // Messages of the project object.
    "Region cannot be blank", "Site cannot be blank",
    // Conventional event history: the event's state and the event names of both series' tables.
    "Activation", "Restoration", "Internal Comm Trouble", "CMS Test Abnormal", "Annunciator Trouble",
    "Battery Bad", "AC Failure", "Charger Trouble", "Aux Power Trouble", "Alarm ON / Drill", "Reset Mode",
    "Signal Silenced", "Trouble Silenced", "Phone Line 1 Trouble", "Phone Line 2 Trouble", "Dialer Disabled",
    "CMS Test Normal", "DZW Disable", "WaterFlow", "Trouble (NAC)", "Peripheral Disabled", "Zone Disabled",
    "Zone Disable", "NAC Trouble", "NAC Disabled",
    // Conventional-panel property groups: the PLM access-code length and the PLM NAC classes.
    "Access code must be 4 digits long", "B", "A",
    // Property groups of the addressable panels: value texts, captions and error texts.
    "3 Minutes", "4 Minutes", "7 Minutes", "8 Minutes", "9 Minutes", "11 Minutes", "12 Minutes", "13 Minutes",
    "14 Minutes", "15 Minutes", "16 Minutes", "17 Minutes", "18 Minutes", "19 Minutes", "21 Minutes",
    "22 Minutes", "23 Minutes", "24 Minutes", "25 Minutes", "26 Minutes", "27 Minutes", "28 Minutes",
    "29 Minutes",
    "120", "110", "115", "220", "230", "240",
    "NAC Type", "Continuous Non-Silenceable", "Continuous Silenceable", "Lumora - Non-Silenceable",
    "Lumora - Audible Visible Silence", "Lumora - Silenceable", "Temporal - Nonsilenceable",
    "Temporal - Silenceable", "Coder - Basic", "Coder - Continuous", "Coder - Temporal", "Annunciator Type",
    "Expanders", "Device Type", "Printer Supervised", "Printer Unsupervised", "VQB Unsupervised", "None / QELT",
    "Swinger Shut Down", "Swinger shut down value must be between %d and %d",
    // Loop devices: captions, value texts and error texts of detectors and modules.
    "Device Address", "Serial number must be 10 digits", "Duplicate Serial Number", "Invalid Serial Number",
    "Sensitivity", "Alt Sensitivity", "Alt PreAlarm", "Verification", "Alt Verification", "Base", "   Follow",
    "   Follow CO", "   Latched", "Operation", "Alt Operation", "Most", "More", "Normal", "Less", "Least", "Head",
    "Alarm and Verify", "Alarm and Pre Alarm", "Riser",
    // Panel objects: opening, saving and renaming a panel's files.
    " File does not exist!", "Cannot parse data", "Panel name must be unique", "The panel file cannot be renamed",
    "No panel document is open", "No status document is bound",
    // Addressable panel objects: names of the correlations they complete.
    "Correlation",
    // The data upgrade of addressable panels: its notices and question.
    "System Events have not been updated properly in the panel being loaded, therefore the system events and "
    "their event notification settings have been reset to the default settings of current version of the TOLC. "
    "\r\nIf you have made any configuration settings for system events and their event notification details, "
    "please redo the changes once the panel is loaded.",
    "Dialer Transmission Test Frequency is converted from\r\ndays to hours in this version of TOLC.\r\nDuring "
    "this conversion to hours, value of Dialer\r\nTransmission Test Frequency is not in the range of 0\r\nto 240 "
    "hours.\r\nHence this value is defaulted to 6hrs.",
    "User Key 1 function will be defaulted to \"Alarm ON\" to\r\ncomply with ULC S527 requirements.\r\nDo you "
    "want to Continue?",
    "Net Receiver %d Communication Trouble", "Net Recvr %d Comm Fault",
    "Net Receiver %d Configuration Trouble", "Net Recvr %d Conf Fault", "Loop %d Initializing", "Loop %d Fault",
    "Loop %d Map Fault", "Loop %d Interface Card Fault", "Loop %d Unconfigured Alarm", "Loop %d Unconfigured Trouble",
    "Loop %d Map Mismatch", "Loop %d Device Limit Exceeded", "Loop %d Address Zero", "Loop %d Map In Progress",
    "Unsupervised", "Supervised",
    // The change of a QYXE panel to QYXF.
    "QYXE to QYXF migration will limit the Devices/Modules addresses from 1-125/201-325.\rModule addresses from 1 "
    "to 125 will be reassigned to new addresses 201 to 325 in QYXF project.\rNew module address in QYXF project = "
    "old module address in QYXE project + 200.\rEx: If old module address in QYXE project 105,then new module "
    "address = 105 + 200 = 305.",
    "QYXE to QYXF migration will limit the Devices/Modules addresses from 1-125/201-325.\rDue to migration "
    "Devices/Modules at addresses 126 && 127 will be deleted and need to be reconfigured.\r%s are deleted.Please "
    "reconfigure from panel again.",
    " of Loop %d", " and ", "Address",
    // The loop-status history and the sorting of the diagnostics lists.
    "Fault", "Undef", "Loop", "Card", "Restore", "Lookup item not found", "Type", "Date Time", "Status",
    "Device", "% Dirty",
    // The user store: its messages and the name of a user just added.
    "User's database has been corrupted. \r\nPlease contact the administrator.", "Cannot add user",
    "Invalid Username or Password.",
    "You have exceeded the maximum number of attempts.\r\nYour account has been locked.\r\n\r\nPlease contact the "
    "administrator.",
    "Duplicate project name", "User ", "Failed to Upgrade Users.xml file.", "Failed to Upgrade Activity.xml file.",
    "Only an administrator can change user accounts.", "Cannot delete the user that is logged on",
    "Password does not match password policy.",
    // The progress and help windows.
    "Progress...", "Help", "No help page", "There is no help page for this topic.",
    // The device status history and the report data of addressable panels: device and history
    // states, the troubles of history events, and the texts the decoders store.
    "Add comments here", "No Faults", "Trouble description not found", "Lookup not found", "Heat",
    "Gas Accel Mode", "Secondary Test", "Primary Test", "Secondary Zone Disabled", "Primary Zone Disabled",
    "SecElem Disable", "Is Active3 ", "Device ACFail", "LatchedOut", "Output Active", "Common Control",
    "State Latched until Reset", "Acknowledge", "Energized", "Force Disable", "Positive Alarm",
    "Internal Software Fault", "Device Limit Exceeded", "Map Mismatch", "Unconfigured Trouble",
    "Unconfigured Alarm", "Line Quality", "Mapping In Progress", "Compatibility Fault", "Base Type Mismatch",
    "Device Address Zero", "Code Supervision Fault", "Database Supervision Fault", "General Fault",
    "ClassA Fault", "Overcurrent", "RAM Stack Fault", "Dirty Alert", "Invalid Address", "Short", "Open",
    "Dirty Detector", "Device Type Mismatch", "Unprogrammed Device", "Duplicate Address",
    "Error Retrieving Record", "Sensor Bypass", "CO EOL",
    // The logon and account-security dialogs and the logon flows.
    "User Logon", "&User Name", "&Password", "&OK", "&Cancel", "Remember User Name", "Forgot Password?",
    "Temporary password has expired. \r\nPlease contact the administrator to get a new temporary password.",
    "Account is locked.", "Password reset successfully.", "Security Details", "Answer:", "Please select a question.",
    "Duplicate Security Question is not allowed.", "Answer should be alphanumeric with range 3 to 40 character.",
    "Add Administrator", "User Details", "User Name", "First Name", "Last Name", "Password", "Phone", "E-mail",
    " Advisor", "Please enter user name",
    "Password entered does not follow password policy settings. Please enter a valid password.",
    "For the Safety and Security of your account, your password must:",
    "> Be a minimum of 8 and a maximum of up to 16 characters in length.",
    "> Contain at least one uppercase, one lowercase, one special character [!@#$&&*], and one number.",
    "> Contain at least one uppercase, one lowercase, one special character [!@#$&*], and one number.",
    "> Not contain your username, first name, last name, or email ID.",
    "> Not be identical to the previous 8 passwords.\r\n> Not be identical to the one time password set "
    "by the administrator.",
    "Update Account Security", "User Details Verification", "Reset Password", "New Password:", "Confirm Password:",
    "Update Security Details", "User Name:", "GO", "Verify",
    "Your Password does not comply with password policy \r\nor is identical to the one time password set "
    "by the administrator. \r\nAlso, your account is not updated with security details. \r\nYou will not "
    "be able to log in until you update them.",
    "Your password is 90 days old and has expired. \r\nYou will not be able to log in until your password is "
    "reset.",
    "Your Password does not comply with password policy \r\nor is identical to the one time password set "
    "by the administrator. \r\nYou will not be able to log in until your password is reset.",
    "Your account is not updated with security details. \r\nYou will not be able to log in until you update it.",
    "Password cannot be blank.", "Invalid username.", "Answer any 3 Security Questions.",
    "No Security Questions Found.", "Security Details could not be displayed.", "Verification unsuccessful.",
    "Security Details updated successfully.", "Please Select Your Security Question",
    "What was the make and model of your first car?", "Who was your childhood hero?",
    "What is your preferred musical genre?", "What is the name of your favorite childhood friend?",
    "What is the name of your favorite childhood teacher?", "What was the name of your elementary / primary school?",
    "What was your childhood nickname?", "What was your dream job as a child?",
    "What was your favorite food as a child?", "Who is your favorite musician?",
    "What was the name of your first pet?", "On what street did you live as a child?", "What is your favorite movie?",
    "Where did you travel for the first time?", "Security Question 1:", "Security Question 2:",
    "Security Question 3:", "Security Question 4:", "Security Question 5:",
    // The report layer: the please-wait box, the preview and its save formats, the system reports'
    // captions and the report routines' missing-file messages.
    "Project Report", "User Report", "Activity Report", "Date:", "Page:", "Project: ", "Version:", "Start Date:",
    "Contact Name:", "Address 1:", "Address 2:", "City:", "State:", "Postal Code:", "Country:", "Phone:", "Fax:",
    "E-Mail:", "Comment:", "Region", "Panel Type", "User ID", "User Name:", "Last Name", "First Name", "Phone",
    "E Mail", "Change Password", "Account Status", "Assigned Project(s)", "Locked", "Unlocked", "User Name",
    "Activity", "Preparing Report . . .", "Loading panel data. . .", "%s history file not found!",
    "%s status file not found!", " File not found", "%s walk test file not found!",
    "%s Device Sensitivity file not found!", "%s Device Status file not found!", "Report Files", "Adobe PDF Files",
    "Rich Text Format", "Microsoft Excel Workbook", "Print", "Save", "Close", "First Page", "Previous Page",
    "Next Page", "Last Page", "Page Width", "Whole Page", "Zoom In", "Zoom Out", "Page %d of %d", "Save Report",
    "The report could not be printed.",
    // The conventional panels' reports: configuration, history, status and difference reports.
    "Zone Number", "Account Number", "Event", "Display Line 1", "Display Line 2", "Reset Inhibit",
    "Daylight Saving", "Aux Power Reset", "Zone Type", "Active Reporting", "Trouble Reporting", "NAC 1", "NAC 2",
    "NAC 3", "NAC 4", "Output Type", "Silenceable", "Mode", "PhoneNumber", "Callback Enable", "Callback Number",
    "Line 1 Dialing", "Line 2 Dialing", "Swinger Shutdown", "Transmission Test Time", "Ring Type",
    "Rings To Answer", "Dialer Line 1 Cut Duration", "Dialer Line 2 Cut Duration", "Calling Party Disconnect",
    "Dial Tone Time Out", "Format", "Account Code", "Phone Number 1", "Phone Number 2", "Retry Count",
    "Retry Time", "Event Restore", "Test Message Frequency", "Account 1 Restore", "Account 2 Restore",
    "Blind Call Dial", "Adjustment", "Start Month", "End Month", "Start Week", "End Week", "Start Weekday",
    "End Weekday", "Start Hour", "EndHour", "Dialer", "NAC 4/2 Restore First Digit",
    "IDC 4/2 Restore First Digit", "System 4/2 Restore First Digit", "Active 4/2 Digit 1", "Active 4/2 Digit 2",
    "Restore 4/2 Digit 1", "Restore 4/2 Digit 2", "Account", "Panel Configuration", "IDC Zone Configuration",
    "NAC Zone Configuration", "Dialer Account Configuration", "PLM Dialer Configuration", "Daylight Saving Time",
    "System Events Configuration", "IDC Events Configuration", "NAC Events Configuration",
    "Restore Events Configuration", "Enable Passcode", "Panel Operating Mode", "DZW Common Mode",
    "Auto NAC Silence", "Disable Lockout", "WaterFlow Delay", "Matrix DZW Relay", "Service Detector Enable",
    "Non Latching", "Test Time", "There are no differences", "Conventional Panel Difference Report",
    "Panel Difference Report", "Project :", "Panel :", "Date :", "Attribute", "Panel Data", "QELT Data", "DZK",
    "DZQ (Zone 1 - 5)", "DZQ (zone 6 - 10)", "DZW (zone 1 - 5)", "DZW (zone 6 - 10)", "DZW Matrix", "DZW Common",
    "Peripherals", "Group 1", "Group 2", "Info", "Contact", "Comment", "Month", "Week", "Day", "Hour", "Start",
    "End", "#", "Code", "Accounts", "n/a", "Market", "Dialer Version", "Revision Level", "Start Date",
    "Last Modified", "Banner Line 1", "Banner Line 2", "Dialer Mode", "Contact Name", "Address Line 1",
    "Address Line 2", "City", "State", "Postal Code", "Country", "Fax", "Phone Number", "Dial Tone TimeOut",
    "Act Reporting", "4/2 Event Digits", "Active 4/2 Digits", "Restore 4/2 Digits", "System Events", "IDC Events",
    "NAC Events", "Restore Events", "IDC Zones", "NAC Zones", "Conventional Panel Configuration Report",
    "Panel Configuration Report", "Operating Mode", "Water Flow Delay", "4/2 Activation", "4/2 Restoration",
    "Service Detector Enable:", "Non Latching:", "Matrix DZW Relay:", "Coder:", "ID", "Sent To", "Received By",
    "Conventional Panel History Report", "Panel Name:", "Panel Version:", "(Project : %s)",
    "Panel Firmware Version:", "Dialer Version:", "Revision Level:", "Programming Jumper:",
    "Unattended download:", "XFRMR 2 Trouble", "A/C Failure", "Annunciator SupervisionTrouble",
    "Internal Communication Fault", "Panel Silenced", "Annunciator Communication Trouble", "Annunciator Disabled",
    "Zone Name", "Disabled", "Over Current", "Shorted", "Waterflow", "Conventional Panel Status Report",
    "Component", "Initiating Device Circuits",
    // The main window: start-up and shut-down, the project tree, the about box.
    "Application Started", "Exiting Application",
    "Application is already running - you cannot start another instance!", "QELT: Error", "Contact", "Banner",
    "IDCs", "NACs", "Dialer", "Peripherals", "IDC ", "NAC ", "Configuration", "Basic Configuration",
    "Advanced Configuration", "Accounts", "Zones", "Correlations", "User Keys", "CMS", "Communication",
    "Annunciators", "Annunciator ", "Devices", "Map", "COM Port / USB", "TCP/IP", "Telco Dialer", "Telco Account 1",
    "Telco Account 2", "IP Dialers ", "IP Dialer ", "IP Accounts", "IP Account", "IP Dialer", "Off-Premises Defaults",
    "About", "QELT Configuration Utility",
    "Version: ", "Program Name: ", "TOLC Versions", "Compatible Firmware Versions", "Show Product Compatibility",
    "Hide Product Compatibility", "Copyright NRV. All rights reserved.",
    "Configuration utility for fire-alarm control panels.",
    // The object inspector and its editors.
    "Properties", "Minimize", "Maximize", "(Memo)", "(Daylight Saving)", "(IP Settings)", "Comment",
    "Configured data on the loops removed from the project will be permanently lost\r\nwhen the number of "
    "enabled loops is decreased from the current configuration.\r\n\r\nAre you sure you want to proceed?",
    "When changing IP Receiver type, all of its associated properties will be \r\nset back to their default "
    "values. Would you like to proceed?",
    "On disabling secondary account, all of its associated properties will be \r\nset back to their default "
    "values. Would you like to proceed?",
    "If you select Telco Only as the path, then all 8 IP accounts will become inactive and disabled.\r\nDo you "
    "want to continue?",
    "If you select IP Only as the path, then both the Telco accounts will become disabled.\r\nDo you want to "
    "continue?",
    "Invalid Subnet Mask.", "Daylight Saving Time Settings", "Minute(s)", "Adjustment Time Should not be empty.",
    "Hour must be between 0 and 23", "IP Configuration", "IP Address", "Default Gateway", "Preferred DNS Server",
    "Alternate DNS Server", "Use the following IP address", "Obtain an IP address automatically", "Supervise DHCP",
    "Use the following DNS server address", "Obtain DNS server address automatically", "Supervise DNS",
    "Cloud Connectivity ", " value not valid. It must be between 000 and 255.",
    // The coder and IP-account frames, the notification grid and its multi-select window.
    "Zero is invalid if a trailing number is greater than zero!", "Event Notification",
    "Multi-select Event Notification: ", "Zones", "Correlations", "Events", "&Apply", "&Close",
    // The addressable configuration report.
    "(continued)", "Base Type", "Follows", "Serial Number", "Messages", "Alt. Vfy", "Group", "Message Line 1",
    "Message Line 2", "Wiring Class", "Fast Group Range", "Detectors", "Alt. Sens.", "Alt. Verify", "Alt. Pre Alarm",
    "Latched", "AltOperation", "Follow CO", "Modules", "Type:", "Detector", "Module", "User Key", "Function",
    "Members + Group", "Members", "Activate", "Activation Count: ", "Delay: ", "InSuiteSignalSilence: ",
    "Reset Option:", "NAC Zone", "Printer / VQB", "Device Type:", "KAV Panel Configuration Report", "Alt. Pre",
    "Panel Firmware", "Database Version", "Printer / VQB Type", "In Suite Auto Signal Silence Timer", "Day Time",
    "Port", "IP Mode", "IP Address", "Supervise DHCP", "DNS Mode", "Preferred DNS Server", "Alternate DNS Server",
    "Supervise DNS", "Cloud Connectivity", "Primary Phone Number", "Secondary Phone Number", "Acct Restore",
    "Acct Report", "CMS Path Configuration", "CMS Path:", "IP Dialer :", "IP Receiver:", "DNIS", "IP Account ",
    // The panel facias and the addressable panel's market-place rule.
    "User Key 1 function will be defaulted to \"None\" as the\r\nmarket place is no longer Canada.", "Panel",
    "Power", "Battery Trouble", "Water Flow", "Panel Contact", "Alarm Silence", "Group 1 (Jumper On)",
    "Group 2 (Jumper Off)", "User Key 1", "User Key 2", "Enabled", "Device Configuration",
    // Opening and showing panels, the tree selection and the migration drivers.
    "PANEL", "Cannot open panel: ", "Do you want to disconnect from communication?", "Navigate ",
    "The project could not be saved: ", "Invalid Paneltype Cannot able to Migrate!", "Migration Started...",
    "Migration Completed.", "Connect",
    // The project manager, its name and user dialogs, save-as, templates and the project commands.
    "Open Project", "New Project", "Delete Project", "Project Manager", "Project Name", "Description of changes",
    "&User", "&New Project", "&Open Project", "De&lete Project", "R&ename Project", "Management", "Delete &Version",
    "&Assign Users", "&Remove Users", "Please select a project", "Please select project version",
    "Are you sure you want to delete project ", "Are you sure to delete version %s?", "Invalid file operation",
    "Invalid file name", "Duplicated Project: %s", "Please enter project name", "No user is selected for removal!",
    "Are you sure to remove user \"%s\"?", "Are you sure to remove selected users?", "Project Accessed: ",
    "Project Created: ", "Project Deleted: ", "Project Renamed: ", "Deleted Project: %s;  Version: %s",
    "Project %s assigned to user %s", "Removed user %s from project %s", "Insufficient privilege", "Save As",
    "Project:", "Description of Changes:", "Version already exists, please choose another version number",
    "Project \"%s\" already exists. Save as a version of that project?",
    "Cannot save the project as a new version: ", "Name", "Please enter panel name", "Template File (%s) deleted!",
    "The template %s is not a panel configuration.", "The template files could not be copied.",
    "Project: %s  Version: %s saved", "Overwrite existing template ",
    "Cannot close project when panel is connected", "Cannot add region to panel",
    "Insufficient privilege to delete node", "Insufficient privilege to add node",
    "Are you sure to delete the region?", "Are you sure to delete the site?", "Are you sure to delete the panel %s?",
    "Cannot delete panel while connected",
    // Connection control, read and write, validation, the status window and the please-wait box.
    "Connect", "Disconnect", "Read from panel", "Write to panel", "Connection Method",
    "Logon to the panel with a level 2 password before writing to panel",
    "Set \"Printer/VQB\" type to option \"None/QELT\" on the Panel and in TOLC.\r\nSet the \"RS232 TOLC Enable\" "
    "option on the panel before communicating",
    "Read from panel complete", "Write to panel complete", "Overwrite TOLC data with panel data?",
    "Your role may not save: the panel data serve this session only, and nothing is written to the project.",
    "No errors found in project", "No warnings found in project",
    "Each REL pre-release circuit should be properly configured in correlations.\r\nPlease refer to Releasing "
    "Modules topics in the Help System for more details.",
    "Each REL pre-release circuit in a correlation must be a member of a\r\n correlation that has a Reset-Restore "
    "input.\r\nPlease refer to Releasing Modules topics in the Help System for more details.",
    "Input/Output Correlation Errors found in project!\r\rWriting to the Panel is not allowed until these errors "
    "are addressed.",
    "Input/Output Correlation Warnings found in project.\r\rWould you like to continue writing to panel?",
    "Panels with FW version 4.20 or lower do not support a Secondary Receiver.\r\n",
    "For Panels with FW version 4.30 or higher, IP Account %s has \r\n",
    "For Panels with FW version 4.30 or higher, IP Accounts %s have \r\n",
    "matching Primary and Secondary IP address and Port numbers.\n\rWould you like to proceed with download "
    "operation?",
    "does not activate any signaling output. (See correlations)", "is not assigned to an alarm zone. (See zones)",
    "does not activate a signaling output or is not assigned to an alarm zone.",
    "has devices, but does not activate any signaling output. (See correlations)",
    "is not activated by any alarm device. (See correlations)", "is not activated by any alarm zone. (See correlations)",
    "is not activated by any alarm device or alarm zone. (See correlations)", "is configured but not installed.",
    "is installed but not configured.",
    "Correlation group(s) has either devices with Sounder/Relay bases or configured with Reset, Signal Silence, "
    "Drill, Common Disable, Common Trouble, Common Alarm, Common Supervisory, or Common Monitor events which cannot "
    "be disabled by the user key.",
    "has matching Primary and Secondary IP and Port Configurations.", "Device at address", "on loop", "Alarm Zone",
    "For Panels with FW version 4.30 or higher, IP Account", "Project Validation Report",
    "%s Project Validation file not found!", "Project:", "Panel:", "Communication Status", "Error Count:", "Retry Count:",
    "&Save as", "Please Wait", "The system is busy. Please wait.", "Logfile is saved successfully.",
    "The panel file %1 could not be replaced by the data read: %2",
    "A Visitor cannot read from or write to a panel.", "Com Port",
    "The project validation file %1 could not be read (%2); it was started anew.",
    // The diagnostics window.
    "Loop Status", "Device Faults", "Analog Status", "Mapping Errors", "Advanced Counters", "Device History",
    "New data received", "Connect", "&Help", "Comm Status:", "Loops :", "Actual/Expected Devices",
    "Refresh on loop status", "STATUS", "Last Update:", "Show History", "Total/Faults/Warnings", "Time(hh:mm:ss)",
    "Create rectangle to zoom. Double click to unzoom", "&Clear", "Map Error History", "Refresh", "Message Counters",
    "History of all devices that have been or are a part of this panel", "Communicating", "Device Information",
    "Mapping", "Checking EOL", "AC Voltage", "Battery Voltage", "Charge Current", "Volt", "mA", "Voltage(V)",
    "Current(mA)", "Condition", "S/N", "Message 1", "Message 2", "Quality", "Retries(Current)", "CO Running Days",
    "Production Date", "Message Description", "Count", "Error", "Diagnostics for ",
    "Set \"Printer/VQB\" type to option \"None/QELT\" on the Panel and in TOLC.",
    "Set the \"RS232 TOLC Enable\" option on the panel before communicating",
    "Please enter phone number",
    "The copy of the panel made before the read cannot be read; the panel keeps the data read: %1", "Hang Up",
    "Exit", "COM Port Setting", "Comport", "COM 1", "COM 2", "COM 3", "COM 4", "Use COM Port", "Use Network",
    "Debug", "TFTP Firmware Transfer", "File Path", "Select Small Analog Image File",
    "Image files (*.BIN)|*.BIN|All files (*.*)|*.*", "Read Panel &Status", "Read Panel Status",
    "Re&ad Analog System Status", "Read Panel &History", "Read Panel History", "&All Sensitivity", "Dirty >= &20",
    "Dirty >= &80", "&All Devices", "Ac&tive", "A&larm", "&Supervisory", "&Trouble", "&Disabled", "&Other",
    "Read &Walk Test", "Change Passcode", "Se&tting", "Settings", "&Hang Up", "Read From Panel", "Write To Panel",
    "Read Device Se&nsitivity", "Read De&vice Status", "&Read from Panel", "&Write to Panel", "&Change Passcode",
    // The user manager and the project archive's dialogs.
    "Export Project", "Export File Data", "File Path", "Filename", "&Export",
    "Select Path and Filename for Project Export",
    "QELT Project Exports (*.KAV)|*.KAV|ZIP Files (*.ZIP)|*.ZIP|All files (*.*)|*.*",
    "Please enter an export file name", "File Path is not valid.", "Please enter valid file path.",
    "Directory does not exists!  Create directory?", "Error creating directory!", "Overwrite existing export file ",
    "Exporting project:", "Project %s exported!", "Project %s exported as %s!",
    "Database Exported successfully. Note: Do not import this exported file into a TOLC version \r\nolder than the one currently in use or new features may not function properly.",
    "Import Project", "&Import from", "Select Project for Import", "Please select import file",
    "Project \"%s\" aleady exists.\n\rDo you want to overwrite the existing project?", "Rename project? ",
    "Importing project:", "%s imported", "Error: Unable to import %s",
    "You are attempting to import a database created with a newer version of the TOLC than the one currently in use. \r\nEither update your TOLC or select a compatible database and try again.",
    "The TOLC could not verify if the selected database file is exported from a newer TOLC version. \r\nIf the database file was created using a TOLC version that is newer than the version you are \r\ncurrently using, there may be incompatibility issues. \r\n\r\nDo you still wish to import the database file?",
    "The file %s is not a readable project archive.", "The archive entry \"%s\" cannot be imported: %s",
    "The archive holds more entries than a project may.", "The archive unpacks to more data than a project may hold.",
    "The archive entry \"%s\" is damaged: %s", "The project files cannot be written: %s",
    "The archive %s cannot be written: %s", "The project %s holds no files to export.", "User Manager",
    "Add User Type", "Select a user type:", "Assign Projects", "Owner", "Editor", "Visitor", "&Users", "&View",
    "&Add User", "&Delete User", "&Administrator", "&Owner", "&Editor", "&Operator", "&Visitor", "Icon", "Small Icon",
    "List", "Report", "Help &Topic", "On User &Manager", "Assign Project", "Remove Project", "Remove All Projects",
    "Temporary password for this user account is %s and it will expire in 6Hrs.\r\nPlease change the password before it expires.",
    "Cannot delete last administrator", "Duplicate user name", "User name cannot be Empty.",
    "Are you sure to remove project \"%s\"?", "Are you sure to remove selected projects?", "Added User: ",
    "User Deleted: ", "Unlocked account:%s", "%s assigned to project %s", "%s unassigned from project %s",
    "%s unassigned from all projects",
    // The loop-device window.
    "Loop 1 Detectors", "Loop 1 Modules", "Loop 2 Detectors", "Loop 2 Modules", "Loop 3 Detectors",
    "Loop 3 Modules", "Loop 4 Detectors", "Loop 4 Modules", "Loop 1 Devices", "Loop 2 Devices", "Loop 3 Devices",
    "Loop 4 Devices", "Addr", "Models", "Quantity :", "Event Notifications", "C&hange Address", "&Add Device",
    "&Select All", "&Delete Selected", "Total Devices : ", "(loop %d) Number of Devices : ", "Loop %d",
    "Loop1 devices are always visible", "Loop select:", "Address :", "Please select a model first",
    "Please select the device address by click on a row", "Maximum of 10 REL modules can be added to Loop %d",
    "Need %d empty slot for this operation",
    "Deletion of single address will lead to deletion of all addresses associated with the module. Do you wish to "
    "proceed?",
    "Changing a device address will result in an unconfigured trouble on the panel.\r\nDo you want to continue?",
    "Cannot move device to an existing address",
    "Serial number entered is not matching.Enter correct input serial number.",
    "Serial Number contains bad check digit!", "Device %s at address %d will be removed from Zone %d. Continue?",
    "%s Device at address %s will be removed from ", "Zone Number %s ", "Correlation Group %s ", "Continue?",
    "Device %s Base Type will be removed from its current Correlation output. Continue?",
    "Model %s is not in the device catalogue", "Device at address %d on loop %d could not be deleted",
    "sgSelectCell ",
    // The loop map and the device mismatch lists.
    "Relay", "Total", "Line 1", "Line 2", "Actual: ", "Actual Detector: ", "Actual Module: ", "Expected: ",
    "Expected Detector: ", "Expected Module: ",
    // The relation editors and the zone editor.
    "Base Relation", "Number", "Initializing data please wait...", "Class ", "Available inputs",
    "Drag and drop available inputs to zones", "Properties/ Event notifications for zone ", "Invalid Zone Name",
    "Devices can only be part of one zone.", " at address ", " is already part of zone ",
    "Would you like to change the zone for this Device?", "No to All", "Yes to All",
    "REL device(s) can not be controlled by a User Key. Remove Zone %d from Correlation %d then try again.",
    "This device type cannot be part of a zone", "Multi-Select Event Notifications", "Panel reporting:",
    "Select All", "Inputs", "Add Input", "Remove Input", "Outputs", "Add Output", "Remove Output", "Message line 1",
    "Message line 2", "Relay / Sounders", "Show Detectors", "Show Modules", "Show Events", "Show Zones", "Group: ",
    "Description: ", "Loop: ", "Address: ", "Type: ", "Message Line 1: ", "Message Line 2: ",
    // The addressable panel's data reports and their filter dialogs.
    "All Events", "All Alarms", "All Troubles", "All Alarm Events", "All Trouble Events", "All Devices",
    "Devices >= 20% Dirty", "Devices >= 80% Dirty", "Devices in MONITOR condition", "Devices in ALARM condition",
    "Devices in SUPERVISORY condition", "Devices in TROUBLE condition", "Devices in DISABLED condition",
    "Devices in conditions other than above", "Devices in LATCHED OUTPUTS condition", "Groups in DISABLED condition",
    "Other Conditions", "Disabled Group", "Select History Filter", "Select Walk Test Filter", " History Filter Types ",
    "From Date", "Select Device Filter", " Sensitivity Filter Types ", "Select Device Status Filters",
    " Status Filter Types ", "Select ALL", "Select NONE", "All Conditions", "None of the option is selected",
    "Panel History Report", "Walk Test Report", "Panel Device Status Report",
    "Panel Device Maintenance/Sensitivity Report", "Report Filter:", "Message", "CO Life Left Months",
    "Would you like to upload new data from panel?",
    "LoopStatus History for ", "Clear",
    "Daylight Savings", "DST Adjustment", "DST Start Month", "DST End Month", "DST Start Week", "DST End Week",
    "DST Start Weekday", "DST End Weekday", "DST Start Hour", "DST End Hour", "NAC Class", "Printer", "LCD",
    "Rings to Answer", "Line 1 Cut Duration", "Line 2 Cut Duration", "CallingPartyDisconnect", "Loop Class",
    "No differences found", "Event:", "NAC Number", "Correlation IN1", "Correlation OUT", "Zone Configuration",
    "Telco Accounts", "System Event:", "Correlation IN2", "Annunciator", "Loop Number", "Alt Pre Alarm",
    "Follow Option", "SecZone", "Correlation Configuration", "Activation Count", "Delay",
    "In Suite Signal Silence", "User Key Configuration", "Option", "IP Dialer Configuration", "Dialer Number",
    "IP Account Configuration", "TOLC and Panel IP Receiver Type for this account does not match",
    "The panel read back and the configured panel must both be open", "Difference Report", "KAV TOLC Data",
    "Do you want to read data from panel?",
    // The diagnostics window's Device Faults and Device History tabs.
    "Could not find any data", "RED LED supervision Fault",
    "Are you sure you want to delete the entire device history for this panel?", "No Internal device troubles found",
    "RED LED", "Loading Device Status", "This device is operating properly",
    "This device has a trouble, double click for more details",
    "This device has a fault, double click for more details", "This device is operating properly and is active",
    "Internal device troubles detected:", "Double Click for more detail", "Refresh on device status", "Device:",
    "Model:", "Loop:", "S/N:", "Message 1:", "Message 2:", "Prod. Date:", "Current Sensitivity:", "Current % Dirty:",
    "Current Quality:", "CO Running Days:", "Device Status History", "Internal Trouble Bits",
    "Internal Trouble Bit Description", "Comments", "Update", "Quality Analysis", "Days",
    // Training mode.
    "A macro is playing already.", "Macro command %1: %2", "A macro needs a name.",
    "Are you sure to erase existing file?", "Cannot delete %1.", "No Macro File found!",
    "Sound is not available: no audio device was found.",
    "", "Record Macro", "Blink", "Steady", "Synchronous",
    "Asynchronous", "&Add Command", "&Delete Command", "E&xit", "Play", "Stop", "Begin", "Next", "Narrator",
    "Show-Me Help", "Speed", "Slow", "Fast", "Command", "New Macro", "Please enter macro name", "Existing Macro",
    "Sound File", "Please enter a message", "Training", "Cannot create the folder %1.", "Cannot copy %1: %2",
    "HLB Series Sensors",
    // The actual/expected comparison.
    "Actual vs Expected Data", "Actual", "Expected", "Accept Actual", "Select Expected",
    "Available inputs and outputs", "Event notifications ", "Activation Count", "Delay", "In Suite Signal Silence",
    "Reset Option", "In Suite Signal Silence may not work as intended when the Activation Count is greater than 1",
    "Invalid Correlation Name", "REL Pre-Release and Release devices can't be in the same correlation",
    "Correlation %d is a member of a User Key. REL devices can not be added.",
    "Drag and drop available Correlations to the selected user key", "User key", "Items", "Function:", "Unlatch",
    "Select a User Key", "Option", "Continue", "Unlatch function failed",
    "All items assigned to User Key %d will be removed. Continue?",
    "All items in User Key %d will change to function %s. Continue?",
    "One or more of the correlation groups selected have either devices with Sounder/Relay bases or configured ",
    "with any of the below events. Sounder/Relay bases and below events cannot be disabled. ",
    "Reset, Signal Silence, Drill, Common Disable, Common Trouble, Common Alarm, Common Supervisory, ",
    "and Common Monitor.", "Leaving the Option as ",
    " will not disable them. You can still select \u201CGroup\u201D to disable ", "the Correlation Group.",
    "REL device(s) can not be controlled by a User Key.Remove any REL device from Correlation %d then try again.",
    "No Panel Selected or Selected Panel is not a KAV Panel", "Rename panel from %s to %s",
    "Enable Mapping", "Class A", "Class B", "1 To 25", "101 To 125", "126 To 150", "151 To 175",
    // The dialer and releasing reports and the dialer-event export.
    "Manual", "Release1", "Release2", "Prerelease1", "Device:", "REL Report", "Releasing Report", "REL",
    "Address Range:", "Address:", "Corr. Group", "Delay", "No Rel Devices", "Export Dialer Events (CSV file)",
    "Export All System Events (CSV file)", "Please select Vorndal IP account.", "%s Dialer events exported!",
    "%s file is already in use.\r\nPlease close and try again.", "Dialer Report", "KAV Dialer Report",
    "Account ID:", "Mode:", "Receiver Type:", "This Telco Account is disabled.", "This IP Account is disabled",
    "No events configured for this account.", "Export CSV File Data", "Select IP account:", "E&xport",
    "Select Path and Filename for Dialer Events Export", "Dialer Events (*.CSV)",
    // The project tree's buttons.
    "Expand All", "Collapse All", "Expand Branch", "Collapse Branch",
    // A settings file that does not parse, that is too large, or that cannot be kept aside or read, at
    // start-up.
    "The settings file \"%1\" is damaged and cannot be read. It has been kept as \"%2\"; the program starts "
    "with the default settings.",
    "The settings file \"%1\" is larger than 4 MiB and is not read. It has been kept as \"%2\"; the program "
    "starts with the default settings.",
    "The settings file \"%1\" cannot be used, and it could not be kept aside: %2. The program starts with the "
    "default settings and leaves the file as it is; settings changed in this session are not kept.",
    "The settings file \"%1\" could not be checked: %2. The program starts with the default settings and leaves "
    "the file as it is; settings changed in this session are not kept.",
    // The diagnostics window's start and its LEDs' hints.
    "Initializing Diagnostics...", "Refresh on analog status", "Refresh on message counters",
    "Refresh on loop progress", "Refresh on mapping errors",
    // An import over the open project while a panel is connected.
    "Project \"%s\" is open and a panel is connected: disconnect before importing over it.",
    // Training mode's narrator where no voice speaks.
    "Narration is not available: no speech engine or audio device was found.",
    // A project or panel file that could not be written, told, and asked about before it is left.
    "", // a file that could not be written, before it was told as what could not be saved (below)
    "", // the question before leaving, before it named what follows (below)
    "Discard",
    // A diagnostics refresh that ended without reaching its end.
    "The refresh did not complete: the tables show the last complete refresh.",
    // The object inspector's COM port whose device is absent.
    "%1 (not present)",
    // A read's Yes: what a role that may not save keeps, and a panel file the data read could not be
    // written to.
    "The window shows the data read from the panel, for this session only: a write sends them. Nothing is "
    "written to the project.",
    "The window keeps the project's data: a write sends them. Nothing is written to the project.",
    "", // the data read that could not be saved, now told as a panel that could not be saved
    // A panel type change refused to a role that may not save.
    "Your role may not save: the panel type is not changed, and nothing is written to the project.",
    // A road's save of a panel that failed: what, the file and reason, and what happens next.
    "The panel %1 could not be saved:\n%2",
    "The window keeps the changes, and the panel's next save writes them.",
    "The difference report is not made.",
    "The export is not made.",
    "The template is not made.",
    // The question about edits that could not be saved, naming what follows it.
    "These changes could not be saved%1:\n%2\n\nSave tries again, Discard leaves them unsaved, Cancel goes "
    "back to them.",
    "before the program ends", "before %1 is shown", "before %1 opens", "before training mode starts",
    "before the project manager opens", "before the project closes", "before %1 is imported",
    // A No to a read after the window took an earlier read, for a role that may not save.
    "The window keeps the data of the earlier read from the panel, for this session only: a write sends them. "
    "Nothing is written to the project.",
    // A save that failed, in the one wording whatever road: what could not be saved, the files and
    // reasons, what happens next.
    "The project %1 could not be saved:\n%2", "The project %1 and the panel %2 could not be saved:\n%3",
    "These changes could not be saved:\n%1", "The window keeps the changes, and the next save writes them.",
    "The new version is not made.", "The changes are left unsaved.", "The report shows what was last saved.",
    "The archive holds what was last saved.",
    // The end of a conventional operation whose panel was closed before it.
    "%1 was closed before its operation ended: nothing of it went into any panel.",
    // A diagnostics refresh asked and never started.
    "The refresh did not start: the tables show the last complete refresh.",
    // A mapping read of the loop map that did not reach its end, or never started.
    "The mapping read did not complete: the map shows the last complete mapping.",
    "The mapping read did not start: the map shows the last complete mapping.",
    // The inspector over a panel whose operation runs (conventional, or an addressable read or write).
    "%1 is communicating with the panel: its values cannot be changed until the operation has ended.",
    // The overwrite question of a read whose panel is being left for another node.
    "The data were read from %1.",
};

} // namespace
// clang-format on

const QStringList &DisplayTextTable()
{
    static const QStringList table = [] {
        QStringList list;
        list.reserve(qsizetype(std::size(kDisplayTexts)));
        for (const char *text : kDisplayTexts)
            list.append(QString::fromUtf8(text));
        return list;
    }();
    return table;
}
