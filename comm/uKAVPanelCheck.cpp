// The check of the connected panel against the configured model, the edition and the versions.
#include "comm/KAVCommTexts.h"
#include "comm/KAVPanelCodes.h"
#include "comm/uKAVCommunication.h"
#include "foundation/UserPrompt.h"

namespace {

// The lowest panel database version a session can be used with.
constexpr int kMinimumPanelDBVersion = 18;

} // namespace

bool TKAVBaseCommunication::VerifyCurrentPanelType(uint8_t cPanelType, uint8_t cPanelBrand)
{
    if (!fKAVPanel)
        return false;
    const TPanelType model = fKAVPanel->PanelType();
    const QString modelName = EnumName(model);
    const uint8_t expectedBrand = ExpectedPanelBrand(Channel());
    const uint8_t expectedType = ExpectedPanelTypeCode(model);
    const QString mismatch =
        QString::fromLatin1(kPanelTypeMismatchText).arg(modelName, ConnectedPanelName(cPanelType, cPanelBrand));

    Host().SetCommStatusOnTop(false);
    bool result = false;
    const QString target = MigrationTarget(model, expectedBrand, cPanelType, cPanelBrand);
    const bool migrate =
        !target.isEmpty()
        && UserPrompt().Ask(mismatch + QString::fromLatin1(kMigrateQuestionText).arg(modelName, target), false)
               == TPromptAnswer::paYes;
    if (migrate) {
        ComErrorHandler(etNone);
        if (fKAVPanel->Connection_Type() == ctComPort)
            UserPrompt().Warn(QString::fromLatin1(kRS232AfterMigrationText));
        Host().PanelMigration(true);
        Host().Connect_Disconnect();
    } else if (cPanelBrand == expectedBrand && cPanelType == expectedType) {
        result = true;
    } else {
        UserPrompt().Warn(mismatch);
        if (cPanelBrand != expectedBrand)
            ComErrorHandler(etWrongPanelBrand);
        if (cPanelType != expectedType)
            ComErrorHandler(etWrongPanelType);
    }
    Host().SetCommStatusOnTop(true);
    return result;
}

bool TKAVBaseCommunication::VerifyFirmwareVersion(int cFWDBVersion, const QString &cFWVersion)
{
    if (cFWDBVersion >= kMinimumPanelDBVersion)
        return true;
    UserPrompt().Error(QString::fromLatin1(kIncompatibleFirmwareText).arg(cFWVersion));
    ComErrorHandler(etWrongPanelFWVersion);
    return false;
}
