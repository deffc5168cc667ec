#pragma once
// TFormZone: the zone editor "Zones" (client 814 × 582) over TZoneModel and the relation base
// window. Below the lists, in pnlCommand, the zone's properties (message lines, type, coder
// digits) and its docked event-notification grid; the output panels are disabled.
//
// ShowZoneEditor is the one way in: it makes a fresh window for the panel, restores its layout
// from FORMS.INI, runs it modally through the dialog runner, stores the layout and returns the
// zone that was current (for LastSelZone).
#include "editors/ZoneModel.h"
#include "editors/forms/BaseRelationForm.h"

class QComboBox;
class QLabel;
class QLineEdit;
class TFormEventNotification;
class TPropFrameCoder;

// LastSelected: the registry's LastSelZone.
using TZoneEditorContext = TRelationEditorContext;

class TFormZone final : public TFormBaseRelation
{
public:
    TFormZone(TZoneModel &aModel, const TZoneEditorContext &aContext, QWidget *aParent = nullptr);
    ~TFormZone() override;

    TZoneModel &ZoneModel() const { return fZoneModel; }
    TFormEventNotification &EventNotification() const { return *fEventNotification; }
    void Start() override;
    void Refresh() override;

private:
    void ShowZone();

    TZoneModel &fZoneModel;
    QLabel *fZoneValue = nullptr;
    QLineEdit *fLine1 = nullptr, *fLine2 = nullptr;
    QComboBox *fZoneType = nullptr;
    TPropFrameCoder *fCoder = nullptr;
    QWidget *fNotifications = nullptr;
    TFormEventNotification *fEventNotification = nullptr;
    int fShownZone = -1;
    bool fRenderingZone = false;
};

// Opens the zone editor for aContext.Panel (modal, through the dialog runner) and returns the zone
// current at its close, to be stored as LastSelZone.
int ShowZoneEditor(const TZoneEditorContext &aContext);
