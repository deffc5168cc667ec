// The help window of the object inspector, floated by a click on the help caption bar, docks back
// into the help pane when it is moved over the inspector; moved anywhere else it is offered to the
// inspector's owner, whose dock may take it (the help window's docking poll asks).
#include "editors/forms/ObjectInspectorForm.h"
#include "foundation/forms/WebHelpForm.h"

#include <QBoxLayout>
#include <QPointer>
#include <QSplitter>
#include <QTimer>

void TFormObjectInspector::HelpDock(bool &aDocked)
{
    if (FormWebHelp->parentWidget() == pnlHelp) { // docked: its own moves are the pane's layout
        aDocked = true;
        return;
    }
    if (!FormWebHelp->isWindow()) // docked in the owner's dock: its moves are that dock's layout
        return;
    const QRect help = FormWebHelp->frameGeometry();
    const QRect inspector(mapToGlobal(QPoint(0, 0)), size());
    if (!help.intersects(inspector)) {
        // Still floating here: the grids keep the whole height, and the owner may dock it.
        aDocked = false;
        SplitterHelp->setSizes({SplitterHelp->height(), 0});
        // Offered once the move that asked has been handled: docking re-parents the window, which
        // must not happen inside its own move.
        QPointer<TFormObjectInspector> self(this);
        QTimer::singleShot(0, this, [self] {
            if (!self || !self->FormWebHelp || !self->FormWebHelp->isWindow() || !self->OnDock)
                return;
            bool ownerDocked = false;
            self->OnDock(*self->FormWebHelp, ownerDocked);
        });
        return;
    }
    auto *layout = qobject_cast<QBoxLayout *>(pnlHelp->layout());
    if (aDocked || !layout)
        return;
    aDocked = true;
    // Re-parented after the move that asked has been handled, the help pane above its status bar,
    // the grids and the help sharing the window again.
    QPointer<TFormObjectInspector> self(this);
    QTimer::singleShot(0, this, [self, layout] {
        if (!self || !self->FormWebHelp || self->FormWebHelp->parentWidget() == self->pnlHelp)
            return;
        self->FormWebHelp->hide();
        self->FormWebHelp->setParent(self->pnlHelp, Qt::Widget);
        layout->insertWidget(0, self->FormWebHelp, 1);
        self->FormWebHelp->show();
        const int grids = std::max(0, self->height() / 2 - self->PnlObjectInspector->height());
        self->SplitterHelp->setSizes({grids, std::max(0, self->SplitterHelp->height() - grids)});
    });
}
