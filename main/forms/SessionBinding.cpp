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

#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr char kPageSheet[] = "tsKAVCommunication";
constexpr char kPagePanel[] = "pnlKAVCommunication";
// The property of the withheld line once its inspector hides it as it shows.
constexpr char kHidden[] = "qeltHiddenAsTheInspectorShows";

// Hides the line as its inspector shows or goes to a window of its own.
class TWithheldLineHider final : public QObject
{
public:
    explicit TWithheldLineHider(QLabel *aLine) : QObject(aLine), fLine(aLine) {}

protected:
    bool eventFilter(QObject *aWatched, QEvent *aEvent) override
    {
        if (aEvent->type() == QEvent::Show || aEvent->type() == QEvent::ParentChange)
            fLine->hide();
        return QObject::eventFilter(aWatched, aEvent);
    }

private:
    QLabel *fLine;
};

// The window's line in the inspector's place, hidden as the inspector shows (a node chosen
// meanwhile) or leaves the dock.
QLabel *WithheldLine(TFormQELT &aWindow, TFormObjectInspector &aInspector)
{
    QLabel *line = aWindow.InspectorWithheldLine();
    if (!line->property(kHidden).toBool()) { // once for every session the program binds
        aInspector.installEventFilter(new TWithheldLineHider(line));
        line->setProperty(kHidden, true);
    }
    return line;
}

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
        // The inspector docked under the tree leaves an empty place while an operation has put it
        // away: a line there says why, until the inspector shows again.
        QPointer<QLabel> withheld = WithheldLine(aWindow, *aInspector);
        hooks.Tools.SetInspectorVisible = [inspector, withheld, &aCommands](bool aShow) {
            if (!inspector)
                return;
            const bool wasShown = inspector->isVisible();
            inspector->setVisible(aShow);
            if (withheld) {
                withheld->setText(aShow ? QString() : aCommands.WithheldLine());
                withheld->setVisible(!aShow && wasShown && !inspector->isWindow() && !withheld->text().isEmpty());
            }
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
