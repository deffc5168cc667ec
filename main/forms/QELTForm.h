#pragma once
// The main window of the program.
#include <QMainWindow>

class TFormQELT : public QMainWindow
{
    Q_OBJECT
public:
    explicit TFormQELT(QWidget *parent = nullptr);
};
