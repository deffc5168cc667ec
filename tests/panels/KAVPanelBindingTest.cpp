// The settings binding of an addressable panel, through its groups as the inspector, the editors and
// the block codecs use them, on a panel file in a real project folder.
#include "KAVPanelFixture.h"

#include "file_formats/IStatus.h"
#include "support/TestFiles.h"

using namespace IKAVPanel;
using qelttest::ReadWholeFile;

// Writes settings through the property groups of one panel and checks where each value lands,
// mostly by reading the panel's XML document back with XPath. A value enters as a property name
// and its display text, either through a group's SetPropValue or straight into a hook such as
// SetZone, and comes back through the matching getter. KAVBindingTest builds a new QYXF panel for
// each test, so no edit carries over; the tests on KAVPanelTest write their own files first
// because they need another model or a document of another shape. Correlations and user keys are
// fetched by an index from 0, the other numbered groups from 1, and XPath counts from 1.
class KAVBindingTest : public KAVPanelTest
{
protected:
    void SetUp() override
    {
        KAVPanelTest::SetUp();
        Panel = NewKAV(QYXF);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use Panel
        // without checking it again.
        ASSERT_TRUE(Panel);
    }
    // Evaluates the path on the document as it stands in memory, so a test sees an edit without
    // saving first.
    QString At(const char *aXPath) { return XPathText(Bytes(*Panel), aXPath); }
    TXMLKAVPanelType &Root() { return *Panel->XMLKAVPanel(); }

    // As a member of the derived fixture it is destroyed before the base fixture's members, among
    // them the Deps that panels are made with.
    std::unique_ptr<TKAVPanel> Panel;
};

TEST_F(KAVBindingTest, PanelValuesWithTheirStoredForms)
{
    struct Case
    {
        const char *Property, *Value, *XPath, *Stored;
    };
    // Enumerated values lose their type prefix on the way to the document: saOff is stored as Off,
    // isss5 as 5 and nl3 as 3. Plain texts such as Canada or Lobby are stored as given. The
    // attribute name can differ from the property name too, as Number_of_Loops and NumberOfLoop
    // show.
    const Case cases[] = {
        {"AC_Fail_Delay", "saOff", "/KAVPanel/@ACFailDelay", "Off"},
        {"In_Suite_Auto_Signal_Silence_Timer", "isss5", "/KAVPanel/@InSuiteAutoSignalSilenceTimer", "5"},
        {"IPMode", "mDynamic", "/KAVPanel/@IPMode", "Dynamic"},
        {"Connection_Type", "ctTcpIp", "/KAVPanel/@Connection", "TcpIp"},
        {"Reset_Inhibit", "riOff", "/KAVPanel/@ResetInhibit", "Off"},
        {"Marketplace", "Canada", "/KAVPanel/@MarketPlace", "Canada"},
        {"Panel_Lock_Remote_Read", "Yes", "/KAVPanel/@PanelLockRemoteRead", "Yes"},
        {"Number_of_Loops", "nl3", "/KAVPanel/@NumberOfLoop", "3"},
        {"Panel_Name", "Lobby", "/KAVPanel/@PanelName", "Lobby"},
    };
    TPropKAVPanel &group = *Panel->GetPropPanel();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Property);
        group.SetPropValue(QString::fromLatin1(c.Property), QString::fromLatin1(c.Value));
        EXPECT_EQ(At(c.XPath), c.Stored);
        // Reading returns the prefixed form again, so the conversion has to work in both
        // directions.
        EXPECT_EQ(group.GetPropValue(QString::fromLatin1(c.Property)), c.Value);
        EXPECT_TRUE(Panel->PanelDirty());
    }
    EXPECT_EQ(Panel->GetPanelName(), "Lobby");

    // One part of a dotted address, the other parts kept.
    Root().SetByName("IP", "192.168.1.20");
    group.SetPropValue(u"IP3", "10");
    EXPECT_EQ(At("/KAVPanel/@IP"), "192.168.10.20");
    EXPECT_EQ(group.GetIP4(), 20);

    // A name no list holds writes nothing and clears the mark.
    EXPECT_FALSE(Panel->SetPanel(&group, "Nonsense", "1"));
    EXPECT_FALSE(Panel->PanelDirty());
    EXPECT_EQ(Panel->GetPanel(&group, "Nonsense"), "");
    // IPSettings is a child element of KAVPanel and not a single value, so it is refused just like
    // an unknown name.
    EXPECT_FALSE(Panel->SetPanel(&group, "IPSettings", "x"));
}

