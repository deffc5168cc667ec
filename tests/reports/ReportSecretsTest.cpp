// Passwords and access codes never leave a report. Every registered report runs over a fixture whose
// never-printed fields hold sentinel texts, and neither its band dump, nor its PDF text, RTF, workbook
// cells or own page file may carry one. Each report family adds a case for each form it registers
// (the last test fails for a registered form without one).
#include "foundation/XMLTemplatesCatalog.h"
#include "ConvReportFixtures.h"
#include "ReportFixture.h"
#include "SystemReportFixtures.h"
#include "foundation/XMLTemplatesKAV.h"
#include "reports/ReportExport.h"

#include <functional>

using namespace reporttest;

namespace {

const QStringList kSentinels = {"SENTINEL-HASH", "SENTINEL-RESET", "SENTINEL-CODE", "SENTINEL-PASS"};

// A panel document of the series whose access codes hold sentinels, in the project folder.
QString WriteCodedPanel(const QString &folder, bool kro, const char *name)
{
    QByteArray xml = kro ? NewKRO(TKROModel::KROB) : NewPLM(5);
    xml = With(With(xml, "/Panel/@AccessCode", "SENTINEL-CODE"), "/Panel/@OldAccessCode", "SENTINEL-CODE");
    const QString file = folder + "/Projects/Alpha/01_00_00/" + QString::fromLatin1(name);
    qelttest::WriteWholeFile(file, xml);
    return file;
}

// An addressable panel document whose five password fields hold sentinels (read without a panel
// object, as the report can).
QString WriteCodedKAVPanel(const QString &folder)
{
    const TKAVDefaultCodes codes{QStringLiteral("1111"), QStringLiteral("2222"), QStringLiteral("3333")};
    QByteArray xml = BuildNewKAVPanelXML(QStringLiteral("P1"), QStringLiteral("WXLC"),
                                         QDateTime(QDate(2024, 1, 2), QTime(12, 0)), codes,
                                         [](const QString &plain) { return plain; })
                         .toLatin1();
    for (const char *field : {"/KAVPanel/@Password", "/KAVPanel/@Level1Password", "/KAVPanel/@Level2Password",
                              "/KAVPanel/@OldPassword", "/KAVPanel/@AnnunciatorPassword"})
        xml = With(xml, field, "SENTINEL-PASS");
    const QString file = folder + "/Projects/Alpha/01_00_00/P1.XML";
    qelttest::WriteWholeFile(file, xml);
    return file;
}

struct TSecretCase
{
    TReportForm Form;
    // Writes the fixture into the test's folder; returns the file the request names.
    std::function<QString(const QString &Folder)> Write;
};

const TSecretCase kCases[] = {
    {TReportForm::rfProject,
     [](const QString &folder) {
         const QString file = folder + "/Project.XML";
         qelttest::WriteWholeFile(file,
                                  "<Project Name=\"Alpha\" Password=\"SENTINEL-PASS\" AccessCode=\"SENTINEL-CODE\">"
                                  "<Region Name=\"North\" Password=\"SENTINEL-PASS\"><Site Name=\"A\">"
                                  "<Panel Name=\"P1\" PanelType=\"KROA\" AccessCode=\"SENTINEL-CODE\"/>"
                                  "</Site></Region></Project>");
         return file;
     }},
    {TReportForm::rfUser,
     [](const QString &folder) {
         const QString file = folder + "/Users.XML";
         TUserSpec user{"1", "admin", "Smith", "Ann", "555", "a@b", "No", "Administrator", "No", {"Alpha"}};
         WriteUsers(file, {user});
         return file;
     }},
    {TReportForm::rfActivity,
     [](const QString &folder) {
         const QString file = folder + "/Activity.XML";
         qelttest::WriteWholeFile(file,
                                  "<Activities><Activity Date=\"03/01/2024\" Time=\"09:30:00\" UserName=\"\" "
                                  "Action=\"Logon\" Password=\"SENTINEL-PASS\"/></Activities>");
         return file;
     }},
    // The conventional reports: access codes in the clear in the documents the transforms read.
    {TReportForm::rfConvPanel, [](const QString &folder) { return WriteCodedPanel(folder, true, "P1.XML"); }},
    {TReportForm::rfPLMPanel, [](const QString &folder) { return WriteCodedPanel(folder, false, "P1.XML"); }},
    {TReportForm::rfDiffConvPanel,
     [](const QString &folder) {
         WriteCodedPanel(folder, true, "P1.XML");
         WriteCodedPanel(folder, true, "P1.ORG");
         return QStringLiteral("P1");
     }},
    {TReportForm::rfDiffPLMPanel,
     [](const QString &folder) {
         WriteCodedPanel(folder, false, "P1.XML");
         WriteCodedPanel(folder, false, "P1.ORG");
         return QStringLiteral("P1");
     }},
    // The addressable configuration report: the panel record carries five password fields.
    {TReportForm::rfKAVPanel, [](const QString &folder) { return WriteCodedKAVPanel(folder); }},
    {TReportForm::rfKAVDialer,
     [](const QString &folder) {
         // The internal-point lookup, as start-up writes it.
         qelttest::WriteWholeFile(folder + "/InternalPoints_Lookup.XML", GetInternalPointsXML().toLatin1());
         return WriteCodedKAVPanel(folder);
     }},
    {TReportForm::rfKAVREL,
     [](const QString &folder) {
         // The coded panel with a releasing module on loop 1 (else there is no report).
         const QString file = WriteCodedKAVPanel(folder);
         QFile f(file);
         f.open(QIODevice::ReadOnly);
         QByteArray xml = f.readAll();
         f.close();
         const qsizetype at = xml.indexOf("<Modules/>");
         if (at >= 0)
             xml.replace(at, 10,
                         "<Modules><Module Address=\"20\" StartAddress=\"20\" Model=\"KOVA_VM43\" "
                         "DeviceType=\"Monitor\" CorrelationIN1=\"0\" CorrelationOUT=\"0\"/></Modules>");
         qelttest::WriteWholeFile(file, xml);
         return file;
     }},
    {TReportForm::rfConvHistory,
     [](const QString &folder) {
         const QString file = folder + "/P1.HST";
         qelttest::WriteWholeFile(file, "<EventHistories><EventHistory Date=\"03/01/2024\" Time=\"09:30\" "
                                        "State=\"Activation\" Code=\"AC_Fail\" ID=\"1\" Success=\"None\" "
                                        "Delivery=\"None\" AccessCode=\"SENTINEL-CODE\"/></EventHistories>");
         return file;
     }},
    // The addressable panel's report data: a password attribute slipped into a record.
    {TReportForm::rfKAVHistory,
     [](const QString &folder) {
         const QString file = folder + "/P1.HST";
         qelttest::WriteWholeFile(file, "<History><Record Date=\"03/01/2024\" Time=\"09:30:00\" Message=\"M\" "
                                        "State=\"Alarm\" Password=\"SENTINEL-PASS\"/></History>");
         return file;
     }},
    {TReportForm::rfKAVWalkTest,
     [](const QString &folder) {
         const QString file = folder + "/P1.WAT";
         qelttest::WriteWholeFile(file,
                                  "<History><Record Date=\"03/01/2024\" AccessCode=\"SENTINEL-CODE\"/></History>");
         return file;
     }},
    {TReportForm::rfKAVDeviceStatus,
     [](const QString &folder) {
         const QString file = folder + "/P1.ADS";
         qelttest::WriteWholeFile(
             file, "<Status><Record Loop=\"1\" State=\"Alarm\" Password=\"SENTINEL-PASS\"/></Status>");
         return file;
     }},
    {TReportForm::rfKAVSensitivity,
     [](const QString &folder) {
         const QString file = folder + "/P1.SEN";
         qelttest::WriteWholeFile(file,
                                  "<Sensitivity><Record Loop=\"1\" Dirty=\"5\" AccessCode=\"SENTINEL-CODE\"/>"
                                  "</Sensitivity>");
         return file;
     }},
    {TReportForm::rfPanelStatus,
     [](const QString &folder) {
         const QString file = folder + "/P1.STA";
         qelttest::WriteWholeFile(file, "<Status><StatusPanel Version=\"1\" AccessCode=\"SENTINEL-CODE\"/>"
                                        "<StatusSystem Password=\"SENTINEL-PASS\"/></Status>");
         return file;
     }},
};

QByteArray Utf16(const QString &s)
{
    QByteArray b;
    for (const QChar c : s)
        b += char(c.unicode() >> 8), b += char(c.unicode() & 0xFF);
    return b;
}

class ReportSecretsTest : public ConvReportTest
{};

} // namespace

