#pragma once
// The text of a message box that names files: a long path in it is shortened in the middle
// ("/home/tech/…/NRV/Halvorn.conf"), keeping its start and its file name, so that the box keeps its
// usual width, and no path is broken across lines (the lines break between words, a path moves to
// the next line whole), nor the short reason that closes a path's line (`"…": Is a directory` breaks,
// if at all, before "Is", never after it). The whole paths are the label's tool tip (shown on hover), and the text as
// given stays the box's whole text (WholeMessageBoxText).
//
// A path is an absolute one in double quotes ("/…"), blanks included, or a word of the text that
// begins with "/" and holds another "/". A text with markup is shown as it is.
#include <QString>

class QFontMetrics;
class QMessageBox;

// The widest a path is shown, in pixels of the box's font (less on a screen narrower than 920 pixels,
// where a box's text has less room).
inline constexpr int kMessageBoxPathWidth = 380;

// aText with every path wider than aWidth (in aMetrics) elided in the middle, and every path made one
// piece a line does not break (word joiners between its characters, no-break spaces for its blanks);
// the words that close a path's line, when they fit in aWidth, one piece too (no-break spaces).
QString ElidePathsInText(const QString &aText, const QFontMetrics &aMetrics, int aWidth = kMessageBoxPathWidth);

// Sets aBox's text from aText, its long paths elided; the label's tool tip holds each elided path
// whole, one a line.
void SetMessageBoxText(QMessageBox &aBox, const QString &aText);

// The text aBox was given whole (before any path was elided).
QString WholeMessageBoxText(const QMessageBox &aBox);
