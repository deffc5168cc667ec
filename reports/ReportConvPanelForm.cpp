/*
 * Lays out a panel's configuration from constant tables of captions, fields and columns, which the
 * AddConv helpers turn into bands. The order of the calls in the constructor is the order of
 * print. The sections of both dialer models are always part of the definition; the predicates on
 * Dialer_Model choose between them when the report prints. SetFileName opens the document's root
 * row and nests its lists under the names the tables use, so a list named in the constructor must
 * also stand in kLists.
 */
#include "reports/ReportConvPanelForm.h"

#include "file_formats/ClientDataSet.h"
#include "foundation/KAVFiles.h"
#include "foundation/StringResource.h"
#include "reports/ReportCommonBands.h"
#include "reports/ReportConvCommon.h"
#include "reports/ReportLayout.h"
#include "reports/ReportRegistry.h"

namespace {

const QString kRoot = QStringLiteral("Panel");
// Each name serves twice: as the nested field of the root row and as the name of the data set made
// from it. TReportData::Get raises an error for a list that was not nested.
constexpr const char *kLists[] = {"IDCZone",  "NACZone",        "Account",     "PLMAccount", "SystemEvent",
                                  "IDCEvent", "PLMSystemEvent", "PLMIDCEvent", "PLMNACEvent"};
// The model constants are in capitals because they are compared with the upper-cased field.
constexpr char kKRODact[] = "KRODACT";
constexpr char kPLMDact[] = "PLMDACT";
constexpr char kYDact[] = QELT_TR_NOOP("Y-DACT");
constexpr char kNotApplicable[] = QELT_TR_NOOP("n/a");
constexpr int kZonesWithNAC34 = 10;

// clang-format off
constexpr TConvCaptionField kInfo[] = {
    {QELT_TR_NOOP("Market"), "MarketCode", cvTr}, {QELT_TR_NOOP("Model"), "Model"}, {QELT_TR_NOOP("Version"), "Version"},
    {QELT_TR_NOOP("Dialer Version"), "Dialer_Version1"}, {QELT_TR_NOOP("Revision Level"), "Revision_Level"},
    {QELT_TR_NOOP("Start Date"), "StartDate", cvDate}, {QELT_TR_NOOP("Last Modified"), "LastModified", cvDate},
};
// The constructor looks up the last row's element as QRDBTextDialer_Model to give it its own text,
// so the field name here and that lookup must change together.
constexpr TConvCaptionField kOperation[] = {
    {QELT_TR_NOOP("Banner Line 1"), "LCDMessage1"}, {QELT_TR_NOOP("Banner Line 2"), "LCDMessage2"},
    {QELT_TR_NOOP("Reset Inhibit"), "ResetInhibit", cvTr}, {QELT_TR_NOOP("Auto Signal Silence"), "autoSignalSilenceTimer", cvTr},
    {QELT_TR_NOOP("Aux Power Reset"), "auxPowerReset", cvTr}, {QELT_TR_NOOP("Dialer Mode"), "Dialer_Model"},
};
constexpr TConvCaptionField kContact[] = {
    {QELT_TR_NOOP("Contact Name"), "Name1"}, {QELT_TR_NOOP("Address Line 1"), "Address1"},
    {QELT_TR_NOOP("Address Line 2"), "Address2"}, {QELT_TR_NOOP("City"), "City"}, {QELT_TR_NOOP("State"), "State"},
    {QELT_TR_NOOP("Postal Code"), "PostalCode"}, {QELT_TR_NOOP("Country"), "Country", cvTr},
    {QELT_TR_NOOP("Phone"), "Phone2"}, {QELT_TR_NOOP("Fax"), "FAX"}, {QELT_TR_NOOP("E-Mail Address"), "Email"},
};
// P is a string literal that the compiler joins to the one after it: "Dialer_" "Mode" becomes
// "Dialer_Mode". The last four fields are passed whole, because the dialers differ there in a
// closing digit and not in a prefix (LineCut1Duration1, LineCut1Duration2). The macro ends without
// a comma, so its user adds one.
#define QELT_DIALER_ROWS(P, L1, L2, CPD, DTT) \
    {QELT_TR_NOOP("Mode"), P "Mode", cvTr}, {QELT_TR_NOOP("Phone Number"), P "PhoneNumber", cvTr}, \
    {QELT_TR_NOOP("Callback Enable"), P "CallBackRequired", cvTr}, {QELT_TR_NOOP("Callback Number"), P "CallBackPhone", cvTr}, \
    {QELT_TR_NOOP("AC Fail Delay"), P "AC_Fail_Delay", cvTr}, {QELT_TR_NOOP("Line 1 Dialing"), P "PulseDialing1", cvTr}, \
    {QELT_TR_NOOP("Line 2 Dialing"), P "PulseDialing2", cvTr}, {QELT_TR_NOOP("Swinger Shutdown"), P "SwingerShutdown", cvTr}, \
    {QELT_TR_NOOP("Transmission Test Time"), P "SelfCheckTimeOfDay", cvTr}, \
    {QELT_TR_NOOP("Transmission Test Frequency"), P "SelfCheckDelay", cvTr}, \
    {QELT_TR_NOOP("Ring Type"), P "RingTypeToAnswer", cvTr}, {QELT_TR_NOOP("Rings To Answer"), P "AnswerOnRingNumber", cvTr}, \
    {QELT_TR_NOOP("Dialer Line 1 Cut Duration"), L1, cvTr}, {QELT_TR_NOOP("Dialer Line 2 Cut Duration"), L2, cvTr}, \
    {QELT_TR_NOOP("Calling Party Disconnect"), CPD, cvTr}, {QELT_TR_NOOP("Dial Tone TimeOut"), DTT, cvTr}
constexpr TConvCaptionField kKRODialer[] = {
    QELT_DIALER_ROWS("Dialer_", "LineCut1Duration1", "LineCut2Duration1", "CallingPartyDisconnect1", "DialToneTimeOut1"),
};
// The shared rows come first, then four that only this dialer has.
constexpr TConvCaptionField kPLMDialer[] = {
    QELT_DIALER_ROWS("PLMDialer_", "LineCut1Duration2", "LineCut2Duration2", "CallingPartyDisconnect2", "DialToneTimeOut2"),
    {QELT_TR_NOOP("Account 1 Restore"), "Account1Restore", cvTr}, {QELT_TR_NOOP("Account 2 Restore"), "Account2Restore", cvTr},
    {QELT_TR_NOOP("Ground Fault"), "GroundFault", cvTr}, {QELT_TR_NOOP("Blind Call Dial"), "BlindCallDial", cvTr},
};
#undef QELT_DIALER_ROWS

// NAC3 and NAC4 carry no cvTr because OnNAC34 is attached to them and does the translating itself.
// The heads "1" to "4" are plain digits and are not marked for translation.
constexpr TConvColumn kIDCColumns[] = {
    {QELT_TR_NOOP("#"), "Number", 0, 28}, {QELT_TR_NOOP("Description"), "IDCName", 30, 130},
    {QELT_TR_NOOP("Zone Type"), "ReportType", 165, 120, cvTr}, {QELT_TR_NOOP("Class"), "IDCClass", 290, 35, cvTr},
    {QELT_TR_NOOP("Act Reporting"), "Act_Reporting", 330, 95, cvTr}, {QELT_TR_NOOP("Trbl Reporting"), "Trbl_Reporting", 430, 100, cvTr},
    {"1", "NAC1", 540, 40, cvTr, QELT_TR_NOOP("NAC")}, {"2", "NAC2", 585, 40, cvTr}, {"3", "NAC3", 630, 40}, {"4", "NAC4", 675, 40},
};
constexpr TConvColumn kNACColumns[] = {
    {QELT_TR_NOOP("#"), "Number", 0, 28}, {QELT_TR_NOOP("Description"), "NACName", 30, 150},
    {QELT_TR_NOOP("Output Type"), "NACType", 185, 200, cvTr}, {QELT_TR_NOOP("Class"), "NACClass", 390, 45, cvTr},
    {QELT_TR_NOOP("Trbl Reporting"), "CMS_Trouble_Reporting", 440, 110, cvTr}, {QELT_TR_NOOP("Silenceable"), "Silenceable", 560, 100, cvTr},
};
// The second digit has an empty head, as the head of the first stands over both. Account must stay
// last: the IDC event table takes only the first four columns to leave it out.
constexpr TConvColumn kKROEventColumns[] = {
    {QELT_TR_NOOP("Event"), "Name", 0, 250, cvTr}, {QELT_TR_NOOP("CID"), "CID", 260, 50},
    {QELT_TR_NOOP("4/2 Event Digits"), "Event_Digit_1", 330, 14}, {"", "Event_Digit_2", 350, 14},
    {QELT_TR_NOOP("Account"), "Dialer", 470, 200, cvTr},
};
constexpr TConvColumn kKRONACEventColumns[] = {
    {QELT_TR_NOOP("Event"), "Name2", 0, 250, cvTr}, {QELT_TR_NOOP("CID"), "CID", 260, 50},
    {QELT_TR_NOOP("4/2 Event Digits"), "Event_Digit_1", 330, 14}, {"", "Event_Digit_2", 350, 14},
};
// Restore is not printed as a field: the constructor turns its element into a fixed label, and the
// entry here gives that label its place and head.
constexpr TConvColumn kRestoreColumns[] = {
    {QELT_TR_NOOP("Event"), "Restore", 0, 100}, {QELT_TR_NOOP("NAC 4/2 Restore First Digit"), "NAC_Restore_Code", 110, 0},
    {QELT_TR_NOOP("IDC 4/2 Restore First Digit"), "IDC_Restore_Code", 320, 0},
    {QELT_TR_NOOP("System 4/2 Restore First Digit"), "System_Restore_Code", 520, 0},
};
// Seven columns, of which the IDC and NAC event tables take the first six, without Account. A new
// column put before Account changes what those two tables show.
constexpr TConvColumn kPLMEventColumns[] = {
    {QELT_TR_NOOP("Event"), "Name", 0, 230, cvTr}, {QELT_TR_NOOP("CID"), "CID", 235, 40},
    {QELT_TR_NOOP("Active 4/2 Digits"), "Act_42_Digit_1", 300, 14}, {"", "Act_42_Digit_2", 320, 14},
    {QELT_TR_NOOP("Restore 4/2 Digits"), "Res_42_Digit_1", 420, 14}, {"", "Res_42_Digit_2", 440, 14},
    {QELT_TR_NOOP("Account"), "Dialer", 540, 170, cvTr},
};
// The system events are the first event table of either dialer, so they carry the general heading
// "Events" above their own; the later tables have only their own.
constexpr const char *kSystemEvents[] = {QELT_TR_NOOP("Events"), QELT_TR_NOOP("System Events")};
constexpr const char *kIDCEvents[] = {QELT_TR_NOOP("IDC Events")};
constexpr const char *kNACEvents[] = {QELT_TR_NOOP("NAC Events")};
constexpr const char *kRestoreEvents[] = {QELT_TR_NOOP("Restore Events")};
constexpr const char *kIDCZones[] = {QELT_TR_NOOP("IDC Zones")};
constexpr const char *kNACZones[] = {QELT_TR_NOOP("NAC Zones")};
// clang-format on

QString DialerModel(TReportPrintContext &c)
{
    // Upper-casing lets a stored "KroDact" match as well. The field is read while printing, so the
    // answer follows the file set last.
    return c.DataSet(kRoot).AsString(QStringLiteral("Dialer_Model")).toUpper();
}

// This and HasPLMDialer can never both be true, and for any other model both are false, so no
// dialer section is printed then.
bool HasKRODialer(TReportPrintContext &c)
{
    return DialerModel(c) == QLatin1String(kKRODact);
}

bool HasPLMDialer(TReportPrintContext &c)
{
    return DialerModel(c) == QLatin1String(kPLMDact);
}

// NAC 3 and 4 of an IDC zone: "n/a" unless the panel has exactly 10 IDC zones.
void OnNAC34(TReportPrintContext &c, QString &value)
{
    // The rows of the nested list are counted and the model is not asked: with 5 zones the column
    // reads "n/a" even if the field holds a value, with 10 it shows the translated value.
    if (c.DataSet(QStringLiteral("IDCZone")).RecordCount() != kZonesWithNAC34)
        value = TranslateText(QString::fromLatin1(kNotApplicable)); // QELT_TR_NOOP
    else
        value = OnTranslate(value);
}

} // namespace

