#pragma once
// The please-wait box (TBusyForm): a thin view of TPleaseWait. Caption "Please Wait", a dialog frame
// without border icons, centred, client 291 × 72: the bold label "The system is busy. Please wait."
// and Cancel. It is shown window-modal with open(), never exec(): the event loop goes on, and the
// box's own timer sees the pending reply go.
//
// InstallBusyForms binds the session manager's Turns().OnPleaseWait: a box opened is shown, a box closed is
// taken down. Over the main window the box holds it; over another modal window (the diagnostics
// window) it stands without holding that window, whose Disconnect ends the session and the wait.
#include <QDialog>

#include <memory>

class QLabel;
class QPushButton;
class TKAVSessionManager;
class TPleaseWait;

class TBusyForm final : public QDialog
{
public:
    explicit TBusyForm(TPleaseWait &aBox, QWidget *aParent = nullptr);

    // Escape is Cancel.
    void reject() override;

private:
    TPleaseWait &fBox;
    QLabel *lblBusy;
    QPushButton *btnCancel;
};

// Shows the session's please-wait boxes over aParent (may be null) while they are open.
void InstallBusyForms(TKAVSessionManager &aManager, QWidget *aParent);
