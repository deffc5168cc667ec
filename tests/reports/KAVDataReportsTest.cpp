// The four reports of an addressable panel's report data over small fixture files: the rows each
// filter gives, the value rules, the header, and the CO-life column in two editions.
#include "KAVReportFixtures.h"
#include "foundation/QELTGlobalConvert.h"
#include "reports/KAVReports.h"
#include "reports/ReportExport.h"
#include "reports/ReportKAVDataForms.h"
#include "reports/ReportKAVFilters.h"
#include "reports/forms/ReportFilterForms.h"
#include "support/FormDriver.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedPrompt.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

using namespace reporttest;

namespace {

// The fixture rows and the expected "from" labels both get their dates here, so no test spells out
// a date format of its own.
QString D(int y, int m, int d)
{
    return LocalShortDateText(QDate(y, m, d));
}

// All fields are text, so a row can also hold what a report cannot read, such as the time "junk"
// or the address "x". The rows are filled by position, so the order of the fields matters.
struct THistoryRow
{
    QString Date, Time, Message, Status, State, Loop, Address;
};

// Builds the file that both the history and the walk test reports read. The values go in
// unescaped, so a row must not contain quotes, "&" or "<".
QByteArray HistoryXml(const std::vector<THistoryRow> &aRows)
{
    QString xml = QStringLiteral("<History>");
    // All seven texts go into one arg call, which replaces the markers in one pass. With chained
    // calls a value holding something like "%2" would be replaced again.
    for (const THistoryRow &r : aRows)
        xml +=
            QStringLiteral("<Record Date=\"%1\" Time=\"%2\" Message=\"%3\" Status=\"%4\" State=\"%5\" Loop=\"%6\" "
                           "Address=\"%7\"/>")
                .arg(r.Date, r.Time, r.Message, r.Status, r.State, r.Loop, r.Address);
    return (xml + QStringLiteral("</History>")).toUtf8();
}

// The printed detail lines' texts, one string a line ("a | b | c").
QStringList Rows(const TReportPages &aPages)
{
    // The prefix also matches "QRBandDetail*", the shaded lines, so both kinds count as rows. Only
    // the band name up to the first ": " is cut off; a later ": " inside a value stays.
    QStringList rows;
    for (const QString &line : aPages.Dump().split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("QRBandDetail")))
            rows << line.section(QStringLiteral(": "), 1);
    return rows;
}

// The column counts from 0. Empty cells keep their place in the split, and a row with too few
// columns gives an empty text instead of failing.
QStringList Column(const QStringList &aRows, int aColumn)
{
    QStringList column;
    for (const QString &row : aRows)
        column << row.split(QStringLiteral(" | ")).value(aColumn);
    return column;
}

// Shared by the tests of all four reports: Write puts a fixture file where the panel's own file
// would be, and Run takes a form from request to laid-out pages.
class KAVDataReportsTest : public KAVReportTest
{
protected:
    // aName is the extension that replaces ".XML" in the file name of panel P1. The printed header
    // shows the result, for example "P1.HST".
    QString Write(const char *aName, const QByteArray &aXml)
    {
        const QString file =
            fWorld->Files().GetPanelFileName(QStringLiteral("P1")).replace(".XML", QString::fromLatin1(aName));
        qelttest::WriteWholeFile(file, aXml);
        return file;
    }
    // The form filled from a request, the filter applied, laid out.
    template <class TForm>
    TReportPages Run(TForm &aForm, const QString &aFile, const TReportRowFilter &aFilter,
                     TKAVPanel *aPanel = nullptr)
    {
        // The form comes from the caller and is only borrowed, so a test can still ask it for its
        // filter text or its definition after the layout.
        TReportRequest request;
        request.ProjectName = QStringLiteral("Alpha");
        request.FileName = aFile;
        request.PanelVersion = QStringLiteral("4.02");
        // Stays null unless a test passes a panel; only the CO life test needs the devices of one.
        request.Panel = aPanel;
        aForm.Fill(request);
        aForm.SetRowFilter(aFilter);
        return aForm.Prepare();
    }
};

// ---- History and walk test ----

