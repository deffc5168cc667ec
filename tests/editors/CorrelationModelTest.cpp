// The correlation editor's rules on a real panel: which set an added input or output takes, the
// activation count's limits with "Reset" on activation or restore, the releasing-module refusals,
// and what removing the last input resets.
#include "RelationFixture.h"

#include "editors/CorrelationModel.h"

using namespace qelttest;

namespace {

class CorrelationModelTest : public RelationTest
{
protected:
    TCorrelationModel &OpenCorr(int aLastSelCorr = 1, bool aMayEdit = true)
    {
        Panel->GetPropPanel()->SetEvent_Notification(enZoneDevice); // zones offered as inputs
        Corr = std::make_unique<TCorrelationModel>(*Panel, aMayEdit, KAV_NRV, Prompt, aLastSelCorr);
        Model.reset();
        Corr->ShowCorrelations();
        return *Corr;
    }
    int RowIn(TRelationView aView, const TPropBase &aObj) const
    {
        const auto &rows = Corr->Rows(aView);
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].Obj == &aObj)
                return i;
        return -1;
    }
    void Drop(TRelationView aSource, std::initializer_list<const TPropBase *> aObjs)
    {
        for (const TPropBase *o : aObjs) {
            const int row = RowIn(aSource, *o);
            ASSERT_GE(row, 0) << o->Name().toStdString();
            Corr->SelectRow(aSource, row, true);
        }
        Corr->Drop(aSource);
    }
    void Remove(TRelationView aDestination, std::initializer_list<const TPropBase *> aObjs)
    {
        for (const TPropBase *o : aObjs)
            Corr->SelectRow(aDestination, RowIn(aDestination, *o), true);
        Corr->DeleteKey(aDestination);
    }
    TPropKAVEvent &Reset() const { return *Panel->GetPropEvent(TCorrelationModel::kResetEventID); }

    // The lowest group of a set, 0 when empty.
    static int Lowest(const QString &aHex) { return TMemberSet(aHex, 200).Lowest(); }

    std::unique_ptr<TCorrelationModel> Corr;
};

TEST_F(CorrelationModelTest, InputsAndOutputsTakeTheirOwnSets)
{
    TPropDevice &smoke = Add(1, 1, KOVA_VQ12, dtHeat_Smoke_Alarm);
    TPropDevice &co = Add(1, 2, KOVB_VQ31);
    OpenCorr(5);
    ASSERT_EQ(Corr->RelationNum(), 5);
    // The smoke part and the CO-only detector go to the second set, zones to the first, NACs out.
    const auto &rows = Corr->Rows(rvSourceInputs);
    for (int i = 0; i < rows.size(); ++i)
        if ((rows[i].Obj == &smoke && rows[i].Description.endsWith("-SMOKE")) || rows[i].Obj == &co)
            Corr->SelectRow(rvSourceInputs, i, true);
    Corr->Drop(rvSourceInputs);
    Drop(rvSourceInputs, {Panel->GetPropZone(2)});
    Drop(rvSourceOutputs, {Panel->GetPropKAVNACZone(1)});
    EXPECT_EQ(Lowest(smoke.GetCorrelation_IN1()), 0);
    EXPECT_EQ(smoke.GetCorrelation_IN2(), "10");
    EXPECT_EQ(co.GetCorrelation_IN2(), "10");
    EXPECT_EQ(Panel->GetPropZone(2)->GetCorrelation_IN1(), "10");
    EXPECT_EQ(Panel->GetPropKAVNACZone(1)->GetCorrelation_OUT(), "10");
    // Reopened, the members are listed again from their sets, and the group has its image.
    OpenCorr(5);
    EXPECT_EQ(Corr->Rows(rvDestinationInputs).size(), 3);
    EXPECT_EQ(Corr->Rows(rvDestinationOutputs).size(), 1);
    EXPECT_EQ(Corr->Relation(5)->Image, riHasMembers);
    // Removing the CO row clears only its own bit; the untouched sets are not rewritten.
    Remove(rvDestinationInputs, {&co});
    EXPECT_EQ(Lowest(co.GetCorrelation_IN2()), 0);
    EXPECT_EQ(smoke.GetCorrelation_IN2(), "10");
}

