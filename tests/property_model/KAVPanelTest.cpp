// The addressable panel's own group: its 74 properties, the keys the owner gets, the in-suite timer
// clearing the correlation groups, DST following Daylight_Saving_Time, and the loop counts.
#include "KAVOwnerRecorder.h"

#include "foundation/QELTGlobal.h"
#include "foundation/QeltError.h"
#include "property_model/PropertyKAVPanel.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A panel object's correlation groups, each bound to the same recorder as the panel.
class TFakeCorrelations : public IKAVPanelCorrelations
{
public:
    // Group at index i gets number i + 1, so index 0 is correlation 1. The handlers keep a
    // reference to aOwner, which must therefore outlive the groups.
    TFakeCorrelations(int aCount, TKAVOwnerRecorder &aOwner)
    {
        for (int i = 0; i < aCount; ++i) {
            auto c = std::make_unique<TPropKAVCorrelation>();
            c->Correlation_Num = i + 1;
            // Set before the handler is attached, so the starting True leaves no line in the log
            // and a later clear to False can be told from a group that was never touched.
            c->SetInSuite_Signal_Silence(true);
            const int number = i + 1;
            // Writes straight to the log and not through the recorder's Set, so the document that
            // answers the panel's gets stays free of correlation keys. The number is captured by
            // value, which lets each handler name its own group after the loop has ended.
            c->OnSetProperty = [&aOwner, number](TPropBase *, const QString &n, const QString &v) {
                aOwner.log << QStringLiteral("correlation %1 set %2=%3").arg(number).arg(n, v);
                return true;
            };
            fGroups.push_back(std::move(c));
        }
    }
    // The answer can be lower than the number of groups held: with fNum 199 and 200 groups, the
    // last one exists but is not counted.
    int GetNumCorrelation() override { return fNum >= 0 ? fNum : int(fGroups.size()); }
    // The vector keeps ownership of the object. An index outside it, a negative one included,
    // makes at() throw, so a loop that runs too far fails the test.
    TPropKAVCorrelation *GetCorrelation(int aIdx) override { return fGroups.at(size_t(aIdx)).get(); }

    int fNum = -1; // what GetNumCorrelation answers, when set
    std::vector<std::unique_ptr<TPropKAVCorrelation>> fGroups;
};

TEST(KAVPanel, PublishesItsPropertiesInOrderWithTheOwnersSpellings)
{
    TPropKAVPanel panel;
    const QStringList names = panel.AllPropNames();
    // ASSERT, because first(), mid() and last() below rely on a list of this length.
    ASSERT_EQ(names.size(), 74);
    EXPECT_EQ(names.first(), "Model");
    // Positions count from 0, so these are entries 13 to 15. DST is published even though no event
    // carries it.
    EXPECT_EQ(names.mid(13, 3), QStringList({"Daylight_Saving_Time", "DST", "DST_ADjustment"}));
    EXPECT_EQ(names.mid(39, 4), QStringList({"IPSettings", "Language", "Marketplace", "Number_of_Loops"}));
    EXPECT_EQ(names.last(), "Cloud_Connectivity");

    TKAVOwnerRecorder owner;
    owner.Bind(panel);
    panel.SetMarketplace(Canada);
    panel.SetReset_Inhibit(riOff);
    panel.SetPanel_Lock_Remote_Read(Yes);
    panel.SetVoltage(vo240);
    // The event keys are not always the published names: Marketplace travels as MarketPlace and
    // Panel_Lock_Remote_Read in capitals. The recorder's document is looked up by exactly these
    // spellings, so a changed key would no longer find its stored value. Enumerations travel as
    // the enumerator's name.
    EXPECT_EQ(owner.log, QStringList({"set MarketPlace=Canada", "set Reset_inhibit=riOff",
                                      "set PANEL_LOCK_REMOTE_READ=Yes", "set Voltage=vo240"}));

    // DST has no accessor: nothing is fired, nothing is asked.
    owner.log.clear();
    EXPECT_EQ(panel.GetDST(), No);
    EXPECT_TRUE(owner.log.isEmpty());
    EXPECT_THROW(panel.SetPropValue(QStringLiteral("DST"), QStringLiteral("Yes")), EQeltError);
}

