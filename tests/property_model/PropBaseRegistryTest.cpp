// TPropBase: the published-property listing, the metadata registry, hidden and disabled state,
// hidden enumeration values, Clone and the unit helpers.
#include "TestPropClasses.h"

#include "foundation/QELTGlobal.h"
#include "foundation/QeltError.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <thread>

namespace {

const QStringList kChildNames = {"Panel_Name", "Count", "Colour",     "Market", "Delay",
                                 "Zone",       "Level", "Start_Date", "Serial"};

TEST(PropBaseListing, AncestorsFirstInDeclarationOrderOnceSharedPerClass)
{
    TPropTestChild a, b;
    QStringList names;
    a.GetAllPropNames(names);
    EXPECT_EQ(names, kChildNames); // "Count", declared again, keeps the ancestor's place
    EXPECT_EQ(&a.PropClass(), &b.PropClass());
    EXPECT_EQ(a.ClassName(), "TPropTestChild");
    EXPECT_TRUE(a.PropClass().InheritsFrom(TPropTestBase::StaticPropClass()));

    TPropTestBase base;
    EXPECT_EQ(base.AllPropNames(), kChildNames.mid(0, 5));
    EXPECT_FALSE(names.contains("Name", Qt::CaseInsensitive));
    EXPECT_FALSE(names.contains("Tag", Qt::CaseInsensitive));
}

TEST(PropBaseListing, ValuesAsText)
{
    TPropTestChild p;
    p.SetMarket(true);
    p.SetZone(Q_INT64_C(1) << 40);
    p.SetStart_Date(45000.5);
    QStringList texts;
    for (const QString &n : p.AllPropNames())
        texts << p.GetPropValue(n);
    EXPECT_EQ(texts, QStringList({"", "5", "tcRed", "True", "0", "1099511627776", "1", "45000.5", "SN-1"}));
}

TEST(PropBaseListing, VisibleNamesFollowHiddenStateAndDisplayOrder)
{
    TPropTestChild p; // its constructor hides Serial
    QStringList visible = kChildNames;
    visible.removeAll("Serial");
    EXPECT_EQ(p.PropNames(), visible);
    EXPECT_EQ(p.PropCount(), 8);
    EXPECT_EQ(p.PropName(0), "Panel_Name");
    EXPECT_THROW(p.PropName(8), EQeltError);

    int fired = 0;
    p.OnVisibleUpdate = [&](TPropBase *) { ++fired; };
    p.Hidden("zone"); // letter case ignored
    EXPECT_FALSE(p.PropNames().contains("Zone"));
    EXPECT_TRUE(p.IsHidden("Zone"));
    EXPECT_EQ(p.HiddenPropCount(), 2);
    p.Show("Zone", true);
    EXPECT_EQ(p.PropName(5), "Zone"); // back in declaration order
    p.Show("Zone", true);             // not hidden: nothing happens
    p.Show("Colour", false);
    EXPECT_EQ(fired, 3);
    const QStringList beforeAgain = p.PropNames();
    p.Hidden("Colour"); // already hidden: the visible names stay as they are, the event still fires
    EXPECT_EQ(p.PropNames(), beforeAgain);
    EXPECT_EQ(fired, 4);

    p.HideAll();
    EXPECT_EQ(p.PropCount(), 0);
    p.ShowAll();
    EXPECT_EQ(p.PropCount(), 0); // rebuilt only by InitializePropNames
    p.Hidden("Serial");          // not visible after ShowAll: the names are rebuilt
    EXPECT_EQ(p.PropCount(), 8);
    p.HideAll();
    p.ShowAll();
    p.Hidden("Serial");
    p.Hidden("Serial"); // hidden again while the names lag behind ShowAll: rebuilt all the same
    EXPECT_EQ(p.PropCount(), 8);
    p.PropOrder("Level");
    p.PropOrder("Panel_Name");
    p.InitializePropNames();
    EXPECT_EQ(p.PropNames(), QStringList({"Level", "Panel_Name"}));
}

TEST(PropBaseListing, DisabledAndPermanentlyDisabled)
{
    TPropTestChild p;
    p.PermanentDisable("Count");
    p.Disable("Zone");
    EXPECT_TRUE(p.IsDisable("ZONE"));
    p.EnableAll();
    EXPECT_FALSE(p.IsDisable("Zone"));
    EXPECT_TRUE(p.IsDisable("Count"));
    EXPECT_TRUE(p.IsPermanentDisable("Count"));

    p.DisableAll(); // hidden names are not touched
    EXPECT_TRUE(p.IsDisable("Level"));
    EXPECT_FALSE(p.IsDisable("Serial"));
    p.Enable("Level");
    EXPECT_FALSE(p.IsDisable("Level"));
}

TEST(PropBaseRegistry, LimitsDefaultsAndRegistration)
{
    TPropTestChild p;
    EXPECT_EQ(p.MinLength("Panel_Name"), -2147483647);
    EXPECT_EQ(p.MaxLength("Panel_Name", 0), 0);
    EXPECT_EQ(p.MinValue("Count"), 0);
    EXPECT_EQ(p.MaxValue("Count"), 0);
    EXPECT_FALSE(p.CheckLength("Panel_Name"));
    EXPECT_FALSE(p.CheckMinMax("Count"));
    EXPECT_EQ(p.BaseType("Panel_Name"), btNormal);

    p.AddMaxLength("Panel_Name", 32);
    p.AddMaxLength("PANEL_NAME", 16); // same key: replaces
    p.AddMinValue("Count", 2);
    p.AddBaseType("Panel_Name", btName);
    p.AddHint("Count", "How many");
    EXPECT_EQ(p.MaxLength("panel_name", 0), 16);
    EXPECT_TRUE(p.CheckLength("Panel_Name"));
    EXPECT_TRUE(p.CheckMinMax("Count"));
    EXPECT_EQ(p.MinValue("Count"), 2);
    EXPECT_EQ(p.BaseType("Panel_Name"), btName);
    EXPECT_EQ(p.Hint("count"), "How many");
    EXPECT_EQ(p.Hint("Zone"), "");
}

TEST(PropBaseRegistry, ErrorTextsPerNameAndKind)
{
    TPropTestChild p;
    p.AddErrors("Count", MinVal, "too small");
    p.AddErrors("Count", MaxVal, "too big");
    p.AddErrors("Count", MinVal, "below 2"); // same name and kind: new text
    p.AddErrors("COUNT", Len, "length");
    EXPECT_EQ(p.ErrorStr("count", MinVal), "below 2");
    EXPECT_EQ(p.ErrorStr("Count", MaxVal), "too big");
    EXPECT_EQ(p.ErrorStr("Count", Len), "length");
    EXPECT_EQ(p.ErrorStr("Count", Dup), "");
    EXPECT_EQ(p.ErrorStr("Zone", MinVal), "");
}

TEST(PropBaseRegistry, CaptionsAndValueTexts)
{
    TPropTestChild p;
    EXPECT_EQ(p.DisplayDesc("Zone"), "Zone Mask");
    EXPECT_EQ(p.DisplayDesc("Panel_Name"), "Panel Name");
    EXPECT_EQ(p.DescDisplayList().Count(), 2); // the derived caption was registered
    EXPECT_EQ(p.DisplayDesc("Count"), "Count");
    EXPECT_EQ(p.DescDisplayList().Count(), 2);

    // Without a registered text: blanks for "_", and Value maps the shown text back.
    EXPECT_EQ(p.DisplayValue("Colour", "tcBlue_Sky"), "tcBlue Sky");
    EXPECT_EQ(p.Value("Colour", "tcBlue Sky"), "tcBlue_Sky");
    EXPECT_EQ(p.Value("colour", "tcBlue Sky"), "tcBlue Sky"); // Value compares with case

    p.AddValueDisplayStr("Colour", "tcGreen", "Green/Go");
    p.AddValueDisplayStr("Colour", "TCGREEN", "Green"); // keys ignore case: replaces
    EXPECT_EQ(p.DisplayValue("Colour", "tcGreen"), "Green");
    EXPECT_EQ(p.Value("Colour", "Green"), "tcGreen");
    EXPECT_EQ(p.Value("Colour", "Red"), "Red");
    EXPECT_EQ(p.DisplayValue("Colour", "VM35"), "VM35"); // other editions show it as it is
}

TEST(PropBaseRegistry, DrlEditionShowsItsOwnDeviceNames)
{
    TPropTestChild p;
    p.SetEdition(KAV_DRL);
    EXPECT_EQ(p.DisplayValue("Colour", "VM35"), "VM36");
    EXPECT_EQ(p.DisplayValue("Colour", "VQ32"), "VQ43");
    p.AddValueDisplayStr("Colour", "tcRed", "VQ31"); // a registered text is renamed too
    EXPECT_EQ(p.DisplayValue("Colour", "tcRed"), "VQ44");
    p.SetEdition(KAV_QYX);
    EXPECT_EQ(p.DisplayValue("Colour", "VM35"), "VM35");
    EXPECT_EQ(p.DisplayValue("Colour", "VQ32"), "VQ32");
}

// A panel knows the edition it was made for: its groups, and the objects below them, ask it each
// time they name a value; an edition set on the object itself comes first.
TEST(PropBaseRegistry, EditionOfTheNearestOwnerThatKnowsOne)
{
    struct TDocument : QObject, TEditionOwner
    {
        TChannel Channel = KAV_DRL;
        TChannel Edition() override { return Channel; }
    } document;
    QObject group(&document);
    auto *p = new TPropTestChild(&group);
    EXPECT_EQ(p->DisplayValue("Colour", "VM35"), "VM36");
    document.Channel = KAV_NRV;
    EXPECT_EQ(p->DisplayValue("Colour", "VQ32"), "VQ32");
    p->SetEdition(KAV_DRL);
    EXPECT_EQ(p->DisplayValue("Colour", "VQ32"), "VQ43");
}

// A help file name is the page below the embedded help (the help pane puts its base in front); it
// needs no program object.
TEST(PropBaseRegistry, HelpTopic)
{
    TPropTestChild p;
    EXPECT_EQ(p.HelpFileName("Start Date"), "COMMON/Test_Start_Date.HTM");
}

TEST(PropBaseEnums, HideShowAndHideAll)
{
    TPropTestChild p;
    EXPECT_EQ(p.HideEnum("Colour", "tcGreen"), "Colour|tcGreen");
    EXPECT_EQ(p.HideEnum("Colour", "TCGREEN"), ""); // already hidden
    EXPECT_TRUE(p.IsEnumHidden("Colour", "tcGreen"));
    p.ShowEnum("Colour", "tcGreen");
    EXPECT_FALSE(p.IsEnumHidden("Colour", "tcGreen"));

    // Every value is hidden on every object of the class, whatever one of them hid before.
    TPropTestChild first, second;
    first.HideEnum("Colour", "tcRed");
    first.HideAllEnum("Colour");
    second.HideAllEnum("Colour");
    for (const char *v : {"tcRed", "tcGreen", "tcBlue_Sky"}) {
        EXPECT_TRUE(first.IsEnumHidden("Colour", v)) << v;
        EXPECT_TRUE(second.IsEnumHidden("Colour", v)) << v;
    }
    EXPECT_EQ(first.EnumHiddenList().size(), 3);
    EXPECT_FALSE(second.EnumHiddenList().contains(""));
    second.ShowAllEnum("Colour"); // only the four special device types come back
    EXPECT_TRUE(second.IsEnumHidden("Colour", "tcRed"));
}

// An object of the base test class that names a class of its own: each one enters new keys into the
// cache of whole enumerations.
class TPropRenamedTest final : public TPropTestBase
{
public:
    explicit TPropRenamedTest(const QString &aClassName)
        : fClass(aClassName, &TPropTestBase::StaticPropClass(), {}, typeid(TPropRenamedTest))
    {}
    const TPropClassInfo &PropClass() const override { return fClass; }

private:
    TPropClassInfo fClass;
};

// Objects are made on the start-up thread and on the window thread at once: two threads hiding whole
// enumerations of classes seen for the first time fill the cache together, and each object gets
// every value.
TEST(PropBaseEnums, TwoThreadsFillTheWholeEnumerationCacheTogether)
{
    std::atomic<int> wrong = 0;
    std::latch start(2);
    const auto fill = [&](int thread) {
        start.arrive_and_wait();
        for (int i = 0; i < 2000; ++i) {
            TPropRenamedTest p(QStringLiteral("TPropRenamed%1_%2").arg(thread).arg(i));
            p.HideAllEnum("Colour");
            if (p.EnumHiddenList() != QStringList({"Colour|tcBlue_Sky", "Colour|tcGreen", "Colour|tcRed"}))
                ++wrong;
        }
    };
    std::thread other(fill, 1);
    fill(2);
    other.join();
    EXPECT_EQ(wrong, 0);
}

TEST(PropBaseRegistry, SortedLists)
{
    TPropTestChild p;
    p.Sort("Colour", true);
    EXPECT_TRUE(p.IsSorted("colour"));
    p.Sort("Colour", false);
    EXPECT_FALSE(p.IsSorted("Colour"));
}

TEST(PropBaseClone, CopiesValuesThroughSettersAndTheListsButNotLimitsOrEvents)
{
    TPropTestChild src;
    src.SetPanel_Name("South");
    src.SetColour(tcGreen);
    src.SetPropValue(u"Level", "9");
    src.AddValueDisplayStr("Colour", "tcGreen", "Green");
    src.AddMaxLength("Panel_Name", 12);
    src.Hidden("Delay");
    src.Disable("Count");
    src.HideEnum("Colour", "tcRed");
    src.Sort("Colour", true);
    bool srcUpdate = false;
    src.OnUpdate = [&](TPropBase *, const QString &) { return srcUpdate = true; };

    TPropTestChild dst;
    QStringList reported;
    dst.OnSetProperty = [&](TPropBase *, const QString &n, const QString &v) {
        reported << n + "=" + v;
        return true;
    };
    dst.Clone(&src);

    EXPECT_EQ(dst.GetPanel_Name(), "South");
    EXPECT_EQ(dst.GetColour(), tcGreen);
    EXPECT_EQ(dst.GetLevel(), 9);
    // Every writable property reached the owner; the read-only one was skipped.
    EXPECT_EQ(reported.size(), 8);
    EXPECT_TRUE(reported.contains("MARKET=False"));
    EXPECT_EQ(dst.DisplayValue("Colour", "tcGreen"), "Green");
    EXPECT_EQ(dst.DisplayDesc("Zone"), "Zone Mask");
    EXPECT_TRUE(dst.IsHidden("Delay"));
    EXPECT_FALSE(dst.PropNames().contains("Delay"));
    EXPECT_TRUE(dst.IsDisable("Count"));
    EXPECT_TRUE(dst.IsEnumHidden("Colour", "tcRed"));
    EXPECT_TRUE(dst.IsSorted("Colour"));
    EXPECT_EQ(dst.MaxLength("Panel_Name", 0), 0);
    EXPECT_FALSE(bool(dst.OnUpdate));
}

TEST(PropBaseClone, LongValueTextListsOfACloneAndItsSourceChangeApart)
{
    // Long enough for the look-up index, which a clone shares with its source until one side adds.
    constexpr int kValues = 60;
    TPropTestChild dst, other;
    {
        TPropTestChild src;
        for (int i = 0; i < kValues; ++i)
            src.AddValueDisplayStr("Colour", QStringLiteral("v%1").arg(i), QStringLiteral("Text %1").arg(i));
        dst.Clone(&src);
        other.Clone(&src);
        src.AddValueDisplayStr("Colour", "vSource", "Source only");
        src.AddValueDisplayStr("Colour", "V3", "Source three"); // keys ignore case: replaces
        EXPECT_EQ(src.DisplayValue("Colour", "vSource"), "Source only");
        EXPECT_EQ(src.DisplayValue("Colour", "v3"), "Source three");
        EXPECT_EQ(dst.DisplayValue("Colour", "vSource"), "vSource") << "the source's new text reached its clone";
        EXPECT_EQ(dst.DisplayValue("Colour", "v3"), "Text 3");
    } // the source goes: the clones' look-ups stand on their own texts
    dst.AddValueDisplayStr("Colour", "vClone", "Clone only");
    dst.AddValueDisplayStr("Colour", "v7", "Clone seven");
    for (int i = 0; i < kValues; ++i) {
        if (i != 7) {
            EXPECT_EQ(dst.DisplayValue("Colour", QStringLiteral("V%1").arg(i)), QStringLiteral("Text %1").arg(i));
        }
        EXPECT_EQ(other.DisplayValue("Colour", QStringLiteral("v%1").arg(i)), QStringLiteral("Text %1").arg(i));
    }
    EXPECT_EQ(dst.DisplayValue("Colour", "VCLONE"), "Clone only");
    EXPECT_EQ(dst.DisplayValue("Colour", "v7"), "Clone seven");
    EXPECT_EQ(dst.Value("Colour", "Clone seven"), "v7");
    EXPECT_EQ(other.DisplayValue("Colour", "vClone"), "vClone");
    EXPECT_EQ(dst.ValueDisplayList().Count(), kValues + 1);
    EXPECT_EQ(other.ValueDisplayList().Count(), kValues);
}

TEST(PropBaseClone, FromAClassWithFewerPropertiesStopsSilently)
{
    TPropTestBase src;
    src.SetPanel_Name("West");
    src.Hidden("Count");
    TPropTestChild dst;
    EXPECT_NO_THROW(dst.Clone(&src));
    // The common properties came first; reading "Zone" from src failed and ended the copy.
    EXPECT_EQ(dst.GetPanel_Name(), "West");
    EXPECT_FALSE(dst.IsHidden("Count"));
    EXPECT_NO_THROW(dst.Clone(nullptr));
}

TEST(PropBaseHelpers, WriteTextFileWritesLatin1AndReportsFailure)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("Panel.XML");
    ASSERT_TRUE(WriteTextFile(name, QStringLiteral("<Panel Name=\"Caf\u00e9\"/>")));
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("<Panel Name=\"Caf\xe9\"/>"));
    EXPECT_FALSE(WriteTextFile(dir.filePath("missing/Panel.XML"), "x"));
}

TEST(PropBaseHelpers, AuthorityToStrShortensOnlyTheOperator)
{
    struct Case
    {
        TAuthority value;
        bool shortForm;
        const char *text;
    };
    const Case cases[] = {{auOperator, true, "Operator"},
                          {auOperator, false, "auOperator"},
                          {Administrator, true, "Administrator"},
                          {Visitor, false, "Visitor"}};
    for (const Case &c : cases) {
        QString text;
        AuthorityToStr(c.value, c.shortForm, text);
        EXPECT_EQ(text, c.text);
    }
}

TEST(PropBaseHelpers, StrToPanelTypeRoundTripsAndRaisesOnUnknownNames)
{
    for (int i = 0; i < EnumCount<TPanelType>(); ++i)
        EXPECT_EQ(StrToPanelType(EnumName(TPanelType(i))), TPanelType(i));
    EXPECT_EQ(StrToPanelType("qyxd"), QYXD);
    EXPECT_THROW(StrToPanelType("QYXG"), EQeltError);
    EXPECT_THROW(StrToPanelType(""), EQeltError);
}

} // namespace