TEST_F(KAVBindingTest, CodesAndKeysNeverReachTheFileInClear)
{
    Panel->GetPropPanel()->SetPropValue(u"Password", "1357");
    Panel->GetPropPanel()->SetPropValue(u"Level_1_Password", "2468");
    Panel->GetPropKAVIPAccounts(2)->SetPropValue(u"Encryption_Key", "00112233445566778899AABBCCDDEEFF");
    ASSERT_TRUE(Panel->SavePanel());
    // The raw bytes of the saved file are searched, so a clear value is found whichever element or
    // attribute holds it.
    const QByteArray saved = ReadWholeFile(PanelFile());
    for (const char *secret : {"1357", "2468", "8695", "00112233445566778899AABBCCDDEEFF"})
        EXPECT_FALSE(saved.contains(secret)) << secret;
    // The getters still answer in clear after the save; only the stored form differs.
    EXPECT_EQ(Panel->Password(), "1357");
    EXPECT_EQ(Panel->GetPropPanel()->GetLevel_1_Password(), "2468");
    EXPECT_EQ(Panel->GetPropKAVIPAccounts(2)->GetEncryption_Key(), "00112233445566778899AABBCCDDEEFF");
}

TEST_F(KAVBindingTest, NotificationRowsShowTheirAccountMask)
{
    TPropNotification &row = *Panel->GetPropKAVNACZone(1)->GetEventNotification(1);
    // The XML row behind the same notification. Writing to one side and reading from the other
    // shows that the group keeps no separate copy of the mask.
    IXMLEvent element = KAVEventRow(*KAVNACZone(Root(), 1)->Get_Events(), 1);
    element->SetByName("IPAccount", "160");
    // Account 1 is the highest bit of an eight-bit mask and account 8 the lowest: 160 = 128 + 32
    // gives accounts 1 and 3.
    EXPECT_EQ(row.GetIP_Account(), "1,3");
    row.SetPropValue(u"IP_Account", "None");
    EXPECT_EQ(element->GetByName("IPAccount"), "0");
    row.SetPropValue(u"IP_Account", "2,8");
    // Accounts 2 and 8 are 64 + 1 = 65.
    EXPECT_EQ(element->GetByName("IPAccount"), "65");
    row.SetPropValue(u"Telco_Account", "atAccount_2");
    // The telephone account is an attribute of its own, Account, stored without the at prefix and
    // separate from the IPAccount mask.
    EXPECT_EQ(element->GetByName("Account"), "Account_2");
    EXPECT_EQ(row.GetTelco_Account(), atAccount_2);

    // A mask the file spoils reads as no account instead of failing the inspector.
    for (const char *bad : {"", "abc", "-1"}) {
        element->SetByName("IPAccount", QString::fromLatin1(bad));
        EXPECT_EQ(Panel->GetNACNotification(&row, "IP_Account"), "None") << bad;
    }
    // Rows of zones, correlations, system events and the off-premises defaults reach their own rows.
    Panel->GetPropZone(3)->GetEventNotification(2)->SetPropValue(u"CID", "999");
    EXPECT_EQ(At("/KAVPanel/Zones/Zone[3]/Events/Event[2]/@CID"), "999");
    // Index 4 is the fifth correlation, hence Correlation[5] in the path. Each list gets a
    // different CID, so a write that lands in another list's row cannot pass for the right one.
    Panel->GetCorrelation(4)->GetEventNotification(1)->SetPropValue(u"CID", "998");
    EXPECT_EQ(At("/KAVPanel/Correlations/Correlation[5]/Events/Event[1]/@CID"), "998");
    Panel->GetPropEvent(2)->GetEventNotification(1)->SetPropValue(u"CID", "997");
    EXPECT_EQ(At("/KAVPanel/SystemEvents/SystemEvent[2]/Events/Event[1]/@CID"), "997");
    Panel->GetPropOffPremiseDefaults()->GetEventNotification(2)->SetPropValue(u"CID", "996");
    EXPECT_EQ(At("/KAVPanel/OffPremisesDefault/Events/Event[2]/@CID"), "996");
    EXPECT_FALSE(Panel->SetZoneNotification(&row, "Zone", "1"));
}

