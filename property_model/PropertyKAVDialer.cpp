/*
 * Registers the rules of a panel's dialer, its modem settings and its reporting account, and
 * carries out two switch properties. Each constructor files help names, limits and captions under
 * property names, so a name there has to match its declaration. The two setters store the value,
 * run the hook that tells the owner, and then adjust the properties that depend on the switch. The
 * constructors run no setter, so a starting state other than the default has to be registered
 * there.
 */
#include "property_model/PropertyKAVDialer.h"

#include "property_model/PropertyKAVRegister.h"

namespace {

constexpr char kTestFrequencyRange[] = QELT_TR_NOOP("Transmission test frequency value must be between %d and %d");
constexpr char kRingsRange[] = QELT_TR_NOOP("Rings to answer must be between %d and %d");
// Three places instead of two: the line number comes before the limits, so one text serves both
// lines.
constexpr char kLineCutRange[] = QELT_TR_NOOP("Line %d Cut Duration value must be between %d and %d");
constexpr char kDisconnectRange[] = QELT_TR_NOOP("Calling Party Disconnect value must be between %d and %d");
constexpr char kDialToneRange[] = QELT_TR_NOOP("Dial tone timeout value must be between %d and %d");
constexpr char kRefreshRange[] = QELT_TR_NOOP("Refresh rate must be between %d and %d");
constexpr char kRetryTimeRange[] = QELT_TR_NOOP("Retry Time value must be between %d and %d");

} // namespace

// --- TPropKAVDialer ---

QELT_PROP_DEFINE(TPropKAVDialer);

TPropKAVDialer::TPropKAVDialer(QObject *aOwner) : TPropBase(aOwner)
{
    using namespace KAVReg;
    using namespace PropReg;
    SetHelpFolder(QStringLiteral("KAV/"));
    SetHelpPrefix(QStringLiteral("Dialer_"));

    Caption(*this, "Dialer_Mode", QELT_TR_NOOP("Dialer Type"));
    // The first string of each pair is the enumerated identifier, which is also the value text of
    // the property; the second is the text to display.
    Values(*this, "Dialer_Mode",
           {{"sdSingle_Line", QELT_TR_NOOP("Single Line")},
            {"sdDual_Line", QELT_TR_NOOP("Dual Line")},
            {"sdModem", QELT_TR_NOOP("Modem")}});
    // Given without QELT_TR_NOOP, unlike the three texts above, so this one is not marked for
    // translation.
    FixedValues(*this, "Dialer_Mode", {{"sdNone", "None"}});
    AddBaseType(QStringLiteral("Transmission_Test_Time"), btTime);
    Range(*this, "Transmission_Test_Frequency", 0, 240, kTestFrequencyRange);
    AddMaxLength(QStringLiteral("Transmission_Test_Frequency"), 3);
    Range(*this, "Rings_To_Answer", 0, 15, kRingsRange);
    Caption(*this, "Line_1_Cut_Duration", QELT_TR_NOOP("Line 1 Cut Duration / Supv"));
    Range(*this, "Line_1_Cut_Duration", 60, 120, kLineCutRange, {1, 60, 120});
    Caption(*this, "Line_2_Cut_Duration", QELT_TR_NOOP("Line 2 Cut Duration / Supv"));
    Range(*this, "Line_2_Cut_Duration", 60, 120, kLineCutRange, {2, 60, 120});
    Caption(*this, "Calling_Party_Disconnect", QELT_TR_NOOP("Call Disconnect Seconds"));
    Range(*this, "Calling_Party_Disconnect", 0, 45, kDisconnectRange);
    Caption(*this, "Dial_Tone_TimeOut", QELT_TR_NOOP("Dial Tone Wait"));
    Range(*this, "Dial_Tone_TimeOut", 0, 30, kDialToneRange);
    Caption(*this, "Advance_Configuration", QELT_TR_NOOP("Advance Configuration"));
    Caption(*this, "DTML_Level", QELT_TR_NOOP("DTMF High Tone Level"));
    Caption(*this, "DTMT_Level", QELT_TR_NOOP("DTMF Twist Ratio"));
    // Identifier and display text differ only by the prefix: level 7 gives ml7 and mt7, both
    // displayed as 7. The bounds are inclusive, so each property gets eleven texts.
    for (int level = 0; level <= 10; ++level) {
        const QString digits = QString::number(level);
        AddValueDisplayStr(QStringLiteral("DTML_Level"), QLatin1String("ml") + digits, digits);
        AddValueDisplayStr(QStringLiteral("DTMT_Level"), QLatin1String("mt") + digits, digits);
    }

    // Hidden under the names the hooks get (the registry ignores letter case).
    Hide(*this, {"GROUND_FAULT", "BLIND_CALL_DIAL", "DTML_Level", "DTMT_Level", "Byte_Pool"});
}

