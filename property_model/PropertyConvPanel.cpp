// Panel-level property groups of the KRO-series conventional panels.
#include "property_model/PropertyConvPanel.h"

#include "property_model/PropConvMessages.h"

using namespace PropReg;

// ---- TPropPanel ----

QELT_PROP_DEFINE(TPropPanel);

// Constructors here register the editing rules of the panel-wide groups: the panel, its contact
// data, the dialer timings and the dialer options. Rules are tied to properties by name strings,
// which the compiler cannot compare with the published names, so a rename has to be made in both
// places. After construction, WriteCallBack_Enable changes a rule as a side effect of a set,
// switching the call-back number on or off.
TPropPanel::TPropPanel(QObject *aOwner) : TPropBase(aOwner)
{
    SetHelpFolder(QStringLiteral("KRO_CONV/"));
    SetHelpPrefix(QStringLiteral("Panel_"));
    Caption(*this, QStringLiteral("Panel_Name"), QELT_TR_NOOP("Panel Name"));
    AddBaseType(QStringLiteral("Panel_Name"), btName);
    AddMaxLength(QStringLiteral("Panel_Name"), 32);
    AddErrors(QStringLiteral("Panel_Name"), Len, Tr(PropConvMsg::PanelNameLength));
    // The text belongs to a property and value name together, so asOff here and ssOff under
    // Reset_Inhibit can both show as Off.
    ValueText(*this, QStringLiteral("Auto_Signal_Silence"), QStringLiteral("asOff"), QELT_TR_NOOP("Off"));
    ValueText(*this, QStringLiteral("Auto_Signal_Silence"), QStringLiteral("as20Minutes"),
              QELT_TR_NOOP("20 Minutes"));
    AddBaseType(QStringLiteral("Start_Date"), btDate);
    AddBaseType(QStringLiteral("Last_Modified"), btDate);
    ValueText(*this, QStringLiteral("Reset_Inhibit"), QStringLiteral("ssOff"), QELT_TR_NOOP("Off"));
    ValueText(*this, QStringLiteral("Reset_Inhibit"), QStringLiteral("ss1Minute"), QELT_TR_NOOP("1 Minute"));
    Length(*this, QStringLiteral("Passcode"), 7, 7, PropConvMsg::KROAccessCodeLength);
    ValueText(*this, QStringLiteral("Dialer_Model"), QStringLiteral("KRODACT"), QELT_TR_NOOP("KRODACT"));
    // Value name and shown text differ here: code that tests the model must use PLMDACT, not
    // Y-DACT.
    ValueText(*this, QStringLiteral("Dialer_Model"), QStringLiteral("PLMDACT"), QELT_TR_NOOP("Y-DACT"));

    for (const char *name :
         {"Model", "Version", "Dialer_Version", "Revision_Level", "Start_Date", "Last_Modified"})
        Disable(QString::fromLatin1(name));
    Hidden(QStringLiteral("Daylight_Saving_Time"));
    Hidden(QStringLiteral("Old_Passcode"));
}

// ---- TPropPanelContact ----

QELT_PROP_DEFINE(TPropPanelContact);

TPropPanelContact::TPropPanelContact(QObject *aOwner) : TPropBase(aOwner)
{
    SetHelpFolder(QStringLiteral("COMMON/"));
    SetHelpPrefix(QStringLiteral("Panel_Contact_"));
    for (const char *name :
         {"Contact_Name", "Address_Line_1", "Address_Line_2", "City", "State", "Phone", "Fax", "E_Mail_Address"})
        MaxLen(*this, QString::fromLatin1(name), 32);
    MaxLen(*this, QStringLiteral("Postal_Code"), 10);
    Caption(*this, QStringLiteral("State"), QELT_TR_NOOP("State/Province"));
    Caption(*this, QStringLiteral("E_Mail_Address"), QELT_TR_NOOP("E-Mail Address"));
    // Comment is edited as a memo and, unlike the fields above, gets no length limit here.
    AddBaseType(QStringLiteral("Comment"), btMemo);
}

// ---- TPropDialerConfig ----

QELT_PROP_DEFINE(TPropDialerConfig);

TPropDialerConfig::TPropDialerConfig(QObject *aOwner) : TPropBase(aOwner)
{
    SetHelpFolder(QStringLiteral("KRO_CONV/"));
    SetHelpPrefix(QStringLiteral("Dialer_"));
    // Both lines share one message, so the braces supply the line number and limits for it. The
    // limits stand twice in each call and must be changed together.
    Range(*this, QStringLiteral("Line_1_Cut_Duration"), 0, 200, PropConvMsg::LineCutRange, {1, 0, 200});
    Range(*this, QStringLiteral("Line_2_Cut_Duration"), 0, 200, PropConvMsg::LineCutRange, {2, 0, 200});
    RegisterCallTimes(20, 30, 20, 30);
}

