/*
 * Draws a tab bar either in Qt's own way or, in owner-draw mode, as flat tabs with the current one
 * yellow on red.
 */
#include "main/forms/FaciaTabs.h"

#include <QPainter>
#include <QStyleOptionTab>

void TFaciaTabBar::paintEvent(QPaintEvent *e)
{
    if (!OwnerDraw) {
        QTabBar::paintEvent(e);
        return;
    }
    QPainter p(this);
    for (int i = 0; i < count(); ++i) {
        if (!isTabVisible(i))
            continue;
        const QRect rect = tabRect(i);
        const bool active = i == currentIndex();
        p.fillRect(rect, active ? QColor(Qt::red) : palette().color(QPalette::Button));
        p.setPen(active ? QColor(Qt::yellow) : palette().color(QPalette::ButtonText));
        const int inset = active ? 5 : 1;
        p.drawText(rect.adjusted(inset, inset, 0, 0), Qt::AlignLeft | Qt::AlignTop, tabText(i));
    }
    // Runs once per paint, after the last tab, and not in the plain mode, which has returned
    // above.
    if (OnDrawTab)
        OnDrawTab();
}

TFaciaPageControl::TFaciaPageControl(QWidget *parent) : QTabWidget(parent), fBar(new TFaciaTabBar(this))
{
    // Qt wants the bar replaced before the first page is added.
    setTabBar(fBar);
}

void TFaciaPageControl::SetOwnerDraw(bool aOwnerDraw)
{
    fBar->OwnerDraw = aOwnerDraw;
    fBar->update();
}
