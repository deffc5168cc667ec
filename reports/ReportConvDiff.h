#pragma once
// The comparison behind the conventional difference reports: a conventional panel's document as read
// from the panel (the panel side) set against its ".ORG" copy, what the utility held before the read
// (the utility side). Both are read through the series' transform ("ConvPanel.xtr", "PLMPanel.xtr");
// the comparison walks the sections of the series in print order and yields the lines the report
// prints, one row each of the data set ConvDiffLines() describes.
//
// Comparing one attribute: both stored texts lose their leading and trailing characters of code 32
// or less; a case-blind section upper-cases a to z only; equal texts do not differ. In a "Z"-tolerant
// section unequal texts still count as equal when the utility side's text is exactly "Z".
//
//   section                                   KRO series           PLM series
//   panel level (panel, dialers, daylight      case-blind, "Z"      case-sensitive
//   saving, the single NAC event, restore)
//   zones and accounts                         case-sensitive       case-blind
//   event lists                                case-sensitive, "Z"  case-sensitive, "Z"
//
// Lists are paired by position. An entry one side lacks is compared with empty values (and without
// the "Z" tolerance, there being no utility value to tolerate), so a zone, account or event present
// on one side only always shows with every value it holds.
//
// The KRO series prints its dialer sections by the panel side's Dialer_Model, upper-cased and not
// trimmed: "KRODACT" the own dialer's, "PLMDACT" the PLM dialer's, any other neither. "NAC 3" and
// "NAC 4" of an IDC zone print and count only when the panel side has more than 5 IDC zones. The
// PLM series' "Coder" row shows the four coder values of both sides, printed when any differs.
#include "file_formats/ClientDataSet.h"

#include <QString>

#include <memory>

enum class TConvSeries { csKRO, csPLM };

// The line kinds of the difference data set.
namespace ConvDiffLine {
inline constexpr char Heading[] = "Heading"; // Caption the section's heading, First its first column head
inline constexpr char Entry[] = "Entry";     // Caption a zone's or account's number, an event's name
inline constexpr char Row[] = "Row";         // Caption, Panel and Utility: one differing attribute
inline constexpr char None[] = "None";       // "There are no differences"
inline constexpr char Rule[] = "Rule";       // the rule closing a section or entry
inline constexpr char Last[] = "Last";       // the start of the series' last section (printed or not)
} // namespace ConvDiffLine

// The stored text compared: without leading and trailing characters of code 32 or less.
QString DiffTrim(const QString &aText);
// True when the two stored values differ under the rule.
bool DiffValuesDiffer(const QString &aPanel, const QString &aUtility, bool aCaseBlind, bool aZTolerant);

// The lines of the report: fields Kind (see ConvDiffLine), Caption, First, Panel, Utility and Shown
// ("tr": Caption of an entry, Panel and Utility of a row print translated; "42": the account format,
// "42" printed as "4/2"). aPanel and aUtility are the two root data sets of the series' transform,
// each on its (only) row.
std::shared_ptr<TDataTable> ConvDiffLines(TConvSeries aSeries, TClientDataSet &aPanel, TClientDataSet &aUtility);
