// The coder check, the IP-account text rules, and merging and applying notification rows on the
// real rows of a real addressable panel, through the multi-select presenter.
#include "editors/CoderDigits.h"
#include "editors/EvNotificationMultiSelectModel.h"
#include "editors/IPAccountText.h"
#include "editors/NotificationMerge.h"

#include "foundation/KAVFiles.h"
#include "panels/KAVPanel.h"
#include "sim/SimKAVWorld.h"

#include <gtest/gtest.h>

TEST(CoderDigits, Check)
{
    struct TCase
    {
        std::array<QString, 4> Fields;
        bool Passed;
        int InvalidIndex, Offending;
    };
    const TCase cases[] = {
        {{"1", "0", "2", "0"}, false, 2, 3},  {{"1", "2", "0", "0"}, true, -1, -1},
        {{"0", "0", "0", "0"}, true, -1, -1}, {{"1", "2", "3", "4"}, true, -1, -1},
        {{"0", "0", "0", "9"}, false, 1, 4},  {{"3", "", "4", "0"}, false, 2, 3}, // an emptied field counts 0
        {{"3", "x", "0", "0"}, true, -1, -1},
    };
    for (const TCase &c : cases) {
        std::array<QString, 4> fields = c.Fields;
        const TCoderCheck r = TCoderDigits::Check(fields);
        const std::string name = QStringList(c.Fields.begin(), c.Fields.end()).join('-').toStdString();
        EXPECT_EQ(r.Passed, c.Passed) << name;
        EXPECT_EQ(r.InvalidIndex, c.InvalidIndex) << name;
        EXPECT_EQ(r.Offending, c.Offending) << name;
        for (const QString &f : fields)
            EXPECT_FALSE(f.isEmpty()) << name;
    }
    EXPECT_EQ(TCoderDigits::ZeroInvalidText(),
              QStringLiteral("Zero is invalid if a trailing number is greater than zero!"));
}

TEST(IPAccountText, TogglesAndTyping)
{
    const QString none = QStringLiteral("None");
    auto press = [&](const QString &aText, int n, bool down) {
        return TIPAccountText::Normalise(TIPAccountText::Toggle(aText, n, down), none);
    };
    QString text = none;
    text = press(text, 3, true);
    EXPECT_EQ(text, "3");
    text = press(text, 1, true);
    EXPECT_EQ(text, "1,3");
    text = press(text, 1, false);
    EXPECT_EQ(text, "3");
    text = press(text, 3, false);
    EXPECT_EQ(text, "None");
    // Down on a digit already there leaves that digit alone; down on an empty text keeps it empty.
    EXPECT_EQ(TIPAccountText::Toggle(QStringLiteral("1,2,5"), 2, true), "2");
    EXPECT_EQ(TIPAccountText::Toggle(QString(), 4, true), "");

    struct TTyped
    {
        const char *Typed, *Shown;
    };
    const TTyped typed[] = {{"8", "8"},     {"82", "2,8"}, {"2,8,", "2,8"},
                            {"0,9,3", "3"}, {"x", "None"}, {"8,1,1", "1,8"}};
    for (const TTyped &t : typed)
        EXPECT_EQ(TIPAccountText::Normalise(QString::fromLatin1(t.Typed), none), QString::fromLatin1(t.Shown))
            << t.Typed;
}

namespace {

class NotificationMergeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(World.Valid(error)) << error.toStdString();
        Panel = World.NewPanel(QYXF, 22, 1, QStringLiteral("P1"), error);
        ASSERT_TRUE(Panel) << error.toStdString();
    }
    TNotificationList Zone(int z) { return NotificationRows(*Panel->GetPropZone(z)); }

    sim::TKAVWorld World;
    std::unique_ptr<TKAVPanel> Panel;
};

} // namespace

TEST_F(NotificationMergeTest, MergeFlagsDifferingColumns)
{
    TPropNotification &s = *Zone(1).first();
    TPropNotification &t = *Zone(2).first();
    t.SetCID(QStringLiteral("111"));
    s.SetWarning(noPrinter, true); // flagged already: stays flagged though equal
    auto m = TNotificationMerge::Merge(s, t);
    EXPECT_EQ(m->GetEvent(), t.GetEvent());
    EXPECT_EQ(m->GetCID(), s.GetCID());
    EXPECT_TRUE(m->GetWarning(noCID));
    EXPECT_TRUE(m->GetWarning(noPrinter));
    EXPECT_FALSE(m->GetWarning(noTelcoAccount));
    EXPECT_FALSE(m->GetWarning(noIPAccount));
    // The merged row is bound to no panel: writing it leaves both zones alone.
    m->SetCID(QStringLiteral("999"));
    EXPECT_NE(Zone(1).first()->GetCID(), "999");
    EXPECT_EQ(Zone(2).first()->GetCID(), "111");
}

