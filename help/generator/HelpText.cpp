/*
 * Turns a folder of plain-text help sources into groups and window pages, and later turns their
 * text into HTML. ReadHelpTexts collects and sorts the files and gives each to ReadFile, which
 * splits header from body and appends to the shared THelpTexts; problems become lines in Errors,
 * so one bad file does not stop the rest. HelpMarkup works separately on a text the caller passes
 * in: it builds the blocks line by line and leaves links, bold and escaping to Inline, which asks
 * the caller's resolver for each link target.
 */
#include "help/generator/HelpText.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>

// The search runs twice: first for "Name=Value", then for the bare name. A wildcard entry for the
// value therefore beats an exact entry for the name: with entries "Event" and
// "Event=Loop_*_Fault", Find("Event", "Loop_3_Fault") returns the second. The pointer leads into
// Entries and is valid only while that list is unchanged.
const THelpEntry *THelpGroupText::Find(const QString &aName, const QString &aValue) const
{
    // A name with "*" stands for any text there ("Event=Loop_*_Fault"); an exact name wins.
    const auto find = [this](const QString &aKey) -> const THelpEntry * {
        // The exact pass covers all entries before a wildcard is tried, so the order in the file
        // cannot let a pattern hide an exact name. Among equal names the first entry wins.
        for (const THelpEntry &entry : Entries)
            for (const QString &name : entry.Names)
                if (name.compare(aKey, Qt::CaseInsensitive) == 0)
                    return &entry;
        // wildcardToRegularExpression anchors the pattern, so it must match the whole key, not a
        // part of it. Names without "*" are skipped and never compiled as patterns.
        for (const THelpEntry &entry : Entries)
            for (const QString &name : entry.Names)
                if (name.contains(QLatin1Char('*'))
                    && QRegularExpression(QRegularExpression::wildcardToRegularExpression(name),
                                          QRegularExpression::CaseInsensitiveOption)
                           .match(aKey)
                           .hasMatch())
                    return &entry;
        return nullptr;
    };
    if (!aValue.isEmpty())
        if (const THelpEntry *entry = find(aName + QLatin1Char('=') + aValue))
            return entry;
    return find(aName);
}

