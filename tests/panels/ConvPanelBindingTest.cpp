// The set and get contract of both conventional families, through the property groups as the
// inspector and the conventional link use them, on panel files in a real project folder.
#include "PanelFixture.h"

#include "file_formats/XMLBinding.h"
#include "foundation/QeltError.h"
#include "panels/ConvPanel.h"
#include "panels/PLMPanel.h"

#include "support/TestFiles.h"

#include <pugixml.hpp>

#include <sstream>

namespace {

// Puts aText into the attribute an XPath expression selects in the panel's open document, past the
// panel (as another program editing the file would); false when there is no such attribute.
bool PutInDocument(TPanelBase &aPanel, const char *aXPath, const char *aText)
{
    // Stays null for a panel of neither family; the empty xpath_node then has no attribute and the
    // function returns false.
    TXMLDocument *document = nullptr;
    if (auto *kro = dynamic_cast<TConvPanel *>(&aPanel))
        document = &kro->XMLConvPanel()->OwnerDocument();
    else if (auto *plm = dynamic_cast<TPLMPanel *>(&aPanel))
        document = &plm->XMLPLMPanel()->OwnerDocument();
    const pugi::xpath_node node = document ? document->DOM().select_node(aXPath) : pugi::xpath_node();
    // An expression that selects an element also fails here, because only an attribute result has
    // a non-empty attribute(). The new text goes straight into the open DOM and no property setter
    // runs.
    return node.attribute() && node.attribute().set_value(aText);
}

// One property of one panel model, with both of its forms: the text the group takes and gives, and
// the text the document holds. The two differ where the property has its own value names, as with
// as20Minutes and 20Minutes, and are equal for plain values such as 150.
struct TBindingRow
{
    TPanelType Model;
    // The name the property group is looked up by. A group can exist in both families and lead to
    // different elements: Account_2 and PLM_Account_2 both end in Dialer/Accounts here, but
    // PLM_Account_1 of KROC ends in PLMDialer/PLMAccounts.
    const char *Group;
    const char *Prop;
    // Used in both directions: it is written through the group and must come back unchanged from
    // the read.
    const char *Value;
    // Must select an attribute, not an element. XPath positions count from 1, so NACZone[2] is the
    // second zone.
    const char *XPath;
    // The exact attribute text, without the value name's prefix: rf42 is stored as 42 and
    // ppParallel as Parallel.
    const char *Stored;
};

// clang-format off
const TBindingRow kBindingRows[] = {
    {KROA, "PANEL", "Auto_Signal_Silence", "asOff", "/Panel/@autoSignalSilenceTimer", "Off"},
    {PLMA, "PANEL", "Auto_Signal_Silence", "as20Minutes", "/Panel/@autoSignalSilenceTimer", "20Minutes"},
    {KROB, "PANEL", "Reset_Inhibit", "ss1Minute", "/Panel/@ResetInhibit", "1Minute"},
    {PLMC, "PANEL", "Disable_Lockout", "loRemote_Disconnect", "/Panel/@DisableLockOut", "Remote_Disconnect"},
    {PLMB, "PANEL", "WaterFlow_Delay", "wd150", "/Panel/@WaterFlowDelay", "150"},
    {KROC, "Dialer_Basic_Configuration", "AC_Fail_Delay", "ac15_hours", "/Panel/Dialer/@AC_Fail_Delay", "15_hours"},
    {PLMB, "Dialer_Basic_Configuration", "Transmission_Test_Frequency", "tfDaily", "/Panel/Dialer/@SelfCheckDelay", "Daily"},
    {PLMC, "Dialer_Basic_Configuration", "Addr_Transmission_Test_Frequency", "7", "/Panel/Dialer/@SelfCheckDelay", "7"},
    {PLMA, "Dialer_Basic_Configuration", "Addr_AC_Fail_Delay", "fd2_hours", "/Panel/Dialer/@AC_Fail_Delay", "2_hours"},
    {PLMA, "Dialer_Basic_Configuration", "Ground_Fault", "No", "/Panel/Dialer/@GroundFault", "No"},
    {KROA, "PLM_Dialer_Basic_Configuration", "Transmission_Test_Frequency", "tfMonthly", "/Panel/PLMDialer/@SelfCheckDelay", "Monthly"},
    {KROA, "PLM_Dialer_Basic_Configuration", "Conv_PLM_AC_Fail_Delay", "9", "/Panel/PLMDialer/@AC_Fail_Delay", "9"},
    {KROB, "PLM_Dialer_Advanced_Configuration", "Dial_Tone_TimeOut", "25", "/Panel/PLMDialer/PLMAdvancedConfiguration/@DialToneTimeOut", "25"},
    {PLMA, "Dialer_Advanced_Configuration", "Line_1_Cut_Duration", "150", "/Panel/Dialer/AdvancedConfiguration/@LineCut1Duration", "150"},
    {PLMC, "NAC_Zone_2", "NAC_Class", "ppParallel", "/Panel/NACZones/NACZone[2]/@NACClass", "Parallel"},
    {KROC, "NAC_Zone_4", "Description", "Stairs", "/Panel/NACZones/NACZone[4]/@NACName", "Stairs"},
    {KROA, "IDC_Zone_2", "Zone_Type", "Alarm_verified", "/Panel/IDCZones/IDCZone[2]/@ReportType", "Alarm_verified"},
    {PLMA, "IDC_Zone_3", "Zone_Type", "ppAlarm_verified", "/Panel/IDCZones/IDCZone[3]/@ReportType", "Alarm_verified"},
    {PLMC, "IDC_Zone_10", "Coder3", "4", "/Panel/IDCZones/IDCZone[10]/@Coder3", "4"},
    {KROB, "Account_2", "Event_Format", "rf42", "/Panel/Dialer/Accounts/Account[2]/@Format", "42"},
    {PLMB, "PLM_Account_2", "Event_Format", "rf42", "/Panel/Dialer/Accounts/Account[2]/@Format", "42"},
    {KROC, "PLM_Account_1", "Event_Format", "rf42", "/Panel/PLMDialer/PLMAccounts/PLMAccount[1]/@Format", "42"},
    {KROA, "Remote_Module", "DZW3_A", "Present", "/Panel/Peripherals/@DZW3_A", "Present"},
    {PLMA, "Remote_Module", "DZW3_A", "Present", "/Panel/Peripherals/@DZW3_A", "Present"},
    {KROB, "Banner", "Line_2", "Lobby", "/Panel/@LCDMessage2", "Lobby"},
    {PLMB, "Banner", "Line_1", "Lobby", "/Panel/@LCDMessage1", "Lobby"},
    {KROC, "Panel_Contact", "City", "Springfield", "/Panel/Contact/@City", "Springfield"},
    {KROC, "Event_System_Dialer_Delivery_Failure", "CID", "354", "/Panel/Events/System/SystemEvent[9]/@CID", "354"},
    {KROC, "PLM_Event_System_Panel_Reset", "Account", "Both", "/Panel/Events/PLMSystem/PLMSystemEvent[17]/@Dialer", "Both"},
    {KROC, "PLM_Event_IDC_Disable", "Res_42_Digit_1", "7", "/Panel/Events/PLMIDC/PLMIDCEvent[2]/@Res_42_Digit_1", "7"},
    {KROA, "Event_NAC_Trouble", "_42_Event_Digit_2", "6", "/Panel/Events/NAC/NACEvent/@Event_Digit_2", "6"},
    {KROA, "Event_Restore_Restore", "IDC_42_Restore_First_Digit", "A", "/Panel/Events/Restore/@IDC_Restore_Code", "A"},
    {PLMC, "Event_NAC_Trouble", "Act_42_Digit_2", "5", "/Panel/Events/NAC/NACEvent[2]/@Act_42_Digit_2", "5"},
    {PLMB, "Event_IDC_WaterFlow", "CID", "113", "/Panel/Events/IDC/IDCEvent[6]/@CID", "113"},
};
// clang-format on

} // namespace

