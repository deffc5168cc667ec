// Property groups of the PLM-series conventional panels and of the PLM-series dialer.
#include "property_model/PropertyPLM.h"

#include "property_model/PropConvMessages.h"

using namespace PropReg;

namespace {

// Set by each class here whose base does not already set it; TPropPLMSystemEvent, TPropPLMNACEvent
// and TPropConvPLMDialer get it through their base constructor.
const QString KPlusFolder = QStringLiteral("KRO_PLUS/");

// Only the value Both gets a text here; no text is registered for the other account values.
void BothAccountsText(TPropBase &aObj, const char *aPropName)
{
    ValueText(aObj, QString::fromLatin1(aPropName), QStringLiteral("Both"), QELT_TR_NOOP("Account 1 & 2"));
}

// The value texts of an enumerated property, by ordinal.
template <NamedEnumeration E, size_t N>
void EnumTexts(TPropBase &aObj, const char *aPropName, const char *const (&aTexts)[N])
{
    // An enumerator added without a text, or a text without an enumerator, stops the build. The
    // order is not checked: entry k always goes to the value with ordinal k, so a swapped pair
    // would compile and show the wrong text.
    static_assert(N == size_t(EnumCount<E>()), "one text per value");
    for (size_t k = 0; k < N; ++k)
        ValueText(aObj, QString::fromLatin1(aPropName), EnumName(E(k)), aTexts[k]);
}

// The tables hold untranslated literals; QELT_TR_NOOP only marks them, and the translation happens
// when EnumTexts registers them. Each table must follow the declaration order of its enumeration,
// so here entry 2, "Remote Disconnect", belongs to the value with ordinal 2.
constexpr const char *kDisableLockOutTexts[] = {QELT_TR_NOOP("None"), QELT_TR_NOOP("IDC/NAC"),
                                                QELT_TR_NOOP("Remote Disconnect"), QELT_TR_NOOP("All")};
constexpr const char *kPLMZoneTypeTexts[] = {
    QELT_TR_NOOP("Alarm unverified"),
    QELT_TR_NOOP("Alarm verified"),
    QELT_TR_NOOP("WaterFlow Retard"),
    QELT_TR_NOOP("WaterFlow No Retard"),
    QELT_TR_NOOP("WaterFlow Retard w/ Supervisory"),
    QELT_TR_NOOP("WaterFlow w/ Supervisory"),
    QELT_TR_NOOP("Supervisory"),
    QELT_TR_NOOP("Monitor"),
    QELT_TR_NOOP("Remote Silence Drill"),
    QELT_TR_NOOP("Remote AC Fail"),
    QELT_TR_NOOP("Cross Zone Alarm"),
};
constexpr const char *kPLMOutputTypeTexts[] = {
    QELT_TR_NOOP("Continuous"), QELT_TR_NOOP("Temporal (3-3-3)"),
    QELT_TR_NOOP("Lumora"),     QELT_TR_NOOP("Lumora AV Silence"),
    QELT_TR_NOOP("Coder"),      QELT_TR_NOOP("City Tie"),
};
constexpr const char *kPLMClassTexts[] = {QELT_TR_NOOP("B"), QELT_TR_NOOP("A"), QELT_TR_NOOP("Parallel")};
// The month, week and weekday tables each serve both ends of the daylight-saving period, so a
// changed text shows in the start and the end row alike. Counting starts at 0: January is ordinal
// 0, December 11.
constexpr const char *kMonthTexts[] = {
    QELT_TR_NOOP("January"),   QELT_TR_NOOP("February"), QELT_TR_NOOP("March"),    QELT_TR_NOOP("April"),
    QELT_TR_NOOP("May"),       QELT_TR_NOOP("June"),     QELT_TR_NOOP("July"),     QELT_TR_NOOP("August"),
    QELT_TR_NOOP("September"), QELT_TR_NOOP("October"),  QELT_TR_NOOP("November"), QELT_TR_NOOP("December"),
};
constexpr const char *kWeekTexts[] = {QELT_TR_NOOP("First"), QELT_TR_NOOP("Second"), QELT_TR_NOOP("Third"),
                                      QELT_TR_NOOP("Fourth"), QELT_TR_NOOP("Last")};
constexpr const char *kWeekDayTexts[] = {QELT_TR_NOOP("Sunday"),   QELT_TR_NOOP("Monday"),
                                         QELT_TR_NOOP("Tuesday"),  QELT_TR_NOOP("Wednesday"),
                                         QELT_TR_NOOP("Thursday"), QELT_TR_NOOP("Friday"),
                                         QELT_TR_NOOP("Saturday")};

// The writers with the second update: store, the hooks, then DoUpdate once more whatever
// EnableUpdate says (DoUpdate itself does nothing during a refresh).
template <class T>
void StoreWithSecondUpdate(TPropBase &aObj, T &aField, T aValue, TPropSetHook &aHook, const QString &aPropName)
{
    // The field is assigned before the hooks run, so a handler that reads the property back, and
    // the update after it, already see the new value.
    aField = aValue;
    aHook.Run();
    aObj.DoUpdate(aPropName);
}

} // namespace

