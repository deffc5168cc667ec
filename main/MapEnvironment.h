#pragma once
// What the loop mapping windows reach in the running main window: the configured panel and its
// actual-map companion, the session's mapping read, the communication-status log, the device
// catalogue's defaults for an accepted device, and the smoke-verification notice.
#include "diagnostics/MappingPresenter.h"

#include <optional>

class TDefaultDevices;
class TDisplayMsg;
class TMainWindowModel;

// None without an open addressable panel and its actual-map companion, or without the session.
std::optional<TMapEnvironment> ProgramMapEnvironment(TMainWindowModel &aWindow, TDefaultDevices *aDevices,
                                                     TDisplayMsg *aNotice);