TEST_F(KAVBindingTest, GroupsWithAnswersOfTheirOwn)
{
    // IP dialers take every name; their byte pool is read only.
    const QString pool = At("/KAVPanel/IPSettings/IPSetting[1]/IPDialer/@BytePool");
    // Unlike the panel group, which refuses an unknown name and clears the dirty mark, this hook
    // accepts it and sets the mark.
    EXPECT_TRUE(Panel->SetIPDialer(1, nullptr, "Nonsense", "1"));
    EXPECT_TRUE(Panel->PanelDirty());
    // A True here does not mean stored: the write is accepted and the pool keeps its old content.
    EXPECT_TRUE(Panel->SetIPDialer(1, nullptr, "Byte_Pool", "ABCD"));
    EXPECT_EQ(At("/KAVPanel/IPSettings/IPSetting[1]/IPDialer/@BytePool"), pool);
    Panel->GetPropKAVIPDialers(3)->SetPropValue(u"Hello_Time", "42");
    EXPECT_EQ(At("/KAVPanel/IPSettings/IPSetting[3]/IPDialer/@HelloTime"), "42");

    // The off-premises relation properties: fixed answers, taken and never stored.
    const QByteArray before = Bytes(*Panel);
    struct Fixed
    {
        const char *Name, *Answer;
    };
    for (const Fixed f :
         {Fixed{"Correlation_IN1", "0"}, Fixed{"Correlation_IN2", "0"}, Fixed{"Correlation_OUT", "0"},
          Fixed{"Trouble_Correlation", "0"}, Fixed{"Pre_Alarm_Correlation", "0"}, Fixed{"User_Key", "0"},
          Fixed{"User_Key_Function", "0"}, Fixed{"User_Key_Type", "NACs"}, Fixed{"Message_Line_1", ""},
          Fixed{"Message_Line_2", ""}}) {
        // The group is null in these calls, so the answer depends on the property name alone.
        EXPECT_EQ(Panel->GetOffPremiseDefaults(nullptr, f.Name), f.Answer) << f.Name;
        EXPECT_TRUE(Panel->SetOffPremiseDefaults(nullptr, f.Name, "5")) << f.Name;
    }
    EXPECT_EQ(Bytes(*Panel), before);
    EXPECT_FALSE(Panel->SetOffPremiseDefaults(nullptr, "Nonsense", "5"));
    EXPECT_TRUE(Panel->SetOffPremiseDefaults(nullptr, "Swinger_Shut_Down", "3"));
    EXPECT_EQ(At("/KAVPanel/OffPremisesDefault/@SwingerShutDown"), "3");

    // The advanced dialer settings are not this family's.
    EXPECT_FALSE(Panel->SetDialerConfig(nullptr, "Dialer_Mode", "1"));
    EXPECT_EQ(Panel->GetDialerConfig(nullptr, "Dialer_Mode"), "");

    // The COM port's unknown name reads empty; the dialer and account names of their lists.
    EXPECT_EQ(Panel->GetComPort(nullptr, "Nonsense"), "");
    EXPECT_TRUE(Panel->SetDialer(nullptr, "Addr_AC_Fail_Delay", "fd2_Hours"));
    EXPECT_EQ(At("/KAVPanel/Dialer/@AC_Fail_Delay"), "2_Hours");
    EXPECT_EQ(Panel->GetDialer(nullptr, "Addr_AC_Fail_Delay"), "fd2_Hours");
    EXPECT_TRUE(Panel->SetAccount(2, "Account_Restoration", "Yes"));
    // Account_Restoration and Send_Restoral are two names for one setting: what is written under
    // the first is read under the second.
    EXPECT_EQ(Panel->GetAccount(2, "Send_Restoral"), "Yes");
    EXPECT_FALSE(Panel->SetDialer(nullptr, "ACCOUNT_1_RESTORE", "Yes"));

    // The comment comes back with CR LF line breaks; banner lines by number only.
    Panel->PropPanelContact()->SetPropValue(u"Comment", "one\ntwo");
    EXPECT_EQ(Panel->GetPanelContact(nullptr, "Comment"), "one\r\ntwo");
    // The property name is ignored and the number picks the attribute: 2 is BannerLine2, while 3
    // is refused on writing and reads empty.
    EXPECT_TRUE(Panel->SetLCD(2, "Anything", "Hello"));
    EXPECT_EQ(At("/KAVPanel/@BannerLine2"), "Hello");
    EXPECT_FALSE(Panel->SetLCD(3, "Line_1", "x"));
    EXPECT_EQ(Panel->GetLCD(3, "Line_1"), "");

    // Loops, the printer and the reporting path with their prefixes.
    Panel->GetPropLoop(2)->SetPropValue(u"Fast_Group_Range", "gr1To25");
    EXPECT_EQ(Panel->GetLoop(Panel->GetPropLoop(2), "Fast_Group_Range"), "gr1To25");
    Panel->GetPropCMSPath()->SetPropValue(u"CMS_Path", "cpIPOnly");
    EXPECT_EQ(At("/KAVPanel/CMSSetting/@CMSPath"), "IPOnly");
    EXPECT_EQ(Panel->GetPropCMSPath()->GetCMS_Path(), cpIPOnly);
}

