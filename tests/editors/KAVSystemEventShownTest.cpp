// The system-event filter: the rule on plain facts (a table), and the facts read from real panels.
#include "editors/KAVSystemEventShown.h"

#include "foundation/KAVFiles.h"
#include "panels/KAVPanel.h"
#include "sim/SimKAVWorld.h"

#include <gtest/gtest.h>

namespace {

// Tests the choice of which system events are listed for a panel, made from the event ID and a
// small set of facts about the panel. Facts builds such a set by hand for the table test,
// defaulting to four NAC circuits with neither of the first two in class A, so a row names only
// what it varies. The second test takes the facts from created panels and passes them to the same
// filter, which ties the reading of the facts to the rule.
TKAVSystemEventFacts Facts(TPanelType aModel, int aLoops, const char *aVersion, int aNACs = 4, bool aNAC1A = false,
                           bool aNAC2A = false)
{
    TKAVSystemEventFacts f;
    f.Model = aModel;
    f.Loops = aLoops;
    f.DatabaseVersion = QString::fromLatin1(aVersion);
    f.NACCircuits = aNACs;
    f.NAC1ClassA = aNAC1A;
    f.NAC2ClassA = aNAC2A;
    return f;
}

} // namespace

TEST(KAVSystemEventShown, Rules)
{
    struct TCase
    {
        const char *Name;
        TKAVSystemEventFacts F;
        const char *ID;
        bool Shown;
    };
    // Many rows sit on either side of a limit: 6043 is gone at database 20 and kept at 21, 15003
    // is gone at 21 and kept at 22. Two NAC circuits remove both 7003 and 7004, whereas class A on
    // one circuit removes only its own event. The abc row combines the tightest facts in the table
    // and is still listed, because its ID counts as 0. Only the facts and the ID decide a check;
    // Name is just printed on failure.
    const TCase cases[] = {
        {"one loop: loop 2 events gone", Facts(QYXF, 1, "22"), "2000", false},
        {"one loop: 2999 gone", Facts(QYXF, 1, "22"), "2999", false},
        {"two loops: 2500 kept", Facts(QYXF, 2, "22"), "2500", true},
        {"two loops: loop 3 gone", Facts(QYXF, 2, "22"), "12001", false},
        {"three loops: loop 3 kept", Facts(QYXF, 3, "22"), "12010", true},
        {"three loops: loop 4 gone", Facts(QYXF, 3, "22"), "13010", false},
        {"four loops: loop 4 kept", Facts(QYXF, 4, "22"), "13001", true},
        {"two NACs: 7003 gone", Facts(QYXF, 4, "22", 2), "7003", false},
        {"two NACs: 7004 gone", Facts(QYXF, 4, "22", 2), "7004", false},
        {"NAC 1 class A: 7003 gone", Facts(QYXF, 4, "22", 4, true), "7003", false},
        {"NAC 1 class A: 7004 kept", Facts(QYXF, 4, "22", 4, true), "7004", true},
        {"NAC 2 class A: 7004 gone", Facts(QYXF, 4, "22", 4, false, true), "7004", false},
        {"DB 17: 14001 gone", Facts(QYXF, 4, "17"), "14001", false},
        {"DB 17 on QYXE: 14004 kept", Facts(QYXE, 4, "17"), "14004", true},
        {"DB 17 on WXLB: 14004 kept", Facts(WXLB, 4, "17"), "14004", true},
        {"DB 17 on PVNB: 3029 kept", Facts(PVNB, 4, "17"), "3029", true},
        {"DB 18: 14001 kept, 3029 gone", Facts(QYXF, 4, "18"), "3029", false},
        {"DB 20: 6018 gone", Facts(QYXF, 4, "20"), "6018", false},
        {"DB 20: 6043 gone", Facts(QYXF, 4, "20"), "6043", false},
        {"DB 21: 6043 kept", Facts(QYXF, 4, "21"), "6043", true},
        {"DB 21 on QYXE: 15001 gone", Facts(QYXE, 4, "21"), "15001", false},
        {"DB 21: 15003 gone", Facts(QYXF, 4, "21"), "15003", false},
        {"DB 22: 15003 kept", Facts(QYXF, 4, "22"), "15003", true},
        {"DB no number: counts as new enough", Facts(QYXF, 4, "x"), "14001", true},
        {"DB no number: 15001 kept", Facts(QYXF, 4, ""), "15001", true},
        {"ID no number counts 0: listed", Facts(QYXF, 1, "17", 2, true, true), "abc", true},
        {"plain event on a small panel", Facts(QYXD, 1, "10", 2), "1001", true},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(KAVSystemEventShown(c.F, QString::fromLatin1(c.ID)), c.Shown) << c.Name;
}

TEST(KAVSystemEventShown, FactsFromRealPanels)
{
    sim::TKAVWorld world;
    QString error;
    ASSERT_TRUE(world.Valid(error)) << error.toStdString();

    auto small = world.NewPanel(QYXD, 17, 1, QStringLiteral("Small"), error);
    ASSERT_TRUE(small) << error.toStdString();
    TKAVSystemEventFacts f = KAVSystemEventFacts(*small);
    EXPECT_EQ(f.Model, QYXD);
    EXPECT_EQ(f.Loops, 1);
    EXPECT_EQ(f.NACCircuits, 2);
    EXPECT_EQ(f.DatabaseVersion, QStringLiteral("17"));
    // Three events are refused for three separate reasons: 2001 belongs to loop 2, 14001 needs a
    // newer database than 17, and 7003 goes with only two NAC circuits.
    EXPECT_FALSE(KAVSystemEventShown(f, QStringLiteral("2001")));
    EXPECT_FALSE(KAVSystemEventShown(f, QStringLiteral("14001")));
    EXPECT_FALSE(KAVSystemEventShown(f, QStringLiteral("7003")));

    auto big = world.NewPanel(QYXF, 22, 4, QStringLiteral("Big"), error);
    ASSERT_TRUE(big) << error.toStdString();
    // The class must be set before the facts are read, since they are a copy and do not follow
    // later changes to the panel.
    big->GetPropKAVNACZone(2)->SetNAC_Class(A);
    f = KAVSystemEventFacts(*big);
    EXPECT_EQ(f.Loops, 4);
    EXPECT_FALSE(f.NAC1ClassA);
    EXPECT_TRUE(f.NAC2ClassA);
    // With four loops, four NAC circuits and database 22 no other rule removes anything, so the
    // count falls short by exactly one. An event added to the panel's list that the filter hides
    // here would break this sum.
    int listed = 0;
    for (TPropKAVEvent *e : big->PropEvents())
        listed += KAVSystemEventShown(f, e->GetID()) ? 1 : 0;
    // Everything but 7004 (NAC 2 is class A).
    EXPECT_EQ(listed, big->PropEvents().size() - 1);
}