// Every row: a value written through its group lands in its attribute in the stored form, and
// reads back as the value.
TEST_F(PanelTest, GroupsWriteTheStoredFormAndReadItBack)
{
    // Every row starts from a new panel, so a row cannot pass on a value that an earlier one
    // wrote.
    for (const TBindingRow &row : kBindingRows) {
        SCOPED_TRACE(QStringLiteral("%1 %2.%3").arg(EnumName(row.Model), row.Group, row.Prop).toStdString());
        const auto panel = NewPanel(row.Model);
        ASSERT_TRUE(panel);
        TPropBase *group = Group(*panel, QString::fromLatin1(row.Group));
        ASSERT_NE(group, nullptr);
        // The result is deliberately not checked, since the attribute may not exist yet. Where it
        // does exist, the sentinel replaces the new panel's own text; without it, a row whose
        // value equals the default would pass even if nothing were written.
        PutInDocument(*panel, row.XPath, "sentinel"); // absent attributes are made by the write
        group->SetPropValue(QString::fromLatin1(row.Prop), QString::fromLatin1(row.Value));
        // The stored form is checked in the document before the read back. A setter and getter
        // that agreed on a wrong form would pass the second check but not this one.
        EXPECT_EQ(XPathText(DocumentBytes(*panel), row.XPath), QString::fromLatin1(row.Stored));
        EXPECT_EQ(group->GetPropValue(QString::fromLatin1(row.Prop)), QString::fromLatin1(row.Value));
    }
}

