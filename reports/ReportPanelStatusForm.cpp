/*
 * Builds the definition of the status report in the constructor and leaves to handlers what is
 * known only at print time: the project's name, the place of the panel values, the colour of each
 * status and the number of circuit rows. Fill hands the request to the setters, which have to run
 * before the layout. When printing starts, the counters are reset and the panel values placed;
 * then each status band colours its values from the raw data before their print handlers translate
 * them.
 */
#include "reports/ReportPanelStatusForm.h"

#include "foundation/KAVFiles.h"
#include "foundation/StringResource.h"
#include "reports/ReportCommonBands.h"
#include "reports/ReportRegistry.h"

#include <QFileInfo>

namespace {

const QString kRoot = QStringLiteral("Status");
constexpr char kProjectCaption[] = QELT_TR_NOOP("(Project : %s)");
// The step from one text line to the next; the System rows take two of them.
constexpr double kLine = 17;
constexpr double kValueGap = 10;

struct TStatusItem
{
    const char *Caption;
    const char *Field;
    // Read for the panel items only; the System values are translated whatever it says.
    bool Translated = false;
};

// clang-format off
constexpr TStatusItem kPanelItems[] = {
    {QELT_TR_NOOP("Panel Firmware Version:"), "Version"}, {QELT_TR_NOOP("Dialer Version:"), "DialerVersion"},
    {QELT_TR_NOOP("Revision Level:"), "RevisionLevel"}, {QELT_TR_NOOP("Programming Jumper:"), "Jumper", true},
    {QELT_TR_NOOP("Unattended download:"), "UnattendedDownload", true},
};
constexpr char kPanelName[] = QELT_TR_NOOP("Panel Name:");
// The three component columns of "System".
constexpr TStatusItem kSystem[3][6] = {
    {{QELT_TR_NOOP("XFRMR 2 Trouble"), "XFRMR2Trouble"}, {QELT_TR_NOOP("A/C Failure"), "ACFailure"},
     {QELT_TR_NOOP("Annunciator SupervisionTrouble"), "AnnunciatorSupervisionTrouble"},
     {QELT_TR_NOOP("Internal Communication Fault"), "InternalCommFailure"},
     {QELT_TR_NOOP("Alarm ON / Drill"), "Drill"}, {QELT_TR_NOOP("Panel Silenced"), "PanelSilenced"}},
    {{QELT_TR_NOOP("Ground Fault"), "GroundFault"}, {QELT_TR_NOOP("Battery Missing"), "BatteryMissing"},
     {QELT_TR_NOOP("Annunciator Communication Trouble"), "AnnunciatorCommunicationTrouble"},
     {QELT_TR_NOOP("Aux Power Trouble"), "AuxPowerTrouble"}, {QELT_TR_NOOP("Reset"), "Reset"},
     {QELT_TR_NOOP("Charger Trouble"), "ChargerTrouble"}},
    {{QELT_TR_NOOP("Battery Bad"), "BatteryBad"}, {QELT_TR_NOOP("Annunciator Disabled"), "AnnunciatorDisabled"},
     {QELT_TR_NOOP("Walk Test"), "WalkTest"}, {QELT_TR_NOOP("Signal Silenced"), "SignalSilenced"},
     {QELT_TR_NOOP("Remote Disconnect"), "RemoteDisconnect"}, {nullptr, nullptr}},
};
struct TStatusColumn
{
    const char *Caption;
    const char *Field;
    double X;
    double Width;
};
// The first two columns, number and name, print plainly; table() treats those from the third on as
// status values, so a new plain column cannot simply be put at the end.
constexpr TStatusColumn kNACColumns[] = {
    {QELT_TR_NOOP("Zone"), "Number", 0, 40}, {QELT_TR_NOOP("Zone Name"), "NACName", 45, 200},
    {QELT_TR_NOOP("Disabled"), "Disabled", 260, 80}, {QELT_TR_NOOP("Over Current"), "OverCurrent", 350, 90},
    {QELT_TR_NOOP("Shorted"), "Shorted", 460, 80}, {QELT_TR_NOOP("Trouble"), "Trouble", 550, 80},
};
constexpr TStatusColumn kIDCColumns[] = {
    {QELT_TR_NOOP("Zone"), "Number", 0, 40}, {QELT_TR_NOOP("Zone Name"), "IDCName", 45, 135},
    {QELT_TR_NOOP("Disabled"), "Disabled", 185, 60}, {QELT_TR_NOOP("Trouble"), "Trouble", 250, 60},
    {QELT_TR_NOOP("Waterflow"), "WaterFlow", 315, 70}, {QELT_TR_NOOP("Supervisory"), "Supervisory", 390, 80},
    {QELT_TR_NOOP("Monitor"), "Monitor", 477, 58}, {QELT_TR_NOOP("Alarm"), "Alarm", 540, 50},
    {QELT_TR_NOOP("Service Detector"), "ServiceDetector", 596, 110},
};
// clang-format on

QString Text(const char *text)
{
    return QString::fromUtf8(text);
}

// Changes the printed text only. The data keeps its untranslated value, which is what
// ColourStatusValues compares with "YES".
void OnStatusText(TReportPrintContext &, QString &statusText)
{
    statusText = TranslateText(statusText); // report data, marked where it is defined (QELT_TR_NOOP)
}

// Before a band with status values prints: each value's background red for "YES", else white.
void ColourStatusValues(TReportBand &band, TReportPrintContext &c, const QString &dataSet)
{
    // A valid background is the mark of a status value: only fields given Filled(Qt::white) are
    // touched, so zone numbers and names stay uncoloured. Writing white back, not an invalid
    // colour, keeps the mark for the next row. For a field, Text holds the field's name; "Yes"
    // gives red, an empty value white.
    for (TReportElement &e : band.Elements)
        if (e.Kind == TElementKind::ekField && e.Background.isValid())
            e.Background = c.DataSet(dataSet).AsString(e.Text).toUpper() == QLatin1String("YES")
                               ? QColor(Qt::red)
                               : QColor(Qt::white);
}

} // namespace