// ---- TPropPLMPanel ----

QELT_PROP_DEFINE(TPropPLMPanel);

TPropPLMPanel::TPropPLMPanel(QObject *aOwner) : TPropPanel(aOwner)
{
    SetHelpFolder(KPlusFolder);
    // Minimum and maximum are both 4, so a passcode has exactly four characters.
    Length(*this, QStringLiteral("Passcode"), 4, 4, PropConvMsg::PLMAccessCodeLength);
    Hidden(QStringLiteral("Dialer_Model"));
    // The row captioned "Auto Signal Silence" is Auto_NAC_Silence, set up below; hiding this
    // property keeps a second row of the same meaning out of the list. Hidden names may still
    // stand in the display order, as this one and Dialer_Model do.
    Hidden(QStringLiteral("Auto_Signal_Silence"));
    Range(*this, QStringLiteral("AC_Fail_Delay"), 0, 15, PropConvMsg::ACFailDelayRange);
    Caption(*this, QStringLiteral("Auto_NAC_Silence"), QELT_TR_NOOP("Auto Signal Silence"));
    Range(*this, QStringLiteral("Auto_NAC_Silence"), 0, 30, PropConvMsg::AutoSignalSilenceRange);
    // wd0 .. wd150: value k is 5 * k seconds.
    for (int k = 0; k < EnumCount<TppWaterFlowDelay>(); ++k) {
        // Zero takes the singular pattern and gives "0 Second"; k = 1 gives "5 Seconds" and k = 30
        // gives "150 Seconds". This holds only while the enumerators keep their even step of 5.
        const QString text = k == 0 ? FormatInts(Tr(QELT_TR_NOOP("%d Second")), {0})
                                    : FormatInts(Tr(QELT_TR_NOOP("%d Seconds")), {5 * k});
        // Registered directly instead of through ValueText, because the text is already translated
        // and has its number filled in.
        AddValueDisplayStr(QStringLiteral("WaterFlow_Delay"), EnumName(TppWaterFlowDelay(k)), text);
    }
    EnumTexts<TDisableLockOut>(*this, "Disable_Lockout", kDisableLockOutTexts);

    // Aux_Power_Reset and Old_Passcode are not in the order: the inspector never lists them.
    for (const char *name : {"Panel_Name",
                             "Model",
                             "Version",
                             "Dialer_Version",
                             "Revision_Level",
                             "Panel_Operating_Mode",
                             "Marketplace",
                             "Daylight_Saving_Time",
                             "Auto_Signal_Silence",
                             "Start_Date",
                             "Last_Modified",
                             "Enable_Passcode",
                             "Passcode",
                             "Reset_Inhibit",
                             "Dialer_Model",
                             "AC_Fail_Delay",
                             "Auto_NAC_Silence",
                             "DZW_Mode",
                             "WaterFlow_Delay",
                             "Disable_Lockout"})
        PropOrder(QString::fromLatin1(name));
    // Runs last, when the hidden names and the whole display order are registered. The other
    // constructors here set no order and do not call it.
    InitializePropNames();
}

void TPropPLMPanel::WritePanel_Operating_Mode(TPanelOperatingMode aValue, TPropSetHook &aHook)
{
    // The hook is handed over before it has run; the helper runs it between the store and the
    // second update. The name must be spelled as the property is, since it tells the receiver of
    // the update what changed.
    StoreWithSecondUpdate(*this, fPanel_Operating_Mode, aValue, aHook, QStringLiteral("Panel_Operating_Mode"));
}

