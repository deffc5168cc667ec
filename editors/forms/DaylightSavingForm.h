#pragma once
// The daylight-saving dialog ("Daylight Saving Time Settings", 314 × 238, fixed): the view of
// TDaylightSavingModel. "edDSTAdjustment" with "lblAdjustment" and "lblMinute"; the header panels
// "pnlDSTStart", "Panel1", "pnlDSTMonth", "pnlDSTWeek", "pnlDSTDay", "pnlDSTHour"; the lists
// "cbDSTStartMonth" … "cbDSTEndDay"; the hour edits "edDSTStartHour", "edDSTEndHour"; "BitBtnOk",
// "BitBtnCancel".
#include "editors/DaylightSavingModel.h"

#include <QDialog>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;

class TFormDaylightSaving final : public QDialog
{
public:
    TFormDaylightSaving(TDaylightSavingModel &aModel, QWidget *aParent = nullptr);

    // Opens the dialog over aCompList through the dialog runner; OK writes into every object.
    static bool Execute(const QList<TPropBase *> &aCompList, TUserPrompt &aPrompt, QWidget *aParent = nullptr);

protected:
    bool eventFilter(QObject *aWatched, QEvent *aEvent) override;

private:
    void Refresh();
    // Places the table's columns by the widths their texts need, in a font that lets them fit.
    void LayOut();
    void OkClicked();

    TDaylightSavingModel &fModel;
    QLineEdit *edDSTAdjustment;
    QLineEdit *edDSTStartHour;
    QLineEdit *edDSTEndHour;
    QComboBox *fLists[TDaylightSavingModel::dlCount];
    // The row headers "Start" and "End", then the column headers "Month", "Week", "Day" and "Hour".
    std::array<QLabel *, 6> fHeaders{};
    bool fRendering = false;
};
