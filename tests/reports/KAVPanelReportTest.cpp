// The addressable configuration report over panels made by the panel classes.
#include "KAVReportFixtures.h"
#include "reports/ReportExport.h"

using namespace reporttest;

TEST_F(KAVReportTest, Smoke)
{
    auto panel = NewPanel();
    ASSERT_TRUE(panel);
    QString error;
    ASSERT_TRUE(fWorld->AddDevices(*panel, 4, 20, 10, error));
    Set(*panel, Detector(1, 3) + "/@Zone", "4");
    Set(*panel, Detector(1, 3) + "/@SecZone", "16");
    Set(*panel, Detector(1, 3) + "/@CorrelationIN1", "8");
    Set(*panel, Module(1, 201) + "/@CorrelationOUT", "8");
    const TReportPages pages = Prepare(*panel);
    ASSERT_TRUE(SaveReportPages(pages, "/tmp/kavr/r.pdf", TReportFileFormat::rffPDF, error));
    for (const QString &b : PrintedBands(pages))
        printf("%s\n", qPrintable(b.left(200)));
}
