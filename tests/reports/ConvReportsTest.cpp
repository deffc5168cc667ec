// The conventional configuration, history and status reports over documents on disk, their
// transforms, and one PDF of each report (turned into pictures for review when QELT_REPORT_PDF_DIR
// names a folder).
#include "ConvReportFixtures.h"
#include "file_formats/XmlTransform.h"
#include "foundation/XMLTemplatesReportTransforms.h"
#include "reports/ReportConvHistoryForm.h"
#include "reports/ReportExport.h"

#include <QGuiApplication>
#include <QPalette>

using namespace reporttest;

namespace {

// Feeds newly built panel documents, generated history entries and a status fixture to the reports
// and checks what they print. The usual path is: With edits an attribute, WriteWholeFile puts the
// document below fFolder, Prepare turns it into pages and PrintedBands flattens these into lines,
// from which Texts and BandNames take the parts to compare. The file must be on disk before
// Prepare, which is given a path or a panel name but no data. Fill colours and page counts do not
// show in that text, so the shading, status and PDF tests also read the pages themselves.
const QString kLong =
    QString(90, QLatin1Char('a')) + QString(90, QLatin1Char('b')) + QString(20, QLatin1Char('c'));

QStringList Texts(const QStringList &bands, const QString &band)
{
    // The ": " belongs to the prefix so that a band name does not match a longer name that begins
    // with it. The first match is taken and name plus separator are cut off, so "QRBandX: a | b"
    // gives "a" and "b". A band that was not printed gives an empty list, on which at() must not
    // be called.
    const QStringList found = Matching(bands, band + QStringLiteral(": "));
    return found.isEmpty() ? QStringList() : found.first().mid(band.size() + 2).split(QStringLiteral(" | "));
}

QStringList BandNames(const QStringList &bands)
{
    // One name per printed band, in print order and with repeats, so indexOf finds a band's first
    // row and last() the end of the report. Cutting at the first colon is enough even when a text
    // holds one, as "09:31" does.
    QStringList names;
    for (const QString &b : bands)
        names << b.section(QLatin1Char(':'), 0, 0);
    return names;
}

QByteArray History(int entries)
{
    // The entry number goes into every %1, so entry 1 is 03/01/2024 at 09:31 with ID 1. Keep
    // entries at 9 or below: a tenth would give "03/010/2024" and "09:310", longer than the 10 and
    // 5 characters the history transform declares.
    QByteArray xml = "<EventHistories>";
    for (int i = 1; i <= entries; ++i)
        xml += QStringLiteral("<EventHistory Date=\"03/0%1/2024\" Time=\"09:3%1\" State=\"Activation\" "
                              "Code=\"AC_Fail\" ID=\"%1\" Success=\"Account 1\" Delivery=\"Both\"/>")
                   .arg(i)
                   .toLatin1();
    return xml + "</EventHistories>";
}

} // namespace