TFormReportPanelStatus::TFormReportPanelStatus(TReportContext &aContext) : TBandReport(aContext)
{
    TReportDefinition &def = fDefinition;
    def.Title = QStringLiteral(QELT_TR_NOOP("Conventional Panel Status Report"));
    def.Orientation = TReportOrientation::roPortrait;
    def.DataSet = kRoot;
    const double width = def.BodyWidth();

    TReportBand &title = def.AddBand(TBandKind::bkTitle, QStringLiteral("QRBandTitle"), 64);
    AddTitleAndDate(title, width, 6);
    // The label is empty here and gets its text as the band prints, so a project name set after
    // construction still shows.
    title.Label(0, 36, QString())
        .Named(QStringLiteral("QRlblProjectName"))
        .Printed([this](TReportPrintContext &, QString &value) {
            // Translated first, then filled in: the text is looked up with its "%s" still in
            // place, and a translation has to keep that mark for the name to appear.
            value = TranslateText(QString::fromLatin1(kProjectCaption)); // QELT_TR_NOOP
            value.replace(QStringLiteral("%s"), fProjectName);
        });
    title.Line(0, 60, width, 60);

    // The panel block: captions at the left, values at the edge set when printing starts.
    TReportBand &panel = def.AddBand(TBandKind::bkDetail, QStringLiteral("QRBandPanel"), 0);
    // The prefix "QRLabel" marks a caption to be measured when printing starts. The value next to
    // it is named "QRlblPanelName", which does not match, so a long file name cannot push the
    // value column to the right.
    panel.Label(8, 8, Text(kPanelName)).Bold().Named(QStringLiteral("QRLabelPanelName"));
    // The left edge of 0 is provisional here and for the fields below; def.BeforePrint moves them
    // all.
    panel.Label(0, 8, QString()).Named(QStringLiteral("QRlblPanelName"));
    double y = 8 + kLine;
    for (const TStatusItem &item : kPanelItems) {
        panel.Label(8, y, Text(item.Caption)).Bold().Named(QStringLiteral("QRLabel") + Text(item.Field));
        TReportElement &value =
            panel.Field(0, y, Text(item.Field)).Named(QStringLiteral("QRDBText") + Text(item.Field));
        if (item.Translated)
            value.Printed(OnStatusText);
        y += kLine;
    }
    // By now y is one line below the last item: five items from 25 on leave it at 110, which makes
    // the band 116 high.
    panel.Height = y + 6;
    // Without the reset, a second print would go on from the old counts and lose circuit rows. The
    // bands and labels are found by name and used without a test, so their names have to match
    // those given above.
    def.BeforePrint = [this](TReportDefinition &d) {
        NACCnt = 0;
        IDCCnt = 0;
        TReportBand &block = *d.FindBand(QStringLiteral("QRBandPanel"));
        const TReportElement &nameCaption = *block.Find(QStringLiteral("QRLabelPanelName"));
        double widest = 0;
        for (const TReportElement &e : block.Elements)
            if (e.Kind == TElementKind::ekLabel && e.Name.startsWith(QLatin1String("QRLabel")))
                widest = std::max(widest, e.Font.TextWidth(TranslateText(e.Text))); // captions (QELT_TR_NOOP)
        // With a widest caption of 150, a left edge of 8 and the gap of 10, the values start at
        // 168. The edge is set outright, not shifted, so printing again does not move them
        // further.
        const double valueX = widest + nameCaption.Rect.left() + kValueGap;
        for (TReportElement &e : block.Elements)
            if (e.Kind == TElementKind::ekField || e.Name == QLatin1String("QRlblPanelName"))
                e.Rect.moveLeft(valueX);
    };

    TReportBand &system = def.AddBand(TBandKind::bkSubDetail, QStringLiteral("QRSubDetailSystem"), 0);
    system.Label(0, 8, QStringLiteral(QELT_TR_NOOP("System"))).Bold().Size(12);
    double bottom = 0;
    for (int c = 0; c < 3; ++c) {
        // Each block is 240 wide: the caption wraps at 170 and the status runs from 175 to 230,
        // which leaves 10 before the next block.
        const double x = c * 240;
        system.Label(x, 32, QStringLiteral(QELT_TR_NOOP("Component"))).Bold();
        system.Label(x + 175, 32, QStringLiteral(QELT_TR_NOOP("Status"))).Bold();
        double rowY = 32 + kLine + 2;
        for (const TStatusItem &item : kSystem[c]) {
            // The third block has five components; its sixth slot holds null pointers and takes no
            // row.
            if (!item.Caption)
                continue;
            system.Label(x, rowY, Text(item.Caption)).Wrapped(170).Size(9);
            system.Field(x + 175, rowY, Text(item.Field)).Width(55).Filled(Qt::white).Printed(OnStatusText);
            // Two lines for each row leave room for a caption that wraps.
            rowY += 2 * kLine;
        }
        // The longest block sets the height: six rows from 51 on end at 255, the third block's
        // five at 221, so the band is 259 high.
        bottom = std::max(bottom, rowY);
    }
    system.Height = bottom + 4;
    // Returns true in any case, as this band has no row limit; the call is needed only for the
    // colours.
    system.BeforePrint = [this](TReportPrintContext &c) {
        ColourStatusValues(*fDefinition.FindBand(QStringLiteral("QRSubDetailSystem")), c, kRoot);
        return true;
    };

    // Adds a heading band and a row band for one circuit table. The member pointers let the same
    // code count NAC and IDC rows separately. Without a heading text the column captions move up
    // from 28 to 6 and the band shrinks from 52 to 30, with the rule at 25 instead of 47.
    const auto table = [&](const QString &name, const QString &dataSet, const char *heading,
                           std::span<const TStatusColumn> columns, int TFormReportPanelStatus::*counter,
                           int TFormReportPanelStatus::*limit) {
        TReportBand &head = def.AddBand(TBandKind::bkHeader, name + QStringLiteral("Header"), heading ? 52 : 30);
        head.Master = name;
        const double top = heading ? 28 : 6;
        if (heading)
            head.Label(0, 6, Text(heading)).Bold().Size(12);
        for (const TStatusColumn &column : columns)
            head.Label(column.X, top, Text(column.Caption)).Bold().Size(9);
        head.Line(0, top + kLine + 2, width, top + kLine + 2);
        TReportBand &rows = def.AddBand(TBandKind::bkSubDetail, name, kLine + 2);
        rows.DataSet = dataSet;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            TReportElement &field = rows.Field(columns[i].X, 1, Text(columns[i].Field)).Width(columns[i].Width);
            if (i >= 2)
                field.Filled(Qt::white).Printed(OnStatusText);
        }
        // The names and member pointers are captured by value because the handler runs long after
        // this call's arguments are gone.
        rows.BeforePrint = [this, name, dataSet, counter, limit](TReportPrintContext &c) {
            // Counts each row it is asked about, so it relies on one call per row. With a limit of
            // 2, rows 1 and 2 print and the third gets false; a limit of 0, the initial value,
            // prints none.
            if (++(this->*counter) > this->*limit)
                return false;
            ColourStatusValues(*fDefinition.FindBand(name), c, dataSet);
            return true;
        };
    };
    table(QStringLiteral("QRSubDetailNAC"), QStringLiteral("StatusNAC"), nullptr, kNACColumns,
          &TFormReportPanelStatus::NACCnt, &TFormReportPanelStatus::fNumNAC);
    table(QStringLiteral("QRSubDetailIDC"), QStringLiteral("StatusIDC"),
          QELT_TR_NOOP("Initiating Device Circuits"), kIDCColumns, &TFormReportPanelStatus::IDCCnt,
          &TFormReportPanelStatus::fNumIDC);
    AddPageNumberFooter(def);
}

// The two circuit lists are nested after the root is opened, since they come out of it, and under
// the names that the table bands use.
void TFormReportPanelStatus::SetFileName(const QString &aFileName)
{
    BeginDataFile(aFileName);
    fData.Close(kRoot);
    fData.OpenFile(kRoot, fContext.Files.StatusTransformFile(), aFileName);
    fData.Nest(QStringLiteral("StatusNAC"), kRoot, QStringLiteral("StatusNAC"));
    fData.Nest(QStringLiteral("StatusIDC"), kRoot, QStringLiteral("StatusIDC"));
    // Shows the name without its folders. This label is no field, so its text has to be set anew
    // for each file.
    if (TReportElement *name = fDefinition.FindElement(QStringLiteral("QRlblPanelName")))
        name->Text = QFileInfo(aFileName).fileName();
}

void TFormReportPanelStatus::Fill(const TReportRequest &aRequest)
{
    SetProjectName(aRequest.ProjectName);
    SetFileName(aRequest.FileName);
    SetNumNAC(aRequest.NumNAC);
    SetNumIDC(aRequest.NumIDC);
}
