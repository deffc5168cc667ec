#pragma once
// The display-text vocabulary: the program's English string table.
//
// Every English text that the user interface may show after passing it through translation
// (TranslateText) is an entry here: the names, descriptions and states of the built-in documents and
// lookup tables, enumeration and property captions, report column captions, the pieces from which
// shown texts are composed, and messages. A language module translates this table entry by entry
// (foundation/LanguageModule.h), so an entry's position is its identity:
//   - add new texts at the end only;
//   - never reorder or remove an entry; a text no longer used becomes "" and keeps its position;
//   - the same text may stand at several positions; its translation is that of the first one.
// Trailing blanks belong to the texts ("Region " and "Region" are different entries).
#include <QStringList>

// The table in entry order, built once from the vocabulary.
const QStringList &DisplayTextTable();
