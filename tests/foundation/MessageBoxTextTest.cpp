#include "foundation/forms/MessageBoxText.h"
#include "support/BoxLines.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>

#include <algorithm>
#include <gtest/gtest.h>

namespace {

const QString kEllipsis(QChar(0x2026));
using qelttest::Readable;

// A path of about 300 characters with blanks in its names, ending in aName.
QString LongPath(const QString &aName)
{
    QString path;
    for (int level = 0; level < 6; ++level)
        path += QStringLiteral("/Site archive %1 of the north campus buildings").arg(level);
    return path + QLatin1Char('/') + aName;
}

// What is shortened and what is not: a path in quotes (blanks and all) or a word that is one, when
// it is wider than the width given; its start and its end are kept. Short paths, words with a slash
// that are no path ("and/or", an address) and relative paths stay as they are.
TEST(MessageBoxText, LongPathsAreShortenedInTheMiddleAndNothingElse)
{
    QMessageBox box;
    const QFontMetrics metrics(box.font());
    const QString longFile = LongPath(QStringLiteral("Halvorn.conf"));
    QString wordFile = longFile;
    wordFile.replace(QLatin1Char(' '), QLatin1Char('_'));
    const struct
    {
        const char *What;
        QString Text;
        QStringList Shortened;
    } cases[] = {
        {"a short quoted path",
         QStringLiteral("Cannot write \"/home/tech/.config/NRV/Halvorn.conf\": Permission denied"),
         {}},
        {"no path", QStringLiteral("Dial and/or wait, see https://example.org/a/b/c/d and a/b/c/d/e/f"), {}},
        {"a long quoted path", QStringLiteral("Cannot write \"%1\": Permission denied").arg(longFile), {longFile}},
        {"a long path as a word", QStringLiteral("Cannot create the folder %1.").arg(wordFile), {wordFile + "."}},
        {"two",
         QStringLiteral("The file \"%1\" is kept as \"%2\".").arg(longFile, longFile + ".damaged"),
         {longFile, longFile + ".damaged"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        const QString shown = ElidePathsInText(c.Text, metrics);
        if (c.Shortened.isEmpty()) {
            EXPECT_EQ(Readable(shown), c.Text);
            continue;
        }
        EXPECT_EQ(shown.count(kEllipsis), c.Shortened.size()) << shown.toStdString();
        for (const QString &path : c.Shortened) {
            EXPECT_FALSE(shown.contains(path));
            EXPECT_TRUE(Readable(shown).contains(path.left(20)) && Readable(shown).contains(path.right(12)))
                << shown.toStdString();
            const QString elided = metrics.elidedText(path, Qt::ElideMiddle, kMessageBoxPathWidth);
            EXPECT_TRUE(Readable(shown).contains(elided)) << shown.toStdString();
            EXPECT_LE(metrics.horizontalAdvance(elided), kMessageBoxPathWidth);
        }
        EXPECT_TRUE(Readable(shown).endsWith(c.Text.right(2))) << shown.toStdString();
    }
}

// In a box: the label shows the shortened text, each path whole on one of its lines, the whole paths
// on hover; the box keeps its usual width; the text given is the box's whole text.
TEST(MessageBoxText, TheBoxShowsThePathShortenedAndWholeOnHover)
{
    const QString file = LongPath(QStringLiteral("Halvorn.conf"));
    const QString text =
        QStringLiteral("The settings file \"%1\" is damaged and cannot be read. It has been kept as "
                       "\"%2\"; the program starts with the default settings.")
            .arg(file, file + ".damaged");
    QMessageBox box(QMessageBox::Warning, QStringLiteral("QELT"), QString(), QMessageBox::Ok);
    SetMessageBoxText(box, text);
    box.show();
    EXPECT_EQ(WholeMessageBoxText(box), text);
    const auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(label, nullptr);
    const QString shown = Readable(label->text());
    EXPECT_EQ(shown.count(kEllipsis), 2) << shown.toStdString();
    EXPECT_FALSE(shown.contains(file)) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("the program starts with the default settings."));
    // Each shortened path lies whole on one line of the label (a line used to break after a "/").
    const QStringList lines = qelttest::LabelLines(*label);
    for (const QString &part : shown.split(QLatin1Char('"'))) {
        if (part.startsWith(QLatin1Char('/'))) {
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                    [&](const QString &aLine) { return aLine.contains(part); }))
                << part.toStdString() << " in " << lines.join(" | ").toStdString();
        }
    }
    EXPECT_EQ(label->toolTip(), file + "\n" + file + ".damaged");
    EXPECT_LE(box.width(), 640);

