// The module of charts, print preview, printing, speech and sound: found from a program one folder
// below the build folder (as the tests run), refused with a clear reason when it is missing, not a
// library, a library without the entry or of another version — never a crash.
#include "foundation/forms/WindowExtras.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A folder holding aContent under the module's file name.
void PlaceModule(const QTemporaryDir &aDir, const QByteArray &aContent)
{
    QFile file(QDir(aDir.path()).absoluteFilePath(QString::fromLatin1(kWindowExtrasFile)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(aContent), aContent.size());
}

QByteArray ReadFile(const QString &aPath)
{
    QFile file(aPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(WindowExtras, TheProgramsModuleIsFoundFromTheTestsFolder)
{
    IWindowExtras *extras = WindowExtras();
    ASSERT_NE(extras, nullptr) << WindowExtrasError().toStdString();
    EXPECT_TRUE(WindowExtrasError().isEmpty());
    EXPECT_EQ(WindowExtras(), extras); // loaded once

    // A chart keeps the points it is given; on a date axis x is milliseconds since the epoch.
    TDateChartSpec spec;
    spec.Title = QStringLiteral("Quality Analysis");
    spec.YMaximum = 100;
    spec.YTicks = 5;
    std::unique_ptr<IExtraLineChart> chart(extras->NewDateChart(spec));
    const double day = double(QDateTime(QDate(2026, 3, 1), QTime(12, 0)).toMSecsSinceEpoch());
    const QList<QPointF> points{{day, 10}, {day + 86'400'000, 40}};
    chart->SetPoints(points);
    chart->SetXRange(points.front().x(), points.back().x());
    chart->SetXLabels(0, {{QStringLiteral("ignored"), 1}}); // a date chart has no labels of its own
    EXPECT_EQ(chart->Points(), points);
    EXPECT_FALSE(chart->View()->isVisible()); // hidden until the window shows it

    // Printing paints on the printer the dialog chose, on the document's paper; a cancelled dialog prints nothing.
    TPrintPaper paper{QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Landscape, QMarginsF()),
                      QStringLiteral("Report")};
    int painted = 0;
    const TPaintPages paint = [&painted](QPagedPaintDevice &aPrinter) {
        ++painted;
        EXPECT_EQ(aPrinter.pageLayout().orientation(), QPageLayout::Landscape);
        QPainter painter(&aPrinter);
        return painter.isActive();
    };
    EXPECT_EQ(extras->Print(
                  paper, paint, [](QDialog &) { return 0; }, nullptr),
              TPrintResult::prCancelled);
    EXPECT_EQ(painted, 0);
}

TEST(WindowExtras, AModuleThatCannotBeUsedIsRefusedWithItsReason)
{
    QTemporaryDir empty, junk, stranger;
    ASSERT_TRUE(empty.isValid() && junk.isValid() && stranger.isValid());
    PlaceModule(junk, QByteArray("not a library\n").repeated(100));
    // A real shared library, not the module: the entry is missing.
    PlaceModule(stranger, ReadFile(QStringLiteral("/lib/x86_64-linux-gnu/libz.so.1")));

    QString error;
    EXPECT_EQ(LoadWindowExtras({empty.path()}, error), nullptr);
    EXPECT_TRUE(error.contains(QStringLiteral("libqelt_extras.so is missing"))) << error.toStdString();
    EXPECT_TRUE(error.contains(empty.path())) << error.toStdString();

    error.clear();
    EXPECT_EQ(LoadWindowExtras({empty.path(), junk.path()}, error), nullptr); // the first folder that holds one
    EXPECT_TRUE(error.contains(QStringLiteral("cannot be loaded"))) << error.toStdString();
    EXPECT_TRUE(error.contains(junk.path())) << error.toStdString();

    if (QFileInfo(QDir(stranger.path()).absoluteFilePath(QString::fromLatin1(kWindowExtrasFile))).size() > 0) {
        error.clear();
        EXPECT_EQ(LoadWindowExtras({stranger.path()}, error), nullptr);
        EXPECT_TRUE(error.contains(QStringLiteral("cannot be loaded"))) << error.toStdString();
    }
}

TEST(WindowExtras, AModuleOfAnotherVersionRefusesToServe)
{
    QString folder;
    for (const QString &candidate : WindowExtrasFolders())
        if (QFileInfo::exists(QDir(candidate).absoluteFilePath(QString::fromLatin1(kWindowExtrasFile)))) {
            folder = candidate;
            break;
        }
    ASSERT_FALSE(folder.isEmpty());
    QLibrary module(QDir(folder).absoluteFilePath(QString::fromLatin1(kWindowExtrasFile)));
    const auto entry = reinterpret_cast<IWindowExtras *(*)(int)>(module.resolve(kWindowExtrasEntry));
    ASSERT_NE(entry, nullptr) << module.errorString().toStdString();
    EXPECT_EQ(entry(IWindowExtras::kVersion + 1), nullptr);
    EXPECT_NE(entry(IWindowExtras::kVersion), nullptr);
}