TEST(KAVPanel, StartsWithItsInitialValuesAndVisibleSet)
{
    // No recorder is bound, so the getters below answer from the object's own initial values.
    TPropKAVPanel panel(nullptr, false);
    EXPECT_EQ(panel.GetVersion(), "1");
    EXPECT_EQ(panel.DialerVersion(), "1");
    EXPECT_EQ(panel.RevisionLevel(), "1");
    // Only presence is checked; no fixed text is expected here.
    EXPECT_FALSE(panel.Date().isEmpty());
    EXPECT_EQ(panel.GetAC_Fail_Delay(), sa15_hours);
    EXPECT_EQ(panel.GetZone_Resound(), Yes);
    EXPECT_EQ(panel.GetReset_Inhibit(), ri1_Minute);
    EXPECT_EQ(panel.GetAuto_Signal_Silence(), si30);
    EXPECT_EQ(panel.GetIn_Suite_Auto_Signal_Silence_Timer(), isss10);
    EXPECT_EQ(panel.GetEvent_Notification(), enZoneDevice);
    EXPECT_EQ(panel.GetDay_Start(), "06:00");
    EXPECT_EQ(panel.GetNight_Start(), "00:01");
    EXPECT_EQ(panel.GetNumber_of_Loops(), nl1);
    EXPECT_EQ(panel.GetModel(), KROA);
    EXPECT_EQ(panel.GetVoltage(), vo120);
    // The compared tail is 24 characters long, "Panel_" plus the property name plus ".HTM" under
    // KAV, so the folder in front of it does not matter.
    EXPECT_EQ(panel.HelpFileName(QStringLiteral("Panel_Name")).right(24), "KAV/Panel_Panel_Name.HTM");

    // 30 of the 74 properties are visible, in publishing order. DST is among them because
    // Daylight_Saving_Time has been neither set nor read yet; either of these decides whether DST
    // is shown.
    EXPECT_EQ(panel.PropNames(), QStringList({"Model",
                                              "Panel_Name",
                                              "Firmware_Version",
                                              "Database_Version",
                                              "Start_Date",
                                              "Last_Modified",
                                              "AC_Fail_Delay",
                                              "Annunciator_Class",
                                              "Auto_Signal_Silence",
                                              "In_Suite_Auto_Signal_Silence_Timer",
                                              "Aux_Reset",
                                              "Daylight_Saving_Time",
                                              "DST",
                                              "Day_Start",
                                              "Night_Start",
                                              "Event_Notification",
                                              "IPSettings",
                                              "Language",
                                              "Marketplace",
                                              "Number_of_Loops",
                                              "Password",
                                              "Level_1_Password",
                                              "Level_2_Password",
                                              "Annunciator_Password",
                                              "Reset_Inhibit",
                                              "Zone_Resound",
                                              "Panel_Lock_Remote_Read",
                                              "Voltage",
                                              "StandAlone",
                                              "Baud"}));
    // Disabled and hidden are separate states: Version and TOLCDBVersion are disabled here
    // although the visible list above does not hold them.
    for (const char *name : {"Version", "Model", "Firmware_Version", "Database_Version", "Start_Date",
                             "Last_Modified", "TOLCDBVersion"})
        EXPECT_TRUE(panel.IsDisable(QString::fromLatin1(name))) << name;
    EXPECT_FALSE(panel.IsDisable(QStringLiteral("Panel_Name")));
    EXPECT_EQ(panel.DisplayValue(QStringLiteral("AC_Fail_Delay"), QStringLiteral("sa7_hours")), "7 hours");
    // The unit follows the number: si17 gives "17 Minutes", while isss1 below gives the singular
    // "1 Minute".
    EXPECT_EQ(panel.DisplayValue(QStringLiteral("Auto_Signal_Silence"), QStringLiteral("si17")), "17 Minutes");
    EXPECT_EQ(panel.DisplayValue(QStringLiteral("In_Suite_Auto_Signal_Silence_Timer"), QStringLiteral("isss1")),
              "1 Minute");
    // The comparison is exact, so the space at the end belongs to the expected text.
    EXPECT_EQ(panel.DisplayValue(QStringLiteral("Event_Notification"), QStringLiteral("enDevice")), "Device ");
}

