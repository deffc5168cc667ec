#pragma once
// The filter dialogs of the addressable panel's data reports (history, walk test, sensitivity, device
// status), as presenters without widgets, and what their choices make of a report: the caption that
// names the filter ("Report Filter:") and the rows shown.
//
//   dialog                    caption                           controls
//   THistoryFilterModel       "Select History Filter"           FilterType: "All Events", "All Alarms",
//                                                               "All Troubles"; DateCB "From Date"; DateEdit
//   the walk-test flavour     "Select Walk Test Filter"         FilterType hidden (always "All Events")
//   TSensitivityFilterModel   "Select Device Filter"            "All Devices", "Devices >= 20% Dirty",
//                                                               "Devices >= 80% Dirty"
//   TDeviceStatusFilterModel  "Select Device Status Filters"    eight condition boxes, all checked at
//                                                               first; Select ALL, Select NONE
//
// Every dialog closes with OK (the default) or Cancel. The history dialog is made anew for each
// report; the other three live for the run and keep the user's last choices.
#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class TRecordView;

// What the dialogs share: the caption and how the dialog closed.
class TBaseFilterModel
{
public:
    enum TResult { frNone, frOK, frCancel };
    virtual ~TBaseFilterModel() = default;

    QString Caption() const; // translated
    TResult Result() const { return fResult; }
    // Each closes the dialog (OnClose) with its result.
    void OkButtonClick();
    void CancelButtonClick();
    // Before the dialog is shown again: no result yet.
    void Reset() { fResult = frNone; }

    std::function<void()> OnChange; // a control's state changed: the form renders again
    std::function<void()> OnClose;  // the dialog closes (Result says how)

protected:
    explicit TBaseFilterModel(const char *aCaption) : fCaption(aCaption) {}
    void Changed();

private:
    const char *fCaption;
    TResult fResult = frNone;
};

class THistoryFilterModel : public TBaseFilterModel
{
public:
    enum TFilterType { ftAllEvents, ftAllAlarms, ftAllTroubles };
    // aToday: the picker's first date. aWalkTest: the walk-test dialog (no filter types).
    explicit THistoryFilterModel(const QDate &aToday, bool aWalkTest = false);

    bool WalkTest() const { return fWalkTest; }
    bool FilterTypeVisible() const { return !fWalkTest; }
    QString FilterTypeTitle() const;     // " History Filter Types " (translated)
    QStringList FilterTypeItems() const; // translated
    int FilterType() const { return fFilterType; }
    void SetFilterType(int aIndex); // out of range: ignored
    QString DateCaption() const;    // "From Date" (translated)
    bool DateChecked() const { return fDateChecked; }
    void SetDateChecked(bool aChecked);
    QDate Date() const { return fDate; }
    void SetDate(const QDate &aDate); // an invalid date: ignored

private:
    bool fWalkTest;
    int fFilterType = ftAllEvents;
    bool fDateChecked = false;
    QDate fDate;
};

class TSensitivityFilterModel : public TBaseFilterModel
{
public:
    TSensitivityFilterModel();
    QString FilterTitle() const;     // " Sensitivity Filter Types "
    QStringList FilterItems() const; // translated
    int FilterIndex() const { return fIndex; }
    void SetFilterIndex(int aIndex); // out of range: ignored

private:
    int fIndex = 0;
};

class TDeviceStatusFilterModel : public TBaseFilterModel
{
public:
    static constexpr int kBoxes = 8;
    TDeviceStatusFilterModel();
    QString GroupTitle() const;         // " Status Filter Types "
    QString BoxCaption(int aBox) const; // box 0 .. 7 (CheckBox1 .. CheckBox8), translated
    bool Checked(int aBox) const { return fChecked.at(std::size_t(aBox)); }
    void SetChecked(int aBox, bool aChecked);
    const std::array<bool, kBoxes> &Boxes() const { return fChecked; }
    QString SelectAllHint() const;  // "Select ALL"
    QString SelectNoneHint() const; // "Select NONE"
    void SelectAllButton2Click();
    void SelectNoneButtonClick();

private:
    std::array<bool, kBoxes> fChecked;
};

// How the dialogs are shown: the program runs its forms (reports/forms/ReportFilterForms.h) modally
// over the main window; tests answer the models directly. True when the dialog closed with OK.
class TReportFilterDialogs
{
public:
    virtual ~TReportFilterDialogs() = default;
    virtual bool Run(THistoryFilterModel &aModel) = 0; // history and walk test
    virtual bool Run(TSensitivityFilterModel &aModel) = 0;
    virtual bool Run(TDeviceStatusFilterModel &aModel) = 0;
    // A notice about the choice just made (one that leaves nothing to report), shown over the dialogs.
    virtual void Inform(const QString &aText) = 0;
};

// ---- What the choices make of the report ----

// The rows a report shows and the caption of its filter. Accept is empty when every row shows.
struct TReportRowFilter
{
    QString Label;      // the caption after "Report Filter:" (translated)
    QString Expression; // the filter in the data set's expression syntax, as the system writes it
    std::function<bool(const TRecordView &Row)> Accept;
};

// History: "All Events" / "All Alarm Events" / "All Trouble Events" (+ " from " + the short date),
// rows by HistoryRowAccepted.
TReportRowFilter HistoryRowFilter(const THistoryFilterModel &aDialog);
// The state the history dialog's filter type asks for: "", "Alarm" or "Trouble" (fPrevFilter).
QString HistoryPrevFilter(const THistoryFilterModel &aDialog);
// The history rows' acceptance: with no date, exactly State == aPrevFilter (case-sensitive);
// with a date, Date not before it (a date that cannot be read is accepted), then State ==
// aPrevFilter when that is not empty.
bool HistoryRowAccepted(const QString &aState, const QString &aDateText, const QString &aPrevFilter,
                        bool aDateChecked, const QDate &aDate);
// Walk test: "All Events" (+ " from " + the date), the date rule only.
TReportRowFilter WalkTestRowFilter(const THistoryFilterModel &aDialog);
// Sensitivity: none, Dirty >= 20 or Dirty >= 80.
TReportRowFilter SensitivityRowFilter(const TSensitivityFilterModel &aDialog);
// Device status: the checked boxes' terms joined in box order; false when no box is checked.
bool DeviceStatusRowFilter(const std::array<bool, TDeviceStatusFilterModel::kBoxes> &aBoxes,
                           TReportRowFilter &aFilter);
// The message shown when no box is checked (translated).
QString NoDeviceStatusOptionText();
