#pragma once
// The firmware transfer window (TFormTFTPServer, caption "TFTP Firmware Transfer"): a thin view of
// TTFTPServerModel. Client 380 × 118: "File Path" with the served folder (edFilePath) and the picker
// button (sbLaunchFilePicker, opening OpenDialog1 "Select Small Analog Image File"), the close button
// and the status bar (myStatusBar) with the transfer state. Made, the window starts the server
// (FormCreate); closed, it stops it and keeps the folder (FormClose), asking first while a transfer
// runs. The server's events arrive on the user-interface thread (the server is event-driven there).
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QToolButton;
class TTFTPServerModel;

class TFormTFTPServer final : public QDialog
{
public:
    // Runs the model's FormCreate.
    explicit TFormTFTPServer(TTFTPServerModel &aModel, QWidget *aParent = nullptr);
    ~TFormTFTPServer() override;

    void Refresh();
    // Escape closes through the close query like the close button.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *aEvent) override;

private:
    void sbLaunchFilePickerClick();

    TTFTPServerModel &fModel;
    QLabel *lblFilePath;
    QLineEdit *edFilePath;
    QToolButton *sbLaunchFilePicker;
    QPushButton *btbnClose;
    QStatusBar *myStatusBar;
    QLabel *pnlStatus;
    bool fClosed = false;
};
