// The panel object's block operations and its hidden test routine on a real new panel.
#include "KAVBlockRealPanel.h"

#include "panels/KAVBlockSaveAll.h"
#include "panels/KAVDialerBlock.h"
#include "panels/KAVInternalPoint.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>

TEST_F(KAVBlockPanelTest, PanelOperationsReportFailureAndChangeNothing)
{
    auto panel = NewKAV(QYXF);
    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    QString error;
    ASSERT_TRUE(panel->SaveToStream(stream, Copies, error)) << error.toStdString();
    ASSERT_TRUE(panel->SaveDACTConfigToStream(stream, Copies, error));
    ASSERT_TRUE(panel->SaveOHorQuorvelConfigToStream(stream, 8, Copies, error));
    ASSERT_TRUE(panel->SaveLoop0DeviceToStream(9, 200, 0, stream, true, Copies, error));
    EXPECT_EQ(stream.size(), 120 + 135 + 154) << "the record overwrites the start";

    panel->GetPropPanel()->SetDatabase_Version(QStringLiteral("v22"));
    panel->GetPropBanner()->SetLine_1(QStringLiteral("KEEP"));
    QBuffer received;
    received.setData(QByteArray(120, 'Z'));
    received.open(QIODevice::ReadOnly);
    EXPECT_FALSE(panel->LoadFromStream(received, Copies, error));
    EXPECT_EQ(error, QStringLiteral("'v22' is not a valid integer value"));
    EXPECT_EQ(panel->GetPropBanner()->GetLine_1(), QStringLiteral("KEEP"));
    EXPECT_FALSE(QFile::exists(Copies.FilePath(TBlockCopyFolder::Uploaded, "Panel.bin")));
    // The dialer blocks read the version leniently (as 0).
    received.seek(0);
    EXPECT_TRUE(panel->LoadOPConfigFromStream(received, Copies, error)) << error.toStdString();
}

TEST_F(KAVBlockPanelTest, TestRoutineEncodesEveryBlockOnce)
{
    const std::vector<TInternalPointEntry> points = TestRoutineInternalPoints();
    ASSERT_EQ(points.size(), 331u);
    EXPECT_EQ(points[105].Category, 10);
    EXPECT_EQ(points[105].Index, 0);
    EXPECT_EQ(points.back().Category, 14);
    EXPECT_EQ(points.back().Index, 2);
    EXPECT_EQ(points.back().Running, 330);

    auto panel = NewKAV(QYXF);
    panel->GetCorrelation(3)->InputCount = 9;
    int devices = 0;
    SaveAllDataToTestTranformProcedures(*panel, Copies, [&](TPropDevice &, QByteArray &) { ++devices; });
    EXPECT_EQ(devices, 0);
    EXPECT_EQ(panel->GetPropPanel()->GetDatabase_Version(), QStringLiteral("15"));
    EXPECT_EQ(panel->GetCorrelation(3)->InputCount, 0);
    const QDir down(Copies.FilePath(TBlockCopyFolder::Downloaded, QString()));
    EXPECT_EQ(QFileInfo(down.filePath("Panel.bin")).size(), 120);
    EXPECT_EQ(QFileInfo(down.filePath("DACT.bin")).size(), 135);
    EXPECT_EQ(QFileInfo(down.filePath("OP.bin")).size(), 108);
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(QFileInfo(down.filePath(QStringLiteral("OH%1.bin").arg(n))).size(), 92) << n;
    EXPECT_EQ(down.entryList({QStringLiteral("Device_*.bin")}, QDir::Files).size(), 331);
    EXPECT_EQ(QFileInfo(down.filePath(InternalPointFileName(14, 330, 2))).size(), 237);
    QFile first(down.filePath(InternalPointFileName(0, 0, 0)));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    EXPECT_EQ(quint8(first.readAll()[150]), 12) << "the first point carries the user-key byte";
}
