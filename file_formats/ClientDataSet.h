#pragma once
// TClientDataSet: a small in-memory table of rows and typed columns, with a cursor. The lookups of
// the diagnostics, the reports and the CSV export read their XML data into one (through the transform
// engine, XmlTransform.h) and then walk, search, filter and sort it.
//
// - Columns (fields) are text, 32-bit or 16-bit integers, or nested tables. Every value may be null.
// - A nested field holds, in each row, a table of its own rows. NestedDataSet(name) gives a data set
//   over the nested rows of the current row; it follows the cursor of its master, as a detail set does.
// - An index orders the rows by one or more fields; FindKey searches the current index. A filter
//   hides the rows its predicate refuses. Navigation (First, Next, ...) runs over the rows in index
//   order that pass the filter.
// - A read-only data set refuses every change of its loaded fields and rows; fields added after the
//   load (AddField) stay writable, so a reader can number or mark rows.
// - Misuse (an unknown field, a value of the wrong kind, a change of a read-only set) raises EQeltError.
#include "foundation/QeltError.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <variant>
#include <vector>

enum class TFieldType : quint8 {
    ftString,   // "string": text of at most Size characters (longer texts are kept whole)
    ftInteger,  // "i4": signed 32-bit
    ftSmallint, // "i2": signed 16-bit
    ftDataSet,  // "nested": a table of its own in every row
};

struct TFieldDef;
using TFieldDefList = std::vector<TFieldDef>;

struct TFieldDef
{
    QString Name;
    TFieldType DataType = TFieldType::ftString;
    int Size = 0;                                   // width of a text field; 0 for the others
    std::shared_ptr<const TFieldDefList> ChildDefs; // the fields of a nested field's rows
};

// The index of the field called name in defs (exact spelling), or -1.
int FieldDefIndex(const TFieldDefList &defs, const QString &name);

struct TDataTable;
// One value: null, text, integer (i4 and i2 alike) or the rows of a nested field.
using TFieldValue = std::variant<std::monostate, QString, qint32, std::shared_ptr<TDataTable>>;
using TDataRow = std::vector<TFieldValue>;

// The rows of one table, every row holding one value per field.
struct TDataTable
{
    std::shared_ptr<const TFieldDefList> Defs;
    std::vector<TDataRow> Rows;
};

// Read access to one row, by field name. Unknown names raise "Field '%1' not found".
class TRecordView
{
public:
    TRecordView(const TFieldDefList &defs, const TDataRow *row) : fDefs(&defs), fRow(row) {}

    bool IsNull(const QString &field) const;
    // Text: the text itself; an integer in decimal; null gives "".
    QString AsString(const QString &field) const;
    // Integer: the value; text must be a decimal number (else EQeltError); null gives 0.
    qint32 AsInteger(const QString &field) const;
    const TFieldValue &Value(const QString &field) const;
    const TFieldValue &Value(int fieldIndex) const;

private:
    const TFieldDefList *fDefs;
    const TDataRow *fRow; // null: no current row, every value reads null
};

class TClientDataSet : public QObject
{
public:
    enum TIndexOption : unsigned { ixPrimary = 1, ixDescending = 2, ixCaseInsensitive = 4 };
    enum TLocateOption : unsigned { loCaseInsensitive = 1, loPartialKey = 2 };

    // An empty table with these fields. aOwner (a QObject) deletes the data set with itself.
    explicit TClientDataSet(TFieldDefList aFields = {}, QObject *aOwner = nullptr);
    // The rows of aTable, taken over. The cursor is on the first row.
    explicit TClientDataSet(std::shared_ptr<TDataTable> aTable, QObject *aOwner = nullptr);
    ~TClientDataSet() override;

    // ---- Structure ----
    const TFieldDefList &FieldDefs() const { return *fFields; }
    int FieldCount() const { return int(fFields->size()); }
    int FieldIndex(const QString &name) const { return FieldDefIndex(*fFields, name); }
    // Appends a writable field, null in every row; raises when the name is taken or on a nested set.
    void AddField(const TFieldDef &def);

