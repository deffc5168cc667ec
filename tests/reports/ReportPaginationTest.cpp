// Page breaks of every registered report, each over data that makes it run to three pages or more,
// read from its printed pages (the band dump with each band's place on its page) against its band
// definition:
//   - no heading (a header, a group header, a data band over sub-details, a band marked to keep with
//     the next) is the last band of a page;
//   - a page that a data band's rows go on to repeats that band's header (or prints its continued
//     header) before them, and a page that a row's sub-details go on to prints the row's continuation
//     where the definition has one;
//   - no page but the last is less than a quarter full unless what starts the next page (a heading
//     with the band it heads) would not have fitted below its last band, or a band starts a new page
//     by its own rule;
//   - every band repeated at the top of a page for a section that goes on says "(continued)";
//   - in a report whose rows are worked out in code, a page that goes on with a row whose key is on
//     the page before (a row indented from where its headings begin: a device's second event, a
//     zone's next setting) repeats that key at its top;
//   - no page after the first starts with a closing rule (a band of lines only);
//   - no page shows a rule of its body less than a line of text above a rule of its page footer (a
//     doubled rule at its foot).
#include "KAVReportFixtures.h"
#include "SystemReportFixtures.h"
#include "panels/KAVPanelModels.h"
#include "reports/BandReport.h"
#include "reports/ReportExport.h"

#include <QFile>
#include <QFileInfo>

#include <functional>
#include <limits>
#include <map>
#include <set>

using namespace reporttest;

