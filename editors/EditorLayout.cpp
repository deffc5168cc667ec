/*
 * Keeps window layouts in an INI file held in memory as a list of lines. SaveFormLayout loads the
 * file, drops the window's section, writes state and bounds, and lets TLayoutWalk add the
 * controls' keys before the list is saved. RestoreFormLayout reads the section back and applies it
 * to the window and, through the same walk, to the controls. Both directions share KindOf and
 * BoundsApply, so a key is looked for under the conditions in which it is written. Reads for a
 * control default to its current value, so a missing key changes nothing, apart from the zone
 * editor's bottom panel.
 */
#include "editors/EditorLayout.h"

#include "foundation/SafeWrite.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Empty both for a line without "=" and for one that starts with it; FindKey tells the two apart.
QString KeyOf(const QString &aLine)
{
    const qsizetype eq = aLine.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : aLine.left(eq).trimmed();
}

// Text after the closing bracket is ignored, so "[ TFormZone ] x" names "TFormZone". A line with
// "[" but no "]" is no header and stays part of the section above it.
bool IsSectionLine(const QString &aLine, QString *aName = nullptr)
{
    const QString t = aLine.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return false;
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    if (close < 0)
        return false;
    if (aName)
        *aName = t.mid(1, close - 1).trimmed();
    return true;
}

// "0x1F" gives 31. A bare "0x" is too short for the hexadecimal branch and fails as a decimal
// number, as does an empty text.
bool ParseInteger(const QString &aText, int &aValue)
{
    const QString t = aText.trimmed();
    bool ok = false;
    if (t.size() > 2 && t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        aValue = int(t.mid(2).toUInt(&ok, 16));
    else
        aValue = t.toInt(&ok, 10);
    return ok;
}

} // namespace

