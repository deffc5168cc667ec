#include "facia/forms/FaciaTabs.h"

#include <QPainter>
#include <QStyleOptionTab>
#include <QStylePainter>

namespace {

// The inside of a drawn tab: its outline and the strip it joins keep these pixels.
constexpr int kTabFrame = 3;
// Where the caption starts inside it: the active tab's 5 pixels, an inactive one's 1.
constexpr int kActiveInset = 5;
constexpr int kInactiveInset = 1;

} // namespace

QSize TFaciaTabBar::tabSizeHint(int aIndex) const
{
    QSize size = QTabBar::tabSizeHint(aIndex);
    if (!OwnerDraw)
        return size;
    // Room for the caption where the active tab writes it, with a blank at its end.
    const QFontMetrics metrics = fontMetrics();
    size.setWidth(
        std::max(size.width(), 2 * kTabFrame + kActiveInset + metrics.horizontalAdvance(tabText(aIndex)) + 8));
    size.setHeight(std::max(size.height(), 2 * kTabFrame + kActiveInset + metrics.height() + 2));
    return size;
}

void TFaciaTabBar::paintEvent(QPaintEvent *e)
{
    if (!OwnerDraw) {
        QTabBar::paintEvent(e);
        return;
    }
    QStylePainter p(this);
    for (int i = 0; i < count(); ++i) {
        if (!isTabVisible(i))
            continue;
        // The tab's outline as every tab of the program has it, then its face and caption.
        QStyleOptionTab option;
        initStyleOption(&option, i);
        p.drawControl(QStyle::CE_TabBarTabShape, option);
        const bool active = i == currentIndex();
        const QRect face = tabRect(i).adjusted(kTabFrame, kTabFrame, -kTabFrame, active ? 0 : -1);
        p.fillRect(face, active ? QColor(Qt::red) : palette().color(QPalette::Button));
        p.setPen(active ? QColor(Qt::yellow) : palette().color(QPalette::ButtonText));
        const int inset = active ? kActiveInset : kInactiveInset;
        p.drawText(face.adjusted(inset, inset, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic,
                   tabText(i));
    }
    if (OnDrawTab)
        OnDrawTab();
}

TFaciaPageControl::TFaciaPageControl(QWidget *parent) : QTabWidget(parent), fBar(new TFaciaTabBar(this))
{
    setTabBar(fBar);
}

void TFaciaPageControl::SetOwnerDraw(bool aOwnerDraw)
{
    fBar->OwnerDraw = aOwnerDraw;
    fBar->setElideMode(aOwnerDraw ? Qt::ElideNone : fBar->elideMode());
    fBar->update();
    updateGeometry();
}
