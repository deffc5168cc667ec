// The conventional-panel property classes (KRO and PLM series): metadata from the constructors,
// the indexed events each group fires, and the accessors that do more than store.
#include "property_model/PropertyConvItems.h"
#include "property_model/PropertyPLM.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using TMake = std::function<std::unique_ptr<TPropBase>()>;
// Returns a factory instead of an object, so a table row can name a class without building it.
// Each call of the stored function constructs a new C, which means no state carries over from one
// row to the next.
template <class C>
TMake Make()
{
    // The lambda yields a unique_ptr to C, and std::function converts it to unique_ptr<TPropBase>.
    // This compiles only while C derives accessibly from TPropBase and has a default constructor.
    return [] { return std::make_unique<C>(); };
}

// Records the plain events of an object.
struct TRecorder
{
    // Entries stand in firing order as "set Name=Value" or "update Name". Tests compare whole
    // entries and also filter on the prefix "set ", so a change to this format breaks them.
    QStringList Log;
    // Both handlers capture this, so the recorder must stay alive and in place while the object
    // can still fire them. Binding replaces any OnSetProperty and OnUpdate handlers assigned
    // earlier. One recorder may serve several objects, but its entries do not say which object
    // fired.
    void Bind(TPropBase &aObj)
    {
        aObj.OnSetProperty = [this](TPropBase *, const QString &n, const QString &v) {
            Log << "set " + n + "=" + v;
            return true;
        };
        aObj.OnUpdate = [this](TPropBase *, const QString &n) {
            Log << "update " + n;
            return true;
        };
    }
};

} // namespace

// Each row builds an object, asks ErrorStr() for one property and one kind of error, and compares
// the complete text, so both the wording and the limits set up by the constructor are pinned.
TEST(PropConvClasses, ErrorTextsAreFormattedOnceWithTheirLimits)
{
    struct Case
    {
        TMake Create;
        const char *Prop;
        TErrorType Kind;
        const char *Text;
    };
    // Rows depend on the class as well as the property name. Dial_Tone_TimeOut allows 20 to 30 on
    // TPropDialerConfig but 10 to 30 on TPropPLMDialerConfig, and Calling_Party_Disconnect goes
    // from 0 to 45 there but from 20 to 30 on TPropConvPLMDialerConfig. DST_ADjustment has a text
    // for MaxVal and an empty one for MinVal.
    const Case cases[] = {
        {Make<TPropDialerConfig>(), "Line_2_Cut_Duration", MaxVal,
         "Line 2 Cut Duration value must be between 0 and 200"},
        {Make<TPropDialerConfig>(), "Line_1_Cut_Duration", MinVal,
         "Line 1 Cut Duration value must be between 0 and 200"},
        {Make<TPropDialerConfig>(), "Dial_Tone_TimeOut", MinVal,
         "Dial tone timeout value must be between 20 and 30"},
        {Make<TPropPLMDialerConfig>(), "Calling_Party_Disconnect", MaxVal,
         "Calling Party Disconnect value must be between 0 and 45"},
        {Make<TPropPLMDialerConfig>(), "Dial_Tone_TimeOut", MaxVal,
         "Dial tone timeout value must be between 10 and 30"},
        {Make<TPropConvPLMDialerConfig>(), "Calling_Party_Disconnect", MaxVal,
         "Calling Party Disconnect value must be between 20 and 30"},
        {Make<TPropAccount>(), "Account_ID", Len, "Account Code Length must be equal to 4"},
        {Make<TPropDialer>(), "Rings_To_Answer", MaxVal, "Rings to answer must be between 0 and 15"},
        {Make<TPropPLMIDCZone>(), "Matrix_DZW_Relay", MaxVal, "Matrix DZW Relay value must be between 0 and 5"},
        {Make<TPropPLMIDCZone>(), "Coder3", MinVal, "Value must be between 0 and 15"},
        {Make<TPropPanel>(), "Passcode", Len, "Access code must be 7 digits long"},
        {Make<TPropPLMPanel>(), "Passcode", Len, "Access code must be 4 digits long"},
        {Make<TPropPLMPanel>(), "Auto_NAC_Silence", MaxVal, "Auto Signal Silence value must be between 0 and 30"},
        {Make<TPropConvPLMDialer>(), "Conv_PLM_AC_Fail_Delay", MaxVal,
         "AC Fail Delay value must be between 0 and 15"},
        {Make<TPropPLMDialer>(), "DST_ADjustment", MaxVal, "Adjustment value must be from 0 to 255"},
        {Make<TPropPLMDialer>(), "DST_ADjustment", MinVal, ""},
        {Make<TPropPLMDialer>(), "Test_Message_Frequency", MaxVal,
         "Test message frequency value must be between 0 and 240"},
        {Make<TPropPLMSystemEvent>(), "Res_42_Digit_2", Len, "4/2 Event digit 2 must have a length of 1 digit"},
        {Make<TPropIDCEvent>(), "CID", Len, "CID must have a length of 3 digits"},
    };
    for (const Case &c : cases) {
        const auto obj = c.Create();
        // The class name belongs in the failure message because property names repeat across rows.
        // It goes through toStdString() since a standard stream has no operator for QString.
        EXPECT_EQ(obj->ErrorStr(c.Prop, c.Kind), c.Text) << obj->ClassName().toStdString() << " " << c.Prop;
    }
    TPropPLMPanel plm;
    TPropPanel kro;
    EXPECT_EQ(plm.MinLength("Passcode"), 4); // a 4-digit code passes PLM's check and fails KRO's
    EXPECT_EQ(kro.MinLength("Passcode"), 7);
    EXPECT_EQ(plm.MaxValue("DST_ADjustment"), 0); // registered on the PLM dialer, not the panel
}

