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

// aText with every path wider than aWidth elided, and every path kept on one line; the paths elided
// go to aElided.
QString Elided(const QString &aText, const QFontMetrics &aMetrics, int aWidth, QStringList &aElided)
{
    QString shown;
    qsizetype done = 0;
    QRegularExpressionMatchIterator it = PathPattern().globalMatch(aText);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const int group = match.hasCaptured(1) ? 1 : 2;
        const QString path = match.captured(group);
        shown += aText.mid(done, match.capturedStart(group) - done);
        if (aMetrics.horizontalAdvance(path) > aWidth) {
            shown += Unbreakable(aMetrics.elidedText(path, Qt::ElideMiddle, aWidth));
            aElided << path;
        } else {
            shown += Unbreakable(path);
        }
        done = match.capturedEnd(group);
    }
    return shown + aText.mid(done);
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
