// The addressable difference report over real panel objects and files: the comparison documents
// written into the project folder, and the report's lines for a configuration (".XML") against a
// panel read back (".ACT") that differs in chosen ways.
#include "KAVReportFixtures.h"
#include "devices/PropDevice.h"
#include "foundation/XMLTemplates.h"
#include "panels/KAVPanelModels.h"
#include "reports/DifferenceDocuments.h"
#include "reports/DifferencePrint.h"
#include "reports/DifferenceReportForm.h"
#include "reports/ReportExport.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace reporttest {
namespace {

struct TLine
{
    QString Kind, Caption, Panel, Expected;
};

class DifferenceReportTest : public KAVReportTest
{
public:
    // The configured panel "P1" and its read-back copy (".ACT") as two objects, both saved.
    void MakePair(int aVersion = 22, int aLoops = 2, TPanelType aModel = WXLC)
    {
        QString error;
        fConfigured = fWorld->NewPanel(aModel, aVersion, aLoops, QStringLiteral("P1"), error);
        ASSERT_TRUE(fConfigured) << error.toStdString();
        Add(*fConfigured, 1, 1, KOVA_VQ11);
        Add(*fConfigured, 1, 201, KOVB_VM35);
        ASSERT_TRUE(fConfigured->SavePanel());
        const QString act = fWorld->Files().GetActualPanelFileName(QStringLiteral("P1"));
        QFile::remove(act);
        ASSERT_TRUE(QFile::copy(PanelFile(), act));
        fActual = MakeKAVPanel(aModel, fWorld->Deps());
        ASSERT_TRUE(fActual->OpenPanel(act)) << fActual->GetLastError().toStdString();
        fActual->Initialize();
    }
    // Saves both and runs the report; its lines.
    std::vector<TLine> Lines()
    {
        EXPECT_TRUE(fConfigured->SavePanel());
        EXPECT_TRUE(fActual->SavePanel());
        TReportRequest r;
        r.Form = TReportForm::rfKAVDiff;
        r.FileName = QStringLiteral("P1");
        r.ProjectName = QStringLiteral("Alpha");
        fRegistry->Context().DiffReportActualPanel = fActual.get();
        fRegistry->Context().DiffReportConfiguredPanel = fConfigured.get();
        fPages = fRegistry->PrepareReport(r);
        std::vector<TLine> lines;
        TReportContext &context = fRegistry->Context();
        TFormDiffReportKAVPanel form(context);
        form.Fill(r);
        TClientDataSet &set = form.Data().Get(QStringLiteral("Diff"));
        for (set.First(); !set.Eof(); set.Next())
            lines.push_back(
                {set.AsString("Kind"), set.AsString("Caption"), set.AsString("Panel"), set.AsString("Expected")});
        return lines;
    }
    // The rows of one section, as "caption|panel|expected".
    static QStringList SectionRows(const std::vector<TLine> &aLines, const QString &aTitle)
    {
        QStringList rows;
        bool in = false;
        for (const TLine &l : aLines) {
            if (l.Kind == difflines::Title)
                in = l.Caption == aTitle;
            else if (in
                     && (l.Kind == difflines::Row || l.Kind == difflines::Entry || l.Kind == difflines::None
                         || l.Kind == difflines::Note))
                rows << QStringList{l.Kind == difflines::Row ? l.Caption : l.Kind + ':' + l.Caption, l.Panel,
                                    l.Expected}
                            .join('|');
        }
        return rows;
    }
    static int Count(const std::vector<TLine> &aLines, const char *aKind)
    {
        return int(std::count_if(aLines.begin(), aLines.end(), [&](const TLine &l) { return l.Kind == aKind; }));
    }
    void SetActual(const QString &aXPath, const QString &aValue) { Set(*fActual, aXPath, aValue); }
    void SetConfigured(const QString &aXPath, const QString &aValue) { Set(*fConfigured, aXPath, aValue); }
    // An attribute set from UTF-8 text (the document's own characters).
    static void SetText(TKAVPanel &aPanel, const char *aElement, const char *aName, const char *aUtf8)
    {
        pugi::xml_node n = aPanel.XMLKAVPanel()->OwnerDocument().DOM().select_node(aElement).node();
        ASSERT_TRUE(n) << aElement;
        (n.attribute(aName) ? n.attribute(aName) : n.append_attribute(aName)).set_value(aUtf8);
    }
    void Remove(TKAVPanel &aPanel, const char *aXPath)
    {
        pugi::xml_document &dom = aPanel.XMLKAVPanel()->OwnerDocument().DOM();
        pugi::xpath_node n = dom.select_node(aXPath);
        ASSERT_TRUE(n) << aXPath;
        if (n.attribute())
            n.parent().remove_attribute(n.attribute());
        else
            n.node().parent().remove_child(n.node());
    }

