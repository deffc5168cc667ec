#pragma once
// The notices that converting an addressable panel's data may owe the user. Whoever runs the
// conversion owns the record and hands it in: the upgrade driver keeps one per step run
// (TDataCompatibility::Notices), a panel object one for the blocks decoded into it
// (TKAVPanel::DecodeNotices, reached through TKAVBlockContext::Notices).

struct TDataUpgradeNotices
{
    // The dialer's transmission-test frequency was defaulted to 6 hours while being converted from
    // days to hours. The dialer block decoder sets it, and the read's completion shows its notice
    // and clears it. In a step run it is set only while the panel document (not its companions) is
    // processed, so the upgrade's notice comes once per run.
    bool TestFrequencyDefaulted = false;
    // The notice that the system events were reset to the template may still be shown in the
    // current step run: set when a step run starts, cleared when the notice is shown and when the
    // run ends.
    bool SystemEventsNoticePending = false;
};
