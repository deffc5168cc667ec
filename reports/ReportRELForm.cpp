/*
 * Turns a panel document into one flat table of rows and prints it through bands chosen by row.
 * The constructor defines the bands; Fill sets the panel, then SetFileName opens the document and
 * calls BuildRows, which writes the rows and records whether a releasing module was found. Each
 * row names its band and fills columns A to F, whose meaning depends on that band. BuildRows and
 * the constructor must therefore agree on band names, column meanings and the order in which
 * sections open and close.
 */
#include "reports/ReportRELForm.h"

#include "devices/DeviceTypes.h"
#include "foundation/EnumInfo.h"
#include "foundation/KAVFiles.h"
#include "foundation/QeltError.h"
#include "foundation/StringResource.h"
#include "panels/KAVPanel.h"
#include "reports/ReportKAVRules.h"
#include "reports/ReportRegistry.h"
#include "reports/ReportRowTable.h"

namespace {

// The document's root data set. kRows below is not in the document: BuildRows makes it, and the
// bands print from it.
const QString kRoot = QStringLiteral("Panel");
const QString kRows = QStringLiteral("RELRows");
constexpr int kNeverPrinted = 200;

// One role for one position in a module. Offset counts from the module's start address, and
// DeviceType must match the document's text exactly.
struct TRole
{
    int Offset;
    const char *DeviceType;
    const char *Role;
};
constexpr TRole kRoles[] = {
    {0, "Monitor", QELT_TR_NOOP("Abort")},
    {1, "Pull_Station", QELT_TR_NOOP("Manual")},
    {2, "Supervised_Output", QELT_TR_NOOP("Release1")},
    {3, "None", QELT_TR_NOOP("Release2")},
    {4, "Supervised_Output", QELT_TR_NOOP("Prerelease1")},
    {5, "None", QELT_TR_NOOP("Prerelease2")},
};
const char kNoRelDevices[] = QELT_TR_NOOP("No Rel Devices");
const char kNoRole[] = QELT_TR_NOOP("Device:");

// Both offset and type must match: offset 2 with "Supervised_Output" is Release1, while offset 2
// with "None" matches no entry and gives "Device:". The result is the untranslated key; the device
// band translates it when printing.
QString RoleText(int aOffset, const QString &aDeviceType)
{
    for (const TRole &r : kRoles)
        if (r.Offset == aOffset && aDeviceType == QLatin1String(r.DeviceType))
            return QString::fromLatin1(r.Role);
    return QString::fromLatin1(kNoRole);
}

// Tests the row the module data set stands on, so the caller must have moved to it first.
bool IsReleasing(TClientDataSet &aModules)
{
    // The document names the releasing module by its model's declared name.
    static const QString kModel = EnumName(KOVA_REL);
    return aModules.AsString(QStringLiteral("Model")).compare(kModel, Qt::CaseInsensitive) == 0;
}

} // namespace

