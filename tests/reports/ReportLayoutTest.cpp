// The layout pass over a small two-level report: which bands print, in which order, with which texts,
// shading, translation, page breaks and the start event.
#include "reports/BandReport.h"
#include "reports/ReportDataSets.h"
#include "reports/ReportLayout.h"
#include "support/PrefixedLanguageRun.h"
#include "TwoLevelReport.h"

#include <gtest/gtest.h>

using namespace reporttest;

TEST(ReportLayoutTest, TwoLevelDumpGolden)
{
    TTwoLevel report(kZeroOneThree);
    const TReportPages pages = report.Layout();
    // Masters with 0, 1 and 3 items: the captions print for each, shading runs across the groups
    // (first row and every second one), "_" prints as a blank.
    EXPECT_EQ(pages.Dump(), QStringLiteral("--- page 1 ---\n"
                                           "Head: Items | 1\n"
                                           "Master: A\n"
                                           "Captions: Name | Kind\n"
                                           "Master: B\n"
                                           "Captions: Name | Kind\n"
                                           "Rows*: b1 | Fire\n"
                                           "Master: C\n"
                                           "Captions: Name | Kind\n"
                                           "Rows: c1 | Pre Alarm\n"
                                           "Rows*: c2 | Smoke Head\n"
                                           "Rows: c3 | Trouble\n"
                                           "Foot: Page: | 1\n"));
    // The shaded rows carry their fill across the body; the others none.
    const TReportPage &page = pages.Pages.front();
    ASSERT_EQ(page.Fills.size(), 2u);
    EXPECT_EQ(page.Fills[0].Color, QColor(0xEF, 0xEF, 0xEF));
    EXPECT_DOUBLE_EQ(page.Fills[0].Rect.width(), report.Def.BodyWidth());
    EXPECT_DOUBLE_EQ(page.Fills[0].Rect.left(), report.Def.Margin);
}

TEST(ReportLayoutTest, PrintTimeTranslationReplacesUnderscoresThenTranslates)
{
    TPrefixedLanguageRun french;
    TTwoLevel report(kZeroOneThree);
    const QString dump = report.Layout().Dump();
    EXPECT_TRUE(dump.contains(QStringLiteral("c1 | fr:Pre Alarm"))) << dump.toStdString();
    EXPECT_TRUE(dump.contains(QStringLiteral("c2 | Smoke Head"))) << "an unknown text comes back unchanged";
    EXPECT_FALSE(dump.contains(QStringLiteral("fr:b1"))) << "plain fields are not translated";
    EXPECT_EQ(OnTranslate(QStringLiteral("Pre_Alarm")), QStringLiteral("fr:Pre Alarm"));
}

TEST(ReportLayoutTest, NoRowsStillPrintsHeadersAndCaptions)
{
    TTwoLevel report(TGroups{{"Empty", {}}});
    EXPECT_EQ(report.Layout().Dump(), QStringLiteral("--- page 1 ---\nHead: Items | 1\nMaster: Empty\n"
                                                     "Captions: Name | Kind\nFoot: Page: | 1\n"));
    TTwoLevel none(TGroups{});
    EXPECT_EQ(none.Layout().Dump(), QStringLiteral("--- page 1 ---\nHead: Items | 1\nFoot: Page: | 1\n"));
}

