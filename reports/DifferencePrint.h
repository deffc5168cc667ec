#pragma once
// The print rules of the addressable difference report: the lines it prints, section by section, from
// what the comparison (DifferenceComparison.h) left. Each line is one row of the data set
// DifferenceLines() describes; the report form prints each kind with its own band.
//
// Sections, in order: Panel Configuration, NAC Zone Configuration, Zone Configuration, Telco Dialer,
// Telco Accounts, Off Premises Defaults, System Events, Printer / VQB, Annunciators, Loop, Correlation
// Configuration, User Key Configuration (database version 14 on), IP Dialer Configuration, IP Account
// Configuration, CMS Path Configuration. Telco Accounts, Off Premises Defaults and Printer / VQB print
// only while a panel row remains. An attribute row prints when its two values differ (and the
// section's further condition holds); a section with nothing to show prints "No differences found".
// The k-th remaining actual row prints against the k-th remaining expected row; a row one side lacks
// prints against empty values.
#include "file_formats/ClientDataSet.h"
#include "reports/DifferenceComparison.h"

#include <QString>

#include <memory>

class TKAVPanel;

namespace difflines {
inline constexpr char Title[] = "Title"; // Caption: a section's title
inline constexpr char Heads[] = "Heads"; // the column heads "Attribute", "Panel Data", "KAV TOLC Data"
inline constexpr char Entry[] = "Entry"; // Caption and Panel: an entry's header ("Zone Number" 3)
inline constexpr char Row[] = "Row";     // Caption, Panel, Expected: one differing attribute
inline constexpr char Note[] = "Note";   // Caption: a remark across the columns
inline constexpr char None[] = "None";   // "No differences found"
inline constexpr char Rule[] = "Rule";   // the separator line
} // namespace difflines

namespace diffreport {

// ---- Value texts ----
// Correlation numbers of a hex mask, runs joined by "-", all by "," ("1-3,5").
QString FormatCorrelationList(const QString &aHex);
// The part of a list text for line 1 (the first 30 characters) or the continuation (the rest).
QString FirstLine(const QString &aText);
QString Continuation(const QString &aText);
// The zone numbers of the value's bits (read as an integer, 0 when it is not one): 1 to 16 for the
// first line, 17 to 32 for the continuation, joined by ",".
QString FormatZoneList(const QString &aValue, bool aContinuation);
// An IP-account value: translated; a number below 256 as its account list ("1,3", "None").
QString IPAccountText(const QString &aValue);
// "Members", "Group", "Members + Group" for options "1", "2", "3".
QString UserKeyOptionText(const QString &aOption);

// Fields Kind, Caption, Panel, Expected (texts as printed: translated where the rules say).
std::shared_ptr<TDataTable> DifferenceLines(const TComparison &aComparison, TKAVPanel *aActual,
                                            TKAVPanel *aConfigured);

} // namespace diffreport