    std::unique_ptr<TKAVPanel> fConfigured;
    std::unique_ptr<TKAVPanel> fActual;
    TReportPages fPages;
};

// The device documents: the read-back panel's grid on both sides, empty addresses as "None", the
// attributes in their order (the detector group for detectors only), and a module's last
// notification left out.
TEST_F(DifferenceReportTest, DeviceDocumentsTakeTheReadBackGrid)
{
    MakePair(22, 2);
    Add(*fConfigured, 3, 1, KOVA_VQ11); // a loop only the configuration has: in neither document
    const diffreport::TDifferenceFiles files = diffreport::DifferenceFiles(fWorld->Files(), "P1");
    std::shared_ptr<TDataTable> actual, expected;
    diffreport::BuildDeviceDocuments(files, *fActual, *fConfigured, actual, expected);

    pugi::xml_document adv, edv;
    ASSERT_TRUE(adv.load_file(files.ActualDevices.toUtf8().constData()));
    ASSERT_TRUE(edv.load_file(files.ExpectedDevices.toUtf8().constData()));
    const int m = fActual->MaxDevicePerLoop();
    for (pugi::xml_document *doc : {&adv, &edv}) {
        ASSERT_EQ(doc->select_nodes("/Loops/Loop").size(), 2u);
        EXPECT_EQ(doc->select_nodes("/Loops/Loop[@Num='2']/Devices/Device").size(), std::size_t(m));
    }
    EXPECT_EQ(actual->Rows.size(), 2u);
    EXPECT_EQ(expected->Rows.size(), 2u);

    const pugi::xml_node empty = edv.select_node("/Loops/Loop[@Num='1']/Devices/Device[@Address='2']").node();
    EXPECT_EQ(std::distance(empty.attributes_begin(), empty.attributes_end()), 2);
    EXPECT_STREQ(empty.attribute("Kind").value(), "None");
    EXPECT_FALSE(empty.child("Events"));

    auto names = [](pugi::xml_node n) {
        QStringList list;
        for (pugi::xml_attribute a : n.attributes())
            list << a.name();
        return list;
    };
    const pugi::xml_node detector = edv.select_node("/Loops/Loop[@Num='1']/Devices/Device[@Address='1']").node();
    const pugi::xml_node module = edv.select_node("/Loops/Loop[@Num='1']/Devices/Device[@Address='201']").node();
    const QStringList order{"Address",
                            "Kind",
                            "Model",
                            "DeviceType",
                            "SerialNumber",
                            "MessageLine1",
                            "MessageLine2",
                            "Sensitivity",
                            "AltSensitivity",
                            "PreAlarm",
                            "AltPreAlarm",
                            "FollowOption",
                            "Latched",
                            "BaseType",
                            "Follow_CO",
                            "Verification",
                            "AltVerification",
                            "Operation",
                            "AltOperation",
                            "Coder1",
                            "Coder2",
                            "Coder3",
                            "Coder4",
                            "CorrelationIN1",
                            "CorrelationIN2",
                            "CorrelationOUT",
                            "TroubleCorrelation",
                            "PreAlarmCorrelation",
                            "Zone",
                            "UserKey",
                            "UserKeyType",
                            "UserKeyFunction",
                            "SecZone"};
    EXPECT_EQ(names(detector), order);
    QStringList moduleOrder = order;
    for (const char *d : {"Sensitivity", "AltSensitivity", "PreAlarm", "AltPreAlarm", "FollowOption", "Latched",
                          "BaseType", "Follow_CO"})
        moduleOrder.removeOne(d);
    EXPECT_EQ(names(module), moduleOrder);
    EXPECT_STREQ(module.attribute("Kind").value(), "Module");

    TPropDevice *moduleObject = fConfigured->GetDeviceByAddr(1, 201);
    const int notifications = moduleObject->Event_Notification_Count();
    EXPECT_EQ(int(module.select_nodes("Events/Event").size()), std::max(0, notifications - 1));
    EXPECT_EQ(int(detector.select_nodes("Events/Event").size()),
              fConfigured->GetDeviceByAddr(1, 1)->Event_Notification_Count());
    EXPECT_FALSE(edv.select_node("//Event[@Act42 or @Res42]"));
}

TEST_F(DifferenceReportTest, MaskGettersPadOddLengthsAndSettersStoreAsGiven)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("m.EDV");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(GetEmptyLoopsXML().toLatin1());
    f.close();
    IDevice::IXMLLoops loops = IDevice::LoadLoops(file);
    IDevice::IXMLDevice device = loops->Add()->Devices()->Add();
    device->Set_CorrelationIN1("1F3");
    device->Set_CorrelationOUT("01F3");
    EXPECT_EQ(device->Get_CorrelationIN1(), "01F3");
    EXPECT_EQ(device->Get_CorrelationOUT(), "01F3");
    EXPECT_EQ(device->AttributeText("CorrelationIN1"), "1F3");
}