TEST(ReportLayoutTest, PagesBreakBetweenBandsWithHeadersFootersAndNumbers)
{
    TTwoLevel report(ManyItems(120));
    const TReportPages pages = report.Layout();
    ASSERT_EQ(pages.PageCount(), 3);
    int rows = 0;
    for (int p = 0; p < pages.PageCount(); ++p) {
        const TReportPage &page = pages.Pages[std::size_t(p)];
        const QString number = QString::number(p + 1);
        EXPECT_EQ(page.Bands.front().Name, QStringLiteral("Head"));
        EXPECT_EQ(page.BandTexts(page.Bands.front()), QStringList({"Items", number}));
        EXPECT_EQ(page.Bands.back().Name, QStringLiteral("Foot"));
        EXPECT_EQ(page.BandTexts(page.Bands.back()), QStringList({"Page:", number}));
        // Every text lies between the margins, and the body stays above the footer.
        const double footerTop = pages.PageSize.height() - report.Def.Margin - 24;
        for (const TPrintedBand &band : page.Bands) {
            if (band.Name == QLatin1String("Rows"))
                ++rows;
            for (int t = band.FirstText; t < band.FirstText + band.TextCount; ++t) {
                const QRectF &r = page.Texts[std::size_t(t)].Rect;
                EXPECT_GE(r.top(), report.Def.Margin);
                if (band.Name != QLatin1String("Foot")) {
                    EXPECT_LE(r.bottom(), footerTop + 0.01) << band.Name.toStdString() << " on page " << p + 1;
                }
            }
        }
    }
    EXPECT_EQ(rows, 120);
    // The rows' captions (their header) repeat at the top of each page the rows go on to.
    EXPECT_EQ(pages.Dump().count(QStringLiteral("Captions:")), 3);
    for (int p = 1; p < pages.PageCount(); ++p) {
        EXPECT_EQ(pages.Pages[std::size_t(p)].Bands[1].Name, QStringLiteral("Captions"));
        EXPECT_EQ(pages.Pages[std::size_t(p)].Bands[2].Name, QStringLiteral("Rows"));
    }
}

// A heading (here the group's band, which heads its items, and the items' captions) goes to the next
// page with the first band it heads when that band does not fit under it; what ends a section
// repeats nothing.
TEST(ReportLayoutTest, AHeadingGoesToTheNextPageWithTheBandItHeads)
{
    // Page 1 holds 906 units below its header: group A's 46 items leave 40, room for B's band and
    // captions (38) but not for its first item as well.
    TGroups groups = ManyItems(46);
    groups[0].first = QStringLiteral("A");
    groups.push_back({QStringLiteral("B"), {{"b1", "Fire"}, {"b2", "Fire"}}});
    TTwoLevel report(groups);
    const TReportPages pages = report.Layout();
    ASSERT_EQ(pages.PageCount(), 2);
    const std::vector<TPrintedBand> &first = pages.Pages[0].Bands;
    EXPECT_EQ(first[first.size() - 2].Name, QStringLiteral("Rows")) << pages.Dump().toStdString();
    EXPECT_EQ(pages.Pages[1].BandTexts(pages.Pages[1].Bands[1]), QStringList({"B"})) << pages.Dump().toStdString();
    EXPECT_EQ(pages.Pages[1].Bands[2].Name, QStringLiteral("Captions"));
    EXPECT_EQ(pages.Dump().count(QStringLiteral("Captions:")), 2) << "A's captions are not repeated for B";
    // Where the band stands: right below the page header, and the page header's height above it.
    EXPECT_DOUBLE_EQ(pages.Pages[1].Bands[1].Top, report.Def.Margin + 30);
    EXPECT_DOUBLE_EQ(pages.Pages[1].Bands[1].Height, 20);
}

// A heading over a band taller than a page stays where it stands when the band's first line fits
// below it (the band is cut there), and goes to the next page with the band when it does not.
TEST(ReportLayoutTest, AHeadingOverABandTallerThanAPageKeepsItsFirstLine)
{
    QString memo;
    for (int i = 1; i <= 80; ++i)
        memo += QStringLiteral("line %1\n").arg(i);
    for (const int before : {40, 46}) { // 148 or 40 units left on page 1
        SCOPED_TRACE(before);
        TGroups groups = ManyItems(before);
        groups.push_back({QStringLiteral("B"), {{"tall", "Fire"}}});
        TTwoLevel report(groups);
        report.Def.FindBand(QStringLiteral("Rows"))
            ->Elements.front()
            .Printed([memo](TReportPrintContext &, QString &v) {
                if (v == QLatin1String("tall"))
                    v = memo;
            });
        const TReportPages pages = report.Layout();
        ASSERT_GE(pages.PageCount(), 3);
        const bool stays = before == 40;
        const QString page1 = pages.Dump().split(QStringLiteral("--- page 2 ---")).front();
        EXPECT_EQ(page1.contains(QStringLiteral("Master: B")), stays) << pages.Dump().toStdString();
        EXPECT_EQ(page1.contains(QStringLiteral("line 1 |")), stays);
        // Every band lies above the footer.
        for (const TReportPage &page : pages.Pages)
            for (const TPrintedBand &band : page.Bands)
                if (band.Name != QLatin1String("Foot")) {
                    EXPECT_LE(band.Top + band.Height, pages.PageSize.height() - report.Def.Margin - 24 + 0.01)
                        << band.Name.toStdString();
                }
    }
}

