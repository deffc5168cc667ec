#pragma once
// The archive dialogs over their presenters (users/ArchiveDialogsModel.h).
//
// TFormExport ("Export Project"): lvProject ("Project Name"), the group "Export File Data" with "File
// Path" (edFilePath and btnBrowse, the save dialog) and "Filename" (lblExportFileName), the group
// "Status" (StatusMessage, ProgressBar), "&Export" (btnExport) and "&Cancel" (btnCancel).
//
// TFormImport ("Import Project"): the group "&Import from" (edImportFile and btnBrowse, the open
// dialog), the group "Status" (StatusMessage, PBar), "&OK" (btnOK) and "&Cancel" (btnCancel).
//
// The file dialogs are run through the dialog runner and start in the presenter's folder; the
// process's current directory is never changed.
#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QTreeWidget;
class TExportModel;
class TImportModel;

// The filter of a file dialog from the "text|pattern|text|pattern" form.
QString QtFileFilter(const QString &aFilter);

class TFormExport final : public QDialog
{
public:
    explicit TFormExport(TExportModel &aModel, QWidget *aParent = nullptr);
    ~TFormExport() override;
    void Refresh();

private:
    void Browse();

    TExportModel &fModel;
    QTreeWidget *lvProject;
    QLineEdit *edFilePath;
    QLabel *lblExportFileName;
    QLabel *StatusMessage;
    QProgressBar *ProgressBar;
    bool fRendering = false;
};

class TFormImport final : public QDialog
{
public:
    explicit TFormImport(TImportModel &aModel, QWidget *aParent = nullptr);
    ~TFormImport() override;
    void Refresh();

private:
    void Browse();

    TImportModel &fModel;
    QLineEdit *edImportFile;
    QLabel *StatusMessage;
    QProgressBar *PBar;
};
