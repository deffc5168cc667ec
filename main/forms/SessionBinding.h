#pragma once
// The main window's share of the addressable session: the Communication page in the facia's
// "Communication" tab, the please-wait boxes over the window, the one communication-status window,
// the idle clock on the application, the tool windows the read and write hide and restore, and the
// status bar's communication text.
class TFormObjectInspector;
class TFormQELT;
class TSessionCommands;

// Fills aCommands' window hooks over aWindow (and aInspector, when given). Both must outlive
// aCommands' use of them; FreeSessionWindows undoes what this made before aCommands goes.
void BindSessionCommands(TFormQELT &aWindow, TSessionCommands &aCommands, TFormObjectInspector *aInspector);
void FreeSessionWindows(TFormQELT &aWindow, TSessionCommands &aCommands);
