#pragma once
// The project commands' hooks in the running main window: before the project manager a connected
// session is ended and the status window hidden; an opened project shows in the inspector at the
// client area's origin (read-only for Operators and Visitors) with the project rename as its
// name-exit event; Close hides the tool windows; the open panel is opened again from its file after
// Save As and Create From Template (the new file is the one it must edit from then on); a panel made
// from a template gets its data migration; a new panel's name must not have a panel file yet.
#include "foundation/PropertyType.h"

class TDisplayMsg;
class TKAVFiles;
class TKAVTemplateCache;
class TObjectInspectorModel;
class TPanelView;
class TProjectMenu;
class TPropProject;
class TSessionCommands;
class TUserPrompt;

struct TProjectMenuBindingEnv
{
    TPanelView &View;
    TPropProject &Project;
    TKAVFiles &Files;
    TKAVTemplateCache &Templates;
    TUserPrompt &Prompt;
    TChannel Channel = ZMB;
    TSessionCommands *Session = nullptr;        // none: the conventional editions
    TObjectInspectorModel *Inspector = nullptr; // none: nothing shown
    TDisplayMsg *Notice = nullptr;              // the smoke-verification notice of a migration; none: not raised
};

// aMenu's hooks filled, and the panel view's rename of the project (OnProjectNameExit) bound to
// aMenu; the parts in aEnv must outlive aMenu's use of them.
void BindProjectMenu(TProjectMenu &aMenu, const TProjectMenuBindingEnv &aEnv);
// The hooks emptied again (before the parts they reach go), the view's rename too (aView: the view
// aMenu was bound with; none: left as it is).
void UnbindProjectMenu(TProjectMenu &aMenu, TPanelView *aView = nullptr);