// A read takes the document's text at that moment, not the group's copy.
TEST_F(PanelTest, ReadingTakesTheDocumentsTextEachTime)
{
    // One model of each family, as the two have separate panel classes.
    for (const TPanelType model : {KROB, PLMB}) {
        const auto panel = NewPanel(model);
        TPropBase *panelGroup = Group(*panel, QStringLiteral("PANEL"));
        // This first read matters: a group that kept its own copy would now hold asOff and return
        // it again after the edit below.
        ASSERT_EQ(panelGroup->GetPropValue(u"Auto_Signal_Silence"), QStringLiteral("asOff"));
        // The edit bypasses the group, so only a getter that goes back to the document can turn
        // 20Minutes into as20Minutes.
        ASSERT_TRUE(PutInDocument(*panel, "/Panel/@autoSignalSilenceTimer", "20Minutes"));
        EXPECT_EQ(panelGroup->GetPropValue(u"Auto_Signal_Silence"), QStringLiteral("as20Minutes"));
        // Reading changes nothing in the document.
        const QByteArray before = DocumentBytes(*panel);
        // The property groups are direct QObject children of the panel, so this reaches each of
        // them without going into nested objects. AllPropNames supplies the names, and the values
        // are discarded because only side effects on the document count here.
        for (TPropBase *group : panel->findChildren<TPropBase *>(Qt::FindDirectChildrenOnly))
            for (const QString &name : group->AllPropNames())
                group->GetPropValue(name);
        EXPECT_EQ(DocumentBytes(*panel), before);
    }
}

// The KRO dialer groups follow Dialer_Model at every call; the PLM_ groups never move.
TEST_F(PanelTest, KRODialerGroupsFollowDialerModel)
{
    const auto panel = NewPanel(KROC);
    auto &kro = dynamic_cast<TConvPanel &>(*panel);
    // With the Dialer_Model a new panel has, the group writes to the panel's own Dialer element.
    // This is the starting point for the switch below.
    kro.PropDialer()->SetAC_Fail_Delay(ac15_hours);
    EXPECT_EQ(XPathText(DocumentBytes(kro), "/Panel/Dialer/@AC_Fail_Delay"), QStringLiteral("15_hours"));

    // From here on the same group objects lead to PLMDialer. Nothing is rebuilt or fetched again,
    // so the target must be chosen at the time of each call.
    kro.PropPanel()->SetDialer_Model(PLMDACT);
    EXPECT_EQ(XPathText(DocumentBytes(kro), "/Panel/@Dialer_Model"), QStringLiteral("PLMDACT"));
    // Taken after the switch, because the switch itself changes the document.
    const QByteArray before = DocumentBytes(kro);
    // The key that worked above is now refused. On the PLM dialer of a KRO panel this delay is
    // called Conv_PLM_AC_Fail_Delay, as in the binding rows, so the dialer model decides which
    // keys exist as well as where they are stored.
    EXPECT_FALSE(kro.SetDialer(kro.PropDialer(), QStringLiteral("AC_Fail_Delay"), QStringLiteral("ac6_hours")));
    EXPECT_EQ(DocumentBytes(kro), before);

    // Account_1 now reaches the PLM-series accounts; PLM_Account_1 always did.
    kro.GetPropAccount(1)->SetAccount_ID(QStringLiteral("1234"));
    EXPECT_EQ(XPathText(DocumentBytes(kro), "/Panel/PLMDialer/PLMAccounts/PLMAccount[1]/@AccountCode"),
              QStringLiteral("1234"));
    // The panel's own account still holds FFFF, which shows that the write was redirected and not
    // made in both places.
    EXPECT_EQ(XPathText(DocumentBytes(kro), "/Panel/Dialer/Accounts/Account[1]/@AccountCode"),
              QStringLiteral("FFFF"));
    // The advanced settings follow the model too, through a separate group.
    kro.PropDialerConfig()->SetDial_Tone_TimeOut(27);
    EXPECT_EQ(XPathText(DocumentBytes(kro), "/Panel/PLMDialer/PLMAdvancedConfiguration/@DialToneTimeOut"),
              QStringLiteral("27"));
}

