#pragma once
// The UL 864 10th edition rules applied to the configured panel after a read replaced it: below
// database version 20 a smoke-verified VQ12/VQ23 detector becomes smoke-heat and a VQ32/VQ43 one
// smoke-heat CO supervisory latching (the device then takes its defaults and, from the panel read,
// its base settings), supervisory types lose their pre-alarms; at version 20 and below a VQ22 loses
// its pre-alarms. The notice that types changed is shown once (TDisplayMsg).
class TDefaultDevices;
class TDisplayMsg;
class TKAVPanel;

// aActual: the panel read (its devices give the base settings back); aDevices: the catalogue's
// defaults (none: not applied); aMsg: the once-a-run notice (none: not shown). True when a device
// type was changed.
bool ApplyUL864DeviceRules(TKAVPanel &aPanel, TKAVPanel *aActual, TDefaultDevices *aDevices, TDisplayMsg *aMsg);
