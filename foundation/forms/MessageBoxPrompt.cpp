#include "foundation/forms/MessageBoxPrompt.h"

#include <QApplication>
#include <QMessageBox>

namespace {
QString Title()
{
    const QString name = QApplication::applicationDisplayName();
    return name.isEmpty() ? QApplication::applicationName() : name;
}
} // namespace

void TMessageBoxPrompt::Inform(const QString &text)
{
    QMessageBox::information(fParent, Title(), text);
}

void TMessageBoxPrompt::Warn(const QString &text)
{
    QMessageBox::warning(fParent, Title(), text);
}

void TMessageBoxPrompt::Error(const QString &text)
{
    QMessageBox::critical(fParent, Title(), text);
}

TPromptAnswer TMessageBoxPrompt::Ask(const QString &text, bool allowCancel)
{
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (allowCancel)
        buttons |= QMessageBox::Cancel;
    switch (QMessageBox::question(fParent, Title(), text, buttons)) {
    case QMessageBox::Yes: return TPromptAnswer::paYes;
    case QMessageBox::No: return TPromptAnswer::paNo;
    default: return allowCancel ? TPromptAnswer::paCancel : TPromptAnswer::paNo;
    }
}
