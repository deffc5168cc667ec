// Texts and helpers shared by the report data of addressable panels.
#include "reports/uReports_Globals.h"

#include "foundation/StringResource.h"

// clang-format off
// Each text is marked QELT_TR_NOOP: the reports translate it when printing, the history decoder
// the trouble texts when storing them.
const std::array<const char *, 16> HistoryStateTexts = {
    QELT_TR_NOOP("N/A"), QELT_TR_NOOP("N/A"), QELT_TR_NOOP("N/A"), QELT_TR_NOOP("N/A"), QELT_TR_NOOP("N/A"),
    QELT_TR_NOOP("Maintenance Alert"), QELT_TR_NOOP("Monitor"), QELT_TR_NOOP("Supervisory"),
    QELT_TR_NOOP("Pre Alarm"), QELT_TR_NOOP("Heat"), QELT_TR_NOOP("Alarm Verify"), QELT_TR_NOOP("Alarm"),
    QELT_TR_NOOP("Test"), QELT_TR_NOOP("Disable"), QELT_TR_NOOP("Trouble"), QELT_TR_NOOP("Active"),
};

// The position of an entry is its bit number, so entries may not be moved or dropped: state
// 0x08000000 has only bit 27 set and reads "Alarm". The device-status decoder prints whatever
// stands here, so a set bit 0 to 3 yields a record reading "N/A". A list that is too short still
// compiles and leaves null pointers at its end.
const std::array<const char *, 32> DeviceStateTexts = {
    QELT_TR_NOOP("N/A"), QELT_TR_NOOP("N/A"), QELT_TR_NOOP("N/A"), QELT_TR_NOOP("N/A"),
    QELT_TR_NOOP("Gas Accel Mode"), QELT_TR_NOOP("Secondary Test"), QELT_TR_NOOP("Primary Test"),
    QELT_TR_NOOP("Secondary Zone Disabled"), QELT_TR_NOOP("Primary Zone Disabled"),
    QELT_TR_NOOP("SecElem Disable"), QELT_TR_NOOP("Is Active3 "), QELT_TR_NOOP("Active3"),
    QELT_TR_NOOP("Device ACFail"), QELT_TR_NOOP("LatchedOut"), QELT_TR_NOOP("Output Active"),
    QELT_TR_NOOP("Common Control"), QELT_TR_NOOP("State Latched until Reset"), QELT_TR_NOOP("Acknowledge"),
    QELT_TR_NOOP("Energized"), QELT_TR_NOOP("Maintenance Alert"), QELT_TR_NOOP("Force Disable"),
    QELT_TR_NOOP("Monitor"), QELT_TR_NOOP("Supervisory"), QELT_TR_NOOP("Pre Alarm"),
    QELT_TR_NOOP("Positive Alarm"), QELT_TR_NOOP("Heat"), QELT_TR_NOOP("Alarm Verify"), QELT_TR_NOOP("Alarm"),
    QELT_TR_NOOP("Test"), QELT_TR_NOOP("Disable"), QELT_TR_NOOP("Trouble"), QELT_TR_NOOP("Active"),
};

// The history decoder reads this table by bit number: mask 0x01000000 is bit 24, "Ground Fault".
// "General Fault" has to stay at index 16, because the decoder treats that bit apart and falls
// back to this entry when the device gives no closer text.
const std::array<const char *, 32> TroubleTexts = {
    QELT_TR_NOOP("Internal Software Fault"), QELT_TR_NOOP("Device Limit Exceeded"), QELT_TR_NOOP("Map Mismatch"),
    QELT_TR_NOOP("Unconfigured Trouble"), QELT_TR_NOOP("Unconfigured Alarm"), QELT_TR_NOOP("Line Initialization"),
    QELT_TR_NOOP("Line Quality"), QELT_TR_NOOP("Mapping In Progress"), QELT_TR_NOOP("Compatibility Fault"),
    QELT_TR_NOOP("Map Fault"), QELT_TR_NOOP("Base Type Mismatch"), QELT_TR_NOOP("Device Address Zero"),
    QELT_TR_NOOP("Line Fault"), QELT_TR_NOOP("Code Supervision Fault"), QELT_TR_NOOP("Database Supervision Fault"),
    QELT_TR_NOOP("Configuration Fault"), QELT_TR_NOOP("General Fault"), QELT_TR_NOOP("ClassA Fault"),
    QELT_TR_NOOP("Overcurrent"), QELT_TR_NOOP("RAM Stack Fault"), QELT_TR_NOOP("Dirty Alert"),
    QELT_TR_NOOP("Riser Fault"), QELT_TR_NOOP("Invalid Address"), QELT_TR_NOOP("Internal Fault"),
    QELT_TR_NOOP("Ground Fault"), QELT_TR_NOOP("Communication Fault"), QELT_TR_NOOP("Short"), QELT_TR_NOOP("Open"),
    QELT_TR_NOOP("Dirty Detector"), QELT_TR_NOOP("Device Type Mismatch"), QELT_TR_NOOP("Unprogrammed Device"),
    QELT_TR_NOOP("Duplicate Address"),
};
// clang-format on

QString FixedTextToString(const QByteArray &aField)
{
    // The size is passed explicitly, as without it the conversion would stop at the first zero
    // byte and shorten the field.
    return QString::fromLatin1(aField.constData(), aField.size());
}

QString XMLStorableText(const QString &aText)
{
    QString text = aText;
    // The non-const reference detaches the copy from aText, so the caller's string stays as it
    // was.
    for (QChar &c : text) {
        const char16_t code = c.unicode();
        // Tab, line feed and carriage return are the only codes below 32 that XML 1.0 allows. One
        // character replaces one character: "A", zero, "B" becomes "A B".
        if (code < 0x20 && code != u'\t' && code != u'\n' && code != u'\r')
            c = QLatin1Char(' ');
    }
    return text;
}
