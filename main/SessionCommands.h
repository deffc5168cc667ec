#pragma once
// TSessionCommands: the addressable session's side of the running main window. Made after the
// window model's Start() (it needs the session objects), it makes the connection control and the
// read and write commands over the model's session and open panels, the idle clock, and binds
// the menu items and buttons that start panel communication:
//   "KAVConnect", "KAVDisconnect", "btnConnect"        connect or disconnect (the toggle)
//   "KAVReadFromPanel", "btnReadFromPanel"             read the configuration from the panel
//   "KAVWriteToPanel", "btnWriteToPanel"               write it to the panel
//   "mnuValidateProject"                               validate the open panel
// The connection control's states go into the model's menu states (captions, enabled, the firmware
// separator), so the main window renders them with every other item; a second listener (the
// Communication page) hears each change through OnControlsChanged.
//
// The window's own parts (the inspector, the tool windows, the status window) come in through
// Hooks(); an empty hook does nothing. Everything runs on the user-interface thread.
#include "main/ReadWriteCommands.h"

#include <QString>

#include <functional>
#include <memory>

class TConnectionControl;
class TDefaultDevices;
class TDisplayMsg;
class TInputIdleClock;
class TKAVFiles;
class TMainWindowModel;
class TPanelView;
class TPropBase;
class TPropProject;
class TRegIniObj;
class TUserPrompt;

struct TSessionWindowHooks
{
    // The inspector's pending edit taken before the page changes; its rows re-read.
    std::function<void()> ValidateInspector;
    std::function<void()> RefreshInspector;
    // The communication-status window hidden.
    std::function<void()> HideCommStatus;
    // The inspector, the event-notification window and the status window: shown or hidden.
    TToolWindowHooks Tools;
    // The diagnostics window while it is open: its controls enabled, its Connect caption, its status.
    std::function<void(bool)> DiagnosticsEnable;
    std::function<void(const QString &)> DiagnosticsConnectCaption;
    std::function<void(const QString &)> ShowDiagnosticsCommStatus;
    // The addressable facia's status LEDs put out (a new connection).
    std::function<void()> ResetKAVFacia;
    // The communication items enabled or disabled together (EnableDisableItems).
    std::function<void(bool)> ItemsEnabled;
};

struct TSessionCommandsEnv
{
    TKAVFiles &Files;
    TRegIniObj &Settings;  // "Firmware"
    TPropProject &Project; // the panel's "Read" status
    TUserPrompt &Prompt;
    TPanelView *View = nullptr; // the inspector and tree hooks of the panel opening; none: not reached
    TDefaultDevices *Devices = nullptr;
    TDisplayMsg *DisplayMsg = nullptr;
};

class TSessionCommands
{
public:
    // Throws EQeltError when the model has no session.
    TSessionCommands(TMainWindowModel &aWindow, TSessionCommandsEnv aEnv);
    ~TSessionCommands();
    TSessionCommands(const TSessionCommands &) = delete;
    TSessionCommands &operator=(const TSessionCommands &) = delete;

    TConnectionControl &Control() { return *fControl; }
    TReadWriteCommands &Commands() { return *fCommands; }
    TInputIdleClock &IdleClock() { return *fIdle; }
    TSessionWindowHooks &Hooks() { return fHooks; }

    // Every change of the controls, after the menu states took it.
    std::function<void()> OnControlsChanged;
    // Why the open panel's values take no edit now (the inspector's EditRefusal): its configuration
    // is being read or written, from the operation's preparation until its end, and a node of it is
    // shown. Empty: they take edits.
    QString EditRefusal() const;
    // The line the inspector's place says while an operation has put the inspector away: the open
    // panel is communicating (empty without an open panel).
    QString WithheldLine() const;

private:
    void ControlsChanged();
    void MarkPanelRead();

    TMainWindowModel &fWindow;
    TSessionCommandsEnv fEnv;
    TSessionWindowHooks fHooks;
    std::unique_ptr<TInputIdleClock> fIdle;
    std::unique_ptr<TConnectionControl> fControl;
    std::unique_ptr<TReadWriteCommands> fCommands;
};

// The item names bound above.
const QStringList &SessionCommandItems();
