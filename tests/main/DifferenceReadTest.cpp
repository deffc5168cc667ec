// The difference report after a read for the comparison: the real session against the simulated panel
// over loopback TCP, the posted completion (1060), then the report over the panel read back and the
// configuration, laid out and written as PDF.
#include "SessionCommandsRig.h"

#include "devices/PropDevice.h"
#include "foundation/XMLTemplates.h"
#include "reports/DifferencePrint.h"
#include "reports/DifferenceReportForm.h"
#include "reports/ReportExport.h"
#include "reports/ReportForms.h"
#include "reports/ReportRegistry.h"

#include <QFile>

using rwtest::TSessionRig;

namespace {

TEST(DifferenceRead, AReadForTheComparisonShowsOnlyRealDifferences)
{
    TSessionRig rig(true); // the configuration holds the simulated panel's devices
    ASSERT_TRUE(rig.Ready()) << rig.Error.toStdString();
    QString error;
    ASSERT_TRUE(
        WriteTransformFiles(rig.World.Files(), DateTimeToDosDateTime(QDateTime::currentDateTime()), error));
    THeadlessReportWindows windows;
    TReportRegistry registry(windows, TReportContext{rig.World.Files()});
    RegisterReportForms(registry);
    registry.Context().DiffReportActualPanel = rig.Actual.get();
    registry.Context().DiffReportConfiguredPanel = rig.Configured.get();

    // A difference the report must find: the configuration's message of the first detector.
    TPropDevice *device = rig.Configured->GetDeviceByAddr(1, 1);
    ASSERT_NE(device, nullptr);
    device->SetPropValue(u"Message_Line_1", QStringLiteral("Changed in project"));
    ASSERT_TRUE(rig.Configured->SavePanel());

    TReportPages pages;
    int shown = 0;
    TReadWriteEnv env;
    ASSERT_TRUE(rig.Connect());
    rig.Commands.reset();
    env.Manager = &rig.Manager();
    env.Control = rig.Control.get();
    env.StatusLog = &rig.Session->StatusLog();
    env.Prompt = &rig.Prompt;
    env.Files = &rig.World.Files();
    env.Messages = &rig.Messages;
    env.ReadChain = &rig.Session->Chains()->Read();
    env.Panel = [&] { return rig.Configured.get(); };
    env.ActualPanel = [&] { return rig.Actual.get(); };
    env.MaySave = [] { return true; };
    env.ReportPanelDifference = [&] {
        TReportRequest r;
        r.Form = TReportForm::rfKAVDiff;
        r.FileName = QStringLiteral("P");
        r.ProjectName = QStringLiteral("Site");
        pages = registry.PrepareReport(r);
        ++shown;
    };
    rig.Commands = std::make_unique<TReadWriteCommands>(env);
    rig.Commands->ReadForDifference();
    ASSERT_TRUE(WaitFor([&] { return shown > 0; }, kGuardMs)) << rig.Trace().toStdString();

    const QString dump = pages.Dump();
    // Everything else was read back as configured: the one row is the only one.
    EXPECT_EQ(dump.count("QRBandDifference:"), 1) << dump.toStdString();
    EXPECT_TRUE(dump.contains("QRBandDifference: Message Line 1 | Loop 1 Device 001 | Changed in project"))
        << dump.toStdString();
    EXPECT_TRUE(dump.contains("Panel Difference Report"));
    const QByteArray pdf = ReportToPdf(pages);
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    if (const QString out = qEnvironmentVariable("QELT_DIFF_PDF"); !out.isEmpty()) {
        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(pdf);
        QFile d(out + ".txt");
        ASSERT_TRUE(d.open(QIODevice::WriteOnly));
        d.write(dump.toUtf8());
    }
}

} // namespace
