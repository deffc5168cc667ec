// The project, user and activity reports, made through the report host from their data files, and
// the transforms they read them through.
#include "ReportFixture.h"
#include "SystemReportFixtures.h"
#include "file_formats/XmlTransform.h"
#include "foundation/QELTGlobalConvert.h"
#include "foundation/XMLTemplatesReportTransforms.h"
#include "reports/ReportProjectForm.h"
#include "support/PrefixedLanguageRun.h"
#include "support/ScriptedPrompt.h"
#include "users/UserComponent.h"

#include <QFileInfo>

using namespace reporttest;

namespace {

// The band names of every page, page headers and footers left out, with their texts.
QStringList Bands(const TReportPages &pages)
{
    // Each entry reads "name: text | text", the form the expected strings below are written in.
    // Names cuts the band name off again at the first colon.
    QStringList out;
    for (const TReportPage &page : pages.Pages)
        for (const TPrintedBand &band : page.Bands)
            if (band.Name != QLatin1String("QRBandPageHeader") && band.Name != QLatin1String("QRBandPageFooter"))
                out << band.Name + QStringLiteral(": ") + page.BandTexts(band).join(QStringLiteral(" | "));
    return out;
}

// Only what stands before the first colon is kept, so colons inside the texts do no harm:
// "QRSubDetailStandAloneSite: Site | B | Start Date: | N/A" gives "QRSubDetailStandAloneSite". A
// band name must therefore hold no colon itself.
QStringList Names(const QStringList &bands)
{
    QStringList names;
    for (const QString &b : bands)
        names << b.section(QLatin1Char(':'), 0, 0);
    return names;
}

// The texts of the first band of that name.
QStringList TextsOf(const TReportPages &pages, const QString &band)
{
    for (const TReportPage &page : pages.Pages)
        for (const TPrintedBand &b : page.Bands)
            if (b.Name == band)
                return page.BandTexts(b);
    // A band that was not printed gives an empty list, so a caller reading it with value() or
    // mid() fails its comparison instead of reading past the end.
    return {};
}

// WaitBox is on for each request, which is why the event lists below begin with the box. Hourglass
// is left for a test to set when it checks the hourglass events.
TReportRequest Request(TReportForm form, const QString &file)
{
    TReportRequest r;
    r.Form = form;
    r.FileName = file;
    r.ProjectName = QStringLiteral("Alpha");
    r.WaitBox = true;
    return r;
}

// Sample comments for the 60-character line width. k130 breaks into 60, 60 and 10 characters, with
// a different letter for each piece so a wrong cut shows. k60 fills one line exactly, the edge
// case that ends with a break.
const QString k130 = QString(60, QLatin1Char('a')) + QString(60, QLatin1Char('b')) + QString(10, QLatin1Char('c'));
const QString k60 = QString(60, QLatin1Char('r'));

// Holds one case of each kind of nesting: a named region with a named site, a nameless region with
// a named site, a nameless region with a nameless site, and a named region with a nameless site.
// The report tests rely on this order and on the panel names P1 to P5, so a change here shifts
// their band indices.
QByteArray ProjectDocument()
{
    // NodeAttributes gives no Version, so it is put in behind the name. The pattern matches once
    // only, because ContactName holds "Contact Alpha" and not "Alpha" alone.
    const QString project =
        NodeAttributes(QStringLiteral("Alpha"), QStringLiteral("N/A"), k130)
            .replace(QStringLiteral("Name=\"Alpha\""), QStringLiteral("Name=\"Alpha\" Version=\"01_00_00\""));
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Project %1 Changes=\"\" "
                                 "RegionCounter=\"4\" SiteCounter=\"4\" PanelCounter=\"6\">")
                      .arg(project);
    // Region "North", site "A" with two panels.
    xml += QStringLiteral("<Region %1><Site %2>%3%4</Site></Region>")
               .arg(NodeAttributes(QStringLiteral("North"), QStringLiteral("45352.5"), k60),
                    NodeAttributes(QStringLiteral("A"), QStringLiteral("garbage"),
                                   QStringLiteral("one&amp;#13;&amp;#10;two")),
                    PanelElement(QStringLiteral("P1"), QStringLiteral("KROA")),
                    PanelElement(QStringLiteral("P2"), QStringLiteral("QYXF")));
    // A site of no region: "B" with one panel.
    xml +=
        QStringLiteral("<Region %1><Site %2>%3</Site></Region>")
            .arg(NodeAttributes(QString(), QStringLiteral("N/A"), QString()),
                 NodeAttributes(QStringLiteral("B"), QStringLiteral("N/A"), QStringLiteral("line&#13;&#10;break")),
                 PanelElement(QStringLiteral("P3"), QStringLiteral("PLMA")));
    // A panel of neither region nor site.
    xml += QStringLiteral("<Region Name=\"\"><Site Name=\"\">%1</Site></Region>")
               .arg(PanelElement(QStringLiteral("P4"), QStringLiteral("KROB")));
    // A panel of region "East" but of no site.
    xml += QStringLiteral("<Region %1><Site Name=\"\">%2</Site></Region>")
               .arg(NodeAttributes(QStringLiteral("East"), QStringLiteral("N/A"), QString()),
                    PanelElement(QStringLiteral("P5"), QStringLiteral("WXLA")));
    // Latin-1 bytes, to agree with the encoding the XML declaration names.
    return (xml + QStringLiteral("</Project>")).toLatin1();
}

