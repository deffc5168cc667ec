#pragma once
// The fit check of the gallery (qelt_gallery --fit): a shown window is walked for texts that do not fit
// where they are shown. Every visible label, button, check box, radio button, tab, header section, combo
// box item, item-view cell, line edit and spin box text (a password's mask too) is measured with its font
// against the room its widget shows: the contents rectangle as its style lays it out, clipped by every
// ancestor, and for a section or cell the part of it within the list's viewport, so a column cut by the
// edge of a list that scrolls sideways counts as cut. A text the widget shows elided ("…") counts as cut.
// A column the list's edge leaves a sliver of, too narrow for one character, is out of sight, not cut.
// A list shows at least three whole rows (all of them when it holds fewer); a text box breaks its lines
// between words, never inside one; the texts of a picture (a chart's labels) are neither shortened
// nor lie over one another; two widgets one layout places never lie over each other (a widget given less
// room than its least size keeps that size and covers its neighbour).
// A top-level window larger than the smallest screen the program is made for is crowded too.
#include <QSize>
#include <QStringList>

class QWidget;

// The screen every window must fit on.
inline constexpr QSize kSmallestScreen{1280, 1024};

// One line per text that does not fit in aWindow and in the other top-level windows shown with it
// ("lblName: 'text' needs 130 px, has 96"); empty when everything fits.
QStringList FitProblems(QWidget &aWindow);
