// A settings value that turns into a list while the diagnostics window is open: the window's refresh
// reads it every second. It reads as its default, and one warning names the settings file and the key
// while the value stays so; once corrected and turned again, it is told again. The window goes on, and
// its Close closes it. (The read used to throw from the refresh: a warning box a second, each needing
// its OK, and none naming the file.)
#include "ProgramFixture.h"

#include "diagnostics/DiagnosticsPresenter.h"

#include <QSettings>
#include <QTabWidget>
#include <QTimer>

namespace qeltprogram {
namespace {

TEST_F(ProgramTest, ASettingsValueTurnedIntoAListUnderTheDiagnosticsRefreshIsToldOnceWhileItStands)
{
    ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
    ASSERT_FALSE(AddPanel({"Alpha"}, QStringLiteral("QYXF")).isEmpty());
    const auto store = [this](const QVariant &aValue) {
        QSettings settings(SettingsFile(), QSettings::IniFormat);
        settings.setValue("Settings/Diagnostics", aValue);
    };
    const QString told =
        QStringLiteral("Invalid data type for 'Diagnostics' in the settings file \"%1\" (key "
                       "\"Settings/Diagnostics\"): its default is used. Correct or remove the value "
                       "in that file.")
            .arg(SettingsFile());
    bool closed = false;
    On("FormDiagnostics", [&](QDialog &d) {
        qelttest::TFormDriver form(d);
        auto &tabs = form.Find<QTabWidget>("PageControl");
        int ticks = 0;
        QObject::connect(&form.Find<QTimer>("ledTimer"), &QTimer::timeout, &d, [&ticks] { ++ticks; });
        const auto advancedShown = [&] { return tabs.isTabVisible(TDiagnosticsPresenter::tabAdvancedCounters); };
        const auto turnIntoAList = [&] {
            store(QStringList{"1", "2"});
            // The default (off) hides the Advanced Counters page at the next refresh, then a few more.
            EXPECT_TRUE(WaitUntil([&] { return !advancedShown(); }, kGuardMs));
            const int at = ticks;
            EXPECT_TRUE(WaitUntil([&] { return ticks >= at + 3; }, kGuardMs));
        };
        store(QStringLiteral("1"));
        ASSERT_TRUE(WaitUntil(advancedShown, kGuardMs));
        Answers().TakeBoxes();
        turnIntoAList();
        EXPECT_EQ(Answers().TakeBoxes(), QStringList{told});

        store(QStringLiteral("1")); // corrected: read again, and the page is back
        EXPECT_TRUE(WaitUntil(advancedShown, kGuardMs));
        turnIntoAList();
        EXPECT_EQ(Answers().TakeBoxes(), QStringList{told});
        form.Click("btnClose");
        closed = WaitUntil([&] { return !d.isVisible(); });
    });
    Menu({"Tools", "Status / Diagnostics"});
    ASSERT_TRUE(WaitUntil(
        [&] { return Answers().Ran.contains("FormDiagnostics") && !ShownWindows().contains("FormDiagnostics"); },
        kGuardMs));
    EXPECT_TRUE(closed) << "Close did not close the diagnostics window";
    store(QStringLiteral("0"));
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace
} // namespace qeltprogram
