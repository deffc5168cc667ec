// The bands of the addressable configuration report, section by section.
#include "reports/ReportKAVPanelForm.h"

#include "file_formats/ClientDataSet.h"
#include "foundation/QELTGlobalConvert.h"
#include "foundation/StringResource.h"
#include "reports/ReportConvCommon.h"
#include "reports/ReportKAVPanelBands.h"
#include "reports/ReportKAVCorrelations.h"
#include "reports/ReportLayout.h"

#include <algorithm>

using namespace kavbands;
using namespace kavreport;

// Lays out the page header and the seven bands that repeat a section's heading after a page break.
// The constructor calls this before the sections are added, so each continuation band is tied to
// its master only by name; renaming a section band elsewhere means changing the name passed here
// too.
void TFormReportKAVPanel::AddPageHeader()
{
    TReportDefinition &def = fDefinition;
    TReportBand &header = def.AddBand(TBandKind::bkPageHeader, kHeader, 80);
    header.Label(0, 4, QStringLiteral(QELT_TR_NOOP("KAV Panel Configuration Report")))
        .Bold()
        .Size(16)
        .Named(QStringLiteral("QRlblTitle"));
    header.Label(kWidth - 120, 8, QStringLiteral(QELT_TR_NOOP("Page:"))).Bold();
    header.System(kWidth - 70, 8, TSystemData::sdPageNumber).Named(QStringLiteral("QRSysDataPage"));
    header.Label(0, 38, QStringLiteral(QELT_TR_NOOP("Project :"))).Bold();
    // The label starts empty and gets its element name so that the project's name can be put into
    // it later; the definition is laid out before a request is known.
    header.Label(80, 38, QString()).Named(QStringLiteral("QRlblProjectName"));
    header.Label(0, 56, QStringLiteral(QELT_TR_NOOP("Panel :"))).Bold();
    header.Field(80, 56, QStringLiteral("PanelName")).Named(QStringLiteral("QRDBTextPanelName"));
    header.Label(kWidth - 330, 38, QStringLiteral(QELT_TR_NOOP("Date :"))).Bold();
    header.System(kWidth - 270, 38, TSystemData::sdDateTime);
    // The last text row starts at 56 and is one kLine of 17 high, so it ends at 73; the rule at 76
    // clears it and stays inside the band's height of 80.
    header.Line(0, 76, kWidth, 76);

    // A section broken by the page repeats its heading with "(continued)" at the top of the next.
    TReportBand &detectors =
        Continued(def, "QRChildDetectorsContinued", 3 * kLine + 28, QStringLiteral("QRSubDetailDetectorHeader"));
    detectors.Label(0, 4, QStringLiteral(QELT_TR_NOOP("Detectors"))).Bold().Size(11);
    ContinuedLabel(detectors, 100, 6);
    // The suffix becomes the end of each head's element name, for example
    // QRLabelSerialNumberHeadDetectorsContinued. ApplyPanelModel looks up such names to hide or
    // reword heads, so suffix and captions must not change without the names listed there.
    DetectorHeads(detectors, 26, "DetectorsContinued");
    // The heads take three lines from 26, at 26, 43 and 60, and end at 77. The rule falls at 78,
    // just inside the band height of 3 * 17 + 28 = 79.
    detectors.Line(0, 26 + 3 * kLine + 1, kWidth, 26 + 3 * kLine + 1);

    TReportBand &modules =
        Continued(def, "QRChildModulesContinued", kLine + 30, QStringLiteral("QRSubDetailModuleHeader"));
    modules.Label(0, 4, QStringLiteral(QELT_TR_NOOP("Modules"))).Bold().Size(11);
    ContinuedLabel(modules, 100, 6);
    // The heads come from the shared kModuleHeads table, so their x positions follow the module
    // column constants and a moved column moves its head here as well.
    HeadRow(modules, 26, kModuleHeads, "Continued");

    // The master is the zone's own data band, not a separate header, so this heading has to repeat
    // the values of the zone row that is still being printed.
    TReportBand &zone = Continued(def, "QRChildZoneContinued", kLine + 30, QStringLiteral("QRSubDetailZone"));
    zone.Label(0, 4, QStringLiteral(QELT_TR_NOOP("Zone"))).Bold().Size(11);
    // The data set is named on each field because Continued sets only a name, a height and a
    // master on the band, no data set.
    zone.Field(60, 4, QStringLiteral("Number"), QStringLiteral("Zone")).Bold().Size(11);
    zone.Label(110, 6, QStringLiteral(QELT_TR_NOOP("Type:"))).Bold();
    zone.Field(160, 6, QStringLiteral("ZoneType"), QStringLiteral("Zone")).Translated();
    zone.Field(400, 6, QStringLiteral("MessageLine1"), QStringLiteral("Zone"));
    zone.Field(560, 6, QStringLiteral("MessageLine2"), QStringLiteral("Zone"));
    ContinuedLabel(zone, 720, 6);
    // The zone and correlation continuations share kMemberHeads; the suffixes "Zone" and "Corr"
    // keep the names of their heads apart.
    HeadRow(zone, 26, kMemberHeads, "Zone");

    // The master, QRSubDetailIPHeading, is added by AddPanelSections. The height of 17 + 8 = 25
    // holds the title line alone, since each IP block carries its own column heads.
    TReportBand &ip = Continued(def, "QRChildIPContinued", kLine + 8, QStringLiteral("QRSubDetailIPHeading"));
    ip.Label(0, 4, QStringLiteral(QELT_TR_NOOP("IP Settings"))).Bold().Size(11);
    ContinuedLabel(ip, 110, 6);

    TReportBand &key =
        Continued(def, "QRChildUserKeyContinued", 2 * kLine + 30, QStringLiteral("QRSubDetailUserKey"));
    key.Label(0, 4, QStringLiteral(QELT_TR_NOOP("User Key"))).Bold().Size(11);
    // The Id is placed after the caption by an estimate of 7.5 units a letter: "User Key" has 8
    // letters, so x is 8 * 7.5 + 15 = 75, left of "(continued)" at 130.
    key.Field(QStringLiteral("User Key").size() * 7.5 + 15, 4, QStringLiteral("Id"), QStringLiteral("UserKey"))
        .Bold()
        .Size(11);
    ContinuedLabel(key, 130, 6);
    key.Label(0, 26, QStringLiteral(QELT_TR_NOOP("Operation"))).Bold();
    key.Label(100, 26, QStringLiteral(QELT_TR_NOOP("Function"))).Bold();
    key.Field(180, 26, QStringLiteral("UserKeyFunction"), QStringLiteral("UserKey")).Translated();
    // The operation line takes 26 to 43, so the heads start at 26 + 17 + 4 = 47 and end at 64,
    // exactly the band height of 2 * 17 + 30.
    Heads(key, 26 + kLine + 4,
          {{QELT_TR_NOOP("Correlation"), 0}, {QELT_TR_NOOP("Description"), 100}, {QELT_TR_NOOP("Type"), 500}},
          "Key");

    // Title and member type come from two different sets, the correlation and its members, so the
    // heading shows which group of which correlation the page goes on with.
    TReportBand &corr =
        Continued(def, "QRChildCorrelationContinued", 2 * kLine + 30, QStringLiteral("QRSubDetailCorrMembers"));
    corr.Field(0, 4, QStringLiteral("Description"), kavcorr::Correlations).Bold().Size(11);
    ContinuedLabel(corr, 420, 6);
    corr.Field(0, 26, QStringLiteral("MemberType"), kavcorr::Members).Translated().Bold();
    HeadRow(corr, 26 + kLine + 4, kMemberHeads, "Corr");

    TReportBand &annunciators =
        Continued(def, "QRChildAnnunciatorsContinued", kLine + 30, QStringLiteral("QRSubDetailAnnunciatorHeader"));
    annunciators.Label(0, 4, QStringLiteral(QELT_TR_NOOP("Annunciators"))).Bold().Size(11);
    ContinuedLabel(annunciators, 120, 6);
    // The module heads use the suffix "Continued" too. The names stay distinct because the two
    // tables have no caption in common; a caption added to both would give two elements the same
    // name.
    HeadRow(annunciators, 26, kAnnunciatorHeads, "Continued");
}

