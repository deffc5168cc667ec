/*
 * Fills and maintains the list behind the loop-status history window. Fill rebuilds the columns
 * from a fixed table and lets the panel-status singleton add the rows; Sort and ListResized then
 * work on that same list, and Clear empties it once the stored history has been cut. Fill and
 * Clear reset the error text first, so it describes the last of these calls and is empty after a
 * success.
 */
#include "diagnostics/LoopStatusHistoryModel.h"

#include "diagnostics/uDiagnostics_Globals.h"
#include "diagnostics/uDiagnostics_SystemStatus.h"
#include "foundation/QeltError.h"
#include "foundation/StringResource.h"

namespace {

struct TColumnSpec
{
    const char *Caption;
    int Width;
    TLoopStatusHistoryModel::TColumnLimits Limits;
};

constexpr TColumnSpec kColumns[] = {
    {QELT_TR_NOOP("Type"), 85, {85, 85}},         {QELT_TR_NOOP("Loop"), 75, {74, 0}},
    {QELT_TR_NOOP("Description"), 240, {220, 0}}, {QELT_TR_NOOP("Date Time"), 250, {149, 0}},
    {QELT_TR_NOOP("Status"), 80, {0, 0}},
};

constexpr char kCaption[] = QELT_TR_NOOP("LoopStatus History for ");
constexpr char kPlainCaption[] = "LoopStatus History";

} // namespace

TLoopStatusHistoryModel::TLoopStatusHistoryModel(QString aPanelName) : fPanelName(std::move(aPanelName))
{
    fList.Name = QStringLiteral("lvLoopStatus_History");
}

QString TLoopStatusHistoryModel::Caption() const
{
    if (fPanelName.isEmpty())
        return QString::fromLatin1(kPlainCaption);
    return TranslateText(QString::fromLatin1(kCaption)) + fPanelName;
}

void TLoopStatusHistoryModel::ListResized(int aClientWidth)
{
    // Stored before the fit because FitListColumnWidth is handed the list and no separate width; 2
    // is the index of "Description".
    fList.ClientWidth = aClientWidth;
    FitListColumnWidth(2, 100, fList);
}

TLoopStatusHistoryModel::TColumnLimits TLoopStatusHistoryModel::Limits(int aColumn)
{
    // An index outside the table gives {0, 0}, meaning no limit on either side.
    return aColumn >= 0 && aColumn < int(std::size(kColumns)) ? kColumns[aColumn].Limits : TColumnLimits{};
}

bool TLoopStatusHistoryModel::Fill()
{
    fError.clear();
    fList.Columns.clear();
    for (const TColumnSpec &spec : kColumns) {
        TListColumnModel column;
        column.Caption = QString::fromLatin1(spec.Caption); // ShowHistory translates the captions
        column.Width = spec.Width;
        fList.Columns.push_back(column);
    }
    fList.Items.clear();
    if (!TPanelStatus::Exists()) {
        fError = QStringLiteral("Call TPanelStatus.Create() to instantiate object");
        // ShowHistory is not reached on this path, so the captions are translated here instead;
        // doing it in the loop above would translate them twice on success.
        for (TListColumnModel &column : fList.Columns)
            column.Caption = TranslateText(column.Caption); // QELT_TR_NOOP: kColumns above
        return false;
    }
    TPanelStatus::Instance().ShowHistory(fList);
    return true;
}

void TLoopStatusHistoryModel::Sort(int aColumn)
{
    SortListViewByColumn(aColumn, fList);
}

bool TLoopStatusHistoryModel::Clear()
{
    fError.clear();
    try {
        TPanelStatus::Instance().ClearXML();
    } catch (const EQeltError &e) {
        fError = e.Message();
        return false;
    }
    // Reached only when ClearXML did not throw; after a failure the rows stay as they were beside
    // the error.
    fList.Items.clear();
    return true;
}