TFormReportConvPanel::TFormReportConvPanel(TReportContext &aContext) : TBandReport(aContext)
{
    TReportDefinition &def = fDefinition;
    def.Title = QStringLiteral(QELT_TR_NOOP("Conventional Panel Configuration Report"));
    def.Orientation = TReportOrientation::roPortrait;
    // The constructor sets names only; no data set is open until SetFileName runs.
    def.DataSet = kRoot;
    AddConvPageHeader(def, QELT_TR_NOOP("Panel Configuration Report"), QELT_TR_NOOP("Date:"), false);

    TReportBand &data = AddConvPanelData(def, kInfo, kOperation, kContact);
    // Replaces the stored model by the printed one: "krodact" prints as "KRODACT", while
    // "PLMDACT", an empty field or anything else prints as "Y-DACT". Only the latter is
    // translated.
    data.Find(QStringLiteral("QRDBTextDialer_Model"))->Printed([](TReportPrintContext &c, QString &value) {
        value = HasKRODialer(c) ? QString::fromLatin1(kKRODact)
                                : TranslateText(QString::fromLatin1(kYDact)); // QELT_TR_NOOP
    });

    TReportBand &idc =
        AddConvTable(def, QStringLiteral("QRSubDetailIDCZone"), QStringLiteral("IDCZone"), kIDCZones, kIDCColumns);
    idc.Find(QStringLiteral("QRDBTextNAC3"))->Printed(OnNAC34);
    idc.Find(QStringLiteral("QRDBTextNAC4"))->Printed(OnNAC34);
    AddConvTable(def, QStringLiteral("QRSubDetailNACZone"), QStringLiteral("NACZone"), kNACZones, kNACColumns);

    TReportBand &kroDialer = def.AddBand(TBandKind::bkSubDetail, QStringLiteral("QRSubDetailKRODialer"), 0);
    // The band is made with height 0 because its height follows from its rows: they start at 8,
    // the helper returns the position below the last, and 6 is added as a margin. A row added to
    // kKRODialer thus needs no change here.
    kroDialer.Height = AddConvDialerRows(kroDialer, 8, kKRODialer) + 6;
    kroDialer.BeforePrint = HasKRODialer;
    // The accounts are a band of their own and need the condition again; hiding the dialer band
    // does not hide them.
    AddConvAccounts(def, QStringLiteral("QRSubDetailAccount"), QStringLiteral("Account"), HasKRODialer);

    TReportBand &plmDialer = def.AddBand(TBandKind::bkSubDetail, QStringLiteral("QRSubDetailPLMDialer"), 0);
    // The inner call runs first, and the position it returns is where the daylight saving rows
    // begin; their end gives the height.
    plmDialer.Height = AddConvDaylightSaving(plmDialer, AddConvDialerRows(plmDialer, 8, kPLMDialer), cvTr) + 6;
    plmDialer.BeforePrint = HasPLMDialer;
    AddConvAccounts(def, QStringLiteral("QRSubDetailPLMAccount"), QStringLiteral("PLMAccount"), HasPLMDialer);

    AddConvTable(def, QStringLiteral("QRSubDetailSystemEvent"), QStringLiteral("SystemEvent"), kSystemEvents,
                 kKROEventColumns, HasKRODialer);
    // Drops Account, the fifth column.
    AddConvTable(def, QStringLiteral("QRSubDetailIDCEvent"), QStringLiteral("IDCEvent"), kIDCEvents,
                 std::span(kKROEventColumns).first(4), HasKRODialer);
    AddConvTable(def, QStringLiteral("QRSubDetailNACEvent"), QString(), kNACEvents, kKRONACEventColumns,
                 HasKRODialer);
    TReportBand &restore = AddConvTable(def, QStringLiteral("QRSubDetailRestoreEvent"), QString(), kRestoreEvents,
                                        kRestoreColumns, HasKRODialer);
    // The table helper made a field element for this column. As a label it prints the text set
    // next instead of looking up a field.
    restore.Find(QStringLiteral("QRDBTextRestore"))->Kind = TElementKind::ekLabel;
    restore.Find(QStringLiteral("QRDBTextRestore"))->Text = QStringLiteral(QELT_TR_NOOP("Restore"));

    AddConvTable(def, QStringLiteral("QRSubDetailPLMSystemEvent"), QStringLiteral("PLMSystemEvent"), kSystemEvents,
                 kPLMEventColumns, HasPLMDialer);
    AddConvTable(def, QStringLiteral("QRSubDetailPLMIDCEvent"), QStringLiteral("PLMIDCEvent"), kIDCEvents,
                 std::span(kPLMEventColumns).first(6), HasPLMDialer);
    AddConvTable(def, QStringLiteral("QRSubDetailPLMNACEvent"), QStringLiteral("PLMNACEvent"), kNACEvents,
                 std::span(kPLMEventColumns).first(6), HasPLMDialer);

    // Added without a dialer condition and after all other sections, so it ends the report for
    // every dialer model.
    AddConvPeripherals(def, false);
    AddPageNumberFooter(def);
}

void TFormReportConvPanel::SetFileName(const QString &aFileName)
{
    BeginDataFile(aFileName);
    // Also drops the lists nested in the root, as Close takes along the sets whose master is
    // closed.
    fData.Close(kRoot);
    fData.OpenFile(kRoot, fContext.Files.ConvPanelTransformFile(), aFileName);
    // Only possible once the root is open, because Nest fetches its master by name and raises an
    // error when there is none.
    for (const char *list : kLists)
        fData.Nest(QString::fromLatin1(list), kRoot, QString::fromLatin1(list));
}
