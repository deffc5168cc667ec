/*
 * Builds and runs a small frameless box in which the user types or steps a number of up to three
 * digits. ShowNumericEntry makes the box, fills it through Setup and runs it modally, and the
 * caller's number changes only after OK was accepted. The edit holds the result: the spin box
 * writes its steps into it, and Number reads it back.
 */
#include "editors/forms/LoopDeviceNumericForm.h"

#include "editors/LoopDeviceModel.h"
#include "foundation/StringResource.h"
#include "foundation/forms/DialogRunner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

TFormNumeric::TFormNumeric(QWidget *aParent) : QDialog(aParent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FormNumeric"));
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    fTitle = new QLabel(NumericEntryTitle(), this);
    fTitle->setObjectName(QStringLiteral("lblTitle"));
    fEdit = new QLineEdit(this);
    fEdit->setObjectName(QStringLiteral("edNumeric"));
    fEdit->setMaxLength(3);
    // The pattern allows empty text, so the edit can be cleared before typing; it has no sign.
    fEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), fEdit));
    fEdit->setFixedWidth(48);
    fUpDown = new QSpinBox(this);
    fUpDown->setObjectName(QStringLiteral("UpDown"));
    fUpDown->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    fUpDown->setFixedWidth(18);
    row->addWidget(fTitle);
    row->addWidget(fEdit);
    row->addWidget(fUpDown);
    layout->addLayout(row);
    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(TranslateText(QStringLiteral("OK")), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(TranslateText(QStringLiteral("Cancel")), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { Ok(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(fUpDown, &QSpinBox::valueChanged, this, [this](int v) { fEdit->setText(QString::number(v)); });
}

void TFormNumeric::Setup(const QString &aTitle, int aNumber, int aMax, int aMin)
{
    fMin = aMin;
    fMax = aMax;
    fTitle->setText(aTitle);
    // A new range can move the spin box's value, and valueChanged would write that into the edit,
    // so the edit gets its text only afterwards. The blocker below does the same for setValue:
    // with limits 1 to 99 and the number 120 the spin box stops at 99 while the edit still shows
    // 120.
    fUpDown->setRange(aMin, aMax);
    fEdit->setText(QString::number(aNumber));
    const QSignalBlocker block(fUpDown);
    fUpDown->setValue(aNumber);
}

int TFormNumeric::Number() const
{
    return fEdit->text().toInt();
}

void TFormNumeric::Ok()
{
    QString text = fEdit->text();
    if (NumericEntryAccept(text, fMin, fMax)) {
        accept();
        return;
    }
    fEdit->setText(text);
}

bool TFormNumeric::ShowNumericEntry(const QString &aTitle, int &aNumber, int aMax, int aMin, QWidget *aParent)
{
    TFormNumeric box(aParent);
    box.Setup(aTitle, aNumber, aMax, aMin);
    if (DialogRunner().Run(box) != QDialog::Accepted)
        return false;
    aNumber = box.Number();
    return true;
}
