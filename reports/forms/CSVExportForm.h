#pragma once
// TFormCSVExport ("FormCSVExport"): the dialer-event export dialog, a thin form over TCSVExportModel.
// Controls: group box "Export CSV File Data" with the file-name label lblExportFileName (red, bold),
// the folder edit edExportFilePath and SelectFileBtn; the account panel pnlIPaccounts ("Select IP
// account:", the edit edIPaccounts, the toolbar tbarIP with the check buttons tbtn1 .. tbtn8); the
// status box "Status" with the progress bar; BitBtnExport ("E&xport", the default) and "&Cancel".
#include <QDialog>

#include <array>
#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class QWidget;
class TCSVExportModel;
class TOneShotTimer;

class TFormCSVExport final : public QDialog
{
public:
    explicit TFormCSVExport(TCSVExportModel &aModel, QWidget *aParent = nullptr);
    ~TFormCSVExport() override;
    void Refresh();

protected:
    bool eventFilter(QObject *aWatched, QEvent *aEvent) override;

private:
    TCSVExportModel &fModel;
    std::unique_ptr<TOneShotTimer> fPause; // between the progress steps of an export
    QLabel *lblExportFileName;
    QLineEdit *edExportFilePath;
    QPushButton *SelectFileBtn;
    QWidget *pnlIPaccounts;
    QLineEdit *edIPaccounts;
    std::array<QToolButton *, 8> tbtn{};
    QProgressBar *ProgressBar;
    QPushButton *BitBtnExport;
};

// The save dialog: "Select Path and Filename for Dialer Events Export", "Dialer Events (*.CSV)".
QString ChooseCSVExportFile(QWidget *aParent, const QString &aCurrent);
// Shows the dialog over the model modally (through the dialog runner).
void ShowCSVExportForm(TCSVExportModel &aModel, QWidget *aParent);
