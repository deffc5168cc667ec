// The rules a configuration must pass before it is written, over real panel objects: which rules
// run at which database version and edition, each rule's conditions, the device rules reported once
// however many devices break them, and the three IP-account validators.
#include "KAVWriteValidationFixture.h"

#include "comm/KAVWriteValidationRules.h"
#include "comm/KAVWriteValidationTexts.h"
#include "devices/PropDetector.h"
#include "foundation/QeltError.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>


namespace {

using namespace writechecktest;

// A correlation set (hexadecimal text over 199 bits) holding the correlations given (from 1).
QString Set(std::initializer_list<int> Correlations)
{
    // Fifty hexadecimal digits hold 200 bits, enough for the 199 correlations. Correlation 1 is
    // the lowest bit of the last digit, so numbers grow from right to left. The numbers given are
    // not checked: 0 would ask for a negative shift and 201 for a digit before the first, so keep
    // them within 1 to 199.
    QByteArray digits(50, '0');
    for (const int n : Correlations) {
        const int bit = n - 1;
        // For correlation 34 the bit is 33: 33 / 4 = 8 picks digit 41, and 33 % 4 = 1 gives the
        // value 2. The reference lets the new digit be written back in place.
        char &digit = digits[49 - bit / 4];
        // The digit already there is read back and combined, because correlations can share one:
        // 33 and 34 both fall in digit 41 and together make 1 | 2 = 3. Plain assignment would keep
        // just the last of them, and a number given twice changes nothing.
        const int value = QByteArray(1, digit).toInt(nullptr, 16) | (1 << (bit % 4));
        digit = QByteArray::number(value, 16).toUpper().at(0);
    }
    return QString::fromLatin1(digits);
}

// The rule number of each panel-level text (the device rules are told apart by their own texts).
int RuleOf(const QString &Text)
{
    // Whole texts are looked up here, so texts with a placeholder are filled in first. Rules 2 and
    // 3 share one text and differ solely in the word put into it. The map is static and is built
    // on the first call.
    static const std::map<QString, int> rules = {
        {T(kTooManyCorrelationGroupsText), 1},
        {T(kLatchingTypesText).arg(T(kLatchingDeviceWord)), 2},
        {T(kLatchingTypesText).arg(T(kLatchingNACWord)), 3},
        {T(kResetEventCorrelationText), 4},
        {T(kStandaloneModeText), 6},
        {T(kAlarmOnKeyText), 7},
        {T(kDuplicateReceiverAccountCodeText), 9},
        {T(kCMSPathText), 10},
        {T(kBaudRateText), 11},
        {T(kDHCPText), 12},
        {T(kDuplicatePortText), 16},
        {T(kVQBPrinterText), 17},
        {T(kTwoLoopModelText), 18},
        {T(kCloudConnectivityText), 19},
    };
    const auto it = rules.find(Text);
    if (it != rules.end())
        return it->second;
    // These three texts carry a list of accounts that varies from test to test, so the part before
    // the first percent sign is compared. A change that moved the placeholder to the very start
    // would leave an empty prefix, which matches any text.
    if (Text.startsWith(T(kEncryptionKeyText).section(QLatin1Char('%'), 0, 0)))
        return 8;
    if (Text.startsWith(T(kSecondaryReceiverText1).section(QLatin1Char('%'), 0, 0)))
        return 14;
    if (Text.startsWith(T(kSurGardReceiverText1).section(QLatin1Char('%'), 0, 0)))
        return 15;
    // A text that is not recognised, such as a device rule's, becomes 0 instead of being dropped.
    // An unexpected report therefore still shows up as a mismatch in a test that compares the
    // whole list of numbers.
    return 0;
}

// Shared ground for the rule tests. A test builds a panel that breaks nothing, changes the one
// setting it is about, runs the rules and compares what was reported, either as texts or as rule
// numbers. Because the starting panel is silent, the comparison can be exact: an extra report
// fails the test as surely as a lacking one.
class KAVWriteRules : public ::testing::Test
{
protected:
    // What the rules report for Panel, in order.
    QStringList RunTexts(TKAVPanel &Panel, TChannel Channel = KAV_QYX)
    {
        QStringList reported;
        // The rules hand each message to the callback, which appends it to the local list. The
        // rules object is a temporary that ends with this statement, so the reference captured by
        // the callback does not outlive the list.
        TKAVWriteRules(Panel, Channel, [&](const QString &Msg) { reported << Msg; }).Run();
        return reported;
    }
    TTexts Run(TKAVPanel &Panel, TChannel Channel = KAV_QYX) { return L(RunTexts(Panel, Channel)); }
    // Only the device rules.
    TTexts RunDeviceRules(TKAVPanel &Panel, TChannel Channel)
    {
        QStringList reported;
        // Calls the device check directly instead of Run, so panel-level rules cannot add texts to
        // the expected list. The Channel passed here is the edition the rules judge by; it is
        // independent of the edition the panel was made for.
        TKAVWriteRules(Panel, Channel, [&](const QString &Msg) { reported << Msg; }).CheckDeviceFirmwareRules();
        return L(reported);
    }
    static QList<int> Rules(const QStringList &Reported)
    {
        // Keeps order and repetitions: a rule reported twice appears twice, so comparisons also
        // catch wrong order and double reports.
        QList<int> rules;
        for (const QString &text : Reported)
            rules << RuleOf(text);
        return rules;
    }

