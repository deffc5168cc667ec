/*
 * Edits a project name, a three-part version and a change text, all held by a model. User input
 * goes from the widgets to the model at once, and Refresh carries the model's state back, writing
 * just the widgets that differ. Because the spin edits and the memo also signal when the program
 * sets them, fRendering cuts that loop while Refresh runs. The dialog closes with OK when the
 * model agrees to it.
 */
#include "users/forms/SaveAsForm.h"

#include "foundation/forms/MySpin.h"
#include "users/ProjectMessages.h"
#include "users/SaveAsModel.h"
#include "users/forms/ProjectNameForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace ProjectMsg;

TFormSaveAs::TFormSaveAs(TSaveAsModel &aModel, QWidget *aParent) : QDialog(aParent), fModel(aModel)
{
    setObjectName(QStringLiteral("FormSaveAs"));
    setWindowTitle(TSaveAsModel::Caption());
    edProject = new QLineEdit;
    edProject->setObjectName(QStringLiteral("edProject"));
    edProject->setMaxLength(32);
    BindNameEdit(
        edProject, [this](const QString &t) { fModel.TypeProjectName(t); },
        [this](const QString &t) { return fModel.PasteProject_Name(t); }, [this] { return fModel.ProjectName(); });
    auto *versions = new QHBoxLayout;
    // The part number doubles as the index into fSpins, which has three places, so the parts from
    // vpMajor to vpBuild have to be 0 to 2.
    for (int part = TSaveAsModel::vpMajor; part <= TSaveAsModel::vpBuild; ++part) {
        auto *spin = new TNRVSpinEdit;
        spin->setObjectName(TSaveAsModel::SpinName(TSaveAsModel::TPart(part)));
        spin->MaxValue = TSaveAsModel::MaxVersion;
        spin->SetLeadingZeros(2);
        spin->setFixedWidth(60);
        // textChanged also fires when Refresh sets a value; without the fRendering test a
        // half-finished refresh would write back into the model.
        connect(spin, &QLineEdit::textChanged, this, [this, spin, part] {
            if (!fRendering)
                fModel.SetValue(TSaveAsModel::TPart(part), spin->Value());
        });
        fSpins[part] = spin;
        versions->addWidget(spin);
    }
    versions->addStretch(1);
    Memo = new QPlainTextEdit;
    Memo->setObjectName(QStringLiteral("Memo"));
    connect(Memo, &QPlainTextEdit::textChanged, this, [this] {
        if (!fRendering)
            fModel.SetChanges(Memo->toPlainText());
    });
    auto *ok = new QPushButton(ProjectText(Ok));
    ok->setObjectName(QStringLiteral("btnOK"));
    auto *cancel = new QPushButton(ProjectText(Cancel));
    cancel->setObjectName(QStringLiteral("btnCancel"));
    connect(ok, &QPushButton::clicked, this, [this] {
        // An answer other than deOk leaves the dialog open with the input as it is.
        if (fModel.OkClick() == TDialogEnd::deOk)
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *grid = new QGridLayout;
    const auto label = [](const char *aName, QLatin1StringView aText) {
        auto *l = new QLabel(ProjectText(aText));
        l->setObjectName(QString::fromLatin1(aName));
        return l;
    };
    grid->addWidget(label("lblProject", ProjectLabel), 0, 0);
    grid->addWidget(edProject, 0, 1);
    grid->addWidget(label("lblVersion", VersionLabel), 1, 0);
    grid->addLayout(versions, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(label("lblChanges", ChangesLabel));
    layout->addWidget(Memo, 1);
    layout->addLayout(buttons);
    resize(420, 320);

    // The callback is set before Shown so that a change reported there already reaches Refresh.
    // There is no direct Refresh call here, and the widgets it touches must exist by now.
    fModel.OnChange = [this] { Refresh(); };
    fModel.Shown();
}

TFormSaveAs::~TFormSaveAs()
{
    fModel.OnChange = nullptr;
}

void TFormSaveAs::Refresh()
{
    fRendering = true;
    if (edProject->text() != fModel.ProjectName())
        edProject->setText(fModel.ProjectName());
    for (int part = TSaveAsModel::vpMajor; part <= TSaveAsModel::vpBuild; ++part) {
        fSpins[part]->MinValue = fModel.Minimum(TSaveAsModel::TPart(part));
        // The length is tested as well as the number: for the value 7 the text "7" compares equal
        // but is one character long, so it is written again, while "07" is left alone.
        if (fSpins[part]->Value() != fModel.Value(TSaveAsModel::TPart(part)) || fSpins[part]->text().size() != 2)
            fSpins[part]->SetValue(fModel.Value(TSaveAsModel::TPart(part)));
    }
    // Setting the same text again would move the cursor to the start and drop the undo history.
    if (Memo->toPlainText() != fModel.Changes())
        Memo->setPlainText(fModel.Changes());
    fRendering = false;
}
