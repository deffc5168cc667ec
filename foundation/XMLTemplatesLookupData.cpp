// The rows of the diagnostics lookup tables, as the panels' firmware names its conditions, and the
// routines that write them as documents. Texts stand as the panels' documentation spells them
// ("exeeded", "Announciator", "Intialization"): they are shown and translated as they are.
#include "foundation/XMLTemplatesLookups.h"
#include "foundation/XMLTemplatesText.h"

using namespace xmltemplates;

// clang-format off
namespace {

// A row carries no ID, because the writers derive it as the row's position plus one. Inserting or
// removing a row in the middle therefore renumbers every later condition and moves its Byte and
// Bit too. Append at the end, or overwrite a row in place.
struct TLoopStatusRow
{
    // Written to the document as it stands, including its case: the first row says "undef" while
    // rows 63 and 64 say "Undef", so a comparison on this text has to allow for both. The
    // transform declares this field 7 characters wide, which "Trouble" fills exactly.
    const char *StatusType;
    // 0 marks a condition that is not tied to one loop, as in ID 22, whose text names both loops.
    // The two closing rows of the older table hold -1, which reaches the document as the text
    // "-1", so a reader must accept a negative number here.
    int Loop;
    // Copied unchanged into the Description attribute. In these two tables a loop number inside
    // the text, as in "LIM 1 is incompatible...", is fixed wording and is not filled in from Loop.
    const char *Description;
};

// Below database version 18, ID 1 to 64.
constexpr TLoopStatusRow kLoopStatus[] = {
    {"undef", 0, "Undefined"}, // 1
    {"Fault", 1, "Lim Fault"}, // 2
    {"Fault", 2, "Lim Fault"}, // 3
    {"Fault", 1, "Line Fault"}, // 4
    {"Fault", 2, "Line Fault"}, // 5
    {"Fault", 1, "Map Fault"}, // 6
    {"Fault", 2, "Map Fault"}, // 7
    {"Normal", 1, "Mapping in Progress"}, // 8
    {"Normal", 2, "Mapping in Progress"}, // 9
    {"Normal", 1, "Mapping Enabled"}, // 10
    {"Normal", 2, "Mapping Enabled"}, // 11
    {"Trouble", 1, "Trouble from an unconfigured device"}, // 12
    {"Trouble", 2, "Trouble from an unconfigured device"}, // 13
    {"Fault", 1, "Line Quality Fault"}, // 14
    {"Fault", 2, "Line Quality Fault"}, // 15
    {"Normal", 1, "Line Initialization"}, // 16
    {"Normal", 2, "Line Initialization"}, // 17
    {"Trouble", 1, "Alarm from an unconfigured device"}, // 18
    {"Trouble", 2, "Alarm from an unconfigured device"}, // 19
    {"Fault", 1, "One or more device(s) is(are) set to address zero"}, // 20
    {"Fault", 2, "One or more device(s) is(are) set to address zero"}, // 21
    {"Fault", 0, "Loop 1 or Loop 2 has a device ground fault or a system ground fault"}, // 22
    {"Normal", 0, "Device reset in progress on Loop 1 or Loop 2"}, // 23
    {"Normal", 1, "Aux Reset"}, // 24
    {"Trouble", 1, "A Dirty Device has been detected"}, // 25
    {"Trouble", 2, "A Dirty Device has been detected"}, // 26
    {"Fault", 0, "Ground Fault"}, // 27
    {"Fault", 1, "Lim card is not communicating"}, // 28
    {"Fault", 2, "Lim card is not communicating"}, // 29
    {"Trouble", 1, "A Balanced Map has been detected"}, // 30
    {"Trouble", 2, "A Balanced Map has been detected"}, // 31
    {"Normal", 1, "Mapping has been suspended"}, // 32
    {"Normal", 2, "Mapping has been suspended"}, // 33
    {"Normal", 0, "The loop controller is in stand alone"}, // 34
    {"Normal", 0, "A stand alone alarm"}, // 35
    {"Fault", 1, "A device is in ground fault"}, // 36
    {"Fault", 2, "A device is in ground fault"}, // 37
    {"Normal", 1, "A line reset is in progress"}, // 38
    {"Normal", 2, "A line reset is in progress"}, // 39
    {"Normal", 1, "Device new starts are in progress"}, // 40
    {"Normal", 2, "Device new starts are in progress"}, // 41
    {"Normal", 1, "Device supervision is in progress"}, // 42
    {"Normal", 2, "Device supervision is in progress"}, // 43
    {"Normal", 1, "Sensor initialization is in progress"}, // 44
    {"Normal", 2, "Sensor initialization is in progress"}, // 45
    {"Normal", 1, "is powering Up"}, // 46
    {"Normal", 2, "is powering Up"}, // 47
    {"Normal", 1, "Device reset is in progress"}, // 48
    {"Normal", 2, "Device reset is in progress"}, // 49
    {"Normal", 1, "Actual map does not match expected map"}, // 50
    {"Normal", 2, "Actual map does not match expected map"}, // 51
    {"Fault", 1, "Maximum devices has exeeded on Loop"}, // 52
    {"Fault", 2, "Maximum devices has exeeded on Loop"}, // 53
    {"Fault", 0, "LIM 1 is incompatible with current brand of panel"}, // 54
    {"Fault", 0, "LIM 2 is incompatible with current brand of panel"}, // 55
    {"Trouble", 0, "Service Detector (Dirty Trouble or Fault on both Loops)"}, // 56
    {"Normal", 1, "Query ready comm current test in operation"}, // 57
    {"Normal", 2, "Query ready comm current test in operation"}, // 58
    {"Fault", 1, "LIM Internal fault (OP AMP monitor fault)"}, // 59
    {"Fault", 2, "LIM Internal fault (OP AMP monitor fault)"}, // 60
    {"Normal", 2, "Loop 2 Available"}, // 61
    {"Fault", 0, "CRC Table fault"}, // 62
    {"Undef", -1, "Undefined"}, // 63
    {"Undef", -1, "Undefined"}, // 64
};

// From database version 18: IDs 1 to 16, whole-panel conditions.
constexpr TLoopStatusRow kLoopStatus4LoopPanel[] = {
    {"undef", 0, "Undefined"}, // 1
    {"Fault", 0, "Internal Fault"}, // 2
    {"Fault", 0, "EEPROM Fault"}, // 3
    {"Fault", 0, "EPROM Fault"}, // 4
    {"Normal", 0, "Device reset in progress on Loops (1,2,3,4)"}, // 5
    {"Normal", 0, "Aux Reset"}, // 6
    {"Fault", 0, "CRC Table Fault"}, // 7
    {"Fault", 0, "Service Detector"}, // 8
    {"Normal", 0, "The loop controller is in standalone"}, // 9
    {"Normal", 0, "A Standalone alarm"}, // 10
    {"Normal", 0, "Announciator Fault"}, // 11
    {"Trouble", 0, "Loader Mode"}, // 12
    {"Trouble", 0, "Program Mode"}, // 13
    {"Fault", 0, "RAM Fault"}, // 14
    {"Fault", 0, "Stack Fault"}, // 15
    {"Normal", 0, "All New Starts"}, // 16
};

// IDs 17 to 168: groups of four IDs, loops 1 to 4 in ID order, or loop 0 for all four; a numbered
// description names the loop ("%1").
struct TLoopStatusGroup
{
    // ID of the loop 1 entry; loops 2 to 4 take the next three. Consecutive groups must therefore
    // start four apart: a smaller step would give two conditions the same ID, a larger one would
    // leave a gap.
    int FirstID;
    // Shared by the four entries of the group, so a condition whose type differed between loops
    // could not be written as one group.
    const char *StatusType;
    // Holds "%1" exactly where Numbered is true. A "%1" in a group that is not numbered would
    // reach the document literally.
    const char *Description;
    // When true, the Loop attribute is 0 for the four IDs instead of 1 to 4. It does not touch the
    // description, which Numbered controls separately.
    bool PanelWide;
    // When true, the loop number replaces "%1" in the description. It is independent of PanelWide:
    // group 109 sets both, so ID 110 reads "LIM 2 is incompatible..." with Loop 0, while group 121
    // sets only this one, so ID 122 reads "Loop 2 Available" with Loop 2.
    bool Numbered;
};

// The 38 groups run from 17 to 165 in steps of four, so the last one ends at ID 168. Two
// neighbouring groups share a byte: IDs 17 to 20 are bits 7 to 4 of byte 2, IDs 21 to 24 its bits
// 3 to 0. In the groups that are panel-wide but not numbered, such as 137, the four entries differ
// only in ID and Bit: IDs 137 to 140 are bits 7 to 4 of byte 17. The "Spare" groups keep their IDs
// occupied and are written like the others.
constexpr TLoopStatusGroup kLoopStatus4LoopGroups[] = {
    {17, "Fault", "Lim Fault", false, false},
    {21, "Fault", "Line Fault", false, false},
    {25, "Fault", "Map Fault", false, false},
    {29, "Normal", "Mapping in Progress", false, false},
    {33, "Normal", "Mapping Enabled", false, false},
    {37, "Trouble", "Trouble from an unconfigured device", false, false},
    {41, "Fault", "Line Quality Fault", false, false},
    {45, "Normal", "Line Initialization", false, false},
    {49, "Trouble", "Alarm from an unconfigured device", false, false},
    {53, "Fault", "One or more device(s) is(are) set to address zero", false, false},
    {57, "Trouble", "A Dirty Device has been detected", false, false},
    {61, "Fault", "Lim card is not communicating", false, false},
    {65, "Trouble", "A Balanced Map has been detected", false, false},
    {69, "Normal", "Mapping has been suspended", false, false},
    {73, "Trouble", "A device is in ground fault", false, false},
    {77, "Normal", "A line reset is in progress", false, false},
    {81, "Normal", "Device new starts are in progress", false, false},
    {85, "Normal", "Device supervision is in progress", false, false},
    {89, "Normal", "Sensor initialization is in progress", false, false},
    {93, "Normal", "is powering Up", false, false},
    {97, "Normal", "Device reset in progress", false, false},
    {101, "Normal", "Actual map does not match expected map", false, false},
    {105, "Fault", "Maximum devices has exeeded on Loop", false, false},
    {109, "Fault", "LIM %1 is incompatible with current brand of panel", true, true},
    {113, "Normal", "Query ready comm current test in operation", false, false},
    {117, "Fault", "LIM Internal fault (OP AMP monitor fault)", false, false},
    {121, "Normal", "Loop %1 Available", false, true},
    {125, "Normal", "Device Configuration required", false, false},
    {129, "Normal", "Infm Bypass", false, false},
    {133, "Fault", "Lim Fault", false, false},
    {137, "Fault", "Loops (1,2,3,4) has a device ground fault or a System Ground Fault", true, false},
    {141, "Fault", "Lim Startup Fault", false, false},
    {145, "Trouble", "Lim Smoke Power", false, false},
    {149, "Fault", "System Ground Fault", true, false},
    {153, "Trouble", "Spare", false, false},
    {157, "Fault", "Spare", false, false},
    {161, "Trouble", "Spare", false, false},
    {165, "Fault", "Spare", false, false},
};

// ID 1 to 24.
constexpr const char *kSystemStatus[] = {
    "AC Brownout Active", "ground fault", "charger trouble 'charger\ttroub'", "A.C. loss",
    "battery placement troub 'batt missing'", "battery trouble 'battery bad'",
    "aux power overcurrent 'AUX   Power troub'", "Not Used", "Not Used", "Not Used", "Not Used", "Not Used",
    "Not Used", "Not Used", "Not Used", "Internal Comm Fail 'intcomm fail'", "WALK TEST MODE activated",
    "DRILL MODE activated", "RESET MODE activated", "SIGNAL SILENCE activated", "TROUBLE SILENCE activated",
    "ALARM SILENCE activated", "Not Used", "Not Used",
};

// Unlike the loop and system status tables, each row states its own number, so the position in the
// table decides only the order in the document.
struct TMappingErrorRow
{
    // Written as the Value attribute without any check, so keeping the numbers unique is up to the
    // table. They run from 0, which stands for no error, to 23.
    int Value;
    // Short name of the error, written next to the long text. It is output only; no code here
    // looks a row up by it.
    const char *MapError;
    // Several errors share a wording, as 1 and 2 do, so the description alone does not identify an
    // error; Value or MapError does.
    const char *Description;
    const char *Data1; // null: the row has no Data1 attribute
    // Must not be used like Data1 to suppress the attribute: Data2 is written for every row, and
    // an empty text gives an empty attribute. The longest text here has 51 characters, the width
    // the transform declares for the field.
    const char *Data2;
};

// Data1 has three cases here. Error 1 describes its value, error 0 has an empty text and gets an
// empty attribute, and error 19 holds nullptr and gets no Data1 attribute at all. Replacing that
// nullptr with "" would change the document. Only error 19 and error 20 describe a Data2 value.
constexpr TMappingErrorRow kMappingErrors[] = {
    {0, "NO ERROR", "No mapping error was detected.", "", ""},
    {1, "MAP CMD FAILURE", "The actual mapping command failed, the device did not draw current, or it was not possible to obtain stable mapping data from the loop.", "Short Address of the device being mapped", ""},
    {2, "UNMAPPED CMD FAILURE", "The actual mapping command failed, the device did not draw current, or it was not possible to obtain stable mapping data from the loop.", "Short Address of the device being mapped", ""},
    {3, "PROCESS CHAIN ERROR 1", "Unable to properly build a chain of devices from the loop controller. This would indicate that one or more devices are not operating consistently on the line.", "Short Address of the device we are processing the chain for. This is not nescessarily an EOL", ""},
    {4, "BUILD TABLES ERROR", "Map tables have not been built correctly. Read the current map and review the map against the expected map. Then write the expected map back to the panel.", "", ""},
    {5, "MAP MISMATCH", "Unable to correlate the expected map to the map obtained from the loop wiring. Read the current map and review the map against the expected map. Then write the expected map back to the panel or 'Accept' the map via the panel LCD.", "", ""},
    {6, "REASSIGNMENT ERROR", "Setting the Device Address in the device failed.", "Short Address of the device we are attempting to address", ""},
    {7, "MAP LIST LOOP ERROR", "This is a failure detected during map supervision. The map in use has invalid data. A rebuild of the map was scheduled.", "", ""},
    {8, "MAP LIST DIFF ERROR", "Mapping supervision detected a change on the loop. A rebuild of the map was scheduled.", "Short Address of the device being supervised", ""},
    {9, "MAP ADDR DIFF ERROR", "Mapping supervision detected that the Device Address or the Short Address of the Device being supervised has changed. A rebuild of the map was scheduled.", "Short Address of the device being supervised", ""},
    {10, "MAP SUPV CMD ERROR", "The actual mapping command failed, the device did not draw current, or it was not possible to obtain stable mapping data from the loop. A rebuild of the map was scheduled.", "Short Address of the device being supervised", ""},
    {11, "MAPPING ABORTED", "Mapping was aborted by an external event, such as a device restarting.", "", ""},
    {12, "MAP BAD TYPE ERROR", "Mapping supervision detected that the Device Type of the Device being supervised has changed. For example, a sensor was replaced with a module at the same location.", "", ""},
    {13, "MAP LINE FAULT ERROR", "Mapping was aborted because there is short or open on the loop wiring. An open or short on a Class A system will cause this. A short that takes the entire loop down will cause this on a Class B system.", "", ""},
    {14, "MAP INIT ERROR", "Unable to recreate current map at startup. The panel will rebuild the actual map.", "", ""},
    {15, "MAP ASSIGNMENT ERROR", "Assignment of a short address to a device failed. This could lead to duplicate short addresses and mapping failures.", "Short Address of the device that failed assignment", ""},
    {16, "MAP DISABLE ERROR", "Mapping has been configured to be disabled.", "", ""},
    {17, "MAP DUP ADDR ERROR", "Map Duplicate Address Error", "", ""},
    {18, "MAP EOL ERROR", "Greater than 125 End of Lines on the Loop.", "", ""},
    {19, "PROCESS CHAIN ERROR 2", "Unable to properly build a chain of devices from the loop controller. This is an indication that 2 devices appear to be in the same location in the chain. This would indicate that one or more devices are not operating consistently on the line.", nullptr, "Offset into the chain that we are adding the device"},
    {20, "PROCESS CHAIN ERROR 3", "Unable to properly build a chain of devices from the loop controller. This would indicate that one or more devices are not operating consistently on the line.", "Short Address of the device we are attempting to add into the chain", "Offset into the chain that we are adding the device"},
    {21, "EOL CHECK ERROR", "The response list of devices at the end of lines do not match the currently built map. This would indicate that one or more devices are not operating consistently on the line.", "", ""},
    {22, "MAP CUR CHAIN TBL ERROR", "Current Map Chain Table Error(Fatal map construction error)", "", ""},
    {23, "MAP CFG CHAIN TBL ERROR", "Configured Map Chain Table Error (Bad database map, needs replaced)", "", ""},
};

// Value 0 to 75.
constexpr const char *kMessageCounters[] = {
    "Query new Status Command", "Not Used", "Not Used", "Not Used",
    "Not Used", "Map Device", "Query End Of Line", "Query Isolator",
    "Query Status", "Pulse Visible LED", "Query Map Result", "Query Alarm Status",
    "Query PreAlarm Status", "Query Normal Status", "Query Trouble Status", "Query New Start Status",
    "Query Active Status", "Query Relay Status", "Ground Fault Check", "Query Additional Status",
    "Query Group Mask", "Module PFX", "Query Ready Comm", "Find Serial Number",
    "Find New Alarm", "Find New PreAlarm", "Find New Normal", "Find New Trouble",
    "Find New Start", "Find New Active", "Find New Active3", "Find New Normal3",
    "Get Device Info Command", "Not Used", "Not Used", "Not Used",
    "Reset Device", "Enable Device", "Disable Device", "Release Device",
    "Enable Visible LED", "Disable Visible LED", "Enable External Output", "Disable External Output",
    "Open Line Isolator", "Close Line Isolator", "Reset Device Status", "Move EEPROM to RAM",
    "Assign Short Address", "Assign Group Address", "Enter Service Mode", "Select Sensors",
    "Write Value to RAM", "Write Value to EEPROM", "Assign All Address", "Relay Control",
    "Read Software Version", "Read Device Status", "Read Sensor Values", "Read Specific Trouble",
    "Read Value From RAM", "Send Value to Visible LED", "Output Sync Pulse", "Not Used",
    "LIM Command Initiate Reset", "LIM Command Initiate Restart", "LIM Processor Status Query", "LIM Enable Loop",
    "LIM Disable Loop", "LIM Line Intialization Complete", "LIM Send a Device Message", "LIM Get a Device Reply",
    "LIM Configure Loop", "LIM Query Current Configuration", "LIM Send Signal Rate", "LIM Query Signal Status",
};

// Bit 0 to 31: type and description below database version 18, then from 18 on.
struct TStateBitRow
{
    // Type for panels below database version 18. The row's index in the table is the bit number,
    // so both versions of a bit sit side by side and a row cannot be moved for one version alone.
    const char *Type;
    // Bits without a meaning in this version still have a text, "not used", so that the document
    // lists all 32 positions.
    const char *Description;
    // Type from database version 18 on. It is stored separately because it can differ for the same
    // bit: bit 9 is a Fault in the older layout and a Trouble in this one.
    const char *Type4Loop;
    // Description from database version 18 on. The transform declares 30 characters for either
    // version's text, the exact length of "Unexpected(unconfigured) Fault", so a longer text needs
    // that width raised as well.
    const char *Description4Loop;
};

// The two layouts are shifted against each other, so decoding with the wrong version names the
// wrong condition. "Active3" moves from bit 27 to bit 4, pushing "Maintenance Alert" from 4 to 5
// and "Relay Confirmation" from 5 to 6. The run from "Open Fault" to "Configuration Fault" moves
// up by two, from bits 9 to 26 to bits 11 to 28. Bit 9 set thus means "Open Fault" below version
// 18 and "End of Life" from 18 on.
constexpr TStateBitRow kDeviceStateBits[] = {
    {"Trouble", "Alarm Verify", "Trouble", "Alarm Verify"}, // 0
    {"Fault", "Alarm", "Fault", "Alarm"}, // 1
    {"Fault", "Active", "Fault", "Active"}, // 2
    {"Trouble", "PreAlarm", "Trouble", "PreAlarm"}, // 3
    {"Trouble", "Maintenance Alert", "Fault", "Active3"}, // 4
    {"Trouble", "Relay Confirmation", "Trouble", "Maintenance Alert"}, // 5
    {"Normal", "not used", "Trouble", "Relay Confirmation"}, // 6
    {"Normal", "not used", "Trouble", "Device Generic Trouble"}, // 7
    {"Normal", "not used", "Normal", "Partition Complete"}, // 8
    {"Fault", "Open Fault", "Trouble", "End of Life"}, // 9
    {"Fault", "Ground Fault", "Normal", "Local Status"}, // 10
    {"Fault", "Communication Fault", "Fault", "Open Fault"}, // 11
    {"Fault", "Short Fault", "Fault", "Ground Fault"}, // 12
    {"Fault", "Type Fault", "Fault", "Communication Fault"}, // 13
    {"Fault", "Personality Fault", "Fault", "Short Fault"}, // 14
    {"Fault", "Unexpected(unconfigured) Fault", "Fault", "Type Fault"}, // 15
    {"Fault", "Brand (Compatibility) Fault", "Fault", "Personality Fault"}, // 16
    {"Fault", "Internal Device Fault", "Fault", "Unexpected(unconfigured) Fault"}, // 17
    {"Fault", "Test Fault", "Fault", "Brand (Compatibility) Fault"}, // 18
    {"Fault", "Invalid Address Fault", "Fault", "Internal Device Fault"}, // 19
    {"Fault", "Duplicate Address Fault", "Fault", "Test Fault"}, // 20
    {"Fault", "Riser Fault", "Fault", "Invalid Address Fault"}, // 21
    {"Fault", "Dirty Fault", "Fault", "Duplicate Address Fault"}, // 22
    {"Fault", "Base Type Fault", "Fault", "Riser Fault"}, // 23
    {"Fault", "Device Init Fault", "Fault", "Dirty Fault"}, // 24
    {"Fault", "Sensitivity Fault", "Fault", "Base Type Fault"}, // 25
    {"Fault", "Configuration Fault", "Fault", "Device Init Fault"}, // 26
    {"Fault", "Active3", "Fault", "Sensitivity Fault"}, // 27
    {"Fault", "Aux fault", "Fault", "Configuration Fault"}, // 28
    {"Fault", "DZQSPI fault", "Normal", "Interlock Feedback"}, // 29
    {"Normal", "not used", "Fault", "Aux fault"}, // 30
    {"Normal", "not used", "Normal", "Unused"}, // 31
};

// Used by both the sensor and the module table. The bit number is not stored; it is the row's
// index, and the numbers behind the rows only repeat it for the reader.
struct TTroubleBitRow
{
    // Not unique across the two tables, and a shared name may sit at another bit: "AD TIMEOUT" is
    // bit 15 for sensors and bit 2 for modules. A name therefore says which bit it is only
    // together with its table.
    const char *Name;
    // The longer explanation, written unchanged. The transform declares 255 characters for it, so
    // long notes such as those on the module's channel bits have to stay within that.
    const char *Description;
};

// Bit 0 to 31.
constexpr TTroubleBitRow kSensorTroubleBits[] = {
    {"EEPROM ERROR", "Error with EEPROM Id, EEProm not initialized."}, // 0
    {"EE TIMEOUT", "Timeout with EEPROM-WRITE."}, // 1
    {"TYPE ERROR", "In EEPROM data, non-existent device type."}, // 2
    {"VERIFY ERROR", "Double failure by EEPROM WRITE Verify."}, // 3
    {"AMBIENT LIGHT TOO HIGH", "Ambient light 4x in a row too high."}, // 4
    {"OPTICAL QUIESCENT(8 filter) TOO HIGH", "Max. quiescent value threshold Optical sensor exceed  - dirtied."}, // 5
    {"OPTICAL QUIESCENT (8 filter) TOO LOW", "Min. quiescent value threshold Optical sensor not met - dirtied."}, // 6
    {"OPTICAL VALUE TOO HIGH", "Filtered Optical Test value too big."}, // 7
    {"OPTICAL VALUE TOO LOW", "Filtered Optical Test value too small."}, // 8
    {"ION SLOPE TOO STEEP", "Ion chamber test value slope was 2x too steep."}, // 9
    {"ION QUIESCENT(filter 8) TOO HIGH", "Max. quiescent value threshold Ion sensor exceed  - dirtied."}, // 10
    {"ION QUIESCENT(filter 8) TOO LOW", "Min. quiescent value threshold Ion sensor not met - dirtied."}, // 11
    {"ION VALUE TOO LOW", "Filtered Ion Test value too small."}, // 12
    {"THERMAL VALUE TOO HIGH", "Filtered Thermal Test value too big."}, // 13
    {"THERMAL VALUE TOO LOW", "Filtered Thermal Test value too small."}, // 14
    {"AD TIMEOUT", "A/D converter defect - no conversion end."}, // 15
    {"AMP VALUE TOO SMALL", "Amplitude 1. test value during ESK test too small."}, // 16
    {"AMP DECAY TOO HIGH", "Amplitude decay 2. test value during ESK too fast."}, // 17
    {"AMP DECAY TOO LOW", "Amplitude decay 2. test value during ESK too slow."}, // 18
    {"VECTOR TOO BIG", "Static value for vector measurement too big."}, // 19
    {"VECTOR TOO SMALL", "Static value for vector measurement too small."}, // 20
    {"RELAY BASE SHORT", "Short circuit on relay base."}, // 21
    {"RELAY TOGGLE FAULT", "External of isolator relay does not switch."}, // 22
    {"RELAY TOGGLED", "External or isolator relay is toggled."}, // 23
    {"EXTERNAL D LINE SHORT", "Short circuit on external D line."}, // 24
    {"EXTERNAL D LINE OPEN", "Open circuit on external D line."}, // 25
    {"LIGHT MEASUREMENT ERROR", "Error with transmitted light measurment."}, // 26
    {"LINE SHORT", "Device has switched to a short circuit with the closing of the isolator relay."}, // 27
    {"CO CHECKSUM FAILURE", "CO not calibrated"}, // 28
    {"CO END OF LIFE", "CO end of life"}, // 29
    {"CO SENSOR FAILURE", "CO sensor failure"}, // 30
    {"CO UART FAILURE", "CO communication (UART) failure"}, // 31
};

// Bits without a specific name still have a row ("BIT 10" to "BIT 15" and others), which keeps
// each later row at its own index. Exactly 32 rows are needed, since TroubleBitsDocument takes a
// reference to an array of that size and any other count does not compile. Bits 16, 17 and 19
// serve either channel, so their texts explain how to read them when the bits come from the second
// channel.
constexpr TTroubleBitRow kModuleTroubleBits[] = {
    {"EEPROM ERROR", "Error with EEProm Id, EEProm notinitialized. On older versions of the module firmware, this fault will latch the AD."}, // 0
    {"EE TIMEOUT", "Timeout with EEPROM-WRITE. On older versions of the module firmware, this fault will latch the AD."}, // 1
    {"AD TIMEOUT", "Timeout during A/D conversion. On older versions of the module firmware, this fault will latch the AD."}, // 2
    {"VERIFY ERROR", "Double failure by EEPROM WRITE Verify. On older versions of the module firmware, this fault will latch the AD."}, // 3
    {"LINE MONITOR TROUBLE", "Measured voltage on the communications line monitor input circuit was outside the normal range."}, // 4
    {"CLASS A TROUBLE", "Class A trouble"}, // 5
    {"THIRDWIRE TROUBLE", "Voltage Level trouble on third wire, for 2-wire smoke personality."}, // 6
    {"MEMORY FAIL", "RAM Test Failure"}, // 7
    {"VECTOR TOO BIG", "Static value for vector measurement too big."}, // 8
    {"VECTOR TOO SMALL", "Static value for vector measurement too small."}, // 9
    {"BIT 10", "BIT 10 Module Trouble"}, // 10
    {"BIT 11", "BIT 11 Module Trouble"}, // 11
    {"BIT 12", "BIT 12 Module Trouble"}, // 12
    {"BIT 13", "BIT 13 Module Trouble"}, // 13
    {"BIT 14", "BIT 14 Module Trouble"}, // 14
    {"BIT 15", "BIT 15 Module Trouble"}, // 15
    {"CH 1/CH2 OPEN CIRCUIT", "Open circuit on Channel 1. If bits are from the 2nd channel of a two channel device, than this is a Channel 2 open circuit fault."}, // 16
    {"CH 1/CH2 SHORT CIRCUIT", "Short circuit on Channel 1. If bits are from the 2nd channel of a two channel device, than this is a Channel 2 short circuit fault."}, // 17
    {"CH 1 RELAY TROUBLE", "Channel 1/alarm relay has toggled from its active state."}, // 18
    {"CH 1/CH2 GROUND FAULT", "Channel 1 has a ground fault. If bits are from the 2nd channel of a two channel device, than this is a Channel 2 ground fault."}, // 19
    {"BIT 20", "BIT 20 Module Trouble"}, // 20
    {"BIT 21", "BIT 21 Module Trouble"}, // 21
    {"BIT 22", "BIT 22 Module Trouble"}, // 22
    {"BIT 23", "BIT 23 Module Trouble"}, // 23
    {"DZQ SPI FAULT", "DZQ Internal Trouble"}, // 24
    {"DZQ AUX POWER FAILURE", "DZQ Aux Power Failure"}, // 25
    {"BIT 26", "BIT 26 Module Trouble"}, // 26
    {"BIT 27", "BIT 27 Module Trouble"}, // 27
    {"BIT 28", "BIT 28 Module Trouble"}, // 28
    {"BIT 29", "BIT 29 Module Trouble"}, // 29
    {"BIT 30", "BIT 30 Module Trouble"}, // 30
    {"Fatal Fault", "BIT 31 Fatal Module Fault"}, // 31
};

} // namespace
// clang-format on

