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
#include "support/WithoutModule.h"

#include <QLabel>
#include <gtest/gtest.h>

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
        EXPECT_TRUE(
            form.Find<QLabel>("pvPreview")
                .text()
                .startsWith(QStringLiteral("Print preview unavailable: the module libqelt_extras.so is missing")))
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
    EXPECT_TRUE(prompt.Errors.front().startsWith(
        QStringLiteral("Printing unavailable: the module libqelt_extras.so is missing")))
        << prompt.Errors.front().toStdString();
}

TEST(PreviewWithoutModule, RunFromAFolderWithoutTheModule)
{
    EXPECT_TRUE(qelttest::RunCaseWithoutWindowExtras("PreviewWithoutModule.SaysWhyAndRefusesToPrint"));
}