TFormReportREL::TFormReportREL(TReportContext &aContext) : TBandReport(aContext)
{
    TReportDefinition &def = fDefinition;
    def.Title = QStringLiteral(QELT_TR_NOOP("REL Report"));
    def.DataSet = kRows;
    def.StartReport = TStartReport::srEveryPage;
    const double width = def.BodyWidth();

    TReportBand &header = def.AddBand(TBandKind::bkPageHeader, QStringLiteral("QRBandPageHeader"), 92);
    header.Label(0, 0, QStringLiteral(QELT_TR_NOOP("Releasing Report")))
        .Bold()
        .Size(16)
        .Named(QStringLiteral("QRlblTitle"));
    header.Label(0, 34, QStringLiteral(QELT_TR_NOOP("Project:"))).Bold();
    header.Label(70, 34, QString()).Named(QStringLiteral("QRlblProjectName"));
    header.Label(0, 52, QStringLiteral(QELT_TR_NOOP("Panel:"))).Bold();
    header.Field(70, 52, QStringLiteral("PanelName"), kRoot);
    header.Label(width - 230, 34, QStringLiteral(QELT_TR_NOOP("Date:"))).Bold();
    header.System(width - 180, 34, TSystemData::sdDateTime);
    header.Label(width - 230, 52, QStringLiteral(QELT_TR_NOOP("Page:"))).Bold();
    header.System(width - 180, 52, TSystemData::sdPageNumber);
    header.Line(0, 80, width, 80);
    // (The page number is in the header: no page footer.)

    // A loop's first row: a new page (unless the page is still empty).
    TReportBand &loop = KindBand(def, kRows, QStringLiteral("QRBandLoop"), 0);
    loop.ForceNewPage = true;

    // A releasing module and each of its devices open sections of the page layout: a page they go on
    // to repeats them with "(continued)" (a device with the heads of its correlations).
    const auto moduleHeading = [](TReportBand &band) {
        band.Label(0, 4, QStringLiteral(QELT_TR_NOOP("REL"))).Bold().Size(12);
        band.Label(60, 6, QStringLiteral(QELT_TR_NOOP("Loop"))).Bold();
        band.Field(102, 6, QStringLiteral("A"));
        band.Label(160, 6, QStringLiteral(QELT_TR_NOOP("Address Range:"))).Bold();
        band.Field(278, 6, QStringLiteral("B"));
    };
    TReportBand &module = KindBand(def, kRows, QStringLiteral("QRBandModule"), 26);
    // Keeps the heading from being left alone at the foot of a page, away from its first device.
    module.KeepWithNext = true;
    // Section 1 is the module and section 2 the device inside it. The end bands below close them
    // by the same numbers.
    module.Section = 1;
    moduleHeading(module);
    TReportBand &moduleGoesOn = def.AddBand(TBandKind::bkContinued, QStringLiteral("QRBandModuleContinued"), 26);
    // Master links the continued band to the heading it stands in for.
    moduleGoesOn.Master = module.Name;
    moduleGoesOn.Label(380, 6, QStringLiteral(QELT_TR_NOOP("(continued)"))).Bold();
    moduleHeading(moduleGoesOn);

    // For a device row, A is the role, B the address and C the device type. Role and type are
    // translated on printing, so the rows carry the untranslated words.
    const auto deviceHeading = [](TReportBand &band) {
        band.Field(10, 2, QStringLiteral("A")).Bold().Translated();
        band.Label(120, 2, QStringLiteral(QELT_TR_NOOP("Address:"))).Bold();
        band.Field(188, 2, QStringLiteral("B"));
        band.Label(240, 2, QStringLiteral(QELT_TR_NOOP("Device Type:"))).Bold();
        band.Field(340, 2, QStringLiteral("C")).Translated();
        const double headY = 22;
        band.Label(20, headY, QStringLiteral(QELT_TR_NOOP("Corr. Group"))).Bold();
        band.Label(120, headY, QStringLiteral(QELT_TR_NOOP("Count"))).Bold();
        band.Label(180, headY, QStringLiteral(QELT_TR_NOOP("Delay"))).Bold();
        band.Label(240, headY, QStringLiteral(QELT_TR_NOOP("Reset"))).Bold();
        band.Label(330, headY, QStringLiteral(QELT_TR_NOOP("Messages"))).Bold();
    };
    TReportBand &device = KindBand(def, kRows, QStringLiteral("QRBandDevice"), 40);
    device.KeepWithNext = true; // the device and the heads of its correlations
    device.Section = 2;
    deviceHeading(device);
    TReportBand &deviceGoesOn = def.AddBand(TBandKind::bkContinued, QStringLiteral("QRBandDeviceContinued"), 40);
    deviceGoesOn.Master = device.Name;
    deviceGoesOn.Label(width - 100, 2, QStringLiteral(QELT_TR_NOOP("(continued)"))).Bold();
    deviceHeading(deviceGoesOn);

    // For a correlation row, A to F are number, count, delay, reset option and the two message
    // lines. Their positions match the column heads drawn by deviceHeading.
    TReportBand &corr = KindBand(def, kRows, QStringLiteral("QRBandCorrelation"), 18);
    corr.Field(20, 1, QStringLiteral("A"));
    corr.Field(120, 1, QStringLiteral("B"));
    corr.Field(180, 1, QStringLiteral("C"));
    corr.Field(240, 1, QStringLiteral("D")).Translated();
    // Starting at 330 with width 190, the first message ends at 520, which leaves 5 before the
    // second one at 525.
    corr.Field(330, 1, QStringLiteral("E")).Translated().Width(190);
    corr.Field(525, 1, QStringLiteral("F")).Translated().Width(190);

    TReportBand &endDevice = KindBand(def, kRows, QStringLiteral("QRBandDeviceEnd"), 8);
    endDevice.Line(10, 4, width, 4);
    // Closes the device's section, so a page begun after this row does not repeat the heading of a
    // device that is already finished.
    endDevice.EndsSection = 2;
    TReportBand &endLoop = KindBand(def, kRows, QStringLiteral("QRBandLoopEnd"), 10);
    endLoop.EndsSection = 1;
    endLoop.Line(0, 4, width, 4).Colored(Qt::black);
    endLoop.Line(0, 6, width, 6);
}

void TFormReportREL::Fill(const TReportRequest &aRequest)
{
    SetProjectName(aRequest.ProjectName);
    // The panel must be set before the file is read, because BuildRows takes the number of
    // correlation groups from it.
    SetPanel(aRequest.Panel);
    SetFileName(aRequest.FileName);
    // Can be asked only after SetFileName, since BuildRows works out the answer.
    if (!HasRelDevices())
        Refuse(TranslateText(QString::fromLatin1(kNoRelDevices))); // QELT_TR_NOOP: kNoRelDevices
}

void TFormReportREL::SetFileName(const QString &aFileName)
{
    BeginDataFile(aFileName);
    fData.Close(kRoot);
    // The rows were derived from the previous document, so they are dropped along with it.
    fData.Close(kRows);
    fData.OpenFile(kRoot, fContext.Files.KAVPanelTransformFile(), aFileName);
    // These three lists hang directly from the root. Module hangs from Loop and is therefore
    // nested after it.
    for (const char *list : {"Loop", "Correlation", "SystemEvent"})
        fData.Nest(QString::fromLatin1(list), kRoot, QString::fromLatin1(list));
    fData.Nest(QStringLiteral("Module"), QStringLiteral("Loop"), QStringLiteral("Module"));
    BuildRows();
}

