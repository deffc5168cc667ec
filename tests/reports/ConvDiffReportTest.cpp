// The conventional difference reports over panel documents and ".ORG" copies on disk: which rows
// print under which comparison rule, the dialer condition, the pairing of lists, the run that saves
// the pages before the preview, and bad input.
#include "ConvReportFixtures.h"
#include "reports/ReportConvDiff.h"

#include <QFile>

using namespace reporttest;

namespace {

const QString kNone = QStringLiteral("QRBandNoDifferences: There are no differences");

int Count(const QStringList &bands, const QString &line)
{
    return int(std::count(bands.begin(), bands.end(), line));
}

} // namespace

TEST(ConvDiffCompareTest, TrimCaseAndZRules)
{
    struct TCase
    {
        const char *Panel, *Utility;
        bool CaseBlind, ZTolerant, Differs;
    };
    const TCase cases[] = {
        {"1", "Z", false, true, false},
        {" 1 ", "  Z\t", false, true, false}, // utility "Z": tolerated
        {"Z", "1", false, true, true},
        {"1", "z", false, true, true},  // panel "Z", utility "z"
        {"1", "Z", false, false, true}, // not a tolerant section
        {"Yes", "YES", true, false, false},
        {"Yes", "YES", false, false, true},
        {"\xe9", "\xc9", true, false, true}, // only a to z change case
        {" Yes\r\n", "Yes", false, false, false},
        {"", "", false, false, false},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(DiffValuesDiffer(QString::fromLatin1(c.Panel), QString::fromLatin1(c.Utility), c.CaseBlind,
                                   c.ZTolerant),
                  c.Differs)
            << c.Panel << " / " << c.Utility;
}

// Identical documents: every printed section shows its heading and heads, every entry its number or
// name, each closed by "There are no differences" and a rule; nothing differs.
TEST_F(ConvReportTest, IdenticalDocumentsShowEverySectionWithoutDifferences)
{
    struct TCase
    {
        TReportForm Form;
        QByteArray Document;
        int Sections, Entries;
    };
    // KRO with its own dialer: panel, IDC (10), NAC (4), dialer, accounts (2), system events, IDC
    // events, NAC event, restore events; the PLM dialer's sections stay out.
    const QByteArray kro = NewKRO(TKROModel::KROC);
    const QByteArray plm = NewPLM(5);
    for (const TCase &c :
         {TCase{TReportForm::rfDiffConvPanel, kro, 9, 0}, TCase{TReportForm::rfDiffPLMPanel, plm, 9, 0}}) {
        SCOPED_TRACE(int(c.Form));
        const QStringList bands = Diff(c.Form, c.Document, c.Document);
        const QStringList sections = Matching(bands, "QRBandSection:");
        EXPECT_EQ(sections.size(), c.Sections) << bands.join('\n').toStdString();
        EXPECT_TRUE(Matching(bands, "QRBandDifference").isEmpty());
        const int entries = int(Matching(bands, "QRBandEntry").size());
        const int panelLevel = c.Form == TReportForm::rfDiffConvPanel ? 2 : 3; // sections without entries
        EXPECT_EQ(Count(bands, kNone), entries + panelLevel);
        EXPECT_EQ(Count(bands, "QRBandRule: "), entries + panelLevel);
        EXPECT_EQ(sections.first(), "QRBandSection: Panel Configuration |  | Attribute | Panel Data | QELT Data");
        EXPECT_TRUE(
            bands.contains("QRBandSection: IDC Zone Configuration | Zone | Attribute | Panel Data | QELT Data"));
        EXPECT_TRUE(bands.contains("QRBandEntry: 01"));
    }
    // The KRO panel's single NAC event and its restore events show their fixed names.
    const QStringList kroBands = Diff(TReportForm::rfDiffConvPanel, kro, kro);
    EXPECT_TRUE(kroBands.contains("QRBandEntry: Trouble"));
    EXPECT_TRUE(kroBands.contains("QRBandEntry: Restore"));
}

// One changed attribute per case: the rows that print (caption, panel value, utility value).
TEST_F(ConvReportTest, EachSectionComparesByItsOwnRule)
{
    struct TCase
    {
        const char *Name;
        bool KRO;
        const char *XPath;
        const char *Panel, *Utility;
        QStringList Rows;
    };
    const char *kroEvent = "/Panel/Events/System/SystemEvent[1]/@Event_Digit_1";
    const char *plmEvent = "/Panel/Events/System/SystemEvent[1]/@Act_42_Digit_1";
    const TCase cases[] = {
        {"utility Z in an event list", true, kroEvent, "1", "Z", {}},
        {"panel Z in an event list", true, kroEvent, "Z", "1", {"4/2 Event Digit 1 | Z | 1"}},
        {"utility z in an event list", true, kroEvent, "1", "z", {"4/2 Event Digit 1 | 1 | z"}},
        {"utility Z, PLM event list", false, plmEvent, "1", "Z", {}},
        {"utility Z in KRO zones", true, "/Panel/IDCZones/IDCZone[1]/@IDCClass", "A", "Z", {"Class | A | Z"}},
        {"utility Z at KRO panel level", true, "/Panel/@LCDMessage1", "Hello", "Z", {}},
        {"Yes/YES at KRO panel level", true, "/Panel/@DST", "Yes", "YES", {}},
        {"Yes/YES in KRO zones", true, "/Panel/IDCZones/IDCZone[1]/@NAC1", "Yes", "YES", {"NAC 1 | Yes | YES"}},
        {"Yes/YES in KRO accounts",
         true,
         "/Panel/Dialer/Accounts/Account[1]/@EventRestore",
         "Yes",
         "YES",
         {"Event Restore | Yes | YES"}},
        {"Yes/YES at PLM panel level", false, "/Panel/@DST", "Yes", "YES", {"Daylight Saving | Yes | YES"}},
        {"Yes/YES in PLM zones", false, "/Panel/IDCZones/IDCZone[1]/@NAC1", "Yes", "YES", {}},
        {"blanks never differ", true, "/Panel/@LCDMessage2", " Fire Control ", "Fire Control", {}},
        {"account format", true, "/Panel/Dialer/Accounts/Account[2]/@Format", "42", "SIA", {"Format | 4/2 | SIA"}},
        {"NAC 3 on a 10-zone KRO", true, "/Panel/IDCZones/IDCZone[2]/@NAC3", "No", "Yes", {"NAC 3 | No | Yes"}},
        {"Coder3 alone", false, "/Panel/IDCZones/IDCZone[3]/@Coder3", "9", "0", {"Coder | 0  0  9  0 | 0  0  0  0"}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        const QByteArray base = c.KRO ? NewKRO(TKROModel::KROC) : NewPLM(10);
        const QStringList bands = Diff(c.KRO ? TReportForm::rfDiffConvPanel : TReportForm::rfDiffPLMPanel,
                                       With(base, c.XPath, c.Panel), With(base, c.XPath, c.Utility));
        QStringList rows;
        for (const QString &b : Matching(bands, "QRBandDifference: "))
            rows << b.mid(18);
        EXPECT_EQ(rows, c.Rows);
        // A differing entry shows no "There are no differences".
        const int entries = int(Matching(bands, "QRBandEntry").size());
        const int panelLevel = c.KRO ? 2 : 3;
        EXPECT_EQ(Count(bands, kNone), entries + panelLevel - (c.Rows.isEmpty() ? 0 : 1));
    }
}

// On a 5-zone panel NAC 3 and 4 neither print nor count.
TEST_F(ConvReportTest, NAC3And4CountOnlyOnTenZonePanels)
{
    const QByteArray base = With(NewKRO(TKROModel::KROB), "/Panel/IDCZones/IDCZone[2]/@NAC2", "Yes");
    const QByteArray panel = With(NewPLM(5), "/Panel/IDCZones/IDCZone[2]/@NAC3", "No");
    const QStringList plm = Diff(TReportForm::rfDiffPLMPanel, panel, NewPLM(5));
    EXPECT_TRUE(Matching(plm, "QRBandDifference").isEmpty());
    const int at = int(plm.indexOf("QRBandEntry: 02"));
    ASSERT_GE(at, 0);
    EXPECT_EQ(plm.at(at + 1), kNone);
    // KRO 5-zone panels hold no NAC3 at all: a utility side that does still shows nothing.
    const QStringList kro = Diff(TReportForm::rfDiffConvPanel, base,
                                 QByteArray(base).replace("NAC2=\"Yes\"", "NAC2=\"Yes\" NAC3=\"Yes\""));
    EXPECT_TRUE(Matching(kro, "QRBandDifference").isEmpty());
}

// The KRO dialer sections follow the panel side's model, upper-cased but not trimmed.
TEST_F(ConvReportTest, KRODialerSectionsFollowThePanelSidesModel)
{
    const struct
    {
        const char *Model;
        QStringList Headings;
    } cases[] = {
        {"KRODACT",
         {"Panel Configuration", "IDC Zone Configuration", "NAC Zone Configuration", "Dialer Configuration",
          "Dialer Account Configuration", "System Events Configuration", "IDC Events Configuration",
          "NAC Events Configuration", "Restore Events Configuration"}},
        {"plmdact",
         {"Panel Configuration", "IDC Zone Configuration", "NAC Zone Configuration", "PLM Dialer Configuration",
          "Daylight Saving Time", "Dialer Account Configuration", "System Events Configuration",
          "IDC Events Configuration", "NAC Events Configuration"}},
        {"KRODACT ", {"Panel Configuration", "IDC Zone Configuration", "NAC Zone Configuration"}},
        {"X", {"Panel Configuration", "IDC Zone Configuration", "NAC Zone Configuration"}},
    };
    const QByteArray base = NewKRO(TKROModel::KROA);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Model);
        // The utility side's model is not looked at.
        const QStringList bands = Diff(TReportForm::rfDiffConvPanel, With(base, "/Panel/@Dialer_Model", c.Model),
                                       With(base, "/Panel/@Dialer_Model", "PLMDACT"));
        QStringList headings;
        for (const QString &s : Matching(bands, "QRBandSection: "))
            headings << s.mid(15).section(QStringLiteral(" | "), 0, 0);
        EXPECT_EQ(headings, c.Headings);
        // The model row itself is no setting of any section.
        EXPECT_TRUE(Matching(bands, "QRBandDifference").isEmpty());
    }
}

