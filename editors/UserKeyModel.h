#pragma once
// TUserKeyModel: the presenter of the user-key editor "User Keys" over the relation base. The panel
// has two programmable keys; each has a function (None, Activate, Disable, Unlatch, Restore, Alarm
// ON) and the correlation groups it acts on, kept in the key's own sets: Correlation_Devices (the
// group's members) and Correlation_Groups (the group itself), bit c − 1 for group c. For Disable
// each group carries an option ("Members", "Group", "Members + Group") choosing the bits. Unlatch
// has no groups: it is bit 200 (one past the last group) of Correlation_Devices, shown as one blank
// row. The editor also switches the key on or off in the panel's settings.
//
// The key is chosen with two buttons (RelationNum 1 or 2); the relation list stays empty. The
// source list offers the correlation groups; rows hold the group number, its name and the option.
#include "foundation/HelpTopics.h"
#include "editors/RelationModel.h"

class TPropKAVCorrelation;
class TPropUserKey;

class TUserKeyModel : public TRelationModel
{
public:
    // aLastSelected: the key current when the editor was last closed (not 1 or 2: key 1).
    TUserKeyModel(TKAVPanel &aPanel, bool aMayEdit, TChannel aEdition, TUserPrompt &aPrompt, int aLastSelected);

    static constexpr int kHelpContext = HelpContext::UserKeyEditor;
    static constexpr int kOptionColumnWidth = 130;

    // ---- Texts ----
    QString Caption() const override;
    QString SourceTitle() const override;
    QString DragAndDropHint() const override;
    QString DestinationTitle() const override;
    static QString SourceInputsTitle();      // "Correlations"
    static QString DestinationInputsTitle(); // "Items"
    static QString FunctionCaption();
    static QStringList Functions(); // the index is the TUserKeyFunction
    static QStringList Options();   // "Members", "Group", "Members + Group"
    static QString KeyHint();
    static QStringList SourceColumns();      // "Number", "Description"
    static QStringList DestinationColumns(); // and "Option"
    static QString OptionDialogText();

    // ---- State the window renders ----
    TPropUserKey *CurrentKey() const;
    int FunctionIndex() const { return int(fFunction); }
    bool FunctionEnabled() const { return !fReadOnly; }
    // Adding: the source panel enabled (while the user may edit) and the items white, else silver.
    bool AddingEnabled() const { return fAddingEnabled; }
    int OptionColumnWidth() const { return fOptionWidth; }
    // The option list floating over the items: shown for row OptionRow with OptionText.
    bool OptionListShown() const { return fOptionRow >= 0; }
    int OptionRow() const { return fOptionRow; }
    QString OptionText() const { return fOptionText; }

    // ---- The window's actions ----
    void ShowUserKeys();
    // A key button (1 or 2).
    void SelectKey(int aKey);
    // The function list's choice (by mouse or keys).
    void ChangeFunction(int aIndex);
    // A row of the items became the selected one (the option list follows it for Disable).
    void DestinationRowSelected(int aRow);
    void SetOption(const QString &aText);
    void HideOptionList();
    // Closing: every key judged for its enabled setting.
    void Close() override;

    // ---- Rules (public for the tests) ----
    // "Members + Group", "Members" or "Group" by the current key's sets; empty when neither.
    QString OptionText(int aNumber) const;
    // False (after "Unlatch function failed") when the panel lacks the unlatch object.
    bool SetUnlatch();

protected:
    void FillSourceLists(bool aInputs, bool aOutputs) override;
    void SetRelationNum(int aValue) override;
    void AddSelectedItems(TRelationView aSource) override;
    void RemoveSelectedItems(TRelationView aDestination) override;
    TRelationListRow *AddListItem(TRelationView aView, TPropBase *aObj, bool aCheckDuplicate, bool aNoRow,
                                  bool aWithBase, const QString &aDescription = {}) override;
    int GetRelationCount() override;
    void InitializeData() override;
    void FillRelationList() override {}
    bool RenameRelation(const QString &) override { return false; }

private:
    void EnableAdding(bool aEnable) { fAddingEnabled = aEnable; }
    void RemoveItems(); // the selected items, whatever the function
    void RemoveAllItems();
    void SetKeyEnabled(bool aValue);
    void SetAllOptionsMembers();
    void StoreFunction(TUserKeyFunction aFunction);
    // Continue (true) or Cancel for groups a Disable cannot reach.
    bool ShowOptionDialog();
    // The REL modules that keep group aNumber from a user key.
    bool RELBlocks(int aNumber) const;
    void WriteSet(bool aGroups, const TMemberSet &aSet);

    TUserKeyFunction fFunction = ufNone;
    bool fAddingEnabled = false;
    int fOptionWidth = 0;
    int fOptionRow = -1;
    QString fOptionText;
};
