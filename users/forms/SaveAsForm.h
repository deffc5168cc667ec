#pragma once
// "Save As" (TFormSaveAs) over TSaveAsModel: "Project:" with edProject (32 characters, the name rule),
// "Version:" with the spin edits seMajorVersion, seMinorVersion, seBuildVersion (TNRVSpinEdit, 0-99,
// two digits), "Description of Changes:" with Memo (650 characters), btnOK "OK" and btnCancel "Cancel".
#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class TNRVSpinEdit;
class TSaveAsModel;

class TFormSaveAs final : public QDialog
{
public:
    explicit TFormSaveAs(TSaveAsModel &aModel, QWidget *aParent = nullptr);
    ~TFormSaveAs() override;
    void Refresh();

private:
    TSaveAsModel &fModel;
    QLineEdit *edProject;
    TNRVSpinEdit *fSpins[3] = {};
    QPlainTextEdit *Memo;
    bool fRendering = false;
};