namespace {

// Turns table text into a QString at run time; QStringLiteral cannot do this because it accepts
// only literals. Nothing is translated or escaped here.
QString Text(const char *text)
{
    return QString::fromUtf8(text);
}

// QString::number writes plain decimal digits without group separators whatever the locale, so the
// numbers in the documents look the same on every machine. A negative value keeps its sign: -1
// becomes "-1".
QString Number(int value)
{
    return QString::number(value);
}

// Declaration, root, one item line per row (indented two blanks), end tag.
QString LookupDocument(const char *root, const char *item, const QList<TAttrList> &rows)
{
    // The root has no attributes, so its start tag is built by hand from the name alone. With no
    // rows the result is still a complete document, with the end tag directly after the start tag.
    QStringList lines{XmlDeclaration, QStringLiteral("<%1>").arg(Text(root))};
    // The attributes appear in the order in which the caller put them in the row, and the rows in
    // list order; nothing is sorted here.
    for (const TAttrList &row : rows)
        lines << QStringLiteral("  ") + XmlElement(Text(item), row, true);
    // Uses the same name as the start tag above; the two must match or the document is not
    // well-formed.
    lines << QStringLiteral("</%1>").arg(Text(root));
    return JoinLines(lines);
}

// Byte and bit of a condition ID: ID 1 is bit 7 of byte 0, ID 8 bit 0 of byte 0, ID 9 bit 7 of byte 1.
TAttrList ByteAndBit(int id)
{
    // Subtracting one first makes the ID count from zero, so the division gives the byte and the
    // remainder the distance from its highest bit. ID 22 gives 21 / 8 = 2 and 7 - 21 % 8 = 2, so
    // byte 2, bit 2; ID 64 gives byte 7, bit 0. IDs must start at 1: for 0, C++ rounds -1 / 8 to 0
    // and leaves a remainder of -1, which would give the impossible bit 8.
    return {{QStringLiteral("Byte"), Number((id - 1) / 8)}, {QStringLiteral("Bit"), Number(7 - (id - 1) % 8)}};
}

// Builds one item for either loop status document, so both carry the same attributes in the same
// order. The description comes in as a finished QString, unlike the status type, because the
// 4-loop writer may already have put a loop number into it.
TAttrList LoopStatusRow(int id, const char *statusType, int loop, const QString &description)
{
    // ID and StatusType come first, then Byte and Bit, then Loop and Description, the same order
    // as the field list of the matching transform.
    TAttrList row{{QStringLiteral("ID"), Number(id)}, {QStringLiteral("StatusType"), Text(statusType)}};
    // Appending a list adds its elements one by one, so Byte and Bit become two ordinary
    // attributes of the row.
    row << ByteAndBit(id);
    // Loop is written even when it is 0 or -1, so a reader finds the attribute on each item and
    // has to interpret these values itself.
    row << TAttrList{{QStringLiteral("Loop"), Number(loop)}, {QStringLiteral("Description"), description}};
    return row;
}

// Both loop status versions use the same root and item names, which lets the single LoopStatus
// transform read either. Renaming them here means renaming them in that transform too.
QString LoopStatusDocument(const QList<TAttrList> &rows)
{
    return LookupDocument("LoopStatus_Lookup", "LoopStatus_LookupItem", rows);
}

// The state-bit table in one of its two versions.
QString DeviceStateBitsDocument(bool fourLoop)
{
    // Both versions are produced by one loop that differs only in the columns it reads, so their
    // bit positions and attributes cannot drift apart.
    QList<TAttrList> rows;
    // std::size returns an unsigned type; the cast keeps the comparison with the signed counter
    // free of mixed signs.
    for (int bit = 0; bit < int(std::size(kDeviceStateBits)); ++bit) {
        // A reference, so the four pointers of the row are not copied.
        const TStateBitRow &r = kDeviceStateBits[bit];
        // Type and Description must be chosen by the same flag. For bit 4, false gives "Trouble"
        // with "Maintenance Alert" and true gives "Fault" with "Active3"; mixing the columns would
        // pair a text with the type of another condition.
        rows << TAttrList{{QStringLiteral("BitPosition"), Number(bit)},
                          {QStringLiteral("Type"), Text(fourLoop ? r.Type4Loop : r.Type)},
                          {QStringLiteral("Description"), Text(fourLoop ? r.Description4Loop : r.Description)}};
    }
    // The root and item names do not tell the version, so the caller has to pick the function that
    // suits the panel's database version.
    return LookupDocument("DeviceStateBits_Lookup", "DeviceStateBits_LookupItem", rows);
}

// A trouble-bit table, byte by byte, each byte from its highest bit down: 7..0, 15..8, 23..16, 31..24.
QString TroubleBitsDocument(const char *root, const char *item, const TTroubleBitRow (&bits)[32])
{
    // The array parameter keeps its size in the type, so a table with fewer or more than 32 rows
    // is rejected at compile time and the indexes below need no check.
    QList<TAttrList> rows;
    // For byte 1 the inner loop runs from 15 down to 8, and for byte 3 from 31 down to 24, the
    // last index of the table. The bit number serves both as index and as BitPosition, so changing
    // the order of the loops would reorder the items but not mislabel them.
    for (int byte = 0; byte < 4; ++byte)
        for (int bit = byte * 8 + 7; bit >= byte * 8; --bit)
            rows << TAttrList{{QStringLiteral("BitPosition"), Number(bit)},
                              {QStringLiteral("Name"), Text(bits[bit].Name)},
                              {QStringLiteral("Description"), Text(bits[bit].Description)}};
    // The names are parameters because the sensor and module documents have the same attributes
    // and differ only in root, item and table.
    return LookupDocument(root, item, rows);
}

} // namespace

