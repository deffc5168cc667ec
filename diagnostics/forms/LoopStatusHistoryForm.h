#pragma once
// The loop-status history window (TFormLoopStatus_History): a thin view of TLoopStatusHistoryModel.
// Client 726 × 562 (at least 640 × 480), centred: the read-only report list lvLoopStatus_History with
// grid lines, and "Clear" and close at the bottom right. The list is filled when the window shows;
// a list that cannot be filled or cleared is told through the prompt handed in.
#include <QDialog>

class QTreeWidget;
class TLoopStatusHistoryModel;
class TUserPrompt;

class TFormLoopStatus_History final : public QDialog
{
public:
    TFormLoopStatus_History(TLoopStatusHistoryModel &aModel, TUserPrompt &aPrompt, QWidget *aParent = nullptr);

    void Refresh();

protected:
    void showEvent(QShowEvent *aEvent) override;
    void resizeEvent(QResizeEvent *aEvent) override;

private:
    void ClearClick();

    TLoopStatusHistoryModel &fModel;
    TUserPrompt &fPrompt;
    QTreeWidget *fList = nullptr;
    bool fRendering = false;
};

// "Show History" of the diagnostics window: the window for the panel aPanelName (empty: none),
// modal, through the dialog runner; its errors go to aPrompt.
void ShowLoopStatusHistory(const QString &aPanelName, TUserPrompt &aPrompt, QWidget *aParent);
