// The dialer-event export over panels made by the panel classes: the file read back with python3's
// csv module (columns, codes, states, quoting), the account filter, the events a panel does not have,
// the separator of the language and the file's bytes.
#include "KAVReportFixtures.h"
#include "reports/DialerExport.h"

#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace reporttest;

namespace {

using TRow = QStringList;

class DialerExportTest : public KAVReportTest
{
protected:
    // Exports the saved panel; the rows as python3's csv module reads them (header included).
    QList<TRow> Export(TKAVPanel &panel, const QString &accounts = {}, bool all = true, TLanguage language = EN_US)
    {
        EXPECT_TRUE(panel.SavePanel()) << panel.GetLastError().toStdString();
        TdmExport exporter(fWorld->Files());
        exporter.SetKAVPanel(&panel);
        exporter.FPanelName = PanelFile();
        exporter.Language = [language] { return language; };
        const QString file = fDir.filePath(QStringLiteral("out.CSV"));
        EXPECT_TRUE(exporter.ExportToCSV(file, accounts, all)) << exporter.LastError().toStdString();
        return ReadBack(file, language == EN_US ? "," : ";");
    }
    static QList<TRow> ReadBack(const QString &file, const char *separator)
    {
        const QString script = QStringLiteral(
            "import csv,sys\n"
            "for r in csv.reader(open(sys.argv[1], newline='', encoding='latin-1'), delimiter=sys.argv[2]):\n"
            "    print('\\x1f'.join(r))\n");
        const QByteArray out = RunTool(Python(), {"-c", script, file, QString::fromLatin1(separator)});
        QList<TRow> rows;
        for (const QByteArray &line : out.split('\n'))
            if (!line.isEmpty())
                rows << QString::fromUtf8(line).split(QChar(0x1f));
        return rows;
    }
    // The rows whose label holds text.
    static QList<TRow> Labelled(const QList<TRow> &rows, const QString &text)
    {
        QList<TRow> out;
        for (const TRow &r : rows)
            if (r.value(1).contains(text))
                out << r;
        return out;
    }
    static TRow Row(const QList<TRow> &rows, const QString &label)
    {
        for (const TRow &r : rows)
            if (r.value(1) == label)
                return r;
        return {};
    }
    static QString Event(const QString &parent, const QString &name)
    {
        return parent + QStringLiteral("/Events/Event[@Name='%1']").arg(name);
    }
    static QString SystemEvent(int id)
    {
        return QStringLiteral("/KAVPanel/SystemEvents/SystemEvent[@ID='%1']").arg(id);
    }
    static QString Zone(int n) { return QStringLiteral("/KAVPanel/Zones/Zone[@Number='%1']").arg(n); }
    // A panel of two loops with a detector at loop 1, address 5.
    std::unique_ptr<TKAVPanel> PanelWithDetector(TPanelType model = WXLC, int loops = 2)
    {
        auto panel = NewPanel(model, loops);
        if (panel)
            Add(*panel, 1, 5, KOVA_VQ12);
        return panel;
    }

    QTemporaryDir fDir;
};

} // namespace

TEST_F(DialerExportTest, ColumnsCodesAndLabelsOfEachKindOfEvent)
{
    auto panel = PanelWithDetector();
    ASSERT_TRUE(panel);
    Set(*panel, Detector(1, 5) + "/@MessageLine1", "Lobby");
    Set(*panel, Detector(1, 5) + "/@MessageLine2", "East");
    Set(*panel, Event(Detector(1, 5), "Active") + "/@CID", "110");
    Set(*panel, Zone(3) + "/@ZoneName", "Zone 3 Lobby");
    Set(*panel, Zone(4) + "/@ZoneName", "Lobby");
    Set(*panel, "/KAVPanel/Correlations/Correlation[@Number='7']/@Description", "Stairs");
    const QList<TRow> rows = Export(*panel);
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows[0],
              (TRow{"Contact ID Event Code", "Label", "Description", "Vorndal State", "Group/Partition ID",
                    "Group/Partition Label", "Zone/User ID", "Zone/User Label", "Language Code"}));
    const struct
    {
        const char *Label;
        TRow Expected; // the row less its label
    } cases[] = {
        {"Detector 005 Lobby East Active", {"111001005", " ", "Alarm", "01", "Group", "005", " ", "en-US"}},
        {"Detector 005 Lobby East Trouble", {"137301005", " ", "Trouble", "01", "Group", "005", " ", "en-US"}},
        // An internal-point event: its point number as zone; any other system event "000".
        {"System Event DHCP Communication Fault Trouble",
         {"135400095", " ", "Trouble", "00", "Group", "095", " ", "en-US"}},
        {"System Event Panel Certificate Fault Trouble",
         {"135400127", " ", "Trouble", "00", "Group", "127", " ", "en-US"}},
        {"System Event Common Alarm Active", {"111000000", " ", "Alarm", "00", "Group", "000", " ", "en-US"}},
        // The kind word only where the name does not begin with it.
        {"Zone 3 Lobby Active", {"111000003", " ", "Alarm", "00", "Group", "003", " ", "en-US"}},
        {"Zone Lobby Active", {"111000004", " ", "Alarm", "00", "Group", "004", " ", "en-US"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Label);
        TRow row = Row(rows, c.Label);
        ASSERT_EQ(row.size(), 9);
        row.removeAt(1);
        EXPECT_EQ(row, c.Expected);
    }
    // Nine columns on every line.
    for (const TRow &r : rows)
        EXPECT_EQ(r.size(), 9) << r.join('|').toStdString();
    // The correlations follow the zones, labelled with their description.
    EXPECT_FALSE(Labelled(rows, "Correlation Stairs ").isEmpty());
}

