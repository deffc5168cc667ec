/*
 * Runs a modal dialog for editing a list of text lines as one block of text. Execute fills the
 * memo with SetLines, runs the dialog and writes the lines back only on OK, so Cancel leaves the
 * caller's list untouched. Limit hangs on the memo's textChanged and cuts the text at its end as
 * soon as it grows beyond the stored length.
 */
#include "editors/forms/MemoForm.h"

#include "editors/PropEditorModel.h"
#include "foundation/StringResource.h"
#include "foundation/forms/DialogRunner.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QVBoxLayout>

TFormMemo::TFormMemo(QWidget *aParent) : QDialog(aParent)
{
    setObjectName(QStringLiteral("FormMemo"));
    setWindowTitle(TranslateText(QStringLiteral("Comment")));
    resize(360, 240);
    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    btnOK = new QPushButton(TranslateText(QStringLiteral("OK")), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnOK->setAutoDefault(false);
    btnCancel = new QPushButton(TranslateText(QStringLiteral("Cancel")), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Memo, &QPlainTextEdit::textChanged, this, &TFormMemo::Limit);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(Memo);
    layout->addLayout(buttons);
}

QStringList TFormMemo::Lines() const
{
    const QString text = Memo->toPlainText();
    // Splitting an empty text would give one empty line, so an empty memo is turned into an empty
    // list here.
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

void TFormMemo::SetLines(const QStringList &aLines)
{
    Memo->setPlainText(aLines.join(u'\n'));
}

void TFormMemo::Limit()
{
    // Line breaks count as the two characters they are stored as.
    const QString text = Memo->toPlainText();
    // The lines "ab" and "cd" have a joined length of 5 and count as 6.
    const int stored = int(text.length() + text.count(u'\n'));
    if (stored <= TPropMemoEditorModel::MemoMaxLength)
        return;
    QString cut = text;
    while (!cut.isEmpty() && cut.length() + cut.count(u'\n') > TPropMemoEditorModel::MemoMaxLength)
        cut.chop(1);
    // Without the blocker setPlainText would emit textChanged and call Limit again; it also puts
    // the cursor at the start, hence the move to the end.
    const QSignalBlocker blocker(Memo);
    Memo->setPlainText(cut);
    Memo->moveCursor(QTextCursor::End);
}

bool TFormMemo::Execute(const QString &aCaption, QStringList &aLines, QWidget *aParent)
{
    TFormMemo dialog(aParent);
    if (!aCaption.isEmpty())
        dialog.setWindowTitle(aCaption);
    dialog.SetLines(aLines);
    if (DialogRunner().Run(dialog) != QDialog::Accepted)
        return false;
    aLines = dialog.Lines();
    return true;
}
