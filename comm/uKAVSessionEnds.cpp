// The session manager: how operations end. The end of an operation's chain (the session it opened
// closed, its final step settling), an end that waits for the Cancel question's answer (whichever
// session it runs in), and the ends that never reach a chain's end: their closing lines, what a
// write may have left in the panel, and the windows told.
#include "comm/uKAVSessionManager.h"

#include "comm/KAVFire.h"
#include "comm/KAVSessionTexts.h"

#include <QMetaObject>
#include <QObject>

#include <utility>

TKAVSessionManager::TNotifyEvent TKAVSessionManager::Settling(TOperationHold aHold, TNotifyEvent aFinalStep)
{
    auto hold = std::make_shared<TOperationHold>(std::move(aHold));
    return [this, hold, aFinalStep = std::move(aFinalStep)] {
        TOperationHold mine = std::exchange(*hold, {});
        FireEvent(aFinalStep);
        // What the final step posted to the window (the Ready's handler, which may hold the session
        // for a question) runs before the hold goes.
        if (mine)
            QMetaObject::invokeMethod(
                fContext.get(), [mine] {}, Qt::QueuedConnection);
    };
}

void TKAVSessionManager::EndOperation(TKAVOperation Op, TNotifyEvent FinalStep)
{
    if (Op == TKAVOperation::opPanelStatusUpload) {
        fTurns.SetEnd(Op, TOperationEnd::oeReached);
        FireEvent(FinalStep);
        return;
    }
    // Only the operation under way ends here: one told ended already is never told complete.
    if (Slot().At(TSlotStage::ssUnderWay) != Op)
        return;
    fTurns.SetEnd(Op, TOperationEnd::oeReached);
    // It settles until its final step and what that posts have run. When one waits, the session it
    // opened stays open for that one, which closes it at its end.
    TKAVOperationSlot::TChainEnd end = fTurns.Slot().ChainEnded();
    // While the Cancel question stands its answer decides how the end goes on: nothing of it runs
    // now (its terminate would go to the panel, its Ready would act and open windows over the
    // question), whichever session it runs in.
    if (CancelAsked()) {
        fEnd.ForAnswer = TSessionEnd::TChainEnd{Op, std::move(end.Hold), std::move(FinalStep), end.CloseSession};
        return;
    }
    if (!end.CloseSession) {
        Settling(std::move(end.Hold), std::move(FinalStep))();
        return;
    }
    CloseAfterChainEnd(Op, std::move(end.Hold), std::move(FinalStep));
}

void TKAVSessionManager::CloseAfterChainEnd(TKAVOperation Op, TOperationHold aHold, TNotifyEvent FinalStep)
{
    switch (Op) {
    case TKAVOperation::opConfigurationUpload:
        // Its Ready fires once the session has ended (OnCUDisconnectFromPanelReady): it settles until
        // then, or until the session ends otherwise first (FinishReadEnd).
        fEnd.ReadEnd = std::move(aHold);
        Post(WM_KAV_DISCONNECT_AFTER_READ);
        break;
    case TKAVOperation::opPanelDiagnosticUpload:
        Post(WM_KAV_DISCONNECT);
        Settling(std::move(aHold), std::move(FinalStep))();
        break;
    default: fEnv.Host->DisconnectFromPanel(Settling(std::move(aHold), std::move(FinalStep))); break;
    }
}

void TKAVSessionManager::RunHeldEnd(bool aYes, bool aSessionOver)
{
    std::optional<TSessionEnd::TChainEnd> held = std::exchange(fEnd.ForAnswer, std::nullopt);
    if (!held)
        return;
    if (!aSessionOver && fSMConnectionStatus == ctConnected) {
        // Yes: the question's own end of the session, as the operation's end would have closed one it
        // had opened. No: the end as it would have gone.
        if (aYes || held->CloseSession)
            CloseAfterChainEnd(held->Op, std::move(held->Hold), std::move(held->FinalStep));
        else
            Settling(std::move(held->Hold), std::move(held->FinalStep))();
        return;
    }
    // The session is over already: what the end waited for has come.
    if (held->Op == TKAVOperation::opConfigurationUpload) {
        fEnd.ReadEnd = std::move(held->Hold);
        FinishReadEnd();
        return;
    }
    Settling(std::move(held->Hold), std::move(held->FinalStep))();
}

void TKAVSessionManager::StopByUser()
{
    if (Slot().At(TSlotStage::ssUnderWay))
        fEnd.ByUser = true;
}

void TKAVSessionManager::OperationRefused(TKAVOperation Op)
{
    if (Slot().At(TSlotStage::ssUnderWay) == Op)
        EndUnderWayAs(TOperationEnd::oeNotStarted);
}

void TKAVSessionManager::AbandonWait()
{
    fTurns.SessionEnded();
}

void TKAVSessionManager::DropHeldRequest()
{
    fHeldInfo.clear();
    fBlockHeld.clear();
    if (fLink)
        fLink->ResumeRequests(false);
}

