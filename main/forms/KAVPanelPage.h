#pragma once
// The addressable panel page in the running main window: the panel rename from the inspector's name
// row (project entry, activity log, tree node), NAC 3/4 under the class rule when the panel is shown,
// and the annunciators' "Enabled" boxes. The rules are TKAVPanelPage's; this binds them to the form.
#include <memory>

class TFormEventNotification;
class TFormQELT;
class TKAVPanelPage;
class TPanelView;
class TReadWriteCommands;

// aReadWrite (may be null) learns that the open panel was renamed since it was opened; aEvents (may
// be null) is the event-notification window whose grid the Events tab's rule disables.
void InstallKAVPanelPage(TFormQELT &aWindow, TPanelView &aView, std::shared_ptr<TKAVPanelPage> aPage,
                         TReadWriteCommands *aReadWrite, TFormEventNotification *aEvents = nullptr);
