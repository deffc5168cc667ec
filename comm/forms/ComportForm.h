#pragma once
// The COM-port setting dialog (TFormComport, caption "COM Port Setting"): a thin view of
// TComportModel. Dialog border, client 265 × 201: the radio group "Comport" ("COM 1" … "COM 4"),
// the check boxes "Use COM Port", "Use Network" and "Debug", OK and Cancel. "Debug" is written at
// once; OK writes the rest and closes, unless a value could not be written (then the reason goes
// through the prompt and the dialog stays). The main window opens it with DialogRunner().Run.
#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QPushButton;
class TComportModel;

class TFormComport final : public QDialog
{
public:
    explicit TFormComport(TComportModel &aModel, QWidget *aParent = nullptr);
    ~TFormComport() override;

    void Refresh();

protected:
    void showEvent(QShowEvent *aEvent) override;

private:
    void BitBtnOkClick();

    TComportModel &fModel;
    QGroupBox *rgComport;
    QButtonGroup *fPorts;
    QCheckBox *cbUseComPort;
    QCheckBox *cbUseNetwork;
    QCheckBox *cbDebug;
    QPushButton *BitBtnOk;
    QPushButton *BitBtnCancel;
    bool fRendering = false;
};
