#pragma once
// The project-name dialog (TFormProjectName) over TProjectNameModel: caption "Project Name", the label
// lblProjectName "Project Name :", the edit EditProjectName (32 characters), OK (btnOK) and Cancel
// (btnCancel). Also used by the archive import.
//
// BindNameEdit routes a name edit's changes into a presenter that holds the name rule: one typed
// character goes to aType, any other change (a paste, a deletion) replaces the whole text through
// aReplace, which refuses a text the rule does not take whole; the edit then shows aText again.
#include <QDialog>

#include <functional>

class QLineEdit;
class TProjectNameModel;

void BindNameEdit(QLineEdit *aEdit, std::function<void(const QString &)> aType,
                  std::function<bool(const QString &)> aReplace, std::function<QString()> aText);

class TFormProjectName final : public QDialog
{
public:
    explicit TFormProjectName(TProjectNameModel &aModel, QWidget *aParent = nullptr);
    ~TFormProjectName() override;
    void Refresh();

private:
    TProjectNameModel &fModel;
    QLineEdit *EditProjectName;
};