TEST_F(KAVBindingTest, ZonesCorrelationsAndUserKeys)
{
    TPropKAVZone &zone = *Panel->GetPropZone(2);
    EXPECT_EQ(Panel->GetZone(&zone, "Zone"), "0");
    EXPECT_FALSE(Panel->SetZone(&zone, "Zone", "5"));
    // With an extension document the zone's name lives there only.
    const QString inPanel = At("/KAVPanel/Zones/Zone[2]/@ZoneName");
    zone.SetPropValue(u"ZoneName", "Lobby");
    EXPECT_EQ(XPathText(ExtBytes(*Panel), "/KAVPanelExtension/Zones/Zone[2]/@ZoneName"), "Lobby");
    EXPECT_EQ(At("/KAVPanel/Zones/Zone[2]/@ZoneName"), inPanel);
    EXPECT_EQ(zone.GetZoneName(), "Lobby");
    zone.SetPropValue(u"Zone_Type", "szWaterFlow");
    EXPECT_EQ(At("/KAVPanel/Zones/Zone[2]/@ZoneType"), "WaterFlow");

    // A correlation's name is written to both documents and read from the extension.
    TPropKAVCorrelation &correlation = *Panel->GetCorrelation(9);
    correlation.SetPropValue(u"Correlation_Name", "Doors");
    EXPECT_EQ(At("/KAVPanel/Correlations/Correlation[10]/@Description"), "Doors");
    EXPECT_EQ(XPathText(ExtBytes(*Panel), "/KAVPanelExtension/Correlations/Correlation[10]/@Description"),
              "Doors");
    EXPECT_EQ(correlation.GetCorrelation_Name(), "Doors");
    correlation.SetPropValue(u"Delay", "30");
    EXPECT_EQ(At("/KAVPanel/Correlations/Correlation[10]/@Delay"), "30");
    // Switching the in-suite timer off clears every correlation's in-suite signal silence.
    correlation.SetPropValue(u"InSuite_Signal_Silence", "True");
    // Asserted first, because the False expected after the timer goes off would prove nothing if
    // the value had never been True.
    ASSERT_EQ(At("/KAVPanel/Correlations/Correlation[10]/@InSuiteSignalSilence"), "True");
    Panel->GetPropPanel()->SetPropValue(u"In_Suite_Auto_Signal_Silence_Timer", "isssOff");
    EXPECT_EQ(At("/KAVPanel/@InSuiteAutoSignalSilenceTimer"), "Off");
    EXPECT_EQ(At("/KAVPanel/Correlations/Correlation[10]/@InSuiteSignalSilence"), "False");

    // User keys: Id is read only.
    TPropUserKey &key = *Panel->GetUserKey(1);
    EXPECT_FALSE(Panel->SetUserKeyData(&key, "Id", "9"));
    key.SetPropValue(u"User_Key_Function", "ufUnlatch");
    EXPECT_EQ(At("/KAVPanel/UserKeys/UserKey[2]/@UserKeyFunction"), "Unlatch");
    key.SetPropValue(u"Correlation_Groups", "1F");
    EXPECT_EQ(key.GetCorrelation_Groups(), "1F");
}