// One correlation per set bit of either mask, numbered from the lowest bit, its option from the
// masks; a correlation one side lacks is listed there with exist "0" and the other side's option.
TEST_F(DifferenceReportTest, UserKeyDocumentsPairTheirCorrelations)
{
    auto rows = [](const char *aGroups, const char *aDevices) {
        auto t = std::make_shared<TDataTable>();
        auto defs = std::make_shared<TFieldDefList>();
        for (const char *f : {"Id", "UserKeyFunction", "CorrelationGroups", "CorrelationDevices"})
            defs->push_back({f, TFieldType::ftString, 50, nullptr});
        t->Defs = defs;
        t->Rows.push_back({QString("1"), QString("Disable"), QString(aGroups), QString(aDevices)});
        t->Rows.push_back({QString("2"), QString("Disable"), QString(), QString()});
        return t;
    };
    const diffreport::TDifferenceFiles files = diffreport::DifferenceFiles(fWorld->Files(), "P1");
    std::shared_ptr<TDataTable> actual, expected;
    // Actual: groups bits 0 and 2, devices bits 0 and 1; expected: device bit 3, and "xyz" is no mask.
    diffreport::BuildUserKeyDocuments(files, *rows("5", "3"), *rows("xyz", "8"), actual, expected);
    auto list = [](const TDataTable &aKeys, int aKey) {
        QStringList out;
        const TDataTable *c = diffreport::NestedRows(&aKeys, &aKeys.Rows[aKey], "correlation");
        for (const TDataRow &r : c->Rows)
            out << diffreport::FieldText(c, &r, "number") + ':' + diffreport::FieldText(c, &r, "option") + ':'
                       + diffreport::FieldText(c, &r, "exist");
        return out;
    };
    EXPECT_EQ(list(*actual, 0), QStringList({"1:3:1", "2:1:1", "3:2:1", "4:1:0"}));
    EXPECT_EQ(list(*expected, 0), QStringList({"1:3:0", "2:1:0", "3:2:0", "4:1:1"}));
    EXPECT_TRUE(list(*actual, 1).isEmpty()); // both masks empty: a key without correlations
}

// A read-back identical to the project: no attribute row, "No differences found" under every
// section, the three panel-driven ones only while a panel row remains.
TEST_F(DifferenceReportTest, IdenticalPanelsShowNoDifferences)
{
    MakePair();
    const std::vector<TLine> lines = Lines();
    EXPECT_EQ(Count(lines, difflines::Row), 0);
    QStringList titles;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].Kind != difflines::Title)
            continue;
        titles << lines[i].Caption;
        ASSERT_LT(i + 1, lines.size());
        EXPECT_EQ(lines[i + 1].Kind, difflines::None) << lines[i].Caption.toStdString();
    }
    QStringList always{"Panel Configuration",
                       "NAC Zone Configuration",
                       "Zone Configuration",
                       "Telco Dialer",
                       "System Events",
                       "Annunciators",
                       "Loop",
                       "Correlation Configuration",
                       "User Key Configuration",
                       "IP Dialer Configuration",
                       "IP Account Configuration",
                       "CMS Path Configuration"};
    for (const QString &t : always)
        EXPECT_TRUE(titles.contains(t)) << t.toStdString();
    const bool panelRow = titles.contains("Telco Accounts");
    EXPECT_EQ(titles.contains("Off Premises Defaults"), panelRow);
    EXPECT_EQ(titles.contains("Printer / VQB"), panelRow);
    EXPECT_GE(fPages.PageCount(), 1);
}

