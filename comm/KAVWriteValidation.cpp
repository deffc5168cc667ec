// The start step of the write to an addressable panel: the check of the configuration against the
// connected panel's firmware, then the block sequence or the failure path.
#include "comm/KAVWriteValidation.h"

#include "comm/KAVSessionTexts.h"
#include "comm/KAVWriteValidationRules.h"
#include "comm/KAVWriteValidationTexts.h"
#include "foundation/QELTGlobal.h"
#include "foundation/QeltError.h"
#include "panels/KAVPanel.h"

TKAVWriteValidation::TKAVWriteValidation(TKAVSessionManager &Manager, TKAVWriteValidationEnvironment Env)
    : fManager(Manager), fEnv(std::move(Env))
{
    if (!fEnv.Host || !fEnv.StatusLog || !fEnv.StartWrite || !fEnv.Channel)
        throw EQeltError(
            "The write check needs the main window, the status log, the block sequence and the edition");
    fManager.SetStartStep(TKAVOperation::opConfigurationDownload, [this] { OnStart_Configuration_Download(); });
}

TKAVWriteValidation::~TKAVWriteValidation()
{
    fManager.SetStartStep(TKAVOperation::opConfigurationDownload, nullptr);
}

TChannel TKAVWriteValidation::Channel() const
{
    return fEnv.Channel();
}

void TKAVWriteValidation::ReportConfigurationError(const QString &Msg)
{
    fOk = false;
    ++fErrorCount;
    fManager.ShowInfo(QString::fromUtf8(kConfigurationErrorNumber).arg(fErrorCount), false);
    fManager.ShowInfo(Msg, false);
}

void TKAVWriteValidation::OnStart_Configuration_Download()
{
    // The session manager has already waited for any pending reply.
    fOk = true;
    fErrorCount = 0;
    TKAVCommStatusLog &log = *fEnv.StatusLog;
    fManager.ShowInfo(QString::fromUtf8(kConnectionCompleteInfo), false);
    log.SetWindowDisplay(QString::fromUtf8(kConfigurationErrorsCaption), true);

    // The lines from before the check are set aside first, so that the window lists the check's
    // own lines whatever happens in it.
    const QStringList saved = log.Texts();
    log.AddLogMessages(QString());
    try {
        TKAVSessionPanel *expected = fManager.ExpectedPanel();
        TKAVPanel *panel = expected ? expected->KAVPanel() : nullptr;
        if (!panel)
            throw EQeltError(QString::fromUtf8(kNoPanelConfigurationText));
        panel->CalcCorrelationInputCount();
        fManager.ShowInfo(QString::fromUtf8(kValidationProcessingInfo), false);
        TKAVWriteRules(*panel, Channel(), [this](const QString &Msg) { ReportConfigurationError(Msg); }).Run();
    } catch (const EQeltError &e) {
        // A check that could not be completed has not passed: it is one more failed rule.
        ReportConfigurationError(QString::fromUtf8(kValidationNotCompletedText).arg(e.Message()));
    } catch (const std::exception &e) {
        ReportConfigurationError(
            QString::fromUtf8(kValidationNotCompletedText).arg(QString::fromLocal8Bit(e.what())));
    } catch (...) {
        ReportConfigurationError(
            QString::fromUtf8(kValidationNotCompletedText).arg(QString::fromUtf8(kUnexpectedErrorText)));
    }
    EndCheck(saved);
}

void TKAVWriteValidation::EndCheck(const QStringList &SavedLines)
{
    TKAVCommStatusLog &log = *fEnv.StatusLog;
    if (fOk) {
        log.SetWindowDisplay(QString::fromLatin1(kCommStatusCaption), false);
        log.AddLogMessages(SavedLines.join(QStringLiteral("\r\n")));
        fManager.SetDevice_List_Process_Type(dtDownload);
        fEnv.StartWrite();
        return;
    }
    // Nothing was written: the write's Ready event must never fire, not even from a disconnect
    // that a later error posts.
    fManager.OnConfiguration_DownloadReady() = nullptr;
    log.SetErrorCount(fErrorCount);
    log.ProcessComplete(QString::fromUtf8(kValidationCompletedInfo));
    // The lines of the disconnect that follows stay out of the list of errors.
    log.SetBlockMsg(true);
    fEnv.Host->Connect_Disconnect();
    fEnv.Host->EnableDisableItems(true);
}