// The disconnect limits come first, then the dial tone limits. All four are plain ints, so a
// swapped pair still compiles; 20, 30, 20, 30 from the constructor gives both properties the range
// 20 to 30.
void TPropDialerConfig::RegisterCallTimes(int aDisconnectMin, int aDisconnectMax, int aDialToneMin,
                                          int aDialToneMax)
{
    Range(*this, QStringLiteral("Calling_Party_Disconnect"), aDisconnectMin, aDisconnectMax,
          PropConvMsg::CallingPartyRange);
    Range(*this, QStringLiteral("Dial_Tone_TimeOut"), aDialToneMin, aDialToneMax, PropConvMsg::DialToneRange);
}

// ---- TPropDialer ----

namespace {

// Value texts of TAddrACFailDelay, by ordinal.
constexpr const char *kAddrACFailDelayTexts[] = {
    QELT_TR_NOOP("Off"),      QELT_TR_NOOP("1 hour"),   QELT_TR_NOOP("2 hours"),  QELT_TR_NOOP("3 hours"),
    QELT_TR_NOOP("4 hours"),  QELT_TR_NOOP("5 hours"),  QELT_TR_NOOP("6 hours"),  QELT_TR_NOOP("7 hours"),
    QELT_TR_NOOP("8 hours"),  QELT_TR_NOOP("9 hours"),  QELT_TR_NOOP("10 hours"), QELT_TR_NOOP("11 hours"),
    QELT_TR_NOOP("12 hours"), QELT_TR_NOOP("13 hours"), QELT_TR_NOOP("14 hours"), QELT_TR_NOOP("15 hours"),
};
// Stops the build when a delay is added to the enumeration without a text, or the reverse. It
// compares counts only; the order of the texts is not checked.
static_assert(std::size(kAddrACFailDelayTexts) == EnumCount<TAddrACFailDelay>());

} // namespace

QELT_PROP_DEFINE(TPropDialer);

TPropDialer::TPropDialer(QObject *aOwner) : TPropBase(aOwner)
{
    SetHelpFolder(QStringLiteral("KRO_CONV/"));
    SetHelpPrefix(QStringLiteral("Dialer_"));
    // Registered under this spelling; value texts are found ignoring letter case.
    ValueText(*this, QStringLiteral("Dialer_Mode"), QStringLiteral("Modem_only"), QELT_TR_NOOP("Modem/LCD"));
    for (const char *phone : {"Phone_Number", "CallBack_Number"}) {
        AddBaseType(QString::fromLatin1(phone), btModemPhone);
        MaxLen(*this, QString::fromLatin1(phone), 32);
    }
    // "None" is the same in every language.
    AddValueDisplayStr(QStringLiteral("Transmission_Test_Frequency"), QStringLiteral("tfNone"),
                       QStringLiteral("None"));
    ValueText(*this, QStringLiteral("Transmission_Test_Frequency"), QStringLiteral("tfDaily"),
              QELT_TR_NOOP("Daily"));
    ValueText(*this, QStringLiteral("Transmission_Test_Frequency"), QStringLiteral("tfMonthly"),
              QELT_TR_NOOP("Monthly"));
    AddBaseType(QStringLiteral("Transmission_Test_Time"), btTime);
    Range(*this, QStringLiteral("Rings_To_Answer"), 0, 15, PropConvMsg::RingsRange);
    ValueText(*this, QStringLiteral("AC_Fail_Delay"), QStringLiteral("ac6_hours"), QELT_TR_NOOP("6 hours"));
    ValueText(*this, QStringLiteral("AC_Fail_Delay"), QStringLiteral("ac15_hours"), QELT_TR_NOOP("15 hours"));
    // The ordinal picks both the value name and the text, so the enumerators must run from 0
    // without gaps: k = 0 gives "Off" and k = 6 gives "6 hours".
    for (int k = 0; k < EnumCount<TAddrACFailDelay>(); ++k)
        ValueText(*this, QStringLiteral("Addr_AC_Fail_Delay"), EnumName(TAddrACFailDelay(k)),
                  kAddrACFailDelayTexts[k]);
    Range(*this, QStringLiteral("Swinger_Shutdown"), 0, 255, PropConvMsg::SwingerRange);
    // A plain number, unlike Transmission_Test_Frequency above, whose values are names with
    // display texts.
    Range(*this, QStringLiteral("Addr_Transmission_Test_Frequency"), 0, 45, PropConvMsg::TestFrequencyRange);
}

void TPropDialer::WriteCallBack_Enable(TNoYes aValue, TPropSetHook &aHook)
{
    fCallBack_Enable = aValue;
    // Handlers run after the new value is stored but before the call-back number is switched, so
    // they still see its earlier enabled state.
    aHook.Run();
    // This stays outside the hook, so a set that skips the handlers still updates CallBack_Number.
    // Nothing here clears the number when it is disabled.
    if (aValue == Yes)
        Enable(QStringLiteral("CallBack_Number"));
    else
        Disable(QStringLiteral("CallBack_Number"));
}