// Lists are paired by position; an entry one side lacks shows with every value it holds.
TEST_F(ConvReportTest, ZonesOnOneSideOnlyShowWithTheirValues)
{
    QByteArray shorter = NewKRO(TKROModel::KROC);
    for (int n = 0; n < 5; ++n)
        shorter = With(shorter, "/Panel/IDCZones/IDCZone[6]", "", true);
    for (const bool panelShort : {false, true}) {
        SCOPED_TRACE(panelShort ? "panel side short" : "utility side short");
        const QStringList bands =
            Diff(TReportForm::rfDiffConvPanel, panelShort ? shorter : NewKRO(TKROModel::KROC),
                 panelShort ? NewKRO(TKROModel::KROC) : shorter);
        for (int zone = 1; zone <= 10; ++zone) {
            const int at =
                int(bands.indexOf(QStringLiteral("QRBandEntry: %1").arg(zone, 2, 10, QLatin1Char('0'))));
            ASSERT_GE(at, 0) << zone;
            if (zone <= 5) {
                EXPECT_EQ(bands.at(at + 1), kNone) << zone;
                continue;
            }
            const QString description = QStringLiteral("IDC Zone %1").arg(zone);
            EXPECT_EQ(bands.at(at + 1), panelShort ? "QRBandDifference: Description |  | " + description
                                                   : "QRBandDifference: Description | " + description + " | ");
        }
        // With only 5 zones on the panel side, NAC 3 and 4 are not compared.
        EXPECT_EQ(Matching(bands, "QRBandDifference: NAC 3").size(), panelShort ? 0 : 5);
    }
}

