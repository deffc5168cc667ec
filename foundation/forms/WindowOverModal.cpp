#include "foundation/forms/WindowOverModal.h"

#include <QApplication>
#include <QList>
#include <QWidget>
#include <QWindow>

bool ChainLeadsTo(const QWindow *aFrom, const QWindow *aTarget)
{
    QList<const QWindow *> seen;
    for (const QWindow *w = aFrom; w; w = w->parent(QWindow::IncludeTransients)) {
        if (w == aTarget || seen.contains(w))
            return true;
        seen << w;
    }
    return false;
}

bool PutOverModal(QWidget &aWindow)
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || modal == &aWindow || modal == aWindow.parentWidget() || !modal->isVisible())
        return false;
    QWindow *over = modal->windowHandle();
    if (!over)
        return false;
    aWindow.winId(); // its window made, to be linked before it shows
    QWindow *own = aWindow.windowHandle();
    if (!own || own->transientParent() == over || ChainLeadsTo(over, own))
        return false;
    own->setTransientParent(over);
    if (aWindow.isVisible()) {
        // The window system reads the link as a window is shown.
        const QPoint at = aWindow.pos();
        aWindow.hide();
        aWindow.move(at);
        aWindow.show();
    }
    return true;
}
