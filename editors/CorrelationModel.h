#pragma once
// TCorrelationModel: the presenter of the correlation editor "Correlations" over the relation base.
// A correlation group (1 … 199) says which inputs activate which outputs: its input members carry
// the group's bit in Correlation_IN1 (or, for the second part of a split device and for "Reset" on
// restore, in Correlation_IN2), its outputs in Correlation_OUT. Per group it also edits the
// activation count, the delay, the in-suite signal silence, whether "Reset" acts on its activation
// or its restore, and the group's event notifications.
#include "foundation/HelpTopics.h"
#include "editors/RelationModel.h"

class TPropKAVCorrelation;
class TPropKAVEvent;

// The "Reset Option" of a group with "Reset" as an input.
enum TResetOption { roNone = -1, roActivate = 0, roRestore = 1 };

class TCorrelationModel : public TRelationModel
{
public:
    // The last selected relation is the group selected when the editor was last closed.
    using TRelationModel::TRelationModel;

    static constexpr int kHelpContext = HelpContext::CorrelationEditor;
    static constexpr int kResetEventID = 43;
    static constexpr int kMaxActivationCount = 99;
    static constexpr int kMaxDelay = 300;

    // ---- Texts ----
    QString Caption() const override;
    QString SourceTitle() const override;
    QString DestinationTitle() const override;
    static QString NotificationHeader();
    static QString ActivationCountCaption();
    static QString DelayCaption();
    static QString InSuiteCaption();
    static QString ResetOptionCaption();
    static QStringList ResetOptions();

    // ---- The group's own fields ----
    TPropKAVCorrelation *CurrentCorrelation() const;
    int ActivationCount() const { return fActivationCount; }
    int ActivationMin() const { return fActivationMin; }
    int ActivationMax() const { return fActivationMax; }
    int Delay() const { return fDelay; }
    bool InSuite() const { return fInSuite; }
    bool InSuiteEnabled() const { return fInSuiteEnabled; }
    // The activation count, delay and in-suite box are hidden while the relation list is open.
    bool ValueControlsShown() const { return !RelationListShown(); }
    TResetOption ResetOption() const { return fResetOption; }
    bool ResetOptionShown() const { return fResetShown; }
    bool NotificationsShown() const { return CurrentCorrelation() != nullptr; }

    // Editing them (the change handlers); nothing happens while no group is current.
    void SetActivationCount(int aValue);
    void SetDelay(int aValue);
    void SetInSuite(bool aChecked);
    void SetResetOption(TResetOption aOption);

    // Showing: the base, then the group of LastSelCorr (0: the first; past the last: none).
    void ShowCorrelations();

    // ---- Rules (public for the tests) ----
    // The most the activation count may be: the inputs (at most 99), one less while "Reset" counts
    // as a restore input, at least 1.
    int MaxActivationCount() const;
    TPropKAVEvent *ResetEvent() const;
    bool IsResetMember() const;
    // Whether a user key acts on group aNumber (its bit in either set of either key).
    bool CorrelationInUserKey(int aNumber) const;

protected:
    void AddMemberRows(TPropBase *aObj, bool aAsInput, bool aAsOutput, bool aCheckDuplicate) override;
    void SetRelationNum(int aValue) override;
    void AddSelectedItems(TRelationView aSource) override;
    void RemoveSelectedItems(TRelationView aDestination) override;
    TRelationListRow *AddListItem(TRelationView aView, TPropBase *aObj, bool aCheckDuplicate, bool aNoRow,
                                  bool aWithBase, const QString &aDescription = {}) override;
    int GetRelationCount() override;
    void InitializeData() override;
    void SetReadOnly(bool aReadOnly) override;
    void FillRelationList() override;
    bool RenameRelation(const QString &aName) override;
    void DoShowRelationList(bool aVisible) override;
    void SetMembership(TPropBase *aObj, const QString &aText) override;
    QString GetMembership(TPropBase *aObj) override;
    QString GetSecondInputs(TPropBase *aObj) override;
    void ClearInputMember(TPropBase *aObj, TMemberPart aPart, const TMemberSet &aFirst,
                          const TMemberSet &aSecond) override;
    void ClearOutputMember(TPropBase *aObj) override;
    void AddMember(const TRelationListRow &aRow, TRelationView aSource) override;
    QStringList ExtraMemberSets(TPropBase *aObj) override;
    bool SplitsDevices() const override { return true; }

private:
    // The refusals before an add; false (after the message) when the add must not happen.
    bool MayAdd(TRelationView aSource);
    void LoadResetOption();
    void ShowResetOption(bool aValue);
    // Writes the chosen reset option into the "Reset" event's sets and keeps the count in range.
    void ApplyResetOption();
    // Stores a count, kept within 1 … MaxActivationCount; aWarn: the in-suite advice may show.
    void StoreActivationCount(int aValue, bool aWarn);
    void WarnInSuite();
    // Sets or clears the current group's bit in a set of aObj, written only when it changes.
    void SetBit(TPropBase *aObj, int aSet, int aBits, bool aOn);

    int fActivationCount = 1, fActivationMin = 1, fActivationMax = 1;
    int fDelay = 0;
    bool fInSuite = false;
    bool fInSuiteEnabled = false;
    TResetOption fResetOption = roNone;
    bool fResetShown = false;
};