namespace {

// A comment line: "#" at its start, but not "##" (a heading).
bool IsComment(const QString &aLine)
{
    return aLine.startsWith(QLatin1Char('#')) && !aLine.startsWith(QLatin1String("##"));
}

// "key: value" of a header line; false when the line is none.
bool HeaderLine(const QString &aLine, QString &aKey, QString &aValue)
{
    // The key must start the line, in lower-case letters with the colon directly after it: "Title:
    // x" and " title: x" are no header lines. The value may be empty.
    static const QRegularExpression header(QStringLiteral("^([a-z]+):\\s*(.*)$"));
    const QRegularExpressionMatch m = header.match(aLine);
    if (!m.hasMatch())
        return false;
    aKey = m.captured(1);
    aValue = m.captured(2).trimmed();
    return true;
}

QStringList Words(const QString &aText)
{
    return aText.split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
}

// Adds at most one group or one page to aTexts. An unreadable file or a bad header line ends the
// reading of this file with an error and adds nothing.
void ReadFile(const QString &aPath, const QString &aName, THelpTexts &aTexts)
{
    QFile file(aPath);
    if (!file.open(QIODevice::ReadOnly)) {
        aTexts.Errors << aName + QStringLiteral(": cannot be read");
        return;
    }
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (QString &line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);

    // The header, up to the first blank line.
    QMap<QString, QString> header;
    qsizetype i = 0;
    for (; i < lines.size(); ++i) {
        const QString line = lines[i];
        if (IsComment(line))
            continue;
        // i stays on the blank line, and the body loop's ++i steps over it. Without a blank line i
        // reaches the end and the body is empty; a blank line at the top leaves the header empty,
        // which is reported further down.
        if (line.trimmed().isEmpty())
            break;
        QString key, value;
        if (!HeaderLine(line, key, value)) {
            aTexts.Errors << QStringLiteral("%1:%2: a header line is \"key: value\"").arg(aName).arg(i + 1);
            return;
        }
        // A key given twice keeps its last value.
        header[key] = value;
    }
    // The body: text, then the entries.
    QString intro;
    QStringList introSee;
    QList<THelpEntry> entries;
    // text and see point to where the next body line goes: the intro at first, then the newest
    // entry.
    QString *text = &intro;
    QStringList *see = &introSee;
    for (++i; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (IsComment(line))
            continue;
        if (line.startsWith(QLatin1String("== "))) {
            // append may move the list's elements, so both pointers are taken anew right after it.
            // "== A, B" gives one entry with the names A and B.
            entries.append({Words(line.mid(3)), QString(), QStringList()});
            text = &entries.last().Text;
            see = &entries.last().See;
            continue;
        }
        if (line.startsWith(QLatin1String("see:"))) {
            *see += Words(line.mid(4));
            continue;
        }
        *text += line + QLatin1Char('\n');
    }

    // The "group" key alone decides the kind of file; a topic or context beside it is not looked
    // at.
    if (header.contains(QStringLiteral("group"))) {
        THelpGroupText group;
        group.File = aName;
        group.Keys = Words(header.value(QStringLiteral("group")));
        // "-": the objects without a help folder or prefix, whose pages lie at the top.
        for (QString &key : group.Keys)
            if (key == QLatin1String("-"))
                key.clear();
        group.Title = header.value(QStringLiteral("title"));
        group.Bases = Words(header.value(QStringLiteral("base")));
        group.Intro = intro.trimmed();
        group.Entries = entries;
        // A group without a title is reported but still added, unlike a faulty page, which is left
        // out.
        if (group.Title.isEmpty())
            aTexts.Errors << aName + QStringLiteral(": no title");
        aTexts.Groups << group;
        return;
    }
    THelpPageText page;
    page.File = aName;
    page.Topic = header.value(QStringLiteral("topic"));
    page.Topic.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // toInt gives 0 for a missing or non-numeric value, so 0 means "no context" in the check
    // below.
    page.Context = header.value(QStringLiteral("context")).toInt();
    page.Full = header.value(QStringLiteral("full"));
    page.Title = header.value(QStringLiteral("title"));
    page.Text = intro.trimmed();
    page.See = introSee;
    // The checks form one chain: a page gets at most one error, the first that applies, and is
    // added only when none does.
    if (page.Topic.isEmpty() && page.Context == 0 && page.Full.isEmpty())
        aTexts.Errors << aName + QStringLiteral(": names no group, topic, context or page");
    else if (page.Title.isEmpty())
        aTexts.Errors << aName + QStringLiteral(": no title");
    else if (!entries.isEmpty())
        aTexts.Errors << aName + QStringLiteral(": a window page has no entries");
    else
        aTexts.Pages << page;
}

// Makes the HTML of one block's text. Everything that comes from the text or the resolver is
// escaped here, so callers must pass raw text and must not escape the result again.
QString Inline(const QString &aText, const QString &aFromPath, const THelpResolver &aResolve,
               QStringList &aUnknown)
{
    // Capture 1 is the link target, 2 its optional text, 3 the bold text. Matches do not nest: a
    // link written inside bold is shown with its brackets, as bold text.
    static const QRegularExpression token(
        QStringLiteral("\\[\\[([^\\]|]+)(?:\\|([^\\]]+))?\\]\\]|\\*\\*(.+?)\\*\\*"));
    QString html;
    qsizetype at = 0;
    for (QRegularExpressionMatchIterator it = token.globalMatch(aText); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        html += aText.mid(at, m.capturedStart() - at).toHtmlEscaped();
        at = m.capturedEnd();
        if (m.capturedLength(3) > 0) {
            html += QStringLiteral("<b>") + m.captured(3).toHtmlEscaped() + QStringLiteral("</b>");
            continue;
        }
        const QString target = m.captured(1).trimmed();
        const THelpLink link = aResolve(target);
        const QString shown = m.capturedLength(2) > 0 ? m.captured(2).trimmed() : link.Title;
        // An empty Path marks an unknown target. It is added to aUnknown at each occurrence, and
        // the reader sees the given text, else the resolver's title, else the target itself.
        if (link.Path.isEmpty()) {
            aUnknown << target;
            html += (shown.isEmpty() ? target : shown).toHtmlEscaped();
        } else {
            // The two-argument arg() fills both places in one pass, so a "%2" inside the path is
            // not taken for a placeholder.
            html += QStringLiteral("<a href=\"%1\">%2</a>")
                        .arg(HelpRelativeHref(aFromPath, link.Path).toHtmlEscaped(), shown.toHtmlEscaped());
        }
    }
    return html + aText.mid(at).toHtmlEscaped();
}

} // namespace

