#pragma once
// The presenter of the notification grid: one row per event of an event source, with the columns
// event, printer, telco account, IP accounts and Contact ID. The owner adds the notification lists
// of one or several objects; the first list gives the rows, and an edit of a cell is written into
// the same row of every added list. The grid never owns the rows.
//
// Columns 1 … 4 carry the rows' warning flags (printer, telco account, IP accounts, CID): a flagged
// cell is painted light yellow, and selecting it clears the flag.
#include "editors/NotificationMerge.h"
#include "editors/PropEditorModel.h"
#include "editors/PropListEditorModel.h"

#include <QColor>
#include <QList>

#include <functional>
#include <memory>

class IHelpViewer;
class TUserPrompt;

// The editor a cell gets.
enum class TNotificationCellEditor { ceNone, ceInteger, ceEnum, ceString, ceHex, ceCoder, ceCID, ceIPAccount };

class TEventNotificationModel
{
public:
    using THelpUpdateNotifyEvent = std::function<void(const QString &aHelpFileName)>;

    static constexpr int kClientWidth = 668;
    static constexpr int kClientHeight = 172;
    static constexpr int kRowHeight = 20;
    static constexpr int kIPSelectorWidth = 239;
    static QColor FlagColour() { return QColor(255, 255, 85); } // BGR 0x55FFFF
    static QString Caption();

    TEventNotificationModel(IHelpViewer &aHelp, TUserPrompt &aPrompt);
    ~TEventNotificationModel();

    // ---- The owner's protocol ----
    void Clear();
    void AddProps(const TNotificationList &aNotifications);
    // The first list added when it holds a row, else empty.
    TNotificationList GetNotificationsList() const;
    QString HelpPrefix;
    THelpUpdateNotifyEvent OnHelpUpdateNotifyEvent;
    // The help page of a row's event column below the pane's HelpTopicBase(): "KAV\" + aHelpPrefix +
    // the row's event with "_" for blanks + ".HTM".
    static QString EventHelpFileName(TPropNotification &aRow, const QString &aHelpPrefix);

    // ---- What the grid shows ----
    int RowCount() const; // title row included
    int ColumnCount() const { return int(fColumns.size()); }
    QString PropName(int aCol) const;
    QString ColumnTitle(int aCol) const;
    // Column widths for a grid aGridWidth wide (column 0 a little wider).
    QList<int> ColumnWidths(int aGridWidth) const;
    int GridHeight() const { return (kRowHeight + 2) * RowCount(); }
    int ClientHeight() const { return (kRowHeight + 15) * RowCount(); }
    QString CellText(int aCol, int aRow) const;
    bool CellFlagged(int aCol, int aRow) const;
    bool CellDisabled(int aCol, int aRow) const;

    // ---- Selection and editing ----
    void SelectCell(int aCol, int aRow);
    int Col() const { return fCol; }
    int Row() const { return fRow; }
    TNotificationCellEditor ActiveEditor() const { return fActive; }
    // The rows under edit: row fRow of every added list.
    QList<TPropBase *> RowObjects(int aRow) const;
    TPropEditorModel &Editor(TNotificationCellEditor aKind) const;
    TPropEnumEditorModel &EnumEditor() const;
    // Every editor hidden (the window was deactivated); the shown one's exit step runs.
    void HideEditors();
    // The IP-account selector was left: it hides, and IP_Account of that row stays disabled until
    // its cell is selected again.
    void IPSelectorLeft();

    std::function<void()> OnChange;

private:
    TPropNotification *RowProp(int aRow) const;
    TNotificationCellEditor EditorFor(const QString &aPropName) const;
    void Changed();

    IHelpViewer &fHelp;
    QList<TNotificationList> fProps;
    QStringList fColumns;
    int fCol = 0;
    int fRow = 0;
    TNotificationCellEditor fActive = TNotificationCellEditor::ceNone;
    std::unique_ptr<TPropStringEditorModel> fString;
    std::unique_ptr<TPropIntegerEditorModel> fInteger;
    std::unique_ptr<TPropHexEditorModel> fHex;
    std::unique_ptr<TPropEnumEditorModel> fEnum;
    std::unique_ptr<TPropCIDEditorModel> fCID;
};
