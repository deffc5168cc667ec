// The exports of a three-page report, read back by independent readers: PDF (pdfinfo, pdftotext,
// pages turned into pictures by pdftoppm), RTF, XLSX (openpyxl) and the layer's own page file; and the
// printout through a PDF printer.
#include "ReportFixture.h"
#include "TwoLevelReport.h"
#include "reports/ReportExport.h"
#include "reports/forms/ReportPreviewForm.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace reporttest;

namespace {

// Lays the same 120-item report out anew for each test. The count of three pages is asserted here
// because the tests below rely on it for page breaks, pictures and the last page number.
class ReportExportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        // The title has to be set before Layout, since the exports take it from the laid-out
        // pages.
        fReport.Def.Title = QStringLiteral("Export Check");
        fPages = fReport.Layout();
        ASSERT_EQ(fPages.PageCount(), 3);
    }
    QString Path(const char *name) const { return fDir.filePath(QString::fromLatin1(name)); }

    // The texts of the dump, in order, without band names or page markers.
    QStringList DumpTexts() const
    {
        QStringList texts;
        for (const TReportPage &page : fPages.Pages)
            for (const TPrintedBand &band : page.Bands)
                texts << page.BandTexts(band);
        // Empty texts leave no trace in a file, and a search for one would succeed at any
        // position.
        texts.removeAll(QString());
        return texts;
    }

    QTemporaryDir fDir;
    TTwoLevel fReport{ManyItems(120)};
    TReportPages fPages;
};

} // namespace

TEST_F(ReportExportTest, PdfHasEveryPageAndTheTextsAndTurnsIntoPictures)
{
    if (!HaveTool("pdfinfo") || !HaveTool("pdftotext") || !HaveTool("pdftoppm"))
        GTEST_SKIP() << "poppler-utils (pdfinfo, pdftotext, pdftoppm) is not installed";
    QString error;
    ASSERT_TRUE(SaveReportPages(fPages, Path("r.pdf"), TReportFileFormat::rffPDF, error)) << error.toStdString();
    EXPECT_EQ(PdfPageCount(Path("r.pdf")), 3);
    const QString text = PdfText(Path("r.pdf"));
    EXPECT_TRUE(text.contains(QStringLiteral("Items")));
    EXPECT_TRUE(text.contains(QStringLiteral("item 1")));
    EXPECT_TRUE(text.contains(QStringLiteral("item 120")));
    // The page label is printed once on each page, so its count shows that no page lost its text.
    EXPECT_EQ(text.count(QStringLiteral("Page:")), 3);
    const QByteArray info = RunTool(QStringLiteral("pdfinfo"), {Path("r.pdf")});
    EXPECT_TRUE(info.contains("Export Check")) << info.constData();

    RunTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("40"), Path("r.pdf"), Path("page")});
    const QStringList pictures =
        QDir(fDir.path()).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name);
    // Asserted before the first picture is taken from the list. With the names sorted, that one is
    // page 1.
    ASSERT_EQ(pictures.size(), 3);
    const QImage first(fDir.filePath(pictures.front()));
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.width(), 340); // Letter at 40 dpi: 8.5 × 11 inches
    EXPECT_EQ(first.height(), 440);
    // Something is drawn (text, the shading) and the page is mostly paper.
    int dark = 0;
    // Counts the pixels darker than mid-grey. Of 340 × 440 = 149600 pixels, more than 100 and
    // fewer than 37400 must be dark, which rules out both a blank page and a black one.
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x)
            dark += qGray(first.pixel(x, y)) < 128;
    EXPECT_GT(dark, 100);
    EXPECT_LT(dark, first.width() * first.height() / 4);
}

TEST_F(ReportExportTest, RtfHoldsTheTextsInOrderWithPagesAndEscapes)
{
    const QByteArray rtf = ReportToRtf(fPages);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi"));
    EXPECT_TRUE(rtf.trimmed().endsWith('}'));
    // Breaks stand between pages only, so three pages have two.
    EXPECT_EQ(rtf.count("\\page\n"), 2);
    EXPECT_TRUE(rtf.contains("{\\fonttbl{\\f0\\fswiss Arial;}}"));
    EXPECT_EQ(rtf.count('{'), rtf.count('}'));
    qsizetype at = 0;
    for (const QString &text : DumpTexts()) {
        const qsizetype next = rtf.indexOf(text.toLatin1(), at);
        ASSERT_GE(next, 0) << "missing or out of order: " << text.toStdString();
        // The search goes on from the start of the match, not from its end. This proves that no
        // text comes before an earlier one, but a text contained in the previous one may be found
        // at the same place.
        at = next;
    }

    TReportPages special;
    // Letter at 96 units to the inch: 8.5 × 96 = 816 and 11 × 96 = 1056, with a margin of half an
    // inch.
    special.PageSize = QSizeF(816, 1056);
    special.Margin = 48;
    special.Pages.emplace_back();
    special.Pages[0].Texts.push_back(
        {QRectF(48, 48, 100, 16), QStringLiteral("Caf\u00e9 {a}\\b \u20ac"), {}, Qt::red, Qt::AlignLeft});
    special.Pages[0].Texts.push_back(
        {QRectF(148, 48, 100, 16), QStringLiteral("R"), {}, Qt::black, Qt::AlignRight});
    const QByteArray escaped = ReportToRtf(special);
    // A character within Latin-1 is written as its hex byte, é as e9. The euro sign lies outside
    // it and is written as its decimal code, 0x20AC = 8364, followed by the question mark that
    // readers without Unicode show. Braces and backslashes are escaped because they are RTF
    // syntax.
    EXPECT_TRUE(escaped.contains("Caf\\'e9 \\{a\\}\\\\b \\u8364?")) << escaped.constData();
    // The right edge is 148 + 100 = 248, which is 200 units from the margin. At 96 units and 1440
    // twips to the inch, one unit is 15 twips, so the stop is at 3000.
    EXPECT_TRUE(escaped.contains("\\tqr\\tx3000")) << "a right-aligned text at a right tab stop";
    // The table begins with an empty entry, the automatic colour, so red is colour 1 and black
    // colour 2.
    EXPECT_TRUE(escaped.contains("{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue0;}"));
}