// Checks two separate text forms: GetPropValue() gives the stored identifier, such as "fd3_hours",
// while DisplayValue() turns an identifier into what the user reads, such as "1 hour" for
// "fd1_hour".
TEST(PropConvClasses, InitialValuesCaptionsAndValueTexts)
{
    struct Case
    {
        TMake Create;
        const char *Prop;
        const char *Value;
    };
    const Case initial[] = {
        {Make<TPropPanel>(), "Dialer_Model", "KRODACT"},
        {Make<TPropPanel>(), "Version", "1"},
        {Make<TPropNACZone>(), "Output_Type", "Lumora_with_Horn_Silence"},
        {Make<TPropSystemEvent>(), "CID", "31"},
        {Make<TPropSystemEvent>(), "_42_Event_Digit_2", "9"},
        {Make<TPropRestoreEvent>(), "IDC_42_Restore_First_Digit", "E"},
        {Make<TPropPLMDialer>(), "DST_Start_Month", "April"},
        {Make<TPropPLMDialer>(), "DST_End_Week", "Last"},
        {Make<TPropPLMDialer>(), "Addr_AC_Fail_Delay", "fd3_hours"},
        {Make<TPropPLMDialerConfig>(), "Calling_Party_Disconnect", "1"},
        {Make<TPropPLMNACZone>(), "Trbl_Reporting", "None"},
        {Make<TPropPLMSystemEvent>(), "CID", "110"},
        {Make<TPropRemoteModule>(), "DZW4_B", "Unknown"},
        {Make<TPropDialer>(), "Transmission_Test_Time", "12:00"},
    };
    // No handler is attached to these objects, so the value read is the one the constructor left.
    // The temporary lives until the end of the full expression, which keeps it valid during the
    // call.
    for (const Case &c : initial)
        EXPECT_EQ(c.Create()->GetPropValue(QString::fromLatin1(c.Prop)), c.Value) << c.Prop;

    // DisplayValue() is given the identifier to translate, so these checks do not need the
    // property to hold that value first.
    TPropPLMPanel panel;
    // Zero takes the singular "Second", whereas 5 and 150 take the plural.
    EXPECT_EQ(panel.DisplayValue("WaterFlow_Delay", "wd0"), "0 Second");
    EXPECT_EQ(panel.DisplayValue("WaterFlow_Delay", "wd5"), "5 Seconds");
    EXPECT_EQ(panel.DisplayValue("WaterFlow_Delay", "wd150"), "150 Seconds");
    EXPECT_EQ(panel.DisplayValue("Disable_Lockout", "loIDC_NAC"), "IDC/NAC");
    EXPECT_EQ(panel.DisplayDesc("Auto_NAC_Silence"), "Auto Signal Silence");
    TPropDialer dialer;
    // The shown text cannot be worked out from the identifier: Modem_Only reads "Modem/LCD". A new
    // value therefore needs its own text wherever the two differ.
    EXPECT_EQ(dialer.DisplayValue("Dialer_Mode", "Modem_Only"), "Modem/LCD");
    EXPECT_EQ(dialer.DisplayValue("Addr_AC_Fail_Delay", "fd1_hour"), "1 hour");
    EXPECT_EQ(dialer.DisplayValue("Transmission_Test_Frequency", "tfNone"), "None");
    TPropPLMDialer plmDialer;
    EXPECT_EQ(plmDialer.DisplayDesc("Blind_Call_Dial"), "Force Dial");
    EXPECT_EQ(plmDialer.BaseType("Daylight_Saving_Time"), btDaylightSaving);
    EXPECT_EQ(TPropNACZone().DisplayValue("Output_Type", "Temporal"), "Temporal (3-3-3)");
    EXPECT_EQ(TPropPLMIDCZone().DisplayValue("Zone_Type", "ppWaterFlow_Retard_with_Supervisory"),
              "WaterFlow Retard w/ Supervisory");
    EXPECT_EQ(TPropSystemEvent().DisplayValue("Account", "Both"), "Account 1 & 2");
    EXPECT_EQ(TPropIDCEvent().DisplayDesc("_42_Event_Digit_1"), "4/2 Event Digit 1");
}

