#pragma once
// TRelationModel: the presenter under the relation editors of an addressable panel (zones,
// correlations, user keys). A relation is a numbered group of the panel; its members are panel
// objects (loop devices, zones, system events, NAC circuits), each a TPropRelation that carries the
// sets of the relations it belongs to. The model keeps no membership of its own: it reads and
// writes the members' sets through their properties, and the panel stores what they hand it.
//
// The window shows four device lists (the source inputs and outputs the panel offers, and the
// destination inputs and outputs of the current relation) and the list of relations, each relation
// with its member list (TRelationHelper: the Names of its members) and its image. A relation's row
// is always found by its number, never by its position, so sorting never moves a member list.
//
// The editors derive from it and replace the virtual operations (the extension points); the model
// asks its questions through the prompt and holds no widget. OnChange tells the window to render.
#include "devices/DeviceTypes.h"
#include "foundation/PropertyType.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

class TKAVPanel;
class TPropBase;
class TPropDevice;
class TPropKAVCorrelation;
class TPropKAVNACZone;
class TUserPrompt;

// The four device lists of the window.
enum TRelationView { rvSourceInputs, rvSourceOutputs, rvDestinationInputs, rvDestinationOutputs };
inline constexpr int kRelationViews = 4;

// Images of the window's image list.
enum TRelationImage : int {
    riNone = -1,
    riListClosed = 0,
    riListOpen = 1,
    riDetector = 2,
    riModule = 3,
    riEvent = 4,
    riNAC = 5,
    riZone = 6,
    riHasMembers = 7,
    riHoldsSelected = 8,
    riUserKeyItem = 17,
};

// The input and output filter boxes.
enum TRelationFilter {
    rfInputDetector,
    rfInputModule,
    rfInputEvent,
    rfInputZone,
    rfOutputModule,
    rfOutputNAC,
    rfRelaySounders,
};
inline constexpr int kRelationFilters = 7;

// One row of a device list; it points at its object.
struct TRelationListRow
{
    TPropBase *Obj = nullptr;
    QString Group; // the caption: "Detector", "Module", "Event", "NAC", "Zone"
    int Image = riNone;
    QString Description, Loop, Address, Type, MessageLine1, MessageLine2;
    bool Selected = false;

    // Column c (0 … 6) in the column order of the list.
    QString Cell(int aColumn) const;
};

// The member list of one relation: the Names of the objects that belong to it.
struct TRelationHelper
{
    QStringList DeviceList;
    bool HasDevices() const { return !DeviceList.isEmpty(); }
};

// One relation of the relation list.
struct TRelationEntry
{
    int Number = 0;
    QString Name;
    int Image = riNone;
    TRelationHelper Helper;
    QString Caption() const; // the number as three digits, "001"
};

// A set of relation members over a number of bits, built from the hexadecimal text of a set (a
// zone mask as its hexadecimal of at least two digits). Text that is not hexadecimal gives the
// empty set (logged); bits beyond the count are never read or written.
class TMemberSet
{
public:
    TMemberSet(const QString &aHex, int aBits, const QString &aWhat = {});
    static TMemberSet OfMask(qint64 aMask, int aBits);
    // Relation aNumber (1-based): bit aNumber − 1.
    bool Has(int aNumber) const;
    void Set(int aNumber, bool aOn);
    // The lowest relation in the set, 0 when empty.
    int Lowest() const;
    // Without leading zeros, "0" when empty.
    QString Hex() const;
    qint64 Mask() const; // the first 63 bits as an integer
    int Bits() const { return int(fBits.size()); }

private:
    std::vector<bool> fBits;
};

// Which set of a member a removed input row clears: the first, the second, or both.
enum TMemberPart { mpFirst, mpSecond, mpFirstAndSecond };

// Hexadecimal text of a zone mask with at least two digits.
QString MaskHex(qint64 aMask);

class TRelationModel
{
public:
    // aMayEdit: the current user is neither an operator nor a visitor. aEdition: the running
    // edition (the sounder-base text "VM36" in KAV_QYX and KAV_DRL, else "VM35"). aLastSelected:
    // the relation current when the editor was last closed (each editor judges it when it shows).
    TRelationModel(TKAVPanel &aPanel, bool aMayEdit, TChannel aEdition, TUserPrompt &aPrompt,
                   int aLastSelected = 0);
    virtual ~TRelationModel();
    TRelationModel(const TRelationModel &) = delete;
    TRelationModel &operator=(const TRelationModel &) = delete;

    static bool MayEdit(TAuthority aRole) { return aRole != auOperator && aRole != Visitor; }

    TKAVPanel &KAVPanel() const { return fPanel; }

    // ---- Texts and fixed facts of the window ----
    virtual QString Caption() const;
    virtual QString SourceTitle() const { return {}; }
    virtual QString DragAndDropHint() const { return {}; }
    virtual QString DestinationTitle() const { return {}; }
    static QStringList DeviceColumns();
    static QList<int> DeviceColumnWidths(); // -1: the default width
    virtual QStringList RelationColumns() const;
    static QString FilterCaption(TRelationFilter aFilter);
    static QString FilterHint(TRelationFilter aFilter);
    static constexpr int kNameLength = 40;
    static QString InitializingText();

