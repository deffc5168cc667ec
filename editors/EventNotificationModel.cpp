/*
 * Presents notification rows as a grid and opens the editor that suits the selected cell. The
 * owner adds lists with AddProps; the first list supplies columns, texts, flags and the row count,
 * while RowObjects gathers the same row of each list for editing. SelectCell drives the editing:
 * it closes the previous editor, moves the cell, clears its flag, reports the help topic and then
 * activates an editor. fRow and fActive carry the state between SelectCell, EditorFor, HideEditors
 * and IPSelectorLeft.
 */
#include "editors/EventNotificationModel.h"

#include "foundation/HelpViewer.h"
#include "foundation/StringResource.h"

using K = TNotificationCellEditor;

QString TEventNotificationModel::Caption()
{
    return TranslateText(QStringLiteral("Event Notification"));
}

TEventNotificationModel::TEventNotificationModel(IHelpViewer &aHelp, TUserPrompt &aPrompt)
    : fHelp(aHelp),
      fString(std::make_unique<TPropStringEditorModel>()),
      fInteger(std::make_unique<TPropIntegerEditorModel>(aPrompt)),
      fHex(std::make_unique<TPropHexEditorModel>()),
      fEnum(std::make_unique<TPropEnumEditorModel>(aPrompt)),
      fCID(std::make_unique<TPropCIDEditorModel>())
{
    fEnum->OnTranslate = [](const QString &aText) { return TranslateText(aText); }; // a value's text: QELT_TR_NOOP
}

TEventNotificationModel::~TEventNotificationModel() = default;

void TEventNotificationModel::Changed()
{
    if (OnChange)
        OnChange();
}

void TEventNotificationModel::Clear()
{
    // Editors are left while the lists are still present, since the exit step of a visible editor
    // runs here.
    HideEditors();
    fProps.clear();
    fRow = 0;
    Changed();
}

void TEventNotificationModel::AddProps(const TNotificationList &aNotifications)
{
    fProps << aNotifications;
    // The columns come from the first row of the first list; later lists do not alter them, and an
    // empty first list has no row to ask.
    if (fProps.size() == 1 && !aNotifications.isEmpty())
        fColumns = aNotifications.first()->PropNames();
    fCol = 0;
    Changed();
}

TNotificationList TEventNotificationModel::GetNotificationsList() const
{
    if (fProps.isEmpty() || fProps.first().isEmpty())
        return {};
    return fProps.first();
}

int TEventNotificationModel::RowCount() const
{
    // The title row always counts, so a grid without lists still has one row.
    return fProps.isEmpty() ? 1 : int(fProps.first().size()) + 1;
}

QString TEventNotificationModel::PropName(int aCol) const
{
    return aCol >= 0 && aCol < fColumns.size() ? fColumns[aCol] : QString();
}

QString TEventNotificationModel::ColumnTitle(int aCol) const
{
    // The titles are asked of the first data row, so without rows they are empty.
    TPropNotification *first = RowProp(1);
    const QString name = PropName(aCol);
    if (!first || name.isEmpty())
        return {};
    return TranslateText(first->DisplayDesc(name)); // a caption: QELT_TR_NOOP
}

QList<int> TEventNotificationModel::ColumnWidths(int aGridWidth) const
{
    const int count = ColumnCount();
    QList<int> widths;
    if (count == 0)
        return widths;
    // Integer division, then 3 off per column: a width of 668 with 5 columns gives 133 - 3 = 130,
    // and column 0 gets 130 + 5 + 2 = 137, for a total of 657.
    const int width = aGridWidth / count - 3;
    for (int c = 0; c < count; ++c)
        widths << (c == 0 ? width + count + 2 : width);
    return widths;
}

// Grid row 0 is the title, so data row n is element n - 1 of the first list; the title row and
// rows past the end give null.
TPropNotification *TEventNotificationModel::RowProp(int aRow) const
{
    if (fProps.isEmpty() || aRow < 1 || aRow > fProps.first().size())
        return nullptr;
    return fProps.first()[aRow - 1];
}

QList<TPropBase *> TEventNotificationModel::RowObjects(int aRow) const
{
    QList<TPropBase *> rows;
    // A list too short to have this row is passed over, so the result can hold fewer objects than
    // there are lists.
    for (const TNotificationList &list : fProps)
        if (aRow >= 1 && aRow <= list.size())
            rows << list[aRow - 1];
    return rows;
}

QString TEventNotificationModel::CellText(int aCol, int aRow) const
{
    TPropNotification *prop = RowProp(aRow);
    const QString name = PropName(aCol);
    if (!prop || name.isEmpty())
        return {};
    // Coder and IP-account cells are read through their own getters; other types go through the
    // generic property value and its display form.
    switch (prop->BaseType(name)) {
    case btCoder:
        return QStringLiteral("%1-%2-%3-%4")
            .arg(prop->GetCoder1())
            .arg(prop->GetCoder2())
            .arg(prop->GetCoder3())
            .arg(prop->GetCoder4());
    case btIPAddress: return TranslateText(prop->GetIP_Account()); // a value's text: QELT_TR_NOOP
    default: break;
    }
    return TranslateText(prop->DisplayValue(name, prop->GetPropValue(name))); // a value's text: QELT_TR_NOOP
}

