// The report preview where the module of charts, print preview and printing cannot be loaded: the
// window still opens, says why where the pages would be, pages and zooms without them, and printing
// says it is unavailable instead of asking for a printer. This test program is run again from a
// folder that holds no module, as a copy of the program installed without it would run.
#include "TwoLevelReport.h"
#include "foundation/forms/WindowExtras.h"
#include "reports/forms/ReportWindows.h"
#include "support/FormDriver.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedPrompt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

using namespace reporttest;
using qelttest::TFormDriver;

TEST(PreviewWithoutModule, SaysWhyAndRefusesToPrint)
{
    if (WindowExtras())
        GTEST_SKIP() << "the module is in reach: RunFromAFolderWithoutTheModule runs this case without it";
    TTwoLevel report{ManyItems(120)};
    const TReportPages pages = report.Layout();
    TScriptedDialogRunner dialogs;
    TScriptedPrompt prompt;
    dialogs.On("FormReportPreview", [&](QDialog &d) {
        TFormDriver form(d);
        EXPECT_TRUE(form.Find<QLabel>("pvPreview").text().startsWith(
            QStringLiteral("Print preview unavailable: the module libqelt_extras.so is missing")))
            << form.Find<QLabel>("pvPreview").text().toStdString();
        EXPECT_EQ(form.Text("lblPage"), QStringLiteral("Page 1 of 3"));
        form.Click("btnNextPage");
        EXPECT_EQ(form.Text("lblPage"), QStringLiteral("Page 2 of 3"));
        form.Click("btnZoomIn");
        form.Click("btnPrint");
        d.accept();
    });
    TReportWindowsUi windows;
    windows.Preview(pages);
    EXPECT_EQ(dialogs.Ran, QStringList({"FormReportPreview"})) << "no print dialog without the module";
    ASSERT_EQ(prompt.Errors.size(), 1);
    EXPECT_TRUE(prompt.Errors.front().startsWith(QStringLiteral("Printing unavailable: the module libqelt_extras.so is missing")))
        << prompt.Errors.front().toStdString();
}

TEST(PreviewWithoutModule, RunFromAFolderWithoutTheModule)
{
    // Below this program's folder, so that the same file system holds a link to the program; neither
    // the folder nor the one above it, nor their lib/qelt, holds the module.
    QTemporaryDir dir(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("no-module-XXXXXX")));
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("bin")));
    const QString program = QCoreApplication::applicationFilePath();
    const QString copy = QDir(dir.filePath(QStringLiteral("bin"))).filePath(QFileInfo(program).fileName());
    if (::link(QFile::encodeName(program).constData(), QFile::encodeName(copy).constData()) != 0)
        ASSERT_TRUE(QFile::copy(program, copy));

    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(copy, {QStringLiteral("--gtest_filter=PreviewWithoutModule.SaysWhyAndRefusesToPrint")});
    ASSERT_TRUE(child.waitForFinished(120'000));
    const QByteArray out = child.readAll();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << out.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test.")) << out.toStdString();
    EXPECT_FALSE(out.contains("[  SKIPPED ]")) << out.toStdString();
}
