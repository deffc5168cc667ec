// The difference sections of both conventional series, in print order, and the walk that compares
// them into printed lines.
#include "reports/ReportConvDiff.h"

#include "foundation/StringResource.h"

#include <span>

namespace {

// How a row's values print.
enum : unsigned {
    kPlain = 0,
    kTr = 1,     // translated
    kFormat = 2, // the account format ("42" as "4/2")
    kNAC34 = 4,  // "NAC 3"/"NAC 4": only for panels of more than 5 IDC zones
    // Makes CompareEntry read the four fields in kCoders instead of the row's own Field, so the
    // "Coder" field name in the table is never looked up.
    kCoder = 8,  // the four coders of a PLM zone in one row
};

// Which stored dialer model a section needs before it prints; DialerHolds decides. Only the KRO
// table uses dKRO and dPLM, the PLM table being dAlways throughout.
enum class TDialer { dAlways, dKRO, dPLM };

// How a section compares.
enum : unsigned { kCaseSensitive = 0, kCaseBlind = 1, kZTolerant = 2 };

// One compared attribute. Caption is marked for translation but carried into the lines as its
// source text; Field is looked up on both sides under the same name.
struct TDiffRow
{
    const char *Caption;
    const char *Field;
    // Bits that combine: kTr | kNAC34 both translates the value and makes the row depend on the
    // number of zones.
    unsigned Shown = kPlain;
};

// One printed section, described as data so that CompareSection can treat both series alike. List
// decides where the fields of Rows are read: on the nested rows it names, or on the root row when
// it is nullptr.
struct TDiffSection
{
    const char *Heading;
    const char *List;      // the nested list of the entries; nullptr: the panel's own values
    const char *FirstHead; // the first column's head, or nullptr
    const char *EntryName; // the field naming an entry, or (panel level) a fixed name, or nullptr
    // Applies to the entry's name only, as the values follow each row's own Shown. Event names use
    // kTr, zone and account numbers kPlain.
    unsigned EntryShown;
    // Bits of the comparison rule, handed on by CompareEntry to DiffValuesDiffer for each row of
    // the section.
    unsigned Rule;
    TDialer Dialer;
    std::span<const TDiffRow> Rows;
};

// clang-format off
constexpr char kZone[] = QELT_TR_NOOP("Zone");
constexpr char kZoneNumber[] = QELT_TR_NOOP("Zone Number");
constexpr char kAccountNumber[] = QELT_TR_NOOP("Account Number");
constexpr char kEvent[] = QELT_TR_NOOP("Event");

// The order of the rows in this and the following tables is the order in which differences print.
constexpr TDiffRow kKROPanelRows[] = {
    {QELT_TR_NOOP("Display Line 1"), "LCDMessage1"}, {QELT_TR_NOOP("Display Line 2"), "LCDMessage2"},
    {QELT_TR_NOOP("Reset Inhibit"), "ResetInhibit", kTr}, {QELT_TR_NOOP("Auto Signal Silence"), "autoSignalSilenceTimer", kTr},
    {QELT_TR_NOOP("Daylight Saving"), "DST"}, {QELT_TR_NOOP("Aux Power Reset"), "auxPowerReset", kTr},
    {QELT_TR_NOOP("Market Place"), "MarketCode", kTr},
};
constexpr TDiffRow kKROIDCRows[] = {
    {QELT_TR_NOOP("Description"), "IDCName"}, {QELT_TR_NOOP("Zone Type"), "ReportType", kTr},
    {QELT_TR_NOOP("Class"), "IDCClass", kTr}, {QELT_TR_NOOP("Active Reporting"), "Act_Reporting", kTr},
    {QELT_TR_NOOP("Trouble Reporting"), "Trbl_Reporting", kTr}, {QELT_TR_NOOP("NAC 1"), "NAC1", kTr},
    {QELT_TR_NOOP("NAC 2"), "NAC2", kTr}, {QELT_TR_NOOP("NAC 3"), "NAC3", kTr | kNAC34},
    {QELT_TR_NOOP("NAC 4"), "NAC4", kTr | kNAC34},
};
constexpr TDiffRow kKRONACRows[] = {
    {QELT_TR_NOOP("Description"), "NACName"}, {QELT_TR_NOOP("Output Type"), "NACType", kTr},
    {QELT_TR_NOOP("Class"), "NACClass", kTr}, {QELT_TR_NOOP("Trouble Reporting"), "CMS_Trouble_Reporting", kTr},
    {QELT_TR_NOOP("Silenceable"), "Silenceable", kTr},
};
// Read from the root row, not from a nested list. The line cut, disconnect and dial tone fields
// end in 1 here; the PLM dialer's counterparts on the same root end in 2.
constexpr TDiffRow kKRODialerRows[] = {
    {QELT_TR_NOOP("Mode"), "Dialer_Mode", kTr}, {QELT_TR_NOOP("PhoneNumber"), "Dialer_PhoneNumber"},
    {QELT_TR_NOOP("Callback Enable"), "Dialer_CallBackRequired", kTr}, {QELT_TR_NOOP("Callback Number"), "Dialer_CallBackPhone"},
    {QELT_TR_NOOP("AC Fail Delay"), "Dialer_AC_Fail_Delay", kTr}, {QELT_TR_NOOP("Line 1 Dialing"), "Dialer_PulseDialing1", kTr},
    {QELT_TR_NOOP("Line 2 Dialing"), "Dialer_PulseDialing2", kTr}, {QELT_TR_NOOP("Swinger Shutdown"), "Dialer_SwingerShutdown", kTr},
    {QELT_TR_NOOP("Transmission Test Time"), "Dialer_SelfCheckTimeOfDay", kTr},
    {QELT_TR_NOOP("Transmission Test Frequency"), "Dialer_SelfCheckDelay", kTr},
    {QELT_TR_NOOP("Ring Type"), "Dialer_RingTypeToAnswer", kTr}, {QELT_TR_NOOP("Rings To Answer"), "Dialer_AnswerOnRingNumber", kTr},
    {QELT_TR_NOOP("Dialer Line 1 Cut Duration"), "LineCut1Duration1", kTr},
    {QELT_TR_NOOP("Dialer Line 2 Cut Duration"), "LineCut2Duration1", kTr},
    {QELT_TR_NOOP("Calling Party Disconnect"), "CallingPartyDisconnect1", kTr},
    {QELT_TR_NOOP("Dial Tone Time Out"), "DialToneTimeOut1", kTr},
};
// Shared by three sections: the "Account" and "PLMAccount" lists of the KRO series and the
// "Account" list of the PLM series. A row added here must therefore have its field in all three
// lists.
constexpr TDiffRow kAccountRows[] = {
    {QELT_TR_NOOP("Format"), "Format", kFormat}, {QELT_TR_NOOP("Account Code"), "AccountCode"},
    {QELT_TR_NOOP("Phone Number 1"), "PrimaryPhone"}, {QELT_TR_NOOP("Phone Number 2"), "SecondaryPhone"},
    {QELT_TR_NOOP("Retry Count"), "RetryCount"}, {QELT_TR_NOOP("Retry Time"), "RetryTime"},
    {QELT_TR_NOOP("Event Restore"), "EventRestore", kTr},
};
constexpr TDiffRow kKROPLMDialerRows[] = {
    {QELT_TR_NOOP("Mode"), "PLMDialer_Mode", kTr}, {QELT_TR_NOOP("PhoneNumber"), "PLMDialer_PhoneNumber"},
    {QELT_TR_NOOP("Callback Enable"), "PLMDialer_CallBackRequired", kTr},
    {QELT_TR_NOOP("Callback Number"), "PLMDialer_CallBackPhone"},
    {QELT_TR_NOOP("AC Fail Delay"), "PLMDialer_AC_Fail_Delay", kTr},
    {QELT_TR_NOOP("Line 1 Dialing"), "PLMDialer_PulseDialing1", kTr},
    {QELT_TR_NOOP("Line 2 Dialing"), "PLMDialer_PulseDialing2", kTr},
    {QELT_TR_NOOP("Swinger Shutdown"), "PLMDialer_SwingerShutdown"},
    {QELT_TR_NOOP("Transmission Test Time"), "PLMDialer_SelfCheckTimeOfDay"},
    {QELT_TR_NOOP("Transmission Test Frequency"), "PLMDialer_SelfCheckDelay"},
    {QELT_TR_NOOP("Ring Type"), "PLMDialer_RingTypeToAnswer"}, {QELT_TR_NOOP("Rings To Answer"), "PLMDialer_AnswerOnRingNumber"},
    {QELT_TR_NOOP("Dialer Line 1 Cut Duration"), "LineCut1Duration2"},
    {QELT_TR_NOOP("Dialer Line 2 Cut Duration"), "LineCut2Duration2"},
    {QELT_TR_NOOP("Calling Party Disconnect"), "CallingPartyDisconnect2"},
    {QELT_TR_NOOP("Dial Tone Time Out"), "DialToneTimeOut2"},
    {QELT_TR_NOOP("Test Message Frequency"), "TestMessageFrequency"},
    {QELT_TR_NOOP("Account 1 Restore"), "Account1Restore", kTr}, {QELT_TR_NOOP("Account 2 Restore"), "Account2Restore", kTr},
    {QELT_TR_NOOP("Ground Fault"), "GroundFault", kTr}, {QELT_TR_NOOP("Blind Call Dial"), "BlindCallDial", kTr},
};
constexpr TDiffRow kKRODaylightRows[] = {
    {QELT_TR_NOOP("Adjustment"), "DSTAdjustment"}, {QELT_TR_NOOP("Start Month"), "DSTStartMonth", kTr},
    {QELT_TR_NOOP("End Month"), "DSTEndMonth", kTr}, {QELT_TR_NOOP("Start Week"), "DSTStartWeek", kTr},
    {QELT_TR_NOOP("End Week"), "DSTEndWeek", kTr}, {QELT_TR_NOOP("Start Weekday"), "DSTStartDay", kTr},
    {QELT_TR_NOOP("End Weekday"), "DSTEndDay", kTr}, {QELT_TR_NOOP("Start Hour"), "DSTStartHour", kTr},
    {QELT_TR_NOOP("EndHour"), "DSTEndHour", kTr},
};
constexpr TDiffRow kKROSystemEventRows[] = {
    {QELT_TR_NOOP("CID"), "CID"}, {QELT_TR_NOOP("4/2 Event Digit 1"), "Event_Digit_1"},
    {QELT_TR_NOOP("4/2 Event Digit 2"), "Event_Digit_2"}, {QELT_TR_NOOP("Dialer"), "Dialer", kTr},
};
// Used for the "IDCEvent" list and also for the single NAC event, so the same field names are read
// from nested rows in one section and from the root row in the other.
constexpr TDiffRow kKROEventRows[] = {
    {QELT_TR_NOOP("CID"), "CID"}, {QELT_TR_NOOP("4/2 Event Digit 1"), "Event_Digit_1"},
    {QELT_TR_NOOP("4/2 Event Digit 2"), "Event_Digit_2"},
};
constexpr TDiffRow kKRORestoreRows[] = {
    {QELT_TR_NOOP("NAC 4/2 Restore First Digit"), "NAC_Restore_Code"},
    {QELT_TR_NOOP("IDC 4/2 Restore First Digit"), "IDC_Restore_Code"},
    {QELT_TR_NOOP("System 4/2 Restore First Digit"), "System_Restore_Code"},
};
// "Account" has to stay the last row, because kKROPLMEventRows takes the first five of these six
// by position.
constexpr TDiffRow kKROPLMSystemEventRows[] = {
    {QELT_TR_NOOP("CID"), "CID"}, {QELT_TR_NOOP("Active 4/2 Digit 1"), "Act_42_Digit_1"},
    {QELT_TR_NOOP("Active 4/2 Digit 2"), "Act_42_Digit_2"}, {QELT_TR_NOOP("Restore 4/2 Digit 1"), "Res_42_Digit_1"},
    {QELT_TR_NOOP("Restore 4/2 Digit 2"), "Res_42_Digit_2"}, {QELT_TR_NOOP("Account"), "Dialer", kTr},
};
// The system event rows without "Account": CID and the four digit rows. Inserting a row further up
// would push "Restore 4/2 Digit 2" out of this view.
constexpr auto kKROPLMEventRows = std::span(kKROPLMSystemEventRows).first(5);

constexpr unsigned kKROPanel = kCaseBlind | kZTolerant;
// kCaseSensitive is 0, so the value equals kZTolerant alone; naming it only makes the choice
// visible.
constexpr unsigned kKROEvents = kCaseSensitive | kZTolerant;
// Table order is print order. Of the 15 sections 3 always print, 6 need dKRO and 6 need dPLM, so a
// panel with a known dialer model gets 9 and any other gets 3. Headings that occur twice belong to
// different dialers or lists, and at most one of such a pair prints for a given panel.
constexpr TDiffSection kKROSections[] = {
    {QELT_TR_NOOP("Panel Configuration"), nullptr, nullptr, nullptr, kPlain, kKROPanel, TDialer::dAlways, kKROPanelRows},
    {QELT_TR_NOOP("IDC Zone Configuration"), "IDCZone", kZone, "Number", kPlain, kCaseSensitive, TDialer::dAlways, kKROIDCRows},
    {QELT_TR_NOOP("NAC Zone Configuration"), "NACZone", kZoneNumber, "Number", kPlain, kCaseSensitive, TDialer::dAlways, kKRONACRows},
    {QELT_TR_NOOP("Dialer Configuration"), nullptr, nullptr, nullptr, kPlain, kKROPanel, TDialer::dKRO, kKRODialerRows},
    {QELT_TR_NOOP("Dialer Account Configuration"), "Account", kAccountNumber, "Number", kPlain, kCaseSensitive, TDialer::dKRO, kAccountRows},
    {QELT_TR_NOOP("PLM Dialer Configuration"), nullptr, nullptr, nullptr, kPlain, kKROPanel, TDialer::dPLM, kKROPLMDialerRows},
    {QELT_TR_NOOP("Daylight Saving Time"), nullptr, nullptr, nullptr, kPlain, kKROPanel, TDialer::dPLM, kKRODaylightRows},
    {QELT_TR_NOOP("Dialer Account Configuration"), "PLMAccount", kAccountNumber, "Number", kPlain, kCaseSensitive, TDialer::dPLM, kAccountRows},
    {QELT_TR_NOOP("System Events Configuration"), "SystemEvent", kEvent, "Name", kTr, kKROEvents, TDialer::dKRO, kKROSystemEventRows},
    {QELT_TR_NOOP("IDC Events Configuration"), "IDCEvent", kEvent, "Name", kTr, kKROEvents, TDialer::dKRO, kKROEventRows},
    {QELT_TR_NOOP("NAC Events Configuration"), nullptr, kEvent, QELT_TR_NOOP("Trouble"), kTr, kKROPanel, TDialer::dKRO, kKROEventRows},
    {QELT_TR_NOOP("Restore Events Configuration"), nullptr, kEvent, QELT_TR_NOOP("Restore"), kTr, kKROPanel, TDialer::dKRO, kKRORestoreRows},
    {QELT_TR_NOOP("System Events Configuration"), "PLMSystemEvent", kEvent, "Name", kTr, kKROEvents, TDialer::dPLM, kKROPLMSystemEventRows},
    {QELT_TR_NOOP("IDC Events Configuration"), "PLMIDCEvent", kEvent, "Name", kTr, kKROEvents, TDialer::dPLM, kKROPLMEventRows},
    {QELT_TR_NOOP("NAC Events Configuration"), "PLMNACEvent", kEvent, "Name", kTr, kKROEvents, TDialer::dPLM, kKROPLMEventRows},
};

constexpr TDiffRow kPLMPanelRows[] = {
    {QELT_TR_NOOP("Display Line 1"), "LCDMessage1"}, {QELT_TR_NOOP("Display Line 2"), "LCDMessage2"},
    {QELT_TR_NOOP("Reset Inhibit"), "ResetInhibit", kTr}, {QELT_TR_NOOP("Auto Signal Silence"), "autoSignalSilenceTimer", kTr},
    {QELT_TR_NOOP("Daylight Saving"), "DST", kTr}, {QELT_TR_NOOP("Aux Power Reset"), "auxPowerReset", kTr},
    {QELT_TR_NOOP("Enable Passcode"), "EnablePasscode"}, {QELT_TR_NOOP("Panel Operating Mode"), "PanelOperatingMode", kTr},
    {QELT_TR_NOOP("AC Fail Delay"), "ACFailDelay"}, {QELT_TR_NOOP("DZW Common Mode"), "DZWCommonMode", kTr},
    {QELT_TR_NOOP("Auto NAC Silence"), "AutoNACSilence"}, {QELT_TR_NOOP("Disable Lockout"), "DisableLockOut", kTr},
    {QELT_TR_NOOP("WaterFlow Delay"), "WaterFlowDelay"}, {QELT_TR_NOOP("Market Place"), "MarketCode", kTr},
};
// Unlike the KRO zones, these sections compare case-blind, and "Class" prints untranslated.
// "Coder" stands for four fields and is handled apart from the other rows in CompareEntry.
constexpr TDiffRow kPLMIDCRows[] = {
    {QELT_TR_NOOP("Description"), "IDCName", kTr}, {QELT_TR_NOOP("Zone Type"), "ReportType", kTr},
    {QELT_TR_NOOP("Class"), "IDCClass"}, {QELT_TR_NOOP("Active Reporting"), "Act_Reporting", kTr},
    {QELT_TR_NOOP("Trouble Reporting"), "Trbl_Reporting", kTr}, {QELT_TR_NOOP("NAC 1"), "NAC1", kTr},
    {QELT_TR_NOOP("NAC 2"), "NAC2", kTr}, {QELT_TR_NOOP("NAC 3"), "NAC3", kTr | kNAC34},
    {QELT_TR_NOOP("NAC 4"), "NAC4", kTr | kNAC34}, {QELT_TR_NOOP("Matrix DZW Relay"), "MatrixDZWRelay"},
    {QELT_TR_NOOP("Service Detector Enable"), "ServiceDetectorEnable", kTr},
    {QELT_TR_NOOP("Non Latching"), "NonLatching", kTr}, {QELT_TR_NOOP("Coder"), "Coder", kCoder},
};
constexpr TDiffRow kPLMNACRows[] = {
    {QELT_TR_NOOP("Description"), "NACName", kTr}, {QELT_TR_NOOP("Output Type"), "NACType", kTr},
    {QELT_TR_NOOP("Class"), "NACClass"}, {QELT_TR_NOOP("Trouble Reporting"), "CMS_Trouble_Reporting", kTr},
    {QELT_TR_NOOP("Silenceable"), "Silenceable", kTr},
};
// The dialer's values lie on the root row under names without a prefix, so they are compared just
// like the panel's own values.
constexpr TDiffRow kPLMDialerRows[] = {
    {QELT_TR_NOOP("Mode"), "Mode", kTr}, {QELT_TR_NOOP("PhoneNumber"), "PhoneNumber"},
    {QELT_TR_NOOP("Callback Enable"), "CallBackRequired", kTr}, {QELT_TR_NOOP("Callback Number"), "CallBackPhone"},
    {QELT_TR_NOOP("AC Fail Delay"), "AC_Fail_Delay", kTr}, {QELT_TR_NOOP("Line 1 Dialing"), "PulseDialing1", kTr},
    {QELT_TR_NOOP("Line 2 Dialing"), "PulseDialing2", kTr}, {QELT_TR_NOOP("Swinger Shutdown"), "SwingerShutdown"},
    {QELT_TR_NOOP("Test Time"), "SelfCheckTimeOfDay"}, {QELT_TR_NOOP("Transmission Test Frequency"), "SelfCheckDelay"},
    {QELT_TR_NOOP("Ring Type"), "RingTypeToAnswer", kTr}, {QELT_TR_NOOP("Rings To Answer"), "AnswerOnRingNumber"},
    {QELT_TR_NOOP("Dialer Line 1 Cut Duration"), "LineCut1Duration"},
    {QELT_TR_NOOP("Dialer Line 2 Cut Duration"), "LineCut2Duration"},
    {QELT_TR_NOOP("Calling Party Disconnect"), "CallingPartyDisconnect"},
    {QELT_TR_NOOP("Dial Tone Time Out"), "DialToneTimeOut"},
    {QELT_TR_NOOP("Test Message Frequency"), "TestMessageFrequency"},
    {QELT_TR_NOOP("Account 1 Restore"), "Account1Restore", kTr}, {QELT_TR_NOOP("Account 2 Restore"), "Account2Restore", kTr},
    {QELT_TR_NOOP("Ground Fault"), "GroundFault", kTr}, {QELT_TR_NOOP("Blind Call Dial"), "BlindCallDial", kTr},
};
constexpr TDiffRow kPLMDaylightRows[] = {
    {QELT_TR_NOOP("Adjustment"), "DSTAdjustment"}, {QELT_TR_NOOP("Start Month"), "DSTStartMonth", kTr},
    {QELT_TR_NOOP("End Month"), "DSTEndMonth", kTr}, {QELT_TR_NOOP("Start Week"), "DSTStartWeek", kTr},
    {QELT_TR_NOOP("End Week"), "DSTEndWeek", kTr}, {QELT_TR_NOOP("Start Weekday"), "DSTStartDay", kTr},
    {QELT_TR_NOOP("End Weekday"), "DSTEndDay", kTr}, {QELT_TR_NOOP("Start Hour"), "DSTStartHour"},
    {QELT_TR_NOOP("EndHour"), "DSTEndHour"},
};
constexpr TDiffRow kPLMSystemEventRows[] = {
    {QELT_TR_NOOP("CID"), "CID"}, {QELT_TR_NOOP("Act 4/2 Digit 1"), "Act_42_Digit_1"},
    {QELT_TR_NOOP("Act 4/2 Digit 2"), "Act_42_Digit_2"}, {QELT_TR_NOOP("Res 4/2 Digit 1"), "Res_42_Digit_1"},
    {QELT_TR_NOOP("Res 4/2 Digit 2"), "Res_42_Digit_2"}, {QELT_TR_NOOP("Account"), "Dialer", kTr},
};
// Drops "Account", which must stay the sixth and last row of kPLMSystemEventRows for this to hold.
constexpr auto kPLMEventRows = std::span(kPLMSystemEventRows).first(5);

constexpr unsigned kPLMEvents = kCaseSensitive | kZTolerant;
// All nine sections are dAlways, which they need to be: ConvDiffLines passes an empty dialer model
// for this series, and dKRO or dPLM would never hold.
constexpr TDiffSection kPLMSections[] = {
    {QELT_TR_NOOP("Panel Configuration"), nullptr, nullptr, nullptr, kPlain, kCaseSensitive, TDialer::dAlways, kPLMPanelRows},
    {QELT_TR_NOOP("IDC Zone Configuration"), "IDCZone", kZone, "Number", kPlain, kCaseBlind, TDialer::dAlways, kPLMIDCRows},
    {QELT_TR_NOOP("NAC Zone Configuration"), "NACZone", kZoneNumber, "Number", kPlain, kCaseBlind, TDialer::dAlways, kPLMNACRows},
    {QELT_TR_NOOP("Dialer Configuration"), nullptr, nullptr, nullptr, kPlain, kCaseSensitive, TDialer::dAlways, kPLMDialerRows},
    {QELT_TR_NOOP("Daylight Saving Time"), nullptr, nullptr, nullptr, kPlain, kCaseSensitive, TDialer::dAlways, kPLMDaylightRows},
    {QELT_TR_NOOP("Dialer Account Configuration"), "Account", kAccountNumber, "Number", kPlain, kCaseBlind, TDialer::dAlways, kAccountRows},
    {QELT_TR_NOOP("System Events Configuration"), "SystemEvent", kEvent, "Name", kTr, kPLMEvents, TDialer::dAlways, kPLMSystemEventRows},
    {QELT_TR_NOOP("IDC Events Configuration"), "IDCEvent", kEvent, "Name", kTr, kPLMEvents, TDialer::dAlways, kPLMEventRows},
    {QELT_TR_NOOP("NAC Events Configuration"), "NACEvent", kEvent, "Name", kTr, kPLMEvents, TDialer::dAlways, kPLMEventRows},
};
// clang-format on

constexpr const char *kCoders[] = {"Coder1", "Coder2", "Coder3", "Coder4"};
// The limit itself still hides the rows: with 5 zones "NAC 3" and "NAC 4" are skipped, with 6 they
// are compared.
constexpr int kMaxZonesWithoutNAC34 = 5;

// Works on the ASCII letters alone, so the result depends on neither locale nor Unicode case
// rules: "Nac é" becomes "NAC é", and "é" and "É" remain different in a case-blind section.
QString Upper(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return out;
}

// One side of a comparison: a row of a data set, or none (an entry that side lacks).
struct TSide
{
    // Not owned. Value reads whichever row the set stands on, so the set must be positioned before
    // a comparison.
    TClientDataSet *Set = nullptr;
    // A missing side yields an empty text for each field. Against it a blank field of the other
    // side does not differ, and only fields that hold something print.
    QString Value(const char *field) const { return Set ? Set->AsString(QString::fromLatin1(field)) : QString(); }
};

// Collects the printed lines into one in-memory table. The constructor lays down the fields, Add
// appends a row, and Take ends the collecting by handing the table over.
class TLines
{
public:
    TLines()
    {
        auto defs = std::make_shared<TFieldDefList>();
        // The order must match the values Add pushes, since a row is filled by position and not by
        // field name.
        for (const char *name : {"Kind", "Caption", "First", "Panel", "Utility", "Shown"})
            defs->push_back({QString::fromLatin1(name), TFieldType::ftString, 100, nullptr});
        fTable->Defs = std::move(defs);
    }
    // Arguments left out become empty texts, so each row has all six values whatever its kind.
    void Add(const char *kind, const QString &caption = {}, const QString &first = {}, const QString &panel = {},
             const QString &utility = {}, const QString &shown = {})
    {
        fTable->Rows.push_back({QString::fromLatin1(kind), caption, first, panel, utility, shown});
    }
    // Moves the pointer out and leaves fTable null, so it must be the last call; a later Add would
    // dereference null.
    std::shared_ptr<TDataTable> Take() { return std::move(fTable); }

private:
    std::shared_ptr<TDataTable> fTable = std::make_shared<TDataTable>();
};

// Turns the row's bits into the text of the "Shown" field. kTr is tested first and wins over
// kFormat; kNAC34 and kCoder leave no trace, so kTr | kNAC34 still gives "tr".
QString ShownOf(unsigned shown)
{
    if (shown & kTr)
        return QStringLiteral("tr");
    if (shown & kFormat)
        return QStringLiteral("42");
    return {};
}

// The rows of one entry (or of the panel level) that differ, then "There are no differences" when
// none does, then the rule.
void CompareEntry(const TDiffSection &section, const TSide &panel, const TSide &utility, bool paired,
                  int panelIDCZones, TLines &lines)
{
    const bool caseBlind = section.Rule & kCaseBlind;
    // Dropping the tolerance matters when the panel side lacks the entry: a utility value of "Z"
    // then still prints against an empty panel value. With the utility side missing its value is
    // empty and could not match "Z" anyway.
    const bool zTolerant = paired && (section.Rule & kZTolerant);
    bool any = false;
    for (const TDiffRow &row : section.Rows) {
        // A skipped row does not set any, so a zone that differs only in "NAC 3" on a panel with 4
        // zones reports no differences.
        if ((row.Shown & kNAC34) && panelIDCZones <= kMaxZonesWithoutNAC34)
            continue;
        const QString caption = QString::fromUtf8(row.Caption);
        if (row.Shown & kCoder) {
            QStringList p, u;
            bool differs = false;
            // Runs through all four coders even after a difference is found, because both joined
            // texts need every value: 1, 2, 3, 4 against 1, 2, 3, 5 prints as "1  2  3  4" and "1
            // 2  3  5".
            for (const char *coder : kCoders) {
                p << panel.Value(coder);
                u << utility.Value(coder);
                differs = differs || DiffValuesDiffer(p.last(), u.last(), caseBlind, zTolerant);
            }
            if (differs)
                lines.Add(ConvDiffLine::Row, caption, {}, p.join(QStringLiteral("  ")),
                          u.join(QStringLiteral("  ")));
            any = any || differs;
            continue;
        }
        const QString p = panel.Value(row.Field);
        const QString u = utility.Value(row.Field);
        if (!DiffValuesDiffer(p, u, caseBlind, zTolerant))
            continue;
        // The values go out as stored. Trimming and upper-casing happen on copies inside
        // DiffValuesDiffer and never reach the printed line.
        lines.Add(ConvDiffLine::Row, caption, {}, p, u, ShownOf(row.Shown));
        any = true;
    }
    if (!any)
        lines.Add(ConvDiffLine::None, QStringLiteral(QELT_TR_NOOP("There are no differences")));
    // Added whether or not something differed, so an entry without differences still gives three
    // lines: Entry, None, Rule.
    lines.Add(ConvDiffLine::Rule);
}

// Writes the heading, then one comparison for a panel-level section or one per list position. The
// nested sets are left on another row than before, so a caller must not count on their position
// afterwards.
void CompareSection(const TDiffSection &section, TClientDataSet &panelRoot, TClientDataSet &utilityRoot,
                    int panelIDCZones, TLines &lines)
{
    lines.Add(ConvDiffLine::Heading, QString::fromUtf8(section.Heading),
              section.FirstHead ? QString::fromUtf8(section.FirstHead) : QString());
    if (!section.List) {
        // A fixed name such as "Trouble" stands in for the entry name a list would supply;
        // panel-level sections without one go straight from the heading to their rows.
        if (section.EntryName)
            lines.Add(ConvDiffLine::Entry, QString::fromUtf8(section.EntryName), {}, {}, {},
                      ShownOf(section.EntryShown));
        // Both sides are root rows and thus present, hence paired is true and the section's "Z"
        // tolerance applies in full.
        CompareEntry(section, {&panelRoot}, {&utilityRoot}, true, panelIDCZones, lines);
        return;
    }
    const QString list = QString::fromLatin1(section.List);
    // Both results are used without a null check, so each list name in the section tables must
    // exist in the series' transform.
    TClientDataSet *panel = panelRoot.NestedDataSet(list);
    TClientDataSet *utility = utilityRoot.NestedDataSet(list);
    // The longer list sets the count: 8 zones on the panel and 10 on the utility give 10 entries,
    // the last two with no panel side. When both lists are empty, the heading is the section's
    // only line.
    const int count = std::max(panel->RecordCount(), utility->RecordCount());
    for (int i = 1; i <= count; ++i) {
        // Record numbers start at 1. The walk relies on SetRecNo returning false past the end of
        // the shorter list, which turns that side into an empty TSide.
        const TSide p{panel->SetRecNo(i) ? panel : nullptr};
        const TSide u{utility->SetRecNo(i) ? utility : nullptr};
        // Never an empty side, since i does not exceed the longer list. The panel's number or name
        // is printed even if the utility's entry at that position carries another one; the number
        // or name itself is not compared.
        const TSide &named = p.Set ? p : u;
        lines.Add(ConvDiffLine::Entry, named.Value(section.EntryName), {}, {}, {}, ShownOf(section.EntryShown));
        CompareEntry(section, p, u, p.Set && u.Set, panelIDCZones, lines);
    }
}

// An empty or unknown model satisfies dAlways only. As nothing is trimmed, "krodact" matches but
// "KRODACT " with a trailing blank does not.
bool DialerHolds(TDialer dialer, const QString &panelModel)
{
    switch (dialer) {
    case TDialer::dAlways: return true;
    case TDialer::dKRO: return Upper(panelModel) == QLatin1String("KRODACT");
    case TDialer::dPLM: return Upper(panelModel) == QLatin1String("PLMDACT");
    }
    // Reached only by a value outside the three enumerators; such a section would not print.
    return false;
}

} // namespace