bool TEventNotificationModel::CellFlagged(int aCol, int aRow) const
{
    TPropNotification *prop = RowProp(aRow);
    // Column 0 carries no flag, and grid columns 1 to 4 map to kColumns 0 to 3.
    return prop && aCol >= 1 && aCol <= 4 && prop->GetWarning(TNotificationMerge::kColumns[aCol - 1]);
}

bool TEventNotificationModel::CellDisabled(int aCol, int aRow) const
{
    TPropNotification *prop = RowProp(aRow);
    return !prop || prop->IsDisable(PropName(aCol));
}

// Works on fRow, not on a row passed in, so SelectCell must set fRow before calling it. The base
// type is decided first; only btNormal goes on to the property's own kind.
TNotificationCellEditor TEventNotificationModel::EditorFor(const QString &aPropName) const
{
    TPropNotification *prop = RowProp(fRow);
    const TPropInfo *info = prop ? prop->FindProp(aPropName) : nullptr;
    if (!info)
        return K::ceNone;
    switch (prop->BaseType(aPropName)) {
    case btHex:
    case btZone: return K::ceHex;
    case btCoder: return K::ceCoder;
    case btCID: return K::ceCID;
    case btIPAddress: return K::ceIPAccount;
    case btNormal: break;
    default: return K::ceNone;
    }
    switch (info->Kind()) {
    case TPropKind::Integer:
    case TPropKind::Int64:
    case TPropKind::Cardinal:
    case TPropKind::Word:
    case TPropKind::Byte: return K::ceInteger;
    case TPropKind::Boolean:
    case TPropKind::Enum: return K::ceEnum;
    case TPropKind::Text: return K::ceString;
    default: return K::ceNone;
    }
}

TPropEditorModel &TEventNotificationModel::Editor(TNotificationCellEditor aKind) const
{
    switch (aKind) {
    case K::ceInteger: return *fInteger;
    case K::ceEnum: return *fEnum;
    case K::ceHex: return *fHex;
    case K::ceCID: return *fCID;
    default: return *fString; // the text editor; also the IP-account selector's
    }
}

TPropEnumEditorModel &TEventNotificationModel::EnumEditor() const
{
    return *fEnum;
}

void TEventNotificationModel::HideEditors()
{
    // The exit step runs only for an editor that was visible. A std::exception from it is dropped
    // here, so the remaining editors are still hidden and fActive is still reset.
    for (TPropEditorModel *e :
         {static_cast<TPropEditorModel *>(fString.get()), static_cast<TPropEditorModel *>(fInteger.get()),
          static_cast<TPropEditorModel *>(fHex.get()), static_cast<TPropEditorModel *>(fEnum.get()),
          static_cast<TPropEditorModel *>(fCID.get())}) {
        if (e->Visible()) {
            e->SetVisible(false);
            try {
                e->Leave();
            } catch (const std::exception &) {
            }
        }
    }
    fActive = K::ceNone;
}

QString TEventNotificationModel::EventHelpFileName(TPropNotification &aRow, const QString &aHelpPrefix)
{
    // With the prefix "Zone_" and the event "Low Battery" this gives "KAV\Zone_Low_Battery.HTM".
    return QStringLiteral("KAV\\") + aHelpPrefix + aRow.GetEvent().replace(u' ', u'_') + QStringLiteral(".HTM");
}

void TEventNotificationModel::SelectCell(int aCol, int aRow)
{
    TPropNotification *prop = RowProp(aRow);
    if (!prop || aCol < 0 || aCol >= ColumnCount())
        return;
    // The old editor is left before fCol and fRow move, so its exit step still runs with the
    // previous cell current.
    HideEditors();
    fCol = aCol;
    fRow = aRow;
    if (aCol >= 1 && aCol <= 4)
        prop->SetWarning(TNotificationMerge::kColumns[aCol - 1], false);

    QString topic = fHelp.HelpTopicBase();
    if (aCol > 0)
        topic += prop->HelpFileName(PropName(aCol));
    else
        topic += EventHelpFileName(*prop, HelpPrefix);
    // A handler set by the owner replaces the help viewer; the topic goes to one or the other, not
    // both.
    if (OnHelpUpdateNotifyEvent)
        OnHelpUpdateNotifyEvent(topic);
    else
        fHelp.ShowHelp(topic);

    const QString name = PropName(aCol);
    const TNotificationCellEditor kind = EditorFor(name);
    // This has to come before the IsDisable test below, because IPSelectorLeft leaves IP_Account
    // disabled and the cell could otherwise not be opened again.
    if (kind == K::ceIPAccount) {
        for (TPropBase *row : RowObjects(aRow))
            row->Enable(name); // for the duration of the edit
    }
    // HideEditors has already set fActive to ceNone, so a disabled cell is selected without an
    // active editor.
    if (prop->IsDisable(name) || kind == K::ceNone) {
        Changed();
        return;
    }
    fActive = kind;
    // A coder cell becomes active without any of the editor models being filled or shown. An
    // IP-account cell uses the text editor, as Editor returns that by default.
    if (kind != K::ceCoder) {
        TPropEditorModel &editor = Editor(kind);
        editor.AddProps(RowObjects(aRow), name);
        editor.SetVisible(true);
    }
    Changed();
}

void TEventNotificationModel::IPSelectorLeft()
{
    // HideEditors resets fActive, so a second call for the same edit ends here.
    if (fActive != K::ceIPAccount)
        return;
    HideEditors();
    if (TPropNotification *prop = RowProp(fRow))
        prop->Disable(QStringLiteral("IP_Account"));
    Changed();
}