// Writes the 64 conditions for panels below database version 18, filling bytes 0 to 7 completely.
// The ID comes from the table position: index 1 becomes ID 2, which is byte 0, bit 6, "Lim Fault"
// on loop 1.
QString GetLoopStatusLookupXML()
{
    QList<TAttrList> rows;
    // The index counts from zero while IDs count from one, hence the + 1; without it ByteAndBit
    // would receive 0 for the first row.
    for (int i = 0; i < int(std::size(kLoopStatus)); ++i)
        rows << LoopStatusRow(i + 1, kLoopStatus[i].StatusType, kLoopStatus[i].Loop,
                              Text(kLoopStatus[i].Description));
    return LoopStatusDocument(rows);
}

// Writes the 168 conditions used from database version 18 on, from two tables in turn: the single
// panel conditions first, then the groups expanded to four entries each. The items come out in
// rising ID order only because the tables are written in this sequence and the groups are sorted
// by FirstID.
QString GetLoopStatus4LoopLookupXML()
{
    QList<TAttrList> rows;
    // IDs 1 to 16 fill bytes 0 and 1, so the first group starts cleanly at byte 2, bit 7. Another
    // row in the panel table would get ID 17 and collide with that group.
    for (int i = 0; i < int(std::size(kLoopStatus4LoopPanel)); ++i) {
        const TLoopStatusRow &r = kLoopStatus4LoopPanel[i];
        rows << LoopStatusRow(i + 1, r.StatusType, r.Loop, Text(r.Description));
    }
    // One group gives four items. The loop counter starts at 1 because it is also the number shown
    // to the user, which is why the ID below subtracts one.
    for (const TLoopStatusGroup &g : kLoopStatus4LoopGroups)
        for (int loop = 1; loop <= 4; ++loop) {
            // The number is filled in only where the text has a "%1"; calling arg() on a text
            // without a place marker would change nothing but log a Qt warning for each such
            // entry.
            const QString description = g.Numbered ? Text(g.Description).arg(loop) : Text(g.Description);
            // For the group starting at 17, loop 3 gives ID 19, which is byte 2, bit 5. A
            // panel-wide group still gets four separate IDs; only its Loop attribute is forced to
            // 0.
            rows << LoopStatusRow(g.FirstID + loop - 1, g.StatusType, g.PanelWide ? 0 : loop, description);
        }
    return LoopStatusDocument(rows);
}

