#include "main/forms/EventNotificationBinding.h"

#include "editors/NotificationMerge.h"
#include "editors/forms/EventNotificationForm.h"
#include "main/PanelView.h"
#include "main/forms/QELTForm.h"
#include "facia/forms/FaciaPages.h"
#include "property_model/PropertyKAVNotification.h"

#include <QEvent>
#include <QPointer>
#include <QTabWidget>

#include <algorithm>

namespace {

// The window's place: at the client area's foot, left (the main window's rule), as wide as the facia
// page on show above it (the facia fills the client area's width). The facia, told of the window
// (TFaciaPages::SetFootWindow), ends just above it while it is shown.
void PlaceNotificationWindow(TFormEventNotification &aWindow)
{
    QWidget *area = aWindow.parentWidget();
    if (!area)
        return;
    QTabWidget *facia = nullptr;
    for (QObject *child : area->children())
        if (auto *page = qobject_cast<QTabWidget *>(child); page && page->isVisible())
            facia = page;
    if (facia && facia->width() != aWindow.width())
        aWindow.resize(facia->width(), aWindow.height());
    aWindow.move(0, std::max(0, area->height() - aWindow.height()));
}

// Keeps the window in its place while the client area changes size.
class TNotificationPlace final : public QObject
{
public:
    TNotificationPlace(TFormEventNotification &aWindow, QWidget &aArea) : QObject(&aWindow), fWindow(aWindow)
    {
        aArea.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *aWatched, QEvent *aEvent) override
    {
        // After the facia's own fitting to the new size (a filter installed before this one).
        if (aEvent->type() == QEvent::Resize && fWindow.isVisible())
            QMetaObject::invokeMethod(
                this, [this] { PlaceNotificationWindow(fWindow); }, Qt::QueuedConnection);
        return QObject::eventFilter(aWatched, aEvent);
    }

private:
    TFormEventNotification &fWindow;
};

} // namespace

TFormEventNotification *BindEventNotificationWindow(TFormQELT &aWindow, TPanelView &aView, IHelpViewer &aHelp,
                                                    TUserPrompt &aPrompt)
{
    QWidget *client = aWindow.ClientArea();
    auto *form = new TFormEventNotification(aHelp, aPrompt, client);
    form->setWindowFlags(Qt::Widget); // docked: a part of the client area, not a window of its own
    form->hide();
    aWindow.FaciaPages().SetFootWindow(form);
    new TNotificationPlace(*form, *client);
    QPointer<TFormEventNotification> window(form);
    TPanelViewHooks &hooks = aView.Hooks();
    hooks.HideEventNotification = [window] {
        if (window)
            window->hide();
    };
    hooks.ReleaseEventNotification = [window] {
        if (window) {
            window->hide();
            window->Clear();
        }
    };
    hooks.ShowEventNotification = [window](const QList<TPropBase *> &aNotifications, const QString &aHelpPrefix,
                                           bool aClear) {
        if (!window)
            return;
        if (aClear)
            window->Clear();
        TNotificationList rows;
        for (TPropBase *row : aNotifications)
            if (auto *notification = dynamic_cast<TPropNotification *>(row))
                rows << notification;
        window->AddProps(rows);
        window->Model().HelpPrefix = aHelpPrefix;
        PlaceNotificationWindow(*window);
        window->show();
        window->raise();
    };
    return form;
}
