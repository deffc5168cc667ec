/*
 * Builds the whole report definition in the constructor from constant tables of captions, field
 * names and positions, and binds data to it later, when SetFileName opens a panel document. Bands
 * and data meet only by name: a table band names the list it prints, and SetFileName nests the
 * lists under those same names. Most values go straight from a field to the page; the coders of an
 * IDC zone are put together by a print handler while the row prints.
 */
#include "reports/ReportPLMPanelForm.h"

#include "file_formats/ClientDataSet.h"
#include "foundation/KAVFiles.h"
#include "foundation/StringResource.h"
#include "reports/ReportCommonBands.h"
#include "reports/ReportConvCommon.h"
#include "reports/ReportRegistry.h"

#include <algorithm>

namespace {

// The definition, OpenFile and each Nest call share this name, which ties the bands to the opened
// document.
const QString kRoot = QStringLiteral("Panel");
// Each entry goes to Nest twice, so a data set has the same name as its list in the panel
// document. LayoutReport raises EQeltError for a band whose data set the data does not hold, so a
// band for a further list needs its name here too.
constexpr const char *kLists[] = {"IDCZone", "NACZone", "Account", "SystemEvent", "IDCEvent", "NACEvent"};
// Fields of one IDC zone row, in the order in which they are joined on its second line.
constexpr const char *kCoders[] = {"Coder1", "Coder2", "Coder3", "Coder4"};

// clang-format off
constexpr TConvCaptionField kInfo[] = {
    {QELT_TR_NOOP("Market"), "MarketCode"}, {QELT_TR_NOOP("Model"), "Model"}, {QELT_TR_NOOP("Version"), "Version1"},
    {QELT_TR_NOOP("Dialer Version"), "Dialer_Version"}, {QELT_TR_NOOP("Revision Level"), "Revision_Level"},
    {QELT_TR_NOOP("Start Date"), "StartDate", cvDate}, {QELT_TR_NOOP("Last Modified"), "LastModified", cvDate},
};
constexpr TConvCaptionField kOperation[] = {
    {QELT_TR_NOOP("Banner Line 1"), "LCDMessage1"}, {QELT_TR_NOOP("Banner Line 2"), "LCDMessage2"},
    {QELT_TR_NOOP("Reset Inhibit"), "ResetInhibit", cvTr}, {QELT_TR_NOOP("Auto Signal Silence"), "autoSignalSilenceTimer", cvTr},
    {QELT_TR_NOOP("Daylight Saving"), "DST", cvTr}, {QELT_TR_NOOP("Aux Power Reset"), "auxPowerReset", cvTr},
    {QELT_TR_NOOP("Operating Mode"), "PanelOperatingMode", cvTr}, {QELT_TR_NOOP("AC Fail Delay"), "ACFailDelay"},
    {QELT_TR_NOOP("Auto NAC Silence"), "AutoNACSilence"}, {QELT_TR_NOOP("DZW Common Mode"), "DZWCommonMode", cvTr},
    {QELT_TR_NOOP("Water Flow Delay"), "WaterFlowDelay"}, {QELT_TR_NOOP("Disable Lockout"), "DisableLockOut", cvTr},
};
constexpr TConvCaptionField kContact[] = {
    {QELT_TR_NOOP("Contact Name"), "Name"}, {QELT_TR_NOOP("Address Line 1"), "Address1"},
    {QELT_TR_NOOP("Address Line 2"), "Address2"}, {QELT_TR_NOOP("City"), "City"}, {QELT_TR_NOOP("State"), "State"},
    {QELT_TR_NOOP("Postal Code"), "PostalCode"}, {QELT_TR_NOOP("Country"), "Country"},
    {QELT_TR_NOOP("Phone"), "Phone2"}, {QELT_TR_NOOP("Fax"), "FAX"}, {QELT_TR_NOOP("E-Mail Address"), "Email"},
};
constexpr TConvCaptionField kDialer[] = {
    {QELT_TR_NOOP("Mode"), "Mode", cvTr}, {QELT_TR_NOOP("Phone Number"), "PhoneNumber"},
    {QELT_TR_NOOP("Callback Enable"), "CallBackRequired", cvTr}, {QELT_TR_NOOP("Callback Number"), "CallBackPhone"},
    {QELT_TR_NOOP("AC Fail Delay"), "AC_Fail_Delay", cvTr}, {QELT_TR_NOOP("Line 1 Dialing"), "PulseDialing1", cvTr},
    {QELT_TR_NOOP("Line 2 Dialing"), "PulseDialing2", cvTr}, {QELT_TR_NOOP("Swinger Shutdown"), "SwingerShutdown"},
    {QELT_TR_NOOP("Transmission Test Time"), "SelfCheckTimeOfDay"},
    {QELT_TR_NOOP("Transmission Test Frequency"), "TestMessageFrequency"},
    {QELT_TR_NOOP("Ring Type"), "RingTypeToAnswer", cvTr}, {QELT_TR_NOOP("Rings To Answer"), "AnswerOnRingNumber"},
    {QELT_TR_NOOP("Dialer Line 1 Cut Duration"), "LineCut1Duration"},
    {QELT_TR_NOOP("Dialer Line 2 Cut Duration"), "LineCut2Duration"},
    {QELT_TR_NOOP("Calling Party Disconnect"), "CallingPartyDisconnect"}, {QELT_TR_NOOP("Dial Tone TimeOut"), "DialToneTimeOut"},
    {QELT_TR_NOOP("Account 1 Restore"), "Account1Restore", cvTr}, {QELT_TR_NOOP("Account 2 Restore"), "Account2Restore", cvTr},
    {QELT_TR_NOOP("Ground Fault"), "GroundFault", cvTr}, {QELT_TR_NOOP("Blind Call Dial"), "BlindCallDial", cvTr},
};
// After the field name come the left edge and the width. A column has to end before the next one
// starts: the description runs from 30 to 180 and the output type starts at 185.
constexpr TConvColumn kNACColumns[] = {
    {QELT_TR_NOOP("#"), "Number", 0, 28}, {QELT_TR_NOOP("Description"), "NACName", 30, 150, cvTr},
    {QELT_TR_NOOP("Output Type"), "NACType", 185, 200, cvTr}, {QELT_TR_NOOP("Class"), "NACClass", 390, 45},
    {QELT_TR_NOOP("Trbl Reporting"), "CMS_Trouble_Reporting", 440, 110, cvTr}, {QELT_TR_NOOP("Silenceable"), "Silenceable", 560, 100, cvTr},
};
constexpr TConvColumn kIDCColumns[] = {
    {QELT_TR_NOOP("#"), "Number", 0, 28}, {QELT_TR_NOOP("Description"), "IDCName", 30, 130, cvTr},
    {QELT_TR_NOOP("Zone Type"), "ReportType", 165, 120, cvTr}, {QELT_TR_NOOP("Class"), "IDCClass", 290, 35},
    {QELT_TR_NOOP("Act Reporting"), "Act_Reporting", 330, 95, cvTr}, {QELT_TR_NOOP("Trbl Reporting"), "Trbl_Reporting", 430, 100, cvTr},
    {"1", "NAC1", 540, 40, cvTr, QELT_TR_NOOP("NAC")}, {"2", "NAC2", 585, 40, cvTr}, {"3", "NAC3", 630, 40, cvTr},
    {"4", "NAC4", 675, 40, cvTr},
};
// The account column has to stay last: the IDC and NAC event tables take the first six columns and
// so leave it out. An empty caption leaves the second digit of a 4/2 pair without a heading of its
// own, next to the captioned first digit.
constexpr TConvColumn kEventColumns[] = {
    {QELT_TR_NOOP("Event"), "Name", 0, 230, cvTr}, {QELT_TR_NOOP("CID"), "CID", 235, 40},
    {QELT_TR_NOOP("4/2 Activation"), "Act_42_Digit_1", 300, 14}, {"", "Act_42_Digit_2", 320, 14},
    {QELT_TR_NOOP("4/2 Restoration"), "Res_42_Digit_1", 420, 14}, {"", "Res_42_Digit_2", 440, 14},
    {QELT_TR_NOOP("Account"), "Dialer", 540, 170, cvTr},
};
// The IDC zone's second line: caption at x, value at x + offset.
constexpr TConvColumn kIDCSecondLine[] = {
    {QELT_TR_NOOP("Service Detector Enable:"), "ServiceDetectorEnable", 30, 140, cvTr},
    {QELT_TR_NOOP("Non Latching:"), "NonLatching", 215, 90, cvTr},
    {QELT_TR_NOOP("Matrix DZW Relay:"), "MatrixDZWRelay", 350, 115},
    {QELT_TR_NOOP("Coder:"), "Coder", 540, 45},
};
// The system events are the first of the three event tables to be added, and their list holds the
// general "Events" heading besides their own.
constexpr const char *kSystemEvents[] = {QELT_TR_NOOP("Events"), QELT_TR_NOOP("System Events")};
constexpr const char *kIDCEvents[] = {QELT_TR_NOOP("IDC Events")};
constexpr const char *kNACEvents[] = {QELT_TR_NOOP("NAC Events")};
constexpr const char *kIDCZones[] = {QELT_TR_NOOP("IDC Zones")};
constexpr const char *kNACZones[] = {QELT_TR_NOOP("NAC Zones")};
// clang-format on

} // namespace

