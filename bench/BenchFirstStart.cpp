/*
 * Plays a user in modal dialogs without a nested event loop. The runner shows a dialog, calls the
 * step stored under its object name and returns the result the step left on it. The steps type and
 * click through helpers that look children up by object name.
 */
#include "BenchFirstStart.h"

#include <QComboBox>
#include <QDialog>
#include <QTest>

namespace qeltbench {

namespace {

QWidget &Child(QWidget &aParent, const QString &aName)
{
    QWidget *child = aParent.findChild<QWidget *>(aName);
    if (!child)
        qFatal("no child %s in %s", qPrintable(aName), qPrintable(aParent.objectName()));
    return *child;
}

} // namespace

void Type(QWidget &aParent, const QString &aName, const QString &aText)
{
    QWidget &edit = Child(aParent, aName);
    // Ctrl+A selects the text already there, so the first typed key replaces it.
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&edit, aText);
}

void Click(QWidget &aParent, const QString &aName)
{
    QTest::mouseClick(&Child(aParent, aName), Qt::LeftButton);
}

TStepDialogs::TStepDialogs()
{
    fPrevious = SetDialogRunner(this);
}

TStepDialogs::~TStepDialogs()
{
    SetDialogRunner(fPrevious);
}

int TStepDialogs::Run(QDialog &aDialog)
{
    // Set before the step runs, so a dialog without a step, or whose step does not accept it,
    // returns Rejected.
    aDialog.setResult(QDialog::Rejected);
    aDialog.show();
    const auto step = Steps.find(aDialog.objectName());
    if (step != Steps.end())
        step->second(aDialog);
    else
        Unexpected << aDialog.objectName();
    const int result = aDialog.result();
    aDialog.hide();
    return result;
}

void AddAdministrator(QDialog &d)
{
    Type(d, QStringLiteral("edUserName"), QStringLiteral("chief"));
    Type(d, QStringLiteral("edFirstName"), QStringLiteral("Ann"));
    Type(d, QStringLiteral("edLastName"), QStringLiteral("Lee"));
    Type(d, QStringLiteral("edPhone"), QStringLiteral("555-0100"));
    Type(d, QStringLiteral("edEMail"), QStringLiteral("ann@example.org"));
    Type(d, QStringLiteral("edPassword"), QStringLiteral("Fire#Alarm7"));
    Click(d, QStringLiteral("BitBtnOk_UD"));
    for (int row = 1; row <= 5; ++row) {
        auto *box = d.findChild<QComboBox *>(QStringLiteral("cbSecurityQuestion%1_SD").arg(row));
        if (!box)
            qFatal("no security question %d", row);
        box->setCurrentIndex(row);
        // setCurrentIndex() does not emit activated(), which Qt keeps for a user's choice, so
        // handlers of that signal need it sent by hand.
        Q_EMIT box->activated(row);
        Type(d, QStringLiteral("edtSecurityAnswer%1_SD").arg(row), QStringLiteral("ans%1").arg(row));
    }
    Click(d, QStringLiteral("BitBtnOK_SD"));
}

} // namespace qeltbench