// Lays out the panel's own sections: panel data, IP settings, CMS path, telco dialer with
// accounts, IP dialers and off-premises defaults. The static tables pair a caption with a field
// name, and the block helpers return the y below what they placed. Each two-column band is
// therefore added with height 0 and gets its real height once the longer column is known.
void TFormReportKAVPanel::AddPanelSections()
{
    TReportDefinition &def = fDefinition;
    // clang-format off
    static constexpr TConvCaptionField kInfo[] = {
        {QELT_TR_NOOP("Market"), "MarketPlace"}, {QELT_TR_NOOP("Model"), "Model"},
        {QELT_TR_NOOP("Number of Loops"), "NumberOfLoop"}, {QELT_TR_NOOP("Version"), "PanelVersion"},
        {QELT_TR_NOOP("Panel Firmware"), "PanelFirmwareVersion"}, {QELT_TR_NOOP("Database Version"), "DatabaseVersion"},
        {QELT_TR_NOOP("Start Date"), "StartDate", cvDate}, {QELT_TR_NOOP("Last Modified"), "LastModified", cvDate},
    };
    // Printed below the Info block in the same column, so adding a row here pushes the comment
    // down only when the left column is the longer one.
    static constexpr TConvCaptionField kContact[] = {
        {QELT_TR_NOOP("Contact Name"), "ContactName"}, {QELT_TR_NOOP("Address Line 1"), "ContactAddress1"},
        {QELT_TR_NOOP("Address Line 2"), "ContactAddress2"}, {QELT_TR_NOOP("City"), "ContactCity"},
        {QELT_TR_NOOP("State"), "ContactState"}, {QELT_TR_NOOP("Postal Code"), "ContactPostalCode"},
        {QELT_TR_NOOP("Country"), "ContactCountry"}, {QELT_TR_NOOP("Phone"), "ContactPhone"},
        {QELT_TR_NOOP("Fax"), "ContactFAX"}, {QELT_TR_NOOP("E-Mail Address"), "ContactEmail"},
    };
    // Device_Type and the two silence timers are listed without a conversion because they get
    // print handlers of their own further down. Those handlers find the rows by field name, so the
    // three fields have to stay in this table.
    static constexpr TConvCaptionField kOperation[] = {
        {QELT_TR_NOOP("Printer / VQB Type"), "Device_Type"}, {QELT_TR_NOOP("Banner Line 1"), "BannerLine1"},
        {QELT_TR_NOOP("Banner Line 2"), "BannerLine2"}, {QELT_TR_NOOP("Reset Inhibit"), "ResetInhibit", cvTr},
        {QELT_TR_NOOP("Auto Signal Silence"), "AutoSignalSilence"}, {QELT_TR_NOOP("Zone Resound"), "ZoneResound", cvTr},
        {QELT_TR_NOOP("AC Fail Delay"), "ACFailDelay", cvTr},
        {QELT_TR_NOOP("In Suite Auto Signal Silence Timer"), "InSuiteAutoSignalSilenceTimer"},
        {QELT_TR_NOOP("Language"), "Language"}, {QELT_TR_NOOP("Annunciator Class"), "AnnunciatorClass"},
        {QELT_TR_NOOP("Day Time"), "DayStart"}, {QELT_TR_NOOP("Event Notification"), "EventNotification", cvTr},
        {QELT_TR_NOOP("Port"), "TCPIP_Port"}, {QELT_TR_NOOP("Voltage"), "Voltage"},
        {QELT_TR_NOOP("Daylight Saving"), "DaylightSavings", cvTr}, {QELT_TR_NOOP("Standalone Mode"), "StandAlone", cvTr},
        {QELT_TR_NOOP("Baud"), "BaudRate", cvTr},
    };
    // Each field name is the lookup key into the panel row, so it keeps the spelling of the data
    // (Panel_IP, SubNetMask) whatever the caption says.
    static constexpr TConvCaptionField kIPLeft[] = {
        {QELT_TR_NOOP("IP Mode"), "IPMode", cvTr}, {QELT_TR_NOOP("IP Address"), "Panel_IP"},
        {QELT_TR_NOOP("Gateway"), "Gateway"}, {QELT_TR_NOOP("Subnet Mask"), "SubNetMask"},
        {QELT_TR_NOOP("Supervise DHCP"), "Supervised_DHCP", cvTr},
    };
    // The right half of the IP settings. It is placed with AddConvRows, without a heading of its
    // own, and shares the one over kIPLeft.
    static constexpr TConvCaptionField kIPRight[] = {
        {QELT_TR_NOOP("DNS Mode"), "DNSMode", cvTr}, {QELT_TR_NOOP("Preferred DNS Server"), "Preferred_DNS_Server"},
        {QELT_TR_NOOP("Alternate DNS Server"), "Alternate_DNS_Server"}, {QELT_TR_NOOP("Supervise DNS"), "Supervised_DNS", cvTr},
        {QELT_TR_NOOP("Cloud Connectivity"), "Cloud_Connectivity", cvTr},
    };
    static constexpr TConvCaptionField kDialerLeft[] = {
        {QELT_TR_NOOP("Mode"), "DialerMode", cvTr}, {QELT_TR_NOOP("Line 1 Dialing"), "DialerPulseDialing1", cvTr},
        {QELT_TR_NOOP("Line 2 Dialing"), "DialerPulseDialing2", cvTr},
        {QELT_TR_NOOP("Transmission Test Time"), "DialerTransmissionTestTime", cvTr},
        {QELT_TR_NOOP("Transmission Test Frequency"), "DialerTransmissionTestFrequency", cvTr},
        {QELT_TR_NOOP("Callback Enable"), "CallBackEnable", cvTr}, {QELT_TR_NOOP("Callback Number"), "CallBackNumber", cvTr},
    };
    // The spellings DialerDTML_Level for the high tone and DialerDTMT_Level for the twist ratio
    // are the keys the values are read by; they differ by one letter, so take care not to swap
    // them.
    static constexpr TConvCaptionField kDialerRight[] = {
        {QELT_TR_NOOP("Ring Type"), "DialerRingTypeToAnswer", cvTr}, {QELT_TR_NOOP("Rings To Answer"), "DialerAnswerOnRingNumber", cvTr},
        {QELT_TR_NOOP("Dialer Line 1 Cut Duration"), "DialerLineCut1Duration", cvTr},
        {QELT_TR_NOOP("Dialer Line 2 Cut Duration"), "DialerLineCut2Duration", cvTr},
        {QELT_TR_NOOP("Calling Party Disconnect"), "DialerCallingPartyDisconnect", cvTr},
        {QELT_TR_NOOP("Dial Tone TimeOut"), "DialerDialToneTimeOut", cvTr},
        {QELT_TR_NOOP("DTMF High Tone Level"), "DialerDTML_Level", cvTr}, {QELT_TR_NOOP("DTMF Twist Ratio"), "DialerDTMT_Level", cvTr},
    };
    // The two numbers of a column are its x and its width. Neighbours must not overlap: Format
    // runs from 32 to 92 and Account ID starts at 100. The last column ends at 870 + 90 = 960, the
    // full kWidth.
    static constexpr TConvColumn kAccountColumns[] = {
        {QELT_TR_NOOP("#"), "Number", 0, 28}, {QELT_TR_NOOP("Format"), "Format", 32, 60, cvTr},
        {QELT_TR_NOOP("Account ID"), "AccountCode", 100, 80, cvTr},
        {QELT_TR_NOOP("Primary Phone Number"), "PrimaryPhone", 190, 170, cvTr},
        {QELT_TR_NOOP("Secondary Phone Number"), "SecondaryPhone", 370, 180, cvTr},
        {QELT_TR_NOOP("Retry Count"), "RetryCount", 560, 90, cvTr}, {QELT_TR_NOOP("Retry Time"), "RetryTime", 660, 90, cvTr},
        {QELT_TR_NOOP("Acct Restore"), "AccountRestoration", 760, 100, cvTr},
        {QELT_TR_NOOP("Acct Report"), "AccountReporting", 870, 90, cvTr},
    };
    // One heading, held in an array because AddConvTable is given a list of them.
    static constexpr const char *kAccounts[] = {QELT_TR_NOOP("Accounts")};
    // clang-format on

    // Panel data: info and contact at the left, operation at the right, the comment across below.
    TReportBand &data = def.AddBand(TBandKind::bkDetail, QStringLiteral("QRBandPanelData"), 0);
    data.Label(0, 8, QStringLiteral(QELT_TR_NOOP("Panel Data"))).Bold().Size(12);
    // left and right carry the next free y of the two columns separately; both start at 34, below
    // the section title.
    double left = AddConvBlock(data, 0, 200, 34, QELT_TR_NOOP("Info"), kInfo);
    left = AddConvBlock(data, 0, 200, left + 8, QELT_TR_NOOP("Contact"), kContact);
    double right = AddConvBlock(data, kRight, kRight + 250, 34, QELT_TR_NOOP("Operation"), kOperation);
    static constexpr TConvCaptionField kAdjustment[] = {{QELT_TR_NOOP("Adjustment"), "DSTAdjustment", cvTr}};
    right = AddConvBlock(data, kRight, kRight + 250, right + 8, QELT_TR_NOOP("Daylight Saving"), kAdjustment);
    // Captions and field parts are parallel arrays: the captions are marked for translation, while
    // the field parts must stay as they are because they complete the data's field names. A new
    // entry goes into both, and the loop's count of 4 and the advance below change with it.
    const char *const parts[] = {QELT_TR_NOOP("Month"), QELT_TR_NOOP("Week"), QELT_TR_NOOP("Day"),
                                 QELT_TR_NOOP("Hour")};
    const char *const fields[] = {"Month", "Week", "Day", "Hour"};
    data.Label(kRight + 100, right, QStringLiteral(QELT_TR_NOOP("Start"))).Bold();
    data.Label(kRight + 250, right, QStringLiteral(QELT_TR_NOOP("End"))).Bold();
    // Each turn prints one part in both columns. For p = 0 the fields are DSTStartMonth and
    // DSTEndMonth, one line below the Start and End heads; for p = 3 they are DSTStartHour and
    // DSTEndHour, four lines below.
    for (int p = 0; p < 4; ++p) {
        const double y = right + (p + 1) * kLine;
        data.Label(kRight + 8, y, Text(parts[p]));
        data.Field(kRight + 100, y, QStringLiteral("DSTStart") + Text(fields[p])).Translated();
        data.Field(kRight + 250, y, QStringLiteral("DSTEnd") + Text(fields[p])).Translated();
    }
    // Five lines, 85 units: one for the Start and End heads and four for the parts.
    right += 5 * kLine;
    // The comment spans the width, so it has to start below whichever column is longer.
    const double commentY = std::max(left, right) + 8;
    data.Label(0, commentY, QStringLiteral(QELT_TR_NOOP("Comment"))).Bold();
    data.Field(8, commentY + kLine + 2, QStringLiteral("Comment"))
        .Named(QStringLiteral("QRDBTextComment"))
        .Printed([](TReportPrintContext &, QString &value) { value = ConvCommentLines(value); });
    // The caption line and the comment line end at commentY + 36, which leaves 6 units of space
    // below them.
    data.Height = commentY + 2 * kLine + 8;
    // The text is made while printing, not here, because it depends on the panel, which is set
    // after the constructor has laid out the bands. Element dereferences what Find returns, so
    // this must come after the block that creates the Device_Type row.
    Element(data, "Device_Type").Printed([this](TReportPrintContext &, QString &v) { v = PrinterTypeText(v); });
    for (const char *timer : {"AutoSignalSilence", "InSuiteAutoSignalSilenceTimer"})
        Element(data, timer).Translated().Printed([](TReportPrintContext &, QString &v) {
            v = SilenceTimerText(v);
        });

    // The panel's IP settings and the CMS path.
    TReportBand &ip = Once(def, "QRSubDetailPanelIP", 0);
    ip.Label(0, 8, QStringLiteral(QELT_TR_NOOP("Panel Data"))).Bold().Size(12);
    // This heading is marked as continued because it goes on under the same "Panel Data" title as
    // the band before it.
    ContinuedLabel(ip, 110, 10);
    left = AddConvBlock(ip, 0, 200, 34, QELT_TR_NOOP("IP Settings"), kIPLeft);
    // The right rows start at 34 + 17 + 2 = 53, leaving the height of the "IP Settings" heading
    // free so that both columns begin level.
    right = AddConvRows(ip, kRight, kRight + 250, 34 + kLine + 2, kIPRight);
    ip.Height = std::max(left, right) + 6;
    TReportBand &cms = Once(def, "QRSubDetailCMSPath", 2 * kLine + 20);
    cms.Label(0, 8, QStringLiteral(QELT_TR_NOOP("CMS Path Configuration"))).Bold().Size(12);
    cms.Label(8, 30, QStringLiteral(QELT_TR_NOOP("CMS Path:")));
    // The stored value needs the panel's property group to become readable, so CMSPathText turns
    // it into text at print time.
    cms.Field(200, 30, QStringLiteral("CMSPath"))
        .Named(QStringLiteral("QRDBTextCMSPath"))
        .Printed([this](TReportPrintContext &, QString &v) { v = CMSPathText(v); });

    // The telco dialer and its accounts.
    TReportBand &dialer = Once(def, "QRSubDetailTelcoDialer", 0);
    dialer.Label(0, 8, QStringLiteral(QELT_TR_NOOP("Telco Dialer"))).Bold().Size(12);
    // The values stand at 250 here, not at 200 as in the panel data, which gives the longer dialer
    // captions room.
    left = AddConvBlock(dialer, 0, 250, 34, QELT_TR_NOOP("Operation"), kDialerLeft);
    right = AddConvRows(dialer, kRight, kRight + 250, 34 + kLine + 2, kDialerRight);
    dialer.Height = std::max(left, right) + 6;
    // The table's band name is given here and used again as the footer's master in the next
    // statement; the two strings must stay equal.
    AddConvTable(def, QStringLiteral("QRSubDetailAccount"), QStringLiteral("Account"), kAccounts, kAccountColumns);
    def.AddBand(TBandKind::bkFooter, QStringLiteral("QRBandAccountFooter"), 8).Master =
        QStringLiteral("QRSubDetailAccount");

    // The IP dialers: the heading over the other receivers' blocks, then the SurGard blocks.
    TReportBand &ipHead = Once(def, "QRSubDetailIPHeading", 30,
                               [](TReportPrintContext &c) { return !Set(c, "IPSetting").IsEmpty(); });
    // The condition passed to Once leaves the heading out when IPSetting has no rows, so a panel
    // without IP dialers shows no empty section.
    ipHead.Label(0, 8, QStringLiteral(QELT_TR_NOOP("IP Settings"))).Bold().Size(12);
    // Two bands run over the same IPSetting set, one for each layout. ipHead is read in both turns
    // and again after the loop, so the code relies on AddBand keeping references to earlier bands
    // valid.
    for (const bool surGard : {false, true}) {
        TReportBand &block =
            def.AddBand(TBandKind::bkSubDetail,
                        surGard ? QStringLiteral("QRSubDetailIPSurGard") : QStringLiteral("QRSubDetailIPSetting"),
                        0);
        block.DataSet = QStringLiteral("IPSetting");
        block.Master = ipHead.Name;
        // For any row IsSurGard equals exactly one of the two flags, so each row prints in one
        // layout and is skipped in the other. The flag is captured by value because the handler
        // runs long after the loop variable is gone.
        block.BeforePrint = [surGard](TReportPrintContext &c) { return IsSurGard(c) == surGard; };
        // The number is the record's position in IPSetting, not a count of printed blocks, so a
        // row skipped by this band still counts and a dialer keeps its number whichever layout it
        // prints in.
        const auto number = [](TReportPrintContext &c, QString &v) {
            v = QString::number(Set(c, "IPSetting").RecNo());
        };
        // Caption and value rows from y at x, each value right of the column's widest caption.
        const auto rows = [&block](double x, double y, std::span<const TConvCaptionField> fields) {
            // The translated caption is measured, since that is what prints. With a widest caption
            // of 150 at kRight, the values start at 480 + 8 + 150 + 12 = 650. This happens while
            // the form is constructed, so the language in force then sets the positions.
            double widest = 0;
            for (const TConvCaptionField &f : fields)
                widest = std::max(widest, TReportFont{}.TextWidth(TranslateText(Text(f.Caption)))); // QELT_TR_NOOP
            return AddConvRows(block, x, x + 8 + widest + 12, y, fields);
        };
        // (Spaced so that two SurGard blocks share a page below the section's heading.)
        block
            .Label(0, 2,
                   surGard ? QStringLiteral(QELT_TR_NOOP("IP Dialer "))
                           : QStringLiteral(QELT_TR_NOOP("IP Dialer :")))
            .Bold();
        block.Label(90, 2, QString()).Bold().Named(QStringLiteral("QRLabelIPDialerID")).Printed(number);
        block.Label(200, 2, QStringLiteral(QELT_TR_NOOP("IP Receiver:"))).Bold();
        block.Field(300, 2, QStringLiteral("IPReceiver"));
        // The first free line below the title row: 2 + 17 + 2 = 21. From here on y runs down the
        // block, and each part starts where the one before it ended.
        double y = 2 + kLine + 2;
        if (surGard) {
            static constexpr TConvCaptionField kSurLeft[] = {
                {QELT_TR_NOOP("Receiver Type"), "ReceiverType", cvTr},
                {QELT_TR_NOOP("Protocol"), "Protocol", cvTr},
                {QELT_TR_NOOP("DNIS"), "DNIS", cvTr},
                {QELT_TR_NOOP("DNIS Number"), "DNISNum", cvTr},
                {QELT_TR_NOOP("Maximum Attempts"), "MaximumAttempts", cvTr},
                {QELT_TR_NOOP("Hello Time"), "HelloTime", cvTr},
                {QELT_TR_NOOP("Time Out"), "TimeOut", cvTr},
            };
            static constexpr TConvCaptionField kSurRight[] = {
                {QELT_TR_NOOP("Test Message"), "TestMode", cvTr},
                {QELT_TR_NOOP("Normal Message"), "NormalMessage", cvTr},
                {QELT_TR_NOOP("Abnormal Message"), "AbnormalMessage", cvTr},
                {QELT_TR_NOOP("Transmission Test Frequency"), "TransmissionTestFrequency", cvTr},
                {QELT_TR_NOOP("Transmission Test Time"), "TransmissionTestTime", cvTr},
                {QELT_TR_NOOP("Mask Out Monitor Events"), "MaskOutEvents", cvTr},
            };
            // The left column has seven rows and the right one six; taking the larger y keeps the
            // account part below both, even if a row moves from one table to the other.
            y = std::max(rows(0, y, kSurLeft), rows(kRight, y, kSurRight));
        } else {
            static constexpr TConvCaptionField kOther[] = {
                {QELT_TR_NOOP("Receiver Type"), "ReceiverType", cvTr},
                {QELT_TR_NOOP("Hello Time"), "HelloTime", cvTr},
                {QELT_TR_NOOP("Receiver Number"), "ReceiverNumber", cvTr},
                {QELT_TR_NOOP("Time Out"), "TimeOut", cvTr},
                {QELT_TR_NOOP("Line Number"), "LineNumber", cvTr},
            };
            // The other receivers have only five settings, so a single column is enough.
            y = rows(0, y, kOther);
        }
        block.Label(0, y + 2, QStringLiteral(QELT_TR_NOOP("IP Account "))).Bold();
        // Dialer and account come from the same IPSetting row, which is why both labels use the
        // same number handler.
        block.Label(90, y + 2, QString()).Bold().Printed(number);
        y += kLine + 4;
        // The suffix keeps the heads of the two layouts apart by name, for example
        // QRLabelPrimaryPortHead and QRLabelPrimaryPortHeadSurGard.
        Heads(block, y,
              {{QELT_TR_NOOP("Account ID"), 0},
               {QELT_TR_NOOP("Account Restoration"), 150},
               {QELT_TR_NOOP("Account Reporting"), 330},
               {QELT_TR_NOOP("Primary IP"), 510},
               {QELT_TR_NOOP("Primary Port"), 690}},
              surGard ? "SurGard" : "");
        y += kLine;
        // The five values repeat the x positions of the heads above, 0, 150, 330, 510 and 690;
        // move a head and its value together.
        block.Field(0, y, QStringLiteral("Number"));
        block.Field(150, y, QStringLiteral("AccountRestoration")).Translated();
        block.Field(330, y, QStringLiteral("AccountReporting")).Translated();
        block.Field(510, y, QStringLiteral("IP"));
        block.Field(690, y, QStringLiteral("TCPIPPort"));
        y += kLine + 2;
        // The SurGard layout adds response time, account code and secure communication for both
        // receivers, so it needs two columns; the other layout prints only the secondary
        // receiver's three rows.
        if (surGard) {
            static constexpr TConvCaptionField kPrimary[] = {
                {QELT_TR_NOOP("Primary Response Time"), "ResponseTime"},
                {QELT_TR_NOOP("Primary Account Code"), "ReceiverAccountCode"},
                {QELT_TR_NOOP("Primary Secure Communication"), "SecureCommunication", cvTr},
            };
            static constexpr TConvCaptionField kSecondary[] = {
                {QELT_TR_NOOP("Secondary Receiver"), "SecondaryReceiver", cvTr},
                {QELT_TR_NOOP("Secondary IP"), "SecIP"},
                {QELT_TR_NOOP("Secondary Port"), "SecTCPIPPort"},
                {QELT_TR_NOOP("Secondary Response Time"), "SecResponseTime"},
                {QELT_TR_NOOP("Secondary Account Code"), "SecReceiverAccountCode"},
                {QELT_TR_NOOP("Secondary Secure Communication"), "SecSecureCommunication", cvTr},
            };
            y = std::max(rows(0, y, kPrimary), rows(kRight, y, kSecondary));
        } else {
            static constexpr TConvCaptionField kSecondary[] = {
                {QELT_TR_NOOP("Secondary Receiver"), "SecondaryReceiver", cvTr},
                {QELT_TR_NOOP("Secondary IP"), "SecIP"},
                {QELT_TR_NOOP("Secondary Port"), "SecTCPIPPort"},
            };
            y = rows(0, y, kSecondary);
        }
        block.Line(0, y + 2, kWidth, y + 2);
        // Set last, because the depth of the block depends on the layout and its rows; the rule 2
        // units above closes each block.
        block.Height = y + 4;
    }
    // An empty footer that only adds 6 units of space after the blocks.
    def.AddBand(TBandKind::bkFooter, QStringLiteral("QRSubDetailIPClosing"), 6).Master = ipHead.Name;

    // Off-premises defaults.
    TReportBand &opd = Once(def, "QRSubDetailOffPremises", 2 * kLine + 40);
    opd.Label(0, 8, QStringLiteral(QELT_TR_NOOP("Off Premises Defaults"))).Bold().Size(12);
    opd.Label(0, 30, QStringLiteral(QELT_TR_NOOP("Operation"))).Bold();
    // The row starts at 30 + 17 + 2 = 49 and ends at 66, within the band height of 2 * 17 + 40 =
    // 74.
    opd.Label(8, 30 + kLine + 2, QStringLiteral(QELT_TR_NOOP("Swinger Shutdown")));
    opd.Field(200, 30 + kLine + 2, QStringLiteral("SwingerShutDown")).Translated();
}