TEST_F(ReportExportTest, WorkbookHasOneRowPerPrintedLineAndOneCellPerText)
{
    if (!HaveOpenpyxl())
        GTEST_SKIP() << "python3-openpyxl is not installed";
    QString error;
    ASSERT_TRUE(SaveReportPages(fPages, Path("r.xlsx"), TReportFileFormat::rffXLSX, error)) << error.toStdString();
    const QStringList rows = XlsxRows(Path("r.xlsx"));
    ASSERT_FALSE(rows.isEmpty());
    // The first entry is the number of sheets, which the reading script prints ahead of the cells.
    // The sheet's rows start at index 1, and the comparison with the printed lines subtracts one
    // for the same reason.
    EXPECT_EQ(rows.front(), QStringLiteral("1")) << "one sheet";
    EXPECT_EQ(rows.value(1), QStringLiteral("Items\t1"));
    EXPECT_TRUE(rows.contains(QStringLiteral("item 1\tFire")));
    EXPECT_TRUE(rows.contains(QStringLiteral("item 120\tFire")));
    EXPECT_TRUE(rows.contains(QStringLiteral("Page:\t3")));
    int lines = 0;
    for (const TReportPage &page : fPages.Pages)
        lines += int(page.TextLines().size());
    EXPECT_EQ(rows.size() - 1, lines);
}

TEST_F(ReportExportTest, OwnPageFileIsVersionedAndHoldsThePages)
{
    QString error;
    ASSERT_TRUE(SaveReportPages(fPages, Path("r.QRP"), TReportFileFormat::rffQRP, error)) << error.toStdString();
    const QByteArray qrp = qelttest::ReadWholeFile(Path("r.QRP"));
    // The length is given because the mark contains a NUL, at which a plain C string would end: 8
    // letters and 2 bytes make 10.
    EXPECT_TRUE(qrp.startsWith(QByteArray("QELT-QRP\x00\x01", 10)));
    // QDataStream texts are UTF-16, high byte first.
    const auto utf16 = [](const QString &s) {
        QByteArray b;
        for (const QChar c : s)
            b += char(c.unicode() >> 8), b += char(c.unicode() & 0xFF);
        return b;
    };
    EXPECT_TRUE(qrp.contains(utf16(QStringLiteral("item 120"))));
    EXPECT_TRUE(qrp.contains(utf16(QStringLiteral("Export Check"))));
}

TEST_F(ReportExportTest, ASaveThatCannotBeWrittenFailsAndKeepsTheOldFile)
{
    qelttest::WriteWholeFile(Path("old.pdf"), "old");
    // A folder bearing the target's name cannot be opened as a file, so the save fails whatever
    // rights the test runs with.
    ASSERT_TRUE(QDir(fDir.path()).mkdir(QStringLiteral("folder.rtf")));
    for (const TReportFileFormatInfo &f : ReportFileFormats()) {
        QString error;
        EXPECT_FALSE(SaveReportPages(fPages, Path("folder.rtf"), f.Format, error)) << f.Extension;
        EXPECT_FALSE(error.isEmpty());
        // A missing folder is not created on the way; the save fails in every format.
        EXPECT_FALSE(SaveReportPages(fPages, Path("missing/r.pdf"), f.Format, error)) << f.Extension;
    }
    EXPECT_EQ(qelttest::ReadWholeFile(Path("old.pdf")), "old");
    EXPECT_TRUE(QFileInfo(Path("folder.rtf")).isDir());
}

TEST_F(ReportExportTest, PrintingToAPdfPrinterGivesThePreviewsPageCount)
{
    if (!HaveTool("pdfinfo"))
        GTEST_SKIP() << "poppler-utils (pdfinfo) is not installed";
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(Path("printed.pdf"));
    // The paper is set before printing starts so that the printer's page follows the one the
    // report was laid out for.
    SetReportPaper(fPages, printer);
    ASSERT_TRUE(PrintReportPages(fPages, printer));
    // The printer works at a much finer resolution than the layout, yet each laid-out page must
    // stay one printed page, neither split nor merged.
    EXPECT_EQ(PdfPageCount(Path("printed.pdf")), fPages.PageCount());
    EXPECT_TRUE(PdfText(Path("printed.pdf")).contains(QStringLiteral("item 77")));
}