// A section or entry that closes right above the page footer closes with the footer's rule, not with
// a second rule of its own drawn just above it: the first page of this PLM report ends with an event
// whose closing rule has no room left above the footer.
TEST_F(ConvReportTest, APageEndsWithOneRuleAboveItsNumber)
{
    WritePair(With(NewPLM(5), "/Panel/IDCZones/IDCZone[2]/@Coder3", "4"), NewPLM(5));
    const TReportPages pages = Prepare(TReportForm::rfDiffPLMPanel, QStringLiteral("P1"));
    ASSERT_GE(pages.PageCount(), 2);
    for (int p = 0; p < pages.PageCount(); ++p) {
        SCOPED_TRACE(p + 1);
        const TReportPage &page = pages.Pages[std::size_t(p)];
        const TPrintedBand &footer = page.Bands.back();
        ASSERT_EQ(footer.Name, "QRBandPageFooter");
        // The rules less than a line of text above the footer's own (4 units below its top), or below
        // it: the footer's alone.
        int rules = 0;
        for (const TPageLine &l : page.Lines)
            rules += l.Line.y1() > footer.Top + 4 - TReportFont{}.LineHeight() ? 1 : 0;
        EXPECT_EQ(rules, 1) << pages.Dump().toStdString();
    }
    // The entry the rule closed still ends its section: the next page repeats no event for it.
    const QString page2 = pages.Dump().section(QStringLiteral("--- page 2 ---"), 1);
    EXPECT_FALSE(page2.contains(QStringLiteral("AC Failure"))) << page2.toStdString();
}

