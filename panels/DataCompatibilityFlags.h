#pragma once
// Process-wide flags of the addressable panel model that the data upgrade and the block codecs share.

// The dialer's transmission-test frequency was defaulted to 6 hours while being converted from days
// to hours. The dialer block decoder sets it; an upgrade run sets it only while the panel document
// (not its companions) is processed, so the upgrade's notice comes once per run. The main window
// shows its notice after a read and clears it. Defined with the dialer block decoder (KAVDialerBlock.cpp).
extern bool TestFrequencyDefaulted;

// The notice that the system events were reset to the template may still be shown in the current
// upgrade step run: set when a step run starts, cleared when the notice is shown and when the run
// ends.
extern bool SystemEventsNoticePending;
