#pragma once
// The progress window: a one-line message, and a bar when asked, shown while a long operation runs
// inside it. Model code reaches it only through the progress routines (foundation/Progress.h); the
// program installs TFormProgressSink (foundation/forms/WidgetSinks.h), which opens the window through
// the dialog runner for each ShowProgress.
//
// The window is the view of TProgressModel: frameless, on top, centred on the screen, client 239 × 46
// (26 without the bar), "lblInfo" at (8, 5) in a bold 13-pixel font, "pbProgress" at (8, 24) 225 × 17.
// Its single-shot timer "timExecute" (10 ms) starts once the window has painted and runs the
// operation; the window then closes, Accepted, or Rejected when the operation raised.
#include "foundation/Progress.h"

#include <QDialog>

class QFrame;
class QLabel;
class QProgressBar;
class QTimer;
class TProgressModel;

class TFormProgress final : public QDialog
{
public:
    explicit TFormProgress(TProgressModel &Model, QWidget *parent = nullptr);
    ~TFormProgress() override;

    TProgressModel &Model() { return fModel; }
    // Renders the model and repaints at once.
    void Refresh();

    // The user cannot close it: only the end of the operation does.
    void reject() override {}

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void Execute();

    TProgressModel &fModel;
    QFrame *pnlProgress;
    QLabel *lblInfo;
    QProgressBar *pbProgress;
    QTimer *timExecute;
};

// The progress routines' window side: each ShowProgress opens a TFormProgress through the dialog
// runner, with the hourglass cursor, and the routines act on it while it is on show.
class TFormProgressSink final : public TProgressSink
{
public:
    void ShowProgress(const QString &Text, bool ShowBar, const TExecuteEvent &Execute) override;
    void SetProgressInfo(const QString &Text) override;
    void SetProgressMax(int Value) override;
    void SetProgressPosition(int Value) override;

private:
    TProgressModel *fShown = nullptr;
};