// Unknown keys: False and nothing written; empty text, which leaves the property as it was.
// Keys are exact, letter case counting.
TEST_F(PanelTest, UnknownKeysWriteNothingAndReadEmpty)
{
    // A pair of calls that must both come to nothing on the given model. They are stored as
    // functions because the handlers differ in their arguments, and some exist only on a family's
    // own class. Those rows use a reference dynamic_cast, which throws on the wrong class, so
    // Model must match the cast.
    struct TRefusal
    {
        TPanelType Model;
        std::function<bool(TPanelBase &)> Set;
        std::function<QString(TPanelBase &)> Get;
    };
    // The setters capture this by reference, so it must outlive the table.
    const QString value = QStringLiteral("x");
    const TRefusal refusals[] = {
        {KROA, [&](TPanelBase &p) { return p.SetPanel(nullptr, QStringLiteral("panel_name"), value); },
         [](TPanelBase &p) { return p.GetPanel(nullptr, QStringLiteral("panel_name")); }},
        {PLMA,
         [&](TPanelBase &p) {
             // Dialer_Model is a key of the KRO family, where the dialer test sets it; a PLM panel
             // does not have it.
             return p.SetPanel(nullptr, QStringLiteral("Dialer_Model"), QStringLiteral("PLMDACT"));
         },
         [](TPanelBase &p) { return p.GetPanel(nullptr, QStringLiteral("Dialer_Model")); }},
        {KROB,
         [&](TPanelBase &p) { return p.SetPanel(nullptr, QStringLiteral("AC_Fail_Delay"), QStringLiteral("3")); },
         [](TPanelBase &p) { return p.GetPanel(nullptr, QStringLiteral("AC_Fail_Delay")); }},
        {PLMB,
         [&](TPanelBase &p) {
             // The PLM family's own dialer calls this delay Addr_AC_Fail_Delay, so the KRO name is
             // unknown to it.
             return p.SetDialer(nullptr, QStringLiteral("AC_Fail_Delay"), QStringLiteral("ac6_hours"));
         },
         [](TPanelBase &p) { return p.GetDialer(nullptr, QStringLiteral("AC_Fail_Delay")); }},
        {PLMB,
         [&](TPanelBase &p) {
             // This name belongs to the PLM dialer inside a KRO panel, not to the dialer of a PLM
             // panel.
             return p.SetDialer(nullptr, QStringLiteral("Conv_PLM_AC_Fail_Delay"), QStringLiteral("3"));
         },
         [](TPanelBase &p) { return p.GetDialer(nullptr, QStringLiteral("Conv_PLM_AC_Fail_Delay")); }},
        {KROC,
         [&](TPanelBase &p) { return p.SetDialer(nullptr, QStringLiteral("GROUND_FAULT"), QStringLiteral("No")); },
         [](TPanelBase &p) { return p.GetDialer(nullptr, QStringLiteral("GROUND_FAULT")); }},
        {PLMC, [&](TPanelBase &p) { return p.SetConvPLMDialer(nullptr, QStringLiteral("Phone_Number"), value); },
         [](TPanelBase &p) { return p.GetConvPLMDialer(nullptr, QStringLiteral("Phone_Number")); }},
        {PLMC, [&](TPanelBase &p) { return p.SetConvPLMDialerAccount(1, QStringLiteral("Account_ID"), value); },
         [](TPanelBase &p) { return p.GetConvPLMDialerAccount(1, QStringLiteral("Account_ID")); }},
        {KROA, [&](TPanelBase &p) { return p.SetAccount(1, QStringLiteral("Account_Reporting"), value); },
         [](TPanelBase &p) { return p.GetAccount(1, QStringLiteral("Account_Reporting")); }},
        {KROA, [&](TPanelBase &p) { return p.SetLCD(3, QStringLiteral("Line_1"), value); },
         [](TPanelBase &p) { return p.GetLCD(3, QStringLiteral("Line_1")); }},
        {KROB,
         [&](TPanelBase &p) {
             // Only the write is refused in this row. Reading Event gives the element's name, as
             // checked after the loop, so the getter here simply returns empty text.
             return dynamic_cast<TConvPanel &>(p).SetRestoreEvent(1, QStringLiteral("Event"), value);
         },
         [](TPanelBase &) { return QString(); }},
        {KROB,
         [&](TPanelBase &p) {
             // Coder keys belong to PLM zones, such as Coder3 in the binding rows; a KRO zone
             // refuses them.
             return dynamic_cast<TConvPanel &>(p).SetIDCZone(1, QStringLiteral("Coder1"), QStringLiteral("1"));
         },
         [](TPanelBase &p) { return dynamic_cast<TConvPanel &>(p).GetIDCZone(1, QStringLiteral("Coder1")); }},
        {PLMA,
         [&](TPanelBase &p) {
             // The spelling with a leading underscore is the one KRO events use; PLM events have
             // names such as Act_42_Digit_2.
             return dynamic_cast<TPLMPanel &>(p).SetSystemEvent(1, QStringLiteral("_42_Event_Digit_1"), value);
         },
         [](TPanelBase &p) {
             return dynamic_cast<TPLMPanel &>(p).GetSystemEvent(1, QStringLiteral("_42_Event_Digit_1"));
         }},
    };
    for (const TRefusal &r : refusals) {
        SCOPED_TRACE(EnumName(r.Model).toStdString());
        const auto panel = NewPanel(r.Model);
        // Compared after both calls, so a getter that created a missing attribute would also fail
        // the row.
        const QByteArray before = DocumentBytes(*panel);
        EXPECT_FALSE(r.Set(*panel));
        // QString compares null and empty text as equal, so either one passes.
        EXPECT_EQ(r.Get(*panel), QString());
        EXPECT_EQ(DocumentBytes(*panel), before);
    }
    // The restore row's Event is its element's own name; the banner goes by line number only.
    const auto kro = NewPanel(KROA);
    // The counterpart of the SetRestoreEvent row above: the key can be read but not written.
    EXPECT_EQ(dynamic_cast<TConvPanel &>(*kro).GetRestoreEvent(1, QStringLiteral("Event")),
              QStringLiteral("Restore"));
    EXPECT_TRUE(kro->SetLCD(1, QStringLiteral("anything"), QStringLiteral("Top")));
    EXPECT_EQ(kro->GetLCD(1, QStringLiteral("other")), QStringLiteral("Top"));
}

