// The upgrade steps from data version 1 to version 4.
#include "panels/DataCompatibilitySteps.h"

#include "foundation/StringResource.h"
#include "foundation/uT_BitA.h"
#include "panels/DataCompatibilityTexts.h"

#include <functional>

using namespace IKAVPanel;
using namespace DataCompat;

namespace {

// Upgrades a panel's XML document in place, one data version per Execute, each step ending by
// writing the new version number and saving. Steps 1 to 2, 2 to 3 and 3 to 4 build on each other's
// attributes, so they have to run in ascending order. Edits common to many nodes go through
// ForEachDevice and ForEachRow, which hand each node to a small callback. The first step is the
// most order-sensitive: correlation sets are converted, then moved to the output side for NACs and
// output modules, and only then do the old user-key settings add their bits to those sets. An
// exception leaves a step before its save.
const QString kZero = QStringLiteral("0");

// Every detector and module of every loop, detectors first within a loop.
void ForEachDevice(TXMLKAVPanelType &root, const std::function<void(TXMLNode &, bool isModule)> &f, int loops = -1)
{
    const IXMLLoops list = root.Get_Devices()->Get_Loops();
    // A negative count means every loop in the document, 0 visits none. A count above the number
    // of loops is not tested here, so a caller that passes one checks it first, as the step from 3
    // to 4 does.
    const int n = loops < 0 ? list->Count() : loops;
    for (int l = 0; l < n; ++l) {
        const IXMLLoop loop = list->Loop(l);
        const IXMLDetectors detectors = loop->Get_Detectors();
        // The counts are read again on each pass, so f may rewrite the node it gets but must not
        // add or remove devices, or the positions would shift under the loop.
        for (int i = 0; i < detectors->Count(); ++i)
            f(*detectors->Detector(i), false);
        const IXMLModules modules = loop->Get_Modules();
        for (int i = 0; i < modules->Count(); ++i)
            f(*modules->Module(i), true);
    }
}

// The rows of an element that has them.
IXMLEvents RowsOf(TXMLNode &node)
{
    // Callers use the result without testing it, so this is for nodes of a kind that carries
    // notification rows.
    return TXMLNode::Cast<TXMLEventsType>(node.ChildNode("Events"));
}

// Every notification row of the zones, NACs, system events, correlations, the off-premises defaults
// and the loop devices.
void ForEachRow(TXMLKAVPanelType &root, const std::function<void(TXMLEventType &)> &f)
{
    const auto rowsOf = [&](TXMLNode &parent) {
        const IXMLEvents rows = RowsOf(parent);
        // f may change or strip attributes of a row; adding rows from inside it would lengthen the
        // loop, because Count is read on each pass.
        for (int m = 0; m < rows->Count(); ++m)
            f(*rows->Event(m));
    };
    // Takes the common collection base, so one lambda serves zones, correlations, system events
    // and NACs although their item types differ.
    const auto each = [&](TXMLNodeCollection &list) {
        for (int i = 0; i < list.Count(); ++i)
            rowsOf(*list.ItemNode(i));
    };
    each(*root.Get_Zones());
    each(*root.Get_Correlations());
    each(*root.Get_SystemEvents());
    each(*root.Get_NACZones());
    ForEachDevice(root, [&](TXMLNode &device, bool) { rowsOf(device); });
    rowsOf(*root.Get_OffPremisesDefault());
}

// Text other than TRUE, in whatever case, counts as an input module. Detectors are not told apart
// here, so callers test isModule first.
bool IsOutputModule(TXMLNode &node)
{
    return node.AttributeText("IsOutput").compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
}

// Sets bit b of a correlation mask kept as hexadecimal text.
void SetMaskBit(TXMLNode &node, const char *attribute, int bit)
{
    // The mask is read, changed and written back whole, so bits set by earlier calls stay and
    // setting the same bit twice changes nothing.
    TBitArrayHelper mask(node.AttributeText(attribute).toLatin1(), 199);
    mask.SetBit(bit, true);
    node.SetByName(attribute, QString::fromLatin1(mask.HexValue()));
}

// ---- 1 -> 2 ----

// The old single correlation set becomes the first of three.
void ConvertCorrelationSet(TXMLNode &node)
{
    // The old attribute wins when present: its decimal text is rewritten as upper-case
    // hexadecimal, so "10" becomes "A" and "255" becomes "FF". Without it an existing
    // CorrelationIN1 is kept, and a node with neither gets an empty one.
    if (node.HasAttribute("ActiveCorrelation")) {
        const QString text = node.AttributeText("ActiveCorrelation");
        bool ok = false;
        const qint64 value = text.toLongLong(&ok);
        if (!ok)
            throw EQeltError(QString(DataCompatMsg::AttributeNotReadable)
                                 .arg(QStringLiteral("ActiveCorrelation"), text,
                                      XMLMsg::CouldNotConvert(XMLMsg::TypeString, QStringLiteral("Int64"))));
        // The cast to unsigned keeps the bit pattern of a negative number: "-1" becomes sixteen F
        // digits instead of a text with a minus sign.
        node.SetByName("CorrelationIN1", QString::number(quint64(value), 16).toUpper());
    } else if (!node.HasAttribute("CorrelationIN1")) {
        node.SetByName("CorrelationIN1", QString());
    }
    node.SetByName("CorrelationIN2", kZero);
    node.SetByName("CorrelationOUT", kZero);
    // Removed last, once its value is in CorrelationIN1. A second run then takes the other branch
    // and leaves that value alone.
    node.RemoveAttribute("ActiveCorrelation");
}

// Turns a node's set from input to output. It works once per node: a second call would copy the
// "0" written here over the set in CorrelationOUT.
void MoveInputSetToOutput(TXMLNode &node)
{
    node.SetByName("CorrelationOUT", node.AttributeText("CorrelationIN1"));
    node.SetByName("CorrelationIN1", kZero);
}

// What the node conversions share: E1 and E2 are the old enable settings, K1 and K2 the new key
// elements that collect members and actions, and Uses1 and Uses2 record which keys some node still
// refers to after its conversion.
struct TUserKeyContext
{
    bool E1 = false, E2 = false;
    IXMLUserKey K1, K2;
    bool Uses1 = false, Uses2 = false;
};

// Stores "no key" in the new form. 17 is hexadecimal 11, digit 1 (none) for both keys.
void ClearUserKey(TXMLNode &node)
{
    node.SetByName("UserKey", kZero);
    node.SetByName("UserKeyFunction", QStringLiteral("17"));
}

// One node's old user-key mask and function number in the new form (ConvertNodeUserKey).
void ConvertNodeUserKey(TXMLNode &node, bool output, TUserKeyContext &c)
{
    const int uf = ToIntDef(node.AttributeText("UserKeyFunction"), 0);
    const QString ukText = node.AttributeText("UserKey");
    const int uk = ToIntDef(ukText, 0);
    // Tested before a mask is touched, so a node with a function outside 0 to 3, with no key, or
    // on a panel with both keys disabled joins neither key.
    if (uf < 0 || uf > 3 || uk <= 0 || (!c.E1 && !c.E2)) {
        ClearUserKey(node);
        return;
    }
    // Membership: input nodes on the even bits, output nodes on the odd ones.
    const char *set = output ? "CorrelationOUT" : "CorrelationIN1";
    const int bit1 = output ? 33 : 32, bit2 = output ? 35 : 34;
    // UserKey is a two-bit mask: 1 is key 1, 2 is key 2, 3 is both. Each membership is recorded
    // twice, in the node's own set and in the key's CorrelationDevices, and the two have to agree.
    // An output node with 3 gets bits 33 and 35, an input node 32 and 34.
    if (uk == 1 || uk == 3) {
        SetMaskBit(node, set, bit1);
        SetMaskBit(*c.K1, "CorrelationDevices", bit1);
    }
    if (uk == 2 || uk == 3) {
        SetMaskBit(node, set, bit2);
        SetMaskBit(*c.K2, "CorrelationDevices", bit2);
    }
    // The new code: user key 1's action in the high digit, user key 2's in the low (1 none,
    // 2 activate, 3 disable).
    const auto keys = [&](const char *code, const char *k1, const char *k2) {
        // The node gets the combined code as decimal text, while the key element gets its action
        // by name; a null name leaves that key alone. The key elements are shared, so the last
        // node that names an action decides it, which makes the order of the convert calls in
        // Execute matter.
        node.SetByName("UserKeyFunction", QLatin1String(code));
        if (k1)
            c.K1->SetByName("UserKeyFunction", QLatin1String(k1));
        if (k2)
            c.K2->SetByName("UserKeyFunction", QLatin1String(k2));
    };
    // The old function number is the row index: its bit 0 means key 1 activates, its bit 1 that
    // key 2 does. Function 1 gives "35", hexadecimal 23: key 1 activate (2), key 2 disable (3).
    if (ukText == QLatin1String("3") && c.E1 && c.E2) {
        static constexpr const char *both[4][3] = {{"51", "Disable", "Disable"},
                                                   {"35", "Activate", "Disable"},
                                                   {"50", "Disable", "Activate"},
                                                   {"34", "Activate", "Activate"}};
        keys(both[uf][0], both[uf][1], both[uf][2]);
        return;
    }
    // Reached when the node does not use both keys or only one is enabled. The unused key's digit
    // is 1: "49" is hexadecimal 31, key 1 disable; "18" is hexadecimal 12, key 2 activate.
    switch (uf) {
    case 0:
        if (ukText == QLatin1String("1") && c.E1)
            keys("49", "Disable", nullptr);
        else if (ukText == QLatin1String("2") && c.E2)
            keys("19", nullptr, "Disable");
        else
            ClearUserKey(node);
        break;
    case 1: c.E1 ? keys("33", "Activate", nullptr) : ClearUserKey(node); break;
    case 2: c.E2 ? keys("18", nullptr, "Activate") : ClearUserKey(node); break;
    default: // 3: unchanged
        break;
    }
}

} // namespace