const std::vector<THistoryRow> kHistory = {
    {D(2024, 2, 27), "1:05:09 PM", "Smoke 1", "Active", "Alarm", "1", "7"},
    {D(2024, 2, 27), "13:10:00", "Smoke 2", "Active", "Alarm Verify", "1", "8"},
    {D(2024, 2, 28), "junk", "Pull", "Active", "Pre Alarm", "2", "x"},
    {D(2024, 2, 28), "08:00:00", "Ground", "Active Ground Fault", "Trouble", "0", "0"},
    {D(2024, 2, 29), "09:00:00", "Heat", "Restore", "Alarm", "1", "12"},
    {"not a date", "09:00:00", "Odd", "Active", "Trouble", "1", "13"},
    {D(2024, 3, 1), "10:00:00", "Panel", "Active", "Maintenance Alert", "0", "0"},
};

// The fixture has a row on either side of each limit: days before, on and after 28 February,
// states that merely contain "Alarm", and one date that cannot be read.
TEST_F(KAVDataReportsTest, HistoryFilterGivesExactlyTheRowsItNames)
{
    const QString file = Write(".HST", HistoryXml(kHistory));
    struct TCase
    {
        int Type;
        bool Date;
        QStringList Messages;
        QString Label;
    };
    // With the date box checked, the label gets the chosen day appended, in the same date format
    // as the rows.
    const QString from = QStringLiteral(" from ") + D(2024, 2, 28);
    const TCase cases[] = {
        {THistoryFilterModel::ftAllEvents,
         false,
         {"Smoke 1", "Smoke 2", "Pull", "Ground", "Heat", "Odd", "Panel"},
         "All Events"},
        // Exact and case-sensitive: not "Alarm Verify", not "Pre Alarm".
        {THistoryFilterModel::ftAllAlarms, false, {"Smoke 1", "Heat"}, "All Alarm Events"},
        {THistoryFilterModel::ftAllTroubles, false, {"Ground", "Odd"}, "All Trouble Events"},
        // The chosen day and later; an unreadable date is accepted.
        {THistoryFilterModel::ftAllEvents, true, {"Pull", "Ground", "Heat", "Odd", "Panel"}, "All Events" + from},
        {THistoryFilterModel::ftAllAlarms, true, {"Heat"}, "All Alarm Events" + from},
    };
    // For the last case, alarms from 28 February: "Smoke 1" is an alarm but of the 27th and drops
    // out, "Heat" of the 29th stays, and "Odd" passes the date but is a trouble.
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Label.toStdString());
        // The date given here is only the proposed day. It takes part in the filter once
        // SetDateChecked turns it on.
        THistoryFilterModel dialog(QDate(2024, 2, 28));
        dialog.SetFilterType(c.Type);
        dialog.SetDateChecked(c.Date);
        TFormReportKAVHistory form(fRegistry->Context());
        const TReportPages pages = Run(form, file, HistoryRowFilter(dialog));
        // Column 2 is the message, which is different in each fixture row and so identifies it.
        EXPECT_EQ(Column(Rows(pages), 2), c.Messages);
        // The text around the label is part of the check: the header prints the label right after
        // its caption and before the first column captions.
        EXPECT_TRUE(pages.Dump().contains("| Report Filter: | " + c.Label + " | Date | Time |"))
            << pages.Dump().toStdString();
    }
}

TEST_F(KAVDataReportsTest, HistoryPrintsItsHeaderAndValueRules)
{
    const QString file = Write(".HST", HistoryXml(kHistory));
    TFormReportKAVHistory form(fRegistry->Context());
    // The model is used as constructed, which means all events and no date limit, so all seven
    // rows are printed.
    THistoryFilterModel dialog(QDate(2024, 2, 28));
    const TReportPages pages = Run(form, file, HistoryRowFilter(dialog));
    const QString dump = pages.Dump();
    EXPECT_TRUE(dump.contains("QRBandPageHeader: Panel History Report | Project: | Alpha | Date: | "));
    EXPECT_TRUE(
        dump.contains("| Panel Name: | P1.HST | Panel Version: | 4.02 | Report Filter: | All Events | Date"))
        << dump.toStdString();
    EXPECT_TRUE(dump.contains("Date | Time | Message | Status | State | Loop | Address"));
    EXPECT_TRUE(dump.contains("QRBandPageFooter: Page: | 1")) << dump.toStdString();
    const QStringList rows = Rows(pages);
    // "1:05:09 PM" reads as a time: 24-hour; text that does not is printed as stored.
    EXPECT_EQ(Column(rows, 1),
              (QStringList{"13:05:09", "13:10:00", "junk", "08:00:00", "09:00:00", "09:00:00", "10:00:00"}));
    // The address is padded to three digits, 7 to "007". The text "x" is no number and is printed
    // as "000", the same as a stored 0.
    EXPECT_EQ(Column(rows, 6), (QStringList{"007", "008", "000", "000", "012", "013", "000"}));
    // Longer than the field's width (12): printed whole.
    EXPECT_EQ(Column(rows, 4).last(), "Maintenance Alert");
    EXPECT_TRUE(dump.contains("QRBandDetail*:")); // shaded rows
    EXPECT_EQ(pages.Orientation, TReportOrientation::roLandscape);
}

