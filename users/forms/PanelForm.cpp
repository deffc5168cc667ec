/*
 * Shows the presenter's list of templates, with the name field and OK button the operation needs,
 * and sends clicks, row changes and typed names to it. The presenter answers through OnChange,
 * upon which Refresh renders its state; fRendering is up meanwhile so that the row changes Refresh
 * makes itself are not taken for the user's.
 */
#include "users/forms/PanelForm.h"

#include "users/LogonDialogs.h"
#include "users/PanelTemplateModel.h"
#include "users/ProjectMessages.h"
#include "users/forms/ProjectNameForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace ProjectMsg;

TFormPanel::TFormPanel(TPanelTemplateModel &aModel, QWidget *aParent) : QDialog(aParent), fModel(aModel)
{
    setObjectName(QStringLiteral("FormPanel"));
    setWindowTitle(TPanelTemplateModel::Caption());
    lvPanel = new QTreeWidget;
    lvPanel->setObjectName(QStringLiteral("lvPanel"));
    lvPanel->setRootIsDecorated(false);
    lvPanel->setHeaderLabels({ProjectText(PanelName)});
    // Reports a click on the row that is already current, which currentItemChanged does not. A
    // click on another row comes through both signals, so Click has to bear the same index twice.
    connect(lvPanel, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *aItem) { fModel.Click(lvPanel->indexOfTopLevelItem(aItem)); });
    // Covers moves by keyboard. The item is null when the list is left without a current row.
    connect(lvPanel, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *aItem) {
        if (!fRendering && aItem)
            fModel.Click(lvPanel->indexOfTopLevelItem(aItem));
    });
    lblPanelName = new QLabel(TPanelTemplateModel::NameLabel());
    lblPanelName->setObjectName(QStringLiteral("lblPanelName"));
    EditPanelName = new QLineEdit;
    EditPanelName->setObjectName(QStringLiteral("EditPanelName"));
    EditPanelName->setMaxLength(TPanelTemplateModel::NameMaxLength);
    BindNameEdit(
        EditPanelName, [this](const QString &t) { fModel.TypeName(t); },
        [this](const QString &t) { return fModel.PasteName(t); }, [this] { return fModel.Name(); });
    const auto button = [this](const char *aName, QLatin1StringView aText) {
        auto *b = new QPushButton(ProjectText(aText));
        b->setObjectName(QString::fromLatin1(aName));
        // Otherwise the button with the focus would become the default one; Refresh chooses it
        // instead.
        b->setAutoDefault(false);
        return b;
    };
    BitBtnCreate = button("BitBtnCreate", Ok);
    BitBtnSaveAs = button("BitBtnSaveAs", Ok);
    BitBtnDelete = button("BitBtnDelete", Ok);
    QPushButton *close = button("BitBtnClose", Cancel);
    // Any answer but deOk leaves the dialog open.
    const auto end = [this](TDialogEnd aEnd) {
        if (aEnd == TDialogEnd::deOk)
            accept();
    };
    connect(BitBtnCreate, &QPushButton::clicked, this, [this, end] { end(fModel.CreateClick()); });
    connect(BitBtnSaveAs, &QPushButton::clicked, this, [this, end] { end(fModel.SaveClick()); });
    connect(BitBtnDelete, &QPushButton::clicked, this, [this, end] { end(fModel.DeleteClick()); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto *name = new QHBoxLayout;
    name->addWidget(lblPanelName);
    name->addWidget(EditPanelName, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *b : {BitBtnCreate, BitBtnSaveAs, BitBtnDelete, close})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lvPanel);
    layout->addLayout(name);
    layout->addStretch(1);
    layout->addLayout(buttons);
    resize(320, TPanelTemplateModel::OrigHeight + 110);

    // Set before Shown, so that a change reported from there is already rendered.
    fModel.OnChange = [this] { Refresh(); };
    fModel.Shown();
    if (fModel.NameVisible())
        EditPanelName->setFocus();
}

TFormPanel::~TFormPanel()
{
    fModel.OnChange = nullptr;
}

void TFormPanel::Refresh()
{
    fRendering = true;
    lvPanel->setFixedHeight(fModel.ListHeight());
    // Set before the default button is chosen: isVisibleTo goes by these flags even while the
    // dialog itself is still hidden.
    BitBtnCreate->setVisible(fModel.CreateVisible());
    BitBtnSaveAs->setVisible(fModel.SaveVisible());
    BitBtnDelete->setVisible(fModel.DeleteVisible());
    // Return presses the OK of the operation.
    for (QPushButton *ok : {BitBtnCreate, BitBtnSaveAs, BitBtnDelete})
        if (ok->isVisibleTo(this) && !ok->isDefault())
            ok->setDefault(true);
    lblPanelName->setVisible(fModel.NameVisible());
    EditPanelName->setVisible(fModel.NameVisible());
    // first() is reached only when the counts agree and are above zero, so an empty list of
    // entries is never asked for it.
    if (lvPanel->topLevelItemCount() != fModel.Entries().size()
        || (lvPanel->topLevelItemCount() > 0 && lvPanel->topLevelItem(0)->text(0) != fModel.Entries().first())) {
        lvPanel->clear();
        for (const QString &entry : fModel.Entries())
            new QTreeWidgetItem(lvPanel, {entry});
    }
    // topLevelItem gives null for an index outside the list, such as -1, and the current row is
    // then left alone.
    if (QTreeWidgetItem *item = lvPanel->topLevelItem(fModel.Selected()))
        lvPanel->setCurrentItem(item);
    // setText moves the cursor to the end, so the text being typed is not set again.
    if (EditPanelName->text() != fModel.Name())
        EditPanelName->setText(fModel.Name());
    fRendering = false;
}
