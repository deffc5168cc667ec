#include "main/forms/EventNotificationBinding.h"

#include "editors/NotificationMerge.h"
#include "editors/forms/EventNotificationForm.h"
#include "main/PanelView.h"
#include "main/forms/QELTForm.h"
#include "property_model/PropertyKAVNotification.h"

#include <QPointer>

#include <algorithm>

TFormEventNotification *BindEventNotificationWindow(TFormQELT &aWindow, TPanelView &aView, IHelpViewer &aHelp,
                                                    TUserPrompt &aPrompt)
{
    QWidget *client = aWindow.ClientArea();
    auto *form = new TFormEventNotification(aHelp, aPrompt, client);
    form->setWindowFlags(Qt::Widget); // docked: a part of the client area, not a window of its own
    form->hide();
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
        QWidget *area = window->parentWidget();
        window->move(0, std::max(0, area->height() - window->height()));
        window->show();
        window->raise();
    };
    return form;
}