    QMessageBox plain(QMessageBox::Information, QStringLiteral("QELT"), QString(), QMessageBox::Ok);
    SetMessageBoxText(plain, QStringLiteral("Panel name must be unique"));
    plain.show();
    EXPECT_EQ(plain.text(), "Panel name must be unique");
    EXPECT_EQ(WholeMessageBoxText(plain), "Panel name must be unique");
    EXPECT_TRUE(plain.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))->toolTip().isEmpty());
}

// The system's reason that closes a path's line moves to the next line whole, or stays whole on the
// path's line: a box of a file that could not be saved read "…/P1.XML": Is a" on one line and
// "directory" on the next. The path is made as long as leaves room on its line for the reason's first
// word and not for the whole reason.
TEST(MessageBoxText, TheReasonAfterAPathIsNotBrokenAcrossLines)
{
    const auto text = [](const QString &aFile, const QString &aReason) {
        return QStringLiteral(
                   "These changes could not be saved before the program ends:\nCannot write \"%1\": %2\n\nSave "
                   "tries again, Discard leaves them unsaved, Cancel goes back to them.")
            .arg(aFile, aReason);
    };
    for (const QString &reason : {QStringLiteral("Is a directory"), QStringLiteral("No space left on device"),
                                  QStringLiteral("this session's role may not change a project's files")}) {
        SCOPED_TRACE(reason.toStdString());
        QMessageBox box(QMessageBox::Warning, QStringLiteral("QELT"), QString(), QMessageBox::Ok);
        SetMessageBoxText(box, text(LongPath(QStringLiteral("PANEL1.XML")), reason));
        box.show();
        auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        const int width = label->contentsRect().width();
        const QFontMetrics metrics(label->font());
        const QString firstWord = reason.section(QLatin1Char(' '), 0, 0);
        // The longest path the box shows whole with room after it for the first word.
        const auto fits = [&](const QString &aFile) {
            SetMessageBoxText(box, text(aFile, reason));
            return !label->text().contains(kEllipsis)
                   && metrics.horizontalAdvance(QStringLiteral("\"%1\": %2").arg(aFile, firstWord)) < width;
        };
        const auto path = [](int aLength) {
            return QLatin1Char('/') + QString(aLength, QLatin1Char('x')) + "/P1.XML";
        };
        int length = 1;
        while (fits(path(length + 1)))
            ++length;
        const QString file = path(length);
        ASSERT_TRUE(fits(file));
        ASSERT_GT(metrics.horizontalAdvance(QStringLiteral("\"%1\": %2").arg(file, reason)), width)
            << "the whole reason would fit after the path";
        const QStringList lines = qelttest::LabelLines(*label);
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString &aLine) {
            return aLine.contains(reason);
        })) << lines.join(" | ").toStdString();
        EXPECT_EQ(WholeMessageBoxText(box), text(file, reason));
        EXPECT_TRUE(Readable(label->text())
                        .endsWith(QStringLiteral("\": %1\n\nSave tries again, Discard leaves them "
                                                 "unsaved, Cancel goes back to them.")
                                      .arg(reason)));
        EXPECT_LE(box.width(), 640);
    }
}

} // namespace
