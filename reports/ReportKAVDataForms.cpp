/*
 * Builds four printed reports from a panel's data files, each with one shaded line per row under a
 * shared page header. The TKAVDataReport constructor lays everything out from a table of columns
 * and names each caption and value after its field; the derived constructors then look elements up
 * by those names to hang print handlers on them. At run time SetFileName turns the data file into
 * the data set kRows through the form's transform, and SetRowFilter must follow it, since the
 * filter is put on that data set. Values are rewritten only while printing, so the rows keep the
 * text the file gave them.
 */
#include "reports/ReportKAVDataForms.h"

#include "devices/DeviceTypes.h"
#include "devices/PropDevice.h"
#include "file_formats/ClientDataSet.h"
#include "foundation/KAVFiles.h"
#include "foundation/QELTGlobal.h"
#include "foundation/QELTGlobalConvert.h"
#include "foundation/QeltError.h"
#include "foundation/StringResource.h"
#include "panels/KAVPanel.h"
#include "reports/ReportCommonBands.h"
#include "reports/ReportKAVFilters.h"
#include "reports/ReportRegistry.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPalette>

using namespace kavdatareport;

namespace {

// Height of one text line: the step between the header lines, the height of the column bar and the
// height of a detail row.
constexpr double kLine = 18;
constexpr double kValueX = 120;      // the header lines' values
constexpr double kPageBesideX = 330; // "Page:" beside the date
// The five header lines start at y 38 and step by kLine, so they end at 38 + 5 * 18 = 128, just
// above the bar. A sixth line would run into it unless this value grows too.
constexpr double kBarY = 132;        // the column captions' bar
constexpr double kRuleHeight = 3;    // the thick line below it

// The header lines below the title: caption, the label that holds the value.
struct THeaderLine
{
    const char *Caption;
    const char *Value; // a label's name; nullptr: the date and time
};
// clang-format off
constexpr THeaderLine kHeaderLines[] = {
    {QELT_TR_NOOP("Project:"), "QRlblProjectName"}, {QELT_TR_NOOP("Date:"), nullptr},
    {QELT_TR_NOOP("Panel Name:"), "QRlblPanelName"}, {QELT_TR_NOOP("Panel Version:"), "QRlblPanelVersion"},
    {QELT_TR_NOOP("Report Filter:"), "QRlblPanelFilter"},
};

using TColumn = TKAVDataReport::TColumn;
// Used by both the history and the walk test. Field is the data set's field name and also the tail
// of the element names ("QRLabelTime", "QRDBTextTime"), so a renamed field must be renamed in the
// Field() and Caption() calls as well.
constexpr TColumn kHistoryColumns[] = {
    {QELT_TR_NOOP("Date"), "Date", 0, false},        {QELT_TR_NOOP("Time"), "Time", 90, false},
    {QELT_TR_NOOP("Message"), "Message", 160, true}, {QELT_TR_NOOP("Status"), "Status", 450, true},
    {QELT_TR_NOOP("State"), "State", 700, true},     {QELT_TR_NOOP("Loop"), "Loop", 836, false},
    {QELT_TR_NOOP("Address"), "Address", 886, false},
};
constexpr TColumn kDeviceStatusColumns[] = {
    {QELT_TR_NOOP("Loop"), "Loop", 0, false},        {QELT_TR_NOOP("Address"), "Address", 50, false},
    {QELT_TR_NOOP("State"), "State", 130, true},     {QELT_TR_NOOP("Message"), "Message", 330, true},
};
// "Message" has to stay directly to the right of "COLifeTime": when that column is hidden,
// "Message" moves left from 430 to 275 into its place.
constexpr TColumn kSensitivityColumns[] = {
    {QELT_TR_NOOP("Loop"), "Loop", 0, false},        {QELT_TR_NOOP("Address"), "Address", 45, false},
    {QELT_TR_NOOP("% Dirty"), "Dirty", 110, false},  {QELT_TR_NOOP("Sensitivity"), "Sensitivity", 175, true},
    {QELT_TR_NOOP("CO Life Left Months"), "COLifeTime", 275, false}, {QELT_TR_NOOP("Message"), "Message", 430, true},
};
// clang-format on

constexpr char kCOCaption[] = QELT_TR_NOOP("CO Life Left Months");

// The detectors whose CO sensor has a life to print.
constexpr TDeviceModel kCOModels[] = {KOVB_VQ31, KOVB_VQ32, KOVB_VQ33, KOVB_VQ34,
                                      QYX_VQ41,  QYX_VQ42,  QYX_VQ43,  QYX_VQ44};

// Asked for while a report is being constructed, so the bar keeps the colour the palette had at
// that moment.
QColor ButtonFace()
{
    return QGuiApplication::palette().color(QPalette::Button);
}

} // namespace

