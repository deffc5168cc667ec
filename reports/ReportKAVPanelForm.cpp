/*
 * Builds the addressable panel report's definition once and ties it to a panel's data file for
 * each request. The constructor adds the bands in a fixed order; Fill then hands over the request,
 * and SetFileName opens the data, nests its lists, adapts the heads to the model and builds the
 * correlations document. BeforeRun is hooked into the definition and gathers the NAC classes and
 * occupied zones from the loaded sets before printing. The text methods turn stored codes into
 * display texts; those for properties, printer and CMS path return the stored value when there is
 * no panel to ask.
 */
#include "reports/ReportKAVPanelForm.h"

#include "devices/PropDevice.h"
#include "file_formats/ClientDataSet.h"
#include "foundation/KAVFiles.h"
#include "foundation/QeltError.h"
#include "foundation/StringResource.h"
#include "panels/KAVPanel.h"
#include "property_model/EnumInfo.h"
#include "reports/ReportKAVCorrelations.h"
#include "reports/ReportRegistry.h"

#include <QFileInfo>

using namespace kavreport;

namespace {

// The nested lists of the panel row, and the device lists of each loop row.
constexpr const char *kLists[] = {"Zone",        "NACZone", "Account",     "IPSetting", "SystemEvent",
                                  "Annunciator", "Loop",    "Correlation", "UserKey",   "OPDEvent"};
// BeforeRun walks this list as well and recognises detectors by name, since it reads a second zone
// from them only.
constexpr const char *kLoopLists[] = {"Detector", "Module"};
constexpr int kZoneLoops = 4;
// Kept as text because it is matched against the ID field as a string. The "system event 3003"
// passed to CorrelationBits repeats the number and must change with it.
constexpr char kResetEvent[] = "3003";

} // namespace

// The Add calls fix the order of the bands. No data is loaded yet, so anything that depends on the
// file or the panel waits for SetFileName, for BeforeRun or for a print handler.
TFormReportKAVPanel::TFormReportKAVPanel(TReportContext &aContext) : TBandReport(aContext)
{
    TReportDefinition &def = fDefinition;
    def.Title = QStringLiteral(QELT_TR_NOOP("Panel Configuration Report"));
    def.Orientation = TReportOrientation::roLandscape;
    def.DataSet = kPanelSet;
    def.StartReport = TStartReport::srEveryPage;
    def.BeforePrint = [this](TReportDefinition &) { BeforeRun(); };
    AddPageHeader();
    AddPanelSections();
    AddLoopSections();
    AddZoneSection();
    AddUserKeySection();
    AddCorrelationSection();
    AddClosingSections();
}

// The expected panel is passed on before the file name because SetFileName already uses fPanel for
// the model and the panel's name. The cast gives null for a panel of another type.
void TFormReportKAVPanel::Fill(const TReportRequest &aRequest)
{
    SetProjectName(aRequest.ProjectName);
    SetExpectedPanel(dynamic_cast<TKAVPanel *>(aRequest.Panel));
    SetFileName(aRequest.FileName);
    SetPanelVersion(aRequest.PanelVersion);
}

void TFormReportKAVPanel::SetFileName(const QString &aFileName)
{
    BeginDataFile(aFileName);
    // Closing the set first lets the same form be filled again with another file.
    fData.Close(kPanelSet);
    fData.OpenFile(kPanelSet, fContext.Files.KAVPanelTransformFile(), aFileName);
    // The panel row's lists come first: Loop is one of them, and the device lists below are nested
    // into it.
    for (const char *list : kLists)
        fData.Nest(QString::fromLatin1(list), kPanelSet, QString::fromLatin1(list));
    for (const char *list : kLoopLists)
        fData.Nest(QString::fromLatin1(list), QStringLiteral("Loop"), QString::fromLatin1(list));
    // Has to follow the opening of the file, since the model is read from the panel row when there
    // is no panel.
    ApplyPanelModel();

    // The reset option's sets: system event 3003.
    fResetActivate.reset();
    // Both sets are cleared first, so a file without the event does not keep the bits of the file
    // before it.
    fResetRestore.reset();
    TClientDataSet &events = fData.Get(QStringLiteral("SystemEvent"));
    if (events.Locate(QStringLiteral("ID"), QString::fromLatin1(kResetEvent))) {
        fResetActivate = CorrelationBits(events.AsString(QStringLiteral("CorrelationIN1")),
                                         QStringLiteral("system event 3003"));
        fResetRestore = CorrelationBits(events.AsString(QStringLiteral("CorrelationIN2")),
                                        QStringLiteral("system event 3003"));
    }

    fEdition = fContext.CurrentEdition();
    // Without a panel the file's name stands in, cut at its last dot: "Site.A.xml" gives "Site.A".
    const QString panelName = fPanel ? fPanel->GetPanelName() : QFileInfo(aFileName).completeBaseName();
    BuildCorrelationsDocument(fPanel, panelName, fData, fContext.Files, fEdition);
}

