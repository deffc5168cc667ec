#include "foundation/forms/MessageBoxText.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QTextDocument>
#include <QStringList>
#include <QVariant>

#include <algorithm>

namespace {

constexpr char kWholeTextProperty[] = "qeltWholeText";

// A quoted absolute path (group 1: the path), or a word that begins with "/" and holds another "/"
// (group 2).
const QRegularExpression &PathPattern()
{
    static const QRegularExpression pattern(QStringLiteral(R"re("(/[^"]+)"|(?<![^\s(])(/[^\s"]*/[^\s"]*))re"));
    return pattern;
}

// aPath as one piece a line cannot break: a word joiner between each two of its characters (a line
// may break after a "/", a "-" or the ellipsis), a blank a no-break space.
QString Unbreakable(const QString &aPath)
{
    constexpr QChar kWordJoiner(0x2060);
    constexpr QChar kNoBreakSpace(0x00A0);
    QString whole;
    whole.reserve(aPath.size() * 2);
    for (const QChar c : aPath) {
        if (!whole.isEmpty() && !c.isLowSurrogate())
            whole += kWordJoiner;
        whole += c == QLatin1Char(' ') ? kNoBreakSpace : c;
    }
    return whole;
}

// aAfter, the text that follows a path up to the next path (or the end), with the words that close
// the path's line (its reason: "Is a directory") made one piece when they fit in aWidth, so that they
// move to the next line whole rather than break after the path ("Is a" / "directory"). The path's
// own closing marks ('": ') stay a place where the line may break.
QString ReasonKeptWhole(const QString &aAfter, bool aPathFollows, const QFontMetrics &aMetrics, int aWidth)
{
    constexpr QChar kNoBreakSpace(0x00A0);
    const qsizetype lineEnd = aAfter.indexOf(QLatin1Char('\n'));
    if (lineEnd < 0 && aPathFollows)
        return aAfter; // another path on the same line
    const qsizetype end = lineEnd < 0 ? aAfter.size() : lineEnd;
    const qsizetype start = aAfter.indexOf(QLatin1Char(' '));
    if (start < 0 || start >= end)
        return aAfter;
    const QString words = aAfter.mid(start + 1, end - start - 1);
    if (words.trimmed().isEmpty() || aMetrics.horizontalAdvance(words) > aWidth)
        return aAfter;
    return aAfter.left(start + 1) + QString(words).replace(QLatin1Char(' '), kNoBreakSpace) + aAfter.mid(end);
}

// aText with every path wider than aWidth elided, every path kept on one line, and the reason that
// closes its line kept whole (ReasonKeptWhole); the paths elided go to aElided.
QString Elided(const QString &aText, const QFontMetrics &aMetrics, int aWidth, QStringList &aElided)
{
    QString shown;
    qsizetype done = 0;
    bool afterPath = false;
    QRegularExpressionMatchIterator it = PathPattern().globalMatch(aText);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const int group = match.hasCaptured(1) ? 1 : 2;
        const QString path = match.captured(group);
        const QString before = aText.mid(done, match.capturedStart(group) - done);
        shown += afterPath ? ReasonKeptWhole(before, true, aMetrics, aWidth) : before;
        afterPath = true;
        if (aMetrics.horizontalAdvance(path) > aWidth) {
            shown += Unbreakable(aMetrics.elidedText(path, Qt::ElideMiddle, aWidth));
            aElided << path;
        } else {
            shown += Unbreakable(path);
        }
        done = match.capturedEnd(group);
    }
    const QString rest = aText.mid(done);
    return shown + (afterPath ? ReasonKeptWhole(rest, false, aMetrics, aWidth) : rest);
}

// The width a path may take in aBox: a message box keeps its text within half the screen (at most
// 500 pixels), its icon and margins beside it.
int PathRoom(const QMessageBox &aBox)
{
    constexpr int kIconAndMargins = 80;
    constexpr int kNarrowest = 120;
    const QScreen *screen = aBox.screen();
    const int half = screen ? screen->availableGeometry().width() / 2 : kMessageBoxPathWidth;
    return std::clamp(std::min(half, 500) - kIconAndMargins, kNarrowest, kMessageBoxPathWidth);
}

} // namespace

QString ElidePathsInText(const QString &aText, const QFontMetrics &aMetrics, int aWidth)
{
    QStringList elided;
    return Elided(aText, aMetrics, aWidth, elided);
}

void SetMessageBoxText(QMessageBox &aBox, const QString &aText)
{
    aBox.setProperty(kWholeTextProperty, aText);
    if (Qt::mightBeRichText(aText)) { // markup is shown as it is: no path of it is touched
        aBox.setText(aText);
        return;
    }
    QStringList elided;
    aBox.setText(Elided(aText, QFontMetrics(aBox.font()), PathRoom(aBox), elided));
    if (elided.isEmpty())
        return;
    if (auto *label = aBox.findChild<QLabel *>(QStringLiteral("qt_msgbox_label")))
        label->setToolTip(elided.join(QLatin1Char('\n')));
}

QString WholeMessageBoxText(const QMessageBox &aBox)
{
    const QVariant whole = aBox.property(kWholeTextProperty);
    return whole.isValid() ? whole.toString() : aBox.text();
}