void TKAV1ToKAV2::Execute()
{
    TXMLKAVPanelType &root = *fXMLKAVPanel;
    root.SetByName("InSuiteAutoSignalSilenceTimer", QStringLiteral("10"));

    const IXMLNACZones nacs = root.Get_NACZones();
    for (int i = 0; i < nacs->Count(); ++i) {
        const IXMLNACZone nac = nacs->NACZone(i);
        const QString type = nac->AttributeText("NACType");
        // Two older spellings are folded into one name; other NAC types stay as they are.
        if (type == QLatin1String("Lumora_Audible_Visual_Silence")
            || type == QLatin1String("Lumora_Audio_Visual_Silence"))
            nac->SetByName("NACType", QStringLiteral("Lumora_Audible_Visible_Silence"));
    }

    // Correlation layout.
    const IXMLZones zones = root.Get_Zones();
    // Every node kind gets the three-set layout first, NACs and output modules included, so the
    // move below can rely on CorrelationIN1 being there.
    for (int i = 0; i < zones->Count(); ++i)
        ConvertCorrelationSet(*zones->Zone(i));
    const IXMLSystemEvents systemEvents = root.Get_SystemEvents();
    for (int i = 0; i < systemEvents->Count(); ++i)
        ConvertCorrelationSet(*systemEvents->SystemEvent(i));
    for (int i = 0; i < nacs->Count(); ++i)
        ConvertCorrelationSet(*nacs->NACZone(i));
    ForEachDevice(root, [](TXMLNode &device, bool) { ConvertCorrelationSet(device); });
    // Has to follow the conversion, which resets CorrelationOUT to 0 and would wipe a moved set.
    // It also has to precede the user-key part, which sets bits in CorrelationOUT that a later
    // move would overwrite.
    for (int i = 0; i < nacs->Count(); ++i)
        MoveInputSetToOutput(*nacs->NACZone(i));
    ForEachDevice(root, [](TXMLNode &device, bool isModule) {
        if (isModule && IsOutputModule(device))
            MoveInputSetToOutput(device);
    });

    const IXMLCorrelations correlations = root.Get_Correlations();
    // Runs before the missing correlations are added, so these defaults and the extra row go only
    // to the correlations the document already had.
    for (int i = 0; i < correlations->Count(); ++i) {
        const IXMLCorrelation c = correlations->Correlation(i);
        c->SetByName("ActivationCount", QStringLiteral("1"));
        c->SetByName("Delay", kZero);
        c->SetByName("InSuiteSignalSilence", QStringLiteral("False"));
        AddNotification(*c->Get_Events(), "Disable", "Yes", "Yes", "Account_1", "255", "570");
    }
    AddMissingKAVCorrelations(*correlations, 199, TranslateText(QStringLiteral("Correlation")));

    const QString latched = TranslateText(QStringLiteral("Outputs Are Latched"));
    const IXMLSystemEvent e3028 = InsertSystemEvent(root, 47, QStringLiteral("3028"), latched, latched);
    AddNotification(*e3028->Get_Events(), "Active", "No", "No", "Account_1", "255", "140");

    // Loops and relay follow options.
    const IXMLLoops loops = root.Get_Devices()->Get_Loops();
    // Only the first two loops get a range, and each is tested for because a panel may have one
    // loop or none.
    if (loops->Count() > 0)
        loops->Loop(0)->SetByName("FastGroupRange", QStringLiteral("None"));
    if (loops->Count() > 1)
        loops->Loop(1)->SetByName("FastGroupRange", QStringLiteral("1To25"));
    ForEachDevice(root, [](TXMLNode &device, bool isModule) {
        if (isModule)
            return;
        // The default for every detector; only a relay base can replace it below.
        QString follow = QStringLiteral("Follow_None");
        if (device.AttributeText("BaseType") == QLatin1String("Relay")) {
            static constexpr const char *rules[3][2] = {{"FollowLocalAlarm", "Follow_Alarm"},
                                                        {"FollowPreAlarm", "Follow_Alarm_PreAlarm"},
                                                        {"FollowVerification", "Follow_Alarm_Verify"}};
            // There is no break, so the last rule that says Yes wins. With both FollowLocalAlarm
            // and FollowVerification at Yes the result is Follow_Alarm_Verify.
            for (const auto &rule : rules)
                if (device.AttributeText(rule[0]) == QLatin1String("Yes"))
                    follow = QLatin1String(rule[1]);
        }
        device.SetByName("FollowOption", follow);
        device.SetByName("Latched", QStringLiteral("No"));
        // The old attributes go only after the rules have read them, and from every detector,
        // relay or not.
        for (const char *old : {"FollowLocalAlarm", "FollowPreAlarm", "FollowVerification"})
            device.RemoveAttribute(old);
    });

    // The two user keys, then the nodes' old user-key settings.
    const IXMLUserKeys keys = root.Get_UserKeys();
    // Both masks start at "0" because SetMaskBit adds each member to what is already there.
    for (const char *id : {"1", "2"}) {
        const IXMLUserKey key = keys->Add();
        key->SetByName("Id", QLatin1String(id));
        key->SetByName("UserKeyFunction", QStringLiteral("None"));
        key->SetByName("CorrelationGroups", kZero);
        key->SetByName("CorrelationDevices", kZero);
    }
    TUserKeyContext c;
    // Read before the nodes are converted, since the same two attributes are overwritten at the
    // end with the keys really in use.
    c.E1 = root.AttributeText("UserKey1Enabled") == QLatin1String("Yes");
    c.E2 = root.AttributeText("UserKey2Enabled") == QLatin1String("Yes");
    // Taken by position, which matches Ids 1 and 2 when the collection was empty before the two
    // were added.
    c.K1 = keys->UserKey(0);
    c.K2 = keys->UserKey(1);
    const auto convert = [&](TXMLNode &node, bool output) {
        ConvertNodeUserKey(node, output, c);
        // Read back after the conversion: a node that was cleared now holds "0" and no longer
        // counts as a user of either key.
        const QString uk = node.AttributeText("UserKey");
        c.Uses1 = c.Uses1 || uk == QLatin1String("1") || uk == QLatin1String("3");
        c.Uses2 = c.Uses2 || uk == QLatin1String("2") || uk == QLatin1String("3");
    };
    ForEachDevice(root,
                  [&](TXMLNode &device, bool isModule) { convert(device, isModule && IsOutputModule(device)); });
    for (int i = 0; i < zones->Count(); ++i)
        convert(*zones->Zone(i), false);
    for (int i = 0; i < nacs->Count(); ++i)
        convert(*nacs->NACZone(i), true);
    // A key stays enabled only if some node still refers to it; one that was enabled but has no
    // nodes becomes No.
    root.SetByName("UserKey1Enabled", c.Uses1 ? QStringLiteral("Yes") : QStringLiteral("No"));
    root.SetByName("UserKey2Enabled", c.Uses2 ? QStringLiteral("Yes") : QStringLiteral("No"));

    WriteVersionAndSave(QStringLiteral("2"));
}