// The show steps: the pages saved to the ".QRP" file by a first report, a second previewed; the box
// closes at the last section.
TEST_F(ConvReportTest, DifferenceReportSavesItsPagesThenPreviews)
{
    WritePair(NewPLM(3), With(NewPLM(3), "/Panel/@LCDMessage1", "Old"));
    TReportRequest r;
    r.Form = TReportForm::rfDiffPLMPanel;
    r.FileName = QStringLiteral("P1");
    r.ProjectName = QStringLiteral("Alpha");
    r.PagesFileName = fFiles.GetQuickReportPanelFileName(QStringLiteral("P1"));
    r.WaitBox = true;
    fRegistry.ShowReport(r);
    EXPECT_EQ(fWindows.Events, (QStringList{"box Preparing Report . . .", "close", "preview"}));
    ASSERT_TRUE(QFile::exists(r.PagesFileName));
    EXPECT_GT(QFileInfo(r.PagesFileName).size(), 0);
    ASSERT_EQ(fWindows.Previewed.size(), 1u);
    const QStringList bands = PrintedBands(fWindows.Previewed[0]);
    EXPECT_TRUE(bands.contains("QRBandDifference: Display Line 1 | Y-Series | Old"));
    EXPECT_TRUE(bands.first().startsWith(
        "QRBandTitle: Panel Difference Report | Project : | Alpha | Panel : | P1 | Date : | "))
        << bands.first().toStdString();
}

// A missing or broken document is the engine's error naming the file; no box stays, nothing previews.
TEST_F(ConvReportTest, AnUnreadableSideIsAClearErrorAndNoReport)
{
    const QString org = fFiles.GetOrigPanelFileName(QStringLiteral("P1"));
    const struct
    {
        const char *Name;
        QByteArray Panel;
        bool WriteOrg;
        QString Named;
    } cases[] = {
        {"no .ORG", NewKRO(TKROModel::KROA), false, org},
        {"broken panel", "<Panel Model=\"KROA\"", true, fFiles.GetPanelFileName(QStringLiteral("P1"))},
        {"not a panel", "<Status/>", true, fFiles.GetPanelFileName(QStringLiteral("P1"))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        QFile::remove(org);
        qelttest::WriteWholeFile(fFiles.GetPanelFileName(QStringLiteral("P1")), c.Panel);
        if (c.WriteOrg)
            qelttest::WriteWholeFile(org, NewKRO(TKROModel::KROA));
        fWindows.Events.clear();
        TReportRequest r;
        r.Form = TReportForm::rfDiffConvPanel;
        r.FileName = QStringLiteral("P1");
        r.PagesFileName = fFiles.GetQuickReportPanelFileName(QStringLiteral("P1"));
        r.WaitBox = true;
        try {
            fRegistry.ShowReport(r);
            ADD_FAILURE() << "no error";
        } catch (const EQeltError &e) {
            EXPECT_TRUE(e.Message().contains(QFileInfo(c.Named).fileName())) << e.Message().toStdString();
        }
        EXPECT_FALSE(fWindows.WaitingBoxExists());
        EXPECT_FALSE(fWindows.Events.contains("preview"));
        EXPECT_FALSE(QFile::exists(r.PagesFileName));
    }
}
