#pragma once
// TAboutModel: what the about box shows and how it folds. The version from the program's file
// version ("Version: 4.30.01"), the program's name, the product title, the table of the utility's
// versions and the panel firmware each works with, and the fold-out state with its sizes. The box
// always opens folded.
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class TAboutModel
{
public:
    static constexpr int Rows = 12;
    static constexpr int Columns = 3;
    static constexpr int FoldedHeight = 256;
    static constexpr int MinWidth = 460;
    static constexpr int UnfoldedHeight = 455;

    // aFileVersion: the program's FileVersion ("4.30.1.0"); empty: the version text stays
    // "Version 1.0.0.0". aProgramFile: the program file's name or path.
    TAboutModel(const QString &aFileVersion, const QString &aProgramFile);

    // The first three "."-fields as two-digit numbers (a missing or unreadable field 0, 100 and more
    // 99), "0.00" at character 5 and then ".00" at character 6 cut off, a leading "0" dropped:
    // "4.30.1.0" -> "4.30.01", "4.30.0.0" -> "4.3", "10.2.3.4" -> "10.02.03".
    static QString VersionNumber(const QString &aFileVersion);
    const QString &VersionText() const { return fVersion; }
    const QString &ProgramNameText() const { return fProgramName; }
    static QString Caption();
    static QString ProductTitle();
    // The compatibility table, rows 1 to 12 of the grid (row 0 stays empty): TOLC version, firmware
    // of this version, firmware it also works with (column 2's texts begin with a blank).
    static QString Cell(int aRow, int aColumn);
    static QString HeaderTOLCVersions();
    static QString HeaderCompatibleFirmware();
    // The widest text of column 2: its width plus 50 is the column's width.
    static QString WidestFirmwareText();

    bool Expanded() const { return fExpanded; }
    QString ButtonCaption() const;
    // The form's height in the current state.
    int Height() const { return fExpanded ? UnfoldedHeight : FoldedHeight; }
    // Folded again (the box's show).
    void Fold();
    // btnProComb: unfolds or folds.
    void Toggle();

    std::function<void()> OnChange;

private:
    void Changed();

    QString fVersion;
    QString fProgramName;
    bool fExpanded = false;
};