void TFormReportKAVPanel::BeforeRun()
{
    // NAC 3 and 4 follow the class of NAC 1 and 2.
    fNAC1ClassA = fNAC2ClassA = false;
    TClientDataSet &nacs = fData.Get(QStringLiteral("NACZone"));
    for (nacs.First(); !nacs.Eof(); nacs.Next()) {
        const bool classA = nacs.AsString(QStringLiteral("NACClass")) == QLatin1String("A");
        // Read as a number, so "01" matches 1; a comparison with the text "1" would miss it.
        const int number = nacs.AsString(QStringLiteral("Number")).toInt(); // stored as "01"
        if (number == 1)
            fNAC1ClassA = classA;
        else if (number == 2)
            fNAC2ClassA = classA;
    }
    // The zones with devices on the first four loops.
    fZonesWithDevices.clear();
    TClientDataSet &loops = fData.Get(QStringLiteral("Loop"));
    int loop = 0;
    // Counts loop rows, not their Num values, and stops after kZoneLoops rows. The device sets are
    // nested in Loop, so they are walked again for each loop row.
    for (loops.First(); !loops.Eof() && loop < kZoneLoops; loops.Next(), ++loop)
        for (const char *list : kLoopLists) {
            TClientDataSet &devices = fData.Get(QString::fromLatin1(list));
            const bool detectors = QLatin1String(list) == QLatin1String("Detector");
            for (devices.First(); !devices.Eof(); devices.Next()) {
                // Zones are stored as 64-bit masks with one bit for each zone, so zone 5 is stored
                // as 16. An empty field converts to 0.
                fZonesWithDevices.insert(devices.AsString(QStringLiteral("Zone")).toULongLong());
                if (detectors)
                    fZonesWithDevices.insert(devices.AsString(QStringLiteral("SecZone")).toULongLong());
            }
        }
    // 0 means no zone; it is removed once here instead of being tested for each device.
    fZonesWithDevices.erase(0);
    // The walk leaves the cursor past the rows it read, so it is put back to the first loop.
    loops.First();
}

// Edits the definition in place for models without mapping. A second call does no harm: the
// removed elements are simply not found, and the reworded heads get the same text again.
void TFormReportKAVPanel::ApplyPanelModel()
{
    QString model = fData.Get(kPanelSet).AsString(QStringLiteral("Model")).toUpper();
    // A panel's own model takes precedence over the one stored in the file.
    if (fPanel && fPanel->GetPropPanel())
        model = EnumName(fPanel->GetPropPanel()->GetModel());
    if (!IsModelWithoutMapping(model))
        return;
    // No "Mapping Enabled" line, no serial number; the detector heads' second line reads "Base Type"
    // (the heading and its continuation alike).
    static const QStringList kHidden{QStringLiteral("QRLabelMapping"), QStringLiteral("QRDBTextMapping"),
                                     QStringLiteral("QRLabelBaseTypeHead"),
                                     QStringLiteral("QRLabelBaseTypeHeadDetectorsContinued"),
                                     QStringLiteral("QRDBTextSerialNumber")};
    // The names are those Heads builds from caption and suffix, so the list must follow any change
    // to either; a name that matches nothing is passed over silently.
    for (TReportBand &band : fDefinition.Bands)
        std::erase_if(band.Elements, [](const TReportElement &e) { return kHidden.contains(e.Name); });
    for (const char *name : {"QRLabelSerialNumberHead", "QRLabelSerialNumberHeadDetectorsContinued"})
        if (TReportElement *e = fDefinition.FindElement(QString::fromLatin1(name)))
            e->Text = QStringLiteral(QELT_TR_NOOP("Base Type"));
}

// Identifies the device by the current Loop row's Num and the current Address in deviceSet, so
// both cursors must stand on the device being printed.
QString TFormReportKAVPanel::DeviceTypeText(TReportPrintContext &c, const QString &deviceSet)
{
    return KAVDeviceTypeText(fPanel, c.DataSet(QStringLiteral("Loop")).AsString(QStringLiteral("Num")),
                             c.DataSet(deviceSet).AsString(QStringLiteral("Address")));
}

QString TFormReportKAVPanel::DevicePropertyText(TReportPrintContext &c, const QString &deviceSet,
                                                const char *prefix, const char *property, const QString &value)
{
    if (!fPanel)
        return value;
    TPropDevice *device = nullptr;
    // A failed lookup is treated like a missing device, so one bad address prints its stored value
    // instead of ending the report.
    try {
        device = fPanel->GetDeviceByAddr(c.DataSet(QStringLiteral("Loop")).AsString(QStringLiteral("Num")).toInt(),
                                         c.DataSet(deviceSet).AsString(QStringLiteral("Address")).toInt());
    } catch (const EQeltError &) {
        device = nullptr;
    }
    if (!device)
        return value;
    // The property group knows its values by prefixed names, so the prefix is put before the
    // stored value for the lookup.
    return device->DisplayValue(QString::fromLatin1(property), QString::fromLatin1(prefix) + value);
}

// A stored "1" is looked up as "pt1" under DeviceType, and the text found is then translated.
QString TFormReportKAVPanel::PrinterTypeText(const QString &value) const
{
    if (!fPanel || !fPanel->GetPropPrinter())
        return value;
    const QString text =
        fPanel->GetPropPrinter()->DisplayValue(QStringLiteral("DeviceType"), QStringLiteral("pt") + value);
    return TranslateText(text); // the group's value texts (QELT_TR_NOOP where they are registered)
}

// Works like PrinterTypeText with the prefix "cp", so "1" is looked up as "cp1" under CMS_Path.
QString TFormReportKAVPanel::CMSPathText(const QString &value) const
{
    if (!fPanel || !fPanel->GetPropCMSPath())
        return value;
    const QString text =
        fPanel->GetPropCMSPath()->DisplayValue(QStringLiteral("CMS_Path"), QStringLiteral("cp") + value);
    return TranslateText(text); // the group's value texts (QELT_TR_NOOP where they are registered)
}