namespace {

constexpr double kEpsilon = 0.01;

// What the checks read of a report's definition.
class TBandTree
{
public:
    explicit TBandTree(const TReportDefinition &aDef) : fDef(aDef)
    {
        for (const TReportBand &b : aDef.Bands)
            if (b.Kind == TBandKind::bkSubDetail)
                fMasters.insert(b.Master);
        for (const TReportBand &b : aDef.Bands) {
            if (b.Kind != TBandKind::bkDetail)
                continue;
            ++fFlatRows;
            for (const TReportElement &e : b.Elements)
                if (e.Kind != TElementKind::ekLine && e.Kind != TElementKind::ekShape)
                    fFlatLeft = std::min(fFlatLeft, e.Rect.left());
        }
    }
    const TReportBand &Band(const QString &name) const
    {
        const TReportBand *b = fDef.FindBand(name);
        EXPECT_TRUE(b) << "a printed band the definition lacks: " << name.toStdString();
        return b ? *b : fDef.Bands.front();
    }
    // Printed at the top or the foot of a page whatever its content.
    bool PageLevel(const QString &name) const
    {
        switch (Band(name).Kind) {
        case TBandKind::bkPageHeader:
        case TBandKind::bkTitle:
        case TBandKind::bkColumnHeader:
        case TBandKind::bkPageFooter:
        case TBandKind::bkContinued: return true;
        default: return false;
        }
    }
    bool Heading(const QString &name) const
    {
        const TReportBand &b = Band(name);
        return b.KeepWithNext || b.Kind == TBandKind::bkHeader || b.Kind == TBandKind::bkGroupHeader
               || ((b.Kind == TBandKind::bkSubDetail || b.Kind == TBandKind::bkDetail)
                   && fMasters.contains(b.Name));
    }
    bool IsChild(const QString &name) const { return Band(name).Kind == TBandKind::bkChild; }
    // The data bands with headers, each with its headers and their continued bands.
    std::map<QString, QStringList> HeaderedBands() const
    {
        std::map<QString, QStringList> out;
        for (const TReportBand &h : fDef.Bands)
            if (h.Kind == TBandKind::bkHeader) {
                out[h.Master] << h.Name;
                for (const TReportBand &c : fDef.Bands)
                    if (c.Kind == TBandKind::bkContinued && c.Master == h.Name)
                        out[h.Master] << c.Name;
            }
        return out;
    }
    // The data bands with a continuation of their rows, each with it.
    std::map<QString, QString> ContinuedRows() const
    {
        std::map<QString, QString> out;
        for (const TReportBand &c : fDef.Bands)
            if (c.Kind == TBandKind::bkContinued && Band(c.Master).Kind != TBandKind::bkHeader)
                out[c.Master] = c.Name;
        return out;
    }
    // Whether name is printed for the rows of data band (the band itself or what its rows hold),
    // strictly below it when strict.
    bool InRows(const QString &name, const QString &data, bool strict) const
    {
        if (name == data)
            return !strict;
        const TReportBand *b = fDef.FindBand(name);
        if (!b || b->Kind == TBandKind::bkContinued)
            return false;
        if ((b->Kind == TBandKind::bkHeader || b->Kind == TBandKind::bkFooter) && b->Master == data)
            return false;
        for (int depth = 0; b && depth < 64; ++depth) {
            if (b->Master == data)
                return true;
            if (b->Master.isEmpty())
                return false;
            b = fDef.FindBand(b->Master);
        }
        return false;
    }
    bool ForcesNewPage(const QString &name) const { return Band(name).ForceNewPage; }
    // In a report whose rows are worked out in code (detail bands of several kinds over one data set):
    // whether a printed band is such a row, and where the leftmost of those rows begins (a heading or
    // an entry's key) in layout units from the margin.
    bool FlatRow(const QString &name) const { return fFlatRows > 1 && Band(name).Kind == TBandKind::bkDetail; }
    double FlatLeft() const { return fFlatLeft; }

private:
    const TReportDefinition &fDef;
    std::set<QString> fMasters;
    int fFlatRows = 0;
    double fFlatLeft = std::numeric_limits<double>::max();
};

// Where the texts of a printed band begin on the page (blank ones count as not there).
double LeftmostText(const TReportPage &page, const TPrintedBand &band)
{
    double left = std::numeric_limits<double>::max();
    for (int i = band.FirstText; i < band.FirstText + band.TextCount; ++i)
        if (!page.Texts[std::size_t(i)].Text.trimmed().isEmpty())
            left = std::min(left, page.Texts[std::size_t(i)].Rect.left());
    return left;
}

struct TPrinted
{
    int Page;
    const TPrintedBand *Band;
};

// The faults of the pages against the three rules, one line each.
QStringList PaginationFaults(const TReportPages &pages, const TBandTree &tree)
{
    QStringList faults;
    const int last = pages.PageCount() - 1;
    const auto name = [](const TPrintedBand &b) { return b.Name; };
    const auto nothing = [](const TPrintedBand &b) { return b.TextCount == 0 && b.Height <= kEpsilon; };

    // Per page: the body's bands (neither page level nor empty), where the body starts and ends.
    std::vector<std::vector<const TPrintedBand *>> body(pages.Pages.size());
    std::vector<double> bodyTop(pages.Pages.size()), footerTop(pages.Pages.size());
    for (std::size_t p = 0; p < pages.Pages.size(); ++p) {
        const TReportPage &page = pages.Pages[p];
        bodyTop[p] = pages.Margin;
        footerTop[p] = pages.PageSize.height() - pages.Margin;
        for (const TPrintedBand &b : page.Bands) {
            const TBandKind kind = tree.Band(b.Name).Kind;
            if (kind == TBandKind::bkPageFooter)
                footerTop[p] = std::min(footerTop[p], b.Top);
            else if (tree.PageLevel(b.Name) && kind != TBandKind::bkContinued && body[p].empty())
                bodyTop[p] = b.Top + b.Height;
            else if (!tree.PageLevel(b.Name) && !nothing(b))
                body[p].push_back(&b);
        }
    }

    // 2. The sections that go on: walk the bands in print order, keeping the open ones.
    const std::map<QString, QStringList> headered = tree.HeaderedBands();
    const std::map<QString, QString> continuedRows = tree.ContinuedRows();
    std::set<QString> openTables, openRows;
    // The first band of a page that is not page level and not a repeat of an open section's header.
    std::vector<const TPrintedBand *> firstNew(pages.Pages.size(), nullptr);
    for (std::size_t p = 0; p < pages.Pages.size(); ++p) {
        const TReportPage &page = pages.Pages[p];
        bool top = p > 0;
        std::set<QString> repeated; // the headers and continuations at this page's top
        for (const TPrintedBand &b : page.Bands) {
            if (nothing(b))
                continue;
            const TBandKind kind = tree.Band(b.Name).Kind;
            if (tree.PageLevel(b.Name) && kind != TBandKind::bkContinued)
                continue;
            const bool repeat =
                kind == TBandKind::bkContinued
                || (top && kind == TBandKind::bkHeader && openTables.contains(tree.Band(b.Name).Master));
            if (repeat) {
                repeated.insert(b.Name);
                if (!page.BandTexts(b).join(' ').contains(QStringLiteral("(continued)")))
                    faults << QStringLiteral("page %1: %2 is repeated without \"(continued)\"")
                                  .arg(p + 1)
                                  .arg(b.Name);
                continue;
            }
            if (top) {
                top = false;
                firstNew[p] = &b;
                if (b.TextCount == 0)
                    faults << QStringLiteral("page %1 starts with the rule %2").arg(p + 1).arg(b.Name);
                else if (repeated.empty() && tree.FlatRow(b.Name)
                         && LeftmostText(page, b) > pages.Margin + tree.FlatLeft() + 1)
                    faults << QStringLiteral("page %1 starts with a row whose key is on the page before (%2: %3)")
                                  .arg(p + 1)
                                  .arg(b.Name, page.BandTexts(b).join(QStringLiteral(" | ")));
                for (const QString &data : openTables)
                    if (tree.InRows(b.Name, data, false)) {
                        const QStringList &heads = headered.at(data);
                        if (std::none_of(heads.begin(), heads.end(),
                                         [&](const QString &h) { return repeated.contains(h); }))
                            faults << QStringLiteral(
                                          "page %1: the rows of %2 go on without their header (%3 first)")
                                          .arg(p + 1)
                                          .arg(data, b.Name);
                    }
                for (const QString &data : openRows)
                    if (tree.InRows(b.Name, data, true) && !repeated.contains(continuedRows.at(data)))
                        faults << QStringLiteral("page %1: %2 goes on without %3 (%4 first)")
                                      .arg(p + 1)
                                      .arg(data, continuedRows.at(data), b.Name);
            }
            // What this band opens and closes.
            for (auto it = openTables.begin(); it != openTables.end();)
                it = tree.InRows(b.Name, *it, false) ? std::next(it) : openTables.erase(it);
            for (auto it = openRows.begin(); it != openRows.end();)
                it = tree.InRows(b.Name, *it, false) ? std::next(it) : openRows.erase(it);
            if (kind == TBandKind::bkHeader && headered.contains(tree.Band(b.Name).Master))
                openTables.insert(tree.Band(b.Name).Master);
            if (continuedRows.contains(b.Name))
                openRows.insert(b.Name);
        }
    }

    // 4. One rule at a page's foot: the footer's.
    for (std::size_t p = 0; p < pages.Pages.size(); ++p) {
        const TReportPage &page = pages.Pages[p];
        double footerRule = std::numeric_limits<double>::max();
        for (const TPageLine &l : page.Lines)
            if (l.Line.y1() == l.Line.y2() && l.Line.y1() >= footerTop[p] - kEpsilon)
                footerRule = std::min(footerRule, l.Line.y1());
        for (const TPageLine &l : page.Lines)
            if (l.Line.y1() == l.Line.y2() && l.Line.y1() < footerTop[p] - kEpsilon
                && footerRule - l.Line.y1() < TReportFont{}.LineHeight())
                faults << QStringLiteral("page %1: a rule %2 units above the page footer's")
                              .arg(p + 1)
                              .arg(footerRule - l.Line.y1());
    }

    for (int p = 0; p < last; ++p) {
        const std::vector<const TPrintedBand *> &bands = body[std::size_t(p)];
        if (bands.empty()) {
            faults << QStringLiteral("page %1 holds no band of its own").arg(p + 1);
            continue;
        }
        // 1. No heading at a page's foot.
        if (tree.Heading(bands.back()->Name))
            faults << QStringLiteral("page %1 ends with the heading %2").arg(p + 1).arg(name(*bands.back()));

        // 3. A quarter full, unless the next page's first unit would not have fitted.
        const double lastBottom = bands.back()->Top + bands.back()->Height;
        const double room = footerTop[std::size_t(p)] - lastBottom;
        const double fill = lastBottom - bodyTop[std::size_t(p)];
        const double capacity = footerTop[std::size_t(p)] - bodyTop[std::size_t(p)];
        if (fill >= capacity / 4)
            continue;
        const TPrintedBand *next = firstNew[std::size_t(p + 1)];
        if (!next || tree.ForcesNewPage(next->Name))
            continue;
        const TReportPage &nextPage = pages.Pages[std::size_t(p + 1)];
        double unit = 0;
        bool more = true;
        for (std::size_t i = std::size_t(next - nextPage.Bands.data()); i < nextPage.Bands.size() && more; ++i) {
            const TPrintedBand &b = nextPage.Bands[i];
            if (tree.PageLevel(b.Name))
                break;
            unit += b.Height;
            const bool childFollows = i + 1 < nextPage.Bands.size() && tree.IsChild(nextPage.Bands[i + 1].Name);
            more = tree.Heading(b.Name) || nothing(b) || childFollows;
        }
        if (unit <= room + kEpsilon)
            faults << QStringLiteral("page %1 is %2% full, and %3 (%4 high) would have fitted its %5 left")
                          .arg(p + 1)
                          .arg(int(100 * fill / capacity))
                          .arg(next->Name)
                          .arg(unit)
                          .arg(room);
    }
    return faults;
}

QString Places(const TReportPages &pages)
{
    QStringList out;
    for (std::size_t p = 0; p < pages.Pages.size(); ++p) {
        out << QStringLiteral("--- page %1 ---").arg(p + 1);
        for (const TPrintedBand &b : pages.Pages[p].Bands)
            out << QStringLiteral("%1 @%2 +%3").arg(b.Name).arg(b.Top).arg(b.Height);
    }
    return out.join('\n');
}

class ReportPaginationTest : public KAVReportTest
{
protected:
    QString Folder() const { return QFileInfo(PanelFile()).path() + QLatin1Char('/'); }

