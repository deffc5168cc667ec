// The upgrade steps one at a time, on old projects with the edge cases of each step.
#include "panels/DataCompatFixture.h"
#include "panels/DataCompatibilityFlags.h"
#include "panels/DataCompatibilitySteps.h"
#include "panels/DataCompatibilityTexts.h"
#include "foundation/QELTGlobal.h"
#include "support/PrefixedLanguageRun.h"

using namespace IKAVPanel;

namespace {

// ---- 1 -> 2 ----

// One zone's old user-key settings against the root's key switches; every other node holds none.
struct TUserKeyCase
{
    // These four are the inputs: the zone's old key and function, then the root's two
    // UserKeyEnabled switches. "x" and "7" in the table are deliberate: a function that is no
    // number gives "Disable", as "0" does in the second row, while "7" leaves the zone without a
    // key.
    const char *UserKey, *Function, *E1, *E2;
    const char *NodeKey, *NodeFunction, *NodeIN1; // after the step
    const char *K1, *K2;                          // the user keys' functions after the step
    // Correlation sets are hexadecimal text, so "100000000" is bit 32 alone and "400000000" is bit
    // 34 alone.
    const char *K1Devices, *K2Devices;
    // In each row these agree with NodeKey: 3 gives Yes and Yes, 2 gives No and Yes, 1 gives Yes
    // and No, 0 gives No and No. A new row that breaks this pattern deserves a second look.
    const char *Enabled1, *Enabled2;
};

// A row in words in a failure message.
void PrintTo(const TUserKeyCase &aCase, std::ostream *aOut)
{
    *aOut << "user key " << aCase.UserKey << " with function " << aCase.Function << " (E1 " << aCase.E1 << ", E2 "
          << aCase.E2 << ")";
}

class UserKeyConversion : public DataCompatTest, public ::testing::WithParamInterface<TUserKeyCase>
{};

// Each row writes a fresh version 1 project, puts its inputs into zone 1, runs the one step and
// reads the result from the saved panel document instead of from objects in memory.
TEST_P(UserKeyConversion, ZoneNode)
{
    const TUserKeyCase &c = GetParam();
    WriteProject(1);
    // The step goes over four documents, so all four get the same settings, although the checks
    // below read the .XML one.
    EditAll([&](TXMLKAVPanelType &r) {
        r.SetByName("UserKey1Enabled", c.E1);
        r.SetByName("UserKey2Enabled", c.E2);
        KAVZone(r, 1)->SetByName("UserKey", c.UserKey);
        KAVZone(r, 1)->SetByName("UserKeyFunction", c.Function);
        // Zone 2 and both NAC zones are cleared so that the devices and functions of the user keys
        // below can be traced to zone 1 alone.
        KAVZone(r, 2)->SetByName("UserKey", "0");
        for (int n = 1; n <= 2; ++n)
            KAVNACZone(r, n)->SetByName("UserKey", "0");
    });
    // Running the single step instead of the whole upgrade keeps later steps from changing the
    // values under test.
    RunStep(std::make_unique<TKAV1ToKAV2>());
    EXPECT_EQ(X(".XML", "/KAVPanel/Zones/Zone[1]/@UserKey"), c.NodeKey);
    EXPECT_EQ(X(".XML", "/KAVPanel/Zones/Zone[1]/@UserKeyFunction"), c.NodeFunction);
    // The old set 5 survives in the low bits and the key bits are added to it: 5 with bit 32 is
    // "100000005", and with bit 34 as well "500000005". The bit does not simply follow the switch:
    // key 1 with function 0 and E1 "No" still yields "100000005", whereas key 3 with both switches
    // off yields plain "5".
    EXPECT_EQ(X(".XML", "/KAVPanel/Zones/Zone[1]/@CorrelationIN1"), c.NodeIN1);
    EXPECT_EQ(X(".XML", "/KAVPanel/UserKeys/UserKey[1]/@UserKeyFunction"), c.K1);
    EXPECT_EQ(X(".XML", "/KAVPanel/UserKeys/UserKey[2]/@UserKeyFunction"), c.K2);
    // Each user key lists exactly its own bit of the zone's new set: "500000005" splits into
    // "100000000" for key 1 and "400000000" for key 2, and a set of "5" leaves "0" in both.
    EXPECT_EQ(X(".XML", "/KAVPanel/UserKeys/UserKey[1]/@CorrelationDevices"), c.K1Devices);
    EXPECT_EQ(X(".XML", "/KAVPanel/UserKeys/UserKey[2]/@CorrelationDevices"), c.K2Devices);
    // The switches are rewritten, not kept. In the row with key 2, function 2 and both switches
    // on, the first one ends as "No" because no node uses key 1 any more.
    EXPECT_EQ(X(".XML", "/KAVPanel/@UserKey1Enabled"), c.Enabled1);
    EXPECT_EQ(X(".XML", "/KAVPanel/@UserKey2Enabled"), c.Enabled2);
}

// The zone's old correlation set is 5; bits 32 and 34 are user keys 1 and 2 of an input node.
INSTANTIATE_TEST_SUITE_P(
    Cases, UserKeyConversion,
    ::testing::Values(
        TUserKeyCase{"3", "2", "Yes", "Yes", "3", "50", "500000005", "Disable", "Activate", "100000000",
                     "400000000", "Yes", "Yes"},
        TUserKeyCase{"3", "0", "Yes", "Yes", "3", "51", "500000005", "Disable", "Disable", "100000000",
                     "400000000", "Yes", "Yes"},
        TUserKeyCase{"3", "1", "Yes", "No", "3", "33", "500000005", "Activate", "None", "100000000", "400000000",
                     "Yes", "Yes"},
        TUserKeyCase{"1", "0", "No", "Yes", "0", "17", "100000005", "None", "None", "100000000", "0", "No", "No"},
        TUserKeyCase{"1", "1", "No", "Yes", "0", "17", "100000005", "None", "None", "100000000", "0", "No", "No"},
        TUserKeyCase{"2", "0", "No", "Yes", "2", "19", "400000005", "None", "Disable", "0", "400000000", "No",
                     "Yes"},
        TUserKeyCase{"2", "2", "Yes", "Yes", "2", "18", "400000005", "None", "Activate", "0", "400000000", "No",
                     "Yes"},
        TUserKeyCase{"1", "3", "Yes", "No", "1", "3", "100000005", "None", "None", "100000000", "0", "Yes", "No"},
        TUserKeyCase{"1", "7", "Yes", "Yes", "0", "17", "5", "None", "None", "0", "0", "No", "No"},
        TUserKeyCase{"1", "x", "Yes", "Yes", "1", "49", "100000005", "Disable", "None", "100000000", "0", "Yes",
                     "No"},
        TUserKeyCase{"3", "2", "No", "No", "0", "17", "5", "None", "None", "0", "0", "No", "No"}),
    [](const ::testing::TestParamInfo<TUserKeyCase> &info) {
        // googletest accepts only letters, digits and underscores in these names and requires them
        // to be unique, so a new row must differ in one of the four inputs and could not use a
        // value such as "-1" without changing this. The first row becomes
        // "Key3Function2KeysYesYes".
        const TUserKeyCase &c = info.param;
        return "Key" + std::string(c.UserKey) + "Function" + c.Function + "Keys" + c.E1 + c.E2;
    });

// Prepares one relay detector and one output module in the panel document, runs the step once and
// then checks its separate effects on that same result.
TEST_F(DataCompatTest, OneToTwoCorrelationsEventsAndFollowOptions)
{
    WriteProject(1);
    Edit(".XML", [](TXMLKAVPanelType &r) {
        // KAVLoop counts from 1, like the XPath positions further down, but Detector() and
        // Module() count from 0: this is Loop[1]/Detectors/Detector[1] in the checks.
        const IXMLDetector relay = KAVLoop(r, 1)->Get_Detectors()->Detector(0);
        relay->SetByName("BaseType", "Relay");
        // The attribute is added on the DOM node itself, and together with the relay base it is
        // what yields "Follow_Alarm_Verify" below.
        relay->DOMNode().append_attribute("FollowVerification").set_value("Yes");
        // Just the first module of loop 2 becomes an output. The second stays as written, so the
        // two show the same old set going to different attributes.
        const IXMLModule output = KAVLoop(r, 2)->Get_Modules()->Module(0);
        output->SetByName("IsOutput", "true");
    });
    RunStep(std::make_unique<TKAV1ToKAV2>());
    // 3 correlations became 199: the old ones keep their numbers and get the new defaults.
    const IXMLKAVPanel r = Load(".XML");
    // An assertion that stops the test, because the lines below reach for correlation 199 and its
    // first event.
    ASSERT_EQ(r->Get_Correlations()->Count(), 199);
    // Number 3 is the last correlation of the old project and keeps its description "C", while
    // number 4 is the first one the step adds and is named after its number.
    EXPECT_EQ(KAVCorrelation(*r, 3)->AttributeText("Description"), "C");
    EXPECT_EQ(KAVCorrelation(*r, 3)->AttributeText("ActivationCount"), "1");
    EXPECT_EQ(KAVCorrelation(*r, 4)->AttributeText("Description"), "Correlation 4");
    EXPECT_EQ(KAVCorrelation(*r, 199)->Get_Events()->Event(0)->AttributeText("CID"), "570");
    // Event 3028 at position 47.
    EXPECT_EQ(KAVSystemEvent(*r, 48)->AttributeText("ID"), "3028");
    // KAVSystemEvent counts from 1, so position 47 counted from 0 is event 48 here.
    EXPECT_EQ(KAVSystemEvent(*r, 48)->AttributeText("Name"), "Outputs Are Latched");
    EXPECT_EQ(KAVSystemEvent(*r, 48)->Get_Events()->Event(0)->AttributeText("CID"), "140");
    // The neighbour in front is still 3027, which shows that the new event was inserted behind it
    // and did not replace it.
    EXPECT_EQ(KAVSystemEvent(*r, 47)->AttributeText("ID"), "3027");
    // Correlation sets: the old one first, moved to the output set on outputs.
    EXPECT_EQ(X(".XML", "/KAVPanel/NACZones/NACZone[1]/@CorrelationIN1"), "0");
    // In hexadecimal the 8 in front is bit 35 and the 3 at the end is the zone's old set, bits 0
    // and 1.
    EXPECT_EQ(X(".XML", "/KAVPanel/NACZones/NACZone[1]/@CorrelationOUT"), "800000003"); // and user key 2's bit 35
    EXPECT_EQ(X(".XML", "/KAVPanel/NACZones/NACZone[1]/@NACType"), "Lumora_Audible_Visible_Silence");
    // Module 1, marked as an output above, has its old set 1 in CorrelationOUT; module 2, not
    // marked, has it in CorrelationIN1.
    EXPECT_EQ(X(".XML", "/KAVPanel/Devices/Loops/Loop[2]/Modules/Module[1]/@CorrelationOUT"), "1");
    EXPECT_EQ(X(".XML", "/KAVPanel/Devices/Loops/Loop[2]/Modules/Module[2]/@CorrelationIN1"), "1");
    EXPECT_EQ(X(".XML", "/KAVPanel/SystemEvents/SystemEvent[1]/@ActiveCorrelation"), "<none>");
    // Follow options: the last "Yes" of a relay base decides; every detector is unlatched.
    EXPECT_EQ(X(".XML", "/KAVPanel/Devices/Loops/Loop[1]/Detectors/Detector[1]/@FollowOption"),
              "Follow_Alarm_Verify");
    // Detector 2 was not given a relay base above and gets the neutral option.
    EXPECT_EQ(X(".XML", "/KAVPanel/Devices/Loops/Loop[1]/Detectors/Detector[2]/@FollowOption"), "Follow_None");
    EXPECT_EQ(X(".XML", "/KAVPanel/Devices/Loops/Loop[2]/Detectors/Detector[1]/@Latched"), "No");
    EXPECT_EQ(X(".XML", "/KAVPanel/Devices/Loops/Loop[1]/Detectors/Detector[2]/@FollowLocalAlarm"), "<none>");
    EXPECT_EQ(X(".XML", "/KAVPanel/Devices/Loops/Loop[2]/@FastGroupRange"), "1To25");
    EXPECT_EQ(X(".XML", "/KAVPanel/@InSuiteAutoSignalSilenceTimer"), "10");
    // This document was not edited by the test, so its version shows that the step reaches more
    // than the panel document.
    EXPECT_EQ(X(".DIA", "/KAVPanel/@TOLCDBVersion"), "2");
}

// The counts lie below, at and above 199: the step fills a shorter list up to 199 but does not cut
// a longer one.
TEST_F(DataCompatTest, OneToTwoCorrelationCounts)
{
    for (const int count : {150, 199, 205}) {
        SCOPED_TRACE(count);
        WriteProject(1);
        EditAll([&](TXMLKAVPanelType &r) {
            // Add() is sequenced before the argument of SetByName (since C++17), so Count()
            // already includes the new item and its Number equals its place: after three existing
            // correlations the next one gets "4". No Description is set, which the last check
            // relies on.
            while (r.Get_Correlations()->Count() < count)
                r.Get_Correlations()->Add()->SetByName("Number", QString::number(r.Get_Correlations()->Count()));
        });
        RunStep(std::make_unique<TKAV1ToKAV2>());
        const IXMLKAVPanel r = Load(".ACT");
        // 150 grows to 199, 199 stays, and 205 stays 205.
        EXPECT_EQ(r->Get_Correlations()->Count(), qMax(count, 199));
        EXPECT_EQ(KAVCorrelation(*r, 150)->AttributeText("Number"), "150");
        // With 150 correlations, number 151 is made by the step and gets a description. With 199
        // or 205 it was added above without one, and the step must leave it empty.
        EXPECT_EQ(KAVCorrelation(*r, 151)->AttributeText("Description"), count == 150 ? "Correlation 151" : "");
    }
}

// ---- 2 -> 3 ----

TEST_F(DataCompatTest, TwoToThreeStartAddressesAndReceiverEvents)
{
    WriteProject(2);
    // The start address is the smallest of the three addresses, with 0 meaning that there is no
    // such neighbour: 10, 0, 12 gives 10, and 10, 12, 3 gives 3.
    struct
    {
        const char *Address, *Parent, *Child, *Start;
    } const cases[] = {{"10", "0", "12", "10"},
                       {"10", "8", "0", "8"},
                       {"10", "0", "5", "5"},
                       {"10", "12", "3", "3"}};
    // The cases are appended behind the two detectors loop 1 already has, hence the index 2 + i in
    // the check.
    EditAll([&](TXMLKAVPanelType &r) {
        const IXMLDetectors detectors = KAVLoop(r, 1)->Get_Detectors();
        for (const auto &c : cases) {
            const IXMLDetector d = detectors->Add();
            d->SetByName("Address", c.Address);
            d->SetByName("ParentAddress", c.Parent);
            d->SetByName("ChildAddress", c.Child);
        }
    });
    RunStep(std::make_unique<TKAV2ToKAV3>());
    const IXMLKAVPanel r = Load(".XML");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(KAVLoop(*r, 1)->Get_Detectors()->Detector(2 + i)->AttributeText("StartAddress"), cases[i].Start)
            << i;
    // 6001 .. 6017 contiguous from position 57, the old configuration-trouble event as 6009.
    for (int k = 0; k < 17; ++k)
        EXPECT_EQ(KAVSystemEvent(*r, 58 + k)->AttributeText("ID"), QString::number(6001 + k));
    // Counted from 1, event 58 is 6001, so 66 is 6009, 73 is 6016 and 74 is 6017. Inserting an
    // event earlier in the layout shifts all of these numbers.
    EXPECT_EQ(KAVSystemEvent(*r, 58)->AttributeText("Name"), "Net Receiver 1 Communication Trouble");
    EXPECT_EQ(KAVSystemEvent(*r, 66)->AttributeText("Description"), "Net Recvr 1 Conf Fault");
    EXPECT_EQ(KAVSystemEvent(*r, 73)->Get_Events()->Count(), 2);
    EXPECT_EQ(KAVSystemEvent(*r, 74)->AttributeText("Name"), "IP Gateway Trouble");
    // The event after the block is 7001, so the new events were put in between and did not
    // overwrite what followed.
    EXPECT_EQ(KAVSystemEvent(*r, 75)->AttributeText("ID"), "7001");
    // Old 4/2 codes gone, account masks as numbers.
    EXPECT_EQ(X(".XML", "/KAVPanel/Zones/Zone[1]/Events/Event[1]/@Act42"), "<none>");
    // 255 is the mask with its lowest eight bits set, stored as decimal text.
    EXPECT_EQ(X(".XML", "/KAVPanel/Zones/Zone[1]/Events/Event[1]/@IPAccount"), "255");
    EXPECT_EQ(X(".XML", "/KAVPanel/IPDialer/@ReceiverType"), "<none>");
}

// Both models end up with eight settings, but only QYXF takes over the old IP values; PVNA gets
// the defaults.
TEST_F(DataCompatTest, TwoToThreeIPSettingsByModel)
{
    for (const char *model : {"QYXF", "PVNA"}) {
        SCOPED_TRACE(model);
        TOldKAVPanelShape shape;
        shape.Version = 2;
        shape.Model = model;
        WriteProject(shape);
        RunStep(std::make_unique<TKAV2ToKAV3>());
        const IXMLKAVPanel r = Load(".AMP");
        const IXMLIPSettings settings = r->Get_IPSettings();
        // Stops the test on a wrong count, since index 7 is read below.
        ASSERT_EQ(settings->Count(), 8);
        const bool copied = QString(model) != "PVNA";
        EXPECT_EQ(settings->IPSetting(0)->Get_IPAccount()->AttributeText("IP"),
                  copied ? "10.0.0.5" : "192.168.1.254");
        EXPECT_EQ(settings->IPSetting(0)->Get_IPDialer()->AttributeText("HelloTime"), copied ? "30" : "25");
        EXPECT_EQ(settings->IPSetting(1)->Get_IPAccount()->AttributeText("TCPIPPort"), copied ? "2222" : "3333");
        EXPECT_EQ(settings->IPSetting(7)->Get_IPAccount()->AttributeText("TCPIPPort"), copied ? "8888" : "9999");
        EXPECT_EQ(settings->IPSetting(7)->Get_IPDialer()->AttributeText("BytePool"), QString(32, '0'));
    }
}

// ---- 3 -> 4 ----

TEST_F(DataCompatTest, ThreeToFourWorksOnTheLoopsInUse)
{
    WriteProject(3);
    // The project has a second loop, but it is declared unused, so the step must leave it alone;
    // its missing AltOperation below proves that.
    EditAll([](TXMLKAVPanelType &r) { r.SetByName("NumberOfLoop", "1"); });
    RunStep(std::make_unique<TKAV3ToKAV4>());
    EXPECT_EQ(X(".DIA", "/KAVPanel/Devices/Loops/Loop[1]/Modules/Module[2]/Events/Event[2]/@Name"), "Active3");
    EXPECT_EQ(X(".DIA", "/KAVPanel/Devices/Loops/Loop[1]/Detectors/Detector[1]/@AltOperation"), "No");
    EXPECT_EQ(X(".DIA", "/KAVPanel/Devices/Loops/Loop[2]/Detectors/Detector[1]/@AltOperation"), "<none>");

    // Writing the project again discards the upgraded documents of the first half. With a loop
    // count of 3 the step must raise instead of carrying on with fewer loops.
    WriteProject(3);
    EditAll([](TXMLKAVPanelType &r) { r.SetByName("NumberOfLoop", "3"); });
    EXPECT_THROW(RunStep(std::make_unique<TKAV3ToKAV4>()), EQeltError);
}

// ---- up to 5 -> 6 ----

TEST_F(DataCompatTest, ExtendedLayoutLoopsAndEvents)
{
    WriteProject(5);
    RunStep(std::make_unique<TKAVToKAVExtended>(fPrompt));
    const IXMLKAVPanel r = Load(".XML");
    EXPECT_EQ(r->Get_Devices()->Get_Loops()->Count(), 4);
    EXPECT_EQ(KAVLoop(*r, 4)->AttributeText("FastGroupRange"), "1To25");
    EXPECT_EQ(KAVLoop(*r, 3)->AttributeText("LoopClass"), "B");
    QStringList ids = SystemEventIDs(*r);
    // Indexes in this list count from 0, while KAVSystemEvent counts from 1: the twenty events at
    // 20 to 39 run from 12001 to 13010, and index 21 is event 22, "Loop 3 Fault".
    EXPECT_EQ(ids.mid(20, 20), OldKAVSystemEventIDs(6).mid(20, 20));
    EXPECT_EQ(ids.mid(20, 1), QStringList{"12001"});
    EXPECT_EQ(ids.mid(39, 1), QStringList{"13010"});
    EXPECT_EQ(ids.mid(ids.size() - 4), (QStringList{"14001", "14002", "14003", "14004"}));
    EXPECT_EQ(KAVSystemEvent(*r, 22)->AttributeText("Name"), "Loop 3 Fault");
    EXPECT_EQ(KAVSystemEvent(*r, 22)->Get_Events()->Count(), 2);
    EXPECT_EQ(KAVSystemEvent(*r, 35)->Get_Events()->Event(1)->AttributeText("LCD"), "yes"); // as written of old
    EXPECT_EQ(r->AttributeText("KAVExtended"), "1");
    EXPECT_EQ(r->AttributeText("StandAlone"), "No");
    EXPECT_EQ(r->AttributeText("TOLCDBVersion"), "6");
    EXPECT_EQ(KAVLoop(*r, 1)->Get_Detectors()->Detector(0)->AttributeText("Follow_CO"), "No");
}

// Days become hours up to 10 days (10 gives 240). From 11 to 45 the value is replaced by 6 and the
// user is told. 46 is kept as it stands, and text that is no number counts as 0. The rows 10, 11,
// 45 and 46 pin both limits.
TEST_F(DataCompatTest, ExtendedTestFrequencyInHours)
{
    struct
    {
        const char *Days, *Hours;
        bool Notice;
    } const cases[] = {{"7", "168", false}, {"10", "240", false}, {"11", "6", true},    {"45", "6", true},
                       {"46", "46", false}, {"0", "0", false},    {"-2", "-48", false}, {"x", "0", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Days);
        TOldKAVPanelShape shape;
        shape.Version = 5;
        shape.TestFrequency = c.Days;
        WriteProject(shape);
        // The prompt belongs to the fixture and is shared by the cases, so notices of an earlier
        // case would spoil the count.
        fPrompt.Informed.clear();
        const TDataUpgradeNotices after = RunStep(std::make_unique<TKAVToKAVExtended>(fPrompt));
        for (const char *extension : {".XML", ".DIA"})
            EXPECT_EQ(X(extension, "/KAVPanel/Dialer/@TransmissionTestFrequency"), c.Hours);
        // Once per run, for the panel document only.
        EXPECT_EQ(fPrompt.Informed.count(QString(DataCompatMsg::TestFrequencyDefaulted)), c.Notice ? 1 : 0);
        // The flag is down afterwards even in the cases that informed the user, so a caller
        // looking at the returned notices does not announce it again.
        EXPECT_FALSE(after.TestFrequencyDefaulted);
    }
}

// ---- 6 -> 7 ----

TEST_F(DataCompatTest, SixToSevenAlarmOnEventAndUserKey)
{
    WriteProject(6);
    RunStep(std::make_unique<TKAV6ToKAV7>(fPrompt));
    EXPECT_EQ(X(".XML", "/KAVPanel/SystemEvents/SystemEvent[69]/@ID"), "3029");
    // 4001 directly behind 3029 shows that the event was inserted and the rest moved up by one.
    EXPECT_EQ(X(".XML", "/KAVPanel/SystemEvents/SystemEvent[70]/@ID"), "4001");
    EXPECT_EQ(X(".XML", "/KAVPanel/SystemEvents/SystemEvent[69]/Events/Event/@CID"), "115");

    // Not extended: positions 68 to 71 are renumbered first.
    WriteProject(6);
    EditAll([](TXMLKAVPanelType &r) { r.SetByName("KAVExtended", "0"); });
    RunStep(std::make_unique<TKAV6ToKAV7>(fPrompt));
    // Positions 68 to 71 count from 0 and are 69 to 72 in XPath terms. The inserted alarm event
    // pushes them one further, so 14001 to 14004 are found at 70 to 73.
    EXPECT_EQ(X(".ACT", "/KAVPanel/SystemEvents/SystemEvent[70]/@ID"), "14001");
    EXPECT_EQ(X(".ACT", "/KAVPanel/SystemEvents/SystemEvent[73]/@ID"), "14004");

    // Canada: "None" becomes "AlarmOn" without a question; another function only on Yes, per document.
    TOldKAVPanelShape shape;
    shape.Version = 6;
    shape.MarketPlace = "Canada";
    WriteProject(shape);
    RunStep(std::make_unique<TKAV6ToKAV7>(fPrompt));
    EXPECT_TRUE(fPrompt.Asked.isEmpty());
    EXPECT_EQ(X(".AMP", "/KAVPanel/UserKeys/UserKey[1]/@UserKeyFunction"), "AlarmOn");

    // The previous run has already upgraded the files, so the project is written anew before each
    // run of the step.
    WriteProject(shape);
    EditAll([](TXMLKAVPanelType &r) { KAVUserKey(r, 1)->SetByName("UserKeyFunction", "Activate"); });
    // One answer is used up per document, in the order they are processed: Yes for .XML turns its
    // key into "AlarmOn", No for .ACT leaves "Activate". An answer is therefore not carried over
    // to the next document.
    fPrompt.Answers = {TPromptAnswer::paYes, TPromptAnswer::paNo, TPromptAnswer::paYes, TPromptAnswer::paNo};
    RunStep(std::make_unique<TKAV6ToKAV7>(fPrompt));
    EXPECT_EQ(fPrompt.Asked.size(), 4);
    EXPECT_EQ(X(".XML", "/KAVPanel/UserKeys/UserKey[1]/@UserKeyFunction"), "AlarmOn");
    EXPECT_EQ(X(".ACT", "/KAVPanel/UserKeys/UserKey[1]/@UserKeyFunction"), "Activate");
}

// ---- 7 -> 8 ----

TEST_F(DataCompatTest, SevenToEightDetectorsAndDZQModules)
{
    TDisplayMsg notice;
    for (const char *model : {"QYXE", "QYXF"}) {
        SCOPED_TRACE(model);
        TOldKAVPanelShape shape;
        shape.Version = 7;
        shape.Model = model;
        WriteProject(shape);
        // All four documents start with the same devices, so a difference between .XML and .ACT
        // below comes from the step.
        EditAll([](TXMLKAVPanelType &r) {
            const IXMLDetector d = KAVLoop(r, 1)->Get_Detectors()->Detector(0);
            d->SetByName("Model", "KOVA_VQ12");
            d->SetByName("DeviceType", "Smoke_Verified");
            d->SetByName("PreAlarm", "50");
            const IXMLDetector s = KAVLoop(r, 2)->Get_Detectors()->Detector(1);
            s->SetByName("DeviceType", "Supervisory_Latching");
            s->SetByName("PreAlarm", "60");
            KAVLoop(r, 2)->Get_Modules()->Module(0)->SetByName("Model", "KOVA_DZQ_OPT");
        });
        RunStep(std::make_unique<TKAV7ToKAV8>(&notice));
        const char *d = "/KAVPanel/Devices/Loops/Loop[1]/Detectors/Detector[1]/";
        // The joined path is a temporary that lives until X has returned, so handing on its
        // constData() is valid here; keeping the pointer in a variable would not be.
        const auto at = [&](const char *ext, const char *attribute) {
            return X(ext, (QByteArray(d) + '@' + attribute).constData());
        };
        EXPECT_EQ(at(".XML", "DeviceType"), "Smoke_Heat");
        EXPECT_EQ(at(".XML", "Operation"), "Smoke_Heat");
        EXPECT_EQ(at(".XML", "AltOperation"), "None");
        EXPECT_EQ(at(".XML", "AltSensitivity"), "Least");
        EXPECT_EQ(at(".XML", "PreAlarm"), "None");
        EXPECT_EQ(at(".XML", "AltVerification"), "No");
        EXPECT_EQ(at(".ACT", "DeviceType"), "Smoke_Verified"); // the panel document only
        EXPECT_EQ(X(".XML", "/KAVPanel/Devices/Loops/Loop[2]/Detectors/Detector[2]/@PreAlarm"), "None");
        const bool small = QString(model) == "QYXE";
        // For QYXE the DZQ module of loop 2 is removed from the panel document, leaving one of two
        // modules. QYXF keeps both, and .ACT keeps both for either model.
        EXPECT_EQ(Load(".XML")->Get_Devices()->Get_Loops()->Loop(1)->Get_Modules()->Count(), small ? 1 : 2);
        EXPECT_EQ(Load(".ACT")->Get_Devices()->Get_Loops()->Loop(1)->Get_Modules()->Count(), 2);
        EXPECT_EQ(X(".AMP", "/KAVPanel/@TOLCDBVersion"), "8");
        EXPECT_TRUE(notice.ShowVerifiedDeviceInfo());
    }
    WriteProject(7);
    Edit(".XML", [](TXMLKAVPanelType &r) {
        // A device type the step does not know must raise, not be replaced by a default.
        KAVLoop(r, 1)->Get_Detectors()->Detector(0)->SetByName("DeviceType", "Smokey");
    });
    EXPECT_THROW(RunStep(std::make_unique<TKAV7ToKAV8>(&notice)), EQeltError);
}

// ---- up to 8 -> 9 ----

TEST_F(DataCompatTest, EightToNineEventsPrinterAndDurations)
{
    TOldKAVPanelShape shape;
    shape.Version = 8;
    // The odd casing checks that the old value is matched without regard to case; it becomes
    // "PrinterUnsupervised" and the old attribute disappears.
    shape.PrinterType = "uNsUpErViSeD";
    // 3029 followed by 3030 .. 3032 and a firmware event, as older layouts had them: the four move to
    // the end as 14001 .. 14004.
    shape.SystemEventIDs = OldKAVSystemEventIDs(8);
    shape.SystemEventIDs.removeAll("14003");
    // Each id is inserted directly behind 3029 and pushes the earlier ones back, so the list is
    // given in reverse: the result reads 3029, 3030, 3031, 3032, 14003.
    for (const char *id : {"14003", "3032", "3031", "3030"})
        shape.SystemEventIDs.insert(shape.SystemEventIDs.indexOf("3029") + 1, id);
    WriteProject(shape);
    RunStep(std::make_unique<TKAV8ToKAV9>());
    const IXMLKAVPanel r = Load(".XML");
    const QStringList ids = SystemEventIDs(*r);
    // A position counted from 0, so 6017 itself is KAVSystemEvent a + 1; a + 2 is 6018, a + 4 is
    // 6020 and a + 27 is 6043.
    const int a = ids.indexOf("6017");
    EXPECT_EQ(ids.mid(a, 27), [] {
        QStringList contiguous;
        for (int id = 6017; id <= 6043; ++id)
            contiguous << QString::number(id);
        return contiguous;
    }());
    EXPECT_EQ(ids.mid(ids.size() - 7),
              (QStringList{"14001", "14002", "14004", "14001", "14002", "14003", "14004"}));
    // With the four events moved away, 4001 follows 3029 again.
    EXPECT_EQ(ids[ids.indexOf("3029") + 1], "4001");
    // The last two events are the moved ones now numbered 14003 and 14004; their first rows are
    // named differently.
    EXPECT_EQ(KAVSystemEvent(*r, ids.size() - 1)->Get_Events()->Event(0)->AttributeText("Name"), "Active");
    EXPECT_EQ(KAVSystemEvent(*r, ids.size())->Get_Events()->Event(0)->AttributeText("Name"), "Trouble");
    EXPECT_EQ(KAVSystemEvent(*r, a + 2)->AttributeText("Name"), "DHCP Communication Fault");
    EXPECT_EQ(KAVSystemEvent(*r, a + 4)->AttributeText("Description"), "Net Recvr 1 Sec Comm Fault");
    EXPECT_EQ(KAVSystemEvent(*r, a + 27)->AttributeText("Name"), "IP Dialer Account 8 Abnormal Test");
    // indexOf counts from 0 and KAVSystemEvent from 1, so adding 8 reaches 6008, the eighth
    // receiver's event.
    EXPECT_EQ(KAVSystemEvent(*r, ids.indexOf("6001") + 8)->AttributeText("Name"),
              "Net Receiver 8 Primary Communication Trouble");
    EXPECT_EQ(X(".XML", "/KAVPanel/Printer/@Device_Type"), "PrinterUnsupervised");
    EXPECT_EQ(X(".XML", "/KAVPanel/Printer/@PrinterType"), "<none>");
    EXPECT_EQ(X(".XML", "/KAVPanel/Dialer/@LineCut1Duration"), "60");
    EXPECT_EQ(X(".XML", "/KAVPanel/Dialer/@LineCut2Duration"), "90");
    EXPECT_EQ(X(".XML", "/KAVPanel/ComPort/@ComPortNumber"), "No_Active_ComPort");
    EXPECT_EQ(X(".XML", "/KAVPanel/IPSettings/IPSetting[8]/IPDialer/@Protocol"), "CID");
    // The value is stored encrypted, so it can be compared only after decryption, which relies on
    // the InitCrypto call in SetUp.
    EXPECT_EQ(DecryptWithInstallKey(X(".XML", "/KAVPanel/IPSettings/IPSetting[3]/IPAccount/@SecEncryptionKey")),
              QString(32, '0'));
    EXPECT_EQ(DecryptWithInstallKey(X(".AMP", "/KAVPanel/@AnnunciatorPassword")), "4321");
}

TEST_F(DataCompatTest, EightToNineWithoutTheGatewayEventAndMovedFirmwareEvents)
{
    TOldKAVPanelShape shape;
    shape.Version = 8;
    shape.SystemEventIDs = OldKAVSystemEventIDs(8);
    // Without 6017 the step has no place to attach the events from 6018 on and adds none, as the
    // check for 6018 confirms.
    shape.SystemEventIDs.removeAll("6017");
    shape.SystemEventIDs.insert(shape.SystemEventIDs.indexOf("3029") + 1, "14004");
    // Takes off the regular 14004 at the end, so that the id occurs once, behind 3029.
    shape.SystemEventIDs.removeLast();
    WriteProject(shape);
    Edit(".XML", [](TXMLKAVPanelType &r) {
        // The moved event's first row is shown on the display afterwards.
        KAVSystemEvent(r, 70)->Get_Events()->Event(0)->SetByName("LCD", "No");
    });
    RunStep(std::make_unique<TKAV8ToKAV9>());
    const IXMLKAVPanel r = Load(".XML");
    const QStringList ids = SystemEventIDs(*r);
    EXPECT_EQ(ids.indexOf("6018"), -1);
    // Moved events are numbered afresh from 14001 in the order they are found, so the single one
    // here changes from 14004 to 14001.
    EXPECT_EQ(ids.last(), "14001");
    EXPECT_EQ(KAVSystemEvent(*r, ids.size())->Get_Events()->Event(0)->AttributeText("LCD"), "Yes");
    EXPECT_EQ(X(".XML", "/KAVPanel/@BaudRate"), "115200");
}

// ---- up to 9 -> 10 ----

TEST_F(DataCompatTest, NineToTenCloudEvents)
{
    WriteProject(9);
    RunStep(std::make_unique<TKAV9ToKAV10>());
    const QStringList ids = SystemEventIDs(*Load(".DIA"));
    // Compares the whole list, so a cloud event that is missing, doubled or out of place fails
    // here.
    EXPECT_EQ(ids, OldKAVSystemEventIDs(10));
    EXPECT_EQ(X(".DIA", "/KAVPanel/SystemEvents/SystemEvent[@ID='15002']/@Name"), "Cloud Communication Fault");
    EXPECT_EQ(X(".DIA", "/KAVPanel/@Cloud_Connectivity"), "No");
}

// Texts written for the user in the user's language; identifiers stay identifiers.
TEST_F(DataCompatTest, TranslatedRunStoresIdentifiers)
{
    // While this object lives, translated texts carry the prefix "fr:", so it has to be created
    // before the run and outlast it.
    TPrefixedLanguageRun french;
    TOldKAVPanelShape shape;
    shape.Version = 1;
    // An old project made in that language holds the translated word, which the upgrade must still
    // recognise and turn into the plain identifier.
    shape.PrinterType = "fr:Supervised";
    WriteProject(shape);
    // Goes through the whole upgrade from version 1, not a single step; the empty string means
    // that nothing was raised.
    ASSERT_EQ(Run(), "");
    EXPECT_EQ(X(".XML", "/KAVPanel/SystemEvents/SystemEvent[@ID='3028']/@Name"), "fr:Outputs Are Latched");
    EXPECT_EQ(X(".XML", "/KAVPanel/Correlations/Correlation[4]/@Description"), "fr:Correlation 4");
    // These values are read by program code and must come without the prefix, unlike the name and
    // description above.
    EXPECT_EQ(X(".XML", "/KAVPanel/IPSettings/IPSetting[1]/IPDialer/@Protocol"), "CID");
    EXPECT_EQ(X(".XML", "/KAVPanel/ComPort/@ComPortNumber"), "No_Active_ComPort");
    EXPECT_EQ(X(".XML", "/KAVPanel/@Supervised_DNS"), "No");
    EXPECT_EQ(X(".XML", "/KAVPanel/@Cloud_Connectivity"), "No");
    EXPECT_EQ(X(".XML", "/KAVPanel/Printer/@Device_Type"), "PrinterSupervised");
}

} // namespace
