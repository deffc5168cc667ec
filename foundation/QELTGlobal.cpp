/*
 * Holds the process-wide variables that other units read and write directly, together with
 * routines that set or interpret some of them. InitAppFolder makes the folder first and publishes
 * its name in AppFolder afterwards, so a failure leaves the earlier value. BasePropertyList and
 * DisplayMsg start as null pointers and must be assigned before they are used. The edition and
 * device-name lookups walk small constant tables, and the bit routine leaves its work to
 * TBitArrayHelper.
 */
#include "foundation/QELTGlobal.h"

#include "foundation/QELTGlobalFiles.h"
#include "foundation/QeltError.h"
#include "foundation/StringResource.h"
#include "foundation/UserPrompt.h"
#include "foundation/uT_BitA.h"

#include <QFileInfo>

#include <algorithm>
#include <iterator>
#include <utility>

TChannel CurrentChannel = ZMB;
QString AppFolder;
QString CurrentProjectName;
QString HelpSubFolder;
bool IsFourLoopPanel = false;
int LogonRetryCount = 0;
bool ExportAllSystemEvents = false;
bool UseHLBSensors = false;
TBasePropertyList *BasePropertyList = nullptr;
TDisplayMsg *DisplayMsg = nullptr;

// DisplayInformation decodes this with fromUtf8 because the no-break space takes two bytes in
// UTF-8; fromLatin1, used for the other texts here, would show it as two characters.
const char *const kSmokeVerifiedNoticeText =
    "To comply with UL 864 10th\u00A0edition, VQ12/VQ23 and VQ32/VQ43 devices \r\n"
    "cannot be configured as a Smoke Verified device type.\r\n"
    "VQ12/VQ23 and VQ32/VQ43 devices that were previously configured for \r\n"
    "Smoke Verified will be automatically changed to their default setting.";

namespace {
const char *const kCannotCreateDataFolderText = "Cannot create the data folder %1: %2";
const char *const kRootFolderReason = "the root folder cannot be the data folder";
} // namespace

void InitAppFolder()
{
    InitAppFolder(TKAVFiles::DefaultAppPath());
}

void InitAppFolder(const QString &folder)
{
    // Empty means no objection so far. The root folder fills it, and the test below then skips
    // MakePrivateFolderPath, which otherwise receives the string to explain its own failure.
    QString reason;
    if (folder == QLatin1String("/"))
        reason = QString::fromLatin1(kRootFolderReason);
    if (!reason.isEmpty() || !MakePrivateFolderPath(folder, reason))
        throw EQeltError(QString::fromLatin1(kCannotCreateDataFolderText).arg(folder, reason));
    // Exactly one trailing slash is kept, "/data/x" and "/data/x/" both giving "/data/x/", so a
    // file name can be appended directly.
    AppFolder = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

bool TBasePropertyList::AddPropertyList(const QString &ClsNameStr, const QStringList *PropertyList)
{
    if (!PropertyList)
        return false;
    const QString key = ClsNameStr.toCaseFolded();
    // The first entry for a key wins. Pointers handed out by GetPropertyList therefore stay valid
    // while the cache lives, and the unique_ptr keeps each list in place when the map rehashes.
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
    UserPrompt().Inform(TranslateText(QString::fromUtf8(kSmokeVerifiedNoticeText)));
    // Later calls stay silent until SetShowVerifiedDeviceInfo(true) raises the notice again.
    FShowVerifiedDeviceInfo = false;
}

namespace {

// The names the program answers to, in the order they are tried; the first match decides.
struct TEditionName
{
    const char *Name;
    TChannel Channel;
};
constexpr TEditionName kEditionNames[] = {
    {"QELT", KAV_NRV},     {"QNT-TOLC", KAV_WRT}, {"QYX-TOLC", KAV_QYX},
    {"WXL-TOLC", KAV_NRV}, {"PVN-TOLC", KAV_DRL}, {"ZFR-TOLC", KAV_WRT},
};

// Device-type names of edition KAV_DRL: the panel's name and the one shown.
struct TDeviceTypeAlias
{
    const char *Name;
    const char *Shown;
};
constexpr TDeviceTypeAlias kDrlDeviceTypeNames[] = {
    {QELT_TR_NOOP("VQ32"), QELT_TR_NOOP("VQ43")},
    {QELT_TR_NOOP("VQ34"), QELT_TR_NOOP("VQ41")},
    {QELT_TR_NOOP("VQ33"), QELT_TR_NOOP("VQ42")},
    {QELT_TR_NOOP("VQ31"), QELT_TR_NOOP("VQ44")},
};

constexpr TPanelType kFourLoopModels[] = {QYXF, WXLC, PVNC};

} // namespace

TChannel GetChannelFromExeName(const QString &ExePath)
{
    QString path = ExePath;
    // Replacing in the whole path does no harm, since only the base name is used afterwards.
    // completeBaseName drops just the last extension: "qnt_tolc.exe" gives "QNT-TOLC", but
    // "qelt.1.exe" gives "QELT.1" and so ZMB.
    path.replace(QLatin1Char('_'), QLatin1Char('-'));
    const QString name = QFileInfo(path).completeBaseName().toUpper();
    for (const TEditionName &e : kEditionNames)
        if (name == QLatin1String(e.Name))
            return e.Channel;
    return ZMB;
}

QString ChannelDeviceTypeName(TChannel aEdition, const QString &aName)
{
    if (aEdition != KAV_DRL)
        return aName;
    // Compared with the texts in the user-interface language, as they are shown.
    for (const TDeviceTypeAlias &a : kDrlDeviceTypeNames)
        if (aName == TranslateText(QString::fromLatin1(a.Name))) // texts marked QELT_TR_NOOP above
            return TranslateText(QString::fromLatin1(a.Shown));  // texts marked QELT_TR_NOOP above
    return aName;
}

void SetFourLoopPanelFlag(TPanelType PanelType)
{
    IsFourLoopPanel =
        std::find(std::begin(kFourLoopModels), std::end(kFourLoopModels), PanelType) != std::end(kFourLoopModels);
}

QString NoYesToStr(TNoYes Value)
{
    return EnumName(Value);
}

TNoYes StrToNoYes(const QString &Text)
{
    return EnumValue<TNoYes>(Text);
}

QByteArray LogicizeHexBits(const QByteArray &HexA, const QByteArray &HexB, int LogicOperation, int BitSize)
{
    TBitArrayHelper a(HexA, BitSize);
    // Built before LogicOperation is examined, so HexB has to be valid for BitSize even when the
    // operation ignores its bits.
    const TBitArrayHelper b(HexB, BitSize);
    if (LogicOperation == logOR || LogicOperation == logAND)
        return a.LogicizeBits(b, TLogicOperation(LogicOperation));
    // Any other operation leaves A's bits as they are: OR A with itself for its full-width text.
    const TBitArrayHelper same(HexA, BitSize);
    return a.LogicizeBits(same, logOR);
}