// The same rows as for the history report, so the differences between the two show directly: the
// address format, the place of the page number and the missing type choice.
TEST_F(KAVDataReportsTest, WalkTestKeepsTheAddressAndFiltersByDateOnly)
{
    const QString file = Write(".WAT", HistoryXml(kHistory));
    // The second argument makes this the walk test's variant of the filter, in which the event
    // type cannot be chosen.
    THistoryFilterModel dialog(QDate(2024, 2, 29), true);
    EXPECT_FALSE(dialog.FilterTypeVisible());
    TFormReportKAVWalkTest all(fRegistry->Context());
    const TReportPages every = Run(all, file, WalkTestRowFilter(dialog));
    // The address is printed as stored, "7" and "x", where the history report gives "007" and
    // "000".
    EXPECT_EQ(Column(Rows(every), 6), (QStringList{"7", "8", "x", "0", "12", "13", "0"}));
    EXPECT_TRUE(every.Dump().contains("QRBandPageHeader: Walk Test Report | Project: | Alpha | Date: | "));
    EXPECT_TRUE(every.Dump().contains("| Page: | 1 |")); // beside the date
    EXPECT_FALSE(every.Dump().contains("QRBandPageFooter"));

    // The same model is changed and a second form laid out, so the two results differ by the date
    // limit alone.
    dialog.SetDateChecked(true);
    TFormReportKAVWalkTest dated(fRegistry->Context());
    const TReportPages pages = Run(dated, file, WalkTestRowFilter(dialog));
    // "Heat" is of the chosen day itself and "Panel" of the day after. "Odd" stays because its
    // date cannot be read.
    EXPECT_EQ(Column(Rows(pages), 2), (QStringList{"Heat", "Odd", "Panel"}));
    EXPECT_EQ(dated.FilterText(), "All Events from " + D(2024, 2, 29));
}

// ---- Device status ----

QByteArray StatusXml()
{
    // Besides one or more records for each box, there are three that no box may show: "D0", a
    // disabled point of loop 0 that is no group, a record with an empty state, and one without the
    // attribute.
    return "<Status>"
           "<Record Loop=\"1\" Address=\"1\" State=\"Monitor\" Message=\"M1\"/>"
           "<Record Loop=\"1\" Address=\"2\" State=\"Alarm\" Message=\"A1\"/>"
           "<Record Loop=\"1\" Address=\"3\" State=\"Alarm Verify\" Message=\"A2\"/>"
           "<Record Loop=\"1\" Address=\"4\" State=\"Trouble\" Message=\"T1\"/>"
           "<Record Loop=\"2\" Address=\"5\" State=\"Disable\" Message=\"D2\"/>"
           "<Record Loop=\"0\" Address=\"6\" State=\"Disable\" Message=\"D0\"/>"
           "<Record Loop=\"0\" Address=\"7\" State=\"Disable\" Message=\"CorrGrp 3\"/>"
           "<Record Loop=\"1\" Address=\"8\" State=\"Energized\" Message=\"E1\"/>"
           "<Record Loop=\"1\" Address=\"9\" State=\"LatchedOut\" Message=\"L1\"/>"
           "<Record Loop=\"1\" Address=\"10\" State=\"Supervisory\" Message=\"S1\"/>"
           "<Record Loop=\"1\" Address=\"11\" State=\"\" Message=\"Empty\"/>"
           "<Record Loop=\"1\" Address=\"12\"/>"
           "</Status>";
}

