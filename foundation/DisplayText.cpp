// The vocabulary itself, as data. Entry numbers are positions in kDisplayTexts: see DisplayText.h
// before changing anything here.
#include "foundation/DisplayText.h"

#include <iterator>

namespace {

// UTF-8 text, one entry per element.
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
};

} // namespace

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
