#pragma once
// The comparison behind the addressable difference report: the panel read back (the actual side,
// ".ACT") against the project's configuration (the expected side, ".XML"), both read through
// "KAVPanel.xtr", and the two device and user-key documents (DifferenceDocuments.h). Every pair of
// identical rows is removed, so only rows with a difference remain for printing.
//
// Pairing: rows by position (the n-th actual row against the n-th expected row), fields by name.
// Nested rows are compared first; a nested field differs when rows remain on either side. Values
// compare as text without leading and trailing blanks and control characters, a to z upper-cased
// (no other case folding). A row, or a field, that only one side has is a difference against empty
// values: it is never pruned and never hidden. Codes and keys stored enciphered compare by their
// deciphered values, in memory only, and are emptied once compared: no code ever reaches a report.
//
// Special rules (v: the configured panel's database version):
//   - from v 14 on, a device's UserKey and UserKeyFunction are not compared (set to "0" both sides);
//   - below v 14, the notifications of system events 3028 and 6009 are not compared;
//   - a correlation whose configured activation count exceeds its input count compares as the
//     input count;
//   - IP settings are numbered 1, 2, 3 ... on both sides (field "ID") before they are compared.
// The panel row itself is kept when any of its fields or lists differs.
#include "file_formats/ClientDataSet.h"

#include <QString>

#include <functional>
#include <memory>

class TKAVPanel;

namespace diffreport {

struct TDifferenceFiles;

// One pair of tables: actual and expected.
struct TTablePair
{
    std::shared_ptr<TDataTable> Actual;
    std::shared_ptr<TDataTable> Expected;
};

// What the comparison leaves for printing.
struct TComparison
{
    int Version = 0;     // the configured panel's database version
    TTablePair Panel;    // "KAVPanel.xtr" rows: one row each, or none once identical
    TTablePair Loops;    // the device documents' loops (devices and notifications nested)
    TTablePair UserKeys; // the user-key documents' keys (correlations nested)
};

struct TPruneCount
{
    int Deleted = 0;
    int Kept = 0; // rows left on the actual side
};

// The two stored values differ (trimmed, a to z upper-cased).
bool ValuesDiffer(const QString &aActual, const QString &aExpected);
// A field's value as text ("" for null or a missing field).
QString FieldText(const TDataTable *aTable, const TDataRow *aRow, const QString &aField);
// The rows of a nested field, or nullptr.
TDataTable *NestedRows(const TDataTable *aTable, const TDataRow *aRow, const QString &aField);

// Removes every identical pair of rows of the two tables (see above). aName names the pair in the
// trace line.
TPruneCount PruneIdenticalRows(TDataTable &aActual, TDataTable &aExpected, const QString &aName);

// The whole comparison of one run. The actual panel gives the device grid; the configured panel
// the database version and the correlations' input counts. Raises EQeltError naming a file that
// could not be written or read.
TComparison ProcessData(const TDifferenceFiles &aFiles, const QString &aPanelTransform, const QString &aActualFile,
                        const QString &aExpectedFile, TKAVPanel &aActual, TKAVPanel &aConfigured);

// The steps of ProcessData on tables already read (tests use them on their own).
void PrepareDeviceRows(TTablePair &aLoops, int aVersion);
void PrepareSystemEvents(TTablePair &aPanel, int aVersion);
void NumberIPSettings(TTablePair &aPanel);
// The configured activation count above aInputCount(number) compares as that count.
void LimitActivationCounts(TTablePair &aPanel, const std::function<int(int aNumber)> &aInputCount);
void CompareSecrets(TTablePair &aPanel);

} // namespace diffreport