void TPropPLMPanel::WriteDZW_Mode(TDZWCommonMode aValue, TPropSetHook &aHook)
{
    StoreWithSecondUpdate(*this, fDZW_Mode, aValue, aHook, QStringLiteral("DZW_Mode"));
}

// ---- TPropPLMIDCZone ----

QELT_PROP_DEFINE(TPropPLMIDCZone);

TPropPLMIDCZone::TPropPLMIDCZone(QObject *aOwner) : TPropBase(aOwner)
{
    SetHelpFolder(KPlusFolder);
    SetHelpPrefix(QStringLiteral("IDCs_"));
    MaxLen(*this, QStringLiteral("Description"), 16);
    EnumTexts<TPLMZoneType>(*this, "Zone_Type", kPLMZoneTypeTexts);
    Caption(*this, QStringLiteral("IDC_Class"), QELT_TR_NOOP("Class"));
    BothAccountsText(*this, "Act_Reporting");
    BothAccountsText(*this, "Trbl_Reporting");
    // Coder1's row stands for all four digits, hence the caption without a number and the special
    // type.
    Caption(*this, QStringLiteral("Coder1"), QELT_TR_NOOP("Coder"));
    AddBaseType(QStringLiteral("Coder1"), btCoder);
    for (const char *coder : {"Coder1", "Coder2", "Coder3", "Coder4"}) {
        // Two characters would admit 99; the range rejects 16 to 99. All four digits get the
        // limits, including the three hidden below, because each is a property with its own value.
        MaxLen(*this, QString::fromLatin1(coder), 2);
        Range(*this, QString::fromLatin1(coder), 0, 15, PropConvMsg::CoderRange);
    }
    MaxLen(*this, QStringLiteral("Matrix_DZW_Relay"), 1);
    // One character admits 0 to 9, and the range then rejects 6 to 9.
    Range(*this, QStringLiteral("Matrix_DZW_Relay"), 0, 5, PropConvMsg::MatrixRelayRange);
    for (const char *coder : {"Coder2", "Coder3", "Coder4"})
        Hidden(QString::fromLatin1(coder));
}

void TPropPLMIDCZone::DoSetProperty(const QString &PropName)
{
    // ZoneNum goes along with the property name, so a handler shared by several zones can tell
    // which one changed; it must be set before the first change is reported.
    FireSet(*this, OnSetIDCZone, ZoneNum, PropName);
}

bool TPropPLMIDCZone::DoGetProperty(const QString &PropName, QString &Text)
{
    return FireGet(OnGetIDCZone, ZoneNum, PropName, Text);
}

// ---- TPropPLMNACZone ----

QELT_PROP_DEFINE(TPropPLMNACZone);

TPropPLMNACZone::TPropPLMNACZone(QObject *aOwner) : TPropBase(aOwner)
{
    SetHelpFolder(KPlusFolder);
    SetHelpPrefix(QStringLiteral("NACs_"));
    MaxLen(*this, QStringLiteral("Description"), 16);
    EnumTexts<TPLMOutputType>(*this, "Output_Type", kPLMOutputTypeTexts);
    EnumTexts<TPLMClassType>(*this, "NAC_Class", kPLMClassTexts);
    BothAccountsText(*this, "Trbl_Reporting");
}

// This getter has side effects, which is why it is not const. With ppCoder, Silenceable becomes No
// and read-only whatever the class; with ppContinuous on class ppB it becomes editable; with
// ppContinuous on another class neither branch runs and its state stays as it was. The value is
// copied first, so the one returned is the one tested.
TPLMOutputType TPropPLMNACZone::ReadOutput_Type()
{
    const TPLMOutputType value = fOutput_Type;
    if (value == ppCoder || value == ppCity_Tie) {
        // A coder or city-tie output cannot be silenced.
        SetSilenceable(No);
        Disable(QStringLiteral("Silenceable"));
    } else if (fNAC_Class == ppB) {
        // Only the editing is given back: a Silenceable that was forced to No stays No until it is
        // set again.
        Enable(QStringLiteral("Silenceable"));
    }
    return value;
}

void TPropPLMNACZone::WriteOutput_Type(TPLMOutputType aValue, TPropSetHook &aHook)
{
    // Silenceable is not touched here; it follows at the next read of Output_Type, through
    // ReadOutput_Type.
    StoreWithSecondUpdate(*this, fOutput_Type, aValue, aHook, QStringLiteral("Output_Type"));
}

