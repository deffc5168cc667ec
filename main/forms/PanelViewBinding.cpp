#include "main/forms/PanelViewBinding.h"

#include "editors/forms/ObjectInspectorForm.h"
#include "foundation/forms/WebHelpForm.h"
#include "main/PanelView.h"
#include "main/forms/QELTForm.h"
#include "reports/forms/WaitingForm.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QStatusBar>
#include <QTabWidget>

void BindPanelView(TFormQELT &aWindow, TPanelView &aView, TFormObjectInspector *aInspector)
{
    TPanelViewHooks &hooks = aView.Hooks();
    TPanelOpening &opening = aView.Opening();
    QPointer<TFormQELT> window(&aWindow);
    auto *box = new QPointer<TFormWaiting>;
    QObject::connect(&aWindow, &QObject::destroyed, [box] { delete box; });

    const auto previous = opening.OnChange;
    opening.OnChange = [window, &opening, previous] {
        if (previous)
            previous();
        if (!window)
            return;
        window->statusBar()->showMessage(opening.StatusText());
        if (auto *kav = window->findChild<QTabWidget *>(QStringLiteral("pcKAV")))
            kav->setVisible(opening.PageShown() && opening.Page() == QLatin1String("pcKAV"));
    };
    // Painted before the open starts; user input waits until it closes (only paint events run).
    hooks.ShowWaiting = [window, box](const QString &aTitle) {
        if (!window)
            return;
        auto *waiting = new TFormWaiting(nullptr, window);
        waiting->SetTitle(aTitle);
        waiting->setAttribute(Qt::WA_DeleteOnClose);
        waiting->show();
        *box = waiting;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    hooks.CloseWaiting = [box] {
        if (*box)
            (*box)->close();
    };
    if (aInspector) {
        QPointer<TFormObjectInspector> inspector(aInspector);
        hooks.ShowInspector = [inspector](bool aShow) {
            if (inspector)
                inspector->setVisible(aShow);
        };
        hooks.ShowInspectorAtOrigin = [inspector] {
            if (inspector)
                inspector->show();
        };
        hooks.ShowInspectorHelp = [inspector](const QString &aTopic) {
            if (inspector)
                inspector->HelpWindow().ShowHelp(aTopic);
        };
    }
}
