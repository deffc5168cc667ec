#pragma once
// The template dialog (TFormPanel) over TPanelTemplateModel: caption "Template", the list lvPanel
// (column "Panel Name"), the label lblPanelName "Template Name :" with EditPanelName (32 characters,
// the name rule; poSave only), one of BitBtnCreate, BitBtnSaveAs, BitBtnDelete ("OK") by operation,
// and BitBtnClose "Cancel". Only the presenter's answers close the dialog.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class TPanelTemplateModel;

class TFormPanel final : public QDialog
{
public:
    explicit TFormPanel(TPanelTemplateModel &aModel, QWidget *aParent = nullptr);
    ~TFormPanel() override;
    void Refresh();

private:
    TPanelTemplateModel &fModel;
    QTreeWidget *lvPanel;
    QLabel *lblPanelName;
    QLineEdit *EditPanelName;
    QPushButton *BitBtnCreate;
    QPushButton *BitBtnSaveAs;
    QPushButton *BitBtnDelete;
    bool fRendering = false;
};