// Reads no file. The captions of the IDC zone's second line are measured here in translated form,
// so the user's language has to be set before the form is built.
TFormReportPLMPanel::TFormReportPLMPanel(TReportContext &aContext) : TBandReport(aContext)
{
    TReportDefinition &def = fDefinition;
    def.Title = QStringLiteral(QELT_TR_NOOP("Panel Configuration Report"));
    def.Orientation = TReportOrientation::roPortrait;
    def.DataSet = kRoot;
    AddConvPageHeader(def, QELT_TR_NOOP("Panel Configuration Report"), QELT_TR_NOOP("Date :"), true);
    AddConvPanelData(def, kInfo, kOperation, kContact);
    AddConvTable(def, QStringLiteral("QRSubDetailNACZone"), QStringLiteral("NACZone"), kNACZones, kNACColumns);

    // The returned band is the one that prints a zone's row; the loop below adds the second line
    // to it, so both lines belong to one band.
    TReportBand &idc =
        AddConvTable(def, QStringLiteral("QRSubDetailIDCZone"), QStringLiteral("IDCZone"), kIDCZones, kIDCColumns);
    constexpr double kSecondLine = 19;
    for (const TConvColumn &item : kIDCSecondLine) {
        // The size is set before the measuring below, which uses the caption's font. For the
        // service detector (x 30, offset 140) the value stands at 170 while the translated caption
        // is at most 136 wide; a caption of 150 needs 154 and moves it to 184.
        TReportElement &caption = idc.Label(item.X, kSecondLine, QString::fromUtf8(item.Caption)).Size(9);
        // The value clear of its caption however wide that prints.
        const double valueX =
            item.X + std::max(item.Width, caption.Font.TextWidth(TranslateText(caption.Text)) + 4); // QELT_TR_NOOP
        // "Coder" in the table is only a marker for this branch: the text comes from the four
        // fields in kCoders, so a label with a print handler takes the place of a single field.
        if (QLatin1String(item.Field) == QLatin1String("Coder")) {
            idc.Label(valueX, kSecondLine, QString())
                .Size(9)
                .Named(QStringLiteral("QRLabelCoder"))
                .Printed([](TReportPrintContext &c, QString &value) {
                    // Runs while the row prints, when the data set stands on the zone being
                    // printed. An empty coder keeps its place between the dashes: "A", two empty
                    // ones and "D" give "A---D".
                    QStringList coders;
                    for (const char *coder : kCoders)
                        coders << c.DataSet(QStringLiteral("IDCZone")).AsString(QString::fromLatin1(coder));
                    value = coders.join(QLatin1Char('-'));
                });
            continue;
        }
        SetShown(idc.Field(valueX, kSecondLine, QString::fromLatin1(item.Field))
                     .Size(9)
                     .Named(QStringLiteral("QRDBText") + QString::fromLatin1(item.Field)),
                 item.Shown);
    }
    // Makes room for the second line: 19 + 18 = 37 units.
    idc.Height = kSecondLine + 18;

    // Names no data set, unlike the table bands: the dialer is not one of the lists in kLists.
    TReportBand &dialer = def.AddBand(TBandKind::bkSubDetail, QStringLiteral("QRSubDetailDialer"), 0);
    // The calls run from the inside out: the dialer rows start at 8, the place they end is where
    // daylight saving starts, and its end plus 6 becomes the height, which was 0 until now.
    dialer.Height = AddConvDaylightSaving(dialer, AddConvDialerRows(dialer, 8, kDialer), cvPlain) + 6;
    AddConvAccounts(def, QStringLiteral("QRSubDetailAccount"), QStringLiteral("Account"));
    AddConvTable(def, QStringLiteral("QRSubDetailSystemEvent"), QStringLiteral("SystemEvent"), kSystemEvents,
                 kEventColumns);
    // Six of the seven columns: all but the account.
    AddConvTable(def, QStringLiteral("QRSubDetailIDCEvent"), QStringLiteral("IDCEvent"), kIDCEvents,
                 std::span(kEventColumns).first(6));
    AddConvTable(def, QStringLiteral("QRSubDetailNACEvent"), QStringLiteral("NACEvent"), kNACEvents,
                 std::span(kEventColumns).first(6));
    AddConvPeripherals(def, true);
    AddPageNumberFooter(def);
}

// The root is closed before it is opened again, so the same form can go on to another document.
// The lists come last because they are nested in the root that OpenFile has just read.
void TFormReportPLMPanel::SetFileName(const QString &aFileName)
{
    BeginDataFile(aFileName);
    fData.Close(kRoot);
    fData.OpenFile(kRoot, fContext.Files.PLMPanelTransformFile(), aFileName);
    for (const char *list : kLists)
        fData.Nest(QString::fromLatin1(list), kRoot, QString::fromLatin1(list));
}