TEST_F(KAVPanelTest, WithoutExtensionNamesStayInThePanelDocument)
{
    WriteKAVPanel(QYXD, "P1", false);
    const std::unique_ptr<TKAVPanel> panel = OpenKAV(QYXD);
    panel->GetPropZone(1)->SetPropValue(u"ZoneName", "Hall");
    EXPECT_EQ(XPathText(Bytes(*panel), "/KAVPanel/Zones/Zone[1]/@ZoneName"), "Hall");
    panel->GetCorrelation(0)->SetPropValue(u"Correlation_Name", "Doors");
    EXPECT_EQ(XPathText(Bytes(*panel), "/KAVPanel/Correlations/Correlation[1]/@Description"), "Doors");
    // GetCorrelationData takes the name from the extension, so without one it answers empty
    // although the panel document holds Doors.
    EXPECT_EQ(panel->GetCorrelationData(panel->GetCorrelation(0), "Correlation_Name"), "");
}

TEST_F(KAVBindingTest, NACZonesThreeAndFourHideTheirClassAndRedrawTheFacia)
{
    QList<TPanelType> shown;
    // Collects the model passed with each redraw request, so the test can count the requests as
    // well as check them.
    Panel->SetOnDisplayPanel([&](TPanelType aModel) { shown << aModel; });
    // The value is dropped; the point is that a read of zone 4 has taken place before IsHidden is
    // asked.
    Panel->GetPropKAVNACZone(4)->GetPropValue(u"Message_Line_1");
    EXPECT_TRUE(Panel->GetPropKAVNACZone(4)->IsHidden("NAC_Class"));
    EXPECT_FALSE(Panel->GetPropKAVNACZone(2)->IsHidden("NAC_Class"));
    Panel->GetPropKAVNACZone(2)->SetPropValue(u"NAC_Type", "ntContinuous_Silenceable");
    EXPECT_EQ(At("/KAVPanel/NACZones/NACZone[2]/@NACType"), "Continuous_Silenceable");
    // Exactly one entry: the NAC_Type edit asked for a redraw, and reading zone 4 did not.
    EXPECT_EQ(shown, QList<TPanelType>{QYXF});
    // Called after the list is compared, so a redraw it may request does not disturb the count.
    EXPECT_TRUE(Panel->NACZoneChanged(nullptr, "NAC_Type"));
}

TEST_F(KAVBindingTest, RefreshRateAndWhatTheLinkReads)
{
    Panel->GetPropPanel()->SetPropValue(u"Connection_Type", "ctTcpIp");
    Panel->GetPropTCPIP()->SetPropValue(u"Refresh_Rate", "5");
    // The rate is entered in seconds and returned in milliseconds, 5 giving 5000. Connection_Type
    // decides whose rate counts, and the three groups get 5, 7 and 9 so that a rate taken from the
    // wrong one shows.
    EXPECT_EQ(Panel->GetRefreshRate(), 5000);
    Panel->GetPropPanel()->SetPropValue(u"Connection_Type", "ctComPort");
    Panel->GetPropComPort()->SetPropValue(u"Refresh_Rate", "7");
    EXPECT_EQ(Panel->GetRefreshRate(), 7000);
    Panel->GetPropComPort()->SetPropValue(u"Com_Port_Number", "COM4");
    // The link gets the bare number out of the stored port name, COM4 giving 4.
    EXPECT_EQ(Panel->Com_Port_Number(), 4);
    Panel->GetPropPanel()->SetPropValue(u"Connection_Type", "ctModem");
    Panel->GetPropTOLCDialer()->SetPropValue(u"Refresh_Rate", "9");
    Panel->GetPropTOLCDialer()->SetPropValue(u"Phone_Number", "5551234");
    EXPECT_EQ(Panel->GetRefreshRate(), 9000);
    EXPECT_EQ(Panel->Phone_Number(), "5551234");
    Panel->GetPropTCPIP()->SetPropValue(u"IP2", "77");
    // The connection is still set to modem here, so the address parts can be read whatever link is
    // chosen.
    EXPECT_EQ(Panel->IP2(), 77);
    EXPECT_EQ(Panel->PanelType(), QYXF);
}

