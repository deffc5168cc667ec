/*
 * Keeps the selected row, the in-place editor and the help topic in step while an actual device is
 * compared with the expected one. The rows follow the actual device's properties, and the expected
 * device is matched to them by property name, since its own row numbers may differ. A row change
 * from SelectRow or the arrow keys runs through PlaceEditor, which closes the old editor, opens
 * one if the expected value can be edited, and then reports a single change. While fPlacing is
 * set, the editors' own change reports are ignored. Reset must follow a change of the device pair,
 * because it binds the editors to the new expected device.
 */
#include "diagnostics/ComparisonGrid.h"

#include "devices/PropDevice.h"
#include "diagnostics/ComparisonPresenter.h"
#include "foundation/Beep.h"
#include "foundation/QeltError.h"
#include "foundation/StringResource.h"

#include <algorithm>

namespace {

// The base types whose configured value the comparison edits in place; every other row has none.
constexpr TBaseType kEditedTypes[] = {btNormal, btMemo, btPhone, btHex,    btZone,
                                      btDate,   btTime, btCID,   btCenter, btDaylightSaving};

// btCheckBox is not in the list: such a value gets no editor and is toggled by PressValue instead.
bool Edited(TBaseType aType)
{
    return std::find(std::begin(kEditedTypes), std::end(kEditedTypes), aType) != std::end(kEditedTypes);
}

// The visible row of aName in aDevice, or -1.
int VisibleIndex(TPropDevice &aDevice, const QString &aName)
{
    // The result counts in aDevice's own rows, which is the numbering the editors bound to that
    // device take.
    for (int i = 0; i < aDevice.PropCount(); ++i)
        if (aDevice.PropName(i) == aName)
            return i;
    return -1;
}

} // namespace

TComparisonGrid::TComparisonGrid(TComparisonPresenter &aPresenter, TUserPrompt &aPrompt, IHelpViewer *aHelp)
    : fPresenter(aPresenter), fHelp(aHelp), fEditors(fNoHelp, aPrompt, TInspectorServices{})
{
    // Placing or closing an editor can fire this as well. Those reports are dropped, and
    // PlaceEditor sends one of its own when it is done.
    fEditors.OnChange = [this] {
        if (!fPlacing)
            Changed();
    };
    // The editors' arrow keys move the three grids.
    for (int k = int(TPropEditorKind::ekString); k <= int(TPropEditorKind::ekPassword); ++k) {
        // The loop relies on the editor kinds from ekString to ekPassword being consecutive. A
        // kind outside that range would not move the grid with its arrow keys.
        TPropEditorModel &editor = fEditors.Editor(TPropEditorKind(k));
        editor.OnMoveUp = [this](TPropEditorModel &) { MoveUp(); };
        editor.OnMoveDown = [this](TPropEditorModel &) { MoveDown(); };
    }
}

TComparisonGrid::~TComparisonGrid()
{
    // The callback goes first, so the final Commit can still write the typed text without
    // reporting back into a grid that is being destroyed.
    fEditors.OnChange = nullptr;
    Commit();
}

QString TComparisonGrid::Caption()
{
    return TranslateText(QStringLiteral("Actual vs Expected Data"));
}

QString TComparisonGrid::DescriptionTitle()
{
    return TranslateText(QStringLiteral("Description"));
}

QString TComparisonGrid::SideTitle(TComparisonSide aSide)
{
    return aSide == csActual ? TranslateText(QStringLiteral("Actual")) : TranslateText(QStringLiteral("Expected"));
}

QString TComparisonGrid::AcceptCaption()
{
    return TranslateText(QStringLiteral("Accept Actual"));
}

QString TComparisonGrid::SelectCaption()
{
    return TranslateText(QStringLiteral("Select Expected"));
}

void TComparisonGrid::Changed()
{
    if (OnChange)
        OnChange();
}

// ---- The pair ----

void TComparisonGrid::Commit()
{
    // Writing the typed text must not come back as a change report in the middle of the commit.
    fPlacing = true;
    if (fBound) {
        fEditors.ShowEditors(false); // the shown editor's exit step writes what was typed
    } else {
        // The device the editor was bound to is gone: nothing to write, the editor just goes.
        for (int k = int(TPropEditorKind::ekString); k <= int(TPropEditorKind::ekPassword); ++k)
            fEditors.Editor(TPropEditorKind(k)).SetVisible(false);
        fEditors.ShowEditors(false);
    }
    fPlacing = false;
}

void TComparisonGrid::Reset()
{
    // The typed text has to reach the old device before SetProp binds the editors to another one.
    Commit();
    TPropDevice *expected = fPresenter.Expected();
    fPlacing = true;
    fEditors.SetProp(expected);
    fPlacing = false;
    fBound = expected;
    fRow = 0;
    // With the topic forgotten, ShowHelpOfRow shows the help again even if the new pair's first
    // row has the same topic as before.
    fHelpTopic.clear();
    ShowHelpOfRow();
    PlaceEditor(false);
}

// ---- Rows ----

