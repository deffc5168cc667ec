#pragma once
// Program end for the diagnostics keepers: the loop progress and the analog status, which otherwise
// reach their files only when the diagnostics window closes, are saved, then the single instances
// and the held device status history go.
#include <QString>

// Saves a bound loop-progress and a bound analog-status document and frees the keepers. Never raises:
// a save that fails is returned as its error text (the texts of both, a line each; empty when all
// went well), the old file being intact.
QString ReleaseDiagnosticsKeepers();

// The panel whose files the loop-progress or analog-status document is bound to (the file's name
// without its extension); empty when neither is bound.
QString DiagnosticsKeepersPanelName();