    // Writes a file of the project folder; its name.
    QString Write(const QString &name, const QByteArray &content)
    {
        const QString file = Folder() + name;
        qelttest::WriteWholeFile(file, content);
        return file;
    }

    // An addressable panel "P1" on four loops with detectors and modules in eight zones and three
    // correlations, and a user key over them, saved.
    std::unique_ptr<TKAVPanel> FullPanel(int detectors, int modules)
    {
        auto panel = NewPanel(WXLC, 4);
        QString error;
        EXPECT_TRUE(fWorld->AddDevices(*panel, 4, detectors, modules, error)) << error.toStdString();
        for (int loop = 1; loop <= 4; ++loop) {
            for (int d = 1; d <= detectors; ++d) {
                Set(*panel, Detector(loop, d) + "/@Zone", QString::number(1ULL << ((loop + d) % 8)));
                Set(*panel, Detector(loop, d) + "/@CorrelationIN1", QString::number(1 + (d % 3)));
            }
            for (int m = 0; m < modules; ++m)
                Set(*panel, Module(loop, 201 + m) + "/@CorrelationOUT", "3");
        }
        Set(*panel, "/KAVPanel/UserKeys/UserKey[1]/@CorrelationGroups", "7");
        EXPECT_TRUE(panel->SavePanel()) << panel->GetLastError().toStdString();
        return panel;
    }

