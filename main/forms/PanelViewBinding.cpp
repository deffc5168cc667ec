/*
 * Connects the panel view's hooks to the main window, its model and, when there is one, the object
 * inspector. The hooks are closures that run later: those that touch widgets first check a guarded
 * pointer or look the widget up by name, and do nothing when it is gone, while most others pass
 * the call to the model's facia or interlocks. Status changes take a separate route, through the
 * opening's change handler.
 */
#include "main/forms/PanelViewBinding.h"

#include "editors/forms/ObjectInspectorForm.h"
#include "foundation/forms/WebHelpForm.h"
#include "foundation/DeferredDispatcher.h"
#include "foundation/WindowMessages.h"
#include "main/MainWindowModel.h"
#include "main/PanelView.h"
#include "main/forms/QELTForm.h"
#include "facia/FaciaModel.h"
#include "facia/forms/FaciaPages.h"
#include "panels/KAVPanel.h"
#include "reports/forms/WaitingForm.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QListWidget>
#include <QPointer>
#include <QTabWidget>

namespace {

// The page named aName made the current page of the tab widget that holds it.
void ShowTabPage(QWidget &aWindow, const QString &aName)
{
    // An unknown name gives null, and the loop below then does not run.
    QWidget *page = aWindow.findChild<QWidget *>(aName);
    // A page's direct parent is the tab widget's internal stack, not the tab widget, hence the
    // walk upwards. The indexOf test passes over an outer tab widget that merely contains the page
    // deeper down.
    for (QWidget *up = page ? page->parentWidget() : nullptr; up; up = up->parentWidget())
        if (auto *tabs = qobject_cast<QTabWidget *>(up); tabs && tabs->indexOf(page) >= 0) {
            tabs->setCurrentWidget(page);
            return;
        }
}

} // namespace

void BindPanelView(TFormQELT &aWindow, TPanelView &aView, TFormObjectInspector *aInspector)
{
    TPanelViewHooks &hooks = aView.Hooks();
    TPanelOpening &opening = aView.Opening();
    QPointer<TFormQELT> window(&aWindow);
    // Shared by ShowWaiting and CloseWaiting, so it lives on the heap until the window is
    // destroyed. The inner pointer clears itself once the closed box is deleted, and a further
    // close then does nothing.
    auto *box = new QPointer<TFormWaiting>;
    QObject::connect(&aWindow, &QObject::destroyed, [box] { delete box; });

    // The handler already set is kept and called first, even after the window has gone; replacing
    // it outright would cut off whoever set it.
    const auto previous = opening.OnChange;
    opening.OnChange = [window, &opening, previous] {
        if (previous)
            previous();
        if (!window)
            return;
        window->ShowStatus(opening.StatusText());
        // The pcKAV tabs show only while the opening has a page on show and that page is pcKAV;
        // any other state hides them.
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
    // The facia: the page of the open panel, its lists, LCD lines and help; the panel's interlocks.
    TMainWindowModel &model = aWindow.Model();
    // The argument is ignored: the page follows the model's current panel. The model is captured
    // by reference with no check, so it must outlive these hooks.
    hooks.ShowFirstPage = [window, &model](const QString &) {
        if (window && model.Panel())
            window->ShowFaciaPage(model.Panel());
    };
    hooks.ShowHelp = [&model](const QString &aTopic) { model.Facia().ShowHelp(aTopic); };
    hooks.SetRestoreTabByDialer = [&model](TPanelType) { model.Facia().SetRestoreTabByDialer(); };
    hooks.ShowPropInInspector = [&model](const QList<TPropBase *> &aProps, const QString &aControl, bool aMulti) {
        // The first property goes in with the caller's flag and later ones with true, so they join
        // the selection. Three properties with aMulti false are passed as false, true, true. The
        // first refusal ends the loop, leaving the rest out.
        bool multi = aMulti;
        for (TPropBase *prop : aProps) {
            if (!model.Facia().ShowPropInInspector(multi, aControl, prop))
                return;
            multi = true;
        }
    };
    hooks.ShowPeripherals = [&model](TPanelType) { model.Facia().ShowPeripherals(); };
    hooks.RefreshKROEventLists = [&model] { model.Facia().RefreshKROEventLists(); };
    hooks.ApplyIDCNACLinks = [&model](int aZone, const QString &aProp) {
        model.Interlocks().ApplyIDCNACLinks(aZone, aProp);
    };
    hooks.BindConvPanel = [window, &model](TPanelBase &aPanel, TPanelType) {
        if (window)
            window->ShowFaciaPage(&aPanel);
        // Outside the window check, so the interlocks are installed on the panel even when there
        // is no window to show it.
        model.Interlocks().Install(aPanel);
    };
    hooks.BindKAVPanel = [window, &model](TKAVPanel &aPanel) {
        if (window)
            window->ShowFaciaPage(&aPanel);
        model.Interlocks().Install(aPanel);
    };
    // A tab of the facia on show (and of the "Dialer" tab's inner page control) made active.
    hooks.ShowTab = [window](const QString &aTab, const QString &aInner) {
        if (!window)
            return;
        // The outer tab comes first, then the inner one; an empty name skips that level.
        for (const QString &name : {aTab, aInner})
            if (!name.isEmpty())
                ShowTabPage(*window, name);
    };
    hooks.ShowListProps = [window, &model](const QString &aBox, const QList<TPropBase *> &aList) {
        // When the list box is not found, the properties are still shown, with no picked rows and
        // -1 as the current row.
        auto *box = window ? window->findChild<QListWidget *>(aBox) : nullptr;
        TFaciaList list;
        list.Objects = aList;
        model.Facia().ShowListProps(list, box ? PickedRows(*box) : QList<int>{}, box ? box->currentRow() : -1,
                                    aBox);
    };
    hooks.FocusControl = [window](const QString &aControl) {
        if (QWidget *control = window ? window->findChild<QWidget *>(aControl) : nullptr)
            control->setFocus(Qt::OtherFocusReason);
    };
    // The LCD lines: the facia takes them from the banner itself when it shows the panel.
    if (aInspector) {
        QPointer<TFormObjectInspector> inspector(aInspector);
        // The facia gets the address of the inspector's own model, not a guarded pointer, so the
        // inspector must live as long as the facia uses it.
        model.Facia().Inspector = &aInspector->Model();
        model.Facia().OnShowInspector = [inspector] {
            if (inspector)
                inspector->show();
        };
        model.Messages().SetHandler(FormQELTMessages::WM_REFRESH_INSPECTOR, [inspector] {
            if (inspector)
                inspector->RefreshInspector();
        });
        hooks.ShowInspector = [inspector](bool aShow) {
            if (inspector)
                inspector->setVisible(aShow);
        };
        hooks.ShowInspectorAtOrigin = [inspector] {
            if (inspector)
                inspector->show();
        };
        // The facia control the shown object belongs to is marked as the inspector's.
        const auto bindControl = [window, inspector](const QString &aControl) {
            if (!window || !inspector)
                return;
            // A name with no widget in the window leaves the inspector's control as it was.
            if (QWidget *control = window->findChild<QWidget *>(aControl))
                inspector->SetControl(control);
        };
        // The view and the facia share one closure, so both mark the control in the same way.
        hooks.BindInspectorControl = bindControl;
        model.Facia().OnBindInspector = bindControl;
        hooks.ShowInspectorHelp = [inspector](const QString &aTopic) {
            if (inspector)
                inspector->HelpWindow().ShowHelp(aTopic);
        };
    }
}
