// The addressable configuration report's sections and value rules, over panels made by the panel
// classes, read as the printed bands ("Band: text | text").
#include "KAVReportFixtures.h"
#include "foundation/QeltError.h"

#include <QRegularExpression>

using namespace reporttest;

namespace {

// Keeps the bands that begin with the prefix, in printed order. The prefix is escaped, so a
// character such as "|" counts as plain text. Callers often take value(0) of the result, which is
// an empty string when nothing matched, so a missing band reads as empty text instead of an index
// past the end.
QStringList Starting(const QStringList &bands, const QString &prefix)
{
    return bands.filter(QRegularExpression("^" + QRegularExpression::escape(prefix)));
}

// The bands from the first one starting with from up to (not including) the first one after it
// starting with to.
QStringList Between(const QStringList &bands, const QString &from, const QString &to)
{
    QStringList out;
    bool in = false;
    for (const QString &b : bands) {
        // Tested before the flag is raised, so the opening band cannot end its own range even if
        // it starts with to as well. With no opening band the result is empty; with no closing
        // band it runs to the last band.
        if (in && b.startsWith(to))
            break;
        in = in || b.startsWith(from);
        if (in)
            out << b;
    }
    return out;
}

class KAVPanelReportTest : public KAVReportTest
{};

class KAVPanelReportDRLTest : public KAVReportTest
{
protected:
    // SetUp asks for the edition once the object is fully built, so this override reaches both the
    // simulated world and the report registry.
    TChannel Edition() const override { return KAV_DRL; }
};

} // namespace

TEST_F(KAVPanelReportTest, ModelsWithoutMappingHideMappingAndSerialNumber)
{
    for (const TPanelType model : {QYXE, WXLC}) {
        SCOPED_TRACE(EnumName(model).toStdString());
        auto panel = NewPanel(model, 1);
        ASSERT_TRUE(panel);
        Add(*panel, 1, 1, KOVA_VQ12);
        Set(*panel, Detector(1, 1) + "/@SerialNumber", "5550001");
        const QStringList bands = Bands(*panel);
        const QString loop = Starting(bands, "QRSubDetailLoop:").value(0);
        const QString head = Starting(bands, "QRSubDetailDetectorHeader:").value(0);
        const QString row = Starting(bands, "QRSubDetailDetector:").value(0);
        // Each check below compares against !hidden, so the same text must be absent for QYXE and
        // present for WXLC.
        const bool hidden = model == QYXE;
        EXPECT_EQ(loop.contains("Mapping Enabled"), !hidden) << loop.toStdString();
        EXPECT_EQ(row.contains("5550001"), !hidden) << row.toStdString();
        EXPECT_EQ(head.contains("Serial Number"), !hidden) << head.toStdString();
        // The base type caption changes lines between the two layouts. Counting exactly one
        // catches a layout that prints it on both lines or on neither.
        EXPECT_EQ(head.count("Base Type"), 1) << head.toStdString();
        // Each caption over the value it names: the first line Loop, Address, Model, (Base Type),
        // Messages; the second Device Type, then Serial Number or Base Type.
        EXPECT_TRUE(head.contains(hidden ? "Loop | Address | Model | Messages | Sensitivity"
                                         : "Loop | Address | Model | Base Type | Messages | Sensitivity"))
            << head.toStdString();
        EXPECT_TRUE(head.contains(hidden ? "Device Type | Base Type | Alt. Sens."
                                         : "Device Type | Serial Number | Alt. Sens."));
    }
}

TEST_F(KAVPanelReportTest, LoopHeadingOnlyForCountedLoopsWithDetectors)
{
    auto panel = NewPanel(WXLC, 4);
    ASSERT_TRUE(panel);
    Add(*panel, 1, 1, KOVA_VQ11);
    Add(*panel, 2, 4, KOVA_VQ11);   // beyond the panel's loop count
    Add(*panel, 3, 201, KOVB_VM35); // modules only
    // Lowered in the document only after the devices are added: the panel is made with four loops
    // so that Add can fill loops 2 and 3, and the report then meets detectors on a loop above the
    // stored count.
    Set(*panel, "/KAVPanel/@NumberOfLoop", "1");
    const QStringList bands = Bands(*panel);
    EXPECT_EQ(Starting(bands, "QRSubDetailLoop:").size(), 1);
    EXPECT_TRUE(Starting(bands, "QRSubDetailLoop:").value(0).startsWith("QRSubDetailLoop: Loop | 1 |"));
    // Loop 2 loses its heading but not its detector, whose row follows loop 1's. Loop 3 has no
    // detectors, so it gets no heading either, yet its module still prints in the module rows.
    EXPECT_EQ(Starting(bands, "QRSubDetailDetector:").size(), 2);
    EXPECT_TRUE(Starting(bands, "QRSubDetailDetector:").value(1).startsWith("QRSubDetailDetector: 2 | 4 |"));
    EXPECT_EQ(Starting(bands, "QRSubDetailModule:").size(), 1);
    EXPECT_TRUE(Starting(bands, "QRSubDetailModule:").value(0).startsWith("QRSubDetailModule: 3 | 201 | VM35"));
}

