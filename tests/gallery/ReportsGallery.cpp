// The report windows in the gallery: the please-wait box, the preview of the project report over a
// project with a region, its sites and panels, a stand-alone site and a stand-alone panel, and the
// preview of an addressable panel's configuration report (four loops with detectors and modules, a
// zone and a correlation with members).
#include "foundation/XMLTemplates.h"
#include "gallery/Gallery.h"
#include "panels/KAVPanel.h"
#include "reports/ReportForms.h"
#include "reports/ReportPreviewModel.h"
#include "reports/ReportRegistry.h"
#include "reports/forms/ReportPreviewForm.h"
#include "reports/forms/WaitingForm.h"
#include "sim/SimKAVWorld.h"
#include "support/TestFiles.h"

namespace {

// Makes the please-wait box and two report previews, one from project XML written here and one
// from a simulated panel. Both previews take the same path: the transform files are written, the
// source file is put on disk, the report forms are registered, and PrepareReport turns a request
// into pages that a model and a form then show. Registry, pages and model are kept by the fixture
// because the form outlives the function that builds it. A preview whose setup fails returns an
// empty pointer.
QString Node(const char *name, const char *startDate, const char *comment)
{
    // The values enter the XML as they are, so a caller must pass text that is already escaped, as
    // the ferry terminal's comment does with its line break. The three strings go in with one arg
    // call, so a percent sign followed by a digit inside a value is not taken for a placeholder.
    return QStringLiteral("Name=\"%1\" StartDate=\"%2\" ContactName=\"Dana Reyes\" Address1=\"12 Harbour Road\" "
                          "Address2=\"Unit 4\" City=\"Portland\" State=\"ME\" PostalCode=\"04101\" Country=\"US\" "
                          "Phone=\"555-0100\" FAX=\"555-0101\" EMail=\"dana@example.com\" Comment=\"%3\"")
        .arg(QString::fromLatin1(name), QString::fromLatin1(startDate), QString::fromLatin1(comment));
}

QByteArray GalleryProject()
{
    // The start dates vary across the nodes: a number with a fraction here, whole numbers further
    // down, and the text N/A for the warehouses.
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Project %1 Version=\"01_00_00\" "
                                 "Changes=\"\" RegionCounter=\"3\" SiteCounter=\"3\" PanelCounter=\"5\">")
                      .arg(Node("Harbour Front", "45352.3958333333",
                                "Fire alarm upgrade of the harbour buildings; phase one covers the north quay "
                                "warehouses and the ferry terminal."));
    xml += QStringLiteral("<Region %1><Site %2><Panel Name=\"Warehouse A\" PanelType=\"QYXF\" Status=\"Read\"/>"
                          "<Panel Name=\"Warehouse B\" PanelType=\"KROC\" Status=\"New\"/></Site></Region>")
               .arg(Node("North Quay", "45352", ""), Node("Warehouses", "N/A", "Keys at the gatehouse."));
    // A stand-alone site still sits inside a Region element, one with an empty name. The
    // stand-alone panel below needs two such wrappers, an unnamed region and an unnamed site.
    xml += QStringLiteral("<Region Name=\"\"><Site %1><Panel Name=\"Terminal\" PanelType=\"WXLB\" Status=\"New\"/>"
                          "</Site></Region>")
               .arg(Node("Ferry Terminal", "45353", "Night access&#13;&#10;through the east door"));
    xml += QStringLiteral("<Region Name=\"\"><Site Name=\"\"><Panel Name=\"Pump House\" PanelType=\"PLMA\" "
                          "Status=\"New\"/></Site></Region></Project>");
    // The bytes must match the ISO-8859-1 named in the XML declaration; a character outside
    // Latin-1 would be lost here.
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
    // The report takes its time from the fixture's Now, while the transform files above are
    // stamped with the system clock.
    auto &registry = f.Keep(std::make_unique<TReportRegistry>(
        windows, TReportContext{f.Files(), nullptr, [] { return qelttest::TGalleryFixture::Now(); }}));
    // Registration comes before PrepareReport, which is asked for one of these forms by its
    // TReportForm value.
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

// The program around a real addressable panel; the panel goes before the world.
struct TKAVReportGallery
{
    sim::TKAVWorld World;
    std::unique_ptr<TKAVPanel> Panel;
    THeadlessReportWindows Windows;
};

// Sets an attribute of the panel's document; false when the element is missing.
bool SetAttribute(TKAVPanel &panel, const char *xpath, const char *name, const char *value)
{
    // With no match pugixml gives a null node, which tests false. Otherwise an existing attribute
    // is overwritten and a missing one appended, so setting the same name twice leaves a single
    // attribute.
    pugi::xml_node node = panel.XMLKAVPanel()->OwnerDocument().DOM().select_node(xpath).node();
    if (!node)
        return false;
    (node.attribute(name) ? node.attribute(name) : node.append_attribute(name)).set_value(value);
    return true;
}

std::unique_ptr<QWidget> KAVPanelReportPreview(qelttest::TGalleryFixture &f)
{
    auto &g = f.Keep(std::make_unique<TKAVReportGallery>());
    QString error;
    // The files go into the world's own folders, not the fixture's, because the registry below is
    // given World.Files() too.
    if (!g.World.Valid(error)
        || !WriteTransformFiles(g.World.Files(), DateTimeToDosDateTime(QDateTime::currentDateTime()), error))
        return {};
    g.Panel = g.World.NewPanel(WXLC, 22, 4, QStringLiteral("Harbour_North"), error);
    if (!g.Panel || !g.World.AddDevices(*g.Panel, 4, 6, 3, error))
        return {};
    // These two paths must name devices that AddDevices has created, or SetAttribute returns false
    // and no preview is made.
    const char *detector = "/KAVPanel/Devices/Loops/Loop[@Num='1']/Detectors/Detector[@Address='2']";
    const char *module = "/KAVPanel/Devices/Loops/Loop[@Num='1']/Modules/Module[@Address='201']";
    // The detector joins zone 1 and feeds correlation 1, and the module is that correlation's
    // output, so both have members to print. The chain stops at the first failure. SavePanel
    // stands last because the request names the panel's file, which must already hold these
    // changes.
    if (!SetAttribute(*g.Panel, detector, "Zone", "1") || !SetAttribute(*g.Panel, detector, "CorrelationIN1", "1")
        || !SetAttribute(*g.Panel, module, "CorrelationOUT", "1")
        || !SetAttribute(*g.Panel, "/KAVPanel/Comment", "Comment", "North quay warehouses, ground floor.")
        || !g.Panel->SavePanel())
        return {};
    auto &registry = f.Keep(std::make_unique<TReportRegistry>(
        g.Windows, TReportContext{g.World.Files(), nullptr, [] { return qelttest::TGalleryFixture::Now(); }}));
    RegisterReportForms(registry);
    TReportRequest request;
    request.Form = TReportForm::rfKAVPanel;
    // Must be the name given to NewPanel above, so that the path leads to the file just saved.
    request.FileName = g.World.Files().GetPanelFileName(QStringLiteral("Harbour_North"));
    request.ProjectName = QStringLiteral("Harbour Front");
    // A plain pointer: the panel still belongs to g, which the fixture keeps.
    request.Panel = g.Panel.get();
    auto &pages = f.Keep(std::make_unique<TReportPages>(registry.PrepareReport(request)));
    auto &model = f.Keep(std::make_unique<TReportPreviewModel>(pages));
    auto form = std::make_unique<TFormReportPreview>(model);
    form->setWindowState(Qt::WindowNoState);
    form->resize(1100, 800);
    return form;
}

} // namespace

QELT_GALLERY_WINDOW("waiting_box", WaitingBox);
QELT_GALLERY_WINDOW("report_preview_kav_panel", KAVPanelReportPreview);
QELT_GALLERY_WINDOW("report_preview_project", ProjectReportPreview);
