// A serial line that goes and comes back, again and again, while the diagnostics window stands open
// after its refresh (the panel's adapter pulled out and plugged back). The window costs nothing while
// nothing happens: none of its widgets keeps repainting itself. A loop gauge of nothing expected
// used to be the style's busy indicator, which animates for as long as the window stands (about a
// quarter of a core, disconnected and idle, from the window's first refresh on; the line's comings
// and goings had no part in it). Once the window is closed, the next read from the main window runs
// whole over the line that came back.
#include "LineGoneBench.h"

#include "comm/KAVSessionTexts.h"
#include "comm/KAVStatusChainTexts.h"
#include "comm/uKAVSessionManager.h"
#include "main/MainSession.h"

#include <QEventLoop>
#include <QHash>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace qeltprogram {
namespace {

// Counts the paint events of each widget inside one window.
class TPaintCount final : public QObject
{
public:
    explicit TPaintCount(QWidget &aWindow) : fWindow(&aWindow) { qApp->installEventFilter(this); }
    ~TPaintCount() override { qApp->removeEventFilter(this); }
    TPaintCount(const TPaintCount &) = delete;
    TPaintCount &operator=(const TPaintCount &) = delete;
    // The most paint events one widget got.
    int Most() const { return fPaints.empty() ? 0 : *std::max_element(fPaints.begin(), fPaints.end()); }

protected:
    bool eventFilter(QObject *aWatched, QEvent *aEvent) override
    {
        if (aEvent->type() == QEvent::Paint && aWatched->isWidgetType() && fWindow
            && static_cast<QWidget *>(aWatched)->window() == fWindow)
            ++fPaints[aWatched];
        return QObject::eventFilter(aWatched, aEvent);
    }

private:
    QPointer<QWidget> fWindow;
    QHash<QObject *, int> fPaints;
};

class LineBackUnderDiagnosticsTest : public LineGoneBench
{
protected:
    // The adapter plugged back under its name, the panel behind it.
    void LineBack()
    {
        // The same panel's world (made again, it would set the process's cipher up anew).
        QString error;
        sim::TFullPanel full;
        ASSERT_TRUE(sim::BuildFullPanel(*fWorld, full, error, 1, 3, 3)) << error.toStdString();
        sim::TPanelConfig config;
        config.Channel = uint8_t(KAV_NRV);
        config.TypeCode = 103; // WXLC
        config.Brand = 2;
        fServer = std::make_unique<sim::TPanelServer>(sim::TTransport::Pty, config);
        ASSERT_TRUE(fServer->Start(error)) << error.toStdString();
        fServer->Panel().SetContent(full.Content);
        fServer->Panel().SetDatabaseVersion(22);
        ASSERT_TRUE(QFile::link(fServer->DevicePath(), Link(fCom)));
    }
    // The most paint events one widget of aWindow gets while aMs of real time pass with nothing asked of the program
    // (the window's own once-a-second refresh runs on the machine's clock, as a user sees it).
    static int PaintsWhileIdle(QWidget &aWindow, int aMs)
    {
        TPaintCount count(aWindow);
        QEventLoop loop;
        QTimer::singleShot(aMs, &loop, &QEventLoop::quit);
        loop.exec();
        return count.Most();
    }
};

TEST_F(LineBackUnderDiagnosticsTest, TheOpenWindowCostsNothingIdleAndTheNextReadRunsWhole)
{
    ASSERT_NO_FATAL_FAILURE(PanelBehind(TLine::Serial, 0));
    TKAVSessionManager &manager = Model().Session()->Manager();
    // Over 1.5 s the window's once-a-second refresh repaints a widget a few times at most; a
    // widget that animates repaints about 60 times a second.
    constexpr int kIdleMs = 1500;
    constexpr int kFewPaints = 8;
    bool shown = false;
    On("FormDiagnostics", [&](QDialog &d) {
        shown = true;
        qelttest::TFormDriver form(d);
        Answer(QMessageBox::Yes); // connect
        form.Click("btnRefreshDeviceStatus");
        ASSERT_TRUE(WaitUntil([&] {
            return Log().Texts().contains(QString::fromLatin1(kDiagnosticsUploadCompleteInfo))
                   && !manager.OperationUnderWay() && manager.SMConnectionStatus() == ctDisconnected;
        })) << LogText().toStdString();
        EXPECT_LE(PaintsWhileIdle(d, kIdleMs), kFewPaints) << "after the refresh";
        for (int i = 0; i < 20; ++i) {
            LineGoes(TLine::Serial);
            DrainEvents();
            ASSERT_NO_FATAL_FAILURE(LineBack());
            DrainEvents();
        }
        EXPECT_LE(PaintsWhileIdle(d, kIdleMs), kFewPaints) << "after the line went and came back";
        EXPECT_EQ(manager.SMConnectionStatus(), ctDisconnected);
        d.close();
    });
    Menu({"Tools", "Status / Diagnostics"});
    ASSERT_TRUE(shown);

    // The next read, from the main window: asked to connect, it reads the whole panel.
    const int requests = fServer->Panel().RequestCount();
    Answer(QMessageBox::Yes); // connect
    Answer(QMessageBox::No);  // "Overwrite TOLC data with panel data?"
    Menu({"Communication", "Read From Panel"});
    ASSERT_TRUE(WaitUntil([&] { return Log().Contains(QStringLiteral("Read from panel complete")); }))
        << LogText().toStdString();
    EXPECT_TRUE(Log().Texts().contains(QString::fromLatin1(kConfigurationUploadCompleteInfo)))
        << LogText().toStdString();
    EXPECT_GT(fServer->Panel().RequestCount(), requests);
    ASSERT_TRUE(WaitUntil([&] { return Answers().AnswersLeft() == 0; }));
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace
} // namespace qeltprogram