class SystemReportsTest : public ReportTest
{
protected:
    // Returns the laid-out pages for a test to look into. Tests that check the window events or an
    // error go through ShowReport instead.
    TReportPages Prepare(TReportForm form, const QString &file)
    {
        return fRegistry.PrepareReport(Request(form, file));
    }
};

} // namespace

// ---- Transforms ----

TEST(ReportTransformsTest, ReadTheirDocumentsWithTheFieldsAndWidthsOfTheReports)
{
    // Loads a transform from its text in memory; "t.xtr" is only the name handed along with it.
    const auto load = [](const QString &xml) { return TXmlTransformation::LoadFromXML(xml.toLatin1(), "t.xtr"); };
    const TXmlTransformation project = load(GetProjectTransformXML());
    EXPECT_EQ(project.DataEncoding(), QStringLiteral("ISO-8859-1"));
    EXPECT_EQ(project.Fields().size(), 19u); // 18 values and the nested regions
    // The name must be one of the given defs, since the index found is used without a check.
    const auto width = [](const TFieldDefList &defs, const char *name) {
        return defs[std::size_t(FieldDefIndex(defs, QString::fromLatin1(name)))].Size;
    };
    EXPECT_EQ(width(project.Fields(), "Comment"), 2000);
    EXPECT_EQ(width(project.Fields(), "RegionCounter"), 5);
    // A nested table is a field whose ChildDefs list its own columns, so each level is reached
    // through the one above: Region, then Site, then Panel. These are references into the loaded
    // transform, which has to outlive them.
    const TFieldDefList &region =
        *project.Fields()[std::size_t(FieldDefIndex(project.Fields(), "Region"))].ChildDefs;
    const TFieldDefList &site = *region[std::size_t(FieldDefIndex(region, "Site"))].ChildDefs;
    const TFieldDefList &panel = *site[std::size_t(FieldDefIndex(site, "Panel"))].ChildDefs;
    EXPECT_EQ(width(region, "EMail"), 50);
    EXPECT_EQ(width(site, "StartDate"), 10);
    EXPECT_EQ(panel.size(), 3u);
    EXPECT_EQ(width(panel, "Status"), 32);

    // Kept as text as well, because the two counts below look at the raw wording: the user fields
    // are listed twice there, and a lookup in one loaded field list could not show what the second
    // listing leaves out.
    const QString userXml = GetUserTransformXML();
    const TXmlTransformation user = load(userXml);
    const TFieldDefList &users = *user.Fields()[std::size_t(FieldDefIndex(user.Fields(), "User"))].ChildDefs;
    EXPECT_EQ(width(users, "UserName"), 200);
    EXPECT_EQ(width(users, "AccountLocked"), 100);
    const TFieldDefList &projs = *users[std::size_t(FieldDefIndex(users, "UserProj"))].ChildDefs;
    EXPECT_EQ(width(projs, "Name"), 5000);
    EXPECT_EQ(userXml.count(QStringLiteral("attrname=\"AccountLocked\"")), 1) << "the second copy leaves it out";
    EXPECT_EQ(userXml.count(QStringLiteral("attrname=\"ChangePassword\"")), 2);

    const TXmlTransformation activity = load(GetActivityTransformXML());
    EXPECT_EQ(width(activity.Fields(), "Action"), 100);
    EXPECT_EQ(width(activity.Fields(), "Date"), 15);

    const TXmlTransformation validation = load(GetKAVProjectValidationTransformXML());
    EXPECT_EQ(validation.DataEncoding(), QString()) << "this one names no encoding";
    EXPECT_EQ(width(validation.Fields(), "Description"), 360);
    // Runs the transform on a small document too: the one Record element has to come out as one
    // row.
    const auto rows = validation.Transform(*TXMLDocument::LoadFromXML(
        "<ProjectValidation><Record ErrorType=\"1\" Description=\"Zone 3 unused\"/></ProjectValidation>",
        "v.VAL"));
    ASSERT_EQ(rows->Rows.size(), 1u);

    const TXmlTransformation walk = load(GetWalkTestTransformXML());
    // The second WalkTest gives only its Time, and must still become a row of its own.
    const auto walks = walk.Transform(*TXMLDocument::LoadFromXML(
        "<WalkTests><WalkTest Time=\"0101120000\" DeviceID=\"012\" EventType=\"A\" EventState=\"1\"/>"
        "<WalkTest Time=\"0101120100\"/></WalkTests>",
        "w.WAT"));
    ASSERT_EQ(walks->Rows.size(), 2u);
    // The device number is read as text, so its leading zero stays.
    EXPECT_EQ(TRecordView(walk.Fields(), &walks->Rows[0]).AsString("DeviceID"), QStringLiteral("012"));
    EXPECT_EQ(width(walk.Fields(), "Time"), 10);
    EXPECT_EQ(width(walk.Fields(), "EventState"), 1);
}