bool TFormsIniFile::Load(const QString &aFileName, QString &aError)
{
    // Emptied before anything can fail, so after an error the object reads as an empty file and
    // not as the one loaded before.
    fLines.clear();
    QFile file(aFileName);
    if (!file.exists())
        return true;
    if (QFileInfo(aFileName).size() > kMaxFileSize) {
        aError = QStringLiteral("%1 is larger than %2 bytes").arg(aFileName).arg(kMaxFileSize);
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        aError = QStringLiteral("%1: %2").arg(aFileName, file.errorString());
        return false;
    }
    // The size is tested again on what was really read, since the file can change after the first
    // test. Asking for one byte more than the limit makes an excess visible: 1048576 bytes pass,
    // 1048577 do not.
    const QByteArray bytes = file.read(kMaxFileSize + 1);
    if (bytes.size() > kMaxFileSize) {
        aError = QStringLiteral("%1 is larger than %2 bytes").arg(aFileName).arg(kMaxFileSize);
        return false;
    }
    // Latin-1 maps each byte to one character and back, so lines that are not touched keep their
    // bytes when saved.
    QString text = QString::fromLatin1(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    fLines = text.split(QLatin1Char('\n'));
    // Text ending in a line break splits into one empty entry too many: "a=1" and its break give
    // "a=1" and "". Save ends every line with a break, so keeping that entry would add a blank
    // line with each load and save.
    if (!fLines.isEmpty() && fLines.last().isEmpty())
        fLines.removeLast();
    return true;
}

// The end is exclusive: the next header's index, or the line count for the last section. When
// nothing is found aEnd is left untouched, so callers test the result before using it.
int TFormsIniFile::FindSection(const QString &aSection, int *aEnd) const
{
    for (int i = 0; i < fLines.size(); ++i) {
        QString name;
        if (!IsSectionLine(fLines[i], &name) || name.compare(aSection.trimmed(), Qt::CaseInsensitive) != 0)
            continue;
        int end = i + 1;
        while (end < fLines.size() && !IsSectionLine(fLines[end]))
            ++end;
        if (aEnd)
            *aEnd = end;
        return i;
    }
    return -1;
}

int TFormsIniFile::FindKey(int aFrom, int aEnd, const QString &aKey) const
{
    for (int i = aFrom; i < aEnd; ++i) {
        const QString t = fLines[i].trimmed();
        if (t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#')))
            continue;
        // The test for "=" matters for an empty aKey, which would otherwise match a line that has
        // no "=" at all, such as a blank one.
        if (KeyOf(fLines[i]).compare(aKey.trimmed(), Qt::CaseInsensitive) == 0 && fLines[i].contains('='))
            return i;
    }
    return -1;
}

QString TFormsIniFile::ReadString(const QString &aSection, const QString &aKey, const QString &aDefault) const
{
    int end = 0;
    const int at = FindSection(aSection, &end);
    if (at < 0)
        return aDefault;
    const int key = FindKey(at + 1, end, aKey);
    if (key < 0)
        return aDefault;
    // Cut at the first "=", so a value may contain further ones: "a=b=c" reads as "b=c".
    return fLines[key].mid(fLines[key].indexOf(QLatin1Char('=')) + 1).trimmed();
}

int TFormsIniFile::ReadInteger(const QString &aSection, const QString &aKey, int aDefault) const
{
    int value = 0;
    // The empty default does not parse, so a missing key and a value that is no number both end in
    // aDefault.
    return ParseInteger(ReadString(aSection, aKey, QString()), value) ? value : aDefault;
}

bool TFormsIniFile::HasSection(const QString &aSection) const
{
    return FindSection(aSection) >= 0;
}

void TFormsIniFile::EraseSection(const QString &aSection)
{
    int end = 0;
    const int at = FindSection(aSection, &end);
    if (at >= 0)
        fLines.remove(at, end - at);
}

// New keys are added at the end of the section, so a section written from scratch keeps its keys
// in the order of the calls. An existing key is replaced in place, and its line takes the spelling
// given here.
void TFormsIniFile::WriteString(const QString &aSection, const QString &aKey, const QString &aValue)
{
    const QString line = aKey + QLatin1Char('=') + aValue;
    int end = 0;
    const int at = FindSection(aSection, &end);
    if (at < 0) {
        fLines << QLatin1Char('[') + aSection + QLatin1Char(']') << line;
        return;
    }
    const int key = FindKey(at + 1, end, aKey);
    if (key >= 0)
        fLines[key] = line;
    else
        fLines.insert(end, line);
}

void TFormsIniFile::WriteInteger(const QString &aSection, const QString &aKey, int aValue)
{
    WriteString(aSection, aKey, QString::number(aValue));
}

bool TFormsIniFile::Save(const QString &aFileName, QString &aError) const
{
    // Every line gets a carriage return and line feed, so a file that was read with bare line
    // feeds changes its line ends on saving.
    QByteArray bytes;
    for (const QString &line : fLines)
        bytes += line.toLatin1() + "\r\n";
    return SafeWriteFile(aFileName, bytes, aError);
}

QList<int> ParseColWidths(const QString &aText)
{
    QList<int> widths;
    QString rest = aText;
    for (;;) {
        const qsizetype comma = rest.indexOf(QLatin1Char(','));
        // Covers both no further comma and a comma with nothing before it, and what was taken so
        // far is kept: "40,60,80" gives 40 and 60, and "40,,60," gives 40.
        if (comma < 1)
            break;
        int w = 0;
        // One bad or negative number discards the whole entry, including widths already taken, so
        // "40,x," gives an empty list and no column is resized.
        if (!ParseInteger(rest.left(comma), w) || w < 0)
            return {};
        widths << w;
        rest.remove(0, comma + 1);
    }
    return widths;
}

namespace {

const char *const kZoneBottomPanel = "pnlCommand";
const char *const kZoneSection = "TFormZone";
constexpr int kZoneBottomShift = 80;

// Walks the control tree in either direction within one flat section. Keys hold the control's own
// name and not its path, so names have to be unique in the whole window; two controls of one name
// and kind would share a key, and the later one saved would win.
class TLayoutWalk
{
public:
    TLayoutWalk(TFormsIniFile &aIni, const QString &aSection, int aKinds)
        : fIni(aIni), fSection(aSection), fKinds(aKinds)
    {}

    void Save(const ILayoutControl &aContainer)
    {
        // Asked once per container and handed to BoundsApply for its children, as the splitter is
        // a sibling of the control whose bounds are kept.
        const bool splitter = aContainer.HoldsSplitter();
        for (const auto &child : aContainer.Children()) {
            const QString name = child->Name();
            switch (KindOf(*child)) {
            case lkComboBox:
                fIni.WriteInteger(fSection, name + QLatin1String(".ItemIndex"), child->ItemIndex());
                break;
            case lkPageControl:
                fIni.WriteInteger(fSection, name + QLatin1String(".ActivePage"), std::max(0, child->ActivePage()));
                break;
            case lkStringGrid:
            case lkListView: {
                QString text;
                // The comma after the last width is needed, because ParseColWidths drops a number
                // without one: widths 40 and 60 are stored as "40,60,".
                for (int w : child->ColumnWidths())
                    text += QString::number(w) + QLatin1Char(',');
                fIni.WriteString(fSection, name + QLatin1String(".ColWidths"), text);
                break;
            }
            default: break;
            }
            if (!child->Windowed())
                continue;
            if (BoundsApply(*child, splitter)) {
                const TLayoutBounds b = child->Bounds();
                fIni.WriteInteger(fSection, name + QLatin1String(".Top"), b.Top);
                fIni.WriteInteger(fSection, name + QLatin1String(".Left"), b.Left);
                fIni.WriteInteger(fSection, name + QLatin1String(".Width"), b.Width);
                fIni.WriteInteger(fSection, name + QLatin1String(".Height"), b.Height);
            }
            Save(*child);
        }
    }

    void Restore(ILayoutControl &aContainer)
    {
        const bool splitter = aContainer.HoldsSplitter();
        for (const auto &child : aContainer.Children()) {
            const QString name = child->Name();
            switch (KindOf(*child)) {
            case lkComboBox: {
                const int current = child->ItemIndex();
                const int index = fIni.ReadInteger(fSection, name + QLatin1String(".ItemIndex"), current);
                // The setter is left out when nothing differs, which includes a missing key, as
                // the default is the current index.
                if (index != current)
                    child->SetItemIndex(index);
                break;
            }
            case lkPageControl: {
                const int page =
                    fIni.ReadInteger(fSection, name + QLatin1String(".ActivePage"), child->ActivePage());
                // A stored page can lie outside the pages the control has now; the current page
                // then stays.
                if (page >= 0 && page < child->PageCount())
                    child->SetActivePage(page);
                break;
            }
            case lkStringGrid:
            case lkListView: {
                const QList<int> widths =
                    ParseColWidths(fIni.ReadString(fSection, name + QLatin1String(".ColWidths"), {}));
                const int columns = int(child->ColumnWidths().size());
                // Stops at the shorter of the two lists: surplus stored widths are ignored, and
                // columns without a stored width keep theirs.
                for (int c = 0; c < widths.size() && c < columns; ++c)
                    child->SetColumnWidth(c, widths[c]);
                break;
            }
            default: break;
            }
            if (!child->Windowed())
                continue;
            // The container gets its bounds before its children are walked, so the current bounds
            // that serve as the children's defaults are read after it was resized.
            if (BoundsApply(*child, splitter))
                RestoreBounds(*child, name);
            Restore(*child);
        }
    }

private:
    // Gives the layout bit to handle for this control, or 0 when its kind is not in fKinds or its
    // columns cannot be sized. Zero lands in the default branch of both walks, but the control's
    // bounds and children are still dealt with.
    int KindOf(const ILayoutControl &aControl) const
    {
        using K = ILayoutControl::TKind;
        const K kind = aControl.Kind();
        if (kind == K::ComboBox)
            return (fKinds & lkComboBox) ? lkComboBox : 0;
        if (kind == K::PageControl)
            return (fKinds & lkPageControl) ? lkPageControl : 0;
        if (kind == K::StringGrid)
            return (fKinds & lkStringGrid) && aControl.ColumnsSizable() ? lkStringGrid : 0;
        if (kind == K::ListView)
            return (fKinds & lkListView) && aControl.ColumnsSizable() ? lkListView : 0;
        return 0;
    }

    bool BoundsApply(const ILayoutControl &aControl, bool aParentHoldsSplitter) const
    {
        return (fKinds & lkAlignedBounds) && aControl.Aligned() && aParentHoldsSplitter;
    }

    void RestoreBounds(ILayoutControl &aControl, const QString &aName)
    {
        // A single snapshot serves as default and comparison for the four values, so a change
        // caused by an earlier setter does not affect the later tests.
        const TLayoutBounds b = aControl.Bounds();
        const bool zoneBottom = aName == QLatin1String(kZoneBottomPanel)
                                && fSection.compare(QLatin1String(kZoneSection), Qt::CaseInsensitive) == 0;
        int top = fIni.ReadInteger(fSection, aName + QLatin1String(".Top"), b.Top);
        // Top and height are tested separately. With a current top of 300 and height of 40 and
        // nothing stored, the panel goes to top 220 and height 120; a stored top of 250 is applied
        // as it is.
        if (zoneBottom && top == b.Top)
            top -= kZoneBottomShift;
        if (top != b.Top)
            aControl.SetTop(top);
        const int left = fIni.ReadInteger(fSection, aName + QLatin1String(".Left"), b.Left);
        if (left != b.Left)
            aControl.SetLeft(left);
        const int width = fIni.ReadInteger(fSection, aName + QLatin1String(".Width"), b.Width);
        if (width != b.Width)
            aControl.SetWidth(width);
        int height = fIni.ReadInteger(fSection, aName + QLatin1String(".Height"), b.Height);
        if (zoneBottom && height == b.Height)
            height += kZoneBottomShift;
        if (height != b.Height)
            aControl.SetHeight(height);
    }

    TFormsIniFile &fIni;
    QString fSection;
    int fKinds;
};

} // namespace

bool SaveFormLayout(const ILayoutWindow &aWindow, int aKinds, const QString &aFileName, QString &aError)
{
    TFormsIniFile ini;
    // Stopping here keeps a file that could not be read from being overwritten with this window's
    // section alone.
    if (!ini.Load(aFileName, aError))
        return false;
    const QString section = aWindow.ClassName();
    // Erasing first removes keys of controls that no longer exist. The next write finds no section
    // and starts a new one at the end of the file.
    ini.EraseSection(section);
    const ILayoutWindow::TState state = aWindow.State();
    ini.WriteInteger(section, QStringLiteral("State"), int(state));
    // The bounds of a minimised or maximised window are not its normal ones, so none are written
    // for those states.
    if (state == ILayoutWindow::wsNormal) {
        const TLayoutBounds b = aWindow.Bounds();
        ini.WriteInteger(section, QStringLiteral("Top"), b.Top);
        ini.WriteInteger(section, QStringLiteral("Left"), b.Left);
        ini.WriteInteger(section, QStringLiteral("Height"), b.Height);
        ini.WriteInteger(section, QStringLiteral("Width"), b.Width);
    }
    if (aKinds != 0) {
        TLayoutWalk walk(ini, section, aKinds);
        walk.Save(aWindow);
    }
    return ini.Save(aFileName, aError);
}

bool RestoreFormLayout(ILayoutWindow &aWindow, int aKinds, const QString &aFileName, QString &aError)
{
    TFormsIniFile ini;
    // The work goes on after a failed load, since every read then gives its default; the failure
    // is reported in the result at the end.
    const bool read = ini.Load(aFileName, aError); // an unreadable file reads as empty
    const QString section = aWindow.ClassName();
    // The default -1 matches no state, so a missing section leaves the window's state and bounds
    // alone.
    const int state = ini.ReadInteger(section, QStringLiteral("State"), -1);
    // A window saved as minimised comes back as normal, so it does not open hidden from the user.
    // The state is changed before the bounds, so that they apply to the normal window.
    if (state == ILayoutWindow::wsNormal || state == ILayoutWindow::wsMinimized) {
        if (aWindow.State() != ILayoutWindow::wsNormal)
            aWindow.SetState(ILayoutWindow::wsNormal);
        // A stored height marks that bounds were saved; a section saved while minimised has none,
        // and the window keeps its current ones.
        if (ini.ReadInteger(section, QStringLiteral("Height"), -1) != -1) {
            const TLayoutBounds b = aWindow.Bounds();
            const int height = ini.ReadInteger(section, QStringLiteral("Height"), b.Height);
            const int width = ini.ReadInteger(section, QStringLiteral("Width"), b.Width);
            const int top = ini.ReadInteger(section, QStringLiteral("Top"), b.Top);
            const int left = ini.ReadInteger(section, QStringLiteral("Left"), b.Left);
            if (height != b.Height)
                aWindow.SetHeight(height);
            if (width != b.Width)
                aWindow.SetWidth(width);
            if (top != b.Top)
                aWindow.SetTop(top);
            if (left != b.Left)
                aWindow.SetLeft(left);
        }
    } else if (state == ILayoutWindow::wsMaximized) {
        if (aWindow.State() != ILayoutWindow::wsMaximized)
            aWindow.SetState(ILayoutWindow::wsMaximized);
    }
    // Runs even when nothing was read, which is how the zone editor's bottom panel gets its shift
    // without a stored layout.
    if (aKinds != 0) {
        TLayoutWalk walk(ini, section, aKinds);
        walk.Restore(aWindow);
    }
    return read;
}
