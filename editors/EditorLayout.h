#pragma once
// The window layouts of the relation editors, kept between sessions in "FORMS.INI" in the data
// folder: one section per editor window (its class name: "TFormZone", "TFormCorrelation",
// "TFormUserKeys"), rewritten whole when the window closes and read back when it opens.
//
// Keys of a section, in this order: "State" (0 normal, 1 minimised, 2 maximised), then only for a
// normal window "Top", "Left", "Height", "Width" (outer bounds); then the keys of the controls in
// the order of the walk, each the control's name, a full stop and a suffix:
//   kind  1  drop-down list              "ItemIndex"   the chosen index, -1 for none
//   kind 16  page control                "ActivePage"  the active page's index, 0 for none
//   kind  4  grid with sizable columns   "ColWidths"   every column's width, each followed by ","
//   kind  2  list in report style        "ColWidths"   as above
//   kind  8  aligned windowed control whose parent holds a splitter: "Top", "Left", "Width", "Height"
// The walk visits a container's children in their order; only the first of the kinds 1, 16, 4, 2
// (in that order) that applies counts for a child; then a windowed child gives its bounds (kind 8)
// and is walked into.
//
// The file is outside input: a value that is not a number reads as the read's default, a
// "ColWidths" entry holding something else than numbers and an "ActivePage" beyond the last page
// are ignored, and a missing, unreadable or oversized file keeps the built-in layout. Other
// sections and lines the file holds are kept when a section is rewritten; the file is replaced
// through the safe-write helper.
//
// The walk runs over ILayoutControl, so this unit holds no widget: the windows adapt their own
// widgets (editors/forms/EditorLayoutWidgets.h).
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

enum TLayoutKinds : int {
    lkComboBox = 1,
    lkListView = 2,
    lkStringGrid = 4,
    lkAlignedBounds = 8,
    lkPageControl = 16,
    lkAll = 31,
};

struct TLayoutBounds
{
    int Top = 0;
    int Left = 0;
    int Width = 0;
    int Height = 0;
};

// One control as the layout walk sees it.
class ILayoutControl
{
public:
    enum class TKind { Other, ComboBox, PageControl, StringGrid, ListView };
    virtual ~ILayoutControl() = default;

    virtual QString Name() const = 0;
    virtual TKind Kind() const = 0;
    // A grid that lets the user size its columns; a list view in report style.
    virtual bool ColumnsSizable() const { return true; }
    // A windowed control: it has bounds and children.
    virtual bool Windowed() const = 0;
    // Aligned to an edge of its parent or filling it (an alignment other than none).
    virtual bool Aligned() const = 0;
    // Among its own children is a splitter.
    virtual bool HoldsSplitter() const = 0;
    virtual std::vector<std::unique_ptr<ILayoutControl>> Children() const = 0;

    virtual int ItemIndex() const { return -1; }
    virtual void SetItemIndex(int) {}
    virtual int PageCount() const { return 0; }
    virtual int ActivePage() const { return 0; }
    virtual void SetActivePage(int) {}
    virtual QList<int> ColumnWidths() const { return {}; }
    virtual void SetColumnWidth(int, int) {}
    virtual TLayoutBounds Bounds() const { return {}; }
    virtual void SetTop(int) {}
    virtual void SetLeft(int) {}
    virtual void SetWidth(int) {}
    virtual void SetHeight(int) {}
};

// The window itself: its class name names the section; its controls are its children.
class ILayoutWindow : public ILayoutControl
{
public:
    enum TState { wsNormal = 0, wsMinimized = 1, wsMaximized = 2 };
    virtual QString ClassName() const = 0;
    virtual TState State() const = 0;
    virtual void SetState(TState aState) = 0;
    // Outer bounds of the window.
};

// An INI file read whole and written whole. Sections and keys match ignoring letter case and
// surrounding blanks; the first of a name counts. Lines it does not understand are kept.
class TFormsIniFile
{
public:
    static constexpr qint64 kMaxFileSize = 1024 * 1024;

    // Reads aFileName. A missing file is an empty one; False (with the reason) when it exists but
    // cannot be read or is larger than kMaxFileSize.
    bool Load(const QString &aFileName, QString &aError);
    // The value of aKey, or aDefault when the section or key is missing.
    QString ReadString(const QString &aSection, const QString &aKey, const QString &aDefault) const;
    // Decimal, or hexadecimal after "0x" (more than two characters); aDefault for anything else.
    int ReadInteger(const QString &aSection, const QString &aKey, int aDefault) const;
    bool HasSection(const QString &aSection) const;
    // Removes the section and its lines.
    void EraseSection(const QString &aSection);
    // Sets aKey; a missing key goes to the end of its section, a missing section to the end.
    void WriteString(const QString &aSection, const QString &aKey, const QString &aValue);
    void WriteInteger(const QString &aSection, const QString &aKey, int aValue);
    // Writes the lines to aFileName through the safe-write helper.
    bool Save(const QString &aFileName, QString &aError) const;

    const QStringList &Lines() const { return fLines; }

private:
    // Index of the section's header line, -1 when missing; aEnd the index after its last line.
    int FindSection(const QString &aSection, int *aEnd = nullptr) const;
    int FindKey(int aFrom, int aEnd, const QString &aKey) const;

    QStringList fLines;
};

// Writes the window's layout into the section of its class name (the section rewritten whole).
// False with the reason when the file cannot be read or written; the file is then as it was.
bool SaveFormLayout(const ILayoutWindow &aWindow, int aKinds, const QString &aFileName, QString &aError);
// Reads the window's layout back. A missing or unreadable file reads as empty (False with the
// reason for an unreadable one); the built-in layout then stays, with the rule of the zone
// editor's bottom panel "pnlCommand" (moved 80 pixels up and made 80 pixels higher when the
// values read equal its current ones).
bool RestoreFormLayout(ILayoutWindow &aWindow, int aKinds, const QString &aFileName, QString &aError);

// The column widths of a "ColWidths" value: each number followed by a comma, taken from the left;
// a last number without its comma is not taken. Empty for an entry holding anything else.
QList<int> ParseColWidths(const QString &aText);
