// The document's change notifier: many listeners, scoped subscriptions (also dropped while an
// announcement runs), the quiet guard (silent and announce-once, nested, by kind, on one object),
// and what a property object announces and when.
#include "TestPropClasses.h"

#include "foundation/QeltError.h"
#include "property_model/DocNotifier.h"

#include <QHash>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>

namespace {

QString Text(const TDocChange &c)
{
    switch (c.Kind) {
    case DocValue:
        return QStringLiteral("value %1 %2").arg(c.Object ? c.Object->Name() : QStringLiteral("-"), c.PropName);
    case DocVisibility: return QStringLiteral("visible %1").arg(c.Object ? c.Object->Name() : QStringLiteral("-"));
    default: return QStringLiteral("structure %1 %2 %3").arg(int(c.Structure)).arg(c.Loop).arg(c.Address);
    }
}

class DocNotifierTest : public ::testing::Test
{
protected:
    DocNotifierTest()
    {
        A.SetName("A");
        B.SetName("B");
        A.SetNotifier(&Doc);
        B.SetNotifier(&Doc);
    }

    TDocListener LogTo(QStringList &aLog, const QString &aWho = {})
    {
        return [&aLog, aWho](const TDocChange &c) { aLog << (aWho.isEmpty() ? Text(c) : aWho + ": " + Text(c)); };
    }