// The four transforms: "ToCds", Latin-1, the renamed fields, the nested lists in order.
TEST(ConvTransformTest, FieldsWidthsAndListsAsDeclared)
{
    const struct
    {
        QString Xml;
        // Some is a sample that must be among the root fields, so further fields do not fail the
        // test. Nested is compared as a whole, order included.
        QStringList Some; // "Name:width"
        QStringList Nested;
    } cases[] = {
        {GetConvPanelTransformXML(),
         {"Model:32", "Phone1:20", "Name1:32", "Phone2:20", "Dialer_Version1:10", "Dialer_Version2:10",
          "PLMDialer_Mode:32", "LineCut1Duration2:5", "Name2:32", "Event_Digit_2:1", "System_Restore_Code:1",
          "DZW4_B:20", "AccessCode:100"},
         {"Account", "PLMAccount", "NACZone", "IDCZone", "SystemEvent", "IDCEvent", "PLMSystemEvent",
          "PLMIDCEvent", "PLMNACEvent"}},
        {GetPLMPanelTransformXML(),
         {"PanelName:32", "Model:15", "Version1:10", "Version2:10", "Phone1:32", "Phone2:32", "DZW3_A:32",
          "DSTEndHour:2", "OldAccessCode:50"},
         {"Account", "NACZone", "IDCZone", "SystemEvent", "IDCEvent", "NACEvent"}},
        {GetHistoryTransformXML(),
         {"Date:10", "Time:5", "State:15", "Code:29", "ID:2", "Success:9", "Delivery:9"},
         {}},
        {GetStatusTransformXML(),
         {"Version:15", "DownLoadTime:30", "XFRMR2Trouble:5", "RemoteDisconnect:5"},
         {"StatusNAC", "StatusIDC"}},
    };
    for (const auto &c : cases) {
        const TXmlTransformation t = TXmlTransformation::LoadFromXML(c.Xml.toUtf8(), QStringLiteral("t.xtr"));
        EXPECT_EQ(t.Direction(), "ToCds");
        EXPECT_EQ(t.DataEncoding(), "ISO-8859-1");
        QStringList fields, nested;
        // Set at the first nested list and never cleared within a transform, so a plain field
        // declared after any list fails, whichever list it follows.
        bool nestedSeen = false;
        for (const TFieldDef &f : t.Fields()) {
            if (f.DataType == TFieldType::ftDataSet) {
                nested << f.Name;
                nestedSeen = true;
            } else {
                EXPECT_FALSE(nestedSeen) << "root field after the nested ones: " << f.Name.toStdString();
                fields << QStringLiteral("%1:%2").arg(f.Name).arg(f.Size);
            }
        }
        for (const QString &f : c.Some)
            EXPECT_TRUE(fields.contains(f)) << f.toStdString();
        EXPECT_EQ(nested, c.Nested);
    }
    // DZW3_A is a field of the PLM transform, checked above with width 32, and must not turn up in
    // the KRO one.
    EXPECT_FALSE(GetConvPanelTransformXML().contains("DZW3_A"));
}

// The KRO configuration report by dialer model and zone count.
TEST_F(ConvReportTest, KROConfigurationFollowsDialerModelAndZoneCount)
{
    const struct
    {
        TKROModel Model;
        const char *Dialer;
        const char *Mode;
        bool KRO, PLM;
        const char *NAC3;
    } cases[] = {
        {TKROModel::KROC, "KRODACT", "KRODACT", true, false, "Yes"},
        {TKROModel::KROB, "PlmDact", "Y-DACT", false, true, "n/a"},
        {TKROModel::KROA, "X", "Y-DACT", false, false, "n/a"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Dialer);
        const QString file = fFolder + "P1.XML";
        // The stored Dialer_Model is overwritten after the document is built, which lets "X" stand
        // for a value that is neither dialer: no dialer section may then print, and the mode still
        // reads "Y-DACT".
        QByteArray xml = With(NewKRO(c.Model), "/Panel/@Dialer_Model", c.Dialer);
        // Both account lists get format 42 in every case, because the dialer model decides which
        // of them is printed. The one that appears must show it as "4/2".
        xml = With(xml, "/Panel/Dialer/Accounts/Account[1]/@Format", "42");
        xml = With(xml, "/Panel/PLMDialer/PLMAccounts/PLMAccount[1]/@Format", "42");
        // 200 characters against a print width of 90, with a new letter at 90 and at 180, so a cut
        // in the wrong place would leave mixed letters in a line.
        xml = With(xml, "/Panel/Comment/@Comment", kLong.toLatin1().constData());
        qelttest::WriteWholeFile(file, xml);
        const QStringList bands = PrintedBands(Prepare(TReportForm::rfConvPanel, file));
        const QStringList names = BandNames(bands);
        EXPECT_EQ(names.contains("QRSubDetailKRODialer"), c.KRO);
        EXPECT_EQ(names.contains("QRSubDetailSystemEvent"), c.KRO);
        EXPECT_EQ(names.contains("QRSubDetailRestoreEvent"), c.KRO);
        EXPECT_EQ(names.contains("QRSubDetailPLMDialer"), c.PLM);
        EXPECT_EQ(names.contains("QRSubDetailPLMNACEvent"), c.PLM);
        EXPECT_EQ(names.last(), "QRSubDetailPeripherals");
        const QStringList data = Texts(bands, "QRBandPanelData");
        // The value is the text right after its caption. The check for a missing caption has to
        // stop the test, since -1 + 1 would silently compare the first text of the band.
        const int mode = int(data.indexOf("Dialer Mode"));
        ASSERT_GE(mode, 0);
        EXPECT_EQ(data.at(mode + 1), c.Mode);
        // The comment: 90, 90 and 20 characters.
        EXPECT_EQ(data.mid(data.size() - 3), (QStringList{kLong.mid(0, 90), kLong.mid(90, 90), kLong.mid(180)}));
        const QStringList zone = Texts(bands, "QRSubDetailIDCZone");
        EXPECT_EQ(zone.mid(0, 2), (QStringList{"01", "IDC Zone 1"}));
        EXPECT_EQ(zone.at(8), c.NAC3);
        if (c.KRO || c.PLM) {
            EXPECT_EQ(Texts(bands, c.KRO ? "QRSubDetailAccount" : "QRSubDetailPLMAccount").at(1), "4/2");
        }
    }
}

