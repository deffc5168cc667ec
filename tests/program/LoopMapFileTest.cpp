// The loop map and the actual map's file (".AMP"), against the full WXLC over TCP/IP: the map opens
// on the last complete mapping its file holds, also at the next start of the program (the actual map
// opened without its devices: "Actual: 0"); a mapping read cut by the line or by Cancel leaves the map
// showing that mapping again, each cell as the complete read's end showed it (a label saved empty came
// back as "Loop 1 Device 002": every matched cell turned Warning), with a line that says the read did
// not complete (the map showed no device: the actual map went back to its file without its devices),
// which the map says again whenever it opens, also when it was closed before the read failed (it said
// nothing), until the next mapping read; and a mapping read that completes after its map was closed is
// written at its end, told "Mapping upload successful" (it stayed in memory until the map's next close).
#include "LineGoneBench.h"

#include "diagnostics/MappingColours.h"
#include "foundation/forms/Clrgrid.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

#include <ostream>

namespace qeltprogram {
namespace {

// The full panel's loop: three detectors and three modules.
constexpr int kMapInstalled = 6;
// The request a mapping read's session waits under, counted from its first: the connection's
// requests, the status, the panel block, the loop's device list and two installed devices.
constexpr int kMapThirdDevice = 11;

const QString kMapNotCompleted =
    QStringLiteral("The mapping read did not complete: the map shows the last complete mapping.");

// The texts of the map window's labels (its counts, its line about the last read).
QStringList MapLabels(QDialog &aMap)
{
    QStringList texts;
    for (const QLabel *label : aMap.findChildren<QLabel *>())
        if (label->isVisibleTo(&aMap))
            texts << label->text();
    return texts;
}

QString MapActualCount(QDialog &aMap)
{
    const QStringList counts = MapLabels(aMap).filter(QRegularExpression(QStringLiteral("^Actual: ")));
    return counts.value(0);
}

// Each device cell of the map as the grid draws it: its text (address, model, serial) and its colour.
QStringList MapCellColours(QDialog &aMap)
{
    QStringList cells;
    auto *grid = aMap.findChild<TNRVColorStringGrid *>();
    if (!grid || !grid->OnGetBitmap) {
        ADD_FAILURE() << "no map grid";
        return cells;
    }
    for (int r = 1; r < grid->RowCount(); ++r)
        for (int c = 1; c < grid->ColCount(); ++c) {
            QPixmap picture;
            TNRVAlign align = bTopCenter;
            bool drawn = false;
            QColor colour;
            grid->OnGetBitmap(grid, r, c, {}, picture, align, drawn, colour);
            if (drawn)
                cells << QStringLiteral("%1 %2").arg(grid->Cells(c, r).simplified(), colour.name());
        }
    return cells;
}

// aCells all Matched (white).
QStringList MatchedCells(const QStringList &aCells)
{
    QStringList matched;
    for (const QString &cell : aCells)
        matched << cell.section(' ', 0, -2) + ' ' + MapColour(mcMatched).name();
    return matched;
}

// The map matches by address (the simulated panel's devices report no serial number).
void ByAddress(QDialog &aMap)
{
    for (QRadioButton *radio : aMap.findChildren<QRadioButton *>())
        if (radio->text() == QStringLiteral("Address")) {
            radio->click();
            return;
        }
    FAIL() << "no Address matching";
}

// The Cancel of the communication-status window, as a user clicks it.
void MapReadCancelled()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("CommStatusForm") && w->isVisible())
            if (auto *button = w->findChild<QPushButton *>(QStringLiteral("btnMulti"))) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
    ADD_FAILURE() << "no communication-status window to cancel in";
}