TEST(PropConvClasses, ListedAndReadOnlyPropertiesAtCreation)
{
    TPropPLMPanel plm;
    // The comparison covers the whole list, so it fixes the order of the listed properties as well
    // as which ones are hidden at creation.
    EXPECT_EQ(plm.PropNames(),
              (QStringList{"Panel_Name", "Model", "Version", "Dialer_Version", "Revision_Level",
                           "Panel_Operating_Mode", "Marketplace", "Start_Date", "Last_Modified", "Enable_Passcode",
                           "Passcode", "Reset_Inhibit", "AC_Fail_Delay", "Auto_NAC_Silence", "DZW_Mode",
                           "WaterFlow_Delay", "Disable_Lockout"}));
    plm.Show("Dialer_Model", true); // a shown property takes its place in the order
    // Reset_Inhibit is at index 11 in the list above, so Dialer_Model must appear at 12 and push
    // AC_Fail_Delay to 13. Appending a newly shown name at the end would fail here.
    EXPECT_EQ(plm.PropNames().indexOf("Dialer_Model"), plm.PropNames().indexOf("Reset_Inhibit") + 1);
    // Show() does not bring this name into the list, so a call to it is no guarantee that a
    // property becomes listed.
    plm.Show("Aux_Power_Reset", true);
    EXPECT_FALSE(plm.PropNames().contains("Aux_Power_Reset"));

    TPropPanel kro;
    EXPECT_FALSE(kro.PropNames().contains("Old_Passcode"));
    EXPECT_FALSE(kro.PropNames().contains("Daylight_Saving_Time"));
    for (const char *name :
         {"Model", "Version", "Dialer_Version", "Revision_Level", "Start_Date", "Last_Modified"})
        EXPECT_TRUE(kro.IsDisable(name)) << name;
    // The counter-check: without it, an IsDisable() that answered true for every name would pass
    // the loop above.
    EXPECT_FALSE(kro.IsDisable("Panel_Name"));

    TPropPLMDialer dialer;
    // The detailed daylight-saving properties start hidden while Daylight_Saving_Time itself is
    // listed.
    for (const char *name : {"DST_ADjustment", "DST_Start_Month", "DST_End_Hour", "Transmission_Test_Frequency"})
        EXPECT_FALSE(dialer.PropNames().contains(name)) << name;
    EXPECT_TRUE(dialer.PropNames().contains("Daylight_Saving_Time"));

    TPropRemoteModule remote;
    for (const QString &name : remote.AllPropNames())
        EXPECT_TRUE(remote.IsDisable(name)) << name.toStdString();
    // The count also protects the loop before it, which would check nothing if AllPropNames() came
    // back empty.
    EXPECT_EQ(remote.AllPropNames().size(), 14);
    EXPECT_TRUE(TPropNAC3Zone().IsDisable("NAC_Class"));
    EXPECT_FALSE(TPropNACZone().IsDisable("NAC_Class"));
    EXPECT_TRUE(TPropPLMIDCZone().IsHidden("Coder2"));
    EXPECT_TRUE(TPropConvPLMDialerAccount().IsHidden("Send_Restoral"));
}