    // A panel every panel-level rule of every version passes: telco-and-IP path, 115200 baud,
    // static IP, Vorndal receivers without secondaries, unique ports.
    std::unique_ptr<TKAVPanel> Clean(TPanelType Model = QYXF, const QString &Version = QStringLiteral("13"))
    {
        // No name is passed, so the panel is P1 and its document is written again on each call. A
        // test that wants a second panel under a file of its own calls Panels.New with another
        // name.
        std::unique_ptr<TKAVPanel> panel = Panels.New(Model, Version);
        panel->GetPropCMSPath()->SetCMS_Path(cpTelcoandIP);
        panel->GetPropPanel()->SetBaud(br115200);
        panel->GetPropPanel()->SetIPMode(mStatic);
        // The values a new panel starts with would not do here: its accounts share one port, which
        // breaks rule 16. The loop gives account 1 port 3061, account 2 port 3062 and so on. The
        // receiver make set here also keeps the accounts out of the Sur-Gard rules until a test
        // changes it.
        for (int n = 1; n <= panel->NumOfIPAccount(); ++n) {
            panel->GetPropKAVIPDialers(n)->SetIP_Receiver(rtVorndal);
            panel->GetPropKAVIPAccounts(n)->SetTCP_IP_Port(3060 + n);
        }
        return panel;
    }
    static void SetVersion(TKAVPanel &Panel, int Version)
    {
        // Changes nothing but the version text, which the rules read again on the next run. One
        // panel can thus be taken through several versions with its settings untouched.
        Panel.GetPropPanel()->SetDatabase_Version(QString::number(Version));
    }