class LoopMapFileTest : public LineGoneBench
{
protected:
    // The map opened from the panel's "Map" node; aStep runs in it, then it closes.
    void InTheMap(const std::function<void(QDialog &)> &aStep)
    {
        bool ran = false;
        On("FormMap", [&](QDialog &d) {
            ran = true;
            aStep(d);
            d.reject();
        });
        ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", fName, "Devices", "Map"}));
        ASSERT_TRUE(WaitUntil([&] { return ran && !ShownWindows().contains("FormMap"); }, kGuardMs));
    }
    // Retrieve Data in the open map (connecting), until the read has ended and settled.
    void CompleteRead(QDialog &aMap)
    {
        Answer(QMessageBox::Yes); // connect
        qelttest::TFormDriver(aMap).Click("btnRetrieveData");
        ASSERT_TRUE(
            WaitUntil([&] { return Log().Texts().contains("Mapping upload successful") && Ended(); }, kGuardMs))
            << LogText().toStdString();
        ASSERT_TRUE(Settle());
    }
    // Retrieve Data in the open map (connecting), until the read waits for its third device's reply,
    // which never comes.
    void ReadWaitingAtItsThirdDevice(QDialog &aMap)
    {
        const int cutAt = fServer->Panel().RequestCount() + kMapThirdDevice;
        fServer->Panel().AddFault({sim::TFaultKind::Silence, 0, cutAt});
        Answer(QMessageBox::Yes); // connect
        qelttest::TFormDriver(aMap).Click("btnRetrieveData");
        ASSERT_TRUE(WaitUntil([&] { return fServer->Panel().RequestCount() >= cutAt; }, kGuardMs))
            << LogText().toStdString();
    }
    // After a complete read: every installed device accepted into the configuration (Accept All), the
    // map matched by address, and a second read completed, which shows each device as Matched.
    void MatchedByAddress(QDialog &aMap)
    {
        Answer(QMessageBox::Yes); // "Accepting All may result in ..."
        qelttest::TFormDriver(aMap).Click("btnAcceptAll");
        ASSERT_NO_FATAL_FAILURE(ByAddress(aMap));
        ASSERT_NO_FATAL_FAILURE(CompleteRead(aMap));
    }
    QString MapFileName() const { return Data(QStringLiteral("Projects/Alpha/01_00_00/") + fName + ".AMP"); }
    // The installed devices the actual map's file holds.
    int DevicesInFile() const
    {
        const QString text = QString::fromUtf8(qelttest::ReadWholeFile(MapFileName()));
        return int(text.count(QRegularExpression(QStringLiteral("<(Detector|Module)[ />]"))));
    }
};

TEST_F(LoopMapFileTest, OpensOnTheMappingItsFileHoldsAlsoAfterARestart)
{
    ASSERT_NO_FATAL_FAILURE(PanelBehind(TLine::Tcp, 0));
    ASSERT_NO_FATAL_FAILURE(InTheMap([&](QDialog &d) {
        ASSERT_NO_FATAL_FAILURE(CompleteRead(d));
        EXPECT_EQ(MapActualCount(d), QStringLiteral("Actual: %1").arg(kMapInstalled));
    }));
    ASSERT_EQ(DevicesInFile(), kMapInstalled);
    // Opened again in this run, and after the next start.
    ASSERT_NO_FATAL_FAILURE(InTheMap(
        [&](QDialog &d) { EXPECT_EQ(MapActualCount(d), QStringLiteral("Actual: %1").arg(kMapInstalled)); }));
    ASSERT_NO_FATAL_FAILURE(Exit());
    ASSERT_NO_FATAL_FAILURE(StartAs());
    ASSERT_NO_FATAL_FAILURE(OpenProject("Alpha"));
    ASSERT_NO_FATAL_FAILURE(InTheMap([&](QDialog &d) {
        EXPECT_EQ(MapActualCount(d), QStringLiteral("Actual: %1").arg(kMapInstalled))
            << "the map does not show its file";
        EXPECT_FALSE(MapLabels(d).contains(kMapNotCompleted));
    }));
    ASSERT_NO_FATAL_FAILURE(Exit());
    EXPECT_EQ(DevicesInFile(), kMapInstalled);
}

// A mapping read cut after a complete one, by the line (the panel's program ended) or by Cancel
// (Yes to the question): the map shows the complete one again, each cell as it was, with the line,
// also once opened again, and its file keeps it.
enum class TMapCut { Line, Cancel };

struct TMapCutRow
{
    const char *Name;
    TMapCut Cut;
};