void TPropPLMNACZone::WriteNAC_Class(TPLMClassType aValue, TPropSetHook &aHook)
{
    // The class also decides whether Silenceable can be unlocked, but that takes effect only when
    // Output_Type is read next.
    StoreWithSecondUpdate(*this, fNAC_Class, aValue, aHook, QStringLiteral("NAC_Class"));
}

void TPropPLMNACZone::DoSetProperty(const QString &PropName)
{
    // As for the IDC zones, the NAC's number travels with the name so that the handler knows which
    // output is meant.
    FireSet(*this, OnSetNACZone, ZoneNum, PropName);
}

bool TPropPLMNACZone::DoGetProperty(const QString &PropName, QString &Text)
{
    return FireGet(OnGetNACZone, ZoneNum, PropName, Text);
}

// ---- Dialer ----

QELT_PROP_DEFINE(TPropPLMDialer);

TPropPLMDialer::TPropPLMDialer(QObject *aOwner) : TPropDialer(aOwner)
{
    SetHelpFolder(KPlusFolder);
    // The inherited property gives way to TEST_MESSAGE_FREQUENCY, which takes over its caption
    // below, so only one row carries that text.
    Hidden(QStringLiteral("Transmission_Test_Frequency"));
    // Registered under the names the hooks get.
    Caption(*this, QStringLiteral("BLIND_CALL_DIAL"), QELT_TR_NOOP("Force Dial"));
    Caption(*this, QStringLiteral("TEST_MESSAGE_FREQUENCY"), QELT_TR_NOOP("Transmission Test Frequency"));
    // The limit of three characters below would let 241 to 999 through; the range stops them.
    Range(*this, QStringLiteral("TEST_MESSAGE_FREQUENCY"), 0, 240, PropConvMsg::TestMessageRange);
    MaxLen(*this, QStringLiteral("TEST_MESSAGE_FREQUENCY"), 3);
    // No minimum is registered: a value below 0 fails the check with an empty text.
    AddMaxValue(QStringLiteral("DST_ADJUSTMENT"), 255);
    // The limit is written twice, here for the message and above for the check, so both must
    // change together. The number is filled in after translation, which leaves the translated
    // pattern free of it.
    AddErrors(QStringLiteral("DST_ADJUSTMENT"), MaxVal, FormatInts(Tr(PropConvMsg::AdjustmentMax), {255}));
    EnumTexts<TMonth>(*this, "DST_START_MONTH", kMonthTexts);
    EnumTexts<TMonth>(*this, "DST_END_MONTH", kMonthTexts);
    EnumTexts<TDSTWeek>(*this, "DST_START_WEEK", kWeekTexts);
    EnumTexts<TDSTWeek>(*this, "DST_END_WEEK", kWeekTexts);
    EnumTexts<TWeekDay>(*this, "DST_START_WEEKDAY", kWeekDayTexts);
    EnumTexts<TWeekDay>(*this, "DST_END_WEEKDAY", kWeekDayTexts);
    Range(*this, QStringLiteral("DST_START_HOUR"), 0, 23, PropConvMsg::HourRange);
    Range(*this, QStringLiteral("DST_END_HOUR"), 0, 23, PropConvMsg::HourRange);
    // Edited through the daylight-saving editor, which the Daylight_Saving_Time row opens.
    for (const char *name :
         {"DST_ADJUSTMENT", "DST_START_MONTH", "DST_END_MONTH", "DST_START_WEEK", "DST_END_WEEK",
          "DST_START_WEEKDAY", "DST_END_WEEKDAY", "DST_START_HOUR", "DST_END_HOUR"})
        Hidden(QString::fromLatin1(name));
    AddBaseType(QStringLiteral("DAYLIGHT_SAVING_TIME"), btDaylightSaving);
}

QELT_PROP_DEFINE(TPropPLMDialerConfig);

TPropPLMDialerConfig::TPropPLMDialerConfig(QObject *aOwner) : TPropDialerConfig(aOwner)
{
    SetHelpFolder(KPlusFolder);
    // Assigned to the inherited field directly, so this changed default is in place without a
    // setter call during construction.
    fCalling_Party_Disconnect = 1;
    RegisterCallTimes(0, 45, 10, 30);
}

// ---- Event rows of the PLM-series dialer ----

QELT_PROP_DEFINE(TPropPLMIDCEvent);