// Gives objects handlers for more than one event group and then sets one property on each, so a
// setter that reports to the wrong group, or to OnSetProperty as well, leaves a visible trace.
TEST(PropConvClasses, IndexedGroupsFireOnlyTheirOwnPair)
{
    QStringList log;
    TRecorder plain;
    // Builds a handler that logs tag, index, name and value, for example
    // "IDCZone(4,Zone_Type,WaterFlow_Retard)". The tag is captured by value because it is a
    // parameter of the outer lambda and is gone once that returns; the log is captured by
    // reference so that all handlers write to one list in firing order.
    const auto set = [&](const char *tag) {
        return [&log, tag](int i, const QString &n, const QString &v) {
            log << QStringLiteral("%1(%2,%3,%4)").arg(tag).arg(i).arg(n, v);
            return true;
        };
    };
    TPropIDCZone zone;
    zone.ZoneNum = 4;
    zone.OnSetIDCZone = set("IDCZone");
    TPropSystemEvent system;
    system.EventID = 3;
    // This handler is attached so that it can be seen to stay silent: setting Account must reach
    // OnSetSystemEvent alone, with the EventID of 3 as its index.
    system.OnSetIDCEvent = set("IDCEvent");
    system.OnSetSystemEvent = set("SystemEvent");
    TPropPLMNACEvent plmNac;
    plmNac.EventID = 2;
    plmNac.OnSetIDCEvent = set("IDCEvent");
    plmNac.OnSetNACEvent = set("NACEvent");
    TPropRestoreEvent restore;
    // No EventID is assigned here, and the expected entry carries index 0.
    restore.OnSetRestoreEvent = set("RestoreEvent");
    for (TPropBase *obj : std::initializer_list<TPropBase *>{&zone, &system, &plmNac, &restore})
        plain.Bind(*obj);

    zone.SetZone_Type(WaterFlow_Retard);
    system.SetAccount(Both);
    plmNac.SetCID("521");
    restore.SetNAC_42_Restore_First_Digit("C");
    EXPECT_EQ(log, (QStringList{"IDCZone(4,Zone_Type,WaterFlow_Retard)", "SystemEvent(3,Account,Both)",
                                "NACEvent(2,CID,521)", "RestoreEvent(0,NAC_42_Restore_First_Digit,C)"}));
    // Filtering on "set " leaves OnUpdate out of the check, so this says only that OnSetProperty
    // did not fire for the indexed groups.
    EXPECT_EQ(plain.Log.filter("set ").size(), 0);

    TPropRemoteModule remote;
    TPropBase *sender = nullptr;
    // This event passes the sending object where the indexed ones pass a number, so the test
    // checks the pointer too.
    remote.OnSetRemoteModule = [&](TPropBase *s, const QString &n, const QString &v) {
        sender = s;
        log << n + "=" + v;
        return true;
    };
    remote.SetDZQ2_B(Present);
    EXPECT_EQ(sender, &remote);
    EXPECT_EQ(log.last(), "DZQ2_B=Present");
}

TEST(PropConvClasses, CallBackNumberFollowsCallBackEnable)
{
    TPropDialer dialer;
    EXPECT_FALSE(dialer.IsDisable("CallBack_Number")); // enabled although No at creation
    // The value is already No, yet the call must still disable CallBack_Number. A setter that
    // returned early on an unchanged value would break this.
    dialer.SetCallBack_Enable(No);
    EXPECT_TRUE(dialer.IsDisable("CallBack_Number"));
    dialer.SetCallBack_Enable(Yes);
    EXPECT_FALSE(dialer.IsDisable("CallBack_Number"));

    // A refresh answering "No" disables it too, and reports nothing back.
    TRecorder rec;
    rec.Bind(dialer);
    // The stored value is Yes at this point, so the No read below can come only from this answer.
    // The recorder was bound after the setters ran, so its log starts empty.
    dialer.OnGetProperty = [](TPropBase *, const QString &n) {
        return n == "CallBack_Enable" ? QStringLiteral("No") : QString();
    };
    EXPECT_EQ(dialer.GetCallBack_Enable(), No);
    EXPECT_TRUE(dialer.IsDisable("CallBack_Number"));
    EXPECT_TRUE(rec.Log.isEmpty());
}