void PrintTo(const TMapCutRow &aRow, std::ostream *aOut)
{
    *aOut << aRow.Name;
}

class CutMappingReadTest : public LoopMapFileTest, public ::testing::WithParamInterface<TMapCutRow>
{};

TEST_P(CutMappingReadTest, ShowsTheLastCompleteMappingAndSaysSo)
{
    const TMapCutRow row = GetParam();
    ASSERT_NO_FATAL_FAILURE(PanelBehind(TLine::Tcp, 0));
    const QString project = Data(QStringLiteral("Projects/Alpha"));
    TFolderState before;
    QStringList complete; // the cells as the complete read's end showed them
    ASSERT_NO_FATAL_FAILURE(InTheMap([&](QDialog &d) {
        ASSERT_NO_FATAL_FAILURE(CompleteRead(d));
        ASSERT_NO_FATAL_FAILURE(MatchedByAddress(d));
        complete = MapCellColours(d);
        ASSERT_EQ(complete.size(), kMapInstalled);
        ASSERT_EQ(complete, MatchedCells(complete)) << complete.join('|').toStdString();
        before = AgedFolder(project);
        // The next read waits under its third device, then is cut.
        ASSERT_NO_FATAL_FAILURE(ReadWaitingAtItsThirdDevice(d));
        EXPECT_FALSE(MapLabels(d).contains(kMapNotCompleted)) << "the line shows while the read runs";
        if (row.Cut == TMapCut::Line) {
            LineGoes(TLine::Tcp);
        } else {
            Answer(QMessageBox::Yes); // "Are you sure that you want to disconnect?"
            MapReadCancelled();
        }
        ASSERT_TRUE(WaitUntil([&] { return Ended(); }, kGuardMs)) << LogText().toStdString();
        ASSERT_TRUE(Settle());
        const QStringList lines = Log().Texts();
        EXPECT_EQ(lines.value(lines.size() - 1), row.Cut == TMapCut::Line
                                                     ? QStringLiteral("Mapping read failed.")
                                                     : QStringLiteral("Mapping read stopped."))
            << LogText().toStdString();
        EXPECT_EQ(MapActualCount(d), QStringLiteral("Actual: %1").arg(kMapInstalled))
            << "the map does not show the last complete mapping";
        EXPECT_TRUE(MapLabels(d).contains(kMapNotCompleted)) << MapLabels(d).join('|').toStdString();
        EXPECT_EQ(MapCellColours(d), complete) << "a cell of the last complete mapping shows another state";
    }));
    EXPECT_EQ(ChangedFiles(MapFile(before), MapFile(FolderState(project))), QStringList());
    ASSERT_NO_FATAL_FAILURE(InTheMap([&](QDialog &d) {
        EXPECT_EQ(MapActualCount(d), QStringLiteral("Actual: %1").arg(kMapInstalled));
        ASSERT_NO_FATAL_FAILURE(ByAddress(d));
        EXPECT_EQ(MapCellColours(d), complete) << "the map opened again shows another state";
        EXPECT_TRUE(MapLabels(d).contains(kMapNotCompleted)) << "the map opened again forgot the cut read";
    }));
    ASSERT_NO_FATAL_FAILURE(Exit());
    EXPECT_EQ(ChangedFiles(MapFile(before), MapFile(FolderState(project))), QStringList());
    EXPECT_EQ(DevicesInFile(), kMapInstalled);
    // The next start shows the file, and nothing of the cut read.
    ASSERT_NO_FATAL_FAILURE(StartAs());
    ASSERT_NO_FATAL_FAILURE(OpenProject("Alpha"));
    ASSERT_NO_FATAL_FAILURE(InTheMap([&](QDialog &d) {
        EXPECT_EQ(MapActualCount(d), QStringLiteral("Actual: %1").arg(kMapInstalled));
        EXPECT_FALSE(MapLabels(d).contains(kMapNotCompleted));
    }));
    ASSERT_NO_FATAL_FAILURE(Exit());
}

