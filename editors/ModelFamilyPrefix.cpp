/*
 * Cuts known family prefixes out of a model name and hands the rest to the edition's device-type
 * naming.
 */
#include "editors/ModelFamilyPrefix.h"

#include "foundation/QELTGlobal.h"

QString RemoveFirstIgnoringCase(QString aText, QLatin1StringView aWhat)
{
    const qsizetype at = aText.indexOf(aWhat, 0, Qt::CaseInsensitive);
    if (at >= 0)
        aText.remove(at, aWhat.size());
    return aText;
}

QString StripModelFamilyPrefix(const QString &aName, TChannel aEdition)
{
    // Each search runs on the previous result, so "KOVA_QYX_A1" loses both prefixes.
    QString text = RemoveFirstIgnoringCase(aName, QLatin1StringView("KOVA_"));
    text = RemoveFirstIgnoringCase(text, QLatin1StringView("KOVB_"));
    text = RemoveFirstIgnoringCase(text, QLatin1StringView("QYX_"));
    return ChannelDeviceTypeName(aEdition, text);
}
