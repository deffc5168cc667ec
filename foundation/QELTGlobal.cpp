#include "foundation/QELTGlobal.h"

#include "foundation/QeltError.h"
#include "foundation/UserPrompt.h"

#include <QDir>

QString AppFolder;
QString CurrentProjectName;
QString HelpSubFolder;
bool IsFourLoopPanel = false;
int LogonRetryCount = 0;
bool ExportAllSystemEvents = false;
TBasePropertyList *BasePropertyList = nullptr;
TDisplayMsg *DisplayMsg = nullptr;

const char *const kSmokeVerifiedNoticeText =
    "To comply with UL 864 10th\u00A0edition, VQ12/VQ23 and VQ32/VQ43 devices \r\n"
    "cannot be configured as a Smoke Verified device type.\r\n"
    "VQ12/VQ23 and VQ32/VQ43 devices that were previously configured for \r\n"
    "Smoke Verified will be automatically changed to their default setting.";

namespace {
const char *const kCannotCreateDataFolderText = "Cannot create the data folder %1";
} // namespace

void InitAppFolder()
{
    const QString folder = TKAVFiles::DefaultAppPath();
    if (folder == QLatin1String("/") || !QDir().mkpath(folder))
        throw EQeltError(QString::fromLatin1(kCannotCreateDataFolderText).arg(folder));
    AppFolder = folder;
}

bool TBasePropertyList::AddPropertyList(const QString &ClsNameStr, const QStringList *PropertyList)
{
    if (!PropertyList)
        return false;
    const QString key = ClsNameStr.toCaseFolded();
    if (fBaseProperty.count(key))
        return false;
    fBaseProperty.emplace(key, std::make_unique<QStringList>(*PropertyList));
    return true;
}

const QStringList *TBasePropertyList::GetPropertyList(const QString &ClsNameStr) const
{
    const auto it = fBaseProperty.find(ClsNameStr.toCaseFolded());
    return it == fBaseProperty.end() ? nullptr : it->second.get();
}

bool TBasePropertyList::IsPropertyListPresent(const QString &ClsNameStr) const
{
    return fBaseProperty.count(ClsNameStr.toCaseFolded()) != 0;
}

void TDisplayMsg::DisplayInformation(const QString &aInformation)
{
    Q_UNUSED(aInformation); // the notice is always the same text
    if (!FShowVerifiedDeviceInfo)
        return;
    UserPrompt().Inform(QString::fromUtf8(kSmokeVerifiedNoticeText));
    FShowVerifiedDeviceInfo = false;
}
