// The report windows under the offscreen platform: the please-wait box and its one reference, the
// preview driven by its buttons with scripted dialogs, and a report shown end to end through the host.
#include "ReportFixture.h"
#include "SystemReportFixtures.h"
#include "TwoLevelReport.h"
#include "reports/ReportPreviewModel.h"
#include "reports/forms/ReportPreviewForm.h"
#include "reports/forms/ReportWindows.h"
#include "reports/forms/WaitingForm.h"
#include "support/FormDriver.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedPrompt.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPrintPreviewWidget>
#include <QScrollBar>
#include <QPrinter>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using namespace reporttest;
using qelttest::TFormDriver;

TEST(WaitingBoxTest, ShowsItsRedBoldCentredTitleOnTopWithoutMinimiseOrMaximise)
{
    TReportWindowsUi windows;
    windows.CloseWaitingBox(); // with no box: nothing
    EXPECT_FALSE(windows.WaitingBoxExists());

    windows.ShowWaitingBox(QStringLiteral("Preparing Report . . ."));
    ASSERT_TRUE(windows.FormWaiting);
    TFormWaiting &box = *windows.FormWaiting;
    TFormDriver form(box);
    EXPECT_TRUE(box.isVisible());
    EXPECT_FALSE(box.isModal());
    EXPECT_EQ(form.Text("lblTitle"), QStringLiteral("Preparing Report . . ."));
    const QLabel &title = form.Find<QLabel>("lblTitle");
    EXPECT_TRUE(title.font().bold());
    EXPECT_EQ(title.palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(title.alignment(), Qt::AlignCenter);
    EXPECT_EQ(title.geometry(), box.rect()) << "the label fills the window";
    const Qt::WindowFlags flags = box.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(box.minimumSize(), box.maximumSize()) << "a single border: fixed size";
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        EXPECT_LE((box.frameGeometry().center() - screen->availableGeometry().center()).manhattanLength(), 16);
    }

    // One box at a time: showing again re-titles it.
    windows.ShowWaitingBox(QStringLiteral("Loading panel data. . ."));
    EXPECT_EQ(windows.FormWaiting, &box);
    EXPECT_EQ(box.Title(), QStringLiteral("Loading panel data. . ."));
    windows.CloseWaitingBox();
    EXPECT_FALSE(windows.FormWaiting);
    windows.CloseWaitingBox();
}

TEST(WaitingBoxTest, ClosedByTheUserItFreesItselfAndEmptiesTheReference)
{
    TReportWindowsUi windows;
    windows.ShowWaitingBox(QStringLiteral("Preparing Report . . ."));
    QPointer<TFormWaiting> box = windows.FormWaiting;
    ASSERT_TRUE(box);
    box->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(box.isNull());
    EXPECT_FALSE(windows.WaitingBoxExists());
}

namespace {

class ReportPreviewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        fPages = fReport.Layout();
        ASSERT_EQ(fPages.PageCount(), 3);
    }
    QTemporaryDir fDir;
    TTwoLevel fReport{ManyItems(120)};
    TReportPages fPages;
    TScriptedDialogRunner fDialogs;
    TScriptedPrompt fPrompt;
};

} // namespace

TEST_F(ReportPreviewTest, OpensMaximisedAtPageWidthAndPagesByItsButtons)
{
    bool ran = false;
    fDialogs.On("FormReportPreview", [&](QDialog &d) {
        ran = true;
        TFormDriver form(d);
        EXPECT_TRUE(d.windowState() & Qt::WindowMaximized);
        EXPECT_FALSE(d.windowFlags() & Qt::WindowMinimizeButtonHint);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Two Levels"));
        auto &preview = form.Find<QPrintPreviewWidget>("pvPreview");
        EXPECT_EQ(preview.zoomMode(), QPrintPreviewWidget::FitToWidth);
        EXPECT_EQ(preview.pageCount(), 3);
        EXPECT_EQ(form.Text("lblPage"), QStringLiteral("Page 1 of 3"));
        EXPECT_FALSE(form.Enabled("btnPriorPage"));
        form.Click("btnNextPage");
        EXPECT_EQ(form.Text("lblPage"), QStringLiteral("Page 2 of 3"));
        EXPECT_EQ(preview.currentPage(), 2);
        form.Click("btnLastPage");
        EXPECT_EQ(form.Text("lblPage"), QStringLiteral("Page 3 of 3"));
        EXPECT_FALSE(form.Enabled("btnNextPage"));
        form.Click("btnFirstPage");
        EXPECT_EQ(preview.currentPage(), 1);
        form.Click("btnWholePage");
        EXPECT_EQ(preview.zoomMode(), QPrintPreviewWidget::FitInView);
        const double before = preview.zoomFactor();
        form.Click("btnZoomIn");
        EXPECT_EQ(preview.zoomMode(), QPrintPreviewWidget::CustomZoom);
        EXPECT_GT(preview.zoomFactor(), before);
        form.Click("btnPageWidth");
        EXPECT_EQ(preview.zoomMode(), QPrintPreviewWidget::FitToWidth);
        form.Click("btnClose");
    });
    TReportWindowsUi windows;
    windows.Preview(fPages);
    EXPECT_TRUE(ran);
}