    // Every attribute below the root changed: a document that differs from xml everywhere.
    static QByteArray Changed(const QByteArray &xml)
    {
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_buffer(xml.constData(), size_t(xml.size())));
        struct : pugi::xml_tree_walker
        {
            bool for_each(pugi::xml_node &node) override
            {
                for (pugi::xml_attribute a : node.attributes())
                    if (QLatin1String(a.name()) != QLatin1String("Number")
                        && QLatin1String(a.name()) != QLatin1String("Name"))
                        a.set_value((std::string(a.value()) + "9").c_str());
                return true;
            }
        } walker;
        doc.document_element().traverse(walker);
        std::ostringstream out;
        doc.save(out, "", pugi::format_raw, pugi::encoding_latin1);
        return QByteArray::fromStdString(out.str());
    }

    // A data file of count records, each the attributes the row gives for its number.
    static QByteArray Records(const char *root, int count, const std::function<QString(int)> &row)
    {
        QString xml = QStringLiteral("<%1>").arg(QLatin1String(root));
        for (int i = 1; i <= count; ++i)
            xml += QStringLiteral("<Record %1/>").arg(row(i));
        return (xml + QStringLiteral("</%1>").arg(QLatin1String(root))).toLatin1();
    }
};

} // namespace

TEST_F(ReportPaginationTest, EveryReportBreaksItsPagesLikeAPrintedReport)
{
    std::unique_ptr<TKAVPanel> panel;
    std::unique_ptr<TKAVPanel> actual;
    const auto kavPanel = [&](TReportRequest &r, int detectors, int modules) {
        panel = FullPanel(detectors, modules);
        r.FileName = PanelFile();
        r.Panel = panel.get();
    };
    const auto dataFile = [&](TReportRequest &r, const QString &name, const QByteArray &content) {
        panel = FullPanel(4, 2);
        r.Panel = panel.get();
        r.FileName = Write(name, content);
    };
    const auto historyRow = [](int i) {
        return QStringLiteral("Date=\"03/%1/2024\" Time=\"09:30:%2\" Message=\"Event number %3 of a long day\" "
                              "Status=\"Alarm\" State=\"Active\" Loop=\"%4\" Address=\"%5\"")
            .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
            .arg(i % 60, 2, 10, QLatin1Char('0'))
            .arg(i)
            .arg(1 + i % 4)
            .arg(i % 159 + 1);
    };
    const auto convPanel = [](bool kro) {
        return kro ? With(NewKRO(TKROModel::KROC), "/Panel/@Dialer_Model", "KRODACT") : NewPLM(10);
    };

    const struct
    {
        TReportForm Form;
        const char *Name;
        std::function<void(TReportRequest &)> Make;
    } cases[] = {
        {TReportForm::rfProject, "project",
         [&](TReportRequest &r) {
             QString xml = "<Project " + NodeAttributes("Alpha", "45000", "The project") + " Version=\"1\">";
             for (int region = 1; region <= 4; ++region) {
                 xml += "<Region " + NodeAttributes(QStringLiteral("Region %1").arg(region), "45000", "") + ">";
                 for (int site = 1; site <= 3; ++site) {
                     xml += "<Site "
                            + NodeAttributes(QStringLiteral("Site %1.%2").arg(region).arg(site), "45000", "")
                            + ">";
                     for (int p = 1; p <= 2 + 4 * (site % 2); ++p)
                         xml +=
                             PanelElement(QStringLiteral("Panel %1.%2.%3").arg(region).arg(site).arg(p), "KROA");
                     xml += "</Site>";
                 }
                 xml += "</Region>";
             }
             r.FileName = Write("Project.XML", (xml + "</Project>").toLatin1());
         }},
        {TReportForm::rfUser, "users",
         [&](TReportRequest &r) {
             std::vector<TUserSpec> users;
             for (int u = 1; u <= 16; ++u)
                 users.push_back({QString::number(u),
                                  QStringLiteral("user%1").arg(u),
                                  "Smith",
                                  "Ann",
                                  "555-0100",
                                  "a@example.com",
                                  "No",
                                  "Operator",
                                  "No",
                                  {"Alpha", "Beta", "Gamma"}});
             r.FileName = Folder() + "Users.XML";
             WriteUsers(r.FileName, users);
         }},
        {TReportForm::rfActivity, "activity",
         [&](TReportRequest &r) { r.FileName = Write("Activity.XML", ActivityLog(160)); }},
        {TReportForm::rfConvHistory, "conventional history",
         [&](TReportRequest &r) {
             QByteArray xml = "<EventHistories>";
             for (int i = 1; i <= 150; ++i)
                 xml += QStringLiteral("<EventHistory Date=\"03/%1/2024\" Time=\"09:30\" State=\"Activation\" "
                                       "Code=\"AC_Fail\" ID=\"%2\" Success=\"Account 1\" Delivery=\"Both\"/>")
                            .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                            .arg(i % 99)
                            .toLatin1();
             r.FileName = Write("P1.HST", xml + "</EventHistories>");
         }},
        {TReportForm::rfConvPanel, "conventional panel",
         [&](TReportRequest &r) { r.FileName = Write("K1.XML", convPanel(true)); }},
        {TReportForm::rfPLMPanel, "PLM panel",
         [&](TReportRequest &r) { r.FileName = Write("L1.XML", convPanel(false)); }},
        {TReportForm::rfPanelStatus, "panel status",
         [&](TReportRequest &r) {
             QByteArray xml =
                 qelttest::ReadWholeFile(qelttest::SourceDir() + "/tests/fixtures/builtin/DefaultStatus.XML");
             QByteArray zones;
             for (int i = 1; i <= 90; ++i)
                 zones += QStringLiteral(
                              "<StatusIDC Number=\"%1\" IDCName=\"IDC Zone %1\" Disabled=\"No\" Trouble=\"No\" "
                              "WaterFlow=\"No\" Supervisory=\"No\" Monitor=\"No\" Alarm=\"yes\" "
                              "ServiceDetector=\"No\" />")
                              .arg(i)
                              .toLatin1();
             const qsizetype from = xml.indexOf("<StatusIDCs>") + 12;
             xml.replace(from, xml.indexOf("</StatusIDCs>") - from, zones);
             r.FileName = Write("P1.STA", xml);
             r.NumNAC = 4;
             r.NumIDC = 90;
         }},
        {TReportForm::rfDiffConvPanel, "conventional difference",
         [&](TReportRequest &r) {
             Write("D1.XML", convPanel(true));
             Write("D1.ORG", Changed(convPanel(true)));
             r.FileName = "D1";
         }},
        {TReportForm::rfDiffPLMPanel, "PLM difference",
         [&](TReportRequest &r) {
             Write("D2.XML", convPanel(false));
             Write("D2.ORG", Changed(convPanel(false)));
             r.FileName = "D2";
         }},
        {TReportForm::rfKAVPanel, "configuration", [&](TReportRequest &r) { kavPanel(r, 12, 6); }},
        {TReportForm::rfKAVDialer, "dialer",
         [&](TReportRequest &r) {
             kavPanel(r, 12, 6);
             // Two telco accounts and three IP accounts report.
             for (int account = 1; account <= 2; ++account)
                 Set(*panel,
                     QStringLiteral("/KAVPanel/Dialer/Accounts/Account[@Number='0%1']/@AccountCode").arg(account),
                     "1234");
             for (int ip = 1; ip <= 3; ++ip) {
                 Set(*panel, QStringLiteral("/KAVPanel/IPSettings/IPSetting[%1]/IPDialer/@ReceiverType").arg(ip),
                     "Active");
                 Set(*panel, QStringLiteral("/KAVPanel/IPSettings/IPSetting[%1]/IPAccount/@Number").arg(ip),
                     "4321");
             }
             ASSERT_TRUE(panel->SavePanel());
         }},
        {TReportForm::rfKAVREL, "releasing",
         [&](TReportRequest &r) {
             panel = NewPanel(WXLC, 4);
             for (int loop = 1; loop <= 3; ++loop)
                 for (int module = 0; module < 2; ++module)
                     for (int k = 0; k < 6; ++k) {
                         const int address = 20 + 6 * module + k;
                         ASSERT_TRUE(panel->AddDevice(loop, address, KOVA_REL, true, k + 1));
                         Set(*panel, Module(loop, address) + "/@StartAddress", QString::number(20 + 6 * module));
                         Set(*panel, Module(loop, address) + "/@DeviceType",
                             k % 2 ? "Supervised_Output" : "Monitor");
                         Set(*panel, Module(loop, address) + "/@CorrelationOUT", "FF");
                     }
             ASSERT_TRUE(panel->SavePanel());
             r.FileName = PanelFile();
             r.Panel = panel.get();
         }},
        {TReportForm::rfKAVDiff, "addressable difference",
         [&](TReportRequest &r) {
             panel = NewPanel(WXLC, 4);
             ASSERT_TRUE(panel->SavePanel());
             const QString act = fWorld->Files().GetActualPanelFileName(QStringLiteral("P1"));
             QFile::remove(act);
             ASSERT_TRUE(QFile::copy(PanelFile(), act));
             actual = MakeKAVPanel(WXLC, fWorld->Deps());
             ASSERT_TRUE(actual->OpenPanel(act));
             actual->Initialize();
             QString error;
             ASSERT_TRUE(fWorld->AddDevices(*panel, 4, 10, 5, error)) << error.toStdString();
             ASSERT_TRUE(panel->SavePanel());
             ASSERT_TRUE(actual->SavePanel());
             fRegistry->Context().DiffReportActualPanel = actual.get();
             fRegistry->Context().DiffReportConfiguredPanel = panel.get();
             r.FileName = "P1";
         }},
        {TReportForm::rfKAVProjectValidation, "project validation",
         [&](TReportRequest &r) {
             panel = FullPanel(2, 1);
             r.Panel = panel.get();
             Write(QFileInfo(fWorld->Files().GetKAVProjectValidationFileName(panel->Panel_Name())).fileName(),
                   Records("ProjectValidation", 150, [](int i) {
                       return QStringLiteral(
                                  "ErrorType=\"1\" Description=\"Zone %1 has no device that reports to it\"")
                           .arg(i);
                   }));
         }},
        {TReportForm::rfKAVHistory, "history",
         [&](TReportRequest &r) { dataFile(r, "P1.HST", Records("History", 150, historyRow)); }},
        {TReportForm::rfKAVWalkTest, "walk test",
         [&](TReportRequest &r) { dataFile(r, "P1.WAT", Records("History", 150, historyRow)); }},
        {TReportForm::rfKAVDeviceStatus, "device status",
         [&](TReportRequest &r) {
             dataFile(r, "P1.ADS", Records("Status", 150, [](int i) {
                          return QStringLiteral("Loop=\"%1\" Address=\"%2\" State=\"Alarm\" Message=\"Device %2\"")
                              .arg(1 + i % 4)
                              .arg(i);
                      }));
         }},
        {TReportForm::rfKAVSensitivity, "sensitivity",
         [&](TReportRequest &r) {
             dataFile(
                 r, "P1.SEN", Records("Sensitivity", 150, [](int i) {
                     return QStringLiteral(
                                "Loop=\"%1\" Address=\"%2\" Dirty=\"%3\" Sensitivity=\"Normal\" Message=\"Device %2\"")
                         .arg(1 + i % 4)
                         .arg(i)
                         .arg(i % 100);
                 }));
         }},
    };

    std::set<TReportForm> covered;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        covered.insert(c.Form);
        TReportRequest request;
        request.Form = c.Form;
        request.ProjectName = QStringLiteral("Alpha");
        c.Make(request);
        if (HasFatalFailure())
            return;
        std::unique_ptr<TBandReport> report = fRegistry->MakeReport(request);
        report->Fill(request);
        const TReportPages pages = report->Prepare();
        EXPECT_GE(pages.PageCount(), 3) << "the fixture is too small to break pages";
        const QStringList faults = PaginationFaults(pages, TBandTree(report->Definition()));
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString() << "\n" << Places(pages).toStdString();
        // With QELT_REPORT_PDF_DIR set, each report's pages go there as a PDF, to be looked at.
        if (const QString out = qEnvironmentVariable("QELT_REPORT_PDF_DIR"); !out.isEmpty()) {
            QString error;
            EXPECT_TRUE(SaveReportPages(pages, out + "/" + QString::fromLatin1(c.Name).replace(' ', '_') + ".pdf",
                                        TReportFileFormat::rffPDF, error))
                << error.toStdString();
        }
        report.reset();
        fRegistry->Context().DiffReportActualPanel = nullptr;
        fRegistry->Context().DiffReportConfiguredPanel = nullptr;
        actual.reset();
        panel.reset();
    }
    for (int form = 0; form <= int(TReportForm::rfActivity); ++form)
        if (fRegistry->IsRegistered(TReportForm(form))) {
            EXPECT_TRUE(covered.contains(TReportForm(form))) << "report form " << form << " has no case here";
        }
}
