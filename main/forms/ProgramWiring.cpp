// Who serves the main window: the one place where the running program fills the window model's
// TMainWindowWiring (main/MainWindowWiring.h) from the objects TProgramWindows made. Every entry is
// required; the table is emptied before those objects go.
#include "editors/ObjectInspectorModel.h"
#include "editors/forms/ObjectInspectorForm.h"
#include "foundation/QeltError.h"
#include "main/MainWindowModel.h"
#include "main/PanelView.h"
#include "main/ReadWriteCommands.h"
#include "main/SessionCommands.h"
#include "main/TrainingMode.h"
#include "main/forms/ProgramWindows.h"
#include "main/forms/QELTForm.h"
#include "main/forms/TrainingBinding.h"

#include <QPointer>

void TProgramWindows::Wire()
{
    TMainWindowWiring &wiring = fWindow.Model().Wiring();
    QPointer<TFormObjectInspector> inspector(&fInspector);
    // The object inspector window, docked in the main window's client area.
    // The panel view lets go of what the inspector shows and hides it.
    TPanelView *view = fView.get();
    wiring.HideInspector = [view, inspector] {
        if (view)
            view->HideInspector();
        else if (inspector) {
            inspector->SetProp(nullptr);
            inspector->hide();
        }
    };
    // A refused edit keeps the tree's selection where it was.
    wiring.ValidateInspector = [inspector] { return !inspector || inspector->ValidateEdit(); };
    // The addressable session's read and write commands hid the tool windows; without a session
    // (the conventional editions' link has no status window) nothing was hidden.
    TSessionCommands *session = fSession.get();
    wiring.CloseCommunication = [session] {
        if (session)
            session->Commands().RestoreToolWindows();
    };
    // Training mode records an LCD click while its macro editor records.
    TTrainingUi *training = fTraining.get();
    wiring.RecordLCD = [training](int aLine, const QString &aLabel) {
        return training && training->Mode().LCDClicked(aLine, aLabel);
    };

    if (const QStringList missing = wiring.Missing(); !missing.isEmpty())
        throw EQeltError(QStringLiteral("The main window is not wired: %1.").arg(missing.join(QStringLiteral(", "))));
}

void TProgramWindows::Unwire()
{
    fWindow.Model().Wiring().Clear();
}