TPropPLMIDCEvent::TPropPLMIDCEvent(QObject *aOwner) : TPropEventRow(aOwner)
{
    SetHelpFolder(KPlusFolder);
    SetHelpPrefix(QStringLiteral("Event_IDC_"));
    // Exactly three characters, as in the default "110".
    Length(*this, QStringLiteral("CID"), 3, 3, PropConvMsg::CIDLength);
    Caption(*this, QStringLiteral("Act_42_Digit_1"), QELT_TR_NOOP("Act 4/2 Digit 1"));
    Caption(*this, QStringLiteral("Act_42_Digit_2"), QELT_TR_NOOP("Act 4/2 Digit 2"));
    Caption(*this, QStringLiteral("Res_42_Digit_1"), QELT_TR_NOOP("Res 4/2 Digit 1"));
    Caption(*this, QStringLiteral("Res_42_Digit_2"), QELT_TR_NOOP("Res 4/2 Digit 2"));
    for (const char *digit1 : {"Act_42_Digit_1", "Res_42_Digit_1"}) {
        // The first digit of both codes is one hexadecimal character. Type and length are
        // registered separately, so a derived class can change the type and keep the length.
        AddBaseType(QString::fromLatin1(digit1), btHex);
        Length(*this, QString::fromLatin1(digit1), 1, 1, PropConvMsg::Digit1Length);
    }
    for (const char *digit2 : {"Act_42_Digit_2", "Res_42_Digit_2"}) {
        // The second digit gets the zone type instead; TPropPLMSystemEvent replaces it,
        // TPropPLMNACEvent keeps it.
        AddBaseType(QString::fromLatin1(digit2), btZone);
        Length(*this, QString::fromLatin1(digit2), 1, 1, PropConvMsg::Digit2Length);
    }
    // The event's name identifies the row, so it is shown but cannot be edited.
    Disable(QStringLiteral("Event"));
}

QELT_PROP_DEFINE(TPropPLMSystemEvent);

TPropPLMSystemEvent::TPropPLMSystemEvent(QObject *aOwner) : TPropPLMIDCEvent(aOwner)
{
    // The base constructor has already run with the IDC settings; this prefix and the types below
    // override them, while captions, lengths and the read-only Event stay.
    SetHelpPrefix(QStringLiteral("Event_System_"));
    BothAccountsText(*this, "Account");
    // A system event concerns no zone: its second digits take any hexadecimal digit.
    AddBaseType(QStringLiteral("Act_42_Digit_2"), btHex);
    AddBaseType(QStringLiteral("Res_42_Digit_2"), btHex);
}

QELT_PROP_DEFINE(TPropPLMNACEvent);

TPropPLMNACEvent::TPropPLMNACEvent(QObject *aOwner) : TPropPLMIDCEvent(aOwner)
{
    // Apart from the help topics, a NAC event registers exactly what an IDC event does.
    SetHelpPrefix(QStringLiteral("Event_NAC_"));
}

// ---- The PLM-series dialer of a KRO panel ----

QELT_PROP_DEFINE(TPropConvPLMDialer);

TPropConvPLMDialer::TPropConvPLMDialer(QObject *aOwner) : TPropPLMDialer(aOwner)
{
    // Everything the PLM-series dialer registers is inherited; only this delay is added, and the
    // caption drops the prefix that its property name carries.
    Caption(*this, QStringLiteral("Conv_PLM_AC_Fail_Delay"), QELT_TR_NOOP("AC Fail Delay"));
    Range(*this, QStringLiteral("Conv_PLM_AC_Fail_Delay"), 0, 15, PropConvMsg::ACFailDelayRange);
}

QELT_PROP_DEFINE(TPropConvPLMDialerAccount);

TPropConvPLMDialerAccount::TPropConvPLMDialerAccount(QObject *aOwner) : TPropAccount(aOwner)
{
    SetHelpFolder(KPlusFolder);
    // Hidden only removes the row; the inherited property itself remains in the object.
    Hidden(QStringLiteral("Send_Restoral"));
}

QELT_PROP_DEFINE(TPropConvPLMDialerConfig);

// Derives from TPropDialerConfig and not from TPropPLMDialerConfig, so neither the calling-party
// default of 1 nor the call time registration made there applies; a change to those does not reach
// this class.
TPropConvPLMDialerConfig::TPropConvPLMDialerConfig(QObject *aOwner) : TPropDialerConfig(aOwner)
{
    SetHelpFolder(KPlusFolder);
}