// Each case checks a set of boxes and compares both results of the filter, the caption made of the
// box names and the rows that get through.
TEST_F(KAVDataReportsTest, DeviceStatusBoxesGiveTheRowsAndCaptionTheyName)
{
    const QString file = Write(".ADS", StatusXml());
    struct TCase
    {
        std::vector<int> Boxes; // 1-based
        QStringList Messages;
        QString Label;
    };
    // The rows keep the order of the file, not that of the boxes: for boxes 3 and 7 the caption
    // starts with "Supervisory", but the latched record L1 comes first. The caption in turn has
    // its own order, with "Other Conditions" before "Latched".
    const TCase cases[] = {
        {{2}, {"A1", "A2"}, "Alarm"},
        {{5}, {"D2"}, "Disable"},
        {{8}, {"CorrGrp 3"}, "Disabled Group"},
        {{1, 6}, {"M1", "E1"}, "Monitor, Other Conditions"},
        {{3, 7}, {"L1", "S1"}, "Supervisory, Latched"},
        {{1, 2, 3, 4, 5, 6, 7, 8},
         {"M1", "A1", "A2", "T1", "D2", "CorrGrp 3", "E1", "L1", "S1"},
         "Monitor, Alarm, Supervisory, Trouble, Disable, Other Conditions, Latched, Disabled Group"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Label.toStdString());
        // Starts with all boxes unchecked. The cases number the boxes from 1 as the dialog's check
        // boxes do, hence the minus one; at() throws if a case names a box that does not exist.
        std::array<bool, TDeviceStatusFilterModel::kBoxes> boxes{};
        for (int b : c.Boxes)
            boxes.at(std::size_t(b - 1)) = true;
        TReportRowFilter filter;
        ASSERT_TRUE(DeviceStatusRowFilter(boxes, filter));
        EXPECT_EQ(filter.Label, c.Label);
        TFormReportKAVDeviceStatus form(fRegistry->Context());
        const TReportPages pages = Run(form, file, filter);
        // With all eight boxes checked nine of the twelve records are shown. "A2" is among them
        // because the alarm box also takes "Alarm Verify".
        EXPECT_EQ(Column(Rows(pages), 3), c.Messages);
    }
}

// Pins the exact text of the expression, including the missing blank before "or" and "and", so a
// change in how the parts are joined shows up here even if the rows stay the same.
TEST_F(KAVDataReportsTest, DeviceStatusExpressionTextsAreJoinedWithoutBlanks)
{
    // Gives the expression for the boxes named, counted from 1. At least one is needed, since the
    // filter is refused without any.
    const auto expression = [](std::initializer_list<int> aBoxes) {
        std::array<bool, TDeviceStatusFilterModel::kBoxes> boxes{};
        for (int b : aBoxes)
            boxes.at(std::size_t(b - 1)) = true;
        TReportRowFilter filter;
        EXPECT_TRUE(DeviceStatusRowFilter(boxes, filter));
        return filter.Expression;
    };
    EXPECT_EQ(expression({2, 4}), "State = 'Alarm*'or State = 'Trouble'");
    // Box 5 brings its own loop condition, which keeps the disabled points of loop 0 out. With
    // "and" binding before "or" it limits only the Disable part, not Monitor.
    EXPECT_EQ(expression({1, 5}), "State = 'Monitor'or State = 'Disable'and Loop <> '0'");
    EXPECT_EQ(expression({8}), "State = 'Disable'and Message LIKE '%CorrGrp%'");
    // Box 6 has no state of its own. It is described by exclusion: any state that is not empty and
    // belongs to none of the states listed.
    EXPECT_EQ(expression({6}),
              "State <> '' and State <> 'Monitor' and State <> 'Alarm*' and State <> 'Supervisory' "
              "and State <> 'Trouble' and State <> 'Disable' and State <> 'LatchedOut'");
    // When box 6 is combined with others, the part before it and its own long condition are put in
    // brackets, while the part for box 7 follows without any.
    EXPECT_EQ(expression({1, 6, 7}),
              "(State = 'Monitor') or (State <> '' and State <> 'Monitor' and State <> 'Alarm*' "
              "and State <> 'Supervisory' and State <> 'Trouble' and State <> 'Disable' and "
              "State <> 'LatchedOut')or State = 'LatchedOut'");

    // With no box checked the function returns false, which is how a caller learns that there is
    // nothing to report.
    TReportRowFilter none;
    EXPECT_FALSE(DeviceStatusRowFilter({}, none));
}

