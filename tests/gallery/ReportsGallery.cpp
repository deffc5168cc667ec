// The report windows in the gallery: the please-wait box, and the preview of the project report over
// a project with a region, its sites and panels, a stand-alone site and a stand-alone panel.
#include "foundation/XMLTemplates.h"
#include "gallery/Gallery.h"
#include "reports/ReportForms.h"
#include "reports/ReportPreviewModel.h"
#include "reports/ReportRegistry.h"
#include "reports/forms/ReportPreviewForm.h"
#include "reports/forms/WaitingForm.h"
#include "support/TestFiles.h"

namespace {

QString Node(const char *name, const char *startDate, const char *comment)
{
    return QStringLiteral("Name=\"%1\" StartDate=\"%2\" ContactName=\"Dana Reyes\" Address1=\"12 Harbour Road\" "
                          "Address2=\"Unit 4\" City=\"Portland\" State=\"ME\" PostalCode=\"04101\" Country=\"US\" "
                          "Phone=\"555-0100\" FAX=\"555-0101\" EMail=\"dana@example.com\" Comment=\"%3\"")
        .arg(QString::fromLatin1(name), QString::fromLatin1(startDate), QString::fromLatin1(comment));
}

QByteArray GalleryProject()
{
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Project %1 Version=\"01_00_00\" "
                                 "Changes=\"\" RegionCounter=\"3\" SiteCounter=\"3\" PanelCounter=\"5\">")
                      .arg(Node("Harbour Front", "45352.3958333333",
                                "Fire alarm upgrade of the harbour buildings; phase one covers the north quay "
                                "warehouses and the ferry terminal."));
    xml += QStringLiteral("<Region %1><Site %2><Panel Name=\"Warehouse A\" PanelType=\"QYXF\" Status=\"Read\"/>"
                          "<Panel Name=\"Warehouse B\" PanelType=\"KROC\" Status=\"New\"/></Site></Region>")
               .arg(Node("North Quay", "45352", ""), Node("Warehouses", "N/A", "Keys at the gatehouse."));
    xml += QStringLiteral("<Region Name=\"\"><Site %1><Panel Name=\"Terminal\" PanelType=\"WXLB\" Status=\"New\"/>"
                          "</Site></Region>")
               .arg(Node("Ferry Terminal", "45353", "Night access&#13;&#10;through the east door"));
    xml += QStringLiteral("<Region Name=\"\"><Site Name=\"\"><Panel Name=\"Pump House\" PanelType=\"PLMA\" "
                          "Status=\"New\"/></Site></Region></Project>");
    return xml.toLatin1();
}

std::unique_ptr<QWidget> WaitingBox(qelttest::TGalleryFixture &)
{
    auto box = std::make_unique<TFormWaiting>(nullptr);
    box->setAttribute(Qt::WA_DeleteOnClose, false); // the gallery owns it
    return box;
}

std::unique_ptr<QWidget> ProjectReportPreview(qelttest::TGalleryFixture &f)
{
    QString error;
    if (!WriteTransformFiles(f.Files(), DateTimeToDosDateTime(QDateTime::currentDateTime()), error))
        return {};
    const QString file = f.DataPath() + QStringLiteral("/ReportProject.XML");
    qelttest::WriteWholeFile(file, GalleryProject());
    auto &windows = f.Keep(std::make_unique<THeadlessReportWindows>());
    auto &registry = f.Keep(std::make_unique<TReportRegistry>(
        windows, TReportContext{f.Files(), nullptr, [] { return qelttest::TGalleryFixture::Now(); }}));
    RegisterReportForms(registry);
    TReportRequest request;
    request.Form = TReportForm::rfProject;
    request.FileName = file;
    auto &pages = f.Keep(std::make_unique<TReportPages>(registry.PrepareReport(request)));
    auto &model = f.Keep(std::make_unique<TReportPreviewModel>(pages));
    auto form = std::make_unique<TFormReportPreview>(model);
    form->setWindowState(Qt::WindowNoState); // the gallery grabs it at a fixed size
    form->resize(1000, 800);
    return form;
}

} // namespace

QELT_GALLERY_WINDOW("waiting_box", WaitingBox);
QELT_GALLERY_WINDOW("report_preview_project", ProjectReportPreview);