// ---- Project report ----

TEST(ProjectReportTest, CommentLinesBreakAtTheirMarksOrEveryNCharacters)
{
    // Without marks a break follows every full run of Width characters, even the last: 130 at 60
    // gives 60, 60 and 10 with no break at the end, 41 at 40 gives 40 and 1, but 40 at 40 ends in
    // a break. One mark anywhere turns the width rule off, so the 130 characters after "one" stay
    // on one line.
    const struct
    {
        QString Comment;
        int Width;
        QString Expected;
    } cases[] = {
        {k130, 60, QString(60, 'a') + "\n" + QString(60, 'b') + "\n" + QString(10, 'c')},
        {k60, 60, k60 + "\n"}, // exactly N ends with a break
        {QString(40, 's'), 40, QString(40, 's') + "\n"},
        {QString(41, 's'), 40, QString(40, 's') + "\ns"},
        {"one&#13;&#10;" + k130, 60, "one\n" + k130}, // a marked comment breaks only at its marks
        {"two\r\nlines", 40, "two\nlines"},           // as the document's own line breaks
        {"", 60, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ProjectCommentLines(c.Comment, c.Width), c.Expected) << c.Comment.toStdString();
}

// A node with an empty name prints no band of its own, and what it holds moves to the stand-alone
// or region-panel bands. The parts follow the document's order, so region "East" comes after the
// stand-alone site and panel.
TEST_F(SystemReportsTest, ProjectReportFollowsTheRegionSiteAndStandAloneRules)
{
    qelttest::WriteWholeFile(Path("Project.XML"), ProjectDocument());
    const TReportPages pages = Prepare(TReportForm::rfProject, Path("Project.XML"));
    EXPECT_EQ(pages.Orientation, TReportOrientation::roPortrait);
    const QStringList bands = Bands(pages);
    // The names are checked first because the lines below pick bands by index: 0 to 5 are the
    // project and region "North", 6 to 8 site "B", 9 and 10 the lone panel P4, and 11 to 13 region
    // "East".
    EXPECT_EQ(Names(bands),
              QStringList({"QRSubDetailProject", "QRSubDetailRegion", "QRSubDetailSite", "QRSubDetailPanelTitle",
                           "QRSubDetailPanel", "QRSubDetailPanel", "QRSubDetailStandAloneSite",
                           "QRSubDetailStandAloneSitePanelTitle", "QRSubDetailStandAloneSitePanel",
                           "QRSubDetailStandAlonePanelTitle", "QRSubDetailStandAlonePanel", "QRSubDetailRegion",
                           "QRSubDetailRegionPanelTitle", "QRSubDetailRegionPanel"}))
        << bands.join('\n').toStdString();
    EXPECT_EQ(bands[3], QStringLiteral("QRSubDetailPanelTitle: Panel Name | Panel Type"));
    EXPECT_EQ(bands[4], QStringLiteral("QRSubDetailPanel: P1 | KROA"));
    EXPECT_EQ(bands[5], QStringLiteral("QRSubDetailPanel: P2 | QYXF"));
    EXPECT_TRUE(bands[6].startsWith(QStringLiteral("QRSubDetailStandAloneSite: Site | B | Start Date: | N/A")));
    EXPECT_EQ(bands[8], QStringLiteral("QRSubDetailStandAloneSitePanel: P3 | PLMA"));
    EXPECT_EQ(bands[10], QStringLiteral("QRSubDetailStandAlonePanel: P4 | KROB"));
    EXPECT_EQ(bands[13], QStringLiteral("QRSubDetailRegionPanel: P5 | WXLA"));
    // The panel's Status is among the fields the transform reads, yet it must not reach the paper.
    EXPECT_FALSE(pages.Dump().contains(QStringLiteral("StatusNotPrinted")));

    // Page headers and footers on every page.
    for (int p = 0; p < pages.PageCount(); ++p) {
        const TReportPage &page = pages.Pages[std::size_t(p)];
        // Relies on the header being the first band of a page and the footer the last.
        EXPECT_EQ(page.BandTexts(page.Bands.front()).value(0), QStringLiteral("Project Report"));
        EXPECT_EQ(page.BandTexts(page.Bands.front()).value(1), QStringLiteral("Date:"));
        // The whole footer is compared; p counts from 0 and the printed number from 1.
        EXPECT_EQ(page.BandTexts(page.Bands.back()), QStringList({"Page:", QString::number(p + 1)}));
    }
}

TEST_F(SystemReportsTest, ProjectReportPrintsDatesAndCommentsByTheirRules)
{
    qelttest::WriteWholeFile(Path("Project.XML"), ProjectDocument());
    const TReportPages pages = Prepare(TReportForm::rfProject, Path("Project.XML"));
    const QStringList project = TextsOf(pages, QStringLiteral("QRSubDetailProject"));
    EXPECT_EQ(project.mid(0, 6),
              QStringList({"Project: ", "Alpha", "Version:", "01_00_00", "Start Date:", "N/A"}));
    // Taken from the caption to the end of the band, so an extra line after the comment would fail
    // as well.
    EXPECT_EQ(project.mid(project.indexOf("Comment:")),
              QStringList({"Comment:", QString(60, 'a'), QString(60, 'b'), QString(10, 'c')}));

    // The first band of that name is region "North", since the nameless regions print none and
    // "East" comes last.
    const QStringList region = TextsOf(pages, QStringLiteral("QRSubDetailRegion"));
    // The document gives 45352.5. Day 45352, counted from 30 December 1899, is 1 March 2024, and
    // the half day is not printed.
    EXPECT_EQ(region.value(3), LocalShortDateText(QDate(2024, 3, 1))) << "a day number as a local short date";
    // k60 is exactly 60 characters, so ProjectCommentLines ends it with a break, which prints as
    // an empty last line.
    EXPECT_EQ(region.mid(region.indexOf("Comment:")), QStringList({"Comment:", k60, ""}));

    const QStringList site = TextsOf(pages, QStringLiteral("QRSubDetailSite"));
    // The start date "garbage" is neither "N/A" nor a day number; the report prints this text in
    // its place and goes on.
    EXPECT_EQ(site.value(3), QStringLiteral("Conversion Error"));
    // The ampersands of this comment are escaped in the document, so the marks survive the XML
    // parser as plain text and break the line in the report.
    EXPECT_EQ(site.mid(site.indexOf("Comment:")), QStringList({"Comment:", "one", "two"}));
    // Here the XML parser itself turns the references into a real carriage return and line feed,
    // which must break the line just as the written marks do.
    const QStringList b = TextsOf(pages, QStringLiteral("QRSubDetailStandAloneSite"));
    EXPECT_EQ(b.mid(b.indexOf("Comment:")), QStringList({"Comment:", "line", "break"}));
}

// The document also leaves out most attributes, such as the comments and the panel's status, so
// their absence must not stop the report.
TEST_F(SystemReportsTest, AProjectWithOnlyAStandAlonePanelPrintsItUnderTheProject)
{
    qelttest::WriteWholeFile(Path("Project.XML"),
                             "<Project Name=\"Solo\" Version=\"01_00_00\" StartDate=\"N/A\"><Region Name=\"\">"
                             "<Site Name=\"\"><Panel Name=\"P9\" PanelType=\"KROC\"/></Site></Region></Project>");
    const QStringList bands = Bands(Prepare(TReportForm::rfProject, Path("Project.XML")));
    EXPECT_EQ(Names(bands), QStringList({"QRSubDetailProject", "QRSubDetailStandAlonePanelTitle",
                                         "QRSubDetailStandAlonePanel"}));
    EXPECT_EQ(bands.value(2), QStringLiteral("QRSubDetailStandAlonePanel: P9 | KROC"));
}

TEST_F(SystemReportsTest, AnUnreadableProjectFileIsAnErrorNamingIt)
{
    // The element is never closed, so the document cannot be parsed.
    qelttest::WriteWholeFile(Path("Project.XML"), "<Project Name=\"Broken\"");
    try {
        fRegistry.ShowReport(Request(TReportForm::rfProject, Path("Project.XML")));
        FAIL() << "no error";
    } catch (const EQeltError &e) {
        EXPECT_TRUE(e.Message().contains(Path("Project.XML"))) << e.Message().toStdString();
    }
    // The waiting box was already open when the read failed, and must be closed although the error
    // leaves ShowReport.
    EXPECT_EQ(fWindows.Events, QStringList({"box Preparing Report . . .", "close"}));
    EXPECT_TRUE(fWindows.Previewed.empty());
}

// ---- User report ----

namespace {

// The values follow the order of TUserSpec's fields; Password and ResetPassword keep their
// sentinel defaults. The two users differ in each printed choice: password change, authority
// spelling, lock and projects.
std::vector<TUserSpec> TwoUsers()
{
    return {
        {"1",
         "admin",
         "Smith",
         "Ann",
         "555-0100",
         "ann@example.com",
         "No",
         "Administrator",
         "No",
         {"Alpha", "Beta"}},
        {"2", "op", "Jones", "Bob", "555-0200", "bob@example.com", "Yes", "auOPERATOR", "Yes", {}},
    };
}

} // namespace

TEST_F(SystemReportsTest, UserReportShowsEachUserDecipheredInTheFixedOrder)
{
    // While this object lives, translated texts come out with "fr:" in front, so the expected
    // lists tell translated captions and words from plain data such as names and addresses.
    TPrefixedLanguageRun french;
    WriteUsers(Path("Users.XML"), TwoUsers());
    const TReportPages pages = Prepare(TReportForm::rfUser, Path("Users.XML"));
    const QStringList bands = Bands(pages);
    // Two bands for each user, the user's own and the line of projects; asserted because the bands
    // are then read by index.
    ASSERT_EQ(bands.size(), 4) << bands.join('\n').toStdString();
    const auto fr = [](const char *t) { return QStringLiteral("fr:") + QLatin1String(t); };
    // Stored values are reworded, not only deciphered: AccountLocked "No" prints as "Unlocked",
    // while ChangePassword "No" stays "No".
    EXPECT_EQ(bands[0],
              QStringList({"QRSubDetailUser: " + fr("User ID"), "1", fr("User Name:"), "admin", fr("Last Name"),
                           "Smith", fr("First Name"), "Ann", fr("Phone"), "555-0100", fr("E Mail"),
                           "ann@example.com", fr("Change Password"), fr("No"), fr("Type"), fr("Administrator"),
                           fr("Account Status"), fr("Unlocked"), fr("Assigned Project(s)")})
                  .join(" | "));
    // The text itself starts with a blank, hence two after the colon that Bands adds.
    EXPECT_EQ(bands[1], QStringLiteral("QRSubDetailProject:  Alpha, Beta"));
    // The stored "auOPERATOR" prints as "Operator", and AccountLocked "Yes" as "Locked".
    EXPECT_TRUE(bands[2].contains(fr("Yes") + " | " + fr("Type") + " | " + fr("Operator") + " | "
                                  + fr("Account Status") + " | " + fr("Locked")))
        << bands[2].toStdString();
    EXPECT_EQ(bands[3], QStringLiteral("QRSubDetailProject:  ")) << "no projects: one blank";
    // Both password fields of each user hold a text with SENTINEL in it, so one search over all
    // pages shows that neither is printed.
    EXPECT_FALSE(pages.Dump().contains(QStringLiteral("SENTINEL")));
    EXPECT_EQ(pages.Pages[0].BandTexts(pages.Pages[0].Bands[0]).mid(0, 5),
              QStringList({fr("User Report"), fr("Date:"),
                           LocalShortDateText(FixedNow().date()) + " " + LocalLongTimeText(FixedNow().time()),
                           fr("Page:"), "1"}));
}

TEST_F(SystemReportsTest, UserReportNeverWritesTheUsersFile)
{
    WriteUsers(Path("Users.XML"), TwoUsers());
    ASSERT_TRUE(QFile::setPermissions(Path("Users.XML"), QFile::ReadOwner)) << "read-only: any write would fail";
    const QByteArray before = qelttest::ReadWholeFile(Path("Users.XML"));
    const QDateTime modified = QFileInfo(Path("Users.XML")).lastModified();

    fRegistry.ShowReport(Request(TReportForm::rfUser, Path("Users.XML")));
    ASSERT_EQ(fWindows.Previewed.size(), 1u);

    // Through the users store's document provider as well.
    TScriptedPrompt prompt;
    TUsers store(fFiles, prompt);
    // Must succeed, or the second report would not be reading through an open store.
    ASSERT_TRUE(store.OpenUser(Path("Users.XML"))) << store.Error().toStdString();
    fRegistry.Context().Users = &store;
    const TReportPages pages = Prepare(TReportForm::rfUser, Path("Users.XML"));
    // The context holds a bare pointer to the local store, so it is cleared before the store goes
    // out of scope.
    fRegistry.Context().Users = nullptr;
    // Shows that the report made through the store held real deciphered rows, so the unchanged
    // file below means something.
    EXPECT_TRUE(pages.Dump().contains(QStringLiteral("Jones")));

    EXPECT_EQ(qelttest::ReadWholeFile(Path("Users.XML")), before);
    EXPECT_EQ(QFileInfo(Path("Users.XML")).lastModified(), modified);
    // The pattern would also catch a backup or temporary copy left beside the file under a longer
    // name.
    EXPECT_EQ(QDir(fDir.path()).entryList({"Users.XML*"}, QDir::Files), QStringList({"Users.XML"}));
}

TEST_F(SystemReportsTest, AnUndecipherableUsersFileGivesAnErrorAndNoReport)
{
    qelttest::WriteWholeFile(Path("Users.XML"), "U2FsdGVkX19vdGhlcmluc3RhbGxhdGlvbg==\r\n");
    // Kept to show that a failed read does not rewrite the file either.
    const QByteArray before = qelttest::ReadWholeFile(Path("Users.XML"));
    try {
        fRegistry.ShowReport(Request(TReportForm::rfUser, Path("Users.XML")));
        FAIL() << "no error";
    } catch (const EQeltError &e) {
        EXPECT_TRUE(e.Message().contains(Path("Users.XML"))) << e.Message().toStdString();
    }
    EXPECT_TRUE(fWindows.Previewed.empty());
    EXPECT_EQ(fWindows.Events.last(), QStringLiteral("close"));
    EXPECT_EQ(qelttest::ReadWholeFile(Path("Users.XML")), before);
}

// ---- Activity report ----

TEST_F(SystemReportsTest, ActivityReportListsTheLogNewestFirstWithCaptionsOnThePageOneTitle)
{
    // 60 entries are more than one landscape page holds, which the checks on the second page need.
    qelttest::WriteWholeFile(Path("Activity.XML"), ActivityLog(60));
    const TReportPages pages = Prepare(TReportForm::rfActivity, Path("Activity.XML"));
    EXPECT_EQ(pages.Orientation, TReportOrientation::roLandscape);
    ASSERT_GE(pages.PageCount(), 2);
    const QString dump = pages.Dump();
    EXPECT_EQ(dump.count(QStringLiteral("QRBandTitle:")), 1);
    EXPECT_TRUE(pages.Pages[0].Bands[0].Name == QLatin1String("QRBandTitle"));
    const QStringList title = pages.Pages[0].BandTexts(pages.Pages[0].Bands[0]);
    // The first three texts of the title band come before the column captions and are skipped.
    EXPECT_EQ(title.mid(3), QStringList({"Date", "Time", "User Name", "Activity"}));
    EXPECT_EQ(pages.Pages[1].Bands[0].Name, QStringLiteral("QRBandDetail")) << "no captions on page 2";

    // Rows are gathered over all pages with "* " before the shaded ones, so the alternation is
    // checked by the row's place in the whole log: even indices are shaded, odd ones are not.
    QStringList rows;
    for (const TReportPage &page : pages.Pages)
        for (const TPrintedBand &b : page.Bands)
            if (b.Name == QLatin1String("QRBandDetail"))
                rows << (b.Shaded ? "* " : "  ") + page.BandTexts(b).join(" | ");
    ASSERT_EQ(rows.size(), 60);
    // Minutes are n % 60, so entry 60 is stamped 09:00 and entry 59 is stamped 09:59. Entry 60
    // still comes first, which shows that the file's order is kept and the rows are not sorted by
    // time.
    EXPECT_EQ(rows[0], QStringLiteral("* 03/01/2024 | 09:00:00 | user 60 | Action 60"));
    EXPECT_EQ(rows[1], QStringLiteral("  03/01/2024 | 09:59:00 | user 59 | Action 59"));
    EXPECT_EQ(rows[59], QStringLiteral("  03/01/2024 | 09:01:00 | user 1 | Action 1"));
    EXPECT_TRUE(pages.Pages.back().Bands.back().Name == QLatin1String("QRBandPageFooter"));
}

TEST_F(SystemReportsTest, ActivityColumnSits225UnitsRightOfTheUserNameCaption)
{
    qelttest::WriteWholeFile(Path("Activity.XML"), ActivityLog(3));
    const TReportPages pages = Prepare(TReportForm::rfActivity, Path("Activity.XML"));
    const TReportPage &page = pages.Pages[0];
    // Finds the first text on the page that matches exactly. The pointer leads into the page's own
    // list, so it holds only as long as pages does.
    const auto text = [&](const QString &t) -> const TPageText * {
        for (const TPageText &x : page.Texts)
            if (x.Text == t)
                return &x;
        return nullptr;
    };
    const TPageText *userName = text(QStringLiteral("User Name"));
    const TPageText *activity = text(QStringLiteral("Activity"));
    const TPageText *action = text(QStringLiteral("Action 3"));
    // Asserted because all three pointers are followed below.
    ASSERT_TRUE(userName && activity && action);
    // The caption is as wide as its text in the bold font, so the Activity column's place depends
    // on measured text: 225 units are added to that right edge.
    TReportFont bold;
    bold.Bold = true;
    EXPECT_NEAR(userName->Rect.width(), bold.TextWidth("User Name"), 0.01);
    EXPECT_NEAR(activity->Rect.left(), userName->Rect.right() + 225, 0.01);
    // The rows' action text has to line up with its caption.
    EXPECT_NEAR(action->Rect.left(), activity->Rect.left(), 0.01);
}

TEST_F(SystemReportsTest, ATransformDeletedWhileRunningFailsWithTheEnginesError)
{
    qelttest::WriteWholeFile(Path("Activity.XML"), ActivityLog(3));
    // Has to succeed, or the report would find its transform and the test would prove nothing. The
    // file is needed when the report is made, not only at start-up.
    ASSERT_TRUE(QFile::remove(fFiles.ActivityTransformFile()));
    try {
        fRegistry.ShowReport(Request(TReportForm::rfActivity, Path("Activity.XML")));
        FAIL() << "no error";
    } catch (const EQeltError &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Activity.xtr"))) << e.Message().toStdString();
    }
    EXPECT_EQ(fWindows.Events, QStringList({"box Preparing Report . . .", "close"}));
}

// ---- The host's steps ----

TEST_F(SystemReportsTest, ShowingAReportRunsTheStepsInOrder)
{
    qelttest::WriteWholeFile(Path("Activity.XML"), ActivityLog(3));
    TReportRequest request = Request(TReportForm::rfActivity, Path("Activity.XML"));
    request.Hourglass = true;
    fRegistry.ShowReport(request);
    // The box closes when the report starts, before the hourglass goes and the preview opens.
    EXPECT_EQ(fWindows.Events,
              QStringList({"box Preparing Report . . .", "hourglass on", "close", "hourglass off", "preview"}));
    ASSERT_EQ(fWindows.Previewed.size(), 1u);
    EXPECT_EQ(fWindows.Previewed[0].Title, QStringLiteral("Activity Report"));
    EXPECT_FALSE(fWindows.WaitingBoxExists());
}

TEST_F(SystemReportsTest, AnUnregisteredFormIsAClearErrorAndLeavesNoBox)
{
    // A form number no family registers (each family registers its forms as they come).
    const TReportForm unregistered = TReportForm(int(TReportForm::rfActivity) + 1);
    // No file of this name is written by the test: the error has to come from the missing form,
    // whose number it names.
    TReportRequest request = Request(unregistered, Path("P1.HST"));
    request.Hourglass = true;
    try {
        fRegistry.ShowReport(request);
        FAIL() << "no error";
    } catch (const EQeltError &e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("No report is registered for the report form %1").arg(int(unregistered)));
    }
    // The report never starts here, so nothing closes the box early: the hourglass goes first and
    // the box after it, the other way round from a report that is shown.
    EXPECT_EQ(fWindows.Events,
              QStringList({"box Preparing Report . . .", "hourglass on", "hourglass off", "close"}));
    EXPECT_FALSE(fRegistry.IsRegistered(unregistered));
    // A registered form beside it, so that an IsRegistered that denies everything would fail too.
    EXPECT_TRUE(fRegistry.IsRegistered(TReportForm::rfUser));
}
