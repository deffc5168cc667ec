#pragma once
// TZoneModel: the presenter of the zone editor "Zones" over the relation base. It decides which
// input devices report in which software zone and edits each zone's type, message lines, coder
// digits and event notifications.
//
// A device belongs to at most one zone; a split device may have its two parts in two zones. Zone
// membership lives on the devices: Zone holds the zone of the first part, SecZone the second's,
// each a mask with bit z − 1 for zone z.
#include "foundation/HelpTopics.h"
#include "editors/RelationModel.h"

class TPropKAVZone;

class TZoneModel : public TRelationModel
{
public:
    // The last selected relation is the zone selected when the editor was last closed.
    using TRelationModel::TRelationModel;

    static constexpr int kMessageLineLength = 20;
    static constexpr int kHelpContext = HelpContext::ZoneEditor;

    // ---- Texts ----
    QString Caption() const override;
    QString SourceTitle() const override;
    QString DragAndDropHint() const override;
    QString DestinationTitle() const override;
    QStringList RelationColumns() const override;
    static QString NotificationHeader();
    static QStringList ZoneTypes();

    // ---- The zone's own fields ----
    TPropKAVZone *CurrentZone() const;
    QString ZoneLabel() const; // the zone number, "N/A" without a zone
    bool NotificationsShown() const { return fRelationNum >= 1; }
    QString MessageLine(int aLine) const; // 1, 2
    int ZoneTypeIndex() const;
    // Editing them (the change handlers).
    void SetMessageLine(int aLine, const QString &aText);
    void SetZoneType(int aIndex);

    // Showing: the event and zone filters are unchecked and hidden, then the base.
    void ShowZones();

    // ---- Rules (public for the tests) ----
    // The correlation of the releasing-module refusal: the first correlation in the zone's
    // Correlation_IN1 that a user key holds; 0 for none.
    int UserKeyCorrelationOfZone(int aZone) const;

protected:
    void AddMemberRows(TPropBase *aObj, bool aAsInput, bool aAsOutput, bool aCheckDuplicate) override;
    void SetRelationNum(int aValue) override;
    void AddSelectedItems(TRelationView aSource) override;
    int GetRelationCount() override;
    void InitializeData() override;
    void FillRelationList() override;
    bool RenameRelation(const QString &aName) override;
    void SetMembership(TPropBase *aObj, const QString &aText) override;
    QString GetMembership(TPropBase *aObj) override;
    QString GetSecondZones(TPropBase *aObj) override;
    void SetSecondZone(TPropBase *aObj, qint64 aValue) override;
    void ClearInputMember(TPropBase *aObj, TMemberPart aPart, const TMemberSet &aFirst,
                          const TMemberSet &aSecond) override;
    bool SplitsDevices() const override { return true; }
    bool IsZoneEditor() const override { return true; }
    bool RefusesModule(TPropDevice &aDevice) const override;

private:
    enum TAnswer { anYes, anNo, anNoToAll, anYesToAll };
    // The question of one zone per device.
    TAnswer AskMove(TPropDevice &aDevice, int aZone, bool aMulti);
};