    // ---- State the window renders ----
    bool ReadOnly() const { return fReadOnly; }
    int RelationNum() const { return fRelationNum; }
    // The item the multi-select window preselects: the current relation − 1.
    int MultiSelectItem() const { return fRelationNum - 1; }
    bool DestinationsEnabled() const { return fRelationNum >= 1; }
    const QList<TRelationListRow> &Rows(TRelationView aView) const { return fRows[aView]; }
    bool Filter(TRelationFilter aFilter) const { return fFilters[aFilter]; }
    bool FilterVisible(TRelationFilter aFilter) const { return fFilterVisible[aFilter]; }
    QString PanelReportingText() const { return fPanelReporting; }
    QString SounderBaseText() const { return fSounderBase; }
    // Loops numbered from 1; a loop box is shown for loops 1 … LoopBoxCount.
    bool GetLoopsSelected(int aLoop) const;
    void SetLoopsSelected(int aLoop, bool aSelected);
    int LoopBoxCount() const { return fLoopBoxes; }
    // Relations in the list's order (the sort), and the selected row of it (-1: none).
    int RelationRowCount() const { return int(fRelations.size()); }
    const TRelationEntry &RelationRow(int aRow) const;
    int SelectedRelationRow() const { return fSelectedRelationRow; }
    bool RelationsDescending() const { return fDescending; }
    const TRelationEntry *Relation(int aNumber) const;
    // The one row of lvSelectedCorr: the current relation (none while 0) and its image.
    const TRelationEntry *SelectedRelation() const { return Relation(fRelationNum); }
    int SelectedRelationImage() const { return fSelectedImage; }
    bool RelationListShown() const { return fRelationListShown; }
    // The hint of a device list over row aRow ("" outside the rows).
    QString RowHint(TRelationView aView, int aRow) const;

    // ---- The window's actions ----
    // Showing the window: loops, then InitializeData (the window runs it behind the progress text).
    void Show();
    void SetFilter(TRelationFilter aFilter, bool aChecked);
    // The loop box aLoop released (aSelected its checked state).
    void SelectLoop(int aLoop, bool aSelected);
    // Selection of the device lists; a row that becomes selected marks the relations holding it.
    void SelectRow(TRelationView aView, int aRow, bool aSelected);
    void SelectAll(TRelationView aView, bool aSelected);
    void ClearAllSelections();
    // The relation list's row aRow became selected.
    void SelectRelationRow(int aRow);
    void SortRelations(bool aDescending);
    void ShowRelationList(bool aVisible) { DoShowRelationList(aVisible); }
    // Whether a drag from aSource may drop on aDestination.
    bool AcceptsDrop(TRelationView aSource, TRelationView aDestination) const;
    // A drop of aSource's selected rows, a double click on a source list, an add button.
    void Drop(TRelationView aSource);
    void AddButton(TRelationView aSource);
    // The Delete key on a destination list, a remove button.
    void DeleteKey(TRelationView aDestination);
    void RemoveButton(TRelationView aDestination);
    // Renaming the current relation: the name to put in the editor (false: no relation).
    bool BeginRename(QString &aName) const;
    // Ends the edit; not cancelled: RenameRelation(aText). True when the name changed.
    bool EndNameEdit(bool aCancel, const QString &aText);
    // The keys the name editor takes.
    static bool NameKeyAllowed(QChar aKey);
    // Closing: frees the member lists.
    virtual void Close();

    // ---- Rebuilding ----
    void RebuildMemberLists();
    void MarkRelationsOf(TPropBase *aObj);

    // Window events.
    std::function<void()> OnChange;

