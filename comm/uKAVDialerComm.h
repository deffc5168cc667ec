#pragma once
// The modem link (ctModem): the framed link over a telephone modem on COM2 at 2400 baud, 8N1.
//
// Connect dials Phone_Number of the panel's modem group (THayesModem: 3 attempts 5 s apart). A
// panel that answers the initiate with "waiting for callback" is hung up on and its call answered:
// the port is opened directly, the modem set to answer ("AT&C1", "ATS0=2", "ATE1"), "RING" answered
// with "ATA", and the call taken once carrier detect is up. The modem answers only within
// CallbackWindow of that reply, and one call; when the window closes unanswered the modem is told
// not to answer ("ATS0=0"), the line is hung up, "Call Cancelled" shows and the connection has
// failed.
//
// A connected call whose modem's device goes (its port hangs up, refuses a read or a write, or
// closes), dialled or the panel's call back, ends at once, with the port's reason: a request waiting has failed (etCableError), a
// terminate request waiting is over. A call whose carrier drops leaves a request waiting to its
// time-out.
//
// The pauses of the modem (after a call connects, after the port is handed back, around a call
// back) are timers; while one runs, received bytes wait in the port.
#include "comm/HayesModem.h"
#include "comm/uKAVCommunication.h"

// The modem's port.
inline constexpr int kModemComNumber = 2;
inline constexpr int kModemBaud = 2400;

class TKAVDialerCommunication : public TKAVBaseCommunication
{
public:
    // ATapiDevice: the modem on AComPort (both not owned).
    TKAVDialerCommunication(THayesModem *ATapiDevice, TKAVPort *AComPort, TKAVLinkEnvironment Env);
    ~TKAVDialerCommunication() override;

    void Connect() override;
    void Initialize() override;
    TConnectionType GetConnectionType() const override { return ctModem; }
    void AutoAnswer() override;
    void HangUp() override;
    void ClosePort() override;

    bool AutoAnswering() const { return fAutoAnswer; }
    bool CallbackWindowOpen() const;

private:
    void TapiConnect(int Rate);
    void TapiFail(bool CancelledByLink);
    void TapiPortClose();
    void TriggerAvail();
    void CallbackWindowExpired();
    // Holds received bytes back for Ms, then runs Then.
    void Pause(int Ms, std::function<void()> Then);

    THayesModem *fApdTapiDevice;
    bool fAutoAnswer = false;
    int fHolds = 0;
    TDeferredRuns fPauses; // pauses still running are dropped with it
    std::unique_ptr<TIntervalTimer> fCallbackWindow;
    std::unique_ptr<TIntervalTimer> fClosePause;
};
