#pragma once
// The main window's share of showing a panel: what the panel opening and the tree selection ask of
// the window itself (the status bar's panel text, the please-wait box of an addressable open, the
// addressable facia page, the object inspector docked under the tree). The facia pages of the
// conventional models and their controls fill the remaining hooks of TPanelView where they are made.
class TFormObjectInspector;
class TFormQELT;
class TPanelView;

// Fills aView's window hooks over aWindow (and aInspector, when given: shown, hidden, help pane).
// Both must outlive aView's use of the hooks.
void BindPanelView(TFormQELT &aWindow, TPanelView &aView, TFormObjectInspector *aInspector = nullptr);