TEST_F(NotificationMergeTest, ApplyCopiesOnlySettledColumns)
{
    TEvNotificationMultiSelectModel model(*Panel, TRelationListType::rltZone, Owner);
    ASSERT_EQ(model.Items().size(), Panel->NumZones());
    EXPECT_EQ(model.Items()[0].ID, "001");
    EXPECT_EQ(model.Caption(), "Multi-select Event Notification: Zones");

    const QString cid1 = Zone(1).first()->GetCID();
    Zone(2).first()->SetCID(QStringLiteral("111"));
    Zone(2).first()->SetPrinter(No);
    model.SelectionChanged(0, true, {0});
    EXPECT_FALSE(model.ShowsMergedSet());
    model.SelectionChanged(1, true, {0, 1});
    ASSERT_TRUE(model.ShowsMergedSet());
    ASSERT_EQ(model.Shown().size(), Zone(1).size());
    TPropNotification &alarm = *model.Shown().first();
    EXPECT_TRUE(alarm.GetWarning(noCID));
    EXPECT_TRUE(alarm.GetWarning(noPrinter));

    // Apply without settling: neither zone changes in the flagged columns.
    ASSERT_TRUE(model.Apply());
    EXPECT_EQ(Zone(1).first()->GetCID(), cid1);
    EXPECT_EQ(Zone(2).first()->GetCID(), "111");
    EXPECT_EQ(Zone(2).first()->GetPrinter(), No);

    // The user settles CID (selecting the cell clears the flag) and enters a code: both zones get it,
    // the printer column still in doubt stays as each zone had it.
    alarm.SetWarning(noCID, false);
    alarm.SetCID(QStringLiteral("123"));
    ASSERT_TRUE(model.Apply());
    EXPECT_EQ(Zone(1).first()->GetCID(), "123");
    EXPECT_EQ(Zone(2).first()->GetCID(), "123");
    EXPECT_EQ(Zone(1).first()->GetPrinter(), Yes);
    EXPECT_EQ(Zone(2).first()->GetPrinter(), No);
    // The write went into the panel document: a fresh read of the group sees it.
    EXPECT_EQ(Panel->GetPropZone(2)->Event_Notifications().front()->GetCID(), "123");
    // Zones not selected are untouched.
    EXPECT_NE(Zone(3).first()->GetCID(), "123");
}

TEST_F(NotificationMergeTest, CloseWithNothingSelectedAndReadOnly)
{
    const QString cid = Zone(1).first()->GetCID();
    {
        TEvNotificationMultiSelectModel model(*Panel, TRelationListType::rltZone, Owner);
        EXPECT_TRUE(model.Close());
        EXPECT_EQ(Zone(1).first()->GetCID(), cid);
    }
    for (TAuthority role : {auOperator, Visitor}) {
        TEvNotificationMultiSelectModel model(*Panel, TRelationListType::rltZone, role);
        EXPECT_TRUE(model.ReadOnly());
        Zone(2).first()->SetCID(QStringLiteral("555"));
        model.SelectionChanged(0, true, {0});
        model.SelectionChanged(1, true, {0, 1});
        model.Shown().first()->SetWarning(noCID, false);
        model.Shown().first()->SetCID(QStringLiteral("777"));
        EXPECT_FALSE(model.Apply());
        model.Close();
        EXPECT_EQ(Zone(1).first()->GetCID(), cid);
        EXPECT_EQ(Zone(2).first()->GetCID(), "555");
    }
}

TEST_F(NotificationMergeTest, CorrelationsAndEvents)
{
    TEvNotificationMultiSelectModel corr(*Panel, TRelationListType::rltCorrelation, Administrator);
    ASSERT_EQ(corr.Items().size(), 199);
    EXPECT_EQ(corr.Items()[198].ID, "199");
    EXPECT_EQ(corr.Caption(), "Multi-select Event Notification: Correlations");

    TEvNotificationMultiSelectModel events(*Panel, TRelationListType::rltSystemEvent, Administrator);
    EXPECT_EQ(events.Caption(), "Multi-select Event Notification: Events");
    const TKAVSystemEventFacts facts = KAVSystemEventFacts(*Panel);
    int shown = 0;
    for (TPropKAVEvent *e : Panel->PropEvents())
        shown += KAVSystemEventShown(facts, e->GetID()) ? 1 : 0;
    EXPECT_EQ(events.Items().size(), shown);
    for (const auto &item : events.Items())
        EXPECT_FALSE(item.ID.toInt() >= 2000 && item.ID.toInt() <= 2999) << item.ID.toStdString(); // one loop
    ASSERT_GE(events.Items().size(), 2);
    // Two events: every row of both appears once in the merged set, each name once.
    events.SelectionChanged(0, true, {0});
    events.SelectionChanged(1, true, {0, 1});
    QStringList names;
    for (TPropNotification *n : events.Shown())
        names << n->GetEvent();
    QStringList expected;
    for (int i : {0, 1})
        for (TPropNotification *n : NotificationRows(*events.Items()[i].Relation))
            if (!expected.contains(n->GetEvent()))
                expected << n->GetEvent();
    EXPECT_EQ(names.size(), expected.size());
    for (const QString &n : expected)
        EXPECT_TRUE(names.contains(n)) << n.toStdString();
    // Deselecting one shows the other's own rows again.
    events.SelectionChanged(0, false, {1});
    EXPECT_FALSE(events.ShowsMergedSet());
}
