#pragma once
// TFormCorrelation: the correlation editor "Correlations" (client 940 × 677) over TCorrelationModel
// and the relation base window. Right of the current group its activation count, delay, in-suite
// signal silence and reset option; below the lists the group's docked event-notification grid.
//
// ShowCorrelationEditor is the one way in: a fresh window for the panel, its layout restored from
// FORMS.INI, run modally through the dialog runner, the layout stored; it returns the group that was
// current (for LastSelCorr).
#include "editors/CorrelationModel.h"
#include "editors/forms/BaseRelationForm.h"

class QCheckBox;
class QRadioButton;
class QSpinBox;
class TFormEventNotification;

class TFormCorrelation final : public TFormBaseRelation
{
public:
    TFormCorrelation(TCorrelationModel &aModel, const TRelationEditorContext &aContext,
                     QWidget *aParent = nullptr);
    ~TFormCorrelation() override;

    TCorrelationModel &CorrelationModel() const { return fCorrelationModel; }
    TFormEventNotification &EventNotification() const { return *fEventNotification; }
    void Start() override;
    void Refresh() override;

private:
    void ShowGroup();

    TCorrelationModel &fCorrelationModel;
    QWidget *fValues = nullptr;
    QSpinBox *fActivationCount = nullptr, *fDelay = nullptr;
    QCheckBox *fInSuite = nullptr;
    QWidget *fResetOption = nullptr;
    QRadioButton *fActivate = nullptr, *fRestore = nullptr;
    QWidget *fNotifications = nullptr;
    TFormEventNotification *fEventNotification = nullptr;
    int fShownGroup = -1;
    bool fRenderingGroup = false;
};

// Opens the correlation editor for aContext.Panel (modal) and returns the group current at its
// close, to be stored as LastSelCorr.
int ShowCorrelationEditor(const TRelationEditorContext &aContext);
