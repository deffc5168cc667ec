#pragma once
// TConvFamilyPanel: what the panel objects of both conventional series (TConvPanel for the KRO
// series, TPLMPanel for the PLM series) share, over the group classes of the series that TGroups
// names: the groups by number and their lists, the panel's name and model through its "PANEL"
// group, the IDC zones' and the remote modules' creation, the NACs' update handler and the
// conventional link's view of the panel (TConvLinkPanel).
//
// Each series gives its model row (ModelInfo), creates its other groups, binds every group to its
// document and gives the link its groups by role (Group).
//
// TGroups holds: TPanel, TIDCZone, TSystemEvent, TIDCEvent, TNACEvent (the group classes) and
// Family (the link's TConvFamily). The members are compiled once for each series, in its own unit
// (ConvFamilyPanelImpl.h).
#include "panels/ConvLinkGroups.h"
#include "panels/ConvPanelModels.h"
#include "panels/PanelBase.h"
#include "property_model/PropertyConvItems.h"

template <class TGroups>
class TConvFamilyPanel : public TPanelBase, public TConvLinkGroupsPanel
{
public:
    using TPanelGroup = typename TGroups::TPanel;
    using TIDCZoneGroup = typename TGroups::TIDCZone;
    using TSystemEventGroup = typename TGroups::TSystemEvent;
    using TIDCEventGroup = typename TGroups::TIDCEvent;
    using TNACEventGroup = typename TGroups::TNACEvent;

    explicit TConvFamilyPanel(const TPanelDeps &aDeps, QObject *aOwner = nullptr) : TPanelBase(aDeps, aOwner) {}

    // ---- What the conventional link uses (TConvLinkPanel) ----
    TConvFamily Family() const override { return TGroups::Family; }
    using TPanelBase::PanelName;
    // Reading the name refreshes the PANEL group from the document, as any read of a group does.
    QString PanelName() const override { return const_cast<TConvFamilyPanel *>(this)->GetPanelName(); }
    int IDCZoneCount() const override { return ModelInfo().IDCZones; }
    int NACCount() const override { return ModelInfo().NACZones; }
    bool SaveStatus() override { return TPanelBase::SaveStatus(); }
    QString StatusError() const override { return GetLastError(); }

    // ---- Base operations replaced ----
    int GetNumIDCZones() override { return int(fPropIDCZones.size()); }
    // The "PANEL" group's Panel_Name (the document's PanelName before Initialize).
    QString GetPanelName() override { return PanelGroupName(); }
    void SetPanelName(const QString &aName) override { SetPanelGroupName(aName); }
    // The "PANEL" group's Model (the model class's before Initialize).
    TPanelType Panel_Type() override { return fPropPanel ? fPropPanel->GetModel() : ModelInfo().Model; }

    // ---- Virtual operations added; Initialize runs the series' own in the series' order ----
    virtual void CreatePropPanel() = 0;
    // "IDC_Zone_<n>" for each of the model's zones, bound to SetIDCZone/GetIDCZone.
    virtual void CreatePropIDCZones();
    virtual void CreatePropSystemEvents() = 0;
    virtual void CreatePropIDCEvents() = 0;
    virtual void CreatePropNACEvents() = 0;
    virtual void CreatePropRestoreEvents() = 0;
    // "Remote_Module", bound to SetRemoteModule/GetRemoteModule.
    virtual void CreatePropRemoteModule();
    virtual bool SetIDCZone(int aZoneNum, const QString &aPropName, const QString &aPropValue) = 0;
    virtual QString GetIDCZone(int aZoneNum, const QString &aPropName) = 0;
    virtual bool SetRemoteModule(TPropBase *aSender, const QString &aPropName, const QString &aPropValue) = 0;
    virtual QString GetRemoteModule(TPropBase *aSender, const QString &aPropName) = 0;

    // ---- Groups, numbered from 1 (another number raises the list-index error) ----
    TIDCZoneGroup *GetPropIDCZone(int aZoneNum) const { return GroupAt(fPropIDCZones, aZoneNum); }
    TSystemEventGroup *GetPropSystemEvent(int aEventID) const { return GroupAt(fPropSystemEvents, aEventID); }
    TIDCEventGroup *GetPropIDCEvent(int aEventID) const { return GroupAt(fPropIDCEvents, aEventID); }
    TNACEventGroup *GetPropNACEvent(int aEventID) const { return GroupAt(fPropNACEvents, aEventID); }
    TPropRestoreEvent *GetPropRestoreEvent(int aEventID) const { return GroupAt(fPropRestoreEvents, aEventID); }

    TIDCZoneGroup *PropIDCZone(int aZoneNum) const { return GetPropIDCZone(aZoneNum); }
    TSystemEventGroup *PropSystemEvent(int aEventID) const { return GetPropSystemEvent(aEventID); }
    TIDCEventGroup *PropIDCEvent(int aEventID) const { return GetPropIDCEvent(aEventID); }
    TNACEventGroup *PropNACEvent(int aEventID) const { return GetPropNACEvent(aEventID); }
    TPropRestoreEvent *PropRestoreEvent(int aEventID) const { return GetPropRestoreEvent(aEventID); }
    TPanelGroup *PropPanel() const { return fPropPanel; }
    const QList<TSystemEventGroup *> &PropSystemEvents() const { return fPropSystemEvents; }
    const QList<TIDCEventGroup *> &PropIDCEvents() const { return fPropIDCEvents; }
    const QList<TNACEventGroup *> &PropNACEvents() const { return fPropNACEvents; }
    const QList<TPropRestoreEvent *> &PropRestoreEvents() const { return fPropRestoreEvents; }
    TPropRemoteModule *PropRemoteModule() const { return fPropRemoteModule; }

    // The update handler of every NAC (null detaches it).
    void SetOnUpdateNAC(const TOnUpdateProperty &aHandler)
    {
        for (TPropBase *zone : std::as_const(fPropNACZones))
            zone->OnUpdate = aHandler;
    }

protected:
    // The row of the model class.
    virtual const TConvPanelModel &ModelInfo() const = 0;
    TPropBase *PanelGroup() const override { return fPropPanel; }

    TPanelGroup *fPropPanel = nullptr;
    QList<TIDCZoneGroup *> fPropIDCZones;
    QList<TSystemEventGroup *> fPropSystemEvents;
    QList<TIDCEventGroup *> fPropIDCEvents;
    QList<TNACEventGroup *> fPropNACEvents;
    QList<TPropRestoreEvent *> fPropRestoreEvents;
    TPropRemoteModule *fPropRemoteModule = nullptr;
};
