/*
 * A one-line name dialog whose text is owned by its model. An edit by the user goes to the model
 * first, and the field is then rewritten from what the model holds; changes the model reports come
 * back through OnChange and Refresh. On an OK click the model decides how, and whether, the dialog
 * ends.
 */
#include "users/forms/ProjectNameForm.h"

#include "users/ProjectMessages.h"
#include "users/ProjectNameModel.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

void BindNameEdit(QLineEdit *aEdit, std::function<void(const QString &)> aType,
                  std::function<bool(const QString &)> aReplace, std::function<QString()> aText)
{
    // textEdited fires for the user's edits but not for setText, so the correction at the end does
    // not call this handler again.
    QObject::connect(aEdit, &QLineEdit::textEdited, aEdit, [=](const QString &aNew) {
        const QString old = aText();
        // With "ab" held, "abc" counts as typing and passes on "c", while "xab" has the right
        // length but not the old start and goes in as a whole text.
        if (aNew.size() == old.size() + 1 && aNew.startsWith(old))
            aType(aNew.mid(old.size()));
        else
            aReplace(aNew);
        if (aEdit->text() != aText())
            aEdit->setText(aText());
    });
}

TFormProjectName::TFormProjectName(TProjectNameModel &aModel, QWidget *aParent) : QDialog(aParent), fModel(aModel)
{
    setObjectName(QStringLiteral("FormProjectName"));
    setWindowTitle(TProjectNameModel::Caption());
    auto *label = new QLabel(TProjectNameModel::Label());
    label->setObjectName(QStringLiteral("lblProjectName"));
    EditProjectName = new QLineEdit;
    EditProjectName->setObjectName(QStringLiteral("EditProjectName"));
    EditProjectName->setMaxLength(TProjectNameModel::MaxLength);
    EditProjectName->setMinimumWidth(220);
    BindNameEdit(
        EditProjectName, [this](const QString &t) { fModel.Type(t); },
        [this](const QString &t) { return fModel.Paste(t); }, [this] { return fModel.Text(); });
    auto *ok = new QPushButton(ProjectMsg::ProjectText(ProjectMsg::Ok));
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(ProjectMsg::ProjectText(ProjectMsg::Cancel));
    cancel->setObjectName(QStringLiteral("btnCancel"));
    connect(ok, &QPushButton::clicked, this, [this] {
        switch (fModel.OkClick()) {
        case TDialogEnd::deOk: accept(); break;
        case TDialogEnd::deCancel: reject(); break;
        // Any other answer keeps the dialog open for another try at the name.
        default: EditProjectName->setFocus(); break;
        }
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(EditProjectName, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);
    fModel.OnChange = [this] { Refresh(); };
    Refresh();
}

TFormProjectName::~TFormProjectName()
{
    // The callback captures this form, so it must not stay in the model once the form is gone.
    fModel.OnChange = nullptr;
}

void TFormProjectName::Refresh()
{
    if (EditProjectName->text() != fModel.Text())
        EditProjectName->setText(fModel.Text());
}