// A portrait page is taller than the view at page width: the preview opens on its top (the title and
// the first lines in view), keeps it there as the window is resized, shows the next page from its top,
// and leaves the view where the user scrolled it. It opened on the page's middle.
TEST_F(ReportPreviewTest, OpensOnTheTopOfItsPage)
{
    ASSERT_EQ(fPages.Orientation, TReportOrientation::roPortrait);
    bool ran = false;
    fDialogs.On("FormReportPreview", [&](QDialog &d) {
        ran = true;
        auto &preview = TFormDriver(d).Find<QPrintPreviewWidget>("pvPreview");
        auto *view = preview.findChild<QGraphicsView *>();
        ASSERT_NE(view, nullptr);
        // Where the top of page aPage lies in the view, in pixels from the view's top.
        const auto pageTop = [view](int aPage) {
            QList<QGraphicsItem *> pages = view->scene()->items();
            std::sort(pages.begin(), pages.end(),
                      [](const QGraphicsItem *a, const QGraphicsItem *b) { return a->pos().y() < b->pos().y(); });
            return view->mapFromScene(pages.at(aPage - 1)->pos()).y();
        };
        d.setWindowState(Qt::WindowNoState);
        d.resize(900, 700);
        QCoreApplication::processEvents();
        ASSERT_EQ(preview.pageCount(), 3);
        ASSERT_GT(view->verticalScrollBar()->maximum(), 0);
        EXPECT_GE(pageTop(1), 0) << "the page's top is above the view";
        EXPECT_LE(pageTop(1), 20);
        d.resize(1400, 1000);
        QCoreApplication::processEvents();
        EXPECT_GE(pageTop(1), 0) << "resized, the page's top went above the view";
        EXPECT_LE(pageTop(1), 20);
        TFormDriver(d).Click("btnNextPage");
        QCoreApplication::processEvents();
        EXPECT_GE(pageTop(2), 0);
        EXPECT_LE(pageTop(2), 20);
        // The user's scroll stays.
        QTest::keyClick(view, Qt::Key_PageDown);
        ASSERT_LT(pageTop(2), 0);
        d.resize(1300, 1000);
        QCoreApplication::processEvents();
        EXPECT_LT(pageTop(2), 0) << "the view went back to the page's top";
        d.reject();
    });
    TReportWindowsUi windows;
    windows.Preview(fPages);
    EXPECT_TRUE(ran);
}

TEST_F(ReportPreviewTest, SavesInTheFormatChosenItsOwnFirst)
{
    if (!HaveTool("pdfinfo"))
        GTEST_SKIP() << "poppler-utils (pdfinfo) is not installed";
    const QString target = fDir.filePath(QStringLiteral("saved"));
    fDialogs.On("FormReportPreview", [&](QDialog &d) {
        fDialogs.On("dlgSave", [&](QDialog &s) {
            auto &files = static_cast<QFileDialog &>(s);
            EXPECT_EQ(files.nameFilters(),
                      QStringList({"Report Files (*.QRP)", "Adobe PDF Files (*.pdf)", "Rich Text Format (*.rtf)",
                                   "Microsoft Excel Workbook (*.xlsx)"}));
            EXPECT_EQ(files.selectedNameFilter(), files.nameFilters().front());
            files.selectNameFilter(files.nameFilters().at(1));
            files.selectFile(target);
            static_cast<QDialog &>(files).accept();
        });
        TFormDriver(d).Click("btnSave");
        TFormDriver(d).Click("btnClose");
    });
    TReportWindowsUi windows;
    windows.Preview(fPages);
    EXPECT_EQ(PdfPageCount(target + ".pdf"), 3) << "the extension of the format chosen is added";
    EXPECT_TRUE(fPrompt.Errors.isEmpty());
}

TEST_F(ReportPreviewTest, AFailedSaveIsToldAndPrintingAsksForAPrinterFirst)
{
    TReportPreviewModel model(fPages);
    ASSERT_TRUE(QDir(fDir.path()).mkdir(QStringLiteral("folder.pdf")));
    EXPECT_FALSE(model.Save(fDir.filePath(QStringLiteral("folder.pdf")), 1))
        << "a folder cannot be replaced by the file";
    EXPECT_FALSE(model.Error().isEmpty());
    EXPECT_TRUE(model.SavedFileName().isEmpty());

    // Through the window: the same failure reaches the user.
    fDialogs.On("FormReportPreview", [&](QDialog &d) {
        fDialogs.On("dlgSave", [&](QDialog &s) {
            auto &files = static_cast<QFileDialog &>(s);
            files.selectNameFilter(files.nameFilters().at(1));
            files.selectFile(fDir.filePath(QStringLiteral("folder")));
            s.accept();
        });
        TFormDriver(d).Click("btnSave");
        fDialogs.On("dlgPrint", [](QDialog &p) { p.reject(); });
        TFormDriver(d).Click("btnPrint");
        d.accept();
    });
    TReportWindowsUi windows;
    windows.Preview(fPages);
    EXPECT_EQ(fDialogs.Ran, QStringList({"FormReportPreview", "dlgSave", "dlgPrint"}));
    ASSERT_EQ(fPrompt.Errors.size(), 1);
    EXPECT_EQ(fPrompt.Errors.front(), model.Error());
}