TEST_F(ConvReportTest, PLMConfigurationPrintsCodersMatrixAndStartsAtPeripherals)
{
    const QString file = fFolder + "P1.XML";
    // Two edits in one document: the second coder of the first zone, which must come out in second
    // place as "0-7-0-0", and a start date that cannot be parsed, which must print as "Conversion
    // Error" instead of ending the report.
    qelttest::WriteWholeFile(file, With(With(NewPLM(3), "/Panel/IDCZones/IDCZone[1]/@Coder2", "7"),
                                        "/Panel/@StartDate", "garbage"));
    QStringList started;
    // The request is filled in by hand because the fixture's Prepare has no parameter for the
    // start callback. The list counts the calls, and exactly one is expected.
    TReportRequest r;
    r.Form = TReportForm::rfPLMPanel;
    r.FileName = file;
    const QStringList bands = PrintedBands(fRegistry.PrepareReport(r, [&] { started << "start"; }));
    EXPECT_EQ(started.size(), 1);
    const QStringList names = BandNames(bands);
    EXPECT_LT(names.indexOf("QRSubDetailNACZone"), names.indexOf("QRSubDetailIDCZone"));
    const QStringList zone = Texts(bands, "QRSubDetailIDCZone");
    EXPECT_EQ(zone.last(), "0-7-0-0");
    EXPECT_EQ(zone.at(6), "Yes"); // NAC 3 of a 3-zone PLM panel
    EXPECT_TRUE(Texts(bands, "QRSubDetailPeripherals").contains("DZW Matrix"));
    EXPECT_TRUE(Texts(bands, "QRBandPanelData").contains("Conversion Error"));
}