TEST_F(KAVPanelReportTest, ZonesListTheirDevicesAndSecondZoneRows)
{
    auto panel = NewPanel();
    ASSERT_TRUE(panel);
    Add(*panel, 1, 1, KOVA_VQ12);
    Add(*panel, 2, 201, KOVB_VM35);
    Add(*panel, 1, 2, KOVA_VQ11);
    Set(*panel, Detector(1, 1) + "/@DeviceType", "Heat_Supv_Smoke_Latching");
    // Zone attributes are decimal bit masks with zone 1 in bit 0: "4" is 2^2, so zone 3, and "16"
    // is 2^4, so zone 5. The correlation sets in the later tests are hexadecimal, so the two kinds
    // of value must not be mixed up.
    Set(*panel, Detector(1, 1) + "/@Zone", "4");     // zone 3
    Set(*panel, Detector(1, 1) + "/@SecZone", "16"); // zone 5
    Set(*panel, Module(2, 201) + "/@Zone", "4");
    const QStringList bands = Bands(*panel);
    // The colon in the first prefix keeps bands such as "QRSubDetailZoneDetector:" from opening
    // the range. The second prefix has no colon, so the first band of the user key group closes
    // it, whatever its full name.
    const QStringList zones = Between(bands, "QRSubDetailZone:", "QRSubDetailUserKey");
    // Zone 3 takes four bands (heading, detector, module, footer) and zone 5 the remaining three.
    // The count is asserted first because the checks below index the list directly.
    ASSERT_EQ(zones.size(), 7) << zones.join('\n').toStdString();
    EXPECT_TRUE(zones[0].startsWith("QRSubDetailZone: Zone | 3 | Type: |"));
    EXPECT_TRUE(zones[1].startsWith("QRSubDetailZoneDetector: Detector | VQ12-HEAT | 1 | 1 |"))
        << zones[1].toStdString();
    EXPECT_TRUE(zones[2].startsWith("QRSubDetailZoneModule: Module | VM35 | 2 | 201 |")) << zones[2].toStdString();
    EXPECT_EQ(zones[3], "QRBandZoneFooter: ");
    EXPECT_TRUE(zones[4].startsWith("QRSubDetailZone: Zone | 5 |"));
    // The same VQ12 appears in both zones under different names: HEAT through its first zone and
    // SMOKE through its second.
    EXPECT_TRUE(zones[5].startsWith("QRSubDetailZoneSecDetector: Detector | VQ12-SMOKE | 1 | 1 |"))
        << zones[5].toStdString();
    // The heat-typed VQ12 has an operation (its device type); the VQ11 reads "N/A".
    const QStringList rows = Starting(bands, "QRSubDetailDetector:");
    // Splitting on " | " leaves the band name joined to the loop number in part 0, so address is
    // part 1, model part 2 and the operation part 9. The VM35 is a module and adds no row here,
    // which leaves two.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_FALSE(rows[0].section(" | ", 9, 9).isEmpty());
    EXPECT_NE(rows[0].section(" | ", 9, 9), "N/A");
    EXPECT_EQ(rows[1].section(" | ", 9, 9), "N/A");
}

TEST_F(KAVPanelReportTest, ClassANACsHideTheirPartners)
{
    struct Case
    {
        const char *NAC1, *NAC2, *Printed;
    };
    // Class A on NAC 1 takes NAC 3 off the list, and class A on NAC 2 takes NAC 4 off. So {"A",
    // "B"} prints 01, 02 and 04, and with both on class A only 01 and 02 remain.
    const Case cases[] = {{"B", "B", "01,02,03,04"},
                          {"A", "B", "01,02,04"},
                          {"B", "A", "01,02,03"},
                          {"A", "A", "01,02"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.NAC1) + c.NAC2);
        // A fresh panel for each case, so that no class set by the previous case carries over.
        auto panel = NewPanel();
        ASSERT_TRUE(panel);
        Set(*panel, "/KAVPanel/NACZones/NACZone[1]/@NACClass", c.NAC1);
        Set(*panel, "/KAVPanel/NACZones/NACZone[2]/@NACClass", c.NAC2);
        QStringList numbers;
        for (const QString &b : Starting(Bands(*panel), "QRSubDetailNAC:"))
            numbers << b.section(' ', 1, 1);
        EXPECT_EQ(numbers.join(','), c.Printed);
    }
}