// The print dialog's choice prints every page (here to a file, typed into the dialog as a user does);
// a printer that cannot start is told to the user.
TEST_F(ReportPreviewTest, PrintingFromTheDialogPrintsEveryPageOrSaysItCouldNot)
{
    if (!HaveTool("pdfinfo"))
        GTEST_SKIP() << "poppler-utils (pdfinfo) is not installed";
    const QString printed = fDir.filePath(QStringLiteral("printed.pdf"));
    fDialogs.On("FormReportPreview", [&](QDialog &d) {
        fDialogs.On("dlgPrint", [&](QDialog &p) {
            // Never a real printer of the machine: the dialog's own "print to file" destination.
            auto *destination = p.findChild<QComboBox *>(QStringLiteral("printers"));
            auto *file = p.findChild<QLineEdit *>(QStringLiteral("filename"));
            const int toFile = destination ? destination->findText(QStringLiteral("Print to File (PDF)")) : -1;
            if (toFile < 0 || !file) {
                ADD_FAILURE() << "the print dialog has no print-to-file destination";
                return;
            }
            destination->setCurrentIndex(toFile);
            file->setText(printed);
            p.accept();
        });
        TFormDriver(d).Click("btnPrint");
        // A printer that refuses the job: the dialog's choice stands as made, the printer fails.
        fDialogs.On("dlgPrint", [&](QDialog &p) {
            QPrinter &printer = *static_cast<QPrintDialog &>(p).printer();
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(fDir.filePath(QStringLiteral("no-such-folder/printed.pdf")));
            p.done(QDialog::Accepted);
        });
        TFormDriver(d).Click("btnPrint");
        TFormDriver(d).Click("btnClose");
    });
    TReportWindowsUi windows;
    windows.Preview(fPages);
    EXPECT_EQ(PdfPageCount(printed), 3);
    EXPECT_EQ(fPrompt.Errors, QStringList({QStringLiteral("The report could not be printed.")}));
}

// By keys: Escape closes the preview, as its Close button does.
TEST_F(ReportPreviewTest, EscapeClosesThePreview)
{
    int result = -1;
    fDialogs.On("FormReportPreview", [&](QDialog &d) {
        d.setResult(QDialog::Accepted);
        QTest::keyClick(&d, Qt::Key_Escape);
        result = d.result();
        EXPECT_FALSE(d.isVisible());
    });
    TReportWindowsUi windows;
    windows.Preview(fPages);
    EXPECT_EQ(result, QDialog::Rejected);
}

// A system report through the program's windows: the box is gone once the report has started, before
// the preview opens, and nothing is left behind.
TEST_F(ReportTest, AReportShownThroughTheProgramsWindows)
{
    qelttest::WriteWholeFile(Path("Activity.XML"), ActivityLog(5));
    TReportWindowsUi windows;
    TReportRegistry registry(windows, TReportContext{fFiles, nullptr, [] { return FixedNow(); }});
    RegisterReportForms(registry);
    TScriptedDialogRunner dialogs;
    bool previewed = false;
    dialogs.On("FormReportPreview", [&](QDialog &d) {
        previewed = true;
        EXPECT_FALSE(windows.WaitingBoxExists());
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Activity Report"));
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the hourglass is gone before the preview";
        d.accept();
    });
    TReportRequest request;
    request.Form = TReportForm::rfActivity;
    request.FileName = Path("Activity.XML");
    request.WaitBox = true;
    request.Hourglass = true;
    registry.ShowReport(request);
    EXPECT_TRUE(previewed);
    EXPECT_FALSE(windows.WaitingBoxExists());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

namespace {

// An open preview is found and brought forward (the main window asks on every activation); with
// none open, or only a hidden one, nothing is.
TEST_F(ReportPreviewTest, AnOpenPreviewIsBroughtToTheFront)
{
    EXPECT_FALSE(BringReportPreviewToFront());
    TReportPreviewModel model(fPages);
    TFormReportPreview preview(model);
    EXPECT_FALSE(BringReportPreviewToFront()) << "a preview not shown";
    preview.show();
    EXPECT_TRUE(BringReportPreviewToFront());
    preview.hide();
    EXPECT_FALSE(BringReportPreviewToFront());
}

} // namespace