    // Must stay declared before Panels, which is constructed with a reference to it: members are
    // constructed in declaration order and destroyed in reverse, so the prompt exists for the
    // whole life of Panels.
    TScriptedPrompt Prompt;
    TValidationPanels Panels{Prompt};
};

// Which panel-level rules run at which database version, in their order: a two-loop panel that
// breaks every one of them.
TEST_F(KAVWriteRules, DatabaseVersionGatesThePanelRules)
{
    // The model itself breaks rule 18, which is why this test does not use the QYXF that Clean
    // starts from. Numbers at the ends of the lines below are those RuleOf returns.
    std::unique_ptr<TKAVPanel> panel = Panels.New(QYXE);
    TPropKAVPanel &group = *panel->GetPropPanel();
    group.SetStandAlone(Yes);                                  // 6
    panel->GetUserKey(1)->SetUser_Key_Function(ufAlarmOn);     // 7
    group.SetIPMode(mDynamic);                                 // 12
    group.SetBaud(br19200);                                    // 11
    panel->GetPropPrinter()->SetDeviceType(ptVQBUnsupervised); // 17
    group.SetCloud_Connectivity(Yes);                          // 19
    // Accounts 1 and 2: active Sur-Gard with the same code, 1 secure without a key (8, 9, 15);
    // account 3: Vorndal with a secondary receiver (14). Every port is the same (16). The CMS path
    // (10) keeps the new panel's value.
    for (int n = 1; n <= 8; ++n) {
        panel->GetPropKAVIPDialers(n)->SetReceiver_Type(Active);
        // Accounts 1 and 2 become Sur-Gard for rules 8, 9 and 15, while 3 to 8 become Vorndal.
        // Account 3 must be among the latter, since a secondary receiver on a Sur-Gard account
        // does not count for rule 14.
        panel->GetPropKAVIPDialers(n)->SetIP_Receiver(n <= 2 ? rtSurGard : rtVorndal);
    }
    panel->GetPropKAVIPAccounts(1)->SetSecure_Communication(Yes);
    panel->GetPropKAVIPAccounts(1)->SetEncryption_Key(QString(32, QLatin1Char('0')));
    panel->GetPropKAVIPAccounts(1)->SetReceiver_Account_Code(QStringLiteral("1234"));
    panel->GetPropKAVIPAccounts(2)->SetReceiver_Account_Code(QStringLiteral("1234"));
    panel->GetPropKAVIPAccounts(3)->SetSecReceiver(Yes);
    // Rule 10 is expected below without any setting having been made for it. If a new panel ever
    // started with this path, the expected lists would be wrong, so the test stops here with a
    // clear cause.
    ASSERT_NE(panel->GetPropCMSPath()->GetCMS_Path(), cpTelcoandIP);

    const QList<int> upTo17 = {6, 7, 10, 11, 12, 14, 15, 16, 17, 18, 19};
    const QList<int> upTo20 = {10, 11, 12, 14, 15, 16, 17, 18, 19};
    // Read down the versions, the table shows where each rule ends or starts: rule 6 is last seen
    // at 17, rule 7 at 18, rules 10 to 12 and 14 to 18 at 20, and rule 19 at 21. Rules 8 and 9
    // first appear at 21, where the older receiver rules have gone.
    const std::map<int, QList<int>> expected = {
        {13, upTo17}, {17, upTo17}, {18, {7, 10, 11, 12, 14, 15, 16, 17, 18, 19}},
        {19, upTo20}, {20, upTo20}, {21, {8, 9, 19}},
        {22, {8, 9}}, {23, {8, 9}},
    };
    for (const auto &[version, rules] : expected) {
        // The same panel serves all versions, so a difference between two results can come from
        // the version alone. The lists are compared in order, which also fixes the sequence in
        // which the rules report.
        SetVersion(*panel, version);
        EXPECT_EQ(Rules(RunTexts(*panel)), rules) << "database version " << version;
    }

    // A new panel that changed nothing of this passes at version 21 and later.
    std::unique_ptr<TKAVPanel> fresh = Panels.New(QYXF, QStringLiteral("21"), QStringLiteral("P2"));
    // The accounts of this panel still share their default port, but rule 16 no longer runs at
    // version 21. The same kind of panel at version 20 does have duplicate ports, as the last test
    // in this file shows.
    EXPECT_EQ(Run(*fresh), TTexts());
}

// The version is read as a number; a text that is none stops the rules with an error, so the
// check cannot pass.
TEST_F(KAVWriteRules, ADatabaseVersionThatIsNoNumberRaises)
{
    std::unique_ptr<TKAVPanel> panel = Clean();
    // "4.30" matters most here: it looks like a version and is a decimal number, yet it is
    // refused, because a whole number is required. "x22" shows that digits after other characters
    // are not picked out.
    for (const char *version : {"", "4.30", "x22"}) {
        panel->GetPropPanel()->SetDatabase_Version(QString::fromLatin1(version));
        QStringList reported;
        // The rules object is built inside the checked statement, so the error may come from its
        // construction or from Run; the test accepts both.
        EXPECT_THROW(TKAVWriteRules(*panel, KAV_QYX, [&](const QString &m) { reported << m; }).Run(), EQeltError)
            << version;
        EXPECT_TRUE(reported.isEmpty());
    }
    // Spaces around the number are tolerated, so this text counts as version 22.
    panel->GetPropPanel()->SetDatabase_Version(QStringLiteral(" 22 "));
    EXPECT_NO_THROW(Run(*panel));
}

// Rules 14 and 15 list the accounts they concern without a trailing comma.
TEST_F(KAVWriteRules, ReceiverRulesListTheirAccounts)
{
    std::unique_ptr<TKAVPanel> panel = Clean(QYXF, QStringLiteral("20"));
    // Clean made all accounts Vorndal, so the two changed here are the Sur-Gard ones. Account 5
    // gets a secondary receiver as well, to show that it is listed by rule 15 and left out by rule
    // 14.
    panel->GetPropKAVIPDialers(2)->SetIP_Receiver(rtSurGard);
    panel->GetPropKAVIPDialers(5)->SetIP_Receiver(rtSurGard);
    panel->GetPropKAVIPAccounts(3)->SetSecReceiver(Yes);
    panel->GetPropKAVIPAccounts(4)->SetSecReceiver(Yes);
    panel->GetPropKAVIPAccounts(5)->SetSecReceiver(Yes); // Sur-Gard: not a Vorndal secondary
    // The pieces are joined before the account list is filled in, so the placeholder may stand in
    // whichever piece has it. Calling arg on one piece alone would depend on how the text is
    // split.
    EXPECT_EQ(Run(*panel),
              L({(T(kSecondaryReceiverText1) + T(kSecondaryReceiverText2) + T(kSecondaryReceiverText3))
                     .arg(QStringLiteral("3,4")),
                 (T(kSurGardReceiverText1) + T(kSurGardReceiverText2)).arg(QStringLiteral("2,5"))}));
    // Entry 1 is the Sur-Gard text, since rule 14 reports first. The words are spelled out here,
    // because a comparison built from the same constants as the rules would not notice a change in
    // those constants.
    EXPECT_TRUE(RunTexts(*panel)[1].startsWith(
        QStringLiteral("Sur-Gard Receiver Type is configured for IP Account 2,5.\r\nPanels with FW")));
}

// Rule 1 at version 13: the user keys reserve groups 33 to 36, the first free group a follows from
// them, and no correlation from a on may have inputs nor any object use a group the firmware lacks.
TEST_F(KAVWriteRules, CorrelationGroupsAtVersion13)
{
    using TSetUp = std::function<void(TKAVPanel &)>;
    // Each helper returns a step that runs later, after the helper's own arguments are gone. The
    // steps therefore capture by value, which copies the texts even though they arrive as
    // references. The key index k counts from 0, so key(0, ...) is what the case names call key 1.
    const auto key = [](int k, const QString &groups, const QString &devices = QStringLiteral("0")) {
        return [=](TKAVPanel &p) {
            p.GetUserKey(k)->SetCorrelation_Groups(groups);
            p.GetUserKey(k)->SetCorrelation_Devices(devices);
        };
    };
    // Correlations are numbered from 1 in the cases but fetched from 0, hence n - 1. The count is
    // set directly, so no device has to be placed just to act as an input.
    const auto inputs = [](int n) { return [=](TKAVPanel &p) { p.GetCorrelation(n - 1)->InputCount = 1; }; };
    const auto device = [](TDeviceModel model, bool output, const char *set, const QString &value) {
        return [=](TKAVPanel &p) {
            // SetIsOutput is what separates the output module cases from the input module cases:
            // both use the same model, yet different groups are refused. The set is chosen by
            // property name so that one helper serves inputs and outputs.
            TPropDevice *d = TValidationPanels::Add(p, 1, 7, model);
            d->SetIsOutput(output);
            d->SetPropValue(QString::fromLatin1(set), value);
        };
    };
    const auto zone = [](const char *set, const QString &value) {
        return [=](TKAVPanel &p) { p.GetPropZone(4)->SetPropValue(QString::fromLatin1(set), value); };
    };
    const auto event = [](const char *set, const QString &value) {
        // Event 30 stands for an ordinary event. Event 23 would not do: rule 4 also runs at
        // version 13 and would report it, and the expected list holds rule 1 alone.
        return [=](TKAVPanel &p) { p.GetPropEvent(30)->SetPropValue(QString::fromLatin1(set), value); };
    };
    // The NAC helper needs no set name, as its cases concern the correlations a NAC is driven by.
    const auto nac = [](const QString &value) {
        return [=](TKAVPanel &p) { p.GetPropKAVNACZone(2)->SetCorrelation_OUT(value); };
    };
    struct TCase
    {
        const char *Name;
        std::vector<TSetUp> SetUp;
        int FirstFree;
        bool Fails;
    };
    // Two separate reasons to fail are tested. Cases with key 1 on 36 push the first free group to
    // 37, so groups 33 to 36 lie below it and a failure must come from what the kind of object may
    // use: an output module fails on 35 but passes on 34. Cases without a key leave the first free
    // group at 33, so group 40 or 50 fails for lying beyond it.
    const std::vector<TCase> cases = {
        {"nothing", {}, 33, false},
        {"inputs on 32", {inputs(32)}, 33, false},
        {"inputs on 33", {inputs(33)}, 33, true},
        {"inputs on 199", {inputs(199)}, 33, true},
        {"key 1 on 34 frees 35", {key(0, Set({34})), inputs(33), inputs(34)}, 35, false},
        {"key 1 on 34, inputs on 35", {key(0, Set({34})), inputs(35)}, 35, true},
        {"key devices count too", {key(1, QStringLiteral("0"), Set({35})), inputs(35)}, 36, false},
        {"the highest group wins", {key(0, Set({35})), key(1, Set({33})), inputs(35)}, 36, false},
        {"36 ends the scan", {key(0, Set({36})), key(1, Set({33})), inputs(36)}, 37, false},
        {"36, inputs on 37", {key(0, Set({36})), inputs(37)}, 37, true},
        {"output module drives 35",
         {key(0, Set({36})), device(QYX_M52, true, "Correlation_OUT", Set({35}))},
         37,
         true},
        {"output module drives 34",
         {key(0, Set({36})), device(QYX_M52, true, "Correlation_OUT", Set({34}))},
         37,
         false},
        {"input module drives 35",
         {key(0, Set({36})), device(QYX_M52, false, "Correlation_OUT", Set({35}))},
         37,
         false},
        {"input module drives 36",
         {key(0, Set({36})), device(QYX_M52, false, "Correlation_OUT", Set({36}))},
         37,
         true},
        {"detector in 34",
         {key(0, Set({36})), device(QYX_VQ22_ALM, false, "Correlation_IN1", Set({34}))},
         37,
         true},
        {"detector in 35",
         {key(0, Set({36})), device(QYX_VQ22_ALM, false, "Correlation_IN1", Set({35}))},
         37,
         false},
        {"detector drives from a", {device(QYX_VQ22_ALM, false, "Correlation_OUT", Set({40}))}, 33, true},
        {"detector drives below a",
         {key(0, Set({34})), device(QYX_VQ22_ALM, false, "Correlation_OUT", Set({34}))},
         35,
         false},
        {"zone in 34", {key(0, Set({36})), zone("Correlation_IN1", Set({34}))}, 37, true},
        {"zone drives 33", {key(0, Set({36})), zone("Correlation_OUT", Set({33}))}, 37, false},
        {"event drives 36", {key(0, Set({36})), event("Correlation_OUT", Set({36}))}, 37, true},
        {"NAC drives 33", {key(0, Set({36})), nac(Set({33}))}, 37, true},
        {"NAC drives 34", {key(0, Set({36})), nac(Set({34}))}, 37, false},
        {"NAC drives from a", {nac(Set({50}))}, 33, true},
    };
    for (const TCase &c : cases) {
        // A new panel for each case, because the steps leave keys, counts and devices behind that
        // would alter the first free group of the next case.
        std::unique_ptr<TKAVPanel> panel = Clean();
        for (const TSetUp &step : c.SetUp)
            step(*panel);
        // The first free group is checked on its own before the verdict, so a failure shows
        // whether the scan of the keys or the check of the objects went wrong.
        EXPECT_EQ(FirstUnreservedCorrelationGroup(*panel), c.FirstFree) << c.Name;
        EXPECT_EQ(HasUnsupportedCorrelationGroups(*panel), c.Fails) << c.Name;
        EXPECT_EQ(Rules(RunTexts(*panel)), c.Fails ? QList<int>{1} : QList<int>{}) << c.Name;
        SetVersion(*panel, 14);
        // At version 14 just the absence of rule 1 is asked for, as this test makes no claim about
        // what else is reported there.
        EXPECT_FALSE(Rules(RunTexts(*panel)).contains(1)) << c.Name;
    }
}

// Rules 2 and 3 at version 13: latching device types (and the unlatch type), latching NAC types
// with each offending NAC reported as well.
TEST_F(KAVWriteRules, LatchingTypesAtVersion13)
{
    struct TCase
    {
        TDeviceTypes Type;
        bool Fails;
    };
    // The last two types are the counterexamples. dtContinuous_Non_Silenceable differs from the
    // first type by the latching alone, so the verdict cannot rest on the rest of the name.
    for (const TCase c : {TCase{dtContinuous_Non_Silenceable_Latched, true},
                          TCase{dtRelay_Non_Silence_NC_Latched, true}, TCase{dtUnlatchOutputs, true},
                          TCase{dtAuto_Synch_Silenceable, false}, TCase{dtContinuous_Non_Silenceable, false}}) {
        std::unique_ptr<TKAVPanel> panel = Clean();
        // A module with a harmless type comes first, so the offending one at address 4 is found
        // only if the search goes on past the first device.
        TValidationPanels::Add(*panel, 1, 3, QYX_M52, dtSupervised_Output);
        TValidationPanels::Add(*panel, 1, 4, QYX_M52, c.Type);
        // The function answers true when nothing latches, the opposite sense of Fails, hence the
        // negation.
        EXPECT_EQ(HasNoLatchedOutputs(*panel), !c.Fails) << EnumName(c.Type).toStdString();
        EXPECT_EQ(Rules(RunTexts(*panel)), c.Fails ? QList<int>{2} : QList<int>{})
            << EnumName(c.Type).toStdString();
        SetVersion(*panel, 14);
        EXPECT_EQ(Run(*panel), TTexts()) << EnumName(c.Type).toStdString();
    }

    // Two latching NACs of four: each is reported, then the latching text once.
    std::unique_ptr<TKAVPanel> panel = Clean();
    // Zones 2 to 4 are fetched below, so the test stops here if the model has another number of
    // them.
    ASSERT_EQ(panel->NumNACZones(), 4);
    panel->GetPropKAVNACZone(2)->SetNAC_Type(ntContinuous_Non_Silenceable_Latched);
    panel->GetPropKAVNACZone(4)->SetNAC_Type(ntContinuous_Non_Silenceable_Latched);
    panel->GetPropKAVNACZone(3)->SetNAC_Type(ntCity_Tie);
    // Compared as texts, because the per-NAC message has no number in RuleOf. Zone 3, set to
    // another type between the two latching ones, adds no message. The word NAC is written out,
    // which pins the word the rule puts into the shared text.
    EXPECT_EQ(Run(*panel),
              L({T(kNACTypeErrorText), T(kNACTypeErrorText), T(kLatchingTypesText).arg(QStringLiteral("NAC"))}));
    SetVersion(*panel, 14);
    EXPECT_EQ(Run(*panel), TTexts());
}

// Rule 4 up to version 14: the RESET event (23) in any of its three correlation sets.
TEST_F(KAVWriteRules, ResetEventInACorrelationUpToVersion14)
{
    struct TCase
    {
        int Event;
        const char *SetName;
        bool Fails;
    };
    // Event 22 with the same set filled is the counterexample: the rule looks at event 23, not at
    // events in general. Each set is filled alone, so leaving one of the three out of the rule
    // would fail a case.
    for (const TCase c : {TCase{23, "Correlation_IN1", true}, TCase{23, "Correlation_OUT", true},
                          TCase{23, "Correlation_IN2", true}, TCase{22, "Correlation_IN1", false}}) {
        std::unique_ptr<TKAVPanel> panel = Clean(QYXF, QStringLiteral("14"));
        panel->GetPropEvent(c.Event)->SetPropValue(QString::fromLatin1(c.SetName), Set({5}));
        EXPECT_EQ(Rules(RunTexts(*panel)), c.Fails ? QList<int>{4} : QList<int>{}) << c.Event << " " << c.SetName;
        SetVersion(*panel, 15);
        EXPECT_EQ(Run(*panel), TTexts()) << c.Event << " " << c.SetName;
    }
    // An empty set however it is written.
    std::unique_ptr<TKAVPanel> panel = Clean(QYXF, QStringLiteral("14"));
    // Fifty zeros is the form Set gives for no correlations. The rule must judge the bits and not
    // merely whether the text is empty.
    panel->GetPropEvent(23)->SetCorrelation_IN1(QString(50, QLatin1Char('0')));
    EXPECT_EQ(Run(*panel), TTexts());
}

// Rule 7 up to version 18: either user key with the Alarm ON function, reported once.
TEST_F(KAVWriteRules, AlarmOnUserKeyUpToVersion18)
{
    std::unique_ptr<TKAVPanel> panel = Clean(QYXF, QStringLiteral("18"));
    panel->GetUserKey(0)->SetUser_Key_Function(ufAlarmOn);
    panel->GetUserKey(1)->SetUser_Key_Function(ufAlarmOn);
    EXPECT_EQ(Run(*panel), L({T(kAlarmOnKeyText)}));
    // Key 0 no longer has the function, so the report that remains comes from key 1. This proves
    // that the second key is examined even though the two together gave one message.
    panel->GetUserKey(0)->SetUser_Key_Function(ufUnlatch);
    EXPECT_EQ(Run(*panel), L({T(kAlarmOnKeyText)}));
    SetVersion(*panel, 19);
    EXPECT_EQ(Run(*panel), TTexts());
}

// The device rules by database version, edition, model, type and Follow CO.
TEST_F(KAVWriteRules, DeviceRules)
{
    struct TCase
    {
        int Version;
        TChannel Channel;
        TDeviceModel Model;
        TDeviceTypes Type;    // dtNone: the model's own
        const char *Expected; // nullptr: nothing
    };
    // Most rules appear with the last version they run at and with the next one, where they are
    // silent: 16 and 17 for the smoke CO types, 17 and 18 for water flow, 19 and 20 for the new
    // detectors. Other rows change the edition or the type at a version where the rule does run,
    // so the silence there is due to that one condition.
    const std::vector<TCase> cases = {
        {16, KAV_QYX, QYX_VQ22_ALM, dtSmokeSupvLatch_COAlarm, kSmokeCOTypesText},
        {16, KAV_NRV, QYX_VQ22_ALM, dtSmoke_Verified_COMonitorNonLatch, kSmokeCOTypesText},
        {16, KAV_QYX, QYX_VQ22_ALM, dtHeat_ROR_CO_Monitor_Non_Latching, nullptr},
        {17, KAV_QYX, QYX_VQ22_ALM, dtSmokeSupvLatch_COAlarm, nullptr},
        {16, KAV_QYX, QYX_M52, dtWaterFlow_NoDelay_ClsA, nullptr},
        {17, KAV_QYX, QYX_M52, dtWaterFlow_NoDelay, kWaterflowNoDelayText},
        {18, KAV_QYX, QYX_M52, dtWaterFlow_NoDelay, nullptr},
        {17, KAV_QYX, QYX_DZQ_NAC, dtNone, kDZQModuleText},
        {17, KAV_QYX, QYX_DZQ_ACT, dtNone, kDZQModuleText},
        {17, KAV_QYX, QYX_DZQ_CR, dtNone, nullptr},
        {18, KAV_QYX, QYX_DZQ_IPT, dtNone, nullptr},
        {19, KAV_QYX, QYX_VQ44, dtSmoke, kQYXNewDetectorsText},
        {19, KAV_NRV, QYX_VQ44, dtSmoke, nullptr},
        {20, KAV_QYX, QYX_VQ41, dtSmoke, nullptr},
        {19, KAV_QYX, QYX_VM36, dtSupervised_Output, kVM36Text},
        {19, KAV_WRT, QYX_VM36, dtSupervised_Output, nullptr},
        {19, KAV_QYX, QYX_VQ23, dtHeat_Supv_Smoke_Non_Latching, kVQ23TypesText},
        {19, KAV_QYX, QYX_VQ23, dtSmoke, nullptr},
        {20, KAV_QYX, QYX_VQ23, dtHeat_Smoke_Alarm, nullptr},
        {23, KAV_QYX, QYX_VM33, dtNone, kVM33VM34Text},
        {23, KAV_QYX, QYX_VM34, dtNone, kVM33VM34Text},
        {23, KAV_DRL, QYX_VM34, dtNone, nullptr},
    };
    for (const TCase &c : cases) {
        std::unique_ptr<TKAVPanel> panel = Clean(QYXF, QString::number(c.Version));
        TValidationPanels::Add(*panel, 1, 5, c.Model, c.Type);
        const QStringList expected = c.Expected ? QStringList{T(c.Expected)} : QStringList();
        // The panel and its catalogue stay those of KAV_QYX; only the edition given to the rules
        // varies. That is how a row can place a QYX device and still have it judged as another
        // edition. The whole list is compared, so a second rule set off by the same device would
        // fail the row.
        EXPECT_EQ(RunDeviceRules(*panel, c.Channel), L(expected))
            << EnumName(c.Model).toStdString() << " at " << c.Version << " in edition " << int(c.Channel);
    }

    // The other edition's detectors.
    Panels.UseChannel(KAV_DRL);
    // The edition was switched before this loop because the panels and the devices catalogued for
    // them follow it, and these models are placed on panels of that edition. The row judged as
    // KAV_QYX shows that the new-detector rule for these models depends on the edition passed to
    // the rules.
    for (const TCase &c :
         {TCase{19, KAV_DRL, KOVB_VQ31, dtSmoke, kKOVBNewDetectorsText},
          TCase{19, KAV_DRL, KOVB_VQ34, dtSmoke, kKOVBNewDetectorsText},
          TCase{19, KAV_DRL, KOVB_VQ33, dtSmoke, nullptr}, TCase{19, KAV_QYX, KOVB_VQ32, dtSmoke, nullptr},
          TCase{20, KAV_DRL, KOVB_VQ32, dtSmoke, nullptr},
          TCase{17, KAV_DRL, KOVA_DZQ_IPT, dtNone, kDZQModuleText}}) {
        std::unique_ptr<TKAVPanel> panel = Clean(PVNC, QString::number(c.Version));
        TValidationPanels::Add(*panel, 1, 5, c.Model, c.Type);
        const QStringList expected = c.Expected ? QStringList{T(c.Expected)} : QStringList();
        EXPECT_EQ(RunDeviceRules(*panel, c.Channel), L(expected)) << EnumName(c.Model).toStdString();
    }
}

// Follow CO counts only where the detector offers it (a CO model following the alarm). The
// edition is one without the rule on these models of its own.
TEST_F(KAVWriteRules, FollowCOUpToVersion17)
{
    struct TCase
    {
        int Version;
        TKovaBaseFollowOption Option;
        bool Fails;
    };
    for (const TCase c : {TCase{17, foFollow_Alarm, true}, TCase{17, foFollow_Alarm_PreAlarm, true},
                          TCase{18, foFollow_Alarm, false}, TCase{17, foFollow_Head, false}}) {
        std::unique_ptr<TKAVPanel> panel = Clean(QYXF, QString::number(c.Version));
        // Add returns the general device type, while the follow settings belong to detectors. The
        // cast gives null for another kind of device, and also if Add returned null, so the
        // assertion below covers both.
        auto *detector = dynamic_cast<TPropDetector *>(TValidationPanels::Add(*panel, 1, 5, QYX_VQ42, dtSmoke));
        ASSERT_NE(detector, nullptr);
        detector->SetFollow_Option(c.Option);
        // Follow CO is Yes in all four cases, so the result depends on the version and the follow
        // option. With foFollow_Head the setting is present but does not count.
        detector->SetFollow_CO(Yes);
        EXPECT_EQ(RunDeviceRules(*panel, KAV_NRV), L(c.Fails ? QStringList{T(kFollowCOText)} : QStringList()))
            << c.Version << " " << EnumName(c.Option).toStdString();
    }
}

// However many devices on however many loops break a device rule, it is reported once; rules are
// reported in the order their first device is met.
TEST_F(KAVWriteRules, EachDeviceRuleIsReportedOnce)
{
    std::unique_ptr<TKAVPanel> panel = Clean(QYXF, QStringLiteral("16"));
    panel->GetPropPanel()->SetNumber_of_Loops(nl2);
    // Devices are placed on loop 2 below, so the test stops if the loop count did not take effect.
    // Rule 18 stays silent in this test although the panel has two loops: it concerns the model,
    // not the number set here.
    ASSERT_EQ(panel->NumOfLoop(), 2);
    TValidationPanels::Add(*panel, 1, 3, QYX_VQ41, dtSmokeSupvLatch_COAlarm);
    TValidationPanels::Add(*panel, 1, 4, QYX_VQ42, dtSmokeSupvNonLatch_COAlarm);
    TValidationPanels::Add(*panel, 1, 205, QYX_VM33);
    TValidationPanels::Add(*panel, 2, 6, QYX_VQ43, dtSmoke_Verified_COAlarm);
    TValidationPanels::Add(*panel, 2, 210, QYX_VM34);
    const TTexts reported = Run(*panel);
    // Five devices give three texts. The detectors at 3 and 4 bring the first two, and the module
    // at 205 brings the third. The detector and the module on loop 2 break rules already reported
    // and add nothing.
    EXPECT_EQ(reported, L({T(kSmokeCOTypesText), T(kQYXNewDetectorsText), T(kVM33VM34Text)}));

    // A device rule met on the second loop only.
    std::unique_ptr<TKAVPanel> second = Clean(QYXF, QStringLiteral("23"));
    second->GetPropPanel()->SetNumber_of_Loops(nl2);
    TValidationPanels::Add(*second, 2, 210, QYX_VM34);
    EXPECT_EQ(Run(*second), L({T(kVM33VM34Text)}));
}

// Encryption keys of the active Sur-Gard accounts: a secure receiver without a key is listed.
TEST_F(KAVWriteRules, EncryptionKeyValidation)
{
    const QString none(32, QLatin1Char('0'));
    const QString real = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
    struct TCase
    {
        const char *Name;
        TReceiverType Receiver;
        TIPReceiverType Make;
        TNoYes Secure;
        QString Key;
        TNoYes Secondary;
        TNoYes SecSecure;
        QString SecKey;
        bool Listed;
    };
    // Primary and secondary receivers are judged separately: in the fifth case the primary has a
    // real key, but the secure secondary has none and the account is listed. Its secure setting is
    // ignored when the secondary receiver itself is off.
    const std::vector<TCase> cases = {
        {"secure without key", Active, rtSurGard, Yes, none, No, No, none, true},
        {"secure with a key", Active, rtSurGard, Yes, real, No, No, none, false},
        {"not secure", Active, rtSurGard, No, none, No, No, none, false},
        {"secondary secure with a key", Active, rtSurGard, No, none, Yes, Yes, real, false},
        {"secondary secure without key", Active, rtSurGard, No, real, Yes, Yes, none, true},
        {"secondary off", Active, rtSurGard, No, none, No, Yes, none, false},
        {"inactive", Inactive, rtSurGard, Yes, none, No, No, none, false},
        {"Vorndal", Active, rtVorndal, Yes, none, No, No, none, false},
    };
    for (const TCase &c : cases) {
        std::unique_ptr<TKAVPanel> panel = Clean(QYXF, QStringLiteral("21"));
        // The other accounts stay Vorndal from Clean, so account 6 is the one that can be listed.
        panel->GetPropKAVIPDialers(6)->SetReceiver_Type(c.Receiver);
        panel->GetPropKAVIPDialers(6)->SetIP_Receiver(c.Make);
        TPropKAVIPAccount *account = panel->GetPropKAVIPAccounts(6);
        account->SetSecure_Communication(c.Secure);
        account->SetEncryption_Key(c.Key);
        account->SetSecReceiver(c.Secondary);
        account->SetSec_Secure_Communication(c.SecSecure);
        account->SetSec_Encryption_Key(c.SecKey);
        // The two codes must differ. A secondary code equal to the primary of the same account
        // breaks rule 9, which also runs at version 21 and would add a text to the exact
        // comparison below.
        account->SetReceiver_Account_Code(QStringLiteral("1001"));
        account->SetSec_Receiver_Account_Code(QStringLiteral("1002"));
        // Starts with leftover text to show that the function replaces what it is given: when no
        // account is listed, the caller gets an empty list and not the old content.
        QString accounts = QStringLiteral("stale");
        EXPECT_EQ(Encryption_Key_validation(*panel, accounts), c.Listed) << c.Name;
        EXPECT_EQ(accounts, c.Listed ? QStringLiteral("6") : QString()) << c.Name;
        EXPECT_EQ(Run(*panel),
                  L(c.Listed ? QStringList{T(kEncryptionKeyText).arg(QStringLiteral("6"))} : QStringList()))
            << c.Name;
    }

    // Two accounts: listed in order, without a trailing comma.
    std::unique_ptr<TKAVPanel> panel = Clean(QYXF, QStringLiteral("22"));
    for (const int n : {2, 7}) {
        panel->GetPropKAVIPDialers(n)->SetReceiver_Type(Active);
        panel->GetPropKAVIPDialers(n)->SetIP_Receiver(rtSurGard);
        panel->GetPropKAVIPAccounts(n)->SetSecure_Communication(Yes);
        panel->GetPropKAVIPAccounts(n)->SetEncryption_Key(none);
        // The account number serves as the code, so the two codes differ and rule 9 stays silent.
        panel->GetPropKAVIPAccounts(n)->SetReceiver_Account_Code(QString::number(n));
    }
    QString accounts;
    EXPECT_TRUE(Encryption_Key_validation(*panel, accounts));
    EXPECT_EQ(accounts, QStringLiteral("2,7"));
    // The full sentence is written out, which pins the wording and the place of the account list
    // independently of the text constant.
    EXPECT_EQ(Run(*panel), TTexts{"Encryption Key is not valid for IP Account 2,7."});
}

// Receiver account codes of the active Sur-Gard accounts: any two alike, letter case ignored.
TEST_F(KAVWriteRules, ReceiverAccountCodeValidation)
{
    struct TAccount
    {
        TReceiverType Receiver;
        TIPReceiverType Make;
        const char *Code;
        TNoYes Secondary;
        const char *SecCode;
    };
    struct TCase
    {
        const char *Name;
        TAccount First, Second;
        bool Duplicate;
    };
    // Codes are compared across primaries and secondaries alike, both within one account and
    // between two. A code drops out when its account is inactive or Vorndal, or when it belongs to
    // a secondary receiver that is switched off.
    const std::vector<TCase> cases = {
        {"different", {Active, rtSurGard, "AB12", No, ""}, {Active, rtSurGard, "AB13", No, ""}, false},
        {"same but for letter case",
         {Active, rtSurGard, "AB12", No, ""},
         {Active, rtSurGard, "ab12", No, ""},
         true},
        {"second inactive", {Active, rtSurGard, "AB12", No, ""}, {Inactive, rtSurGard, "AB12", No, ""}, false},
        {"second Vorndal", {Active, rtSurGard, "AB12", No, ""}, {Active, rtVorndal, "AB12", No, ""}, false},
        {"secondary as its own primary",
         {Active, rtSurGard, "AB12", Yes, "ab12"},
         {Inactive, rtSurGard, "", No, ""},
         true},
        {"secondary as another primary",
         {Active, rtSurGard, "AB12", No, ""},
         {Active, rtSurGard, "CD", Yes, "AB12"},
         true},
        {"secondary off", {Active, rtSurGard, "AB12", No, "CD"}, {Active, rtSurGard, "EF", No, "AB12"}, false},
    };
    for (const TCase &c : cases) {
        std::unique_ptr<TKAVPanel> panel = Clean(QYXF, QStringLiteral("21"));
        // The two accounts are 3 and 5. They are not neighbours, so a comparison of each account
        // with just the next one would miss the duplicates.
        int n = 3;
        for (const TAccount &a : {c.First, c.Second}) {
            panel->GetPropKAVIPDialers(n)->SetReceiver_Type(a.Receiver);
            panel->GetPropKAVIPDialers(n)->SetIP_Receiver(a.Make);
            panel->GetPropKAVIPAccounts(n)->SetReceiver_Account_Code(QString::fromLatin1(a.Code));
            panel->GetPropKAVIPAccounts(n)->SetSecReceiver(a.Secondary);
            panel->GetPropKAVIPAccounts(n)->SetSec_Receiver_Account_Code(QString::fromLatin1(a.SecCode));
            n += 2;
        }
        EXPECT_EQ(Receiver_Account_Code_validation(*panel), c.Duplicate) << c.Name;
        // Asks about rule 9 alone, so the case does not depend on what other rules say about these
        // accounts.
        EXPECT_EQ(Rules(RunTexts(*panel)).contains(9), c.Duplicate) << c.Name;
    }
}

// Every account's port counts, whether the account is used or not.
TEST_F(KAVWriteRules, DuplicatePorts)
{
    std::unique_ptr<TKAVPanel> panel = Clean(QYXF, QStringLiteral("20"));
    EXPECT_FALSE(IsDuplicatePortPresent(*panel));
    panel->GetPropKAVIPDialers(8)->SetReceiver_Type(Inactive);
    // Clean gave account 1 port 3061 and account 8 port 3068, so this makes accounts 1 and 8
    // clash. Account 8 has just been made inactive and still counts.
    panel->GetPropKAVIPAccounts(8)->SetTCP_IP_Port(3061);
    EXPECT_TRUE(IsDuplicatePortPresent(*panel));
    // Version 20 is the last in the version table at which rule 16 appears. The exact list also
    // shows that making an account inactive sets off no other rule.
    EXPECT_EQ(Rules(RunTexts(*panel)), QList<int>{16});

    // A new panel: every account on the same default port.
    std::unique_ptr<TKAVPanel> fresh = Panels.New(QYXF, QStringLiteral("20"), QStringLiteral("P2"));
    EXPECT_TRUE(IsDuplicatePortPresent(*fresh));
}

} // namespace
