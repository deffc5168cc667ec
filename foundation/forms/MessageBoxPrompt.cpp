#include "foundation/forms/MessageBoxPrompt.h"

#include "foundation/ProgramTitle.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {
QString Title()
{
    const QString name = ProgramTitle();
    return name.isEmpty() ? QApplication::applicationName() : name;
}

QMessageBox::StandardButtons QuestionButtons(bool aAllowCancel)
{
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (aAllowCancel)
        buttons |= QMessageBox::Cancel;
    return buttons;
}

// A box closed by any other way than Yes or No answers as its escape button does.
TPromptAnswer AnswerOf(QMessageBox::StandardButton aButton, bool aAllowCancel)
{
    switch (aButton) {
    case QMessageBox::Yes: return TPromptAnswer::paYes;
    case QMessageBox::No: return TPromptAnswer::paNo;
    default: return aAllowCancel ? TPromptAnswer::paCancel : TPromptAnswer::paNo;
    }
}
} // namespace

void TMessageBoxPrompt::Inform(const QString &aText)
{
    QMessageBox::information(fParent, Title(), aText);
}

void TMessageBoxPrompt::Warn(const QString &aText)
{
    QMessageBox::warning(fParent, Title(), aText);
}

void TMessageBoxPrompt::Error(const QString &aText)
{
    QMessageBox::critical(fParent, Title(), aText);
}

TPromptAnswer TMessageBoxPrompt::Ask(const QString &aText, bool aAllowCancel)
{
    return AnswerOf(QMessageBox::question(fParent, Title(), aText, QuestionButtons(aAllowCancel)), aAllowCancel);
}

int TMessageBoxPrompt::Choose(const QString &aText, const QStringList &aButtons)
{
    QMessageBox box(QMessageBox::Information, Title(), aText, QMessageBox::NoButton, fParent);
    QList<QAbstractButton *> buttons;
    for (const QString &caption : aButtons)
        buttons << box.addButton(caption, QMessageBox::AcceptRole);
    box.exec();
    return int(buttons.indexOf(box.clickedButton()));
}

void TMessageBoxPrompt::AskLater(const TPromptQuestion &aQuestion, TPromptContinuation aThen)
{
    auto *box = new QMessageBox(QMessageBox::Question, Title(), aQuestion.Text,
                                QuestionButtons(aQuestion.AllowCancel), fParent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    if (aQuestion.WithHints) {
        for (QAbstractButton *button : box->buttons())
            button->setToolTip(box->standardButton(button) == QMessageBox::Yes ? aQuestion.YesHint
                                                                               : aQuestion.OtherHint);
    }
    const bool allowCancel = aQuestion.AllowCancel;
    QObject::connect(box, &QMessageBox::finished, box, [box, allowCancel, aThen = std::move(aThen)](int) {
        const TPromptAnswer answer = AnswerOf(box->standardButton(box->clickedButton()), allowCancel);
        if (aThen)
            aThen(answer);
    });
    if (fParent) {
        box->open();
    } else {
        box->setWindowModality(Qt::ApplicationModal);
        box->show();
    }
}
