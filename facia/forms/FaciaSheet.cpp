#include "facia/forms/FaciaSheet.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The content of a sheet: as large as its layout needs, or as the rectangle its shown controls
// cover; the scroll area measures it again whenever a control is shown or hidden.
class TSheetContent final : public QWidget
{
public:
    explicit TSheetContent(QScrollArea &aArea) : fArea(aArea) {}

    QSize minimumSizeHint() const override
    {
        if (layout())
            return QWidget::minimumSizeHint();
        const QRect covered = childrenRect(); // hidden controls take no room
        if (covered.isEmpty())
            return {0, 0};
        return {covered.right() + 1 + kSheetMargin, covered.bottom() + 1 + kSheetMargin};
    }
    QSize sizeHint() const override { return minimumSizeHint(); }

protected:
    bool event(QEvent *aEvent) override
    {
        // Posted to a widget without a layout when a child of it is shown or hidden.
        if (aEvent->type() == QEvent::LayoutRequest)
            QCoreApplication::postEvent(&fArea, new QEvent(QEvent::LayoutRequest));
        return QWidget::event(aEvent);
    }

private:
    QScrollArea &fArea;
};

} // namespace

QWidget *FaciaSheetContent(QWidget &aSheet)
{
    auto *layout = new QVBoxLayout(&aSheet);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *area = new QScrollArea(&aSheet);
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus); // Tab goes from control to control as it did (and scrolls to each)
    area->setWidgetResizable(true);
    auto *content = new TSheetContent(*area);
    area->setWidget(content);
    // The tab's face shows through, as it did behind controls placed on the sheet itself.
    content->setAutoFillBackground(false);
    area->viewport()->setAutoFillBackground(false);
    layout->addWidget(area);
    return content;
}
