#pragma once
// The addressable configuration report's test ground: the program around real addressable panel
// objects (sim::TKAVWorld: reference tables, device catalogue, edition, project folder) with the
// report transforms written as start-up writes them and the report host over recording windows;
// panels made, filled through their objects and their documents, and the report prepared from the
// saved panel file.
#include "ConvReportFixtures.h"
#include "ReportFixture.h"
#include "panels/KAVDeviceList.h"
#include "panels/KAVPanel.h"
#include "sim/SimKAVWorld.h"

#include <pugixml.hpp>

namespace reporttest {

class KAVReportTest : public ::testing::Test
{
protected:
    virtual TChannel Edition() const { return KAV_NRV; }

    void SetUp() override
    {
        fWorld = std::make_unique<sim::TKAVWorld>(Edition());
        QString error;
        ASSERT_TRUE(fWorld->Valid(error)) << error.toStdString();
        ASSERT_TRUE(
            WriteTransformFiles(fWorld->Files(), DateTimeToDosDateTime(QDateTime::currentDateTime()), error))
            << error.toStdString();
        fRegistry = std::make_unique<TReportRegistry>(
            fWindows, TReportContext{.Files = fWorld->Files(),
                                     .Now = [] { return FixedNow(); },
                                     .Edition = [edition = Edition()] { return edition; }});
        RegisterReportForms(*fRegistry);
    }
    void TearDown() override
    {
        fRegistry.reset();
        fWorld.reset();
    }

    // A new panel "P1" of the model with that many loops, saved.
    std::unique_ptr<TKAVPanel> NewPanel(TPanelType model = WXLC, int loops = 4)
    {
        QString error;
        std::unique_ptr<TKAVPanel> panel = fWorld->NewPanel(model, 22, loops, QStringLiteral("P1"), error);
        EXPECT_TRUE(panel) << error.toStdString();
        return panel;
    }
    // Adds a device of that model (a failure fails the test).
    static void Add(TKAVPanel &panel, int loop, int address, TDeviceModel model)
    {
        EXPECT_TRUE(panel.AddDevice(loop, address, model, true, 1))
            << "loop " << loop << " address " << address << ": " << panel.DeviceList().LastError().toStdString();
    }
    // Sets the attribute an XPath expression selects in the panel's document (created when the element
    // has none; a test failure when the element is missing).
    static void Set(TKAVPanel &panel, const QString &xpath, const QString &value)
    {
        pugi::xml_document &dom = panel.XMLKAVPanel()->OwnerDocument().DOM();
        const int at = int(xpath.lastIndexOf(QStringLiteral("/@")));
        pugi::xml_node node = dom.select_node(xpath.left(at).toUtf8().constData()).node();
        ASSERT_TRUE(node) << xpath.toStdString();
        const QByteArray name = xpath.mid(at + 2).toUtf8();
        pugi::xml_attribute a = node.attribute(name.constData());
        if (!a)
            a = node.append_attribute(name.constData());
        a.set_value(value.toLatin1().constData());
    }
    static QString Detector(int loop, int address)
    {
        return QStringLiteral("/KAVPanel/Devices/Loops/Loop[@Num='%1']/Detectors/Detector[@Address='%2']")
            .arg(loop)
            .arg(address);
    }
    static QString Module(int loop, int address)
    {
        return QStringLiteral("/KAVPanel/Devices/Loops/Loop[@Num='%1']/Modules/Module[@Address='%2']")
            .arg(loop)
            .arg(address);
    }
    QString PanelFile() const { return fWorld->Files().GetPanelFileName(QStringLiteral("P1")); }
    QString CorFile() const { return fWorld->Files().GetPanelCorrelationsFile(QStringLiteral("P1")); }

    // Saves the panel and prepares its configuration report.
    TReportPages Prepare(TKAVPanel &panel)
    {
        EXPECT_TRUE(panel.SavePanel()) << panel.GetLastError().toStdString();
        TReportRequest r;
        r.Form = TReportForm::rfKAVPanel;
        r.FileName = PanelFile();
        r.ProjectName = QStringLiteral("Alpha");
        r.Panel = &panel;
        return fRegistry->PrepareReport(r);
    }
    QStringList Bands(TKAVPanel &panel) { return PrintedBands(Prepare(panel)); }

    std::unique_ptr<sim::TKAVWorld> fWorld;
    TRecordingWindows fWindows;
    std::unique_ptr<TReportRegistry> fRegistry;
};

} // namespace reporttest