TEST(ReportLayoutTest, ABandStaysWithItsChildBand)
{
    // Rows of 18 with a child of 12: after 28 of them page 1 has 28 units left, room for a row but
    // not for its child.
    TTwoLevel report(ManyItems(40));
    TReportBand &more = report.Def.AddBand(TBandKind::bkChild, QStringLiteral("More"), 12);
    more.Master = QStringLiteral("Rows");
    more.Label(20, 0, QStringLiteral("more"));
    const TReportPages pages = report.Layout();
    ASSERT_EQ(pages.PageCount(), 2);
    for (const TReportPage &page : pages.Pages)
        for (std::size_t b = 0; b < page.Bands.size(); ++b)
            if (page.Bands[b].Name == QLatin1String("Rows")) {
                EXPECT_EQ(page.Bands[b + 1].Name, QStringLiteral("More")) << pages.Dump().toStdString();
            }
    EXPECT_EQ(pages.Dump().count(QStringLiteral("Rows")), 40);
}

// A continued band prints in the place of the header it names, and a data band's continued band at
// the top of a page its row's sub-details go on to, the enclosing one first.
TEST(ReportLayoutTest, ContinuedBandsStandForTheSectionThatGoesOn)
{
    TTwoLevel report(ManyItems(120));
    TReportBand &heads = report.Def.AddBand(TBandKind::bkContinued, QStringLiteral("CaptionsGoOn"), 18);
    heads.Master = QStringLiteral("Captions");
    heads.Label(20, 1, QStringLiteral("Name (continued)"));
    TReportBand &group = report.Def.AddBand(TBandKind::bkContinued, QStringLiteral("MasterGoesOn"), 20);
    group.Master = QStringLiteral("Master");
    group.Field(0, 2, QStringLiteral("Name")).Printed([](TReportPrintContext &, QString &v) {
        v += " (continued)";
    });
    const TReportPages pages = report.Layout();
    ASSERT_EQ(pages.PageCount(), 3);
    const QString dump = pages.Dump();
    EXPECT_EQ(dump.count(QStringLiteral("Captions:")), 1);
    for (int p = 1; p < 3; ++p) {
        const TReportPage &page = pages.Pages[std::size_t(p)];
        EXPECT_EQ(page.BandTexts(page.Bands[1]), QStringList({"Only (continued)"})) << dump.toStdString();
        EXPECT_EQ(page.BandTexts(page.Bands[2]), QStringList({"Name (continued)"}));
        EXPECT_EQ(page.Bands[3].Name, QStringLiteral("Rows"));
    }
    EXPECT_FALSE(pages.Pages[0].BandTexts(pages.Pages[0].Bands[1]).join("").contains("continued"));
}

