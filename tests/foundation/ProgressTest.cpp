// The progress routines, headless and with the progress window driven through the scripted dialog
// runner.
#include "foundation/Progress.h"
#include "foundation/ProgressModel.h"
#include "foundation/QeltError.h"
#include "foundation/forms/ProgressForm.h"
#include "support/FormDriver.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedPrompt.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <gtest/gtest.h>

using qelttest::TFormDriver;

TEST(Progress, WithoutTheWindowTheOperationRunsAtOnceAndAnErrorIsShown)
{
    // No sink means no window: the operation is called directly and the position routines have
    // nothing to act on.
    SetProgressSink(nullptr);
    TScriptedPrompt prompt;
    bool ran = false;
    ShowProgress(QStringLiteral("Initializing data please wait..."), false, [&] {
        SetProgressMax(3); // nothing on show: no effect
        SetProgressPosition(2);
        ran = true;
    });
    EXPECT_TRUE(ran);
    // The error ends at ShowProgress, which hands it to the prompt; the caller sees no exception.
    ShowProgress(QStringLiteral("x"), true, [] { throw EQeltError("Out of range"); });
    EXPECT_EQ(prompt.Errors, QStringList{"Out of range"});
    // A null operation is allowed and does nothing; the check is that this call returns.
    ShowProgress(QStringLiteral("x"), true, nullptr);
}

namespace {

// The progress window installed, with scripted dialogs and prompt.
struct TProgressWindow
{
    // Setting the sink returns the one installed before, kept for the destructor. Sink is declared
    // ahead of Previous and is therefore complete when its address is passed on.
    TProgressWindow() : Previous(SetProgressSink(&Sink)) {}
    // Runs before the members are destroyed, so the progress routines do not keep a pointer to a
    // dead sink.
    ~TProgressWindow() { SetProgressSink(Previous); }

    TFormProgressSink Sink;
    TProgressSink *Previous;
    TScriptedDialogRunner Dialogs;
    TScriptedPrompt Prompt;
};

} // namespace

TEST(ProgressForm, ShowsMessageAndBarAndRunsTheOperationOnceItHasPainted)
{
    TProgressWindow w;
    bool ran = false;
    // The handler stands in for the dialog's modal loop: what it does happens inside ShowProgress,
    // which returns after it.
    w.Dialogs.On("FormProgress", [&](QDialog &d) {
        TFormDriver form(d);
        EXPECT_EQ(d.windowTitle(), "Progress...");
        EXPECT_TRUE(d.windowFlags() & Qt::FramelessWindowHint);
        EXPECT_TRUE(d.windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_EQ(d.size(), QSize(239, 46));
        EXPECT_EQ(form.Text("lblInfo"), "Initializing Diagnostics...");
        const QLabel &info = form.Find<QLabel>("lblInfo");
        EXPECT_EQ(info.pos(), QPoint(8, 5));
        EXPECT_TRUE(info.font().bold());
        EXPECT_EQ(info.font().pixelSize(), 13);
        EXPECT_EQ(form.Find<QProgressBar>("pbProgress").geometry(), QRect(8, 24, 225, 17));
        EXPECT_TRUE(form.Visible("pbProgress"));
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);

        QTimer &timer = form.Find<QTimer>("timExecute");
        EXPECT_EQ(timer.interval(), 10);
        EXPECT_TRUE(timer.isSingleShot());
        EXPECT_FALSE(timer.isActive());
        // Rendering the dialog sends it a paint event, and that event starts the timer. The
        // operation thus cannot begin before the message has been drawn, since a long operation
        // would block painting.
        d.grab(); // painted
        EXPECT_TRUE(timer.isActive());
        EXPECT_FALSE(ran);
        // Fires the timer without waiting its 10 ms; the operation runs inside this call and the
        // window closes when it ends.
        form.FireTimer("timExecute");
        EXPECT_TRUE(ran);
        EXPECT_FALSE(d.isVisible());
    });
    ShowProgress(QStringLiteral("Initializing Diagnostics..."), true, [&] { ran = true; });
    EXPECT_EQ(w.Dialogs.Ran, QStringList{"FormProgress"});
    // Null means that the wait cursor was taken off again; one left behind would stay over the
    // whole program.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    SetProgressPosition(5); // the window is gone: nothing happens
}

TEST(ProgressForm, WithoutTheBarTheWindowIs26High)
{
    TProgressWindow w;
    w.Dialogs.On("FormProgress", [&](QDialog &d) {
        EXPECT_EQ(d.size(), QSize(239, 26));
        EXPECT_FALSE(TFormDriver(d).Visible("pbProgress"));
        // Even without a bar the operation hangs on this timer, so the handler has to fire it.
        TFormDriver(d).FireTimer("timExecute");
    });
    ShowProgress(QStringLiteral("Initializing data please wait..."), false, [] {});
}

TEST(ProgressForm, TheRoutinesActOnTheWindowWhileTheOperationRuns)
{
    TProgressWindow w;
    // Lets the operation, which runs nested inside the handler's FireTimer call, reach the window
    // it is running under.
    QDialog *shown = nullptr;
    w.Dialogs.On("FormProgress", [&](QDialog &d) {
        shown = &d;
        TFormDriver(d).FireTimer("timExecute");
    });
    ShowProgress(QStringLiteral("Initializing Diagnostics..."), true, [&] {
        // A failed ASSERT leaves just this lambda, which is enough to keep the null pointer from
        // being used below.
        ASSERT_NE(shown, nullptr);
        TFormDriver form(*shown);
        EXPECT_EQ(shown->width(), 239);
        SetProgressMax(40);
        SetProgressPosition(12);
        EXPECT_EQ(form.Find<QProgressBar>("pbProgress").maximum(), 40);
        EXPECT_EQ(form.Find<QProgressBar>("pbProgress").value(), 12);

        // The width follows the message: the label's width + 100, wider or narrower.
        const QString longText = QStringLiteral("Decoding the device status history of loop 4 of the panel...");
        SetProgressInfo(longText);
        EXPECT_EQ(form.Text("lblInfo"), longText);
        EXPECT_GT(shown->width(), 239);
        EXPECT_EQ(shown->width(), form.Find<QLabel>("lblInfo").width() + 100);
        // The starting width of 239 is no minimum: a short message makes the window narrower than
        // it was at first.
        SetProgressInfo(QStringLiteral("Done"));
        EXPECT_LT(shown->width(), 239);
        EXPECT_EQ(shown->width(), form.Find<QLabel>("lblInfo").width() + 100);
    });
}

TEST(ProgressForm, AnErrorClosesTheWindowWithCancelAndTheCallerGoesOn)
{
    TProgressWindow w;
    // Neither Accepted (1) nor Rejected (0), so a handler that did not run would be noticed.
    int result = -1;
    w.Dialogs.On("FormProgress", [&](QDialog &d) {
        // The error is caught within this call, so the next line is reached and can read the
        // result while the dialog still exists.
        TFormDriver(d).FireTimer("timExecute");
        result = d.result();
    });
    ShowProgress(QStringLiteral("Initializing data please wait..."), false,
                 [] { throw EQeltError("Cannot parse data"); });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(w.Prompt.Errors, QStringList{"Cannot parse data"});
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