QString KAVHistoryTimeText(const QString &aText)
{
    // "HH" without an AM/PM mark prints 24 hours, so five past two in the afternoon becomes
    // "14:05:00".
    QTime time;
    return LocalTextToTime(aText, time) ? time.toString(QStringLiteral("HH:mm:ss")) : aText;
}

// Examples: " 7 " gives "007", "1234" stays "1234", "abc" gives "000" and "-5" gives "-005".
QString KAVHistoryAddressText(const QString &aText)
{
    bool ok = false;
    const int value = aText.trimmed().toInt(&ok);
    const int n = ok ? value : 0;
    // The number is widened to 64 bits before std::abs because the absolute value of the smallest
    // int does not fit an int. The sign is added after padding, so it does not use up one of the
    // three digits.
    const QString digits = QStringLiteral("%1").arg(std::abs(qint64(n)), 3, 10, QLatin1Char('0'));
    return n < 0 ? QLatin1Char('-') + digits : digits;
}

// ---- TKAVDataReport ----

TKAVDataReport::TKAVDataReport(TReportContext &aContext, const char *aTitle, TReportOrientation aOrientation,
                               QString (TKAVFiles::*aTransform)() const, std::span<const TColumn> aColumns,
                               bool aPageBesideDate, bool aFilterTranslated)
    : TBandReport(aContext), fTransform(aTransform)
{
    // The orientation is assigned before the body width is read; a width read earlier could not
    // take it into account.
    TReportDefinition &def = fDefinition;
    def.Title = QString::fromUtf8(aTitle);
    def.Orientation = aOrientation;
    def.DataSet = kRows;
    const double width = def.BodyWidth();

    // 132 + 18 + 3 + 4 = 157: the bar, the rule and four units of space before the first row.
    TReportBand &header =
        def.AddBand(TBandKind::bkPageHeader, QStringLiteral("QRBandPageHeader"), kBarY + kLine + kRuleHeight + 4);
    header.System(0, 4, TSystemData::sdReportTitle).Bold().Size(16).Named(QStringLiteral("QRlblTitle"));
    double y = 38;
    for (const THeaderLine &line : kHeaderLines) {
        header.Label(0, y, QString::fromUtf8(line.Caption)).Bold();
        // Lines with a name get an empty label that is filled later, as SetFileName does for the
        // panel name and SetRowFilter for the filter.
        if (line.Value) {
            header.Label(kValueX, y, QString()).Named(QString::fromLatin1(line.Value));
        } else {
            header.System(kValueX, y, TSystemData::sdDateTime).Named(QStringLiteral("QRSysDataDate"));
            if (aPageBesideDate) {
                header.Label(kPageBesideX, y, QStringLiteral(QELT_TR_NOOP("Page:"))).Bold();
                header.System(kPageBesideX + 48, y, TSystemData::sdPageNumber)
                    .Named(QStringLiteral("QRSysDataPage"));
            }
        }
        y += kLine;
    }
    // Must come after the loop above, which creates the label looked up here.
    if (!aFilterTranslated) {
        // This report prints its filter caption as the opener wrote it.
        header.Find(QStringLiteral("QRlblPanelFilter"))->Printed([this](TReportPrintContext &, QString &value) {
            // Read at print time, so a filter set long after construction still shows.
            value = fFilterText;
        });
    }
    header.Shape(QRectF(0, kBarY, width, kLine), ButtonFace()).Named(QStringLiteral("QRShapeColumns"));
    header.Shape(QRectF(0, kBarY + kLine, width, kRuleHeight), Qt::black).Named(QStringLiteral("QRShapeRule"));
    for (const TColumn &column : aColumns)
        header.Label(column.X, kBarY + 1, QString::fromUtf8(column.Caption))
            .Bold()
            .Named(QStringLiteral("QRLabel") + QString::fromLatin1(column.Field));

    // Captions and values take their x from the same table entry, which keeps each value under its
    // caption.
    TReportBand &rows = def.AddBand(TBandKind::bkDetail, QStringLiteral("QRBandDetail"), kLine);
    rows.Shaded = true;
    for (const TColumn &column : aColumns)
        rows.Field(column.X, 1, QString::fromLatin1(column.Field))
            .Translated(column.Translated)
            .Named(QStringLiteral("QRDBText") + QString::fromLatin1(column.Field));
    // The counterpart of the page number beside the date: a report has one or the other.
    if (!aPageBesideDate)
        AddPageNumberFooter(def);
}