TEST(ReportLayoutTest, ColumnHeadersRepeatAndTitleOnlyOnTheFirstPage)
{
    TTwoLevel report(ManyItems(120));
    TReportBand &title = report.Def.AddBand(TBandKind::bkTitle, QStringLiteral("Title"), 20);
    title.Label(0, 0, QStringLiteral("Only once"));
    TReportBand &columns = report.Def.AddBand(TBandKind::bkColumnHeader, QStringLiteral("Columns"), 20);
    columns.Label(0, 0, QStringLiteral("Column"));
    const TReportPages pages = report.Layout();
    ASSERT_GE(pages.PageCount(), 3);
    const QString dump = pages.Dump();
    EXPECT_EQ(dump.count(QStringLiteral("Title: Only once")), 1);
    EXPECT_EQ(dump.count(QStringLiteral("Columns: Column")), pages.PageCount());
    EXPECT_EQ(pages.Pages[0].Bands[1].Name, QStringLiteral("Title"));
    EXPECT_EQ(pages.Pages[0].Bands[2].Name, QStringLiteral("Columns"));
    EXPECT_EQ(pages.Pages[1].Bands[1].Name, QStringLiteral("Columns"));
}

TEST(ReportLayoutTest, BeforePrintSuppressesABandButNotItsSubDetailsChildBandsFollowTheirBand)
{
    TTwoLevel report(kZeroOneThree);
    report.Def.FindBand(QStringLiteral("Master"))->BeforePrint = [](TReportPrintContext &c) {
        return c.DataSet(QStringLiteral("Group")).AsString(QStringLiteral("Name")) != QLatin1String("C");
    };
    TReportBand &more = report.Def.AddBand(TBandKind::bkChild, QStringLiteral("More"), 10);
    more.Master = QStringLiteral("Master");
    more.Field(0, 0, QStringLiteral("Name")).Printed([](TReportPrintContext &, QString &v) { v = "after " + v; });
    const QString dump = report.Layout().Dump();
    EXPECT_FALSE(dump.contains(QStringLiteral("Master: C")));
    EXPECT_FALSE(dump.contains(QStringLiteral("More: after C")));
    EXPECT_TRUE(dump.contains(QStringLiteral("Master: B\nMore: after B\nCaptions")));
    EXPECT_TRUE(dump.contains(QStringLiteral("Rows: c3 | Trouble"))) << "C's rows print under the suppressed band";
}

TEST(ReportLayoutTest, GroupBandsFollowTheKey)
{
    TTwoLevel report(TGroups{{"G", {{"a1", "Fire"}, {"a2", "Fire"}, {"b1", "Trouble"}}}});
    TReportBand &group = report.Def.AddBand(TBandKind::bkGroupHeader, QStringLiteral("Group"), 14);
    group.Master = QStringLiteral("Rows");
    group.GroupKey = [](TReportPrintContext &c) {
        return c.DataSet(QStringLiteral("Item")).AsString(QStringLiteral("Kind"));
    };
    group.Field(0, 0, QStringLiteral("Kind"), QStringLiteral("Item"));
    TReportBand &closing = report.Def.AddBand(TBandKind::bkGroupFooter, QStringLiteral("EndGroup"), 14);
    closing.Master = QStringLiteral("Group");
    closing.Label(0, 0, QStringLiteral("end"));
    const QString dump = report.Layout().Dump();
    EXPECT_TRUE(dump.contains(QStringLiteral("Group: Fire\nRows*: a1 | Fire\nRows: a2 | Fire\nEndGroup: end\n"
                                             "Group: Trouble\nRows*: b1 | Trouble\nEndGroup: end\nFoot")))
        << dump.toStdString();
}

