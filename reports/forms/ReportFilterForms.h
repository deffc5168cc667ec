#pragma once
// The filter dialogs of the addressable panel's data reports, thin forms over the presenters of
// reports/ReportKAVFilters.h. TFormBaseFilter: a tool window without border icons, centred on its
// parent (the main window), with OkButton ("OK", the default) and CancelButton on a bottom panel.
//
//   form                       object name               controls
//   TFormHistoryFilter         "FormHistoryFilter"       FilterType (radio group), DateCB, DateEdit
//   TFormWalkTestFilter        "FormWalkTestFilter"      the same, FilterType hidden
//   TFormSensitivityFilter     "FormSensitivityFilter"   SensitivityFilter (radio group)
//   TFormDeviceStatusFilter    "FormDeviceStatusFilter"  GroupBox1 with CheckBox1 .. CheckBox8,
//                                                        SelectAllButton, SelectNoneButton
//
// TReportFilterDialogsUi shows them through the dialog runner for the report host.
#include "reports/ReportKAVFilters.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QPushButton;
class QRadioButton;

class TFormBaseFilter : public QDialog
{
public:
    virtual void Refresh();

protected:
    TFormBaseFilter(TBaseFilterModel &aModel, const QString &aName, QWidget *aParent);
    // Adds the bottom panel below the controls the derived form has laid out in Body.
    void Finish();
    QWidget *Body;

private:
    TBaseFilterModel &fModel;
    QPushButton *OkButton;
    QPushButton *CancelButton;
};

class TFormHistoryFilter : public TFormBaseFilter
{
public:
    explicit TFormHistoryFilter(THistoryFilterModel &aModel, QWidget *aParent = nullptr);
    void Refresh() override;

private:
    THistoryFilterModel &fModel;
    QGroupBox *FilterType;
    std::vector<QRadioButton *> fTypes;
    QCheckBox *DateCB;
    QDateEdit *DateEdit;
};

// The walk-test flavour: the history dialog over a walk-test model (FilterType hidden).
class TFormWalkTestFilter final : public TFormHistoryFilter
{
public:
    explicit TFormWalkTestFilter(THistoryFilterModel &aModel, QWidget *aParent = nullptr);
};

class TFormSensitivityFilter final : public TFormBaseFilter
{
public:
    explicit TFormSensitivityFilter(TSensitivityFilterModel &aModel, QWidget *aParent = nullptr);
    void Refresh() override;

private:
    TSensitivityFilterModel &fModel;
    std::vector<QRadioButton *> fItems;
};

class TFormDeviceStatusFilter final : public TFormBaseFilter
{
public:
    explicit TFormDeviceStatusFilter(TDeviceStatusFilterModel &aModel, QWidget *aParent = nullptr);
    void Refresh() override;

private:
    TDeviceStatusFilterModel &fModel;
    std::vector<QCheckBox *> fBoxes;
};

// The program's filter dialogs: each runs modally over aParent (the main window; none: the active
// window) through the dialog runner.
class TReportFilterDialogsUi final : public TReportFilterDialogs
{
public:
    explicit TReportFilterDialogsUi(QWidget *aParent = nullptr) : fParent(aParent) {}
    bool Run(THistoryFilterModel &aModel) override;
    bool Run(TSensitivityFilterModel &aModel) override;
    bool Run(TDeviceStatusFilterModel &aModel) override;
    void Inform(const QString &aText) override;

private:
    QWidget *Parent() const;
    QWidget *fParent;
};
