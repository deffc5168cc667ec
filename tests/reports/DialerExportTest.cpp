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
    static QString SystemEvent(int id) { return QStringLiteral("/KAVPanel/SystemEvents/SystemEvent[@ID='%1']").arg(id); }
    static QString Zone(int n) { return QStringLiteral("/KAVPanel/Zones/Zone[@Number='%1']").arg(n, 2, 10, QLatin1Char('0')); }

    QTemporaryDir fDir;
};

} // namespace

TEST_F(DialerExportTest, Dump)
{
    auto panel = NewPanel(WXLC, 2);
    ASSERT_TRUE(panel);
    Add(*panel, 1, 5, KOVA_VQ12);
    const QList<TRow> rows = Export(*panel);
    for (const TRow &r : rows.mid(0, 400))
        std::cout << r.join(" | ").toStdString() << "\n";
}