    bool ReadOnly() const { return fReadOnly; }
    void SetReadOnly(bool value) { fReadOnly = value; }

    // ---- Navigation over the visible rows (index order, filter applied) ----
    int RecordCount() const { return int(fView.size()); }
    bool IsEmpty() const { return fView.empty(); }
    // 1-based position of the cursor; 0 when the set is empty.
    int RecNo() const { return fView.empty() ? 0 : fPos + 1; }
    // Moves to position aRecNo (1-based); false, cursor unchanged, when out of range.
    bool SetRecNo(int aRecNo);
    void First();
    void Last();
    // Next on the last row (Prior on the first) leaves the cursor there and sets Eof (Bof).
    void Next();
    void Prior();
    bool Eof() const { return fEof; }
    bool Bof() const { return fBof; }

    // ---- The current row ----
    TRecordView Current() const;
    bool IsNull(const QString &field) const { return Current().IsNull(field); }
    QString AsString(const QString &field) const { return Current().AsString(field); }
    qint32 AsInteger(const QString &field) const { return Current().AsInteger(field); }
    // Stores a value in the current row. Text goes into text fields, integers into integer fields
    // (an i2 field refuses values outside -32768..32767); null fits every field. Raises on an empty
    // set, a nested field, or a loaded field of a read-only set.
    void SetValue(const QString &field, const TFieldValue &value);
    // The nested field's rows of the current row, as a data set that follows this one's cursor (its
    // own cursor starts on its first row whenever this one moves). Owned by this data set.
    TClientDataSet *NestedDataSet(const QString &field);

    // ---- Changing rows ----
    // Appends a row of nulls (the table's last row, visible whatever the filter) and moves to it.
    void Append();
    // Removes the current row; the cursor moves to the row that followed it (or the new last row).
    void Delete();

    // ---- Index, search, filter ----
    // Orders the rows by the fields (compared in turn: text as Unicode code units, or ignoring case
    // with ixCaseInsensitive; numbers as numbers; null first), stable for equal keys, and makes it the
    // current index. Raises for an unknown or nested field.
    void AddIndex(const QString &name, const QStringList &fields, unsigned options = 0);
    const QString &IndexName() const { return fIndexName; }
    // Back to the order of the rows in the table.
    void ClearIndex();
    // Searches the first field of the current index for key; moves there and returns true when found,
    // else leaves the cursor and returns false. An integer key matches a text key of the same digits
    // and the reverse ("19" and 19). Raises when no index is set.
    bool FindKey(const TFieldValue &key);
    // Searches the visible rows from the first for the first row whose field equals value (as
    // FindKey compares, with the options); moves there and returns true, else false.
    bool Locate(const QString &field, const TFieldValue &value, unsigned options = 0);
    // Shows only the rows the predicate accepts (null: every row); the cursor goes to the first row.
    void SetFilter(std::function<bool(const TRecordView &)> predicate);

private:
    struct TIndexField
    {
        int Field;
        bool Descending;
        bool CaseInsensitive;
    };

    void Bind(std::shared_ptr<TDataTable> aTable);
    void RebuildView();
    void MovedTo(int pos);
    void SyncDetails();
    TDataRow *CurrentRow() const;
    int FieldOrFail(const QString &name) const;
    void CheckWritable(int field) const;

    std::shared_ptr<TDataTable> fTable;
    std::shared_ptr<const TFieldDefList> fFields; // == fTable->Defs
    int fLoadedFieldCount = 0;                    // fields added later are writable in a read-only set
    bool fReadOnly = false;
    bool fIsDetail = false;
    std::vector<int> fView; // table row numbers in navigation order
    int fPos = 0;
    bool fEof = true;
    bool fBof = true;
    QString fIndexName;
    std::vector<TIndexField> fIndex;
    std::function<bool(const TRecordView &)> fFilter;
    std::map<int, std::unique_ptr<TClientDataSet>> fDetails; // by nested field index
};
