#pragma once
// TFormWaiting: the please-wait box shown while a report is prepared (and, titled "Loading panel
// data. . .", while the main window opens a panel). A small window with a single border and the
// system menu only, on top of the others and centred on the screen, its one label lblTitle filling
// it: centred, bold and red, "Preparing Report . . ." until SetTitle changes it.
//
// There is one box at a time, held in the reference the program keeps for it (FormWaiting, in
// TReportWindowsUi): the box frees itself when it is closed, and its destruction empties that
// reference.
#include <QDialog>

class QLabel;

class TFormWaiting final : public QDialog
{
public:
    // aReference: the place that holds the one box; emptied when this box goes.
    explicit TFormWaiting(TFormWaiting **aReference, QWidget *parent = nullptr);
    ~TFormWaiting() override;

    QString Title() const;
    void SetTitle(const QString &aTitle);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *lblTitle;
    TFormWaiting **fReference;
};
