#pragma once
// The logic of the conventional communication window (TFormCommunication), headless: it hands the
// panel and the operation to the one conventional link (TCommunication) and dials, keeps the log
// of every frame and every progress or error line the link reports, and ends the session with
// Hang Up. The window fills the events below (the memo, the modem light) and calls the handlers
// named after its own.
//
// The log holds at most MaxLines lines; a line that makes one more drops the oldest. A text with
// line breaks ("\r\n", "\n" or "\r") counts as the lines it shows.
//
// Hang Up switches the panel's update notifications back on, then ends the session (EndSession): on
// a serial line with the terminate request alone; over the modem with the terminate request, then,
// after HangUpPause on the hang-up timer (the terminate reply may come in meanwhile), the link's
// hang-up (unless the line was hung up meanwhile: the terminate reply has the main window do it) and
// the stop of the main window's modem light. An operation whose line is not up yet (the ports being
// set up, a dial, a call back awaited) has no panel to tell: it is hung up at once. A dial or a
// second Hang Up while the pause runs first completes the hang-up due, so the user's next step
// always follows a finished one. Every other road that ends a session (leaving the panel, the
// Communication menu's Hang Up, a save) ends it through EndSession too.
//
// Everything runs on the user-interface thread.
#include "comm/OneShotTimer.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

class TCommunication;
class TConvLinkPanel;
class TUserPrompt;

class TCommunicationModel
{
public:
    static constexpr int MaxLines = 5000;
    static constexpr int HangUpPause = 2000; // ms, between the terminate request and the hang-up

    // aLink: the one conventional link (not owned; it outlives this model). aPrompt shows the errors
    // the link reports as pop-ups; it must outlive this model. aHangUpTimer: null takes one made as
    // the link makes its timers (TCommunication::TimerFactory: a real one, or a test's clock's).
    TCommunicationModel(TCommunication &aLink, TUserPrompt &aPrompt,
                        std::unique_ptr<TOneShotTimer> aHangUpTimer = {});
    // Detaches the link's events from this model; a hang-up still due is dropped.
    ~TCommunicationModel();
    TCommunicationModel(const TCommunicationModel &) = delete;
    TCommunicationModel &operator=(const TCommunicationModel &) = delete;

    // ---- Written by the main window ----
    // The panel talked to (not owned; null for none); also set as the link's panel.
    void SetPanel(TConvLinkPanel *Panel);
    TConvLinkPanel *Panel() const { return fPanel; }
    // The operation to run; passed on to the link.
    void SetCommand(uint8_t Value);
    // Empties the log; with a panel set, the link dials (and runs the operation once connected).
    void Dial();

    // ---- The window's handlers ----
    // Binds the link's OnError, OnInfo and OnPacket to this log; they stay bound while the window
    // is hidden.
    void FormShow();
    void btnHangUpClick();
    // Ends the session as Hang Up does, the panel's updates left as they are: the operation under
    // way ends now (its closing line told), the terminate request goes where the line is up, and a
    // modem call is hung up after HangUpPause (at once when the line is not up yet).
    void EndSession();
    // Hides the window (OnClose); the session goes on, and so does the log.
    void btnExitClick();

    // ---- The link's events ----
    // "Received:" (InComing) or "Command:", then the frame's bytes as "[XX]" (passcodes masked).
    void CommPacket(const QByteArray &Packet, bool InComing);
    void CommInfo(const QString &Info);
    // PopUp: ErrMsg in a message box (the prompt's notice); else ErrMsg as a line. ErrNum is not
    // shown.
    void CommError(int ErrNum, const QString &ErrMsg, bool PopUp);

    const QStringList &Lines() const { return fLines; }
    bool HangUpPending() const { return fHangUpTimer->IsActive(); }

    // ---- For the window ----
    // A line was appended; DroppedFirst: the oldest line was deleted to make room.
    std::function<void(const QString &Line, bool DroppedFirst)> OnLineAdded;
    std::function<void()> OnCleared;
    // The log changed (after the lines of one report of the link were added, or it was emptied).
    std::function<void()> OnLogChanged;
    // Stops the main window's modem-light timer (after a modem hang-up).
    std::function<void()> OnStopModemLight;
    std::function<void()> OnClose;

private:
    void AddLine(const QString &Text);
    void Clear();
    void FinishHangUp();

    TCommunication &fLink;
    TUserPrompt &fPrompt;
    std::unique_ptr<TOneShotTimer> fHangUpTimer;
    int fHangUpOf = 0; // the link's line generation the pending hang-up is for
    TConvLinkPanel *fPanel = nullptr;
    QStringList fLines;
    bool fBound = false;
};
