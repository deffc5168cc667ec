#pragma once
// A sheet of a facia page (a tab of a facia page control, or the communication page on one) whose
// controls scroll: in a client area too small for them, the sheet shows scroll bars and every control
// can be brought into view, while the page's tab strip stays where it is.
//
// FaciaSheetContent gives aSheet (which has no layout yet) a scroll area filling it and returns the
// widget inside it, on which the sheet's controls are built: at fixed places, or by a layout of its
// own. The content is never smaller than its layout's least size, or than the rectangle its shown
// controls cover with a margin of kSheetMargin; larger, it fills the sheet. It paints no background
// of its own (the tab's shows through). The sheet keeps its name and Tag: the tab is found as before.
#include <QWidget>

inline constexpr int kSheetMargin = 4;

QWidget *FaciaSheetContent(QWidget &aSheet);