// No box: the message, and nothing is made or previewed.
TEST_F(KAVDataReportsTest, DeviceStatusWithoutABoxShowsTheMessageAndNoReport)
{
    const QString file = Write(".ADS", StatusXml());
    // Takes the place of the dialogs without opening a window. The device status dialog is
    // answered as if the user had pressed the button that clears all boxes and then OK; Inform
    // passes the text on to the scripted prompt.
    struct TNoBoxes final : TReportFilterDialogs
    {
        explicit TNoBoxes(TUserPrompt &aPrompt) : Prompt(aPrompt) {}
        bool Run(THistoryFilterModel &) override { return true; }
        bool Run(TSensitivityFilterModel &) override { return true; }
        bool Run(TDeviceStatusFilterModel &m) override
        {
            m.SelectNoneButtonClick();
            return true;
        }
        void Inform(const QString &aText) override { Prompt.Inform(aText); }
        TUserPrompt &Prompt;
    };
    TScriptedPrompt prompt{TScriptedPrompt::psLocal};
    TNoBoxes dialogs(prompt);
    // The context keeps a plain pointer to a local object, so dialogs has to be alive while
    // ShowReport runs.
    fRegistry->Context().FilterDialogs = &dialogs;
    TReportRequest request;
    request.Form = TReportForm::rfKAVDeviceStatus;
    request.FileName = file;
    // A wait box is asked for on purpose: it would leave an event, so the empty list below also
    // proves that the message comes before the box.
    request.WaitBox = true;
    fRegistry->ShowReport(request);
    EXPECT_EQ(prompt.Informed, QStringList{"None of the option is selected"});
    EXPECT_TRUE(fWindows.Events.isEmpty()) << fWindows.Events.join(", ").toStdString();
}

// ---- Sensitivity ----

QByteArray SensitivityXml()
{
    // The dirt values sit at the limits of the filters: 80 and 79 around the upper one, 20 exactly
    // on the lower one, and a last record without a value. One CO life is the text ">2", so the
    // column cannot be treated as a number.
    return "<Sensitivity>"
           "<Record Loop=\"1\" Address=\"1\" Dirty=\"85\" Sensitivity=\"Normal\" Message=\"Photo\" COLifeTime=\"12\" HardwareType=\"1\"/>"
           "<Record Loop=\"1\" Address=\"2\" Dirty=\"80\" Sensitivity=\"Normal\" Message=\"CO\" COLifeTime=\"&gt;2\" HardwareType=\"2\"/>"
           "<Record Loop=\"1\" Address=\"20\" Dirty=\"79\" Sensitivity=\"Normal\" Message=\"Module\" COLifeTime=\"5\" HardwareType=\"4\"/>"
           "<Record Loop=\"1\" Address=\"9\" Dirty=\"20\" Sensitivity=\"Invalid 9\" Message=\"Gone\" COLifeTime=\"7\" HardwareType=\"1\"/>"
           "<Record Loop=\"1\" Address=\"10\" Sensitivity=\"Normal\" Message=\"NoDirt\"/>"
           "</Sensitivity>";
}

// Runs the three choices of the filter by index. "NoDirt" has no dirt value and therefore appears
// only under "All Devices"; "Gone" with exactly 20 still belongs to the second choice.
TEST_F(KAVDataReportsTest, SensitivityFilterAndDirtyPercent)
{
    const QString file = Write(".SEN", SensitivityXml());
    const struct
    {
        int Index;
        QStringList Messages;
        QString Label;
    } cases[] = {
        {0, {"Photo", "CO", "Module", "Gone", "NoDirt"}, "All Devices"},
        {1, {"Photo", "CO", "Module", "Gone"}, "Devices >= 20% Dirty"},
        {2, {"Photo", "CO"}, "Devices >= 80% Dirty"}, // 80 shown, 79 not
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Label.toStdString());
        TSensitivityFilterModel dialog;
        dialog.SetFilterIndex(c.Index);
        TFormReportKAVSensitivity form(fRegistry->Context());
        const TReportPages pages = Run(form, file, SensitivityRowFilter(dialog));
        const QStringList rows = Rows(pages);
        EXPECT_EQ(Column(rows, 5), c.Messages);
        EXPECT_TRUE(pages.Dump().contains("| Report Filter: | " + c.Label + " | Loop |"))
            << pages.Dump().toStdString();
        // Checked only for the unfiltered run, which has all five rows. A percent sign is added to
        // a stored value, but a missing value stays empty and does not become "%".
        if (c.Index == 0) {
            EXPECT_EQ(Column(rows, 2), (QStringList{"85%", "80%", "79%", "20%", ""}));
        }
    }
}