// The value is stored before the hook runs, so a read of the property during the hook finds the
// new value. The two levels start hidden in the constructor, which matches the initial No of the
// field.
void TPropKAVDialer::WriteAdvance_Configuration(TNoYes aValue, TPropSetHook &aHook)
{
    fAdvanceConfiguration = aValue;
    aHook.Run();
    Show(QStringLiteral("DTML_Level"), aValue == Yes);
    Show(QStringLiteral("DTMT_Level"), aValue == Yes);
}

// --- TPropKAVTOLCDialer ---

QELT_PROP_DEFINE(TPropKAVTOLCDialer);

TPropKAVTOLCDialer::TPropKAVTOLCDialer(QObject *aOwner) : TPropBase(aOwner)
{
    using namespace KAVReg;
    using namespace PropReg;
    SetHelpFolder(QStringLiteral("KAV/"));
    SetHelpPrefix(QStringLiteral("TOLC_Dialer_"));
    AddBaseType(QStringLiteral("Phone_Number"), btModemPhone);
    AddMaxLength(QStringLiteral("Phone_Number"), 20);
    AddBaseType(QStringLiteral("CallBack_Number"), btModemPhone);
    AddMaxLength(QStringLiteral("CallBack_Number"), 20);
    Caption(*this, "Refresh_Rate", QELT_TR_NOOP("Refresh Rate"));
    Range(*this, "Refresh_Rate", 3, 30, kRefreshRange);
}

// Changes whether CallBack_Number can be edited, not whether it is visible, and leaves its stored
// text alone.
void TPropKAVTOLCDialer::WriteCallBack_Enable(TNoYes aValue, TPropSetHook &aHook)
{
    fCallBackEnable = aValue;
    aHook.Run();
    // Tests the field after the hook, so a value stored again while the hook runs decides the
    // outcome.
    if (fCallBackEnable == Yes)
        Enable(QStringLiteral("CallBack_Number"));
    else
        Disable(QStringLiteral("CallBack_Number"));
}

// --- TPropKAVAccount ---

QELT_PROP_DEFINE(TPropKAVAccount);

// The TPropAccount constructor has finished before this body runs, so the registrations below come
// after those of the base and can replace them.
TPropKAVAccount::TPropKAVAccount(QObject *aOwner) : TPropAccount(aOwner)
{
    using namespace PropReg;
    SetHelpFolder(QStringLiteral("KAV/"));
    SetHelpPrefix(QStringLiteral("Account_"));
    // The base's other registrations stay; these replace its own under the same keys.
    Disable(QStringLiteral("Event_Format"));
    AddMaxLength(QStringLiteral("Primary_Phone"), 20);
    AddMaxLength(QStringLiteral("Secondary_Phone"), 20);
    // Both limits are inclusive: 1 and 45 are accepted, 0 and 46 are not.
    Range(*this, QStringLiteral("Retry_Time"), 1, 45, kRetryTimeRange);
    Caption(*this, QStringLiteral("Send_Restoral"), QELT_TR_NOOP("Account Restorations"));
    Caption(*this, QStringLiteral("Account_Reporting"), QELT_TR_NOOP("Account Reporting"));
}