// aField must be in the form's own column table, because the element found is dereferenced without
// a check. The same holds for Caption.
TReportElement &TKAVDataReport::Field(const char *aField)
{
    return *fDefinition.FindElement(QStringLiteral("QRDBText") + QString::fromLatin1(aField));
}

TReportElement &TKAVDataReport::Caption(const char *aField)
{
    return *fDefinition.FindElement(QStringLiteral("QRLabel") + QString::fromLatin1(aField));
}

void TKAVDataReport::SetFileName(const QString &aFileName)
{
    BeginDataFile(aFileName);
    fData.Close(kRows);
    // The member pointer stored by the constructor is called here, so the transform's path is
    // asked for at each opening.
    fData.OpenFile(kRows, (fContext.Files.*fTransform)(), aFileName);
    if (TReportElement *name = fDefinition.FindElement(QStringLiteral("QRlblPanelName")))
        name->Text = QFileInfo(aFileName).fileName();
}

void TKAVDataReport::SetRowFilter(const TReportRowFilter &aFilter)
{
    // The caption is kept twice: in the label, and here for FilterText() and for the handler that
    // prints it untranslated.
    fFilterText = aFilter.Label;
    if (TReportElement *label = fDefinition.FindElement(QStringLiteral("QRlblPanelFilter")))
        label->Text = aFilter.Label;
    // Without an open data set only the caption changes and no filter is set.
    if (TClientDataSet *rows = fData.Find(kRows))
        rows->SetFilter(aFilter.Accept);
}

// ---- History and walk test ----

TFormReportKAVHistory::TFormReportKAVHistory(TReportContext &aContext) : TFormReportKAVHistory(aContext, false) {}

// The flag picks the title, the transform, the place of the page number and whether the filter
// caption is translated. Everything else is common to both reports.
TFormReportKAVHistory::TFormReportKAVHistory(TReportContext &aContext, bool aWalkTest)
    : TKAVDataReport(aContext, aWalkTest ? QELT_TR_NOOP("Walk Test Report") : QELT_TR_NOOP("Panel History Report"),
                     TReportOrientation::roLandscape,
                     aWalkTest ? &TKAVFiles::KAVWalkTestTransformFile : &TKAVFiles::KAVHistoryTransformFile,
                     kHistoryColumns, aWalkTest, !aWalkTest)
{
    Field("Time").Printed([](TReportPrintContext &, QString &value) { value = KAVHistoryTimeText(value); });
    // Walk test addresses print as the file holds them, without padding.
    if (!aWalkTest)
        Field("Address").Printed(
            [](TReportPrintContext &, QString &value) { value = KAVHistoryAddressText(value); });
}