TEST_F(KAVBindingTest, AShortListOrAMissingValueFailsInsideTheHook)
{
    // Annunciator 8 and a value attribute are gone from the document: nothing crashes, nothing is written.
    Root().Get_Annunciators()->Delete(7);
    Root().DOMNode().remove_attribute("NumberOfLoop");
    Panel->GetPropAnnunciator(8)->SetPropValue(u"Message_Line_1", "Xyzzy");
    Panel->GetPropAnnunciator(8)->GetPropValue(u"Message_Line_2");
    EXPECT_EQ(Panel->GetPropPanel()->GetPropValue(u"Number_of_Loops"), "nl1"); // the value kept
    const QByteArray after = Bytes(*Panel);
    EXPECT_FALSE(after.contains("Xyzzy"));
    EXPECT_EQ(Count(after, "/KAVPanel/Annunciators/Annunciator"), 7);
    // The same write throws when the hook is called directly. Through the group above the
    // exception does not reach the caller, so code that calls hooks itself must be ready for it.
    EXPECT_THROW(Panel->SetAnnunciator(8, "Message_Line_1", "X"), EQeltError);
}

TEST_F(KAVPanelTest, FewerSystemEventsThanTheUpdateSwitchCounts)
{
    WriteKAVPanel(WXLA);
    {
        const std::unique_ptr<TKAVPanel> panel = MakeKAVPanel(WXLA, Deps);
        ASSERT_TRUE(panel->OpenPanel(PanelFile()));
        const IXMLSystemEvents events = panel->XMLKAVPanel()->Get_SystemEvents();
        // Rows are removed from the end until ten remain, so the first ten keep their positions.
        while (events->Count() > 10)
            events->Delete(events->Count() - 1);
        panel->XMLKAVPanel()->Resync();
        ASSERT_TRUE(panel->SavePanel());
    }
    // The shortened file is opened by a second panel object, after the first has been destroyed at
    // the end of its block.
    const std::unique_ptr<TKAVPanel> panel = OpenKAV(WXLA);
    // The event groups follow the rows found in the document, which makes number 10 the last one
    // that may be asked for.
    ASSERT_EQ(panel->PropEvents().size(), 10);
    panel->EnableUpdate(false);
    EXPECT_FALSE(panel->GetPropEvent(10)->EnableUpdate());
    // Groups outside the shortened list must be switched too, not only the events.
    EXPECT_FALSE(panel->GetPropKAVNACZone(2)->EnableUpdate());
    panel->EnableUpdate(true);
    EXPECT_TRUE(panel->GetPropPanel()->EnableUpdate());
}

TEST_F(KAVBindingTest, NewStatusTakesTheNACNames)
{
    ASSERT_TRUE(Panel->SetNACZone(3, "Description", "Stairs"));
    const QString status = Project.Files().GetStatusFileName("P1");
    EXPECT_TRUE(Panel->NewStatus(status));
    ASSERT_TRUE(Panel->XMLStatus());
    // Item counts from 0, so Item(2) is NAC zone 3. Its new description reaches the status
    // document although the panel was not saved.
    EXPECT_EQ(Panel->XMLStatus()->Get_StatusNACs()->Item(2)->GetTextByName("NACName"), "Stairs");
}

TEST_F(KAVBindingTest, ReportsHandKindFileAndPanel)
{
    Panel->ShowPanelReport("P1.XML");
    Panel->ShowWalkTestReport("P1.WAT"); // missing: nothing (the main window has said so)
    const QString walkTest = Project.Files().GetWalkTestFileName("P1");
    // The walk test file has to exist for its report to be requested.
    qelttest::WriteWholeFile(walkTest, "<History/>");
    Panel->ShowWalkTestReport(walkTest);
    Panel->ShowProjectValidationReport();
    Panel->ShowStatusReport("P1.STA");
    // Five calls leave three requests: the missing walk test file and the status report add none.
    // The assertion also guards the indexes used below.
    ASSERT_EQ(Reports.Requests.size(), 3);
    EXPECT_EQ(Reports.Requests[0].Form, TReportForm::rfKAVPanel);
    EXPECT_EQ(Reports.Requests[0].FileName, "P1.XML");
    EXPECT_EQ(Reports.Requests[0].Panel, Panel.get());
    EXPECT_EQ(Reports.Requests[0].ProjectName, "Alpha Project");
    EXPECT_EQ(Reports.Requests[0].PanelVersion, "0.0.0");
    EXPECT_EQ(Reports.Requests[1].Form, TReportForm::rfKAVWalkTest);
    EXPECT_EQ(Reports.Requests[1].FileName, walkTest);
    EXPECT_EQ(Reports.Requests[2].Form, TReportForm::rfKAVProjectValidation);
}
