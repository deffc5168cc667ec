#pragma once
// What the screen shows, for the cases that look at which window lies on top and which takes a
// click. On a screen with a window manager (the CTest entry program_on_screen: scripts/on-screen, a
// virtual X server and openbox) the stacking is the window manager's; the offscreen screen knows no
// stacking (it names the newest window at a point), so there a case shows the click only.
#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <string>

namespace qeltprogram {

// The middle of aWidget on the screen.
inline QPoint MiddleOnScreen(const QWidget &aWidget)
{
    return aWidget.mapToGlobal(aWidget.rect().center());
}

// The title of the window the window system shows at aGlobal ("no window" when none).
inline std::string WindowTitleAt(const QPoint &aGlobal)
{
    const QWindow *w = QGuiApplication::topLevelAt(aGlobal);
    return w ? "\"" + w->title().toStdString() + "\"" : std::string("no window");
}

// Whether aWidget's window is the one the window system shows at aWidget's middle.
inline bool ShownOnTop(const QWidget &aWidget)
{
    return QGuiApplication::topLevelAt(MiddleOnScreen(aWidget)) == aWidget.window()->windowHandle();
}

// A left click where aWidget shows, to the window the window system shows there, as a user's comes
// (a window blocked by a modal one takes none). The title of the window clicked.
inline std::string ClickWhereShown(const QWidget &aWidget)
{
    const QPoint at = MiddleOnScreen(aWidget);
    const std::string title = WindowTitleAt(at);
    if (QWindow *there = QGuiApplication::topLevelAt(at))
        QTest::mouseClick(there, Qt::LeftButton, Qt::NoModifier, there->mapFromGlobal(at));
    return title;
}

} // namespace qeltprogram