TEST_F(ReportSecretsTest, NoReportCarriesAPasswordOrAccessCodeInAnyOutput)
{
    const bool pdf = HaveTool("pdftotext");
    const bool xlsx = HaveOpenpyxl();
    for (const TSecretCase &c : kCases) {
        SCOPED_TRACE(int(c.Form));
        TReportRequest request;
        request.Form = c.Form;
        request.FileName = c.Write(fDir.path());
        const TReportPages pages = fRegistry.PrepareReport(request);
        ASSERT_GT(pages.PageCount(), 0);

        QString error;
        ASSERT_TRUE(SaveReportPages(pages, Path("r.pdf"), TReportFileFormat::rffPDF, error));
        ASSERT_TRUE(SaveReportPages(pages, Path("r.xlsx"), TReportFileFormat::rffXLSX, error));
        const QByteArray rtf = ReportToRtf(pages);
        const QByteArray qrp = ReportToQrp(pages);
        const QString text = pdf ? PdfText(Path("r.pdf")) : QString();
        const QString cells = xlsx ? XlsxRows(Path("r.xlsx")).join('\n') : QString();
        for (const QString &secret : kSentinels) {
            EXPECT_FALSE(pages.Dump().contains(secret)) << secret.toStdString();
            EXPECT_FALSE(rtf.contains(secret.toLatin1())) << secret.toStdString();
            EXPECT_FALSE(qrp.contains(Utf16(secret)) || qrp.contains(secret.toLatin1())) << secret.toStdString();
            EXPECT_FALSE(text.contains(secret)) << secret.toStdString();
            EXPECT_FALSE(cells.contains(secret)) << secret.toStdString();
        }
    }
    if (!pdf || !xlsx)
        GTEST_SKIP()
            << "checked without the PDF text or the workbook cells: poppler-utils or python3-openpyxl missing";
}

TEST_F(ReportSecretsTest, EveryRegisteredReportHasACase)
{
    for (int form = 0; form <= int(TReportForm::rfActivity); ++form) {
        if (!fRegistry.IsRegistered(TReportForm(form)))
            continue;
        // The validation report prints the validator's own findings, from a file the program wrote;
        // it reads no document that holds a password or an access code.
        if (TReportForm(form) == TReportForm::rfKAVProjectValidation)
            continue;
        // The difference report compares two panel objects, not a file alone: its own test
        // (DifferenceReportTest.CodesNeverPrintAndThePagesRender) runs these checks over both sides.
        if (TReportForm(form) == TReportForm::rfKAVDiff)
            continue;
        const bool covered = std::any_of(std::begin(kCases), std::end(kCases),
                                         [form](const TSecretCase &c) { return int(c.Form) == form; });
        EXPECT_TRUE(covered) << "report form " << form << " has no case in this test";
    }
}