// Narrows the range [from, to) from both ends and copies once: " 12\r\n" ends with from 1 and to
// 3, giving "12". Unlike QString::trimmed() it removes every control character below 32 and keeps
// a no-break space (160).
QString DiffTrim(const QString &aText)
{
    qsizetype from = 0;
    qsizetype to = aText.size();
    // The test from < to stops the scan on a text of blanks only; the second loop then has nothing
    // left to do and the result is empty.
    while (from < to && aText.at(from).unicode() <= 32)
        ++from;
    while (to > from && aText.at(to - 1).unicode() <= 32)
        --to;
    return aText.mid(from, to - from);
}

bool DiffValuesDiffer(const QString &aPanel, const QString &aUtility, bool aCaseBlind, bool aZTolerant)
{
    QString panel = DiffTrim(aPanel);
    QString utility = DiffTrim(aUtility);
    // Tested after trimming but before upper-casing, so " Z " is tolerated while "z" is not, even
    // in a case-blind section. The rule is one-sided: panel "12" against utility "Z" is no
    // difference, panel "Z" against utility "12" is one.
    if (aZTolerant && utility == QLatin1String("Z"))
        return false;
    if (aCaseBlind) {
        panel = Upper(panel);
        utility = Upper(utility);
    }
    return panel != utility;
}