TEST_F(DialerExportTest, LabelsAreQuotedAndTheFileIsLatin1WithCRLF)
{
    auto panel = PanelWithDetector();
    ASSERT_TRUE(panel);
    Set(*panel, Detector(1, 5) + "/@MessageLine1", "Hall, \"B\"");
    // (Set writes Latin-1; these two characters go into the document as text.)
    pugi::xml_document &dom = panel->XMLKAVPanel()->OwnerDocument().DOM();
    dom.select_node(Detector(1, 5).toUtf8().constData())
        .node()
        .attribute("MessageLine2")
        .set_value("Caf\u00e9 \u20ac");
    Set(*panel, Zone(2) + "/@ZoneName", "Dock; 2, North");
    const QList<TRow> rows = Export(*panel);
    // Read back whole: no column shifted by the comma, the quotes or (in the panel events) the name.
    EXPECT_EQ(Row(rows, QString::fromUtf8("Detector 005 Hall, \"B\" Caf\u00e9 ? Active")).size(), 9);
    EXPECT_EQ(Row(rows, "Zone Dock; 2, North Active").value(6), "002");

    const QString file = fDir.filePath("out.CSV");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("Contact ID Event Code,Label,")); // no byte-order mark
    EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n'));
    EXPECT_TRUE(bytes.contains(",\"Detector 005 Hall, \"\"B\"\" Caf\xe9 ? Active\","));
    EXPECT_TRUE(bytes.contains(",\"Zone Dock; 2, North Active\","));

    // Under another language ";" separates every column, and a label holding ";" is quoted.
    const QList<TRow> french = Export(*panel, {}, true, FR_CA);
    EXPECT_EQ(french.value(0).size(), 9);
    EXPECT_EQ(Row(french, "Zone Dock; 2, North Active").value(6), "002");
    QFile g(file);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_TRUE(g.readLine().startsWith("Contact ID Event Code;Label;Description;"));
}

TEST_F(DialerExportTest, StatesFollowTheEventNameAndCode)
{
    auto panel = PanelWithDetector();
    ASSERT_TRUE(panel);
    // Zone 1's Active row under each code; an unknown code is a trouble, never the row before's state.
    const struct
    {
        const char *CID;
        const char *State;
    } codes[] = {{"000", "Trouble"},     {"110", "Alarm"},   {"116", "Alarm"},   {"140", "Monitor"},
                 {"200", "Supervisory"}, {"373", "Trouble"}, {"162", "Trouble"}, {"305", "Trouble"}};
    for (const auto &c : codes) {
        SCOPED_TRACE(c.CID);
        Set(*panel, Event(Zone(1), "Active") + "/@CID", c.CID);
        Set(*panel, Event(Zone(2), "Active") + "/@CID", "110"); // an Alarm just before it in the pass
        const QList<TRow> rows = Export(*panel);
        EXPECT_EQ(Row(rows, "Zone 1 Active").value(3), c.State);
    }
    // Names decide the others; a device's Active takes its type's default code, not the stored one.
    Set(*panel, Event(Detector(1, 5), "Active") + "/@CID", "373");
    const QList<TRow> rows = Export(*panel);
    const struct
    {
        const char *Label;
        const char *State;
    } names[] = {{"Detector 005 Loop 1 Device 005  Active", "Alarm"},
                 {"Detector 005 Loop 1 Device 005  Alarm Verify", "Monitor"},
                 {"Detector 005 Loop 1 Device 005  Maintenance Alert", "Monitor"},
                 {"Detector 005 Loop 1 Device 005  Pre Alarm", "Monitor"},
                 {"Detector 005 Loop 1 Device 005  Test", "Monitor"},
                 {"Detector 005 Loop 1 Device 005  Disable", "Trouble"},
                 {"Detector 005 Loop 1 Device 005  Active3", "Trouble"}, // a type without a second activation
                 {"Zone 1 Pre Alarm", "Monitor"}};
    for (const auto &n : names)
        EXPECT_EQ(Row(rows, n.Label).value(3), n.State) << n.Label;
}