THelpTexts ReadHelpTexts(const QString &aFolder)
{
    THelpTexts texts;
    QStringList files;
    QDirIterator it(aFolder, {QStringLiteral("*.txt")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    // QDirIterator promises no order; sorting keeps groups, pages and errors in the same order
    // from run to run.
    files.sort();
    for (const QString &path : files)
        ReadFile(path, QDir(aFolder).relativeFilePath(path), texts);
    return texts;
}

QString HelpRelativeHref(const QString &aFromPath, const QString &aToPath)
{
    // The added "/" makes both paths absolute, so the current directory plays no part. From
    // "KAV/A.htm" to "KRO/B.htm" gives "../KRO/B.htm"; from "index.htm" it gives "KRO/B.htm".
    return QDir(QFileInfo(QStringLiteral("/") + aFromPath).path()).relativeFilePath(QStringLiteral("/") + aToPath);
}

// Goes through the lines with two pieces of state, the collected paragraph and the open list. At
// most one is pending at a time: a list item flushes the paragraph, and a plain line closes the
// list.
QString HelpMarkup(const QString &aText, const QString &aFromPath, const THelpResolver &aResolve,
                   QStringList &aUnknown)
{
    // Needs white space after the dot, so "1.5 V" stays ordinary text. The number itself is
    // dropped and the browser counts from 1.
    static const QRegularExpression numbered(QStringLiteral("^\\d+\\.\\s+"));
    QString html;
    QString list; // "ul" or "ol" while a list is open
    QString paragraph;
    const auto flushParagraph = [&] {
        if (!paragraph.trimmed().isEmpty())
            html += QStringLiteral("<p>") + Inline(paragraph.trimmed(), aFromPath, aResolve, aUnknown)
                    + QStringLiteral("</p>\n");
        paragraph.clear();
    };
    const auto closeList = [&] {
        if (!list.isEmpty())
            html += QStringLiteral("</%1>\n").arg(list);
        list.clear();
    };
    for (const QString &raw : aText.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        // A blank line also ends a list, so numbered items separated by blank lines become
        // separate lists, each starting at 1.
        if (line.isEmpty()) {
            flushParagraph();
            closeList();
            continue;
        }
        if (line.startsWith(QLatin1String("## "))) {
            flushParagraph();
            closeList();
            html += QStringLiteral("<h2>") + Inline(line.mid(3), aFromPath, aResolve, aUnknown)
                    + QStringLiteral("</h2>\n");
            continue;
        }
        const bool bullet = line.startsWith(QLatin1String("- "));
        const QRegularExpressionMatch number = numbered.match(line);
        if (bullet || number.hasMatch()) {
            flushParagraph();
            const QString kind = bullet ? QStringLiteral("ul") : QStringLiteral("ol");
            if (list != kind) {
                closeList();
                list = kind;
                html += QStringLiteral("<%1>\n").arg(list);
            }
            const QString item = bullet ? line.mid(2) : line.mid(number.capturedLength());
            html +=
                QStringLiteral("<li>") + Inline(item, aFromPath, aResolve, aUnknown) + QStringLiteral("</li>\n");
            continue;
        }
        // The indent is tested on raw, since line is already trimmed. The item tests come first,
        // so an indented "- " starts a new item of the same list, not a nested one.
        if (!list.isEmpty() && raw.startsWith(QLatin1String("  "))) {
            // A list item continued on the next line.
            html.chop(6); // "</li>\n"
            html += QLatin1Char(' ') + Inline(line, aFromPath, aResolve, aUnknown) + QStringLiteral("</li>\n");
            continue;
        }
        closeList();
        paragraph += line + QLatin1Char(' ');
    }
    // The text may end without a blank line, so the last paragraph or list is finished here.
    flushParagraph();
    closeList();
    return html;
}
