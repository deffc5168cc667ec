#pragma once
// The conventional communication window (TFormCommunication, caption "Communication"): a thin view of
// TCommunicationModel. A fixed single border with the system menu only, always on top (but behind a
// message box while one is up), centred on the screen, client 433 × 330: the read-only bold memo
// MemoComm with a vertical scroll bar holding the log, "Hang Up" and "Exit", and a status bar of one
// simple panel that the window leaves unwritten. Showing the window binds the link's error, info and
// packet events to the log; Exit only hides it, the session and the log go on.
#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class TCommunicationModel;

class TFormCommunication final : public QDialog
{
public:
    explicit TFormCommunication(TCommunicationModel &aModel, QWidget *aParent = nullptr);
    ~TFormCommunication() override;

    TCommunicationModel &Model() const { return fModel; }
    // The whole log rendered again.
    void Refresh();
    // Shows the window in front, behind a box that is up (which is answered first).
    void ShowInFront();

protected:
    void showEvent(QShowEvent *aEvent) override;

private:
    void LineAdded(const QString &aLine, bool aDroppedFirst);

    TCommunicationModel &fModel;
    QPlainTextEdit *MemoComm;
    QPushButton *btnHangUp;
    QPushButton *btnExit;
    QStatusBar *StatusBar;
};