int TComparisonGrid::RowCount() const
{
    // The actual device alone sets the row count: without it the grid is empty, even if there is
    // an expected device.
    TPropDevice *actual = fPresenter.Actual();
    return actual ? actual->PropCount() : 0;
}

QString TComparisonGrid::RowName(int aRow) const
{
    TPropDevice *actual = fPresenter.Actual();
    if (!actual || aRow < 0 || aRow >= actual->PropCount())
        return {};
    return actual->PropName(aRow);
}

// The side is recognised by comparing the device with the presenter's expected one, so an actual
// device that is a different object is refused. The null test comes first because the later terms
// use the device.
bool TComparisonGrid::EditableSide(TPropDevice *aDevice, const QString &aName) const
{
    return aDevice && aDevice == fPresenter.Expected() && fPresenter.EditsAllowed() && !aName.isEmpty()
           && aDevice->FindProp(aName) && VisibleIndex(*aDevice, aName) >= 0 && !aDevice->IsDisable(aName);
}

void TComparisonGrid::SelectRow(int aRow, bool aFromDescription)
{
    const int count = RowCount();
    if (count == 0 || aRow < 0)
        return;
    // A row picked from the description must exist in both devices, otherwise the pick is ignored.
    // Other picks are clamped instead: with 5 rows, row 9 selects row 4.
    if (aFromDescription) {
        TPropDevice *expected = fPresenter.Expected();
        if (aRow >= count || (expected && aRow >= expected->PropCount()))
            return;
    }
    aRow = std::min(aRow, count - 1);
    // Choosing the current row again leaves its open editor alone instead of closing and reopening
    // it.
    if (aRow == fRow)
        return;
    fRow = aRow;
    ShowHelpOfRow();
    PlaceEditor(true);
}

void TComparisonGrid::MoveUp()
{
    if (fRow <= 0) {
        SystemBeep();
        return;
    }
    SelectRow(fRow - 1);
}

void TComparisonGrid::MoveDown()
{
    // An empty grid ends up here too: RowCount() - 1 is then -1, so row 0 beeps.
    if (fRow >= RowCount() - 1) {
        SystemBeep();
        return;
    }
    SelectRow(fRow + 1);
}

void TComparisonGrid::ShowHelpOfRow()
{
    TPropDevice *actual = fPresenter.Actual();
    const QString name = RowName(fRow);
    if (!actual || name.isEmpty())
        return;
    const QString topic = (fHelp ? fHelp->HelpTopicBase() : QString()) + actual->HelpFileName(name);
    // Moving between rows that share a topic does not load the same help page again.
    if (topic == fHelpTopic)
        return;
    fHelpTopic = topic;
    if (fHelp)
        fHelp->ShowHelp(topic);
}

void TComparisonGrid::PressValue(int aRow, TComparisonSide aSide)
{
    const QString name = RowName(aRow);
    TPropDevice *device = aSide == csActual ? fPresenter.Actual() : fPresenter.Expected();
    if (!device || name.isEmpty() || !device->FindProp(name) || device->BaseType(name) != btCheckBox)
        return;
    // Check boxes on the actual side stop here, as do disabled ones and those pressed while the
    // presenter allows no edits.
    if (!EditableSide(device, name))
        return;
    try {
        // Only "yes", in any letter case, turns into "No". Any other text, an empty one included,
        // turns into "Yes".
        const bool yes = device->GetPropValue(name).toUpper() == QLatin1String("YES");
        device->SetPropValue(name, yes ? QStringLiteral("No") : QStringLiteral("Yes"));
    } catch (const EQeltError &) {
        // The device refused the value and keeps its own.
    }
    // Reported after a refusal as well, so the view can show the value the device kept.
    Changed();
}

// ---- The editor ----

void TComparisonGrid::PlaceEditor(bool aFocus)
{
    const QString name = RowName(fRow);
    TPropDevice *expected = fPresenter.Expected();
    fPlacing = true;
    ++fPlacement;
    // The previous row's editor is closed before another is placed. If the new row cannot be
    // edited, no editor stays open.
    fEditors.ShowEditors(false);
    if (EditableSide(expected, name) && Edited(expected->BaseType(name))) {
        // The row number in the expected device can differ from fRow, which counts the actual
        // device's rows.
        const int index = VisibleIndex(*expected, name);
        if (aFocus) {
            fEditors.SelectCell(index);
        } else {
            fEditors.SetRow(index);
            fEditors.PlaceEditor();
        }
    }
    fPlacing = false;
    // Sent after fPlacing is cleared, and also when no editor was placed, since the selected row
    // may have moved.
    Changed();
}

TPropEditorKind TComparisonGrid::ActiveEditor() const
{
    return fEditors.ActiveEditor();
}

bool TComparisonGrid::InvokeVisible() const
{
    return fEditors.ActiveEditor() != TPropEditorKind::ekNone && fEditors.ButtonInvokeVisible();
}

void TComparisonGrid::Invoke()
{
    // A call with no active editor, or with one whose button is hidden, does nothing.
    if (InvokeVisible())
        fEditors.Invoke();
}
