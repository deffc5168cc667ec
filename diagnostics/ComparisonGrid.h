#pragma once
// The three grids of the actual/expected comparison as one state: the description column, the
// installed device's values and the configured device's values share one current row and one scroll
// position. The configured values are edited in place with the object inspector's editors, chosen
// by the property's base type; check-box rows toggle with a press; the "C" button centres a
// fixed-length text; the "..." button opens the memo or daylight-saving dialog. Moving to a row shows
// the installed device's help topic for that property.
//
// Only the configured side is ever edited, and only while the map's legend is enabled (not for
// operators and visitors): the installed device is what the panel reported.
#include "devices/PropDevice.h"
#include "editors/ObjectInspectorModel.h"
#include "foundation/HelpViewer.h"

#include <QPointer>
#include <QString>

#include <functional>

class TComparisonPresenter;
class TUserPrompt;

// The value grids by their tags.
enum TComparisonSide { csActual = 1, csExpected = 2 };

class TComparisonGrid
{
public:
    static constexpr int RowHeight = 20;
    static constexpr int DescriptionWidth = 158;
    static constexpr int ScrollLargeChange = 10;

    TComparisonGrid(TComparisonPresenter &aPresenter, TUserPrompt &aPrompt, IHelpViewer *aHelp);
    ~TComparisonGrid();
    TComparisonGrid(const TComparisonGrid &) = delete;
    TComparisonGrid &operator=(const TComparisonGrid &) = delete;

    // "Actual vs Expected Data", "Description", "Actual", "Expected", "Accept Actual", "Select
    // Expected", translated.
    static QString Caption();
    static QString DescriptionTitle();
    static QString SideTitle(TComparisonSide aSide);
    static QString AcceptCaption();
    static QString SelectCaption();

    // ---- The pair ----
    // What the shown editor holds goes into its device (before the pair changes).
    void Commit();
    // The pair changed: back to the first row, the editor over it.
    void Reset();

    // ---- Rows ----
    int RowCount() const;
    int Row() const { return fRow; }
    // A row chosen in a grid. In the description grid only a row that each shown device has.
    void SelectRow(int aRow, bool aFromDescription = false);
    // One row up or down; at either end the row stays and the beep sounds.
    void MoveUp();
    void MoveDown();
    // A press on a value grid's row: a check-box row of that side's device toggles ("Yes" becomes
    // "No", anything else "Yes"), when that device may be edited there.
    void PressValue(int aRow, TComparisonSide aSide);
    // The help topic last shown (the installed device's topic of the current row's property).
    const QString &HelpTopic() const { return fHelpTopic; }

    // ---- The editor over the configured value of the current row ----
    TPropEditorKind ActiveEditor() const;
    TPropEditorModel &Editor(TPropEditorKind aKind) const { return fEditors.Editor(aKind); }
    bool InvokeVisible() const;
    QString InvokeCaption() const { return fEditors.ButtonInvokeCaption(); }
    int EditorRightInset() const { return InvokeVisible() ? TObjectInspectorModel::InvokeButtonWidth : 0; }
    bool FocusEditor() const { return fEditors.FocusEditor(); }
    // Counts the placements: the window renders an editor's text again only when this changed.
    int Placement() const { return fPlacement; }
    bool ReReadListOnDropDown() const { return fEditors.ReReadListOnDropDown(); }
    // The "C" or "..." button.
    void Invoke();
    // A text editor lost the focus: its exit step.
    void EditorLeft(TPropEditorKind aKind) { fEditors.EditorLeft(aKind); }
    // The editor models and their dialogs (the memo and daylight-saving dialogs are set by the window).
    TObjectInspectorModel &Editors() { return fEditors; }

    // Something shown changed.
    std::function<void()> OnChange;

private:
    class TNoHelp final : public IHelpViewer
    {
    public:
        void ShowHelp(const QString &) override {}
        void ShowLastHelpTopic() override {}
    };

    QString RowName(int aRow) const;
    bool EditableSide(TPropDevice *aDevice, const QString &aName) const;
    // The editor over the current row's configured value (none where the row is not edited); with
    // aFocus it takes the focus (a user's move, never a new pair).
    void PlaceEditor(bool aFocus);
    void ShowHelpOfRow();
    void Changed();

    TComparisonPresenter &fPresenter;
    IHelpViewer *fHelp;
    TNoHelp fNoHelp; // the editors' own help lookups go nowhere: the row's topic is the installed device's
    TObjectInspectorModel fEditors;
    QPointer<TPropDevice> fBound; // the device the editors are bound to
    int fRow = 0;
    QString fHelpTopic;
    bool fPlacing = false;
    int fPlacement = 0;
};
