// Helpers the upgrade steps share.
#include "panels/DataCompatibilitySteps.h"

#include "foundation/StringResource.h"
#include "panels/DataCompatibilityTexts.h"

using namespace IKAVPanel;

namespace DataCompat {

// Small building blocks for the upgrade steps: reading numbers out of attribute texts, and
// building or finding system events. toInt alone would accept blanks around a number, so both
// readers also compare the text with its trimmed form; ToInt then raises where ToIntDef falls
// back. InsertSystemEvent writes the identifying attributes and the defaults, and leaves the rows
// to AddNotification.
int ToInt(const QString &aText, const char *aWhat)
{
    bool ok = false;
    const int value = aText.toInt(&ok);
    if (!ok || aText.trimmed() != aText || aText.startsWith(QLatin1Char('+')))
        throw EQeltError(QString(DataCompatMsg::NotAnInteger).arg(QLatin1String(aWhat), aText));
    return value;
}

// Unlike ToInt, this lets a leading plus sign through: "+5" gives 5 here but raises there.
int ToIntDef(const QString &aText, int aFallback)
{
    bool ok = false;
    const int value = aText.toInt(&ok);
    return ok && aText.trimmed() == aText ? value : aFallback;
}

void AddNotification(TXMLEventsType &aEvents, const char *aName, const char *aLCD, const char *aPrinter,
                     const char *aAccount, const char *aIPAccount, const char *aCID)
{
    // WriteKAVEventRow takes the IP account before the account, the reverse of this function's own
    // parameter order.
    WriteKAVEventRow(*aEvents.Add(), QLatin1String(aName), QLatin1String(aLCD), QLatin1String(aPrinter),
                     QLatin1String(aIPAccount), QLatin1String(aAccount), QLatin1String(aCID));
}

void SetSystemEventDefaults(TXMLSystemEventType &aEvent)
{
    for (const char *name : {"CorrelationIN1", "CorrelationIN2", "CorrelationOUT", "TroubleCorrelation",
                             "PreAlarmCorrelation", "Zone", "UserKey"})
        aEvent.SetByName(name, QStringLiteral("0"));
    aEvent.SetByName("UserKeyFunction", QStringLiteral("17"));
    aEvent.SetByName("BytePool", QString(96, QLatin1Char('0')));
}

IXMLSystemEvent InsertSystemEvent(TXMLKAVPanelType &aRoot, int aPosition, const QString &aID, const QString &aName,
                                  const QString &aDescription)
{
    const IXMLSystemEvent event = aRoot.Get_SystemEvents()->Insert(aPosition);
    event->SetByName("ID", aID);
    event->SetByName("Name", aName);
    event->SetByName("Description", aDescription);
    SetSystemEventDefaults(*event);
    return event;
}

int FindSystemEventByID(TXMLKAVPanelType &aRoot, const QString &aID)
{
    // The position found holds only until an event is inserted, deleted or moved at or before it.
    const IXMLSystemEvents events = aRoot.Get_SystemEvents();
    for (int k = 0; k < events->Count(); ++k)
        if (events->SystemEvent(k)->HasAttribute("ID") && events->SystemEvent(k)->AttributeText("ID") == aID)
            return k;
    return -1;
}

QString TranslatedFormat(const char *aFormat, int aNumber)
{
    // The text is translated with "%d" still in it, so one translation serves every number.
    QString text = TranslateText(QLatin1String(aFormat)); // QELT_TR_NOOP
    return text.replace(QLatin1String("%d"), QString::number(aNumber));
}

} // namespace DataCompat
