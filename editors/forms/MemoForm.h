#pragma once
// The memo dialog of the memo rows: caption "Comment" (the owner sets the property's own text), the
// memo "Memo" filling the dialog (at most 650 characters), OK ("btnOK", the default) and Cancel
// ("btnCancel", also Escape) below.
#include <QDialog>
#include <QStringList>

class QPlainTextEdit;
class QPushButton;

class TFormMemo final : public QDialog
{
public:
    explicit TFormMemo(QWidget *aParent = nullptr);

    QStringList Lines() const;
    void SetLines(const QStringList &aLines);

    // Runs the dialog through the dialog runner; True on OK with aLines edited.
    static bool Execute(const QString &aCaption, QStringList &aLines, QWidget *aParent = nullptr);

private:
    void Limit();

    QPlainTextEdit *Memo;
    QPushButton *btnOK;
    QPushButton *btnCancel;
};
