// The addressable panel's data reports in the gallery: the four filter dialogs and the preview of
// the history report over a short event history.
#include "foundation/QELTGlobalConvert.h"
#include "foundation/XMLTemplates.h"
#include "gallery/Gallery.h"
#include "reports/ReportForms.h"
#include "reports/ReportKAVDataForms.h"
#include "reports/ReportKAVFilters.h"
#include "reports/ReportPreviewModel.h"
#include "reports/ReportRegistry.h"
#include "reports/forms/ReportFilterForms.h"
#include "reports/forms/ReportPreviewForm.h"
#include "support/TestFiles.h"

namespace {

// Builds each filter dialog over a model that the fixture keeps, and runs a small history through
// the report code to get a preview. The history is written as XML to a file in the fixture's data
// folder, filled into the report form, filtered, prepared as pages and shown through a preview
// model. The filters' dates and the history records share the fixture's day, so the two agree.
// Objects that others refer to go to the fixture, since only the window itself is returned.
std::unique_ptr<QWidget> HistoryFilter(qelttest::TGalleryFixture &f)
{
    auto &model = f.Keep(std::make_unique<THistoryFilterModel>(qelttest::TGalleryFixture::Now().date()));
    return std::make_unique<TFormHistoryFilter>(model);
}

std::unique_ptr<QWidget> WalkTestFilter(qelttest::TGalleryFixture &f)
{
    auto &model = f.Keep(std::make_unique<THistoryFilterModel>(qelttest::TGalleryFixture::Now().date(), true));
    // The date is ticked here, so the picture shows the dialog with its date filter switched on.
    model.SetDateChecked(true);
    return std::make_unique<TFormWalkTestFilter>(model);
}

std::unique_ptr<QWidget> SensitivityFilter(qelttest::TGalleryFixture &f)
{
    auto &model = f.Keep(std::make_unique<TSensitivityFilterModel>());
    return std::make_unique<TFormSensitivityFilter>(model);
}

std::unique_ptr<QWidget> DeviceStatusFilter(qelttest::TGalleryFixture &f)
{
    auto &model = f.Keep(std::make_unique<TDeviceStatusFilterModel>());
    model.SetChecked(5, false);
    return std::make_unique<TFormDeviceStatusFilter>(model);
}

// Makes one Record element per row, all dated aDay in the local short form that LocalShortDateText
// gives. The texts enter the attributes unescaped, so a row must not contain a quote, an ampersand
// or a less-than sign.
QByteArray GalleryHistory(const QDate &aDay)
{
    struct
    {
        const char *Time, *Message, *Status, *State, *Loop, *Address;
    } const rows[] = {
        {"08:14:02", "North stair smoke", "Active", "Alarm", "1", "7"},
        {"08:14:40", "North stair smoke", "Restore", "Alarm", "1", "7"},
        {"09:02:11", "Loop 2 wiring", "Active Open", "Trouble", "2", "0"},
        {"09:30:00", "Boiler room heat", "Active", "Alarm Verify", "1", "23"},
        {"10:05:45", "Sprinkler valve", "Active", "Supervisory", "1", "112"},
        {"11:20:09", "Quay 3 detector", "Active", "Maintenance Alert", "3", "41"},
        {"12:00:00", "AC power", "Active AC Fail", "Trouble", "0", "0"},
    };
    QString xml = QStringLiteral("<History>");
    for (const auto &r : rows)
        xml +=
            QStringLiteral("<Record Date=\"%1\" Time=\"%2\" Message=\"%3\" Status=\"%4\" State=\"%5\" Loop=\"%6\" "
                           "Address=\"%7\"/>")
                .arg(LocalShortDateText(aDay), QString::fromLatin1(r.Time), QString::fromLatin1(r.Message),
                     QString::fromLatin1(r.Status), QString::fromLatin1(r.State), QString::fromLatin1(r.Loop),
                     QString::fromLatin1(r.Address));
    return (xml + QStringLiteral("</History>")).toUtf8();
}

std::unique_ptr<QWidget> HistoryReportPreview(qelttest::TGalleryFixture &f)
{
    QString error;
    // An empty result makes the gallery report this window as failed and go on with the next.
    if (!WriteTransformFiles(f.Files(), DateTimeToDosDateTime(QDateTime::currentDateTime()), error))
        return {};
    const QString file = f.DataPath() + QStringLiteral("/Harbour_North.HST");
    qelttest::WriteWholeFile(file, GalleryHistory(qelttest::TGalleryFixture::Now().date()));
    auto &windows = f.Keep(std::make_unique<THeadlessReportWindows>());
    // The report takes its clock from the fixture, the same source as the day of the records.
    auto &registry = f.Keep(std::make_unique<TReportRegistry>(
        windows, TReportContext{f.Files(), nullptr, [] { return qelttest::TGalleryFixture::Now(); }}));
    RegisterReportForms(registry);
    TReportRequest request;
    request.Form = TReportForm::rfKAVHistory;
    request.FileName = file;
    request.ProjectName = QStringLiteral("Harbour Front");
    request.PanelVersion = QStringLiteral("4.02");
    // As the history dialog's defaults give it.
    auto &form = f.Keep(std::make_unique<TFormReportKAVHistory>(registry.Context()));
    form.Fill(request);
    // The data and the row filter must both be in place before Prepare lays out the pages below.
    form.SetRowFilter(HistoryRowFilter(THistoryFilterModel(qelttest::TGalleryFixture::Now().date())));
    auto &pages = f.Keep(std::make_unique<TReportPages>(form.Prepare()));
    auto &model = f.Keep(std::make_unique<TReportPreviewModel>(pages));
    auto preview = std::make_unique<TFormReportPreview>(model);
    // A maximized or full-screen state would override the size, so it is cleared before the
    // resize.
    preview->setWindowState(Qt::WindowNoState);
    preview->resize(1100, 800);
    return preview;
}

} // namespace

QELT_GALLERY_WINDOW("report_filter_history", HistoryFilter);
QELT_GALLERY_WINDOW("report_filter_walk_test", WalkTestFilter);
QELT_GALLERY_WINDOW("report_filter_sensitivity", SensitivityFilter);
QELT_GALLERY_WINDOW("report_filter_device_status", DeviceStatusFilter);
QELT_GALLERY_WINDOW("report_preview_kav_history", HistoryReportPreview);
