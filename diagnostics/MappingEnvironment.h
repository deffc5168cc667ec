#pragma once
// The loop mapping window's environment over the addressable panel objects: the configured panel
// (expected) and the actual-map panel (actual). It fills the panel parts of TMapEnvironment; whoever
// opens the window adds the session parts (AcceptActual, StartMappingRead, StatusLog, ShowHelp,
// ShowSmokeVerificationNotice).
#include "diagnostics/MappingPresenter.h"

class TKAVPanel;

TMapEnvironment KAVMapEnvironment(TKAVPanel &aExpected, TKAVPanel &aActual, TChannel aEdition, bool aReadOnlyUser);
