/*
 * Sets only the control's x; either pointer null leaves everything alone.
 */
#include "foundation/forms/QELTGlobalForms.h"

#include <QWidget>

void PlaceRightOf(const QWidget *Label, QWidget *Control, int Gap)
{
    if (!Label || !Control)
        return;
    Control->move(Label->x() + Label->width() + Gap, Control->y());
}
