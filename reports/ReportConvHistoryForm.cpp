/*
 * Lays out a portrait list of a conventional panel's history and binds it to a history file. The
 * constructor builds the definition: page header, one repeating row band and the page footer.
 * SetFileName later opens the file through the history transform as the data set the row band
 * prints. Band, element and data set names link the two steps, so each must stay the same wherever
 * it is used.
 */
#include "reports/ReportConvHistoryForm.h"

#include "foundation/KAVFiles.h"
#include "foundation/StringResource.h"
#include "reports/ReportCommonBands.h"
#include "reports/ReportRegistry.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPalette>

namespace {

// Both the definition's DataSet and the name SetFileName opens the file under; the two must agree
// for rows to print.
const QString kRows = QStringLiteral("History");
const QString kRowBand = QStringLiteral("QRBandDetail");
constexpr double kLine = 18;

// One column, used for its head in the page header and its field in the row band, which keeps the
// two aligned. Each column starts 6 after the previous one ends: 4 + 80 + 6 = 90 for "Time".
struct THistoryColumn
{
    const char *Caption;
    const char *Field;
    double X;
    double Width;
    bool Translated;
};

// clang-format off
constexpr THistoryColumn kColumns[] = {
    {QELT_TR_NOOP("Date"), "Date", 4, 80, false},        {QELT_TR_NOOP("Time"), "Time", 90, 50, false},
    {QELT_TR_NOOP("Code"), "Code", 146, 220, true},       {QELT_TR_NOOP("State"), "State", 372, 100, true},
    {QELT_TR_NOOP("ID"), "ID", 478, 28, false},           {QELT_TR_NOOP("Sent To"), "Delivery", 512, 100, true},
    {QELT_TR_NOOP("Received By"), "Success", 618, 98, true},
};
// clang-format on

QColor ButtonFace()
{
    // Asks the palette at each call, so a QGuiApplication must exist by then.
    return QGuiApplication::palette().color(QPalette::Button);
}

} // namespace

TFormReportConvHistory::TFormReportConvHistory(TReportContext &aContext) : TBandReport(aContext)
{
    TReportDefinition &def = fDefinition;
    def.Title = QStringLiteral(QELT_TR_NOOP("Conventional Panel History Report"));
    def.Orientation = TReportOrientation::roPortrait;
    def.DataSet = kRows;
    const double width = def.BodyWidth();

    TReportBand &header = def.AddBand(TBandKind::bkPageHeader, QStringLiteral("QRBandPageHeader"), 112);
    AddTitleAndDate(header, width, 6);
    // Its text is made when the label prints, so fProjectName may still be set after construction.
    header.Label(0, 34, QString())
        .Named(QStringLiteral("QRlblProjectName"))
        .Printed([this](TReportPrintContext &, QString &value) {
            value = QStringLiteral("(Project : ") + fProjectName + QLatin1Char(')');
        });
    header.Label(width - 200, 24, QStringLiteral(QELT_TR_NOOP("Page:"))).Bold();
    header.System(width - 150, 24, TSystemData::sdPageNumber);
    header.Label(0, 56, QStringLiteral(QELT_TR_NOOP("Panel Name:"))).Bold();
    header.Label(110, 56, QString()).Named(QStringLiteral("QRlblPanelName"));
    header.Label(0, 74, QStringLiteral(QELT_TR_NOOP("Panel Version:"))).Bold();
    header.Label(110, 74, QString()).Named(QStringLiteral("QRlblPanelVersion"));
    header.Shape(QRectF(0, 94, width, kLine), ButtonFace());
    for (const THistoryColumn &column : kColumns)
        header.Label(column.X, 95, QString::fromUtf8(column.Caption)).Bold();

    TReportBand &rows = def.AddBand(TBandKind::bkDetail, kRowBand, kLine);
    rows.Shape(QRectF(0, 0, width, kLine), Qt::white).Named(QStringLiteral("QRShapeRow"));
    for (const THistoryColumn &column : kColumns)
        rows.Field(column.X, 1, QString::fromLatin1(column.Field))
            .Width(column.Width)
            .Translated(column.Translated)
            .Named(QStringLiteral("QRDBText") + QString::fromLatin1(column.Field));
    // The parity of cnt alternates the colours. They are written into the shared band elements, so
    // both cases must set them, or a row would keep the colours of the row before.
    rows.BeforePrint = [this](TReportPrintContext &) {
        ++cnt;
        const bool odd = cnt % 2 == 1;
        // Looked up by name at print time, so the handler keeps no reference to the constructor's
        // local rows.
        for (TReportElement &e : fDefinition.FindBand(kRowBand)->Elements) {
            if (e.Kind == TElementKind::ekShape)
                e.Color = odd ? ButtonFace() : QColor(Qt::white);
            else if (e.Kind == TElementKind::ekField)
                e.Background = odd ? QColor(Qt::white) : ButtonFace();
        }
        return true;
    };
    AddPageNumberFooter(def);
}

void TFormReportConvHistory::SetFileName(const QString &aFileName)
{
    BeginDataFile(aFileName);
    // Closes the rows of an earlier file before the same name is opened again.
    fData.Close(kRows);
    fData.OpenFile(kRows, fContext.Files.HistoryTransformFile(), aFileName);
    if (TReportElement *name = fDefinition.FindElement(QStringLiteral("QRlblPanelName")))
        name->Text = QFileInfo(aFileName).fileName();
}
