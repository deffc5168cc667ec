#include "main/forms/SessionBinding.h"

#include "comm/KAVCommStatusLog.h"
#include "comm/forms/BusyForm.h"
#include "comm/forms/CommStatusForm.h"
#include "editors/forms/ObjectInspectorForm.h"
#include "main/InputIdleClock.h"
#include "main/MainSession.h"
#include "main/MainWindowModel.h"
#include "main/SessionCommands.h"
#include "main/ConnectionControl.h"
#include "main/forms/KAVCommunicationPage.h"
#include "main/forms/QELTForm.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr char kPageSheet[] = "tsKAVCommunication";
constexpr char kPagePanel[] = "pnlKAVCommunication";

} // namespace

void BindSessionCommands(TFormQELT &aWindow, TSessionCommands &aCommands, TFormObjectInspector *aInspector)
{
    TMainSession *session = aWindow.Model().Session();
    if (!session)
        return;
    aCommands.IdleClock().Install();
    InstallBusyForms(session->Manager(), &aWindow);

    TSessionWindowHooks &hooks = aCommands.Hooks();
    TKAVCommStatusLog &log = session->StatusLog();
    QPointer<TCommStatusForm> status(&GetCommStatusForm(log));
    hooks.HideCommStatus = [&log] { log.Hide(); };
    hooks.Tools.CommStatusVisible = [status] { return status && status->isVisible(); };
    hooks.Tools.SetCommStatusVisible = [status](bool aShow) {
        if (status)
            status->setVisible(aShow);
    };
    hooks.Tools.CommStatusActive = [status] { return status && status->isActiveWindow(); };
    if (aInspector) {
        QPointer<TFormObjectInspector> inspector(aInspector);
        hooks.Tools.InspectorVisible = [inspector] { return inspector && inspector->isVisible(); };
        hooks.Tools.SetInspectorVisible = [inspector](bool aShow) {
            if (inspector)
                inspector->setVisible(aShow);
        };
        hooks.RefreshInspector = [inspector] {
            if (inspector)
                inspector->RefreshInspector();
        };
        hooks.ValidateInspector = [inspector] {
            if (inspector)
                inspector->ValidateValues();
        };
    }

    // The page fills the facia's Communication tab.
    if (auto *sheet = aWindow.findChild<QWidget *>(QString::fromLatin1(kPageSheet))) {
        auto *page = new TKAVCommunicationPage(aCommands.Control(), aCommands.Commands(), sheet);
        page->setObjectName(QString::fromLatin1(kPagePanel));
        auto *layout = new QVBoxLayout(sheet);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(page);
    }
    QPointer<TFormQELT> window(&aWindow);
    aCommands.OnControlsChanged = [window, &aCommands] {
        const QString &text = aCommands.Control().Controls().StatusText;
        if (window && !text.isEmpty())
            window->ShowStatus(text);
    };
}

void FreeSessionWindows(TFormQELT &aWindow, TSessionCommands &aCommands)
{
    aCommands.OnControlsChanged = nullptr;
    aCommands.Hooks() = {};
    delete aWindow.findChild<QWidget *>(QString::fromLatin1(kPagePanel));
    FreeCommStatusForm();
}
