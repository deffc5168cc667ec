#pragma once
// What a message box's label shows, as a reader reads it: its text without the word joiners that
// keep a path on one line (their no-break spaces plain blanks), and the lines it breaks into. For
// the tests of windows (header only: it needs Qt Widgets).
#include <QLabel>
#include <QString>
#include <QStringList>
#include <QTextLayout>

namespace qelttest {

// aShown without word joiners, its no-break spaces blanks.
inline QString Readable(QString aShown)
{
    return aShown.remove(QChar(0x2060)).replace(QChar(0x00A0), QLatin1Char(' '));
}

// The lines aLabel's text breaks into at the label's width, as the label breaks them (each of its
// paragraphs between words), each Readable.
inline QStringList LabelLines(const QLabel &aLabel)
{
    QStringList lines;
    for (const QString &paragraph : aLabel.text().split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, aLabel.font());
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(aLabel.contentsRect().width());
            lines << Readable(paragraph.mid(line.textStart(), line.textLength()));
        }
        layout.endLayout();
    }
    return lines;
}

} // namespace qelttest