// ---- 2 -> 3 ----

void TKAV2ToKAV3::Execute()
{
    TXMLKAVPanelType &root = *fXMLKAVPanel;
    ForEachDevice(root, [](TXMLNode &device, bool) {
        const int address = ToInt(device.AttributeText("Address"), "Address");
        const int parent = ToInt(device.AttributeText("ParentAddress"), "ParentAddress");
        const int child = ToInt(device.AttributeText("ChildAddress"), "ChildAddress");
        // The start is the parent's address if it lies below the device's own, else the child's on
        // the same condition, else the device's own. For address 12 with parent 0 and child 9 it
        // is 9; with parent 15 and child 0 it is 12. The parent is preferred even when the child
        // is lower.
        const int start = (parent > 0 && parent < address) ? parent
                          : (child > 0 && child < address) ? child
                                                           : address;
        device.SetByName("StartAddress", QString::number(start));
    });
    ForEachRow(root, [](TXMLEventType &row) {
        row.RemoveAttribute("Act42");
        row.RemoveAttribute("Res42");
    });

    // IP reporting: the old single receiver becomes the first of eight IP settings.
    const IXMLIPSettings settings = root.Get_IPSettings();
    // May be null, as a document need not have the element. The copy below then writes empty
    // texts.
    const TXMLRef<TXMLNode> oldDialer = root.FindChildNode("IPDialer");
    const QString model = root.AttributeText("Model");
    int copies = 0;
    // For these two models the old receiver is not carried over; copies stays 0 and all eight
    // settings are defaults.
    if (model != QLatin1String("PVNA") && model != QLatin1String("PVNB")) {
        TXMLRef<TXMLNode> oldAccount;
        if (oldDialer)
            if (const TXMLRef<TXMLNode> accounts = oldDialer->FindChildNode("IPAccounts"))
                oldAccount = accounts->FindChildNode("IPAccount");
        const IXMLIPSetting setting = settings->Add();
        const IXMLIPDialer dialer = setting->Get_IPDialer();
        for (const char *name :
             {"ReceiverType", "ReceiverNumber", "LineNumber", "HelloTime", "TimeOut", "BytePool"})
            dialer->SetByName(name, oldDialer ? oldDialer->AttributeText(name) : QString());
        const IXMLIPAccount account = setting->Get_IPAccount();
        for (const char *name : {"Number", "IP", "TCPIPPort", "AccountRestoration", "AccountReporting"})
            account->SetByName(name, oldAccount ? oldAccount->AttributeText(name) : QString());
        copies = 1;
    }
    // Only after its attributes were copied, and for every model, so the old element does not
    // survive beside the new settings.
    if (oldDialer)
        root.RemoveChildElement("IPDialer");
    // Fills up to eight settings. With one copied, counter runs from 2 to 8 and adds seven; with
    // none it runs from 2 to 9 and adds eight.
    for (int counter = 2; counter < 2 + 8 - copies; ++counter) {
        const IXMLIPSetting setting = settings->Add();
        const IXMLIPDialer dialer = setting->Get_IPDialer();
        dialer->SetByName("ReceiverType", QStringLiteral("Inactive"));
        dialer->SetByName("ReceiverNumber", QStringLiteral("2"));
        dialer->SetByName("LineNumber", QStringLiteral("2"));
        dialer->SetByName("HelloTime", QStringLiteral("25"));
        dialer->SetByName("TimeOut", QStringLiteral("40"));
        dialer->SetByName("BytePool", QString(32, QLatin1Char('0')));
        const IXMLIPAccount account = setting->Get_IPAccount();
        account->SetByName("Number", QStringLiteral("FFFF"));
        account->SetByName("IP", QStringLiteral("192.168.1.254"));
        // The counter's digit four times, "2222" for the first default and "9999" for the highest
        // counter, 9. It has to stay a single digit for this to give a number.
        account->SetByName("TCPIPPort", QString(4, QChar(u'0' + counter)));
        account->SetByName("AccountRestoration", QStringLiteral("Yes"));
        account->SetByName("AccountReporting", QStringLiteral("Device"));
    }

    // Translates the two old names to numbers and leaves other texts alone. It runs before the new
    // events are inserted, so their rows do not pass through here.
    ForEachRow(root, [](TXMLEventType &row) {
        const QString ip = row.AttributeText("IPAccount");
        if (ip == QLatin1String("None"))
            row.SetByName("IPAccount", kZero);
        else if (ip == QLatin1String("Account_1"))
            row.SetByName("IPAccount", QStringLiteral("255"));
    });

    // Net-receiver events.
    const IXMLSystemEvents events = root.Get_SystemEvents();
    // Only Name and Description change; the event keeps its position, ID and rows. The number goes
    // into both texts.
    const auto rename = [](TXMLSystemEventType &e, const char *name, const char *description, int n) {
        e.SetByName("Name", TranslatedFormat(name, n));
        e.SetByName("Description", TranslatedFormat(description, n));
    };
    const char *comm = QELT_TR_NOOP("Net Receiver %d Communication Trouble");
    const char *commShort = QELT_TR_NOOP("Net Recvr %d Comm Fault");
    const char *conf = QELT_TR_NOOP("Net Receiver %d Configuration Trouble");
    const char *confShort = QELT_TR_NOOP("Net Recvr %d Conf Fault");
    rename(*events->SystemEvent(57), comm, commShort, 1);
    // Puts receivers 2 to 8 right behind receiver 1 at position 57: positions 58 to 64, IDs 6002
    // to 6008.
    for (int n = 2; n <= 8; ++n) {
        const IXMLSystemEvent e = InsertSystemEvent(root, 56 + n, QString::number(6000 + n), QString(), QString());
        rename(*e, comm, commShort, n);
        AddNotification(*e->Get_Events(), "Trouble", "Yes", "Yes", "Account_1", "0", "354");
    }
    // Depends on the seven inserts above, which fill the positions up to 64. The configuration
    // event moves from ID 6002 territory to 6009, the next free number after 6008.
    const IXMLSystemEvent configuration = events->SystemEvent(65);
    configuration->SetByName("ID", QStringLiteral("6009"));
    rename(*configuration, conf, confShort, 1);
    // The same pattern one block on: positions 66 to 72 with IDs 6010 to 6016, which leaves 73 and
    // 6017 for the gateway event.
    for (int n = 2; n <= 8; ++n) {
        const IXMLSystemEvent e = InsertSystemEvent(root, 64 + n, QString::number(6008 + n), QString(), QString());
        rename(*e, conf, confShort, n);
        AddNotification(*e->Get_Events(), "Disable", "Yes", "Yes", "None", "0", "500");
        AddNotification(*e->Get_Events(), "Trouble", "Yes", "Yes", "Account_1", "0", "354");
    }
    const QString gateway = TranslateText(QStringLiteral("IP Gateway Trouble"));
    const IXMLSystemEvent e6017 = InsertSystemEvent(root, 73, QStringLiteral("6017"), gateway, gateway);
    AddNotification(*e6017->Get_Events(), "Trouble", "Yes", "Yes", "Account_1", "0", "354");

    WriteVersionAndSave(QStringLiteral("3"));
}

// ---- 3 -> 4 ----

void TKAV3ToKAV4::Execute()
{
    TXMLKAVPanelType &root = *fXMLKAVPanel;
    const int loops = ToInt(root.AttributeText("NumberOfLoop"), "NumberOfLoop");
    const int count = root.Get_Devices()->Get_Loops()->Count();
    // Checked before the first device is changed, since ForEachDevice takes the count as given.
    if (loops > count)
        throw EQeltError(XMLMsg::ListIndexOutOfBounds(count));
    // Only the loops the panel says it has are upgraded, which can be fewer than the document
    // holds. The count is clamped at 0 because a negative one would mean every loop to
    // ForEachDevice.
    ForEachDevice(
        root,
        [](TXMLNode &device, bool) {
            for (const char *name : {"Input3Type", "AltInputType", "AltPersonality", "AltInput3Type"})
                device.SetByName(name, kZero);
            device.SetByName("AltOperation", QStringLiteral("No"));
            device.SetByName("SecZone", kZero);
            AddNotification(*RowsOf(device), "Active3", "Yes", "No", "None", "0", "000");
        },
        qMax(loops, 0));
    WriteVersionAndSave(QStringLiteral("4"));
}
