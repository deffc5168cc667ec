// The user-key editor's rules on a real panel: the function changes and their questions, Unlatch,
// the Disable options and their bits, the releasing-module refusal, and how each key is switched
// on or off at close.
#include "RelationFixture.h"

#include "editors/UserKeyModel.h"

using namespace qelttest;

namespace {

class UserKeyModelTest : public RelationTest
{
protected:
    TUserKeyModel &OpenKeys(int aLastSel = 1, bool aMayEdit = true)
    {
        Keys = std::make_unique<TUserKeyModel>(*Panel, aMayEdit, KAV_NRV, Prompt, aLastSel);
        Keys->ShowUserKeys();
        return *Keys;
    }
    void AddGroups(std::initializer_list<int> aGroups)
    {
        for (int g : aGroups)
            Keys->SelectRow(rvSourceInputs, g - 1, true);
        Keys->Drop(rvSourceInputs);
    }
    TPropUserKey &Key(int aNum) const { return *Panel->GetUserKey(aNum - 1); }
    QStringList Captions() const
    {
        QStringList list;
        for (const auto &r : Keys->Rows(rvDestinationInputs))
            list << r.Group;
        return list;
    }

    std::unique_ptr<TUserKeyModel> Keys;
};

TEST_F(UserKeyModelTest, OpensOnTheLastKeyWithTheCorrelationsOffered)
{
    for (int last : {0, 3, -1}) {
        OpenKeys(last);
        EXPECT_EQ(Keys->RelationNum(), 1) << last;
    }
    OpenKeys(2);
    EXPECT_EQ(Keys->RelationNum(), 2);
    ASSERT_EQ(Keys->Rows(rvSourceInputs).size(), 199);
    EXPECT_EQ(Keys->Rows(rvSourceInputs)[0].Group, "001");
    EXPECT_EQ(Keys->Rows(rvSourceInputs)[0].Image, riUserKeyItem);
    EXPECT_EQ(Keys->LoopBoxCount(), 0);
}

TEST_F(UserKeyModelTest, FunctionChangesAskAndKeepOrRestore)
{
    OpenKeys(1);
    Keys->ChangeFunction(ufDisable);
    EXPECT_TRUE(Keys->AddingEnabled());
    EXPECT_EQ(Panel->GetPropPanel()->GetUser_Key_1_Enabled(), Yes);
    AddGroups({3, 5});
    EXPECT_EQ(Captions(), QStringList({"003", "005"}));
    EXPECT_EQ(Key(1).GetCorrelation_Devices(), "14");
    EXPECT_EQ(Keys->Rows(rvDestinationInputs)[0].Loop, "Members");

    // "Group" for group 5: its group bit set, its members bit cleared.
    Keys->DestinationRowSelected(1);
    ASSERT_TRUE(Keys->OptionListShown());
    Keys->SetOption("Group");
    EXPECT_EQ(Key(1).GetCorrelation_Devices(), "4");
    EXPECT_EQ(Key(1).GetCorrelation_Groups(), "10");
    Keys->SetOption("Members + Group");
    EXPECT_EQ(Key(1).GetCorrelation_Devices(), "14");

    // Disable → Activate: No restores Disable; Yes keeps the groups and their bits.
    Prompt.Answers = {TPromptAnswer::paNo, TPromptAnswer::paYes};
    Keys->ChangeFunction(ufActivate);
    EXPECT_EQ(Prompt.Asked.last(), "All items in User Key 1 will change to function Activate. Continue?");
    EXPECT_EQ(Key(1).GetUser_Key_Function(), ufDisable);
    EXPECT_EQ(Keys->FunctionIndex(), int(ufDisable));
    Keys->ChangeFunction(ufActivate);
    EXPECT_EQ(Key(1).GetUser_Key_Function(), ufActivate);
    EXPECT_EQ(Captions(), QStringList({"003", "005"}));
    EXPECT_EQ(Key(1).GetCorrelation_Groups(), "10");
    EXPECT_EQ(Keys->OptionColumnWidth(), 0);

    // Activate → Unlatch: the removal question; only the blank row and the unlatch bit remain.
    Prompt.Answers = {TPromptAnswer::paYes};
    Keys->ChangeFunction(ufUnlatch);
    EXPECT_EQ(Prompt.Asked.last(), "All items assigned to User Key 1 will be removed. Continue?");
    EXPECT_EQ(Captions(), QStringList{" "});
    EXPECT_EQ(Key(1).GetCorrelation_Groups(), "0");
    TMemberSet devices(Key(1).GetCorrelation_Devices(), 200);
    EXPECT_EQ(devices.Lowest(), 200);
    EXPECT_FALSE(Keys->AddingEnabled());
    // The blank row cannot be deleted while the key unlatches.
    Keys->SelectRow(rvDestinationInputs, 0, true);
    Keys->DeleteKey(rvDestinationInputs);
    EXPECT_EQ(Captions(), QStringList{" "});

    // Unlatch → None: the key is switched off and emptied.
    Keys->ChangeFunction(ufNone);
    EXPECT_EQ(Panel->GetPropPanel()->GetUser_Key_1_Enabled(), No);
    EXPECT_EQ(Key(1).GetUser_Key_Function(), ufNone);
    EXPECT_EQ(TMemberSet(Key(1).GetCorrelation_Devices(), 200).Lowest(), 0);
    EXPECT_TRUE(Captions().isEmpty());
}

TEST_F(UserKeyModelTest, ThePreviousFunctionIsTheKeysOwn)
{
    // Key 2 stores Restore with a group; key 1 is on Activate. Changing key 2 compares against
    // Restore, so the question names key 2 even though key 1 changed last.
    Key(2).SetUser_Key_Function(ufRestore);
    Key(2).SetCorrelation_Devices("2");
    OpenKeys(1);
    Keys->ChangeFunction(ufActivate);
    Keys->SelectKey(2);
    EXPECT_EQ(Captions(), QStringList{"002"});
    Keys->ChangeFunction(ufRestore); // its own function: nothing happens
    EXPECT_TRUE(Prompt.Asked.isEmpty());
    Prompt.Answers = {TPromptAnswer::paYes};
    Keys->ChangeFunction(ufActivate);
    EXPECT_EQ(Prompt.Asked, QStringList{"All items in User Key 2 will change to function Activate. Continue?"});
}

TEST_F(UserKeyModelTest, AlarmOnTakesNoGroups)
{
    OpenKeys(1);
    Keys->ChangeFunction(ufAlarmOn);
    EXPECT_FALSE(Keys->AddingEnabled());
    AddGroups({4});
    EXPECT_TRUE(Captions().isEmpty());
    EXPECT_EQ(Key(1).GetCorrelation_Devices(), "0");
}

TEST_F(UserKeyModelTest, ReleasingModulesBlockTheirGroups)
{
    TPropDevice &rel = Add(1, 201, KOVA_REL, dtMonitor);
    rel.SetCorrelation_OUT("4");                     // group 3
    rel.SetZone(1 << 1);                             // zone 2
    Panel->GetPropZone(2)->SetCorrelation_IN1("40"); // group 7
    OpenKeys(1);
    Keys->ChangeFunction(ufActivate);
    AddGroups({2, 3, 4});
    EXPECT_EQ(Prompt.Informed,
              QStringList{"REL device(s) can not be controlled by a User Key.Remove any REL device "
                          "from Correlation 3 then try again."});
    EXPECT_EQ(Captions(), QStringList{"002"}); // groups before the refused one stay
    Keys->ClearAllSelections();
    AddGroups({7});
    EXPECT_EQ(Prompt.Informed.size(), 2);
    EXPECT_EQ(Captions(), QStringList{"002"});
}

TEST_F(UserKeyModelTest, ClosingJudgesEachKeyByItsOwnFunction)
{
    struct TCase
    {
        TUserKeyFunction Function;
        const char *Devices;
        TNoYes Enabled;
        TUserKeyFunction After;
    } cases[] = {
        {ufActivate, "0", No, ufNone},    {ufActivate, "4", Yes, ufActivate}, {ufNone, "0", No, ufNone},
        {ufAlarmOn, "0", Yes, ufAlarmOn}, {ufDisable, "1", Yes, ufDisable},
    };
    for (const TCase &c : cases) {
        // The case on key 2 while key 1 (current, None) is shown.
        Key(1).SetUser_Key_Function(ufNone);
        Key(2).SetUser_Key_Function(c.Function);
        Key(2).SetCorrelation_Devices(c.Devices);
        Key(2).SetCorrelation_Groups("0");
        OpenKeys(1);
        Keys->Close();
        EXPECT_EQ(Panel->GetPropPanel()->GetUser_Key_2_Enabled(), c.Enabled) << int(c.Function) << c.Devices;
        EXPECT_EQ(Key(2).GetUser_Key_Function(), c.After) << int(c.Function) << c.Devices;
        EXPECT_EQ(Panel->GetPropPanel()->GetUser_Key_1_Enabled(), No);
    }
}

TEST_F(UserKeyModelTest, DisableOffersTheOptionForGroupsItCannotReach)
{
    // Group 6 has "Reset" as an input: a disable cannot reach it.
    Panel->GetPropEvent(43)->SetCorrelation_IN1("20");
    OpenKeys(1);
    Keys->ChangeFunction(ufActivate);
    AddGroups({1, 6});
    Prompt.Answers = {TPromptAnswer::paYes};
    Prompt.Choices = {1}; // Cancel: the group is dropped
    Keys->ChangeFunction(ufDisable);
    ASSERT_EQ(Prompt.Asked.size(), 2);
    EXPECT_TRUE(Prompt.Asked.last().startsWith("One or more of the correlation groups selected"));
    EXPECT_EQ(Prompt.ChoiceButtons.last(), QStringList({"Continue", "Cancel"}));
    EXPECT_EQ(Captions(), QStringList{"001"});
    EXPECT_EQ(Key(1).GetCorrelation_Devices(), "1");
    // Adding it again asks once more; Continue keeps it, with the option "Members".
    Prompt.Choices = {0};
    Keys->ClearAllSelections();
    AddGroups({6});
    EXPECT_EQ(Captions(), QStringList({"001", "006"}));
    EXPECT_EQ(Keys->Rows(rvDestinationInputs)[1].Loop, "Members");
}

} // namespace