// Each change prints where it belongs, against the other side's value, and the blank and case
// differences of a to z print nothing.
TEST_F(DifferenceReportTest, EachDifferencePrintsInItsSection)
{
    struct TCase
    {
        const char *Name;
        std::function<void(DifferenceReportTest &)> Change;
        const char *Section;
        QString Row; // "" : the section shows no differences
    };
    const QString zone1 = "/KAVPanel/Zones/Zone[@Number='1']/@MessageLine1";
    const std::vector<TCase> cases = {
        {"blanks and case",
         [&](auto &t) {
             t.SetActual(zone1, "lobby ");
             t.SetConfigured(zone1, "LOBBY");
         },
         "Zone Configuration", "Entry:No differences found||"},
        {"accented letter",
         [](auto &t) {
             t.SetText(*t.fActual, "/KAVPanel/Zones/Zone[@Number='1']", "MessageLine1", "\xc3\xa9");
             t.SetText(*t.fConfigured, "/KAVPanel/Zones/Zone[@Number='1']", "MessageLine1", "\xc3\x89");
         },
         "Zone Configuration", QString::fromUtf8("Message Line 1|\xc3\xa9|\xc3\x89")},
        {"zone only in the project", [](auto &t) { t.Remove(*t.fActual, "/KAVPanel/Zones/Zone[last()]"); },
         "Zone Configuration", "Message Line 1||Zone"},
        {"panel field missing", [](auto &t) { t.Remove(*t.fActual, "/KAVPanel/@AutoSignalSilence"); },
         "Panel Configuration", "Auto Signal Silence"},
        {"system event",
         [](auto &t) { t.SetActual("/KAVPanel/SystemEvents/SystemEvent[1]/@CorrelationIN1", "7"); },
         "System Events", "Correlation IN1|1-3|"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        MakePair();
        c.Change(*this);
        const QStringList rows = SectionRows(Lines(), c.Section);
        if (QString(c.Row).startsWith("Entry:No"))
            EXPECT_EQ(rows, QStringList({"None:No differences found||"}));
        else
            EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&](const QString &r) {
                return r.startsWith(c.Row);
            })) << rows.join('\n').toStdString();
    }
}

// Below version 14 a system-event difference still prints, and the user keys are not listed.
TEST_F(DifferenceReportTest, Version13StillShowsSystemEventDifferences)
{
    MakePair(13);
    SetActual("/KAVPanel/SystemEvents/SystemEvent[2]/@CorrelationIN2", "3");
    const std::vector<TLine> lines = Lines();
    EXPECT_TRUE(SectionRows(lines, "System Events").filter("Correlation IN2|1-2|").size() == 1)
        << SectionRows(lines, "System Events").join('\n').toStdString();
    EXPECT_TRUE(SectionRows(lines, "User Key Configuration").isEmpty());
    EXPECT_TRUE(SectionRows(lines, "Correlation Configuration").isEmpty()); // only its title
}

// A detector against a module prints the detector rows; a device on one side only prints its own
// rows but no correlation, zone or notification rows.
TEST_F(DifferenceReportTest, DeviceRowsFollowWhatEachSideHas)
{
    MakePair();
    fActual->DeleteDevice(1, 1, true);
    Add(*fActual, 1, 1, KOVB_VM35);     // a module where the project has a detector
    Add(*fConfigured, 1, 5, KOVA_VQ11); // a detector the panel does not have
    const QStringList rows = SectionRows(Lines(), "Loop");
    const qsizetype at1 = rows.indexOf(QRegularExpression("^Entry:Address\\|1\\|"));
    const qsizetype at5 = rows.indexOf(QRegularExpression("^Entry:Address\\|5\\|"));
    ASSERT_GE(at1, 0) << rows.join('\n').toStdString();
    ASSERT_GT(at5, at1) << rows.join('\n').toStdString();
    const QStringList one = rows.mid(at1, at5 - at1);
    const QStringList five = rows.mid(at5);
    EXPECT_FALSE(one.filter(QRegularExpression("^Sensitivity\\|")).isEmpty()) << one.join('\n').toStdString();
    EXPECT_FALSE(five.filter(QRegularExpression("^Model\\|")).isEmpty());
    for (const char *never : {"^Zone\\|", "^Correlation", "^Entry:Event:"})
        EXPECT_TRUE(five.filter(QRegularExpression(never)).isEmpty()) << never << '\n'
                                                                      << five.join('\n').toStdString();
}