// CO life: "N/A" for a detector of no CO model, the stored text for a CO model, a module and a device
// the panel does not have; in KAV_WRT the column prints nothing and "Message" takes its place.
TEST_F(KAVDataReportsTest, COLifeColumnByDeviceAndEdition)
{
    const QString file = Write(".SEN", SensitivityXml());
    // The panel gets devices at addresses 1, 2 and 20 of loop 1 only. Address 9 is in the file but
    // not in the panel, which is the case of a device the panel does not have.
    std::unique_ptr<TKAVPanel> panel = NewPanel(WXLC, 1);
    Add(*panel, 1, 1, KOVA_VQ11);
    Add(*panel, 1, 2, KOVB_VQ31);
    Add(*panel, 1, 20, KOVA_M22);
    TSensitivityFilterModel dialog;
    for (const TChannel edition : {KAV_NRV, KAV_WRT}) {
        SCOPED_TRACE(int(edition));
        // The function stays in the context after this pass of the loop, so it holds the edition
        // by value. It is set before the form is made and laid out.
        fRegistry->Context().Edition = [edition] { return edition; };
        TFormReportKAVSensitivity form(fRegistry->Context());
        const TReportPages pages = Run(form, file, SensitivityRowFilter(dialog), panel.get());
        const QString dump = pages.Dump();
        const QStringList rows = Rows(pages);
        if (edition == KAV_NRV) {
            // The stored 12 of address 1 is replaced by "N/A". Address 9, unknown to the panel,
            // keeps its 7, and address 10 has nothing stored and prints nothing.
            EXPECT_EQ(Column(rows, 4), (QStringList{"N/A", ">2", "5", "7", ""}));
            EXPECT_TRUE(dump.contains("% Dirty | Sensitivity | CO Life Left Months | Message"));
        } else {
            // The cells are printed empty rather than left out, so the columns after them keep
            // their numbers.
            EXPECT_EQ(Column(rows, 4), (QStringList{"", "", "", "", ""}));
            EXPECT_FALSE(dump.contains("CO Life Left Months"));
            // The two captions have the same left edge, which shows that "Message" has moved into
            // the place of the CO life column.
            const TReportElement *caption = form.Definition().FindElement("QRLabelMessage");
            EXPECT_EQ(caption->Rect.left(), form.Definition().FindElement("QRLabelCOLifeTime")->Rect.left());
        }
        EXPECT_TRUE(
            dump.contains("QRBandPageHeader: Panel Device Maintenance/Sensitivity Report | Project: | Alpha"));
    }
}

// An unreadable file: the engine's error naming it.
TEST_F(KAVDataReportsTest, AnUnreadableFileIsAnErrorNamingIt)
{
    // The XML itself is well formed; it is the text "lots" in the numeric Dirty field that cannot
    // be read.
    const QString file = Write(".SEN", "<Sensitivity><Record Dirty=\"lots\"/></Sensitivity>");
    TFormReportKAVSensitivity form(fRegistry->Context());
    // Caught by hand because the message is examined as well: it has to contain the file name. The
    // error is raised as soon as the file name is set, before any layout.
    try {
        form.SetFileName(file);
        FAIL() << "no error";
    } catch (const EQeltError &e) {
        EXPECT_TRUE(e.Message().contains(file)) << e.Message().toStdString();
    }
    // Here the XML breaks off inside a record, so the other kind of failure, a file that does not
    // parse, has to end in the same error type.
    const QString broken = Write(".HST", "<History><Record");
    TFormReportKAVHistory history(fRegistry->Context());
    EXPECT_THROW(history.SetFileName(broken), EQeltError);
}