// Shading goes on counting over two prints of one form; odd rows button-face with white values.
TEST_F(ConvReportTest, HistoryShadingCountsOnAcrossPrintsOfOneForm)
{
    const QString file = fFolder + "P1.HST";
    qelttest::WriteWholeFile(file, History(3));
    // The form is made directly and kept for both prints because the row count lives in it.
    TFormReportConvHistory form(fRegistry.Context());
    form.SetProjectName("Alpha");
    form.SetFileName(file);
    form.SetPanelVersion("1.0.0");
    // The button colour is read from the running application's palette, so the test does not
    // depend on the platform's theme.
    const QColor face = QGuiApplication::palette().color(QPalette::Button);
    QList<QColor> firstFills;
    for (int print = 0; print < 2; ++print) {
        const TReportPages pages = form.Prepare();
        const TReportPage &page = pages.Pages.at(0);
        QList<QColor> rowColours;
        QList<QColor> valueColours;
        for (const TPageFill &f : page.Fills)
            (f.Rect.width() > 700 ? rowColours : valueColours) << f.Color;
        // Fills wider than 700 are whole-row bars and the narrower ones lie behind values. The
        // heads' bar is as wide as a row, so it has to go before the rows are counted.
        rowColours.removeFirst(); // the column heads' bar
        ASSERT_EQ(rowColours.size(), 3);
        const bool firstOdd = print == 0; // 3 rows: the second print starts at count 4
        // The first print counts rows 1, 2, 3 and gives face, white, face; the second counts 4, 5,
        // 6 and gives white, face, white. The value fill is the opposite of its row, so it swaps
        // between the prints as well.
        EXPECT_EQ(rowColours[0], firstOdd ? face : QColor(Qt::white));
        EXPECT_EQ(rowColours[1], firstOdd ? QColor(Qt::white) : face);
        EXPECT_EQ(valueColours.first(), firstOdd ? QColor(Qt::white) : face);
        const QStringList bands = PrintedBands(pages);
        // The code is stored as "AC_Fail" and printed with a blank for the underscore. The columns
        // also differ from the attribute order: code comes before state, and delivery before
        // success.
        EXPECT_EQ(Texts(bands, "QRBandDetail"),
                  (QStringList{"03/01/2024", "09:31", "AC Fail", "Activation", "1", "Both", "Account 1"}));
    }
    EXPECT_EQ(form.Count(), 6);
    const TReportPages again = Prepare(TReportForm::rfConvHistory, file);
    // Dump is used here because PrintedBands leaves out the page header, where the title, project
    // and panel name stand.
    EXPECT_TRUE(again.Dump().contains("QRBandPageHeader: Conventional Panel History Report | Date: |"));
    EXPECT_TRUE(
        again.Dump().contains("| (Project : Alpha) | Page: | 1 | Panel Name: | P1.HST | Panel Version: |"));
}

// Only the first NumNAC and NumIDC entries; "yes" on red, anything else on white.
TEST_F(ConvReportTest, StatusPrintsThePanelsZonesAndColoursYes)
{
    const QString file = fFolder + "P1.STA";
    QByteArray xml = qelttest::ReadWholeFile(qelttest::SourceDir() + "/tests/fixtures/builtin/DefaultStatus.XML");
    xml = With(xml, "/Status/StatusIDCs/StatusIDC[2]/@Alarm", "yes");
    xml = With(xml, "/Status/StatusSystem/@ACFailure", "YES");
    qelttest::WriteWholeFile(file, xml);
    // The second pass over the same file must give the same rows and the same number of red fills,
    // so nothing may carry over from one print to the next.
    for (int print = 0; print < 2; ++print) {
        const TReportPages pages = Prepare(TReportForm::rfPanelStatus, file, 2, 3);
        const QStringList bands = PrintedBands(pages);
        EXPECT_EQ(Matching(bands, "QRSubDetailNAC: ").size(), 2);
        EXPECT_EQ(Matching(bands, "QRSubDetailIDC: ").size(), 3);
        EXPECT_EQ(Texts(bands, "QRBandTitle").mid(0, 2),
                  (QStringList{"Conventional Panel Status Report", "Date:"}));
        EXPECT_TRUE(bands.first().contains("(Project : Alpha)"));
        // The band name stays glued to the first text when the raw line is split, so index 7 is
        // still the eighth text of zone 2.
        const QStringList idc2 = Matching(bands, "QRSubDetailIDC: ").at(1).split(" | ");
        EXPECT_EQ(idc2.at(7), "yes");
        int red = 0;
        for (const TPageFill &f : pages.Pages.at(0).Fills)
            red += f.Color == QColor(Qt::red);
        // One red fill for the "yes" of zone 2 and one for the "YES" of the AC failure, so case
        // must not matter. Zone 2 counts because it lies within the three zones asked for.
        EXPECT_EQ(red, 2);
    }
    // Fewer entries than the panel's zones: what the document has.
    xml = With(xml, "/Status/StatusNACs/StatusNAC[2]", "", true);
    qelttest::WriteWholeFile(file, xml);
    // Four NACs are asked for and three remain after the removal, so three rows are expected, with
    // no blank row for the missing one.
    EXPECT_EQ(Matching(PrintedBands(Prepare(TReportForm::rfPanelStatus, file, 4, 10)), "QRSubDetailNAC: ").size(),
              3);
}