// A device whose only difference prints no row (the serial number outside the families that list it)
// is left out with its header; a module on one side only is listed, also where the model numbers its
// modules beyond its devices per loop (QYXF: from 201).
TEST_F(DifferenceReportTest, ADeviceIsListedOnlyWithARowAndAlwaysWhenOnOneSide)
{
    MakePair(22, 2, QYXF);
    ASSERT_GT(201, fActual->MaxDevicePerLoop());
    fActual->GetDeviceByAddr(1, 1)->SetSerial_Number(QStringLiteral("1234567890"));
    fActual->DeleteDevice(1, 201, true); // the project's module is not on the panel
    const QStringList rows = SectionRows(Lines(), "Loop");
    EXPECT_TRUE(rows.filter(QRegularExpression("^Entry:Address\\|1\\|")).isEmpty())
        << rows.join('\n').toStdString();
    const qsizetype module = rows.indexOf(QRegularExpression("^Entry:Address\\|201\\|"));
    ASSERT_GE(module, 0) << rows.join('\n').toStdString();
    EXPECT_TRUE(rows.value(module + 1).startsWith("Model||")) << rows.value(module + 1).toStdString();
}

// Codes never reach the report, whether they differ or not; different codes still keep the panel
// row. The pages are written as PDF and, where the tools exist, drawn as PNG for a look.
TEST_F(DifferenceReportTest, CodesNeverPrintAndThePagesRender)
{
    MakePair();
    fConfigured->GetPropPanel()->SetPassword(QStringLiteral("5713"));
    fActual->GetPropPanel()->SetPassword(QStringLiteral("2468"));
    SetActual("/KAVPanel/Zones/Zone[@Number='2']/@MessageLine2", "West stair");
    // A code stored in the clear (a damaged or foreign file) does not print either.
    SetActual("/KAVPanel/@OldPassword", "SENTINEL-PASS");
    SetConfigured("/KAVPanel/@AnnunciatorPassword", "SENTINEL-CODE");
    const std::vector<TLine> lines = Lines();
    const QString dump = fPages.Dump();
    const QByteArray rtf = ReportToRtf(fPages);
    const QByteArray qrp = ReportToQrp(fPages);
    for (const char *code : {"5713", "2468", "SENTINEL-PASS", "SENTINEL-CODE"}) {
        EXPECT_FALSE(dump.contains(code)) << code;
        EXPECT_FALSE(rtf.contains(code)) << code;
        EXPECT_FALSE(qrp.contains(code)) << code;
        for (const TLine &l : lines)
            EXPECT_FALSE((l.Caption + l.Panel + l.Expected).contains(code)) << code;
    }
    EXPECT_TRUE(dump.contains("West stair"));
    const QByteArray pdf = ReportToPdf(fPages);
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    const QString out = qEnvironmentVariable("QELT_DIFF_PDF");
    if (!out.isEmpty()) {
        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(pdf);
    }
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty())
        return;
    QTemporaryDir dir;
    QFile f(dir.filePath("d.pdf"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(pdf);
    f.close();
    QProcess p;
    p.start(pdftotext, {dir.filePath("d.pdf"), "-"});
    ASSERT_TRUE(p.waitForFinished(kGuardMs));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains("West stair"));
    EXPECT_TRUE(text.contains("KAV TOLC Data"));
    for (const char *code : {"5713", "2468", "SENTINEL-PASS", "SENTINEL-CODE"})
        EXPECT_FALSE(text.contains(code)) << code;
}

} // namespace
} // namespace reporttest
