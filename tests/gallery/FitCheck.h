#pragma once
// The fit check of the gallery (qelt_gallery --fit): a shown window is walked for texts that do not fit
// where they are shown. Every visible label, button, check box, radio button, tab, header section, combo
// box item and item-view cell is measured with its font against the room its widget gives the text
// (the contents rectangle as its style lays it out); a text the widget shows elided ("…") counts as cut.
// A top-level window larger than the smallest screen the program is made for is crowded too.
#include <QSize>
#include <QStringList>

class QWidget;

// The screen every window must fit on.
inline constexpr QSize kSmallestScreen{1280, 1024};

// One line per text that does not fit in aWindow and in the other top-level windows shown with it
// ("lblName: 'text' needs 130 px, has 96"); empty when everything fits.
QStringList FitProblems(QWidget &aWindow);