TEST(KAVPanel, ErrorTextsAndLimits)
{
    TPropKAVPanel panel;
    for (const char *password : {"Password", "Level_1_Password", "Level_2_Password", "Annunciator_Password"}) {
        const QString name = QString::fromLatin1(password);
        // Minimum and maximum are both 4, which is why one text serves for a password that is too
        // short or too long.
        EXPECT_EQ(panel.MinLength(name), 4) << password;
        EXPECT_EQ(panel.MaxLength(name, 0), 4) << password;
        EXPECT_EQ(panel.ErrorStr(name, Len), "Password must be 4 digits long") << password;
    }
    // The base type is not shared by all passwords: this one is btCID, Level_2_Password is btHex.
    EXPECT_EQ(panel.BaseType(QStringLiteral("Annunciator_Password")), btCID);
    EXPECT_EQ(panel.BaseType(QStringLiteral("Level_2_Password")), btHex);
    EXPECT_EQ(panel.MaxLength(QStringLiteral("Panel_Name"), 0), 32);
    // The text words the limit as "less than 33", which is the same as the maximum length of 32
    // above.
    EXPECT_EQ(panel.ErrorStr(QStringLiteral("Panel_Name"), Len), "Panel name must be less than 33 characters");
    EXPECT_EQ(panel.ErrorStr(QStringLiteral("DST_Start_Hour"), MaxVal), "value must be between 0 and 23");
    EXPECT_EQ(panel.ErrorStr(QStringLiteral("DST_End_Hour"), MinVal), "value must be between 0 and 23");
    EXPECT_EQ(panel.ErrorStr(QStringLiteral("DST_ADjustment"), MaxVal), "Adjustment value must be from 0 to 255");
    // Only the upper limit has a text; asking for the lower one gives an empty string.
    EXPECT_EQ(panel.ErrorStr(QStringLiteral("DST_ADjustment"), MinVal), "");
    // Every address octet is limited alike.
    for (const char *octet :
         {"IP1", "Gateway3", "SubNetMask4", "Preffered_DNS_Server_IP2", "Alternate_DNS_Server_IP1"}) {
        EXPECT_EQ(panel.MaxValue(QString::fromLatin1(octet)), 255) << octet;
        EXPECT_EQ(panel.MaxLength(QString::fromLatin1(octet), 0), 3) << octet;
    }
    // The limits are equal for the octets, but the base type depends on the position: the first
    // octet carries btSubnetMask or btIP, and Gateway2 is btNormal.
    EXPECT_EQ(panel.BaseType(QStringLiteral("SubNetMask1")), btSubnetMask);
    EXPECT_EQ(panel.BaseType(QStringLiteral("Gateway1")), btIP);
    EXPECT_EQ(panel.BaseType(QStringLiteral("Gateway2")), btNormal);

    // Setters store what they are given; limits are the inspector's.
    panel.SetPassword(QStringLiteral("12345"));
    // Five characters are kept although MaxLength answers 4 for this property.
    EXPECT_EQ(panel.GetPassword(), "12345");
}

TEST(KAVPanel, InSuiteTimerOffClearsEveryCorrelationAfterThePanel)
{
    // Declared before the groups and the panel, so it is destroyed after them; their handlers
    // refer to it.
    TKAVOwnerRecorder owner;
    TFakeCorrelations groups(200, owner);
    groups.fNum = 199; // the 200th group is no correlation of the panel
    TPropKAVPanel panel(&groups, false);
    owner.Bind(panel);

    panel.SetIn_Suite_Auto_Signal_Silence_Timer(TKAVInSuiteAutoSignalSilenceTimer(5));
    // Any value but isssOff is expected to leave the groups alone, so the panel's own event is the
    // only line.
    EXPECT_EQ(owner.log, QStringList({"set In_Suite_Auto_Signal_Silence_Timer=isss5"}));

    owner.log.clear();
    panel.SetIn_Suite_Auto_Signal_Silence_Timer(isssOff);
    // One line from the panel plus 199 from the correlations. ASSERT, because the lines are
    // indexed below.
    ASSERT_EQ(owner.log.size(), 200);
    // The panel's event must come first; the correlations follow in the order of their numbers.
    EXPECT_EQ(owner.log[0], "set In_Suite_Auto_Signal_Silence_Timer=isssOff");
    // With the panel at index 0, the log index equals the correlation number. In fGroups the same
    // correlation sits one lower.
    for (int i = 1; i <= 199; ++i)
        EXPECT_EQ(owner.log[i], QStringLiteral("correlation %1 set InSuite_Signal_Silence=False").arg(i));
    for (int i = 0; i < 199; ++i)
        EXPECT_FALSE(groups.fGroups[size_t(i)]->GetInSuite_Signal_Silence()) << i;
    // Index 199 is group number 200. It keeps its starting True because the clearing stops at what
    // GetNumCorrelation answers, not at the groups that exist.
    EXPECT_TRUE(groups.fGroups[199]->GetInSuite_Signal_Silence());

    // Without the panel object's groups nothing is touched.
    TPropKAVPanel alone;
    // Made without groups, so the clearing step has to cope with a missing group object, and the
    // panel's own value must still change.
    alone.SetIn_Suite_Auto_Signal_Silence_Timer(isssOff);
    EXPECT_EQ(alone.GetIn_Suite_Auto_Signal_Silence_Timer(), isssOff);
}