// The 24 conditions cover bytes 0 to 2, with the ID again taken from the position. "WALK TEST MODE
// activated" is the 17th text, so it becomes ID 17, byte 2, bit 7. "Not Used" entries are written
// too and must stay in the table, as they hold the later texts at their bits.
QString GetSystemStatusLookupXML()
{
    QList<TAttrList> rows;
    for (int i = 0; i < int(std::size(kSystemStatus)); ++i) {
        // These items have neither StatusType nor Loop, so the row is put together here instead of
        // by LoopStatusRow, with the same rule for Byte and Bit.
        TAttrList row{{QStringLiteral("ID"), Number(i + 1)}};
        row << ByteAndBit(i + 1);
        row << TAttrList{{QStringLiteral("Description"), Text(kSystemStatus[i])}};
        rows << row;
    }
    return LookupDocument("SystemStatus_Lookup", "SystemStatus_LookupItem", rows);
}

// Writes one item per mapping error. The items do not all have the same attributes, since Data1
// can be missing, so a reader must not rely on attribute positions.
QString GetMappingErrorsLookupXML()
{
    QList<TAttrList> rows;
    for (const TMappingErrorRow &r : kMappingErrors) {
        // Value comes from the row itself and not from a counter, so gaps in the numbering would
        // be possible without disturbing other errors.
        TAttrList row{{QStringLiteral("Value"), Number(r.Value)},
                      {QStringLiteral("MapError"), Text(r.MapError)},
                      {QStringLiteral("Description"), Text(r.Description)}};
        // Tests the pointer, not the text: "" passes and gives an empty Data1 attribute, while
        // null skips it. The test also has to come before Data2 is appended, to keep Data1 in its
        // place in front of it.
        if (r.Data1)
            row << QPair<QString, QString>(QStringLiteral("Data1"), Text(r.Data1));
        row << TAttrList{{QStringLiteral("Data2"), Text(r.Data2)},
                         {QStringLiteral("Sol"), QStringLiteral("TODO")}};
        rows << row;
    }
    return LookupDocument("MappingError_Lookup", "MappingError_LookupItem", rows);
}