    TDocNotifier Doc;
    TPropTestChild A, B;
    QStringList Log;
};

TEST_F(DocNotifierTest, EveryListenerHearsEachChangeOfItsKindsUntilItsSubscriptionGoes)
{
    TDocSubscription first = Doc.Subscribe(LogTo(Log, "1"));
    std::optional<TDocSubscription> second(Doc.Subscribe(LogTo(Log, "2")));
    const TDocSubscription visibleOnly = Doc.Subscribe(LogTo(Log, "v"), DocVisibility);
    EXPECT_EQ(Doc.ListenerCount(), 3);

    A.SetCount(3);
    B.Hidden("Zone");
    EXPECT_EQ(Log, QStringList(
                       {"1: value A Count", "2: value A Count", "1: visible B", "2: visible B", "v: visible B"}));

    Log.clear();
    second.reset(); // the window closed
    first.Drop();
    EXPECT_FALSE(first.Active());
    A.SetCount(4);
    B.Show("Zone", true);
    EXPECT_EQ(Log, QStringList({"v: visible B"}));
    EXPECT_EQ(Doc.ListenerCount(), 1);

    // A moved subscription keeps listening; the one it replaces stops.
    TDocSubscription moved = Doc.Subscribe(LogTo(Log, "m"));
    TDocSubscription target = Doc.Subscribe(LogTo(Log, "t"));
    target = std::move(moved);
    Log.clear();
    A.SetCount(5);
    EXPECT_EQ(Log, QStringList({"m: value A Count"}));
}

TEST_F(DocNotifierTest, AListenerMayDropItselfOrAnotherOrSubscribeWhileAnAnnouncementRuns)
{
    TDocSubscription self, victim, late;
    std::vector<TDocSubscription> added;
    self = Doc.Subscribe([&](const TDocChange &c) {
        Log << "self " + Text(c);
        self.Drop(); // the running listener goes; its captures stay until the announcement ends
        Log << "self still runs";
    });
    const TDocSubscription dropper = Doc.Subscribe([&](const TDocChange &c) {
        Log << "dropper " + Text(c);
        victim.Drop(); // not yet called for this change: it hears nothing of it
        if (added.empty())
            added.push_back(Doc.Subscribe(LogTo(Log, "added")));
    });
    victim = Doc.Subscribe(LogTo(Log, "victim"));

    A.SetCount(1);
    EXPECT_EQ(Log, QStringList({"self value A Count", "self still runs", "dropper value A Count"}));
    Log.clear();
    A.SetCount(2);
    EXPECT_EQ(Log, QStringList({"dropper value A Count", "added: value A Count"}));

    // A listener that changes the document while it runs: the new change is told in turn.
    Log.clear();
    late = Doc.Subscribe([&](const TDocChange &c) {
        if (c.PropName == "Count")
            B.SetZone(9);
    });
    A.SetCount(3);
    EXPECT_EQ(Log, QStringList({"dropper value A Count", "added: value A Count", "dropper value B Zone",
                                "added: value B Zone"}));
}

TEST(DocNotifier, SubscriptionsAndGuardsMayOutliveTheirNotifier)
{
    auto doc = std::make_unique<TDocNotifier>();
    TDocSubscription s = doc->Subscribe([](const TDocChange &) {});
    std::optional<TDocQuiet> quiet(std::in_place, doc.get(), TDocQuiet::AnnounceOnce);
    doc->ValueChanged(nullptr, "X");
    doc.reset();
    EXPECT_FALSE(s.Active());
    quiet.reset();
    s.Drop();
    s.Drop();
}

// Changes made under guards, the guards' order, and what is heard once the last one ends.
TEST_F(DocNotifierTest, QuietGuardsHoldBackOrDropChangesAsTheySay)
{
    const TDocSubscription s = Doc.Subscribe(LogTo(Log));
    using Q = TDocQuiet;
    struct Case
    {
        const char *Name;
        std::function<void(QStringList &heardInside)> Run;
        QStringList Heard;
    };
    const auto set = [&] {
        A.SetCount(1);
        B.SetZone(2);
        A.SetCount(3);
        B.Show("Zone", B.IsHidden("Zone")); // one visibility change either way
    };
    const std::vector<Case> cases = {
        {"silent",
         [&](QStringList &) {
             const Q q(&Doc, Q::Silent);
             set();
         },
         {}},
        {"announce once, in first order",
         [&](QStringList &inside) {
             const Q q(&Doc, Q::AnnounceOnce);
             set();
             inside = Log;
         },
         {"value A Count", "value B Zone", "visible B"}},
        {"nested once: told when the outer ends",
         [&](QStringList &inside) {
             const Q outer(&Doc, Q::AnnounceOnce);
             {
                 const Q inner(&Doc, Q::AnnounceOnce);
                 A.SetCount(1);
             }
             inside = Log;
             B.SetZone(2);
         },
         {"value A Count", "value B Zone"}},
        {"silent inside once drops only its own",
         [&](QStringList &) {
             const Q outer(&Doc, Q::AnnounceOnce);
             {
                 const Q inner(&Doc, Q::Silent);
                 A.SetCount(1);
             }
             B.SetZone(2);
         },
         {"value B Zone"}},
        {"once inside silent is silent",
         [&](QStringList &) {
             const Q outer(&Doc, Q::Silent);
             const Q inner(&Doc, Q::AnnounceOnce);
             set();
         },
         {}},
        {"a guard of values lets visibility through at once",
         [&](QStringList &inside) {
             const Q q(&Doc, Q::AnnounceOnce, DocValue);
             set();
             inside = Log;
         },
         {"visible B", "value A Count", "value B Zone"}},
    };
    for (const Case &c : cases) {
        Log.clear();
        QStringList inside;
        c.Run(inside);
        EXPECT_EQ(Log, c.Heard) << c.Name;
        if (c.Heard.size() > 0 && QString(c.Name).startsWith("a guard of values"))
            EXPECT_EQ(inside, QStringList({"visible B"})) << c.Name;
        else
            EXPECT_TRUE(inside.isEmpty()) << c.Name;
        EXPECT_FALSE(Doc.IsQuiet(DocValue)) << c.Name;
    }
}

TEST_F(DocNotifierTest, AGuardOnAnObjectKeepsItsOwnHandlersQuietAndSkipsItIfFreed)
{
    int updatesA = 0, updatesB = 0, visibleA = 0;
    A.OnUpdate = [&](TPropBase *, const QString &) { return ++updatesA > 0; };
    A.OnVisibleUpdate = [&](TPropBase *) { ++visibleA; };
    B.OnUpdate = [&](TPropBase *, const QString &) { return ++updatesB > 0; };
    const TDocSubscription s = Doc.Subscribe(LogTo(Log));
    {
        const TDocQuiet quiet(A, TDocQuiet::AnnounceOnce, DocVisibility);
        A.Hidden("Zone");
        A.SetCount(1); // values are not held by this guard
        B.SetZone(1);
        EXPECT_EQ(visibleA, 0);
        EXPECT_EQ(Log, QStringList({"value A Count", "value B Zone"}));
    }
    EXPECT_EQ(Log, QStringList({"value A Count", "value B Zone", "visible A"}));
    EXPECT_EQ(updatesA, 1);
    EXPECT_EQ(updatesB, 1);
    A.Show("Zone", true);
    EXPECT_EQ(visibleA, 1); // the handler is back
    {
        const TDocQuiet quiet(A, TDocQuiet::Silent, DocValue);
        A.SetCount(2);
        EXPECT_EQ(updatesA, 1);
    }
    A.SetCount(3);
    EXPECT_EQ(updatesA, 2);

    // A change held for an object freed before the guard ends is not told.
    Log.clear();
    {
        const TDocQuiet quiet(&Doc, TDocQuiet::AnnounceOnce);
        auto gone = std::make_unique<TPropTestChild>();
        gone->SetName("gone");
        gone->SetNotifier(&Doc);
        gone->SetCount(1);
        B.SetZone(7);
    }
    EXPECT_EQ(Log, QStringList({"value B Zone"}));
}

// The object announces after its owner stored the value, and only then.
TEST_F(DocNotifierTest, AValueIsAnnouncedAfterTheOwnerStoredItAndNotWhenNothingWasStored)
{
    QHash<QString, QString> doc;
    A.OnSetProperty = [&](TPropBase *, const QString &name, const QString &value) {
        if (value == "13")
            throw EQeltError("refused");
        doc[name] = value;
        return true;
    };
    A.OnGetProperty = [&](TPropBase *, const QString &name) { return doc.value(name); };
    const TDocSubscription s = Doc.Subscribe([&](const TDocChange &c) {
        Log << c.PropName + "=" + doc.value(c.PropName) + " read " + A.GetPropValue(c.PropName);
    });
    A.SetCount(7);
    A.SetMarket(true); // the key the setter hands its owner
    EXPECT_EQ(Log, QStringList({"Count=7 read 7", "MARKET=True read True"}));

    Log.clear();
    A.SetCount(13);           // the owner refused
    (void)A.GetCount();       // the owner's text is taken back: no change
    A.SetEnableUpdate(false); // updates switched off
    A.SetCount(8);
    EXPECT_EQ(Log, QStringList());
}

// The update handler's own writes: no second OnUpdate, and the listeners hear them once, before
// the change that ran the handler.
TEST_F(DocNotifierTest, WritesOfTheUpdateHandlerAreToldOnceWhenItReturns)
{
    A.OnUpdate = [&](TPropBase *, const QString &name) {
        Log << "update " + name;
        if (name == "Count") {
            A.SetZone(4);
            A.SetZone(5);
            EXPECT_EQ(Log.size(), 1); // nothing told while it runs
        }
        return true;
    };
    const TDocSubscription s = Doc.Subscribe(LogTo(Log));
    A.SetCount(2);
    EXPECT_EQ(Log, QStringList({"update Count", "value A Zone", "value A Count"}));
}

TEST_F(DocNotifierTest, AnUpdateHandlerMayReplaceItselfWhileItRuns)
{
    int calls = 0;
    // Captures too large to sit inside the handler object: replacing it frees them.
    A.OnUpdate = [&, pad = std::array<char, 64>{}](TPropBase *, const QString &) {
        ++calls;
        A.OnUpdate = nullptr; // a refresh that takes the handler off and puts another on
        A.OnUpdate = [&](TPropBase *, const QString &) { return ++calls > 0; };
        return pad[0] == 0 && calls > 0;
    };
    A.SetCount(1);
    A.SetCount(2);
    EXPECT_EQ(calls, 2);
}

// A rule of the document runs inside the setter, after the object's own handler and before any
// listener hears the value; what it writes runs no rule again and is told once, after it. A failing
// rule never reaches the setter's caller: the value stays stored and is told. A dropped rule runs no
// more.
TEST_F(DocNotifierTest, ARuleRunsInsideTheSetterBeforeTheListenersHearTheValue)
{
    A.OnUpdate = [&](TPropBase *, const QString &name) {
        Log << "update " + name;
        return true;
    };
    TDocSubscription rule = Doc.AddRule([&](const TDocChange &c) {
        Log << "rule " + Text(c);
        if (c.PropName == "Count") {
            if (A.GetCount() == 13)
                throw EQeltError("refused");
            B.SetZone(A.GetCount() * 10); // another object: no rule runs for it
            A.SetZone(1);                 // the object itself: quiet, no OnUpdate
        }
    });
    EXPECT_TRUE(Doc.HasRules());
    EXPECT_EQ(Doc.ListenerCount(), 0);
    const TDocSubscription s = Doc.Subscribe(
        [&](const TDocChange &c) { Log << Text(c) + " with B.Zone " + QString::number(B.GetZone()); });
    A.SetCount(2);
    EXPECT_EQ(Log, QStringList({"update Count", "rule value A Count", "value B Zone with B.Zone 20",
                                "value A Zone with B.Zone 20", "value A Count with B.Zone 20"}));

    Log.clear();
    A.SetCount(13);
    EXPECT_EQ(A.GetCount(), 13);
    EXPECT_EQ(Log, QStringList({"update Count", "rule value A Count", "value A Count with B.Zone 20"}));

    Log.clear();
    rule.Drop();
    EXPECT_FALSE(Doc.HasRules());
    A.SetCount(3);
    EXPECT_EQ(Log, QStringList({"update Count", "value A Count with B.Zone 20"}));
}

// A document among the QObject owners is found; a nearer one wins.
TEST(DocNotifier, ObjectsFindTheNearestDocumentAmongTheirOwners)
{
    struct TDoc : QObject, TDocNotifierOwner
    {
        using QObject::QObject;
        TDocNotifier Notifier;
        TDocNotifier &DocNotifier() override { return Notifier; }
    };
    TDoc outer;
    TDoc inner(&outer);
    QObject plain(&inner);
    auto *deep = new TPropTestChild(&plain);
    auto *top = new TPropTestChild(&outer);
    TPropTestChild loose;
    EXPECT_EQ(deep->Notifier(), &inner.Notifier);
    EXPECT_EQ(top->Notifier(), &outer.Notifier);
    EXPECT_EQ(loose.Notifier(), nullptr);
    int heard = 0;
    const TDocSubscription s = inner.Notifier.Subscribe([&](const TDocChange &) { ++heard; });
    deep->SetCount(2);
    top->SetCount(2);
    EXPECT_EQ(heard, 1);
}

} // namespace
