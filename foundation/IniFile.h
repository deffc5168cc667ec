#pragma once
// An INI settings file read and written by path at every access: nothing is cached and no handle
// stays open, so another writer's change is seen at the next read.
//
// Format: lines "[Section]" and "Key=Value"; section and key names are matched ignoring letter case
// and surrounding blanks; a value is the text after the first "=", blanks trimmed. Lines before the
// first section, lines without "=" and comment lines (";" or "#") are kept but never match. The first
// section of a name and its first key of a name count. Text is 8-bit (Latin-1).
//
// A write changes or adds one line and keeps every other byte of the file (its line ends
// included); the whole file is then replaced through the safe-write helper, so a refused write
// leaves the old file whole.
#include <QString>

class TIniFile
{
public:
    // Larger files are refused (EQeltError), when read and when written.
    static constexpr qint64 kMaxFileSize = 1024 * 1024;

    explicit TIniFile(const QString &aFileName) : fFileName(aFileName) {}

    const QString &FileName() const { return fFileName; }

    // The value of aKey in aSection, or aDefault when the file, the section or the key is missing.
    // Raises EQeltError when the file exists but cannot be read or is larger than kMaxFileSize.
    QString ReadString(const QString &aSection, const QString &aKey, const QString &aDefault) const;
    // Sets aKey in aSection to aValue; a missing key is added at the end of its section, a missing
    // section at the end of the file, a missing file is created. Raises EQeltError (the file stays
    // as it was) when the file cannot be read or written, is too large, or aValue holds a line break.
    void WriteString(const QString &aSection, const QString &aKey, const QString &aValue);

private:
    QString fFileName;
};