TFormReportKAVWalkTest::TFormReportKAVWalkTest(TReportContext &aContext) : TFormReportKAVHistory(aContext, true) {}

// ---- Device status ----

TFormReportKAVDeviceStatus::TFormReportKAVDeviceStatus(TReportContext &aContext)
    : TKAVDataReport(aContext, QELT_TR_NOOP("Panel Device Status Report"), TReportOrientation::roPortrait,
                     &TKAVFiles::KAVDeviceStatusTransformFile, kDeviceStatusColumns, false, true)
{}

// ---- Sensitivity ----

TFormReportKAVSensitivity::TFormReportKAVSensitivity(TReportContext &aContext)
    : TKAVDataReport(aContext, QELT_TR_NOOP("Panel Device Maintenance/Sensitivity Report"),
                     TReportOrientation::roPortrait, &TKAVFiles::KAVSensitivityTransformFile, kSensitivityColumns,
                     true, true)
{
    Field("Dirty").Printed([](TReportPrintContext &, QString &value) {
        // An empty value stays empty rather than printing a lone percent sign.
        if (!value.isEmpty())
            value += QLatin1Char('%');
    });
    Field("COLifeTime").Printed([this](TReportPrintContext &c, QString &value) { value = COLifeText(c, value); });
    // The edition decides whether the CO-life column prints at all.
    const double coX = Caption("COLifeTime").Rect.left();
    // Both left edges are remembered as laid out, before any printing moves them. Without them, a
    // print in another edition after a KAV_WRT one would leave "Message" at the hidden column's
    // place.
    const double messageX = Caption("Message").Rect.left();
    fDefinition.BeforePrint = [this, coX, messageX](TReportDefinition &) {
        // Read again for each print, so a change of edition between two prints takes effect.
        // COLifeText relies on this value.
        fEdition = fContext.CurrentEdition();
        const bool hidden = fEdition == KAV_WRT;
        // Hidden: the caption prints nothing (the field's print handler neither) and "Message" takes
        // the column's place.
        Caption("COLifeTime").Text = hidden ? QString() : QString::fromUtf8(kCOCaption);
        Caption("Message").Rect.moveLeft(hidden ? coX : messageX);
        Field("Message").Rect.moveLeft(hidden ? coX : messageX);
    };
}

void TFormReportKAVSensitivity::Fill(const TReportRequest &aRequest)
{
    SetProjectName(aRequest.ProjectName);
    // A null panel, or one of another class, gives null here; COLifeText then prints the stored
    // values.
    fPanel = dynamic_cast<TKAVPanel *>(aRequest.Panel);
    SetFileName(aRequest.FileName);
    SetPanelVersion(aRequest.PanelVersion);
}

QString TFormReportKAVSensitivity::COLifeText(TReportPrintContext &aContext, const QString &aValue) const
{
    // Goes with the emptied caption: "Message" now stands in this column's place, and a value
    // printed here would lie over it.
    if (fEdition == KAV_WRT)
        return {};
    if (!fPanel)
        return aValue;
    // The row being printed supplies the loop and address by which its device is found.
    TClientDataSet &rows = aContext.DataSet(kRows);
    TPropDevice *device = nullptr;
    try {
        device = fPanel->GetDeviceByAddr(rows.AsString(QStringLiteral("Loop")).toInt(),
                                         rows.AsString(QStringLiteral("Address")).toInt());
    } catch (const EQeltError &) {
        // A failed lookup counts as no device, so one such row prints its stored value instead of
        // ending the report.
        device = nullptr;
    }
    // Only a device known to be a detector outside kCOModels gets "N/A"; modules and devices not
    // found keep the stored value. The text is translated here because the column itself is not
    // marked as translated.
    if (device && device->IsDetector()
        && std::find(std::begin(kCOModels), std::end(kCOModels), device->GetModel()) == std::end(kCOModels))
        return TranslateText(QString::fromLatin1(kNotAvailableText)); // QELT_TR_NOOP("N/A")
    return aValue;
}