// A set fires three events in a fixed order: OnSetLCD, OnUpdate, then OnUpdateLCD with the new
// text. The line number comes from the setter used, so SetLine_2() passes 2 and leaves LCDNum at
// 2.
TEST(PropConvClasses, BannerTellsTheDisplayAfterEverySet)
{
    TPropBanner banner;
    QStringList log;
    banner.OnSetLCD = [&](int line, const QString &n, const QString &v) {
        log << QStringLiteral("OnSetLCD(%1,%2,%3)").arg(line).arg(n, v);
        return true;
    };
    banner.OnUpdate = [&](TPropBase *, const QString &n) {
        log << "OnUpdate " + n;
        return true;
    };
    banner.OnUpdateLCD = [&](int line, const QString &text) {
        log << QStringLiteral("OnUpdateLCD(%1,%2)").arg(line).arg(text);
    };
    banner.SetLine_2("Fire Control");
    EXPECT_EQ(log,
              (QStringList{"OnSetLCD(2,Line_2,Fire Control)", "OnUpdate Line_2", "OnUpdateLCD(2,Fire Control)"}));
    EXPECT_EQ(banner.LCDNum, 2);

    // A refresh with a line calls OnUpdateLCD only; an empty answer calls nothing.
    log.clear();
    QString answer = "Halvorn";
    // The lambda holds answer by reference, so clearing the string later changes what the next
    // read receives without attaching a new handler.
    banner.OnGetLCD = [&](int line, const QString &) { return line == 1 ? answer : QString(); };
    EXPECT_EQ(banner.GetLine_1(), "Halvorn");
    EXPECT_EQ(log, (QStringList{"OnUpdateLCD(1,Halvorn)"}));
    log.clear();
    answer.clear();
    // An empty answer does not overwrite the field: the text from the earlier refresh is returned
    // again.
    EXPECT_EQ(banner.GetLine_1(), "Halvorn");
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(TPropPLMBanner().HelpFolder(), "KRO_PLUS/");
}

TEST(PropConvClasses, SecondUpdateOfTheModeSetters)
{
    TPropPLMPanel panel;
    TRecorder rec;
    rec.Bind(panel);
    panel.SetDZW_Mode(Matrix);
    // The setter adds an update of its own after the usual set and update pair, hence the repeated
    // last entry.
    EXPECT_EQ(rec.Log, (QStringList{"set DZW_Mode=Matrix", "update DZW_Mode", "update DZW_Mode"}));
    rec.Log.clear();
    panel.SetEnableUpdate(false);
    panel.SetPanel_Operating_Mode(FACom);
    // With updates switched off the set is still reported and one update remains, so the switch
    // governs the extra update and not the first.
    EXPECT_EQ(rec.Log, (QStringList{"set Panel_Operating_Mode=FACom", "update Panel_Operating_Mode"}));
    // A refresh from the owner fires neither update.
    rec.Log.clear();
    // Updates are switched on again before the read; otherwise an empty log could be put down to
    // the switch and would prove nothing about refreshing.
    panel.SetEnableUpdate(true);
    panel.OnGetProperty = [](TPropBase *, const QString &) { return QStringLiteral("Sprinkler_Supervisory"); };
    EXPECT_EQ(panel.GetPanel_Operating_Mode(), Sprinkler_Supervisory);
    EXPECT_TRUE(rec.Log.isEmpty());
}

