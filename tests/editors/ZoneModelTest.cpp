// The relation base and the zone editor presenter on real panels: which rows the lists offer, how
// membership moves between zones (the one-zone question, split devices, CO detectors), removal,
// renaming, zone-type defaults, and model names without their family prefix.
#include "RelationFixture.h"

#include "devices/EventNotification.h"
#include "editors/ModelFamilyPrefix.h"
#include "foundation/QELTGlobal.h"
#include "property_model/PropertyKAVNotification.h"

using namespace qelttest;

namespace {

// Each prefix is taken out once, one after another: "KOVB_QYX_Y" loses two different prefixes and
// becomes "Y", while "KOVA_KOVA_X" loses only its first "KOVA_". Case does not matter, and a name
// without a prefix passes unchanged. With KAV_DRL the stripped name is then replaced by that
// edition's own, so VQ33 becomes VQ42 and VQ31 becomes VQ44.
TEST(ModelFamilyPrefix, RemovesTheFirstOfEachPrefixInOrderThenNamesTheEditionsType)
{
    struct Case
    {
        TChannel Edition;
        const char *Name, *Expected;
    } cases[] = {
        {KAV_NRV, "KOVA_VQ11", "VQ11"},     {KAV_NRV, "kovb_VQ33", "VQ33"}, {KAV_NRV, "QYX_VQ23", "VQ23"},
        {KAV_NRV, "KOVA_KOVA_X", "KOVA_X"}, {KAV_NRV, "KOVB_QYX_Y", "Y"},   {KAV_DRL, "KOVB_VQ33", "VQ42"},
        {KAV_DRL, "KOVB_VQ31", "VQ44"},     {KAV_NRV, "VM35", "VM35"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(StripModelFamilyPrefix(c.Name, c.Edition), c.Expected) << c.Name;
}

TEST(MemberSet, ReadsHexOverItsBitsAndNonHexAsEmpty)
{
    // Members count from 1 at the lowest bit. Hex 1F0 is 1 1111 0000, members 5 to 9; a size of 8
    // cuts off member 9 and leaves F0.
    TMemberSet s(QStringLiteral("1F0"), 8);
    EXPECT_FALSE(s.Has(4));
    EXPECT_TRUE(s.Has(5));
    EXPECT_TRUE(s.Has(8));
    EXPECT_FALSE(s.Has(9)); // beyond the bits
    EXPECT_EQ(s.Hex(), "F0");
    EXPECT_EQ(s.Lowest(), 5);
    // The text starts with valid digits, yet one bad character empties the whole set; the leading
    // "12" is not used. Lowest gives 0 for an empty set, which is free for that because members
    // start at 1.
    TMemberSet bad(QStringLiteral("12zz"), 16, QStringLiteral("Zone_1"));
    EXPECT_EQ(bad.Lowest(), 0);
    EXPECT_EQ(bad.Hex(), "0");
    // Bit 31 is member 32, the last one of a 32-member set. The shift is done in qint64 because 1
    // << 31 does not fit a 32-bit int.
    EXPECT_EQ(TMemberSet::OfMask(qint64(1) << 31, 32).Lowest(), 32);
    // MaskHex pads to two digits, unlike Hex, which writes an empty set as "0".
    EXPECT_EQ(MaskHex(4), "04");
}

class ZoneModelTest : public RelationTest
{};

TEST_F(ZoneModelTest, OpensOnTheLastZoneOrZoneOneWithTheWindowsTexts)
{
    // Only 1 to 32 are zone numbers, so 7 is kept while 0, 33 and -2 all fall back to zone 1. The
    // last pair leaves the model on zone 1, which the ZoneLabel check at the end relies on.
    for (const auto &[last, expected] : {std::pair{7, 7}, {0, 1}, {33, 1}, {-2, 1}}) {
        Open(last);
        EXPECT_EQ(Model->RelationNum(), expected) << last;
    }
    EXPECT_EQ(Model->Caption(), "Zones");
    EXPECT_EQ(Model->SourceTitle(), "Available inputs");
    EXPECT_EQ(Model->DragAndDropHint(), "Drag and drop available inputs to zones");
    EXPECT_EQ(Model->RelationRowCount(), 32);
    EXPECT_EQ(Model->RelationRow(0).Caption(), "001");
    EXPECT_FALSE(Model->FilterVisible(rfInputEvent));
    EXPECT_FALSE(Model->FilterVisible(rfInputZone));
    EXPECT_EQ(Model->LoopBoxCount(), 4);
    EXPECT_EQ(Model->ZoneLabel(), "1");
}

TEST_F(ZoneModelTest, OneLoopPanelOffersOneLoopBoxAndNoOtherLoopsUnconfiguredAlarms)
{
    // The argument is the number of loops. Open has to follow each MakePanel, as a model opened
    // earlier belongs to the previous panel.
    MakePanel(1);
    Open();
    EXPECT_EQ(Model->LoopBoxCount(), 1);
    const QList<int> offered = Model->OfferedEventIDs(false);
    EXPECT_TRUE(offered.contains(5));
    EXPECT_FALSE(offered.contains(15) || offered.contains(25) || offered.contains(35));
    MakePanel(3);
    Open();
    // With three loops the third loop's event 25 is offered, but 35 is still held back, so the
    // offer follows the loop count and not just whether there is more than one.
    EXPECT_TRUE(Model->OfferedEventIDs(false).contains(25));
    EXPECT_FALSE(Model->OfferedEventIDs(false).contains(35)); // only with exactly four loops
}

TEST_F(ZoneModelTest, NACThreeUnderClassAIsOfferedNowhereAndAMemberNowhere)
{
    // Class A on circuit 1 is what takes circuit 3 away. Circuit 4 gets the same zone bit and acts
    // as the control: it must be both offered and a member, which shows that the bit alone does
    // not hide a circuit.
    Panel->GetPropKAVNACZone(1)->SetNAC_Class(A);
    Panel->GetPropKAVNACZone(3)->SetZone(1); // a stray zone bit on the hidden circuit
    Panel->GetPropKAVNACZone(4)->SetZone(1);
    Open();
    Model->SetFilter(rfOutputNAC, true); // fills the outputs
    EXPECT_EQ(RowOf(rvSourceOutputs, *Panel->GetPropKAVNACZone(3)), -1);
    EXPECT_GE(RowOf(rvSourceOutputs, *Panel->GetPropKAVNACZone(4)), 0);
    EXPECT_FALSE(Zone(1).Helper.DeviceList.contains(Panel->GetPropKAVNACZone(3)->Name()));
    EXPECT_TRUE(Zone(1).Helper.DeviceList.contains(Panel->GetPropKAVNACZone(4)->Name()));
}

TEST_F(ZoneModelTest, SourceRowsSplitHeatSmokeAndCODetectorsAndKeepRefusedModulesOut)
{
    // A detector with two parts yields two rows that differ only by the suffix of the description,
    // so RowOf needs that text to pick one of them. Without it, as for VQ31, a device with a
    // single row is meant.
    TPropDevice &vq12 = Add(1, 1, KOVA_VQ12, dtHeat_Smoke_Alarm);
    TPropDevice &vq33 = Add(1, 2, KOVB_VQ33);
    TPropDevice &vq31 = Add(1, 3, KOVB_VQ31);
    TPropDevice &vq32 = Add(1, 4, KOVB_VQ32);
    TPropDevice &remote = Add(1, 201, KOVA_VM29, dtRemote_Reset);
    TPropDevice &spare = Add(1, 202, KOVA_VM29, dtNone);
    Open();
    EXPECT_GE(RowOf(rvSourceInputs, vq12, "VQ12-HEAT"), 0);
    EXPECT_GE(RowOf(rvSourceInputs, vq12, "VQ12-SMOKE"), 0);
    EXPECT_GE(RowOf(rvSourceInputs, vq33, "VQ33-SMOKE"), 0);
    EXPECT_GE(RowOf(rvSourceInputs, vq33, "VQ33-CO"), 0);
    // The trailing blank belongs to the description and has to match.
    EXPECT_GE(RowOf(rvSourceInputs, vq32, "VQ32-SMK/HEAT "), 0);
    EXPECT_EQ(CountRows(rvSourceInputs, vq31), 1);
    EXPECT_EQ(Model->Rows(rvSourceInputs)[RowOf(rvSourceInputs, vq31)].Description, "VQ31");
    EXPECT_EQ(RowOf(rvSourceInputs, remote), -1);
    EXPECT_EQ(RowOf(rvSourceInputs, spare), -1);
    const TRelationListRow &row = Model->Rows(rvSourceInputs)[RowOf(rvSourceInputs, vq12, "VQ12-HEAT")];
    EXPECT_EQ(row.Group, "Detector");
    EXPECT_EQ(row.Image, riDetector);
    EXPECT_EQ(row.Loop, "1");
    EXPECT_EQ(row.Address, "1");
    // The hint joins its fields with "\r". The check stops after "Type: ", so the type's own text
    // is left open.
    EXPECT_TRUE(Model->RowHint(rvSourceInputs, RowOf(rvSourceInputs, vq12, "VQ12-HEAT"))
                    .startsWith("Group: Detector\rDescription: VQ12-HEAT\rLoop: 1\rAddress: 1\rType: "));
}

TEST_F(ZoneModelTest, MovingADeviceFromZoneThreeToFiveAfterYes)
{
    TPropDevice &d = Add(1, 5, KOVA_VQ11);
    // 1 << 2 is zone 3. After the move the mask must equal 1 << 4, zone 5, exactly: the old bit is
    // cleared, not merely joined by the new one.
    d.SetZone(qint64(1) << 2);
    Open(5);
    EXPECT_EQ(Zone(3).Image, riHasMembers);
    // Choices holds the answers as indexes into the offered buttons, so 0 is "Yes" in the list
    // checked below.
    Prompt.Choices = {0}; // Yes
    DropSource({RowOf(rvSourceInputs, d)});
    ASSERT_EQ(Prompt.Asked.size(), 1);
    EXPECT_EQ(Prompt.Asked[0],
              "Devices can only be part of one zone.\r" + d.DisplayValue("Model", "KOVA_VQ11")
                  + " at address 5 is already part of zone 3.\r\rWould you like to change the zone "
                    "for this Device?");
    EXPECT_EQ(Prompt.ChoiceButtons[0], QStringList({"Yes", "No"}));
    EXPECT_EQ(d.GetZone(), qint64(1) << 4);
    EXPECT_FALSE(Zone(3).Helper.HasDevices());
    EXPECT_EQ(Zone(3).Image, riNone);
    EXPECT_TRUE(Zone(5).Helper.DeviceList.contains(d.Name()));
    EXPECT_EQ(Zone(5).Image, riHasMembers);
    EXPECT_GE(RowOf(rvDestinationInputs, d), 0);
    // The device stays listed as a source after it was added; only its selection is dropped. That
    // is why the same row can be dropped again in the next step.
    EXPECT_FALSE(Model->Rows(rvSourceInputs)[RowOf(rvSourceInputs, d)].Selected);

    // Again: already in the zone, no question and no second row.
    DropSource({RowOf(rvSourceInputs, d)});
    EXPECT_EQ(Prompt.Asked.size(), 1);
    EXPECT_EQ(CountRows(rvDestinationInputs, d), 1);
}

// The two parts have separate masks: "-HEAT" uses Zone and "-SMOKE" uses SecZone. Dropping the
// smoke part into zone 2 sets SecZone to 2 and leaves Zone at 1, so the device's name then stands
// in the member lists of both zones.
TEST_F(ZoneModelTest, SmokePartOfAHeatSmokeDetectorGoesToItsOwnZoneWithoutAQuestion)
{
    TPropDevice &d = Add(1, 1, KOVA_VQ12, dtHeat_Smoke_Alarm);
    d.SetZone(1); // the "-HEAT" part in zone 1
    Open(2);
    DropSource({RowOf(rvSourceInputs, d, "VQ12-SMOKE")});
    EXPECT_TRUE(Prompt.Asked.isEmpty());
    EXPECT_EQ(d.GetSecZone(), 2);
    EXPECT_EQ(d.GetZone(), 1);
    EXPECT_TRUE(Zone(1).Helper.DeviceList.contains(d.Name()));
    EXPECT_TRUE(Zone(2).Helper.DeviceList.contains(d.Name()));
    EXPECT_GE(RowOf(rvDestinationInputs, d, "VQ12-SMOKE"), 0);

    // The "-HEAT" part joins too: a second destination row, no question, Zone moves after Yes.
    Prompt.Choices = {0};
    DropSource({RowOf(rvSourceInputs, d, "VQ12-HEAT")});
    EXPECT_EQ(d.GetZone(), 2);
    // Both masks now hold zone 2, and one device shows as two destination rows, one for each part.
    EXPECT_EQ(CountRows(rvDestinationInputs, d), 2);
}

TEST_F(ZoneModelTest, NoToAllOfThreeRowsAddsNone)
{
    TPropDevice &a = Add(1, 1, KOVA_VQ11);
    TPropDevice &b = Add(1, 2, KOVA_VQ11);
    TPropDevice &c = Add(1, 3, KOVA_VQ11);
    a.SetZone(qint64(1) << 6); // zone 7
    Open(2);
    // Only the first device is in another zone, so only it raises the question. The answer still
    // ends the whole run: the other two have no zone and would need no question, yet they are not
    // added either.
    Prompt.Choices = {2}; // No to All
    DropSource({RowOf(rvSourceInputs, a), RowOf(rvSourceInputs, b), RowOf(rvSourceInputs, c)});
    ASSERT_EQ(Prompt.ChoiceButtons.size(), 1);
    // A run of several rows gets four buttons where a single row gets two, so index 2 is a valid
    // answer only here.
    EXPECT_EQ(Prompt.ChoiceButtons[0], QStringList({"Yes", "No", "No to All", "Yes to All"}));
    EXPECT_EQ(a.GetZone(), qint64(1) << 6);
    EXPECT_EQ(b.GetZone(), 0);
    EXPECT_EQ(c.GetZone(), 0);
    EXPECT_TRUE(Model->Rows(rvDestinationInputs).isEmpty());
    for (const TPropDevice *d : {&a, &b, &c})
        EXPECT_TRUE(Model->Rows(rvSourceInputs)[RowOf(rvSourceInputs, *d)].Selected); // refused rows stay selected
}

TEST_F(ZoneModelTest, YesToAllAsksOnceForTheRun)
{
    TPropDevice &a = Add(1, 1, KOVA_VQ11);
    TPropDevice &b = Add(1, 2, KOVA_VQ11);
    // Masks 4 and 8 are zones 3 and 4, so each device would raise the question by itself; the
    // single entry in Asked shows that the answer carried over to the second.
    a.SetZone(4);
    b.SetZone(8);
    Open(1);
    Prompt.Choices = {3}; // Yes to All
    DropSource({RowOf(rvSourceInputs, a), RowOf(rvSourceInputs, b)});
    EXPECT_EQ(Prompt.Asked.size(), 1);
    EXPECT_EQ(a.GetZone(), 1);
    EXPECT_EQ(b.GetZone(), 1);
}

// The detector's only row works on SecZone, both when added and when removed. Zone 4 is 1 << 3 =
// 8, and Zone must stay 0, or the device would count as a member twice.
TEST_F(ZoneModelTest, COOnlyDetectorIsAlwaysStoredInSecZone)
{
    TPropDevice &d = Add(1, 1, KOVB_VQ31);
    Open(4);
    DropSource({RowOf(rvSourceInputs, d)});
    EXPECT_EQ(d.GetSecZone(), 8);
    EXPECT_EQ(d.GetZone(), 0);
    ASSERT_GE(RowOf(rvDestinationInputs, d), 0);
    EXPECT_EQ(Model->Rows(rvDestinationInputs)[RowOf(rvDestinationInputs, d)].Description, "VQ31");

    // Removing its "VQ31" row clears the second set.
    Model->SelectRow(rvDestinationInputs, RowOf(rvDestinationInputs, d), true);
    Model->DeleteKey(rvDestinationInputs);
    EXPECT_EQ(d.GetSecZone(), 0);
    EXPECT_FALSE(Zone(4).Helper.HasDevices());
    EXPECT_EQ(Zone(4).Image, riNone);
}

TEST_F(ZoneModelTest, RemovingTheHeatRowKeepsTheNameWhileTheSmokePartStays)
{
    TPropDevice &d = Add(1, 1, KOVA_VQ12, dtHeat_Smoke_Alarm);
    TPropDevice &other = Add(1, 2, KOVA_VQ12, dtHeat_Smoke_Alarm);
    // Masks: the first device has both parts in zone 2, the other has heat in zone 2 and smoke in
    // zone 3 (4 is 1 << 2).
    d.SetZone(2);
    d.SetSecZone(2);
    other.SetZone(2);
    other.SetSecZone(4); // its "-SMOKE" part in zone 3
    Open(2);
    ASSERT_EQ(CountRows(rvDestinationInputs, d), 2);
    Model->SelectRow(rvDestinationInputs, RowOf(rvDestinationInputs, d, "VQ12-HEAT"), true);
    Model->SelectRow(rvDestinationInputs, RowOf(rvDestinationInputs, other, "VQ12-HEAT"), true);
    // One call removes every selected row. A name leaves the zone's member list only when neither
    // mask holds that zone any longer: the first device keeps its smoke part there and stays, the
    // other one goes.
    Model->RemoveButton(rvDestinationInputs);
    EXPECT_EQ(d.GetZone(), 0);
    EXPECT_EQ(d.GetSecZone(), 2);
    EXPECT_TRUE(Zone(2).Helper.DeviceList.contains(d.Name()));
    EXPECT_FALSE(Zone(2).Helper.DeviceList.contains(other.Name()));
    EXPECT_EQ(other.GetSecZone(), 4);
    EXPECT_EQ(CountRows(rvDestinationInputs, d), 1);
}

TEST_F(ZoneModelTest, RemoteTypesAndReleasingModulesUnderAUserKeyAreRefused)
{
    TPropDevice &rel = Add(1, 201, KOVA_REL, dtMonitor);
    rel.SetIsInput(true);
    // Hex 30 is 0011 0000, members 5 and 6; hex 20 is 0010 0000, member 6. The zone and the user
    // key meet in correlation 6, the number returned below and named in the refusal.
    Panel->GetPropZone(3)->SetCorrelation_IN1(QStringLiteral("30"));   // correlations 5 and 6
    Panel->GetUserKey(1)->SetCorrelation_Groups(QStringLiteral("20")); // correlation 6
    Open(3);
    EXPECT_EQ(Model->UserKeyCorrelationOfZone(3), 6);
    DropSource({RowOf(rvSourceInputs, rel)});
    EXPECT_EQ(Prompt.Informed,
              QStringList({"REL device(s) can not be controlled by a User Key. Remove Zone 3 from "
                           "Correlation 6 then try again."}));
    // The refusal comes before anything is stored, so the mask is still 0.
    EXPECT_EQ(rel.GetZone(), 0);
}

TEST_F(ZoneModelTest, ZoneTypeRewritesTheFirstNotificationRowOnly)
{
    Open(2);
    TPropKAVZone *zone = Panel->GetPropZone(2);
    // Rows count from 1, and the second is read below, so the test stops here if it does not
    // exist.
    ASSERT_GE(zone->Event_Notification_Count(), 2);
    TPropNotification *second = zone->GetEventNotification(2);
    // The second row's values are copied before the change so that they can be compared with what
    // is stored afterwards.
    const QString secondCID = second->GetCID();
    const QString secondIP = second->GetIP_Account();
    Model->SetZoneType(szSupervisory);
    EXPECT_EQ(zone->GetZone_Type(), szSupervisory);
    const TEventNotificationRec rec = GetZoneTypeEventNotification(szSupervisory);
    TPropNotification *first = zone->GetEventNotification(1);
    EXPECT_EQ(first->GetCID(), rec.CID);
    EXPECT_EQ(first->GetPropValue(u"Printer"), rec.Printer);
    // The record holds the account's name without the "at" that the property text carries in
    // front.
    EXPECT_EQ(first->GetPropValue(u"Telco_Account"), "at" + rec.Account);
    EXPECT_EQ(second->GetCID(), secondCID);
    EXPECT_EQ(second->GetIP_Account(), secondIP);
}

TEST_F(ZoneModelTest, RenameAndMessageLinesGoToTheZone)
{
    Open(4);
    // The name is trimmed before it is judged: three blanks count as empty and are refused with a
    // message, while " Stair B " is stored without its outer blanks.
    EXPECT_FALSE(Model->EndNameEdit(false, "   "));
    EXPECT_EQ(Prompt.Informed, QStringList({"Invalid Zone Name"}));
    EXPECT_TRUE(Model->EndNameEdit(false, " Stair B "));
    EXPECT_EQ(Panel->GetPropZone(4)->GetZoneName(), "Stair B");
    EXPECT_EQ(Zone(4).Name, "Stair B");
    EXPECT_FALSE(Model->EndNameEdit(true, "Other"));
    // Backspace is in the allowed list because it reaches the filter as a character like the
    // others; refusing it would make correcting a name impossible.
    for (QChar c : QStringLiteral("aZ9 #*,\b"))
        EXPECT_TRUE(TRelationModel::NameKeyAllowed(c)) << int(c.unicode());
    // Letters outside ASCII are refused too, so the filter does not simply accept whatever counts
    // as a letter.
    for (QChar c : QStringLiteral("-_.;\u00e9\u0100"))
        EXPECT_FALSE(TRelationModel::NameKeyAllowed(c)) << int(c.unicode());
    // The text is cut to 20 characters: "Lobby north corridor" is exactly 5 + 1 + 5 + 1 + 8.
    Model->SetMessageLine(1, "Lobby north corridor and stairs");
    EXPECT_EQ(Panel->GetPropZone(4)->GetMessage_Line_1(), "Lobby north corridor");
    // Lines with trailing blanks are stored again without them when the zone is chosen.
    Panel->GetPropZone(6)->SetMessage_Line_2("East   ");
    // Rows count from 0 and zones from 1, so row 5 is zone 6 while the list is unsorted.
    Model->SelectRelationRow(5);
    EXPECT_EQ(Panel->GetPropZone(6)->GetMessage_Line_2(), "East");
}

TEST_F(ZoneModelTest, SortingKeepsMemberListsWithTheirZones)
{
    TPropDevice &d = Add(1, 1, KOVA_VQ11);
    d.SetZone(qint64(1) << 29); // zone 30
    Open(1);
    // Descending order puts zone 32 - r in row r: row 0 is zone 32, row 2 is zone 30 and row 31 is
    // zone 1. The selection follows its zone to the new row, and each member list has to move with
    // its row, or zone 30 would show another zone's devices.
    Model->SortRelations(true);
    EXPECT_EQ(Model->RelationRow(0).Number, 32);
    EXPECT_EQ(Model->SelectedRelationRow(), 31); // zone 1 stays selected
    Model->SelectRelationRow(2);
    EXPECT_EQ(Model->RelationNum(), 30);
    EXPECT_TRUE(Model->RelationRow(2).Helper.DeviceList.contains(d.Name()));
    EXPECT_GE(RowOf(rvDestinationInputs, d), 0);
}

TEST_F(ZoneModelTest, OperatorCannotDropDeleteOrAdd)
{
    TPropDevice &d = Add(1, 1, KOVA_VQ11);
    d.SetZone(2);
    // The second argument false opens the model without the right to edit. The drop, the add
    // button and the delete key are each called on the model itself, so the refusal does not
    // depend on a window having disabled its controls.
    Open(2, false);
    EXPECT_TRUE(Model->ReadOnly());
    EXPECT_FALSE(Model->AcceptsDrop(rvSourceInputs, rvDestinationInputs));
    TPropDevice &e = Add(1, 2, KOVA_VQ11);
    Model->SelectLoop(1, true);
    DropSource({RowOf(rvSourceInputs, e)});
    Model->AddButton(rvSourceInputs);
    EXPECT_EQ(e.GetZone(), 0);
    Model->SelectRow(rvDestinationInputs, RowOf(rvDestinationInputs, d), true);
    Model->DeleteKey(rvDestinationInputs);
    // The mask 2 is zone 2, where the device was placed before opening; the delete key must leave
    // it there.
    EXPECT_EQ(d.GetZone(), 2);
}

TEST_F(ZoneModelTest, NonHexMembershipReadsAsEmpty)
{
    TPropDevice &d = Add(1, 1, KOVA_VQ11);
    // A qint64 of -1 has all 64 bits set, but the panel has only 32 zones. Zone 32, the last,
    // still lists the device.
    d.SetZone(-1); // every bit: "FFFF…" is hex, but a member in all zones
    Panel->GetPropZone(1)->SetCorrelation_IN1(QStringLiteral("xyz"));
    Open(1);
    // The unreadable text gives an empty set, and 0 stands for no shared correlation, since
    // correlations count from 1.
    EXPECT_EQ(Model->UserKeyCorrelationOfZone(1), 0);
    EXPECT_TRUE(Zone(32).Helper.DeviceList.contains(d.Name()));
}

} // namespace
