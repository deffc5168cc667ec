/*
 * Lays out the activity report and connects it to the activity log. The constructor builds the
 * title band, the row band and the page footer; SetFileName later opens the log through its
 * transform as the "Activity" data set. The activity caption and column get their final position
 * only in the BeforePrint hook, which finds the elements by the names given to them in the
 * constructor.
 */
#include "reports/ReportActivityForm.h"

#include "foundation/Crypto.h"
#include "foundation/KAVFiles.h"
#include "foundation/StringResource.h"
#include "reports/ReportCommonBands.h"
#include "reports/ReportRegistry.h"

namespace {

constexpr double kActivityGap = 225; // from the right edge of the "User Name" caption
constexpr double kUserNameX = 220;

} // namespace

TFormReportActivity::TFormReportActivity(TReportContext &aContext) : TBandReport(aContext)
{
    TReportDefinition &def = fDefinition;
    def.Title = QStringLiteral(QELT_TR_NOOP("Activity Report"));
    def.Orientation = TReportOrientation::roLandscape;
    def.DataSet = QStringLiteral("Activity");
    const double width = def.BodyWidth();

    TReportBand &title = def.AddBand(TBandKind::bkTitle, QStringLiteral("QRBandTitle"), 68);
    AddTitleAndDate(title, width, 12);
    title.Label(0, 44, QStringLiteral(QELT_TR_NOOP("Date"))).Bold().Named(QStringLiteral("QRLabelDate"));
    title.Label(110, 44, QStringLiteral(QELT_TR_NOOP("Time"))).Bold().Named(QStringLiteral("QRLabelTime"));
    title.Label(kUserNameX, 44, QStringLiteral(QELT_TR_NOOP("User Name")))
        .Bold()
        .Named(QStringLiteral("QRLabelUserName"));
    // Placed on top of the "User Name" caption for now, as is its column below; the BeforePrint
    // hook moves both to the right.
    title.Label(kUserNameX, 44, QStringLiteral(QELT_TR_NOOP("Activity")))
        .Bold()
        .Named(QStringLiteral("QRLabelActivity"));
    title.Line(0, 64, width, 64);

    TReportBand &rows = def.AddBand(TBandKind::bkDetail, QStringLiteral("QRBandDetail"), 18);
    rows.Shaded = true;
    rows.Field(0, 1, QStringLiteral("Date")).Named(QStringLiteral("QRDBTextDate"));
    rows.Field(110, 1, QStringLiteral("Time")).Named(QStringLiteral("QRDBTextTime"));
    // The data set holds the user name enciphered; it is replaced by the readable text only as the
    // field is printed.
    rows.Field(kUserNameX, 1, QStringLiteral("UserName"))
        .Named(QStringLiteral("QRDBTextUserName"))
        .Printed([](TReportPrintContext &, QString &value) { value = DecryptWithInstallKey(value); });
    rows.Field(kUserNameX, 1, QStringLiteral("Action")).Named(QStringLiteral("QRDBTextAction"));

    AddPageNumberFooter(def);

    // Before printing: the "User Name" caption as wide as its text, the activity column after it.
    def.BeforePrint = [](TReportDefinition &d) {
        TReportElement *caption = d.FindElement(QStringLiteral("QRLabelUserName"));
        // Measured on the translated text, since that is what gets printed. A width of 80 puts the
        // activity column at 220 + 80 + 225 = 525.
        const double width = caption->Font.TextWidth(TranslateText(caption->Text)); // a caption (QELT_TR_NOOP)
        caption->Rect.setWidth(width);
        const double x = caption->Rect.left() + width + kActivityGap;
        // Caption and column move to the same x; both are found by name, so a renamed element must
        // be renamed here too.
        d.FindElement(QStringLiteral("QRLabelActivity"))->Rect.moveLeft(x);
        d.FindElement(QStringLiteral("QRDBTextAction"))->Rect.moveLeft(x);
    };
}

void TFormReportActivity::SetFileName(const QString &aFileName)
{
    BeginDataFile(aFileName);
    fData.OpenFile(QStringLiteral("Activity"), fContext.Files.ActivityTransformFile(), aFileName);
}
