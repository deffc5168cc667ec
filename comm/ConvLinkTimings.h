#pragma once
// The intervals of the conventional-panel link (TCommunication), apart from the link itself so that
// the program's surroundings can name them.

// Every interval of the link, in milliseconds. The defaults are the system's values; tests shorten
// them.
struct TConvLinkTimings
{
    int SetupPause = 500;
    int CallbackBeforePause = 3000;
    int CallbackAfterPause = 2000;
    int ReplyTimeOut = 30000;
    // The modem answers the panel's call back only within this time after the panel said it would
    // call, and only one call.
    int CallbackWindow = 120000;
    int ModemDialAttempts = 3;
    int ModemRetryWait = 5000;
    int ModemDialTimeOut = 60000;
    int ModemCarrierPoll = 1000;
};
