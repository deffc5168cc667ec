#pragma once
// Program end for the diagnostics keepers: the loop progress, which otherwise reaches its file only
// when the diagnostics window closes, is saved, then the single instances go.
#include <QString>

// Saves a bound loop-progress document and frees the keepers. Never raises: a save that fails is
// returned as its error text (empty when all went well), the old file being intact.
QString ReleaseDiagnosticsKeepers();