// A closing rule right above a footer that opens with a rule of its own leaves the page to that rule
// (one rule, not two a few units apart); one a line of text or more above it, or above a footer
// without a rule, is drawn. The band keeps its place either way.
TEST(ReportLayoutTest, AClosingRuleRightAboveTheFootersRuleIsLeftToIt)
{
    const struct
    {
        int Rows;
        bool FooterRule;
        int Lines; // on page 1
    } cases[] = {
        {47, true, 2},  // the closing rule 22 units above the footer's: both
        {48, true, 1},  // 4 units above it, over the margin: the footer's alone
        {48, false, 1}, // no rule in the footer: the closing rule, over the margin
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Rows << " rows, footer rule " << c.FooterRule);
        TTwoLevel report(ManyItems(c.Rows));
        // Page 1 holds the rows' captions at 116 and the rows below, 18 each, above the footer at 984.
        TReportBand &closing = report.Def.AddBand(TBandKind::bkFooter, QStringLiteral("Closing"), 8);
        closing.Master = QStringLiteral("Rows");
        closing.Line(0, 4, report.Def.BodyWidth(), 4);
        if (c.FooterRule)
            report.Def.FindBand(QStringLiteral("Foot"))->Line(0, 2, report.Def.BodyWidth(), 2);
        const TReportPages pages = report.Layout();
        ASSERT_EQ(pages.PageCount(), 1) << pages.Dump().toStdString();
        EXPECT_EQ(pages.Pages[0].Lines.size(), std::size_t(c.Lines));
        const TPrintedBand &band = pages.Pages[0].Bands[pages.Pages[0].Bands.size() - 2];
        EXPECT_EQ(band.Name, QStringLiteral("Closing"));
        EXPECT_DOUBLE_EQ(band.Top, 116 + 18.0 * c.Rows);
    }
}

TEST(ReportLayoutTest, ABandTallerThanAPageIsCutBetweenLines)
{
    TTwoLevel report(TGroups{{"Long", {}}});
    QString memo;
    for (int i = 1; i <= 100; ++i)
        memo += QStringLiteral("line %1\n").arg(i);
    report.Def.FindBand(QStringLiteral("Master"))
        ->Elements.front()
        .Printed([memo](TReportPrintContext &, QString &v) { v = memo; });
    const TReportPages pages = report.Layout();
    ASSERT_GE(pages.PageCount(), 2);
    QStringList printed;
    for (const TReportPage &page : pages.Pages)
        for (const TPrintedBand &band : page.Bands)
            if (band.Name == QLatin1String("Master"))
                printed << page.BandTexts(band);
    EXPECT_EQ(printed.size(), 101); // every line once, in order, and the empty one after the last break
    EXPECT_EQ(printed.value(0), QStringLiteral("line 1"));
    EXPECT_EQ(printed.value(99), QStringLiteral("line 100"));
}

TEST(ReportLayoutTest, StartEventFiresWhereTheDefinitionSays)
{
    const struct
    {
        TStartReport At;
        int Expected;
    } cases[] = {{TStartReport::srRunStart, 1}, {TStartReport::srEveryPage, 3}, {TStartReport::srBand, 1}};
    for (const auto &c : cases) {
        TTwoLevel report(ManyItems(120));
        report.Def.StartReport = c.At;
        report.Def.StartBand = QStringLiteral("Rows");
        int fired = 0;
        report.Layout([&] { ++fired; });
        EXPECT_EQ(fired, c.Expected) << int(c.At);
    }
}

TEST(ReportLayoutTest, NeverPrintedFieldsAreEmptiedAtEveryLevelWhenLoaded)
{
    TTwoLevel report(kZeroOneThree);
    TClientDataSet &groups = report.Data.Get(QStringLiteral("Group"));
    TClientDataSet &items = report.Data.Get(QStringLiteral("Item"));
    for (groups.First(); !groups.Eof(); groups.Next()) {
        EXPECT_TRUE(groups.IsNull(QStringLiteral("Password")));
        for (items.First(); !items.Eof(); items.Next())
            EXPECT_TRUE(items.IsNull(QStringLiteral("AccessCode")));
    }
    EXPECT_EQ(NeverPrintedFields().size(), 8);
}

TEST(ReportLayoutTest, AnUnknownDataSetOrFieldIsAClearError)
{
    TTwoLevel report(kZeroOneThree);
    report.Def.FindBand(QStringLiteral("Rows"))->Field(300, 0, QStringLiteral("Colour"));
    try {
        report.Layout();
        FAIL() << "no error";
    } catch (const EQeltError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Field 'Colour' not found"));
    }
    TTwoLevel other(kZeroOneThree);
    other.Def.FindBand(QStringLiteral("Rows"))->DataSet = QStringLiteral("Nothing");
    EXPECT_THROW(other.Layout(), EQeltError);
}