// Each report to PDF (and, with QELT_REPORT_PDF_DIR set, its pages to pictures there for a look).
TEST_F(KAVDataReportsTest, EachDataReportRendersToPdf)
{
    // The page counts are checked with an outside tool, so without it the test is skipped rather
    // than failed.
    if (!HaveTool("pdfinfo"))
        GTEST_SKIP() << "poppler-utils missing";
    const QString out = qEnvironmentVariable("QELT_REPORT_PDF_DIR");
    // The seven fixture rows are repeated in turn until there are 60, enough to make the history
    // report run over three pages.
    std::vector<THistoryRow> many;
    for (int i = 0; i < 60; ++i)
        many.push_back(kHistory[std::size_t(i) % kHistory.size()]);
    const QString hst = Write(".HST", HistoryXml(many));
    const QString wat = Write(".WAT", HistoryXml(kHistory));
    const QString ads = Write(".ADS", StatusXml());
    const QString sen = Write(".SEN", SensitivityXml());
    THistoryFilterModel history(QDate(2024, 2, 28));
    THistoryFilterModel walkTest(QDate(2024, 2, 28), true);
    TSensitivityFilterModel sensitivity;
    TReportRowFilter status;
    // A new model has boxes checked already, so its state can be used as it is and the filter is
    // accepted.
    ASSERT_TRUE(DeviceStatusRowFilter(TDeviceStatusFilterModel().Boxes(), status));
    TFormReportKAVHistory h(fRegistry->Context());
    TFormReportKAVWalkTest w(fRegistry->Context());
    TFormReportKAVDeviceStatus d(fRegistry->Context());
    TFormReportKAVSensitivity t(fRegistry->Context());
    // All four reports are laid out while this array is being built, so a failure in the loop
    // below concerns saving or the page count.
    const struct
    {
        TReportPages Pages;
        const char *Name;
        int PageCount;
    } cases[] = {
        {Run(h, hst, HistoryRowFilter(history)), "kav_history", 3},
        {Run(w, wat, WalkTestRowFilter(walkTest)), "kav_walk_test", 1},
        {Run(d, ads, status), "kav_device_status", 1},
        {Run(t, sen, SensitivityRowFilter(sensitivity)), "kav_sensitivity", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // Without the environment variable the files go to the test's own data folder. With it
        // they go to the folder named, and pictures are made too if pdftoppm is there.
        const QString pdf = (out.isEmpty() ? fWorld->DataPath() : out) + "/" + c.Name + ".pdf";
        QString error;
        ASSERT_TRUE(SaveReportPages(c.Pages, pdf, TReportFileFormat::rffPDF, error)) << error.toStdString();
        EXPECT_EQ(PdfPageCount(pdf), c.PageCount);
        if (!out.isEmpty() && HaveTool("pdftoppm"))
            RunTool("pdftoppm", {"-png", "-r", "60", pdf, out + "/" + c.Name});
    }
}

// ---- The dialogs, by clicks, through the report host ----

// A radio button is as wide as its group; it takes clicks on its circle and its text only.
const QPoint kOnText(8, 8);

// Uses the real dialogs in place of prepared filter models. The runner answers each dialog by its
// name with a script of clicks, and the report is requested through the registry.
class KAVDataReportDialogsTest : public KAVDataReportsTest
{
protected:
    void SetUp() override
    {
        KAVDataReportsTest::SetUp();
        // The dialogs object belongs to the fixture, so one instance serves all reports of a test.
        // The kept dialogs can carry their choices from one run to the next because of this.
        fRegistry->Context().FilterDialogs = &fDialogs;
    }
    // Shows the report of that form over the file; the rows previewed last ({} when none was).
    QStringList Show(TReportForm aForm, const QString &aFile)
    {
        // The count tells a new preview from an old one. After a cancelled dialog, back() would
        // still give the rows of the report before.
        const std::size_t before = fWindows.Previewed.size();
        TReportRequest request;
        request.Form = aForm;
        request.FileName = aFile;
        request.WaitBox = true;
        fRegistry->ShowReport(request);
        if (fWindows.Previewed.size() == before)
            return {};
        return Rows(fWindows.Previewed.back());
    }

    TReportFilterDialogsUi fDialogs;
    TScriptedDialogRunner fRunner;
};

// Shows the history report three times: with a date limit, with the type alone and cancelled. The
// second run proves that nothing of the first is remembered.
TEST_F(KAVDataReportDialogsTest, HistoryDialogOpensWithDefaultsEachTimeAndFiltersByClicks)
{
    const QString file = Write(".HST", HistoryXml(kHistory));
    fRunner.On("FormHistoryFilter", [](QDialog &d) {
        qelttest::TFormDriver form(d);
        EXPECT_EQ(d.windowTitle(), "Select History Filter");
        EXPECT_TRUE(form.Find<QPushButton>("OkButton").isDefault());
        EXPECT_TRUE(form.Visible("FilterType"));
        form.Click("FilterType1", kOnText); // "All Alarms"
        form.Click("DateCB");
        form.Click("OkButton");
    });
    // Today is 1 March 2024: alarms from that day on.
    EXPECT_EQ(Column(Show(TReportForm::rfKAVHistory, file), 2), QStringList{});
    // An empty list from Show can mean an empty report or none at all. The three events settle it:
    // the report was made and previewed although both alarms, of 27 and 29 February, are before
    // the chosen day.
    EXPECT_EQ(fWindows.Events.size(), 3); // box, close, preview: an empty report
    fRunner.On("FormHistoryFilter", [](QDialog &d) {
        qelttest::TFormDriver form(d);
        EXPECT_TRUE(form.Find<QRadioButton>("FilterType0").isChecked()); // the defaults again
        EXPECT_FALSE(form.Find<QCheckBox>("DateCB").isChecked());
        form.Click("FilterType1", kOnText);
        form.Click("OkButton");
    });
    // The date box was not checked this time, so both alarms are shown whatever their day.
    EXPECT_EQ(Column(Show(TReportForm::rfKAVHistory, file), 2), (QStringList{"Smoke 1", "Heat"}));
    fRunner.On("FormHistoryFilter", [](QDialog &d) { qelttest::TFormDriver(d).Click("CancelButton"); });
    // Clears the events of the two earlier runs, so that the check below sees only what the
    // cancelled one does.
    fWindows.Events.clear();
    EXPECT_TRUE(Show(TReportForm::rfKAVHistory, file).isEmpty());
    EXPECT_TRUE(fWindows.Events.isEmpty()); // Cancel: no box, no report
}

// Unlike the history filter, the device status and sensitivity dialogs come back with the choices
// last made. Each is shown twice, and the second script makes no choice of its own.
TEST_F(KAVDataReportDialogsTest, KeptDialogsRememberTheChoicesOfTheRun)
{
    const QString ads = Write(".ADS", StatusXml());
    fRunner.On("FormDeviceStatusFilter", [](QDialog &d) {
        qelttest::TFormDriver form(d);
        EXPECT_EQ(d.windowTitle(), "Select Device Status Filters");
        EXPECT_TRUE(form.Find<QCheckBox>("CheckBox8").isChecked());
        EXPECT_EQ(form.Find<QWidget>("SelectAllButton").toolTip(), "Select ALL");
        // Clearing first is needed because boxes start out checked; a click on box 2 alone would
        // then uncheck it.
        form.Click("SelectNoneButton");
        EXPECT_FALSE(form.Find<QCheckBox>("CheckBox1").isChecked());
        form.Click("CheckBox2");
        form.Click("OkButton");
    });
    EXPECT_EQ(Column(Show(TReportForm::rfKAVDeviceStatus, ads), 3), (QStringList{"A1", "A2"}));
    // The second script only checks the state and presses OK, so the same two rows can come only
    // from the remembered boxes.
    fRunner.On("FormDeviceStatusFilter", [](QDialog &d) {
        qelttest::TFormDriver form(d);
        EXPECT_TRUE(form.Find<QCheckBox>("CheckBox2").isChecked());
        EXPECT_FALSE(form.Find<QCheckBox>("CheckBox1").isChecked());
        form.Click("OkButton");
    });
    EXPECT_EQ(Column(Show(TReportForm::rfKAVDeviceStatus, ads), 3), (QStringList{"A1", "A2"}));

    const QString sen = Write(".SEN", SensitivityXml());
    // Two scripts are queued for the same dialog, one for each Show below. The run number is
    // captured by value because the scripts are called after the loop has ended.
    for (int run = 0; run < 2; ++run)
        fRunner.On("FormSensitivityFilter", [run](QDialog &d) {
            qelttest::TFormDriver form(d);
            EXPECT_EQ(d.windowTitle(), "Select Device Filter");
            if (run == 0)
                form.Click("SensitivityFilter2", kOnText);
            // Checked in both runs: after the click in the first, and without one in the second,
            // where the choice has to come from the run before.
            EXPECT_TRUE(form.Find<QRadioButton>("SensitivityFilter2").isChecked());
            form.Click("OkButton");
        });
    EXPECT_EQ(Column(Show(TReportForm::rfKAVSensitivity, sen), 5), (QStringList{"Photo", "CO"}));
    EXPECT_EQ(Column(Show(TReportForm::rfKAVSensitivity, sen), 5), (QStringList{"Photo", "CO"}));

    // The walk test has its own dialog name and title and hides the type group. Accepted with no
    // change it sets no date limit, so all seven rows are printed.
    const QString wat = Write(".WAT", HistoryXml(kHistory));
    fRunner.On("FormWalkTestFilter", [](QDialog &d) {
        qelttest::TFormDriver form(d);
        EXPECT_EQ(d.windowTitle(), "Select Walk Test Filter");
        EXPECT_FALSE(form.Visible("FilterType"));
        form.Click("OkButton");
    });
    EXPECT_EQ(Show(TReportForm::rfKAVWalkTest, wat).size(), 7);
}

} // namespace
