#include "main/forms/QELTForm.h"

#include <QApplication>

TFormQELT::TFormQELT(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(QApplication::applicationDisplayName());
    resize(1024, 700);
}
