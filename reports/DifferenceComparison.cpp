/*
 * Reduces the panel read back and its configuration to the rows that differ. ProcessData reads
 * both panel files into tables, settles the enciphered codes, has the device documents built and
 * then prunes list after list. Each special rule runs just before its tables are pruned, because
 * pruning erases rows in place. PruneIdenticalRows and RowsDiffer call each other to go down
 * through nested tables. The panel row is compared last, after the differing user keys have been
 * copied out for their own documents.
 */
#include "reports/DifferenceComparison.h"

#include "file_formats/XmlTransform.h"
#include "foundation/Crypto.h"
#include "foundation/QeltError.h"
#include "panels/KAVPanel.h"
#include "reports/DifferenceDocuments.h"
#include "reports/DifferenceTrace.h"
#include "reports/ReportConvDiff.h"
#include "reports/ReportDataSets.h"

#include <QElapsedTimer>

Q_LOGGING_CATEGORY(lcDifference, "qelt.reports.difference", QtInfoMsg)

namespace diffreport {

namespace {

const QString kPanelPair = QStringLiteral("Panel");
// One limit serves two opposite rules: PrepareDeviceRows acts from this version on,
// PrepareSystemEvents below it.
constexpr int kUserKeysUncomparedFrom = 14;

const TFieldValue kNull;

const TFieldValue &Value(const TDataTable *aTable, const TDataRow *aRow, const QString &aField)
{
    if (!aTable || !aRow || !aTable->Defs)
        return kNull;
    const int f = FieldDefIndex(*aTable->Defs, aField);
    return f >= 0 && f < int(aRow->size()) ? (*aRow)[f] : kNull;
}

QString AsText(const TFieldValue &aValue)
{
    if (const auto *s = std::get_if<QString>(&aValue))
        return *s;
    if (const auto *i = std::get_if<qint32>(&aValue))
        return QString::number(*i);
    return {};
}

// A field the table lacks is skipped and a nested table is never overwritten. An integer field
// ends up holding text, which the comparison accepts because AsText turns both kinds into text.
// aTable.Defs must be set.
void SetText(TDataTable &aTable, TDataRow &aRow, const QString &aField, const QString &aText)
{
    const int f = FieldDefIndex(*aTable.Defs, aField);
    if (f >= 0 && f < int(aRow.size()) && !std::holds_alternative<std::shared_ptr<TDataTable>>(aRow[f]))
        aRow[f] = aText;
}

bool IsNested(const TFieldDef &aDef)
{
    return aDef.DataType == TFieldType::ftDataSet;
}

// The field names of both sides: the actual side's in order, then those only the expected side has.
QStringList FieldNames(const TDataTable &aActual, const TDataTable &aExpected)
{
    QStringList names;
    for (const TFieldDef &d : *aActual.Defs)
        names << d.Name;
    for (const TFieldDef &d : *aExpected.Defs)
        if (!names.contains(d.Name))
            names << d.Name;
    return names;
}

const TFieldDef *Def(const TDataTable &aTable, const QString &aName)
{
    const int f = FieldDefIndex(*aTable.Defs, aName);
    return f >= 0 ? &(*aTable.Defs)[f] : nullptr;
}

// Compares one pair of rows; nested rows are pruned first, all of them (so printing later shows
// only their differing rows).
bool RowsDiffer(TDataTable &aActual, TDataRow &aA, TDataTable &aExpected, TDataRow &aE, const QString &aName)
{
    // Once true it stays true, yet the loop runs to the end: nested fields further on must be
    // pruned even when the rows are known to differ.
    bool differ = false;
    for (const QString &name : FieldNames(aActual, aExpected)) {
        const TFieldDef *da = Def(aActual, name);
        const TFieldDef *de = Def(aExpected, name);
        if ((da && IsNested(*da)) || (de && IsNested(*de))) {
            TDataTable *na = NestedRows(&aActual, &aA, name);
            TDataTable *ne = NestedRows(&aExpected, &aE, name);
            if (na && ne)
                PruneIdenticalRows(*na, *ne, aName + QLatin1Char('.') + name);
            // Rows left on one side are enough, which also covers a list the other side lacks.
            if ((na && !na->Rows.empty()) || (ne && !ne->Rows.empty()))
                differ = true;
            continue;
        }
        if (!da || !de) {
            qCDebug(lcDifference) << aName << "field" << name << "only on the" << (da ? "actual" : "expected")
                                  << "side: compared with an empty value";
        }
        if (!differ && ValuesDiffer(AsText(Value(&aActual, &aA, name)), AsText(Value(&aExpected, &aE, name))))
            differ = true;
    }
    return differ;
}

std::shared_ptr<TDataTable> ReadPanel(const QString &aTransform, const QString &aFile)
{
    std::shared_ptr<TDataTable> rows = TXmlTransformation::LoadFromFile(aTransform).TransformFile(aFile);
    if (!rows || !rows->Defs)
        throw EQeltError(QStringLiteral("Cannot read %1").arg(aFile));
    return rows;
}

// The rows of list aList of the panel row of each side (an empty table stands for a side without
// the row or the list).
struct TListPair
{
    // Borrowed from the panel row, and null when that side has no row or no such list. The
    // pointers must not be used after the row is erased.
    TDataTable *Actual = nullptr;
    TDataTable *Expected = nullptr;
    explicit operator bool() const { return Actual && Expected; }
};
TListPair List(TTablePair &aPanel, const char *aList)
{
    const QString name = QString::fromLatin1(aList);
    auto first = [](const std::shared_ptr<TDataTable> &t) -> TDataRow * {
        return t && !t->Rows.empty() ? &t->Rows.front() : nullptr;
    };
    return {NestedRows(aPanel.Actual.get(), first(aPanel.Actual), name),
            NestedRows(aPanel.Expected.get(), first(aPanel.Expected), name)};
}

void Prune(TListPair aPair, const char *aName)
{
    // With a list on one side only, nothing is removed and all its rows stay as differences.
    if (aPair)
        PruneIdenticalRows(*aPair.Actual, *aPair.Expected, QString::fromLatin1(aName));
}

} // namespace

bool ValuesDiffer(const QString &aActual, const QString &aExpected)
{
    return DiffValuesDiffer(aActual, aExpected, true, false);
}

QString FieldText(const TDataTable *aTable, const TDataRow *aRow, const QString &aField)
{
    return AsText(Value(aTable, aRow, aField));
}

TDataTable *NestedRows(const TDataTable *aTable, const TDataRow *aRow, const QString &aField)
{
    // The table is const but its nested rows are not: the result points to the stored table
    // itself, so edits through it change the data of aTable.
    const auto *nested = std::get_if<std::shared_ptr<TDataTable>>(&Value(aTable, aRow, aField));
    return nested ? nested->get() : nullptr;
}

TPruneCount PruneIdenticalRows(TDataTable &aActual, TDataTable &aExpected, const QString &aName)
{
    TPruneCount count;
    if (!aActual.Defs || !aExpected.Defs)
        return count;
    // After a removal the index stays, because the next pair has moved into its place. Example:
    // actual A, B, C against expected A, X, C removes A, keeps B against X at index 0, then
    // removes C, giving Deleted 2 and Kept 1.
    std::size_t i = 0;
    while (i < aActual.Rows.size() && i < aExpected.Rows.size()) {
        if (RowsDiffer(aActual, aActual.Rows[i], aExpected, aExpected.Rows[i], aName)) {
            ++i;
            continue;
        }
        aActual.Rows.erase(aActual.Rows.begin() + qsizetype(i));
        aExpected.Rows.erase(aExpected.Rows.begin() + qsizetype(i));
        ++count.Deleted;
    }
    // Rows beyond the other side's last stay: each is a difference against empty values.
    count.Kept = int(aActual.Rows.size());
    qCDebug(lcDifference, "%s Deleted %d, Kept %d", qPrintable(aName), count.Deleted, count.Kept);
    return count;
}

void PrepareDeviceRows(TTablePair &aLoops, int aVersion)
{
    if (aVersion < kUserKeysUncomparedFrom)
        return;
    for (TDataTable *loops : {aLoops.Actual.get(), aLoops.Expected.get()}) {
        if (!loops)
            continue;
        for (TDataRow &loop : loops->Rows) {
            TDataTable *devices = NestedRows(loops, &loop, QStringLiteral("Device"));
            if (!devices)
                continue;
            // Equal values on both sides take these fields out of the comparison but not out of
            // the tables; a device kept for another reason carries "0" in them.
            for (TDataRow &device : devices->Rows)
                for (const char *field : {"UserKey", "UserKeyFunction"})
                    SetText(*devices, device, QString::fromLatin1(field), QStringLiteral("0"));
        }
    }
}

void PrepareSystemEvents(TTablePair &aPanel, int aVersion)
{
    if (aVersion >= kUserKeysUncomparedFrom)
        return;
    // Panels before version 14 do not keep these two events' notifications.
    const TListPair events = List(aPanel, "SystemEvent");
    for (TDataTable *side : {events.Actual, events.Expected}) {
        if (!side)
            continue;
        for (TDataRow &row : side->Rows) {
            const QString id = FieldText(side, &row, QStringLiteral("ID")).trimmed();
            if (id != QLatin1String("3028") && id != QLatin1String("6009"))
                continue;
            // Only the notifications are dropped. The other fields of the event still count, so
            // the row can remain for one of those.
            if (TDataTable *notifications = NestedRows(side, &row, QStringLiteral("Event")))
                notifications->Rows.clear();
        }
    }
}

void NumberIPSettings(TTablePair &aPanel)
{
    const TListPair settings = List(aPanel, "IPSetting");
    for (TDataTable *side : {settings.Actual, settings.Expected}) {
        if (!side || !side->Defs)
            continue;
        if (FieldDefIndex(*side->Defs, QStringLiteral("ID")) < 0) {
            // The definitions are held by shared pointer, so a copy is extended and any other
            // table using the old list is left alone. The rows are then resized to match, or
            // SetText would find no slot for the ID.
            auto defs = std::make_shared<TFieldDefList>(*side->Defs);
            defs->push_back({QStringLiteral("ID"), TFieldType::ftString, 2, nullptr});
            side->Defs = defs;
            for (TDataRow &row : side->Rows)
                row.resize(defs->size());
        }
        // Counted on each side before pruning, so a kept setting still shows its place: if only
        // the second of three differs, the row left has ID 2.
        int number = 0;
        for (TDataRow &row : side->Rows)
            SetText(*side, row, QStringLiteral("ID"), QString::number(++number));
    }
}

void LimitActivationCounts(TTablePair &aPanel, const std::function<int(int)> &aInputCount)
{
    const TListPair correlations = List(aPanel, "Correlation");
    if (!correlations || !aInputCount)
        return;
    TDataTable &expected = *correlations.Expected;
    for (TDataRow &row : expected.Rows) {
        bool ok = false;
        const int number = FieldText(&expected, &row, QStringLiteral("Number")).trimmed().toInt(&ok);
        if (!ok)
            continue;
        const int count = FieldText(&expected, &row, QStringLiteral("ActivationCount")).trimmed().toInt(&ok);
        const int inputs = aInputCount(number);
        // Example: a configured count of 5 with 3 inputs becomes 3, while 2 with 3 inputs stays 2.
        // An input count of 0 changes nothing. At this point ok tells whether the activation count
        // was a number.
        if (ok && inputs > 0 && inputs < count)
            SetText(expected, row, QStringLiteral("ActivationCount"), QString::number(inputs));
    }
}

// Compares the listed fields of the panel row by their deciphered values and leaves a marker
// instead: equal codes become empty on both sides, different ones "1" on the actual side against
// empty on the expected side. This must run before the panel rows are compared, or the enciphered
// texts would be compared instead.
void CompareSecrets(TTablePair &aPanel)
{
    TDataTable *a = aPanel.Actual.get();
    TDataTable *e = aPanel.Expected.get();
    TDataRow *ra = a && !a->Rows.empty() ? &a->Rows.front() : nullptr;
    TDataRow *re = e && !e->Rows.empty() ? &e->Rows.front() : nullptr;
    for (const QString &field : NeverPrintedFields()) {
        // Enciphered with a fresh IV each time: only the deciphered codes say whether they differ.
        const QString plainA = DecryptWithInstallKey(FieldText(a, ra, field));
        const QString plainE = DecryptWithInstallKey(FieldText(e, re, field));
        // An exact comparison, without the trimming and upper-casing of ValuesDiffer, so a code
        // that differs only in case counts as different.
        const bool differ = plainA != plainE;
        if (ra && a)
            SetText(*a, *ra, field, differ ? QStringLiteral("1") : QString());
        if (re && e)
            SetText(*e, *re, field, QString());
    }
    // Whatever else might hold one (a nested list) is emptied as the report data would.
    if (a)
        for (TDataRow &row : a->Rows)
            for (std::size_t f = 0; f < a->Defs->size(); ++f)
                if (auto *n = std::get_if<std::shared_ptr<TDataTable>>(&row[f]); n && *n)
                    BlankNeverPrintedFields(**n);
    if (e)
        for (TDataRow &row : e->Rows)
            for (std::size_t f = 0; f < e->Defs->size(); ++f)
                if (auto *n = std::get_if<std::shared_ptr<TDataTable>>(&row[f]); n && *n)
                    BlankNeverPrintedFields(**n);
}

TComparison ProcessData(const TDifferenceFiles &aFiles, const QString &aPanelTransform, const QString &aActualFile,
                        const QString &aExpectedFile, TKAVPanel &aActual, TKAVPanel &aConfigured)
{
    QElapsedTimer clock;
    clock.start();
    TComparison c;
    // Text that is not a number gives 0 and so falls under the rules for versions below 14.
    c.Version = aConfigured.Database_Version().trimmed().toInt();
    c.Panel = {ReadPanel(aPanelTransform, aActualFile), ReadPanel(aPanelTransform, aExpectedFile)};
    CompareSecrets(c.Panel);

    BuildDeviceDocuments(aFiles, aActual, aConfigured, c.Loops.Actual, c.Loops.Expected);
    PrepareDeviceRows(c.Loops, c.Version);
    PruneIdenticalRows(*c.Loops.Actual, *c.Loops.Expected, QStringLiteral("Loops"));

    Prune(List(c.Panel, "Annunciator"), "Annunciators");
    PrepareSystemEvents(c.Panel, c.Version);
    Prune(List(c.Panel, "SystemEvent"), "SystemEvents");
    Prune(List(c.Panel, "Zone"), "Zones");
    Prune(List(c.Panel, "OPDEvent"), "OffPremisesEvents");
    Prune(List(c.Panel, "Account"), "PanelAccounts");
    Prune(List(c.Panel, "NACZone"), "NACZones");
    aConfigured.CalcCorrelationInputCount();
    LimitActivationCounts(c.Panel, [&aConfigured](int aNumber) -> int {
        try {
            // The table numbers correlations from 1, the panel lookup from 0. A missing
            // correlation or a failed lookup gives 0, which LimitActivationCounts takes as no
            // limit.
            TPropKAVCorrelation *correlation = aConfigured.GetCorrelation(aNumber - 1);
            return correlation ? correlation->InputCount : 0;
        } catch (const std::exception &) {
            return 0;
        }
    });
    Prune(List(c.Panel, "Correlation"), "Correlations");
    Prune(List(c.Panel, "UserKey"), "UserKeys");
    NumberIPSettings(c.Panel);
    Prune(List(c.Panel, "IPSetting"), "IPSettings");

    // The user keys that differ, held before the panel rows are compared.
    const TListPair keys = List(c.Panel, "UserKey");
    const TDataTable none;
    const TDataTable &actualKeys = keys.Actual ? *keys.Actual : none;
    const TDataTable &expectedKeys = keys.Expected ? *keys.Expected : none;
    // Copies are needed because the pointers in keys lead into the panel row, which the next step
    // may erase. A side without the list gets a table without rows or definitions.
    auto heldA = std::make_shared<TDataTable>(actualKeys);
    auto heldE = std::make_shared<TDataTable>(expectedKeys);
    // Lists already pruned are gone through again without losing more rows, since each pair left
    // in them differs. The panel row goes only when its plain fields match and no nested list has
    // rows left.
    if (c.Panel.Actual && c.Panel.Expected)
        PruneIdenticalRows(*c.Panel.Actual, *c.Panel.Expected, kPanelPair);
    BuildUserKeyDocuments(aFiles, *heldA, *heldE, c.UserKeys.Actual, c.UserKeys.Expected);

    qCDebug(lcDifference, "Pro@cessData %dms", int(clock.elapsed()));
    return c;
}

} // namespace diffreport