TEST_F(DialerExportTest, EventsOfLoopsAndFirmwareThePanelLacksAreLeftOut)
{
    const struct
    {
        TPanelType Model;
        int Loops;
        const char *Version;
        const char *Kept;
        const char *Dropped;
    } cases[] = {
        {WXLC, 1, "22", "System Event Loop 1 Fault Trouble", "System Event Loop 2 Fault Trouble"},
        {WXLC, 2, "22", "System Event Loop 2 Fault Trouble", "System Event Loop 3 Fault Trouble"},
        {WXLC, 4, "20", "System Event Loop 4 Fault Trouble", "System Event DHCP Communication Fault Trouble"},
        {WXLC, 4, "x", "System Event DHCP Communication Fault Trouble", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.Kept) + " / " + c.Version);
        auto panel = NewPanel(c.Model, c.Loops);
        ASSERT_TRUE(panel);
        Set(*panel, "/KAVPanel/@DatabaseVersion", c.Version);
        const QList<TRow> rows = Export(*panel);
        EXPECT_EQ(Row(rows, c.Kept).size(), 9);
        if (*c.Dropped) {
            EXPECT_TRUE(Row(rows, c.Dropped).isEmpty());
        }
    }
}

TEST_F(DialerExportTest, OnlyRowsOfTheChosenAccountsAndOnlyTheLoopsThePanelHas)
{
    auto panel = PanelWithDetector(WXLC, 1);
    ASSERT_TRUE(panel);
    const QString d = Detector(1, 5);
    for (const char *name :
         {"Active", "Alarm Verify", "Disable", "Maintenance Alert", "Pre Alarm", "Test", "Trouble", "Active3"})
        Set(*panel, Event(d, name) + "/@IPAccount", "0");
    Set(*panel, Event(d, "Active") + "/@IPAccount", "64");      // account 2
    Set(*panel, Event(d, "Trouble") + "/@IPAccount", "40");     // accounts 3 and 5
    Set(*panel, Event(d, "Alarm Verify") + "/@IPAccount", "8"); // account 5
    Set(*panel, Event(d, "Disable") + "/@IPAccount", "0");      // none
    Set(*panel, Event(d, "Test") + "/@IPAccount", "two");       // malformed: left out
    // A document claiming more loops than it holds: each device still once.
    Set(*panel, "/KAVPanel/@NumberOfLoop", "4");
    const QList<TRow> rows = Export(*panel, "2,3", false);
    QStringList labels;
    for (const TRow &r : Labelled(rows, "Detector 005"))
        labels << r.value(1);
    EXPECT_EQ(labels,
              (QStringList{"Detector 005 Loop 1 Device 005  Active", "Detector 005 Loop 1 Device 005  Trouble"}));
    const QList<TRow> all = Export(*panel);
    EXPECT_EQ(Labelled(all, "Detector 005").size(), 8);
}

TEST_F(DialerExportTest, AFileHeldByAnotherProgramIsLeftAsItWas)
{
    auto panel = PanelWithDetector();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(panel->SavePanel());
    const QString file = fDir.filePath("held.CSV");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    TdmExport exporter(fWorld->Files());
    exporter.SetKAVPanel(panel.get());
    exporter.FPanelName = PanelFile();
    EXPECT_FALSE(exporter.ExportToCSV(file, {}, true));
    EXPECT_TRUE(exporter.FailedInUse());
    ::close(fd);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "old");

    // A document that cannot be read: its real error, not "in use", and no file.
    exporter.FPanelName = fDir.filePath("missing.XML");
    EXPECT_FALSE(exporter.ExportToCSV(fDir.filePath("new.CSV"), {}, true));
    EXPECT_FALSE(exporter.FailedInUse());
    EXPECT_FALSE(exporter.LastError().isEmpty());
    EXPECT_FALSE(QFile::exists(fDir.filePath("new.CSV")));
}