// Walks loops, their modules and the correlation list, adding rows in print order: loop, module,
// device, its correlations, device end, loop end. The order matters because the bands open and
// close page sections as the rows pass.
void TFormReportREL::BuildRows()
{
    TReportRowTable rows({"A", "B", "C", "D", "E", "F"});
    auto *kav = dynamic_cast<TKAVPanel *>(fPanel);
    // Without a panel, or with one of another type, the limit is kReportCorrelations. A panel with
    // fewer groups lowers the limit; one with more cannot raise it.
    const int width = kav ? std::min(kav->NumCorrelation(), kReportCorrelations) : kReportCorrelations;

    // The reset option: system event 3003's inputs, read at 199 bits.
    TCorrelationBits activate, restore;
    TClientDataSet &events = fData.Get(QStringLiteral("SystemEvent"));
    if (events.Locate(QStringLiteral("ID"), QStringLiteral("3003"))) {
        activate = CorrelationBits(events.AsString(QStringLiteral("CorrelationIN1")),
                                   QStringLiteral("system event 3003"));
        restore = CorrelationBits(events.AsString(QStringLiteral("CorrelationIN2")),
                                  QStringLiteral("system event 3003"));
    }

    TClientDataSet &loops = fData.Get(QStringLiteral("Loop"));
    TClientDataSet &modules = fData.Get(QStringLiteral("Module"));
    TClientDataSet &correlations = fData.Get(QStringLiteral("Correlation"));
    fHasRelDevices = false;
    for (loops.First(); !loops.Eof(); loops.Next()) {
        // The loop row is added at the first releasing module, so a loop without any adds no rows
        // and starts no page.
        bool loopStarted = false;
        const QString loopNum = loops.AsString(QStringLiteral("Num"));
        for (modules.First(); !modules.Eof(); modules.Next()) {
            if (!IsReleasing(modules))
                continue;
            if (!loopStarted) {
                rows.Add(QStringLiteral("QRBandLoop"));
                loopStarted = fHasRelDevices = true;
            }
            const QString addressText = modules.AsString(QStringLiteral("Address"));
            // Text that is not a number reads as 0. The original text is kept for printing, and
            // the number serves for the offset and the range.
            const int address = addressText.toInt();
            const int start = modules.AsString(QStringLiteral("StartAddress")).toInt();
            // Adds the module heading once, at the module's first address. A start address of 20
            // gives the range "20-25", and the rows for 21 to 25 skip this step.
            if (start == address)
                rows.Add(QStringLiteral("QRBandModule"),
                         {loopNum, QStringLiteral("%1-%2").arg(address).arg(address + 5)});
            const QString type = modules.AsString(QStringLiteral("DeviceType"));
            // With start address 20, the row for address 24 has offset 4, which with
            // "Supervised_Output" gives Prerelease1.
            rows.Add(QStringLiteral("QRBandDevice"), {RoleText(address - start, type), addressText, type});

            const QString what = QStringLiteral("loop %1 address %2").arg(loopNum, addressText);
            const TCorrelationBits in = CorrelationBits(modules.AsString(QStringLiteral("CorrelationIN1")), what);
            const TCorrelationBits out = CorrelationBits(modules.AsString(QStringLiteral("CorrelationOUT")), what);
            // The correlation list belongs to the panel and not to the module, so it is walked
            // from its beginning again for each device.
            for (correlations.First(); !correlations.Eof(); correlations.Next()) {
                const int number = correlations.AsString(QStringLiteral("Number")).toInt();
                if (number == kNeverPrinted || number < 1 || number > width)
                    continue;
                // One match is enough: the group may feed the device or be fed by it.
                if (!InCorrelationSet(in, number) && !InCorrelationSet(out, number))
                    continue;
                // The activate set is tested first, so a group in both sets prints "Activate".
                const QString reset = InCorrelationSet(activate, number)  ? QStringLiteral("Activate")
                                      : InCorrelationSet(restore, number) ? QStringLiteral("Restore")
                                                                          : QStringLiteral("None");
                // The messages come from the module row, so all groups of one device show the same
                // two lines.
                rows.Add(QStringLiteral("QRBandCorrelation"),
                         {correlations.AsString(QStringLiteral("Number")),
                          correlations.AsString(QStringLiteral("ActivationCount")),
                          correlations.AsString(QStringLiteral("Delay")), reset,
                          modules.AsString(QStringLiteral("MessageLine1")),
                          modules.AsString(QStringLiteral("MessageLine2"))});
            }
            rows.Add(QStringLiteral("QRBandDeviceEnd"));
        }
        // Adds the closing row just for loops that were opened, which keeps sections balanced.
        if (loopStarted)
            rows.Add(QStringLiteral("QRBandLoopEnd"));
    }
    // The walk leaves the loops at their end; this puts them back on the first row.
    loops.First();
    fData.Open(kRows, rows.Table());
}
