// Helpers the upgrade steps share.
#include "panels/DataCompatibilitySteps.h"

#include "foundation/StringResource.h"
#include "panels/DataCompatibilityTexts.h"

using namespace IKAVPanel;

namespace DataCompat {

int ToInt(const QString &text, const char *what)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || text.trimmed() != text || text.startsWith(QLatin1Char('+')))
        throw EQeltError(QString(DataCompatMsg::NotAnInteger).arg(QLatin1String(what), text));
    return value;
}

int ToIntDef(const QString &text, int fallback)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok && text.trimmed() == text ? value : fallback;
}

void AddNotification(TXMLEventsType &events, const char *name, const char *lcd, const char *printer,
                     const char *account, const char *ipAccount, const char *cid)
{
    WriteKAVEventRow(*events.Add(), QLatin1String(name), QLatin1String(lcd), QLatin1String(printer),
                     QLatin1String(ipAccount), QLatin1String(account), QLatin1String(cid));
}

void SetSystemEventDefaults(TXMLSystemEventType &event)
{
    for (const char *name : {"CorrelationIN1", "CorrelationIN2", "CorrelationOUT", "TroubleCorrelation",
                             "PreAlarmCorrelation", "Zone", "UserKey"})
        event.SetByName(name, QStringLiteral("0"));
    event.SetByName("UserKeyFunction", QStringLiteral("17"));
    event.SetByName("BytePool", QString(96, QLatin1Char('0')));
}

IXMLSystemEvent InsertSystemEvent(TXMLKAVPanelType &root, int position, const QString &id, const QString &name,
                                  const QString &description)
{
    const IXMLSystemEvent event = root.Get_SystemEvents()->Insert(position);
    event->SetByName("ID", id);
    event->SetByName("Name", name);
    event->SetByName("Description", description);
    SetSystemEventDefaults(*event);
    return event;
}

int FindSystemEventByID(TXMLKAVPanelType &root, const QString &id)
{
    const IXMLSystemEvents events = root.Get_SystemEvents();
    for (int k = 0; k < events->Count(); ++k)
        if (events->SystemEvent(k)->HasAttribute("ID") && events->SystemEvent(k)->AttributeText("ID") == id)
            return k;
    return -1;
}

QString TranslatedFormat(const char *format, int n)
{
    return TranslateText(QLatin1String(format)).replace(QLatin1String("%d"), QString::number(n)); // QELT_TR_NOOP
}

} // namespace DataCompat