TEST_F(ConvReportTest, AMissingOrBrokenFileIsAClearError)
{
    const QString file = fFolder + "P1.HST";
    for (const TReportForm form :
         {TReportForm::rfConvHistory, TReportForm::rfPanelStatus, TReportForm::rfConvPanel}) {
        EXPECT_THROW(Prepare(form, fFolder + "none.XML"), EQeltError);
        // The document breaks off inside a tag, so parsing fails whichever form reads it. One file
        // name serves all three forms, since the test looks for that name in the message.
        qelttest::WriteWholeFile(file, "<EventHistories><EventHistory");
        try {
            Prepare(form, file);
            ADD_FAILURE() << "no error";
        } catch (const EQeltError &e) {
            EXPECT_TRUE(e.Message().contains("P1.HST")) << e.Message().toStdString();
        }
    }
}

// One PDF of each report; with QELT_REPORT_PDF_DIR set, the PDFs and their pages as PNG go there.
TEST_F(ConvReportTest, EachReportRendersToPdf)
{
    // pdfinfo is needed to read the page count back from the finished file, so without it there is
    // nothing to compare.
    if (!HaveTool("pdfinfo"))
        GTEST_SKIP() << "poppler-utils missing";
    const QString out = qEnvironmentVariable("QELT_REPORT_PDF_DIR");
    qelttest::WriteWholeFile(fFolder + "K.XML", NewKRO(TKROModel::KROC));
    qelttest::WriteWholeFile(fFolder + "L.XML", NewPLM(10));
    qelttest::WriteWholeFile(fFolder + "P1.HST", History(8));
    qelttest::WriteWholeFile(fFolder + "P1.STA",
                             With(qelttest::ReadWholeFile(qelttest::SourceDir()
                                                          + "/tests/fixtures/builtin/DefaultStatus.XML"),
                                  "/Status/StatusSystem/@ACFailure", "Yes"));
    // The panel side gets a changed LCD message and a changed report type in zone 3, while its
    // comparison copy stays as built. Without such differences the comparison reports would have
    // none to show.
    QByteArray changed = With(NewKRO(TKROModel::KROC), "/Panel/@LCDMessage1", "Read back");
    changed = With(changed, "/Panel/IDCZones/IDCZone[3]/@ReportType", "Supervisory");
    WritePair(changed, NewKRO(TKROModel::KROC), QStringLiteral("K"));
    WritePair(With(NewPLM(5), "/Panel/IDCZones/IDCZone[2]/@Coder3", "4"), NewPLM(5), QStringLiteral("L"));
    const struct
    {
        TReportForm Form;
        // A full path for the reports on one document, but a bare panel name for the two
        // comparison reports, which read the pair written by WritePair.
        QString File;
        const char *Name;
    } cases[] = {
        {TReportForm::rfConvPanel, fFolder + "K.XML", "conv_panel"},
        {TReportForm::rfPLMPanel, fFolder + "L.XML", "plm_panel"},
        {TReportForm::rfConvHistory, fFolder + "P1.HST", "conv_history"},
        {TReportForm::rfPanelStatus, fFolder + "P1.STA", "panel_status"},
        {TReportForm::rfDiffConvPanel, "K", "diff_conv_panel"},
        {TReportForm::rfDiffPLMPanel, "L", "diff_plm_panel"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const TReportPages pages = Prepare(c.Form, c.File, 4, 10);
        const QString pdf = (out.isEmpty() ? fDir.path() : out) + "/" + c.Name + ".pdf";
        QString error;
        ASSERT_TRUE(SaveReportPages(pages, pdf, TReportFileFormat::rffPDF, error)) << error.toStdString();
        // The pages prepared in memory and those in the written PDF must agree in number, so a
        // page lost or added during the export fails here.
        EXPECT_EQ(PdfPageCount(pdf), pages.PageCount());
        if (!out.isEmpty() && HaveTool("pdftoppm"))
            RunTool("pdftoppm", {"-png", "-r", "60", pdf, out + "/" + c.Name});
    }
}