TEST_F(CorrelationModelTest, ActivationCountLimits)
{
    Panel->GetPropPanel()->SetIn_Suite_Auto_Signal_Silence_Timer(isss10);
    OpenCorr(1);
    ASSERT_TRUE(Corr->InSuiteEnabled());
    Drop(rvSourceInputs,
         {Panel->GetPropZone(1), Panel->GetPropZone(2), Panel->GetPropZone(3), Panel->GetPropZone(4), &Reset()});
    // "Reset" as an input shows the option on "Activate", and sets its activation bit.
    EXPECT_TRUE(Corr->ResetOptionShown());
    EXPECT_EQ(Corr->ResetOption(), roActivate);
    EXPECT_EQ(Reset().GetCorrelation_IN1(), "1");
    EXPECT_EQ(Corr->ActivationMax(), 5);
    Corr->SetInSuite(true);
    Corr->SetActivationCount(5);
    EXPECT_EQ(Prompt.Warned.size(), 1);
    // On restore the count may be 4 at most: 5 comes down to 4 with at most one more warning.
    Corr->SetResetOption(roRestore);
    EXPECT_EQ(Corr->ActivationMax(), 4);
    EXPECT_EQ(Corr->ActivationCount(), 4);
    EXPECT_EQ(Panel->GetCorrelation(0)->GetActivation_Count(), 4);
    EXPECT_LE(Prompt.Warned.size(), 2);
    EXPECT_EQ(Lowest(Reset().GetCorrelation_IN1()), 0);
    EXPECT_EQ(Reset().GetCorrelation_IN2(), "1");
    // A count far above the maximum is clamped at once, with one warning.
    const qsizetype warned = Prompt.Warned.size();
    Corr->SetActivationCount(60);
    EXPECT_EQ(Corr->ActivationCount(), 4);
    EXPECT_EQ(Prompt.Warned.size(), warned + 1);
    // Removing "Reset" hides the option and clears both of its bits for this group.
    Remove(rvDestinationInputs, {&Reset()});
    EXPECT_FALSE(Corr->ResetOptionShown());
    EXPECT_EQ(Corr->ResetOption(), roNone);
    EXPECT_EQ(Lowest(Reset().GetCorrelation_IN1()), 0);
    EXPECT_EQ(Lowest(Reset().GetCorrelation_IN2()), 0);
    // Removing the last input resets the group.
    Corr->SetDelay(30);
    Remove(rvDestinationInputs,
           {Panel->GetPropZone(1), Panel->GetPropZone(2), Panel->GetPropZone(3), Panel->GetPropZone(4)});
    TPropKAVCorrelation *group = Panel->GetCorrelation(0);
    EXPECT_EQ(group->GetActivation_Count(), 1);
    EXPECT_EQ(group->GetDelay(), 0);
    EXPECT_FALSE(group->GetInSuite_Signal_Silence());
    EXPECT_EQ(Corr->ActivationMax(), 1);
}

TEST_F(CorrelationModelTest, ManyInputsAllowNinetyNineAtMost)
{
    for (int a = 1; a <= 150; ++a)
        Add(1 + (a - 1) / 50, 1 + (a - 1) % 50, KOVA_VQ11);
    OpenCorr(7);
    for (int i = 0; i < Corr->Rows(rvSourceInputs).size(); ++i)
        if (dynamic_cast<TPropDevice *>(Corr->Rows(rvSourceInputs)[i].Obj))
            Corr->SelectRow(rvSourceInputs, i, true);
    Corr->Drop(rvSourceInputs);
    ASSERT_EQ(Corr->Rows(rvDestinationInputs).size(), 150);
    Corr->SetActivationCount(150);
    EXPECT_EQ(Corr->ActivationCount(), 99);
}