// Access codes reach the document only as cipher text and read back in clear; the comment reads
// with CR LF line ends.
TEST_F(PanelTest, AccessCodesEncipheredCommentWithCarriageReturns)
{
    for (const TPanelType model : {KROB, PLMC}) {
        SCOPED_TRACE(EnumName(model).toStdString());
        const auto panel = NewPanel(model);
        TPropBase *panelGroup = Group(*panel, QStringLiteral("PANEL"));
        // Two different codes, so that swapping the attributes would show up when they are read
        // back.
        panelGroup->SetPropValue(u"Passcode", QStringLiteral("8642097"));
        panelGroup->SetPropValue(u"Old_Passcode", QStringLiteral("5319753"));
        // The search below is made in the file on disk, so the panel must be saved first.
        ASSERT_TRUE(panel->SavePanel()) << panel->GetLastError().toStdString();
        const QByteArray saved = qelttest::ReadWholeFile(PanelFile());
        EXPECT_FALSE(saved.contains("8642097"));
        EXPECT_FALSE(saved.contains("5319753"));
        // Without this check, a save that dropped the code altogether would also satisfy the
        // searches for clear text.
        EXPECT_NE(XPathText(saved, "/Panel/@AccessCode"), QString());
        EXPECT_EQ(panelGroup->GetPropValue(u"Passcode"), QStringLiteral("8642097"));
        EXPECT_EQ(panelGroup->GetPropValue(u"Old_Passcode"), QStringLiteral("5319753"));

        // The document keeps the bare line feed. The carriage return is added only on reading, so
        // writing back a text that was read is not the same as writing this one.
        panel->PropPanelContact()->SetComment(QStringLiteral("line 1\nline 2"));
        EXPECT_EQ(XPathText(DocumentBytes(*panel), "/Panel/Comment/@Comment"), QStringLiteral("line 1\nline 2"));
        EXPECT_EQ(panel->GetPanelContact(nullptr, QStringLiteral("Comment")), QStringLiteral("line 1\r\nline 2"));
    }
}