TEST_F(KAVPanelReportTest, SurGardBlocksFollowTheOthersInAnyLetterCase)
{
    auto panel = NewPanel();
    ASSERT_TRUE(panel);
    Set(*panel, "/KAVPanel/IPSettings/IPSetting[2]/IPDialer/@IPReceiver", "Vorndal");
    Set(*panel, "/KAVPanel/IPSettings/IPSetting[5]/IPDialer/@IPReceiver", "Vorndal");
    // Setting 3 is still a SurGard receiver when spelled in capitals, so it must stay in the
    // second group, between settings 1 and 4.
    Set(*panel, "/KAVPanel/IPSettings/IPSetting[3]/IPDialer/@IPReceiver", "SURGARD");
    QStringList order;
    for (const QString &b : Starting(Bands(*panel), "QRSubDetailIP"))
        if (b.startsWith("QRSubDetailIPSetting:") || b.startsWith("QRSubDetailIPSurGard:"))
            order << b.section(':', 0, 0).mid(11) + b.section(" | ", 1, 1);
    EXPECT_EQ(order.join(','),
              "IPSetting2,IPSetting5,IPSurGard1,IPSurGard3,IPSurGard4,IPSurGard6,IPSurGard7,IPSurGard8");
}

TEST_F(KAVPanelReportTest, CorrelationsShowTheirResetOption)
{
    auto panel = NewPanel();
    ASSERT_TRUE(panel);
    Add(*panel, 1, 1, KOVA_VQ11);
    // A hexadecimal set with correlation 1 in bit 0: 0x68 has bits 3, 5 and 6. The detector is an
    // input of all three correlations, so correlation 7 prints too although the system event below
    // does not belong to it.
    Set(*panel, Detector(1, 1) + "/@CorrelationIN1", "68");                              // correlations 4, 6, 7
    Set(*panel, "/KAVPanel/SystemEvents/SystemEvent[@ID='3003']/@CorrelationIN1", "8");  // 4
    Set(*panel, "/KAVPanel/SystemEvents/SystemEvent[@ID='3003']/@CorrelationIN2", "20"); // 6
    const QStringList corr = Starting(Bands(*panel), "QRSubDetailCorrelation:");
    ASSERT_EQ(corr.size(), 3);
    // Event 3003 in the first input of correlation 4 gives Activate and in the second input of
    // correlation 6 gives Restore. Correlation 7 lacks the event, so both the caption and the
    // value print empty.
    EXPECT_TRUE(corr[0].endsWith("| Reset Option: | Activate")) << corr[0].toStdString();
    EXPECT_TRUE(corr[1].endsWith("| Reset Option: | Restore")) << corr[1].toStdString();
    EXPECT_TRUE(corr[2].endsWith("|  | ")) << corr[2].toStdString();
}

TEST_F(KAVPanelReportTest, PanelDataValueRules)
{
    auto panel = NewPanel();
    ASSERT_TRUE(panel);
    // 200 characters, which the report must break into lines of 90, 90 and 20. A different letter
    // for each piece shows where the breaks fall.
    const QString comment = QString(90, 'a') + QString(90, 'b') + QString(20, 'c');
    Set(*panel, "/KAVPanel/Comment/@Comment", comment);
    // The silence timers: minutes unless off, which prints "Off" however it is stored (a new panel
    // stores "off").
    const char *const timers[][3] = {{"10", "Off", "10 minutes | Off"}, {"off", "5", "Off | 5 minutes"}};
    for (const auto &t : timers) {
        Set(*panel, "/KAVPanel/@AutoSignalSilence", t[0]);
        Set(*panel, "/KAVPanel/@InSuiteAutoSignalSilenceTimer", t[1]);
        const QString data = Starting(Bands(*panel), "QRBandPanelData:").value(0);
        EXPECT_TRUE(data.endsWith(
            QStringLiteral("| Comment | %1 | %2 | %3").arg(QString(90, 'a'), QString(90, 'b'), QString(20, 'c'))))
            << data.toStdString();
        const QStringList expected = QString::fromLatin1(t[2]).split(" | ");
        // The closing " |" makes the whole value match, so "10" without its unit would fail.
        EXPECT_TRUE(data.contains("| Auto Signal Silence | " + expected[0] + " |")) << t[0];
        EXPECT_TRUE(data.contains("| In Suite Auto Signal Silence Timer | " + expected[1] + " |")) << t[1];
    }
}