INSTANTIATE_TEST_SUITE_P(Cuts, CutMappingReadTest,
                         ::testing::Values(TMapCutRow{"ByTheLine", TMapCut::Line},
                                           TMapCutRow{"ByCancel", TMapCut::Cancel}),
                         [](const ::testing::TestParamInfo<TMapCutRow> &aInfo) {
                             return std::string(aInfo.param.Name);
                         });

// The map closed while its mapping read waits for a reply (under its third device, which the panel
// answers once the request is sent again): the read goes on to its end, which writes the file and
// says so, with no map open.
TEST_F(LoopMapFileTest, AReadCompletingAfterItsMapClosedIsWrittenAtItsEnd)
{
    ASSERT_NO_FATAL_FAILURE(PanelBehind(TLine::Tcp, kMapThirdDevice));
    ASSERT_EQ(DevicesInFile(), 0);
    const QString project = Data(QStringLiteral("Projects/Alpha"));
    TFolderState before;
    ASSERT_NO_FATAL_FAILURE(InTheMap([&](QDialog &d) {
        before = AgedFolder(project);
        Answer(QMessageBox::Yes); // connect
        qelttest::TFormDriver(d).Click("btnRetrieveData");
        ASSERT_TRUE(WaitUntil([&] { return fServer->Panel().RequestCount() >= kMapThirdDevice; }, kGuardMs))
            << LogText().toStdString();
        EXPECT_FALSE(Ended());
    }));
    ASSERT_FALSE(Log().Texts().contains("Mapping upload successful")) << "the read ended before the map closed";
    ASSERT_TRUE(WaitUntil([&] { return Ended(); }, kGuardMs)) << LogText().toStdString();
    ASSERT_TRUE(Settle());
    const QStringList lines = Log().Texts();
    EXPECT_TRUE(lines.contains("Mapping upload successful")) << LogText().toStdString();
    EXPECT_EQ(ChangedFiles(MapFile(before), MapFile(FolderState(project))),
              QStringList{"/01_00_00/" + fName + ".AMP (bytes)"})
        << "the read's end did not write the map's file";
    EXPECT_EQ(DevicesInFile(), kMapInstalled);
    // The map opened again shows what was written.
    ASSERT_NO_FATAL_FAILURE(InTheMap(
        [&](QDialog &d) { EXPECT_EQ(MapActualCount(d), QStringLiteral("Actual: %1").arg(kMapInstalled)); }));
    ASSERT_NO_FATAL_FAILURE(Exit());
    EXPECT_EQ(DevicesInFile(), kMapInstalled);
}

// The map closed while its mapping read waits under its third device, and then the line goes: the read
// fails with no map open and puts the actual map back. The map opened again shows the last complete
// mapping as it was, with the line.
TEST_F(LoopMapFileTest, AReadFailingAfterItsMapClosedIsToldWhenTheMapOpens)
{
    ASSERT_NO_FATAL_FAILURE(PanelBehind(TLine::Tcp, 0));
    QStringList complete;
    ASSERT_NO_FATAL_FAILURE(InTheMap([&](QDialog &d) {
        ASSERT_NO_FATAL_FAILURE(CompleteRead(d));
        ASSERT_NO_FATAL_FAILURE(MatchedByAddress(d));
        complete = MapCellColours(d);
        ASSERT_NO_FATAL_FAILURE(ReadWaitingAtItsThirdDevice(d));
        EXPECT_FALSE(Ended());
    }));
    LineGoes(TLine::Tcp);
    ASSERT_TRUE(WaitUntil([&] { return Ended(); }, kGuardMs)) << LogText().toStdString();
    ASSERT_TRUE(Settle());
    const QStringList lines = Log().Texts();
    ASSERT_EQ(lines.value(lines.size() - 1), QStringLiteral("Mapping read failed.")) << LogText().toStdString();
    ASSERT_NO_FATAL_FAILURE(InTheMap([&](QDialog &d) {
        EXPECT_TRUE(MapLabels(d).contains(kMapNotCompleted)) << MapLabels(d).join('|').toStdString();
        ASSERT_NO_FATAL_FAILURE(ByAddress(d));
        EXPECT_EQ(MapCellColours(d), complete) << "a cell of the last complete mapping shows another state";
    }));
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace
} // namespace qeltprogram
