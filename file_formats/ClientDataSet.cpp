// The in-memory table: values, cursor, index, search, filter and detail sets.
#include "file_formats/ClientDataSet.h"

#include <algorithm>
#include <limits>

namespace {

// TRecordView::Value returns a reference, so the null it gives for a missing row or value must
// outlive the call.
const TFieldValue kNull;

QString FieldNotFound(const QString &name)
{
    return QStringLiteral("Field '%1' not found").arg(name);
}

QString NotAnInteger(const QString &field, const QString &text)
{
    return QStringLiteral("Field '%1': '%2' is not a valid integer").arg(field, text);
}

// Decimal text as a 32-bit number: an optional sign and digits, blanks around allowed.
bool ParseDecimal(const QString &text, qint32 &value)
{
    const QString t = text.trimmed();
    // Index of the first digit: 1 after a sign, otherwise 0. Empty text and a lone sign have
    // nothing from there on and are refused.
    int i = (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) ? 1 : 0;
    if (i >= t.size())
        return false;
    for (int k = i; k < t.size(); ++k)
        if (t[k] < QLatin1Char('0') || t[k] > QLatin1Char('9'))
            return false;
    bool ok = false;
    // Digits alone are not enough: "2147483648" passes the loop but does not fit 32 bits, so toInt
    // reports failure.
    value = t.toInt(&ok);
    return ok;
}

// The key converted to the kind of a field, so that 19 finds the text "19" and "19" the number 19.
// False when a text key cannot be a number of an integer field.
bool KeyForField(const TFieldValue &key, TFieldType type, TFieldValue &out)
{
    const bool numeric = type == TFieldType::ftInteger || type == TFieldType::ftSmallint;
    if (const auto *n = std::get_if<qint32>(&key)) {
        // A number sought in a text field becomes plain decimal text, so 19 matches "19" but not
        // "019".
        out = numeric ? TFieldValue(*n) : TFieldValue(QString::number(*n));
        return true;
    }
    if (const auto *s = std::get_if<QString>(&key)) {
        if (!numeric) {
            out = *s;
            return true;
        }
        qint32 v = 0;
        // Text such as "12x" can equal no number; the callers report it as not found instead of
        // throwing.
        if (!ParseDecimal(*s, v))
            return false;
        out = v;
        return true;
    }
    // A null key passes unchanged and so matches null values in CompareValues.
    out = key;
    return true;
}

// Null first; numbers as numbers; texts as texts; anything else as its text.
int CompareValues(const TFieldValue &a, const TFieldValue &b, bool caseInsensitive)
{
    const bool an = std::holds_alternative<std::monostate>(a);
    const bool bn = std::holds_alternative<std::monostate>(b);
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    const auto *ai = std::get_if<qint32>(&a);
    const auto *bi = std::get_if<qint32>(&b);
    // Compared rather than subtracted, since the difference of two 32-bit numbers can overflow.
    if (ai && bi)
        return *ai < *bi ? -1 : (*ai > *bi ? 1 : 0);
    const auto text = [](const TFieldValue &v) {
        if (const auto *s = std::get_if<QString>(&v))
            return *s;
        if (const auto *i = std::get_if<qint32>(&v))
            return QString::number(*i);
        // A nested table has no text, so two of them compare as equal.
        return QString();
    };
    // A number against a text is also compared as text, where "10" comes before "9".
    const int c = QString::compare(text(a), text(b), caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// The value a field has in a new row: null, or for a nested data set a table made for that row
// alone. Rows must not share a table, or a detail edited under one would change under the other;
// the field list, which is constant, is shared.
TFieldValue EmptyValue(const TFieldDef &def)
{
    if (def.DataType == TFieldType::ftDataSet) {
        auto table = std::make_shared<TDataTable>();
        table->Defs = def.ChildDefs ? def.ChildDefs : std::make_shared<const TFieldDefList>();
        return table;
    }
    return {};
}

} // namespace

// Names are compared with case, and the first match wins; -1 means there is none.
int FieldDefIndex(const TFieldDefList &defs, const QString &name)
{
    for (std::size_t i = 0; i < defs.size(); ++i)
        if (defs[i].Name == name)
            return int(i);
    return -1;
}

// ---- TRecordView ----

const TFieldValue &TRecordView::Value(int fieldIndex) const
{
    // A view without a row and a row shorter than the field list both read as null, so callers
    // need no check of their own.
    if (!fRow || fieldIndex < 0 || std::size_t(fieldIndex) >= fRow->size())
        return kNull;
    return (*fRow)[std::size_t(fieldIndex)];
}

// An unknown name throws, unlike an index out of range, which reads as null.
const TFieldValue &TRecordView::Value(const QString &field) const
{
    const int i = FieldDefIndex(*fDefs, field);
    if (i < 0)
        throw EQeltError(FieldNotFound(field));
    return Value(i);
}

bool TRecordView::IsNull(const QString &field) const
{
    return std::holds_alternative<std::monostate>(Value(field));
}

// Null and nested tables both give empty text; IsNull tells a null from a stored empty string.
QString TRecordView::AsString(const QString &field) const
{
    const TFieldValue &v = Value(field);
    if (const auto *s = std::get_if<QString>(&v))
        return *s;
    if (const auto *i = std::get_if<qint32>(&v))
        return QString::number(*i);
    return {};
}

// Null and nested tables give 0. Text is parsed, so "42" gives 42, while empty or non-numeric text
// throws.
qint32 TRecordView::AsInteger(const QString &field) const
{
    const TFieldValue &v = Value(field);
    if (const auto *i = std::get_if<qint32>(&v))
        return *i;
    if (const auto *s = std::get_if<QString>(&v)) {
        qint32 value = 0;
        if (!ParseDecimal(*s, value))
            throw EQeltError(NotAnInteger(field, *s));
        return value;
    }
    return 0;
}

// ---- TClientDataSet ----

TClientDataSet::TClientDataSet(TFieldDefList aFields, QObject *aOwner) : QObject(aOwner)
{
    auto table = std::make_shared<TDataTable>();
    table->Defs = std::make_shared<const TFieldDefList>(std::move(aFields));
    Bind(std::move(table));
}

TClientDataSet::TClientDataSet(std::shared_ptr<TDataTable> aTable, QObject *aOwner) : QObject(aOwner)
{
    // NestedDataSet passes no table when it creates a detail; the empty one made here serves until
    // SyncDetails binds the real rows.
    if (!aTable) {
        aTable = std::make_shared<TDataTable>();
        aTable->Defs = std::make_shared<const TFieldDefList>();
    }
    Bind(std::move(aTable));
}

TClientDataSet::~TClientDataSet() = default;

// Takes a share in the table without copying its rows. An index or filter already set on this
// object stays in force and is applied to the new rows, which is how a detail keeps them while its
// master moves.
void TClientDataSet::Bind(std::shared_ptr<TDataTable> aTable)
{
    fTable = std::move(aTable);
    if (!fTable->Defs)
        fTable->Defs = std::make_shared<const TFieldDefList>();
    fFields = fTable->Defs;
    // Fields from this position on are those added later by AddField; CheckWritable lets them be
    // written even in a read-only set.
    fLoadedFieldCount = int(fFields->size());
    RebuildView();
}

void TClientDataSet::AddField(const TFieldDef &def)
{
    if (fIsDetail)
        throw EQeltError(QStringLiteral("Fields cannot be added to the nested data set"));
    if (FieldIndex(def.Name) >= 0 || def.Name.isEmpty())
        throw EQeltError(QStringLiteral("Field '%1' already exists").arg(def.Name));
    // The list is copied and then replaced, because the old one is constant and may be shared with
    // other tables of the same layout.
    auto fields = std::make_shared<TFieldDefList>(*fFields);
    fields->push_back(def);
    fTable->Defs = fFields = fields;
    // Existing rows grow with the list, so that a field's index is also its place in each of them.
    for (TDataRow &row : fTable->Rows)
        row.push_back(EmptyValue(def));
}

int TClientDataSet::FieldOrFail(const QString &name) const
{
    const int i = FieldIndex(name);
    if (i < 0)
        throw EQeltError(FieldNotFound(name));
    return i;
}

// ---- navigation ----

void TClientDataSet::RebuildView()
{
    // The view lists row numbers of the table: first the rows the filter passes, in table order,
    // then sorted if an index is set. The table's rows themselves never move here. With rows 2 and
    // 5 passing, the view is {2, 5}, and cursor position 1 means row 5.
    fView.clear();
    fView.reserve(fTable->Rows.size());
    for (std::size_t r = 0; r < fTable->Rows.size(); ++r)
        if (!fFilter || fFilter(TRecordView(*fFields, &fTable->Rows[r])))
            fView.push_back(int(r));
    if (!fIndex.empty()) {
        const auto less = [this](int a, int b) {
            const TDataRow &ra = fTable->Rows[std::size_t(a)];
            const TDataRow &rb = fTable->Rows[std::size_t(b)];
            for (const TIndexField &f : fIndex) {
                const int c = CompareValues(ra[std::size_t(f.Field)], rb[std::size_t(f.Field)], f.CaseInsensitive);
                // A later index field decides only when the earlier ones are equal.
                if (c != 0)
                    return f.Descending ? c > 0 : c < 0;
            }
            // Equal rows must not come before each other, as the sort requires; being stable, it
            // leaves them in table order.
            return false;
        };
        std::stable_sort(fView.begin(), fView.end(), less);
    }
    First();
}

void TClientDataSet::MovedTo(int pos)
{
    // The nested sets show the rows of the current record, so a change of position has to rebind
    // them. The callers set fBof and fEof themselves.
    fPos = pos;
    SyncDetails();
}

bool TClientDataSet::SetRecNo(int aRecNo)
{
    // Record numbers count from 1, positions from 0. A number out of range leaves the cursor and
    // both flags alone.
    if (aRecNo < 1 || aRecNo > RecordCount())
        return false;
    fEof = fBof = false;
    MovedTo(aRecNo - 1);
    return true;
}

// In an empty view both flags are set and the position is 0, which CurrentRow checks before using
// it.
void TClientDataSet::First()
{
    fBof = true;
    fEof = fView.empty();
    MovedTo(0);
}

void TClientDataSet::Last()
{
    fEof = true;
    fBof = fView.empty();
    MovedTo(fView.empty() ? 0 : RecordCount() - 1);
}

void TClientDataSet::Next()
{
    fBof = false;
    // On the last row the cursor stays and only the flag changes: with 3 rows, Next at position 2
    // remains there with fEof set. A loop that runs until the end thus handles the last row once.
    if (fPos + 1 >= RecordCount()) {
        fEof = true;
        return;
    }
    fEof = false;
    MovedTo(fPos + 1);
}

void TClientDataSet::Prior()
{
    fEof = false;
    // The mirror of Next: the first row stays current and fBof is raised.
    if (fPos <= 0) {
        fBof = true;
        return;
    }
    fBof = false;
    MovedTo(fPos - 1);
}

// Translates the position through the view into a table row, or gives null when no row is visible.
// The pointer leads into the table's own storage, so do not keep it across Append or Delete.
TDataRow *TClientDataSet::CurrentRow() const
{
    if (fView.empty())
        return nullptr;
    return &fTable->Rows[std::size_t(fView[std::size_t(fPos)])];
}

TRecordView TClientDataSet::Current() const
{
    return TRecordView(*fFields, CurrentRow());
}

// ---- values ----

void TClientDataSet::CheckWritable(int field) const
{
    if (fReadOnly && field < fLoadedFieldCount)
        throw EQeltError(QStringLiteral("Cannot modify a read-only dataset"));
}

// The value is converted to the field's kind in a local first and stored at the very end, so a
// call that throws leaves the row unchanged.
void TClientDataSet::SetValue(const QString &field, const TFieldValue &value)
{
    const int i = FieldOrFail(field);
    CheckWritable(i);
    TDataRow *row = CurrentRow();
    if (!row)
        throw EQeltError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    const TFieldDef &def = (*fFields)[std::size_t(i)];
    TFieldValue stored;
    switch (def.DataType) {
    case TFieldType::ftDataSet: throw EQeltError(QStringLiteral("Field '%1' is a nested data set").arg(field));
    case TFieldType::ftString:
        if (const auto *n = std::get_if<qint32>(&value))
            stored = QString::number(*n);
        else if (std::holds_alternative<std::shared_ptr<TDataTable>>(value))
            throw EQeltError(QStringLiteral("Field '%1' holds text").arg(field));
        else
            stored = value;
        break;
    case TFieldType::ftInteger:
    case TFieldType::ftSmallint: {
        // Null is allowed in a number field and is stored as null, not as 0.
        if (std::holds_alternative<std::monostate>(value)) {
            stored = value;
            break;
        }
        qint32 n = 0;
        if (const auto *s = std::get_if<QString>(&value)) {
            // Text is accepted if it parses: " 42 " is stored as the number 42.
            if (!ParseDecimal(*s, n))
                throw EQeltError(NotAnInteger(field, *s));
        } else if (const auto *v = std::get_if<qint32>(&value)) {
            n = *v;
        } else {
            throw EQeltError(QStringLiteral("Field '%1' holds a number").arg(field));
        }
        // The value is held in 32 bits either way, so the smaller range is enforced here: 40000 is
        // refused for ftSmallint and accepted for ftInteger.
        if (def.DataType == TFieldType::ftSmallint
            && (n < std::numeric_limits<qint16>::min() || n > std::numeric_limits<qint16>::max()))
            throw EQeltError(QStringLiteral("Field '%1': %2 is out of range").arg(field).arg(n));
        stored = n;
        break;
    }
    }
    // A row may hold fewer values than there are fields; it is lengthened before the assignment.
    if (row->size() < fFields->size())
        row->resize(fFields->size());
    (*row)[std::size_t(i)] = std::move(stored);
}

// Each nested field has one detail set, made on the first request and owned by fDetails. The
// caller gets the same object every time and must not delete it; its rows change as this set
// moves.
TClientDataSet *TClientDataSet::NestedDataSet(const QString &field)
{
    const int i = FieldOrFail(field);
    if ((*fFields)[std::size_t(i)].DataType != TFieldType::ftDataSet)
        throw EQeltError(QStringLiteral("Field '%1' is not a nested data set").arg(field));
    auto &detail = fDetails[i];
    if (!detail) {
        detail = std::make_unique<TClientDataSet>(std::shared_ptr<TDataTable>());
        detail->fIsDetail = true;
        // This binds all the details, not just the new one, so those already in use return to
        // their first row.
        SyncDetails();
    }
    return detail.get();
}

// Gives each detail the table held in the current row, shared rather than copied, so edits made
// through the detail land in that row. Binding moves the detail to its first row, which in turn
// syncs the details below it.
void TClientDataSet::SyncDetails()
{
    for (auto &[field, detail] : fDetails) {
        const TFieldValue &v = Current().Value(field);
        std::shared_ptr<TDataTable> rows;
        if (const auto *t = std::get_if<std::shared_ptr<TDataTable>>(&v))
            rows = *t;
        if (!rows) // no current row, or none stored: an empty table of the nested fields
            rows = std::get<std::shared_ptr<TDataTable>>(EmptyValue((*fFields)[std::size_t(field)]));
        // Set before Bind, because binding passes the flag on to the detail's own nested sets.
        detail->fReadOnly = fReadOnly;
        detail->Bind(std::move(rows));
    }
}

// ---- rows ----

void TClientDataSet::Append()
{
    if (fReadOnly)
        throw EQeltError(QStringLiteral("Cannot modify a read-only dataset"));
    // The row starts with a value for each field, so that the index can be used as its place
    // without a check.
    TDataRow row;
    row.reserve(fFields->size());
    for (const TFieldDef &def : *fFields)
        row.push_back(EmptyValue(def));
    fTable->Rows.push_back(std::move(row));
    // The new row goes to the end of the view whatever the filter or index would say, so it is
    // visible and current at once; the next RebuildView puts it in its place or hides it.
    fView.push_back(int(fTable->Rows.size()) - 1);
    fEof = fBof = false;
    MovedTo(RecordCount() - 1);
}

void TClientDataSet::Delete()
{
    if (fReadOnly)
        throw EQeltError(QStringLiteral("Cannot modify a read-only dataset"));
    if (fView.empty())
        throw EQeltError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    // The table row number must be read before the view entry is erased.
    const int removed = fView[std::size_t(fPos)];
    fTable->Rows.erase(fTable->Rows.begin() + removed);
    fView.erase(fView.begin() + fPos);
    // Rows behind the removed one have moved up by one: taking row 2 out of the view {0, 2, 3}
    // leaves {0, 3}, which becomes {0, 2}.
    for (int &r : fView)
        if (r > removed)
            --r;
    fEof = fView.empty();
    fBof = fView.empty();
    // The position is kept, so the row that followed becomes current. After the last of 3 rows is
    // deleted, position 2 drops to 1; an empty view gets 0.
    MovedTo(std::min(fPos, std::max(0, RecordCount() - 1)));
}

// ---- index, search, filter ----

void TClientDataSet::AddIndex(const QString &name, const QStringList &fields, unsigned options)
{
    // Built aside and assigned at the end, so an unknown or nested field throws while the present
    // index is still intact.
    std::vector<TIndexField> index;
    for (const QString &field : fields) {
        const int i = FieldOrFail(field);
        if ((*fFields)[std::size_t(i)].DataType == TFieldType::ftDataSet)
            throw EQeltError(QStringLiteral("Field '%1' is a nested data set").arg(field));
        // The options hold for all the fields of the index alike.
        index.push_back({i, (options & ixDescending) != 0, (options & ixCaseInsensitive) != 0});
    }
    if (index.empty())
        throw EQeltError(QStringLiteral("Index '%1' names no field").arg(name));
    fIndex = std::move(index);
    fIndexName = name;
    RebuildView();
}

// The rows return to table order, still filtered, and the cursor goes to the first.
void TClientDataSet::ClearIndex()
{
    fIndex.clear();
    fIndexName.clear();
    RebuildView();
}

bool TClientDataSet::FindKey(const TFieldValue &key)
{
    if (fIndex.empty())
        throw EQeltError(QStringLiteral("No index is active"));
    // The key is matched against the first index field alone; further fields just order the rows
    // that share it.
    const TIndexField &f = fIndex.front();
    TFieldValue k;
    if (!KeyForField(key, (*fFields)[std::size_t(f.Field)].DataType, k))
        return false;
    // The visible rows are in index order: a binary search for the first row not before the key.
    const auto before = [&](int row, const TFieldValue &v) {
        const int c = CompareValues(fTable->Rows[std::size_t(row)][std::size_t(f.Field)], v, f.CaseInsensitive);
        // Must follow the same direction as the sort in RebuildView, or the binary search would go
        // the wrong way.
        return f.Descending ? c > 0 : c < 0;
    };
    const auto it = std::lower_bound(fView.begin(), fView.end(), k, before);
    // The search stops at the first row not before the key, which need not equal it. With 10, 20,
    // 20, 30, key 20 stops at position 1 and is found; key 25 stops at the 30 and is not. The
    // cursor moves only on a match.
    if (it == fView.end()
        || CompareValues(fTable->Rows[std::size_t(*it)][std::size_t(f.Field)], k, f.CaseInsensitive))
        return false;
    fEof = fBof = false;
    MovedTo(int(it - fView.begin()));
    return true;
}

// Needs no index: it walks the visible rows from the first, wherever the cursor stands, and stops
// at the first match. Without one the cursor stays.
bool TClientDataSet::Locate(const QString &field, const TFieldValue &value, unsigned options)
{
    const int i = FieldOrFail(field);
    TFieldValue k;
    if (!KeyForField(value, (*fFields)[std::size_t(i)].DataType, k))
        return false;
    const bool ci = (options & loCaseInsensitive) != 0;
    // Set when the converted key is text. For an integer field the key is a number by now, so
    // loPartialKey has no effect there and 19 does not find 190.
    const auto *prefix = std::get_if<QString>(&k);
    for (std::size_t p = 0; p < fView.size(); ++p) {
        const TFieldValue &v = fTable->Rows[std::size_t(fView[p])][std::size_t(i)];
        bool match;
        if ((options & loPartialKey) && prefix)
            match = TRecordView(*fFields, &fTable->Rows[std::size_t(fView[p])])
                        .AsString(field)
                        .startsWith(*prefix, ci ? Qt::CaseInsensitive : Qt::CaseSensitive);
        else
            match = CompareValues(v, k, ci) == 0;
        if (match) {
            fEof = fBof = false;
            MovedTo(int(p));
            return true;
        }
    }
    return false;
}

// The predicate runs over all rows at once and the cursor goes to the first that passes. An empty
// function removes the filter.
void TClientDataSet::SetFilter(std::function<bool(const TRecordView &)> predicate)
{
    fFilter = std::move(predicate);
    RebuildView();
}