TEST_F(KAVPanelReportTest, DetectorsBrokenByAPageContinueUnderTheirHeading)
{
    auto panel = NewPanel();
    ASSERT_TRUE(panel);
    QString error;
    // Thirty detectors on one loop are meant to overflow a page; the check on continued after the
    // loop proves that they did.
    ASSERT_TRUE(fWorld->AddDevices(*panel, 1, 30, 0, error)) << error.toStdString();
    const TReportPages pages = Prepare(*panel);
    int continued = 0;
    for (const TReportPage &page : pages.Pages) {
        QStringList names;
        for (const TPrintedBand &band : page.Bands)
            names << band.Name;
        if (!names.contains("QRChildDetectorsContinued"))
            continue;
        ++continued;
        // Right below the page header, then the rows go on.
        const qsizetype at = names.indexOf("QRChildDetectorsContinued");
        // value() returns an empty string for a position outside the list, so a continuation that
        // is first or last on its page fails the comparison without a bad index.
        EXPECT_EQ(names.value(at - 1), "QRBandPageHeader");
        EXPECT_EQ(names.value(at + 1), "QRSubDetailDetector");
        EXPECT_TRUE(page.BandTexts(page.Bands[size_t(at)]).join(' ').startsWith("Detectors (continued)"));
    }
    // Without this the checks inside the loop could pass without having run, if the rows fitted on
    // one page.
    EXPECT_GE(continued, 1);
    const QStringList bands = PrintedBands(pages);
    // The continuation names the columns as the heading does.
    const QString heading = Starting(bands, "QRSubDetailDetectorHeader:").value(0).section(": ", 1);
    const QString again = Starting(bands, "QRChildDetectorsContinued:").value(0).section(": ", 1);
    EXPECT_TRUE(heading.startsWith("Detectors | Loop | Address | Model | Base Type | Messages |"))
        << heading.toStdString();
    // Removing the band names leaves only the texts, so the two bands can be compared; the sole
    // difference allowed is the extra text "(continued)" after the title.
    EXPECT_EQ(again, QString(heading).replace("Detectors | ", "Detectors | (continued) | "));
    // Once the detectors are closed no later page repeats them.
    const QStringList after = bands.mid(bands.indexOf("QRSubDetailDetectorFooter: "));
    EXPECT_TRUE(Starting(after, "QRChildDetectorsContinued").isEmpty());
    // A second report in the same process starts from clear flags.
    EXPECT_EQ(PrintedBands(Prepare(*panel)), bands);
}

TEST_F(KAVPanelReportTest, DeviceWithoutAnObjectPrintsItsStoredValues)
{
    auto panel = NewPanel();
    ASSERT_TRUE(panel);
    Add(*panel, 1, 1, KOVA_VQ11);
    // Saved before the file is edited, because the extra element must exist in the file while the
    // panel object knows nothing of it.
    ASSERT_TRUE(panel->SavePanel());
    // A second detector element the panel object never loaded.
    QByteArray xml = qelttest::ReadWholeFile(PanelFile());
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_buffer(xml.constData(), size_t(xml.size())));
    pugi::xml_node copy = doc.select_node(Detector(1, 1).toUtf8().constData()).node();
    // The copy keeps the detector's other attributes and goes last in its parent, so it becomes
    // the second row. Only its address and sensitivity are changed, the latter to a text that can
    // be recognised in the print.
    pugi::xml_node orphan = copy.parent().append_copy(copy);
    orphan.attribute("Address").set_value("9");
    orphan.attribute("Sensitivity").set_value("Custom9");
    ASSERT_TRUE(doc.save_file(PanelFile().toLocal8Bit().constData(), "", pugi::format_raw, pugi::encoding_latin1));
    // The request is built by hand because Prepare saves the panel first, which would write over
    // the edited file.
    TReportRequest r;
    r.Form = TReportForm::rfKAVPanel;
    r.FileName = PanelFile();
    r.Panel = panel.get();
    const QStringList rows = Starting(PrintedBands(fRegistry->PrepareReport(r)), "QRSubDetailDetector:");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].section(" | ", 5, 5), "Custom9");
    EXPECT_EQ(rows[1].section(" | ", 10, 10), ""); // no device type without the device
    EXPECT_NE(rows[0].section(" | ", 10, 10), "");
}