TEST(KAVPanel, DSTIsShownExactlyWhileDaylightSavingIsYes)
{
    TPropKAVPanel panel;
    TKAVOwnerRecorder owner;
    owner.Bind(panel);
    int visibleUpdates = 0;
    // Counts the notices that the set of visible properties changed. The test asks only for more
    // than none, so the exact number may vary.
    panel.OnVisibleUpdate = [&](TPropBase *) { ++visibleUpdates; };

    panel.SetDaylight_Saving_Time(Yes);
    EXPECT_FALSE(panel.IsHidden(QStringLiteral("DST")));
    // Showing DST is no property change: the set of Daylight_Saving_Time is the only event logged.
    EXPECT_EQ(owner.log, QStringList({"set Daylight_Saving_Time=Yes"}));
    panel.SetDaylight_Saving_Time(No);
    EXPECT_TRUE(panel.IsHidden(QStringLiteral("DST")));
    EXPECT_GT(visibleUpdates, 0);

    // A document that already holds Yes shows DST as soon as the value is read; the read fires
    // no set event.
    owner.log.clear();
    owner.doc[QStringLiteral("Daylight_Saving_Time")] = QStringLiteral("Yes");
    // The get has to come before IsHidden: reading the value is what updates the visibility, and
    // changing the document alone tells the panel nothing.
    EXPECT_EQ(panel.GetDaylight_Saving_Time(), Yes);
    EXPECT_FALSE(panel.IsHidden(QStringLiteral("DST")));
    // A single line also shows that IsHidden did not ask the owner.
    EXPECT_EQ(owner.log, QStringList({"get Daylight_Saving_Time"}));
    owner.doc[QStringLiteral("Daylight_Saving_Time")] = QStringLiteral("No");
    EXPECT_EQ(panel.GetDaylight_Saving_Time(), No);
    EXPECT_TRUE(panel.IsHidden(QStringLiteral("DST")));
    // A hidden property leaves PropNames as well, so indexOf answers -1.
    EXPECT_TRUE(panel.PropNames().indexOf(QStringLiteral("DST")) < 0);
}

TEST(KAVPanel, LoopCountsFollowTheFourLoopFlagReadAtCreation)
{
    // The second argument is the four-loop flag. It decides whether nl3 and nl4 are offered, and
    // the default is without them.
    const auto four = std::make_unique<TPropKAVPanel>(nullptr, true);
    TPropKAVPanel two; // made without the flag: not a four-loop model
    TPropKAVPanel handedIn(nullptr, true);
    for (const char *loops : {"nl3", "nl4"}) {
        EXPECT_FALSE(four->IsEnumHidden(QStringLiteral("Number_of_Loops"), QString::fromLatin1(loops)));
        EXPECT_TRUE(two.IsEnumHidden(QStringLiteral("Number_of_Loops"), QString::fromLatin1(loops)));
        EXPECT_FALSE(handedIn.IsEnumHidden(QStringLiteral("Number_of_Loops"), QString::fromLatin1(loops)));
    }
    // Two loops stay available without the flag; only the counts above that are hidden.
    EXPECT_FALSE(two.IsEnumHidden(QStringLiteral("Number_of_Loops"), QStringLiteral("nl2")));
    EXPECT_EQ(two.DisplayValue(QStringLiteral("Number_of_Loops"), QStringLiteral("nl2")), "2");
}

TEST(KAVPanel, OwnerTextThatDoesNotFitIsDropped)
{
    TPropKAVPanel panel;
    TKAVOwnerRecorder owner;
    owner.Bind(panel);
    owner.doc[QStringLiteral("Voltage")] = QStringLiteral("vo999");
    owner.doc[QStringLiteral("DST_ADjustment")] = QStringLiteral("sixty");
    owner.doc[QStringLiteral("MarketPlace")] = QStringLiteral("International");
    // "vo999" names no enumerator, so the getter answers with the value the panel started with.
    EXPECT_EQ(panel.GetVoltage(), vo120);
    // "sixty" is not a number, so the field stays at 0.
    EXPECT_EQ(panel.GetDST_ADjustment(), 0);
    // A text that fits is taken. It is stored under MarketPlace, the same key the set event uses.
    EXPECT_EQ(panel.GetMarketplace(), International);
}

} // namespace