TEST_F(CorrelationModelTest, ReleasingModuleRefusals)
{
    TPropDevice &preRelease = Add(1, 203, KOVA_REL, dtMonitor);
    TPropDevice &release = Add(1, 205, KOVA_REL, dtMonitor);
    for (TPropDevice *d : {&preRelease, &release}) {
        d->SetStart_Address(201);
        d->SetIsInput(true);
    }
    TPropDevice &plain = Add(1, 1, KOVA_VQ11);
    OpenCorr(4);
    // Both circuits in one add: refused, nothing added.
    Drop(rvSourceInputs, {&plain, &preRelease, &release});
    EXPECT_EQ(Prompt.Informed,
              QStringList{"REL Pre-Release and Release devices can't be in the same correlation"});
    EXPECT_TRUE(Corr->Rows(rvDestinationInputs).isEmpty());
    EXPECT_EQ(Lowest(plain.GetCorrelation_IN1()), 0);
    // One at a time: the partner already in the group refuses the other.
    Corr->ClearAllSelections();
    Drop(rvSourceInputs, {&release});
    Drop(rvSourceInputs, {&preRelease});
    EXPECT_EQ(Prompt.Informed.size(), 2);
    EXPECT_EQ(Lowest(preRelease.GetCorrelation_IN1()), 0);
    EXPECT_EQ(release.GetCorrelation_IN1(), "8");

    // A group a user key acts on refuses every REL device and every zone holding one.
    Prompt.Informed.clear();
    Panel->GetUserKey(1)->SetCorrelation_Groups("100"); // correlation 9
    plain.SetZone(0);
    preRelease.SetZone(1 << 2); // zone 3
    OpenCorr(9);
    Corr->ClearAllSelections();
    Drop(rvSourceInputs, {&preRelease});
    Corr->ClearAllSelections();
    Drop(rvSourceInputs, {Panel->GetPropZone(3)});
    Corr->ClearAllSelections();
    Drop(rvSourceInputs, {Panel->GetPropZone(4)});
    const QString refusal = "Correlation 9 is a member of a User Key. REL devices can not be added.";
    EXPECT_EQ(Prompt.Informed, QStringList({refusal, refusal}));
    EXPECT_EQ(Lowest(Panel->GetPropZone(3)->GetCorrelation_IN1()), 0);
    EXPECT_EQ(Lowest(Panel->GetPropZone(4)->GetCorrelation_IN1()), 9);
}

TEST_F(CorrelationModelTest, OpeningSelectsTheLastGroupAndRenames)
{
    struct TCase
    {
        int LastSel, Current;
    } cases[] = {{0, 1}, {12, 12}, {199, 199}, {200, 0}, {450, 0}};
    for (const TCase &c : cases) {
        OpenCorr(c.LastSel);
        EXPECT_EQ(Corr->RelationNum(), c.Current) << c.LastSel;
        EXPECT_EQ(Corr->DestinationsEnabled(), c.Current > 0) << c.LastSel;
    }
    OpenCorr(3);
    EXPECT_FALSE(Corr->EndNameEdit(false, "   "));
    EXPECT_EQ(Prompt.Informed, QStringList{"Invalid Correlation Name"});
    EXPECT_TRUE(Corr->EndNameEdit(false, " Stairs "));
    EXPECT_EQ(Panel->GetCorrelation(2)->GetCorrelation_Name(), "Stairs");
    EXPECT_EQ(Corr->Relation(3)->Name, "Stairs");
}

TEST_F(CorrelationModelTest, ReadOnlyAndUnsetTimerKeepTheInSuiteBoxOff)
{
    Panel->GetPropPanel()->SetIn_Suite_Auto_Signal_Silence_Timer(isssOff);
    OpenCorr(1);
    EXPECT_FALSE(Corr->InSuiteEnabled());
    Panel->GetPropPanel()->SetIn_Suite_Auto_Signal_Silence_Timer(isss1);
    OpenCorr(1, false);
    EXPECT_FALSE(Corr->InSuiteEnabled());
    Corr->SetDelay(20);
    EXPECT_EQ(Panel->GetCorrelation(0)->GetDelay(), 0);
}

} // namespace