// Picks the series' table, then walks it once, appending to a single TLines. Only the panel side's
// dialer model and zone count decide what is compared; the utility side's are not consulted.
std::shared_ptr<TDataTable> ConvDiffLines(TConvSeries aSeries, TClientDataSet &aPanel, TClientDataSet &aUtility)
{
    // The two tables are arrays of different length and so of different types; the explicit spans
    // give both branches of the conditional one common type.
    const std::span<const TDiffSection> sections = aSeries == TConvSeries::csKRO
                                                       ? std::span<const TDiffSection>(kKROSections)
                                                       : std::span<const TDiffSection>(kPLMSections);
    // The KRO series' dialer: the panel side's model as stored, upper-cased, not trimmed.
    const QString model =
        aSeries == TConvSeries::csKRO ? aPanel.AsString(QStringLiteral("Dialer_Model")) : QString();
    // Taken once before the walk and passed down, so each zone entry is held to the same count,
    // including those only the utility side has.
    const int panelIDCZones = aPanel.NestedDataSet(QStringLiteral("IDCZone"))->RecordCount();
    TLines lines;
    for (std::size_t s = 0; s < sections.size(); ++s) {
        // Added before the dialer test, so the mark is present exactly once even when the last
        // section is left out, as for a KRO panel whose model is "KRODACT".
        if (s + 1 == sections.size())
            lines.Add(ConvDiffLine::Last);
        if (DialerHolds(sections[s].Dialer, model))
            CompareSection(sections[s], aPanel, aUtility, panelIDCZones, lines);
    }
    return lines.Take();
}
