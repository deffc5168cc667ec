// The session manager's error handler: one row per session failure.
#include "comm/uKAVSessionManager.h"

#include "comm/KAVCommTexts.h"
#include "comm/KAVSessionTexts.h"

#include <array>

namespace {

// What the handler does beyond its information line.
enum class TErrorAction {
    eaNone,
    eaConnectFailed,     // "Disconnected...", the main window's failed connection
    eaRetryFailed,       // timers off, link disconnected, failed connection, ctDisconnected
    eaNoActiveComPort,   // ctDisconnected before the line; link disconnected, failed connection
    eaConnectionAborted, // "Disconnected...", link disconnected, failed connection, window hidden
};

struct TErrorRow
{
    TComErrorType Error;
    const char *Trace; // nullptr: none
    bool PopUp;
    TErrorAction Action;
    bool PostsDisconnect;
};

constexpr std::array<TErrorRow, EnumCount<TComErrorType>()> kErrorRows = {{
    {etTimeOut, "Timeout", false, TErrorAction::eaNone, false},
    {etGeneralError, "General Error", true, TErrorAction::eaNone, true},
    {etDisconnectError, "Disconnect Error", true, TErrorAction::eaNone, true},
    {etConnectError, "Connection Error", false, TErrorAction::eaConnectFailed, false},
    {etWrongPanelBrand, "Wrong Brand", true, TErrorAction::eaNone, true},
    {etWrongPanelType, "Wrong Panel Type", true, TErrorAction::eaNone, true},
    {etWrongPassword, "Authentication Failed", false, TErrorAction::eaNone, true},
    {etRetryFailed, "Retry Failed", false, TErrorAction::eaRetryFailed, false},
    {etWrongPanelFWVersion, "Incompatible Panel FW Version", false, TErrorAction::eaNone, true},
    {etNoActiveComPort, "Active ComPort not available.", false, TErrorAction::eaNoActiveComPort, true},
    {etCableError, "General Error", true, TErrorAction::eaNone, true},
    {etConnectionAborted, "Connection Aborted!.", false, TErrorAction::eaConnectionAborted, false},
    {etNone, nullptr, false, TErrorAction::eaNone, true},
}};

// The table is in the order of the enumeration.
constexpr bool RowsInOrder()
{
    for (size_t i = 0; i < kErrorRows.size(); ++i)
        if (size_t(kErrorRows[i].Error) != i)
            return false;
    return true;
}
static_assert(RowsInOrder(), "one error row per TComErrorType, in order");

} // namespace

void TKAVSessionManager::OnComErrorHandler(TComErrorType aComError)
{
    fSessionError = true;
    const size_t index = size_t(aComError);
    if (index >= kErrorRows.size())
        return;
    const TErrorRow &row = kErrorRows[index];
    if (row.Trace)
        Trace(QString::fromLatin1(row.Trace));

    QString info = ComErrorInfoText(aComError);
    if (aComError == etWrongPassword && fLink && fLink->IsEncryptedInitiateCommand())
        info += QString::fromLatin1(kWrongPasswordDateAddition);
    // One box an error in a session: a failure the link meets again on its way down (a request and
    // then the terminate on a line that is gone) is logged, not shown again.
    const bool popUp = row.PopUp && !fPoppedUp.contains(info);
    if (popUp)
        fPoppedUp.insert(info);
    switch (row.Action) {
    case TErrorAction::eaNone:
        if (!info.isEmpty())
            ShowInfo(info, popUp);
        break;
    case TErrorAction::eaConnectFailed:
        ShowInfo(info, popUp);
        ConnectToPanelFailed(); // "Disconnected..."
        break;
    case TErrorAction::eaRetryFailed:
        ShowInfo(info, popUp);
        StopSessionTimers();
        if (fLink)
            fLink->Disconnect();
        ConnectToPanelFailed();
        fSMConnectionStatus = ctDisconnected;
        break;
    case TErrorAction::eaNoActiveComPort:
        fSMConnectionStatus = ctDisconnected;
        ShowInfo(info, popUp);
        if (fLink)
            fLink->Disconnect();
        ConnectToPanelFailed();
        break;
    case TErrorAction::eaConnectionAborted:
        ShowInfo(info, popUp);
        if (fLink)
            fLink->Disconnect();
        ConnectToPanelFailed(); // "Disconnected..."
        ShowStatusForm(false);
        break;
    }
    if (row.PostsDisconnect) {
        // The session ends by this fault: the operation waiting for the one under way never starts,
        // and one being prepared lapses, now, before anything more of either is asked or sent (the
        // disconnect posted below ends the one under way).
        AbandonWait();
        Post(WM_KAV_DISCONNECT);
    }
}
