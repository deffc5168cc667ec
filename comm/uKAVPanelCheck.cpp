// The check of the connected panel against the configured model, the edition and the versions.
#include "comm/KAVCommTexts.h"
#include "comm/KAVPanelCodes.h"
#include "comm/uKAVCommunication.h"

namespace {

// The lowest panel database version a session can be used with.
constexpr int kMinimumPanelDBVersion = 18;

} // namespace

void TKAVBaseCommunication::VerifyCurrentPanelType(uint8_t cPanelType, uint8_t cPanelBrand,
                                                   std::function<void(bool aAccepted)> aThen)
{
    if (!fKAVPanel) {
        aThen(false);
        return;
    }
    const TPanelType model = fKAVPanel->PanelType();
    const QString modelName = EnumName(model);
    const uint8_t expectedBrand = ExpectedPanelBrand(Channel());
    const uint8_t expectedType = ExpectedPanelTypeCode(model);
    const QString connectedName = ConnectedPanelName(cPanelType, cPanelBrand);
    const QString mismatch = QString::fromLatin1(kPanelTypeMismatchText).arg(modelName, connectedName);

    // Without a migration to offer, or when it is declined: the codes decide. A panel of another
    // brand is of the wrong brand whatever its type code says (the codes of one brand mean nothing to
    // another, and the model names would say the same model twice): one box, the session error's,
    // and the log says what was found. A panel of the right brand and another type gets the mismatch
    // box, which names both models, then the session error's.
    const auto settle = [this, cPanelType, cPanelBrand, expectedBrand, expectedType, mismatch, connectedName] {
        if (cPanelBrand == expectedBrand && cPanelType == expectedType)
            return true;
        if (cPanelBrand != expectedBrand) {
            DoInfo(QString::fromLatin1(kPanelBrandMismatchText).arg(connectedName));
            ComErrorHandler(etWrongPanelBrand);
        } else {
            Prompt().NotifyLater(TPromptNotice::pnWarn, mismatch);
            ComErrorHandler(etWrongPanelType);
        }
        return false;
    };

    Host().SetCommStatusOnTop(false);
    const QString target = MigrationTarget(model, expectedBrand, cPanelType, cPanelBrand);
    if (target.isEmpty() || !Host().MayChangePanelType()) {
        const bool result = settle();
        Host().SetCommStatusOnTop(true);
        aThen(result);
        return;
    }
    // The status reply's continuation stays set while the question is open: the session counts as
    // busy, so no timer starts a request meanwhile.
    TPromptQuestion question;
    question.Text = mismatch + QString::fromLatin1(kMigrateQuestionText).arg(modelName, target);
    Prompt().AskLater(question, OnThisLine([this, settle, aThen = std::move(aThen)](TPromptAnswer aAnswer) {
                          bool result = false;
                          if (aAnswer == TPromptAnswer::paYes) {
                              ComErrorHandler(etNone);
                              if (fKAVPanel && fKAVPanel->Connection_Type() == ctComPort)
                                  Prompt().NotifyLater(TPromptNotice::pnWarn,
                                                       QString::fromLatin1(kRS232AfterMigrationText));
                              Host().PanelMigration(true);
                              Host().Connect_Disconnect();
                          } else {
                              result = settle();
                          }
                          Host().SetCommStatusOnTop(true);
                          aThen(result);
                      }));
}

bool TKAVBaseCommunication::VerifyFirmwareVersion(int cFWDBVersion, const QString &cFWVersion)
{
    if (cFWDBVersion >= kMinimumPanelDBVersion)
        return true;
    Prompt().NotifyLater(TPromptNotice::pnError, QString::fromLatin1(kIncompatibleFirmwareText).arg(cFWVersion));
    ComErrorHandler(etWrongPanelFWVersion);
    return false;
}