TEST(PropConvClasses, CoderAndCityTieOutputsCannotBeSilenced)
{
    TPropPLMNACZone nac;
    nac.ZoneNum = 2;
    QStringList log;
    nac.OnSetNACZone = [&](int n, const QString &p, const QString &v) {
        log << QStringLiteral("%1 %2=%3").arg(n).arg(p, v);
        return true;
    };
    nac.OnUpdate = [&](TPropBase *, const QString &p) {
        log << "update " + p;
        return true;
    };
    // Starting from Yes gives the setter below a real value to override. The log is then cleared
    // so that it holds just the events of the output type change.
    nac.SetSilenceable(Yes);
    log.clear();
    nac.SetOutput_Type(ppCoder);
    // Silenceable is forced to No, with its own set and update, before the new output type is
    // reported. The owner therefore hears of the dependent change first, and Output_Type then gets
    // two updates.
    EXPECT_EQ(log, (QStringList{"2 Silenceable=No", "update Silenceable", "2 Output_Type=ppCoder",
                                "update Output_Type", "update Output_Type"}));
    EXPECT_TRUE(nac.IsDisable("Silenceable"));

    // Reads: the owner's answer decides; class B makes Silenceable editable again, class A does not.
    QString answer = "ppTemporal";
    nac.OnGetNACZone = [&](int, const QString &p) { return p == "Output_Type" ? answer : QString(); };
    nac.SetNAC_Class(ppA);
    // The result is dropped on purpose: the read is made for its side effect of deciding again
    // whether Silenceable is disabled. With ppTemporal that depends on the class, so it stays
    // disabled under ppA and is released under ppB.
    nac.GetOutput_Type();
    EXPECT_TRUE(nac.IsDisable("Silenceable"));
    nac.SetNAC_Class(ppB);
    nac.GetOutput_Type();
    EXPECT_FALSE(nac.IsDisable("Silenceable"));
    answer = "ppCity_Tie";
    log.clear();
    EXPECT_EQ(nac.GetOutput_Type(), ppCity_Tie);
    // Here a read does write: when the owner answers ppCity_Tie, the getter reports Silenceable=No
    // through OnSetNACZone, even under class B.
    EXPECT_EQ(log.first(), "2 Silenceable=No");
    EXPECT_TRUE(nac.IsDisable("Silenceable"));
}

// Shows which spelling of a name reaches the plain events. GROUND_FAULT and DST_START_HOUR arrive
// in capitals, but Phone_Number and Conv_PLM_AC_Fail_Delay keep their mixed case, so an owner that
// compares names exactly must expect both forms.
TEST(PropConvClasses, PLMDialerHandsItsOwnPropertiesOverInCapitals)
{
    TPropConvPLMDialer dialer;
    TRecorder rec;
    rec.Bind(dialer);
    QStringList asked;
    dialer.OnGetProperty = [&](TPropBase *, const QString &n) {
        asked << n;
        return QString();
    };
    dialer.SetGround_Fault(No);
    dialer.SetDST_Start_Hour(3);
    dialer.SetPhone_Number("5551234");
    dialer.SetConv_PLM_AC_Fail_Delay(4);
    dialer.SetDaylight_Saving_Time("rule"); // no hook, no event
    dialer.GetDST_End_Weekday();
    dialer.GetDaylight_Saving_Time();
    EXPECT_EQ(rec.Log.filter("set "), (QStringList{"set GROUND_FAULT=No", "set DST_START_HOUR=3",
                                                   "set Phone_Number=5551234", "set Conv_PLM_AC_Fail_Delay=4"}));
    // Two getters were called but one name was asked for, since GetDaylight_Saving_Time() does not
    // consult OnGetProperty.
    EXPECT_EQ(asked, (QStringList{"DST_END_WEEKDAY"}));
}

// The topic for "Event" includes the current event, so "Alarm" leads to Event_IDC_Alarm_Event.HTM,
// while other properties use just their name. A leading underscore is not doubled:
// _42_Event_Digit_2 gives Event_IDC_42_Event_Digit_2.HTM. The folder differs between the two
// series.
TEST(PropConvClasses, EventHelpTopics)
{
    TPropIDCEvent idc;
    idc.SetEvent("Alarm");
    EXPECT_TRUE(idc.HelpFileName("Event").endsWith("KRO_CONV/Event_IDC_Alarm_Event.HTM"));
    EXPECT_TRUE(idc.HelpFileName("_42_Event_Digit_2").endsWith("KRO_CONV/Event_IDC_42_Event_Digit_2.HTM"));
    EXPECT_EQ(idc.HelpFileName("CID"), "KRO_CONV/Event_IDC_CID.HTM");
    TPropPLMSystemEvent plm;
    plm.SetEvent("AC_Failure");
    EXPECT_TRUE(plm.HelpFileName("Event").endsWith("KRO_PLUS/Event_System_AC_Failure_Event.HTM"));
    EXPECT_TRUE(plm.HelpFileName("Act_42_Digit_1").endsWith("KRO_PLUS/Event_System_Act_42_Digit_1.HTM"));
    // No event was set on this object, and the file name has no event part between "Restore" and
    // "Event".
    EXPECT_TRUE(TPropRestoreEvent().HelpFileName("Event").endsWith("KRO_CONV/Event_Restore_Event.HTM"));
}
