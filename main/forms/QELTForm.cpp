#include "main/forms/QELTForm.h"

#include "property_model/StatusComponent.h"

#include <QApplication>

TFormQELT::TFormQELT(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(QApplication::applicationDisplayName());
    resize(1024, 700);
    // The conventional panels' status read-out: one object, owned here, bound at the first status read.
    Status = new TStatus(this);
}
