// The hook protocol of TPropBase: order of the events, the two re-entry guards, the getter's
// refresh from the owner, and exceptions inside handlers.
#include "TestPropClasses.h"

#include "foundation/QeltError.h"

#include <QHash>
#include <gtest/gtest.h>

namespace {

// Stands in for a property object's owner: keeps a document of texts, answers gets from it and
// logs every event in the order it arrives.
struct Owner
{
    QHash<QString, QString> doc;
    QStringList log;

    void Bind(TPropBase &p)
    {
        p.OnSetProperty = [this](TPropBase *, const QString &name, const QString &value) {
            log << QStringLiteral("set %1=%2").arg(name, value);
            doc[name] = value;
            return true;
        };
        p.OnGetProperty = [this](TPropBase *, const QString &name) {
            log << QStringLiteral("get %1").arg(name);
            return doc.value(name);
        };
        p.OnUpdate = [this](TPropBase *, const QString &name) {
            log << QStringLiteral("update %1").arg(name);
            return true;
        };
    }
};

TEST(PropBaseHooks, SetterStoresThenReportsToOwnerThenUpdates)
{
    TPropTestChild p;
    Owner owner;
    owner.Bind(p);

    p.SetColour(tcBlue_Sky);
    // The set event reads the value back through the getter, which asks the owner nothing.
    EXPECT_EQ(owner.log, QStringList({"set Colour=tcBlue_Sky", "update Colour"}));
    EXPECT_EQ(p.CurPropName, "Colour");

    owner.log.clear();
    p.SetMarket(true); // the accessor's own key reaches the owner
    EXPECT_EQ(owner.log, QStringList({"set MARKET=True", "update MARKET"}));

    owner.log.clear();
    p.SetEnableUpdate(false);
    p.SetCount(7);
    EXPECT_EQ(owner.log, QStringList({"set Count=7"}));
}

TEST(PropBaseHooks, SetterWithoutHandlersOnlyStores)
{
    TPropTestChild p;
    p.SetPanel_Name(QStringLiteral("North"));
    EXPECT_EQ(p.GetPanel_Name(), "North");
}

TEST(PropBaseHooks, GetterTakesOwnersTextWithoutReportingItBack)
{
    TPropTestChild p;
    Owner owner;
    owner.Bind(p);
    owner.doc["Colour"] = "TCGREEN"; // value names are matched without regard to case
    owner.doc["Zone"] = "-9000000000";

    EXPECT_EQ(p.GetColour(), tcGreen);
    EXPECT_EQ(p.GetZone(), -9000000000LL);
    EXPECT_EQ(owner.log, QStringList({"get Colour", "get Zone"}));
}

TEST(PropBaseHooks, GetterKeepsValueForAnswersThatDoNotFit)
{
    struct Case
    {
        const char *prop;
        const char *answer;
        QString expected;
    };
    const Case cases[] = {
        {"Colour", "", "tcRed"},         // empty answer: value unchanged
        {"Colour", "tcPurple", "tcRed"}, // no identifier of the enumeration
        {"Count", "12abc", "5"},         // not a number
        {"Count", "99999999999", "5"},   // does not fit a 32-bit integer
        {"Delay", "70000", "0"},         // refused, not cut to 16 bits
        {"Delay", "-1", "0"},
        {"Market", "Yes", "False"}, // Booleans are False/True
        {"Start_Date", "nan", "0"},
    };
    for (const Case &c : cases) {
        TPropTestChild p;
        const QString name = QString::fromLatin1(c.prop);
        ASSERT_EQ(p.GetPropValue(name), c.expected) << "initial value of " << c.prop;
        Owner owner;
        owner.Bind(p);
        owner.doc[p.FindProp(name)->Key()] = QString::fromLatin1(c.answer);
        EXPECT_EQ(p.GetPropValue(name), c.expected) << c.prop << " <- " << c.answer;
        EXPECT_EQ(owner.log.size(), 1) << c.prop; // one get, nothing reported back
    }
}

TEST(PropBaseHooks, FloatTextUsesDotAndAcceptsComma)
{
    TPropTestChild p;
    p.SetPropValue(u"Start_Date", QStringLiteral("45000,25"));
    EXPECT_EQ(p.GetPropValue(u"Start_Date"), "45000.25");
}

TEST(PropBaseHooks, OwnerThatRaisesOnGetLeavesValue)
{
    TPropTestChild p;
    p.SetCount(3);
    p.OnGetProperty = [](TPropBase *, const QString &) -> QString {
        throw EQeltError("List index out of bounds (1)");
    };
    EXPECT_EQ(p.GetCount(), 3);
    // The guard was cleared: a later answer is taken over again.
    p.OnGetProperty = [](TPropBase *, const QString &) { return QStringLiteral("4"); };
    EXPECT_EQ(p.GetCount(), 4);
}

TEST(PropBaseHooks, SetEventThatRaisesKeepsValueAndSkipsUpdate)
{
    TPropTestChild p;
    Owner owner;
    owner.Bind(p);
    p.OnSetProperty = [](TPropBase *, const QString &, const QString &) -> bool {
        throw EQeltError("write failed");
    };
    p.SetCount(11);
    EXPECT_EQ(p.GetCount(), 11);
    EXPECT_TRUE(owner.log.filter("update").isEmpty());
    // fSetting was cleared: the getter asks the owner again.
    owner.log.clear();
    p.GetCount();
    EXPECT_EQ(owner.log, QStringList({"get Count"}));
}

TEST(PropBaseHooks, UpdateHandlerIsDetachedWhileItRuns)
{
    TPropTestChild p;
    Owner owner;
    owner.Bind(p);
    p.OnUpdate = [&](TPropBase *sender, const QString &name) {
        owner.log << QStringLiteral("update %1").arg(name);
        if (name == "Count")
            static_cast<TPropTestChild *>(sender)->SetZone(4); // a rule that writes back
        return true;
    };
    p.SetCount(2);
    // The inner set reaches the owner but fires no second update.
    EXPECT_EQ(owner.log, QStringList({"set Count=2", "update Count", "set Zone=4"}));
    owner.log.clear();
    p.SetZone(5);
    EXPECT_EQ(owner.log, QStringList({"set Zone=5", "update Zone"}));
}

TEST(PropBaseHooks, UpdateHandlerThatRaisesIsSwallowedAndStaysAttached)
{
    TPropTestChild p;
    int calls = 0;
    p.OnUpdate = [&](TPropBase *, const QString &) -> bool {
        ++calls;
        throw EQeltError("refresh failed");
    };
    EXPECT_NO_THROW(p.SetCount(8));
    EXPECT_EQ(p.GetCount(), 8);
    ASSERT_TRUE(bool(p.OnUpdate));
    p.SetCount(9);
    EXPECT_EQ(calls, 2);
}

TEST(PropBaseHooks, ByNameWriteRunsTheClassSetterAndTheHooks)
{
    TPropTestChild p;
    Owner owner;
    owner.Bind(p);
    p.SetPropValue(u"level", QStringLiteral("6")); // names ignore letter case
    EXPECT_EQ(p.LevelSetterCalls, 1);
    EXPECT_EQ(owner.log, QStringList({"set Level=6", "update Level"}));

    // The getter hook writes the owner's text through the same setter, reporting nothing back.
    owner.log.clear();
    owner.doc["Level"] = "12";
    EXPECT_EQ(p.GetPropValue(u"Level"), "12");
    EXPECT_EQ(p.LevelSetterCalls, 2);
    EXPECT_EQ(owner.log, QStringList({"get Level"}));
}

TEST(PropBaseHooks, ByNameFailuresRaiseAndKeepTheValue)
{
    TPropTestChild p;
    EXPECT_THROW(p.GetPropValue(u"Name"), EQeltError);
    EXPECT_THROW(p.SetPropValue(u"NoSuch", "1"), EQeltError);
    EXPECT_THROW(p.SetPropValue(u"Serial", "SN-2"), EQeltError); // read-only
    EXPECT_THROW(p.SetPropValue(u"Colour", "Green"), EQeltError);
    EXPECT_EQ(p.GetPropValue(u"Colour"), "tcRed");
    EXPECT_EQ(p.GetPropValue(u"Serial"), "SN-1");
}

// --- The declaration forms with hand-written accessors ---

TEST(PropBaseHooks, HandWrittenWriterRunsOnceWithTheHooksAfterIt)
{
    TPropTestFormsChild p; // its override of the virtual writer is the one that runs
    Owner owner;
    owner.Bind(p);
    p.SetShade(tcBlue_Sky);
    EXPECT_EQ(p.Writes, 11);
    EXPECT_EQ(owner.log, QStringList({"set Shade=tcBlue_Sky", "update Shade"}));

    owner.log.clear();
    p.SetPropValue(u"shade", QStringLiteral("tcGreen"));
    EXPECT_EQ(p.Writes, 22);
    EXPECT_EQ(owner.log, QStringList({"set Shade=tcGreen", "update Shade"}));

    // A read asks the owner first and stores its answer through the writer, telling nobody.
    owner.log.clear();
    owner.doc["Shade"] = "tcRed";
    EXPECT_EQ(p.GetShade(), tcRed);
    EXPECT_EQ(p.Writes, 33);
    EXPECT_EQ(owner.log, QStringList({"get Shade"}));
}

TEST(PropBaseHooks, WriterActsAfterTheOwnerWasTold)
{
    TPropTestForms p;
    Owner owner;
    owner.Bind(p);
    p.OnVisibleUpdate = [&](TPropBase *) { owner.log << QStringLiteral("visible"); };
    p.SetSwitch(false);
    EXPECT_EQ(owner.log, QStringList({"set Switch=False", "update Switch", "visible"}));
    EXPECT_TRUE(p.IsHidden("Port"));

    // The refresh writes through the same writer: its own step runs, the hooks stay silent.
    owner.log.clear();
    owner.doc["Switch"] = "True";
    EXPECT_TRUE(p.GetSwitch());
    EXPECT_EQ(owner.log, QStringList({"get Switch", "visible"}));
    EXPECT_FALSE(p.IsHidden("Port"));
}

TEST(PropBaseHooks, KeyOfAnotherPropertyReachesTheOwner)
{
    TPropTestForms p;
    Owner owner;
    owner.Bind(p);
    p.SetAlias(QStringLiteral("Lobby"));
    EXPECT_EQ(owner.log, QStringList({"set Label=Lobby", "update Label"}));
    EXPECT_EQ(p.GetPropValue(u"Label"), "Lobby");
    EXPECT_EQ(p.FindProp(u"Alias")->Key(), "Label");
}

TEST(PropBaseHooks, ReadOnlyAndUnhookedPropertiesFireNothing)
{
    TPropTestForms p;
    Owner owner;
    owner.Bind(p);
    owner.doc["Total"] = "7";
    owner.doc["Port"] = "COM9";
    EXPECT_EQ(p.GetPropValue(u"Total"), "42");
    EXPECT_TRUE(p.FindProp(u"Total")->IsReadOnly());
    EXPECT_THROW(p.SetPropValue(u"Total", "5"), EQeltError);
    EXPECT_EQ(p.GetPropValue(u"Port"), "COM1");
    p.SetPropValue(u"Port", "COM3");
    EXPECT_EQ(p.GetPort(), "COM3");
    EXPECT_EQ(owner.log, QStringList());
}

} // namespace