    // ---- Row rules (public for the tests and the editors) ----
    static bool IsSpareInOutModule(TPropDevice &aDevice);
    static bool IsCOFamily(TDeviceModel aModel);
    static bool IsHeatSmokeType(TDeviceTypes aType);
    // The models whose member rows split: heat/smoke by type (KOVA_VQ12, QYX_VQ23), the CO-only
    // models, photo and CO, photo-heat and CO.
    static bool IsSplitByTypeModel(TDeviceModel aModel);
    static bool IsCOOnly(TDeviceModel aModel);
    static bool IsPhotoCO(TDeviceModel aModel);
    static bool IsPhotoHeatCO(TDeviceModel aModel);
    // Whether a source row's Description is the second part of its device (its membership lives
    // in the second set): the "-CO" rows of the CO family and the smoke parts but those of the
    // photo-and-CO models.
    static bool IsSecondInputRow(const QString &aDescription);
    // The split rows of a source device ({} for an unsplit device).
    QStringList SplitRowTexts(TPropDevice &aDevice) const;
    // StripModelFamilyPrefix of the device's model name, in the editor's edition.
    QString ModelText(TPropDevice &aDevice) const;
    // The number of rows of aView whose Description, Loop and Address equal aRow's (letter case
    // ignored); 1 when there is no row to compare.
    int CountMatchingRows(const TRelationListRow *aRow, TRelationView aView) const;
    // Whether NAC circuit aNum is offered (not hidden by circuit aNum − 2 being class A).
    bool NACOffered(int aNum) const;
    // The system events offered in the source inputs (with the loops selected) and walked by the
    // rebuild (aAllLoops).
    QList<int> OfferedEventIDs(bool aAllLoops) const;

protected:
    // ---- Extension points, in slot order ----
    virtual void AddMemberRows(TPropBase *aObj, bool aAsInput, bool aAsOutput, bool aCheckDuplicate);
    virtual void FillSourceLists(bool aInputs, bool aOutputs);
    virtual void FillDestinationLists();
    virtual void SetRelationNum(int aValue);
    virtual void UpdateRelationImage();
    virtual void AddSelectedItems(TRelationView aSource);
    virtual void RemoveSelectedItems(TRelationView aDestination);
    virtual void SetMembership(TPropBase *aObj, const QString &aText);
    void SetMembershipValue(TPropBase *aObj, qint64 aValue) { SetMembership(aObj, QString::number(aValue)); }
    virtual QString GetMembership(TPropBase *aObj);
    virtual TRelationListRow *AddListItem(TRelationView aView, TPropBase *aObj, bool aCheckDuplicate, bool aNoRow,
                                          bool aWithBase, const QString &aDescription = {});
    virtual int GetRelationCount() = 0;
    virtual void InitializeData();
    virtual void SetReadOnly(bool aReadOnly);
    virtual void FillRelationList() = 0;
    virtual bool RenameRelation(const QString &aName) = 0;
    virtual void DoShowRelationList(bool aVisible);
    virtual QString GetSecondInputs(TPropBase *aObj);
    virtual QString GetSecondZones(TPropBase *aObj);
    virtual void SetSecondZone(TPropBase *aObj, qint64 aValue);
    // Removing an input row: writes the sets of aObj with the current relation cleared (aFirst and
    // aSecond already cleared) for the part of the removal table. The base writes the first set.
    virtual void ClearInputMember(TPropBase *aObj, TMemberPart aPart, const TMemberSet &aFirst,
                                  const TMemberSet &aSecond);
    // Removing an output row (the correlation editor clears its output set). The base does nothing.
    virtual void ClearOutputMember(TPropBase *aObj);
    // Whether the editor splits device rows (zones, correlations) and its kind of member rule.
    virtual bool SplitsDevices() const { return false; }
    virtual bool IsZoneEditor() const { return false; }
    // Module types the editor refuses in its source lists.
    virtual bool RefusesModule(TPropDevice &aDevice) const;

    // Adding a row of aSource made a member row: the object joins the current relation (the base
    // sets the relation's bit in the first set).
    virtual void AddMember(const TRelationListRow &aRow, TRelationView aSource);
    // Sets the rebuild reads besides the first and second (the correlation editor's outputs).
    virtual QStringList ExtraMemberSets(TPropBase *aObj);

    // ---- Helpers for the editors ----
    // The input rows of a member: the split parts of a device each from its own set (aInFirst,
    // aInSecond), any other object once per set it is in.
    void AddSplitInputRows(TPropBase *aObj, bool aInFirst, bool aInSecond, bool aCheckDuplicate);
    // Correlation object aIdx (0 … 199) of the panel; null when the panel lacks it.
    TPropKAVCorrelation *CorrelationAt(int aIdx) const;
    // Adds one source row's object to the right destination list.
    TRelationListRow *AddToDestination(const TRelationListRow &aRow, TRelationView aSource);
    void ClearRelationList();
    void AddRelation(int aNumber, const QString &aName);
    TRelationEntry *RelationEntry(int aNumber);
    void SetRelationName(int aNumber, const QString &aName);
    void ClearListSelection(TRelationView aView);
    void Changed();
    // The list an object's row is made for, the row table.
    TRelationListRow MakeRow(TPropBase *aObj, bool aWithBase, const QString &aDescription) const;
    // Every loop device, zone, event offered and NAC circuit offered, as the walks take them.
    void ForEachDevice(const std::function<void(TPropDevice &)> &aDo) const;
    void ForEachMemberObject(const std::function<void(TPropBase &)> &aDo) const;
    void SyncSelectedImage();

    TKAVPanel &fPanel;
    TUserPrompt &fPrompt;
    bool fMayEdit;
    TChannel fEdition;
    const int fLastSelected;
    bool fReadOnly = false;
    int fRelationNum = 0;
    std::array<QList<TRelationListRow>, kRelationViews> fRows;
    std::array<bool, kRelationFilters> fFilters{};
    std::array<bool, kRelationFilters> fFilterVisible{};
    std::array<bool, 7> fLoopSelected{}; // index 1 … 6
    int fLoopBoxes = 0;
    QString fPanelReporting;
    QString fSounderBase = QStringLiteral("VM35");
    std::vector<TRelationEntry> fRelations; // in number order
    int fSelectedRelationRow = -1;
    int fSelectedImage = riNone;
    bool fDescending = false;
    bool fRelationListShown = false;
    // The source row being handled by AddSelectedItems (for the duplicate rule).
    const TRelationListRow *fAddingRow = nullptr;
};
