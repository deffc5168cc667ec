#pragma once
// The language-module file: the translated copy of the program's string table, as data.
//
// A module is plain UTF-8 text, one line per string-table entry, aligned by position with the
// program's English table (entry i of the module translates entry i of the table):
//
//     QELT-LANGUAGE-MODULE 1          the format and its version
//     ENTRIES <n>                     n = the number of entries of the program's table
//     <translation of entry 0>
//     ...
//     <translation of entry n-1>
//
// Lines end with LF (CR LF is accepted). The last line's LF may be left out. A UTF-8 byte-order
// mark in front of the first line is ignored. Inside an entry "\\" stands for a backslash, "\n" for a
// line feed, "\r" for a carriage return and "\t" for a tab; any other backslash sequence and any raw
// control character is an error. An entry is empty exactly where the program's entry is empty.
// The module is read and checked, never executed.
#include <QByteArray>
#include <QString>
#include <QStringList>

// The first line of every module.
inline constexpr char kLanguageModuleFormat[] = "QELT-LANGUAGE-MODULE 1";
// The second line's keyword; the entry count follows after one blank.
inline constexpr char kLanguageModuleEntries[] = "ENTRIES";
// A module larger than this is refused before it is read (the full table is well under 1 MiB).
inline constexpr qsizetype kLanguageModuleMaxBytes = 16 * 1024 * 1024;

// Reads the module in data. Succeeds only when the header names this format, the count in the
// header equals expectedEntries, exactly that many entry lines follow and every entry is valid UTF-8
// with valid escapes. On success entries holds the decoded texts in order; on failure entries is
// left empty and reason says what and where (line numbers count from 1).
bool ParseLanguageModule(const QByteArray &data, qsizetype expectedEntries, QStringList &entries, QString &reason);

// The module text for the given entries, in the format above (each line ends with LF).
QByteArray EncodeLanguageModule(const QStringList &entries);