// Here the value is the index itself, counting from 0, without the + 1 of the status tables: index
// 5 is "Map Device" and index 64 "LIM Command Initiate Reset". The "Not Used" entries hold the
// values in between and cannot be dropped.
QString GetMessageCountersLookupXML()
{
    QList<TAttrList> rows;
    // DisplayMsg is written empty on each item, so the attribute exists for the field of that name
    // in the transform, while the text itself goes into Msg.
    for (int i = 0; i < int(std::size(kMessageCounters)); ++i)
        rows << TAttrList{{QStringLiteral("Value"), Number(i)},
                          {QStringLiteral("DisplayMsg"), QString()},
                          {QStringLiteral("Msg"), Text(kMessageCounters[i])}};
    // The lower-case "lookup" in these names differs from the other documents. XML names are
    // case-sensitive and the matching transform spells them the same way, so they can only be
    // changed together.
    return LookupDocument("MessageCounters_lookup", "MessageCounters_lookupItem", rows);
}

// For panels below database version 18. On a newer panel these texts would be wrong from bit 4 on.
QString GetDeviceStateBitsLookupXML()
{
    return DeviceStateBitsDocument(false);
}

// For panels from database version 18 on. It has the same root, item and attributes as the older
// document, so one transform serves both.
QString GetDeviceStateBits4LoopLookupXML()
{
    return DeviceStateBitsDocument(true);
}

// Bits reported by a sensor must be read with this document and not the module one: bit 4 is
// "AMBIENT LIGHT TOO HIGH" here and "LINE MONITOR TROUBLE" there.
QString GetInternalSensorTroubleBitsLookupXML()
{
    return TroubleBitsDocument("InternalSensorTroubleBits_Lookup", "InternalSensorTroubleBits_LookupItem",
                               kSensorTroubleBits);
}

// Has the same shape as the sensor document but its own root and item names, so each of the two
// needs its own transform.
QString GetInternalModuleTroubleBitsLookupXML()
{
    return TroubleBitsDocument("InternalModuleTroubleBits_Lookup", "InternalModuleTroubleBits_LookupItem",
                               kModuleTroubleBits);
}