void TKAVSessionManager::NoteBlockSent(const QString &aBlock)
{
    if (fLink && fLink->RequestHeld())
        fBlockHeld = aBlock;
    else
        fBlockSent = aBlock;
}

void TKAVSessionManager::NoteBlockAcknowledged()
{
    if (!fBlockSent.isEmpty())
        fBlockAcknowledged = std::exchange(fBlockSent, {});
}

void TKAVSessionManager::ShowRequestInfo(const QString &aText)
{
    if (fLink && fLink->Holding())
        fHeldInfo << aText;
    else
        ShowInfo(aText, false);
}

QStringList TKAVSessionManager::WriteProgress() const
{
    QStringList lines;
    if (!fBlockAcknowledged.isEmpty())
        lines << QString::fromLatin1(kLastBlockAcknowledgedText).arg(fBlockAcknowledged);
    // A block whose reply never came may have reached the panel (only the reply was lost).
    if (!fBlockSent.isEmpty())
        lines << QString::fromLatin1(kBlockMayBeHeldText).arg(fBlockSent);
    if (lines.isEmpty())
        lines << QString::fromLatin1(kNoBlockWrittenText);
    return lines;
}

void TKAVSessionManager::EndOperationWindow()
{
    if (!EndUnfinishedOperation() && fEnv.StatusLog->Visible()
        && fEnv.StatusLog->MultiButton() == TMultiButton::mbCancel)
        fEnv.StatusLog->ProcessComplete(QString());
}

std::optional<TKAVOperation> TKAVSessionManager::DropUnfinishedOperation(TOperationEnd End)
{
    const TKAVOperationSlot::TUnfinished unfinished = fTurns.Slot().Unfinished();
    if (unfinished.Op) {
        fTurns.SetEnd(*unfinished.Op, End);
        // Nothing may tell it complete later: a disconnect's final step fires only what is kept.
        ReadyEvent(*unfinished.Op) = nullptr;
    }
    // A session it opened and nobody waits for (the panel refused it at its first step) closes.
    if (unfinished.CloseSession && fSMConnectionStatus == ctConnected)
        fEnv.Host->DisconnectFromPanel([] {});
    return unfinished.Op;
}

void TKAVSessionManager::EndUnderWayAs(TOperationEnd End)
{
    TellUnfinished(DropUnfinishedOperation(End));
}

void TKAVSessionManager::TellUnfinished(const std::optional<TKAVOperation> &Op)
{
    if (Op)
        fTurns.TellUnfinished(*Op);
}

namespace {

// The closing lines of an operation that did not reach its end: stopped by the user, failed.
struct TClosingLines
{
    TKAVOperation Op;
    const char *Stopped;
    const char *Failed;
};

constexpr TClosingLines kClosingLines[] = {
    {TKAVOperation::opConfigurationDownload, kWriteStoppedLine, kWriteFailedLine},
    {TKAVOperation::opConfigurationUpload, kReadStoppedLine, kReadFailedLine},
    {TKAVOperation::opPanelDiagnosticUpload, kDiagnosticsStoppedLine, kDiagnosticsFailedLine},
    {TKAVOperation::opMappingUpload, kMappingStoppedLine, kMappingFailedLine},
    {TKAVOperation::opHistoryReport, kHistoryStoppedLine, kHistoryFailedLine},
    {TKAVOperation::opWalkTestReport, kWalkTestStoppedLine, kWalkTestFailedLine},
    {TKAVOperation::opDeviceStatusReport, kDeviceStatusStoppedLine, kDeviceStatusFailedLine},
    {TKAVOperation::opDeviceSensitivityReport, kSensitivityStoppedLine, kSensitivityFailedLine},
};

} // namespace

bool TKAVSessionManager::EndUnfinishedOperation()
{
    const bool stopped = fEnd.ByUser;
    fHeldInfo.clear();
    fBlockHeld.clear();
    // One that never got under way (being prepared as the session ended) is told by its own
    // preparation, at its answer (TKAVOperationTurns): nothing of it is told here.
    const std::optional<TKAVOperation> op =
        DropUnfinishedOperation(stopped ? TOperationEnd::oeStopped : TOperationEnd::oeFailed);
    if (!op)
        return false;
    QString line;
    QStringList detail;
    for (const TClosingLines &c : kClosingLines)
        if (c.Op == *op)
            line = QString::fromLatin1(stopped ? c.Stopped : c.Failed);
    if (op == TKAVOperation::opConfigurationDownload) {
        detail = WriteProgress();
    } else if (op == TKAVOperation::opPanelDiagnosticUpload) {
        // The diagnostics window keeps what its last complete refresh stored.
        detail << QString::fromLatin1(kDiagnosticsLastRefreshText);
    }
    if (!line.isEmpty()) {
        fEnv.StatusLog->ProcessStopped(line, detail);
        // Told where the user sees it, whichever window stopped it (the diagnostics window hides
        // the status window as it opens).
        fEnv.StatusLog->Reveal();
    }
    TellUnfinished(op);
    return !line.isEmpty();
}
