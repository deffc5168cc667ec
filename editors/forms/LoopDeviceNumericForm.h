#pragma once
// TFormNumeric: the numeric entry box of the loop-device window (no border, centred): a title, a
// three-digit edit with its up-down, "OK" (default) and Cancel. OK closes only when the number lies
// within the limits; otherwise the edit shows the limit passed and the box stays open.
#include <QDialog>

class QLabel;
class QLineEdit;
class QSpinBox;

class TFormNumeric final : public QDialog
{
public:
    explicit TFormNumeric(QWidget *aParent = nullptr);
    void Setup(const QString &aTitle, int aNumber, int aMax, int aMin);
    int Number() const;
    QLineEdit &Edit() const { return *fEdit; }

    // Shows the box modally (through the dialog runner); True with the number on OK.
    static bool ShowNumericEntry(const QString &aTitle, int &aNumber, int aMax, int aMin,
                                 QWidget *aParent = nullptr);

private:
    void Ok();

    QLabel *fTitle = nullptr;
    QLineEdit *fEdit = nullptr;
    QSpinBox *fUpDown = nullptr;
    int fMin = 0;
    int fMax = 0;
};