TEST_F(KAVPanelReportTest, BoxClosesWhenPrintingStartsOrTheDocumentCannotBeRead)
{
    auto panel = NewPanel();
    ASSERT_TRUE(panel && panel->SavePanel());
    TReportRequest r;
    r.Form = TReportForm::rfKAVPanel;
    r.FileName = PanelFile();
    r.Panel = panel.get();
    r.WaitBox = true;
    fRegistry->ShowReport(r);
    // The first recorded event is skipped and the rest must come in this order: the waiting box is
    // gone before the preview opens.
    EXPECT_EQ(fWindows.Events.mid(1).join(','), "close,preview");
    ASSERT_EQ(fWindows.Previewed.size(), 1u);
    EXPECT_EQ(fWindows.Previewed[0].Title, "Panel Configuration Report");
    EXPECT_EQ(fWindows.Previewed[0].Orientation, TReportOrientation::roLandscape);

    fWindows.Events.clear();
    // A cut-off root element that no XML parser accepts, so the report fails while reading, after
    // the waiting box has been shown.
    qelttest::WriteWholeFile(PanelFile(), "<KAVPanel");
    try {
        fRegistry->ShowReport(r);
        FAIL() << "no error";
    } catch (const EQeltError &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("P1.XML")) << e.what();
    }
    EXPECT_FALSE(fWindows.WaitingBoxExists());
    // The box closes on the error path as well, and no preview follows.
    EXPECT_EQ(fWindows.Events.mid(1).join(','), "close");
}

TEST_F(KAVPanelReportDRLTest, VM35ReadsVM36OutsideTheZones)
{
    auto panel = NewPanel();
    ASSERT_TRUE(panel);
    Add(*panel, 1, 201, KOVB_VM35);
    Set(*panel, Module(1, 201) + "/@Zone", "1");
    // The zone and the correlation put the one module into three places, its own row, a
    // correlation and a zone, so that the names can be compared: the first two read VM36 and the
    // zone keeps VM35.
    Set(*panel, Module(1, 201) + "/@CorrelationIN1", "1");
    const QStringList bands = Bands(*panel);
    EXPECT_TRUE(Starting(bands, "QRSubDetailModule:").value(0).startsWith("QRSubDetailModule: 1 | 201 | VM36 |"));
    EXPECT_TRUE(Starting(bands, "QRSubDetailCorrModule:")
                    .value(0)
                    .startsWith("QRSubDetailCorrModule: Module | VM36-Fire |"));
    EXPECT_TRUE(
        Starting(bands, "QRSubDetailZoneModule:").value(0).startsWith("QRSubDetailZoneModule: Module | VM35 |"));
}

TEST_F(KAVPanelReportTest, UserKeysListTheirCorrelationsWithTheKindOfMembership)
{
    auto panel = NewPanel();
    ASSERT_TRUE(panel);
    Set(*panel, "/KAVPanel/UserKeys/UserKey[1]/@CorrelationGroups", "3");  // 1, 2
    // Hexadecimal sets again: 3 has bits 0 and 1, and 6 has bits 1 and 2. Correlation 2 is in
    // both, so it prints one row with the combined kind, and the total is three rows, not four.
    Set(*panel, "/KAVPanel/UserKeys/UserKey[1]/@CorrelationDevices", "6"); // 2, 3
    const QStringList key =
        Between(Bands(*panel), "QRSubDetailUserKey: User Key | 1", "QRSubDetailUserKey: User Key | 2");
    const QStringList rows = Starting(key, "QRSubDetailUserKeyCorrelation:");
    ASSERT_EQ(rows.size(), 3) << key.join('\n').toStdString();
    EXPECT_TRUE(rows[0].startsWith("QRSubDetailUserKeyCorrelation: 1 |") && rows[0].endsWith("| Group"));
    EXPECT_TRUE(rows[1].endsWith("| Members + Group"));
    EXPECT_TRUE(rows[2].startsWith("QRSubDetailUserKeyCorrelation: 3 |") && rows[2].endsWith("| Members"));
}