// The dirty mark: each store keeps its result, except the KRO zone handlers (KROC's IDC zones
// keep it); opening clears it.
TEST_F(PanelTest, DirtyMarkFollowsTheStores)
{
    const auto kroa = NewPanel(KROA);
    auto &a = dynamic_cast<TConvPanel &>(*kroa);
    // A refused store on a new panel must not set the mark.
    EXPECT_FALSE(a.SetPanel(nullptr, QStringLiteral("NoSuchKey"), QStringLiteral("x")));
    EXPECT_FALSE(a.PanelDirty());
    EXPECT_TRUE(a.SetPanel(nullptr, QStringLiteral("Version"), QStringLiteral("2")));
    EXPECT_TRUE(a.PanelDirty());
    EXPECT_TRUE(a.SetIDCZone(1, QStringLiteral("Description"), QStringLiteral("Hall")));
    // A refused zone store leaves the mark set, whereas a refused SetPanel clears it two lines
    // further on.
    EXPECT_FALSE(a.SetNACZone(1, QStringLiteral("NoSuchKey"), QStringLiteral("x")));
    EXPECT_TRUE(a.PanelDirty()); // zone handlers leave the mark
    // The mark takes the result of the latest store and does not add up earlier ones: the
    // successful Version store is followed by this refusal, and the mark goes back to false.
    EXPECT_FALSE(a.SetPanel(nullptr, QStringLiteral("NoSuchKey"), QStringLiteral("x")));
    EXPECT_FALSE(a.PanelDirty());

    // The name P2 gives this panel its own file, which is the one reopened below.
    const auto kroc = NewPanel(KROC, QStringLiteral("P2"));
    auto &c = dynamic_cast<TConvPanel &>(*kroc);
    EXPECT_TRUE(c.SetIDCZone(10, QStringLiteral("Description"), QStringLiteral("Roof")));
    EXPECT_TRUE(c.PanelDirty());
    EXPECT_TRUE(c.OpenPanel(PanelFile(QStringLiteral("P2"))));
    EXPECT_FALSE(c.PanelDirty());

    const auto plm = NewPanel(PLMA, QStringLiteral("P3"));
    // A NAC store sets the mark on a PLM panel, unlike the KRO zone handlers.
    EXPECT_TRUE(plm->SetNACZone(2, QStringLiteral("Description"), QStringLiteral("Bells")));
    EXPECT_TRUE(plm->PanelDirty());
}

// A list shorter than the panel's groups (one account, fewer event rows) fails inside the group's
// hook: no crash, nothing written, and the rest of the panel works.
TEST_F(PanelTest, ShortListsFailInsideTheHook)
{
    for (const TPanelType model : {KROB, PLMB}) {
        SCOPED_TRACE(EnumName(model).toStdString());
        // The file is cut down as plain XML before any panel opens it, so the panel meets the
        // short lists from the start.
        QByteArray bytes = NewPanelBytes(model);
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_buffer(bytes.constData(), size_t(bytes.size())));
        pugi::xml_node accounts = doc.select_node("/Panel/Dialer/Accounts").node();
        accounts.remove_child(accounts.last_child());
        pugi::xml_node idc = doc.select_node("/Panel/Events/IDC").node();
        // Each removal makes the previous row the last child, so the repeated call takes off two
        // rows.
        idc.remove_child(idc.last_child());
        idc.remove_child(idc.last_child());
        std::ostringstream out;
        // format_raw adds no indentation or line breaks between the elements.
        doc.save(out, "", pugi::format_raw, pugi::encoding_latin1);
        qelttest::WriteWholeFile(PanelFile(), QByteArray::fromStdString(out.str()));

        const auto panel = OpenPanel(model); // the rows present get their names, the others fail quietly
        // Taken after opening, so anything the opening itself writes is not counted against the
        // setter below.
        const QByteArray before = DocumentBytes(*panel);
        // The group object for account 2 still exists although its element is gone. Its setter
        // must absorb the error and leave the document alone.
        panel->GetPropAccount(2)->SetAccount_ID(QStringLiteral("4321"));
        EXPECT_EQ(DocumentBytes(*panel), before);
        // The same store made directly on the panel does throw, so it is the group that catches
        // the error. Code that calls the panel handlers itself has to expect EQeltError.
        EXPECT_THROW(panel->SetAccount(2, QStringLiteral("Account_ID"), QStringLiteral("4321")), EQeltError);
        // The failed store must not affect the account that is still there.
        panel->GetPropAccount(1)->SetAccount_ID(QStringLiteral("4321"));
        EXPECT_EQ(XPathText(DocumentBytes(*panel), "/Panel/Dialer/Accounts/Account[1]/@AccountCode"),
                  QStringLiteral("4321"));
    }
}
