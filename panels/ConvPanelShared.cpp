// Shared steps of the two conventional families.
#include "panels/ConvPanelShared.h"

#include "foundation/QeltError.h"
#include "foundation/StringResource.h"
#include "foundation/XMLTemplates.h"
#include "panels/PanelTexts.h"

#include <QFileInfo>

#include <algorithm>

namespace ConvPanelShared {

void DecorateIDCZone(TPropBase &aZone, const TConvPanelModel &aModel, int aNum)
{
    if (aModel.FixedIDCClass)
        aZone.PermanentDisable(QStringLiteral("IDC_Class"));
    if (aModel.HideNAC3And4) {
        aZone.Hidden(QStringLiteral("NAC_Zone_3"));
        aZone.Hidden(QStringLiteral("NAC_Zone_4"));
    }
    if (aNum == aModel.IDCClassDisabledZone)
        aZone.Disable(QStringLiteral("IDC_Class"));
    if (aNum == aModel.CrossZoneHiddenZone)
        aZone.HideEnum(QStringLiteral("Zone_Type"), QStringLiteral("ppCross_Zone_Alarm"));
}

bool PanelFileExists(const QString &aPath, QString &aError)
{
    if (QFileInfo::exists(aPath))
        return true;
    aError = TranslateText(QString(PanelMsg::FileDoesNotExist));
    return false;
}

QString CannotParseDataText()
{
    return TranslateText(QString(PanelMsg::CannotParseData));
}

bool SaveDocument(TXMLNode &aRoot, const QString &aFileName, const QDateTime &aNow, QString &aError)
{
    aRoot.SetByName("LastModified", DayNumberText(aNow));
    return aRoot.OwnerDocument().SaveToFile(aFileName, aError);
}

void CopyItemNames(TXMLNodeCollection &aFrom, TXMLNodeCollection &aTo, const char *aName)
{
    const int count = std::min(aFrom.Count(), aTo.Count());
    for (int i = 0; i < count; ++i) {
        const TXMLRef<TXMLNode> from = aFrom.ItemNode(i);
        aTo.ItemNode(i)->SetByName(aName, from->HasAttribute(aName) ? from->GetTextByName(aName) : QString());
    }
}

} // namespace ConvPanelShared
