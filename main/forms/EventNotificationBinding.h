#pragma once
// The main window's event-notification window: one grid docked into the client area, at its
// bottom-left corner, showing the notification rows of the system events picked on the facia's
// "Events" page (several events gather their rows while the inspector shows several). It hides when
// the facia changes page and when a project closes. Made and freed with the panel view.
class IHelpViewer;
class TFormEventNotification;
class TFormQELT;
class TPanelView;
class TUserPrompt;

// Makes the window (a child of the client area, hidden) and fills the view's two hooks. The hooks
// do nothing once the window is gone; the caller frees the window before the view.
TFormEventNotification *BindEventNotificationWindow(TFormQELT &aWindow, TPanelView &aView, IHelpViewer &aHelp,
                                                    TUserPrompt &aPrompt);
